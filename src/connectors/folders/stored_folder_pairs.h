// Folder pairs in the multi-file map of a profile, from which the translator engine reads them.
//
// Each mapped main folder heads a file index, and its partners are the other entries of that index. A head that is no
// longer mapped stays and is marked so, which gives the folder its index back when it is mapped again. Where the other
// side has no folders, all main folders are file entries of one index.
//
// An entry's key holds the folder's display name, and its name the folder's key up to the first NUL.
#pragma once

#include <vector>

#include "connectors/folders/folder_pairs.h"
#include "connectors/folders/folder_sides.h"
#include "runtime/profile/profile.h"
#include "zrbond/base.h"

namespace zrbond {

// The key of the one folder that stands for a main side without folders.
inline FolderKey SectionFolderKey() { return FolderKey(kSectionEntryName); }

// A pair whose folders have been looked up. The primary ones carry kFolderPreferred.
struct FoundPair {
  FoundFolder main;
  std::vector<FoundFolder> partners;
};

// Adds the stored pairs to `*pairs`.
void ReadFolderPairs(const CZRXProfile& profile, const FolderSides& sides, FolderPairs* pairs);

// Makes `pairs` the mapped ones of the profile. E_FAIL when its map refuses an entry; do not save the profile then.
[[nodiscard]] Result WriteFolderPairs(const std::vector<FoundPair>& pairs, const FolderSides& sides,
                                      CZRXProfile* profile);

}  // namespace zrbond
