/*
 * Translates between the pairs in memory and the file map of a profile. If the other side has
 * folders, each main folder, or the section's entry in its stead, heads a file index of its own
 * with its partners as the other entries. If it has none, all main folders share the primary file
 * index. Writing edits the map in place: it fills the indexes in use and then has MarkStaleFiles
 * strip the rest down to a head marked as unmapped. Reading must therefore tell such leftover
 * heads from mapped folders.
 */
#include "connectors/folders/stored_folder_pairs.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

using enum FolderSide;

// How the extra text of a head begins.
constexpr char kMappedMark[] = "1;";
constexpr char kUnmappedMark[] = "0;";

void ReadMainFolders(const CZRXProfile& profile, int32_t file_index, FolderPairs* pairs) {
  for (const FileMapEntry& entry : profile.GetFileEntries(file_index)) {
    // Leftover heads marked "0;" would otherwise return as mapped folders after a load. The
    // section's entry stands for no folder at all.
    if (entry.name == kSectionEntryName || entry.extra.starts_with(kUnmappedMark)) continue;
    const FolderKey main(entry.name);
    pairs->AddMain(main);
    // Must follow AddMain, since SetPrimaryMain ignores a folder that is not mapped. If several
    // entries carry a flag, the last one wins.
    if (entry.flags != 0) pairs->SetPrimaryMain(main);
  }
}

void ReadPair(const CZRXProfile& profile, int32_t file_index, bool main_has_folders, FolderPairs* pairs) {
  const FolderKey main = main_has_folders ? FolderKey(profile.GetFileEntry(file_index)->name) : SectionFolderKey();
  // The section's entry dates from a pairing in which the main side had no folders, so its
  // partners belong to no main folder now.
  if (main_has_folders && main == SectionFolderKey()) return;
  // No mark is checked here: an unmapped head has lost its partners, and without partners nothing
  // is added. A partner stored under two indexes ends up with the one read last.
  for (const FileMapEntry& entry : profile.GetOtherFileEntries(file_index)) {
    const FolderKey partner(entry.name);
    pairs->AddPartner(main, partner);
    if (entry.flags != 0) pairs->SetPrimaryPartner(partner);
  }
}

std::string KeyText(const FolderRecord& folder) { return std::string(UpToNul(folder.key.bytes())); }

// Reading takes any nonzero flags as primary, so other folders must be written with 0.
uint32_t PrimaryFlag(const FolderRecord& folder) { return folder.flags & kFolderPreferred ? kFileMapPrimary : 0; }

// Leaves the index one entry: that of the mapped folder's name, or else its first. It has several when it dates from a
// pairing with a connector without folders.
[[nodiscard]] Result MarkFileHead(CZRXProfile& profile, int32_t file_index,
                                  const std::optional<std::string>& mapped_name) {
  // Copies are needed, because RemoveFile below clears the index before the head is put back.
  const std::vector<FileMapEntry> entries = profile.GetFileEntries(file_index);
  if (entries.empty()) return kOk;
  // Without a mapped name the comparison with an empty optional is false for each entry, so the
  // first one becomes the head.
  const auto named = std::find_if(entries.begin(), entries.end(),
                                  [&](const FileMapEntry& entry) { return entry.name == mapped_name; });
  FileMapEntry head = named != entries.end() ? *named : entries.front();
  // The section's entry carries a bare "1" or "0", whereas a folder named Inbox carries "1;Inbox"
  // or "0;Inbox".
  if (head.name == kSectionEntryName) {
    head.extra = mapped_name ? '1' : '0';
    head.value |= kFolderPreferred;
  } else {
    head.extra = (mapped_name ? kMappedMark : kUnmappedMark) + head.name;
  }
  profile.RemoveFile(file_index);
  // An unmapped head is refused only when a damaged map has its name twice, and is then no loss.
  return profile.AddFileMapEntryAt(file_index, head) || !mapped_name ? kOk : E_FAIL;
}

[[nodiscard]] Result MarkStaleFiles(CZRXProfile& profile, const std::set<int32_t>& written) {
  for (const int32_t file_index : profile.GetFileIndexes()) {
    if (written.contains(file_index)) continue;
    // The partners go but the head stays, so the index remains known to the profile as unmapped.
    profile.RemoveOtherFile(file_index);
    RETURN_IF_FAILED(MarkFileHead(profile, file_index, std::nullopt));
  }
  return kOk;
}

[[nodiscard]] Result WriteMainFolder(CZRXProfile& profile, int32_t file_index, const FolderRecord& folder) {
  const std::string name = KeyText(folder);
  if (const std::optional<int32_t> earlier = profile.FindFileIndexByName(name)) {
    // WriteMainFolders emptied this index beforehand, so a name found in it was written by this
    // same save and needs no second entry.
    if (*earlier == file_index) return kOk;
    // The name sits under another index, perhaps from a pairing in which it had partners. That
    // index is cleared, head and partners alike, before the folder is added here.
    profile.RemoveOtherFile(*earlier);
    profile.RemoveFile(*earlier);
  }
  const FileMapEntry entry = {folder.name, name, kMappedMark + folder.name, PrimaryFlag(folder), folder.flags};
  return profile.AddFileMapEntryAt(file_index, entry) ? kOk : E_FAIL;
}

