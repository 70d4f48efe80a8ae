// Calendar dates and times of day as numbers, and as the fixed texts that records and filters store.
//
// A day number counts days from 1 January 1900, which is day 0. Functions that answer a DateError leave their output
// alone when they fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/return_if.h"

namespace zrbond {

// The failures of the date and time functions; 0 is success.
enum class [[nodiscard]] DateError : int32_t {
  kOk = 0,
  kInvalidDateTimeSettings = 6000,
  kInvalidMinutes = 6001,
  kInvalidHours = 6002,
  kInvalidSeconds = 6003,
  kInvalidTime = 6007,
  kInvalidDate = 6008,
};

constexpr bool IsFailure(DateError error) { return error != DateError::kOk; }

inline constexpr int32_t kFirstYear = 1900;
inline constexpr int32_t kLastYear = 3099;
// 1 January 3100: the end of a range that includes the last day of kLastYear.
inline constexpr int32_t kMaxDayNumber = 438291;

// Months and days count from 1.
struct CalendarDate {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;

  bool operator==(const CalendarDate&) const = default;
};

struct TimeOfDay {
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;

  bool operator==(const TimeOfDay&) const = default;
};

// ---- Day numbers and seconds since midnight ----

// kInvalidDate for a year or month out of range. The day is not checked: 32 January is 1 February.
DateError DateToDayNumber(const CalendarDate& date, int32_t* day_number);
// The day number of `date`, or 0 for a date out of range.
int32_t DayNumberOrZero(const CalendarDate& date);

// kInvalidDate below 0 and above kMaxDayNumber.
DateError DayNumberToDate(int32_t day_number, CalendarDate* date);

// 0 for a month outside 1..12.
int32_t DaysInMonth(int32_t year, int32_t month);

// Whether the date exists and is not before kFirstYear.
bool IsValidDate(const CalendarDate& date);
bool IsValidTime(const TimeOfDay& time);

// kInvalidHours, kInvalidMinutes or kInvalidSeconds for the first part that is out of range.
DateError TimeToSeconds(const TimeOfDay& time, int32_t* seconds);
TimeOfDay SecondsToTime(int32_t seconds);

// Both in local time.
int32_t GetTodayDayNumber();
int32_t GetNowSeconds();

// ---- Stored date texts: YYYYMMDD ----

// Checks nothing; a part that is missing or not a number reads as 0.
CalendarDate SplitDateText(std::string_view text);
bool IsValidDateText(std::string_view text);

// 0 for a text that is not valid or lies after kLastYear.
int32_t DateTextToDayNumber(std::string_view text);

// Always eight digits: a part that does not fit is written as all nines.
std::string FormatDateText(const CalendarDate& date);

// Empty for a day number out of range.
std::string FormatDayNumberText(int32_t day_number);

// ---- Stored time texts: HHMM or HHMMSS ----

// Neither checks anything; a part that is missing or not a number reads as 0. The first never reads seconds.
TimeOfDay SplitHourMinuteText(std::string_view text);
TimeOfDay SplitTimeText(std::string_view text);
bool IsValidTimeText(std::string_view text);

// 0 for a text that is not valid.
int32_t TimeTextToSeconds(std::string_view text);

// Always six digits: hours or minutes that do not fit are written as 99, seconds outside 0..59 as 59.
std::string FormatTimeText(const TimeOfDay& time);
std::string FormatSecondsText(int32_t seconds);

}  // namespace zrbond
