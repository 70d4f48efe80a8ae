#include "filters/user_filter_dates.h"

namespace zrbond {
namespace {

IntlDateTimeSettings MakeSettings() {
  IntlDateTimeSettings settings;
  IgnoreFailure(ReadTimeFormat(&settings, kClock24Hour, kHourLeadZero, ':', "AM", "PM"), "a valid fixed format");
  IgnoreFailure(ReadShortDateFormat(&settings, "yyyy/mm/dd", '/'), "a valid fixed format");
  return settings;
}

}  // namespace

const IntlDateTimeSettings& GetUserFilterDateSettings() {
  static const IntlDateTimeSettings settings = MakeSettings();
  return settings;
}

std::string FormatUserFilterDate(int32_t day_number) {
  return DayNumberToDisplayDate(GetUserFilterDateSettings(), day_number);
}

std::string FormatUserFilterTime(int32_t seconds) { return SecondsToDisplayTime(GetUserFilterDateSettings(), seconds); }

}  // namespace zrbond
