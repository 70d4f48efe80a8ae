#include "runtime/dates/dates.h"

#include <gtest/gtest.h>

#include "support/environment.h"

namespace zrbond {
namespace {

TEST(Dates, DayNumbersCountFrom1900) {
  struct Case {
    CalendarDate date;
    int32_t day_number;
  };
  constexpr Case kCases[] = {{{1900, 1, 1}, 0},       {{1900, 3, 1}, 59},    {{2000, 1, 1}, 36524},
                             {{2000, 3, 1}, 36584},   {{2100, 1, 1}, 73049}, {{2500, 1, 1}, 219146},
                             {{3099, 12, 31}, 438290}};
  for (const Case& c : kCases) {
    int32_t day_number = -1;
    EXPECT_EQ(DateToDayNumber(c.date, &day_number), DateError::kOk);
    EXPECT_EQ(day_number, c.day_number);
    CalendarDate date;
    EXPECT_EQ(DayNumberToDate(c.day_number, &date), DateError::kOk);
    EXPECT_EQ(date, c.date) << c.day_number;
  }
}

TEST(Dates, WhatIsOutOfRangeFailsAndLeavesTheOutputAlone) {
  for (const CalendarDate date : {CalendarDate{1899, 12, 31}, {3100, 1, 1}, {2000, 0, 1}, {2000, 13, 1}}) {
    int32_t day_number = 77;
    EXPECT_EQ(DateToDayNumber(date, &day_number), DateError::kInvalidDate);
    EXPECT_EQ(day_number, 77);
  }

  CalendarDate date;
  EXPECT_EQ(DayNumberToDate(438291, &date), DateError::kOk);
  EXPECT_EQ(DayNumberToDate(438292, &date), DateError::kInvalidDate);
  EXPECT_EQ(DayNumberToDate(-1, &date), DateError::kInvalidDate);
  EXPECT_EQ(date, (CalendarDate{3100, 1, 1}));
}

TEST(Dates, ADayBeyondItsMonthRunsOnIntoTheNext) {
  int32_t day_number = 0;
  EXPECT_EQ(DateToDayNumber({1900, 1, 32}, &day_number), DateError::kOk);
  EXPECT_EQ(day_number, 31);
}

TEST(Dates, OnlyRealDatesAreValidTexts) {
  for (const char* text : {"19000101", "20000229", "20240229", "31000101"}) EXPECT_TRUE(IsValidDateText(text)) << text;
  for (const char* text : {"", "2000011", "200001011", "19000229", "20000230", "20000431", "18991231", "20001301",
                           "20000100", "yyyymmdd"}) {
    EXPECT_FALSE(IsValidDateText(text)) << text;
    EXPECT_EQ(DateTextToDayNumber(text), 0) << text;
  }
  EXPECT_EQ(DateTextToDayNumber("20000301"), 36584);
  EXPECT_EQ(DateTextToDayNumber("31000101"), 0);
  EXPECT_EQ(SplitDateText("20001"), (CalendarDate{2000, 1, 0}));
}

TEST(Dates, TextsHaveAFixedLength) {
  EXPECT_EQ(FormatDateText({12345, 13, 7}), "99991307");
  EXPECT_EQ(FormatDateText({7, -1, 100}), "00079999");
  EXPECT_EQ(FormatDayNumberText(36584), "20000301");
  EXPECT_EQ(FormatDayNumberText(-1), "");
  EXPECT_EQ(FormatTimeText({100, 75, 60}), "997559");
  EXPECT_EQ(FormatSecondsText(3723), "010203");
}

TEST(Times, TheFirstPartOutOfRangeIsReported) {
  int32_t seconds = 0;
  EXPECT_EQ(TimeToSeconds({23, 59, 59}, &seconds), DateError::kOk);
  EXPECT_EQ(TimeToSeconds({24, 60, 60}, &seconds), DateError::kInvalidHours);
  EXPECT_EQ(TimeToSeconds({23, 60, 60}, &seconds), DateError::kInvalidMinutes);
  EXPECT_EQ(TimeToSeconds({23, 59, 60}, &seconds), DateError::kInvalidSeconds);
  EXPECT_EQ(TimeToSeconds({-1, 0, 0}, &seconds), DateError::kInvalidHours);
  EXPECT_EQ(seconds, 86399);
}

TEST(Times, TextsHaveFourOrSixDigits) {
  EXPECT_EQ(TimeTextToSeconds("0102"), 3720);
  EXPECT_EQ(TimeTextToSeconds("235959"), 86399);
  for (const char* text : {"", "102", "01020", "2400", "0160", "010260"}) {
    EXPECT_FALSE(IsValidTimeText(text)) << text;
    EXPECT_EQ(TimeTextToSeconds(text), 0) << text;
  }
  EXPECT_EQ(SplitHourMinuteText("010203"), (TimeOfDay{1, 2, 0}));
  EXPECT_EQ(SplitTimeText("01023"), (TimeOfDay{1, 2, 0}));
}

TEST(Dates, TodayAndNowAreLocal) {
  const test::ScopedClock clock({.year = 2000, .month = 2, .day = 29, .hour = 23, .minute = 2, .second = 3});
  const test::ScopedTimeZone zone(-120);
  EXPECT_EQ(GetTodayDayNumber(), 36584);
  EXPECT_EQ(GetNowSeconds(), 3723);
}

}  // namespace
}  // namespace zrbond
