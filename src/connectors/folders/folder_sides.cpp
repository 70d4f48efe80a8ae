/*
 * Answers questions about the folders of both connectors, over sessions that are opened when first
 * needed. Each question passes through GetAccessor, which opens what is missing and turns the weak
 * link into an owner for the length of the call. A single folder is sought in the cached top level
 * first, then by number from the connector, and last in a tree of all folders that is walked once
 * and kept. The owner must call EndSessions while the session manager still exists; it drops the
 * trees and the links, but the cached top levels stay.
 */
#include "connectors/folders/folder_sides.h"

#include <set>
#include <utility>

#include "connectors/sessions/session_manager.h"
#include "platform/return_if.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

// Puts the folder's children on the stack so that the first comes off first.
[[nodiscard]] Result PushChildren(const CFolderAccessor& accessor, const FolderRecord& folder,
                                  std::vector<FolderRecord>* stack) {
  if (!(folder.flags & kFolderHasSubFolders)) return kOk;
  std::vector<FolderRecord> children;
  const Result listed = accessor.WhatFolders(&folder, &children, kListChildFolders);
  // A folder that cannot be opened counts as one without children, so it does not end the whole
  // walk.
  if (listed == SE_E_FOLDER_NOT_SELECTABLE) return kOk;
  RETURN_IF_FAILED(listed);
  // Children A, B, C go on as C, B, A, so A is popped next and its own children come before B.
  stack->insert(stack->end(), children.rbegin(), children.rend());
  return kOk;
}

}  // namespace

// An accessor that has expired lost its session to somebody else's EndSession.
void FolderSides::EndSessions() {
  for (Side& side : sides_) {
    side.tree.reset();
    // The exchange empties the link, so a second call finds it expired and does not end the
    // session twice.
    if (!std::exchange(side.accessor, {}).expired()) {
      IgnoreFailure(sessions_.EndSession(&side.connector.clsid, kRoleFolders), "the folders are given up either way");
    }
  }
}

bool FolderSides::IsUsable(const FolderRecord& folder) const {
  // The comparison is by value even where the two integer types differ in sign.
  return !(folder.flags & kFolderNotMappable) && std::cmp_equal(folder.section_type, section_.type);
}

Result FolderSides::ListTopFolders(FolderSide side, std::vector<FolderRecord>* folders) {
  RETURN_IF_FAILED(LoadCandidates(side));
  *folders = Of(side).candidates;
  return kOk;
}

Result FolderSides::ListAllFolders(FolderSide side, std::vector<FolderRecord>* folders) {
  std::shared_ptr<const CFolderAccessor> accessor;
  RETURN_IF_FAILED(GetAccessor(side, &accessor));
  return accessor->WhatFolders(nullptr, folders, kListAllFolders);
}

Result FolderSides::FindFolderRecord(FolderSide side, const FolderKey& key, FoundFolder* found) {
  RETURN_IF_FAILED(LoadCandidates(side));
  // A top-level folder is answered from the cache without asking the connector about it.
  if (const auto place = Of(side).candidate_places.find(key); place != Of(side).candidate_places.end()) {
    found->record = Of(side).candidates[place->second];
  } else {
    std::shared_ptr<const CFolderAccessor> accessor;
    RETURN_IF_FAILED(GetAccessor(side, &accessor));
    const Result asked = accessor->WhatFolder(key.Number(), &found->record);
    // The connector has no answer for this number, so the key is looked for in the tree. That
    // search fills in the full path itself, which is why it returns before the name is used as the
    // path below.
    if (asked == SE_E_CONNECTOR_NO_DATA) return LocateInTree(side, *accessor, key, found);
    RETURN_IF_FAILED(asked);
  }
  found->path = found->record.name;
  return kOk;
}

