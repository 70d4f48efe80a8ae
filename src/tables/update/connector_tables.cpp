#include "tables/update/connector_tables.h"

#include <utility>
#include <vector>

#include "peers/query_tables.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "runtime/memory/global_memory.h"
#include "tables/formats/read_tables.h"
#include "tables/formats/working_table.h"
#include "tables/update/connector_merge.h"
#include "tables/update/installed_connectors.h"
#include "tables/update/tables_transaction.h"
#include "tables/update/update_errors.h"

namespace zrbond {
namespace {

using QueryTablesFn = decltype(kZRQueryTables)::Pointer;

// What the connector host module handed over. There is no text when it could not be asked.
struct HostAnswer {
  int32_t code = 0;
  platform::HeapPtr<char> text;
  TableFileType type = TableFileType::kMemoryText4;
  std::string tracked_file;
};

// Null, after logging why, when the entry point cannot be had.
QueryTablesFn LoadQueryTables(const std::string& module_folder, platform::Module* host) {
  const std::string path = platform::ShortPath(platform::JoinPath(module_folder, kConnectorHostFileName));
  platform::Error error = host->Load(path);
  if (error != platform::Error::kOk) error = host->Load(path, platform::ImportSearch::kBesideModule);
  if (error != platform::Error::kOk) {
    kUpdateLog.ErrorS("Failed to load the SDK for QueryTables purposes. Check installation and/or dependent DLLs.",
                      NumberOf(error));
    return nullptr;
  }
  const auto query_tables = host->Find<QueryTablesFn>(kZRQueryTables.name);
  if (!query_tables) {
    kUpdateLog.ErrorS("Failed to find the ZRQueryTables SDK entry point.",
                      NumberOf(platform::Error::kEntryPointNotFound));
  }
  return query_tables;
}

QueryTablesRequest MakeRequest(const Guid& class_id, const CConnectorReady& ready) {
  QueryTablesRequest request{};
  request.version = kQueryTablesVersion;
  request.class_id = class_id;
  request.flag = ready.flag() ? 1 : 0;
  request.language_id = ready.language_id();
  SetFixedText(request.configuration_folder, ready.configuration_folder());
  SetFixedText(request.configuration_name, ready.configuration_name());
  return request;
}

// Frees the block, beyond whose end the text is not read.
std::string TakeTrackedFile(const QueryTablesRequest& request) {
  if (!request.tracked_file_handle) return request.tracked_file ? request.tracked_file : "";
  const auto* bytes = static_cast<const char*>(platform::LockGlobal(request.tracked_file_handle));
  std::string path(UpToNul({bytes, bytes ? platform::GlobalBlockSize(request.tracked_file_handle) : 0}));
  ZRUTGlobalFree(request.tracked_file_handle, request.tracked_file);
  return path;
}

HostAnswer AskConnectorHost(const std::string& module_folder, const Guid& class_id, const CConnectorReady& ready) {
  HostAnswer answer;
  platform::Module host;
  const QueryTablesFn query_tables = LoadQueryTables(module_folder, &host);
  if (!query_tables) return answer;

  QueryTablesRequest request = MakeRequest(class_id, ready);
  answer.code = query_tables(&request);
  answer.text.reset(request.text);
  if (!request.has_text) answer.text.reset();
  if (request.format == kQueryTablesFormatXml) answer.type = TableFileType::kMemoryXml;
  answer.tracked_file = TakeTrackedFile(request);
  return answer;
}

TableError ReadAnswer(const HostAnswer& answer, const std::string& tables_path, TableDatabase& working) {
  const TableError error = ReadTablesFromMemory(answer.text.get(), working, answer.type);
  return error == kTableOk ? kTableOk : kUpdateLog.ErrorS(tables_path + " could not be read from memory", error);
}

TableError ReadOwnModule(const Guid& class_id, TableDatabase& working) {
  std::string server_path;
  IgnoreFailure(ReadServerPath(platform::GuidToText(class_id), &server_path), "an empty path fails as a missing file");
  const TableError error = ReadTableFile(working, server_path, TableFileType::kModule4, nullptr);
  return error == kTableOk ? kTableOk : kUpdateLog.ErrorS(server_path + " table could not be read", error);
}

// A full disk is told apart from the other reasons why a file cannot be made.
TableError CreationFailure(TableError error) { return error == kTableDiskFull ? kTableDiskFull : kTablesFileNotOpened; }

TableError OpenWorkingTable(WorkingTable* working) {
  if (const TableError error = working->Create(); error != kTableOk) {
    return kUpdateLog.ErrorS(working->path() + " could not be created", CreationFailure(error));
  }
  if (const TableError error = working->Open(); error != kTableOk) {
    return kUpdateLog.ErrorS(working->path() + " could not be opened", CreationFailure(error));
  }
  return kTableOk;
}

TableError CreateTablesIfMissing(const std::string& path) {
  // A failed creation leaves no file of its own under the name, so that whatever stands there now is someone else's.
  if (!IsTablesFileMissing(path)) return kTableOk;
  const TableError error = ZRTBCreate(path);
  return error == kTableOk ? kTableOk : kUpdateLog.ErrorS(path + " could not be created", CreationFailure(error));
}

// Fills the working table with what the connector hands over.
TableError ReadConnector(const TablesUpdateBatch::Request& request, const Guid& class_id, WorkingTable* working,
                         std::string* tracked_file) {
  RETURN_IF_ERROR(OpenWorkingTable(working));
  RETURN_IF_ERROR(CreateTablesIfMissing(request.tables_path));

  const HostAnswer answer = AskConnectorHost(request.module_folder, class_id, request.ready);
  RETURN_IF_ERROR(TableErrorFromConnectorHost(answer.code));  // the host's own refusal
  *tracked_file = answer.tracked_file;
  return answer.text ? ReadAnswer(answer, request.tables_path, working->tables())
                     : ReadOwnModule(class_id, working->tables());
}

}  // namespace

TablesUpdateBatch::~TablesUpdateBatch() = default;

TableError TablesUpdateBatch::Update(const Guid& class_id, std::string* tracked_file) {
  tracked_file->clear();
  WorkingTable working;
  RETURN_IF_ERROR(ReadConnector(request_, class_id, &working, tracked_file));
  const TableError error = Merge(class_id, working.tables());
  if (error == kTableOk) merged_.push_back(class_id);
  return error;
}

TableError TablesUpdateBatch::Commit() {
  merged_.clear();
  if (!transaction_) return kTableOk;
  const TableError error = transaction_->Commit();
  transaction_.reset();
  return error;
}

TableError TablesUpdateBatch::Merge(const Guid& class_id, TableDatabase& working) {
  if (!transaction_) {
    transaction_.emplace(request_.tables_path);
    if (transaction_->Open() != kTableOk) {
      transaction_.reset();
      return kTablesFileNotOpened;
    }
  }
  const TableError error = MergeConnectorSystem(class_id, working, transaction_->tables(), request_.mask);
  if (error == kTableOk) return kTableOk;
  static_cast<void>(kUpdateLog.ErrorS("Problem Updating System", error));  // logged only
  Redo();
  return error;
}

// The failed merge may have changed the open tables halfway, so they are given up, and the connectors merged into them
// before it are read and merged again.
void TablesUpdateBatch::Redo() {
  transaction_.reset();
  std::vector<Guid> again = std::exchange(merged_, {});
  for (const Guid& class_id : again) {
    std::string tracked_file;
    WorkingTable working;
    if (ReadConnector(request_, class_id, &working, &tracked_file) != kTableOk) continue;
    if (Merge(class_id, working.tables()) == kTableOk) merged_.push_back(class_id);
  }
}

TableError UpdateSystemFromConnector(const std::string& tables_path, const CategoryMask& mask,
                                     const CConnectorReady& ready, const std::string& module_folder,
                                     std::string* tracked_file, const Guid& class_id) {
  TablesUpdateBatch batch({tables_path, mask, ready, module_folder});
  RETURN_IF_ERROR(batch.Update(class_id, tracked_file));
  return batch.Commit();
}

}  // namespace zrbond
