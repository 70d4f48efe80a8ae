#include "tables/update/connector_tables.h"

#include "peers/query_tables.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "runtime/global_memory.h"
#include "runtime/guard.h"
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
  if (error != platform::kNoError) error = host->Load(path, platform::ImportSearch::kBesideModule);
  if (error != platform::kNoError) {
    kUpdateLog.ErrorS("Failed to load the SDK for QueryTables purposes. Check installation and/or dependent DLLs.",
                      error);
    return nullptr;
  }
  const auto query_tables = host->Find<QueryTablesFn>(kZRQueryTables.name);
  if (!query_tables) {
    kUpdateLog.ErrorS("Failed to find the ZRQueryTables SDK entry point.", platform::kErrorEntryPointNotFound);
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

int32_t ReadAnswer(const HostAnswer& answer, const std::string& tables_path, TableDatabase& working) {
  const int32_t error = ReadTablesFromMemory(answer.text.get(), working, answer.type);
  return error == kTableOk ? kTableOk : kUpdateLog.ErrorS(tables_path + " could not be read from memory", error);
}

int32_t ReadOwnModule(const Guid& class_id, TableDatabase& working) {
  std::string server_path;
  ReadServerPath(platform::GuidToText(class_id), &server_path);  // an empty path fails as a missing file
  const int32_t error = ReadTableFile(working, server_path, TableFileType::kModule4, nullptr);
  return error == kTableOk ? kTableOk : kUpdateLog.ErrorS(server_path + " table could not be read", error);
}

int32_t OpenWorkingTable(WorkingTable* working) {
  if (working->Create() != kTableOk) {
    return kUpdateLog.ErrorS(working->path() + " could not be created", kTablesFileNotOpened);
  }
  if (working->Open() != kTableOk) {
    return kUpdateLog.ErrorS(working->path() + " could not be opened", kTablesFileNotOpened);
  }
  return kTableOk;
}

int32_t CreateTablesIfMissing(const std::string& path) {
  if (!IsTablesFileMissing(path) || ZRTBCreate(path) == kTableOk) return kTableOk;
  platform::RemoveFile(path);  // half a file would never open, and never be replaced
  return kUpdateLog.ErrorS(path + " could not be created", kTablesFileNotOpened);
}

int32_t MergeIntoFile(const std::string& tables_path, const Guid& class_id, TableDatabase& working,
                      const CategoryMask& mask) {
  TablesTransaction transaction(tables_path);
  if (transaction.Open() != kTableOk) return kTablesFileNotOpened;
  const int32_t error = MergeConnectorSystem(class_id, working, transaction.tables(), mask);
  if (error != kTableOk) return kUpdateLog.ErrorS("Problem Updating System", error);
  return transaction.Commit();
}

}  // namespace

int32_t UpdateSystemFromConnector(const std::string& tables_path, const CategoryMask& mask,
                                  const CConnectorReady& ready, const std::string& module_folder,
                                  std::string* tracked_file, const Guid& class_id) {
  tracked_file->clear();
  WorkingTable working;
  RETURN_IF_ERROR(OpenWorkingTable(&working));
  RETURN_IF_ERROR(CreateTablesIfMissing(tables_path));

  const HostAnswer answer = AskConnectorHost(module_folder, class_id, ready);
  RETURN_IF_ERROR(answer.code);
  *tracked_file = answer.tracked_file;
  RETURN_IF_ERROR(answer.text ? ReadAnswer(answer, tables_path, working.tables())
                              : ReadOwnModule(class_id, working.tables()));
  return MergeIntoFile(tables_path, class_id, working.tables(), mask);
}

}  // namespace zrbond
