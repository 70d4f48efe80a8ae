#include "runtime/log/fallback_logger.h"

#include <gmock/gmock.h>

#include "platform/module.h"
#include "runtime/log/logging.h"
#include "runtime/log/options.h"
#include "support/captured_log/captured_log.h"
#include "support/child_process.h"
#include "support/environment.h"

namespace zrbond {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

constexpr char kBanner[] = "Tue Mar 17 14:05:09 2026 -- Orvanex Log File --\r\n\r\n";

class FallbackLoggerTest : public testing::Test {
 protected:
  platform::File HoldOpen(std::string_view name) const {
    platform::File file;
    EXPECT_EQ(file.Open(folder_.Path(name), platform::OpenMode::kAppend), platform::Error::kOk);
    return file;
  }

  test::ScopedClock clock_{
      {.year = 2026, .month = 3, .day = 17, .hour = 13, .minute = 5, .second = 9, .milliseconds = 42}};
  test::ScopedTimeZone zone_{-60};
  test::CapturedLog log_;
  const test::TempFolder& folder_ = log_.folder();
};

TEST(FallbackLogger, WritesNothingBelowVerbosity740) {
  const test::CapturedLog log(739);
  EXPECT_EQ(ZRUTLogError("zrutvstr", 12, 7004, 7004), 7004);
  EXPECT_EQ(FallbackLogger::Trace0("text"), 0);
  EXPECT_FALSE(log.folder().Has("VqTrace.log"));
}

TEST_F(FallbackLoggerTest, WritesEachKindOfLineAfterOneBanner) {
  EXPECT_EQ(ZRUTLogError("zrutvstr", 12, 7004, -1), -1);
  EXPECT_EQ(ZRUTLogErrorL("zrutvstr", 13, 7004, 15), 15);
  EXPECT_EQ(ZRUTLogErrorS("czrxmutex", 14, "name", 15129), 15129);
  EXPECT_EQ(ZRUTLogErrorSL("czrxmutex", 15, nullptr, 32, 15129), 15129);
  ZRUTTrace0("100% stamped");
  ZRUTTrace00("plain");
  ZRUTTrace1("UserFilt", 16, "placed");

  EXPECT_EQ(log_.Text(), std::string(kBanner) +
                             "Tue Mar 17 14:05:09 2026: Error 7004.-1 at zrutvstr line 12\r\n"
                             "Tue Mar 17 14:05:09 2026: Error 0x1b5c.7004.0xf.15 at zrutvstr line 13\r\n"
                             "Tue Mar 17 14:05:09 2026: Error name.15129 at czrxmutex line 14\r\n"
                             "Tue Mar 17 14:05:09 2026: Error .32.15129 at czrxmutex line 15\r\n"
                             "14:05:09.042: 100% stamped\r\n"
                             "plain\r\n"
                             "14:05:09.042: placed at UserFilt line 16\r\n");
}

TEST_F(FallbackLoggerTest, CutsLongTexts) {
  const std::string text(2000, 't');
  const std::string source(300, 's');
  ZRUTTrace0(text.c_str());
  EXPECT_THAT(log_.Text(), EndsWith(": " + text.substr(0, 490) + "\r\n"));
  ZRUTTrace1(source.c_str(), 1, text.c_str());
  EXPECT_THAT(log_.Text(), EndsWith(": " + text.substr(0, 190) + " at " + source.substr(0, 256) + " line 1\r\n"));
  ZRUTLogErrorS("x", 1, text.c_str(), 2);
  EXPECT_THAT(log_.Text(), EndsWith("Error " + text.substr(0, 150) + ".2 at x line 1\r\n"));
}

TEST_F(FallbackLoggerTest, AFullLogBecomesABackup) {
  const std::string almost_full((1 << 20) - 1, '.');
  folder_.Write("VqTrace.log", almost_full);
  ZRUTTrace00("last");
  ZRUTTrace00("first");
  EXPECT_TRUE(folder_.Read("VqTrace.bk0") == almost_full + "last\r\n");
  EXPECT_EQ(log_.Text(), std::string(kBanner) + "first\r\n");
}

TEST_F(FallbackLoggerTest, AFullLogThatCannotBeMovedIsAppendedTo) {
  const std::string full(1 << 20, '.');
  folder_.Write("VqTrace.log", full);
  const platform::File blocker = HoldOpen("VqTrace.bk0");
  ZRUTTrace00("more");
  EXPECT_TRUE(log_.Text() == full + "more\r\n");
}

TEST_F(FallbackLoggerTest, TheBackupsStayWhileAViewerHoldsTheFullLog) {
  folder_.Write("VqTrace.bk0", "older lines");
  const std::string path = folder_.Write("VqTrace.log", std::string(1 << 20, '.'));
  platform::File viewer;
  ASSERT_EQ(viewer.Open(path, platform::OpenMode::kRead, platform::Sharing::kReadWrite), platform::Error::kOk);
  for (int line = 0; line < 3; ++line) ZRUTTrace00("more");
  EXPECT_TRUE(log_.Text().ends_with(".more\r\nmore\r\nmore\r\n"));
  EXPECT_EQ(folder_.Read("VqTrace.bk0"), "older lines");
}

TEST_F(FallbackLoggerTest, ReportsLostLinesOnceItCanWriteAgain) {
  {
    const platform::File other_writer = HoldOpen("VqTrace.log");
    EXPECT_EQ(FallbackLogger::Trace00("lost"), -1);
  }
  ZRUTTrace00("one");
  ZRUTTrace00("two");
  EXPECT_EQ(log_.Text(), std::string(kBanner) +
                             "\r\n\r\n** The previous 1 logging attempts were thwarted by 'OpenErrorLog' failures "
                             "**\r\n\r\none\r\ntwo\r\n");
}

TEST(MusicalBackups, ShiftsTheBackupsAndDropsTheOldest) {
  const test::TempFolder folder;
  for (const char* text : {"a", "b", "c", "d"})
    EXPECT_EQ(ZRUTMusicalBackups(folder.Write("x.log", text).c_str(), 3), 0);
  EXPECT_THAT(folder.List(), ElementsAre("x.bk0", "x.bk1", "x.bk2"));
  EXPECT_EQ(folder.Read("x.bk0") + folder.Read("x.bk1") + folder.Read("x.bk2"), "dcb");

  EXPECT_EQ(ZRUTMusicalBackups(folder.Write("x.log", "e").c_str(), 0), 0);
  EXPECT_FALSE(folder.Has("x.log"));
  EXPECT_EQ(folder.Read("x.bk0"), "d") << "count 0 only deletes";
}

TEST(MusicalBackups, KeepsSixteenAtMost) {
  const test::TempFolder folder;
  for (int i = 0; i < 18; ++i) ZRUTMusicalBackups(folder.Write("plain", std::to_string(i)).c_str(), 20);
  EXPECT_EQ(folder.List().size(), 16u);
  EXPECT_EQ(folder.Read("plain.bkf"), "2");
}

TEST_F(FallbackLoggerTest, AFileThatCouldNotBeBackedUpIsNotDeleted) {
  const std::string path = folder_.Write("x.log", "precious");
  const platform::File blocker = HoldOpen("x.bk0");
  EXPECT_EQ(ZRUTMusicalBackups(path.c_str(), 3), -1);
  EXPECT_EQ(folder_.Read("x.log"), "precious");
}

TEST_F(FallbackLoggerTest, DeletingTheLogKeepsABackup) {
  ZRUTTrace00("kept");
  EXPECT_EQ(FallbackLogger::ErrorLogDelete(), 0);
  EXPECT_EQ(FallbackLogger::ErrorLogDelete(), 0);
  EXPECT_FALSE(folder_.Has("VqTrace.log"));
  EXPECT_THAT(folder_.Read("VqTrace.bk0"), HasSubstr("kept"));
}

TEST_F(FallbackLoggerTest, TheLogLiesBesideTheHostUntilItIsMoved) {
  FallbackLogger::SetLogFileName("other.txt");
  FallbackLogger::SetLogFilePath(std::string(1560, 'x').c_str());
  EXPECT_EQ(ZRUTGetLogFilePath(), folder_.Path("other.txt"));

  test::ResetLogging();
  EXPECT_EQ(ZRUTGetLogFilePath(), test::BuiltFile("VqTrace.log"));
}

CHILD_ROUTINE(LogOneLine) {
  if (!ZRUTSetConfigInt("zrwin", "TranslatorLogVerbosity", 740)) return 1;
  return FallbackLogger::Trace00("from the host");
}

TEST(FallbackLogger, AHostInAFolderOfAnyNameKeepsItsLogAndOptions) {
  const test::TempFolder folder;
  const std::string home = "Größe 日本";
  const std::string host = folder.Path(home + "/host.exe");
  ASSERT_EQ(platform::MakeFolder(folder.Path(home)), platform::Error::kOk);
  ASSERT_EQ(platform::CopyFileTo(platform::HostExecutablePath(), host, platform::IfExists::kFail),
            platform::Error::kOk);
  ASSERT_EQ(test::ChildProcess("LogOneLine", {}, host).Finish(), 0);
  EXPECT_TRUE(folder.Has(home + "/zroptcfg.cfg"));
  EXPECT_THAT(folder.Read(home + "/VqTrace.log"), EndsWith("from the host\r\n"));
}

}  // namespace
}  // namespace zrbond
