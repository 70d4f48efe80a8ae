#include "tables/record_file.h"

#include <gtest/gtest.h>

#include <utility>

#include "stored_bytes.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

class RecordFileTest : public testing::Test {
 protected:
  void CreateAndOpen(int32_t keys) {
    ASSERT_EQ(RecordFileCreate(path_, keys), 0);
    ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), 0);
  }

  int32_t Store(int32_t key, std::string_view text) {
    const int32_t offset = RecordFileAppend(file_, TextBytes(text));
    EXPECT_EQ(RecordFileLinkKey(file_, key, offset), 0);
    return offset;
  }

  std::string TextAt(int32_t key) {
    return std::string(AsText(RecordFileReadAll(file_, RecordFileGetKeyOffset(file_, key))));
  }

  // Puts a read-only opening of the file into the handle, so that every write fails. Returns the one that it replaces.
  platform::File BreakWrites() {
    platform::File read_only;
    EXPECT_EQ(read_only.Open(path_, platform::OpenMode::kRead, platform::Sharing::kReadWrite), 0);
    return std::exchange(*file_.file, std::move(read_only));
  }

  TempFolder folder_;
  std::string path_ = folder_.Path("records.bin");
  RecordFile file_;
};

TEST_F(RecordFileTest, NewFileIsAHeaderAndAnEmptyIndex) {
  EXPECT_EQ(RecordFileCreate(path_, 32768), 1);
  EXPECT_FALSE(folder_.Has("records.bin"));
  EXPECT_EQ(RecordFileCreate(folder_.Path("missing/records.bin"), 1), 8);

  ASSERT_EQ(RecordFileCreate(path_, 1), 0);
  ByteWriter expected;
  WriteAll<uint16_t>(expected, {0x0F0F, 3});
  WriteAll<uint32_t>(expected, {1, 0, 0, 0, 28, 0, 0});
  EXPECT_EQ(ReadFileBytes(path_), expected.bytes());
}

TEST_F(RecordFileTest, ChangesLeaveTheStoredLayout) {
  CreateAndOpen(3);
  EXPECT_EQ(Store(0, "abcd"), 28);
  EXPECT_EQ(Store(1, "xy"), 40);
  EXPECT_EQ(Store(2, "z"), 50);
  EXPECT_EQ(RecordFileRewrite(file_, 28, TextBytes("ABC")), 28);
  EXPECT_EQ(RecordFileRewrite(file_, 40, TextBytes("longer")), 59);
  EXPECT_EQ(RecordFileSetKeyOffset(file_, 1, 59), 0);
  EXPECT_EQ(RecordFileFreeRecord(file_, 50), 11);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 2), 0);
  EXPECT_EQ(RecordFileFreeRecord(file_, 50), 0);
  ASSERT_EQ(RecordFileClose(file_), 0);

  ByteWriter expected;
  const auto record = [&](uint32_t length, uint32_t keys, std::string_view bytes) {
    WriteAll(expected, {length, keys});
    expected.WriteText(bytes);
  };
  WriteAll<uint16_t>(expected, {0x0F0F, 3});
  WriteAll<uint32_t>(expected, {3, 6, 2, 2, 73, 1 + 2 + 1});
  record(3, 1, "ABCd");
  record(2, 1, "xy");
  record(1, 0, "z");
  record(6, 1, "longer");
  WriteAll<uint32_t>(expected, {28, 59, 0});
  EXPECT_EQ(ReadFileBytes(path_), expected.bytes());

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), 0);
  EXPECT_EQ(TextAt(1), "longer");
  EXPECT_EQ(RecordFileFindFreeKey(file_), 2);
  Bytes buffer(4);
  EXPECT_EQ(RecordFileRead(file_, 59, buffer), 4);
  EXPECT_EQ(AsText(buffer), "long");
  EXPECT_EQ(RecordFileRead(file_, 28, buffer), 3);
  EXPECT_EQ(RecordFileRead(file_, 0, buffer), 0);
}

TEST_F(RecordFileTest, KeysRefuseWhatWouldCorruptTheIndex) {
  CreateAndOpen(2);
  const int32_t offset = Store(0, "a");
  EXPECT_EQ(RecordFileLinkKey(file_, 0, offset), 3);
  EXPECT_EQ(RecordFileLinkKey(file_, 2, offset), 13);
  EXPECT_EQ(RecordFileGetKeyOffset(file_, -1), 13);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 1), 10);
  EXPECT_EQ(RecordFileFreeRecord(file_, -5), 2);
  for (const int32_t error_number : {0, 6, 16, 27}) {
    EXPECT_EQ(RecordFileLinkKey(file_, 1, error_number), 2);
    EXPECT_EQ(RecordFileSetKeyOffset(file_, 0, error_number), 2);
    EXPECT_EQ(RecordFileRewrite(file_, error_number, TextBytes("b")), 4);
  }
  EXPECT_EQ(RecordFileLinkKey(file_, 1, 5000), 4);
  EXPECT_EQ(RecordFileGetKeyOffset(file_, 1), 0);

  // A record that two keys share is freed only after both.
  EXPECT_EQ(RecordFileLinkKey(file_, 1, offset), 0);
  EXPECT_EQ(RecordFileFindFreeKey(file_), -1);
  EXPECT_EQ(RecordFileUnlinkKey(file_, 0), 0);
  EXPECT_EQ(RecordFileFreeRecord(file_, offset), 11);
}

