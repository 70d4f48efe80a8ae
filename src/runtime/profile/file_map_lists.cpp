#include "runtime/profile/file_map_lists.h"

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "runtime/errors/error_numbers.h"
#include "runtime/profile/profile.h"
#include "runtime/profile/profile_log.h"

namespace zrbond {
namespace {

using OwnedNode = std::unique_ptr<FileMapNode>;

bool HasSingleList(const CZRXProfile& profile) { return profile.map_mode == kFileMapSingleList; }

FileMapNode* Head(const CZRXProfile& profile, FileMapList list) {
  return list == FileMapList::kFirst ? profile.first_list : profile.second_list;
}

// The outside modules read either head, so those of a single list are kept equal.
void SetHead(CZRXProfile& profile, FileMapList list, FileMapNode* head) {
  if (list == FileMapList::kFirst || HasSingleList(profile)) profile.first_list = head;
  if (list == FileMapList::kSecond || HasSingleList(profile)) profile.second_list = head;
}

// Where each index and each name sits in one list, so that adding, finding and removing need not walk it.
class ListIndex {
 public:
  explicit ListIndex(FileMapNode* head) : head_(head) {
    // Made here rather than in the initializer list, where a compiler may plan to destroy the ones already made if a
    // later one throws, and then needs the destructors that the unions never run.
    std::construct_at(&runs_, &pool_);
    std::construct_at(&order_, &pool_);
    std::construct_at(&names_, &pool_);
    for (FileMapNode* node = head; node; node = node->next) Note(node);
  }
  ListIndex(const ListIndex&) = delete;
  ListIndex& operator=(const ListIndex&) = delete;
  // The tables are not torn down node by node: all their memory goes with the pool at once. Their elements own
  // nothing.
  ~ListIndex() {}  // NOLINT(modernize-use-equals-default): `= default` would be deleted for the unions

  FileMapNode* head() const { return head_; }

  const FileMapNode* FirstOf(int32_t file_index) const {
    const auto run = runs_.find(file_index);
    return run == runs_.end() ? nullptr : run->second.first;
  }

  // The first in list order: by index, then by arrival within the index.
  const FileMapNode* FirstNamed(std::string_view name) const {
    const auto [begin, end] = names_.equal_range(name);
    if (begin == end) return nullptr;
    if (std::next(begin) == end) return begin->second;
    const FileMapNode* lowest = begin->second;
    for (auto each = begin; each != end; ++each) {
      if (each->second->file_index < lowest->file_index) lowest = each->second;
    }
    for (const FileMapNode* node = FirstOf(lowest->file_index); node; node = node->next) {
      const auto is_node = [node](const auto& named) { return named.second == node; };
      if (std::any_of(begin, end, is_node)) return node;
    }
    return nullptr;
  }

  // Links the node behind every node whose index is not greater.
  void Insert(FileMapNode* node) {
    const int32_t file_index = node->file_index;
    if (const auto run = runs_.find(file_index); run != runs_.end()) {
      Link(run->second.last, node);
      run->second.last = node;
    } else {
      const Order::iterator place = PlaceOf(file_index);
      Link(place == order_.begin() ? nullptr : runs_.at(*std::prev(place)).last, node);
      runs_.emplace(file_index, Run{node, node, order_.emplace_hint(place, file_index)});
    }
    names_.emplace(node->name.view(), node);
  }

  // Frees the nodes of the index that pass `test` (all when it is empty), and returns their number.
  int32_t RemoveOfIndex(int32_t file_index, const FileMapNodeTest& test) {
    const auto run = runs_.find(file_index);
    if (run == runs_.end()) return 0;
    const Order::iterator place = run->second.place;
    FileMapNode* before = place == order_.begin() ? nullptr : runs_.at(*std::prev(place)).last;
    FileMapNode** link = before ? &before->next : &head_;
    FileMapNode* const end = run->second.last->next;
    Run kept;
    int32_t removed = 0;
    while (*link != end) {
      if (!test || test(**link)) {
        const OwnedNode node(*link);
        *link = node->next;
        Forget(node.get());
        ++removed;
      } else {
        if (!kept.first) kept.first = *link;
        kept.last = *link;
        link = &(*link)->next;
      }
    }
    if (kept.first) {
      run->second.first = kept.first;
      run->second.last = kept.last;
    } else {
      runs_.erase(run);
      order_.erase(place);
    }
    return removed;
  }

 private:
  using Order = std::pmr::set<int32_t>;

  struct Run {
    FileMapNode* first = nullptr;
    FileMapNode* last = nullptr;
    Order::iterator place;  // of the index in `order_`
  };

  void Link(FileMapNode* before, FileMapNode* node) {
    FileMapNode** link = before ? &before->next : &head_;
    node->next = *link;
    *link = node;
  }

  // Where a new index goes in `order_`. Indexes mostly come at the end, or just behind the one before them.
  Order::iterator PlaceOf(int32_t file_index) {
    if (order_.empty() || *order_.rbegin() < file_index) return order_.end();
    if (file_index > std::numeric_limits<int32_t>::min()) {
      if (const auto before = runs_.find(file_index - 1); before != runs_.end()) return std::next(before->second.place);
    }
    return order_.upper_bound(file_index);
  }

