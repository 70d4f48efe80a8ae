// A copy of the range of dates that a section pair synchronizes.
#pragma once

#include <cstdint>

#include "records/dates/date_time.h"
#include "zrbond/dates.h"

namespace zrbond {

class CZRXProfile;

// It has no reference count: Release destroys it.
class CDateRangeImpl final : public IDateRange {
 public:
  [[nodiscard]] Result GetStart(IDateTime** date) override;
  [[nodiscard]] Result SetStart(IDateTime* date) override;
  [[nodiscard]] Result GetEnd(IDateTime** date) override;
  [[nodiscard]] Result SetEnd(IDateTime* date) override;
  [[nodiscard]] Result GetDaysBack(int32_t* days) override;
  [[nodiscard]] Result SetDaysBack(int32_t days) override;
  [[nodiscard]] Result GetDaysForward(int32_t* days) override;
  [[nodiscard]] Result SetDaysForward(int32_t days) override;
  [[nodiscard]] Result GetRangeType(int32_t* type) override;
  [[nodiscard]] Result SetRangeType(uint16_t type) override;
  void Release() override { delete this; }
  // The deleting destructor's numbered slot, for a module that deletes the object by number.
  virtual void Destroy() { delete this; }
  virtual ~CDateRangeImpl() = default;

  // Takes the range of the pair that `profile` has loaded.
  void FillFromProfile(const CZRXProfile& profile);

 private:
  static constexpr int16_t kNotSet = -1;

  int16_t range_type_ = kNotSet;
  CDateTimeImpl start_;  // these two go out only as copies
  CDateTimeImpl end_;
  int32_t days_back_ = kNotSet;
  int32_t days_forward_ = kNotSet;
};

}  // namespace zrbond
