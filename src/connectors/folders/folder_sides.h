// The folders that the two connectors of a section pair have now.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "connectors/folders/folder.h"
#include "connectors/folders/folder_pairs.h"
#include "connectors/sessions/accessors.h"
#include "zrbond/base.h"

namespace zrbond {

class CSessionManager;

enum class FolderSide { kMain, kOther };

struct FoundFolder {
  FolderRecord record;
  std::string path;  // the name alone, unless the folder had to be searched for
};

// Opens a folder session for each side that has folders when the first question is asked, and keeps it until
// EndSessions. Questions are only for a side that has folders.
class FolderSides {
 public:
  struct Connector {
    Guid clsid{};
    bool has_folders = false;
  };

  FolderSides(CSessionManager& sessions, SectionKey section, const Connector& main, const Connector& other)
      : sessions_(sessions), section_(section), sides_{{{.connector = main}, {.connector = other}}} {}

  // Not the destructor's job, since the session manager may be gone by then.
  void EndSessions();

  bool HasFolders(FolderSide side) const { return Of(side).connector.has_folders; }
  const FolderAccessorLink& accessor(FolderSide side) const { return Of(side).accessor; }

  // Whether the folder may be mapped for this section.
  bool IsUsable(const FolderRecord& folder) const;

  // A success gives at least one folder. The top level is asked for only once.
  [[nodiscard]] Result ListTopFolders(FolderSide side, std::vector<FolderRecord>* folders);
  [[nodiscard]] Result ListAllFolders(FolderSide side, std::vector<FolderRecord>* folders);

  // SE_E_CONNECTOR_REQUEST_FAILED when the connector does not know the key.
  [[nodiscard]] Result FindFolderRecord(FolderSide side, const FolderKey& key, FoundFolder* found);

  // Appends the keys of the usable folders below `folder`, depth first.
  [[nodiscard]] Result CollectDescendants(FolderSide side, const FolderRecord& folder, std::vector<FolderKey>* keys);

 private:
  struct Side {
    Connector connector;
    FolderAccessorLink accessor;
    std::vector<FolderRecord> candidates;  // the top-level folders; empty until loaded
    std::map<FolderKey, size_t, FolderKeyLess> candidate_places;
    // All folders, walked once when the connector first cannot name a folder by its number.
    std::optional<FolderTree> tree;
  };

  Side& Of(FolderSide side) { return sides_[static_cast<size_t>(side)]; }
  const Side& Of(FolderSide side) const { return sides_[static_cast<size_t>(side)]; }

  [[nodiscard]] Result OpenAccessor(Side& side);
  [[nodiscard]] Result GetAccessor(FolderSide side, std::shared_ptr<const CFolderAccessor>* accessor);
  [[nodiscard]] Result LoadCandidates(FolderSide side);
  [[nodiscard]] Result LocateInTree(FolderSide side, const CFolderAccessor& accessor, const FolderKey& key,
                                    FoundFolder* found);

  CSessionManager& sessions_;
  SectionKey section_;
  std::array<Side, 2> sides_;
};

}  // namespace zrbond
