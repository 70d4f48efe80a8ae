/*
 * Tests how CConfigurationMgr opens, locks and closes a configuration, and the options and history
 * path it keeps. Two managers share one temporary folder, so second_ can play the rival session
 * while first_ holds the lock; a child process does the same from outside. Open sets the paths,
 * clears the run flags, removes leftovers and takes the lock, and Close gives the lock back.
 * Refused calls are followed by checks that nothing changed.
 */
#include "connectors/configuration/configuration_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/memory/global_memory.h"
#include "support/child_process.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {
namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  EXPECT_EQ(platform::ListFolder(folder, &names), platform::Error::kOk);
  return names;
}

class ConfigurationManagerTest : public testing::Test {
 protected:
  [[nodiscard]] Result Open(CConfigurationMgr& manager, const Char* name) {
    return manager.Open(name, folder_.WidePath().c_str());
  }

  // Declared before the managers, so it is destroyed after them and the folder outlives their use
  // of it.
  TempFolder folder_;
  CConfigurationMgr first_;
  CConfigurationMgr second_;
};

// Other ways to write the folder.
std::vector<std::u16string> SpellingsOf(const TempFolder& folder) {
  // No folder called nothing is ever created, so the path has to resolve without it.
  const std::u16string path = folder.WidePath();
  return {path + u"\\", path + u"/.", path + u"/./", path + u"//nothing/..", path + u"\\.\\"};
}

CHILD_ROUTINE(HoldConfiguration) {
  CConfigurationMgr manager;
  if (manager.Open(u"data", platform::Utf8ToUtf16(arguments[0]).c_str()) != kOk) return 1;
  // Sent only once the lock is held, so the parent can rely on it after reading the line. The
  // child then waits, and when it is killed instead, Close is never reached.
  TellParent("open");
  WaitForParent();
  manager.Close();
  return 0;
}

TEST_F(ConfigurationManagerTest, OpenSetsThePathsAndCreatesNothing) {
  // A leftover value, to show that a successful Open resets the flags.
  first_.GetTranslatorContext()->run_flags = 5;
  ASSERT_EQ(Open(first_, u"my.data"), kOk);

  EXPECT_EQ(first_.GetConfigurationName(), "my.data");
  EXPECT_EQ(first_.GetConfigurationFolder(), folder_.path());
  // The suffix is appended to the whole name: "my.data" becomes "my.data.cfg" and its ".data" is
  // not taken for an extension.
  EXPECT_EQ(first_.GetTablesPath(), platform::JoinPath(folder_.Path("my.data.cfg"), "Tables.ztb"));
  EXPECT_EQ(first_.GetProfilePath(), platform::JoinPath(folder_.Path("my.data.cfg"), "zrbond.zpf"));
  // Appending a bare file name works only if the module folder ends with its separator.
  EXPECT_EQ(first_.GetModuleFolder() + "x", BuiltFile("x"));
  EXPECT_EQ(+first_.GetTranslatorContext()->run_flags, 0u);
  EXPECT_FALSE(first_.IsInitialized());
  EXPECT_THAT(folder_.List(), testing::IsEmpty());
}

// A session that was killed leaves its half-written copies beside the files. The next session of the configuration
// removes them; in the temporary folder, which other configurations share, only what nobody has touched for long.
TEST_F(ConfigurationManagerTest, OpeningRemovesWhatACrashedSessionLeftBehind) {
  // Points the shared temporary folder into the test's own, so no other program's files are
  // touched or counted.
  const ScopedTemporaryFolder temporary(folder_.Path("temporary"));
  for (const char* name : {"data.cfg/~A1B2C3.tmp", "data.cfg/ZTBA1B2C3.tmp", "data.cfg/ZBK0F0F0F.tmp",
                           "data/~Q1W2E3.tmp", "temporary/ZTB111111.tmp"}) {
    folder_.Write(name, "half");
  }
  // Each of these must survive for its own reason: an ordinary name, a name that only resembles a
  // leftover, a file in use, or one in the temporary folder that is too recent.
  for (const char* name : {"data.cfg/Tables.ztb", "data.cfg/~notours.tmp", "data.cfg/~HELD01.tmp", "data/Notes.tmp",
                           "temporary/ZTB222222.tmp", "temporary/~333333.tmp"}) {
    folder_.Write(name, "kept");
  }
  const auto hours_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  // Only these two are made old. The first goes and the second stays, so in the temporary folder
  // age alone is not enough.
  for (const char* name : {"temporary/ZTB111111.tmp", "temporary/~333333.tmp"}) {
    std::filesystem::last_write_time(std::filesystem::path(platform::Utf8ToUtf16(folder_.Path(name))), hours_ago);
  }
  // Keeps ~HELD01.tmp open during the call below, as a running program would.
  platform::File held;
  ASSERT_EQ(held.Open(folder_.Path("data.cfg/~HELD01.tmp"), platform::OpenMode::kRead), platform::Error::kOk);

  ASSERT_EQ(Open(first_, u"data"), kOk);
  EXPECT_THAT(folder_.List(), testing::ElementsAre("data", "data.cfg", "temporary"));
  EXPECT_THAT(Names(folder_.Path("data.cfg")), testing::ElementsAre("Tables.ztb", "~HELD01.tmp", "~notours.tmp"));
  EXPECT_THAT(Names(folder_.Path("data")), testing::ElementsAre("Notes.tmp"));
  EXPECT_THAT(Names(folder_.Path("temporary")), testing::ElementsAre("ZTB222222.tmp", "~333333.tmp"));
}

