// The days that a profile's range type stands for.
#pragma once

#include <cstdint>

namespace zrbond {

struct ProfileDays {
  uint32_t start = 0;  // day numbers, both included
  uint32_t end = 0;
};

// The range as of today. Not for kDateRangeCustom, whose days are stored.
ProfileDays DaysOfRange(uint16_t range_type, int16_t days_back, int16_t days_forward);

}  // namespace zrbond
