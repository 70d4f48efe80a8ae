#include "runtime/dates/display_dates.h"

#include <gtest/gtest.h>

#include "support/environment.h"

namespace zrbond {
namespace {

IntlDateTimeSettings DateFormat(const char* mask, char separator) {
  IntlDateTimeSettings settings;
  EXPECT_EQ(ReadShortDateFormat(&settings, mask, separator), DateError::kOk) << mask;
  return settings;
}

IntlDateTimeSettings TimeFormat(int32_t clock, int32_t lead = kHourLeadNone, const char* morning = "AM",
                                const char* afternoon = "PM") {
  IntlDateTimeSettings settings;
  EXPECT_EQ(ReadTimeFormat(&settings, clock, lead, ':', morning, afternoon), DateError::kOk);
  return settings;
}

// The date as YYYYMMDD, or the failure.
std::string Parsed(const IntlDateTimeSettings& settings, const char* text) {
  int32_t day_number = 0;
  const DateError error = DisplayDateToDayNumber(settings, text, &day_number);
  if (error == DateError::kInvalidDate) return "invalid";
  return IsFailure(error) ? "another failure" : FormatDayNumberText(day_number);
}

IntlDateTimeSettings UserSettings() {
  IntlDateTimeSettings settings;
  EXPECT_FALSE(settings.HasDateFormat() || settings.HasTimeFormat());
  EXPECT_EQ(ReadShortDateFormat(&settings, "", 0), DateError::kOk);
  EXPECT_EQ(ReadTimeFormat(&settings, kClockOfUser, 0, 0, "", ""), DateError::kOk);
  EXPECT_TRUE(settings.HasDateFormat() && settings.HasTimeFormat());
  return settings;
}

TEST(DisplayDates, ABadMaskLeavesTheSettingsUnusable) {
  for (const char* mask :
       {"DD/MM", "DDD/MM/YY", "D/M/Y", "D/M/YYY", "D/D/YY", "D/M/YY/", "D-M-YY", "DM/YY", "D/M/YYx"}) {
    IntlDateTimeSettings settings = DateFormat("d/m/yy", '/');
    EXPECT_EQ(ReadShortDateFormat(&settings, mask, '/'), DateError::kInvalidDateTimeSettings) << mask;
    EXPECT_EQ(Parsed(settings, "1/2/03"), "invalid") << mask;
  }
}

TEST(DisplayDates, AreReadInTheOrderOfTheMask) {
  EXPECT_EQ(Parsed(DateFormat("yyyy/mm/dd", '/'), "2024/2/29"), "20240229");
  const IntlDateTimeSettings settings = DateFormat("dd.mm.yy", '.');
  EXPECT_EQ(Parsed(settings, "1.2.79"), "20790201");
  EXPECT_EQ(Parsed(settings, "01.02.80"), "19800201");
  for (const char* text : {"", "1.2", "1.2.", "1/2/03", "0.2.03", "29.2.03", "1.13.03", "1.2.1899", "1.2.3100",
                           "1.2.0x", "1.2.20003", "00001.2.03"}) {
    EXPECT_EQ(Parsed(settings, text), "invalid") << text;
  }
}

TEST(DisplayDates, AreWrittenAsTheMaskSays) {
  EXPECT_EQ(FormatDisplayDate(DateFormat("m/d/yy", '/'), {2005, 3, 7}), "3/7/05");
  EXPECT_EQ(FormatDisplayDate(DateFormat("m/d/yy", '/'), {12345, 12, 100}), "12/99/99");
  EXPECT_EQ(DayNumberToDisplayDate(DateFormat("dd-mm-yyyy", '-'), 36584), "01-03-2000");
  EXPECT_EQ(DayNumberToDisplayDate(DateFormat("dd-mm-yyyy", '-'), 438292), "");
}

TEST(DisplayTimes, BadSettingsAreRefused) {
  IntlDateTimeSettings settings;
  EXPECT_EQ(ReadTimeFormat(&settings, 2, 0, ':', "", ""), DateError::kInvalidDateTimeSettings);
  EXPECT_EQ(ReadTimeFormat(&settings, 0, 3, ':', "", ""), DateError::kInvalidDateTimeSettings);
  EXPECT_EQ(ReadTimeFormat(&settings, 0, 0, ':', "a.m.", ""), DateError::kInvalidDateTimeSettings);
  EXPECT_EQ(ReadTimeFormat(&settings, 0, 0, ':', "", "p.m."), DateError::kInvalidDateTimeSettings);
  EXPECT_FALSE(settings.HasTimeFormat());
}

TEST(DisplayTimes, AreReadOnEitherClock) {
  const IntlDateTimeSettings twelve = TimeFormat(kClock12Hour);
  const IntlDateTimeSettings twenty_four = TimeFormat(kClock24Hour);
  const IntlDateTimeSettings morning_only = TimeFormat(kClock12Hour, kHourLeadNone, "a.m", "");
  struct Case {
    const IntlDateTimeSettings& settings;
    const char* text;
    TimeOfDay time;
  };
  const Case cases[] = {{twenty_four, "23:59", {23, 59, 0}},   {twenty_four, " 09 : 30 : 15", {9, 30, 15}},
                        {twenty_four, "9:30:15", {9, 30, 15}}, {twelve, "12:05 am", {0, 5, 0}},
                        {twelve, "12:05PM", {12, 5, 0}},       {twelve, "1:05:09 pm", {13, 5, 9}},
                        {twelve, "1:05", {1, 5, 0}},           {morning_only, "10:05 A.M", {10, 5, 0}},
                        {morning_only, "10:05", {22, 5, 0}}};
  for (const Case& c : cases) {
    TimeOfDay time;
    EXPECT_EQ(ParseDisplayTime(c.settings, c.text, &time), DateError::kOk) << c.text;
    EXPECT_EQ(time, c.time) << c.text;
  }

  int32_t seconds = 0;
  EXPECT_EQ(DisplayTimeToSeconds(twelve, "1:02:03 AM", &seconds), DateError::kOk);
  EXPECT_EQ(seconds, 3723);
}

TEST(DisplayTimes, ABadTextGivesMidnightAndAFailure) {
  const auto expect_refused = [](int32_t clock, const char* text) {
    TimeOfDay time{1, 2, 3};
    EXPECT_EQ(ParseDisplayTime(TimeFormat(clock), text, &time), DateError::kInvalidTime) << text;
    EXPECT_EQ(time, TimeOfDay{}) << text;
  };
  for (const char* text : {"", "9", ":30", "9:3", "009:30", "24:00", "9:60", "9:30:6", "9:30:60", "10:30-15", "x:30"}) {
    expect_refused(kClock24Hour, text);
  }
  for (const char* text : {"13:00 PM", "1:00 XM", "1:00 P"}) expect_refused(kClock12Hour, text);
}

TEST(DisplayTimes, AreWrittenAsTheSettingsSay) {
  EXPECT_EQ(FormatDisplayTime(TimeFormat(kClock12Hour), 0, 5), "12:05 AM");
  EXPECT_EQ(FormatDisplayTime(TimeFormat(kClock12Hour), 12, 0), "12:00 PM");
  EXPECT_EQ(FormatDisplayTime(TimeFormat(kClock12Hour, kHourLeadSpace), 13, 5, 0), " 1:05:00 PM");
  EXPECT_EQ(FormatDisplayTime(TimeFormat(kClock12Hour, kHourLeadNone, "", "PM"), 9, 5), "9:05");
  EXPECT_EQ(SecondsToDisplayTime(TimeFormat(kClock24Hour, kHourLeadZero), 3720), "01:02");
  EXPECT_EQ(SecondsToDisplayTime(TimeFormat(kClock24Hour), 3), "0:00:03");
}

TEST(UserDateTimeSettings, HaveAmericanDefaults) {
  const test::ScopedRegistry registry;
  EXPECT_EQ(FormatDisplayDate(UserSettings(), {2005, 3, 7}), "03/07/2005");
  EXPECT_EQ(FormatDisplayTime(UserSettings(), 13, 5), "1:05 PM");
}

TEST(UserDateTimeSettings, ComeFromTheUsersProfile) {
  const test::ScopedRegistry registry;
  registry.SetInternational("sShortDate", "d.M.yyyy");
  registry.SetInternational("sDate", ".");
  registry.SetInternational("sTime", "h");
  registry.SetInternational("iTLZero", "1");
  registry.SetInternational("s1159", "vm");
  registry.SetInternational("s2359", "nachm");
  EXPECT_EQ(FormatDisplayDate(UserSettings(), {2005, 3, 7}), "7.3.2005");
  EXPECT_EQ(FormatDisplayTime(UserSettings(), 13, 5), "01h05 nac");

  registry.SetInternational("s1159", "vorm");
  EXPECT_EQ(FormatDisplayTime(UserSettings(), 13, 5), "01h05 PM");
  registry.SetInternational("iTime", "1");
  EXPECT_EQ(FormatDisplayTime(UserSettings(), 13, 5), "13h05");
}

}  // namespace
}  // namespace zrbond
