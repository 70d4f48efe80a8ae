// Loading and saving a folder map.
#include <algorithm>
#include <utility>

#include "connectors/folders/folder_map.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"
#include "runtime/profile/profile.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

using enum FolderSide;

bool IsPrimary(const FoundFolder& folder) { return (folder.record.flags & kFolderPreferred) != 0; }

}  // namespace

Result CFolderMapImpl::Save(int32_t* saved) {
  return Guarded([&] {
    if (!saved) return SE_E_NULL_POINTER;
    *saved = 0;
    RETURN_IF_FAILED(CheckActive(SE_E_FOLDER_MAPPING_INACTIVE));
    if (!IsComplete()) return SE_E_FOLDER_MAPPING_INACTIVE;
    // Unmodified pairs count as saved without the profile being opened. On any failure `saved`
    // stays 0.
    if (pairs_.modified()) RETURN_IF_FAILED(StoreMappings());
    *saved = 1;
    return kOk;
  });
}

Result CFolderMapImpl::LoadMappings() {
  CZRXProfile profile(profile_path_);
  RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section_))));
  ReadFolderPairs(profile, sides_, &pairs_);
  // Reading adds pairs through the same calls as editing, which sets the modified mark. Without
  // this reset a freshly loaded map would be written back by the next Save.
  pairs_.MarkStored();
  return kOk;
}

Result CFolderMapImpl::CollectMainRecords(std::vector<FoundPair>* found) {
  // CollectPair may change a pair's primary partner during this loop. That alters an index inside
  // the pair and not the list, so the iteration stays valid.
  for (const Pair& pair : pairs_.all()) RETURN_IF_FAILED(CollectPair(pair, found));
  // An empty result is a failure here, so StoreMappings can use `found.back()` without a check.
  return found->empty() ? SE_E_FOLDER_MAPPING_INACTIVE : kOk;
}

// Adds nothing when the main folder is gone.
Result CFolderMapImpl::CollectPair(const Pair& pair, std::vector<FoundPair>* found) {
  std::vector<FoundFolder> main;
  RETURN_IF_FAILED(AppendMainRecord(pair, &main));
  if (main.empty()) return kOk;

  std::vector<FoundFolder> partners;
  RETURN_IF_FAILED(CollectPartnerRecords(pair, &partners));
  // The primary partner may be gone while others remain. With partners A, B and C and B primary
  // but gone, A gets the flag in the record and becomes primary in `pairs_` too, so that memory
  // and profile agree. If no partner is left, the whole save fails rather than store a main folder
  // without any.
  if (HasFolders(kOther) && std::none_of(partners.begin(), partners.end(), IsPrimary)) {
    if (partners.empty()) return SE_E_FOLDER_MAPPING_INACTIVE;
    partners.front().record.flags |= kFolderPreferred;
    pairs_.SetPrimaryPartner(partners.front().record.key);
  }
  found->push_back({std::move(main.front()), std::move(partners)});
  return kOk;
}

// What a host shows in place of a file name.
void CFolderMapImpl::SetMappingSummary(const FoundPair& last, CZRXProfile* profile) const {
  // Without main folders there is one pair, under the section key, so its partners are counted
  // instead. Three give "3 Folder(s) Mapped", while a single folder is shown by its path or name.
  const size_t count = HasFolders(kMain) ? pairs_.all().size() : pairs_.all().front().partners.size();
  const std::string& only_folder = HasFolders(kMain) ? last.main.path : last.partners.back().record.name;
  const std::string summary = count > 1 ? StringPrintf("%d Folder(s) Mapped", static_cast<int>(count)) : only_folder;
  (HasFolders(kOther) ? profile->partner_file_name : profile->main_file_name).Assign(summary);
}

Result CFolderMapImpl::StoreMappings() {
  RETURN_IF_FAILED(load_result_);
  std::vector<FoundPair> found;
  // The connectors are asked before the profile is touched, so a folder that cannot be read leaves
  // the stored map as it was.
  RETURN_IF_FAILED(CollectMainRecords(&found));

  CZRXProfile profile(profile_path_);
  // The current contents are loaded first because WriteFolderPairs edits the existing file map
  // instead of building a new one.
  RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section_))));
  RETURN_IF_FAILED(WriteFolderPairs(found, sides_, &profile));
  SetMappingSummary(found.back(), &profile);
  profile.MarkChanged(kChangedFolderMap);
  RETURN_IF_FAILED(ResultFromProfileError(profile.Save(profile.GetCurrentProfileNumber())));
  // Only a completed save clears the modified mark; after a failure the next Save tries again.
  pairs_.MarkStored();
  return kOk;
}

}  // namespace zrbond
