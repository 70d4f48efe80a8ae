/*
 * Exercises adding, reading, rewriting, finding and deleting systems, field lists, field maps and
 * char maps, with a new table file in a temporary folder for each test. The calls under test go
 * straight to the open database, while the fixture's tables object builds records and reads them
 * back. Field lists are stored before the maps that name them, since a map takes its length from
 * its source list. Some tests reopen the file, so that they see what was stored and not just what
 * was held in memory.
 */
#include "tables/table_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"
#include "tables/table_walks.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

class TableOperationsTest : public testing::Test {
 protected:
  // Stores a list of field_count identical fields for the system and returns its index, which the
  // tests pass on as the source or target of a map.
  int AddList(int system, size_t field_count) {
    return tables_.AddList(
        MakeFieldList(system, 1, kSectionTypeNotes, std::vector<FieldSketch>(field_count, {1, "F"})));
  }

  // The order matters: the folder must exist before the tables put a file in it, and it is
  // destroyed after them. db_ refers to the database inside tables_ and stays usable across Close
  // and Reopen.
  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  TableDatabase& db_ = tables_.db();
};

// The highest ids are 254 for systems, 999 for lists and char maps and 9999 for maps. Adding at an
// id past the end of a table, but within its limit, enlarges the table to the id plus a step: 254
// + 32 gives 286, 999 + 64 gives 1063 and 9999 + 512 gives 10511.
TEST_F(TableOperationsTest, AddsGrowEachTableWithinItsLimit) {
  const FieldList list = MakeFieldList(2, 1, 0, {{1, "F"}});
  const FieldMap map{{.source_list = 999}, {0}};
  CharMapRecord char_map{.name = "Kept"};
  EXPECT_FALSE(CanAddSystem(db_, 255));
  EXPECT_EQ(ZRTBAddSystem(db_, 255, MakeSystem(255)), kTableBadId);
  EXPECT_EQ(ZRTBAddSystem(db_, 0, MakeSystem(0)), kTableBadId);
  EXPECT_FALSE(CanAddFieldList(db_, 1000));
  EXPECT_EQ(ZRTBAddFieldList(db_, 1000, list), kTableBadId);
  // Source list 999 does not exist yet either, but the bad id is what gets reported.
  EXPECT_EQ(ZRTBAddFieldMap(db_, 10000, nullptr, &map), kTableBadId);
  EXPECT_EQ(ZRTBAddCharMap(db_, 1000, &char_map), kTableBadId);

  // A slot beyond the present capacity does not count as free, although an add may still create
  // it.
  EXPECT_FALSE(ZRTBIsSystemFree(db_, 254));
  EXPECT_TRUE(CanAddSystem(db_, 254));
  EXPECT_EQ(ZRTBAddSystem(db_, 254, MakeSystem(254)), kTableOk);
  EXPECT_TRUE(CanAddFieldList(db_, 999));
  // This list has to be stored before map 9999, which names it as its source. Its single field is
  // also why the map is read back with one entry.
  EXPECT_EQ(ZRTBAddFieldList(db_, 999, list), kTableOk);
  EXPECT_EQ(ZRTBAddFieldMap(db_, 9999, nullptr, &map), kTableOk);
  EXPECT_EQ(ZRTBAddCharMap(db_, 999, &char_map), kTableOk);
  tables_.Reopen();

  EXPECT_EQ(+db_.header().system_capacity, 286);
  EXPECT_EQ(+db_.header().field_list_capacity, 1063);
  EXPECT_EQ(+db_.header().field_map_capacity, 10511);
  EXPECT_EQ(+db_.file().header().key_capacity, 10512);
  EXPECT_EQ(+db_.header().char_map_capacity, 1063);
  EXPECT_THAT(tables_.ReadMap(9999).entries, ElementsAre(0));

  // A second add on a taken id must fail and leave the first record alone, so the name read back
  // is still the first one.
  CharMapRecord other{.name = "Other"};
  EXPECT_EQ(ZRTBAddSystem(db_, 254, MakeSystem(254)), kTableBadId);
  EXPECT_EQ(ZRTBAddFieldList(db_, 999, list), kTableBadId);
  EXPECT_EQ(ZRTBAddFieldMap(db_, 9999, nullptr, &map), kTableBadId);
  EXPECT_EQ(ZRTBAddCharMap(db_, 999, &other), kTableBadId);
  ASSERT_EQ(ZRTBReadCharMap(db_, 999, &other), kTableOk);
  EXPECT_EQ(FixedText(other.name), "Kept");
  EXPECT_EQ(ZRTBGetCharMapLength(db_, 999), 325);
}

