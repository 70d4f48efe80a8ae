// Default maps between two connectors' lists as they come, for each section type with standard fields: once computed
// from the lists alone, once composed through the hub system from each list's map to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/maps/map_search.h"

namespace zrbond::test {
namespace {

using Entries = std::vector<uint16_t>;
using Fields = std::vector<FieldSketch>;

// Stands in the entries for a field without a partner.
constexpr uint16_t kNone = 65535;
// Includes the bit of kFolderGroup, so a test for that bit alone matches both kinds of field.
constexpr uint32_t kHidden = 0x1200000;
constexpr uint32_t kFolderGroup = 0x1000000;

// One pair of lists with the two maps expected between them. Both entry lists run parallel to `a`:
// the position is the field of A and the value the index in `b`, so a field inserted into either
// list shifts the numbers in both.
struct RealisticCase {
  const char* name;
  int type;
  Fields a;
  Fields b;
  Entries computed;  // for each field of A the field of B
  Entries composed;
};

// The two results differ where the lists have related but unequal codes. In the appointments, End
// Time (field 3 of A, 0x429A) is computed to Minutes (field 3 of B, 0x42AE), but composes to kNone
// because the hub keeps the two codes as separate fields. The other way round, the unique id has
// the same code on both sides and composes to 9, while the computed map leaves it out.
const RealisticCase kCases[] = {
    {"appointments",
     kSectionTypeAppointments,
     {{0x427C, "Start Date"},
      {0x4286, "Start Time"},
      {0x4290, "End Date"},
      {0x429A, "End Time"},
      {0x42B8, "Alarm"},
      {0x42E0, "Lead Time"},
      {0x434E, "Subject"},
      {0x436C, "Notes"},
      {0x43B2, "Location"},
      {0x43DA, "Category"},
      {0x4394, "Contact"},
      {0x4330, "_UniqueID", 1, 'A', kHidden},
      {0x4348, "_FolderGroup", 1, 'N', kFolderGroup},
      {0x4268, "Private"}},
     {{0x434E, "Text"},
      {0x427C, "Date"},
      {0x4286, "Time"},
      {0x42AE, "Minutes"},
      {0x42B8, "Alarm"},
      {0x42CC, "Alarm Time"},
      {0x436C, "Note"},
      {0x43B2, "Where"},
      {0x4269, "Free"},
      {0x4330, "_UniqueID", 1, 'A', kHidden},
      {0x4348, "_FolderGroup", 1, 'N', kFolderGroup}},
     // End Time goes to Minutes and the lead time to the alarm time; the contact takes the free field.
     {1, 2, kNone, 3, 4, 5, 0, 6, 7, kNone, 8, kNone, 10, kNone},
     {1, 2, kNone, kNone, 4, kNone, 0, 6, 7, kNone, kNone, 9, 10, kNone}},
    {"databases",
     kSectionTypeDatabases,
     {{0x6590, "_UniqueID", 1, 'A', kHidden},
      {0x65C2, "Customer"},
      {0x69E1, "Name"},
      {0x69E6, "City"},
      {0x69EB, "Phone"},
      {0x65A8, "_FolderGroup", 1, 'N', kFolderGroup}},
     {{0x65C2, "Key"},
      {0x65CC, "Second Key"},
      {0x69F5, "Field 5"},
      {0x6A0E, "Field 10"},
      {0x65A8, "_FolderGroup", 1, 'N', kFolderGroup},
      {0x6590, "_UniqueID", 1, 'A', kHidden}},
     {kNone, 0, 2, 3, kNone, 4},
     {5, 0, kNone, kNone, kNone, 4}},
    {"addresses",
     kSectionTypeAddresses,
     {{0x5208, "Company"},
      {0x521C, "Last"},
      {0x522B, "First"},
      {0x55F0, "Street", 1, 'A', kFieldCombined},
      {0x55FA, "Street 1", 2},
      {0x5604, "Street 2", 3},
      {0x5640, "City"},
      {0x5654, "Zip"},
      {0x53FC, "Phone"},
      {0x54D8, "EMail"},
      {0x5302, "Notes"},
      {0x528A, "_FolderGroup", 1, 'N', kFolderGroup}},
     {{0x5212, "Full Name"},
      {0x521C, "Surname"},
      {0x5226, "Given Names"},
      {0x56B8, "Home Street"},
      {0x5708, "Home City"},
      {0x571C, "Home Zip"},
      {0x5442, "Home Phone"},
      {0x53FC, "Work Phone"},
      {0x54D8, "Mail"},
      {0x5302, "Remarks"}},
     // The one business address meets the one home address; the first name the first and middle names.
     {kNone, 1, 2, 3, kNone, kNone, 4, 5, 7, 8, 9, kNone},
     {kNone, 1, kNone, kNone, kNone, kNone, kNone, kNone, 7, 8, 9, kNone}},
    {"to-dos",
     kSectionTypeTodos,
     {{0x4B00, "Subject"},
      {0x4A4C, "Due"},
      {0x4A56, "Due Time"},
      {0x4B28, "Priority"},
      {0x4A7E, "Done"},
      {0x4A88, "Done On"},
      {0x4B1E, "Notes"},
      {0x4B96, "Category"},
      {0x4B64, "Contact"},
      {0x4AB0, "_UniqueID", 1, 'A', kHidden},
      {0x4ACE, "_FolderGroup", 1, 'N', kFolderGroup}},
     {{0x4B00, "Text"},
      {0x4B0A, "Title", 2},
      {0x4B14, "Body", 3},
      {0x4A38, "Start"},
      {0x4A4C, "Due"},
      {0x4B28, "Priority"},
      {0x4A7E, "Completed"},
      {0x4269, "Free"},
      {0x4ACE, "_FolderGroup", 1, 'N', kFolderGroup}},
     // The subject and the notes become the title and the body of a split description.
     {1, 4, kNone, 5, 6, kNone, 2, kNone, 7, kNone, 8},
     {0, 4, kNone, 5, 6, kNone, kNone, kNone, kNone, kNone, 8}},
    {"notes",
     kSectionTypeNotes,
     {{0x5DDE, "Note", 1, 'A', kFieldCombined},
      {0x5DE8, "Title", 2},
      {0x5DF2, "Body", 3},
      {0x5E24, "Category"},
      {0x5DFC, "Date", 1, 'D'},
      {0x5DC0, "_UniqueID", 1, 'A', kHidden}},
     {{0x5DDE, "Text", 1, 'A', kFieldCombined},
      {0x5DE8, "Headline", 2},
      {0x5DF2, "Content", 3},
      {0x5E24, "Category"},
      {0x5E7E, "Color"},
      {0x5DD8, "_FolderGroup", 1, 'N', kFolderGroup}},
     // Two texts that are split alike are linked as a whole.
     {0, kNone, kNone, 3, kNone, kNone},
     {0, kNone, kNone, 3, kNone, kNone}},
    {"e-mail",
     kSectionTypeEmail,
     {{0x6E28, "Date", 1, 'D'},
      {0x6E3C, "Time", 1, 'T'},
      {0x6E50, "Subject"},
      {0x6E64, "From"},
      {0x6E78, "To"},
      {0x7148, "CC"},
      {0x6E8C, "Body"},
      {0x721A, "Contact"},
      {0x6D60, "_UniqueID", 1, 'A', kHidden},
      {0x6D7E, "_FolderGroup", 1, 'N', kFolderGroup | kFieldMustMap}},
     {{0x6E50, "Subject"},
      {0x6E64, "Sender"},
      {0x6E78, "Recipients"},
      {0x6E8C, "Message"},
      {0x6E28, "Sent", 1, 'D'},
      {0x4269, "Free"},
      {0x6D7E, "_FolderGroup", 1, 'N', kFolderGroup | kFieldMustMap}},
     {4, kNone, 0, 1, 2, kNone, 3, 5, kNone, 6},
     {4, kNone, 0, 1, 2, kNone, 3, kNone, kNone, 6}},
    {"expenses",
     kSectionTypeExpenses,
     {{0x61A8, "Date", 1, 'D'},
      {0x61DA, "Purpose"},
      {0x6202, "Amount"},
      {0x6216, "Category"},
      {0x622A, "Vendor"},
      {0x61F8, "Notes"},
      {0x6266, "Client"},
      {0x61D4, "_FolderGroup", 1, 'N', kFolderGroup}},
     {{0x61A8, "Date", 1, 'D'},
      {0x61B2, "Time", 1, 'T'},
      {0x61DA, "Description"},
      {0x61E4, "Title", 2},
      {0x61EE, "Body", 3},
      {0x6202, "Amount"},
      {0x621B, "Type"},
      {0x61D4, "_FolderGroup", 1, 'N', kFolderGroup}},
     {0, 3, 5, kNone, kNone, 4, kNone, 7},
     {0, 2, 5, kNone, kNone, kNone, kNone, 7}},
};

// Fields with one of these codes get no place in the hub, so ToHub gives them kNone. The free
// field of the appointments (0x4269) is therefore missing from the composed map, although the
// computed one gives it the contact.
bool IsTelling(int32_t code) { return code != 0 && code != 0x4268 && code != 0x4269; }

// The hub's list: every telling code of both lists, once.
Fields HubFields(const RealisticCase& pair) {
  // A's codes come first, then those that B adds. For the notes that is A's six and then 0x5E7E
  // and 0x5DD8, eight fields in all. The order itself does not affect the composed map, since both
  // maps to the hub use the same one.
  Fields hub;
  for (const Fields* fields : {&pair.a, &pair.b}) {
    for (const FieldSketch& field : *fields) {
      const bool known = std::ranges::any_of(hub, [&](const FieldSketch& other) { return other.code == field.code; });
      // Takes over the code and the label alone, so a combined head or a sub-item becomes an
      // ordinary field of the hub.
      if (IsTelling(field.code) && !known) hub.push_back({field.code, field.label});
    }
  }
  return hub;
}

// The map that a connector ships to the hub: each field to the hub's field of its code.
Entries ToHub(const Fields& fields, const Fields& hub) {
  Entries entries;
  for (const FieldSketch& field : fields) {
    // Codes are unique in the hub, so the first match is the only one. B's notes give 0, 1, 2, 3,
    // 6, 7 and A's 0 to 5: they meet in the first four fields, and composing then drops the two
    // sub-items in favour of their combined head.
    const auto found = std::ranges::find_if(hub, [&](const FieldSketch& other) { return other.code == field.code; });
    entries.push_back(found == hub.end() ? kNone : static_cast<uint16_t>(found - hub.begin()));
  }
  return entries;
}

// Runs every case twice on a new tables file. The connectors are the same in both tests; what
// decides between computing and composing is whether system 1 and the base maps to its list are
// there.
class RealisticMapsTest : public testing::TestWithParam<RealisticCase> {
 protected:
  // Systems 2 and 3 with a section 1 of the type, and its list.
  void AddConnectors() {
    const RealisticCase& pair = GetParam();
    const auto type = static_cast<uint16_t>(pair.type);
    tables_.AddSystem(MakeSystem(2, {{1, type}}));
    tables_.AddSystem(MakeSystem(3, {{1, type}}));
    // The indexes are kept because the base maps to the hub need them, and because the finished
    // map must name A as its source and B as its target.
    list_a_ = tables_.AddList(MakeFieldList(2, 1, pair.type, pair.a));
    list_b_ = tables_.AddList(MakeFieldList(3, 1, pair.type, pair.b));
  }

