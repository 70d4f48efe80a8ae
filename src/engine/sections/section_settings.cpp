// Carrying a pair's settings between its profile record and the objects that the host edits.
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "records/dates/date_range.h"
#include "records/section/section_data.h"
#include "runtime/dates/dates.h"
#include "runtime/errors/result_translation.h"
#include "runtime/interface/text_in.h"
#include "zrbond/owned.h"

namespace zrbond {
namespace {

// The system attributes behind the profile's two flag words. What they stand for is the connectors' business.
constexpr uint32_t kSystemSetsFirstFlag = 0x2000000;
constexpr uint32_t kSystemClearsSecondFlag = 0x8000;

// A partner that the tables do not hold leaves the data as it is.
[[nodiscard]] Result AddPartnerDetails(TableDatabase& tables, int16_t partner_id, const SectionRecord& section,
                                       CSectionDataImpl& data) {
  if (ZRTBGetSystemLength(tables, partner_id) <= 0) return kOk;
  System partner;
  if (ZRTBReadSystem(tables, partner_id, &partner) != kTableOk) return SE_E_CODE_15348;
  data.SetSystemClsid(FixedText(partner.head.IConnectorCLSID));
  data.SetSystemName(FixedText(partner.head.SysName));
  if (const SectionRecord* const match = FindSection(partner, section.SectionType, section.SectionSubType)) {
    data.SetSectionFlags(section.SectionAttrib, match->SectionAttrib);
  }
  return kOk;
}

// Runs `work` on the translator's tables or, while it has them closed, on their file.
template <typename Work>
[[nodiscard]] Result WithOpenTables(CConfigurationMgr& configuration, Work work) {
  return WithTables(configuration, [&](TableDatabase& tables) {
    if (ZRTBIsOpen(tables)) return work(tables);
    TableDatabase file;
    return ZRTBOpen(file, configuration.GetTablesPath(), kTablesRead) == kTableOk ? work(file) : SE_E_CODE_15317;
  });
}

[[nodiscard]] Result ReadName(ISectionData& data, Result (ISectionData::*get)(Char*, int32_t*), std::string* name) {
  return ReadTextAsUtf8([&](Char* buffer, int32_t* size) { return (data.*get)(buffer, size); }, name);
}

// A name that is not in the application list keeps the stored partner id and flags.
[[nodiscard]] Result StorePartner(ISectionData& data, const CConfigurationMgr& configuration,
                                  const SystemRecord& main_system, CZRXProfile& profile) {
  std::string name;
  RETURN_IF_FAILED(ReadName(data, &ISectionData::GetSystemName, &name));
  if (!configuration.GetTablesHandle()) return SE_E_OUT_OF_MEMORY;
  for (const TranslatorApplicationEntry& entry : ReadApplications(configuration)) {
    if (FixedText(entry.name) != name) continue;
    profile.partner_system_id = entry.system_id;
    profile.first_flag_word = (entry.attributes & main_system.SysAttrib & kSystemSetsFirstFlag) != 0;
    profile.second_flag_word = (entry.attributes & kSystemClearsSecondFlag) == 0;
  }
  profile.partner_name.Assign(name);
  return kOk;
}

[[nodiscard]] Result StoreSettings(ISectionData& data, CZRXProfile& profile) {
  uint32_t enabled = 0;
  uint32_t option = 0;
  uint32_t first_option = 0;
  uint32_t second_option = 0;
  uint32_t sync_type = 0;
  int16_t direction = 0;
  std::string name;
  RETURN_IF_FAILED(data.GetEnabled(&enabled));
  RETURN_IF_FAILED(data.GetOption(&option));
  RETURN_IF_FAILED(data.GetOptionPair(&first_option, &second_option));
  RETURN_IF_FAILED(data.GetSyncType(&sync_type));
  RETURN_IF_FAILED(data.GetDirection(&direction));
  RETURN_IF_FAILED(ReadName(data, &ISectionData::GetProfileName, &name));

  profile.enabled = static_cast<int16_t>(enabled);
  profile.option = static_cast<int16_t>(option);
  profile.option_pair_first = static_cast<int16_t>(first_option);
  profile.option_pair_second = static_cast<int16_t>(second_option);
  profile.SetSyncType(static_cast<int32_t>(sync_type));
  profile.SetDirection(direction);
  profile.profile_name.Assign(name);
  return kOk;
}

// Section data without summary settings keeps the stored ones; settings that cannot be read fail the store.
[[nodiscard]] Result StoreSummarySettings(ISectionData& data, CZRXProfile& profile) {
  Owned<ISyncSummarySettings> settings;
  if (Failed(data.GetSummarySettings(Out(settings)))) return kOk;
  if (!settings) return kOk;
  int32_t count = 0;
  uint32_t first = 0;
  int32_t second = 0;
  RETURN_IF_FAILED(settings->GetMaxCount(&count));
  RETURN_IF_FAILED(settings->GetParameters(&first, &second));
  profile.SetSummarySettings({static_cast<uint32_t>(count), first, static_cast<uint32_t>(second)});
  return kOk;
}

// The day number of the range's start or end; `stored` when that is missing or no date.
uint32_t DayOfBound(IDateRange& range, Result (IDateRange::*get)(IDateTime**), uint32_t stored) {
  Owned<IDateTime> date;
  (range.*get)(Out(date));
  if (!date) return stored;
  uint32_t year = 0;
  uint32_t month = 0;
  uint32_t day = 0;
  if (Failed(date->GetYear(&year)) || Failed(date->GetMonth(&month)) || Failed(date->GetDay(&day))) return stored;
  int32_t number = 0;
  const CalendarDate calendar_date{static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
  return IsFailure(DateToDayNumber(calendar_date, &number)) ? stored : number;
}

[[nodiscard]] Result StoreRange(IDateRange& range, CZRXProfile& profile) {
  int32_t days_back = 0;
  int32_t days_forward = 0;
  int32_t type = 0;
  RETURN_IF_FAILED(range.GetDaysBack(&days_back));
  RETURN_IF_FAILED(range.GetDaysForward(&days_forward));
  RETURN_IF_FAILED(range.GetRangeType(&type));

  profile.range_start = DayOfBound(range, &IDateRange::GetStart, profile.range_start);
  profile.range_end = DayOfBound(range, &IDateRange::GetEnd, profile.range_end);
  // More days than a profile can hold must not wrap round to a range that lies the other way.
  profile.days_back = static_cast<int16_t>(std::min<int32_t>(days_back, INT16_MAX));
  profile.days_forward = static_cast<int16_t>(std::min<int32_t>(days_forward, INT16_MAX));
  profile.range_type = static_cast<uint16_t>(type);
  return kOk;
}

}  // namespace

Result CSyncEngineImpl::GetSectionData(int32_t section, ISectionData** data, IDateRange** range) {
  if (!data) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    RETURN_IF_FAILED(CheckSectionIndex(section));
    CZRXProfile profile;
    DescribeProfile(&profile);
    RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section))));
    if (!profile.ReadWriteHeader(/*write=*/false)) return SE_E_PROFILE_RECORD_FAILED;
    const SectionRecord& record = main_system()->sections[section];
    profile.section_type = static_cast<int16_t>(record.SectionType);
    profile.section_sub_type = static_cast<int16_t>(record.SectionSubType);

    auto settings = std::make_unique<CSectionDataImpl>();
    settings->FillFromProfile(profile);
    RETURN_IF_FAILED(WithOpenTables(m_ConfigurationMgr, [&](TableDatabase& tables) {
      return AddPartnerDetails(tables, profile.partner_system_id, record, *settings);
    }));
    if (range) {
      auto dates = std::make_unique<CDateRangeImpl>();
      dates->FillFromProfile(profile);
      *range = dates.release();
    }
    *data = settings.release();
    return kOk;
  });
}

Result CSyncEngineImpl::SetSectionData(int32_t section, ISectionData* data, IDateRange* range) {
  if (!data && !range) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    if (Failed(CheckSectionIndex(section))) return SE_E_DATA_NOT_FOUND;
    CZRXProfile profile;
    DescribeProfile(&profile);
    if (!profile.ReadWriteHeader(/*write=*/false)) return SE_E_NO_SECTION_DATA;
    RETURN_IF_FAILED(ResultFromProfileError(profile.Load(ProfileNumber(section))));

    if (data) {
      RETURN_IF_FAILED(StorePartner(*data, m_ConfigurationMgr, main_system()->head, profile));
      RETURN_IF_FAILED(StoreSettings(*data, profile));
      RETURN_IF_FAILED(StoreSummarySettings(*data, profile));
    }
    if (range) RETURN_IF_FAILED(StoreRange(*range, profile));
    RETURN_IF_FAILED(ResultFromProfileError(profile.Save(ProfileNumber(section))));

    const SectionRecord& record = main_system()->sections[section];
    return PublishDirection(record.SectionType, record.SectionSubType, profile.direction,
                            profile.extended_direction != 0);
  });
}

}  // namespace zrbond
