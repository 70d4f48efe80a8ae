// Changes a tables file as a whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tables/table_database.h"

namespace zrbond {

// A file that only cannot be examined is not missing: making it anew would empty it.
bool IsTablesFileMissing(const std::string& path);

// Opens the file for writing and keeps none of the changes unless they are committed. Call the steps in the order
// declared. Each logs its failure.
class TablesTransaction {
 public:
  explicit TablesTransaction(std::string path) : path_(std::move(path)) {}
  ~TablesTransaction();

  // Opens the tables for writing, with the result of ZRTBOpen.
  TableError Open();
  TableDatabase& tables() { return tables_; }
  // Closes the tables, which writes them, with the result of ZRTBClose.
  TableError Commit();

 private:
  std::string path_;
  TableDatabase tables_;
};

}  // namespace zrbond
