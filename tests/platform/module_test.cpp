#include "platform/module.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/memory.h"
#include "platform/named_mutex.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/temp_folder.h"
#include "zrbond/base.h"

namespace zrbond::platform {
namespace {

// Loads the probe from a folder with an awkward name, which it spells in another case.
class ModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CopyFileTo(test::BuiltFile("platform_probe.dll"), path_, IfExists::kFail), Error::kOk);
    ASSERT_EQ(module_.Load(folder_.path() + "\\PROBE.FIL", ImportSearch::kBesideModule), Error::kOk);
  }

  test::TempFolder folder_;
  const std::string path_ = folder_.Path("probe.fil");
  Module module_;
};

TEST_F(ModuleTest, ReportsWhatIsMissingOrNoModule) {
  EXPECT_EQ(module_.Find<void (*)()>("Missing"), nullptr);
  EXPECT_EQ(module_.Load(folder_.Path("missing.dll")), Error::kModuleNotFound);
  EXPECT_FALSE(module_.is_loaded());
  EXPECT_EQ(module_.Find<void (*)()>("ProbePath"), nullptr);
  EXPECT_NE(module_.Load(folder_.Write("text.dll", "no module")), Error::kOk);
}

TEST_F(ModuleTest, EachModuleKnowsItsOwnPath) {
  const GlobalBlock own_path(module_.Find<GlobalHandle (*)()>("ProbePath")());
  EXPECT_EQ(own_path.as<char>(), ModulePath(module_.handle()));
  EXPECT_EQ(FolderOf(own_path.as<char>()), FolderOf(path_));
  EXPECT_EQ(ThisModulePath(), HostExecutablePath());
  EXPECT_EQ(SplitPath(HostExecutablePath()).base_name, "platform_tests");
}

TEST_F(ModuleTest, HandlesAndLocksPassBetweenModules) {
  const Module adopted(module_.Release());
  File file;
  ASSERT_EQ(file.Open(folder_.Path("shared"), OpenMode::kCreate, Sharing::kNone), Error::kOk);
  EXPECT_EQ(adopted.Find<Error (*)(FileHandle)>("ProbeWriteAndClose")(file.Release()), Error::kOk);
  EXPECT_EQ(folder_.Read("shared"), "from the probe");

  const std::string name = test::UniqueName();
  NamedMutex mutex;
  ASSERT_EQ(mutex.OpenOwned(name, nullptr), Error::kOk);
  EXPECT_EQ(adopted.Find<WaitResult (*)(const char*)>("ProbeLock")(name.c_str()), WaitResult::kAcquired);
  EXPECT_EQ(mutex.Unlock(), Error::kOk);
  EXPECT_EQ(mutex.Unlock(), Error::kOk);
}

TEST_F(ModuleTest, ATestsClockZoneAndCodePageReachEveryModule) {
  const test::ScopedClock clock({.year = 2024, .month = 1, .day = 1, .hour = 5});
  const test::ScopedTimeZone zone(-120);
  const test::ScopedCodePage code_page(932);
  EXPECT_EQ(module_.Find<uint32_t (*)()>("ProbeLocalHour")(), 7U);
  EXPECT_EQ(module_.Find<uint32_t (*)()>("ProbeCodePage")(), 932U);
}

TEST_F(ModuleTest, AModuleThatUsedCompoundFilesCanBeLoadedAgain) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(module_.Load(path_), Error::kOk);
    EXPECT_EQ(module_.Find<Result (*)(const char*)>("ProbeCreateCompoundFile")(folder_.Path("a.stg").c_str()), kOk);
  }
}

}  // namespace
}  // namespace zrbond::platform
