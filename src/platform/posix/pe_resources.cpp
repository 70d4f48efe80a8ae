#include "platform/posix/pe_resources.h"

#include "platform/text.h"

namespace zrbond::platform::posix {
namespace {

constexpr uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr uint32_t kPeSignature = 0x4550;   // "PE"
constexpr uint16_t kMagic32 = 0x10B;
constexpr uint16_t kMagic64 = 0x20B;
constexpr size_t kDirectoryCountOffset32 = 92;
constexpr size_t kDirectoryCountOffset64 = 108;
constexpr uint32_t kResourceDirectoryIndex = 2;
// In an entry's name: a text, not a number. In its target: a further directory, not data.
constexpr uint32_t kIndirect = 0x80000000;

struct DosHeader {
  uint16_t signature;
  uint16_t unused[29];
  uint32_t pe_offset;
};

struct PeHeader {
  uint32_t signature;
  uint16_t machine;
  uint16_t section_count;
  uint32_t unused[3];
  uint16_t optional_header_size;
  uint16_t characteristics;
};

// A data directory of the image, and also the start of a resource's data entry.
struct Extent {
  uint32_t address;
  uint32_t size;
};

struct DirectoryHeader {
  uint32_t unused[3];
  uint16_t named_count;
  uint16_t numbered_count;
};

struct DirectoryEntry {
  uint32_t name;
  uint32_t target;
};

template <typename T>
std::optional<T> ReadAt(ByteReader& reader, uint64_t offset) {
  return reader.Seek(offset) ? reader.Read<T>() : std::nullopt;
}

// 0 when the image has no resources.
std::optional<uint32_t> ResourceAddress(ByteSpan optional_header) {
  ByteReader reader(optional_header);
  const auto magic = reader.Read<uint16_t>();
  if (magic != kMagic32 && magic != kMagic64) return std::nullopt;
  const auto count = ReadAt<uint32_t>(reader, magic == kMagic32 ? kDirectoryCountOffset32 : kDirectoryCountOffset64);
  if (count.value_or(0) <= kResourceDirectoryIndex) return 0;
  return ReadAt<Extent>(reader, reader.position() + kResourceDirectoryIndex * sizeof(Extent))
      .value_or(Extent())
      .address;
}

bool HasName(ByteSpan tree, DirectoryEntry entry, const PeResources::Name& name) {
  const auto* const text = std::get_if<std::u16string>(&name);
  if (!text) return entry.name == std::get<uint16_t>(name);
  if (!(entry.name & kIndirect)) return false;
  ByteReader reader(tree);
  if (ReadAt<uint16_t>(reader, entry.name & ~kIndirect) != text->size()) return false;
  const auto stored = reader.ReadArray<char16_t>(std::ssize(*text));
  return stored && EqualsIgnoreCase(std::u16string_view(stored->data(), stored->size()), *text);
}

// The target of the entry of that name in the directory that `target` leads to, or without a name of its first entry.
std::optional<uint32_t> Descend(ByteSpan tree, std::optional<uint32_t> target,
                                const std::optional<PeResources::Name>& name) {
  if (!target || !(*target & kIndirect)) return std::nullopt;
  ByteReader reader(tree);
  const auto header = ReadAt<DirectoryHeader>(reader, *target & ~kIndirect);
  if (!header) return std::nullopt;
  for (int remaining = header->named_count + header->numbered_count; remaining > 0; --remaining) {
    const auto entry = reader.Read<DirectoryEntry>();
    if (!entry) break;
    if (!name || HasName(tree, *entry, *name)) return entry->target;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PeResources> PeResources::Parse(ByteSpan file) {
  ByteReader reader(file);
  const auto dos = reader.Read<DosHeader>();
  if (!dos || dos->signature != kDosSignature) return std::nullopt;
  const auto pe = ReadAt<PeHeader>(reader, dos->pe_offset);
  if (!pe || pe->signature != kPeSignature) return std::nullopt;
  const auto optional_header = reader.Take(pe->optional_header_size);
  if (!optional_header) return std::nullopt;
  const auto address = ResourceAddress(*optional_header);
  auto sections = reader.ReadArray<SectionHeader>(pe->section_count);
  if (!address || !sections) return std::nullopt;

  PeResources resources;
  resources.file_ = file;
  resources.sections_ = *std::move(sections);
  resources.directory_address_ = *address;
  return resources;
}

std::optional<ByteSpan> PeResources::Find(uint16_t type, const Name& name) const {
  if (directory_address_ == 0) return std::nullopt;
  const ByteSpan tree = BytesAt(directory_address_);
  const auto names = Descend(tree, kIndirect, type);
  const auto languages = Descend(tree, names, name);
  const auto data_entry = Descend(tree, languages, std::nullopt);
  if (!data_entry) return std::nullopt;
  ByteReader reader(tree);
  const auto data = ReadAt<Extent>(reader, *data_entry);
  return data ? ByteReader(BytesAt(data->address)).Take(data->size) : std::nullopt;
}

ByteSpan PeResources::BytesAt(uint32_t address) const {
  for (const SectionHeader& section : sections_) {
    const uint32_t offset = address - section.address;
    if (address < section.address || offset >= section.file_size) continue;
    ByteReader reader(file_);
    return reader.Seek(uint64_t{section.file_offset} + offset) ? reader.TakeUpTo(section.file_size - offset)
                                                               : ByteSpan();
  }
  return {};
}

}  // namespace zrbond::platform::posix