  Entries DefaultMapEntries() {
    // Asked from system 2 to system 3, which is the direction in which the expected entries are
    // written.
    const int id = ZRTBCreateDefaultMapForLists(tables_.db(), GetParam().type, 2, 1, 3, 1);
    EXPECT_GT(id, 0);
    // ASSERT_GT cannot be used in a function that returns a value, so the failure is recorded
    // above and an empty result keeps ReadMap away from an id that is no map.
    if (id <= 0) return {};
    const FieldMap map = tables_.ReadMap(id);
    // The plus makes a copy of the member, so that EXPECT_EQ binds its reference to the copy and
    // not to the field inside the record.
    EXPECT_EQ(+map.head.source_list, list_a_);
    EXPECT_EQ(+map.head.target_list, list_b_);
    EXPECT_EQ(FixedText(map.head.name), "Default");
    return map.entries;
  }

  // Must come before tables_, whose path is built from it.
  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  int list_a_ = 0;
  int list_b_ = 0;
};

TEST_P(RealisticMapsTest, ComputedFromTheLists) {
  // Without system 1 there is nothing to compose through, so the entries come from comparing the
  // two lists.
  AddConnectors();
  EXPECT_EQ(DefaultMapEntries(), GetParam().computed);
}

TEST_P(RealisticMapsTest, ComposedThroughTheHub) {
  const RealisticCase& pair = GetParam();
  // The hub is system 1, and its section 9 is the one that its list below belongs to.
  tables_.AddSystem(MakeSystem(1, {{9, static_cast<uint16_t>(pair.type)}}));
  AddConnectors();
  const Fields hub_fields = HubFields(pair);
  const int hub = tables_.AddList(MakeFieldList(1, 9, pair.type, hub_fields));
  // Needs list_a_ and list_b_, so AddConnectors has to run first. Both maps lead from a connector
  // to the hub; composing follows A's forwards and B's backwards.
  tables_.AddBaseMap(list_a_, hub, ToHub(pair.a, hub_fields));
  tables_.AddBaseMap(list_b_, hub, ToHub(pair.b, hub_fields));
  tables_.Reopen();
  // Checks the premise after reopening: the composed entries can be expected only if the file
  // counts as one with a hub.
  ASSERT_FALSE(tables_.db().lacks_hub());
  EXPECT_EQ(DefaultMapEntries(), pair.composed);
}

INSTANTIATE_TEST_SUITE_P(SectionTypes, RealisticMapsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RealisticCase>& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace zrbond::test
