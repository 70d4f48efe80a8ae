// The stored layout of a data file: numbered records of any length, found through an index, in up to seven segments.
//
// Every segment starts with a DataFileHeader. The main file is the segment with the highest number, and holds the
// index: `capacity` location words, then `extra_words` words for each record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/abi.h"

namespace zrbond {

inline constexpr uint16_t kDataFileMagic = 12062;
inline constexpr int32_t kMaxDataSegments = 7;

// The one record whose location stands in the header.
inline constexpr int32_t kSpecialRecord = -99;

ZRBOND_BEGIN_STORED

// The `writer_` members are kept as they are read.
struct DataFileHeader {
  uint16_t magic;
  uint8_t writer_2[2];
  int16_t extra_words;
  uint8_t writer_6[18];
  int32_t first_check_word;
  int32_t second_check_word;
  int32_t capacity;
  uint8_t writer_36[8];
  int32_t index_offset;
  int16_t segment;
  uint8_t writer_50[2];
  char segment_extension[64];  // ANSI, with or without its dot
  uint32_t special_location;
  uint8_t writer_120[136];
};

// A plain record's data follows `number`; it has no `compressed_length`.
struct DataFileRecordHeader {
  uint32_t length_and_flags;  // the length before compression, and kRecordCompressed
  int32_t number;
  uint32_t compressed_length;  // of the zlib data that follows
};

ZRBOND_END_STORED

static_assert(sizeof(DataFileHeader) == 256);
static_assert(offsetof(DataFileHeader, first_check_word) == 24 && offsetof(DataFileHeader, capacity) == 32);
static_assert(offsetof(DataFileHeader, index_offset) == 44 && offsetof(DataFileHeader, segment_extension) == 52);
static_assert(offsetof(DataFileHeader, special_location) == 116);
static_assert(sizeof(DataFileRecordHeader) == 12);

inline constexpr size_t kPlainRecordHeaderSize = offsetof(DataFileRecordHeader, compressed_length);

// Lengths and offsets have 29 bits.
inline constexpr int kDataOffsetBits = 29;
inline constexpr uint32_t kDataOffsetMask = (1U << kDataOffsetBits) - 1;
inline constexpr uint32_t kRecordCompressed = 1U << kDataOffsetBits;

// A location word holds the segment's number plus 1 above the offset. 0 means that there is no such record.
constexpr uint32_t MakeLocation(int32_t segment, uint32_t offset) {
  return static_cast<uint32_t>(segment + 1) << kDataOffsetBits | offset;
}
constexpr int32_t SegmentOf(uint32_t location) { return static_cast<int32_t>(location >> kDataOffsetBits) - 1; }
constexpr uint32_t OffsetOf(uint32_t location) { return location & kDataOffsetMask; }

// The file of a lower segment: "name-D0.extension" beside the main file "name.x" or "name-D2.x".
std::string SegmentPath(std::string_view main_path, int32_t main_segment, int32_t segment, std::string_view extension);

}  // namespace zrbond
