#include "connectors/folders/folder_map.h"

#include <algorithm>

#include "connectors/configuration/configuration_manager.h"
#include "connectors/folders/default_folder_pairs.h"
#include "connectors/sessions/session_manager.h"
#include "platform/memory.h"
#include "platform/return_if.h"
#include "runtime/errors/guard.h"
#include "tables/maps/map_search.h"
#include "tables/shared_tables.h"
#include "zrbond/connectors.h"

namespace zrbond {
namespace {

using enum FolderSide;

constexpr int32_t kUsualKeyRoom = 128;

FolderSide SideOf(int32_t side) { return side == kFolderSideOther ? kOther : kMain; }

// The first section that a field map joins to the main one; without tables, the first of the same type.
const SectionRecord* FindOtherSection(CConfigurationMgr& configuration, const System& main,
                                      const SectionRecord& section, const System& other) {
  const LockedTables locked(configuration.GetTranslatorContext()->tables);
  TableDatabase* tables = locked.get();
  if (!tables) return FindSection(other, section.SectionType, section.SectionSubType);
  for (const SectionRecord& candidate : other.sections) {
    const int map_id =
        ZRTBFindFieldMap(*tables, main.head.SysID, section.SectionID, other.head.SysID, candidate.SectionID, nullptr);
    if (map_id > 0) return &candidate;
  }
  return nullptr;
}

FolderSides::Connector ConnectorOf(const System& system, const SectionRecord* section) {
  return {ConnectorClassOf(system.head), section && section->AccessType == kSectionAccessFolders};
}

FolderSides SidesOf(CSessionManager& sessions, CConfigurationMgr& configuration, const System& main,
                    const SectionRecord& section, const System& other) {
  return {sessions,
          {section.SectionType, section.SectionSubType},
          ConnectorOf(main, &section),
          ConnectorOf(other, FindOtherSection(configuration, main, section, other))};
}

FoundFolder SectionFolder(const SectionRecord& section) {
  const std::string name(FixedText(section.Name));
  return {{.name = name, .section_type = section.SectionType, .flags = kFolderPreferred, .key = SectionFolderKey()},
          name};
}

}  // namespace

CFolderMapImpl::CFolderMapImpl(int32_t section, CSessionManager& sessions, CConfigurationMgr& configuration,
                               const System& main, const System& other)
    : section_(section),
      profile_path_(configuration.GetProfilePath()),
      section_folder_(SectionFolder(main.sections.at(section))),
      sides_(SidesOf(sessions, configuration, main, main.sections.at(section), other)) {
  if (IsActive()) load_result_ = LoadMappings();
}

CFolderMapImpl::~CFolderMapImpl() {
  IgnoreFailure(Guarded([&] {
                  RETURN_IF_FAILED(CheckValid());
                  sides_.EndSessions();
                  return kOk;
                }),
                "a destructor has nobody to tell");
}

Result CFolderMapImpl::SetDefaultMappings() {
  return Guarded([&] {
    RETURN_IF_FAILED(CheckActive(SE_E_FOLDER_MAPPING_INACTIVE));
    pairs_.Clear();
    load_result_ = kOk;  // the stored pairs are to go in any case
    return AddDefaultFolderPairs(sides_, &pairs_);
  });
}

Result CFolderMapImpl::HasMappings(int32_t* complete) {
  if (!complete) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckActive(SE_E_FOLDER_MAPPING_INACTIVE));
  RETURN_IF_FAILED(load_result_);
  *complete = IsComplete();
  return kOk;
}

Result CFolderMapImpl::MapFoldersById(const void* main_key, int32_t main_length, const void* other_key,
                                      int32_t other_length, int32_t with_sub_folders) {
  return Guarded(
      [&] { return Map(FolderKey(main_key, main_length), FolderKey(other_key, other_length), with_sub_folders != 0); });
}

Result CFolderMapImpl::MapFolders(IFolder* main_folder, IFolder* other_folder, int32_t with_sub_folders) {
  return Guarded([&] {
    FolderKey main_key;
    FolderKey other_key;
    RETURN_IF_FAILED(ReadKey(kMain, main_folder, &main_key));
    RETURN_IF_FAILED(ReadKey(kOther, other_folder, &other_key));
    return Map(main_key, other_key, with_sub_folders != 0);
  });
}

Result CFolderMapImpl::UnmapFolderById(const void* key, int32_t length, int32_t side) {
  // Checked on either side: a missing key would otherwise stand for the pseudo-folder of a side without folders.
  if (!key || length < 1) return SE_E_NULL_POINTER;
  return Guarded([&] { return Unmap(SideOf(side), FolderKey(key, length)); });
}

Result CFolderMapImpl::UnmapFolder(IFolder* folder, int32_t side) {
  return Guarded([&] {
    FolderKey key;
    RETURN_IF_FAILED(ReadKey(SideOf(side), folder, &key));
    return Unmap(SideOf(side), key);
  });
}

Result CFolderMapImpl::SetPrimaryFolderById(const void* key, int32_t length, int32_t side) {
  return Guarded([&] { return SetPrimary(SideOf(side), FolderKey(key, length)); });
}

