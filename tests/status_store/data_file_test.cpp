/*
 * Checks that DataFile opens, reads and rewrites the record files that DataFileWriter makes, and
 * refuses damaged ones with the expected error. A test adds numbered records to a writer, puts its
 * segments into the fixture's temporary folder and opens the main file, which is the last segment
 * and leads to the lower ones. Filled makes content from a size and a seed, so the expected bytes
 * are computed again when a record is compared. ReadInto asks for a record's length before its
 * data, because the buffer has to be sized first.
 */
#include "status_store/data_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "history_writer/data_file_writer.h"
#include "platform/bytes.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

using standin::DataFileOptions;
using standin::DataFileWriter;

// Its own family: no Result, Windows error or plain number passes for one, nor it for them.
static_assert(!std::is_convertible_v<DataFileError, Result> && !std::is_convertible_v<int32_t, DataFileError>);
static_assert(!std::is_convertible_v<DataFileError, platform::Error>);

// The step of 7 is odd, so the bytes repeat only after 256 positions, and another seed changes
// every position. Filled(3, 1) gives 1, 8, 15. Data that is shifted or taken from a record with
// another seed therefore compares unequal, while the repetition still lets long records compress.
Bytes Filled(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

class DataFileTest : public testing::Test {
 protected:
  // A failed write is recorded as a test failure, but the path is returned all the same, so the
  // caller's own open then fails too.
  std::string Write(const DataFileWriter& writer, std::string_view name = "history.zhf") const {
    const std::string path = folder_.Path(name);
    EXPECT_EQ(writer.Write(path), platform::Error::kOk);
    return path;
  }

  // The main file with its bytes changed at `offset`.
  std::string WriteDamaged(const DataFileWriter& writer, size_t offset, ByteSpan bytes) const {
    // Works on a copy of the last segment and stores no other, so the writer has to hold
    // everything in one segment. `offset` plus the size of `bytes` must stay within that segment,
    // since memcpy checks nothing.
    Bytes main = writer.Segments().back();
    std::memcpy(main.data() + offset, bytes.data(), bytes.size());
    return folder_.Write("damaged.zhf", AsText(main));
  }

  // Returns the first error. When the length cannot be had, `data` keeps its old content. The
  // length found is passed on as the buffer size, so the read gets exactly the room it needs.
  DataFileError ReadInto(DataFile& file, int32_t number, Bytes* data) {
    uint32_t length = 0;
    const DataFileError error = file.GetRecordLength(number, &length);
    if (IsFailure(error)) return error;
    data->assign(length, 0);
    return file.ReadRecord(number, static_cast<int32_t>(length), nullptr, data->data(), &length);
  }

  // GoogleTest builds a new fixture for each test, so file names can repeat between tests. A
  // DataFile declared in a test body is destroyed before this folder is.
  TempFolder folder_;
};

TEST_F(DataFileTest, ReadsPlainAndCompressedRecordsOverSegments) {
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    // Nine plain records of about 1000 bytes pass a limit of 3000 several times. The compressed
    // ones shrink far below their size, so they need the much lower limit of 100 to spread over
    // segments as well.
    DataFileWriter writer(
        DataFileOptions{.compress = compress, .extra_words = 2, .segment_size = compress ? 100U : 3000U});
    // Both length and seed follow the number, so a record returned under a wrong number differs in
    // size and in content.
    for (int32_t number = 0; number < 9; ++number) writer.Add(number, Filled(1000 + number, number), {7, 8});
    const std::string path = Write(writer, compress ? "c-D2.zhf" : "p.zhf");
    ASSERT_GT(writer.Segments().size(), 1);

    DataFile file;
    ASSERT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kOk);
    for (int32_t number = 0; number < 9; ++number) {
      Bytes data;
      ASSERT_EQ(ReadInto(file, number, &data), DataFileError::kOk);
      EXPECT_EQ(data, Filled(1000 + number, number));
    }
    // With size 0 and no data pointer the extra words can be read alone. Record 4 was added with
    // {7, 8}, so the second word is 8.
    uint32_t extra[2] = {};
    EXPECT_EQ(file.ReadRecord(4, 0, extra, nullptr, nullptr), DataFileError::kOk);
    EXPECT_EQ(extra[1], 8);
    uint32_t length = 0;
    EXPECT_EQ(file.ReadRecord(5, 0, nullptr, nullptr, &length), DataFileError::kOk);  // the length alone
    EXPECT_EQ(length, 1005);
  }
}

