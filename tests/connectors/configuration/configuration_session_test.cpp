#include "connectors/configuration/configuration_session.h"

#include <gmock/gmock.h>

#include <map>

#include "bridge/translator.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/connectors_fixture/open_configuration.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using testing::Contains;
using testing::Key;
using testing::Not;

using Files = std::map<std::string, std::string>;

class ConfigurationSessionTest : public ConnectorsFixture {
 protected:
  ConfigurationSessionTest() { WriteAll("first"); }

  CConfigurationSession& session() { return sessions().GetConfigurationSession(); }
  std::string Path(std::string_view name) { return platform::JoinPath(configuration().GetFilesFolder(), name); }
  std::string Read(std::string_view name) { return ReadFileText(Path(name)); }

  // Gives all five files a new content.
  void WriteAll(const std::string& mark) {
    for (const char* name : {"zrbond.zpf", "tables.caf", "ProdInfo.cfg", "FILTERS.ZR"}) {
      WriteFileText(Path(name), mark + " " + name);
    }
    ChangeSystem(kPhone, [&](System& system) { SetFixedText(system.head.SysName, mark); });
  }

  // Everything in the configuration's folder, by upper-case name.
  Files AllFiles() {
    const ScopedTablesClosed closed(&context());
    std::vector<std::string> names;
    EXPECT_EQ(platform::ListFolder(Path(""), &names), platform::Error::kOk);
    Files files;
    for (const std::string& name : names) files[platform::UpperCase(name)] = Read(name);
    return files;
  }

  // While it is open, nobody else can read, replace or delete the file.
  platform::File Hold(std::string_view name) {
    platform::File file;
    EXPECT_EQ(file.Open(Path(name), platform::OpenMode::kReadWrite, platform::Sharing::kNone), platform::Error::kOk);
    return file;
  }
};

TEST_F(ConfigurationSessionTest, EndGivesTheFiveFilesBackAndRemovesTheBackups) {
  const Files before = AllFiles();
  ASSERT_EQ(sessions().BeginSession(nullptr, kRoleConfiguration), kOk);
  EXPECT_TRUE(session().IsActive());
  const Files during = AllFiles();
  for (const char* name :
       {"TABLES_BK1.ZTB", "ZRBOND_BK1.ZPF", "TABLES_BK1.CAF", "PRODINFO_BK1.CFG", "FILTERS_BK1.ZR"}) {
    EXPECT_THAT(during, Contains(Key(name)));
  }

  WriteAll("second");
  ASSERT_EQ(platform::RemoveFile(Path("tables.caf")), platform::Error::kOk);
  ASSERT_EQ(sessions().EndSession(nullptr, kRoleConfiguration), kOk);

  EXPECT_FALSE(session().IsActive());
  EXPECT_EQ(FixedText(SystemOf(kPhone).head.SysName), "first");
  EXPECT_EQ(AllFiles(), before);
  EXPECT_THAT(host().calls, testing::IsEmpty());
}

TEST_F(ConfigurationSessionTest, EndGoesBackToTheLastBackupAndLeavesTheValueMaps) {
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("kept");
  ASSERT_EQ(platform::RemoveFile(Path("ProdInfo.cfg")), platform::Error::kOk);
  ASSERT_EQ(session().Backup(), kOk);
  WriteAll("undone");
  WriteFileText(Path("ValuesMap.cfg"), "values");
  ASSERT_EQ(session().End(), kOk);

  EXPECT_EQ(Read("zrbond.zpf"), "kept zrbond.zpf");
  EXPECT_THAT(AllFiles(), testing::ElementsAre(Key("FILTERS.ZR"), Key("TABLES.CAF"), Key("TABLES.ZTB"),
                                               Key("VALUESMAP.CFG"), Key("ZRBOND.ZPF")));
}

TEST_F(ConfigurationSessionTest, NestedSessionsEndOneAtATime) {
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  ASSERT_EQ(session().Begin(), kOk);
  EXPECT_EQ(Read("zrbond_bk2.zpf"), "second zrbond.zpf");
  WriteAll("third");

  ASSERT_EQ(session().End(), kOk);
  EXPECT_EQ(Read("zrbond.zpf"), "second zrbond.zpf");
  EXPECT_TRUE(session().IsActive());
  ASSERT_EQ(session().End(), kOk);
  EXPECT_EQ(Read("zrbond.zpf"), "first zrbond.zpf");
}

