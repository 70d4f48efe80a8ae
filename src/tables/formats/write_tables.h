// Writes open tables as a table file of a given format, the other half of read_tables.h.
#pragma once

#include <cstdint>
#include <string>

#include "tables/formats/table_file_type.h"
#include "tables/table_database.h"
#include "tables/table_log.h"

namespace zrbond {

// `working_path` is the file of the tables, which the binary and split formats copy; they close the tables for that
// and open them again for reading and writing. `table_name` names the block of the resource-script and split forms.
// Returns 0, kTableTypeNotAccepted, kTableVersionNotSupported, or the error of the format's writer.
TableError WriteTableFile(TableDatabase& tables, const std::string& path, const std::string& working_path,
                          TableFileType type, const std::string& table_name, const TableLogFn& log);

// Copies the live records of the tables' file to `path`. 0 or the first error.
TableError WriteZtbFile(TableDatabase& tables, const std::string& working_path, const std::string& path,
                        const TableLogFn& log);

}  // namespace zrbond
