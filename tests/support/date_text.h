// Dates of the interface as text, for comparing them in tests.
#pragma once

#include <cstdio>
#include <string>

#include "support/record_helpers.h"
#include "zrbond/dates.h"

namespace zrbond::test {

inline constexpr char kEmptyDateText[] = "0000-00-00 00:00:00";

// "YYYY-MM-DD hh:mm:ss", read through the interface.
inline std::string DateText(IDateTime& date) {
  char text[80];
  std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", Got(date, &IDateTime::GetYear),
                Got(date, &IDateTime::GetMonth), Got(date, &IDateTime::GetDay), Got(date, &IDateTime::GetHour),
                Got(date, &IDateTime::GetMinute), Got(date, &IDateTime::GetSecond));
  return text;
}

}  // namespace zrbond::test
