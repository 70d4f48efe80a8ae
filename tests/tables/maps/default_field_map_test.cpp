/*
 * Checks how fields of two lists are paired when no map exists yet, and which definition table
 * each section type selects. Build makes two fresh lists from sketches, has BuildDefaultFieldMap
 * write the links into both, and returns them as text through PairsOf, so an expectation reads as
 * "A>B" pairs in the order of the first list. The result can depend on which list comes first, so
 * several tests run a pair both ways. An empty string means a map without links, while "failed"
 * means that no map was built.
 */
#include "tables/maps/default_field_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/table_fixtures/table_fixtures.h"

namespace zrbond::test {
namespace {

using Fields = std::vector<FieldSketch>;

// Neither code says what a field holds. A field with kOwn is not paired by its code between
// different systems, while one with kFree can take a field that has no other place.
constexpr int32_t kOwn = 0x4268;
constexpr int32_t kFree = 0x4269;

// The linked pairs as "A>B" labels, in A's order.
std::string PairsOf(const FieldList& a, const FieldList& b) {
  std::string pairs;
  // Counts the links on the B side. The loop takes one off for each link on the A side, so a B
  // field that points at an A field without a link back leaves a remainder and fails the check at
  // the end.
  size_t unanswered = std::ranges::count_if(b.fields, [](const FieldRecord& field) { return field.map_link != -1; });
  for (size_t index = 0; index < a.fields.size(); ++index) {
    if (a.fields[index].map_link == -1) continue;
    // The bounds-checked access throws if a link points outside the other list, instead of reading
    // past its end.
    const FieldRecord& partner = b.fields.at(a.fields[index].map_link);
    // The unary plus turns the member into a temporary value, so the macro binds its reference to
    // that and not to the member itself.
    EXPECT_EQ(+partner.map_link, static_cast<int>(index));
    --unanswered;
    pairs.append(pairs.empty() ? "" : " ")
        .append(FixedText(a.fields[index].Label))
        .append(">")
        .append(FixedText(partner.Label));
  }
  EXPECT_EQ(unanswered, 0u);
  return pairs;
}

// Both lists get the same type, since differing types are refused. The selection is new for each
// call, so no table chosen by an earlier call can influence the result.
std::string Build(int type, const Fields& a_fields, const Fields& b_fields, int system_a = 2, int system_b = 3) {
  FieldList a = MakeFieldList(system_a, 1, type, a_fields);
  FieldList b = MakeFieldList(system_b, 1, type, b_fields);
  FieldDefinitionSelection selection;
  return BuildDefaultFieldMap(&selection, &a, &b) == kTableOk ? PairsOf(a, b) : "failed";
}

TEST(FieldDefinitionsTest, EachSectionTypeSelectsItsTable) {
  // Types 16384 and 20000 both give six rows, while 16383 is refused, as are -1 and 10, which lie
  // just outside 0 to 9.
  const std::pair<int, size_t> sizes[] = {{0, 77}, {1, 162}, {2, 3}, {3, 179}, {4, 64},    {5, 3},
                                          {6, 26}, {7, 31},  {8, 3}, {9, 38},  {16384, 6}, {20000, 6}};
  FieldDefinitionSelection selection;
  // Before a table is selected there are no rows to search, and the lookup returns null instead of
  // failing.
  EXPECT_EQ(FindFieldDefinitionRow(&selection, kFree), nullptr);
  for (const auto& [type, size] : sizes) {
    EXPECT_EQ(SelectFieldDefinitionTable(&selection, type), kTableOk);
    EXPECT_EQ(selection.rows.size(), size) << type;
  }
  for (const int type : {-1, 10, 16383}) EXPECT_EQ(SelectFieldDefinitionTable(&selection, type), kMapBuildFailed);

  ASSERT_EQ(SelectFieldDefinitionTable(&selection, 1), kTableOk);
  // Data field codes run in steps of 5 from 0x69E1, so number 150 has 0x69E1 + 149 * 5 = 0x6CCA.
  // It is the last of 162 rows, and the lookup leaves its zero-based index, 161, in the selection.
  EXPECT_STREQ(FindFieldDefinitionRow(&selection, 0x6CCA)->name, "Data Field 150");
  EXPECT_EQ(selection.current_row, 161u);
}

TEST(DefaultFieldMapTest, ListsOfDifferentOrUnknownTypesAreRefused) {
  FieldList a = MakeFieldList(2, 1, 3, {{0x5208, "Company"}});
  FieldList b = MakeFieldList(3, 1, 4, {{0x5208, "Company"}});
  FieldDefinitionSelection selection;
  EXPECT_EQ(BuildDefaultFieldMap(&selection, &a, &b), kMapBuildFailed);
  // Equal types do not help when no definition table exists for them.
  EXPECT_EQ(Build(10, {{1, "A"}}, {{1, "A"}}), "failed");
}

TEST(DefaultFieldMapTest, AppointmentsFallBackOnOtherWaysOfStatingATime) {
  const Fields desk = {{0x427C, "Date"},
                       {0x4286, "Time"},
                       {0x4290, "EndDate"},
                       {0x429A, "EndTime"},
                       {0x42B8, "Alarm"},
                       {0x42C2, "AlarmDate"},
                       {0x42CC, "AlarmTime"},
                       {0x434E, "Subject"},
                       {0x436C, "Notes"},
                       {0x43B2, "Place"},
                       {0x4348, "Folder", 1, 'N', kFieldHidden},
                       {0x4330, "_UniqueID", 1, 'A', kFieldHidden}};
  // This list states an end by days and minutes and an alarm by lead times, where the other gives
  // dates and times. The pairs must bridge that difference, for instance EndTime 0x429A with
  // Minutes 0x42AE.
  const Fields phone = {{0x434E, "Text"},  {0x4286, "Time"},   {0x427C, "Date"},     {0x42AE, "Minutes"},
                        {0x42A4, "Days"},  {0x42E0, "Lead"},   {0x42E2, "LongLead"}, {0x42D6, "LeadDays"},
                        {0x42B8, "Alarm"}, {0x4348, "Folder"}, {0x43B2, "Where"},    {0x4330, "_UniqueID"}};
  // AlarmTime takes LongLead although Lead comes earlier in the phone's list. The other way round,
  // Lead is reached first and takes AlarmTime, so LongLead stays without a partner. The unique ID
  // is likewise one-sided: hidden in the first list it is skipped, but a visible one may link to a
  // hidden partner.
  EXPECT_EQ(Build(0, desk, phone),
            "Date>Date Time>Time EndDate>Days EndTime>Minutes Alarm>Alarm AlarmDate>LeadDays AlarmTime>LongLead "
            "Subject>Text Place>Where Folder>Folder");
  EXPECT_EQ(Build(0, phone, desk),
            "Text>Subject Time>Time Date>Date Minutes>EndTime Days>EndDate Lead>AlarmTime LeadDays>AlarmDate "
            "Alarm>Alarm Folder>Folder Where>Place _UniqueID>_UniqueID");
  // The same code wins over an alternative that comes earlier in the list.
  EXPECT_EQ(Build(0, {{0x429A, "End"}, {0x42AE, "Minutes"}}, {{0x42AE, "Minutes"}}), "Minutes>Minutes");
}

TEST(DefaultFieldMapTest, DescriptionsFollowTheLayoutOfBothLists) {
  const FieldSketch text{0x4B00, "D"};
  const FieldSketch title{0x4B0A, "T", 2};
  const FieldSketch body{0x4B14, "B", 3};
  const FieldSketch notes{0x4B1E, "N"};
  // The title and body are sub-items of the description at levels 2 and 3. The layouts differ in
  // whether they have these and whether they have separate notes.
  const Fields layouts[] = {{text, notes}, {text, title, body, notes}, {text, title, body}, {text}};
  // Rows are the first list, columns the second. Notes that meet a list without notes go to its
  // body, and the description then goes to its title: row 0, column 2 gives "D>T N>B". Row 1,
  // column 2 starts from the title instead, but row 2, column 1 still ends at the whole
  // description, so the table is not symmetric.
  const char* expected[4][4] = {{"D>D N>N", "D>D N>N", "D>T N>B", "D>D"},
                                {"D>D N>N", "D>D N>N", "T>T N>B", "D>D"},
                                {"T>D B>N", "T>D B>N", "D>D", "D>D"},
                                {"D>D", "D>D", "D>D", "D>D"}};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) EXPECT_EQ(Build(4, layouts[a], layouts[b]), expected[a][b]) << a << " " << b;
  }
}

