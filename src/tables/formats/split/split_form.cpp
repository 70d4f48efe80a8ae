#include "tables/formats/split/split_form.h"

#include "platform/paths.h"

namespace zrbond {

std::string SplitBodyPath(std::string_view string_list_path) {
  platform::PathParts parts = platform::SplitPath(platform::AbsolutePath(string_list_path));
  if (const size_t cut = parts.folder.find("rc."); cut != std::string::npos) parts.folder.resize(cut);
  return parts.drive + parts.folder + parts.base_name + ".ztf";
}

}  // namespace zrbond
