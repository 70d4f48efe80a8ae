#include "history_writer/data_file_writer.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/file.h"
#include "platform/return_if.h"

namespace zrbond::standin {
namespace {

Bytes Compress(ByteSpan data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes compressed(size);
  if (compress(compressed.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) throw std::bad_alloc();
  compressed.resize(size);
  return compressed;
}

Bytes StoredRecord(int32_t number, ByteSpan data, bool is_compressed) {
  DataFileRecordHeader header{.length_and_flags = static_cast<uint32_t>(data.size()), .number = number};
  ByteWriter record;
  if (is_compressed) {
    const Bytes compressed = Compress(data);
    header.length_and_flags |= kRecordCompressed;
    header.compressed_length = static_cast<uint32_t>(compressed.size());
    record.Write(header);
    record.WriteBytes(compressed);
  } else {
    record.WriteBytes(BytesOf(header).first(kPlainRecordHeaderSize));
    record.WriteBytes(data);
  }
  return record.Take();
}

size_t EndOf(const ByteWriter& body) { return sizeof(DataFileHeader) + body.size(); }

}  // namespace

DataFileWriter::DataFileWriter(DataFileOptions options) : options_(std::move(options)) {}

void DataFileWriter::Add(int32_t number, ByteSpan data, std::vector<uint32_t> extra_words) {
  const Bytes record = StoredRecord(number, data, options_.compress);
  const bool is_full = bodies_.back().size() > 0 && EndOf(bodies_.back()) + record.size() > options_.segment_size;
  if (is_full && bodies_.size() < kMaxDataSegments) bodies_.emplace_back();

  const size_t offset = EndOf(bodies_.back());
  if (offset > kDataOffsetMask || data.size() > kDataOffsetMask) throw std::length_error("The data file is full.");
  extra_words.resize(options_.extra_words);
  entries_[number] = {MakeLocation(static_cast<int32_t>(bodies_.size() - 1), static_cast<uint32_t>(offset)),
                      std::move(extra_words)};
  bodies_.back().WriteBytes(record);
}

int32_t DataFileWriter::Capacity() const { return entries_.empty() ? 0 : std::max(entries_.rbegin()->first + 1, 0); }

DataFileHeader DataFileWriter::HeaderOf(size_t segment) const {
  DataFileHeader header{.magic = kDataFileMagic,
                        .extra_words = options_.extra_words,
                        .capacity = Capacity(),
                        .index_offset = static_cast<int32_t>(EndOf(bodies_.back())),
                        .segment = static_cast<int16_t>(segment)};
  SetFixedText(header.segment_extension, options_.segment_extension);
  if (entries_.contains(kSpecialRecord)) header.special_location = entries_.at(kSpecialRecord).location;
  return header;
}

std::vector<uint32_t> DataFileWriter::Index() const {
  const size_t capacity = Capacity();
  const size_t extra_words = options_.extra_words;
  std::vector<uint32_t> index((extra_words + 1) * capacity);
  for (const auto& [number, entry] : entries_) {
    if (number < 0) continue;
    index[number] = entry.location;
    std::copy(entry.extra_words.begin(), entry.extra_words.end(), index.data() + capacity + number * extra_words);
  }
  return index;
}

std::vector<Bytes> DataFileWriter::Segments() const {
  std::vector<Bytes> segments;
  for (size_t segment = 0; segment < bodies_.size(); ++segment) {
    ByteWriter file;
    file.Write(HeaderOf(segment));
    file.WriteBytes(bodies_[segment].bytes());
    if (segment + 1 == bodies_.size()) file.WriteArray(Index());
    segments.push_back(file.Take());
  }
  return segments;
}

platform::Error DataFileWriter::Write(std::string_view path) const {
  const std::vector<Bytes> segments = Segments();
  const auto main_segment = static_cast<int32_t>(segments.size() - 1);
  for (int32_t segment = 0; segment < main_segment; ++segment) {
    RETURN_IF_ERROR(platform::WriteWholeFile(SegmentPath(path, main_segment, segment, options_.segment_extension),
                                             AsText(segments[segment])));
  }
  return platform::WriteWholeFile(path, AsText(segments.back()));
}

}  // namespace zrbond::standin
