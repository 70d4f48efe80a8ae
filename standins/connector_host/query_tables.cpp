// Hands a connector's tables to the tables update. See sample_connectors/README.md for where they are looked for.
#include "peers/query_tables.h"

#include <string>
#include <string_view>

#include "guarded_answer.h"
#include "peers/connector_codes.h"
#include "peers/connector_registration.h"
#include "platform/file.h"
#include "platform/guid.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "shared_memory.h"

namespace zrbond::standin {
namespace {

constexpr std::string_view kModuleSignature = "MZ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty when the key is missing.
std::string RegisteredPath(const std::string& key) {
  std::string path;
  IgnoreFailure(platform::ReadRegistryText(platform::RegistryRoot::kClasses, key, "", &path), "unregistered: empty");
  return path;
}

bool IsXml(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text.starts_with('<');
}

int32_t QueryTables(QueryTablesRequest* request) {
  if (!request || request->version != kQueryTablesVersion) return kConnectorRequestFailed;
  const std::string class_text = platform::GuidToText(Guid(request->class_id));
  const std::string table_file = RegisteredPath(ClassKeyPath(class_text) + "\\Tables");
  const std::string path = table_file.empty() ? RegisteredPath(ServerKeyPath(class_text)) : table_file;

  std::string text;
  if (platform::ReadWholeFile(path, &text) != platform::Error::kOk) return kConnectorNoData;
  if (text.starts_with(kModuleSignature)) return 0;

  request->text = AllocateText(platform::AllocateHeap, text);
  request->has_text = 1;
  if (IsXml(text)) request->format = kQueryTablesFormatXml;
  if (!table_file.empty()) {
    request->tracked_file_handle = AllocateGlobalCopy(TextBytes(table_file + '\0'));
    request->tracked_file = static_cast<char*>(platform::LockGlobal(request->tracked_file_handle));
  }
  return 0;
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL ZRQueryTables(QueryTablesRequest* request) {
  return GuardedAnswer(kConnectorRequestFailed, [&] { return QueryTables(request); });
}

}  // namespace zrbond::standin
