// Storing a folder map with ten times as many main folders, each with one partner, should take about ten times as
// long: the profile is loaded, its multi-file map made to hold the pairs, and saved, as the folder map's Save does once
// it has looked the folders up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "connectors/configuration/configuration_manager.h"
#include "connectors/folders/stored_folder_pairs.h"
#include "connectors/sessions/session_manager.h"
#include "platform/file.h"
#include "runtime/profile/profile.h"

namespace zrbond::bench {
namespace {

constexpr int32_t kPair = ProfileNumber(0);

void SetHeader(CZRXProfile& profile) {
  profile.main_system_id = 7;
  profile.main_system_name.Assign("Desk");
  profile.section_count = 2;
}

FoundFolder Folder(const std::string& key, const std::string& name, uint32_t flags) {
  return {{.name = name, .section_type = 7, .flags = flags, .key = FolderKey(key)}, name};
}

std::vector<FoundPair> PairsOf(int folders) {
  std::vector<FoundPair> pairs;
  for (int folder = 0; folder < folders; ++folder) {
    const std::string number = std::to_string(folder);
    const uint32_t preferred = folder == 0 ? kFolderPreferred : 0;
    pairs.push_back({Folder("desk:" + number, "Inbox\\Folder " + number, preferred),
                     {Folder("phone:" + number, "Phone\\Folder " + number, kFolderPreferred)}});
  }
  return pairs;
}

// An empty profile file of one pair; empty when it could not be made.
std::string EmptyProfile(int folders) {
  const std::string path = SharedFolder().Path("folders" + std::to_string(folders) + ".zpf");
  CZRXProfile profile(path);
  SetHeader(profile);
  return IsFailure(profile.CreateZPFFile()) ? std::string() : path;
}

void Store(benchmark::State& state, int folders) {
  const std::string path = EmptyProfile(folders);
  if (path.empty()) return Fail(state, "no profile file");
  const std::vector<FoundPair> pairs = PairsOf(folders);
  CConfigurationMgr configuration;
  CSessionManager sessions(configuration, nullptr);
  const FolderSides sides(sessions, {7, 0}, {.has_folders = true}, {.has_folders = true});
  const std::string work = SharedFolder().Path("folders_work.zpf");
  for (auto _ : state) {
    state.PauseTiming();
    const bool copied = platform::CopyFileTo(path, work, platform::IfExists::kReplace) == platform::Error::kOk;
    state.ResumeTiming();
    if (!copied) return Fail(state, "the profile was not copied");
    CZRXProfile profile(work);
    SetHeader(profile);
    if (IsFailure(profile.Load(kPair)) || Failed(WriteFolderPairs(pairs, sides, &profile)) ||
        IsFailure(profile.Save(kPair))) {
      return Fail(state, "the pairs were not stored");
    }
    if (profile.GetOtherFileEntries(profile.GetFileIndexes().back()).size() != 1) {
      return Fail(state, "a partner is missing");
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int folders : {1000, 10000}) {
    RegisterSide("folder_map_save_growth/" + std::to_string(folders),
                 [folders](benchmark::State& state) { Store(state, folders); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
