// A flat file of variable-length records, reached by offset or through an index of numbered keys. The tables file and
// the filters file are such files.
//
// The file is a header, the records, and the key index at the end. Appends overwrite the stored index, so a changed
// file is valid again only once it is closed. Dead records are counted but never reclaimed here.
//
// To store a record: append it, then link a key. To replace one: rewrite it, then set its keys to the offset that
// results. To delete one: unlink its keys, then free it. Results are 0 or a number of table_errors.h, unless stated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/abi.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "tables/shared_vector.h"
#include "tables/table_errors.h"

namespace zrbond {

constexpr int kRecordFileRead = 0;
constexpr int kRecordFileReadWrite = 1;

constexpr int32_t kMaxRecordKeys = 32767;
constexpr int32_t kNoRecordKey = -1;

ZRBOND_BEGIN_STORED
struct RecordFileHeader {
  uint16_t magic;
  uint16_t version;
  int32_t key_capacity;
  int32_t longest_record;
  uint32_t record_count;
  uint32_t key_count;
  int32_t index_offset;
  uint32_t wasted_bytes;
};

// Stands before the data of every record. A record's offset is that of this header.
struct RecordHeader {
  uint32_t data_length;
  uint32_t key_references;
};
ZRBOND_END_STORED
static_assert(sizeof(RecordFileHeader) == 28 && sizeof(RecordHeader) == 8);

// No record lies inside the file's header, which is how an offset is told from an error number.
constexpr bool IsRecordOffset(int32_t result) { return result >= static_cast<int32_t>(sizeof(RecordFileHeader)); }

// The handle. All zero is closed, and a closed handle owns nothing. One that is destroyed or opened anew while it is
// open is closed first, but only RecordFileClose tells whether that worked.
struct RecordFile {
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  bool writable = false;
  bool dirty = false;
  int32_t end_of_data = 0;
  std::optional<platform::File> file;
  RecordFileHeader header{};
  SharedVector<int32_t> key_offsets;    // the record of each key; 0 for a free key
  SharedVector<uint32_t> second_words;  // some files have one for each key; carried, never interpreted
};

// Paths are UTF-8. Creating truncates an existing file, and leaves the new one closed.
int32_t RecordFileCreate(const std::string& path, int32_t key_capacity);
int32_t RecordFileOpen(RecordFile& file, const std::string& path, int mode);
// Writes the header and the index back when they changed. The handle is closed whatever the result.
int32_t RecordFileClose(RecordFile& file);

// The key's record offset, 0 for a free key, or kTableBadId.
int32_t RecordFileGetKeyOffset(const RecordFile& file, int32_t key);
int32_t RecordFileSetKeyOffset(RecordFile& file, int32_t key, int32_t offset);
// The lowest free key, or kNoRecordKey.
int32_t RecordFileFindFreeKey(const RecordFile& file);
int32_t RecordFileGrowIndex(RecordFile& file, int32_t added_keys);
int32_t RecordFileLinkKey(RecordFile& file, int32_t key, int32_t offset);
int32_t RecordFileUnlinkKey(RecordFile& file, int32_t key);

// Both return the record's offset; a result that fails IsRecordOffset, 0 too, is a failure. A rewrite stays in place
// when the data fits, and else appends.
int32_t RecordFileAppend(RecordFile& file, ByteSpan data);
int32_t RecordFileRewrite(RecordFile& file, int32_t offset, ByteSpan data);
int32_t RecordFileFreeRecord(RecordFile& file, int32_t offset);

// The record's data length. 0 when there is no record there, or it claims more bytes than the file has.
int32_t RecordFileGetLength(RecordFile& file, int32_t offset);
// Reads as much of the record as fits and returns that count; 0 on failure.
int32_t RecordFileRead(RecordFile& file, int32_t offset, WritableByteSpan buffer);
// The whole record; empty on failure.
Bytes RecordFileReadAll(RecordFile& file, int32_t offset);

}  // namespace zrbond
