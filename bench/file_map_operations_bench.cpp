// The operations on a profile's multi-file map, with ten times as many folders: adding a folder with its partner,
// adding under given indexes in no particular order, and reading the entries of every index should each take about
// ten times as long.
#include <memory>
#include <string>

#include "bench_support.h"
#include "runtime/profile/profile.h"

namespace zrbond::bench {
namespace {

std::string FolderName(int folder) { return "Inbox\\Projects\\Folder " + std::to_string(folder); }

// A two-list map with the section's entry and `folders` indexes, each with one partner; null when that failed.
std::unique_ptr<CZRXProfile> MapWithFolders(int folders) {
  auto profile = std::make_unique<CZRXProfile>();
  profile->SelectFileMap(kFileMapTwoLists);
  for (int folder = 0; folder < folders; ++folder) {
    const std::string name = FolderName(folder);
    int32_t file_index = 0;
    if (!profile->AddFileMapEntry(&file_index, {.key = "\\\\Mail\\" + name, .name = name, .extra = "1;" + name}) ||
        !profile->AddKeyToFile(file_index, {.key = "phone:" + name, .name = "Phone\\" + name, .flags = 1})) {
      return nullptr;
    }
  }
  return profile;
}

void AddFolders(benchmark::State& state, int folders) {
  for (auto _ : state) {
    const std::unique_ptr<CZRXProfile> profile = MapWithFolders(folders);
    if (!profile) return Fail(state, "a folder was refused");
  }
}

// Each index a prime step from the last, so that most entries go between others.
void AddAtIndexes(benchmark::State& state, int folders) {
  for (auto _ : state) {
    CZRXProfile profile;
    profile.SelectFileMap(kFileMapTwoLists);
    for (int folder = 0; folder < folders; ++folder) {
      const auto file_index = static_cast<int32_t>(int64_t{folder} * 7919 % folders + 1);
      if (!profile.AddFileMapEntryAt(file_index, {.key = "key", .name = FolderName(folder)})) {
        return Fail(state, "an entry was refused");
      }
    }
  }
}

void ReadEveryIndex(benchmark::State& state, int folders) {
  const std::unique_ptr<CZRXProfile> profile = MapWithFolders(folders);
  if (!profile) return Fail(state, "no map");
  for (auto _ : state) {
    size_t entries = 0;
    for (const int32_t file_index : profile->GetFileIndexes()) entries += profile->GetFileEntries(file_index).size();
    if (entries != static_cast<size_t>(folders) + 1) return Fail(state, "entries are missing");
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int folders : {2000, 20000}) {
    const std::string size = std::to_string(folders);
    RegisterSide("file_map_add_growth/" + size, [folders](benchmark::State& state) { AddFolders(state, folders); });
    RegisterSide("file_map_add_at_growth/" + size,
                 [folders](benchmark::State& state) { AddAtIndexes(state, folders); });
    RegisterSide("file_map_entries_growth/" + size,
                 [folders](benchmark::State& state) { ReadEveryIndex(state, folders); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
