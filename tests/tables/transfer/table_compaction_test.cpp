/*
 * Compacts a small table file that holds live and dead records, then compares the files on disk
 * byte by byte. The fixture builds the tables and closes them before each test body runs, since
 * compaction works on the path and has to rename the file. The success case checks the new size,
 * the backup and the records; the others check that a failed or refused compaction leaves the
 * original as it was.
 */
#include "tables/transfer/table_compaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../stored_bytes.h"
#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

class TableCompactionTest : public testing::Test {
 protected:
  // One live record of each kind, and dead ones between them.
  TableCompactionTest() {
    tables_.AddSystem(MakeSystem(2));
    // Writing the system a second time is what leaves its first record dead; the list below dies
    // by being deleted.
    EXPECT_EQ(ZRTBWriteSystem(tables_.db(), 2, system_), kTableOk);
    tables_.AddList(list_);
    EXPECT_EQ(ZRTBDeleteFieldList(tables_.db(), tables_.AddList(list_)), kTableOk);
    tables_.AddBaseMap(0, 0, {1, 0});
    CharMapRecord char_map{.name = "Upper"};
    EXPECT_EQ(ZRTBAddCharMap(tables_.db(), 3, &char_map), kTableOk);
    // Ids count from 1, so slot 1 belongs to system 2. The offset must be read while the tables
    // are still open.
    system_at_ = tables_.db().system_offsets()[1];
    tables_.Close();
  }

  const System system_ = MakeSystem(2, {{1, 0}});
  const FieldList list_ = MakeFieldList(2, 1, 0, {{1, "A"}, {2, "B"}});
  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  const std::string& path_ = tables_.path();
  size_t system_at_ = 0;
};

TEST_F(TableCompactionTest, KeepsOneCopyOfEachLiveRecordAndABackup) {
  PokeFile<uint32_t>(path_, 8, 1);  // "longest record" is not to be trusted
  // Taken after the change above, since the backup must equal the file as compaction found it.
  const Bytes before = ReadFileBytes(path_);
  folder_.Write("Tables.OLD", "an earlier backup");
  ASSERT_EQ(CompactTableFile(path_), kTableOk);

  // The earlier backup has been replaced and no temporary copy is left behind.
  EXPECT_THAT(folder_.List(), testing::ElementsAre("Tables.OLD", "Tables.ztb"));
  EXPECT_EQ(ReadFileBytes(folder_.Path("Tables.OLD")), before);
  const Bytes after = ReadFileBytes(path_);
  constexpr size_t kNewFileSize = 15048;
  // Each live record takes 8 bytes more than its length: 1544 for the system, 412 for the list, 84
  // for the map and 333 for the char map, 17421 with the new file's own 15048. A dead record
  // carried over would make the file longer.
  EXPECT_EQ(after.size(), kNewFileSize + (8 + 1536) + (8 + 404) + (8 + 76) + (8 + 325));
  EXPECT_EQ(Peek<uint32_t>(after, 24), 0u);

  tables_.Reopen();
  EXPECT_EQ(RecordBytes(tables_.ReadSystem(2)), RecordBytes(system_));
  EXPECT_EQ(RecordBytes(tables_.ReadList(0)), RecordBytes(list_));
  EXPECT_THAT(tables_.ReadMap(1).entries, testing::ElementsAre(1, 0));
  CharMapRecord char_map{};
  EXPECT_EQ(ZRTBReadCharMap(tables_.db(), 3, &char_map), kTableOk);
  EXPECT_EQ(FixedText(char_map.name), "Upper");
}

TEST_F(TableCompactionTest, DamagedTablesAreNotReplacedByAPartialCopy) {
  const Bytes good = ReadFileBytes(path_);
  const struct {
    size_t offset;
    uint16_t value;
    // The place of the header's key is itself read from the file, at offset 20.
    TableError error;
  } cases[] = {{kTableHeaderAt, 0, kTableBadHeader},
               {Peek<uint32_t>(good, 20), 0, kTableBadHeader},  // the header's key
               {kTableHeaderAt + 12, 300, kTableIoFailed},
               {system_at_ + 2, 1, kTableIoFailed}};
  for (const auto& damage : cases) {
    // Each case starts from the good bytes, so that its error comes from one damaged value alone.
    Bytes damaged = good;
    Poke(damaged, damage.offset, damage.value);
    WriteFileBytes(path_, damaged);
    EXPECT_EQ(CompactTableFile(path_), damage.error) << damage.offset;
    EXPECT_EQ(ReadFileBytes(path_), damaged);
  }
}

TEST_F(TableCompactionTest, FailedRenamingLeavesTheTablesInPlace) {
  const Bytes before = ReadFileBytes(path_);
  // An open file cannot be renamed or replaced: first the tables, then the copy.
  for (const auto& [held_path, error] : {std::pair(path_, TableErrorFromPlatform(platform::Error::kSharingViolation)),
                                         std::pair(folder_.Write("Tables.TMP", ""), kTableIoFailed)}) {
    platform::File held;
    // Sharing for reading and writing lets compaction open the file but still blocks a rename.
    // Tables.TMP already exists in the first pass too, where it is not held and does not get in
    // the way.
    ASSERT_EQ(held.Open(held_path, platform::OpenMode::kRead, platform::Sharing::kReadWrite), platform::Error::kOk);
    EXPECT_EQ(CompactTableFile(path_), error);
    EXPECT_EQ(ReadFileBytes(path_), before);
  }
}

// The copy and the backup take the table's name with the endings TMP and OLD, so a table with such
// an ending, in any letter case, would be overwritten by its own copy or backup. The bytes are
// those of a good table, which leaves the name as the only ground for refusal.
TEST_F(TableCompactionTest, FileNamedLikeItsOwnCopyOrBackupIsRefused) {
  const std::string bytes = ReadFileText(path_);
  for (const char* name : {"a.tmp", "b.Old"}) {
    EXPECT_EQ(CompactTableFile(folder_.Write(name, bytes)), kTableNotOpened);
    EXPECT_EQ(folder_.Read(name), bytes);
  }
}

}  // namespace
}  // namespace zrbond::test
