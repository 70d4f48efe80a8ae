// Opening and closing a data file.
#include "status_store/data_file.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/paths.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/files/files.h"
#include "runtime/log/logging.h"
#include "status_store/history_names.h"

namespace zrbond {
namespace {

using platform::OpenMode;

constexpr LogSource kLog("zrdfx");

constexpr size_t kMaxChunkSize = 1024 * 1024;
constexpr int32_t kMinCapacity = 2;

// A writer gives its files this extension until it has finished them.
constexpr char kUnfinishedExtension[] = ".tmp";

DataFileError OpenOrLog(std::string_view path, OpenMode mode, platform::File* file) {
  platform::Error error = platform::Error::kOk;
  if (!IsFailure(ZRUTOpenFile(path, mode, file, &error))) return DataFileError::kOk;
  return kLog.ErrorSL(std::string(path), NumberOf(error), DataFileError::kOpenFailed);
}

DataFileError WriteAt(const platform::File& file, int64_t offset, ByteSpan bytes) {
  if (file.Seek(offset) != platform::Error::kOk) return kLog.Error(DataFileError::kSeekFailed);
  for (ByteReader rest(bytes); !rest.AtEnd();) {
    const platform::Error error = file.Write(AsText(rest.TakeUpTo(kMaxChunkSize)));
    if (error == platform::Error::kOk) continue;
    return kLog.Error(NumberOf(error),
                      error == platform::Error::kDiskFull ? DataFileError::kDiskFull : DataFileError::kWriteFailed);
  }
  return DataFileError::kOk;
}

ByteSpan BytesOfWords(const std::vector<uint32_t>& words) {
  return {reinterpret_cast<const uint8_t*>(words.data()), words.size() * sizeof(uint32_t)};
}

}  // namespace

DataFileError DataFile::Segment::ReadFully(int64_t offset, void* buffer, size_t count) const {
  for (size_t done = 0; done < count; done += kMaxChunkSize) {
    const platform::Error error = file.ReadAt(offset + static_cast<int64_t>(done), static_cast<uint8_t*>(buffer) + done,
                                              std::min(kMaxChunkSize, count - done));
    if (error != platform::Error::kOk) return kLog.Error(NumberOf(error), DataFileError::kReadFailed);
  }
  return DataFileError::kOk;
}

DataFileError DataFile::Segment::ReadHeader(DataFileHeader* header) {
  if (file.Size(&size) != platform::Error::kOk) return kLog.Error(DataFileError::kReadFailed);
  RETURN_IF_ERROR(ReadFully(0, header, sizeof(DataFileHeader)));
  return header->magic == kDataFileMagic ? DataFileError::kOk : kLog.Error(DataFileError::kBadMagic);
}

// ---- Opening ----

DataFileError DataFile::Open(std::string_view path, DataFileMode mode) {
  *this = DataFile();
  DataFile opened;
  RETURN_IF_ERROR(opened.OpenFiles(path, mode));
  *this = std::move(opened);
  return DataFileError::kOk;
}

DataFileError DataFile::OpenFiles(std::string_view path, DataFileMode mode) {
  Segment main;
  RETURN_IF_ERROR(OpenMainFile(path, mode, &main));
  RETURN_IF_ERROR(main.ReadHeader(&header_));
  if (header_.segment < 0 || header_.segment >= kMaxDataSegments)
    return kLog.Error(header_.segment, DataFileError::kBadSegment);
  segments_[header_.segment] = std::move(main);
  RETURN_IF_ERROR(ReadIndex());
  if (is_writable_) checksum_at_open_ = IndexChecksum();
  RETURN_IF_ERROR(OpenLowerSegments(path));
  is_open_ = true;
  return DataFileError::kOk;
}

DataFileError DataFile::OpenMainFile(std::string_view path, DataFileMode mode, Segment* main) {
  switch (mode) {
    case DataFileMode::kReadOnly:
      return OpenOrLog(path, OpenMode::kRead, &main->file);
    case DataFileMode::kReadWrite:
      is_writable_ = true;
      return OpenOrLog(path, OpenMode::kReadWrite, &main->file);
    case DataFileMode::kReadWriteIfPossible:
      is_writable_ = !IsFailure(ZRUTOpenFile(path, OpenMode::kReadWrite, &main->file));
      return is_writable_ ? DataFileError::kOk : OpenOrLog(path, OpenMode::kRead, &main->file);
  }
  return kLog.Error(static_cast<int32_t>(mode), DataFileError::kBadMode);
}

DataFileError DataFile::ReadIndex() {
  if (header_.extra_words < 0 || header_.capacity < 0) return kLog.Error(DataFileError::kReadFailed);
  if (header_.index_offset < 0) return kLog.Error(DataFileError::kSeekFailed);
  const int64_t words = (int64_t{header_.extra_words} + 1) * header_.capacity;
  if (!main_segment().Holds(header_.index_offset, words * int64_t{sizeof(uint32_t)}))
    return kLog.Error(DataFileError::kReadFailed);
  if (std::cmp_greater(words, index_.max_size())) return kLog.Error(DataFileError::kOutOfMemory);
  try {
    index_.resize(static_cast<size_t>(words));
  } catch (const std::bad_alloc&) {
    return kLog.Error(DataFileError::kOutOfMemory);
  }
  return main_segment().ReadFully(header_.index_offset, index_.data(), index_.size() * sizeof(uint32_t));
}

// The unfinished segments of an unfinished main file are the highest ones. Any below them are stale.
DataFileError DataFile::OpenLowerSegments(std::string_view main_path) {
  const std::string extension = platform::CodePage::Ansi().ToUtf8(FixedText(header_.segment_extension));
  bool is_unfinished = platform::EqualsIgnoreCase(platform::SplitPath(main_path).extension, kUnfinishedExtension);
  for (int32_t number = header_.segment - 1; number >= 0; --number) {
    const std::string unfinished = SegmentPath(main_path, header_.segment, number, kUnfinishedExtension);
    const bool has_unfinished = platform::PathExists(unfinished);
    is_unfinished = is_unfinished && has_unfinished;
    if (is_unfinished) {
      RETURN_IF_ERROR(OpenSegment(unfinished, number));
      continue;
    }

    if (!StaysInFolder(extension)) return kLog.ErrorS(extension, DataFileError::kOpenFailed);
    const std::string finished = SegmentPath(main_path, header_.segment, number, extension);
    const bool is_stale = has_unfinished && !platform::EqualsIgnoreCase(finished, unfinished);
    if (is_writable_ && is_stale && platform::RemoveFile(unfinished) != platform::Error::kOk) {
      return kLog.ErrorS(unfinished, DataFileError::kDeleteFailed);
    }
    RETURN_IF_ERROR(OpenSegment(finished, number));
  }
  return DataFileError::kOk;
}

DataFileError DataFile::OpenSegment(const std::string& path, int32_t number) {
  Segment& segment = segments_[number];
  DataFileHeader header{};
  RETURN_IF_ERROR(OpenOrLog(path, OpenMode::kRead, &segment.file));
  RETURN_IF_ERROR(segment.ReadHeader(&header));
  return header.segment == number ? DataFileError::kOk : kLog.ErrorSL(path, header.segment, DataFileError::kBadSegment);
}

// ---- Closing ----

DataFileError DataFile::Close(bool write_back) {
  if (!is_open_) return kLog.Error(DataFileError::kNotOpen);
  const bool writes_back = write_back && is_writable_;
  DataFileError error = writes_back ? WriteBack() : DataFileError::kOk;
  for (Segment& segment : segments_) {
    // A written segment that fails to close may not hold what was written.
    const platform::Error closed = segment.file.Close();
    if (writes_back && IsFailure(closed) && !IsFailure(error)) {
      error = kLog.Error(NumberOf(closed), DataFileError::kWriteFailed);
    }
  }
  is_open_ = false;
  return error;
}

DataFileError DataFile::CloseAndFree(bool write_back) {
  const DataFileError error = Close(write_back);
  *this = DataFile();
  return error;
}

DataFileError DataFile::WriteBack() {
  if (!is_dirty_ && IndexChecksum() == checksum_at_open_) return DataFileError::kOk;
  ShrinkCapacity();
  platform::File& file = segments_[header_.segment].file;
  RETURN_IF_ERROR(WriteAt(file, 0, BytesOf(header_)));
  RETURN_IF_ERROR(WriteAt(file, header_.index_offset, BytesOfWords(index_)));
  return !IsFailure(ZRUTCloseFile(&file)) ? DataFileError::kOk : kLog.Error(DataFileError::kWriteFailed);
}

void DataFile::ShrinkCapacity() {
  int32_t used = header_.capacity;
  while (used > kMinCapacity && index_[used - 1] == 0) --used;
  index_.erase(index_.begin() + used, index_.begin() + header_.capacity);
  index_.resize(static_cast<size_t>(used) * (header_.extra_words + 1));
  header_.capacity = used;
}

uint32_t DataFile::IndexChecksum() const {
  constexpr uint32_t kFactor = 31;
  uint32_t checksum = 0;
  for (const uint8_t byte : BytesOfWords(index_)) checksum = checksum * kFactor + byte;
  checksum = checksum * kFactor + static_cast<uint32_t>(header_.first_check_word);
  return checksum * kFactor + static_cast<uint32_t>(header_.second_check_word);
}

}  // namespace zrbond
