#include "platform/paths.h"

#include <algorithm>

namespace zrbond::platform {
namespace {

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

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !IsPathSeparator(path.back())) path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace zrbond::platform
