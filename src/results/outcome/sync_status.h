// The outcome of one stored run over the section pairs of an engine session.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "results/outcome/results_engine.h"
#include "results/outcome/sync_result.h"
#include "runtime/memory/ref_counted.h"
#include "status_store/run_records.h"
#include "status_store/status_store.h"
#include "zrbond/sync_status.h"

namespace zrbond {

// For LoadSyncRun: every section, or every subsection.
inline constexpr int32_t kAnySection = kAnyPairId;

// Reference-counted. Loaded once, then only read.
class CSyncStatusImpl final : public ISyncStatus {
 public:
  explicit CSyncStatusImpl(std::shared_ptr<ResultsEngine> engine) : engine_(std::move(engine)) {}

  [[nodiscard]] Result GetSyncTime(int32_t section, IDateTime** time) override;
  [[nodiscard]] Result GetSectionCount(int32_t* count) override;
  [[nodiscard]] Result GetSectionIds(int32_t section, int32_t* id, int32_t* sub_id) override;
  [[nodiscard]] Result GetMainSystemGuid(Guid* connector) override;
  [[nodiscard]] Result GetSystemName(int32_t section, Char* buffer, int32_t* size) override;
  [[nodiscard]] Result GetSystemGuid(int32_t section, Guid* connector) override;
  [[nodiscard]] Result GetSyncResult(int32_t section, ISyncResult** result, bool side) override;
  [[nodiscard]] Result GetConflictCount(int32_t section, int32_t* count) override;
  [[nodiscard]] Result GetConflict(int32_t section, int32_t index, ISyncConflict** conflict) override;
  void Release() override { references_.Release(this); }
  void Destroy() override { delete this; }
  uint32_t AddRef() override { return references_.Add(); }
  ~CSyncStatusImpl() = default;

  // Loads that run (kCurrentRun or an older one) of the pairs of that type and sub-type, or kAnySection, from the
  // status store in `folder` (UTF-8), and places each by the session's section that it belongs to. A stored pair that
  // the session no longer has is left out. SE_E_NO_SYNC_STATUS when there is no store; otherwise the store's failures,
  // or the session's.
  [[nodiscard]] Result LoadSyncRun(const std::string& folder, int32_t section, int32_t subsection, int32_t run_index);

  // The session's section of that type and sub-type; SE_E_END_OF_LIST when there is none.
  [[nodiscard]] Result FindSectionIndex(int32_t section, int32_t subsection, int32_t* index) const;

 private:
  // The checks that every operation on a section makes, in their order. Null out-pointers are checked before.
  [[nodiscard]] Result CheckSection(int32_t section) const;
  // The session's section of each type and sub-type, asked of the session's first `count` sections.
  [[nodiscard]] Result SectionIndexes(int32_t count, std::map<std::pair<int32_t, int32_t>, int32_t>* indexes) const;
  const StoredRun& run(int32_t section) const { return *runs_[section]; }

  RefCount references_;
  std::shared_ptr<ResultsEngine> engine_;
  std::string folder_;
  int32_t run_index_ = -1;
  // One for each of the session's sections, null for those without the run.
  std::vector<std::shared_ptr<const StoredRun>> runs_;
  std::map<std::pair<int32_t, bool>, RefPtr<CSyncResultImpl>> results_;
};

}  // namespace zrbond
