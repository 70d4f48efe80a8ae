// The folders of a section, as they lie on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrbond::standin {

struct DiskFolder {
  std::string name;
  std::string path;         // from the section's folder, with "/" between the names
  std::string parent_path;  // empty at the top level
  std::string key;
  uint32_t flags = 0;  // the kFolder... bits
};

// Every folder below `root`, each before those below it, and by name within a level. None when `root` is missing.
std::vector<DiskFolder> ListFolderTree(const std::string& root);

}  // namespace zrbond::standin
