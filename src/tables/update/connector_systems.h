// Which systems of a tables file belong to connectors.
#pragma once

#include <string_view>
#include <vector>

#include "tables/table_database.h"
#include "tables/table_records.h"

namespace zrbond {

inline constexpr int kFirstConnectorSystemId = kHubSystemId + 1;

// The used ids that a connector's system can have, ascending.
std::vector<int> ConnectorSystemIds(const TableDatabase& tables);

// The class that the system is installed by, as text inside the record; empty when it names none.
std::string_view GetSystemClassText(const SystemRecord& system);

}  // namespace zrbond
