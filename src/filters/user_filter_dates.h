// How filter values write dates and times for people: "2009/01/31", "09:30" and "09:30:15".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates/display_dates.h"

namespace zrbond {

const IntlDateTimeSettings& GetUserFilterDateSettings();

std::string FormatUserFilterDate(int32_t day_number);
// Shows the seconds only when they are not 0.
std::string FormatUserFilterTime(int32_t seconds);

}  // namespace zrbond