// Each search goes on from where the last one stopped, so a map deleted below that place, or a handle opened anew on a
// file changed meanwhile, must still give the lowest free id.
TEST_F(TableOperationsTest, TheLowestFreeMapIdIsFoundAfterDeletionsAndReopening) {
  AddList(2, 1);
  // The maps take ids 1 to 5. Deleting 2 pulls the search back to 2, and once that gap is filled
  // it has to pass over 3, 4 and 5 to reach 6 again.
  for (int count = 0; count < 5; ++count) tables_.AddUserMap(0, 0, {0});
  EXPECT_EQ(ZRTBFindFreeFieldMapId(db_), 6);
  ASSERT_EQ(ZRTBDeleteFieldMap(db_, 2), kTableOk);
  EXPECT_EQ(ZRTBFindFreeFieldMapId(db_), 2);
  tables_.AddUserMap(0, 0, {0});
  EXPECT_EQ(ZRTBFindFreeFieldMapId(db_), 6);
  tables_.Close();
  // The second handle makes its gap while the fixture's own is closed, so the reopened handle can
  // learn of it from the file alone.
  TableDatabase other;
  ASSERT_EQ(ZRTBOpen(other, folder_.Path("Tables.ztb"), kTablesReadWrite), kTableOk);
  ASSERT_EQ(ZRTBDeleteFieldMap(other, 3), kTableOk);
  ASSERT_EQ(ZRTBClose(other), kTableOk);
  tables_.Reopen();
  EXPECT_EQ(ZRTBFindFreeFieldMapId(db_), 3);
}

// Systems and maps count from 1 but lists from 0, so 64 systems, 256 lists and 512 maps leave 65,
// 256 and 513 as the first places past the end. The search itself enlarges the table, by 32, 64
// and 512 slots, so the place it returns already exists.
TEST_F(TableOperationsTest, SearchForAFreePlaceGrowsAFullTable) {
  EXPECT_EQ(ZRTBFindFreeSystemId(db_), 2);
  for (int id = 2; id <= 64; ++id) tables_.AddSystem(MakeSystem(id));
  for (int count = 0; count < 256; ++count) AddList(2, 1);
  for (int count = 0; count < 512; ++count) tables_.AddUserMap(0, 0, {0});
  EXPECT_EQ(ZRTBFindFreeSystemId(db_), 65);
  EXPECT_EQ(ZRTBFindFreeFieldList(db_), 256);
  EXPECT_EQ(ZRTBFindFreeFieldMapId(db_), 513);
  EXPECT_EQ(+db_.header().system_capacity, 96);
  EXPECT_EQ(+db_.header().field_list_capacity, 320);
  EXPECT_EQ(+db_.header().field_map_capacity, 1024);
}

// A short buffer is no error for a system: 1536 of the 1812 bytes are delivered and the last 276
// left out. Field maps are stricter and refuse a buffer that is one byte short.
TEST_F(TableOperationsTest, SmallBufferGetsTheStartOfASystem) {
  const System system = MakeSystem(2, {{1, 0}, {2, 3}});
  tables_.AddSystem(system);
  EXPECT_EQ(ZRTBGetSystemLength(db_, 2), 1812);
  EXPECT_EQ(ZRTBGetSystemLength(db_, 3), 0);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableBadId);
  Bytes buffer(1536);
  ASSERT_EQ(ZRTBReadSystem(db_, 2, buffer), kTableOk);
  Bytes expected = RecordBytes(system);
  expected.resize(1536);
  EXPECT_EQ(buffer, expected);
}

// A class id is compared with both the connector and the companion id, so system 2 is found by the
// one and system 3 by the other. Letter case is ignored, but the whole text must match: "Phon"
// does not find "Phone".
TEST_F(TableOperationsTest, SystemsAreFoundByClassOrCodeInAnyCase) {
  const std::string connector = "{AAAAAAAA-0000-0000-0000-00000000000B}";
  uint16_t id = 0;
  EXPECT_EQ(FindSystemByClsid(db_, connector, &id), kTableNotFound);
  tables_.AddSystem(MakeSystem(2, {}, connector));
  System third = MakeSystem(3);
  SetFixedText(third.head.ICompanionCLSID, "{companion}");
  SetFixedText(third.head.SystemCode, "Phone");
  // This fills the field to its last byte and leaves no terminating null, so a comparison must
  // stop at the end of the field by itself.
  std::ranges::fill(third.head.IConnectorCLSID, 'X');
  tables_.AddSystem(third);

  EXPECT_EQ(FindSystemByClsid(db_, "{aaaaaaaa-0000-0000-0000-00000000000b}", &id), kTableOk);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(FindSystemByCode(db_, "pHONE", &id), kTableOk);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(FindSystemByClsid(db_, "{COMPANION}", &id), kTableOk);
  EXPECT_EQ(FindSystemByClsid(db_, std::string(40, 'X'), &id), kTableNotFound);
  EXPECT_EQ(FindSystemByCode(db_, "Phon", &id), kTableNotFound);
}

