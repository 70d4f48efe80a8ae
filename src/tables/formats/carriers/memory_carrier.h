// Table text in memory and in a module's resource. It reaches the tables byte for byte, with no conversion, and ends at
// a NUL. A last line without a line end is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tables/formats/carriers/line_source.h"
#include "tables/table_log.h"

namespace zrbond {

// The RCDATA resource that holds a module's table text.
inline constexpr std::string_view kTableResourceName = "_VORQ_ZTB_TABLE_";

// The text must outlive the source.
std::unique_ptr<TableLineSource> OpenMemoryTable(std::string_view text);

// Runs none of the module's code. kTableNotOpened for a missing file; kTableBadHeader for one that is no module or has
// no table resource.
TableError OpenModuleTable(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source);

}  // namespace zrbond
