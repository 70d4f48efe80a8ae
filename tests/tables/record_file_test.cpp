/*
 * Checks the record file at the level of its bytes: a 28-byte header, then records with an 8-byte
 * header of length and key count, then the index of key offsets. A record is appended first and
 * linked to a key afterwards; to free it, its keys must be unlinked first. The tests compare whole
 * files with bytes spelled out by hand, poke false values into them, or swap the handle's file for
 * one that cannot write. Changes reach the named file when the handle is closed or opened anew,
 * and are dropped when it is abandoned.
 */
#include "tables/record_file.h"

#include <gtest/gtest.h>

#include <utility>

#include "stored_bytes.h"
#include "support/temp_folder.h"
#include "tables/record_file_access.h"

namespace zrbond::test {
namespace {

class RecordFileTest : public testing::Test {
 protected:
  // An ASSERT that fails here leaves only this helper, and the calling test runs on.
  void CreateAndOpen(int32_t keys) {
    ASSERT_EQ(RecordFileCreate(path_, keys), kTableOk);
    ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), kTableOk);
  }

  // Appending alone leaves a record that no key leads to. The offset is that of the record's
  // header, so the text starts 8 bytes further on.
  int32_t Store(int32_t key, std::string_view text) {
    int32_t offset = 0;
    EXPECT_EQ(RecordFileAppend(file_, TextBytes(text), &offset), kTableOk);
    EXPECT_EQ(RecordFileLinkKey(file_, key, offset), kTableOk);
    return offset;
  }

  // The offset where the record now lies, or 0 after a failure.
  int32_t Rewrite(int32_t offset, std::string_view text) {
    // 0 can mean failure because the file's header lies there, so no record can start at it.
    return RecordFileRewrite(file_, &offset, TextBytes(text)) == kTableOk ? offset : 0;
  }

  int32_t KeyOffset(int32_t key) {
    int32_t offset = 0;
    EXPECT_EQ(RecordFileGetKeyOffset(file_, key, &offset), kTableOk);
    return offset;
  }

  std::string TextAt(int32_t key) { return std::string(AsText(RecordFileReadAll(file_, KeyOffset(key)))); }

  // Puts a read-only opening of the file into the handle, so that every write fails. Returns the one that it replaces.
  platform::File BreakWrites() {
    // The handle's other state stays as it was, so the tests see how a failed write is handled in
    // the middle of a session. A caller that wants to go on writing must keep the returned file
    // and put it back.
    platform::File read_only;
    EXPECT_EQ(read_only.Open(path_, platform::OpenMode::kRead, platform::Sharing::kReadWrite), platform::Error::kOk);
    return std::exchange(*RecordFileAccess::Of(file_).file, std::move(read_only));
  }

  TempFolder folder_;
  std::string path_ = folder_.Path("records.bin");
  RecordFile file_;
};

TEST_F(RecordFileTest, NewFileIsAHeaderAndAnEmptyIndex) {
  // 32767 is the largest key capacity. The refusal comes before a file is made.
  EXPECT_EQ(RecordFileCreate(path_, 32768), kRecordFileFailed);
  EXPECT_FALSE(folder_.Has("records.bin"));
  EXPECT_EQ(RecordFileCreate(folder_.Path("missing/records.bin"), 1), kTableNotCreated);

  ASSERT_EQ(RecordFileCreate(path_, 1), kTableOk);
  ByteWriter expected;
  WriteAll<uint16_t>(expected, {0x0F0F, 3});
  // The header's six numbers are the key capacity, the longest record, the record count, the key
  // count, the end of the data and the dead bytes. The seventh is the index with its one free key.
  WriteAll<uint32_t>(expected, {1, 0, 0, 0, 28, 0, 0});
  EXPECT_EQ(ReadFileBytes(path_), expected.bytes());
}

