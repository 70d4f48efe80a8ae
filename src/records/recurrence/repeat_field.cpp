/*
 * Lets a host read and change a recurrence piece by piece. The constructor decodes the field's
 * binary value into recurrence_, the getters and setters work on that copy alone, and the
 * destructor encodes it back into the field. Setters that can refuse their input do so before they
 * touch the copy, so a refused call changes nothing.
 */
#include "records/recurrence/repeat_field.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/return_if.h"
#include "records/dates/date_time.h"
#include "records/dates/date_time_list.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

constexpr int32_t kMostDaysInMonth = 31;

// Both ends are allowed. A value outside them gets the same code as a null pointer.
[[nodiscard]] Result CheckBetween(int32_t value, int32_t lowest, int32_t highest) {
  return value >= lowest && value <= highest ? kOk : SE_E_NULL_POINTER;
}

// Reads N values, so the caller's array must hold at least that many. The low 16 bits of each are
// kept: 1 stays 1, and 65537 becomes 1 too.
template <size_t N>
std::array<int16_t, N> NarrowSelection(const uint32_t* values) {
  std::array<int16_t, N> selection{};
  std::transform(values, values + N, selection.begin(), [](uint32_t value) { return static_cast<int16_t>(value); });
  return selection;
}

// Takes `selection` by value, since it lies in a packed record.
template <size_t N>
[[nodiscard]] Result SelectionOut(std::array<int16_t, N> selection, std::array<uint32_t, N>& widened,
                                  uint32_t** values) {
  // Widening keeps the sign: a stored -1 goes out as 0xFFFFFFFF.
  std::copy(selection.begin(), selection.end(), widened.begin());
  // The caller gets a pointer into the view itself. It is good while the view lives, and the next
  // call of the same getter writes over what it points to.
  return ValueOut(widened.data(), values);
}

}  // namespace

// The reference keeps the field alive until the destructor has written to it. The value is decoded
// this once, so a later change to the field's binary does not show here and is overwritten in the
// end.
CRepeatFieldImpl::CRepeatFieldImpl(CRecordFieldImpl& field)
    : field_(RefPtr<CRecordFieldImpl>::Share(&field)), recurrence_(DecodeRecurrence(field.binary())) {}

// Stores the value even if no setter was called. Guarded, because an exception that left a
// destructor would end the program.
CRepeatFieldImpl::~CRepeatFieldImpl() {
  IgnoreFailure(Guarded([&] {
                  field_->StoreBinary(EncodeRecurrence(recurrence_));
                  return kOk;
                }),
                "without memory the field keeps the value it had");
}

Result CRepeatFieldImpl::GetRepeatType(int32_t* type) { return ValueOut(pattern().type, type); }

Result CRepeatFieldImpl::SetRepeatType(uint16_t type) {
  pattern().type = static_cast<int16_t>(type);
  return kOk;
}

// ---- First and last day ----

Result CRepeatFieldImpl::GetStartDate(IDateTime** date) {
  return NewDateOut(DateTimeFromDayNumber(pattern().start_day), date);
}

Result CRepeatFieldImpl::SetStartDate(IDateTime* date) {
  if (!date) return SE_E_NULL_POINTER;
  // A date without a day number leaves the old first day in place, and the call still succeeds.
  if (const auto day = DayNumberOf(*date)) pattern().start_day = *day;
  return kOk;
}

Result CRepeatFieldImpl::GetEndDate(IDateTime** date) {
  return NewDateOut(DateTimeFromDayNumber(pattern().end_day), date);
}

Result CRepeatFieldImpl::SetEndDate(IDateTime* date) {
  if (!date) return SE_E_NULL_POINTER;
  if (const auto day = DayNumberOf(*date)) pattern().end_day = *day;
  return kOk;
}

// ---- Numbers ----

Result CRepeatFieldImpl::GetInterval(int32_t* interval) { return ValueOut(pattern().interval, interval); }

Result CRepeatFieldImpl::SetInterval(int32_t interval) {
  // The upper end is what 16 bits hold, so the cast below cannot change the number: 32767 is
  // stored, 32768 is refused.
  RETURN_IF_FAILED(CheckBetween(interval, 0, kMaxRepeatCount));
  pattern().interval = static_cast<int16_t>(interval);
  return kOk;
}

Result CRepeatFieldImpl::GetOccurrences(int32_t* occurrences) { return ValueOut(pattern().occurrences, occurrences); }

