// What the logging library ("VqKDLog.dll") exports. It may leave out any of it. All texts are UTF-8.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

inline constexpr char kLoggingLibraryFileName[] = "VqKDLog.dll";
inline constexpr char kLogFileName[] = "VqTrace.log";
inline constexpr char kOptionFileName[] = "zroptcfg.cfg";

// Each member is exported under its own name. A returned text stays the library's and lasts until its next call.
struct LoggingDllEntryPoints {
  // These four write an error line and return `code`.
  int32_t(ZRBOND_CDECL* VqKDLog_Error)(const char* source, int32_t line, int32_t category, int32_t code);
  int32_t(ZRBOND_CDECL* VqKDLog_Error_L)(const char* source, int32_t line, int32_t category, int32_t code);
  int32_t(ZRBOND_CDECL* VqKDLog_Error_S)(const char* source, int32_t line, const char* text, int32_t code);
  int32_t(ZRBOND_CDECL* VqKDLog_Error_SL)(const char* source, int32_t line, const char* text, int32_t value,
                                          int32_t code);

  // These return 0 or -1.
  int32_t(ZRBOND_CDECL* VqKDLog_ErrorLogDelete)();
  int32_t(ZRBOND_CDECL* VqKDLog_MusicalBackups)(const char* path, int32_t count);
  int32_t(ZRBOND_CDECL* VqKDLog_Trace0)(const char* text);
  int32_t(ZRBOND_CDECL* VqKDLog_Trace00)(const char* text);
  int32_t(ZRBOND_CDECL* VqKDLog_Trace1)(const char* source, int32_t line, const char* text);
  int32_t(ZRBOND_CDECL* VqKDLog_BackupLogFile)();

  void(ZRBOND_CDECL* VqKDLog_SetProfileID)(const char* id);
  const char*(ZRBOND_CDECL* VqKDLog_GetProfileID)();

  // These return the path of the log.
  const char*(ZRBOND_CDECL* VqKDLog_SetLogFileName)(const char* name);
  const char*(ZRBOND_CDECL* VqKDLog_SetLogFilePath)(const char* path);
  const char*(ZRBOND_CDECL* VqKDLog_GetLogFilePath)();

  // The option file. Setting a value returns non-zero on success. The two entry points that the library never calls
  // have no known arguments.
  const char*(ZRBOND_CDECL* VqKDLog_GetConfigFile)();
  void(ZRBOND_CDECL* VqKDLog_SetConfigFile)();
  void(ZRBOND_CDECL* VqKDLog_SetConfigFileWithPath)(const char* path);
  int32_t(ZRBOND_CDECL* VqKDLog_GetConfigInt)(const char* section, const char* key, int32_t default_value);
  int32_t(ZRBOND_CDECL* VqKDLog_SetConfigInt)(const char* section, const char* key, int32_t value);
  void(ZRBOND_CDECL* VqKDLog_GetConfigString)();
  int32_t(ZRBOND_CDECL* VqKDLog_SetConfigString)(const char* section, const char* key, const char* text);
};

}  // namespace zrbond
