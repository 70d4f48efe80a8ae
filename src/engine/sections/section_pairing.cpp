// Pairing a section of the main system with that of a partner.
#include "bridge/translator.h"
#include "connectors/field_map/field_map.h"
#include "engine/parameters/parameter_names.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"
#include "platform/return_if.h"
#include "platform/text.h"
#include "runtime/errors/result_translation.h"
#include "zrbond/folders.h"
#include "zrbond/owned.h"

namespace zrbond {

// What is known of a pairing before anything is changed.
struct CSyncEngineImpl::Pairing {
  SectionRecord section{};  // of the main system
  TranslatorApplicationEntry partner{};
  bool has_folders = false;  // on either side
};

namespace {

[[nodiscard]] Result CheckPartnerEnabled(CConfigurationMgr& configuration, int16_t partner_id) {
  CConnectorRecordHolder partner;
  RETURN_IF_FAILED(LoadSystem(configuration, partner_id, &partner));
  return partner.system()->head.SysAttrib & kSystemEnabled ? kOk : SE_E_CODE_15381;
}

[[nodiscard]] Result FindPartnerSection(TranslatorContext& context, int16_t partner_id, uint16_t type,
                                        TranslatorSectionEntry* section) {
  std::vector<TranslatorSectionEntry> sections;
  RETURN_IF_FAILED(ResultFromEngineCode(ReadSectionList(&context, partner_id, &sections)));
  const TranslatorSectionEntry* const found = FindSectionOfType(sections, static_cast<int16_t>(type));
  if (!found) return SE_E_CODE_15136;
  *section = *found;
  return section->flags & kTranslatorSectionEnabled ? kOk : SE_E_SECTION_SKIPPED;
}

}  // namespace

Result CSyncEngineImpl::SetSectionConnector(int32_t section, const Guid* partner) {
  return WhenInitialized([&] {
    RETURN_IF_FAILED(CheckSectionIndex(section));
    if (!partner) return ClearPairing(section);
    Pairing pairing;
    if (const Result planned = PlanPairing(section, *partner, &pairing); planned != kOk) return planned;

    CZRXProfile profile(m_ConfigurationMgr.GetProfilePath());
    if (IsFailure(profile.Load(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
    CZRXProfile before;
    before.CopyFrom(profile);
    before.SetSummarySettings(profile.GetSummarySettings());  // which the copy leaves out

    const Result result = Guarded([&] {
      RETURN_IF_FAILED(StorePairing(section, pairing, &profile));
      if (pairing.has_folders) RETURN_IF_FAILED(MapDefaultFolders(section));
      return MapDefaultFields(section);
    });
    if (Failed(result) && IsFailure(before.Save(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
    return result;
  });
}

Result CSyncEngineImpl::ClearPairing(int32_t section) {
  CZRXProfile profile(m_ConfigurationMgr.GetProfilePath());
  if (IsFailure(profile.Load(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;
  profile.partner_name.Free();
  profile.partner_file_name.Free();
  profile.partner_system_id = 0;
  profile.partner_word = 0;
  profile.direction = kSectionDirectionUnpaired;
  profile.enabled = 0;
  return IsFailure(profile.Save(ProfileNumber(section))) ? SE_E_PROFILE_RECORD_FAILED : kOk;
}

// Anything but kOk, even a success, means that there is nothing to pair.
Result CSyncEngineImpl::PlanPairing(int32_t section, const Guid& partner, Pairing* pairing) {
  int16_t partner_id = kNoSystemId;
  RETURN_IF_FAILED(ReadSystemRecord(m_ConfigurationMgr, &partner, &partner_id));

  // The host may have switched the section on or off since the record was read.
  RETURN_IF_FAILED(m_ConnectorRecordHolder.LoadFromHandle(context().tables, main_system()->head.SysID));
  RETURN_IF_FAILED(CheckSectionIndex(section));
  pairing->section = main_system()->sections[section];
  if (!(pairing->section.SectionAttrib & kSectionEnabled)) return SE_E_CODE_15136;

  if (ReadApplications(m_ConfigurationMgr).empty()) return SE_S_ENGINE_CODE_112;
  RETURN_IF_FAILED(CheckPartnerEnabled(m_ConfigurationMgr, partner_id));
  const std::optional<TranslatorApplicationEntry> application = FindApplication(m_ConfigurationMgr, partner_id);
  if (!application) return SE_E_CODE_15315;
  pairing->partner = *application;

  TranslatorSectionEntry partner_section{};
  RETURN_IF_FAILED(FindPartnerSection(context(), partner_id, pairing->section.SectionType, &partner_section));
  pairing->has_folders = pairing->section.AccessType == kSectionAccessFolders ||
                         static_cast<uint32_t>(partner_section.kind) == kSectionAccessFolders;
  return kOk;
}

Result CSyncEngineImpl::StorePairing(int32_t section, const Pairing& pairing, CZRXProfile* profile) {
  const std::string_view partner_name = FixedText(pairing.partner.name);
  profile->Reset(/*full=*/false);
  profile->enabled = 1;
  profile->partner_name.Assign(partner_name);
  profile->partner_system_id = pairing.partner.system_id;
  profile->direction = kSectionDirectionTwoWay;
  profile->profile_value = static_cast<int16_t>(pairing.section.SectionID);
  profile->first_flag_word = 1;
  if (IsFailure(profile->Save(ProfileNumber(section)))) return SE_E_PROFILE_RECORD_FAILED;

  const uint16_t type = pairing.section.SectionType;
  const uint16_t subtype = pairing.section.SectionSubType;
  RETURN_IF_FAILED(
      SetParameter(nullptr, PartnerParameter(type, subtype).c_str(), platform::Utf8ToUtf16(partner_name).c_str()));
  return PublishDirection(type, subtype, kSectionDirectionTwoWay, /*extended=*/false);
}

Result CSyncEngineImpl::MapDefaultFolders(int32_t section) {
  Owned<IFolderMap> map;
  RETURN_IF_FAILED(GetFolderMap(section, Out(map)));
  RETURN_IF_FAILED(map->SetDefaultMappings());
  int32_t saved = 0;
  const Result result = map->Save(&saved);
  return saved ? result : SE_E_CODE_15136;
}

Result CSyncEngineImpl::MapDefaultFields(int32_t section) {
  CFieldMapImpl map(context().tables, section, m_ConfigurationMgr, m_SessionManager);
  m_RuntimeObject.Adopt(&map);
  RETURN_IF_FAILED(map.Load(/*refresh=*/false));
  const Result result = map.BuildDefaultValueMaps();
  // A new map reaches the tables file, and so the translator, only when that is closed.
  if (context().tables) {
    // The map is stored either way; a translator that keeps the file open sees it at its next opening, and one that
    // cannot open the file again says so at its next use of it.
    IgnoreFailure(ZRX_dCloseTable(&context()), "the map is stored either way");
    IgnoreFailure(ZRX_dOpenTable(&context()), "the next use of the tables says so");
  }
  return result;
}

}  // namespace zrbond
