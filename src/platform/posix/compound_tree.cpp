#include "platform/posix/compound_tree.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "platform/compound_file.h"
#include "platform/posix/compound_format.h"
#include "platform/return_if.h"
#include "platform/text.h"

namespace zrbond::platform::posix {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr uint16_t kLittleEndian = 0xFFFE;
constexpr uint16_t kLargeSectorShift = 12;  // of files with 4096-byte sectors

bool HasSignature(const File& file) {
  char start[kSignature.size()];
  return file.ReadAt(0, start, sizeof(start)) == kNoError && std::string_view(start, sizeof(start)) == kSignature;
}

// Each `id` in turn from `start` on, through `table`, `count` of them; each must be below `limit`.
Result FollowChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t count, uint64_t limit,
                   std::vector<uint32_t>* chain) {
  if (count > limit) return kStorageCorrupt;
  chain->clear();
  chain->reserve(count);
  for (uint32_t id = start; chain->size() < count; id = table[id]) {
    if (id >= limit || id >= table.size()) return kStorageCorrupt;
    chain->push_back(id);
  }
  return kOk;
}

// The whole of a chain that ends with its mark, as long as it stays within `limit` ids.
Result FollowWholeChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t limit,
                        std::vector<uint32_t>* chain) {
  chain->clear();
  for (uint32_t id = start; id != kEndOfChain; id = table[id]) {
    if (id >= limit || id >= table.size() || chain->size() >= limit) return kStorageCorrupt;
    chain->push_back(id);
  }
  return kOk;
}

}  // namespace

// What was read of a file when it was opened: its tables and directory. Streams are read from it when they are used.
class CompoundSource {
 public:
  // The entries refer to the directory as it was read, which stays with the source: a file of many elements is
  // opened without making anything for each of them.
  struct Entry {
    std::u16string_view name;
    uint8_t type = 0;
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
    uint32_t first_child = 0;  // of a storage, in `children_`
    uint32_t child_count = 0;
  };

  static Result Read(File file, std::shared_ptr<const CompoundSource>* source) {
    auto read = std::shared_ptr<CompoundSource>(new CompoundSource(std::move(file)));
    RETURN_IF_FAILED(read->ReadHeader());
    RETURN_IF_FAILED(read->ReadSectorTable());
    RETURN_IF_FAILED(read->ReadDirectory());
    RETURN_IF_FAILED(read->ReadMiniStream());
    *source = std::move(read);
    return kOk;
  }

  const Entry& entry(uint32_t index) const { return entries_[index]; }
  std::span<const uint32_t> children(const Entry& storage) const {
    return std::span(children_).subspan(storage.first_child, storage.child_count);
  }
  bool IsSmall(const Entry& entry) const { return entry.size < header_.mini_stream_cutoff; }

  // The sectors or mini sectors of a stream.
  Result StreamChain(const Entry& entry, std::vector<uint32_t>* chain) const {
    if (IsSmall(entry)) {
      const uint64_t limit = mini_stream_size_ / kMiniSectorSize;
      return FollowChain(mini_fat_, entry.start, CeilDiv(entry.size, kMiniSectorSize), limit, chain);
    }
    return FollowChain(fat_, entry.start, CeilDiv(entry.size, sector_size()), sector_count_, chain);
  }

  // The bytes must lie within the stream. Runs of sectors that follow each other in the file are read at once.
  Result ReadStream(bool is_small, const std::vector<uint32_t>& chain, uint64_t position, uint8_t* buffer,
                    size_t size) const {
    const uint64_t unit = is_small ? kMiniSectorSize : sector_size();
    while (size > 0) {
      const uint64_t index = position / unit;
      const uint64_t start = OffsetOf(is_small, chain[index]) + position % unit;
      uint64_t length = std::min<uint64_t>(size, unit - position % unit);
      for (uint64_t next = index + 1;
           length < size && next < chain.size() && OffsetOf(is_small, chain[next]) == start + length; ++next) {
        length = std::min<uint64_t>(size, length + unit);
      }
      if (file_.ReadAt(static_cast<int64_t>(start), buffer, length) != kNoError) return kStorageReadFault;
      buffer += length;
      position += length;
      size -= length;
    }
    return kOk;
  }

