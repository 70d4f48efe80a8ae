// Copies records from one open tables file into another, under the same ids. Each operation returns 0 or its first
// error (table_errors.h); what was copied until then stays.
#pragma once

#include <cstdint>

#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// Also copies the character maps that the system names and the destination lacks. A system that the destination holds
// under that id is deleted first, with its field lists and maps.
TableError ImportSystem(int id, TableDatabase& source, TableDatabase& destination, const TableLogFn& log);

TableError ImportFieldLists(TableDatabase& source, TableDatabase& destination, const TableLogFn& log);
TableError ImportFieldMaps(TableDatabase& source, TableDatabase& destination, const TableLogFn& log);
TableError ImportCharMap(TableDatabase& source, TableDatabase& destination, int id, const TableLogFn& log);

}  // namespace zrbond
