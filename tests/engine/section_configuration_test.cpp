#include "bridge/translator.h"
#include "support/engine_fixture/engine_fixture.h"

namespace zrbond::test {
namespace {

class SectionConfigurationTest : public EngineFixture {
 protected:
  [[nodiscard]] Result TryPair(int32_t section, const Guid& partner = kPhone.class_id) {
    return engine_->SetSectionConnector(section, &partner);
  }

  std::u16string FileNameOf(const standin::SampleConnector& connector) {
    return GotText(*engine_, &ISyncEngine::GetSectionFileName, &connector.class_id, kAddresses);
  }

  [[nodiscard]] Result SetFileName(const standin::SampleConnector& connector, const std::u16string& name,
                                   int32_t section = kAddresses) {
    return engine_->SetSectionFileName(&connector.class_id, section, name.c_str());
  }
};

TEST_F(SectionConfigurationTest, PairingResetsTheSettingsAndMakesTheDefaultMaps) {
  Pair(kAddresses, kTablet);
  EditSection(*engine_, kAddresses, [](ISectionData& data) { return data.SetDirection(7); });
  Pair(kAddresses, kPhone);

  const auto profile = ProfileOf(kAddresses);
  EXPECT_EQ(profile->partner_name.view(), "Phone");
  EXPECT_EQ(std::tuple(+profile->partner_system_id, +profile->enabled, profile->GetDirection(), +profile->profile_value,
                       +profile->first_flag_word),
            std::tuple(3, 1, 2, 1, 1));
  EXPECT_EQ(StoredParameter("__Section3SubSec0"), "Phone");
  EXPECT_EQ(StoredParameter("__SyncType_Section3SubSec0"), "2_0");

  Owned<IFieldMap> fields;
  ASSERT_EQ(engine_->GetFieldMap(kAddresses, Out(fields)), kOk);
  int32_t complete = 0;
  EXPECT_EQ(fields->IsComplete(&complete), kOk);
  EXPECT_EQ(complete, 1);
  Owned<IFolderMap> folders;
  EXPECT_EQ(engine_->GetFolderMap(kAddresses, Out(folders)), SE_E_FOLDER_MAPPING_INACTIVE);

  MakeMailFolder("desk", "Inbox");
  MakeMailFolder("phone", "Inbox");
  Pair(kMail);
  ASSERT_EQ(engine_->GetFolderMap(kMail, Out(folders)), kOk);
  complete = 0;
  EXPECT_EQ(folders->HasMappings(&complete), kOk);
  EXPECT_EQ(complete, 1);
}

TEST_F(SectionConfigurationTest, ClearingLeavesAPairWithoutMaps) {
  Pair(kAddresses);
  ASSERT_EQ(SetFileName(kDesk, u"kept"), kOk);
  ASSERT_EQ(SetFileName(kPhone, u"dropped"), kOk);
  ASSERT_EQ(engine_->SetSectionConnector(kAddresses, nullptr), kOk);

  const auto profile = ProfileOf(kAddresses);
  EXPECT_EQ(std::tuple(+profile->partner_system_id, +profile->enabled, +profile->direction), std::tuple(0, 0, 4));
  EXPECT_EQ(profile->main_file_name.view(), "kept");
  EXPECT_TRUE(profile->partner_file_name.empty());
  Owned<IFieldMap> fields;
  EXPECT_EQ(engine_->GetFieldMap(kAddresses, Out(fields)), SE_E_NO_SECTIONS);
  EXPECT_EQ(engine_->GetFieldMap(4, Out(fields)), SE_E_INDEX_OUT_OF_RANGE);
}

TEST_F(SectionConfigurationTest, ARefusedPairingChangesNothing) {
  Pair(kAddresses, kTablet);
  const auto expect_refusal = [&](Result result, const Guid& partner = kPhone.class_id) {
    EXPECT_EQ(TryPair(kAddresses, partner), result);
    EXPECT_EQ(ProfileOf(kAddresses)->partner_name.view(), "Tablet");
  };
  EXPECT_EQ(TryPair(-1), SE_E_INDEX_OUT_OF_RANGE);
  expect_refusal(SE_E_CODE_15315, kUnknownConnector);

  // Each of these is noticed before the one above it.
  ChangeSystem(kPhone, [](System& system) { system.sections[kPhone.sections.addresses].SectionAttrib = 0; });
  expect_refusal(SE_E_SECTION_SKIPPED);
  ChangeSystem(kPhone, [](System& system) { system.sections.resize(1); });
  expect_refusal(SE_E_CODE_15136);
  ChangeSystem(kPhone, [](System& system) { SetFixedText(system.head.XlateName, "missing"); });
  Reopen();
  expect_refusal(SE_E_CODE_15315);
  ChangeSystem(kPhone, [](System& system) { system.head.SysAttrib = 0; });
  expect_refusal(SE_E_CODE_15381);
  engine_->configuration().FreeTablesHandle();
  expect_refusal(SE_S_ENGINE_CODE_112);
  ChangeSystem(kDesk, [](System& system) { system.sections[kAddresses].SectionAttrib = 0; });
  expect_refusal(SE_E_CODE_15136);
}

TEST_F(SectionConfigurationTest, APairingThatFailsLateIsRolledBack) {
  MakeMailFolder("desk", "Inbox");
  MakeMailFolder("tablet", "Inbox");
  Pair(kMail, kTablet);
  ChangeProfile(kMail, [](CZRXProfile& profile) { profile.SetSummarySettings({4, 5, 6}); });
  const Bytes folder_map = ProfileOf(kMail)->SerializeFileMap();

  EXPECT_TRUE(Failed(TryPair(kMail)));  // Phone has no folder
  const auto profile = ProfileOf(kMail);
  EXPECT_EQ(profile->partner_name.view(), "Tablet");
  EXPECT_EQ(profile->SerializeFileMap(), folder_map);
  const ProfileSummarySettings summary = profile->GetSummarySettings();
  EXPECT_EQ(std::tuple(+summary.max_count, +summary.first_parameter, +summary.second_parameter),
            std::tuple(4u, 5u, 6u));
}

TEST_F(SectionConfigurationTest, SettingsAreStoredInTheProfilesCoding) {
  Pair(kAddresses);
  EditSection(*engine_, kAddresses, [](ISectionData& data) {
    Owned<ISyncSummarySettings> summary;
    EXPECT_EQ(data.GetSummarySettings(Out(summary)), kOk);
    EXPECT_EQ(summary->SetMaxCount(3), kOk);
    EXPECT_EQ(summary->SetParameters(4, 5), kOk);
    EXPECT_EQ(data.SetEnabled(0), kOk);
    EXPECT_EQ(data.SetOption(6), kOk);
    EXPECT_EQ(data.SetOptionPair(7, 8), kOk);
    EXPECT_EQ(data.SetSyncType(3), kOk);
    return data.SetDirection(7);
  });

  const auto profile = ProfileOf(kAddresses);
  EXPECT_EQ(std::tuple(+profile->direction, +profile->extended_direction, +profile->sync_type_code, +profile->enabled),
            std::tuple(1, 1, 6, 0));
  EXPECT_EQ(std::tuple(+profile->option, +profile->option_pair_first, +profile->option_pair_second),
            std::tuple(6, 7, 8));
  EXPECT_EQ(std::tuple(+profile->first_flag_word, +profile->second_flag_word), std::tuple(0, 1));
  EXPECT_EQ(+profile->GetSummarySettings().second_parameter, 5u);
  EXPECT_EQ(StoredParameter("__SyncType_Section3SubSec0"), "1_1");
  EXPECT_EQ(DirectionOf(*engine_, kAddresses), 7);

  EXPECT_EQ(engine_->SetSectionData(kAddresses, nullptr, nullptr), SE_E_NULL_POINTER);
  EXPECT_EQ(engine_->SetSectionData(4, SectionDataOf(*engine_, kAddresses).get(), nullptr), SE_E_DATA_NOT_FOUND);
}

TEST_F(SectionConfigurationTest, TheTablesDescribeThePartner) {
  constexpr uint32_t kLastSyncTypeBit = 0x2000000;
  const std::string long_name(40, 'P');
  ChangeSystem(kDesk, [](System& system) {
    system.head.SysAttrib |= kLastSyncTypeBit;
    system.sections[kAddresses].SectionAttrib |= kLastSyncTypeBit;
  });
  ChangeSystem(kPhone, [&](System& system) {
    SetFixedText(system.head.SysName, long_name);
    system.head.SysAttrib |= kLastSyncTypeBit | 0x8000;
    system.sections[kPhone.sections.addresses].SectionAttrib |= kLastSyncTypeBit;
  });
  Reopen();
  Pair(kAddresses);

  const ScopedTablesClosed closed(&engine_->context());  // then they come from the file
  const Owned<ISectionData> data = SectionDataOf(*engine_, kAddresses);
  EXPECT_EQ(GotText(*data, &ISectionData::GetSystemName), std::u16string(40, u'P'));
  Guid partner{};
  EXPECT_EQ(data->GetSystemClsid(&partner), kOk);
  EXPECT_EQ(partner, kPhone.class_id);
  uint32_t supported = 0;
  EXPECT_EQ(data->IsSyncTypeSupported(kLastSectionSyncType, &supported), kOk);
  EXPECT_EQ(supported, 1u);

  ASSERT_EQ(engine_->SetSectionData(kAddresses, data.get(), nullptr), kOk);
  EXPECT_EQ(+ProfileOf(kAddresses)->first_flag_word, 1);
  EXPECT_EQ(+ProfileOf(kAddresses)->second_flag_word, 0);
}

TEST_F(SectionConfigurationTest, ADateRangeIsStoredAsDayNumbers) {
  Owned<ISectionData> data;
  Owned<IDateRange> range;
  ASSERT_EQ(engine_->GetSectionData(kAppointments, Out(data), Out(range)), kOk);
  Owned<IDateTime> date;
  ASSERT_EQ(range->GetStart(Out(date)), kOk);
  EXPECT_EQ(date->SetDate(2000, 1, 1), kOk);
  EXPECT_EQ(range->SetStart(date.get()), kOk);
  EXPECT_EQ(date->SetDate(2000, 3, 1), kOk);
  EXPECT_EQ(range->SetEnd(date.get()), kOk);
  EXPECT_EQ(range->SetDaysBack(5), kOk);
  EXPECT_EQ(range->SetDaysForward(40000), kOk);
  EXPECT_EQ(range->SetRangeType(kDateRangeCustom), kOk);
  ASSERT_EQ(engine_->SetSectionData(kAppointments, nullptr, range.get()), kOk);

  const auto profile = ProfileOf(kAppointments);
  EXPECT_EQ(std::tuple(+profile->range_start, +profile->range_end), std::tuple(36524u, 36584u));
  EXPECT_EQ(std::tuple(+profile->days_back, +profile->days_forward), std::tuple(5, 32767));
}

TEST_F(SectionConfigurationTest, EachFileBasedSideHasItsOwnFileName) {
  ChangeSystem(kDesk, [](System& system) { SetFixedText(system.head.SysName, std::string(40, 'D')); });
  Reopen();
  EXPECT_EQ(SetFileName(kDesk, u"name"), SE_E_NO_SECTIONS);
  Pair(kAddresses);
  Pair(kTodos);
  EXPECT_EQ(SetFileName(kTablet, u"name"), SE_E_CODE_15136);
  EXPECT_EQ(SetFileName(kDesk, u"name", kTodos), SE_E_CODE_15344);

  const std::u16string longest = std::u16string(257, u'x') + u'ä';
  EXPECT_EQ(FileNameOf(kDesk), u"");
  EXPECT_EQ(SetFileName(kDesk, longest), kOk);
  EXPECT_EQ(SetFileName(kPhone, u"phone.txt"), kOk);
  EXPECT_EQ(SetFileName(kDesk, longest + u'x'), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(FileNameOf(kDesk), longest);
  EXPECT_EQ(ProfileOf(kAddresses)->partner_file_name.view(), "phone.txt");

  Char buffer[9];
  int32_t size = std::size(buffer);
  EXPECT_EQ(engine_->GetSectionFileName(&kPhone.class_id, kAddresses, buffer, &size), SE_E_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 10);
}

TEST_F(SectionConfigurationTest, AnUnreadablePartnerGivesNoObjects) {
  Pair(kAddresses);
  ASSERT_EQ(engine_->Shutdown(), kOk);
  std::string tables = ReadFileText(ConfigurationFile("Tables.ztb"));
  const size_t record = tables.find(kPhone.class_text) - offsetof(SystemRecord, SystemCode);
  tables[record + offsetof(SystemRecord, section_count)] = 100;
  WriteFileText(ConfigurationFile("Tables.ztb"), tables);
  ASSERT_EQ(Initialize(), kOk);

  Owned<ISectionData> data;
  Owned<IConnectorList> connectors;
  EXPECT_EQ(engine_->GetSectionData(kAddresses, Out(data), nullptr), SE_E_CODE_15348);
  EXPECT_EQ(engine_->GetConnectorList(Out(connectors)), SE_E_CODE_15348);
  EXPECT_FALSE(data || connectors);
}

}  // namespace
}  // namespace zrbond::test
