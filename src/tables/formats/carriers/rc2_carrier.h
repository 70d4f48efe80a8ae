// Table text in a resource script, where each line is a string literal of an RCDATA block:
//
//   _VORQ_ZTB_TABLE_NAME RCDATA BEGIN
//   // a comment
//   "TYPE=SYSTEM\r\n",
//   0,
//   END
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tables/formats/carriers/line_source.h"
#include "tables/table_log.h"

namespace zrbond {

// What closes the literal of every line.
inline constexpr std::string_view kRc2LineEnd = R"(\r\n",)";

// Reads the header of the block, whose table name goes to `table_name` in lower case. kTableNotOpened for a file that
// is missing or cannot be opened; kTableIoFailed for one that ends before its block begins.
TableError OpenRc2Table(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source,
                        std::string* table_name);

}  // namespace zrbond