TEST(DefaultFieldMapTest, MissingDescriptionFailsTodosAndExpensesButNotAppointments) {
  // It is enough that one side lacks the description: the second list here, the first one in the
  // expenses below.
  EXPECT_EQ(Build(4, {{0x4A4C, "Due"}, {0x4B00, "Text"}}, {{0x4A4C, "Due"}}), "failed");
  EXPECT_EQ(Build(9, {{0x61A8, "Date"}}, {{0x61A8, "Date"}, {0x61DA, "Text"}}), "failed");
  EXPECT_EQ(Build(0, {{0x427C, "Date"}, {0x43B2, "Place"}}, {{0x427C, "Date"}, {0x43B2, "Place"}}),
            "Date>Date Place>Place");
}

// Hidden fields are left alone by the matching of codes, so here only the to-do rules can link them.
TEST(DefaultFieldMapTest, TodoDatesAreLinkedOnlyWhenBothListsHaveOne) {
  const auto hidden = [](int32_t code, const char* label) { return FieldSketch{code, label, 1, 'A', kFieldHidden}; };
  const Fields undated = {{0x4B00, "Text"}, hidden(0x4A7E, "Done"), hidden(0x4A6A, "AlarmDate"), {0x4B28, "Priority"}};
  Fields dated = undated;
  dated.push_back(hidden(0x4A4C, "Due"));
  EXPECT_EQ(Build(4, dated, dated), "Text>Text Done>Done AlarmDate>AlarmDate Priority>Priority Due>Due");
  // AlarmDate is in both lists, but without a due date, code 0x4A4C, on both sides it is not
  // linked. Done does not depend on that date.
  EXPECT_EQ(Build(4, dated, undated), "Text>Text Done>Done Priority>Priority");
}

