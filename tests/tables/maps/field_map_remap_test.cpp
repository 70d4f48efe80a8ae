/*
 * Checks that field maps stay correct when a system's field lists are replaced by newer ones. The
 * MapRebuildTest cases call the two rebuild functions directly on lists in memory, one for maps
 * that start at the changed list and one for maps that end there. The FieldMapRemapTest cases run
 * the whole operation between two table databases and then look at the lists, maps and system
 * record in the main one. In a map, the position of an entry is the source field and its value is
 * the target field, so a reordered source moves entries while a reordered target changes their
 * values.
 */
#include "tables/maps/field_map_remap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/captured_log/captured_log.h"
#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/maps/map_rebuild.h"
#include "tables/maps/map_search.h"
#include "tables/table_database_access.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using Entries = std::vector<uint16_t>;
using Fields = std::vector<FieldSketch>;

// The largest 16-bit value marks a source field without a partner, so it can never be read as a
// field index.
constexpr uint16_t kNone = 65535;
constexpr int32_t kOwn = 0x4268;
constexpr int32_t kFree = 0x4269;

FieldList ListOf(const Fields& fields, int system = 2) {
  return MakeFieldList(system, 1, kSectionTypeAppointments, fields);
}

// A change of one list, with the map from it to the other list before and after. The map the other way is its inverse.
struct ChangeCase {
  const char* name;
  Fields old_fields;
  Fields new_fields;
  Fields other;
  Entries before;
  Entries after;
};

// An old field is found again by its code or else by its name, and its link moves with it. In
// "moved and removed", C goes to position 0 and keeps target 2, A goes to position 1 and keeps
// target 0, and the link of B disappears: {0, 1, 2} becomes {2, 0}.
TEST(MapRebuildTest, BothSidesFollowAChangedList) {
  const FieldSketch a{11, "A"};
  const FieldSketch b{12, "B"};
  const FieldSketch c{13, "C"};
  // Must-map fields have no link beforehand. They are the ones that receive a new partner during a
  // rebuild, while an ordinary new field, like C in "added", stays unlinked even if the other list
  // has its equal.
  const FieldSketch must_end{0x429A, "End", 1, 'T', kFieldMustMap};
  const FieldSketch must_id{14, "Id", 1, 'A', kFieldMustMap};
  // Codes, names or both repeat in this list, so a search by either could hit the wrong twin. An
  // unchanged list must therefore keep each link at its own position.
  const Fields alike = {{kFree, "F1"}, {kFree, "F2"}, {0, "Z1"}, {0, "Z2"}, {kOwn, "L", 1}, {kOwn, "L", 2}};
  const ChangeCase cases[] = {
      {"added", {a, b}, {a, b, c}, {a, b, c}, {1, 0}, {1, 0, kNone}},
      {"moved and removed", {a, b, c}, {c, a}, {a, b, c}, {0, 1, 2}, {2, 0}},
      {"renamed", {a, b}, {b, {11, "Renamed"}}, {a, b}, {0, kNone}, {kNone, 0}},
      {"recoded", {a, b}, {b, {99, "A"}}, {a, b}, {1, kNone}, {kNone, 1}},
      {"own code says nothing", {{kOwn, "X"}}, {{kOwn, "Y"}}, {a}, {0}, {kNone}},
      {"unchanged lookalikes", alike, alike, {a, b, c}, {kNone, 0, kNone, 1, kNone, 2}, {kNone, 0, kNone, 1, kNone, 2}},
      {"type no longer suits", {{11, "A", 1, 'N'}}, {{11, "A", 1, 'D'}}, {{11, "A", 1, 'N'}}, {0}, {kNone}},
      {"type now suits", {{11, "A", 1, 'N'}}, {{11, "A", 1, 'D'}}, {{11, "A", 1, 'D'}}, {0}, {0}},
      {"became text", {{11, "A", 1, 'N'}}, {a}, {{11, "A", 1, 'N'}}, {0}, {0}},
      {"must-map by code", {must_id}, {must_id}, {a, {14, "Key"}}, {kNone}, {1}},
      {"must-map by default map", {must_end}, {must_end}, {a, {0x42AE, "Minutes"}}, {kNone}, {1}},
      {"never to the unique id", {must_id}, {must_id}, {{14, "_UniqueID"}}, {kNone}, {kNone}},
  };
  for (const ChangeCase& change : cases) {
    SCOPED_TRACE(change.name);
    const FieldList old_list = ListOf(change.old_fields);
    const FieldList new_list = ListOf(change.new_fields);
    const FieldList other = ListOf(change.other, 3);
    FieldMap from_list{{}, change.before};
    // Inversion needs the size of the other list, because fields without a link must get an entry
    // too: {2, 0} against three fields becomes {1, kNone, 0}.
    FieldMap to_list = InvertFieldMap(from_list, other.fields.size());

    RebuildSourceSide(old_list, new_list, other, &from_list);
    EXPECT_EQ(from_list.entries, change.after);
    // The same change seen from the other end must give exactly the inverse of the expected map,
    // so that the two directions cannot drift apart.
    RebuildTargetSide(other, old_list, new_list, &to_list);
    EXPECT_EQ(to_list.entries, InvertFieldMap({{}, change.after}, other.fields.size()).entries);
  }
}

