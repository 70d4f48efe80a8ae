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
  // Takes its own reference to the field, so the caller need not keep one for the view's sake.
  explicit CRepeatFieldImpl(CRecordFieldImpl& field);
  // Writes the recurrence back. Code that wants to read the changes from the field must first let
  // go of the last reference to the view.
  ~CRepeatFieldImpl();

  [[nodiscard]] Result GetRepeatType(int32_t* type) override;
  [[nodiscard]] Result SetRepeatType(uint16_t type) override;
  [[nodiscard]] Result GetStartDate(IDateTime** date) override;
  [[nodiscard]] Result SetStartDate(IDateTime* date) override;
  [[nodiscard]] Result GetEndDate(IDateTime** date) override;
  [[nodiscard]] Result SetEndDate(IDateTime* date) override;
  [[nodiscard]] Result GetInterval(int32_t* interval) override;
  [[nodiscard]] Result SetInterval(int32_t interval) override;
  [[nodiscard]] Result GetOccurrences(int32_t* occurrences) override;
  [[nodiscard]] Result SetOccurrences(int32_t occurrences) override;
  [[nodiscard]] Result GetDayOfMonth(int32_t* day) override;
  [[nodiscard]] Result SetDayOfMonth(int32_t day) override;
  [[nodiscard]] Result GetMonthOfYear(int32_t* month) override;
  [[nodiscard]] Result SetMonthOfYear(int32_t month) override;
  [[nodiscard]] Result GetDayOfWeek(int32_t* day) override;
  [[nodiscard]] Result SetDayOfWeek(int32_t day) override;
  [[nodiscard]] Result GetWeekOfMonth(int32_t* week) override;
  [[nodiscard]] Result SetWeekOfMonth(int32_t week) override;
  // `values` must point to kRepeatWeekDayCount numbers. They replace the whole selection, so a
  // caller that changes one day passes the others again.
  [[nodiscard]] Result SetWeekDays(const uint32_t* values) override;
  [[nodiscard]] Result GetWeekDays(uint32_t** values) override;
  // Like SetWeekDays, with kRepeatMonthCount numbers.
  [[nodiscard]] Result SetMonths(const uint32_t* values) override;
  [[nodiscard]] Result GetMonths(uint32_t** values) override;
  // Like SetWeekDays, with kRepeatWeekCount numbers.
  [[nodiscard]] Result SetWeeks(const uint32_t* values) override;
  [[nodiscard]] Result GetWeeks(uint32_t** values) override;
  [[nodiscard]] Result SetExceptions(IDateTimeList* dates) override;
  [[nodiscard]] Result GetExceptions(IDateTimeList** dates) override;
  void Release() override { references_.Release(this); }
  uint32_t AddRef() override { return references_.Add(); }

 private:
  // Runs the destructor, and with it the writing back to the field.
  void Destroy() override { delete this; }
  // Leads into recurrence_, so an assignment through it changes the view's copy and not yet the
  // field.
  RepeatPattern& pattern() { return recurrence_.pattern; }

  RefPtr<CRecordFieldImpl> field_;
  // The working copy. Between construction and destruction it may differ from what the field
  // holds.
  Recurrence recurrence_;
  RefCount references_;

  // What the array getters hand out.
  std::array<uint32_t, kRepeatWeekDayCount> week_days_out_{};
  // Each getter has an array of its own, so that months handed out earlier stay as they are when
  // the week days are asked for.
  std::array<uint32_t, kRepeatMonthCount> months_out_{};
  std::array<uint32_t, kRepeatWeekCount> weeks_out_{};
};

}  // namespace zrbond