// Other modules take the configuration by this name, made of the canonical folder.
TEST_F(ConfigurationManagerTest, TheLockIsNamedAfterFolderAndName) {
  ASSERT_EQ(first_.Open(u"zrdata", (folder_.WidePath() + u"/./sub/..").c_str()), kOk);
  EXPECT_EQ(first_.GetConfigurationFolder(), folder_.path());
  EXPECT_EQ(first_.GetTablesPath(), platform::JoinPath(folder_.Path("zrdata.cfg"), "Tables.ztb"));

  // Folder and name are put in upper case, joined by a question mark, and the separators become
  // question marks too: with / as separator, Tmp/a and zrdata give TMP?A?ZRDATA.
  std::string name = platform::UpperCase(folder_.path()) + "?ZRDATA";
  std::ranges::replace(name, platform::kPathSeparator, '?');
  platform::NamedMutex mutex;
  bool existed = false;
  ASSERT_EQ(mutex.Open(name, &existed), platform::Error::kOk);
  // True only if the manager already made a mutex of exactly this name; any other spelling would
  // have created a new one.
  EXPECT_TRUE(existed);
}

TEST_F(ConfigurationManagerTest, RefusesNamesThatCannotBeAConfiguration) {
  // A file called plain takes the bare name, and a file called blocked.cfg sits where the
  // configuration's folder belongs. By contrast existing.cfg is a folder, so that name is accepted
  // further down.
  folder_.Write("plain", "");
  folder_.Write("blocked.cfg", "");
  folder_.Write("existing.cfg/file", "");
  // The longest name allowed, counted in UTF-16 units: a folder path of 40 units leaves 219, and
  // 220 is refused.
  const size_t room = 259 - folder_.WidePath().size();

  EXPECT_EQ(Open(first_, nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(first_.Open(u"data", nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(first_.Open(u"data", u""), SE_E_CREATE_FOLDER_FAILED);
  EXPECT_EQ(first_.Open(u"data", (folder_.WidePath() + u"/\xD800").c_str()), SE_E_CONVERSION_FAILED);
  for (const Char* name : {u"", u"plain", u"blocked", u"../escape", u"lone \xDC00"}) {
    EXPECT_EQ(Open(first_, name), SE_E_BAD_CONFIGURATION_NAME);
  }
  EXPECT_EQ(Open(first_, std::u16string(room + 1, u'n').c_str()), SE_E_BAD_CONFIGURATION_NAME);
  // The refusals left no name behind, and the same manager can open a valid configuration next.
  EXPECT_EQ(first_.GetConfigurationName(), "");

  EXPECT_EQ(Open(first_, u"existing"), kOk);
  // Each of these letters takes three bytes.
  ASSERT_EQ(Open(second_, std::u16string(room, u'\u20AC').c_str()), kOk);
  // The limit does not count UTF-8 bytes: a name of 219 such letters is accepted although it takes
  // 657.
  EXPECT_EQ(second_.GetConfigurationName().size(), 3 * room);
  EXPECT_THAT(second_.GetTablesPath(), testing::EndsWith("Tables.ztb"));
}

TEST_F(ConfigurationManagerTest, OneSessionAtATimeHoweverTheConfigurationIsSpelled) {
  ASSERT_EQ(Open(first_, u"data"), kOk);
  EXPECT_EQ(Open(second_, u"DATA"), SE_E_CONFIGURATION_IN_USE);
  for (const std::u16string& spelling : SpellingsOf(folder_)) {
    EXPECT_EQ(second_.Open(u"data", spelling.c_str()), SE_E_CONFIGURATION_IN_USE) << platform::Utf16ToUtf8(spelling);
  }
  {
    // The current folder becomes the parent of the test's folder, so the relative path leads to
    // the same configuration.
    const ScopedCurrentFolder current(folder_.Path(".."));
    const std::string relative = "./" + platform::FileNameOf(folder_.path());
    EXPECT_EQ(second_.Open(u"data", platform::Utf8ToUtf16(relative).c_str()), SE_E_CONFIGURATION_IN_USE);
  }

  first_.SetInitialized(true);
  first_.Close();
  EXPECT_FALSE(first_.IsInitialized());
  // Closing gave up the lock, so the rival gets in, and the closed manager can be used again for
  // another name.
  EXPECT_EQ(Open(second_, u"DATA"), kOk);
  EXPECT_EQ(Open(first_, u"other"), kOk);
}

TEST_F(ConfigurationManagerTest, OpeningAnotherConfigurationOnAnOpenManagerChangesNothing) {
  ASSERT_EQ(Open(first_, u"data"), kOk);
  // A mark that a successful Open would reset to 0; the refused one has to leave it at 5.
  first_.GetTranslatorContext()->run_flags = 5;

  EXPECT_EQ(Open(first_, u"other"), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(first_.GetConfigurationName(), "data");
  EXPECT_EQ(+first_.GetTranslatorContext()->run_flags, 5u);
  EXPECT_EQ(Open(second_, u"data"), SE_E_CONFIGURATION_IN_USE);
  // The refused attempt must not have kept a lock on the name it asked for.
  EXPECT_EQ(Open(second_, u"other"), kOk);
}

TEST_F(ConfigurationManagerTest, AnotherProcessHoldsTheConfigurationUntilItClosesItOrDies) {
  // The first round ends the child in order, the second kills it while it holds the lock. Either
  // way the next Open has to succeed.
  for (const bool dies : {false, true}) {
    ChildProcess child("HoldConfiguration", {folder_.path() + "/sub/./.."});
    ASSERT_EQ(child.ReadLine(), "open");
    EXPECT_EQ(Open(first_, u"data"), SE_E_CONFIGURATION_IN_USE);
    for (const std::u16string& spelling : SpellingsOf(folder_)) {
      EXPECT_EQ(first_.Open(u"DATA", spelling.c_str()), SE_E_CONFIGURATION_IN_USE);
    }
    if (dies) {
      child.Kill();
    } else {
      EXPECT_EQ(child.Finish(), 0);
    }
    EXPECT_EQ(Open(first_, u"data"), kOk) << dies;
    // Without this the child of the second round could not open the configuration.
    first_.Close();
  }
}

TEST_F(ConfigurationManagerTest, ClearingAnOptionWinsOverSettingIt) {
  uint32_t words[2] = {};
  // The first word gets 0x5 and loses 0x1, which leaves 0x4. In the second, 0x1000 is both set and
  // cleared and ends up clear.
  first_.SetOptions(0x5, 0x1000, 0x1, 0x1000, nullptr);
  first_.SetOptions(0, 0x20, 0, 0, words);
  // The first word keeps its 0x4 across calls. In 0x28 the 0x20 comes from the second call, while
  // 0x8 is passed by neither and comes from the manager itself.
  EXPECT_THAT(words, testing::ElementsAre(0x4, 0x28));
}

// The translator reads the path through the context, so the context must never point into a block that is gone.
TEST_F(ConfigurationManagerTest, TheHistoryPathLivesAsLongAsTheContextPointsToIt) {
  ASSERT_EQ(Open(first_, u"data"), kOk);
  // One reference serves for the whole test, so the checks after Close look at the same context.
  const TranslatorContext& context = *first_.GetTranslatorContext();
  for (const char* path : {"first", "second"}) {
    platform::GlobalHandle handle = nullptr;
    auto* const text = static_cast<char*>(ZRUTGlobalAlloc(16, &handle));
    ASSERT_NE(text, nullptr);
    std::strcpy(text, path);
    // Ownership of the block passes to the manager here; handle and text are used afterwards only
    // to compare with what the context holds.
    first_.SetHistoryPath(OwnedGlobal(handle, GlobalFree{text}));  // frees the one before
    EXPECT_EQ(context.history_path_handle, handle);
    EXPECT_STREQ(context.history_path, path);
  }
  first_.Close();  // frees the last, or the leak check of the sanitized build fails
  EXPECT_EQ(context.history_path_handle, nullptr);
  EXPECT_EQ(context.history_path, nullptr);
}

}  // namespace
}  // namespace zrbond::test