TEST_F(DataFileTest, ReportsRecordsThatAreAbsentOrCannotBeRead) {
  DataFileWriter writer(DataFileOptions{.compress = false});
  writer.Add(0, Filled(100, 0));
  writer.Add(1, TextBytes("abc"));
  // Number 2 is left out, which gives an index of four slots with one empty: 2 is a missing
  // record, while 4 and -1 lie outside the index.
  writer.Add(3, Filled(10, 1));
  DataFileWriter compressed;
  compressed.Add(0, Filled(5000, 2));

  DataFile file;
  ASSERT_EQ(file.Open(Write(writer), DataFileMode::kReadOnly), DataFileError::kOk);
  uint32_t length = 0;
  Bytes buffer(5000);
  EXPECT_EQ(file.GetRecordLength(2, &length), DataFileError::kNoRecord);
  EXPECT_EQ(file.GetRecordLength(4, &length), DataFileError::kNumberOutOfRange);
  EXPECT_EQ(file.GetRecordLength(-1, &length), DataFileError::kNumberOutOfRange);
  // The three bytes of "abc" are refused as data, although the buffer would hold them, but their
  // length can still be asked for.
  EXPECT_EQ(file.ReadRecord(1, 3, nullptr, buffer.data(), &length), DataFileError::kRecordTooShort);
  EXPECT_EQ(file.GetRecordLength(1, &length), DataFileError::kOk);
  EXPECT_EQ(length, 3);
  uint32_t extra = 0;
  EXPECT_EQ(file.ReadRecord(3, 0, &extra, nullptr, nullptr), DataFileError::kNoExtraWords);

  ASSERT_EQ(file.Open(Write(compressed, "c.zhf"), DataFileMode::kReadOnly), DataFileError::kOk);
  // One byte less than the 5000 of the unpacked record is refused, and exactly 5000 is enough. The
  // size that counts is that of the data after decompression.
  EXPECT_EQ(file.ReadRecord(0, 4999, nullptr, buffer.data(), &length), DataFileError::kBufferTooSmall);
  EXPECT_EQ(file.ReadRecord(0, 5000, nullptr, buffer.data(), &length), DataFileError::kOk);
}

TEST_F(DataFileTest, ANegativeSizeReadsTheStoredBytesAsTheyStand) {
  DataFileWriter plain(DataFileOptions{.compress = false});
  plain.Add(3, Filled(10, 1));
  DataFileWriter compressed;
  compressed.Add(0, Filled(5000, 2));
  // The top three bits of the size only say that the read is raw.
  const auto raw = [](uint32_t count) { return static_cast<int32_t>(0xE0000000U | count); };

  DataFile file;
  ASSERT_EQ(file.Open(Write(plain), DataFileMode::kReadOnly), DataFileError::kOk);
  // 18 is the 8-byte record header plus 10 bytes of data. The fill value 0xEE occurs nowhere in
  // the expected bytes, so a byte left unwritten shows up.
  Bytes stored(18, 0xEE);
  uint32_t length = 0;
  ASSERT_EQ(file.ReadRecord(3, raw(18), nullptr, stored.data(), &length), DataFileError::kOk);
  EXPECT_EQ(length, 18);
  Bytes expected = {10, 0, 0, 0, 3, 0, 0, 0};  // data length, record number, then the data
  const Bytes data = Filled(10, 1);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(stored, expected);

  ASSERT_EQ(file.Open(Write(compressed, "c.zhf"), DataFileMode::kReadOnly), DataFileError::kOk);
  // A compressed record has a third header word, the packed length, so 12 bytes cover the header
  // without any data.
  Bytes head(12);
  ASSERT_EQ(file.ReadRecord(0, raw(12), nullptr, head.data(), &length), DataFileError::kOk);
  EXPECT_EQ(length, 12);
  ByteReader reader(head);
  EXPECT_EQ(reader.Read<uint32_t>(), 5000U | 1U << 29);  // the compression bit
  EXPECT_EQ(reader.Read<uint32_t>(), 0U);
  const std::optional<uint32_t> compressed_length = reader.Read<uint32_t>();
  ASSERT_TRUE(compressed_length);
  EXPECT_GT(*compressed_length, 0U);
  EXPECT_LT(*compressed_length, 5000U);
}

