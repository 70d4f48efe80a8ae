// The time half of runtime/dates/display_dates.h.
#include <algorithm>
#include <optional>

#include "platform/bytes.h"
#include "platform/text.h"
#include "runtime/dates/display_dates.h"
#include "runtime/errors/guard.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

constexpr size_t kMaxSuffixLength = sizeof(IntlDateTimeSettings::morning_suffix) - 1;
constexpr size_t kMaxTimeTextLength = 24;
// A longer text on the 24-hour clock must have seconds.
constexpr size_t kMaxLengthWithoutSeconds = 7;
constexpr int32_t kNoon = 12;

void StoreTimeFormat(IntlDateTimeSettings* settings, int32_t clock, int32_t hour_lead, char separator,
                     std::string_view morning_suffix, std::string_view afternoon_suffix) {
  settings->clock = static_cast<uint8_t>(clock);
  settings->hour_lead = static_cast<uint8_t>(hour_lead);
  settings->time_separator = separator;
  SetFixedText(settings->morning_suffix, morning_suffix);
  SetFixedText(settings->afternoon_suffix, afternoon_suffix);
}

void ReadUserTimeFormat(IntlDateTimeSettings* settings) {
  const std::string morning = ReadUserDateTimeSetting("s1159", "AM");
  const bool suffixes_fit = morning.size() <= kMaxSuffixLength;
  StoreTimeFormat(settings, ParseLeadingInt(ReadUserDateTimeSetting("iTime", "0")),
                  ParseLeadingInt(ReadUserDateTimeSetting("iTLZero", "0")), ReadUserDateTimeSetting("sTime", ":")[0],
                  suffixes_fit ? morning : "AM", suffixes_fit ? ReadUserDateTimeSetting("s2359", "PM") : "PM");
}

std::string WithoutSpaces(std::string_view text) {
  std::string compact(text);
  std::erase(compact, ' ');
  return compact;
}

// Removes the separator and the two digits after it.
std::optional<int32_t> TakeTwoDigits(std::string_view* text, char separator) {
  constexpr size_t kLength = 3;
  if (text->size() < kLength || text->front() != separator) return std::nullopt;
  const std::string_view digits = text->substr(1, 2);
  if (!IsAllDigits(digits)) return std::nullopt;
  text->remove_prefix(kLength);
  return ParseLeadingInt(digits);
}

// Removes "H:MM" or "H:MM:SS", whose numbers are not yet checked.
std::optional<TimeOfDay> TakeClockReading(const IntlDateTimeSettings& settings, std::string_view* text) {
  const char separator = settings.time_separator;
  const bool needs_seconds = settings.clock != kClock12Hour && text->size() > kMaxLengthWithoutSeconds;

  const std::string_view hours = text->substr(0, text->find(separator));
  if (hours.size() > 2 || !IsAllDigits(hours)) return std::nullopt;
  text->remove_prefix(hours.size());

  const std::optional<int32_t> minutes = TakeTwoDigits(text, separator);
  const std::optional<int32_t> seconds =
      needs_seconds || text->starts_with(separator) ? TakeTwoDigits(text, separator) : 0;
  if (!minutes || !seconds) return std::nullopt;
  return TimeOfDay{ParseLeadingInt(hours), *minutes, *seconds};
}

// Nothing for a suffix that is neither of the two.
std::optional<bool> MeansAfternoon(const IntlDateTimeSettings& settings, std::string_view suffix) {
  const platform::CodePage ansi = platform::CodePage::Ansi();
  const std::string morning = ansi.UpperCase(WithoutSpaces(FixedText(settings.morning_suffix)));
  const std::string afternoon = ansi.UpperCase(WithoutSpaces(FixedText(settings.afternoon_suffix)));
  if (suffix.empty()) return afternoon.empty() && !morning.empty();
  if (ansi.UpperCase(suffix) == afternoon) return true;
  if (ansi.UpperCase(suffix) == morning) return false;
  return std::nullopt;
}

