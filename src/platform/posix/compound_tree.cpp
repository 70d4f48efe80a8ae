#include "platform/posix/compound_tree.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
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
  return file.ReadAt(0, start, sizeof(start)) == Error::kOk && std::string_view(start, sizeof(start)) == kSignature;
}

// Each `id` in turn from `start` on, through `table`, `count` of them; each must be below `limit`.
[[nodiscard]] Result FollowChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t count, uint64_t limit,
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
[[nodiscard]] Result FollowWholeChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t limit,
                                      std::vector<uint32_t>* chain) {
  chain->clear();
  for (uint32_t id = start; id != kEndOfChain; id = table[id]) {
    if (id >= limit || id >= table.size() || chain->size() >= limit) return kStorageCorrupt;
    chain->push_back(id);
  }
  return kOk;
}

}  // namespace

// What was read of a file's tables and directory when it was opened. It does not change once read, and is shared by
// every opening of the same unchanged file.
struct CompoundLayout {
  // The entries refer to the directory as it was read, which stays with the layout: a file of many elements is
  // opened without making anything for each of them.
  struct Entry {
    std::u16string_view name;
    uint8_t type = 0;
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
    uint32_t first_child = 0;  // of a storage, in `children`
    uint32_t child_count = 0;
  };

  uint64_t sector_size() const { return uint64_t{1} << header.sector_shift; }
  uint64_t ids_per_sector() const { return sector_size() / sizeof(uint32_t); }

  uint64_t OffsetOf(bool is_small, uint32_t id) const {
    if (!is_small) return (uint64_t{id} + 1) * sector_size();
    const uint64_t position = uint64_t{id} * kMiniSectorSize;
    return OffsetOf(false, mini_stream[position / sector_size()]) + position % sector_size();
  }

  bool IsSmall(const Entry& entry) const { return entry.size < header.mini_stream_cutoff; }

  // The sectors or mini sectors of a stream.
  [[nodiscard]] Result StreamChain(const Entry& entry, std::vector<uint32_t>* chain) const {
    if (IsSmall(entry)) {
      return FollowChain(mini_fat, entry.start, CeilDiv(entry.size, kMiniSectorSize),
                         mini_stream_size / kMiniSectorSize, chain);
    }
    return FollowChain(fat, entry.start, CeilDiv(entry.size, sector_size()), sector_count, chain);
  }

  // An element of a storage by its name.
  struct ChildName {
    uint32_t storage = 0;
    std::u16string_view name;
  };
  struct ChildNameHash {
    size_t operator()(const ChildName& child) const { return CaselessHash()(child.name) * 31 + child.storage; }
  };
  struct ChildNameEqual {
    bool operator()(const ChildName& a, const ChildName& b) const {
      return a.storage == b.storage && CaselessEqual()(a.name, b.name);
    }
  };

  FileHeader header;
  uint64_t sector_count = 0;
  std::vector<uint32_t> fat;
  std::vector<uint32_t> mini_fat;
  std::vector<uint32_t> mini_stream;  // its sectors
  uint64_t mini_stream_size = 0;
  std::unique_ptr<std::byte[]> directory;  // its entries, which those of `entries` refer to
  std::vector<Entry> entries;
  std::vector<uint32_t> children;  // those of each storage together
  std::unordered_map<ChildName, uint32_t, ChildNameHash, ChildNameEqual> child_index;
  // The storages whose list of elements is damaged: two of one name, or a stream whose sectors are not all there.
  std::vector<bool> is_damaged;
};

namespace {

// Reads and checks the layout of a file, all of it at once.
class LayoutReader {
 public:
  LayoutReader(const File& file, CompoundLayout* layout) : file_(file), layout_(*layout) {}

  [[nodiscard]] Result Read() {
    RETURN_IF_FAILED(ReadHeader());
    RETURN_IF_FAILED(ReadSectorTable());
    RETURN_IF_FAILED(ReadDirectory());
    RETURN_IF_FAILED(ReadMiniStream());
    CheckStorages();
    return kOk;
  }

