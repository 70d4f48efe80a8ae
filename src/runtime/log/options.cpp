#include "runtime/log/options.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "runtime/log/log_state.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {

int32_t ZRUTGetConfigInt(const char* section, const char* key, int32_t default_value) {
  if (const auto get = LoggingEntryPoints().VqKDLog_GetConfigInt) return get(section, key, default_value);

  char text[64];
  if (ZRUTGetProfileString(section, key, "", text, sizeof(text), ZRUTGetOptionFilePath().c_str()) > 0) {
    return ParseLeadingInt(text);
  }
  ZRUTSetConfigInt(section, key, default_value);
  return default_value;
}

bool ZRUTSetConfigInt(const char* section, const char* key, int32_t value) {
  if (const auto set = LoggingEntryPoints().VqKDLog_SetConfigInt) return set(section, key, value) != 0;
  return ZRUTSetConfigString(section, key, std::to_string(value).c_str());
}

bool ZRUTSetConfigString(const char* section, const char* key, const char* text) {
  if (const auto set = LoggingEntryPoints().VqKDLog_SetConfigString) return set(section, key, text) != 0;
  return ZRUTWriteProfileString(section, key, text, ZRUTGetOptionFilePath().c_str());
}

std::string ZRUTGetOptionFilePath() {
  if (const auto get = LoggingEntryPoints().VqKDLog_GetConfigFile) return OrEmpty(get());
  return ProcessLogState().options.FileBesideLog();
}

void ZRUTSetConfigFolder(const char* folder) {
  const LoggingDllEntryPoints& library = LoggingEntryPoints();
  if (!folder || !library.VqKDLog_GetConfigFile) return;

  const char* const current = library.VqKDLog_GetConfigFile();
  if (current && platform::FolderOf(current) != folder && library.VqKDLog_SetConfigFileWithPath) {
    library.VqKDLog_SetConfigFileWithPath(platform::JoinPath(folder, kOptionFileName).c_str());
  }
  library.VqKDLog_SetLogFilePath(platform::JoinPath(folder, kLogFileName).c_str());
}

int32_t ZRUTGetProfileString(const char* section, const char* key, const char* default_text, char* buffer, int32_t size,
                             const char* file) {
  if (!buffer || size <= 0) return 0;
  const std::string value =
      platform::IniFile(OrEmpty(file)).Read(OrEmpty(section), OrEmpty(key)).value_or(OrEmpty(default_text));
  const std::string_view kept = CutUtf8(value, size - 1);
  *std::copy(kept.begin(), kept.end(), buffer) = '\0';
  return static_cast<int32_t>(kept.size());
}

bool ZRUTWriteProfileString(const char* section, const char* key, const char* text, const char* file) {
  if (!section || !key || !file) return false;
  return platform::IniFile(file).Write(section, key, OrEmpty(text)) == platform::Error::kOk;
}

}  // namespace zrbond
