// A flat file of variable-length records, reached by offset or through an index of numbered keys. The tables file and
// the filters file are such files.
//
// The file is a header, the records, and the key index at the end. Dead records are counted but never reclaimed here.
// A handle's changes go to a copy beside the file, which takes the file's place when the handle is closed: a crash or
// a failure before that leaves the file as it was.
//
// To store a record: append it, then link a key. To replace one: rewrite it, then set its keys to the offset that
// results. To delete one: unlink its keys, then free it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/abi.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "tables/shared_vector.h"
#include "tables/table_errors.h"

namespace zrbond {

// How a handle opens its file. The values are those the tables' open modes build on.
enum class RecordFileMode : int32_t { kRead = 0, kReadWrite = 1 };
constexpr RecordFileMode kRecordFileRead = RecordFileMode::kRead;
constexpr RecordFileMode kRecordFileReadWrite = RecordFileMode::kReadWrite;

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

// No record lies inside the file's header, so a smaller offset is no record's.
constexpr bool IsRecordOffset(int32_t offset) { return offset >= static_cast<int32_t>(sizeof(RecordFileHeader)); }

class RecordFileAccess;
struct RecordFileLayout;

// The handle. A closed handle owns nothing. One that is destroyed or opened anew while it is open is closed first, but
// only RecordFileClose tells whether that worked. The RecordFile* functions below work on it.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  bool is_open() const { return open_.file.has_value(); }
  bool is_writable() const { return open_.writable; }
  // The header as it will be written; all zero while closed.
  const RecordFileHeader& header() const { return open_.header; }
  // The record of each key, 0 for a free key; empty while closed.
  const SharedVector<int32_t>& key_offsets() const { return open_.key_offsets; }

 private:
  friend class RecordFileAccess;
  friend struct RecordFileLayout;

  // Everything an open handle holds. Closing lets go of the files and then clears it whole, so no part outlives the
  // file it belonged to.
  struct OpenState {
    bool writable = false;
    bool dirty = false;
    int32_t end_of_data = 0;
    std::optional<platform::File> file;  // the stored file, or its copy once something has changed
    RecordFileHeader header{};
    SharedVector<int32_t> key_offsets;     // the record of each key; 0 for a free key
    SharedVector<uint32_t> second_words;   // some files have one for each key; carried, never interpreted
    SharedVector<char> path;               // of the stored file, when the handle is writable
    SharedVector<char> copy_path;          // of the copy, once there is one
    std::optional<platform::File> stored;  // held open beside the copy, which keeps others from writing it
  };
  OpenState open_;
};

// The handle lies inside the tables handle that the translator engine shares (see table_database.h), so its layout is
// held with that one's: the size on every build, and on 32-bit Windows every offset.
static_assert(sizeof(RecordFile) == (sizeof(void*) == 4 ? 100 : 152));
struct RecordFileLayout {
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.writable, 0);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.dirty, 1);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.end_of_data, 4);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.file, 8);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.header, 16);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.key_offsets, 44);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.second_words, 56);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.path, 68);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.copy_path, 80);
  ZRBOND_ASSERT_SHARED_OFFSET(RecordFile, open_.stored, 92);
};

// What a failed creation or writing of a file reports: kTableDiskFull when the disk was full, else `otherwise`.
TableError WriteFailureOf(platform::Error error, TableError otherwise = kTableIoFailed);
// What a store of records makes of the answer of an append, a rewrite or a key change: a failure is kTableIoFailed,
// unless the disk was full, which the caller is to hear of as such.
constexpr TableError AsWriteResult(TableError error) {
  return error == kTableOk || error == kTableDiskFull ? error : kTableIoFailed;
}

// Paths are UTF-8. Creating replaces an existing file, and leaves the new one closed.
TableError RecordFileCreate(const std::string& path, int32_t key_capacity);
TableError RecordFileOpen(RecordFile& file, const std::string& path, RecordFileMode mode);
// Puts the changes in place of the stored file. The handle is closed whatever the result, and on failure the stored
// file is as it was.
TableError RecordFileClose(RecordFile& file);
// Closes the handle and leaves the stored file as it was.
void RecordFileAbandon(RecordFile& file);
// Puts the changes so far in place of the stored file, as a close would, and keeps the handle open. After a failure
// the handle is closed.
TableError RecordFileCommit(RecordFile& file);

// Sets `offset` to the key's record offset, 0 for a free key. kTableBadId for a key out of range, which leaves `offset`
// at 0.
TableError RecordFileGetKeyOffset(const RecordFile& file, int32_t key, int32_t* offset);
TableError RecordFileSetKeyOffset(RecordFile& file, int32_t key, int32_t offset);
// The lowest free key, or kNoRecordKey.
int32_t RecordFileFindFreeKey(const RecordFile& file);
TableError RecordFileGrowIndex(RecordFile& file, int32_t added_keys);
TableError RecordFileLinkKey(RecordFile& file, int32_t key, int32_t offset);
TableError RecordFileUnlinkKey(RecordFile& file, int32_t key);

// Both set `offset` to where the record now lies, and leave it alone on failure. A rewrite stays in place when the data
// fits, and else appends.
TableError RecordFileAppend(RecordFile& file, ByteSpan data, int32_t* offset);
TableError RecordFileRewrite(RecordFile& file, int32_t* offset, ByteSpan data);
TableError RecordFileFreeRecord(RecordFile& file, int32_t offset);

// A record of a file laid out anew, with the keys that reach it.
struct KeyedRecord {
  Bytes data;
  std::vector<int32_t> keys;
};

// The bytes of a file that holds just these records, in this order and with no dead space, in the format of `like`
// (its magic, version, key capacity and second words), or of a new file of `key_capacity` keys when `like` is closed.
// Empty when a key is out of range or taken twice.
Bytes RecordFileLayOut(const RecordFile& like, int32_t key_capacity, std::span<const KeyedRecord> records);

// The record's data length. 0 when there is no record there, or it claims more bytes than the file has.
int32_t RecordFileGetLength(RecordFile& file, int32_t offset);
// Reads as much of the record as fits and returns that count; 0 on failure.
int32_t RecordFileRead(RecordFile& file, int32_t offset, WritableByteSpan buffer);
// The whole record; empty on failure.
Bytes RecordFileReadAll(RecordFile& file, int32_t offset);

}  // namespace zrbond