 private:
  explicit CompoundSource(File file) : file_(std::move(file)) {}

  uint64_t sector_size() const { return uint64_t{1} << header_.sector_shift; }
  uint64_t ids_per_sector() const { return sector_size() / sizeof(uint32_t); }

  uint64_t OffsetOf(bool is_small, uint32_t id) const {
    if (!is_small) return (uint64_t{id} + 1) * sector_size();
    const uint64_t position = uint64_t{id} * kMiniSectorSize;
    return OffsetOf(false, mini_stream_[position / sector_size()]) + position % sector_size();
  }

  // Reads these sectors one after the other into `bytes`, which has room for them all. Runs of sectors that follow
  // each other in the file are read at once.
  Result ReadSectors(const std::vector<uint32_t>& sectors, void* bytes) const {
    auto* const into = static_cast<uint8_t*>(bytes);
    for (size_t i = 0, run = 1; i < sectors.size(); i += run) {
      for (run = 1; i + run < sectors.size() && sectors[i + run] == sectors[i] + run;) ++run;
      if (file_.ReadAt(static_cast<int64_t>(OffsetOf(false, sectors[i])), into + i * sector_size(),
                       run * sector_size()) != kNoError) {
        return kStorageCorrupt;
      }
    }
    return kOk;
  }

  // The ids that these sectors hold.
  Result ReadIds(const std::vector<uint32_t>& sectors, std::vector<uint32_t>* ids) const {
    ids->resize(sectors.size() * ids_per_sector());
    return ReadSectors(sectors, ids->data());
  }

  Result ReadHeader() {
    int64_t file_size = 0;
    if (file_.ReadAt(0, &header_, sizeof(header_)) != kNoError || file_.Size(&file_size) != kNoError) {
      return kStorageCorrupt;
    }
    const bool known_sectors = (header_.major_version == 3 && header_.sector_shift == kSectorShift) ||
                               (header_.major_version == 4 && header_.sector_shift == kLargeSectorShift);
    if (header_.byte_order != kLittleEndian || !known_sectors || header_.mini_sector_shift != kMiniSectorShift ||
        header_.mini_stream_cutoff != kMiniStreamCutoff) {
      return kStorageCorrupt;
    }
    const auto size = static_cast<uint64_t>(file_size);
    sector_count_ = size > sector_size() ? CeilDiv(size - sector_size(), sector_size()) : 0;
    if (sector_count_ > kEndOfChain) return kStorageCorrupt;
    return kOk;
  }

  // The sectors of the table are listed in the header, and beyond that in a chain of their own.
  Result ReadSectorTable() {
    const uint64_t count = header_.fat_sectors;
    if (count > sector_count_) return kStorageCorrupt;
    std::vector<uint32_t> sectors(header_.difat, header_.difat + std::min<uint64_t>(count, kHeaderDifatCount));
    uint32_t next = header_.first_difat_sector;
    std::vector<uint32_t> difat(ids_per_sector());
    for (uint32_t i = 0; sectors.size() < count; ++i) {
      if (i >= header_.difat_sectors || next >= sector_count_ ||
          file_.ReadAt(static_cast<int64_t>(OffsetOf(false, next)), difat.data(), sector_size()) != kNoError) {
        return kStorageCorrupt;
      }
      const uint64_t taken = std::min<uint64_t>(count - sectors.size(), ids_per_sector() - 1);
      sectors.insert(sectors.end(), difat.begin(), difat.begin() + static_cast<ptrdiff_t>(taken));
      next = difat.back();
    }
    for (const uint32_t sector : sectors) {
      if (sector >= sector_count_) return kStorageCorrupt;
    }
    return ReadIds(sectors, &fat_);
  }

