#include "bridge/application_list.h"

#include <algorithm>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/errors/result_translation.h"
#include "runtime/log/logging.h"
#include "tables/shared_tables.h"
#include "tables/table_walks.h"

namespace zrbond {
namespace {

using Applications = std::vector<TranslatorApplicationEntry>;

constexpr std::string_view kConnectorHostName = "zrsdk";

// The access types that the translator's list tells from all others.
constexpr int16_t kListedAccessTypes[] = {0, 1, kAccessFolders};

bool HasTranslatorFile(const SystemRecord& system, const std::string& folder) {
  const std::string name = std::string(FixedText(system.XlateName)) + ".FIL";
  return platform::PathExists(platform::JoinPath(GetSdkConnectorFolder(system, folder), name));
}

TranslatorApplicationEntry DescribeApplication(const SystemRecord& system) {
  const int16_t access_type = system.AccessType;
  TranslatorApplicationEntry entry{};
  entry.system_id = system.SysID;
  SetFixedText(entry.name, FixedText(system.SysName));
  entry.has_system_type = system.SysType != 0;
  entry.other_access = std::count(std::begin(kListedAccessTypes), std::end(kListedAccessTypes), access_type) == 0;
  entry.folder_access = access_type == kAccessFolders;
  entry.attributes = system.SysAttrib;
  return entry;
}

TranslatorCode CollectFrom(TableDatabase& tables, const std::string& folder, Applications* applications) {
  for (const int id : UsedSystemIds(tables)) {
    SystemRecord system{};
    if (ZRTBReadSystem(tables, id, WritableBytesOf(system)) != kTableOk) return TranslatorCode::kSystemUnreadable;
    if ((system.SysAttrib & kSystemEnabled) && HasTranslatorFile(system, folder)) {
      applications->push_back(DescribeApplication(system));
    }
  }
  return applications->empty() ? TranslatorCode::kNoApplications : TranslatorCode::kOk;
}

TranslatorCode CollectFromOpenTables(platform::GlobalHandle handle, const std::string& folder,
                                     Applications* applications) {
  const LockedTables tables(handle);
  if (!tables.get()) return TranslatorCode::kOutOfMemory;
  return CollectFrom(*tables.get(), folder, applications);
}

TranslatorCode CollectFromTablesFile(const std::string& folder, Applications* applications) {
  TableDatabase tables;
  RETURN_IF_ERROR(
      TranslatorCodeFromTableError(ZRTBOpen(tables, platform::JoinPath(folder, "tables.ztb"), kTablesRead)));
  return CollectFrom(tables, folder, applications);
}

}  // namespace

TranslatorCode BuildApplicationListFromTables(const char* folder, platform::GlobalHandle tables,
                                              platform::GlobalHandle* list, int32_t* count) {
  constexpr int32_t kNoFolderLogLine = 178;
  *list = nullptr;
  *count = 0;
  if (!folder) {
    static_cast<void>(ZRUTLogError("Dllist", kNoFolderLogLine, 0, NumberOf(TranslatorCode::kNoFolder)));
    return TranslatorCode::kNoFolder;
  }

  Applications applications;
  RETURN_IF_ERROR(tables ? CollectFromOpenTables(tables, folder, &applications)
                         : CollectFromTablesFile(folder, &applications));

  auto block = platform::GlobalBlock::Allocate(applications.size() * sizeof(TranslatorApplicationEntry));
  if (!block.data()) return TranslatorCode::kOutOfMemory;
  std::copy(applications.begin(), applications.end(), block.as<TranslatorApplicationEntry>());
  *list = block.Release();
  *count = static_cast<int32_t>(applications.size());
  return TranslatorCode::kOk;
}

std::string GetSdkConnectorFolder(const SystemRecord& system, const std::string& folder) {
  if (platform::EqualsIgnoreCase(FixedText(system.XlateName), kConnectorHostName)) return folder;

  const std::string key = "CLSID\\" + std::string(FixedText(system.ICompanionCLSID)) + "\\InprocServer32";
  std::string module_path;
  if (ReadRegistryText(platform::RegistryRoot::kClasses, key, "", &module_path) != platform::Error::kOk) return folder;
  const std::string module_folder = platform::FolderOf(module_path);
  return module_folder.empty() ? folder : module_folder;
}

}  // namespace zrbond
