// The lists that a folder map hands out.
#include <memory>
#include <utility>

#include "connectors/folders/folder_map.h"
#include "platform/return_if.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

using enum FolderSide;

// Whether a failure tells the host more than that no folder was found: a cancel, or a code of the connector's own.
bool IsTelling(Result failure) {
  // The facility sits in bits 16 to 28, and the mask drops the severity bits above it. 0x80070005
  // yields 7, which is below 900 and tells nothing, while 0x83840001 yields 0x384, or 900, and
  // counts. A success code such as kOk has facility 0 and does not count either, which
  // HandOutPartners relies on.
  constexpr uint32_t kFacilityShift = 16;
  constexpr uint32_t kFacilityMask = 0x1FFF;
  constexpr uint32_t kFirstConnectorFacility = 900;
  const uint32_t facility = (static_cast<uint32_t>(failure) >> kFacilityShift) & kFacilityMask;
  return failure == SE_E_CANCELLED || facility >= kFirstConnectorFacility;
}

}  // namespace

Result CFolderMapImpl::GetFolderListB(IFolderList** folders) {
  return Guarded([&] { return HandOutTopFolders(kMain, SE_E_FOLDER_MAPPING_INACTIVE, folders); });
}

// Differs from GetFolderListB in the side and in the code that a host gets from an inactive map.
Result CFolderMapImpl::GetFolderListA(IFolderList** folders) {
  return Guarded([&] { return HandOutTopFolders(kOther, SE_E_INVALID_OBJECT_STATE, folders); });
}

Result CFolderMapImpl::GetMappedFolderById(const void* main_key, int32_t length, IFolderList** partners) {
  if (!partners) return SE_E_NULL_POINTER;
  return Guarded([&] { return HandOutPartners(FolderKey(main_key, length), partners); });
}

Result CFolderMapImpl::GetMappedFolder(IFolder* main_folder, IFolderList** partners) {
  if (!partners) return SE_E_NULL_POINTER;
  return Guarded([&] {
    FolderKey key;
    // The folder is reduced to its key first, so both ways of asking end in the same lookup.
    RETURN_IF_FAILED(ReadKey(kMain, main_folder, &key));
    return HandOutPartners(key, partners);
  });
}

Result CFolderMapImpl::GetMappedFolderInfos(IFolderList** folders) {
  return Guarded([&] {
    if (!folders) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckActive(SE_E_FOLDER_MAPPING_INACTIVE));
    RETURN_IF_FAILED(CheckHasFolders(kMain));
    RETURN_IF_FAILED(load_result_);
    std::vector<FoundFolder> found;
    for (const Pair& pair : pairs_.all()) {
      // One pair's failure, even a cancel, does not end the listing: of three pairs with one
      // unreadable, the host gets the other two.
      IgnoreFailure(AppendMainRecord(pair, &found), "a folder that cannot be described is left out of the list");
    }
    // Reached when there are no pairs, and also when none of their folders could be found or used.
    if (found.empty()) return SE_E_CONNECTOR_REQUEST_FAILED;
    *folders = MakeList(kMain, found);
    return kOk;
  });
}

Result CFolderMapImpl::HandOutTopFolders(FolderSide side, Result if_inactive, IFolderList** list) {
  if (!list) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckActive(if_inactive));
  RETURN_IF_FAILED(CheckHasFolders(side));
  std::vector<FolderRecord> folders;
  // `folders` receives a copy of the cached top level, so moving it into the list below leaves the
  // cache intact.
  RETURN_IF_FAILED(sides_.ListTopFolders(side, &folders));
  *list = Adopt(std::make_unique<CFolderListImpl>(sides_.accessor(side), std::nullopt, std::move(folders)));
  return kOk;
}

Result CFolderMapImpl::HandOutPartners(const FolderKey& main_key, IFolderList** list) {
  RETURN_IF_FAILED(CheckKey(kMain, main_key));
  RETURN_IF_FAILED(load_result_);
  RETURN_IF_FAILED(CheckActive(SE_E_INVALID_OBJECT_STATE));
  RETURN_IF_FAILED(CheckHasFolders(kOther));
  *list = nullptr;
  // Without main folders all partners hang under the one section key, so whatever key the host
  // passed is replaced by it.
  const Pair* pair = pairs_.Find(HasFolders(kMain) ? main_key : SectionFolderKey());
  if (!pair) return SE_E_FOLDER_NOT_MAPPED;
  std::vector<FoundFolder> partners;
  const Result collected = CollectPartnerRecords(*pair, &partners);
  // With nothing found, a plain failure and a success that skipped vanished partners both become
  // the one general code. A cancel or a connector's own code gets past this test and is returned
  // as it is by the next line, as is any failure that came after some partners were found.
  if (partners.empty() && !IsTelling(collected)) return SE_E_CONNECTOR_REQUEST_FAILED;
  RETURN_IF_FAILED(collected);
  *list = MakeList(kOther, partners);
  return kOk;
}

// Only the records go into the list; the paths found with them are dropped.
IFolderList* CFolderMapImpl::MakeList(FolderSide side, const std::vector<FoundFolder>& folders) {
  std::vector<FolderRecord> records;
  for (const FoundFolder& folder : folders) records.push_back(folder.record);
  return Adopt(std::make_unique<CFolderListImpl>(sides_.accessor(side), std::nullopt, std::move(records)));
}

// A folder that is gone or no longer usable is no failure.
Result CFolderMapImpl::AppendIfPresent(FolderSide side, const FolderKey& key, bool is_primary,
                                       std::vector<FoundFolder>* folders) {
  FoundFolder found;
  const Result result = sides_.FindFolderRecord(side, key, &found);
  // The answer is kOk with nothing appended, so callers must look at the vector to learn whether
  // the folder was there.
  if (result == SE_E_CONNECTOR_REQUEST_FAILED) return kOk;
  RETURN_IF_FAILED(result);
  if (!sides_.IsUsable(found.record)) return kOk;
  // The connector may have set this flag by its own notion of a preferred folder. Here it has to
  // mean the primary folder of the map, so it is cleared before it is set anew.
  found.record.flags &= ~kFolderPreferred;
  if (is_primary) found.record.flags |= kFolderPreferred;
  folders->push_back(std::move(found));
  return kOk;
}

Result CFolderMapImpl::AppendMainRecord(const Pair& pair, std::vector<FoundFolder>* folders) {
  // With folders on the other side each main folder is marked preferred within its own pair;
  // otherwise only the map's primary one is. The test compares addresses, so `pair` must be the
  // element held by `pairs_` and not a copy of it.
  if (HasFolders(kMain))
    return AppendIfPresent(kMain, pair.main, HasFolders(kOther) || &pair == pairs_.primary(), folders);
  folders->push_back(section_folder_);
  return kOk;
}

Result CFolderMapImpl::CollectPartnerRecords(const Pair& pair, std::vector<FoundFolder>* partners) {
  // A failure stops at that partner but leaves the earlier ones in `partners`, where
  // HandOutPartners looks to see whether any were found.
  for (size_t place = 0; place < pair.partners.size(); ++place) {
    RETURN_IF_FAILED(AppendIfPresent(kOther, pair.partners[place], place == pair.primary_partner, partners));
  }
  return kOk;
}

}  // namespace zrbond
