// The time of day, the time zone and a tick count.
//
// Two environment variables replace the system's answers in every module of a process: ZRBOND_CLOCK stops the clock
// and the ticks at a number of milliseconds since 1970 (UTC), and ZRBOND_TIME_ZONE gives the zone as
// "bias,standard bias,daylight bias" with standard time in force.
#pragma once

#include <cstdint>
#include <optional>

namespace zrbond::platform {

// Units of 100 nanoseconds since the start of 1601.
using FileTime = int64_t;

inline constexpr FileTime kFileTimeSecond = 10'000'000;
inline constexpr FileTime kUnixEpoch = 116'444'736'000'000'000;

constexpr FileTime UnixSecondsToFileTime(int64_t seconds) { return seconds * kFileTimeSecond + kUnixEpoch; }

constexpr int64_t FileTimeToUnixSeconds(FileTime time) { return (time - kUnixEpoch) / kFileTimeSecond; }

// The Windows SYSTEMTIME. Packed, because stored records hold it at odd offsets.
#pragma pack(push, 1)
struct SystemTime {
  uint16_t year;
  uint16_t month;        // 1 to 12
  uint16_t day_of_week;  // 0 is Sunday
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;

  bool operator==(const SystemTime&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(SystemTime) == 16);

// None for a negative time.
std::optional<SystemTime> ToSystemTime(FileTime time);
// None unless it is a real date from 1601 to 30827 and a real time of day. The day of the week is ignored.
std::optional<FileTime> ToFileTime(const SystemTime& time);

// In minutes, with UTC = local time + bias + the standard or the daylight bias.
struct TimeZone {
  int32_t bias = 0;
  int32_t standard_bias = 0;
  int32_t daylight_bias = 0;
  bool is_daylight_time = false;
};

// None when the system cannot tell.
std::optional<TimeZone> CurrentTimeZone();

// Both apply the offset in force now, not that of the date, so that each undoes the other.
FileTime UtcToLocal(FileTime utc);
FileTime LocalToUtc(FileTime local);

// The present moment in UTC.
FileTime Now();
SystemTime UtcNow();
SystemTime LocalNow();

// Milliseconds since some moment in the past; wraps round.
uint32_t TickCount();

void SleepFor(uint32_t milliseconds);

}  // namespace zrbond::platform
