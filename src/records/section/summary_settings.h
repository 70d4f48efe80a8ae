// How much of a section pair's past runs is kept for its summary.
#pragma once

#include <cstdint>

#include "runtime/memory/ref_counted.h"
#include "zrbond/section_data.h"

namespace zrbond {

// Reference-counted, since a host may keep it after it has released the section data.
class CSyncSummarySettingsImpl final : public ISyncSummarySettings {
 public:
  [[nodiscard]] Result SetMaxCount(int32_t count) override;
  [[nodiscard]] Result GetMaxCount(int32_t* count) override;
  [[nodiscard]] Result SetParameters(uint32_t first, int32_t second) override;
  [[nodiscard]] Result GetParameters(uint32_t* first, int32_t* second) override;
  uint32_t Release() override { return references_.Release(this); }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CSyncSummarySettingsImpl() = default;

  uint32_t AddRef() { return references_.Add(); }

 private:
  RefCount references_;
  int32_t max_count_ = 0;
  uint32_t first_parameter_ = 0;
  int32_t second_parameter_ = 0;
};

}  // namespace zrbond
