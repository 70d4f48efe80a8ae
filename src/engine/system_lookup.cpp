/*
 * Turns a connector's GUID into a system id through the translator's tables, loads the record for
 * that id, and searches sections and application entries. LoadConnector chains the first two
 * steps, and a failed id lookup keeps the load from running. The section searches work on data the
 * caller already holds, while the application search takes a fresh copy of the session's list on
 * each call.
 */
#include "engine/system_lookup.h"

#include "platform/guid.h"
#include "runtime/errors/guard.h"
#include "tables/table_operations.h"

namespace zrbond {

Result ReadSystemRecord(CConfigurationMgr& configuration, const Guid* connector, int16_t* system_id) {
  *system_id = kNoSystemId;
  if (!configuration.IsInitialized() || !connector) return SE_E_NULL_POINTER;
  return WithTables(configuration, [&](TableDatabase& tables) {
    uint16_t found = 0;
    // Every status but kTableOk comes back as this one code. The id is written only after it, so a
    // failure leaves kNoSystemId in place.
    if (FindSystemByClsid(tables, platform::GuidToText(*connector), &found) != kTableOk) return SE_E_CODE_15315;
    *system_id = static_cast<int16_t>(found);
    return kOk;
  });
}

Result LoadSystem(CConfigurationMgr& configuration, int16_t system_id, CConnectorRecordHolder* holder) {
  const platform::GlobalHandle tables = configuration.GetTranslatorContext()->tables;
  if (tables) return holder->LoadFromHandle(tables, system_id);
  return holder->LoadFromFile(configuration.GetTablesPath(), system_id);
}

Result LoadConnector(CConfigurationMgr& configuration, const Guid* connector, CConnectorRecordHolder* holder) {
  int16_t system_id = kNoSystemId;
  RETURN_IF_FAILED(ReadSystemRecord(configuration, connector, &system_id));
  return LoadSystem(configuration, system_id, holder);
}

Result FindUsableSection(const System& system, int32_t type, int32_t subtype, int32_t* index) {
  const SectionRecord* const section = FindSection(system, type, subtype);
  if (!section) return SE_E_CODE_15368;
  // The first match decides: when it is switched off, no later section of the same type and
  // subtype is tried.
  if (!(section->SectionAttrib & kSectionEnabled)) return SE_E_SECTION_SKIPPED;
  *index = static_cast<int32_t>(section - system.sections.data());
  return kOk;
}

const TranslatorSectionEntry* FindSectionOfType(const std::vector<TranslatorSectionEntry>& sections, int16_t type) {
  for (const TranslatorSectionEntry& section : sections) {
    if (section.section_type == type) return &section;
  }
  return nullptr;
}

std::vector<TranslatorApplicationEntry> ReadApplications(const CConfigurationMgr& configuration) {
  const platform::LockedGlobal list(configuration.GetTablesHandle());
  const auto* const entries = list.as<const TranslatorApplicationEntry>();
  if (!entries) return {};
  // GetTablesSize counts entries here, not bytes. The vector copies them while `list` is still in
  // scope.
  return {entries, entries + configuration.GetTablesSize()};
}

std::optional<TranslatorApplicationEntry> FindApplication(const CConfigurationMgr& configuration, int16_t system_id) {
  for (const TranslatorApplicationEntry& entry : ReadApplications(configuration)) {
    // Returned by value, since the temporary list dies with the loop.
    if (entry.system_id == system_id) return entry;
  }
  return std::nullopt;
}

}  // namespace zrbond
