// Files in the Windows profile format: "[section]" lines, each followed by "key=value" lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"

namespace zrbond::platform {

// Names one such file; every operation opens it anew. The file is UTF-16 when it starts with that byte-order mark and
// in the ANSI code page otherwise. All texts here are UTF-8. Sections and keys compare without case.
class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  // The value without the blanks and one pair of quotes around it; none when the file, section or key is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

  // Sets one key and keeps everything else. A missing file is created as UTF-16, so that any text can be stored.
  // A line break in any of the texts gives Error::kInvalidParameter.
  Error Write(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  // Sets the key in the file, which exists.
  Error Update(std::string_view section, std::string_view key, std::string_view value) const;

  std::string path_;
};

}  // namespace zrbond::platform