 private:
  uint64_t sector_size() const { return layout_.sector_size(); }
  uint64_t ids_per_sector() const { return layout_.ids_per_sector(); }

  // Reads these sectors one after the other into `bytes`, which has room for them all. Runs of sectors that follow
  // each other in the file are read at once.
  [[nodiscard]] Result ReadSectors(const std::vector<uint32_t>& sectors, void* bytes) const {
    auto* const into = static_cast<uint8_t*>(bytes);
    for (size_t i = 0, run = 1; i < sectors.size(); i += run) {
      for (run = 1; i + run < sectors.size() && sectors[i + run] == sectors[i] + run;) ++run;
      if (file_.ReadAt(static_cast<int64_t>(layout_.OffsetOf(false, sectors[i])), into + i * sector_size(),
                       run * sector_size()) != Error::kOk) {
        return kStorageCorrupt;
      }
    }
    return kOk;
  }

  // The ids that these sectors hold.
  [[nodiscard]] Result ReadIds(const std::vector<uint32_t>& sectors, std::vector<uint32_t>* ids) const {
    ids->resize(sectors.size() * ids_per_sector());
    return ReadSectors(sectors, ids->data());
  }

  [[nodiscard]] Result ReadHeader() {
    FileHeader& header = layout_.header;
    int64_t file_size = 0;
    if (file_.ReadAt(0, &header, sizeof(header)) != Error::kOk || file_.Size(&file_size) != Error::kOk) {
      return kStorageCorrupt;
    }
    const bool known_sectors = (header.major_version == 3 && header.sector_shift == kSectorShift) ||
                               (header.major_version == 4 && header.sector_shift == kLargeSectorShift);
    if (header.byte_order != kLittleEndian || !known_sectors || header.mini_sector_shift != kMiniSectorShift ||
        header.mini_stream_cutoff != kMiniStreamCutoff) {
      return kStorageCorrupt;
    }
    const auto size = static_cast<uint64_t>(file_size);
    layout_.sector_count = size > sector_size() ? CeilDiv(size - sector_size(), sector_size()) : 0;
    if (layout_.sector_count > kEndOfChain) return kStorageCorrupt;
    return kOk;
  }

  // The sectors of the table are listed in the header, and beyond that in a chain of their own.
  [[nodiscard]] Result ReadSectorTable() {
    const FileHeader& header = layout_.header;
    const uint64_t sector_count = layout_.sector_count;
    const uint64_t count = header.fat_sectors;
    if (count > sector_count) return kStorageCorrupt;
    std::vector<uint32_t> sectors(header.difat, header.difat + std::min<uint64_t>(count, kHeaderDifatCount));
    uint32_t next = header.first_difat_sector;
    std::vector<uint32_t> difat(ids_per_sector());
    for (uint32_t i = 0; sectors.size() < count; ++i) {
      if (i >= header.difat_sectors || next >= sector_count ||
          file_.ReadAt(static_cast<int64_t>(layout_.OffsetOf(false, next)), difat.data(), sector_size()) !=
              Error::kOk) {
        return kStorageCorrupt;
      }
      const uint64_t taken = std::min<uint64_t>(count - sectors.size(), ids_per_sector() - 1);
      sectors.insert(sectors.end(), difat.begin(), difat.begin() + static_cast<ptrdiff_t>(taken));
      next = difat.back();
    }
    for (const uint32_t sector : sectors) {
      if (sector >= sector_count) return kStorageCorrupt;
    }
    return ReadIds(sectors, &layout_.fat);
  }

