/*
 * Checks the conversions between the table's FieldRecord, FieldDefinition and the narrower
 * LegacyFieldDefinition. FullRecord supplies the input and FullDefinitionBytes the expected
 * layout, so a member that moves, shrinks or disappears shows as a difference in bytes. The later
 * tests cover what needs a whole list: the sorted links between definitions and the recovery of
 * names that were cut short.
 */
#include "connectors/fields/field_definitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/table_fixtures/table_fixtures.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

// The numbers differ from one another and from zero, so a swapped or dropped member cannot go
// unnoticed. Width exceeds 65535 and would lose its upper half in 16 bits, and MapCode is negative
// to show its sign being kept.
FieldRecord FullRecord() {
  return {.Name = "Name",
          .ItemNo = 2,
          .map_link = 3,
          .Label = "Label",
          .Width = 70000,
          .Type = 'P',
          .Delimit = 13,
          .Prefix = "a prefix of 19 byte",
          .TypeDescription = "Type",
          .Order = 5,
          .associated_field = 6,
          .MapCode = -7,
          .Attribs = 0x40000802,
          .AttribsEx = 9};
}

// The bytes of FullRecord's definition, with a Label and a Name of these sizes.
Bytes FullDefinitionBytes(size_t label_size, size_t name_size) {
  ByteWriter bytes;
  const auto text = [&](std::string_view value, size_t size) {
    bytes.WriteText(value);
    bytes.WriteZeros(size - value.size());
  };
  text("Label", label_size);
  text("Name", name_size);
  bytes.Write<int16_t>(2);
  bytes.Write('P');
  bytes.Write<int32_t>(70000);
  bytes.Write<int16_t>(13);
  // The prefix has 19 characters but its place has 17 bytes, so 16 characters and a NUL remain.
  text("a prefix of 19 b", 17);
  text("Type", 17);
  bytes.Write<int32_t>(-7);
  bytes.Write<int16_t>(6);
  bytes.Write<uint32_t>(0x40000802);
  // The map link stands last. A definition that was made alone has no neighbours, so next and
  // previous are -1.
  bytes.WriteArray<int16_t>({-1, -1, -1, 3});
  return bytes.Take();
}

template <typename Record>
Bytes CopyOfBytes(const Record& record) {
  return {BytesOf(record).begin(), BytesOf(record).end()};
}

TEST(FieldDefinitionsTest, EachMemberGoesToItsPlace) {
  const FieldDefinition definition = MakeFieldDefinitions(std::vector{FullRecord()})[0];
  EXPECT_EQ(CopyOfBytes(definition), FullDefinitionBytes(32, 64));

  const LegacyFieldDefinition legacy = ToLegacyFieldDefinition(definition);
  EXPECT_EQ(CopyOfBytes(legacy), FullDefinitionBytes(31, 31));
  // The way back from the legacy form restores all bytes here because Label and Name are short
  // enough for its 31 bytes.
  EXPECT_EQ(CopyOfBytes(ToFieldDefinition(legacy)), FullDefinitionBytes(32, 64));

  // These four members do not make the way back into a record and are left empty or zero.
  FieldRecord expected = FullRecord();
  SetFixedText(expected.Prefix, "");
  SetFixedText(expected.TypeDescription, "");
  expected.Order = 0;
  expected.AttribsEx = 0;
  EXPECT_EQ(CopyOfBytes(ToFieldRecord(definition)), CopyOfBytes(expected));
}

TEST(FieldDefinitionsTest, LinksByLabelBytesThenItemAndKeepsTheOrderOfEquals) {
  // The bytes of the first label begin with 0xC3, which is above a and b when bytes are compared
  // as unsigned; signed characters would put it in front. Fields 2 and 4 are equal in label and
  // item and keep their order.
  const FieldList list = MakeFieldList(2, 1, 3, {{0, "\xC3\xA4"}, {0, "b"}, {0, "a", 2}, {0, "a"}, {0, "a", 2}});
  std::vector<int> next;
  std::vector<int> previous;
  for (const FieldDefinition& definition : MakeFieldDefinitions(list.fields)) {
    next.push_back(+definition.next);
    previous.push_back(+definition.previous);
  }
  // The order is 3, 2, 4, 1, 0.
  EXPECT_THAT(next, ElementsAre(-1, 0, 4, 2, 1));
  EXPECT_THAT(previous, ElementsAre(1, 4, 3, -1, 2));
}

// A legacy name has 31 bytes, so one of exactly 30 characters may have been cut and is replaced by
// the name from the list. The record is found by label and item, and the first of two equal ones
// wins. With 29 characters nothing was cut, and item 3 has no record to take a name from.
TEST(FieldDefinitionsTest, RestoresANameOfExactlyThirtyCharacters) {
  std::vector<FieldRecord> fields = MakeFieldList(2, 1, 3, {{0, "L"}, {0, "L", 2}, {0, "L", 2}}).fields;
  SetFixedText(fields[1].Name, std::string(40, 'f'));
  const struct {
    size_t name_length;
    int16_t item;
    std::string expected;
  } cases[] = {{30, 2, std::string(40, 'f')},
               {30, 3, std::string(30, 'n')},
               {29, 2, std::string(29, 'n')},
               {31, 2, std::string(31, 'n')}};  // no NUL: it ends with its field
  for (const auto& [name_length, item, expected] : cases) {
    LegacyFieldDefinition legacy{.Label = "L", .ItemNo = item};
    std::fill_n(legacy.Name, name_length, 'n');
    EXPECT_EQ(FixedText(ToFieldDefinitions({&legacy, 1}, fields)[0].Name), expected);
  }
}

}  // namespace
}  // namespace zrbond::test