TEST(DefaultFieldMapTest, LoneBusinessAddressMeetsLoneHomeAddress) {
  // Each business code lies 0xC8 below its home counterpart, as in 0x5640 and 0x5708 for the city.
  // The boxes have the same distance but are not linked, so the distance alone does not make a
  // pair. First and Given also pair despite different codes.
  const Fields office = {{0x521C, "Last"},    {0x522B, "First"}, {0x55F0, "BStreet"}, {0x5640, "BCity"},
                         {0x567C, "BExtra3"}, {0x5686, "BBox"},  {0x53FC, "Phone"}};
  const Fields home = {{0x5226, "Given"},   {0x521C, "Last"}, {0x56B8, "HStreet"}, {0x5708, "HCity"},
                       {0x5744, "HExtra3"}, {0x574E, "HBox"}, {0x53FC, "Phone"}};
  EXPECT_EQ(Build(3, office, home), "Last>Last First>Given BStreet>HStreet BCity>HCity BExtra3>HExtra3 Phone>Phone");
  EXPECT_EQ(Build(3, home, office), "Given>First Last>Last HStreet>BStreet HCity>BCity HExtra3>BExtra3 Phone>Phone");
  // With a business city present as well, the home address is no longer alone, and the equal code
  // wins although HCity comes first.
  EXPECT_EQ(Build(3, {{0x5640, "BCity"}}, {{0x5708, "HCity"}, {0x5640, "BCity"}}), "BCity>BCity");
}

