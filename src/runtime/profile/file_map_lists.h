// The two linked lists behind a profile's multi-file map. Only this file links, unlinks and frees their nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/profile/file_map.h"

namespace zrbond {

class CZRXProfile;

// In a map of a single list both name that list.
enum class FileMapList { kFirst, kSecond };

struct IndexedFileMapEntry {
  int32_t file_index = 0;
  FileMapEntry entry;
};

using FileMapNodeTest = std::function<bool(const FileMapNode&)>;

FileMapEntry EntryOf(const FileMapNode& node);

// The first node that passes `test`, or null.
const FileMapNode* FindFileMapNode(const CZRXProfile& profile, FileMapList list, const FileMapNodeTest& test);

// Copies of all entries, in list order.
std::vector<IndexedFileMapEntry> ListFileMapEntries(const CZRXProfile& profile, FileMapList list);

// Adds each entry behind those of its index, in one walk of the list, and returns how many were added. The first entry
// that is refused, for a negative index or for lack of memory, ends the adding.
int32_t InsertFileMapNodes(CZRXProfile& profile, FileMapList list, const std::vector<IndexedFileMapEntry>& entries);

// Frees the nodes that pass `test`, or all of them, and returns their number.
int32_t RemoveFileMapNodes(CZRXProfile& profile, FileMapList list, const FileMapNodeTest& test);
int32_t ClearFileMapList(CZRXProfile& profile, FileMapList list);

// Going to a single list drops the second; coming from one, the second starts empty.
void SetFileMapMode(CZRXProfile& profile, uint32_t mode);

}  // namespace zrbond
