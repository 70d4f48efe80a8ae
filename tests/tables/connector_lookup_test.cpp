#include "tables/connector_lookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/captured_log/captured_log.h"
#include "support/table_fixtures/table_fixtures.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

constexpr char kStoredClass[] = "{ABCDEF01-0000-0000-0000-000000000001}";
constexpr char kBareClass[] = "abcdef01-0000-0000-0000-000000000001";
constexpr char kUnknownClass[] = "{ABCDEF01-0000-0000-0000-000000000002}";

class ConnectorLookupTest : public testing::Test {
 protected:
  ConnectorLookupTest() { tables_.AddSystem(MakeSystem(7, {}, kStoredClass)); }

  TempFolder folder_;
  TestTables tables_{folder_.Path("Tables.ztb")};
  uint16_t id_ = 99;
};

TEST_F(ConnectorLookupTest, ClassIsFoundHoweverItIsWritten) {
  for (const char* text : {kStoredClass, kBareClass}) {
    EXPECT_EQ(FindSystemForConnector(text, tables_.db(), &id_), kTableOk);
    EXPECT_EQ(id_, 7);
  }
  EXPECT_EQ(FindSystemForConnector(kUnknownClass, tables_.db(), &id_), kTableNotFound);
  EXPECT_EQ(id_, 0);
}

TEST_F(ConnectorLookupTest, MainSystemIsStoredInTheFile) {
  tables_.Close();
  const CapturedLog log;
  EXPECT_EQ(SetMainSystemForConnector(kUnknownClass, tables_.path()), kTablesUnknownConnector);
  EXPECT_THAT(log.Text(), testing::HasSubstr(std::string(kUnknownClass) + " could not be found.15315"));
  EXPECT_EQ(GetTablesMainSystem(tables_.path(), &id_), kTableOk);
  EXPECT_EQ(id_, 0);
  EXPECT_EQ(SetMainSystemForConnector(kBareClass, tables_.path()), kTableOk);
  EXPECT_EQ(GetTablesMainSystem(tables_.path(), &id_), kTableOk);
  EXPECT_EQ(id_, 7);
}

TEST_F(ConnectorLookupTest, MissingFileOrMainSystemIsReported) {
  EXPECT_EQ(SetMainSystemForConnector(kStoredClass, folder_.Path("missing.ztb")), kTablesFileNotOpened);
  EXPECT_EQ(GetTablesMainSystem(folder_.Path("missing.ztb"), &id_), kTablesFileNotOpened);
  ASSERT_EQ(ZRTBSetMainSystem(tables_.db(), -1), kTableOk);
  tables_.Close();
  EXPECT_EQ(GetTablesMainSystem(tables_.path(), &id_), kTablesNoMainSystem);
}

}  // namespace
}  // namespace zrbond::test
