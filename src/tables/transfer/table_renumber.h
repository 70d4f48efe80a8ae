// Moves a system or a field list to another place in its tables, with everything that refers to it. Both return 0,
// kTableIdConflict when the old place is not used or the new one not free, or the first error of the tables.
#pragma once

#include <cstdint>

#include "tables/table_database.h"

namespace zrbond {

TableError ChangeSystemId(TableDatabase& tables, int old_id, int new_id);
TableError MoveFieldList(TableDatabase& tables, int from, int to);

}  // namespace zrbond