TEST_F(ConfigurationSessionTest, WithoutASessionNoFileIsTouched) {
  const Files before = AllFiles();
  EXPECT_EQ(session().End(), kOk);
  EXPECT_EQ(session().Restore(), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(session().Backup(), SE_E_NO_CONNECTOR_SESSION);
  EXPECT_EQ(AllFiles(), before);

  Shutdown();
  EXPECT_EQ(session().Begin(), SE_E_NOT_INITIALIZED);
  EXPECT_EQ(session().End(), SE_E_NOT_INITIALIZED);
}

TEST_F(ConfigurationSessionTest, AFailedBeginLeavesNoSessionAndNoBackup) {
  WriteFileText(Path("Filters_bk1.zr"), "left by a crash");
  const Files before = AllFiles();
  for (const char* name : {"FILTERS.ZR", "Filters_bk1.zr"}) {
    platform::File held = Hold(name);
    EXPECT_EQ(session().Begin(), SE_E_FILE_ACCESS) << name;
    EXPECT_EQ(held.Close(), platform::Error::kOk);
    EXPECT_FALSE(session().IsActive());
    EXPECT_EQ(AllFiles(), before) << name;
  }
  EXPECT_EQ(FixedText(SystemOf(kPhone).head.SysName), "first");
}

TEST_F(ConfigurationSessionTest, AFailedBackupLeavesTheOlderOneWhole) {
  const Files before = AllFiles();
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  for (const char* name : {"FILTERS.ZR", "Filters_bk1.zr"}) {
    const platform::File held = Hold(name);
    EXPECT_EQ(session().Backup(), SE_E_FILE_ACCESS) << name;
  }

  ASSERT_EQ(session().End(), kOk);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(ConfigurationSessionTest, AFailedRestoreKeepsTheSessionSoThatEndCanBeRepeated) {
  const Files before = AllFiles();
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  const Files changed = AllFiles();
  platform::File held = Hold("zrbond.zpf");
  EXPECT_EQ(session().End(), SE_E_FILE_ACCESS);
  EXPECT_EQ(held.Close(), platform::Error::kOk);
  EXPECT_TRUE(session().IsActive());
  EXPECT_EQ(AllFiles(), changed);

  ASSERT_EQ(session().End(), kOk);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(ConfigurationSessionTest, ALostBackupDoesNotCostTheFile) {
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  ASSERT_EQ(platform::RemoveFile(Path("zrbond_bk1.zpf")), platform::Error::kOk);
  const Files before = AllFiles();

  EXPECT_EQ(session().End(), SE_E_FILE_ACCESS);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(ConfigurationSessionTest, ABackupThatCannotBeDeletedIsReportedAfterTheRestore) {
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  ASSERT_EQ(platform::SetReadOnly(Path("Filters_bk1.zr"), true), platform::Error::kOk);

  EXPECT_EQ(session().End(), E_FAIL);
  EXPECT_FALSE(session().IsActive());
  EXPECT_EQ(Read("FILTERS.ZR"), "first FILTERS.ZR");
}

TEST_F(ConfigurationSessionTest, AReadOnlyFileDoesNotStandInTheWay) {
  ASSERT_EQ(platform::SetReadOnly(Path("ProdInfo.cfg"), true), platform::Error::kOk);
  ASSERT_EQ(session().Begin(), kOk);
  EXPECT_EQ(session().Backup(), kOk);
  EXPECT_EQ(session().End(), kOk);
  EXPECT_THAT(AllFiles(), Not(Contains(Key("PRODINFO_BK1.CFG"))));
}

TEST_F(ConfigurationSessionTest, ASessionBelongsToTheConfigurationOnWhichItWasBegun) {
  ASSERT_EQ(session().Begin(), kOk);
  WriteAll("second");
  Shutdown();
  Initialize("other");
  WriteAll("other");
  const Files others = AllFiles();

  EXPECT_FALSE(session().IsActive());
  EXPECT_EQ(session().End(), kOk);
  EXPECT_EQ(AllFiles(), others);

  Shutdown();
  Initialize();
  EXPECT_EQ(session().End(), kOk);
  EXPECT_EQ(Read("zrbond.zpf"), "first zrbond.zpf");
}

}  // namespace
}  // namespace zrbond::test
