// Through the system, not the C run-time, of which each module may have its own with its own copy of the environment.
#include "platform/environment.h"

#include "platform/windows/system.h"

namespace zrbond::platform {

using windows::Wide;

std::optional<std::string> ReadEnvironment(const char* name) {
  const std::wstring wide_name = Wide(name);
  std::string value = windows::FetchText(
      [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wide_name.c_str(), buffer, size); });
  if (value.empty()) return std::nullopt;
  return value;
}

void WriteEnvironment(const char* name, const std::optional<std::string>& value) {
  SetEnvironmentVariableW(Wide(name).c_str(), value ? Wide(*value).c_str() : nullptr);
}

}  // namespace zrbond::platform
