#include "platform/text.h"
#include "support/engine_fixture/engine_fixture.h"
#include "support/environment.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;

class TablesUpdateTest : public UnopenedEngineFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(standin::RegisterSampleConnectors(), platform::Error::kOk);
    ASSERT_EQ(Initialize(), SE_S_ENGINE_CODE_112);
  }

  [[nodiscard]] Result Update(const std::string& path) {
    return engine_->UpdateTables(platform::Utf8ToUtf16(path).c_str(), &standin::kSampleCategories);
  }

  ScopedRegistry registry_;
};

TEST_F(TablesUpdateTest, ReportsProgressToEveryCallbackThatAsksForIt) {
  RecordingCallback failing(kCallbackTablesProgress, E_FAIL);
  RecordingCallback deaf(kCallbackProgress);
  RecordingCallback listening(kCallbackTablesProgress);
  for (RecordingCallback* callback : {&failing, &deaf, &listening})
    EXPECT_EQ(engine_->RegisterSyncCallback(callback), kOk);

  EXPECT_EQ(engine_->UpdateTables(nullptr, nullptr), SE_E_NULL_POINTER);
  ASSERT_EQ(engine_->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  EXPECT_THAT(listening.calls, ElementsAre("tables 1000 0 0", "tables 1001 0 0", "tables 1001 0 0", "tables 1001 0 0"));
  EXPECT_THAT(deaf.calls, testing::IsEmpty());
}

TEST_F(TablesUpdateTest, RebuildsTheApplicationListOnlyForAFileNamedTables) {
  ASSERT_EQ(Update(folder_.Path("other.ztb")), kOk);
  EXPECT_TRUE(folder_.Has("other.ztb"));
  EXPECT_EQ(engine_->configuration().GetTablesHandle(), nullptr);

  ASSERT_EQ(Update(ConfigurationFile("TABLES.ZTB")), kOk);
  EXPECT_EQ(engine_->configuration().GetTablesSize(), 3u);
}

TEST_F(TablesUpdateTest, ReloadsTheMainSystem) {
  ASSERT_EQ(engine_->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  uint32_t count = 0;
  EXPECT_EQ(engine_->GetSectionCount(&count), SE_E_NO_SYSTEM_RECORD);
  ASSERT_EQ(engine_->SetMainSystem(&kDesk.class_id), kOk);

  ChangeSystem(kDesk, [](System& system) { SetFixedText(system.head.SysName, "Bureau"); });
  ASSERT_EQ(engine_->UpdateTables(nullptr, &standin::kSampleCategories), kOk);
  EXPECT_EQ(GotText(*engine_, &ISyncEngine::GetMainSystem, nullptr), u"Bureau");
}

using MainSystemTest = EngineFixture;

TEST_F(MainSystemTest, IsReportedByNameAndClass) {
  EXPECT_EQ(StoredParameter("__MainSystemGuid"), kDesk.class_text);
  Guid connector{};
  int32_t size = -1;
  EXPECT_EQ(engine_->GetMainSystem(&connector, nullptr, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(connector, Guid{});
  EXPECT_EQ(size, 5);
  EXPECT_EQ(engine_->GetMainSystem(&connector, nullptr, &size), kOk);
  EXPECT_EQ(connector, kDesk.class_id);
  EXPECT_EQ(engine_->GetMainSystem(nullptr, nullptr, nullptr), SE_E_NULL_POINTER);

  ASSERT_EQ(platform::RemoveFile(ConfigurationFile("zrbond.zpf")), platform::Error::kOk);
  EXPECT_EQ(engine_->GetMainSystem(&connector, nullptr, nullptr), SE_E_NO_SYSTEM_RECORD);
}

TEST_F(MainSystemTest, OnlyAChangeRebuildsTheProfile) {
  Pair(kAddresses);
  EXPECT_EQ(engine_->SetMainSystem(&kUnknownConnector), SE_E_CODE_15315);
  EXPECT_EQ(StoredParameter("__MainSystemGuid"), kDesk.class_text);
  ASSERT_EQ(engine_->SetMainSystem(&kDesk.class_id), kOk);
  EXPECT_EQ(ProfileOf(kAddresses)->partner_name.view(), "Phone");

  ASSERT_EQ(engine_->SetMainSystem(&kPhone.class_id), kOk);
  const auto profile = ProfileOf(kPhone.sections.addresses);
  EXPECT_EQ(profile->main_system_name.view(), "Phone");
  EXPECT_EQ(profile->profile_name.view(), "Contacts");
  EXPECT_EQ(+profile->section_type, kSectionTypeAddresses);
  EXPECT_EQ(+ProfileOf(kAddresses)->partner_system_id, 0);
}

TEST_F(MainSystemTest, AProfileThatCannotBeReadIsNotReplaced) {
  WriteFileText(ConfigurationFile("zrbond.zpf"), "damaged");
  EXPECT_EQ(engine_->SetMainSystem(&kDesk.class_id), SE_E_PROFILE_RECORD_FAILED);
  EXPECT_EQ(ReadFileText(ConfigurationFile("zrbond.zpf")), "damaged");
}

}  // namespace
}  // namespace zrbond::test
