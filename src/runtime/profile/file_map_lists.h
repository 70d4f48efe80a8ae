// The two linked lists behind a profile's multi-file map. Only this file links, unlinks and frees their nodes, and it
// keeps where each index and name sits, so that the map's operations cost the same for any number of entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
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

// The first node of an index, and the first node of a name.
const FileMapNode* FindFirstOfIndex(const CZRXProfile& profile, FileMapList list, int32_t file_index);
const FileMapNode* FindFirstNamed(const CZRXProfile& profile, FileMapList list, std::string_view name);

// Copies of all entries, in list order.
std::vector<IndexedFileMapEntry> ListFileMapEntries(const CZRXProfile& profile, FileMapList list);

// Adds each entry behind those of its index and returns how many were added. The first entry
// that is refused, for a negative index or for lack of memory, ends the adding.
int32_t InsertFileMapNodes(CZRXProfile& profile, FileMapList list, const std::vector<IndexedFileMapEntry>& entries);

// Frees the nodes that pass `test`, or all of them, and returns their number.
int32_t RemoveFileMapNodes(CZRXProfile& profile, FileMapList list, const FileMapNodeTest& test);
// The same for the nodes of one index; an empty `test` passes them all.
int32_t RemoveFileMapNodesOfIndex(CZRXProfile& profile, FileMapList list, int32_t file_index,
                                  const FileMapNodeTest& test = {});
int32_t ClearFileMapList(CZRXProfile& profile, FileMapList list);

// Going to a single list drops the second; coming from one, the second starts empty.
void SetFileMapMode(CZRXProfile& profile, uint32_t mode);

}  // namespace zrbond
