#include "connectors/configuration/connector_record_holder.h"

#include "support/connectors_fixture/open_configuration.h"
#include "support/sample_tables/sample_tables.h"

namespace zrbond::test {
namespace {

using standin::kPhone;
using RecordHolderTest = ConnectorsFixture;

TEST_F(RecordHolderTest, GivesTheSectionsOfTheLoadedSystem) {
  CConnectorRecordHolder holder;
  ASSERT_EQ(holder.LoadFromHandle(tables_handle(), kPhone.system_id), kOk);

  uint32_t number = 0;
  EXPECT_EQ(holder.GetSectionCount(&number), kOk);
  EXPECT_EQ(number, 4u);
  EXPECT_EQ(holder.GetRecordSize(&number), kOk);
  EXPECT_EQ(number, 1260u + 4 * 276);
  const SectionRecord* section = nullptr;
  ASSERT_EQ(holder.GetSection(kPhone.sections.addresses, &section), kOk);
  EXPECT_EQ(FixedText(section->Name), "Contacts");
  EXPECT_EQ(holder.GetSection(4, &section), SE_E_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(holder.GetSection(-1, &section), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(RecordHolderTest, AFailedLoadLeavesItEmpty) {
  const TempFolder other;
  const std::string path = MakeSampleTables(other.path());
  CConnectorRecordHolder holder;
  ASSERT_EQ(holder.LoadFromFile(path, kPhone.system_id), kOk);
  const System* system = nullptr;
  ASSERT_EQ(holder.GetRecord(&system), kOk);
  EXPECT_EQ(FixedText(system->head.SysName), "Phone");

  EXPECT_EQ(holder.LoadFromFile(path, 99), SE_E_CODE_15348);
  uint32_t number = 0;
  const SectionRecord* section = nullptr;
  EXPECT_EQ(holder.GetRecord(&system), SE_E_NO_SYSTEM_RECORD);
  EXPECT_EQ(holder.GetSectionCount(&number), SE_E_NO_SYSTEM_RECORD);
  EXPECT_EQ(holder.GetSection(0, &section), SE_E_NO_SYSTEM_RECORD);
  EXPECT_EQ(holder.GetRecordSize(&number), SE_E_CONNECTOR_MISMATCH);
  EXPECT_EQ(holder.LoadFromFile(other.Path("missing.ztb"), kPhone.system_id), SE_E_CODE_15317);
  EXPECT_EQ(holder.LoadFromHandle(nullptr, kPhone.system_id), SE_E_CODE_15317);
}

TEST_F(RecordHolderTest, LoadingFromAFileLeavesTheTranslatorsTablesAlone) {
  CConnectorRecordHolder holder;
  EXPECT_EQ(holder.LoadFromFile(configuration().GetTablesPath(), kPhone.system_id), SE_E_CODE_15317);
  EXPECT_EQ(holder.LoadFromHandle(tables_handle(), kPhone.system_id), kOk);
}

}  // namespace
}  // namespace zrbond::test
