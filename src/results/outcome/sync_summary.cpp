/*
 * Counts the stored runs of one section pair and opens a chosen one as a loaded status. The
 * constructor turns the section index into the two ids by which the store is searched. GetCount
 * must succeed before GetItem, as it sets the range of indexes that GetItem accepts.
 */
#include "results/outcome/sync_summary.h"

#include <algorithm>
#include <utility>

#include "platform/return_if.h"
#include "results/outcome/sync_status.h"
#include "runtime/errors/guard.h"
#include "status_store/status_store.h"

namespace zrbond {

CSyncSummaryImpl::CSyncSummaryImpl(std::shared_ptr<ResultsEngine> engine, std::string folder, int32_t section_index,
                                   int32_t max_count)
    : engine_(std::move(engine)), folder_(std::move(folder)), max_count_(max_count) {
  if (Failed(engine_->GetSectionIds(section_index, &section_id_, &subsection_id_))) {
    // The failed call may have written one of the ids, so both go back to 0.
    section_id_ = 0;
    subsection_id_ = 0;
  }
}

Result CSyncSummaryImpl::GetCount(int32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  return Guarded([&] {
    int32_t stored = 0;
    // With 8 stored runs and a maximum of 5, the count is 5. A store failure counts as no runs.
    const StatusError error = CSyncAttributesStorage(folder_).CountStoredRuns(section_id_, subsection_id_, &stored);
    *count = IsFailure(error) ? 0 : std::min(stored, max_count_);
    if (*count == 0) return SE_E_NO_SYNC_STATUS;
    run_count_ = *count;
    return kOk;
  });
}

Result CSyncSummaryImpl::GetItem(int32_t index, ISyncStatus** status) {
  if (index < 0 || index >= run_count_) return SE_E_INDEX_OUT_OF_RANGE;
  if (!status) return SE_E_NULL_POINTER;
  return Guarded([&] {
    auto loaded = MakeRef<CSyncStatusImpl>(engine_);
    // Item 0 is the latest run, item 1 the older run numbered 0, and so on.
    if (Failed(loaded->LoadSyncRun(folder_, section_id_, subsection_id_, index - 1))) return SE_E_NO_SYNC_STATUS;
    *status = loaded.Detach();
    return kOk;
  });
}

}  // namespace zrbond
