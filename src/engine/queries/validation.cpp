// Letting a connector check its sections before a run.
#include "bridge/translator.h"
#include "engine/sync_engine.h"
#include "engine/system_lookup.h"

namespace zrbond {
namespace {

constexpr AnswerRules kConfigurableRules = {.entry_point_missing = SE_E_CONNECTOR_NOT_READY,
                                            .fallback = SE_E_CODE_15367};
constexpr AnswerRules kValidationRules = {.entry_point_missing = SE_E_ENTRY_POINT_MISSING,
                                          .fallback = SE_E_CONNECTOR_OPERATION_FAILED};

// Whether one of the connector's sections of that type is switched on. Those before it are added to `skipped`.
bool OffersSection(const std::vector<TranslatorSectionEntry>& offered, uint16_t type, size_t* skipped) {
  for (const TranslatorSectionEntry& entry : offered) {
    if (static_cast<uint16_t>(entry.section_type) != type) continue;
    if (entry.flags & kTranslatorSectionEnabled) return true;
    ++*skipped;
  }
  return false;
}

// The enabled pairs in which the connector is one of the two sides. SE_E_SECTION_SKIPPED when all of the connector's
// sections turn out to be switched off.
[[nodiscard]] Result ListPairsOfConnector(CConfigurationMgr& configuration, const System& main_system,
                                          int16_t connector_id, std::vector<ValidatedSection>* pairs) {
  std::vector<TranslatorSectionEntry> offered;
  if (IsFailure(ReadSectionList(configuration.GetTranslatorContext(), connector_id, &offered))) return E_FAIL;
  CZRXProfile profile(configuration.GetProfilePath());
  size_t skipped = 0;
  for (int32_t i = 0; InRange(i, main_system.sections); ++i) {
    const SectionRecord& section = main_system.sections[i];
    const bool is_offered = OffersSection(offered, section.SectionType, &skipped);
    if (skipped != 0 && skipped == offered.size()) return SE_E_SECTION_SKIPPED;
    if (!is_offered) continue;

    if (IsFailure(profile.Load(ProfileNumber(i)))) return E_FAIL;
    const bool takes_part = profile.partner_system_id == connector_id || profile.main_system_id == connector_id;
    if (!takes_part || profile.enabled != 1) continue;
    pairs->push_back({.section_type = section.SectionType,
                      .section_sub_type = section.SectionSubType,
                      .usable = (section.SectionAttrib & kSectionEnabled) != 0});
  }
  return kOk;
}

// Without data when there is no memory.
platform::GlobalBlock MakeSectionsBlock(const std::vector<ValidatedSection>& pairs, size_t capacity) {
  auto block = platform::GlobalBlock::Allocate(sizeof(ValidatedSections) + capacity * sizeof(ValidatedSection));
  if (auto* const head = block.as<ValidatedSections>()) {
    *head = {.used = static_cast<uint32_t>(pairs.size()), .capacity = static_cast<uint32_t>(capacity)};
    std::copy(pairs.begin(), pairs.end(), reinterpret_cast<ValidatedSection*>(head + 1));
  }
  return block;
}

}  // namespace

Result CSyncEngineImpl::CheckSectionWithConnector(ConnectorEntryPoint<SectionRequest*> entry_point,
                                                  const AnswerRules& rules, const Guid* connector, int32_t type,
                                                  int32_t subtype) {
  ConnectorLink link;
  RETURN_IF_FAILED(FindSectionSession(connector, type, subtype, &link));
  SectionRequest request{.caller = CallerFor(*connector, link),
                         .section_type = static_cast<uint16_t>(type),
                         .section_sub_type = static_cast<uint16_t>(subtype)};
  return CallConnector(link, entry_point, rules, &request.error, &request);
}

Result CSyncEngineImpl::IsValidSectionToConfigure(const Guid* connector, int32_t type, int32_t subtype) {
  return WhenInitialized([&] {
    return CheckSectionWithConnector(kZRValidSectionToConfigure, kConfigurableRules, connector, type, subtype);
  });
}

Result CSyncEngineImpl::ValidateSectionConfiguration(const Guid* connector, int32_t type, int32_t subtype) {
  return Guarded([&] {
    return CheckSectionWithConnector(kZRValidateSectionConfiguration, kValidationRules, connector, type, subtype);
  });
}

Result CSyncEngineImpl::ValidateConfiguration(const Guid* connector) {
  if (!connector) return SE_E_NULL_POINTER;
  return WhenInitialized([&] {
    if (!main_system()) return SE_E_NO_SYSTEM_RECORD;
    int16_t connector_id = kNoSystemId;
    if (ReadSystemRecord(m_ConfigurationMgr, connector, &connector_id) == SE_E_CODE_15317)
      return SE_E_NO_CONNECTOR_INFO;
    if (!FindApplication(m_ConfigurationMgr, connector_id)) return SE_E_NULL_POINTER;

    std::vector<ValidatedSection> pairs;
    RETURN_IF_FAILED(ListPairsOfConnector(m_ConfigurationMgr, *main_system(), connector_id, &pairs));
    const platform::GlobalBlock sections = MakeSectionsBlock(pairs, main_system()->sections.size());
    if (!sections.data()) return SE_E_OUT_OF_MEMORY;

    ConnectorLink link;
    RETURN_IF_FAILED(m_SessionManager.GetSession(connector, kRoleOptions, &link));
    SectionRequest request{
        .caller = CallerFor(*connector, link), .section_type = kNoSectionType, .section_sub_type = kNoSectionType};
    return CallConnector(link, kZRValidateConfiguration, kValidationRules, &request.error,
                         sections.as<ValidatedSections>(), m_ConfigurationMgr.GetModuleFolder().c_str(),
                         m_ConfigurationMgr.GetConfigurationName().c_str(), 0, &request);
  });
}

}  // namespace zrbond