TEST_F(RecordFileTest, ChangesLeaveTheStoredLayout) {
  CreateAndOpen(3);
  EXPECT_EQ(Store(0, "abcd"), 28);
  EXPECT_EQ(Store(1, "xy"), 40);
  EXPECT_EQ(Store(2, "z"), 50);
  // A shorter text stays in place and leaves one dead byte. The six bytes of "longer" do not fit
  // over "xy", so that record moves to the end, at 59, and key 1 points to the old place until it
  // is set anew.
  EXPECT_EQ(Rewrite(28, "ABC"), 28);
  EXPECT_EQ(Rewrite(40, "longer"), 59);
  EXPECT_EQ(RecordFileSetKeyOffset(file_, 1, 59), kTableOk);
  EXPECT_EQ(RecordFileFreeRecord(file_, 50), kRecordStillLinked);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 2), kTableOk);
  EXPECT_EQ(RecordFileFreeRecord(file_, 50), kTableOk);
  ASSERT_EQ(RecordFileClose(file_), kTableOk);

  ByteWriter expected;
  const auto record = [&](uint32_t length, uint32_t keys, std::string_view bytes) {
    WriteAll(expected, {length, keys});
    expected.WriteText(bytes);
  };
  WriteAll<uint16_t>(expected, {0x0F0F, 3});
  // The longest record has 6 bytes; two records and two keys are left of three. The data end at 59
  // + 8 + 6 = 73, and the dead bytes are the cut "d", the abandoned "xy" and the freed "z".
  WriteAll<uint32_t>(expected, {3, 6, 2, 2, 73, 1 + 2 + 1});
  record(3, 1, "ABCd");
  record(2, 1, "xy");
  record(1, 0, "z");
  record(6, 1, "longer");
  WriteAll<uint32_t>(expected, {28, 59, 0});
  EXPECT_EQ(ReadFileBytes(path_), expected.bytes());

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), kTableOk);
  EXPECT_EQ(TextAt(1), "longer");
  EXPECT_EQ(RecordFileFindFreeKey(file_), 2);
  Bytes buffer(4);
  // Reading returns how many bytes were copied: the buffer limits the first call and the record
  // the second. Offset 0 yields none.
  EXPECT_EQ(RecordFileRead(file_, 59, buffer), 4);
  EXPECT_EQ(AsText(buffer), "long");
  EXPECT_EQ(RecordFileRead(file_, 28, buffer), 3);
  EXPECT_EQ(RecordFileRead(file_, 0, buffer), 0);
}

TEST_F(RecordFileTest, KeysRefuseWhatWouldCorruptTheIndex) {
  CreateAndOpen(2);
  const int32_t offset = Store(0, "a");
  EXPECT_EQ(RecordFileLinkKey(file_, 0, offset), kRecordKeyInUse);
  EXPECT_EQ(RecordFileLinkKey(file_, 2, offset), kTableBadId);
  int32_t unset = -1;
  EXPECT_EQ(RecordFileGetKeyOffset(file_, -1, &unset), kTableBadId);
  EXPECT_EQ(unset, 0);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 1), kRecordKeyFree);
  EXPECT_EQ(RecordFileFreeRecord(file_, -5), kRecordBadOffset);
  // Offsets below 28 fall into the file's header. The variable is not const because rewriting
  // takes the offset by pointer.
  for (int32_t inside_header : {0, 6, 16, 27}) {
    EXPECT_EQ(RecordFileLinkKey(file_, 1, inside_header), kRecordBadOffset);
    EXPECT_EQ(RecordFileSetKeyOffset(file_, 0, inside_header), kRecordBadOffset);
    EXPECT_EQ(RecordFileRewrite(file_, &inside_header, TextBytes("b")), kTableBadHeader);
  }
  // Lies behind the end of the data, and the refused link leaves the key free.
  EXPECT_EQ(RecordFileLinkKey(file_, 1, 5000), kTableBadHeader);
  EXPECT_EQ(KeyOffset(1), 0);

  // A record that two keys share is freed only after both.
  EXPECT_EQ(RecordFileLinkKey(file_, 1, offset), kTableOk);
  EXPECT_EQ(RecordFileFindFreeKey(file_), -1);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 0), kTableOk);
  EXPECT_EQ(RecordFileFreeRecord(file_, offset), kRecordStillLinked);
}

