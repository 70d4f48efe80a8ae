// The resources of a Windows module (a PE file), read on every system without running any of its code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace zrbond::platform {

// A module loaded as a data file. Copies share it.
class ResourceModule {
 public:
  // Fails when the file is missing or no PE file. A module without resources loads.
  Error Load(std::string_view path);
  bool is_loaded() const { return image_ != nullptr; }

  // The RCDATA resource of that name, compared without case. The bytes live as long as the module stays loaded, and
  // need not end in a NUL.
  std::optional<std::span<const uint8_t>> FindData(std::string_view name) const;
  // The string resource as UTF-8; none when it is missing or empty.
  std::optional<std::string> FindString(uint32_t id) const;

 private:
  struct Image;

  std::shared_ptr<const Image> image_;
};

}  // namespace zrbond::platform
