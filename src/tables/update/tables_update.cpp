#include "tables/update/tables_update.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/files/modules.h"
#include "tables/transfer/table_compaction.h"
#include "tables/update/connector_archive.h"
#include "tables/update/connector_tables.h"
#include "tables/update/installed_connectors.h"
#include "tables/update/tables_cleanup.h"
#include "tables/update/tables_transaction.h"
#include "tables/update/update_errors.h"

namespace zrbond {
namespace {

struct UpdateRequest {
  const CategoryMask& mask;
  const CConnectorReady& ready;
  const std::string& tables_path;
  TablesProgressFn progress;
  TranslatorContext* context;

  void ReportProgress(uint32_t code) const {
    if (progress) progress(code, 0, 0, context);
  }
};

// Such a file would be its own archive, or the temporary file or backup of its own compaction.
bool HasReservedEnding(const std::string& tables_path) {
  const std::string path = platform::UpperCase(tables_path);
  return path.ends_with("CAF") || path.ends_with(kCompactionCopyExtension) ||
         path.ends_with(kCompactionBackupExtension);
}

std::string LibraryFolder() {
  platform::ModuleHandle library = nullptr;
  GetStoredModuleHandle(&library);
  return platform::FolderOf(platform::ModulePath(library));
}

// A compaction that stopped between its two renamings has left the tables, and the user's maps, only in its backup.
// Beside the tables, a backup is what a finished compaction could not remove: older than them, and only in the way.
TableError RestoreFromBackup(const std::string& tables_path) {
  const std::string backup = platform::WithExtension(tables_path, kCompactionBackupExtension);
  if (!platform::PathExists(backup)) return kTableOk;
  if (platform::PathExists(tables_path)) {
    IgnoreFailure(platform::RemoveFile(backup), "left for the next update when it cannot go now");
    return kTableOk;
  }
  if (platform::RenameFile(backup, tables_path) == platform::Error::kOk) return kTableOk;
  return kUpdateLog.ErrorS("Failed to restore tables file from " + backup, kTablesFileNotOpened);
}

// A connector read into the open tables, whose archive entry waits for them to be written.
struct ReadConnector {
  std::string class_text;
  std::string tracked_file;
};

// The tables could not be stored, as opposed to a connector whose tables cannot be used.
bool IsStorageFailure(TableError error) {
  return error == kTableIoFailed || error == kTableDiskFull || error == kTableNotCreated || error == kTableNotOpened ||
         error == kTablesFileNotOpened;
}

// A failure is logged, so that one broken connector does not keep out the others. One that lost the connector's
// update on the way to the disk is returned, for the caller to hear of it once the others are done.
TableError UpdateConnector(const UpdateRequest& request, const Guid& class_id, ConnectorArchive& archive,
                           TablesUpdateBatch& batch, std::vector<ReadConnector>* read) {
  const std::string class_text = platform::GuidToText(class_id);
  const auto is_read = [&](const ReadConnector& connector) { return connector.class_text == class_text; };
  if (std::any_of(read->begin(), read->end(), is_read)) return kTableOk;  // named twice; its entry is not made yet
  if (!archive.Contains(class_text)) {
    request.ReportProgress(kTablesProgressReadingConnector);
  } else if (archive.CheckEntry(class_text) != ConnectorArchive::Check::kChanged) {
    return kTableOk;
  }

  std::string tracked_file;
  const TableError error = batch.Update(class_id, &tracked_file);
  if (error != kTableOk) {
    static_cast<void>(kUpdateLog.ErrorS("Load System Failed - " + class_text, error));  // logged only
    return IsStorageFailure(error) ? error : kTableOk;
  }
  read->push_back({class_text, tracked_file});
  return kTableOk;
}

// Once the tables hold them, the archive tells that the connectors were read. The tables that could not be written
// lose every connector read into them, so that failure is returned.
TableError ArchiveConnectors(TablesUpdateBatch& batch, std::vector<ReadConnector> read, ConnectorArchive& archive) {
  // A connector that could not be merged again after a later one failed is not in the tables.
  TableError lost = kTableOk;
  std::erase_if(read, [&](const ReadConnector& connector) {
    const bool merged = std::ranges::any_of(
        batch.merged(), [&](const Guid& class_id) { return platform::GuidToText(class_id) == connector.class_text; });
    if (!merged) lost = kTableIoFailed;
    return !merged;
  });
  if (const TableError error = batch.Commit(); error != kTableOk) {
    for (const ReadConnector& connector : read)
      static_cast<void>(kUpdateLog.ErrorS("Load System Failed - " + connector.class_text, error));  // logged only
    return error;
  }
  for (const ReadConnector& connector : read) {
    archive.RemoveLine(connector.class_text);
    const TableError error = archive.AddEntry(connector.tracked_file, connector.class_text);
    if (error != kTableOk)
      static_cast<void>(kUpdateLog.ErrorS("Failure to add CLSID to Archive - " + connector.class_text, error));
  }
  return lost;
}

TableError Update(const UpdateRequest& request, const std::string& archive_path) {
  request.ReportProgress(kTablesProgressFindingConnectors);
  std::vector<Guid> classes;
  RETURN_IF_ERROR(GetCategoryClasses(request.mask, &classes));

  ConnectorArchive archive;
  if (IsTablesFileMissing(request.tables_path)) {
    // The archive tells what the lost file held, so it stays empty and every connector is read again.
    RETURN_IF_ERROR(RestoreFromBackup(request.tables_path));
  } else {
    archive.Read(archive_path);
  }
  const std::string module_folder = LibraryFolder();
  std::vector<ReadConnector> read;
  TableError lost = kTableOk;
  {
    TablesUpdateBatch batch({request.tables_path, request.mask, request.ready, module_folder});
    for (const Guid& class_id : classes) {
      const TableError error = UpdateConnector(request, class_id, archive, batch, &read);
      if (lost == kTableOk) lost = error;
    }
    const TableError error = ArchiveConnectors(batch, read, archive);
    if (lost == kTableOk) lost = error;
  }
  const TableError result = CleanupTables(archive, request.tables_path, request.mask);
  if (result != kTableOk) static_cast<void>(kUpdateLog.ErrorS("CleanupTables failed", result));

  // Without its archive the next update only has more to read.
  if (const platform::Error error = archive.Write(archive_path); error != platform::Error::kOk) {
    static_cast<void>(kUpdateLog.ErrorS(archive_path + " could not be written", NumberOf(error)));  // logged only
  }
  return result != kTableOk ? result : lost;
}

}  // namespace

TableError UpdateTablesFromConnectors(const CategoryMask* mask, TablesProgressFn progress, const CConnectorReady* ready,
                                      const std::string& tables_path, TranslatorContext* context) {
  if (!mask || !ready) return kUpdateLog.Error(kUpdateNullArgument);
  const std::optional<std::string> archive_path = MakeArchiveName(tables_path);
  if (!archive_path || HasReservedEnding(tables_path)) {
    return kUpdateLog.ErrorS("Could not get the connector table name", kUpdateBadTablesPath);
  }
  return Update({*mask, *ready, tables_path, progress, context}, *archive_path);
}

}  // namespace zrbond
