#include <gtest/gtest.h>

#include "records/dates/date_range.h"
#include "records/dates/date_time.h"
#include "records/dates/date_time_list.h"
#include "runtime/profile/profile.h"
#include "support/date_text.h"
#include "support/environment.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

std::string TextOf(const DateTimeValue& value) { return DateText(*MakeRef<CDateTimeImpl>(value)); }

TEST(DateTimeTest, TakesOnlyRealDatesAndTimes) {
  CDateTimeImpl date;
  EXPECT_EQ(date.SetDate(1900, 1, 1), kOk);
  EXPECT_EQ(date.SetDate(3099, 12, 31), kOk);
  ASSERT_EQ(date.SetTime(23, 58, 59), kOk);
  ASSERT_EQ(date.SetDate(2008, 2, 29), kOk);

  const int32_t bad_dates[][3] = {{2009, 2, 29}, {1900, 2, 29}, {1899, 12, 31},   {3100, 1, 1},    {2008, 0, 1},
                                  {2008, 13, 1}, {2008, 1, 0},  {2008, 65537, 1}, {2008, 1, 65537}};
  for (const auto& [year, month, day] : bad_dates) {
    EXPECT_EQ(date.SetDate(year, month, day), SE_E_NULL_POINTER) << year << '-' << month << '-' << day;
  }
  const int32_t bad_times[][3] = {{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (const auto& [hour, minute, second] : bad_times) {
    EXPECT_EQ(date.SetTime(hour, minute, second), SE_E_NULL_POINTER) << hour << ':' << minute << ':' << second;
  }
  EXPECT_EQ(DateText(date), "2008-02-29 23:58:59");
}

TEST(DateTimeTest, DayZeroAndNumbersOutOfRangeAreTheEmptyDate) {
  EXPECT_EQ(TextOf(DateTimeFromDayNumber(1)), "1900-01-02 00:00:00");
  EXPECT_EQ(TextOf(DateTimeFromDayNumber(438291)), "3100-01-01 00:00:00");
  for (const int32_t day : {0, -1, 438292}) EXPECT_EQ(TextOf(DateTimeFromDayNumber(day)), kEmptyDateText) << day;
}

TEST(DateTimeTest, UnixSecondsBecomeLocalTime) {
  const ScopedTimeZone one_hour_east(-60, 0, -60);
  EXPECT_EQ(TextOf(DateTimeFromUnixSeconds(0)), "1970-01-01 01:00:00");
  EXPECT_EQ(TextOf(DateTimeFromUnixSeconds(-3601)), "1969-12-31 23:59:59");
  EXPECT_EQ(TextOf(DateTimeFromUnixSeconds(1'720'000'000)), "2024-07-03 10:46:40");  // no daylight time, even in July
}

TEST(DateTimeListTest, SharesItsDatesAndClosesGaps) {
  auto list = MakeRef<CDateTimeListImpl>();
  Owned<IDateTime> date;
  EXPECT_EQ(list->GetItem(0, Out(date)), SE_E_OBJECT_CREATE_FAILED);
  EXPECT_EQ(list->Remove(0), SE_E_OBJECT_CREATE_FAILED);

  const auto first = GotOwned(*list, &IDateTimeList::AddNew);
  ASSERT_EQ(GotOwned(*list, &IDateTimeList::AddNew)->SetDate(2024, 3, 15), kOk);
  EXPECT_EQ(list->GetItem(2, Out(date)), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(list->Remove(-1), SE_E_INDEX_OUT_OF_RANGE);

  ASSERT_EQ(list->Remove(0), kOk);
  EXPECT_EQ(Got(*list, &IDateTimeList::GetCount), 1);
  ASSERT_EQ(list->GetItem(0, Out(date)), kOk);
  list = nullptr;
  EXPECT_EQ(DateText(*date), "2024-03-15 00:00:00");
  EXPECT_EQ(DateText(*first), kEmptyDateText);
}

TEST(DateRangeTest, StartsUnsetAndTakesAProfilesRange) {
  CDateRangeImpl range;
  EXPECT_EQ(range.SetDaysBack(-5), SE_E_NULL_POINTER);
  EXPECT_EQ(range.SetDaysForward(-5), SE_E_NULL_POINTER);
  for (const auto getter : {&IDateRange::GetRangeType, &IDateRange::GetDaysBack, &IDateRange::GetDaysForward}) {
    EXPECT_EQ(Got(range, getter), -1);
  }
  EXPECT_EQ(DateText(*GotOwned(range, &IDateRange::GetEnd)), kEmptyDateText);

  CZRXProfile profile;
  profile.range_type = kDateRangeAroundToday;
  profile.days_back = 7;
  profile.days_forward = 90;
  profile.range_start = 0;
  profile.range_end = 36524;
  range.FillFromProfile(profile);
  EXPECT_EQ(Got(range, &IDateRange::GetRangeType), 5);
  EXPECT_EQ(Got(range, &IDateRange::GetDaysBack), 7);
  EXPECT_EQ(Got(range, &IDateRange::GetDaysForward), 90);
  EXPECT_EQ(DateText(*GotOwned(range, &IDateRange::GetStart)), "1900-01-01 00:00:00");
  EXPECT_EQ(DateText(*GotOwned(range, &IDateRange::GetEnd)), "2000-01-01 00:00:00");
}

TEST(DateRangeTest, CopiesDatesAndLeavesOutWhatIsNotValid) {
  CDateRangeImpl range;
  CDateTimeImpl source({.second = 3, .minute = 2, .hour = 1, .day = 15, .month = 3, .year = 2024});
  ASSERT_EQ(range.SetStart(&source), kOk);
  ASSERT_EQ(range.SetEnd(&source), kOk);
  ASSERT_EQ(GotOwned(range, &IDateRange::GetEnd)->SetDate(2030, 1, 1), kOk);  // only a copy

  CDateTimeImpl time_only({.hour = 8});
  EXPECT_EQ(range.SetStart(&time_only), kOk);
  EXPECT_EQ(range.SetStart(nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(DateText(*GotOwned(range, &IDateRange::GetStart)), "2024-03-15 08:00:00");
  EXPECT_EQ(DateText(*GotOwned(range, &IDateRange::GetEnd)), "2024-03-15 01:02:03");
}

}  // namespace
}  // namespace zrbond::test
