// Reading the records of a data file.
#include <zlib.h>

#include <algorithm>
#include <new>

#include "platform/return_if.h"
#include "runtime/log/logging.h"
#include "status_store/data_file.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("dfx");

// A plain record is read only into a buffer that takes at least one word of it.
constexpr uint32_t kMinPlainRead = 4;

// No zlib data expands by more than this.
constexpr int64_t kMaxExpansion = 1032;

DataFileError Resize(Bytes& bytes, size_t size) {
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return kLog.Error(DataFileError::kOutOfMemory);
  }
  return DataFileError::kOk;
}

}  // namespace

DataFileError DataFile::ReadRecord(int32_t number, int32_t size, uint32_t* extra_words, void* buffer,
                                   uint32_t* length) {
  const auto room = static_cast<uint32_t>(size);
  const DataFileError error = buffer && size < 0 ? ReadRaw(number, room & kDataOffsetMask, buffer, length)
                                                 : ReadData(number, buffer ? room : 0, buffer, length);
  if (IsFailure(error)) return kLog.Error(number, error);
  return extra_words && number >= 0 ? GetExtraWords(number, extra_words) : DataFileError::kOk;
}

DataFileError DataFile::ReadWholeRecord(int32_t number, Bytes* data) {
  Extent extent;
  RETURN_IF_ERROR(ReadRecordHeader(number, &extent));
  // The length that a damaged record claims must not decide how much is allocated.
  if (extent.length > extent.stored_length * kMaxExpansion) return kLog.Error(number, DataFileError::kWrongLength);
  RETURN_IF_ERROR(Resize(*data, extent.length));
  return ReadExtent(extent, extent.length, data->data());
}

DataFileError DataFile::GetRecordLength(int32_t number, uint32_t* length) const {
  if (is_open_ && number == kSpecialRecord) return kLog.Error(number, DataFileError::kNumberOutOfRange);
  Extent extent;
  RETURN_IF_ERROR(ReadRecordHeader(number, &extent));
  *length = extent.length;
  return DataFileError::kOk;
}

// ---- Finding a record ----

DataFileError DataFile::GetLocation(int32_t number, uint32_t* location) const {
  if (!is_open_) return kLog.Error(DataFileError::kNoHandle);
  const bool is_special = number == kSpecialRecord;
  if (!is_special && (number < 0 || number >= header_.capacity))
    return kLog.Error(number, DataFileError::kNumberOutOfRange);
  *location = is_special ? uint32_t{header_.special_location} : index_[number];
  return *location != 0 ? DataFileError::kOk : kLog.Error(number, DataFileError::kNoRecord);
}

DataFileError DataFile::FindRecord(int32_t number, Extent* extent) const {
  uint32_t location = 0;
  RETURN_IF_ERROR(GetLocation(number, &location));
  const int32_t segment = SegmentOf(location);
  if (segment < 0 || segment > header_.segment) return kLog.Error(segment, DataFileError::kBadSegment);
  *extent = {.segment = &segments_[segment], .offset = OffsetOf(location)};
  return DataFileError::kOk;
}

DataFileError DataFile::ReadRecordHeader(int32_t number, Extent* extent) const {
  RETURN_IF_ERROR(FindRecord(number, extent));
  const Segment& segment = *extent->segment;
  DataFileRecordHeader header{};
  const size_t available = segment.Holds(extent->offset, sizeof(header)) ? sizeof(header) : kPlainRecordHeaderSize;
  RETURN_IF_ERROR(segment.ReadFully(extent->offset, &header, available));

  extent->is_compressed = (header.length_and_flags & kRecordCompressed) != 0;
  const size_t header_size = extent->is_compressed ? sizeof(header) : kPlainRecordHeaderSize;
  if (available < header_size) return kLog.Error(number, DataFileError::kReadFailed);
  if (header.number != number) return kLog.Error(number, DataFileError::kWrongRecord);

  extent->offset += static_cast<int64_t>(header_size);
  extent->length = header.length_and_flags & kDataOffsetMask;
  extent->stored_length = extent->is_compressed ? uint32_t{header.compressed_length} : extent->length;
  return segment.Holds(extent->offset, extent->stored_length) ? DataFileError::kOk
                                                              : kLog.Error(number, DataFileError::kReadFailed);
}

// ---- Reading it ----

DataFileError DataFile::ReadData(int32_t number, uint32_t size, void* buffer, uint32_t* length) {
  Extent extent;
  RETURN_IF_ERROR(ReadRecordHeader(number, &extent));
  if (length) *length = extent.length;
  return ReadExtent(extent, size, buffer);
}

DataFileError DataFile::ReadExtent(const Extent& extent, uint32_t size, void* buffer) {
  const uint32_t count = std::min(size, extent.length);
  if (count == 0) return DataFileError::kOk;
  if (extent.is_compressed) return Expand(extent, size, buffer);
  if (count < kMinPlainRead) return kLog.Error(DataFileError::kRecordTooShort);
  return extent.segment->ReadFully(extent.offset, buffer, count);
}

DataFileError DataFile::Expand(const Extent& extent, uint32_t size, void* buffer) {
  if (size < extent.length) return kLog.Error(DataFileError::kBufferTooSmall);
  if (extent.stored_length > kDataOffsetMask) return kLog.Error(DataFileError::kOutOfMemory);
  if (compressed_.size() < extent.stored_length) RETURN_IF_ERROR(Resize(compressed_, extent.stored_length));
  RETURN_IF_ERROR(extent.segment->ReadFully(extent.offset, compressed_.data(), extent.stored_length));

  uLongf expanded = size;
  const int status = uncompress(static_cast<Bytef*>(buffer), &expanded, compressed_.data(), extent.stored_length);
  if (status != Z_OK) return kLog.Error(status, DataFileError::kExpandFailed);
  return expanded == extent.length ? DataFileError::kOk : kLog.Error(DataFileError::kWrongLength);
}

DataFileError DataFile::ReadRaw(int32_t number, uint32_t count, void* buffer, uint32_t* length) const {
  Extent extent;
  RETURN_IF_ERROR(FindRecord(number, &extent));
  RETURN_IF_ERROR(extent.segment->ReadFully(extent.offset, buffer, count));
  if (length) *length = count;
  return DataFileError::kOk;
}

// The record is known to exist.
DataFileError DataFile::GetExtraWords(int32_t number, uint32_t* words) const {
  const size_t count = header_.extra_words;
  if (count == 0) return kLog.Error(DataFileError::kNoExtraWords);
  std::copy_n(&index_[header_.capacity + number * count], count, words);
  return DataFileError::kOk;
}

}  // namespace zrbond
