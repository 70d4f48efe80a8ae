#include "bridge/application_list.h"

#include <algorithm>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/log/logging.h"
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

int32_t CollectFrom(TableDatabase& tables, const std::string& folder, Applications* applications) {
  for (const int id : UsedSystemIds(tables)) {
    SystemRecord system{};
    if (ZRTBReadSystem(tables, id, WritableBytesOf(system)) != 0) return kTranslatorSystemUnreadable;
    if ((system.SysAttrib & kSystemEnabled) && HasTranslatorFile(system, folder)) {
      applications->push_back(DescribeApplication(system));
    }
  }
  return applications->empty() ? kTranslatorNoApplications : 0;
}

int32_t CollectFromOpenTables(platform::GlobalHandle handle, const std::string& folder, Applications* applications) {
  const platform::LockedGlobal block(handle);
  if (!block.data()) return kTranslatorOutOfMemory;
  return CollectFrom(*block.as<TableDatabase>(), folder, applications);
}

int32_t CollectFromTablesFile(const std::string& folder, Applications* applications) {
  TableDatabase tables;
  RETURN_IF_ERROR(ZRTBOpen(tables, platform::JoinPath(folder, "tables.ztb"), kTablesRead));
  return CollectFrom(tables, folder, applications);
}

}  // namespace

int32_t BuildApplicationListFromTables(const char* folder, platform::GlobalHandle tables, platform::GlobalHandle* list,
                                       int32_t* count) {
  constexpr int32_t kNoFolderLogLine = 178;
  *list = nullptr;
  *count = 0;
  if (!folder) return ZRUTLogError("Dllist", kNoFolderLogLine, 0, kTranslatorNoFolder);

  Applications applications;
  RETURN_IF_ERROR(tables ? CollectFromOpenTables(tables, folder, &applications)
                         : CollectFromTablesFile(folder, &applications));

  auto block = platform::GlobalBlock::Allocate(applications.size() * sizeof(TranslatorApplicationEntry));
  if (!block.data()) return kTranslatorOutOfMemory;
  std::copy(applications.begin(), applications.end(), block.as<TranslatorApplicationEntry>());
  *list = block.Release();
  *count = static_cast<int32_t>(applications.size());
  return 0;
}

std::string GetSdkConnectorFolder(const SystemRecord& system, const std::string& folder) {
  if (platform::EqualsIgnoreCase(FixedText(system.XlateName), kConnectorHostName)) return folder;

  const std::string key = "CLSID\\" + std::string(FixedText(system.ICompanionCLSID)) + "\\InprocServer32";
  std::string module_path;
  if (ReadRegistryText(platform::RegistryRoot::kClasses, key, "", &module_path) != platform::kNoError) return folder;
  const std::string module_folder = platform::FolderOf(module_path);
  return module_folder.empty() ? folder : module_folder;
}

}  // namespace zrbond
