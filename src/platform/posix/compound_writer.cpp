// Lays a tree of elements out as a compound file of 512-byte sectors, in one pass over its elements and bytes.
//
// Every stream and every sector table lies in one run of sectors, so that each chain is a plain count. The elements of
// a storage are linked from the greatest down, each to the next smaller one: every reader finds them by the format's
// order, and one that adds them to a sorted list as it meets them does so at the list's head each time.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/bytes.h"
#include "platform/compound_file.h"
#include "platform/posix/compound_format.h"
#include "platform/posix/compound_tree.h"
#include "platform/return_if.h"

namespace zrbond::platform::posix {
namespace {

struct Placed {
  CompoundElement* element;
  DirectoryEntry entry;
};

// Names have been checked to fit, with their NUL.
void SetName(std::u16string_view name, DirectoryEntry* entry) {
  SetFixedText(entry->name, name);
  entry->name_size = static_cast<uint16_t>((FixedText(entry->name).size() + 1) * sizeof(char16_t));
}

// The elements in the order of their entries: the root, then each storage's elements together, smallest first.
[[nodiscard]] Result ListEntries(CompoundElement& root, std::vector<Placed>* entries) {
  entries->push_back({&root, {.type = kRootEntry}});
  SetName(kRootName, &entries->back().entry);
  for (size_t parent = 0; parent < entries->size(); ++parent) {
    CompoundElement& element = *(*entries)[parent].element;
    if (!element.is_storage) continue;
    RETURN_IF_FAILED(element.Load());
    const auto first = static_cast<uint32_t>(entries->size());
    for (const auto& [name, child] : element.children.Ordered()) {
      Placed placed{child.get(), {.type = child->is_storage ? kStorageEntry : kStreamEntry}};
      SetName(name, &placed.entry);
      const auto index = static_cast<uint32_t>(entries->size());
      if (index > first) placed.entry.left = index - 1;
      entries->push_back(placed);
    }
    if (entries->size() > first) (*entries)[parent].entry.child = static_cast<uint32_t>(entries->size() - 1);
  }
  return kOk;
}

bool IsMiniStream(const DirectoryEntry& entry) { return entry.type == kStreamEntry && entry.size < kMiniStreamCutoff; }

// Where everything goes, in sectors after the header.
struct Layout {
  uint32_t directory_sectors = 0;
  uint32_t mini_fat_start = 0;
  uint32_t mini_fat_sectors = 0;
  uint32_t mini_stream_start = 0;
  uint32_t mini_stream_sectors = 0;
  uint32_t mini_sectors = 0;
  uint32_t big_sectors = 0;  // of the streams outside the mini stream
  uint32_t fat_start = 0;
  uint32_t fat_sectors = 0;
  uint32_t difat_start = 0;
  uint32_t difat_sectors = 0;