TEST_F(DataFileTest, RefusesDamagedHeadersAndIndexes) {
  DataFileWriter writer(DataFileOptions{.compress = false});
  writer.Add(0, Filled(100, 0));
  writer.Add(1, Filled(100, 1));
  const Bytes main = writer.Segments().back();
  DataFileHeader header;
  std::memcpy(&header, main.data(), sizeof(header));
  // The index holds one 4-byte location for each record, so record 1's slot is at index_offset +
  // 4. Its place is taken from the header because it depends on how much data comes before it.
  const uint32_t index_offset = static_cast<uint32_t>(header.index_offset);

  struct Case {
    const char* what;
    size_t offset;
    Bytes bytes;
    DataFileError open_error;
    DataFileError read_error;  // of record 1, when it opens
  };
  // The width matters: `word` overwrites four bytes and `half` two, so the neighbouring header
  // fields keep their values.
  const auto word = [](uint32_t value) { return Bytes(BytesOf(value).begin(), BytesOf(value).end()); };
  const auto half = [](int16_t value) { return Bytes(BytesOf(value).begin(), BytesOf(value).end()); };
  // Record 0 starts at 256 and takes 8 + 100 bytes, so record 1 starts at 256 + 108 with its
  // length word, and 256 + 4 is record 0's number. Header damage has to fail the open, while
  // damage to a location or record shows only when that record is read.
  const Case cases[] = {
      {"magic", 0, half(1), DataFileError::kBadMagic, DataFileError::kOk},
      {"negative extra words", 4, half(-1), DataFileError::kReadFailed, DataFileError::kOk},
      {"negative capacity", 32, word(0x80000000), DataFileError::kReadFailed, DataFileError::kOk},
      {"an index past the end", 32, word(100000), DataFileError::kReadFailed, DataFileError::kOk},
      {"segment 7", 48, half(7), DataFileError::kBadSegment, DataFileError::kOk},
      {"a location without a segment", index_offset + 4, word(264), DataFileError::kOk, DataFileError::kBadSegment},
      {"a location in a missing segment", index_offset + 4, word(MakeLocation(1, 264)), DataFileError::kOk,
       DataFileError::kBadSegment},
      {"a record past the end", index_offset + 4, word(MakeLocation(0, index_offset)), DataFileError::kOk,
       DataFileError::kReadFailed},
      {"another record's number", 256 + 4, word(1), DataFileError::kOk, DataFileError::kWrongRecord},
      {"a plain length past the end", 256 + 108, word(100000), DataFileError::kOk, DataFileError::kReadFailed},
  };
  for (const Case& damage : cases) {
    SCOPED_TRACE(damage.what);
    DataFile file;
    const std::string path = WriteDamaged(writer, damage.offset, damage.bytes);
    ASSERT_EQ(file.Open(path, DataFileMode::kReadOnly), damage.open_error);
    if (IsFailure(damage.open_error)) {
      // A failed open must leave the object closed, with no half-read header or index in use.
      EXPECT_FALSE(file.is_open());
      continue;
    }
    Bytes data;
    // The changed number belongs to record 0, so that case reads record 0. The other cases that
    // open have damaged record 1 or its slot.
    EXPECT_EQ(ReadInto(file, !IsFailure(damage.open_error) && damage.offset == 256 + 4 ? 0 : 1, &data),
              damage.read_error);
  }
}

