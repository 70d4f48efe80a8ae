#include "resource_writer/resource_writer.h"

#include <array>
#include <vector>

#include "platform/bytes.h"
#include "platform/text.h"

namespace zrbond::standin {
namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kPageSize = 0x1000;
constexpr uint32_t kSectionAddress = kPageSize;
constexpr uint32_t kStringType = 6;
constexpr uint32_t kDataType = 10;
constexpr uint32_t kNeutralLanguage = 0;
constexpr uint32_t kStringsPerBlock = 16;
constexpr uint32_t kIndirect = 0x80000000;  // marks a name as a text, and a target as a directory

struct Extent {
  uint32_t address = 0;
  uint32_t size = 0;
};

// Everything before the one section's bytes.
struct Headers {
  char dos_signature[60] = "MZ";
  uint32_t pe_offset = 64;

  char pe_signature[4] = "PE";
  uint16_t machine = 0x14C;  // x86
  uint16_t section_count = 1;
  uint32_t time_and_symbols[3] = {};
  uint16_t optional_header_size = 224;
  uint16_t characteristics = 0x2102;  // a 32-bit library

  uint16_t magic = 0x10B;
  uint16_t linker_version = 0;
  uint32_t code_and_data[6] = {};
  uint32_t image_base = 0x10000000;
  uint32_t section_alignment = kPageSize;
  uint32_t file_alignment = kFileAlignment;
  uint16_t versions[8] = {4, 0, 0, 0, 4, 0};
  uint32_t image_size = 0;
  uint32_t headers_size = kFileAlignment;
  uint32_t checksum = 0;
  uint16_t subsystem = 2;  // windowed
  uint16_t library_flags = 0;
  uint32_t stack_heap_and_loader[5] = {};
  uint32_t directory_count = 16;
  Extent exports_and_imports[2] = {};
  Extent resources = {};
  Extent other_directories[13] = {};

  char section_name[8] = ".rsrc";
  uint32_t section_size = 0;
  uint32_t section_address = kSectionAddress;
  uint32_t section_file_size = 0;
  uint32_t section_file_offset = kFileAlignment;
  uint32_t relocations_and_lines[3] = {};
  uint32_t section_flags = 0x40000040;  // readable data
};

struct DirectoryHeader {
  uint32_t unused[3] = {};
  uint16_t named_count = 0;
  uint16_t numbered_count = 0;
};

struct DirectoryEntry {
  uint32_t name;
  uint32_t target;
};

struct DataEntry {
  Extent extent;
  uint32_t unused[2] = {};
};

uint32_t RoundUp(size_t size, uint32_t unit) { return static_cast<uint32_t>((size + unit - 1) / unit * unit); }

void WriteCountedText(std::u16string_view text, ByteWriter& out) {
  out.Write(static_cast<uint16_t>(text.size()));
  for (const char16_t unit : text) out.Write(unit);
}

// Entries are all named or all numbered, and sorted.
Bytes Directory(const std::vector<DirectoryEntry>& entries) {
  DirectoryHeader header;
  const bool named = !entries.empty() && (entries.front().name & kIndirect);
  (named ? header.named_count : header.numbered_count) = static_cast<uint16_t>(entries.size());
  ByteWriter out;
  out.Write(header);
  out.WriteArray(entries);
  return out.Take();
}

// Writes what is pointed to before what points to it. Only the root must come first, so room is kept for it.
class SectionWriter {
 public:
  SectionWriter() { out_.WriteZeros(sizeof(DirectoryHeader) + 2 * sizeof(DirectoryEntry)); }

  uint32_t AddName(std::u16string_view name) {
    ByteWriter text;
    WriteCountedText(name, text);
    return kIndirect | Add(text.bytes());
  }

  uint32_t AddDirectory(const std::vector<DirectoryEntry>& entries) { return kIndirect | Add(Directory(entries)); }

  // Gives the resource's directory of languages.
  uint32_t AddResource(ByteSpan bytes) {
    const DataEntry entry = {{kSectionAddress + Add(bytes), static_cast<uint32_t>(bytes.size())}};
    return AddDirectory({{kNeutralLanguage, Add(BytesOf(entry))}});
  }

  Bytes Finish(uint32_t strings, uint32_t data) {
    Bytes section = out_.Take();
    std::ranges::copy(Directory({{kStringType, strings}, {kDataType, data}}), section.begin());
    return section;
  }

 private:
  uint32_t Add(ByteSpan bytes) {
    const uint32_t offset = RoundUp(out_.size(), sizeof(uint32_t));
    out_.WriteZeros(offset - out_.size());
    out_.WriteBytes(bytes);
    return offset;
  }

  ByteWriter out_;
};

uint32_t AddStrings(const std::map<uint16_t, std::string>& strings, SectionWriter& section) {
  std::map<uint32_t, std::array<std::string, kStringsPerBlock>> blocks;
  for (const auto& [id, text] : strings) blocks[id / kStringsPerBlock + 1][id % kStringsPerBlock] = text;

  std::vector<DirectoryEntry> entries;
  for (const auto& [number, texts] : blocks) {
    ByteWriter block;
    for (const std::string& text : texts) WriteCountedText(platform::Utf8ToUtf16(text), block);
    entries.push_back({number, section.AddResource(block.bytes())});
  }
  return section.AddDirectory(entries);
}

uint32_t AddData(const std::map<std::string, std::string>& data, SectionWriter& section) {
  // Windows searches upper-cased names by halving.
  std::map<std::u16string, std::string_view> sorted;
  for (const auto& [name, bytes] : data) sorted[platform::UpperCase(platform::Utf8ToUtf16(name))] = bytes;

  std::vector<DirectoryEntry> entries;
  for (const auto& [name, bytes] : sorted)
    entries.push_back({section.AddName(name), section.AddResource(TextBytes(bytes))});
  return section.AddDirectory(entries);
}

}  // namespace

std::string BuildResourceModule(const Resources& resources) {
  SectionWriter writer;
  const uint32_t strings = AddStrings(resources.strings, writer);
  const uint32_t data = AddData(resources.data, writer);
  const Bytes section = writer.Finish(strings, data);

  Headers headers;
  headers.section_size = static_cast<uint32_t>(section.size());
  headers.section_file_size = RoundUp(section.size(), kFileAlignment);
  headers.resources = {kSectionAddress, headers.section_size};
  headers.image_size = kSectionAddress + RoundUp(section.size(), kPageSize);

  std::string file(AsText(BytesOf(headers)));
  file.resize(headers.section_file_offset);
  file += AsText(section);
  file.resize(headers.section_file_offset + headers.section_file_size);
  return file;
}

}  // namespace zrbond::standin
