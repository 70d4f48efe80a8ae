// From a connector's class identifier to its system in the tables. The class text may come with or without braces and
// in any letter case. Paths are UTF-8; results are those of table_errors.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/table_database.h"

namespace zrbond {

// The id is 0 after a failure, which is kTableNotFound for an unknown class.
TableError FindSystemForConnector(std::string_view class_text, TableDatabase& tables, uint16_t* system_id);

// Makes the connector the main system of a closed tables file. Fails with kTablesFileNotOpened,
// kTablesUnknownConnector, or the error of writing the file.
TableError SetMainSystemForConnector(std::string_view class_text, const std::string& tables_path);

// Fails with kTablesFileNotOpened or kTablesNoMainSystem.
TableError GetTablesMainSystem(const std::string& tables_path, uint16_t* system_id);

}  // namespace zrbond