  Result ReadDirectory() {
    std::vector<uint32_t> sectors;
    RETURN_IF_FAILED(FollowWholeChain(fat_, header_.first_directory_sector, sector_count_, &sectors));
    const size_t count = sectors.size() * sector_size() / sizeof(DirectoryEntry);
    // Read over as it comes, without first being filled: a directory of many elements is large.
    directory_ = std::make_unique_for_overwrite<std::byte[]>(count * sizeof(DirectoryEntry));
    RETURN_IF_FAILED(ReadSectors(sectors, directory_.get()));
    const auto* const stored = std::launder(reinterpret_cast<const DirectoryEntry*>(directory_.get()));
    if (count == 0 || stored[0].type != kRootEntry) return kStorageCorrupt;

    entries_.resize(count);
    std::vector<bool> reached(count);
    reached[0] = true;
    std::vector<uint32_t> pending;
    for (std::vector<uint32_t> storages = {0}; !storages.empty();) {
      const uint32_t storage = storages.back();
      storages.pop_back();
      entries_[storage].first_child = static_cast<uint32_t>(children_.size());
      // The tree of the storage's elements, in no particular order.
      for (pending.assign(1, stored[storage].child); !pending.empty();) {
        const uint32_t index = pending.back();
        pending.pop_back();
        if (index == kNoEntry) continue;
        if (index >= count || reached[index]) return kStorageCorrupt;
        reached[index] = true;
        const DirectoryEntry& found = stored[index];
        if (found.type != kStorageEntry && found.type != kStreamEntry) return kStorageCorrupt;
        Keep(found, &entries_[index]);
        children_.push_back(index);
        if (found.type == kStorageEntry) storages.push_back(index);
        pending.push_back(found.left);
        pending.push_back(found.right);
      }
      entries_[storage].child_count = static_cast<uint32_t>(children_.size()) - entries_[storage].first_child;
    }
    Keep(stored[0], &entries_[0]);
    return kOk;
  }

  void Keep(const DirectoryEntry& stored, Entry* entry) const {
    const size_t length = std::min<size_t>(stored.name_size / sizeof(char16_t), std::size(stored.name));
    entry->name = FixedText(stored.name).substr(0, length);
    entry->type = stored.type;
    entry->start = stored.start;
    // Files of 512-byte sectors have room for sizes of 32 bits only; some writers leave other bits above them.
    entry->size = header_.major_version == 3 ? stored.size & 0xFFFFFFFF : stored.size;
  }

  Result ReadMiniStream() {
    const Entry& root = entries_[0];
    mini_stream_size_ = root.size;
    RETURN_IF_FAILED(FollowChain(fat_, root.start, CeilDiv(root.size, sector_size()), sector_count_, &mini_stream_));
    std::vector<uint32_t> sectors;
    if (header_.mini_fat_sectors == 0) return kOk;
    RETURN_IF_FAILED(
        FollowChain(fat_, header_.first_mini_fat_sector, header_.mini_fat_sectors, sector_count_, &sectors));
    return ReadIds(sectors, &mini_fat_);
  }

  File file_;
  FileHeader header_;
  uint64_t sector_count_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> mini_fat_;
  std::vector<uint32_t> mini_stream_;  // its sectors
  uint64_t mini_stream_size_ = 0;
  std::unique_ptr<std::byte[]> directory_;  // its entries, which those of `entries_` refer to
  std::vector<Entry> entries_;
  std::vector<uint32_t> children_;  // those of each storage together
};

namespace {

Result LoadChildren(CompoundElement& storage) {
  const CompoundSource& file = *storage.source->file;
  ElementList children;
  const std::span<const uint32_t> indexes = file.children(file.entry(storage.source->entry));
  children.Reserve(indexes.size());
  for (const uint32_t index : indexes) {
    const CompoundSource::Entry& entry = file.entry(index);
    auto child = std::make_shared<CompoundElement>(entry.type == kStorageEntry);
    StoredPlace& place = child->source.emplace(
        StoredPlace{.file = storage.source->file, .entry = index, .size = entry.size, .is_small = file.IsSmall(entry)});
    if (!child->is_storage) RETURN_IF_FAILED(file.StreamChain(entry, &place.chain));
    if (!children.Add(entry.name, child)) return kStorageCorrupt;
  }
  storage.children = std::move(children);
  return kOk;
}

Result LoadContent(CompoundElement& stream) {
  Bytes content(stream.Size());
  RETURN_IF_FAILED(stream.Read(0, content.data(), content.size()));
  stream.content = std::move(content);
  return kOk;
}

}  // namespace

