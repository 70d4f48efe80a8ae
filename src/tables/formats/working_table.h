// An empty tables file in the temporary folder, for a table file to be read into.
#pragma once

#include <cstdint>
#include <string>

#include "platform/temporary_file.h"
#include "tables/table_database.h"

namespace zrbond {

// Closed and deleted with this object.
class WorkingTable {
 public:
  TableError Create() {
    const platform::Error error = file_.Create("ZTB");
    return error == platform::Error::kOk ? ZRTBCreate(path()) : WriteFailureOf(error, kTableNotCreated);
  }
  TableError Open() { return ZRTBOpen(tables_, path(), kTablesReadWrite); }

  const std::string& path() const { return file_.path(); }
  TableDatabase& tables() { return tables_; }

 private:
  platform::TemporaryFile file_;
  TableDatabase tables_;  // after the file, which can only be deleted once it is closed
};

}  // namespace zrbond