  [[nodiscard]] Result ReadDirectory() {
    std::vector<uint32_t> sectors;
    RETURN_IF_FAILED(
        FollowWholeChain(layout_.fat, layout_.header.first_directory_sector, layout_.sector_count, &sectors));
    const size_t count = sectors.size() * sector_size() / sizeof(DirectoryEntry);
    // Read over as it comes, without first being filled: a directory of many elements is large.
    layout_.directory = std::make_unique_for_overwrite<std::byte[]>(count * sizeof(DirectoryEntry));
    RETURN_IF_FAILED(ReadSectors(sectors, layout_.directory.get()));
    const auto* const stored = std::launder(reinterpret_cast<const DirectoryEntry*>(layout_.directory.get()));
    if (count == 0 || stored[0].type != kRootEntry) return kStorageCorrupt;

    std::vector<CompoundLayout::Entry>& entries = layout_.entries;
    std::vector<uint32_t>& children = layout_.children;
    entries.resize(count);
    std::vector<bool> reached(count);
    reached[0] = true;
    std::vector<uint32_t> pending;
    for (std::vector<uint32_t> storages = {0}; !storages.empty();) {
      const uint32_t storage = storages.back();
      storages.pop_back();
      entries[storage].first_child = static_cast<uint32_t>(children.size());
      // The tree of the storage's elements, in no particular order.
      for (pending.assign(1, stored[storage].child); !pending.empty();) {
        const uint32_t index = pending.back();
        pending.pop_back();
        if (index == kNoEntry) continue;
        if (index >= count || reached[index]) return kStorageCorrupt;
        reached[index] = true;
        const DirectoryEntry& found = stored[index];
        if (found.type != kStorageEntry && found.type != kStreamEntry) return kStorageCorrupt;
        Keep(found, &entries[index]);
        children.push_back(index);
        if (found.type == kStorageEntry) storages.push_back(index);
        pending.push_back(found.left);
        pending.push_back(found.right);
      }
      entries[storage].child_count = static_cast<uint32_t>(children.size()) - entries[storage].first_child;
    }
    Keep(stored[0], &entries[0]);
    return kOk;
  }

  void Keep(const DirectoryEntry& stored, CompoundLayout::Entry* entry) const {
    const size_t length = std::min<size_t>(stored.name_size / sizeof(char16_t), std::size(stored.name));
    entry->name = FixedText(stored.name).substr(0, length);
    entry->type = stored.type;
    entry->start = stored.start;
    // Files of 512-byte sectors have room for sizes of 32 bits only; some writers leave other bits above them.
    entry->size = layout_.header.major_version == 3 ? stored.size & 0xFFFFFFFF : stored.size;
  }

  [[nodiscard]] Result ReadMiniStream() {
    const CompoundLayout::Entry& root = layout_.entries[0];
    layout_.mini_stream_size = root.size;
    RETURN_IF_FAILED(FollowChain(layout_.fat, root.start, CeilDiv(root.size, sector_size()), layout_.sector_count,
                                 &layout_.mini_stream));
    std::vector<uint32_t> sectors;
    if (layout_.header.mini_fat_sectors == 0) return kOk;
    RETURN_IF_FAILED(FollowChain(layout_.fat, layout_.header.first_mini_fat_sector, layout_.header.mini_fat_sectors,
                                 layout_.sector_count, &sectors));
    return ReadIds(sectors, &layout_.mini_fat);
  }

  // Damage within a storage is reported when the storage is opened, as others of the file may still be used.
  void CheckStorages() {
    layout_.is_damaged.assign(layout_.entries.size(), false);
    layout_.child_index.reserve(layout_.children.size());
    std::vector<uint32_t> chain;
    for (uint32_t storage = 0; storage < layout_.entries.size(); ++storage) {
      const CompoundLayout::Entry& entry = layout_.entries[storage];
      if (storage != 0 && entry.type != kStorageEntry) continue;
      for (const uint32_t index : std::span(layout_.children).subspan(entry.first_child, entry.child_count)) {
        const CompoundLayout::Entry& child = layout_.entries[index];
        const bool is_whole = child.type == kStorageEntry || Succeeded(layout_.StreamChain(child, &chain));
        if (!is_whole || !layout_.child_index.try_emplace({storage, child.name}, index).second) {
          layout_.is_damaged[storage] = true;
        }
      }
    }
  }

  const File& file_;
  CompoundLayout& layout_;
};

// What tells one state of a file from another. Every commit writes a new file and renames it into place, so a file
// that is rewritten gets another inode; the times and the size catch other programs that write in place.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified = {};
  timespec changed = {};