  // Nodes come in list order, so that each goes behind the last of its index.
  void Note(FileMapNode* node) {
    if (const auto run = runs_.find(node->file_index); run != runs_.end()) {
      run->second.last = node;
    } else {
      runs_.emplace(node->file_index, Run{node, node, order_.emplace_hint(order_.end(), node->file_index)});
    }
    names_.emplace(node->name.view(), node);
  }

  void Forget(const FileMapNode* node) {
    const auto [begin, end] = names_.equal_range(node->name.view());
    const auto named = std::find_if(begin, end, [node](const auto& each) { return each.second == node; });
    if (named != end) names_.erase(named);
  }

  FileMapNode* head_;
  // Their nodes come from a pool of the index's own, which keeps them close together and frees them at once. Each
  // table sits in a union of its own so that its destructor is never run.
  std::pmr::unsynchronized_pool_resource pool_;
  union {
    std::pmr::unordered_map<int32_t, Run> runs_;  // the first and the last node of each index
  };
  union {
    Order order_;  // the indexes of `runs_`
  };
  union {
    std::pmr::unordered_multimap<std::string_view, FileMapNode*> names_;  // views of the nodes' own names
  };
};

// The indexes of the maps that this module has changed, by profile. The profile's layout is shared with the outside
// modules and has no room for them. An index is dropped when the map becomes empty, as it does when the profile is
// destroyed; one whose heads no longer match the profile's is rebuilt. Only read, an unknown map is walked.
class MapIndexes {
 public:
  struct Entry {
    uint32_t mode = 0;
    std::unique_ptr<ListIndex> lists[2];
  };

  // Null once the module's static objects are gone (a profile may outlive them): the lists are then walked. The
  // indexes go with the module, so that unloading it leaves nothing behind.
  static MapIndexes* Instance() {
    static MapIndexes indexes;
    return indexes_gone ? nullptr : &indexes;
  }

  ~MapIndexes() { indexes_gone = true; }

  // The index of a list for a change; made from the list when it is missing or out of date.
  ListIndex& ForChange(const CZRXProfile& profile, FileMapList list) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[&profile];
    if (!IsCurrent(profile, entry)) Rebuild(profile, &entry);
    return *entry.lists[Slot(profile, list)];
  }

  // Null when this module has no current index of the map.
  const ListIndex* ForReading(const CZRXProfile& profile, FileMapList list) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(&profile);
    if (found == entries_.end() || !IsCurrent(profile, found->second)) return nullptr;
    return found->second.lists[Slot(profile, list)].get();
  }

  // After a change made by walking the list itself.
  void Refresh(const CZRXProfile& profile, FileMapList list) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(&profile);
    if (found == entries_.end()) return;
    if (found->second.mode != profile.map_mode) {
      entries_.erase(found);
    } else {
      found->second.lists[Slot(profile, list)] = std::make_unique<ListIndex>(Head(profile, list));
    }
  }

  void Drop(const CZRXProfile& profile) {
    const std::lock_guard lock(mutex_);
    entries_.erase(&profile);
  }

 private:
  static size_t Slot(const CZRXProfile& profile, FileMapList list) {
    return HasSingleList(profile) || list == FileMapList::kFirst ? 0 : 1;
  }

  static bool IsCurrent(const CZRXProfile& profile, const Entry& entry) {
    if (!entry.lists[0] || entry.mode != profile.map_mode || entry.lists[0]->head() != profile.first_list) return false;
    return HasSingleList(profile) || (entry.lists[1] && entry.lists[1]->head() == profile.second_list);
  }

  static void Rebuild(const CZRXProfile& profile, Entry* entry) {
    entry->mode = profile.map_mode;
    entry->lists[0] = std::make_unique<ListIndex>(profile.first_list);
    entry->lists[1] = HasSingleList(profile) ? nullptr : std::make_unique<ListIndex>(profile.second_list);
  }

  static inline bool indexes_gone = false;  // outlives the indexes themselves: a plain flag has no destructor
  std::mutex mutex_;
  std::unordered_map<const CZRXProfile*, Entry> entries_;
};

// The index of a list for a change: the module's own, or one made for this change alone when that is gone.
ListIndex& IndexForChange(CZRXProfile& profile, FileMapList list, std::optional<ListIndex>& scratch) {
  if (MapIndexes* indexes = MapIndexes::Instance()) return indexes->ForChange(profile, list);
  return scratch.emplace(Head(profile, list));
}

const ListIndex* IndexForReading(const CZRXProfile& profile, FileMapList list) {
  MapIndexes* indexes = MapIndexes::Instance();
  return indexes ? indexes->ForReading(profile, list) : nullptr;
}

void DropIndex(const CZRXProfile& profile) {
  if (MapIndexes* indexes = MapIndexes::Instance()) indexes->Drop(profile);
}

// Ends a change: the heads follow the index, and an empty map keeps no index.
void Settle(CZRXProfile& profile, FileMapList list, const ListIndex& index) {
  SetHead(profile, list, index.head());
  if (!profile.first_list && !profile.second_list) DropIndex(profile);
}