TEST(DefaultFieldMapTest, DatabaseKeysMatchByNumberAndDataFieldsByOrder) {
  // The first data field of one list takes the first of the other, so Data1 meets Data150 and
  // Data2 meets Data1, and Data3 finds none left. Keys need the same code, so Key1 and Key2 stay
  // apart.
  EXPECT_EQ(Build(1, {{0x65D6, "Key3"}, {0x69E1, "Data1"}, {0x69E6, "Data2"}, {0x69EB, "Data3"}, {0x65C2, "Key1"}},
                  {{0x65CC, "Key2"}, {0x6CCA, "Data150"}, {0x65D6, "Key3"}, {0x69E1, "Data1"}}),
            "Key3>Key3 Data1>Data150 Data2>Data1");
}

TEST(DefaultFieldMapTest, RemainingSectionTypesMatchByCode) {
  EXPECT_EQ(Build(6, {{0x5DDE, "Text"}, {0x5DE8, "Title", 2}, {0x5DF2, "Body", 3}, {0x5E24, "Category"}},
                  {{0x5E24, "Category"}, {0x5DE8, "Title"}, {0x5DF2, "Body"}}),
            "Title>Title Body>Body Category>Category");
  EXPECT_EQ(Build(9, {{0x61A8, "Date"}, {0x61DA, "Text"}, {0x6202, "Amount"}, {0x6266, "Contact"}},
                  {{0x6202, "Sum"}, {0x61DA, "Text"}, {0x61A8, "Date"}, {kFree, "Free"}}),
            "Date>Date Text>Text Amount>Sum");
  const Fields mail = {{0x6E50, "Subject"}, {0x6D7E, "Folder", 1, 'N', 0x1000800}, {0x6D60, "Id", 1, 'A', 0x1200000}};
  EXPECT_EQ(Build(7, mail, mail), "Subject>Subject Folder>Folder");
  for (const int type : {2, 5, 8, 16384}) {
    // Stray is a sub-item with no head before it in the first list. It stays unlinked even though
    // the second list has the same code at the top level.
    EXPECT_EQ(Build(type, {{7, "Stray", 2}, {5, "A"}, {6, "B"}}, {{6, "B"}, {5, "A"}, {7, "Stray"}}), "A>A B>B");
  }
}

TEST(DefaultFieldMapTest, FieldsWithoutAStandardCodeMatchOnlyInIdenticalLists) {
  const Fields fields = {{0x427C, "Date"}, {kOwn, "Own"}, {0, "None"}, {kFree, "Free"}};
  // Equal fields are not sufficient: the lists must also belong to the same system. Between
  // systems 2 and 3, Own and None lose their links, and Free keeps its link.
  EXPECT_EQ(Build(0, fields, fields, 2, 2), "Date>Date Own>Own None>None Free>Free");
  EXPECT_EQ(Build(0, fields, fields, 2, 3), "Date>Date Free>Free");
  EXPECT_EQ(Build(0, {{kFree, "F1"}}, {{kOwn, "Head"}, {kFree, "Sub", 2}}), "");
}

