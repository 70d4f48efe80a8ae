// The view of a field as the recurrence of an appointment or a to-do.
#pragma once

#include <array>
#include <cstdint>

#include "records/record_field.h"
#include "records/recurrence/recurrence_binary.h"
#include "runtime/memory/ref_counted.h"
#include "zrbond/recurrence.h"

namespace zrbond {

// Decodes a field's recurrence when it is made, and encodes it back when it is destroyed. Reference-counted.
class CRepeatFieldImpl final : public IRepeatField {
 public:
  explicit CRepeatFieldImpl(CRecordFieldImpl& field);
  ~CRepeatFieldImpl();

  Result GetRepeatType(int32_t* type) override;
  Result SetRepeatType(uint16_t type) override;
  Result GetStartDate(IDateTime** date) override;
  Result SetStartDate(IDateTime* date) override;
  Result GetEndDate(IDateTime** date) override;
  Result SetEndDate(IDateTime* date) override;
  Result GetInterval(int32_t* interval) override;
  Result SetInterval(int32_t interval) override;
  Result GetOccurrences(int32_t* occurrences) override;
  Result SetOccurrences(int32_t occurrences) override;
  Result GetDayOfMonth(int32_t* day) override;
  Result SetDayOfMonth(int32_t day) override;
  Result GetMonthOfYear(int32_t* month) override;
  Result SetMonthOfYear(int32_t month) override;
  Result GetDayOfWeek(int32_t* day) override;
  Result SetDayOfWeek(int32_t day) override;
  Result GetWeekOfMonth(int32_t* week) override;
  Result SetWeekOfMonth(int32_t week) override;
  Result SetWeekDays(const uint32_t* values) override;
  Result GetWeekDays(uint32_t** values) override;
  Result SetMonths(const uint32_t* values) override;
  Result GetMonths(uint32_t** values) override;
  Result SetWeeks(const uint32_t* values) override;
  Result GetWeeks(uint32_t** values) override;
  Result SetExceptions(IDateTimeList* dates) override;
  Result GetExceptions(IDateTimeList** dates) override;
  void Release() override { references_.Release(this); }
  uint32_t AddRef() override { return references_.Add(); }

 private:
  void Destroy() override { delete this; }
  RepeatPattern& pattern() { return recurrence_.pattern; }

  RefPtr<CRecordFieldImpl> field_;
  Recurrence recurrence_;
  RefCount references_;

  // What the array getters hand out.
  std::array<uint32_t, kRepeatWeekDayCount> week_days_out_{};
  std::array<uint32_t, kRepeatMonthCount> months_out_{};
  std::array<uint32_t, kRepeatWeekCount> weeks_out_{};
};

}  // namespace zrbond
