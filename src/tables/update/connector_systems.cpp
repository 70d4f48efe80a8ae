#include "tables/update/connector_systems.h"

#include "tables/table_walks.h"

namespace zrbond {

std::vector<int> ConnectorSystemIds(const TableDatabase& tables) {
  std::vector<int> ids = UsedSystemIds(tables);
  std::erase_if(ids, [](int id) { return id < kFirstConnectorSystemId || id >= kSystemIdLimit; });
  return ids;
}

std::string_view GetSystemClassText(const SystemRecord& system) {
  for (const std::string_view text :
       {FixedText(system.IConnectorCLSID), FixedText(system.ICompanionCLSID), FixedText(system.extra_text1)}) {
    if (!text.empty()) return text;
  }
  return {};
}

}  // namespace zrbond