TEST_F(RecordFileTest, IndexGrowsToItsLimitAndKeepsSecondWords) {
  ByteWriter stored;
  // A file of this kind has two words per key: first all the offsets, then all the second words.
  WriteAll<uint16_t>(stored, {0x0B0F, 5});
  WriteAll<uint32_t>(stored, {2, 0, 0, 0, 28, 0, 0, 0, 0xAA, 0xBB});
  WriteFileBytes(path_, stored.bytes());
  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), kTableOk);
  // 2 + 32765 = 32767 keys, which is the limit, so not even one more fits.
  EXPECT_EQ(RecordFileGrowIndex(file_, 32765), kTableOk);
  EXPECT_EQ(RecordFileGrowIndex(file_, 1), kRecordFileFailed);
  ASSERT_EQ(RecordFileClose(file_), kTableOk);

  Bytes expected = stored.Take();
  // Cuts off the old index first, so that the next resize fills the whole new one with zeros.
  expected.resize(28);
  expected.resize(28 + 8 * 32767);
  Poke<uint32_t>(expected, 4, 32767);              // the key capacity
  Poke<uint32_t>(expected, 28 + 4 * 32767, 0xAA);  // the second words follow all the offsets
  Poke<uint32_t>(expected, 28 + 4 * 32768, 0xBB);
  EXPECT_EQ(ReadFileBytes(path_), expected);
}

TEST_F(RecordFileTest, ModesAndSharingAreEnforced) {
  EXPECT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), kTableNotOpened);
  CreateAndOpen(2);
  int32_t offset = Store(0, "a");
  RecordFile second;
  EXPECT_EQ(RecordFileOpen(second, path_, kRecordFileReadWrite), kRecordFileInUse);
  EXPECT_EQ(RecordFileOpen(second, path_, static_cast<RecordFileMode>(2)), kRecordFileBadMode);

  // Opening a handle that is still open finishes its earlier session: the record stored above is
  // read back.
  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), kTableOk);
  EXPECT_EQ(TextAt(0), "a");
  int32_t appended = 0;
  // All seven calls run while the list is built, before the loop looks at a result.
  for (const TableError result :
       {RecordFileAppend(file_, TextBytes("b"), &appended), RecordFileRewrite(file_, &offset, TextBytes("b")),
        RecordFileLinkKey(file_, 1, offset), RecordFileUnlinkKey(file_, 0), RecordFileSetKeyOffset(file_, 0, offset),
        RecordFileFreeRecord(file_, offset), RecordFileGrowIndex(file_, 1)}) {
    EXPECT_EQ(result, kRecordFileReadOnly);
  }
  EXPECT_EQ(appended, 0);
}

TEST_F(RecordFileTest, OpenRefusesHeadersThatLie) {
  // The values are written as little-endian words, so the first sets the magic to 0x0F0E and
  // leaves version 3. Offset 4 is the key capacity and 20 the end of the data. Impossible numbers
  // are a bad header; 2 keys or an end at 0x7FFFFFFF are possible in themselves but reach beyond
  // the file, so reading fails.
  const struct {
    size_t offset;
    uint32_t value;
    TableError error;
  } cases[] = {{0, 0x00030F0E, kTableBadHeader}, {0, 0x00020F0F, kTableBadHeader},  {0, 0x00060F0F, kTableBadHeader},
               {4, 32768, kTableBadHeader},      {4, 0xFFFFFFFF, kTableBadHeader},  {4, 2, kTableIoFailed},
               {20, 27, kTableBadHeader},        {20, 0x80000000, kTableBadHeader}, {20, 0x7FFFFFFF, kTableIoFailed}};
  for (const auto& lie : cases) {
    ASSERT_EQ(RecordFileCreate(path_, 1), kTableOk);
    PokeFile(path_, lie.offset, lie.value);
    EXPECT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), lie.error) << lie.offset << ": " << lie.value;
  }
}