OwnedNode MakeNode(const IndexedFileMapEntry& source) {
  if (source.file_index < 0) return nullptr;
  OwnedNode node(new (std::nothrow) FileMapNode);
  if (!node) {
    kProfileLog.Error(NumberOf(RuntimeError::kOutOfMemory), NumberOf(RuntimeError::kOutOfMemory));
    return nullptr;
  }
  node->file_index = source.file_index;
  node->key.Assign(source.entry.key.c_str());
  node->name.Assign(source.entry.name.c_str());
  node->extra.Assign(source.entry.extra.c_str());
  node->flags = source.entry.flags;
  node->value = source.entry.value;
  return node;
}

std::list<OwnedNode> MakeSortedNodes(const std::vector<IndexedFileMapEntry>& entries) {
  std::list<OwnedNode> nodes;
  for (const IndexedFileMapEntry& entry : entries) {
    OwnedNode node = MakeNode(entry);
    if (!node) break;
    nodes.push_back(std::move(node));
  }
  const auto by_index = [](const OwnedNode& a, const OwnedNode& b) { return a->file_index < b->file_index; };
  if (!std::is_sorted(nodes.begin(), nodes.end(), by_index)) nodes.sort(by_index);  // stable
  return nodes;
}

}  // namespace

FileMapEntry EntryOf(const FileMapNode& node) {
  return {node.key.c_str(), node.name.c_str(), node.extra.c_str(), node.flags, node.value};
}

const FileMapNode* FindFileMapNode(const CZRXProfile& profile, FileMapList list, const FileMapNodeTest& test) {
  const FileMapNode* node = Head(profile, list);
  while (node && !test(*node)) node = node->next;
  return node;
}

const FileMapNode* FindFirstOfIndex(const CZRXProfile& profile, FileMapList list, int32_t file_index) {
  if (const ListIndex* index = IndexForReading(profile, list)) return index->FirstOf(file_index);
  return FindFileMapNode(profile, list,
                         [file_index](const FileMapNode& node) { return node.file_index == file_index; });
}

const FileMapNode* FindFirstNamed(const CZRXProfile& profile, FileMapList list, std::string_view name) {
  if (const ListIndex* index = IndexForReading(profile, list)) return index->FirstNamed(name);
  return FindFileMapNode(profile, list, [name](const FileMapNode& node) { return node.name.view() == name; });
}

std::vector<IndexedFileMapEntry> ListFileMapEntries(const CZRXProfile& profile, FileMapList list) {
  std::vector<IndexedFileMapEntry> entries;
  for (const FileMapNode* node = Head(profile, list); node; node = node->next) {
    entries.push_back({node->file_index, EntryOf(*node)});
  }
  return entries;
}

int32_t InsertFileMapNodes(CZRXProfile& profile, FileMapList list, const std::vector<IndexedFileMapEntry>& entries) {
  std::list<OwnedNode> nodes = MakeSortedNodes(entries);
  if (nodes.empty()) return 0;
  std::optional<ListIndex> scratch;
  ListIndex& index = IndexForChange(profile, list, scratch);
  for (OwnedNode& node : nodes) index.Insert(node.release());
  Settle(profile, list, index);
  return static_cast<int32_t>(nodes.size());
}

int32_t RemoveFileMapNodes(CZRXProfile& profile, FileMapList list, const FileMapNodeTest& test) {
  int32_t removed = 0;
  FileMapNode* head = Head(profile, list);
  for (FileMapNode** link = &head; *link;) {
    if (test(**link)) {
      const OwnedNode node(*link);
      *link = node->next;
      ++removed;
    } else {
      link = &(*link)->next;
    }
  }
  SetHead(profile, list, head);
  // The walk costs as much as making the list's index anew.
  if (profile.first_list || profile.second_list) {
    if (MapIndexes* indexes = MapIndexes::Instance()) indexes->Refresh(profile, list);
  } else {
    DropIndex(profile);
  }
  return removed;
}

int32_t RemoveFileMapNodesOfIndex(CZRXProfile& profile, FileMapList list, int32_t file_index,
                                  const FileMapNodeTest& test) {
  if (!Head(profile, list)) return 0;
  std::optional<ListIndex> scratch;
  ListIndex& index = IndexForChange(profile, list, scratch);
  const int32_t removed = index.RemoveOfIndex(file_index, test);
  Settle(profile, list, index);
  return removed;
}

int32_t ClearFileMapList(CZRXProfile& profile, FileMapList list) {
  return RemoveFileMapNodes(profile, list, [](const FileMapNode&) { return true; });
}

void SetFileMapMode(CZRXProfile& profile, uint32_t mode) {
  if (HasSingleList(profile)) profile.second_list = nullptr;
  profile.map_mode = kFileMapTwoLists;
  if (mode == kFileMapSingleList) {
    ClearFileMapList(profile, FileMapList::kSecond);
    profile.second_list = profile.first_list;
  }
  profile.map_mode = mode;
}

}  // namespace zrbond