namespace {

// As UpperCase does it to each unit of a text, without making a text for the many ASCII names.
char16_t UpperCaseUnit(char16_t unit) {
  constexpr char16_t kFirstNonAscii = 0x80;
  if (unit >= kFirstNonAscii) return UpperCase(std::u16string_view(&unit, 1)).front();
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

size_t ElementList::CaselessHash::operator()(std::u16string_view name) const {
  size_t hash = name.size();
  for (const char16_t unit : name) hash = hash * 31 + UpperCaseUnit(unit);
  return hash;
}

bool ElementList::CaselessEqual::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::ranges::equal(a, b,
                            [](char16_t x, char16_t y) { return x == y || UpperCaseUnit(x) == UpperCaseUnit(y); });
}

ElementList::Element ElementList::Find(std::u16string_view name) const {
  const auto found = elements_.find(name);
  return found == elements_.end() ? nullptr : found->second;
}

bool ElementList::Add(std::u16string_view name, const Element& element) {
  return elements_.try_emplace(std::u16string(name), element).second;
}

void ElementList::Remove(std::u16string_view name) {
  if (const auto found = elements_.find(name); found != elements_.end()) elements_.erase(found);
}

std::vector<std::pair<std::u16string, ElementList::Element>> ElementList::Ordered() const {
  std::vector<std::pair<std::u16string, Element>> ordered(elements_.begin(), elements_.end());
  std::ranges::sort(ordered, [](const auto& a, const auto& b) {
    const std::u16string_view x = a.first;
    const std::u16string_view y = b.first;
    if (x.size() != y.size()) return x.size() < y.size();
    const auto differs = std::ranges::mismatch(
        x, y, [](char16_t p, char16_t q) { return p == q || UpperCaseUnit(p) == UpperCaseUnit(q); });
    return differs.in1 != x.end() && UpperCaseUnit(*differs.in1) < UpperCaseUnit(*differs.in2);
  });
  return ordered;
}

Result CompoundElement::Load() {
  if (!source) return kOk;
  RETURN_IF_FAILED(is_storage ? LoadChildren(*this) : LoadContent(*this));
  source.reset();
  return kOk;
}

uint64_t CompoundElement::Size() const { return source && !is_storage ? source->size : content.size(); }

Result CompoundElement::Read(uint64_t position, void* buffer, size_t size) const {
  if (size == 0) return kOk;
  if (!source) {
    std::memcpy(buffer, &content[position], size);
    return kOk;
  }
  return source->file->ReadStream(source->is_small, source->chain, position, static_cast<uint8_t*>(buffer), size);
}

void CompoundElement::Revert() {
  is_reverted = true;
  source.reset();
  // Only an element that someone holds can be used again; the others go with the list. An open element holds the
  // storages above it.
  children.ForEach([](const ElementList::Element& child) {
    if (child.use_count() > 1) child->Revert();
  });
  children.Clear();
}

Result ReadCompoundTree(const File& file, std::shared_ptr<CompoundElement>* root) {
  if (!HasSignature(file)) return kStorageAlreadyExists;
  // A descriptor of its own, which stays with the elements that still lie in the file when it is replaced.
  File copy(fcntl(file.handle(), F_DUPFD_CLOEXEC, 0));
  if (!copy.is_open()) return kStorageTooManyOpenFiles;
  std::shared_ptr<const CompoundSource> source;
  RETURN_IF_FAILED(CompoundSource::Read(std::move(copy), &source));

  auto storage = std::make_shared<CompoundElement>(true);
  storage->source.emplace(StoredPlace{.file = std::move(source)});
  RETURN_IF_FAILED(storage->Load());
  *root = std::move(storage);
  return kOk;
}

}  // namespace zrbond::platform::posix
