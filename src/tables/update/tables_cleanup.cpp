#include "tables/update/tables_cleanup.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "tables/table_operations.h"
#include "tables/transfer/table_compaction.h"
#include "tables/update/category_selection.h"
#include "tables/update/connector_systems.h"
#include "tables/update/installed_connectors.h"
#include "tables/update/tables_transaction.h"
#include "tables/update/update_errors.h"

namespace zrbond {
namespace {

void RemoveIfUnwanted(int id, TableDatabase& tables, ConnectorArchive& archive, const CategoryMask& mask) {
  System system;
  if (ZRTBReadSystem(tables, id, &system) != kTableOk) return;
  const std::string class_text(GetSystemClassText(system.head));
  if (class_text.empty()) return;
  const bool installed = ClassKeyExists(class_text);
  if (installed && SystemMatchesMask(system.head, mask)) return;

  const TableError error = ZRTBDeleteSystemAndMaps(tables, id);
  if (error != kTableOk) static_cast<void>(kUpdateLog.ErrorS("Failed to delete system record - " + class_text, error));
  if (!installed) archive.RemoveLine(class_text);
}

TableError RemoveUnwantedSystems(ConnectorArchive& archive, const std::string& tables_path, const CategoryMask& mask) {
  TablesTransaction transaction(tables_path);
  RETURN_IF_ERROR(transaction.Open());
  for (const int id : ConnectorSystemIds(transaction.tables())) {
    RemoveIfUnwanted(id, transaction.tables(), archive, mask);
  }
  return transaction.Commit();
}

}  // namespace

TableError CleanupTables(ConnectorArchive& archive, const std::string& tables_path, const CategoryMask& mask) {
  RETURN_IF_ERROR(RemoveUnwantedSystems(archive, tables_path, mask));
  const TableError error = CompactTableFile(tables_path);
  if (error != kTableOk) return kUpdateLog.ErrorS("Failed to compress tables file - " + tables_path, error);
  IgnoreFailure(platform::RemoveFile(platform::WithExtension(tables_path, kCompactionBackupExtension)),
                "a backup left behind is removed by the next compaction");
  return kTableOk;
}

}  // namespace zrbond
