// The reader of binary tables files.
#pragma once

#include <cstdint>
#include <string>

#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// Copies every record of the file into `tables` under the same id, and its header values unless they are all 0.
// Systems and character maps replace those of the same id. Returns 0 or the first error (table_errors.h).
TableError ProcessZtbFile(const std::string& path, const TableLogFn& log, TableDatabase& tables);

}  // namespace zrbond
