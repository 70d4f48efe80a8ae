#include "connector_host/folder_key.h"
#include "peers/record_interfaces.h"
#include "support/engine_fixture/engine_fixture.h"
#include "support/record_helpers.h"

namespace zrbond::test {
namespace {

class DataAccessTest : public EngineFixture {
 protected:
  Owned<IConnectorDataAccess> AccessTo(int32_t type) {
    Owned<IConnectorDataAccess> access;
    EXPECT_EQ(engine_->GetConnectorDataAccess(&kDesk.class_id, type, 0, Out(access)), kOk);
    return access;
  }

  void ExpectRequestWithdrawn() {
    const TranslatorContext& context = engine_->context();
    EXPECT_EQ(+context.run_flags, 0u);
    EXPECT_FALSE(context.read_records || context.transfer || context.transfer_target);
    EXPECT_EQ(context.state & kTranslatorStateSessionOpen, 0);
  }
};

TEST_F(DataAccessTest, PairsTheSectionWithTheConnectorButNeverAnUnrelatedOne) {
  Pair(kAppointments, kTablet);
  Owned<IConnectorDataAccess> access;
  // Phone's addresses stand where Desk has its appointments.
  EXPECT_EQ(engine_->GetConnectorDataAccess(&kPhone.class_id, kSectionTypeAddresses, 0, Out(access)),
            SE_E_CONNECTOR_MISMATCH);
  EXPECT_EQ(engine_->GetConnectorDataAccess(&kDesk.class_id, kSectionTypeExpenses, 0, Out(access)), SE_E_CODE_15368);
  EXPECT_EQ(ProfileOf(kAppointments)->partner_name.view(), "Tablet");

  ASSERT_TRUE(AccessTo(kSectionTypeAppointments));
  EXPECT_EQ(ProfileOf(kAppointments)->partner_name.view(), "Desk");
  EditSection(*engine_, kAppointments, [](ISectionData& data) { return data.SetOption(1); });
  ASSERT_TRUE(AccessTo(kSectionTypeAppointments));
  EXPECT_EQ(+ProfileOf(kAppointments)->option, 1);
}

TEST_F(DataAccessTest, ReadsRecordsInARunOfItsOwn) {
  const auto access = AccessTo(kSectionTypeAddresses);
  const char query[] = "query";
  translator_.hooks["TranslateEx"] = [&](TranslatorContext& context) {
    EXPECT_EQ(+context.run_flags, 0x4000000u);
    EXPECT_EQ(static_cast<const void*>(context.read_query), query);
    const std::vector<FieldDefinition> fields = DefinitionsOf({{"Label", "Name"}});
    IPrivRecord* record = nullptr;
    static_cast<IPrivRecordList*>(context.read_records)->AddRecordFromDefinitions(&record, fields.data(), 1);
    ++context.read_value;
  };
  Owned<IRecordList> records;
  uint32_t value = 10;
  ASSERT_EQ(access->ReadRecords(Out(records), &value, query), kOk);
  int32_t count = 0;
  records->GetCount(&count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(value, 11u);
  EXPECT_EQ(DirectionOf(*engine_, kAddresses), 6);
  ExpectRequestWithdrawn();

  EXPECT_EQ(access->ReadRecords(nullptr, &value, query), kOk);
  EXPECT_EQ(access->ReadRecords(nullptr, &value, nullptr), SE_E_NULL_POINTER);
  translator_.answers["TranslateEx"] = {7};
  EXPECT_EQ(access->ReadRecords(Out(records), &value, query), SE_E_FILE_ACCESS);
  EXPECT_FALSE(records);
  ExpectRequestWithdrawn();
}

TEST_F(DataAccessTest, ATemplateMakesRecordsWithTheSectionsFields) {
  const auto access = AccessTo(kSectionTypeTodos);
  Owned<IRecordList> records;
  ASSERT_EQ(access->GetRecordTemplate(Out(records)), kOk);
  ASSERT_EQ(engine_->Shutdown(), kOk);

  IRecord* record = nullptr;
  ASSERT_EQ(records->AddNewRecord(&record), kOk);
  int32_t count = 0;
  EXPECT_EQ(record->GetFieldCount(&count), kOk);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(access->GetRecordTemplate(Out(records)), SE_E_INVALID_OBJECT_STATE);
}

TEST_F(DataAccessTest, ListsAndSelectsFoldersWhereThereAreAny) {
  Owned<IFolderList> folders;
  EXPECT_EQ(AccessTo(kSectionTypeTodos)->GetFolderList(Out(folders)), kOk);
  EXPECT_FALSE(folders);

  MakeMailFolder("desk", "Inbox");
  MakeMailFolder("desk", "Archive");
  const auto access = AccessTo(kSectionTypeEmail);
  ASSERT_EQ(access->GetFolderList(Out(folders)), kOk);
  int32_t count = 0;
  EXPECT_EQ(folders->GetCount(&count), kOk);
  EXPECT_EQ(count, 2);

  const std::string key = standin::FolderKeyOf("Archive");
  const FolderSelection selection[] = {{"no such key", 11}, {key.data(), static_cast<uint32_t>(key.size())}};
  ASSERT_EQ(access->SelectFolders(selection, 2), kOk);
  Owned<IFolderMap> map;
  ASSERT_EQ(engine_->GetFolderMap(kMail, Out(map)), kOk);
  EXPECT_EQ(map->GetMappedFolderById(key.data(), static_cast<int32_t>(key.size()), Out(folders)), kOk);

  ASSERT_EQ(platform::SetReadOnly(ConfigurationFile("zrbond.zpf"), true), platform::kNoError);
  EXPECT_EQ(access->SelectFolders(selection, 2), SE_E_CODE_15352);
  platform::SetReadOnly(ConfigurationFile("zrbond.zpf"), false);
}

}  // namespace
}  // namespace zrbond::test
