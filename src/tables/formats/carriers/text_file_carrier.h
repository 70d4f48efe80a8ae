// Table text in a plain file. Its lines must end in CR LF; a Ctrl-Z ends it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tables/formats/carriers/line_source.h"
#include "tables/table_log.h"

namespace zrbond {

// kTableNotOpened for a file that is missing or cannot be opened.
TableError OpenTextTable(const std::string& path, const TableLogFn& log, std::unique_ptr<TableLineSource>* source);

}  // namespace zrbond
