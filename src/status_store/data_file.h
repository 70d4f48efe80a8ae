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
#include "status_store/data_file_format.h"

namespace zrbond {

// The error numbers of data files; 0 is success.
inline constexpr int32_t kDataBadMagic = -605;
inline constexpr int32_t kDataBadMode = -606;
inline constexpr int32_t kDataWrongRecord = -607;
inline constexpr int32_t kDataNoHandle = -609;
inline constexpr int32_t kDataNoRecord = -611;
inline constexpr int32_t kDataNumberOutOfRange = -612;
inline constexpr int32_t kDataNoExtraWords = -613;
inline constexpr int32_t kDataOutOfMemory = -614;
inline constexpr int32_t kDataOpenFailed = -615;
inline constexpr int32_t kDataReadFailed = -616;
inline constexpr int32_t kDataSeekFailed = -618;
inline constexpr int32_t kDataWriteFailed = -619;
inline constexpr int32_t kDataDeleteFailed = -629;
inline constexpr int32_t kDataBadSegment = -630;
inline constexpr int32_t kDataExpandFailed = -639;
inline constexpr int32_t kDataRecordTooShort = -640;
inline constexpr int32_t kDataBufferTooSmall = -641;
inline constexpr int32_t kDataWrongLength = -642;
inline constexpr int32_t kDataNotOpen = -643;
inline constexpr int32_t kDataDiskFull = 4188;

// Whether the number says that a record does not exist, rather than that it cannot be read.
constexpr bool IsAbsentRecord(int32_t error) { return error == kDataNoRecord || error == kDataNumberOutOfRange; }

enum class DataFileMode : int16_t { kReadOnly = 0, kReadWrite = 1, kReadWriteIfPossible = 2 };

// Holds every segment open and the index in memory. The destructor closes without writing back.
class DataFile {
 public:
  // Closes what was open before. After a failure nothing is open.
  int32_t Open(std::string_view path, DataFileMode mode);
  // With `write_back`, a writable file whose index has changed gets that index and its header stored, less the unused
  // slots at the end. The files are closed whatever the result.
  int32_t Close(bool write_back);
  // The same, and gives up the memory too.
  int32_t CloseAndFree(bool write_back);

  // Reads a record into `buffer` of `size` bytes, and its length into `*length`. A plain record is cut to the buffer; a
  // compressed one must fit. A negative `size` asks for the bytes at the record's location as they stand, as many as
  // its low 29 bits say. Each of the three pointers may be null.
  int32_t ReadRecord(int32_t number, int32_t size, uint32_t* extra_words, void* buffer, uint32_t* length);
  // Reads a record whatever its length.
  int32_t ReadWholeRecord(int32_t number, Bytes* data);
  int32_t GetRecordLength(int32_t number, uint32_t* length) const;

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
    int32_t ReadFully(int64_t offset, void* buffer, size_t count) const;
    int32_t ReadHeader(DataFileHeader* header);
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
  int32_t OpenFiles(std::string_view path, DataFileMode mode);
  int32_t OpenMainFile(std::string_view path, DataFileMode mode, Segment* main);
  int32_t ReadIndex();
  int32_t OpenLowerSegments(std::string_view main_path);
  int32_t OpenSegment(const std::string& path, int32_t number);
  int32_t WriteBack();
  void ShrinkCapacity();
  uint32_t IndexChecksum() const;
  const Segment& main_segment() const { return segments_[header_.segment]; }

  // data_file_records.cpp
  int32_t GetLocation(int32_t number, uint32_t* location) const;
  int32_t FindRecord(int32_t number, Extent* extent) const;
  int32_t ReadRecordHeader(int32_t number, Extent* extent) const;
  int32_t ReadData(int32_t number, uint32_t size, void* buffer, uint32_t* length);
  int32_t ReadExtent(const Extent& extent, uint32_t size, void* buffer);
  int32_t Expand(const Extent& extent, uint32_t size, void* buffer);
  int32_t ReadRaw(int32_t number, uint32_t count, void* buffer, uint32_t* length) const;
  int32_t GetExtraWords(int32_t number, uint32_t* words) const;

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
