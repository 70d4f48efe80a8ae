// The last step of an update: takes out of the tables the connectors that no longer belong there.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_errors.h"
#include "tables/update/connector_archive.h"
#include "zrbond/category_mask.h"

namespace zrbond {

// Deletes, with its field lists and maps, every system whose class is uninstalled or that the mask does not select, and
// compacts the closed file. Only an uninstalled class loses its line in the archive. Returns 0, kTablesFileNotOpened
// when the file cannot be copied, or the error of opening, writing or compacting it, which is logged.
TableError CleanupTables(ConnectorArchive& archive, const std::string& tables_path, const CategoryMask& mask);

}  // namespace zrbond