[[nodiscard]] Result WriteMainFolders(CZRXProfile& profile, const std::vector<FoundPair>& pairs) {
  const int32_t file_index = profile.GetPrimaryFileIndex();
  profile.RemoveFile(file_index);
  for (const FoundPair& pair : pairs) RETURN_IF_FAILED(WriteMainFolder(profile, file_index, pair.main.record));
  // The one index just filled is spared; heads under other indexes are kept as unmapped.
  return MarkStaleFiles(profile, {file_index});
}

// The section's entry has the profile's name as its key, which a host may have changed, so its name is tried as well.
std::optional<int32_t> FindSectionFile(const CZRXProfile& profile, const FolderRecord& section) {
  if (const std::optional<int32_t> by_key = profile.FindFileIndexByKey(section.name)) return by_key;
  if (const std::optional<int32_t> by_name = profile.FindFileIndexByName(kSectionEntryName)) return by_name;
  // The fixed index serves as a last resort, if the profile has no indexes or has a head there,
  // and if no partners hang on the primary index. Otherwise the empty answer makes FindOrAddFile
  // add an entry.
  const bool has_head = profile.GetFileIndexes().empty() || profile.GetFileEntry(kSectionFileIndex);
  if (has_head && !profile.GetOtherFileEntry(profile.GetPrimaryFileIndex())) return kSectionFileIndex;
  return std::nullopt;
}

std::optional<int32_t> FindOrAddFile(CZRXProfile& profile, const FolderRecord& main, bool main_has_folders) {
  const std::string name = KeyText(main);
  const std::optional<int32_t> found =
      main_has_folders ? profile.FindFileIndexByName(name) : FindSectionFile(profile, main);
  if (found) return found;
  int32_t added = 0;
  if (!profile.AddFileMapEntry(&added, {main.name, name, name, kFileMapPrimary, main.flags})) return std::nullopt;
  return added;
}

[[nodiscard]] Result WritePartner(CZRXProfile& profile, int32_t file_index, const FoundFolder& partner) {
  const std::string name = KeyText(partner.record);
  const FileMapEntry entry = {partner.path, name, name, PrimaryFlag(partner.record), partner.record.flags};
  // A refusal is met by removing the name from wherever it is held and trying once more. This
  // happens when a partner has moved from one main folder to another whose index is written first.
  if (profile.AddKeyToFile(file_index, entry)) return kOk;
  profile.RemoveKeyFromAllFiles(name);
  // What still holds the name is attached to an index that has lost its head.
  if (const std::optional<int32_t> orphan = profile.FindOtherFileIndexByName(name)) profile.RemoveOtherFile(*orphan);
  return profile.AddKeyToFile(file_index, entry) ? kOk : E_FAIL;
}

[[nodiscard]] Result WriteMainEntry(CZRXProfile& profile, const FoundPair& pair, bool main_has_folders,
                                    std::set<int32_t>* written) {
  const std::optional<int32_t> file_index = FindOrAddFile(profile, pair.main.record, main_has_folders);
  if (!file_index) return E_FAIL;
  // Recorded so that MarkStaleFiles does not strip the partners written below.
  written->insert(*file_index);
  // A single list could not tell the partners from their head.
  if (!main_has_folders || profile.map_mode == kFileMapSingleList) profile.SelectFileMap(kFileMapTwoLists);
  // Old partners go first, so that those unmapped since the last save do not linger beside the new
  // ones.
  profile.RemoveOtherFile(*file_index);
  for (const FoundFolder& partner : pair.partners) RETURN_IF_FAILED(WritePartner(profile, *file_index, partner));
  return MarkFileHead(profile, *file_index, KeyText(pair.main.record));
}

}  // namespace

void ReadFolderPairs(const CZRXProfile& profile, const FolderSides& sides, FolderPairs* pairs) {
  for (const int32_t file_index : profile.GetFileIndexes()) {
    if (sides.HasFolders(kOther)) {
      ReadPair(profile, file_index, sides.HasFolders(kMain), pairs);
    } else {
      ReadMainFolders(profile, file_index, pairs);
    }
  }
}

// A failure part way leaves the profile half edited, so the caller must not save it then;
// StoreMappings returns before its save.
Result WriteFolderPairs(const std::vector<FoundPair>& pairs, const FolderSides& sides, CZRXProfile* profile) {
  if (!sides.HasFolders(kOther)) return WriteMainFolders(*profile, pairs);
  std::set<int32_t> written;
  for (const FoundPair& pair : pairs)
    RETURN_IF_FAILED(WriteMainEntry(*profile, pair, sides.HasFolders(kMain), &written));
  // Comes last because `written` names all indexes in use only after the loop.
  return MarkStaleFiles(*profile, written);
}

}  // namespace zrbond
