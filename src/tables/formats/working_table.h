// An empty tables file in the temporary folder, for a table file to be read into.
#pragma once

#include <cstdint>
#include <string>

#include "platform/temporary_file.h"
#include "tables/table_database.h"

namespace zrbond {

// Closed and deleted with this object. Both steps return 0 or a number of table_errors.h.
class WorkingTable {
 public:
  int32_t Create() {
    const platform::Error error = file_.Create("ZTB");
    return error == platform::kNoError ? ZRTBCreate(path()) : WriteFailureOf(error, kTableNotCreated);
  }
  int32_t Open() { return ZRTBOpen(tables_, path(), kTablesReadWrite); }

  const std::string& path() const { return file_.path(); }
  TableDatabase& tables() { return tables_; }

 private:
  platform::TemporaryFile file_;
  TableDatabase tables_;  // after the file, which can only be deleted once it is closed
};

}  // namespace zrbond
