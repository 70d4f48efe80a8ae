/*
 * Checks the pairing rules on field lists built in memory, without tables or a profile. An entry
 * vector has one place for each field of list a, holding a position in list b or kUnmapped.
 * ApplyMapEntries turns such a vector into links on both lists and MapEntriesFromLinks turns the
 * links back, so a test can compare the state after PairFields as plain numbers.
 */
#include "connectors/field_map/field_pairing.h"

#include <gtest/gtest.h>

#include "support/table_fixtures/table_fixtures.h"

namespace zrbond {
namespace {

using Entries = std::vector<uint16_t>;
using test::FieldSketch;

constexpr uint16_t kNo = kUnmapped;

FieldList List(const std::vector<FieldSketch>& fields) { return test::MakeFieldList(2, 1, 3, fields); }

// The order of the arguments matters: text goes to a phone field, but a phone field does not go to
// text. The X type accepts text and yet does not pair with itself, so equal types are no
// guarantee.
TEST(FieldPairing, TypeRuleRunsOneWay) {
  const FieldSketch text{1, "text"};
  const FieldSketch phone{2, "phone", 1, 'P'};
  const FieldSketch date{3, "date", 1, 'D'};
  const FieldSketch other{4, "other", 1, 'X'};
  // Only the map code sets this field apart from plain text; its letter is the default one. It
  // pairs with 24180, the code of the enclosures.
  const FieldSketch attachments{29180, "files"};
  const FieldSketch special{5, "special", 1, 'A', 0x40000000};
  const struct {
    FieldSketch a, b;
    bool compatible;
  } cases[] = {
      {text, phone, true},    {phone, text, false},       {phone, phone, true},
      {text, date, false},    {date, date, true},         {text, other, true},
      {other, other, false},  {text, attachments, false}, {attachments, {24180, "enclosures"}, true},
      {special, text, false}, {special, special, true},
  };
  for (const auto& [a, b, compatible] : cases) {
    EXPECT_EQ(AreTypesCompatible(test::MakeField(a), test::MakeField(b)), compatible) << a.label << " " << b.label;
  }
}

TEST(FieldPairing, GroupHeadAndItsItemsAreNeverMappedTogether) {
  // Positions 0 to 2 form one group, the combined head and two items that share its label. City at
  // 3 stands outside the group.
  FieldList a = List({{1, "Street", 1, 'A', kFieldCombined}, {1, "Street", 2}, {1, "Street", 3}, {2, "City"}});
  FieldList b = List({{1, "w"}, {2, "x"}, {3, "y"}, {4, "z"}});
  ApplyMapEntries({kNo, 1, 2, 3}, a, b);

  // Mapping the head releases its items at 1 and 2, while City keeps z.
  PairFields(a, 0, b, 0);
  EXPECT_EQ(MapEntriesFromLinks(a), (Entries{0, kNo, kNo, 3}));
  // Mapping an item works the other way and releases the head. Since z can have one partner, the
  // links of both lists must agree that it is now field 2.
  PairFields(a, 2, b, 3);  // which also takes z from City
  EXPECT_EQ(MapEntriesFromLinks(a), (Entries{kNo, kNo, 3, kNo}));
  EXPECT_EQ(MapEntriesFromLinks(b), (Entries{kNo, kNo, kNo, 2}));
}

// Field a gets y. Field b asks for position 2, which a list of two does not have, c asks for y,
// which is taken, and d has no entry. The first claim wins and the rest load as unmapped.
TEST(FieldPairing, EntriesThatAreMissingOutsideOrTakenLoadAsUnmapped) {
  FieldList a = List({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
  FieldList b = List({{1, "x"}, {2, "y"}});
  ApplyMapEntries({1, 2, 1}, a, b);
  EXPECT_EQ(MapEntriesFromLinks(a), (Entries{1, kNo, kNo, kNo}));
  EXPECT_EQ(MapEntriesFromLinks(b), (Entries{kNo, 0}));
}

// Head and item of Street count as one demand: a partner for either satisfies both. Name has no
// such stand-by and needs a partner or an excuse. A map without a single pair is incomplete even
// when all its fields are excused, as the last case shows.
TEST(FieldPairing, CompleteListHasEveryMustMapFieldMappedOrExcused) {
  const struct {
    Entries entries;
    bool excused, complete;
  } cases[] = {
      {{0, kNo, 1}, false, true},    {{kNo, 0, 1}, false, true},  {{kNo, kNo, 1}, false, false},
      {{0, kNo, kNo}, false, false}, {{0, kNo, kNo}, true, true}, {{}, true, false},
  };
  for (const auto& test : cases) {
    FieldList a = List({{1, "Street", 1, 'A', kFieldCombined | kFieldMustMap},
                        {1, "Street", 2, 'A', kFieldMustMap},
                        {2, "Name", 1, 'A', kFieldMustMap}});
    FieldList b = List({{1, "x"}, {2, "y"}});
    ApplyMapEntries(test.entries, a, b);
    EXPECT_EQ(IsListComplete(a, [&](const FieldRecord&) { return test.excused; }), test.complete)
        << testing::PrintToString(test.entries);
  }
}

}  // namespace
}  // namespace zrbond
