// A stand-in for the logging library. It writes every line it is given to one log file, in the fallback logger's
// formats, and keeps the options in one profile-format file. Both lie beside this module until they are moved.
//
// It leaves backups and profile ids to the fallback logger, and never calls the ZRUT logging functions: they would lead
// back here.
#include <string>

#include "peers/logging_entry_points.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "runtime/errors/guard.h"
#include "runtime/log/log_lines.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond::standin {
namespace {

struct Paths {
  std::string log = platform::FolderOf(platform::ThisModulePath()) + kLogFileName;
  std::string options = platform::FolderOf(platform::ThisModulePath()) + kOptionFileName;
};

Paths& CurrentPaths() {
  static Paths paths;
  return paths;
}

bool AppendToLog(const std::string& line) {
  platform::File file;
  return file.Open(CurrentPaths().log, platform::OpenMode::kAppend, platform::Sharing::kReadWrite) ==
             platform::Error::kOk &&
         file.Write(line) == platform::Error::kOk;
}

// 0 or -1. A line is often logged because memory has run out, which must not become an exception in the caller.
template <typename... Arguments>
int32_t Log(std::string (*make_line)(Arguments...), Arguments... arguments) {
  return Succeeded(Guarded([&] { return AppendToLog(make_line(arguments...)) ? kOk : E_FAIL; })) ? 0 : -1;
}

int32_t StoreOption(const char* section, const char* key, const std::string& text) {
  return platform::IniFile(CurrentPaths().options).Write(OrEmpty(section), OrEmpty(key), text) == platform::Error::kOk;
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Error(const char* source, int32_t line, int32_t category, int32_t code) {
  Log(ErrorLine, source, line, category, code);
  return code;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Error_L(const char* source, int32_t line, int32_t category, int32_t code) {
  Log(HexErrorLine, source, line, category, code);
  return code;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Error_S(const char* source, int32_t line, const char* text, int32_t code) {
  Log(TextErrorLine, source, line, text, code);
  return code;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Error_SL(const char* source, int32_t line, const char* text, int32_t value,
                                                    int32_t code) {
  Log(ValueErrorLine, source, line, text, value, code);
  return code;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Trace0(const char* text) { return Log(TraceLine, text); }

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Trace00(const char* text) { return Log(PlainTraceLine, text); }

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_Trace1(const char* source, int32_t line, const char* text) {
  return Log(PlacedTraceLine, source, line, text);
}

ZRBOND_EXPORT const char* ZRBOND_CDECL VqKDLog_GetLogFilePath() { return CurrentPaths().log.c_str(); }

ZRBOND_EXPORT const char* ZRBOND_CDECL VqKDLog_SetLogFilePath(const char* path) {
  if (path) CurrentPaths().log = path;
  return VqKDLog_GetLogFilePath();
}

ZRBOND_EXPORT const char* ZRBOND_CDECL VqKDLog_SetLogFileName(const char* name) {
  if (name) CurrentPaths().log = platform::FolderOf(CurrentPaths().log) + name;
  return VqKDLog_GetLogFilePath();
}

ZRBOND_EXPORT const char* ZRBOND_CDECL VqKDLog_GetConfigFile() { return CurrentPaths().options.c_str(); }

ZRBOND_EXPORT void ZRBOND_CDECL VqKDLog_SetConfigFileWithPath(const char* path) {
  if (path) CurrentPaths().options = path;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_GetConfigInt(const char* section, const char* key, int32_t default_value) {
  const std::string text = platform::IniFile(CurrentPaths().options).Read(OrEmpty(section), OrEmpty(key)).value_or("");
  if (!text.empty()) return ParseLeadingInt(text);
  StoreOption(section, key, std::to_string(default_value));
  return default_value;
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_SetConfigInt(const char* section, const char* key, int32_t value) {
  return StoreOption(section, key, std::to_string(value));
}

ZRBOND_EXPORT int32_t ZRBOND_CDECL VqKDLog_SetConfigString(const char* section, const char* key, const char* text) {
  return StoreOption(section, key, OrEmpty(text));
}

}  // namespace zrbond::standin