TEST_F(RecordFileTest, IndexGrowsToItsLimitAndKeepsSecondWords) {
  ByteWriter stored;
  WriteAll<uint16_t>(stored, {0x0B0F, 5});
  WriteAll<uint32_t>(stored, {2, 0, 0, 0, 28, 0, 0, 0, 0xAA, 0xBB});
  WriteFileBytes(path_, stored.bytes());
  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), 0);
  EXPECT_EQ(RecordFileGrowIndex(file_, 32765), 0);
  EXPECT_EQ(RecordFileGrowIndex(file_, 1), 1);
  ASSERT_EQ(RecordFileClose(file_), 0);

  Bytes expected = stored.Take();
  expected.resize(28);
  expected.resize(28 + 8 * 32767);
  Poke<uint32_t>(expected, 4, 32767);
  Poke<uint32_t>(expected, 28 + 4 * 32767, 0xAA);
  Poke<uint32_t>(expected, 28 + 4 * 32768, 0xBB);
  EXPECT_EQ(ReadFileBytes(path_), expected);
}

TEST_F(RecordFileTest, ModesAndSharingAreEnforced) {
  EXPECT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), 9);
  CreateAndOpen(2);
  const int32_t offset = Store(0, "a");
  RecordFile second;
  EXPECT_EQ(RecordFileOpen(second, path_, kRecordFileReadWrite), 11);
  EXPECT_EQ(RecordFileOpen(second, path_, 2), 17);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), 0);
  EXPECT_EQ(TextAt(0), "a");
  for (const int32_t result :
       {RecordFileAppend(file_, TextBytes("b")), RecordFileRewrite(file_, offset, TextBytes("b")),
        RecordFileLinkKey(file_, 1, offset), RecordFileUnlinkKey(file_, 0), RecordFileSetKeyOffset(file_, 0, offset),
        RecordFileFreeRecord(file_, offset), RecordFileGrowIndex(file_, 1)}) {
    EXPECT_EQ(result, 16);
  }
}

TEST_F(RecordFileTest, OpenRefusesHeadersThatLie) {
  const struct {
    size_t offset;
    uint32_t value;
    int32_t error;
  } cases[] = {{0, 0x00030F0E, 4}, {0, 0x00020F0F, 4}, {0, 0x00060F0F, 4},  {4, 32768, 4},      {4, 0xFFFFFFFF, 4},
               {4, 2, 6},          {20, 27, 4},        {20, 0x80000000, 4}, {20, 0x7FFFFFFF, 6}};
  for (const auto& lie : cases) {
    ASSERT_EQ(RecordFileCreate(path_, 1), 0);
    PokeFile(path_, lie.offset, lie.value);
    EXPECT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), lie.error) << lie.offset << ": " << lie.value;
  }
}

TEST_F(RecordFileTest, RecordThatClaimsTooMuchIsUnreadableAndNeverOverwritesItsNeighbour) {
  CreateAndOpen(2);
  Store(0, "a");
  Store(1, "neighbour");
  ASSERT_EQ(RecordFileClose(file_), 0);
  PokeFile<uint32_t>(path_, 28, 0x7FFFFFF0);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), 0);
  EXPECT_EQ(RecordFileGetLength(file_, 28), 0);
  EXPECT_GT(RecordFileRewrite(file_, 28, TextBytes("long enough to reach it")), 28);
  EXPECT_EQ(TextAt(1), "neighbour");
}

TEST_F(RecordFileTest, CloseRepairsTheIndexAfterAFailedAppend) {
  CreateAndOpen(2);
  Store(0, "kept");
  platform::File working = BreakWrites();
  EXPECT_EQ(RecordFileAppend(file_, TextBytes("lost")), 0);
  ASSERT_EQ(working.Seek(file_.end_of_data), 0);
  ASSERT_EQ(working.Write("half"), 0);  // what a write that fails halfway leaves behind
  file_.file = std::move(working);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), 0);
  EXPECT_EQ(TextAt(0), "kept");
}

TEST_F(RecordFileTest, FailedWritesAreReportedAndChangeNoCount) {
  CreateAndOpen(2);
  const int32_t offset = Store(0, "a");
  BreakWrites();
  EXPECT_EQ(RecordFileRewrite(file_, offset, TextBytes("longer")), 6);
  EXPECT_EQ(RecordFileLinkKey(file_, 1, offset), 6);
  EXPECT_EQ(RecordFileGetKeyOffset(file_, 1), 0);
  EXPECT_EQ(+file_.header.record_count, 1u);
  EXPECT_EQ(+file_.header.key_count, 1u);
  EXPECT_EQ(RecordFileClose(file_), 6);
}

// A crash or a failure while the file is open must not leave it torn, nor a file that could not be opened.
TEST_F(RecordFileTest, ChangesReachTheFileWholeWhenItIsClosed) {
  CreateAndOpen(3);
  Store(0, "first");
  ASSERT_EQ(RecordFileClose(file_), 0);
  const Bytes before = ReadFileBytes(path_);

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), 0);
  Store(1, "second");
  EXPECT_EQ(RecordFileRewrite(file_, RecordFileGetKeyOffset(file_, 0), TextBytes("1st")), 28);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(folder_.List().size(), 2U) << "the changes are in a copy beside the file";
  RecordFileAbandon(file_);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(folder_.List(), std::vector<std::string>{"records.bin"});

  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileReadWrite), 0);
  Store(1, "second");
  ASSERT_EQ(RecordFileClose(file_), 0);
  ASSERT_EQ(RecordFileOpen(file_, path_, kRecordFileRead), 0);
  EXPECT_EQ(TextAt(0), "first");
  EXPECT_EQ(TextAt(1), "second");
  EXPECT_EQ(folder_.List(), std::vector<std::string>{"records.bin"});
}

}  // namespace
}  // namespace zrbond::test
