// The state of a TableDatabase handle, for the operations on its tables and for tests that must put a fault in them.
#pragma once

#include "tables/table_database.h"

namespace zrbond {

class TableDatabaseAccess {
 public:
  using State = TableDatabase::OpenState;
  static State& Of(TableDatabase& tables) { return tables.open_; }
  static const State& Of(const TableDatabase& tables) { return tables.open_; }
  static RecordFile& FileOf(TableDatabase& tables) { return tables.file_; }
};

}  // namespace zrbond