  bool operator==(const FileIdentity& other) const {
    const auto same_time = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same_time(modified, other.modified) && same_time(changed, other.changed);
  }
};

bool IdentityOf(const File& file, FileIdentity* identity) {
  struct stat status;
  if (fstat(file.handle(), &status) != 0) return false;
  *identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  return true;
}

// The layouts of the few files opened last. A sync opens its status store again for each question it asks, and a
// large store's directory is far more than any one question reads.
//
// Each entry keeps its file open, through a new opening that claims nothing, so that its inode cannot be given to
// another file while the entry lasts: the identity then names one file only.
class LayoutCache {
 public:
  std::shared_ptr<const CompoundLayout> Find(const FileIdentity& identity) {
    const std::lock_guard lock(mutex_);
    const auto found = std::ranges::find(entries_, identity, &Entry::identity);
    if (found == entries_.end()) return nullptr;
    std::rotate(entries_.begin(), found, found + 1);  // the latest first
    return entries_.front().layout;
  }

  void Keep(const File& file, const FileIdentity& identity, std::shared_ptr<const CompoundLayout> layout) {
    File pin(open(("/proc/self/fd/" + std::to_string(file.handle())).c_str(), O_RDONLY | O_CLOEXEC));
    FileIdentity pinned;
    if (!pin.is_open() || !IdentityOf(pin, &pinned) || pinned != identity) return;
    const std::lock_guard lock(mutex_);
    if (std::ranges::find(entries_, identity, &Entry::identity) != entries_.end()) return;
    if (entries_.size() == kCapacity) entries_.pop_back();
    entries_.insert(entries_.begin(), Entry{identity, std::move(layout), std::move(pin)});
  }

 private:
  static constexpr size_t kCapacity = 4;

  struct Entry {
    FileIdentity identity;
    std::shared_ptr<const CompoundLayout> layout;
    File pin;
  };

  std::mutex mutex_;
  std::vector<Entry> entries_;
};

LayoutCache& Layouts() {
  static LayoutCache layouts;
  return layouts;
}

}  // namespace

// An opening of a file: the descriptor that its streams are read through, and the layout that was read of it.
class CompoundSource {
 public:
  using Entry = CompoundLayout::Entry;

  [[nodiscard]] static Result Read(File file, std::shared_ptr<const CompoundSource>* source) {
    FileIdentity identity;
    const bool is_known = IdentityOf(file, &identity);
    std::shared_ptr<const CompoundLayout> layout = is_known ? Layouts().Find(identity) : nullptr;
    if (!layout) {
      auto read = std::make_shared<CompoundLayout>();
      RETURN_IF_FAILED(LayoutReader(file, read.get()).Read());
      layout = std::move(read);
      if (is_known) Layouts().Keep(file, identity, layout);
    }
    *source = std::shared_ptr<CompoundSource>(new CompoundSource(std::move(file), std::move(layout)));
    return kOk;
  }

  const Entry& entry(uint32_t index) const { return layout_->entries[index]; }
  std::span<const uint32_t> children(const Entry& storage) const {
    return std::span(layout_->children).subspan(storage.first_child, storage.child_count);
  }
  bool IsSmall(const Entry& entry) const { return layout_->IsSmall(entry); }
  [[nodiscard]] Result StreamChain(const Entry& entry, std::vector<uint32_t>* chain) const {
    return layout_->StreamChain(entry, chain);
  }
  bool IsDamaged(uint32_t storage) const { return layout_->is_damaged[storage]; }
  // The entry of the element of that name in `storage`; kNoEntry when there is none.
  uint32_t FindChild(uint32_t storage, std::u16string_view name) const {
    const auto found = layout_->child_index.find({storage, name});
    return found == layout_->child_index.end() ? kNoEntry : found->second;
  }

