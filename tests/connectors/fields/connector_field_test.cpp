/*
 * Checks how a field object derives its type, kind, flags and texts from a record, and how a list
 * hands out such objects. Fields built directly from a record stand on their own, while a field
 * taken from a list depends on that list for as long as it is used through its interface.
 */
#include "connectors/fields/connector_field.h"

#include <gmock/gmock.h>

#include "connectors/fields/connector_field_list.h"
#include "support/getters.h"
#include "support/table_fixtures/table_fixtures.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {
namespace {

// Map code 29180 gives 11 even with attribute 0x1000, but letter B turns the same code into 3.
// Without a deciding letter or code the attributes count: 0x40003000 gives 9, 0x40002000 gives 1
// and 0x40000000 alone gives 2.
TEST(ConnectorFieldTest, TheTypeFollowsLetterMapCodeAndAttributesInThatOrder) {
  const struct {
    FieldSketch field;
    uint32_t type;
  } cases[] = {{{29180, "", 1, 'A', 0x1000}, 11},
               {{29181, ""}, 11},
               {{24180, ""}, 11},
               {{17430, "", 1, 'A', 0x1000}, 10},
               {{0, "", 1, 'A', 0x40003000}, 9},
               {{0, "", 1, 'A', 0x40002000}, 1},
               {{0, "", 1, 'A', 0x40000000}, 2},
               {{0, "_repBasic"}, 0},
               {{29180, "", 1, 'B'}, 3},
               {{0, "", 1, 'D'}, 4},
               {{0, "", 1, 'N'}, 5},
               {{0, "", 1, 'P'}, 6},
               {{0, "", 1, 'T'}, 7},
               {{0, "_repBasic", 1, 'Y'}, 8},
               {{0, "_repBasic", 1, 'X'}, 12}};
  for (const auto& [sketch, type] : cases) {
    CConnectorFieldImpl field(MakeField(sketch));
    EXPECT_EQ(Got(field, &IConnectorField::GetType), type);
  }

  // Letter X has a type only together with the text _repBasic. The call fails for another text and
  // must leave the caller's variable untouched, hence the 99.
  uint32_t type = 99;
  EXPECT_EQ(CConnectorFieldImpl(MakeField({0, "Other", 1, 'X'})).GetType(&type), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(type, 99u);
}

// The first case sets all 32 attribute bits, and just the nine listed ones may come through as
// flags. An item number above 1 gives kind 1 or 2 depending on the attributes, while 0 and 1 give
// kind 0 here. Links of -1 and 0x4000 mean unmapped; 0 is the first position and counts as mapped,
// and so does 0x4001.
TEST(ConnectorFieldTest, KindFlagsAndMappingComeFromTheRecord) {
  const struct {
    int16_t item;
    uint32_t attribs;
    int16_t link;
    uint32_t kind, flags, mapped;
  } cases[] = {{2, 0xFFFFFFFF, 0, 1, 0x1 | 0x2 | 0x20 | 0x80 | 0x800 | 0x10000 | 0x20000 | 0x40000 | 0x1000000, 1},
               {2, 0, 0x4000, 2, 0, 0},
               {1, 0x2, -1, 0, 0x2, 0},
               {0, 0, 0x4001, 0, 0, 1}};
  for (const auto& expected : cases) {
    CConnectorFieldImpl field(
        LegacyFieldDefinition{.ItemNo = expected.item, .Attribs = expected.attribs, .mapped_index = expected.link});
    EXPECT_EQ(Got(field, &IConnectorField::GetKind), expected.kind);
    EXPECT_EQ(Got(field, &IConnectorField::GetFlags), expected.flags);
    EXPECT_EQ(Got(field, &IConnectorField::IsMapped), expected.mapped);
  }
}

TEST(ConnectorFieldTest, TextsClearTheBufferAndCountUtf16Units) {
  FieldRecord record = MakeField({0, "\xC3\xA4x"});
  // Leaves no room for a NUL, so the label has to end with its 32 bytes and not run on into the
  // next member.
  std::fill(std::begin(record.Label), std::end(record.Label), 'l');
  CConnectorFieldImpl field(record);
  EXPECT_EQ(GotText(field, &IPrivConnectorField::GetLabel), std::u16string(32, u'l'));

  Char buffer[3] = {u'?', u'?', u'?'};
  // The name takes three bytes in UTF-8 but two UTF-16 units, three with the NUL. A size of 2 is
  // therefore too small: both announced units are cleared, the third stays as it was, and size
  // comes back as 3 for the next try.
  int32_t size = 2;
  EXPECT_EQ(field.GetName(buffer, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_THAT(buffer, testing::ElementsAre(0, 0, u'?'));
  EXPECT_EQ(size, 3);
  EXPECT_EQ(field.GetName(buffer, &size), kOk);
  EXPECT_EQ(std::u16string(buffer), u"\u00E4x");

  size = 0;
  EXPECT_EQ(field.GetName(nullptr, &size), SE_E_NULL_POINTER);
  EXPECT_EQ(CConnectorFieldImpl(FieldRecord{}).GetName(buffer, &size), kOk);
  // An empty name still needs one unit for its NUL.
  EXPECT_EQ(size, 1);
}

TEST(ConnectorFieldListTest, FindsFieldsByPositionAndMapCode) {
  CConnectorFieldListImpl list(MakeFieldList(2, 1, 3, {{5, "a"}, {7, "b"}, {7, "c"}}).fields);
  EXPECT_EQ(Got(list, &IConnectorFieldList::GetCount), 3u);
  EXPECT_EQ(GotText(*GotItem<IConnectorField>(list, 2), &IConnectorField::GetName), u"c");

  Owned<IConnectorField> found;
  // Two fields have code 7, and the one that stands first is found.
  ASSERT_EQ(list.FindByMapCode(7, Out(found)), kOk);
  EXPECT_EQ(GotText(*found, &IConnectorField::GetName), u"b");
  IConnectorField* field = found.get();
  // A failed search clears the pointer that still held the field found before.
  EXPECT_EQ(list.FindByMapCode(6, &field), SE_E_NOT_FOUND);
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(list.GetItem(3, &field), SE_E_INDEX_OUT_OF_RANGE);
  // A negative index gets another code than one past the end.
  EXPECT_EQ(list.GetItem(-1, &field), SE_E_NULL_POINTER);

  // An empty list does not report a count of 0; these three calls fail on it.
  CConnectorFieldListImpl empty({});
  uint32_t count = 0;
  EXPECT_EQ(empty.GetCount(&count), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(empty.GetItem(0, &field), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(empty.FindByMapCode(0, &field), SE_E_OBJECT_CREATE_FAILED);
}

TEST(ConnectorFieldListTest, AFieldThatOutlivesItsListStopsWorkingButKeepsItsRecord) {
  Owned<IConnectorFieldList> list(new CConnectorFieldListImpl(std::vector{MakeField({5, "a"})}));
  const Owned<IConnectorField> field = GotItem<IConnectorField>(*list, 0);
  // The reference in field keeps the object itself alive, so the calls below reach a valid object
  // whose list has gone.
  list.reset();

  uint32_t code = 0;
  EXPECT_EQ(field->GetMapCode(&code), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(+RecordOfField(field.get())->MapCode, 5);
}

}  // namespace
}  // namespace zrbond::test