TEST(MapRebuildTest, TargetFieldTakesOnlyAFreeSourceAndOnlyWhenItMay) {
  // The source's Id would fit the list's Id by name, but it is already tied to A, so Spare is the
  // one field left to take. With the additional attribute bit 0x200000, the field may not take
  // that one either.
  const FieldList source = ListOf({{kOwn, "Id"}, {kOwn, "Spare"}}, 3);
  for (const uint32_t attribs : {0x800u, 0x200800u}) {
    const FieldList list = ListOf({{11, "A"}, {kOwn, "Id", 1, 'A', attribs}});
    FieldMap map{{}, {0, kNone}};
    RebuildTargetSide(source, list, list, &map);
    EXPECT_THAT(map.entries, ElementsAre(0, attribs == 0x800 ? 1 : kNone));
  }
}

// Every field here wants a partner that only the default map could give. That map fails for lists without a
// description, and says so in the log each time that it is built.
TEST(MapRebuildTest, DefaultMapIsBuiltOnceForEachSide) {
  const CapturedLog log;
  const auto builds = [&log] {
    const std::string text = log.Text();
    size_t count = 0;
    for (size_t at = text.find("Invalid description"); at != std::string::npos;
         at = text.find("Invalid description", at + 1)) {
      // Stepping on by one character from each hit finds the next message and cannot find the same
      // one again.
      ++count;
    }
    return count;
  };
  const FieldList list = MakeFieldList(
      2, 1, kSectionTypeTodos,
      {{11, "A", 1, 'A', kFieldMustMap}, {12, "B", 1, 'A', kFieldMustMap}, {13, "C", 1, 'A', kFieldMustMap}});
  const FieldList other = MakeFieldList(3, 1, kSectionTypeTodos, {{21, "X"}, {22, "Y"}});

  FieldMap to_list{{}, {kNone, kNone}};
  RebuildTargetSide(other, list, list, &to_list);
  // Three fields ask for the default map, so building it for each field would log three messages
  // here. The count runs on over both calls, hence 2 after the second one. A default map that
  // fails leaves the fields unlinked and does not stop the rebuild.
  EXPECT_EQ(builds(), 1u);
  FieldMap from_list{{}, {kNone, kNone, kNone}};
  RebuildSourceSide(list, list, other, &from_list);
  EXPECT_EQ(builds(), 2u);
  EXPECT_THAT(from_list.entries, ElementsAre(kNone, kNone, kNone));
}

// System 2 swaps its two fields; system 3 stays as it is.
class FieldMapRemapTest : public testing::Test {
 protected:
  // The members are initialized before this body runs, so the lists are already in the main tables
  // when the systems are added. System 3 is missing from the new tables on purpose.
  FieldMapRemapTest() {
    main_.AddSystem(MakeSystem(2, {{1, 0}}));
    main_.AddSystem(MakeSystem(3, {{1, 0}}));
    new_.AddSystem(MakeSystem(2, {{1, 0}}));
    new_.AddList(ListOf({{12, "B"}, {11, "A"}}));
  }

  TableError Remap() { return RemapFieldMaps(main_.db(), new_.db(), 2); }

  // The entries of the one map between the two ends.
  Entries EntriesOf(MapEnd source, MapEnd target) {
    for (const MapConfigRecord& config : FieldMapConfigs(main_.db())) {
      if (config.source == source && config.target == target) return main_.ReadMap(config.map_id).entries;
    }
    // No such map gives an empty list, which no expectation here accepts, so a lost map cannot
    // pass unnoticed.
    return {};
  }

  static constexpr MapEnd kChanged = MakeMapEnd(2, 1);
  static constexpr MapEnd kOther = MakeMapEnd(3, 1);

  // The order of these members matters: the folder must exist before the tables in it, and main_
  // before the two lists that are added to it. The other list is added first and gets index 0, the
  // changed list gets index 1.
  TempFolder folder_;
  TestTables main_{folder_.Path("main.ztb")};
  TestTables new_{folder_.Path("new.ztb")};
  const int other_ = main_.AddList(ListOf({{11, "A"}, {12, "B"}}, 3));
  const int changed_ = main_.AddList(ListOf({{11, "A"}, {12, "B"}}));
};

