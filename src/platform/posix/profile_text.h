// Text in the profile format, as both profile files and the registry file hold it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrbond::platform::posix {

// UTF-8 lines of "[section]" and "key=value". Sections and keys compare without case, and lines that are not changed
// keep their bytes.
class ProfileText {
 public:
  explicit ProfileText(std::string_view text);

  std::string Text(std::string_view line_end) const;

  std::vector<std::string> Sections() const;
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // Each value of a named section, in the order of the text, with the section, key and value as Find compares them.
  void ForEachValue(
      const std::function<void(std::string_view section, std::string_view key, std::string_view value)>& visit) const;

  // Does nothing when the section is there.
  void AddSection(std::string_view section);
  void Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveSections(const std::function<bool(std::string_view)>& is_unwanted);

 private:
  struct Section {
    std::optional<std::string> name;  // none for the lines before the first section
    std::vector<std::string> lines;   // its heading too
  };

  Section& FindOrAdd(std::string_view section);

  std::vector<Section> sections_;
};

}  // namespace zrbond::platform::posix