TEST_F(TableOperationsTest, RewritingAListClearsItsLinksAndItsMark) {
  FieldList list = MakeFieldList(2, 1, 4, {{1, "A"}});
  list.fields[0].map_link = 5;
  tables_.AddList(list);
  ASSERT_EQ(ZRTBSetFieldListMark(db_, 0), kTableOk);
  // Adding keeps the link it is given, and setting the mark does not touch it. The rewrite below
  // resets both, with 65535 standing for no link.
  EXPECT_EQ(+tables_.ReadList(0).fields[0].map_link, 5);

  list.fields.push_back(MakeField({2, "B"}));
  ASSERT_EQ(ZRTBWriteFieldList(db_, 0, list), kTableOk);
  const FieldList stored = tables_.ReadList(0);
  EXPECT_THAT(MapEntriesFromLinks(stored), ElementsAre(65535, 65535));
  EXPECT_EQ(ZRTBGetFieldListMark(db_, 0), 0);
  EXPECT_EQ(ZRTBGetFieldListLength(db_, 0), 404);
  // The checksum covers the record as stored, with its links cleared, so it is compared with the
  // list read back and not with the one passed in.
  EXPECT_EQ(ZRTBGetFieldListChecksum(db_, 0), ZRTBChecksum(RecordBytes(stored)));

  ASSERT_EQ(ZRTBDeleteFieldList(db_, 0), kTableOk);
  // A deleted list has no single "nothing" value: the ids give 65535, the field count -1 and the
  // length 0.
  EXPECT_EQ(ZRTBGetFieldListSystemId(db_, 0), 65535);
  EXPECT_EQ(ZRTBGetFieldListSectionType(db_, 0), 65535);
  EXPECT_EQ(ZRTBGetFieldListFieldCount(db_, 0), -1);
  EXPECT_EQ(ZRTBGetFieldListLength(db_, 0), 0);
}

TEST_F(TableOperationsTest, MapIsStoredWithOneEntryForEachSourceField) {
  const int source = AddList(2, 3);
  const int id = tables_.AddUserMap(source, AddList(3, 2), {1});
  EXPECT_THAT(tables_.ReadMap(id).entries, ElementsAre(1, 65535, 65535));

  // The length is 72 bytes and two for each entry, so three entries take 78.
  Bytes buffer(ZRTBGetFieldMapLength(db_, id));
  EXPECT_EQ(buffer.size(), 78u);
  EXPECT_EQ(ZRTBReadFieldMap(db_, id, nullptr, buffer), kTableOk);
  EXPECT_EQ(ZRTBReadFieldMap(db_, id, nullptr, WritableByteSpan(buffer).first(77)), kTableIoFailed);
  EXPECT_EQ(ZRTBGetFieldMapLength(db_, id + 1), 0);
  EXPECT_EQ(ZRTBGetLastError(db_), kTableNoMapRecord);

  // Only storing pads: a map whose list has grown since reads as it was.
  ASSERT_EQ(ZRTBWriteFieldList(db_, source, MakeFieldList(2, 1, 6, std::vector<FieldSketch>(4, {1, "F"}))), kTableOk);
  const FieldMap map = tables_.ReadMap(id);
  EXPECT_EQ(map.entries.size(), 3u);
  // Storing the same three entries again adds a fourth, because the source list now has four
  // fields.
  ASSERT_EQ(ZRTBWriteFieldMap(db_, id, nullptr, &map), kTableOk);
  EXPECT_THAT(tables_.ReadMap(id).entries, ElementsAre(1, 65535, 65535, 65535));
}

// A map needs a record of its own or a config, and a record must name an existing source list.
// After each refusal the slot must be all zeros again, or the id would be lost to later adds.
TEST_F(TableOperationsTest, FailedAddOfAMapLeavesItsSlotEmpty) {
  const MapConfigRecord config{.source = MakeMapEnd(2, 1), .target = MakeMapEnd(3, 1), .config_id = 7};
  const FieldMap without_list{{.source_list = 40}, {0}};
  EXPECT_EQ(ZRTBAddFieldMap(db_, 1, nullptr, nullptr), kTableBadFieldMap);
  EXPECT_EQ(ZRTBAddFieldMap(db_, 1, &config, &without_list), kTableBadFieldMap);
  EXPECT_EQ(ZRTBAddFieldMap(db_, 1, &config, nullptr), kTableBadId);
  EXPECT_TRUE(ZRTBIsFieldMapFree(db_, 1));
  EXPECT_THAT(BytesOf(db_.field_maps()[0]), testing::Each(0));
}