TEST(DefaultFieldMapTest, ContactFieldsArePlacedIntoFreeFields) {
  const Fields contact = {{0x43B2, "Place"}, {0x43DA, "Category"}, {0x4394, "Name"}};
  const FieldSketch head{0x43B2, "Head"};
  const FieldSketch free{kFree, "Free", 2};
  const FieldSketch last{kOwn, "Last", 3};
  const FieldSketch next{kOwn, "Next"};
  EXPECT_EQ(Build(0, contact, {{kFree, "Free"}}), "Name>Free");
  EXPECT_EQ(Build(0, {{kFree, "Free"}}, contact), "Free>Name");
  // A free sub-item without a head cannot be used, but the same sub-item after an unlinked head
  // can, as the next check shows.
  EXPECT_EQ(Build(0, contact, {free}), "");
  EXPECT_EQ(Build(0, contact, {next, free}), "Name>Free");
  // The partner of a linked head moves to the last field of the group, if that is another one and unlinked.
  EXPECT_EQ(Build(0, contact, {head, free, last, next}), "Place>Last Name>Free");
  // Free is itself the last field of the group here, so Place has nowhere to move and Name gets
  // nothing. Nor does anything move in the next check, where no further head follows the group.
  EXPECT_EQ(Build(0, contact, {head, free, next}), "Place>Head");
  EXPECT_EQ(Build(0, contact, {head, free, last}), "Place>Head");
  // Category already holds the last sub-item by its code, so the group is linked through its
  // sub-items and Place gets no link to the head.
  EXPECT_EQ(Build(0, contact, {head, free, {0x43DA, "Last", 3}, next}), "Category>Last");
}

TEST(DefaultFieldMapTest, EventTypeMeetsBillingInfoOnlyBetweenParticularSystems) {
  const Fields event = {{0x4475, "Event"}};
  const Fields billing = {{0x4452, "Billing"}};
  // In both pairs that link, system 108 has the billing field, with 104 or 69 on the event side,
  // whichever list comes first. With the sides exchanged, or in another section type, nothing is
  // linked.
  EXPECT_EQ(Build(0, event, billing, 104, 108), "Event>Billing");
  EXPECT_EQ(Build(0, billing, event, 108, 69), "Billing>Event");
  EXPECT_EQ(Build(0, event, billing, 108, 104), "");
  EXPECT_EQ(Build(2, event, billing, 104, 108), "");
}

TEST(DefaultFieldMapTest, GroupIsLinkedByItsHeadOrByItsSubItemsNeverBoth) {
  const FieldSketch plain{0x55F0, "Street"};
  const FieldSketch combined{0x55F0, "Street", 1, 'A', kFieldCombined};
  const FieldSketch one{0x55FA, "L1", 2};
  const FieldSketch two{0x5604, "L2", 3};
  const FieldSketch three{0x560E, "L3", 4};
  EXPECT_EQ(Build(3, {plain, one, two}, {plain, one}), "L1>L1");
  EXPECT_EQ(Build(3, {combined, one, two}, {plain, one, two}), "L1>L1 L2>L2");
  // Both heads are combined and the shorter group is the beginning of the longer one, so the heads
  // stand for the whole. In the next check L2 is missing from the middle, so the positions would
  // not line up and the sub-items are linked one by one.
  EXPECT_EQ(Build(3, {combined, one, two, three}, {combined, one, two}), "Street>Street");
  EXPECT_EQ(Build(3, {combined, one, two, three}, {combined, one, three}), "L1>L1 L3>L3");
  // L2 is a field of its own in the first list but a sub-item in the second. Its link reaches into
  // the second group, which therefore cannot be linked by its head.
  EXPECT_EQ(Build(3, {combined, one, {0x5604, "L2"}}, {combined, one, two}), "L1>L1 L2>L2");
}

TEST(DefaultFieldMapTest, LinkOutsideTheOtherListCountsAsNone) {
  FieldList a = MakeFieldList(2, 1, 2, {{5, "A"}, {6, "B", 2}});
  FieldList b = MakeFieldList(3, 1, 2, {{6, "B"}});
  // Neither 900 nor -7 is an index into a one-field list. Both must be cleared, not followed: if
  // the 900 survived, PairsOf would throw on it.
  a.fields[0].map_link = 900;
  b.fields[0].map_link = -7;
  FieldDefinitionSelection selection;
  ASSERT_EQ(BuildDefaultFieldMap(&selection, &a, &b), kTableOk);
  EXPECT_EQ(PairsOf(a, b), "B>B");
}

}  // namespace
}  // namespace zrbond::test
