/*
 * Converts between 100-nanosecond counts and calendar fields, and answers the time, zone and
 * ticks. The environment's numbers come first, and the native layer is asked only when their count
 * is wrong. The local-time functions build on the UTC ones by subtracting the zone's present
 * offset. This code keeps no state between calls.
 */
#include "platform/clock.h"

#include <chrono>
#include <vector>

#include "platform/environment.h"
#include "platform/native.h"

namespace zrbond::platform {
namespace {

namespace chrono = std::chrono;

using FileDuration = chrono::duration<FileTime, std::ratio<1, kFileTimeSecond>>;

constexpr int kFirstYear = 1601;
// The last year that fits whole: 2^63 units are about 29,227 years, so a FileTime runs out during
// 30828.
constexpr int kLastYear = 30827;
constexpr chrono::sys_days kFirstDay = chrono::year(kFirstYear) / chrono::January / 1;

std::optional<chrono::milliseconds> StoppedClock() {
  const std::vector<int64_t> numbers = ReadEnvironmentNumbers(kClockVariable);
  if (numbers.size() != 1) return std::nullopt;
  return chrono::milliseconds(numbers[0]);
}

// UTC less local time.
FileTime CurrentOffset() {
  // An unknown zone counts as UTC, since its biases are all 0.
  const TimeZone zone = CurrentTimeZone().value_or(TimeZone());
  // Biases of -60 and, in daylight time, -60 give -120 minutes, so local time is two hours ahead
  // of UTC.
  const chrono::minutes offset(zone.bias + (zone.is_daylight_time ? zone.daylight_bias : zone.standard_bias));
  return FileDuration(offset).count();
}

}  // namespace

std::optional<SystemTime> ToSystemTime(FileTime time) {
  if (time < 0) return std::nullopt;
  // Anything below a millisecond is dropped, so a round trip through SystemTime can lose up to
  // 9,999 units.
  const auto elapsed = chrono::floor<chrono::milliseconds>(FileDuration(time));
  const auto days = chrono::floor<chrono::days>(elapsed);
  const chrono::year_month_day date(kFirstDay + days);
  const chrono::hh_mm_ss time_of_day(elapsed - days);
  return SystemTime{
      .year = static_cast<uint16_t>(static_cast<int>(date.year())),
      .month = static_cast<uint16_t>(static_cast<unsigned>(date.month())),
      .day_of_week = static_cast<uint16_t>(chrono::weekday(kFirstDay + days).c_encoding()),
      .day = static_cast<uint16_t>(static_cast<unsigned>(date.day())),
      .hour = static_cast<uint16_t>(time_of_day.hours().count()),
      .minute = static_cast<uint16_t>(time_of_day.minutes().count()),
      .second = static_cast<uint16_t>(time_of_day.seconds().count()),
      .milliseconds = static_cast<uint16_t>(time_of_day.subseconds().count()),
  };
}

std::optional<FileTime> ToFileTime(const SystemTime& time) {
  // The calendar types keep only the low byte of a month or a day, so the ranges are checked first.
  if (time.year < kFirstYear || time.year > kLastYear || time.month > 12 || time.day > 31) return std::nullopt;
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999) return std::nullopt;
  const chrono::year_month_day date(chrono::year(time.year), chrono::month(time.month), chrono::day(time.day));
  // Catches what the range check lets through: a month or day of 0, and dates such as 30 February.
  if (!date.ok()) return std::nullopt;
  const auto time_of_day = chrono::hours(+time.hour) + chrono::minutes(+time.minute) + chrono::seconds(+time.second) +
                           chrono::milliseconds(+time.milliseconds);
  return FileDuration(chrono::sys_days(date) - kFirstDay + time_of_day).count();
}

std::optional<TimeZone> CurrentTimeZone() {
  const std::vector<int64_t> biases = ReadEnvironmentNumbers(kTimeZoneVariable);
  if (biases.size() != 3) return native::CurrentTimeZone();
  // The daylight flag stays false, so "60,0,-60" gives an offset of 60 minutes and its last number
  // has no effect on conversions.
  return TimeZone{.bias = static_cast<int32_t>(biases[0]),
                  .standard_bias = static_cast<int32_t>(biases[1]),
                  .daylight_bias = static_cast<int32_t>(biases[2])};
}

FileTime UtcToLocal(FileTime utc) { return utc - CurrentOffset(); }

FileTime LocalToUtc(FileTime local) { return local + CurrentOffset(); }

FileTime Now() {
  const auto stopped = StoppedClock();
  return stopped ? kUnixEpoch + FileDuration(*stopped).count() : native::Now();
}

// A time before 1601 gives all zeros, which ToFileTime rejects.
SystemTime UtcNow() { return ToSystemTime(Now()).value_or(SystemTime()); }

SystemTime LocalNow() { return ToSystemTime(UtcToLocal(Now())).value_or(SystemTime()); }

uint32_t TickCount() {
  const auto stopped = StoppedClock();
  // Keeps the low 32 bits: a clock stopped at 4,294,967,297 gives tick 1.
  return stopped ? static_cast<uint32_t>(stopped->count()) : native::TickCount();
}

}  // namespace zrbond::platform