TEST_F(TableOperationsTest, SharingMapReadsAndWritesItsOwnersRecordAndGoesWithIt) {
  EXPECT_EQ(ZRTBDeleteFieldMapAndCopies(db_, 1), kTableInconsistent);
  const int list = AddList(2, 2);
  const int owner = tables_.AddUserMap(list, list, {0, 1});
  // The bystander has the same lists and entries as the owner but its own record, so it must
  // outlive the owner and both sharers.
  const int bystander = tables_.AddUserMap(list, list, {0, 1});
  const int sharer = tables_.AddSharingMap(owner, MakeMapEnd(4, 1), MakeMapEnd(5, 1));
  tables_.AddSharingMap(owner, MakeMapEnd(6, 1), MakeMapEnd(7, 1));

  FieldMap map = tables_.ReadMap(sharer);
  EXPECT_THAT(map.entries, ElementsAre(0, 1));
  map.entries = {1, 0};
  ASSERT_EQ(ZRTBWriteFieldMap(db_, sharer, nullptr, &map), kTableOk);
  EXPECT_THAT(tables_.ReadMap(owner).entries, ElementsAre(1, 0));

  ASSERT_EQ(ZRTBDeleteFieldMapAndCopies(db_, owner), kTableOk);
  EXPECT_THAT(UsedFieldMapIds(db_), ElementsAre(bystander));
  EXPECT_EQ(ZRTBGetFieldMapCount(db_), 1);
}

TEST_F(TableOperationsTest, DeletingASystemTakesAllItsListsAndMapsAndNoOthers) {
  for (const int id : {2, 3}) tables_.AddSystem(MakeSystem(id));
  const int doomed = AddList(2, 1);
  const int kept = AddList(3, 1);
  AddList(2, 1);
  const int owner = tables_.AddUserMap(doomed, kept, {0});
  // The ends of this sharing map match none of the lists, so it cannot be found by way of a
  // deleted list.
  tables_.AddSharingMap(owner, MakeMapEnd(2, 5), MakeMapEnd(3, 5));
  const int kept_map = tables_.AddUserMap(kept, kept, {0});
  // Here the deleted system is only at the target end, which is enough for the map to go.
  tables_.AddUserMap(kept, doomed, {0});

  ASSERT_EQ(ZRTBDeleteSystemAndMaps(db_, 2), kTableOk);
  EXPECT_THAT(UsedSystemIds(db_), ElementsAre(3));
  EXPECT_THAT(UsedFieldListIndexes(db_), ElementsAre(kept));
  EXPECT_THAT(UsedFieldMapIds(db_), ElementsAre(kept_map));
  EXPECT_EQ(ZRTBDeleteSystemAndMaps(db_, 2), kTableInconsistent);
}

// Entry i holds the target field for source field i. Read from the source end, 9 becomes 65535
// because the target has only three fields. Read from the target end the map is inverted: field 0
// comes from source field 2, field 1 from none, and field 2 from source fields 0 and 3, of which
// the first wins, giving 2, 65535, 0.
TEST_F(TableOperationsTest, MapIsReadFromEitherEndAndFitsItsLists) {
  const int source = AddList(2, 4);
  const int target = AddList(3, 3);
  const int id = tables_.AddUserMap(source, target, {2, 9, 0, 2});
  MapConfigRecord config{};
  FieldMap map;

  ASSERT_EQ(ReadOrientedFieldMap(db_, id, MakeMapEnd(2, 1), &config, &map), kTableOk);
  EXPECT_THAT(map.entries, ElementsAre(2, 65535, 0, 2));

  ASSERT_EQ(ReadOrientedFieldMap(db_, id, MakeMapEnd(3, 1), &config, &map), kTableOk);
  EXPECT_THAT(map.entries, ElementsAre(2, 65535, 0));
  // Turning the map round must swap the lists and the config ends as well, or the entries would
  // point into the wrong list.
  EXPECT_EQ(+map.head.source_list, target);
  EXPECT_EQ(+map.head.target_list, source);
  EXPECT_EQ(config.source, MakeMapEnd(3, 1));
  EXPECT_EQ(config.target, MakeMapEnd(2, 1));
}

}  // namespace
}  // namespace zrbond::test
