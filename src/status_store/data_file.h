// Reads the numbered records of a data file; see data_file_format.h. Every failure is logged.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/return_if.h"
#include "status_store/data_file_format.h"

namespace zrbond {

// The error numbers of data files; 0 is success. Stored logs show them.
enum class [[nodiscard]] DataFileError : int32_t {
  kOk = 0,
  kBadMagic = -605,
  kBadMode = -606,
  kWrongRecord = -607,
  kNoHandle = -609,
  kNoRecord = -611,
  kNumberOutOfRange = -612,
  kNoExtraWords = -613,
  kOutOfMemory = -614,
  kOpenFailed = -615,
  kReadFailed = -616,
  kSeekFailed = -618,
  kWriteFailed = -619,
  kDeleteFailed = -629,
  kBadSegment = -630,
  kExpandFailed = -639,
  kRecordTooShort = -640,
  kBufferTooSmall = -641,
  kWrongLength = -642,
  kNotOpen = -643,
  kDiskFull = 4188,
};

constexpr bool IsFailure(DataFileError error) { return error != DataFileError::kOk; }

// Whether the error says that a record does not exist, rather than that it cannot be read.
constexpr bool IsAbsentRecord(DataFileError error) {
  return error == DataFileError::kNoRecord || error == DataFileError::kNumberOutOfRange;
}

enum class DataFileMode : int16_t { kReadOnly = 0, kReadWrite = 1, kReadWriteIfPossible = 2 };

// Holds every segment open and the index in memory. The destructor closes without writing back.
class DataFile {
 public:
  // Closes what was open before. After a failure nothing is open.
  DataFileError Open(std::string_view path, DataFileMode mode);
  // With `write_back`, a writable file whose index has changed gets that index and its header stored, less the unused
  // slots at the end. The files are closed whatever the result.
  DataFileError Close(bool write_back);
  // The same, and gives up the memory too.
  DataFileError CloseAndFree(bool write_back);

  // Reads a record into `buffer` of `size` bytes, and its length into `*length`. A plain record is cut to the buffer; a
  // compressed one must fit. A negative `size` asks for the bytes at the record's location as they stand, as many as
  // its low 29 bits say. Each of the three pointers may be null.
  DataFileError ReadRecord(int32_t number, int32_t size, uint32_t* extra_words, void* buffer, uint32_t* length);
  // Reads a record whatever its length.
  DataFileError ReadWholeRecord(int32_t number, Bytes* data);
  DataFileError GetRecordLength(int32_t number, uint32_t* length) const;

  bool is_open() const { return is_open_; }
  int32_t capacity() const { return header_.capacity; }

  // For whoever changes a writable file: the location words, then the extra words. Close notices a change by itself.
  std::span<uint32_t> index() { return index_; }
  void MarkDirty() { is_dirty_ = true; }

 private:
  struct Segment {
    platform::File file;
    int64_t size = 0;

    bool Holds(int64_t offset, int64_t count) const { return offset + count <= size; }
    DataFileError ReadFully(int64_t offset, void* buffer, size_t count) const;
    DataFileError ReadHeader(DataFileHeader* header);
  };

  // Where a record's data lies.
  struct Extent {
    const Segment* segment = nullptr;
    int64_t offset = 0;
    uint32_t stored_length = 0;
    uint32_t length = 0;
    bool is_compressed = false;
  };

  // data_file.cpp
  DataFileError OpenFiles(std::string_view path, DataFileMode mode);
  DataFileError OpenMainFile(std::string_view path, DataFileMode mode, Segment* main);
  DataFileError ReadIndex();
  DataFileError OpenLowerSegments(std::string_view main_path);
  DataFileError OpenSegment(const std::string& path, int32_t number);
  DataFileError WriteBack();
  void ShrinkCapacity();
  uint32_t IndexChecksum() const;
  const Segment& main_segment() const { return segments_[header_.segment]; }

  // data_file_records.cpp
  DataFileError GetLocation(int32_t number, uint32_t* location) const;
  DataFileError FindRecord(int32_t number, Extent* extent) const;
  DataFileError ReadRecordHeader(int32_t number, Extent* extent) const;
  DataFileError ReadData(int32_t number, uint32_t size, void* buffer, uint32_t* length);
  DataFileError ReadExtent(const Extent& extent, uint32_t size, void* buffer);
  DataFileError Expand(const Extent& extent, uint32_t size, void* buffer);
  DataFileError ReadRaw(int32_t number, uint32_t count, void* buffer, uint32_t* length) const;
  DataFileError GetExtraWords(int32_t number, uint32_t* words) const;

  DataFileHeader header_{};
  bool is_open_ = false;
  bool is_writable_ = false;
  bool is_dirty_ = false;
  std::vector<uint32_t> index_;
  uint32_t checksum_at_open_ = 0;
  Bytes compressed_;  // only grows
  std::array<Segment, kMaxDataSegments> segments_;
};

}  // namespace zrbond
