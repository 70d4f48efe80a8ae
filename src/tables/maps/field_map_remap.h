// Carries the field maps over when a connector's field lists change.
#pragma once

#include <cstdint>

#include "tables/table_database.h"

namespace zrbond {

// Replaces a system and its field lists in `main_tables` by those of `new_tables`, and rebuilds every map from or to it
// against the new lists. Rebuilt maps get new ids. The user's enabling of the system and its sections is kept. A new
// list whose index is taken is renumbered in `new_tables`, so both must be open for writing.
// Returns 0 or the first error (table_errors.h); what was changed until then stays.
TableError RemapFieldMaps(TableDatabase& main_tables, TableDatabase& new_tables, int system_id);

}  // namespace zrbond
