// Converts a table file from one format into another, through a working tables file of its own.
#pragma once

#include <string>

#include "tables/formats/table_file_type.h"
#include "tables/table_log.h"

namespace zrbond {

// Prints texts above level 50, each on a line of the standard error stream.
void ConverterLog(int level, const char* text);

// The table name that the source holds (that of a resource-script block) goes to the target, unless `table_name` is
// given. False after any failure, which has been reported; the working file is gone either way.
bool ConvertTable(const std::string& source, const std::string& target, TableFileType source_type,
                  TableFileType target_type, const std::string* table_name = nullptr,
                  const TableLogFn& log = ConverterLog);

}  // namespace zrbond
