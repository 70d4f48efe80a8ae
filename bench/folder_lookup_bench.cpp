// Looking up ten times as many folders of a connector that cannot name its folders by number should take about ten
// times as long: its folders lie three levels deep, and each is found by its key as the lookups of a folder map and
// its Save find them.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "connectors/folders/folder_sides.h"
#include "peers/connector_codes.h"
#include "peers/connector_requests.h"
#include "sample_connectors/sample_connectors.h"
#include "support/connectors_fixture/open_configuration.h"
#include "zrbond/folders.h"
#include "zrbond/section_types.h"

namespace zrbond::bench {
namespace {

using standin::kPhone;

constexpr int kChildren = 10;  // below each folder of the two upper levels

// A configuration whose Phone has that many mail folders at the third level and answers that it has no data when asked
// for a folder by its number. Its folders are listed from memory, so that the connector's own answers cost only what
// they hold. Kept for the whole run.
struct DeepFolders {
  explicit DeepFolders(int folders) {
    const auto add = [this](const std::string& parent, const std::string& key, uint32_t flags) {
      const std::string& name = *texts.emplace(texts.end(), "Folder " + key);
      const std::string& stored_key = *texts.emplace(texts.end(), key);
      children[parent].push_back({.first_word = 0,
                                  .name = name.c_str(),
                                  .section_type = kSectionTypeEmail,
                                  .flags = flags,
                                  .key_length = static_cast<uint32_t>(stored_key.size()),
                                  .key = stored_key.c_str(),
                                  .extra = ""});
    };
    for (int top = 0; top < folders / (kChildren * kChildren); ++top) {
      const std::string top_key = "t" + std::to_string(top);
      add("", top_key, kFolderHasSubFolders);
      for (int middle = 0; middle < kChildren; ++middle) {
        const std::string middle_key = top_key + "m" + std::to_string(middle);
        add(top_key, middle_key, kFolderHasSubFolders);
        for (int leaf = 0; leaf < kChildren; ++leaf) {
          const std::string leaf_key = middle_key + "l" + std::to_string(leaf);
          add(middle_key, leaf_key, 0);
          keys.emplace_back(leaf_key);
        }
      }
    }
    open.host().Answer(kZRWhatFolder, kConnectorNoData);
    open.host().On(kZRWhatFolders, [this](FolderRequestBlock* request) {
      const std::string parent = request->parent ? std::string(request->parent->key, request->parent->key_length) : "";
      const auto found = children.find(parent);
      return test::ReplyWithFolders(request, found == children.end() ? std::vector<FolderInfo>() : found->second);
    });
  }

  test::OpenConfiguration open;
  std::list<std::string> texts;                                       // which the folders' texts point into
  std::unordered_map<std::string, std::vector<FolderInfo>> children;  // by the parent's key, "" for the top level
  std::vector<FolderKey> keys;                                        // of the third level
};

DeepFolders& FoldersOf(int folders) {
  static std::map<int, std::unique_ptr<DeepFolders>> made;
  std::unique_ptr<DeepFolders>& found = made[folders];
  if (!found) found = std::make_unique<DeepFolders>(folders);
  return *found;
}

void LookUp(benchmark::State& state, int folders) {
  DeepFolders& deep = FoldersOf(folders);
  for (auto _ : state) {
    FolderSides sides(deep.open.sessions(), {kSectionTypeEmail, 0}, {.clsid = kPhone.class_id, .has_folders = true},
                      {});
    for (const FolderKey& key : deep.keys) {
      FoundFolder found;
      if (Failed(sides.FindFolderRecord(FolderSide::kMain, key, &found)) || found.record.key != key) {
        sides.EndSessions();
        return Fail(state, "a folder was not found");
      }
    }
    sides.EndSessions();
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int folders : {500, 5000}) {
    RegisterSide("folder_lookup_growth/" + std::to_string(folders),
                 [folders](benchmark::State& state) { LookUp(state, folders); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
