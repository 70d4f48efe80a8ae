/*
 * Keeps records of varying length in one file and finds them through an index of keys. The file
 * holds a header, the records, the offset of each key and, for one of the two formats, a second
 * word for each key. The first write moves a writable handle onto a working copy, while the header
 * and the index change in memory. Close and commit write both to the copy and install it over the
 * stored file, provided that `dirty` is set; abandoning drops the copy. Every operation reaches
 * its state through RecordFileAccess::Of, and a handle without an open file counts as closed.
 */
#include "tables/record_file.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/temporary_file.h"
#include "runtime/errors/guard.h"
#include "runtime/files/files.h"
#include "runtime/log/logging.h"
#include "tables/record_file_access.h"

namespace zrbond {

namespace {

using State = RecordFileAccess::State;

constexpr LogSource kCreateLog("create");
constexpr LogSource kOpenLog("dopen");
constexpr LogSource kCloseLog("dclose");
constexpr LogSource kLengthLog("getlen");

constexpr uint16_t kMagicOneWord = 0x0F0F;
constexpr uint16_t kMagicTwoWords = 0x0B0F;  // the index has a second word for each key
constexpr uint16_t kOldestVersion = 3;       // also that of new files
constexpr uint16_t kNewestVersion = 5;

constexpr int64_t kRecordHeaderSize = sizeof(RecordHeader);

bool ReadAt(const State& file, int64_t offset, WritableByteSpan bytes) {
  // An empty read succeeds without touching the file. RecordFileRead relies on this for a closed
  // handle, where file.file holds nothing.
  return bytes.empty() || file.file->ReadAt(offset, bytes.data(), bytes.size()) == platform::Error::kOk;
}

std::string TextOf(const SharedVector<char>& text) { return {text.begin(), text.end()}; }

void Append(Bytes& bytes, ByteSpan more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// kTableOk for a write that worked; else kTableDiskFull when the disk was full, or kTableIoFailed.
TableError WriteResult(platform::Error error) {
  return error == platform::Error::kOk ? kTableOk : WriteFailureOf(error);
}

// Reads by offset but writes at the current position, so `to` must be newly opened. A size of 600
// KiB goes over in pieces of 256, 256 and 88 KiB.
platform::Error CopyStart(const platform::File& from, const platform::File& to, int64_t size) {
  constexpr int64_t kChunkSize = 256 * 1024;
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min(size, kChunkSize)));
  for (int64_t done = 0; done < size;) {
    const auto count = static_cast<size_t>(std::min(size - done, kChunkSize));
    RETURN_IF_ERROR(from.ReadAt(done, chunk.data(), count));
    RETURN_IF_ERROR(to.Write(chunk.data(), count));
    done += static_cast<int64_t>(count);
  }
  return platform::Error::kOk;
}

// Before the first change: from here on the handle works on a copy of the records beside the stored file. The header
// and the index are written when the handle closes.
platform::Error StartCopy(State& file) {
  // `stored` doubles as the mark that the working copy exists, so later writes skip the copying.
  if (file.stored) return platform::Error::kOk;
  const std::string path = TextOf(file.path);
  platform::TemporaryFile copy;
  platform::File working;
  RETURN_IF_ERROR(copy.CreateIn(platform::FolderOf(path), "~"));
  RETURN_IF_ERROR(working.Open(copy.path(), platform::OpenMode::kReadWrite, platform::Sharing::kNone));
  // Copies no further than the end of the records; the old index is left out because a new one is
  // written at the end.
  RETURN_IF_ERROR(CopyStart(*file.file, working, file.end_of_data));
  // The state changes only from here on, so a failure above leaves the handle on the stored file.
  // The path is kept so that Reset can remove the copy.
  const std::string copy_path = copy.Release();
  file.copy_path.assign(copy_path.begin(), copy_path.end());
  file.stored = std::move(file.file);
  file.file = std::move(working);
  return platform::Error::kOk;
}

// Writes at the current position, so it must directly follow the write that it continues.
platform::Error WriteOn(State& file, ByteSpan bytes) {
  return bytes.empty() ? platform::Error::kOk : file.file->Write(bytes.data(), bytes.size());
}

platform::Error WriteAt(State& file, int64_t offset, ByteSpan bytes) {
  // Has to come before the seek, because it may replace file.file with the working copy.
  RETURN_IF_ERROR(StartCopy(file));
  RETURN_IF_ERROR(file.file->Seek(offset));
  return WriteOn(file, bytes);
}

// Whether `size` bytes at `offset` lie among the records. Never so in a closed file.
bool IsInData(const State& file, int32_t offset, int64_t size) {
  // `size` has 64 bits, so the sum cannot overflow even for an offset near the 32-bit limit.
  return IsRecordOffset(offset) && offset + size <= file.end_of_data;
}

std::optional<RecordHeader> ReadRecordHeader(const State& file, int32_t offset) {
  RecordHeader header{};
  if (!IsInData(file, offset, kRecordHeaderSize) || !ReadAt(file, offset, WritableBytesOf(header))) return std::nullopt;
  return header;
}

bool IsWhole(const State& file, int32_t offset, const RecordHeader& header) {
  // A header can lie within the data and still claim a length that runs past its end.
  return IsInData(file, offset, kRecordHeaderSize + header.data_length);
}

std::optional<uint32_t> ReadDataLength(const State& file, int32_t offset) {
  const auto header = ReadRecordHeader(file, offset);
  if (!header || !IsWhole(file, offset, *header)) return std::nullopt;
  return uint32_t{header->data_length};
}

TableError AddKeyReferences(State& file, int32_t offset, int added) {
  auto header = ReadRecordHeader(file, offset);
  if (!header) return kTableBadHeader;
  header->key_references += added;
  // The record's header is written before the counts in memory change, so a failed write leaves
  // key_count as it was. The caller sets or clears the key's entry in the index afterwards.
  RETURN_IF_ERROR(WriteResult(WriteAt(file, offset, BytesOf(*header))));
  file.header.key_count += added;
  file.dirty = true;
  return kTableOk;
}

// Checks the handle, the offset and the key, but does not look whether a record really starts at
// that offset.
TableError CheckKeyChange(const State& file, int32_t key, int32_t offset) {
  if (!file.writable) return kRecordFileReadOnly;
  if (!IsRecordOffset(offset)) return kRecordBadOffset;
  return InRange(key, file.key_offsets) ? kTableOk : kTableBadId;
}

// On failure the index stays as it was.
bool ResizeIndex(State& file, int32_t capacity) {
  const size_t old_capacity = file.key_offsets.size();
  if (!TryResize(file.key_offsets, capacity)) return false;
  // The magic must be set before this is called. In a file of the one-word format second_words
  // stays empty, which turns its reads and writes into no operation.
  if (file.header.magic == kMagicTwoWords && !TryResize(file.second_words, capacity)) {
    file.key_offsets.resize(old_capacity);
    return false;
  }
  file.header.key_capacity = capacity;
  return true;
}

bool IsKnownHeader(const RecordFileHeader& header) {
  // The capacity comes from the file and decides how much memory ResizeIndex asks for, so it is
  // checked here first.
  return (header.magic == kMagicOneWord || header.magic == kMagicTwoWords) && header.version >= kOldestVersion &&
         header.version <= kNewestVersion && header.key_capacity >= 0 && header.key_capacity <= kMaxRecordKeys &&
         IsRecordOffset(header.index_offset);
}

bool ReadIndex(State& file) {
  // The index offset bounds every record's length, so it must be real even when the index is empty.
  const int64_t offset = file.header.index_offset;
  int64_t file_size = 0;
  // An offset equal to the file size passes, since an empty index takes no bytes.
  if (file.file->Size(&file_size) != platform::Error::kOk || offset > file_size) return false;
  const WritableByteSpan offsets = WritableItemBytes(file.key_offsets);
  return ReadAt(file, offset, offsets) &&
         ReadAt(file, offset + std::ssize(offsets), WritableItemBytes(file.second_words));
}

TableError ReadHeaderAndIndex(State& file) {
  if (!ReadAt(file, 0, WritableBytesOf(file.header))) return kTableIoFailed;
  if (!IsKnownHeader(file.header)) return kTableBadHeader;
  if (!ResizeIndex(file, file.header.key_capacity)) return kTableOutOfMemory;
  return ReadIndex(file) ? kTableOk : kTableIoFailed;
}

platform::Error WriteHeaderAndIndex(State& file) {
  // The index goes directly behind the last record, which is also how the next opening learns
  // where the records end.
  file.header.index_offset = file.end_of_data;
  // If just the index has changed, no copy exists yet, and this write makes it. PutInPlace depends
  // on that when it uses file.stored.
  RETURN_IF_ERROR(WriteAt(file, 0, BytesOf(file.header)));
  RETURN_IF_ERROR(WriteAt(file, file.end_of_data, ItemBytes(file.key_offsets)));
  RETURN_IF_ERROR(WriteOn(file, ItemBytes(file.second_words)));
  // Cuts off what a failed append may have left beyond the end of the index.
  return file.file->Truncate();
}

// The copy, written whole, takes the place of the stored file.
platform::Error PutInPlace(State& file) {
  RETURN_IF_ERROR(WriteHeaderAndIndex(file));
  // The contents should be on disk before the file takes the stored file's name.
  RETURN_IF_ERROR(file.file->Flush());
  RETURN_IF_ERROR(file.file->Close());
  IgnoreFailure(file.stored->Close(), "only held to keep others out; the install below reports");
  RETURN_IF_ERROR(platform::InstallFile(TextOf(file.copy_path), TextOf(file.path)));
  // Forgotten only after the install has worked. If an earlier step fails, Reset still finds the
  // path and removes the copy.
  file.copy_path = SharedVector<char>();
  return platform::Error::kOk;
}

// Closes the files and forgets the state. Returns whether the file that was open closed without an error.
bool Reset(State& file) {
  // Needs an open file.file; callers check that first. The working copy is closed before it is
  // removed below.
  const bool closed = !IsFailure(ZRUTCloseFile(&*file.file));
  if (file.stored) IgnoreFailure(file.stored->Close(), "only held to keep others out; nothing was written to it");
  if (!file.copy_path.empty()) {
    IgnoreFailure(platform::RemoveFile(TextOf(file.copy_path)),
                  "a working copy left now is removed by the next opening of its configuration");
  }
  // An empty state makes the handle a closed one that can be opened again.
  file = State{};
  return closed;
}

}  // namespace

