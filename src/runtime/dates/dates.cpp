/*
 * Converts between calendar dates, day numbers, times of day, seconds since midnight and texts of
 * fixed-width digits. The Split functions only cut numbers out of a text; the validity checks then
 * decide whether the converters use them. The text converters answer 0 for bad input, which is
 * also the first day or midnight, so a caller that must tell these apart checks validity first.
 * The functions that return a DateError leave their output untouched on failure.
 */
#include "runtime/dates/dates.h"

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

namespace chrono = std::chrono;

// Day number 0 is January 1 of kFirstYear.
constexpr chrono::sys_days kDayZero = chrono::year(kFirstYear) / chrono::January / 1;

constexpr int32_t kMonthsPerYear = 12;
constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;

constexpr size_t kDateTextLength = 8;
constexpr size_t kShortTimeTextLength = 4;
constexpr size_t kLongTimeTextLength = 6;

bool IsMonth(int32_t month) { return month >= 1 && month <= kMonthsPerYear; }

bool IsBelow(int32_t number, int32_t limit) { return number >= 0 && number < limit; }

int32_t NumberAt(std::string_view text, size_t start, size_t length) {
  // substr throws when the start lies beyond the end, so the start is held at the text's length. A
  // text that is too short then yields an empty or shortened piece.
  return ParseLeadingInt(text.substr(std::min(start, text.size()), length));
}

DateError CheckTime(const TimeOfDay& time) {
  if (!IsBelow(time.hours, kHoursPerDay)) return DateError::kInvalidHours;
  if (!IsBelow(time.minutes, kMinutesPerHour)) return DateError::kInvalidMinutes;
  if (!IsBelow(time.seconds, kSecondsPerMinute)) return DateError::kInvalidSeconds;
  return DateError::kOk;
}

int32_t SecondsOf(const TimeOfDay& time) {
  return time.hours * kSecondsPerHour + time.minutes * kSecondsPerMinute + time.seconds;
}

}  // namespace

// Only year and month are checked. The day is added to the first of the month, so April 31 gives
// the same number as May 1. Callers that need a real date use IsValidDate first.
DateError DateToDayNumber(const CalendarDate& date, int32_t* day_number) {
  if (date.year < kFirstYear || date.year > kLastYear || !IsMonth(date.month)) return DateError::kInvalidDate;
  const chrono::sys_days first_of_month = chrono::year(date.year) / date.month / 1;
  const int64_t days_before_month = (first_of_month - kDayZero).count();
  *day_number = static_cast<int32_t>(days_before_month + date.day - 1);
  return DateError::kOk;
}

DateError DayNumberToDate(int32_t day_number, CalendarDate* date) {
  if (day_number < 0 || day_number > kMaxDayNumber) return DateError::kInvalidDate;
  const chrono::year_month_day found = kDayZero + chrono::days(day_number);
  date->year = static_cast<int32_t>(found.year());
  date->month = static_cast<int32_t>(static_cast<unsigned>(found.month()));
  date->day = static_cast<int32_t>(static_cast<unsigned>(found.day()));
  return DateError::kOk;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kYearsPerLeapCycle = 400;  // keeps any year within the range of chrono::year
  if (!IsMonth(month)) return 0;
  // The Gregorian calendar repeats every 400 years, so the remainder has the same leap years: 1900
  // becomes 300 and February has 28 days, 2000 becomes 0 and February has 29.
  const chrono::year_month_day_last last = chrono::year(year % kYearsPerLeapCycle) / month / chrono::last;
  return static_cast<int32_t>(static_cast<unsigned>(last.day()));
}

bool IsValidDate(const CalendarDate& date) {
  // A month out of range has 0 days, so no day passes. There is no upper limit on the year here;
  // DateToDayNumber refuses those after kLastYear.
  return date.year >= kFirstYear && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

bool IsValidTime(const TimeOfDay& time) { return !IsFailure(CheckTime(time)); }

DateError TimeToSeconds(const TimeOfDay& time, int32_t* seconds) {
  const DateError error = CheckTime(time);
  // The seconds are written only for a valid time.
  if (!IsFailure(error)) *seconds = SecondsOf(time);
  return error;
}

// 45296 gives 12 hours, then 2096 left-over seconds give 34 minutes, and 56 seconds remain. Hours
// do not wrap at a day: 90000 gives 25.
TimeOfDay SecondsToTime(int32_t seconds) {
  return {.hours = seconds / kSecondsPerHour,
          .minutes = seconds % kSecondsPerHour / kSecondsPerMinute,
          .seconds = seconds % kSecondsPerMinute};
}

int32_t GetTodayDayNumber() {
  const platform::SystemTime now = platform::LocalNow();
  return DayNumberOrZero({now.year, now.month, now.day});
}

int32_t GetNowSeconds() {
  // The clock is read once, so that hour, minute and second belong to the same moment.
  const platform::SystemTime now = platform::LocalNow();
  return SecondsOf({now.hour, now.minute, now.second});
}

CalendarDate SplitDateText(std::string_view text) {
  // "20240315" gives 2024, 3 and 15. Nothing is checked here.
  return {.year = NumberAt(text, 0, 4), .month = NumberAt(text, 4, 2), .day = NumberAt(text, 6, 2)};
}

bool IsValidDateText(std::string_view text) {
  return text.size() == kDateTextLength && IsValidDate(SplitDateText(text));
}

int32_t DateTextToDayNumber(std::string_view text) {
  return IsValidDateText(text) ? DayNumberOrZero(SplitDateText(text)) : 0;
}

std::string FormatDateText(const CalendarDate& date) {
  return FixedDigits(date.year, 4) + FixedDigits(date.month, 2) + FixedDigits(date.day, 2);
}

std::string FormatDayNumberText(int32_t day_number) {
  CalendarDate date;
  return IsFailure(DayNumberToDate(day_number, &date)) ? "" : FormatDateText(date);
}

TimeOfDay SplitHourMinuteText(std::string_view text) {
  return {.hours = NumberAt(text, 0, 2), .minutes = NumberAt(text, 2, 2)};
}

TimeOfDay SplitTimeText(std::string_view text) {
  TimeOfDay time = SplitHourMinuteText(text);
  // Only a text of six characters carries seconds; with any other length they keep their default.
  if (text.size() == kLongTimeTextLength) time.seconds = NumberAt(text, 4, 2);
  return time;
}

bool IsValidTimeText(std::string_view text) {
  if (text.size() != kShortTimeTextLength && text.size() != kLongTimeTextLength) return false;
  return IsValidTime(SplitTimeText(text));
}

int32_t TimeTextToSeconds(std::string_view text) { return IsValidTimeText(text) ? SecondsOf(SplitTimeText(text)) : 0; }

std::string FormatTimeText(const TimeOfDay& time) {
  // Seconds outside 0 to 59 are written as 59, so 75 becomes "59". Hours and minutes are passed on
  // as they are.
  const int32_t seconds = IsBelow(time.seconds, kSecondsPerMinute) ? time.seconds : kSecondsPerMinute - 1;
  return FixedDigits(time.hours, 2) + FixedDigits(time.minutes, 2) + FixedDigits(seconds, 2);
}

std::string FormatSecondsText(int32_t seconds) { return FormatTimeText(SecondsToTime(seconds)); }

int32_t DayNumberOrZero(const CalendarDate& date) {
  int32_t day_number = 0;
  IgnoreFailure(DateToDayNumber(date, &day_number), "a date out of range leaves the day number at 0");
  return day_number;
}

}  // namespace zrbond
