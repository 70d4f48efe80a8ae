/*
 * Reads the system's clock, tick counter and time zone, and suspends the calling thread.
 */
#include "platform/clock.h"

#include "platform/native.h"
#include "platform/windows/system.h"

namespace zrbond::platform {

FileTime native::Now() {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  return windows::FileTimeOf(now);
}

uint32_t native::TickCount() { return GetTickCount(); }

std::optional<TimeZone> native::CurrentTimeZone() {
  TIME_ZONE_INFORMATION zone = {};
  // The return value tells which bias applies now. A zone without daylight saving yields
  // TIME_ZONE_ID_UNKNOWN, which is a success and counts here as standard time.
  const DWORD in_force = GetTimeZoneInformation(&zone);
  if (in_force == TIME_ZONE_ID_INVALID) return std::nullopt;
  return TimeZone{.bias = zone.Bias,
                  .standard_bias = zone.StandardBias,
                  .daylight_bias = zone.DaylightBias,
                  .is_daylight_time = in_force == TIME_ZONE_ID_DAYLIGHT};
}

void SleepFor(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace zrbond::platform