TEST_F(FieldMapRemapTest, MapsAtEitherOrBothEndsFollowTheList) {
  // Entry 77 points past the two fields of the other list. It belongs to B, which moves to
  // position 0, so the result there is kNone, while the link from A to 0 moves to position 1.
  main_.AddUserMap(changed_, other_, {0, 77});
  main_.AddBaseMap(other_, changed_, {0, 1});
  main_.AddUserMap(changed_, changed_, {1, kNone});
  main_.AddUserMap(other_, other_, {1, 0});
  ASSERT_EQ(Remap(), kTableOk);
  main_.Reopen();

  EXPECT_EQ(RecordBytes(main_.ReadList(changed_)), RecordBytes(new_.ReadList(0)));
  EXPECT_THAT(EntriesOf(kChanged, kOther), ElementsAre(kNone, 0));
  EXPECT_THAT(EntriesOf(kOther, kChanged), ElementsAre(1, 0));
  // Both ends change at once: A at 0 pointing to B at 1 becomes A at 1 pointing to B at 0.
  EXPECT_THAT(EntriesOf(kChanged, kChanged), ElementsAre(kNone, 0));
  EXPECT_THAT(EntriesOf(kOther, kOther), ElementsAre(1, 0));
  // The rebuilt map from system 3 to system 2 must still be found as a base map, and the total
  // shows that no map was dropped or stored twice.
  EXPECT_GT(ZRTBFindBaseMap(main_.db(), 2, 3, 1, 1), 0);
  EXPECT_EQ(ZRTBGetFieldMapCount(main_.db()), 4);
}

TEST_F(FieldMapRemapTest, MapsThatShareARecordDoNotLoseIt) {
  const int owner = main_.AddUserMap(changed_, other_, {0, 1});
  // Three maps use one record here. The first sharing map starts at the changed list and has to be
  // rewritten. The second touches no list of system 2 and must still read {0, 1}, so the shared
  // record cannot simply be overwritten in place.
  main_.AddSharingMap(owner, kChanged, MakeMapEnd(4, 1));
  main_.AddSharingMap(owner, MakeMapEnd(5, 1), kOther);
  ASSERT_EQ(Remap(), kTableOk);
  EXPECT_THAT(EntriesOf(kChanged, MakeMapEnd(4, 1)), ElementsAre(1, 0));
  EXPECT_THAT(EntriesOf(MakeMapEnd(5, 1), kOther), ElementsAre(0, 1));
}

TEST_F(FieldMapRemapTest, ShortMapIsPaddedAndAMapWithoutANewListStays) {
  main_.AddUserMap(other_, changed_, {0, 1});
  // The source list grows to three fields while its map still has two entries. The rebuilt map
  // must have one entry for each source field, so the third is filled with kNone.
  ASSERT_EQ(ZRTBWriteFieldList(main_.db(), other_, ListOf({{11, "A"}, {12, "B"}, {13, "C"}}, 3)), kTableOk);
  // Section 9 has no counterpart in the new tables. Its list and its map are kept as they were,
  // not deleted.
  const int retired = main_.AddList(MakeFieldList(2, 9, 0, {{11, "A"}, {12, "B"}}));
  const int stays = main_.AddUserMap(retired, other_, {0, 1});
  ASSERT_EQ(Remap(), kTableOk);
  EXPECT_THAT(EntriesOf(kOther, kChanged), ElementsAre(1, 0, kNone));
  EXPECT_THAT(main_.ReadMap(stays).entries, ElementsAre(0, 1));
  EXPECT_TRUE(ZRTBIsFieldListValid(main_.db(), retired));
}

TEST_F(FieldMapRemapTest, MapThatCannotBeStoredIsReportedAndCostsNoOther) {
  main_.AddUserMap(other_, changed_, {0, 1});
  main_.AddUserMap(changed_, other_, {0, 1});
  // A negative field count makes the other list unusable as a source, so the map that starts there
  // cannot be stored. That map was added first, and the second one must still be rebuilt although
  // the call as a whole returns an error.
  TableDatabaseAccess::Of(main_.db()).field_lists[other_].field_count = -1;
  EXPECT_EQ(Remap(), kTableBadFieldMap);
  EXPECT_THAT(EntriesOf(kChanged, kOther), ElementsAre(1, 0));
}

TEST_F(FieldMapRemapTest, SystemMissingFromTheNewTablesCostsNothing) {
  main_.AddUserMap(other_, changed_, {0, 1});
  // The missing system must be noticed before anything in the main tables is removed or rewritten,
  // as the unchanged systems and map show.
  EXPECT_EQ(RemapFieldMaps(main_.db(), new_.db(), 3), kTableBadId);
  EXPECT_THAT(UsedSystemIds(main_.db()), ElementsAre(2, 3));
  EXPECT_THAT(EntriesOf(kOther, kChanged), ElementsAre(0, 1));
}