TEST_F(DataFileTest, FindsLowerSegmentsByTheHeadersExtensionOrAsUnfinished) {
  // Two records of 500 bytes do not fit into 600, so each gets a segment of its own: D0 and D1
  // with the extension ".seg", and D2 as the main file.
  DataFileWriter writer(DataFileOptions{.compress = false, .segment_size = 600, .segment_extension = ".seg"});
  for (int32_t number = 0; number < 3; ++number) writer.Add(number, Filled(500, number));
  const std::string path = Write(writer, "run-D2.zhf");
  ASSERT_TRUE(folder_.Has("run-D1.seg"));
  ASSERT_TRUE(folder_.Has("run-D0.seg"));

  DataFile file;
  ASSERT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kOk);
  Bytes data;
  EXPECT_EQ(ReadInto(file, 0, &data), DataFileError::kOk);
  EXPECT_EQ(data, Filled(500, 0));

  // An unfinished main file takes the unfinished segments where they exist.
  const std::vector<Bytes> segments = writer.Segments();
  // Only segments 2 and 1 get a ".tmp" form. Segment 0 exists just as run-D0.seg, so this open
  // also needs the finished segment to be accepted.
  folder_.Write("run-D2.tmp", AsText(segments[2]));
  Bytes other_segment = segments[1];
  folder_.Write("run-D1.tmp", AsText(other_segment));
  ASSERT_EQ(file.Open(folder_.Path("run-D2.tmp"), DataFileMode::kReadOnly), DataFileError::kOk);
  EXPECT_EQ(ReadInto(file, 1, &data), DataFileError::kOk);
  EXPECT_EQ(data, Filled(500, 1));

  // A segment that names another number is refused.
  ASSERT_EQ(file.Close(false), DataFileError::kOk);
  // The bytes of segment 1 now stand under the name of segment 0. The open itself has to notice
  // this, before any record is asked for.
  folder_.Write("run-D0.seg", AsText(segments[1]));
  EXPECT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kBadSegment);
}

TEST_F(DataFileTest, RefusesASegmentExtensionThatLeavesTheFolder) {
  for (const char* extension : {"..\\x", "../x", "c:x"}) {
    SCOPED_TRACE(extension);
    DataFileWriter writer(DataFileOptions{.compress = false, .segment_size = 600, .segment_extension = extension});
    // The second record forces a second segment, so opening D1 has to build the name of D0 from
    // the extension in the header. The three extensions try a backslash, a slash and a colon.
    for (int32_t number = 0; number < 2; ++number) writer.Add(number, Filled(500, number));
    Bytes main = writer.Segments().back();
    const std::string path = folder_.Write("escape-D1.zhf", AsText(main));
    DataFile file;
    EXPECT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kOpenFailed);
  }
}

TEST_F(DataFileTest, WritesBackAChangedIndexWithoutItsUnusedSlots) {
  DataFileWriter writer(DataFileOptions{.compress = false});
  for (int32_t number = 0; number < 100; ++number) writer.Add(number, Filled(10, number));
  const std::string path = Write(writer);

  DataFile file;
  ASSERT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kOk);
  // A zero slot means no record. This changes only the index in memory, and the file follows when
  // Close(true) writes it back.
  std::fill(file.index().begin() + 10, file.index().end(), 0U);
  ASSERT_EQ(file.Close(true), DataFileError::kOk);  // read-only: nothing is written
  ASSERT_EQ(file.Open(path, DataFileMode::kReadWriteIfPossible), DataFileError::kOk);
  // Still 100, which shows that the earlier Close(true) on the read-only file returned success
  // without writing.
  EXPECT_EQ(file.capacity(), 100);
  std::fill(file.index().begin() + 10, file.index().end(), 0U);
  ASSERT_EQ(file.Close(true), DataFileError::kOk);

  ASSERT_EQ(file.Open(path, DataFileMode::kReadOnly), DataFileError::kOk);
  // Slots 10 to 99 were zero and are cut off the end of the index, so the capacity falls from 100
  // to 10, and record 9 is the last one left.
  EXPECT_EQ(file.capacity(), 10);
  Bytes data;
  EXPECT_EQ(ReadInto(file, 9, &data), DataFileError::kOk);
  EXPECT_EQ(data, Filled(10, 9));
  EXPECT_EQ(file.Close(false), DataFileError::kOk);
  EXPECT_EQ(file.Close(false), DataFileError::kNotOpen);
}

}  // namespace
}  // namespace zrbond::test
