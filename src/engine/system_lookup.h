// Finding connectors and their sections in the tables and the application list of a session.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "connectors/configuration/configuration_manager.h"
#include "connectors/configuration/connector_record_holder.h"
#include "connectors/descriptions/stored_system.h"
#include "peers/translator_entry_points.h"
#include "tables/table_database.h"

namespace zrbond {

// The id of no system.
inline constexpr int16_t kNoSystemId = -1;

// Runs `work` on the translator's tables, which may be closed. SE_E_CODE_15317 when it has no tables block.
template <typename Work>
[[nodiscard]] Result WithTables(CConfigurationMgr& configuration, Work&& work) {
  return WithTables(configuration.GetTranslatorContext()->tables, SE_E_CODE_15317, work);
}

// The id of the connector's system; kNoSystemId after a failure. SE_E_CODE_15315 for an unknown connector, and
// SE_E_NULL_POINTER for a null one or a session that is not initialised.
[[nodiscard]] Result ReadSystemRecord(CConfigurationMgr& configuration, const Guid* connector, int16_t* system_id);

// Loads a system from the translator's tables, or from their file when it has none.
[[nodiscard]] Result LoadSystem(CConfigurationMgr& configuration, int16_t system_id, CConnectorRecordHolder* holder);

// Both of the above.
[[nodiscard]] Result LoadConnector(CConfigurationMgr& configuration, const Guid* connector,
                                   CConnectorRecordHolder* holder);

// The position of the system's first section of that type and subtype. SE_E_CODE_15368 when there is none, and
// SE_E_SECTION_SKIPPED when it is switched off.
[[nodiscard]] Result FindUsableSection(const System& system, int32_t type, int32_t subtype, int32_t* index);

// The partner's section in a pair: the first of the main section's type, whatever its subtype. Null when there is none.
const TranslatorSectionEntry* FindSectionOfType(const std::vector<TranslatorSectionEntry>& sections, int16_t type);

// A copy of the application list; empty when there is none.
std::vector<TranslatorApplicationEntry> ReadApplications(const CConfigurationMgr& configuration);

std::optional<TranslatorApplicationEntry> FindApplication(const CConfigurationMgr& configuration, int16_t system_id);

}  // namespace zrbond
