#include "runtime/log/logging_bridge.h"

#include "platform/text.h"
#include "runtime/files/modules.h"
#include "runtime/log/fallback_logger.h"

namespace zrbond {
namespace {

constexpr LoggingDllEntryPoints kPresets = {
    .VqKDLog_Error = FallbackLogger::Error,
    .VqKDLog_Error_L = FallbackLogger::ErrorL,
    .VqKDLog_Error_S = FallbackLogger::ErrorS,
    .VqKDLog_Error_SL = FallbackLogger::ErrorSL,
    .VqKDLog_ErrorLogDelete = FallbackLogger::ErrorLogDelete,
    .VqKDLog_MusicalBackups = FallbackLogger::MusicalBackups,
    .VqKDLog_Trace0 = FallbackLogger::Trace0,
    .VqKDLog_Trace00 = FallbackLogger::Trace00,
    .VqKDLog_Trace1 = FallbackLogger::Trace1,
    .VqKDLog_BackupLogFile = FallbackLogger::BackupLogFile,
    .VqKDLog_SetProfileID = FallbackLogger::SetProfileID,
    .VqKDLog_GetProfileID = FallbackLogger::GetProfileID,
    .VqKDLog_SetLogFileName = FallbackLogger::SetLogFileName,
    .VqKDLog_SetLogFilePath = FallbackLogger::SetLogFilePath,
    .VqKDLog_GetLogFilePath = FallbackLogger::GetLogFilePath,
};

template <typename FunctionPointer>
void BindIfExported(const platform::Module& library, const char* name, FunctionPointer* slot) {
  if (const auto exported = library.Find<FunctionPointer>(name)) *slot = exported;
}

}  // namespace

CLogerPFNContainer::CLogerPFNContainer() : entry_points_(kPresets) {}

const LoggingDllEntryPoints& CLogerPFNContainer::Load() {
  if (!library_.is_loaded()) {
    const std::optional<std::string> path = FindLoggingDll();
    if (path && library_.Load(*path) == platform::Error::kOk) BindEntryPoints();
  }
  return entry_points_;
}

std::optional<std::string> CLogerPFNContainer::FindLoggingDll() {
  platform::ModuleHandle own_module = nullptr;
  if (!GetStoredModuleHandle(&own_module)) return std::nullopt;
  const std::optional<std::string> folder = ReadProductFolder(own_module);
  if (!folder) return std::nullopt;
  std::string path = *folder + '\\' + kLoggingLibraryFileName;
  if (platform::Utf8ToUtf16(path).size() > kMaxWindowsPathLength) return std::nullopt;
  return path;
}

void CLogerPFNContainer::BindEntryPoints() {
#define BIND(name) BindIfExported(library_, #name, &entry_points_.name)
  BIND(VqKDLog_Error);
  BIND(VqKDLog_Error_L);
  BIND(VqKDLog_Error_S);
  BIND(VqKDLog_Error_SL);
  BIND(VqKDLog_ErrorLogDelete);
  BIND(VqKDLog_MusicalBackups);
  BIND(VqKDLog_Trace0);
  BIND(VqKDLog_Trace00);
  BIND(VqKDLog_Trace1);
  BIND(VqKDLog_BackupLogFile);
  BIND(VqKDLog_SetProfileID);
  BIND(VqKDLog_GetProfileID);
  BIND(VqKDLog_SetLogFileName);
  BIND(VqKDLog_SetLogFilePath);
  BIND(VqKDLog_GetLogFilePath);
  BIND(VqKDLog_GetConfigFile);
  BIND(VqKDLog_SetConfigFile);
  BIND(VqKDLog_SetConfigFileWithPath);
  BIND(VqKDLog_GetConfigInt);
  BIND(VqKDLog_SetConfigInt);
  BIND(VqKDLog_GetConfigString);
  BIND(VqKDLog_SetConfigString);
#undef BIND
}

}  // namespace zrbond
