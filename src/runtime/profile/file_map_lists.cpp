#include "runtime/profile/file_map_lists.h"

#include <algorithm>
#include <list>
#include <memory>
#include <new>

#include "runtime/error_numbers.h"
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

OwnedNode MakeNode(const IndexedFileMapEntry& source) {
  if (source.file_index < 0) return nullptr;
  OwnedNode node(new (std::nothrow) FileMapNode);
  if (!node) {
    kProfileLog.Error(kRuntimeOutOfMemory, kRuntimeOutOfMemory);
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

std::vector<IndexedFileMapEntry> ListFileMapEntries(const CZRXProfile& profile, FileMapList list) {
  std::vector<IndexedFileMapEntry> entries;
  for (const FileMapNode* node = Head(profile, list); node; node = node->next) {
    entries.push_back({node->file_index, EntryOf(*node)});
  }
  return entries;
}

int32_t InsertFileMapNodes(CZRXProfile& profile, FileMapList list, const std::vector<IndexedFileMapEntry>& entries) {
  std::list<OwnedNode> nodes = MakeSortedNodes(entries);
  FileMapNode* head = Head(profile, list);
  FileMapNode** link = &head;
  for (OwnedNode& node : nodes) {
    while (*link && (*link)->file_index <= node->file_index) link = &(*link)->next;
    node->next = *link;
    *link = node.release();
  }
  SetHead(profile, list, head);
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
