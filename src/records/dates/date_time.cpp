/*
 * Implements the date object and converts dates between objects, system time, Unix seconds and day
 * numbers. DateTimeValue is the form in the middle: conversions fill one or start from one.
 * Objects passed in are read through their interface by ReadDateTime and checked afterwards, since
 * they may be of a foreign class. SetDate and SetTime each check their own part as a whole and
 * change nothing when they refuse it.
 */
#include "records/dates/date_time.h"

#include <utility>

#include "platform/return_if.h"
#include "runtime/errors/guard.h"
#include "runtime/interface/value_out.h"

namespace zrbond {
namespace {

bool IsSupportedDate(const CalendarDate& date) { return date.year <= kLastYear && IsValidDate(date); }

void StoreDate(const CalendarDate& date, DateTimeValue* value) {
  value->year = date.year;
  value->month = date.month;
  value->day = date.day;
}

}  // namespace

CalendarDate DatePartOf(const DateTimeValue& value) {
  // The casts are required, because braces do not allow narrowing from unsigned to signed. A
  // component above the signed range turns negative here and is left to the validity checks.
  return {static_cast<int32_t>(value.year), static_cast<int32_t>(value.month), static_cast<int32_t>(value.day)};
}

TimeOfDay TimePartOf(const DateTimeValue& value) {
  return {static_cast<int32_t>(value.hour), static_cast<int32_t>(value.minute), static_cast<int32_t>(value.second)};
}

DateTimeValue DateTimeFromSystemTime(const platform::SystemTime& time) {
  // Designated initializers must follow the order of the declaration, hence seconds first.
  return {.second = time.second,
          .minute = time.minute,
          .hour = time.hour,
          .day = time.day,
          .month = time.month,
          .year = time.year};
}

DateTimeValue DateTimeFromUnixSeconds(int32_t seconds) {
  const auto local = platform::ToSystemTime(platform::UtcToLocal(platform::UnixSecondsToFileTime(seconds)));
  // A time that cannot be expressed as a system time gives the empty date.
  return local ? DateTimeFromSystemTime(*local) : DateTimeValue{};
}

DateTimeValue DateTimeFromDayNumber(int32_t day_number) {
  DateTimeValue value;
  CalendarDate date;
  if (day_number > 0 && !IsFailure(DayNumberToDate(day_number, &date))) StoreDate(date, &value);
  return value;
}

Result ReadDateTime(IDateTime& source, DateTimeValue* value) {
  DateTimeValue read;
  RETURN_IF_FAILED(source.GetYear(&read.year));
  RETURN_IF_FAILED(source.GetMonth(&read.month));
  RETURN_IF_FAILED(source.GetDay(&read.day));
  RETURN_IF_FAILED(source.GetHour(&read.hour));
  RETURN_IF_FAILED(source.GetMinute(&read.minute));
  RETURN_IF_FAILED(source.GetSecond(&read.second));
  *value = read;
  return kOk;
}

std::optional<int32_t> DayNumberOf(IDateTime& date) {
  DateTimeValue value;
  if (Failed(ReadDateTime(date, &value))) return std::nullopt;
  const CalendarDate calendar_date = DatePartOf(value);
  int32_t day_number = 0;
  if (!IsSupportedDate(calendar_date) || IsFailure(DateToDayNumber(calendar_date, &day_number))) return std::nullopt;
  return day_number;
}

// Counts local seconds first and shifts them to UTC at the end. 2 January 1970, 01:00:00 is day
// 25568, so one day and 3600 seconds give 90000 local seconds. The object is read twice, for its
// date and for its time.
std::optional<int32_t> UnixSecondsOf(IDateTime& date) {
  constexpr int64_t kSecondsPerDay = 86'400;
  // Days from 1 January 1900 to 1 January 1970: 70 years of 365 days are 25550, plus 17 leap days.
  constexpr int64_t kUnixEpochDayNumber = 25'567;
  const std::optional<int32_t> day_number = DayNumberOf(date);
  int32_t time_of_day = 0;
  if (!day_number || IsFailure(TimeToSeconds(TimePartOf(CDateTimeImpl(date).value()), &time_of_day))) {
    return std::nullopt;
  }
  // The 64-bit constants make the whole calculation 64 bits wide, so late years do not overflow
  // before the range check.
  const int64_t local = (*day_number - kUnixEpochDayNumber) * kSecondsPerDay + time_of_day;
  const int64_t utc = platform::FileTimeToUnixSeconds(platform::LocalToUtc(platform::UnixSecondsToFileTime(local)));
  // Times after January 2038 no longer fit in 32 signed bits.
  if (!std::in_range<int32_t>(utc)) return std::nullopt;
  return static_cast<int32_t>(utc);
}

Result NewDateOut(const DateTimeValue& value, IDateTime** date) {
  // Tested before the object is made. Detach gives up the only reference, so without a place for
  // the pointer nobody could release the object.
  if (!date) return SE_E_NULL_POINTER;
  return Guarded([&] { return ValueOut(MakeRef<CDateTimeImpl>(value).Detach(), date); });
}

Result CDateTimeImpl::GetYear(uint32_t* year) { return ValueOut(value_.year, year); }

Result CDateTimeImpl::GetMonth(uint32_t* month) { return ValueOut(value_.month, month); }

Result CDateTimeImpl::GetDay(uint32_t* day) { return ValueOut(value_.day, day); }

Result CDateTimeImpl::GetHour(uint32_t* hour) { return ValueOut(value_.hour, hour); }

Result CDateTimeImpl::GetMinute(uint32_t* minute) { return ValueOut(value_.minute, minute); }

Result CDateTimeImpl::GetSecond(uint32_t* second) { return ValueOut(value_.second, second); }

// Replaces the date whole or not at all, and leaves the time alone.
Result CDateTimeImpl::SetDate(int32_t year, int32_t month, int32_t day) {
  const CalendarDate date{year, month, day};
  if (!IsSupportedDate(date)) return SE_E_NULL_POINTER;
  StoreDate(date, &value_);
  return kOk;
}

Result CDateTimeImpl::SetTime(int32_t hour, int32_t minute, int32_t second) {
  if (!IsValidTime({hour, minute, second})) return SE_E_NULL_POINTER;
  value_.hour = hour;
  value_.minute = minute;
  value_.second = second;
  return kOk;
}

// Day 0 is not treated as "not set" here, unlike in DateTimeFromDayNumber. The time of day is
// kept.
void CDateTimeImpl::SetDayNumber(int32_t day_number) {
  CalendarDate date;
  if (!IsFailure(DayNumberToDate(day_number, &date))) {
    IgnoreFailure(SetDate(date.year, date.month, date.day), "a day outside the calendar leaves the date as it was");
  }
}

}  // namespace zrbond
