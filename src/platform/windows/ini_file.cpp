#include "platform/ini_file.h"

#include "platform/paths.h"
#include "platform/windows/system.h"

namespace zrbond::platform {
namespace {

using windows::Wide;

// The system would look for a bare name in the Windows folder.
std::wstring FullPath(const std::string& path) { return Wide(AbsolutePath(path)); }

}  // namespace

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  constexpr std::string_view kMissing = "\n";  // which no line of the file can hold
  std::string value = windows::FetchText([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(kMissing).c_str(), buffer, size,
                                    FullPath(path_).c_str());
  });
  if (value == kMissing) return std::nullopt;
  return value;
}

Error IniFile::Update(std::string_view section, std::string_view key, std::string_view value) const {
  const std::wstring path = FullPath(path_);
  if (windows::IsReadOnly(path)) return Error::kAccessDenied;
  return windows::ErrorUnless(
      WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(), path.c_str()));
}

}  // namespace zrbond::platform