Result CFolderMapImpl::SetPrimaryFolder(IFolder* folder, int32_t side) {
  return Guarded([&] {
    FolderKey key;
    RETURN_IF_FAILED(ReadKey(SideOf(side), folder, &key));
    return SetPrimary(SideOf(side), key);
  });
}

// Hosts know a different code for an inactive map from one operation to the next.
Result CFolderMapImpl::CheckActive(Result if_inactive) const {
  RETURN_IF_FAILED(CheckValid());
  return IsActive() ? kOk : if_inactive;
}

Result CFolderMapImpl::CheckKey(FolderSide side, const FolderKey& key) const {
  return HasFolders(side) && key.bytes().empty() ? SE_E_NULL_POINTER : kOk;
}

Result CFolderMapImpl::CheckHasFolders(FolderSide side) const {
  if (HasFolders(side)) return kOk;
  return side == kMain ? SE_E_FOLDER_SIDE_B_EMPTY : SE_E_FOLDER_SIDE_A_EMPTY;
}

// For the operations on one folder of one side.
Result CFolderMapImpl::CheckFolderArgument(FolderSide side, const FolderKey& key) const {
  RETURN_IF_FAILED(CheckKey(side, key));
  RETURN_IF_FAILED(CheckActive(SE_E_INVALID_OBJECT_STATE));
  return CheckHasFolders(side);
}

// Leaves the key empty when there is no folder to ask, or no need to.
Result CFolderMapImpl::ReadKey(FolderSide side, IFolder* folder, FolderKey* key) const {
  if (!folder || !HasFolders(side)) return kOk;
  int32_t size = kUsualKeyRoom;
  std::string bytes(size, '\0');
  Result result = folder->GetId(bytes.data(), &size);
  if (result == SE_E_BUFFER_TOO_SMALL && size > 0) {
    bytes.resize(size);
    result = folder->GetId(bytes.data(), &size);
  }
  RETURN_IF_FAILED(result);
  *key = FolderKey(bytes.data(), std::min<int64_t>(size, std::ssize(bytes)));
  return kOk;
}

bool CFolderMapImpl::IsComplete() const {
  const auto lacks_partner = [&](const Pair& pair) { return HasFolders(kOther) && pair.partners.empty(); };
  return !pairs_.all().empty() && std::none_of(pairs_.all().begin(), pairs_.all().end(), lacks_partner);
}

Result CFolderMapImpl::Map(const FolderKey& main_key, const FolderKey& other_key, bool with_sub_folders) {
  RETURN_IF_FAILED(CheckKey(kMain, main_key));
  RETURN_IF_FAILED(CheckKey(kOther, other_key));
  RETURN_IF_FAILED(CheckActive(SE_E_INVALID_OBJECT_STATE));
  FoundFolder main;
  if (HasFolders(kMain)) RETURN_IF_FAILED(FindUsable(kMain, main_key, &main));
  if (!HasFolders(kOther)) {
    MapToSection(main_key, main.record);
    return kOk;
  }
  FoundFolder other;
  RETURN_IF_FAILED(FindUsable(kOther, other_key, &other));

  const FolderKey owner = HasFolders(kMain) ? main_key : SectionFolderKey();
  pairs_.AddMain(owner);
  std::vector<FolderKey> partners = {other_key};
  if (with_sub_folders) RETURN_IF_FAILED(sides_.CollectDescendants(kOther, other.record, &partners));
  for (const FolderKey& partner : partners) pairs_.AddPartner(owner, partner);
  return kOk;
}

Result CFolderMapImpl::FindUsable(FolderSide side, const FolderKey& key, FoundFolder* found) {
  RETURN_IF_FAILED(sides_.FindFolderRecord(side, key, found));
  return sides_.IsUsable(found->record) ? kOk : SE_E_FOLDER_MAP_MISMATCH;
}

void CFolderMapImpl::MapToSection(const FolderKey& main_key, const FolderRecord& main) {
  pairs_.AddMain(main_key);
  if (main.flags & kFolderPreferred) pairs_.SetPrimaryMain(main_key);
  if (!pairs_.primary()) pairs_.SetPrimaryMain(pairs_.all().front().main);
}

Result CFolderMapImpl::Unmap(FolderSide side, const FolderKey& key) {
  RETURN_IF_FAILED(CheckFolderArgument(side, key));
  const bool was_mapped = side == kMain ? pairs_.RemoveMain(key) : pairs_.RemovePartner(key);
  return was_mapped ? kOk : SE_E_FOLDER_NOT_MAPPED;
}

Result CFolderMapImpl::SetPrimary(FolderSide side, const FolderKey& key) {
  RETURN_IF_FAILED(CheckFolderArgument(side, key));
  FoundFolder found;
  RETURN_IF_FAILED(sides_.FindFolderRecord(side, key, &found));
  if (side == kMain && HasFolders(kOther)) return kOk;  // each main folder is the primary one of its own pair
  const bool is_mapped = side == kMain ? pairs_.SetPrimaryMain(key) : pairs_.SetPrimaryPartner(key);
  return is_mapped ? kOk : SE_E_FOLDER_NOT_MAPPED;
}

}  // namespace zrbond
