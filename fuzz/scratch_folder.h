// A folder of the fuzz target's own, for readers that take a path: each input is written to a file there first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace zrbond::fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() / ("zrbond-fuzz-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::string Path(std::string_view name) const { return (path_ / name).string(); }

  // Replaces the file `name` by the input and gives its path.
  std::string Write(std::string_view name, const uint8_t* data, size_t size) const {
    const std::string path = Path(name);
    if (platform::WriteWholeFile(path, {reinterpret_cast<const char*>(data), size}) != platform::Error::kOk) abort();
    return path;
  }

  // Removes what a reader left beside its input, such as converted or created files.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zrbond::fuzz
