// The folder map of one section pair, as handed to the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "connectors/folders/folder_pairs.h"
#include "connectors/folders/folder_sides.h"
#include "connectors/folders/stored_folder_pairs.h"
#include "runtime/interface/runtime_object.h"
#include "tables/whole_records.h"
#include "zrbond/folders.h"

namespace zrbond {

class CConfigurationMgr;
class CSessionManager;

// To be adopted into the engine session's tree, also when the host never sees it: once the map is invalid it no longer
// touches the session manager.
class CFolderMapImpl final : public IFolderMap, public CRuntimeObject {
 public:
  // `section` is an index into the sections of `main`. Neither system is kept. An active map loads its stored pairs.
  CFolderMapImpl(int32_t section, CSessionManager& sessions, CConfigurationMgr& configuration, const System& main,
                 const System& other);
  // Ends the folder sessions that the map began.
  ~CFolderMapImpl() override;

  // Whether either side has folders. A map that is not active refuses every operation.
  bool IsActive() const { return HasFolders(FolderSide::kMain) || HasFolders(FolderSide::kOther); }
  bool HasFolders(FolderSide side) const { return sides_.HasFolders(side); }

  [[nodiscard]] Result SetDefaultMappings() override;
  [[nodiscard]] Result HasMappings(int32_t* complete) override;
  [[nodiscard]] Result GetFolderListB(IFolderList** folders) override;
  [[nodiscard]] Result GetFolderListA(IFolderList** folders) override;
  [[nodiscard]] Result MapFoldersById(const void* main_key, int32_t main_length, const void* other_key,
                                      int32_t other_length, int32_t with_sub_folders) override;
  [[nodiscard]] Result MapFolders(IFolder* main_folder, IFolder* other_folder, int32_t with_sub_folders) override;
  [[nodiscard]] Result UnmapFolderById(const void* key, int32_t length, int32_t side) override;
  [[nodiscard]] Result UnmapFolder(IFolder* folder, int32_t side) override;
  [[nodiscard]] Result GetMappedFolderById(const void* main_key, int32_t length, IFolderList** partners) override;
  [[nodiscard]] Result GetMappedFolder(IFolder* main_folder, IFolderList** partners) override;
  [[nodiscard]] Result GetMappedFolderInfos(IFolderList** folders) override;
  [[nodiscard]] Result SetPrimaryFolderById(const void* key, int32_t length, int32_t side) override;
  [[nodiscard]] Result SetPrimaryFolder(IFolder* folder, int32_t side) override;
  [[nodiscard]] Result Save(int32_t* saved) override;
  void Release() override { delete this; }

 private:
  using Pair = FolderPairs::Pair;

  // Checks and editing (folder_map.cpp).
  [[nodiscard]] Result CheckActive(Result if_inactive) const;
  [[nodiscard]] Result CheckKey(FolderSide side, const FolderKey& key) const;
  [[nodiscard]] Result CheckHasFolders(FolderSide side) const;
  [[nodiscard]] Result CheckFolderArgument(FolderSide side, const FolderKey& key) const;
  [[nodiscard]] Result ReadKey(FolderSide side, IFolder* folder, FolderKey* key) const;
  bool IsComplete() const;
  [[nodiscard]] Result Map(const FolderKey& main_key, const FolderKey& other_key, bool with_sub_folders);
  [[nodiscard]] Result FindUsable(FolderSide side, const FolderKey& key, FoundFolder* found);
  void MapToSection(const FolderKey& main_key, const FolderRecord& main);
  [[nodiscard]] Result Unmap(FolderSide side, const FolderKey& key);
  [[nodiscard]] Result SetPrimary(FolderSide side, const FolderKey& key);

  // Listing (folder_map_lists.cpp).
  [[nodiscard]] Result HandOutTopFolders(FolderSide side, Result if_inactive, IFolderList** list);
  [[nodiscard]] Result HandOutPartners(const FolderKey& main_key, IFolderList** list);
  IFolderList* MakeList(FolderSide side, const std::vector<FoundFolder>& folders);
  [[nodiscard]] Result AppendIfPresent(FolderSide side, const FolderKey& key, bool is_primary,
                                       std::vector<FoundFolder>* folders);
  [[nodiscard]] Result AppendMainRecord(const Pair& pair, std::vector<FoundFolder>* folders);
  [[nodiscard]] Result CollectPartnerRecords(const Pair& pair, std::vector<FoundFolder>* partners);

  // Loading and saving (folder_map_store.cpp).
  [[nodiscard]] Result LoadMappings();
  [[nodiscard]] Result CollectMainRecords(std::vector<FoundPair>* found);
  [[nodiscard]] Result CollectPair(const Pair& pair, std::vector<FoundPair>* found);
  void SetMappingSummary(const FoundPair& last, CZRXProfile* profile) const;
  [[nodiscard]] Result StoreMappings();

  int32_t section_;
  std::string profile_path_;
  FoundFolder section_folder_;  // stands for a main side without folders
  FolderSides sides_;
  FolderPairs pairs_;
  // After a failure the pairs are not the stored ones: showing them would tell of no pairs where there are some, and
  // saving an edit of them would unmap those. Until the host replaces them all, both answer with the failure.
  Result load_result_ = kOk;
};

}  // namespace zrbond
