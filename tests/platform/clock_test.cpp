#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "support/environment.h"

namespace zrbond::platform {
namespace {

TEST(ClockTest, ConvertsBetweenFileTimesAndDates) {
  const struct {
    FileTime time;
    SystemTime date;
  } cases[] = {
      {0, {1601, 1, 1, 1, 0, 0, 0, 0}},
      {UnixSecondsToFileTime(-1), {1969, 12, 3, 31, 23, 59, 59, 0}},
      {UnixSecondsToFileTime(1'709'210'096) + 7'890'000, {2024, 2, 4, 29, 12, 34, 56, 789}},
  };
  for (const auto& [time, date] : cases) {
    EXPECT_EQ(ToSystemTime(time), date);
    EXPECT_EQ(ToFileTime(date), time);
  }
  EXPECT_EQ(ToSystemTime(-1), std::nullopt);
}

TEST(ClockTest, RefusesDatesThatDoNotExist) {
  const SystemTime dates[] = {{1900, 2, 0, 29}, {2024, 4, 0, 31},  {2024, 0, 0, 1},    {2024, 257, 0, 1},
                              {2024, 1, 0, 0},  {1600, 12, 0, 31}, {2024, 1, 0, 1, 24}};
  for (const SystemTime& date : dates) EXPECT_EQ(ToFileTime(date), std::nullopt) << &date - dates;
}

TEST(ClockTest, AgreesWithTheSystem) {
  EXPECT_LT(std::abs(FileTimeToUnixSeconds(Now()) - std::time(nullptr)), 60);
  EXPECT_TRUE(CurrentTimeZone());
}

TEST(ClockTest, ATestSetsTheClockAndTheZone) {
  test::ScopedClock clock({.year = 2023, .month = 12, .day = 31, .hour = 23, .minute = 30});
  const test::ScopedTimeZone zone(-60, 0, -60);
  const uint32_t ticks = TickCount();
  clock.Advance(61'005);
  EXPECT_EQ(TickCount() - ticks, 61'005U);
  EXPECT_EQ(UtcNow(), (SystemTime{2023, 12, 0, 31, 23, 31, 1, 5}));
  EXPECT_EQ(LocalNow(), (SystemTime{2024, 1, 1, 1, 0, 31, 1, 5}));
  EXPECT_EQ(LocalToUtc(UnixSecondsToFileTime(3600)), kUnixEpoch);
  EXPECT_EQ(CurrentTimeZone().value().daylight_bias, -60);
}

}  // namespace
}  // namespace zrbond::platform