Result FolderSides::CollectDescendants(FolderSide side, const FolderRecord& folder, std::vector<FolderKey>* keys) {
  std::shared_ptr<const CFolderAccessor> accessor;
  RETURN_IF_FAILED(GetAccessor(side, &accessor));
  std::set<FolderKey, FolderKeyLess> seen = {folder.key};  // a connector may list a folder below itself
  std::vector<FolderRecord> stack;
  RETURN_IF_FAILED(PushChildren(*accessor, folder, &stack));
  while (!stack.empty()) {
    // Taken off the stack by value, since PushChildren may reallocate the stack while it still
    // reads this folder.
    const FolderRecord next = std::move(stack.back());
    stack.pop_back();
    // A key seen before is skipped with its children, which ends cycles and lists a folder reached
    // twice only once.
    if (!seen.insert(next.key).second) continue;
    // An unusable folder is left out, but the folders below it are still visited and may be
    // usable.
    if (IsUsable(next)) keys->push_back(next.key);
    RETURN_IF_FAILED(PushChildren(*accessor, next, &stack));
  }
  return kOk;
}

Result FolderSides::OpenAccessor(Side& side) {
  if (!side.connector.has_folders || !side.accessor.expired()) return kOk;
  const Guid* connector = &side.connector.clsid;
  RETURN_IF_FAILED(sessions_.BeginSession(connector, kRoleFolders));
  CSessionUtilityHolder* holder = nullptr;
  Result result = sessions_.GetUtilityHolder(connector, &holder);
  if (Succeeded(result)) result = holder->GetFolderAccessor(section_.type, section_.sub_type, &side.accessor);
  // From BeginSession on, each failure must be matched by an EndSession, or the session would stay
  // open with no link to show for it. The first failure is the one reported.
  if (Failed(result)) IgnoreFailure(sessions_.EndSession(connector, kRoleFolders), "the opening already failed");
  return result;
}

Result FolderSides::GetAccessor(FolderSide side, std::shared_ptr<const CFolderAccessor>* accessor) {
  // Both sides are opened whichever was asked about, so a connector that cannot be opened fails
  // questions about the other side too.
  for (Side& each : sides_) RETURN_IF_FAILED(OpenAccessor(each));
  *accessor = Of(side).accessor.lock();
  // The link is empty for a side without folders, because OpenAccessor passes over it.
  return *accessor ? kOk : SE_E_INVALID_OBJECT_STATE;
}

// A search of the whole tree for each folder would ask the connector for every folder once for each. A walk that was
// cancelled is not kept, so that the next question asks again.
Result FolderSides::LocateInTree(FolderSide side, const CFolderAccessor& accessor, const FolderKey& key,
                                 FoundFolder* found) {
  std::optional<FolderTree>& tree = Of(side).tree;
  if (!tree) {
    FolderTree walked;
    accessor.WalkFolders(nullptr, &walked);
    // What was walked before the cancel is still asked for the key, but `tree` stays empty.
    if (walked.not_found == SE_E_CANCELLED) return walked.Locate(key, &found->record, &found->path);
    tree = std::move(walked);
  }
  return tree->Locate(key, &found->record, &found->path);
}

Result FolderSides::LoadCandidates(FolderSide side) {
  std::shared_ptr<const CFolderAccessor> accessor;
  RETURN_IF_FAILED(GetAccessor(side, &accessor));
  Side& state = Of(side);
  // Empty means not loaded, so a listing that brought nothing is asked for again. Once filled, the
  // vector is not changed, which keeps the places in `candidate_places` right.
  if (!state.candidates.empty()) return kOk;
  std::vector<FolderRecord> folders;
  RETURN_IF_FAILED(accessor->WhatFolders(nullptr, &folders, kListChildFolders));
  state.candidates = std::move(folders);
  for (size_t place = 0; place < state.candidates.size(); ++place) {
    // For a key listed twice, emplace keeps the first place.
    state.candidate_places.emplace(state.candidates[place].key, place);
  }
  return kOk;
}

}  // namespace zrbond
