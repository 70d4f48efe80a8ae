#include "tables/update/tables_transaction.h"

#include "platform/file.h"
#include "tables/update/update_errors.h"

namespace zrbond {

bool IsTablesFileMissing(const std::string& path) {
  platform::FileInfo info;
  return platform::IsNotFound(platform::QueryFile(path, &info));
}

// The tables file takes the changes only when it is closed, which the commit alone does.
TablesTransaction::~TablesTransaction() { ZRTBAbandon(tables_); }

TableError TablesTransaction::Open() {
  const TableError error = ZRTBOpen(tables_, path_, kTablesReadWrite);
  if (error != kTableOk) return kUpdateLog.ErrorS(path_ + " could not be opened", error);
  return kTableOk;
}

TableError TablesTransaction::Commit() {
  const TableError error = ZRTBClose(tables_);
  if (error != kTableOk) return kUpdateLog.ErrorS(path_ + " could not be written", error);
  return kTableOk;
}

}  // namespace zrbond
