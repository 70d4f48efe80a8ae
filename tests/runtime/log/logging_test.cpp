#include "runtime/log/logging.h"

#include <gmock/gmock.h>

#include "platform/ini_file.h"
#include "runtime/installation.h"
#include "runtime/log/options.h"

namespace zrbond {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

TEST(Logging, ALogSourceAddsItsTagAndTheCallersLine) {
  const test::CapturedLog log;
  constexpr LogSource kLog("zrtbase2");
  const int line = __LINE__ + 1;
  EXPECT_EQ(kLog.Error(12), 12);
  EXPECT_THAT(log.Text(), EndsWith("Error 0.12 at zrtbase2 line " + std::to_string(line) + "\r\n"));
}

TEST(Logging, LevelsAboveTheVerbosityOfTheFirstReadingAreDropped) {
  const test::CapturedLog log(750);
  ZRUTLogPrintf(750, "stamped %d", 1);
  ZRUTSetConfigInt("zrwin", "TranslatorLogVerbosity", 900);
  ZRUTLogPrintf(751, "dropped");
  ZRUTLogPrintf00(751, "dropped");
  ZRUTLogPrintf00(0, "%s", std::string(2000, 'x').c_str());
  EXPECT_THAT(log.Text(), EndsWith(": stamped 1\r\n" + std::string(1024, 'x') + "\r\n"));
}

TEST(Logging, TraceOptionsTakeEffectAfterAMinute) {
  test::ScopedClock clock({.year = 2026, .month = 1, .day = 1});
  const test::CapturedLog log;
  EXPECT_FALSE(ZRUTIsTraceEnabled());

  ZRUTSetConfigInt("General", "TraceLog", 1);
  clock.Advance(60'001);
  EXPECT_TRUE(ZRUTIsTraceEnabled());

  ZRUTSetConfigInt("General", "TraceDetail", 1);
  clock.Advance(60'000);
  ZRUTTraceDetail("too early");
  clock.Advance(1);
  ZRUTTraceDetail("detail %d", 7);
  EXPECT_THAT(log.Text(), Not(HasSubstr("too early")));
  EXPECT_THAT(log.Text(), EndsWith(": detail 7\r\n"));
}

TEST(Options, AMissingOrEmptyNumberIsWrittenBackWithItsDefault) {
  const test::CapturedLog log;
  const platform::IniFile file(log.folder().Write("zroptcfg.cfg", "[zrwin]\r\nEmpty=\r\nWord=yes\r\nSet=-12 px\r\n"));

  EXPECT_EQ(ZRUTGetConfigInt("ZRWIN", "set", 5), -12);
  EXPECT_EQ(ZRUTGetConfigInt("zrwin", "Word", 5), 0);
  EXPECT_EQ(ZRUTGetConfigInt("zrwin", "Empty", 6), 6);
  EXPECT_EQ(ZRUTGetConfigInt("General", "Missing", -7), -7);

  EXPECT_EQ(file.Read("zrwin", "Word"), "yes");
  EXPECT_EQ(file.Read("zrwin", "Empty"), "6");
  EXPECT_EQ(file.Read("General", "Missing"), "-7");
}

TEST(Options, ANewFileIsUtf16AndHoldsAnyText) {
  const test::TempFolder folder;
  const std::string file = folder.Path("new.cfg");
  ASSERT_TRUE(ZRUTWriteProfileString("S", "K", "ab\xE6\x97\xA5", file.c_str()));
  EXPECT_TRUE(folder.Read("new.cfg").starts_with("\xFF\xFE"));

  char text[8];
  EXPECT_EQ(ZRUTGetProfileString("S", "K", "", text, 6, file.c_str()), 5);
  EXPECT_STREQ(text, "ab\xE6\x97\xA5");
  EXPECT_EQ(ZRUTGetProfileString("S", "K", "", text, 5, file.c_str()), 2) << "never half a character";
  EXPECT_STREQ(text, "ab");
  EXPECT_EQ(ZRUTGetProfileString("S", "Other", "none", text, 8, file.c_str()), 4);

  EXPECT_FALSE(ZRUTWriteProfileString("S", "K", "x", folder.Path("no/such.cfg").c_str()));
}

class LoggingLibraryTest : public testing::Test {
 protected:
  test::CapturedLog fallback_;
  test::TempFolder configuration_;
  test::Installation installation_;
};

TEST_F(LoggingLibraryTest, WithoutItTheFilesStayWhereTheyAre) {
  ZRUTSetConfigFolder(configuration_.path().c_str());
  EXPECT_EQ(ZRUTGetLogFilePath(), fallback_.folder().Path("VqTrace.log"));
  EXPECT_EQ(ZRUTGetOptionFilePath(), fallback_.folder().Path("zroptcfg.cfg"));
}

TEST_F(LoggingLibraryTest, TakesOverTheLogAndTheOptionsAsSoonAsItIsInstalled) {
  ZRUTTrace00("before");
  installation_.AddLoggingLibrary("VqKDLog.dll");
  ZRUTSetConfigFolder(configuration_.path().c_str());

  EXPECT_EQ(ZRUTLogErrorSL("dopen", 3, "Tables.ztb", 32, 9), 9);
  ZRUTTrace00("after");
  EXPECT_THAT(configuration_.Read("VqTrace.log"), EndsWith(": Error Tables.ztb.32.9 at dopen line 3\r\nafter\r\n"));
  EXPECT_THAT(fallback_.Text(), EndsWith("before\r\n"));

  EXPECT_TRUE(ZRUTSetConfigInt("ZRWIN", "ZRTRflags", 3));
  EXPECT_TRUE(ZRUTSetConfigString("ZRWIN", "TifLog", "4"));
  EXPECT_EQ(ZRUTGetConfigInt("ZRWIN", "TifLog", 0), 4);
  EXPECT_EQ(ZRUTGetOptionFilePath(), configuration_.Path("zroptcfg.cfg"));
  EXPECT_EQ(platform::IniFile(configuration_.Path("zroptcfg.cfg")).Read("ZRWIN", "ZRTRflags"), "3");
}

TEST_F(LoggingLibraryTest, WhatItDoesNotExportStaysWithTheFallbackLogger) {
  ASSERT_EQ(ZRUTGetTranslatorLogVerbosity(), 740);
  installation_.AddLoggingLibrary("partial_logging.dll");

  EXPECT_EQ(ZRUTLogError("source", 100, 20, 3), 123);
  EXPECT_EQ(ZRUTLogErrorS("source", 1, "text", 3), 3);
  EXPECT_THAT(fallback_.Text(), EndsWith(": Error text.3 at source line 1\r\n"));
  EXPECT_THAT(fallback_.Text(), Not(HasSubstr("line 100")));
}

TEST_F(LoggingLibraryTest, TheLogMovesEvenWhenItNamesNoOptionFile) {
  installation_.AddLoggingLibrary("partial_logging.dll");
  ZRUTSetConfigFolder(configuration_.path().c_str());
  EXPECT_EQ(ZRUTGetLogFilePath(), configuration_.Path("VqTrace.log"));
}

}  // namespace
}  // namespace zrbond
