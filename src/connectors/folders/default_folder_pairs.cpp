#include "connectors/folders/default_folder_pairs.h"

#include <algorithm>
#include <vector>

#include "connectors/folders/stored_folder_pairs.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

using enum FolderSide;
using Folders = std::vector<FolderRecord>;

template <typename Test>
const FolderRecord* FirstThat(const Folders& folders, Test test) {
  const auto found = std::find_if(folders.begin(), folders.end(), test);
  return found == folders.end() ? nullptr : &*found;
}

const FolderRecord* FirstPreferred(const Folders& folders) {
  return FirstThat(folders, [](const FolderRecord& folder) { return (folder.flags & kFolderPreferred) != 0; });
}

const FolderKey& PreferredOrFirst(const Folders& folders) {
  const FolderRecord* preferred = FirstPreferred(folders);
  return preferred ? preferred->key : folders.front().key;
}

// For the only side that has folders: the preferred folder at any depth, or else the first at the top level.
[[nodiscard]] Result ChooseFolder(FolderSides& sides, FolderSide side, FolderKey* key) {
  Folders folders;
  RETURN_IF_FAILED(sides.ListAllFolders(side, &folders));
  if (const FolderRecord* preferred = FirstPreferred(folders)) {
    *key = preferred->key;
    return kOk;
  }
  RETURN_IF_FAILED(sides.ListTopFolders(side, &folders));
  *key = folders.front().key;
  return kOk;
}

void PairSpecialFolders(const Folders& mains, const Folders& others, uint32_t kind, FolderPairs* pairs) {
  const FolderRecord* main =
      FirstThat(mains, [&](const FolderRecord& folder) { return (folder.flags & kind) && !pairs->Find(folder.key); });
  const FolderRecord* other = FirstThat(
      others, [&](const FolderRecord& folder) { return (folder.flags & kind) && !pairs->IsPartner(folder.key); });
  if (main && other) pairs->AddPartner(main->key, other->key);
}

[[nodiscard]] Result PairBothSides(FolderSides& sides, FolderPairs* pairs) {
  Folders mains;
  Folders others;
  RETURN_IF_FAILED(sides.ListAllFolders(kMain, &mains));
  RETURN_IF_FAILED(sides.ListAllFolders(kOther, &others));
  for (const uint32_t kind : kFolderSpecialKinds) PairSpecialFolders(mains, others, kind, pairs);
  if (pairs->all().empty()) pairs->AddPartner(PreferredOrFirst(mains), PreferredOrFirst(others));
  return kOk;
}

}  // namespace

Result AddDefaultFolderPairs(FolderSides& sides, FolderPairs* pairs) {
  if (sides.HasFolders(kMain) && sides.HasFolders(kOther)) return PairBothSides(sides, pairs);
  FolderKey key;
  if (sides.HasFolders(kMain)) {
    RETURN_IF_FAILED(ChooseFolder(sides, kMain, &key));
    pairs->AddMain(key);
    pairs->SetPrimaryMain(key);
  } else {
    RETURN_IF_FAILED(ChooseFolder(sides, kOther, &key));
    pairs->AddPartner(SectionFolderKey(), key);
  }
  return kOk;
}

}  // namespace zrbond