// A destructor has no one to tell; the close logs a failure, and leaves the stored file as it was.
RecordFile::~RecordFile() { static_cast<void>(RecordFileClose(*this)); }

TableError WriteFailureOf(platform::Error error, TableError otherwise) {
  return error == platform::Error::kDiskFull ? kTableDiskFull : otherwise;
}

TableError RecordFileCreate(const std::string& path, int32_t key_capacity) {
  if (key_capacity < 0 || key_capacity > kMaxRecordKeys) return kRecordFileFailed;
  RecordFile handle;
  State& file = RecordFileAccess::Of(handle);
  platform::TemporaryFile copy;
  const platform::Error created = copy.CreateIn(platform::FolderOf(path), "~");
  // The file is opened only if it could be created. When creation worked but opening did not,
  // `created` is kOk and the result is kTableNotCreated.
  if (created != platform::Error::kOk ||
      IsFailure(ZRUTOpenFile(copy.path(), platform::OpenMode::kReadWrite, &file.file.emplace()))) {
    return kCreateLog.ErrorS(path, WriteFailureOf(created, kTableNotCreated));
  }
  // An engaged `stored` makes StartCopy return at once, because the new file is already the
  // working copy.
  file.stored.emplace();  // there is none yet
  file.path.assign(path.begin(), path.end());
  const std::string copy_path = copy.Release();
  file.copy_path.assign(copy_path.begin(), copy_path.end());
  file.header = {.magic = kMagicOneWord, .version = kOldestVersion};
  // There are no records, so the index will start right behind the header.
  file.end_of_data = sizeof(RecordFileHeader);
  const TableError error = ResizeIndex(file, key_capacity) ? WriteResult(PutInPlace(file)) : kTableOutOfMemory;
  // After a successful install the copy's path is empty and nothing is removed; after a failure
  // this deletes the unfinished file.
  RecordFileAbandon(handle);  // what is left of the copy
  return error == kTableOk ? kTableOk : kCreateLog.ErrorS(path, error);
}

