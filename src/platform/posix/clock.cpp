#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/native.h"
#include "platform/posix/file_status.h"

namespace zrbond::platform {

FileTime native::Now() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return posix::FileTimeOf(now);
}

uint32_t native::TickCount() {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::optional<TimeZone> native::CurrentTimeZone() {
  constexpr int32_t kSecondsPerMinute = 60;
  constexpr int32_t kUsualDaylightBias = -60;
  tzset();
  const time_t now = time(nullptr);
  tm local;
  if (!localtime_r(&now, &local)) return std::nullopt;

  const auto current_bias = static_cast<int32_t>(-local.tm_gmtoff / kSecondsPerMinute);
  if (local.tm_isdst <= 0) return TimeZone{.bias = current_bias, .daylight_bias = daylight ? kUsualDaylightBias : 0};
  const auto bias = static_cast<int32_t>(timezone / kSecondsPerMinute);
  return TimeZone{.bias = bias, .daylight_bias = current_bias - bias, .is_daylight_time = true};
}

void SleepFor(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace zrbond::platform