std::optional<TimeOfDay> ReadTime(const IntlDateTimeSettings& settings, std::string_view text) {
  if (text.size() > kMaxTimeTextLength) return std::nullopt;
  const std::string compact = WithoutSpaces(text);
  std::string_view rest = compact;
  std::optional<TimeOfDay> time = TakeClockReading(settings, &rest);
  if (!time || settings.clock != kClock12Hour) return time;

  const std::optional<bool> afternoon = MeansAfternoon(settings, rest);
  if (!afternoon || time->hours > kNoon) return std::nullopt;
  time->hours = time->hours % kNoon + (*afternoon ? kNoon : 0);
  return time;
}

std::string FormatHours(const IntlDateTimeSettings& settings, int32_t hours) {
  if (settings.clock == kClock12Hour) {
    if (hours > kNoon) hours -= kNoon;
    if (hours == 0) hours = kNoon;
  }
  std::string digits = FixedDigits(hours, 2);
  if (digits.front() != '0' || settings.hour_lead == kHourLeadZero) return digits;
  if (settings.hour_lead != kHourLeadSpace) return digits.substr(1);
  digits.front() = ' ';
  return digits;
}

std::string FormatSuffix(const IntlDateTimeSettings& settings, int32_t hours) {
  if (settings.clock != kClock12Hour) return "";
  const std::string suffix(FixedText(hours >= kNoon ? settings.afternoon_suffix : settings.morning_suffix));
  return suffix.empty() ? "" : ' ' + suffix;
}

std::string FormatSixtieths(const IntlDateTimeSettings& settings, int32_t number) {
  return settings.time_separator + FixedDigits(number, 2);
}

}  // namespace

DateError ReadTimeFormat(IntlDateTimeSettings* settings, int32_t clock, int32_t hour_lead, char separator,
                         std::string_view morning_suffix, std::string_view afternoon_suffix) {
  if (clock == kClockOfUser) {
    ReadUserTimeFormat(settings);
    return DateError::kOk;
  }
  if (clock != kClock12Hour && clock != kClock24Hour) return DateError::kInvalidDateTimeSettings;
  if (hour_lead < kHourLeadNone || hour_lead > kHourLeadSpace) return DateError::kInvalidDateTimeSettings;
  if (std::max(morning_suffix.size(), afternoon_suffix.size()) > kMaxSuffixLength)
    return DateError::kInvalidDateTimeSettings;
  StoreTimeFormat(settings, clock, hour_lead, separator, morning_suffix, afternoon_suffix);
  return DateError::kOk;
}

DateError ParseDisplayTime(const IntlDateTimeSettings& settings, std::string_view text, TimeOfDay* time) {
  const std::optional<TimeOfDay> read = ReadTime(settings, text);
  const bool valid = read && IsValidTime(*read);
  *time = valid ? *read : TimeOfDay{};
  return valid ? DateError::kOk : DateError::kInvalidTime;
}

DateError DisplayTimeToSeconds(const IntlDateTimeSettings& settings, std::string_view text, int32_t* seconds) {
  TimeOfDay time;
  RETURN_IF_ERROR(ParseDisplayTime(settings, text, &time));
  return TimeToSeconds(time, seconds);
}

std::string FormatDisplayTime(const IntlDateTimeSettings& settings, int32_t hours, int32_t minutes) {
  return FormatHours(settings, hours) + FormatSixtieths(settings, minutes) + FormatSuffix(settings, hours);
}

std::string FormatDisplayTime(const IntlDateTimeSettings& settings, int32_t hours, int32_t minutes, int32_t seconds) {
  return FormatHours(settings, hours) + FormatSixtieths(settings, minutes) + FormatSixtieths(settings, seconds) +
         FormatSuffix(settings, hours);
}

std::string SecondsToDisplayTime(const IntlDateTimeSettings& settings, int32_t seconds) {
  const TimeOfDay time = SecondsToTime(seconds);
  if (time.seconds == 0) return FormatDisplayTime(settings, time.hours, time.minutes);
  return FormatDisplayTime(settings, time.hours, time.minutes, time.seconds);
}

}  // namespace zrbond