TableError RecordFileOpen(RecordFile& handle, const std::string& path, RecordFileMode mode) {
  State& file = RecordFileAccess::Of(handle);
  // Happens before the mode is checked, so the handle loses its old file even if this opening
  // fails.
  static_cast<void>(RecordFileClose(handle));  // what an open handle held is let go; its close logs any failure
  if (mode != kRecordFileRead && mode != kRecordFileReadWrite) return kOpenLog.ErrorS(path, kRecordFileBadMode);
  const bool writable = mode == kRecordFileReadWrite;

  platform::File opened;
  platform::Error cause = platform::Error::kOk;
  if (IsFailure(
          ZRUTOpenFile(path, writable ? platform::OpenMode::kReadWrite : platform::OpenMode::kRead, &opened, &cause))) {
    return cause == platform::Error::kSharingViolation ? kRecordFileInUse : kTableNotOpened;
  }
  // The handle takes the file only once it is open, so after a failed opening it is still closed.
  file.file = std::move(opened);
  if (const TableError error = ReadHeaderAndIndex(file); error != kTableOk) {
    RecordFileAbandon(handle);
    return kOpenLog.ErrorS(path, error);
  }
  file.writable = writable;
  // The records end where the index begins. The next record is written at that offset in the copy,
  // over the place of the old index.
  file.end_of_data = file.header.index_offset;
  // A reader installs nothing, so it needs no path.
  if (writable) file.path.assign(path.begin(), path.end());
  return kTableOk;
}

