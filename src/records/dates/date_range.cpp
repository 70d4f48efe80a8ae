/*
 * Holds a range of dates as a start, an end, two counts of days and a type. Dates enter and leave
 * as copies, so a host that changes a date it was given must set it again for the range to change.
 * FillFromProfile loads all of it from a profile.
 */
#include "records/dates/date_range.h"

#include "platform/return_if.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"
#include "runtime/profile/profile.h"

namespace zrbond {
namespace {

// A part that `target` refuses is no failure, so that a host can hand back the empty date that it was given.
[[nodiscard]] Result CopyValidParts(IDateTime* source, CDateTimeImpl& target) {
  // Time and date are accepted separately: 30 February at 10:15:00 sets the time to 10:15:00 and
  // leaves the date as it was.
  if (!source) return SE_E_NULL_POINTER;
  DateTimeValue value;
  RETURN_IF_FAILED(ReadDateTime(*source, &value));
  IgnoreFailure(target.SetTime(value.hour, value.minute, value.second), "a refused part stays as it was");
  IgnoreFailure(target.SetDate(value.year, value.month, value.day), "a refused part stays as it was");
  return kOk;
}

[[nodiscard]] Result StoreDays(int32_t days, int32_t* member) {
  // 0 is a valid count. A host cannot bring back kNotSet, since -1 is refused.
  if (days < 0) return SE_E_NULL_POINTER;
  *member = days;
  return kOk;
}

}  // namespace

Result CDateRangeImpl::GetStart(IDateTime** date) { return NewDateOut(start_.value(), date); }

Result CDateRangeImpl::SetStart(IDateTime* date) { return CopyValidParts(date, start_); }

Result CDateRangeImpl::GetEnd(IDateTime** date) { return NewDateOut(end_.value(), date); }

Result CDateRangeImpl::SetEnd(IDateTime* date) { return CopyValidParts(date, end_); }

Result CDateRangeImpl::GetDaysBack(int32_t* days) { return ValueOut(days_back_, days); }

Result CDateRangeImpl::SetDaysBack(int32_t days) { return StoreDays(days, &days_back_); }

Result CDateRangeImpl::GetDaysForward(int32_t* days) { return ValueOut(days_forward_, days); }

Result CDateRangeImpl::SetDaysForward(int32_t days) { return StoreDays(days, &days_forward_); }

Result CDateRangeImpl::GetRangeType(int32_t* type) { return ValueOut(range_type_, type); }

Result CDateRangeImpl::SetRangeType(uint16_t type) {
  // The getter reports the signed value, so 65535 comes back as -1, the same as kNotSet.
  range_type_ = static_cast<int16_t>(type);
  return kOk;
}

void CDateRangeImpl::FillFromProfile(const CZRXProfile& profile) {
  IgnoreFailure(SetRangeType(profile.range_type), "any stored type is taken as it stands");
  // Assigned directly, without the check in StoreDays, so a negative count in the profile is kept.
  days_back_ = profile.days_back;
  days_forward_ = profile.days_forward;
  start_.SetDayNumber(static_cast<int32_t>(profile.range_start));
  end_.SetDayNumber(static_cast<int32_t>(profile.range_end));
}

}  // namespace zrbond
