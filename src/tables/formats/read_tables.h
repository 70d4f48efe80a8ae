// Reads a table file of any format into open tables, normally a WorkingTable. Records that the tables hold under the
// same ids are replaced. After a failure they keep what was read until then, so the caller discards them.
#pragma once

#include <cstdint>
#include <string>

#include "tables/formats/table_file_type.h"
#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// Returns 0, kTableNotOpened for a missing file, kTableTypeNotAccepted, kTableVersionNotSupported, or the result of
// the format's reader. The formats that name their table put the name into `table_name`, which may be null.
TableError ReadTableFile(TableDatabase& tables, const std::string& path, TableFileType type, const TableLogFn& log,
                         std::string* table_name = nullptr);

// Reads one of the three memory types from a NUL-terminated text, silently. A null text gives kTableNotOpened.
TableError ReadTablesFromMemory(const char* text, TableDatabase& tables, TableFileType type);

}  // namespace zrbond