TableError RecordFileClose(RecordFile& handle) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.file) return kTableOk;
  const TableError written = file.dirty && file.writable ? WriteResult(PutInPlace(file)) : kTableOk;
  // The state is dropped whether or not the write worked. After a failed write the changes are
  // lost, and that error is returned rather than one from closing.
  const bool closed = Reset(file);
  if (written != kTableOk) return kCloseLog.Error(written);
  return closed ? kTableOk : kCloseLog.Error(kRecordFileFailed);
}

void RecordFileAbandon(RecordFile& handle) {
  State& file = RecordFileAccess::Of(handle);
  // Skips PutInPlace, so changes made since the opening or the last commit are lost.
  if (file.file) Reset(file);
}

TableError RecordFileCommit(RecordFile& handle) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.file || !file.dirty || !file.writable) return kTableOk;
  const std::string path = TextOf(file.path);
  const platform::Error put = PutInPlace(file);
  platform::File reopened;
  if (put != platform::Error::kOk || IsFailure(ZRUTOpenFile(path, platform::OpenMode::kReadWrite, &reopened))) {
    // PutInPlace may have closed both files by now, so a failure leaves the handle closed. If just
    // the reopening failed, the changes are already in the stored file.
    Reset(file);
    return kCloseLog.Error(WriteFailureOf(put));
  }
  file.file = std::move(reopened);
  // Emptied so that the next change starts a new copy, taken from the file just installed.
  file.stored.reset();
  file.dirty = false;
  return kTableOk;
}

TableError RecordFileGetKeyOffset(const RecordFile& handle, int32_t key, int32_t* offset) {
  const State& file = RecordFileAccess::Of(handle);
  *offset = 0;
  // A closed handle has an empty index, so any key fails here. An offset of 0 together with
  // kTableOk means that the key is free.
  if (!InRange(key, file.key_offsets)) return kTableBadId;
  *offset = file.key_offsets[key];
  return kTableOk;
}

TableError RecordFileSetKeyOffset(RecordFile& handle, int32_t key, int32_t offset) {
  State& file = RecordFileAccess::Of(handle);
  RETURN_IF_ERROR(CheckKeyChange(file, key, offset));
  // Points the key elsewhere without touching the reference counts of either record. It suits a
  // record that RecordFileRewrite has moved, since its count moves along.
  file.key_offsets[key] = offset;
  file.dirty = true;
  return kTableOk;
}

int32_t RecordFileFindFreeKey(const RecordFile& handle) {
  const State& file = RecordFileAccess::Of(handle);
  // The header occupies offset 0, so no record can start there and 0 can mark a free key. The
  // lowest free key is returned.
  const auto free_key = std::ranges::find(file.key_offsets, 0);
  return free_key == file.key_offsets.end() ? kNoRecordKey : static_cast<int32_t>(free_key - file.key_offsets.begin());
}

TableError RecordFileGrowIndex(RecordFile& handle, int32_t added_keys) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.writable) return kRecordFileReadOnly;
  // Compares with the room that is left instead of adding first, which could overflow. With room
  // for 10 more keys, 11 are refused.
  if (added_keys < 0 || added_keys > kMaxRecordKeys - file.header.key_capacity) return kRecordFileFailed;
  if (!ResizeIndex(file, file.header.key_capacity + added_keys)) return kTableOutOfMemory;
  file.dirty = true;
  return kTableOk;
}