TEST_F(RecordFileTest, RecordThatClaimsTooMuchIsUnreadableAndNeverOverwritesItsNeighbour) {
  CreateAndOpen(2);
  Store(0, "a");
  Store(1, "neighbour");
  ASSERT_EQ(RecordFileClose(file_), kTableOk);
  PokeFile<uint32_t>(path_, 28, 0x7FFFFFF0);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), kTableOk);
  EXPECT_EQ(RecordFileGetLength(file_, 28), 0);
  // The neighbour starts at 28 + 8 + 1 = 37. Trusting the false length would put the 23 bytes in
  // place and over it, so the record has to move.
  EXPECT_GT(Rewrite(28, "long enough to reach it"), 28);
  EXPECT_EQ(TextAt(1), "neighbour");
}

TEST_F(RecordFileTest, CloseRepairsTheIndexAfterAFailedAppend) {
  CreateAndOpen(2);
  Store(0, "kept");
  platform::File working = BreakWrites();
  int32_t lost = 0;
  EXPECT_EQ(RecordFileAppend(file_, TextBytes("lost"), &lost), kTableIoFailed);
  EXPECT_EQ(lost, 0);
  // The index follows the data directly, so a torn append lands on it. Closing must write the
  // index again, or key 0 would lead to the bytes of "half".
  ASSERT_EQ(working.Seek(RecordFileAccess::Of(file_).end_of_data), platform::Error::kOk);
  ASSERT_EQ(working.Write("half"), platform::Error::kOk);  // what a write that fails halfway leaves behind
  RecordFileAccess::Of(file_).file = std::move(working);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), kTableOk);
  EXPECT_EQ(TextAt(0), "kept");
}

TEST_F(RecordFileTest, FailedWritesAreReportedAndChangeNoCount) {
  CreateAndOpen(2);
  const int32_t offset = Store(0, "a");
  BreakWrites();
  int32_t rewritten = offset;
  // The longer text has to move, and the caller's offset may change only once the new record is
  // written.
  EXPECT_EQ(RecordFileRewrite(file_, &rewritten, TextBytes("longer")), kTableIoFailed);
  EXPECT_EQ(rewritten, offset);
  EXPECT_EQ(RecordFileLinkKey(file_, 1, offset), kTableIoFailed);
  EXPECT_EQ(KeyOffset(1), 0);
  EXPECT_EQ(+file_.header().record_count, 1u);
  EXPECT_EQ(+file_.header().key_count, 1u);
  EXPECT_EQ(RecordFileClose(file_), kTableIoFailed);
}

// A crash or a failure while the file is open must not leave it torn, nor a file that could not be opened.
TEST_F(RecordFileTest, ChangesReachTheFileWholeWhenItIsClosed) {
  CreateAndOpen(3);
  Store(0, "first");
  ASSERT_EQ(RecordFileClose(file_), kTableOk);
  const Bytes before = ReadFileBytes(path_);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), kTableOk);
  Store(1, "second");
  // Fits in place, yet even such an overwrite must not touch the named file before the close.
  EXPECT_EQ(Rewrite(KeyOffset(0), "1st"), 28);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(folder_.List().size(), 2U) << "the changes are in a copy beside the file";
  RecordFileAbandon(file_);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(folder_.List(), std::vector<std::string>{"records.bin"});

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), kTableOk);
  Store(1, "second");
  ASSERT_EQ(RecordFileClose(file_), kTableOk);
  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), kTableOk);
  // Still the old text, as the rewrite to "1st" was abandoned.
  EXPECT_EQ(TextAt(0), "first");
  EXPECT_EQ(TextAt(1), "second");
  EXPECT_EQ(folder_.List(), std::vector<std::string>{"records.bin"});
}

}  // namespace
}  // namespace zrbond::test
