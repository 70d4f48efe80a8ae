#include "platform/paths.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace zrbond::platform {
namespace {

// What Windows refuses in a file name besides the control characters.
constexpr std::string_view kForbiddenInNames = "<>:\"/\\|?*";

// The names that Windows gives to devices in every folder, whatever extension follows them.
constexpr std::array<std::string_view, 6> kDeviceNames = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
// These take a digit from 1 to 9, or a superscript one, two or three.
constexpr std::array<std::string_view, 2> kNumberedDeviceNames = {"COM", "LPT"};
constexpr std::array<std::string_view, 3> kSuperscriptDigits = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

// U+0080 to U+009F, the second range of control characters, as UTF-8.
constexpr char kC1Lead = '\xC2';
constexpr uint8_t kLastC1Trail = 0x9F;
constexpr char kDelete = '\x7F';

bool HoldsControlCharacter(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<uint8_t>(name[i]);
    if (byte < ' ' || name[i] == kDelete) return true;
    if (name[i] == kC1Lead && i + 1 < name.size() && static_cast<uint8_t>(name[i + 1]) <= kLastC1Trail) return true;
  }
  return false;
}

bool IsNumberedDeviceName(std::string_view stem) {
  return std::ranges::any_of(kNumberedDeviceNames, [&](std::string_view device) {
    if (stem.size() <= device.size() || !EqualsIgnoreCase(stem.substr(0, device.size()), device)) return false;
    const std::string_view number = stem.substr(device.size());
    return (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
           std::ranges::find(kSuperscriptDigits, number) != kSuperscriptDigits.end();
  });
}

// Windows takes "nul.txt" and "NUL " for the device too.
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  stem = stem.substr(0, stem.find_last_not_of(' ') + 1);
  return IsNumberedDeviceName(stem) ||
         std::ranges::any_of(kDeviceNames, [&](std::string_view device) { return EqualsIgnoreCase(stem, device); });
}

size_t DriveLength(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && !IsPathSeparator(path[0]) ? 2 : 0;
}

size_t FileNameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? DriveLength(path) : separator + 1;
}

}  // namespace

PathParts SplitPath(std::string_view path) {
  const size_t folder_start = DriveLength(path);
  const size_t name_start = FileNameStart(path);
  const std::string_view name = path.substr(name_start);
  const size_t dot = std::min(name.rfind('.'), name.size());
  return {.drive = std::string(path.substr(0, folder_start)),
          .folder = std::string(path.substr(folder_start, name_start - folder_start)),
          .base_name = std::string(name.substr(0, dot)),
          .extension = std::string(name.substr(dot))};
}

std::string FolderOf(std::string_view path) { return std::string(path.substr(0, FileNameStart(path))); }

std::string FileNameOf(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string WithExtension(std::string_view path, std::string_view extension) {
  std::string result(path.substr(0, path.size() - SplitPath(path).extension.size()));
  if (!extension.empty() && extension.front() != '.') result += '.';
  result += extension;
  return result;
}

// Without a separator only the names "." and ".." lead out of the folder (a closing dot would catch them too), so
// "a..b" is an ordinary name, which a configuration or store may well have been given.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kForbiddenInNames) == std::string_view::npos && !HoldsControlCharacter(name) &&
         name.back() != '.' && name.back() != ' ' && !IsDeviceName(name);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace zrbond::platform