TableError RecordFileLinkKey(RecordFile& handle, int32_t key, int32_t offset) {
  State& file = RecordFileAccess::Of(handle);
  RETURN_IF_ERROR(CheckKeyChange(file, key, offset));
  // A key in use must be unlinked first, or the old record would keep counting a key that no
  // longer points to it.
  if (file.key_offsets[key] != 0) return kRecordKeyInUse;
  // Comes before the index entry is set, so a failed write leaves the key free. It also marks the
  // file dirty.
  RETURN_IF_ERROR(AddKeyReferences(file, offset, 1));
  file.key_offsets[key] = offset;
  return kTableOk;
}

TableError RecordFileUnlinkKey(RecordFile& handle, int32_t key) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.writable) return kRecordFileReadOnly;
  if (!InRange(key, file.key_offsets)) return kTableBadId;
  if (file.key_offsets[key] == 0) return kRecordKeyFree;
  // A count that drops to 0 does not free the record; RecordFileFreeRecord does that.
  RETURN_IF_ERROR(AddKeyReferences(file, file.key_offsets[key], -1));
  file.key_offsets[key] = 0;
  return kTableOk;
}

TableError RecordFileAppend(RecordFile& handle, ByteSpan data, int32_t* offset) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.writable) return kRecordFileReadOnly;
  const int32_t start = file.end_of_data;
  const int64_t end = start + kRecordHeaderSize + std::ssize(data);
  // Offsets are kept in 32 bits, so the file may not grow past that range. The sum above is made
  // in 64 bits to make this test possible.
  if (end > std::numeric_limits<int32_t>::max()) return kTableIoFailed;

  // Even a write that fails may have run over the stored index, which closing must then repair.
  file.dirty = true;
  const RecordHeader header{.data_length = static_cast<uint32_t>(data.size())};
  RETURN_IF_ERROR(WriteResult(WriteAt(file, start, BytesOf(header))));
  RETURN_IF_ERROR(WriteResult(WriteOn(file, data)));

  // Moves on only after both writes worked. What a failed append has written lies beyond the end,
  // and the next append writes over it.
  file.end_of_data = static_cast<int32_t>(end);
  if (std::ssize(data) > file.header.longest_record) file.header.longest_record = static_cast<int32_t>(data.size());
  ++file.header.record_count;
  *offset = start;
  return kTableOk;
}

// A record that no longer fits moves to the end, and `offset` then tells its new place. The index
// still points to the old one until the caller moves each key with RecordFileSetKeyOffset.
TableError RecordFileRewrite(RecordFile& handle, int32_t* offset, ByteSpan data) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.writable) return kRecordFileReadOnly;
  const auto old = ReadRecordHeader(file, *offset);
  if (!old) return kTableBadHeader;
  const RecordHeader header{static_cast<uint32_t>(data.size()), old->key_references};

  file.dirty = true;
  int32_t placed = *offset;
  // A record whose claimed length runs past the data is moved even if the new data would fit, as
  // its space cannot be relied on.
  if (data.size() <= old->data_length && IsWhole(file, placed, *old)) {
    // Going from 100 to 80 bytes wastes 20. They stay as a gap behind the record, so the next
    // record cannot be found by adding up lengths.
    file.header.wasted_bytes += old->data_length - header.data_length;
    RETURN_IF_ERROR(WriteResult(WriteAt(file, placed + kRecordHeaderSize, data)));
    // With an equal length the stored header is already right.
    if (header.data_length == old->data_length) return kTableOk;
  } else {
    file.header.wasted_bytes += old->data_length;
    RETURN_IF_ERROR(RecordFileAppend(handle, data, &placed));
    // The append counted a new record, but this is the old one in a new place.
    --file.header.record_count;
  }
  // An appended record starts with no references, so this write also gives it the count of the old
  // one.
  RETURN_IF_ERROR(WriteResult(WriteAt(file, placed, BytesOf(header))));
  *offset = placed;
  return kTableOk;
}