TEST_F(FieldMapRemapTest, ListsWithoutASectionIdAreToldApartByType) {
  // Both lists have section ID 0, so the map end alone cannot tell them apart. If the type were
  // ignored, the notes could be replaced by the to-do list and their map rebuilt against the wrong
  // fields.
  const int todos = main_.AddList(MakeFieldList(2, 0, 4, {{21, "Todo"}}));
  const int notes = main_.AddList(MakeFieldList(2, 0, 6, {{31, "Note"}}));
  main_.AddUserMap(notes, other_, {1});
  const int new_todos = new_.AddList(MakeFieldList(2, 0, 4, {{21, "Todo"}, {22, "Due"}}));
  const int new_notes = new_.AddList(MakeFieldList(2, 0, 6, {{32, "Color"}, {31, "Note"}}));
  ASSERT_EQ(Remap(), kTableOk);
  EXPECT_EQ(RecordBytes(main_.ReadList(todos)), RecordBytes(new_.ReadList(new_todos)));
  EXPECT_EQ(RecordBytes(main_.ReadList(notes)), RecordBytes(new_.ReadList(new_notes)));
  EXPECT_THAT(EntriesOf(MakeMapEnd(2, 0), kOther), ElementsAre(kNone, 1));
}

TEST_F(FieldMapRemapTest, NewListKeepsItsIndexOrMovesToOneFreeInBoth) {
  // This list has index 1 in the new tables, which the changed list occupies in the main ones.
  // Index 2 is free in the main tables but taken by the bystander in the new ones, so the list
  // goes to 3.
  new_.AddList(MakeFieldList(2, 2, 4, {{21, "Clashes"}}));
  new_.AddList(MakeFieldList(7, 1, 4, {{21, "Bystander"}}));
  ASSERT_EQ(ZRTBAddFieldList(new_.db(), 600, MakeFieldList(2, 3, 6, {{31, "Far"}})), kTableOk);
  ASSERT_EQ(Remap(), kTableOk);
  EXPECT_THAT(FieldListIndexesOf(main_.db(), 2), ElementsAre(1, 3, 600));
  // The move takes place in the new tables as well, so the caller's second database is modified,
  // and the list has the same index in both afterwards.
  EXPECT_THAT(FieldListIndexesOf(new_.db(), 2), ElementsAre(0, 3, 600));
}

TEST_F(FieldMapRemapTest, WhatTheUserEnabledSurvivesTheNewSystemRecord) {
  // Old and new sections pair up by their second and third values, since the first ones differ.
  // Bit 0x2 is taken from the old record and the other bits from the new one.
  System old_system = MakeSystem(2, {{1, 0, 0, 0x10}, {2, 0, 5, 0x2}});
  old_system.head.SysAttrib = 0x100;
  ASSERT_EQ(ZRTBWriteSystem(main_.db(), 2, old_system), kTableOk);
  System new_system = MakeSystem(2, {{7, 0, 5, 0x40}, {8, 0, 0, 0x42}, {9, 4, 0, 0x2}});
  new_system.head.SysAttrib = 0x202;
  ASSERT_EQ(ZRTBWriteSystem(new_.db(), 2, new_system), kTableOk);
  ASSERT_EQ(Remap(), kTableOk);

  // Section 7 pairs with old section 2 and gains the bit, 0x40 to 0x42. Section 8 pairs with old
  // section 1, which lacks it, and drops from 0x42 to 0x40. Section 9 has no predecessor and keeps
  // its own value. The system attributes follow the same rule, 0x202 becoming 0x200.
  System expected = MakeSystem(2, {{7, 0, 5, 0x42}, {8, 0, 0, 0x40}, {9, 4, 0, 0x2}});
  expected.head.SysAttrib = 0x200;
  EXPECT_EQ(RecordBytes(main_.ReadSystem(2)), RecordBytes(expected));
}

TEST_F(FieldMapRemapTest, SectionsOfOneKindKeepTheirOwnEnabling) {
  // The two sections agree in their second and third values, so those cannot separate them. If
  // both were paired with the same old section, they would end up with equal bits. Each must get
  // back its own, 0x0 and 0x2, although the new record has them the other way round.
  const System chosen = MakeSystem(2, {{1, 0, 0, 0x0}, {2, 0, 0, 0x2}});
  ASSERT_EQ(ZRTBWriteSystem(main_.db(), 2, chosen), kTableOk);
  ASSERT_EQ(ZRTBWriteSystem(new_.db(), 2, MakeSystem(2, {{1, 0, 0, 0x2}, {2, 0, 0, 0x0}})), kTableOk);
  ASSERT_EQ(Remap(), kTableOk);
  EXPECT_EQ(RecordBytes(main_.ReadSystem(2)), RecordBytes(chosen));
}

}  // namespace
}  // namespace zrbond::test
