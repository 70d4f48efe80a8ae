// Handing out every stored run of every section pair, one by one, and loading the latest run of ten times as many pairs
// should each take about ten times as long.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/file.h"
#include "results/outcome/sync_status.h"
#include "results/outcome/sync_summary.h"
#include "status_store/status_store.h"
#include "zrbond/owned.h"

namespace zrbond::bench {
namespace {

constexpr int32_t kRunsPerPair = 3;
constexpr int kRecordsPerList = 50;

int32_t SectionIdOf(int32_t index) { return 100 + index; }

// A session with one section for each pair. Like the engine's, it makes a section's data anew for each question.
class PairsEngine final : public ResultsEngine {
 public:
  explicit PairsEngine(int32_t pairs) : pairs_(pairs) {}

  [[nodiscard]] Result GetSectionCount(int32_t* count) override {
    *count = pairs_;
    return kOk;
  }
  [[nodiscard]] Result GetSectionIds(int32_t index, int32_t* section, int32_t* subsection) override {
    const auto data = std::make_unique<SystemsInfoRecord>();
    data->section = SectionIdOf(index);
    benchmark::DoNotOptimize(data.get());
    *section = data->section;
    *subsection = data->subsection;
    return kOk;
  }
  [[nodiscard]] Result BuildFieldDefinitions(const Guid&, const Guid&, int32_t, int32_t, std::vector<FieldDefinition>*,
                                             uint16_t*) override {
    return kOk;
  }
  std::string ProfileFolder() override { return {}; }

 private:
  int32_t pairs_;
};

StoredRun MakeRun(int32_t index, int32_t run) {
  StoredRun stored;
  stored.systems.section = SectionIdOf(index);
  stored.outcome.history_name = "pair" + std::to_string(index);
  stored.outcome.time.year = static_cast<uint16_t>(2000 + run);
  for (int record = 1; record <= kRecordsPerList; ++record) {
    stored.outcome.main.records.added.push_back(static_cast<uint32_t>(record));
    stored.outcome.other.records.changed.push_back(static_cast<uint32_t>(record));
    stored.outcome.other.records.changed_from.push_back(record);
  }
  stored.outcome.conflicts.push_back({.first_code = 1, .second_code = 2, .record_id = 1, .fields = {{}}});
  return stored;
}

// The folder of a status store with that many pairs, each with its latest run and older ones; empty when it could not
// be made.
std::string StoreWithPairs(int32_t pairs) {
  static std::map<int32_t, std::string> made;
  if (const auto found = made.find(pairs); found != made.end()) return found->second;
  const std::string folder = SharedFolder().Path("status" + std::to_string(pairs));
  CSyncAttributesStorage store(folder);
  store.SetKeepCount(kRunsPerPair - 1);
  bool ok = platform::MakeFolder(folder) == platform::Error::kOk;
  for (int32_t run = 0; ok && run < kRunsPerPair; ++run) {
    for (int32_t index = 0; ok && index < pairs; ++index) {
      const StoredRun stored = MakeRun(index, run);
      ok = !IsFailure(store.Save(&stored.systems, &stored.outcome, false, nullptr));
    }
  }
  return made[pairs] = ok ? folder : std::string();
}

// Every stored run of every pair, as a host shows the summary of each pair in turn.
void WalkSummaries(benchmark::State& state, int32_t pairs) {
  const std::string folder = StoreWithPairs(pairs);
  if (folder.empty()) return Fail(state, "no status store");
  const auto engine = std::make_shared<PairsEngine>(pairs);
  for (auto _ : state) {
    for (int32_t pair = 0; pair < pairs; ++pair) {
      const Owned<ISyncSummary> summary(new CSyncSummaryImpl(engine, folder, pair, kRunsPerPair));
      int32_t count = 0;
      if (Failed(summary->GetCount(&count)) || count != kRunsPerPair) return Fail(state, "the runs were not counted");
      for (int32_t item = 0; item < count; ++item) {
        ISyncStatus* raw = nullptr;
        if (Failed(summary->GetItem(item, &raw))) return Fail(state, "a run was not loaded");
        const Owned<ISyncStatus> status(raw);
        IDateTime* time = nullptr;
        if (Failed(status->GetSyncTime(pair, &time))) return Fail(state, "the run is not the pair's");
        time->Release();
      }
    }
  }
}

void LoadLatestRuns(benchmark::State& state, int32_t pairs) {
  const std::string folder = StoreWithPairs(pairs);
  if (folder.empty()) return Fail(state, "no status store");
  const auto engine = std::make_shared<PairsEngine>(pairs);
  for (auto _ : state) {
    const auto status = MakeRef<CSyncStatusImpl>(engine);
    int32_t sections = 0;
    if (Failed(status->LoadSyncRun(folder, kAnySection, kAnySection, kCurrentRun)) ||
        Failed(status->GetSectionCount(&sections)) || sections != pairs) {
      return Fail(state, "the runs were not loaded");
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int32_t pairs : {10, 100}) {
    RegisterSide("summary_item_growth/" + std::to_string(pairs),
                 [pairs](benchmark::State& state) { WalkSummaries(state, pairs); });
  }
  for (const int32_t pairs : {20, 200}) {
    RegisterSide("status_load_growth/" + std::to_string(pairs),
                 [pairs](benchmark::State& state) { LoadLatestRuns(state, pairs); });
  }
  return true;
}();

}  // namespace
}  // namespace zrbond::bench