  // The bytes must lie within the stream. Runs of sectors that follow each other in the file are read at once.
  [[nodiscard]] Result ReadStream(bool is_small, const std::vector<uint32_t>& chain, uint64_t position, uint8_t* buffer,
                                  size_t size) const {
    const uint64_t unit = is_small ? kMiniSectorSize : layout_->sector_size();
    while (size > 0) {
      const uint64_t index = position / unit;
      const uint64_t start = layout_->OffsetOf(is_small, chain[index]) + position % unit;
      uint64_t length = std::min<uint64_t>(size, unit - position % unit);
      for (uint64_t next = index + 1;
           length < size && next < chain.size() && layout_->OffsetOf(is_small, chain[next]) == start + length; ++next) {
        length = std::min<uint64_t>(size, length + unit);
      }
      if (file_.ReadAt(static_cast<int64_t>(start), buffer, length) != Error::kOk) return kStorageReadFault;
      buffer += length;
      position += length;
      size -= length;
    }
    return kOk;
  }

 private:
  CompoundSource(File file, std::shared_ptr<const CompoundLayout> layout)
      : file_(std::move(file)), layout_(std::move(layout)) {}

  File file_;
  std::shared_ptr<const CompoundLayout> layout_;
};

namespace {

[[nodiscard]] Result LoadChildren(CompoundElement& storage) {
  const StoredPlace& place = *storage.source;
  if (place.file->IsDamaged(place.entry)) return kStorageCorrupt;
  storage.children.SetStored(place.file, place.entry);
  return kOk;
}

[[nodiscard]] Result LoadContent(CompoundElement& stream) {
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

size_t CaselessHash::operator()(std::u16string_view name) const {
  size_t hash = name.size();
  for (const char16_t unit : name) hash = hash * 31 + UpperCaseUnit(unit);
  return hash;
}

bool CaselessEqual::operator()(std::u16string_view a, std::u16string_view b) const {
  return std::ranges::equal(a, b,
                            [](char16_t x, char16_t y) { return x == y || UpperCaseUnit(x) == UpperCaseUnit(y); });
}

ElementList::Element ElementList::Find(std::u16string_view name) const {
  if (const auto found = elements_.find(name); found != elements_.end()) return found->second;
  if (!stored_ || taken_.contains(name)) return nullptr;
  const uint32_t index = stored_->FindChild(stored_entry_, name);
  return index == kNoEntry ? nullptr : MakeStored(index);
}

ElementList::Element ElementList::MakeStored(uint32_t index) const {
  const CompoundSource::Entry& entry = stored_->entry(index);
  auto child = std::make_shared<CompoundElement>(entry.type == kStorageEntry);
  StoredPlace& place = child->source.emplace(
      StoredPlace{.file = stored_, .entry = index, .size = entry.size, .is_small = stored_->IsSmall(entry)});
  // The chains of the storage's streams were followed when the file was read; this one is whole.
  if (!child->is_storage && Failed(stored_->StreamChain(entry, &place.chain))) return nullptr;
  taken_.emplace(entry.name);
  elements_.try_emplace(std::u16string(entry.name), child);
  return child;
}

bool ElementList::Add(std::u16string_view name, const Element& element) {
  if (Find(name)) return false;
  return elements_.try_emplace(std::u16string(name), element).second;
}

void ElementList::Remove(std::u16string_view name) {
  if (const auto found = elements_.find(name); found != elements_.end()) elements_.erase(found);
  if (stored_) taken_.emplace(name);
}

void ElementList::Clear() {
  elements_.clear();
  taken_.clear();
  stored_.reset();
}

void ElementList::SetStored(std::shared_ptr<const CompoundSource> file, uint32_t entry) {
  stored_ = std::move(file);
  stored_entry_ = entry;
}

std::vector<std::pair<std::u16string, ElementList::Element>> ElementList::Ordered() const {
  if (stored_) {
    for (const uint32_t index : stored_->children(stored_->entry(stored_entry_))) {
      if (!taken_.contains(stored_->entry(index).name)) MakeStored(index);
    }
  }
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

[[nodiscard]] Result ReadCompoundTree(const File& file, std::shared_ptr<CompoundElement>* root) {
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
