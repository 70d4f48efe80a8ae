// The stored runs of one section pair, the latest first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "results/outcome/results_engine.h"
#include "zrbond/sync_status.h"

namespace zrbond {

// Its Release destroys it. It reads the status store anew for each operation.
class CSyncSummaryImpl final : public ISyncSummary {
 public:
  // `folder` (UTF-8) holds the status store; `max_count` is that of the pair's summary settings.
  CSyncSummaryImpl(std::shared_ptr<ResultsEngine> engine, std::string folder, int32_t section_index, int32_t max_count);

  [[nodiscard]] Result GetCount(int32_t* count) override;
  [[nodiscard]] Result GetItem(int32_t index, ISyncStatus** status) override;
  void Release() override { delete this; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CSyncSummaryImpl() = default;

 private:
  std::shared_ptr<ResultsEngine> engine_;
  std::string folder_;
  int32_t max_count_;
  int32_t section_id_ = 0;
  int32_t subsection_id_ = 0;
  int32_t run_count_ = -1;  // until GetCount succeeds
};

}  // namespace zrbond
