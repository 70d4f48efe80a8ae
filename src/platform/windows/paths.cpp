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

namespace {

constexpr std::string_view kLongPathPrefix = "\\\\?\\";
constexpr std::string_view kLongUncPrefix = "\\\\?\\UNC\\";

// The path of an existing file or folder as the file system knows it, links followed; empty when it does not exist.
std::string FinalPath(std::string_view path) {
  constexpr DWORD kNoAccess = 0;
  const HANDLE handle =
      CreateFileW(WidePath(path).c_str(), kNoAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::string final = FetchText([&](wchar_t* buffer, DWORD size) {
    return GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  CloseHandle(handle);
  if (final.starts_with(kLongUncPrefix)) return "\\\\" + final.substr(kLongUncPrefix.size());
  if (final.starts_with(kLongPathPrefix)) return final.substr(kLongPathPrefix.size());
  return final;
}

}  // namespace

// Windows itself takes ".." by the letter, before it looks at links; only then is the existing part resolved.
std::string CanonicalPath(std::string_view path) {
  std::string full = AbsolutePath(path);
  const size_t root = full.find_first_of("\\/", full.starts_with("\\\\") ? 2 : 0);
  while (full.size() > root + 1 && IsPathSeparator(full.back())) full.pop_back();

  std::string missing;
  for (std::string existing = full; !existing.empty();) {
    if (std::string final = FinalPath(existing); !final.empty())
      return missing.empty() ? final : JoinPath(final, missing);
    const size_t separator = existing.find_last_of("\\/");
    if (separator == std::string::npos || separator <= root) break;
    const std::string name = existing.substr(separator + 1);
    missing = missing.empty() ? name : JoinPath(name, missing);
    existing.resize(separator);
  }
  return full;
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
