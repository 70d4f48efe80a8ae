#include "tables/formats/binary_reader.h"

#include "runtime/errors/guard.h"
#include "tables/formats/source_file.h"
#include "tables/table_walks.h"
#include "tables/transfer/table_import.h"

namespace zrbond {
namespace {

// These return `error`, and report it unless it is 0.

TableError Check(TableError error, const TableLogFn& log, const std::string& text) {
  if (error != kTableOk) Report(log, kTableLogError, text);
  return error;
}

TableError CheckAction(TableError error, const TableLogFn& log, const std::string& action) {
  return Check(error, log, "Error " + std::to_string(NumberOf(error)) + ' ' + action);
}

TableError CopySystems(TableDatabase& source, TableDatabase& tables, const TableLogFn& log) {
  for (const int id : UsedSystemIds(source)) {
    const TableError error = ImportSystem(id, source, tables, log);
    RETURN_IF_ERROR(
        Check(error, log, "***ERROR: Unable to copy system record, error " + std::to_string(NumberOf(error))));
  }
  return kTableOk;
}

TableError CopyCharMaps(TableDatabase& source, TableDatabase& tables, const TableLogFn& log) {
  for (const int id : UsedCharMapIds(source)) {
    if (ZRTBIsCharMapValid(tables, id)) RETURN_IF_ERROR(ZRTBDeleteCharMap(tables, id));
    RETURN_IF_ERROR(ImportCharMap(source, tables, id, log));
  }
  return kTableOk;
}

TableError CopyHeaderValues(const TableDatabase& source, TableDatabase& tables, const TableLogFn& log) {
  const int main_class = ZRTBGetMainClass(source);
  const int main_system = ZRTBGetMainSystem(source);
  const uint32_t product_id = ZRTBGetProductId(source);
  const int bundled = ZRTBGetBundledFlag(source);
  if (main_class == 0 && main_system == 0 && product_id == 0 && bundled == 0) return kTableOk;

  RETURN_IF_ERROR(CheckAction(ZRTBSetMainClass(tables, main_class), log, "writing main class to new table"));
  RETURN_IF_ERROR(CheckAction(ZRTBSetMainSystem(tables, main_system), log, "writing main system to new table"));
  RETURN_IF_ERROR(CheckAction(ZRTBSetProductId(tables, product_id), log, "writing product ID to new table"));
  return CheckAction(ZRTBSetBundledFlag(tables, bundled), log, "writing bundled bit to new table");
}

TableError CopyTables(const std::string& path, TableDatabase& tables, const TableLogFn& log) {
  TableDatabase source;
  RETURN_IF_ERROR(CheckAction(ZRTBOpen(source, path, kTablesRead), log, "trying to open " + path));
  RETURN_IF_ERROR(CopySystems(source, tables, log));
  RETURN_IF_ERROR(Check(ImportFieldLists(source, tables, log), log, "***ERROR: Unable to copy field list records"));
  RETURN_IF_ERROR(Check(ImportFieldMaps(source, tables, log), log, "***ERROR: Unable to copy field map records"));
  RETURN_IF_ERROR(CopyCharMaps(source, tables, log));
  return CopyHeaderValues(source, tables, log);
}

}  // namespace

TableError ProcessZtbFile(const std::string& path, const TableLogFn& log, TableDatabase& tables) {
  RETURN_IF_ERROR(CheckSourceExists(path, log));
  const TableError error = CopyTables(path, tables, log);
  RETURN_IF_ERROR(
      Check(error, log, "Processing ZTB File aborted due to error code " + std::to_string(NumberOf(error))));
  Report(log, kTableLogProgress, "Processing ZTB file completed successfully");
  return kTableOk;
}

}  // namespace zrbond