TableError RecordFileFreeRecord(RecordFile& handle, int32_t offset) {
  State& file = RecordFileAccess::Of(handle);
  if (!file.writable) return kRecordFileReadOnly;
  if (offset <= 0) return kRecordBadOffset;
  const auto header = ReadRecordHeader(file, offset);
  if (!header) return kTableBadHeader;
  // A record that keys still point to is refused, so they have to be unlinked first.
  if (header->key_references != 0) return kRecordStillLinked;
  // Only the counts change: the bytes stay in the file, and appending does not reuse them.
  file.header.wasted_bytes += header->data_length;
  --file.header.record_count;
  file.dirty = true;
  return kTableOk;
}

// Builds the bytes of a whole file in memory, with the format and capacity of `like_handle` if it
// is open; `key_capacity` counts only if it is closed. The result is empty when a key is out of
// range or used twice, when the size passes the 32-bit limit, or when memory for the index runs
// out.
Bytes RecordFileLayOut(const RecordFile& like_handle, int32_t key_capacity, std::span<const KeyedRecord> records) {
  const State& like = RecordFileAccess::Of(like_handle);
  State laid_out;
  laid_out.header = like.file ? like.header : RecordFileHeader{.magic = kMagicOneWord, .version = kOldestVersion};
  laid_out.header.record_count = laid_out.header.key_count = 0;
  laid_out.header.longest_record = 0;
  laid_out.header.wasted_bytes = 0;
  if (!ResizeIndex(laid_out, like.file ? like.header.key_capacity : key_capacity)) return {};
  // The second words belong to the key numbers, not to the records, so they carry over unchanged.
  if (like.file) std::ranges::copy(like.second_words, laid_out.second_words.begin());

  // Leaves room for the header, whose counts and index offset are known only after the last
  // record.
  Bytes bytes(sizeof(RecordFileHeader));
  for (const KeyedRecord& record : records) {
    const auto offset = static_cast<int64_t>(bytes.size());
    if (offset + kRecordHeaderSize + std::ssize(record.data) > std::numeric_limits<int32_t>::max()) return {};
    for (const int32_t key : record.keys) {
      // Every record lies behind the header, so an offset other than 0 shows that the key is
      // taken, be it by another record or by this one.
      if (!InRange(key, laid_out.key_offsets) || laid_out.key_offsets[key] != 0) return {};
      laid_out.key_offsets[key] = static_cast<int32_t>(offset);
    }
    const RecordHeader header{.data_length = static_cast<uint32_t>(record.data.size()),
                              .key_references = static_cast<uint32_t>(record.keys.size())};
    Append(bytes, BytesOf(header));
    Append(bytes, record.data);
    laid_out.header.longest_record = std::max(laid_out.header.longest_record, static_cast<int32_t>(record.data.size()));
    ++laid_out.header.record_count;
    laid_out.header.key_count += header.key_references;
  }
  laid_out.header.index_offset = static_cast<int32_t>(bytes.size());
  std::ranges::copy(BytesOf(laid_out.header), bytes.begin());
  Append(bytes, ItemBytes(laid_out.key_offsets));
  Append(bytes, ItemBytes(laid_out.second_words));
  return bytes;
}

int32_t RecordFileGetLength(RecordFile& handle, int32_t offset) {
  State& file = RecordFileAccess::Of(handle);
  // Offset 0 is what a free key gives, so its length of 0 is not logged as an error.
  if (offset == 0) return 0;
  const auto length = ReadDataLength(file, offset);
  if (!length) static_cast<void>(kLengthLog.Error(kTableIoFailed));  // the length of 0 tells the caller
  return static_cast<int32_t>(length.value_or(0));
}

int32_t RecordFileRead(RecordFile& handle, int32_t offset, WritableByteSpan buffer) {
  State& file = RecordFileAccess::Of(handle);
  // A buffer of 64 bytes gets the first 64 of a record of 100. A record that cannot be read counts
  // as 0 bytes, so the result does not tell it from an empty one.
  const size_t count = std::min<size_t>(ReadDataLength(file, offset).value_or(0), buffer.size());
  return ReadAt(file, offset + kRecordHeaderSize, buffer.first(count)) ? static_cast<int32_t>(count) : 0;
}

Bytes RecordFileReadAll(RecordFile& handle, int32_t offset) {
  State& file = RecordFileAccess::Of(handle);
  Bytes data(RecordFileGetLength(handle, offset));
  // If the data cannot be read, the result is empty rather than a block of zeros.
  if (!ReadAt(file, offset + kRecordHeaderSize, data)) data.clear();
  return data;
}

}  // namespace zrbond