  uint32_t total() const { return difat_start + difat_sectors; }
};

// Gives each stream its place; kStorageDiskFull when the file would outgrow the format.
[[nodiscard]] Result PlaceStreams(std::vector<Placed>& entries, Layout* layout) {
  constexpr uint64_t kMaxSectors = 0xFFFFFFF0;
  uint64_t mini_sectors = 0;
  uint64_t big_sectors = 0;
  for (Placed& placed : entries) {
    DirectoryEntry& entry = placed.entry;
    if (entry.type != kStreamEntry) continue;
    entry.size = placed.element->Size();
    if (entry.size == 0) continue;
    uint64_t& count = IsMiniStream(entry) ? mini_sectors : big_sectors;
    if (count > kMaxSectors) return kStorageDiskFull;
    entry.start = static_cast<uint32_t>(count);  // for now counted within its kind
    count += CeilDiv(entry.size, IsMiniStream(entry) ? kMiniSectorSize : kSectorSize);
  }
  const uint64_t directory_sectors = CeilDiv(entries.size(), kEntriesPerSector);
  const uint64_t mini_fat_sectors = CeilDiv(mini_sectors, kIdsPerSector);
  const uint64_t mini_stream_sectors = CeilDiv(mini_sectors * kMiniSectorSize, kSectorSize);
  const uint64_t data = directory_sectors + mini_fat_sectors + mini_stream_sectors + big_sectors;
  if (data > kMaxSectors) return kStorageDiskFull;

  // The sector table covers its own sectors and those of the extended table too.
  uint64_t fat_sectors = 0;
  uint64_t difat_sectors = 0;
  for (uint64_t covered = 0; covered != data + fat_sectors + difat_sectors;) {
    covered = data + fat_sectors + difat_sectors;
    fat_sectors = CeilDiv(covered, kIdsPerSector);
    difat_sectors = fat_sectors > kHeaderDifatCount ? CeilDiv(fat_sectors - kHeaderDifatCount, kIdsPerDifatSector) : 0;
  }
  if (data + fat_sectors + difat_sectors > kMaxSectors) return kStorageDiskFull;

  layout->directory_sectors = static_cast<uint32_t>(directory_sectors);
  layout->mini_fat_start = layout->directory_sectors;
  layout->mini_fat_sectors = static_cast<uint32_t>(mini_fat_sectors);
  layout->mini_stream_start = layout->mini_fat_start + layout->mini_fat_sectors;
  layout->mini_stream_sectors = static_cast<uint32_t>(mini_stream_sectors);
  layout->mini_sectors = static_cast<uint32_t>(mini_sectors);
  layout->big_sectors = static_cast<uint32_t>(big_sectors);
  layout->fat_start = layout->mini_stream_start + layout->mini_stream_sectors + layout->big_sectors;
  layout->fat_sectors = static_cast<uint32_t>(fat_sectors);
  layout->difat_start = layout->fat_start + layout->fat_sectors;
  layout->difat_sectors = static_cast<uint32_t>(difat_sectors);

  const uint32_t big_start = layout->mini_stream_start + layout->mini_stream_sectors;
  for (Placed& placed : entries) {
    DirectoryEntry& entry = placed.entry;
    if (entry.type == kStreamEntry && entry.size > 0 && !IsMiniStream(entry)) entry.start += big_start;
  }
  DirectoryEntry& root = entries.front().entry;
  root.size = uint64_t{layout->mini_sectors} * kMiniSectorSize;
  root.start = layout->mini_sectors > 0 ? layout->mini_stream_start : kEndOfChain;
  return kOk;
}

// Writes into a file image that is all zeros, whose sector table starts as all free.
class Image {
 public:
  explicit Image(uint32_t sectors) : bytes_((uint64_t{sectors} + 1) * kSectorSize) {}

  uint8_t* Sector(uint32_t sector) { return bytes_.data() + (uint64_t{sector} + 1) * kSectorSize; }
  void SetId(uint32_t table_start, uint32_t index, uint32_t id) {
    std::memcpy(Sector(table_start + index / kIdsPerSector) + index % kIdsPerSector * sizeof(id), &id, sizeof(id));
  }
  // Links `count` sectors from `start` on, in a table that starts at `table_start`.
  void Chain(uint32_t table_start, uint32_t start, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) SetId(table_start, start + i, i + 1 < count ? start + i + 1 : kEndOfChain);
  }
  // Marks every entry of `count` sectors of a table as free.
  void Free(uint32_t start, uint32_t count) {
    static_assert(kFreeSector == 0xFFFFFFFF);
    std::fill_n(Sector(start), uint64_t{count} * kSectorSize, 0xFF);
  }
  Bytes& bytes() { return bytes_; }

