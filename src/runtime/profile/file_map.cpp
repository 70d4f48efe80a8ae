// The operations of CZRXProfile on its multi-file map.
#include <algorithm>

#include "platform/text.h"
#include "runtime/profile/file_map_lists.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

using enum FileMapList;

FileMapNodeTest HasName(std::string_view name) {
  return [name = UpToNul(name)](const FileMapNode& node) { return node.name.view() == name; };
}

FileMapNodeTest BelongsToAFile(const CZRXProfile& profile) {
  return [indexes = profile.GetFileIndexes()](const FileMapNode& node) {
    return std::binary_search(indexes.begin(), indexes.end(), +node.file_index);
  };
}

FileMapNodeTest Both(FileMapNodeTest first, FileMapNodeTest second) {
  return [first = std::move(first), second = std::move(second)](const FileMapNode& node) {
    return first(node) && second(node);
  };
}

std::optional<int32_t> IndexOf(const FileMapNode* node) {
  if (!node) return std::nullopt;
  return +node->file_index;
}

std::optional<FileMapEntry> CopyOf(const FileMapNode* node) {
  if (!node) return std::nullopt;
  return EntryOf(*node);
}

std::vector<FileMapEntry> EntriesOfIndex(const CZRXProfile& profile, FileMapList list, int32_t file_index) {
  std::vector<FileMapEntry> entries;
  const FileMapNode* node = FindFirstOfIndex(profile, list, file_index);
  for (; node && node->file_index == file_index; node = node->next) entries.push_back(EntryOf(*node));
  return entries;
}

bool AddUnlessNameIsTaken(CZRXProfile& profile, FileMapList list, int32_t file_index, const FileMapEntry& entry) {
  if (FindFirstNamed(profile, list, UpToNul(entry.name))) return false;
  return InsertFileMapNodes(profile, list, {{file_index, entry}}) == 1;
}

}  // namespace

void CZRXProfile::SelectFileMap(uint32_t mode) {
  SetFileMapMode(*this, mode);
  if (!first_list) {
    const FileMapEntry section = {
        .key = profile_name.c_str(), .name = std::string(kSectionEntryName), .extra = "0", .flags = kFileMapPrimary};
    InsertFileMapNodes(*this, kFirst, {{kSectionFileIndex, section}});
  }
  for (FileMapNode* node = first_list; node; node = node->next) {
    node->is_section_file = node->file_index == kSectionFileIndex;
  }
}

bool CZRXProfile::AddFileMapEntry(int32_t* file_index, const FileMapEntry& entry) {
  const auto new_index = static_cast<int32_t>(next_file_index);
  if (!AddFileMapEntryAt(new_index, entry)) return false;
  *file_index = new_index;
  return true;
}

bool CZRXProfile::AddFileMapEntryAt(int32_t file_index, const FileMapEntry& entry) {
  if (!AddUnlessNameIsTaken(*this, kFirst, file_index, entry)) return false;
  next_file_index = std::max(+next_file_index, static_cast<uint32_t>(file_index) + 1);
  return true;
}

bool CZRXProfile::AddKeyToFile(int32_t file_index, const FileMapEntry& entry) {
  if (!FindFirstOfIndex(*this, kFirst, file_index)) return false;
  return AddUnlessNameIsTaken(*this, kSecond, file_index, entry);
}

std::vector<int32_t> CZRXProfile::GetFileIndexes() const {
  std::vector<int32_t> indexes;
  for (const FileMapNode* node = first_list; node; node = node->next) {
    if (indexes.empty() || indexes.back() != node->file_index) indexes.push_back(+node->file_index);
  }
  return indexes;
}

std::optional<FileMapEntry> CZRXProfile::GetFileEntry(int32_t file_index) const {
  return CopyOf(FindFirstOfIndex(*this, kFirst, file_index));
}

std::optional<FileMapEntry> CZRXProfile::GetOtherFileEntry(int32_t file_index) const {
  const FileMapNode* node = FindFirstOfIndex(*this, kSecond, file_index);
  while (node && node->file_index == file_index && node->flags == 0) node = node->next;
  return node && node->file_index == file_index ? CopyOf(node) : std::nullopt;
}

std::vector<FileMapEntry> CZRXProfile::GetFileEntries(int32_t file_index) const {
  return EntriesOfIndex(*this, kFirst, file_index);
}

std::vector<FileMapEntry> CZRXProfile::GetOtherFileEntries(int32_t file_index) const {
  return EntriesOfIndex(*this, kSecond, file_index);
}

std::optional<int32_t> CZRXProfile::FindFileIndexByKey(std::string_view key) const {
  return IndexOf(FindFileMapNode(*this, kFirst, [key = UpToNul(key)](const FileMapNode& node) {
    const bool is_skipped = node.next && platform::EqualsIgnoreCase(node.name.view(), kSectionEntryName);
    return !is_skipped && node.key.view() == key;
  }));
}

std::optional<int32_t> CZRXProfile::FindFileIndexByName(std::string_view name) const {
  return IndexOf(FindFirstNamed(*this, kFirst, UpToNul(name)));
}

std::optional<int32_t> CZRXProfile::FindOtherFileIndexByName(std::string_view name) const {
  return IndexOf(FindFirstNamed(*this, kSecond, UpToNul(name)));
}

int32_t CZRXProfile::GetPrimaryFileIndex() const {
  const auto is_primary = [](const FileMapNode& node) { return (node.flags & kFileMapPrimary) != 0; };
  return IndexOf(FindFileMapNode(*this, kFirst, is_primary)).value_or(kSectionFileIndex);
}

int32_t CZRXProfile::RemoveFile(int32_t file_index) { return RemoveFileMapNodesOfIndex(*this, kFirst, file_index); }

int32_t CZRXProfile::RemoveOtherFile(int32_t file_index) {
  return RemoveFileMapNodesOfIndex(*this, kSecond, file_index);
}

int32_t CZRXProfile::RemoveFileKey(int32_t file_index, std::string_view name) {
  if (!FindFirstOfIndex(*this, kFirst, file_index)) return 0;
  return RemoveFileMapNodesOfIndex(*this, kSecond, file_index, HasName(name));
}

int32_t CZRXProfile::RemoveKeyFromAllFiles(std::string_view name) {
  return RemoveFileMapNodes(*this, kSecond, Both(HasName(name), BelongsToAFile(*this)));
}

int32_t CZRXProfile::RemoveAllOtherFiles() { return RemoveFileMapNodes(*this, kSecond, BelongsToAFile(*this)); }

int32_t CZRXProfile::FreeFileMap() {
  const int32_t others = ClearFileMapList(*this, kSecond);
  return others + ClearFileMapList(*this, kFirst);
}

void CZRXProfile::ResetFileMap(bool full) {
  if (!full) {
    RemoveAllOtherFiles();
    return;
  }
  FreeFileMap();
  SetFileMapMode(*this, kFileMapTwoLists);
  next_file_index = kFirstFileIndex;
}

}  // namespace zrbond
