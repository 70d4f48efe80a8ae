// A configuration reached through symbolic links, which a test can make only on this system.
#include <unistd.h>

#include <gtest/gtest.h>

#include "connectors/configuration/configuration_manager.h"
#include "platform/text.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "zrbond/result_codes.h"

namespace zrbond::test {
namespace {

class ConfigurationLinksTest : public testing::Test {
 protected:
  ConfigurationLinksTest() {
    folder_.Write("real/data.cfg/Tables.ztb", "");
    EXPECT_EQ(symlink(folder_.Path("real").c_str(), folder_.Path("link").c_str()), 0);
    EXPECT_EQ(symlink("data.cfg", folder_.Path("real/alias.cfg").c_str()), 0);
  }

  [[nodiscard]] Result Open(CConfigurationMgr& manager, const Char* name, std::string_view folder) {
    return manager.Open(name, platform::Utf8ToUtf16(folder_.Path(folder)).c_str());
  }

  TempFolder folder_;
  CConfigurationMgr first_;
  CConfigurationMgr second_;
};

TEST_F(ConfigurationLinksTest, ALinkedFolderIsTheFolderItLinksTo) {
  ASSERT_EQ(Open(first_, u"data", "link"), kOk);
  EXPECT_EQ(first_.GetConfigurationFolder(), folder_.Path("real"));
  EXPECT_EQ(first_.GetTablesPath(), folder_.Path("real/data.cfg/Tables.ztb"));

  EXPECT_EQ(Open(second_, u"data", "real"), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(Open(second_, u"DATA", "link/../link/."), SE_E_CONFIGURATION_IN_USE);
  // A configuration folder that links to another one is that one.
  EXPECT_EQ(Open(second_, u"alias", "real"), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(Open(second_, u"other", "link"), kOk);
}

// A link that led nowhere when the lock was named may lead to another configuration once its folder exists.
TEST_F(ConfigurationLinksTest, ALinkThatComesToReachAnotherConfigurationIsNoLongerTheOneLocked) {
  EXPECT_EQ(symlink("later.cfg", folder_.Path("real/pointer.cfg").c_str()), 0);
  EXPECT_EQ(symlink(folder_.Path("made later").c_str(), folder_.Path("dangling").c_str()), 0);
  ASSERT_EQ(Open(first_, u"pointer", "real"), kOk);
  ASSERT_EQ(Open(second_, u"data", "dangling"), kOk);
  EXPECT_TRUE(first_.ReachesLockedFolder());
  EXPECT_TRUE(second_.ReachesLockedFolder());

  folder_.Write("real/later.cfg/Tables.ztb", "");
  folder_.Write("made later/data.cfg/Tables.ztb", "");
  EXPECT_FALSE(first_.ReachesLockedFolder());
  EXPECT_FALSE(second_.ReachesLockedFolder());
  EXPECT_TRUE(CConfigurationMgr().Open(u"later", platform::Utf8ToUtf16(folder_.Path("real")).c_str()) == kOk);
}

TEST_F(ConfigurationLinksTest, AnotherProcessHoldsTheConfigurationUnderEveryPath) {
  ChildProcess child("HoldConfiguration", {folder_.Path("link")});
  ASSERT_EQ(child.ReadLine(), "open");
  EXPECT_EQ(Open(first_, u"data", "real"), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(Open(first_, u"alias", "link"), SE_E_CONFIGURATION_IN_USE);
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(Open(first_, u"alias", "link"), kOk);
}

}  // namespace
}  // namespace zrbond::test