Result CRepeatFieldImpl::SetOccurrences(int32_t occurrences) {
  // 0 is allowed. With type 0, a count of 0 or 1 makes the whole recurrence count as none when it
  // is encoded.
  RETURN_IF_FAILED(CheckBetween(occurrences, 0, kMaxRepeatCount));
  pattern().occurrences = static_cast<int16_t>(occurrences);
  return kOk;
}

Result CRepeatFieldImpl::GetDayOfMonth(int32_t* day) { return ValueOut(pattern().day_of_month, day); }

Result CRepeatFieldImpl::SetDayOfMonth(int32_t day) {
  // Checked without regard to the month: 31 is accepted even when month_of_year is 2.
  RETURN_IF_FAILED(CheckBetween(day, 1, kMostDaysInMonth));
  pattern().day_of_month = static_cast<int16_t>(day);
  return kOk;
}

Result CRepeatFieldImpl::GetMonthOfYear(int32_t* month) { return ValueOut(pattern().month_of_year, month); }

Result CRepeatFieldImpl::SetMonthOfYear(int32_t month) {
  RETURN_IF_FAILED(CheckBetween(month, 1, kRepeatMonthCount));
  pattern().month_of_year = static_cast<int16_t>(month);
  return kOk;
}

Result CRepeatFieldImpl::GetDayOfWeek(int32_t* day) { return ValueOut(pattern().day_of_week, day); }

Result CRepeatFieldImpl::SetDayOfWeek(int32_t day) {
  RETURN_IF_FAILED(CheckBetween(day, 1, kRepeatWeekDayCount));
  pattern().day_of_week = static_cast<int16_t>(day);
  return kOk;
}

Result CRepeatFieldImpl::GetWeekOfMonth(int32_t* week) { return ValueOut(pattern().week_of_month, week); }

Result CRepeatFieldImpl::SetWeekOfMonth(int32_t week) {
  RETURN_IF_FAILED(CheckBetween(week, 1, kRepeatWeekCount));
  pattern().week_of_month = static_cast<int16_t>(week);
  return kOk;
}

// ---- Selections ----

Result CRepeatFieldImpl::SetWeekDays(const uint32_t* values) {
  if (!values) return SE_E_NULL_POINTER;
  pattern().week_days = NarrowSelection<kRepeatWeekDayCount>(values);
  return kOk;
}

Result CRepeatFieldImpl::GetWeekDays(uint32_t** values) {
  return SelectionOut(pattern().week_days, week_days_out_, values);
}

Result CRepeatFieldImpl::SetMonths(const uint32_t* values) {
  if (!values) return SE_E_NULL_POINTER;
  pattern().months = NarrowSelection<kRepeatMonthCount>(values);
  return kOk;
}

Result CRepeatFieldImpl::GetMonths(uint32_t** values) { return SelectionOut(pattern().months, months_out_, values); }

Result CRepeatFieldImpl::SetWeeks(const uint32_t* values) {
  if (!values) return SE_E_NULL_POINTER;
  pattern().weeks = NarrowSelection<kRepeatWeekCount>(values);
  return kOk;
}

Result CRepeatFieldImpl::GetWeeks(uint32_t** values) { return SelectionOut(pattern().weeks, weeks_out_, values); }

// ---- Exceptions ----

Result CRepeatFieldImpl::SetExceptions(IDateTimeList* dates) {
  if (!dates) return SE_E_NULL_POINTER;
  return Guarded([&] {
    int32_t count = 0;
    RETURN_IF_FAILED(dates->GetCount(&count));
    // Must come before the vector is made, since a negative count would turn into a huge size
    // there.
    RETURN_IF_FAILED(CheckBetween(count, 0, kMaxRepeatCount));

    std::vector<int32_t> days(count);
    for (int32_t index = 0; index < count; ++index) {
      Owned<IDateTime> date;
      RETURN_IF_FAILED(dates->GetItem(index, Out(date)));
      // A missing date, or one without a day number, keeps its place as 0: day 5, no date and day
      // 9 give 5, 0, 9.
      if (date) days[index] = DayNumberOf(*date).value_or(0);
    }
    // Replaced only once all dates have been read, so that a failure at any of them leaves the old
    // exceptions whole.
    recurrence_.exception_days = std::move(days);
    return kOk;
  });
}

Result CRepeatFieldImpl::GetExceptions(IDateTimeList** dates) {
  if (!dates) return SE_E_NULL_POINTER;
  return Guarded([&] {
    auto list = MakeRef<CDateTimeListImpl>();
    // Day numbers go out in their stored order, with any 0 or duplicate among them.
    for (const int32_t day : recurrence_.exception_days) list->AppendDate().SetDayNumber(day);
    *dates = list.Detach();
    return kOk;
  });
}

}  // namespace zrbond
