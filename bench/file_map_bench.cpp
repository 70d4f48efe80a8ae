// Loading and saving a section pair whose multi-file map holds ten times as many folder pairs should take about ten
// times as long.
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "runtime/profile/profile.h"

namespace zrbond::bench {
namespace {

constexpr int32_t kPair = ProfileNumber(0);

void SetHeader(CZRXProfile& profile) {
  profile.main_system_id = 7;
  profile.main_system_name.Assign("Desk");
  profile.section_count = 2;
}

// Each folder of the main side owns a data file, and the partner's folder of the pair is attached to it.
bool AddFolderPairs(CZRXProfile& profile, int pairs) {
  profile.SelectFileMap(kFileMapTwoLists);
  TextMaker words(3);
  for (int pair = 0; pair < pairs; ++pair) {
    const std::string folder = std::string(words.Word()) + " " + std::string(words.Word()) + " " + std::to_string(pair);
    int32_t file_index = 0;
    if (!profile.AddFileMapEntry(&file_index, {.key = "\\\\Mail\\Inbox\\" + folder, .name = "Inbox\\" + folder})) {
      return false;
    }
    if (!profile.AddKeyToFile(file_index, {.key = "phone:" + folder, .name = "Phone\\" + folder, .flags = 1})) {
      return false;
    }
  }
  return true;
}

// The path of a profile file whose first pair has that many folder pairs; empty when it could not be made.
std::string ProfileWithPairs(int pairs) {
  static std::map<int, std::string> made;
  if (const auto found = made.find(pairs); found != made.end()) return found->second;
  const std::string path = SharedFolder().Path("pairs" + std::to_string(pairs) + ".zpf");
  const auto profile = std::make_unique<CZRXProfile>(path);
  SetHeader(*profile);
  const bool ok = !IsFailure(profile->CreateZPFFile()) && !IsFailure(profile->Load(kPair)) &&
                  AddFolderPairs(*profile, pairs) && !IsFailure(profile->Save(kPair));
  return made[pairs] = ok ? path : std::string();
}

void LoadAndSave(benchmark::State& state, int pairs) {
  const std::string path = ProfileWithPairs(pairs);
  if (path.empty()) return Fail(state, "no profile file");
  for (auto _ : state) {
    const auto profile = std::make_unique<CZRXProfile>(path);
    SetHeader(*profile);
    if (IsFailure(profile->Load(kPair)) || IsFailure(profile->Save(kPair)))
      return Fail(state, "the profile was not loaded and saved");
    if (profile->GetOtherFileEntries(pairs).size() != 1) return Fail(state, "the last folder pair is missing");
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int pairs : {1000, 10000}) {
    RegisterSide("file_map_growth/" + std::to_string(pairs),
                 [pairs](benchmark::State& state) { LoadAndSave(state, pairs); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
