// Dates and times of day as people type and read them. The status numbers are those of runtime/dates/dates.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates/dates.h"

namespace zrbond {

// Values of IntlDateTimeSettings::clock, and ReadTimeFormat's request for the user's own settings.
inline constexpr int32_t kClock12Hour = 0;
inline constexpr int32_t kClock24Hour = 1;
inline constexpr int32_t kClockOfUser = -1;

// Values of IntlDateTimeSettings::hour_lead: what stands before an hour below 10.
inline constexpr int32_t kHourLeadNone = 0;
inline constexpr int32_t kHourLeadZero = 1;
inline constexpr int32_t kHourLeadSpace = 2;

// How dates and times are written. Fill it with ReadShortDateFormat and ReadTimeFormat.
struct IntlDateTimeSettings {
  static constexpr uint8_t kNotFilled = 0xFF;

  bool HasTimeFormat() const { return clock != kNotFilled; }
  bool HasDateFormat() const { return static_cast<uint8_t>(date_separator) != kNotFilled; }

  uint8_t clock = kNotFilled;
  uint8_t hour_lead = kHourLeadNone;
  char time_separator = 0;
  char date_separator = static_cast<char>(kNotFilled);
  char morning_suffix[4] = {};
  char afternoon_suffix[4] = {};
  char date_mask[11] = {};  // upper case, such as "MM/DD/YYYY"
};
static_assert(sizeof(IntlDateTimeSettings) == 23);

// One of the user's own settings, such as "sShortDate", in the ANSI code page.
std::string ReadUserDateTimeSetting(std::string_view name, std::string_view default_text);

// Sets the date part. A mask has one run each of D or DD, M or MM and YY or YYYY, in any order and case, and two
// separators; any other gives kInvalidDateTimeSettings and leaves the settings without a mask. An empty mask takes the
// user's own mask and separator, unchecked.
DateError ReadShortDateFormat(IntlDateTimeSettings* settings, std::string_view mask, char separator);

// Sets the time part; kInvalidDateTimeSettings for an unknown clock or lead, or a suffix of more than three characters.
// kClockOfUser takes the user's own settings in place of all the other arguments.
DateError ReadTimeFormat(IntlDateTimeSettings* settings, int32_t clock, int32_t hour_lead, char separator,
                         std::string_view morning_suffix, std::string_view afternoon_suffix);

// kInvalidDate for a date that does not exist or a field of more than four characters. A year of fewer than four digits
// lies in the 2000s when it is below 80, else it counts from 1900.
DateError ParseDisplayDate(const IntlDateTimeSettings& settings, std::string_view text, CalendarDate* date);
DateError DisplayDateToDayNumber(const IntlDateTimeSettings& settings, std::string_view text, int32_t* day_number);

// kOk, or kInvalidTime with `time` set to midnight. Spaces are ignored and seconds are optional.
DateError ParseDisplayTime(const IntlDateTimeSettings& settings, std::string_view text, TimeOfDay* time);
DateError DisplayTimeToSeconds(const IntlDateTimeSettings& settings, std::string_view text, int32_t* seconds);

std::string FormatDisplayDate(const IntlDateTimeSettings& settings, const CalendarDate& date);

// Empty for a day number out of range.
std::string DayNumberToDisplayDate(const IntlDateTimeSettings& settings, int32_t day_number);

// Without and with seconds.
std::string FormatDisplayTime(const IntlDateTimeSettings& settings, int32_t hours, int32_t minutes);
std::string FormatDisplayTime(const IntlDateTimeSettings& settings, int32_t hours, int32_t minutes, int32_t seconds);

// Shows the seconds only when they are not 0.
std::string SecondsToDisplayTime(const IntlDateTimeSettings& settings, int32_t seconds);

}  // namespace zrbond
