#include "platform/paths.h"

#include "platform/windows/system.h"

namespace zrbond::platform {

using windows::FetchText;
using windows::WidePath;

std::string AbsolutePath(std::string_view path) {
  const std::wstring wide = WidePath(path.empty() ? "." : path);
  return FetchText([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
}

std::string ShortPath(std::string_view path) {
  const std::wstring wide = WidePath(path);
  std::string shortened =
      FetchText([&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(wide.c_str(), buffer, size); });
  return shortened.empty() ? std::string(path) : shortened;
}

std::string CurrentFolder() {
  return FetchText([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

Error SetCurrentFolder(std::string_view path) {
  return windows::ErrorUnless(SetCurrentDirectoryW(WidePath(path).c_str()));
}

std::string TemporaryFolder() {
  return FetchText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
}

}  // namespace zrbond::platform