 private:
  Bytes bytes_;
};

void WriteSectorTables(const std::vector<Placed>& entries, const Layout& layout, Image& image) {
  image.Free(layout.fat_start, layout.fat_sectors);
  image.Chain(layout.fat_start, 0, layout.directory_sectors);
  image.Chain(layout.fat_start, layout.mini_fat_start, layout.mini_fat_sectors);
  image.Chain(layout.fat_start, layout.mini_stream_start, layout.mini_stream_sectors);
  image.Free(layout.mini_fat_start, layout.mini_fat_sectors);
  for (const Placed& placed : entries) {
    const DirectoryEntry& entry = placed.entry;
    if (entry.type != kStreamEntry || entry.size == 0) continue;
    if (IsMiniStream(entry)) {
      image.Chain(layout.mini_fat_start, entry.start, static_cast<uint32_t>(CeilDiv(entry.size, kMiniSectorSize)));
    } else {
      image.Chain(layout.fat_start, entry.start, static_cast<uint32_t>(CeilDiv(entry.size, kSectorSize)));
    }
  }
  for (uint32_t i = 0; i < layout.fat_sectors; ++i) image.SetId(layout.fat_start, layout.fat_start + i, kFatSectorMark);
  for (uint32_t i = 0; i < layout.difat_sectors; ++i) {
    image.SetId(layout.fat_start, layout.difat_start + i, kDifatSectorMark);
  }
}

void WriteHeader(const Layout& layout, Image& image) {
  FileHeader header;
  header.fat_sectors = layout.fat_sectors;
  header.first_directory_sector = 0;
  if (layout.mini_fat_sectors > 0) {
    header.first_mini_fat_sector = layout.mini_fat_start;
    header.mini_fat_sectors = layout.mini_fat_sectors;
  }
  if (layout.difat_sectors > 0) {
    header.first_difat_sector = layout.difat_start;
    header.difat_sectors = layout.difat_sectors;
  }
  std::fill(std::begin(header.difat), std::end(header.difat), kFreeSector);
  image.Free(layout.difat_start, layout.difat_sectors);
  for (uint32_t i = 0; i < layout.fat_sectors; ++i) {
    const uint32_t fat_sector = layout.fat_start + i;
    if (i < kHeaderDifatCount) {
      header.difat[i] = fat_sector;
      continue;
    }
    const uint32_t difat_index = (i - kHeaderDifatCount) / kIdsPerDifatSector;
    image.SetId(layout.difat_start + difat_index, (i - kHeaderDifatCount) % kIdsPerDifatSector, fat_sector);
  }
  for (uint32_t i = 0; i < layout.difat_sectors; ++i) {
    image.SetId(layout.difat_start + i, kIdsPerDifatSector,
                i + 1 < layout.difat_sectors ? layout.difat_start + i + 1 : kEndOfChain);
  }
  std::memcpy(image.bytes().data(), &header, sizeof(header));
}

void WriteDirectory(const std::vector<Placed>& entries, uint32_t sectors, Image& image) {
  const DirectoryEntry unused;
  for (uint32_t index = 0; index < sectors * kEntriesPerSector; ++index) {
    const DirectoryEntry& entry = index < entries.size() ? entries[index].entry : unused;
    std::memcpy(image.Sector(index / kEntriesPerSector) + index % kEntriesPerSector * sizeof(entry), &entry,
                sizeof(entry));
  }
}

// A stream's bytes, which may still lie in the old file, in one run from `target` on.
[[nodiscard]] Result WriteContent(const CompoundElement& stream, uint8_t* target) {
  constexpr size_t kChunkSize = 64 * 1024;
  for (uint64_t position = 0; position < stream.Size(); position += kChunkSize) {
    const size_t size = std::min<uint64_t>(kChunkSize, stream.Size() - position);
    RETURN_IF_FAILED(stream.Read(position, target + position, size));
  }
  return kOk;
}

[[nodiscard]] Result WriteStreams(const std::vector<Placed>& entries, const Layout& layout, Image& image) {
  for (const Placed& placed : entries) {
    const DirectoryEntry& entry = placed.entry;
    if (entry.type != kStreamEntry || entry.size == 0) continue;
    uint8_t* const target = IsMiniStream(entry)
                                ? image.Sector(layout.mini_stream_start) + uint64_t{entry.start} * kMiniSectorSize
                                : image.Sector(entry.start);
    RETURN_IF_FAILED(WriteContent(*placed.element, target));
  }
  return kOk;
}

}  // namespace

[[nodiscard]] Result WriteCompoundTree(CompoundElement& root, const std::function<Result(ByteSpan)>& store) {
  std::vector<Placed> entries;
  RETURN_IF_FAILED(ListEntries(root, &entries));
  Layout layout;
  RETURN_IF_FAILED(PlaceStreams(entries, &layout));
  Image image(layout.total());
  WriteSectorTables(entries, layout, image);
  WriteHeader(layout, image);
  WriteDirectory(entries, layout.directory_sectors, image);
  RETURN_IF_FAILED(WriteStreams(entries, layout, image));
  return store(image.bytes());
}

}  // namespace zrbond::platform::posix
