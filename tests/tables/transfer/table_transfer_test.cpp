/*
 * Tests moving records between two table files and renumbering them within one. Imports read from
 * the source and write to the destination, reporting through a log function whose messages the
 * fixture collects in order. Lists have to be imported before maps, because a map is fitted to the
 * list found in the destination. The renumbering tests use the source file alone and check that
 * maps still point to the right systems and lists afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/table_walks.h"
#include "tables/transfer/table_import.h"
#include "tables/transfer/table_renumber.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TableTransferTest : public testing::Test {
 protected:
  // A failed assertion here ends only this helper, and the calling test goes on.
  static void AddCharMap(TestTables& tables, int id, const char* name) {
    CharMapRecord map{};
    SetFixedText(map.name, name);
    ASSERT_EQ(ZRTBAddCharMap(tables.db(), id, &map), kTableOk);
  }

  TempFolder folder_;
  TestTables source_{folder_.Path("source.ztb")};
  TestTables destination_{folder_.Path("destination.ztb")};
  std::vector<std::string> messages_;
  // Level and text are joined into one string, so a test can compare both at once.
  TableLogFn log_ = [this](int level, const char* text) { messages_.push_back(std::to_string(level) + "|" + text); };
};

TEST_F(TableTransferTest, ImportedSystemReplacesTheOldOneAndBringsMissingCharMaps) {
  System system = MakeSystem(5, {{1, 0}});
  // The destination already has char map 7 but lacks 8, so only 8 may be copied and logged.
  system.head.char_map_ids[0] = 7;
  system.head.char_map_ids[1] = 8;
  source_.AddSystem(system);
  AddCharMap(source_, 7, "Seven");
  AddCharMap(source_, 8, "Eight");
  AddCharMap(destination_, 7, "Own");
  destination_.AddSystem(MakeSystem(5));
  // This list and map belong to the old system 5 and must be gone after the import.
  destination_.AddUserMap(destination_.AddList(MakeFieldList(5, 1, 0, {{1, "A"}})), 0, {0});

  ASSERT_EQ(ImportSystem(5, source_.db(), destination_.db(), log_), kTableOk);
  EXPECT_THAT(messages_,
              ElementsAre("60|SystemID: 5 Is being overwritten, all components being deleted.",
                          "60|SystemID: 5 Name: System 5", "40|   Import CharMap copied -- ID: 8 Name: Eight"));
  EXPECT_EQ(RecordBytes(destination_.ReadSystem(5)), RecordBytes(system));
  EXPECT_THAT(UsedCharMapIds(destination_.db()), ElementsAre(7, 8));
  EXPECT_THAT(UsedFieldListIndexes(destination_.db()), IsEmpty());
  EXPECT_THAT(UsedFieldMapIds(destination_.db()), IsEmpty());
  // The source has no system 6. A null log function is accepted.
  EXPECT_EQ(ImportSystem(6, source_.db(), destination_.db(), nullptr), kTableBadId);
}

TEST_F(TableTransferTest, ListsKeepTheirMarksAndMapsArePaddedToLongerLists) {
  source_.AddList(MakeFieldList(2, 1, 4, {{1, "A"}}));
  source_.AddList(MakeFieldList(3, 9, 4, {{1, "A"}}));
  // One list is marked and the other not, so the import has to carry the mark over and not set it
  // on both.
  ASSERT_EQ(ZRTBSetFieldListMark(source_.db(), 1), kTableOk);
  source_.AddBaseMap(0, 1, {0});

  ASSERT_EQ(ImportFieldLists(source_.db(), destination_.db(), log_), kTableOk);
  EXPECT_EQ(ZRTBGetFieldListMark(destination_.db(), 0), 0);
  EXPECT_EQ(ZRTBGetFieldListMark(destination_.db(), 1), '1');
  // Lengthening list 0 between the two imports makes the one-entry map too short, and the import
  // fills it up with 65535 to three entries.
  ASSERT_EQ(ZRTBWriteFieldList(destination_.db(), 0, MakeFieldList(2, 1, 4, {{1, "A"}, {2, "B"}, {3, "C"}})), kTableOk);
  ASSERT_EQ(ImportFieldMaps(source_.db(), destination_.db(), log_), kTableOk);
  EXPECT_THAT(destination_.ReadMap(1).entries, ElementsAre(0, 65535, 65535));
  EXPECT_THAT(messages_, ElementsAre("40|Key: 0 App: 2 Type: 4 Name: List", "40|Key: 1 App: 3 Type: 4 Name: List",
                                     "40|MapID: 1 Source: 2/1 -> Target 3/9 Type: 4"));

  // The places are taken by now, and unlike a system, lists and maps are not overwritten.
  EXPECT_EQ(ImportFieldLists(source_.db(), destination_.db(), nullptr), kTableBadId);
  EXPECT_EQ(ImportFieldMaps(source_.db(), destination_.db(), nullptr), kTableBadId);
}

TEST_F(TableTransferTest, SystemTakesItsListsAndBothEndsOfItsMapsToTheNewId) {
  TableDatabase& db = source_.db();
  for (const int id : {2, 3}) source_.AddSystem(MakeSystem(id));
  source_.AddList(MakeFieldList(2, 1, 0, {{1, "A"}}));
  source_.AddList(MakeFieldList(2, 2, 0, {{1, "A"}}));
  source_.AddList(MakeFieldList(3, 1, 0, {{1, "A"}}));
  ASSERT_EQ(ZRTBSetFieldListMark(db, 1), kTableOk);
  // The inner map has both ends in system 2 and the outer one only its target, so an end in system
  // 3 must stay unchanged.
  const int inner = source_.AddUserMap(0, 1, {0});
  const int outer = source_.AddUserMap(2, 0, {0});

  // The three refusals are a new id already in use, an old id that does not exist and a new id
  // above the limit of 254.
  for (const auto& [from, to] : {std::pair{2, 3}, {4, 5}, {2, 255}})
    EXPECT_EQ(ChangeSystemId(db, from, to), kTableIdConflict);
  ASSERT_EQ(ChangeSystemId(db, 2, 200), kTableOk);
  EXPECT_THAT(UsedSystemIds(db), ElementsAre(3, 200));
  EXPECT_EQ(+source_.ReadSystem(200).head.SysID, 200);
  EXPECT_THAT(FieldListIndexesOf(db, 200), ElementsAre(0, 1));
  // Rewriting a list normally clears its mark, so renumbering has to preserve it.
  EXPECT_EQ(ZRTBGetFieldListMark(db, 1), '1');
  EXPECT_EQ(source_.ReadConfig(inner).source, MakeMapEnd(200, 1));
  EXPECT_EQ(source_.ReadConfig(inner).target, MakeMapEnd(200, 2));
  EXPECT_EQ(source_.ReadConfig(outer).source, MakeMapEnd(3, 1));
  EXPECT_EQ(source_.ReadConfig(outer).target, MakeMapEnd(200, 1));
}

TEST_F(TableTransferTest, MapsFollowAMovedListAlsoOfACustomSectionType) {
  TableDatabase& db = source_.db();
  source_.AddList(MakeFieldList(2, 1, 16385, {{1, "A"}}));
  source_.AddList(MakeFieldList(3, 1, 16385, {{1, "A"}}));
  ASSERT_EQ(ZRTBSetFieldListMark(db, 0), kTableOk);
  const int from_list = source_.AddUserMap(0, 1, {0});
  const int to_list = source_.AddUserMap(1, 0, {0});

  // Refused are a place already taken, an empty place to move from and an index above 999.
  for (const auto& [from, to] : {std::pair{0, 1}, {5, 6}, {0, 1000}})
    EXPECT_EQ(MoveFieldList(db, from, to), kTableIdConflict);
  // Index 700 lies beyond the 256 lists of a new file, so the move also has to enlarge the table.
  ASSERT_EQ(MoveFieldList(db, 0, 700), kTableOk);
  EXPECT_THAT(UsedFieldListIndexes(db), ElementsAre(1, 700));
  EXPECT_EQ(ZRTBGetFieldListMark(db, 700), '1');
  // The moved list is the source of one map and the target of the other, so both ends need
  // updating, while the end at list 1 stays.
  EXPECT_EQ(+source_.ReadMap(from_list).head.source_list, 700);
  EXPECT_EQ(+source_.ReadMap(from_list).head.target_list, 1);
  EXPECT_EQ(+source_.ReadMap(to_list).head.target_list, 700);
}

}  // namespace
}  // namespace zrbond::test
