#include "status_store/data_file_format.h"

#include "platform/paths.h"

namespace zrbond {

std::string SegmentPath(std::string_view main_path, int32_t main_segment, int32_t segment, std::string_view extension) {
  platform::PathParts parts = platform::SplitPath(main_path);
  const std::string digit = std::to_string(main_segment);
  if (parts.base_name.ends_with("-D" + digit) || parts.base_name.ends_with("-d" + digit)) {
    parts.base_name.erase(parts.base_name.rfind('-'));
  }
  const char* dot = extension.empty() || extension.starts_with('.') ? "" : ".";
  return parts.drive + parts.folder + parts.base_name + "-D" + std::to_string(segment) + dot + std::string(extension);
}

}  // namespace zrbond
