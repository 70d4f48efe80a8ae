// The "MapData" stream: a total, then one block for each list. The total and each block's length count themselves.
// An entry is its file index, three NUL-terminated texts, its flags and its value.
#include <algorithm>

#include "runtime/profile/file_map_lists.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

constexpr uint32_t kLengthSize = sizeof(uint32_t);
constexpr uint32_t kFirstVersionWithValues = 0x10000007;

void WriteTerminated(ByteWriter& writer, const std::string& text) {
  writer.WriteText(text);
  writer.Write('\0');
}

void WriteWithLength(ByteWriter& writer, const ByteWriter& content) {
  writer.Write(static_cast<uint32_t>(kLengthSize + content.size()));
  writer.WriteBytes(content.bytes());
}

void WriteBlock(ByteWriter& writer, const std::vector<IndexedFileMapEntry>& entries) {
  ByteWriter block;
  for (const auto& [file_index, entry] : entries) {
    block.Write(file_index);
    WriteTerminated(block, entry.key);
    WriteTerminated(block, entry.name);
    WriteTerminated(block, entry.extra);
    block.Write(entry.flags);
    block.Write(entry.value);
  }
  WriteWithLength(writer, block);
}

// The entries' bytes of the next block, or nothing when it does not fit.
std::optional<ByteSpan> TakeBlock(ByteReader& reader) {
  const std::optional<uint32_t> length = reader.Read<uint32_t>();
  if (!length) return std::nullopt;
  return reader.Take(std::max(*length, kLengthSize) - kLengthSize);
}

bool ReadTerminated(ByteReader& reader, std::string& text) {
  text = UpToNul(AsText(reader.Rest()));
  return reader.Skip(text.size() + 1);
}

template <PlainData Number>
bool ReadNumber(ByteReader& reader, Number& number) {
  const std::optional<Number> read = reader.Read<Number>();
  number = read.value_or(0);
  return read.has_value();
}

std::optional<IndexedFileMapEntry> ReadEntry(ByteReader& reader, bool has_value) {
  IndexedFileMapEntry read;
  FileMapEntry& entry = read.entry;
  const bool is_whole = ReadNumber(reader, read.file_index) && ReadTerminated(reader, entry.key) &&
                        ReadTerminated(reader, entry.name) && ReadTerminated(reader, entry.extra) &&
                        ReadNumber(reader, entry.flags) && (!has_value || ReadNumber(reader, entry.value));
  if (!is_whole) return std::nullopt;
  return read;
}

int32_t AddBlock(CZRXProfile& profile, FileMapList list, ByteSpan block) {
  const bool has_values = profile.file_version >= kFirstVersionWithValues;
  std::vector<IndexedFileMapEntry> entries;
  ByteReader reader(block);
  while (std::optional<IndexedFileMapEntry> entry = ReadEntry(reader, has_values)) entries.push_back(std::move(*entry));
  return InsertFileMapNodes(profile, list, entries);
}

}  // namespace

Bytes CZRXProfile::SerializeFileMap() const {
  ByteWriter blocks;
  WriteBlock(blocks, ListFileMapEntries(*this, FileMapList::kFirst));
  WriteBlock(blocks, ListFileMapEntries(*this, FileMapList::kSecond));
  ByteWriter stream;
  WriteWithLength(stream, blocks);
  return stream.Take();
}

int32_t CZRXProfile::ParseFileMap(ByteSpan bytes) {
  ByteReader reader(bytes);
  const std::optional<ByteSpan> first = TakeBlock(reader);
  if (!first) return 0;
  const std::optional<ByteSpan> second = TakeBlock(reader);
  if (!second) {
    FreeFileMap();
    return 0;
  }
  AddBlock(*this, FileMapList::kFirst, *first);
  if (map_mode == kFileMapSingleList) return 0;  // the second block repeats the first
  return AddBlock(*this, FileMapList::kSecond, *second);
}

}  // namespace zrbond
