// The display texts of the filter operators, and the words AND, OR, today and now, in one language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "filters/operator_tables.h"
#include "platform/resources.h"

namespace zrbond {

inline constexpr char kCoreResourceFileName[] = "zrcoreres.dll";
inline constexpr uint16_t kDefaultLanguage = 1033;
// A text of the resource library is cut to this many bytes.
inline constexpr size_t kMaxResourceTextLength = 127;

// Takes the texts from "<library folder>/<language>/zrcoreres.dll", a module of string resources, and falls back to
// the built-in English texts when that module cannot be loaded. Never fails.
class CResourcer {
 public:
  // `library_folder` is the folder of this library's own module, with or without its closing separator. Language 0
  // counts as kDefaultLanguage.
  CResourcer(std::string_view library_folder, uint16_t language);

  uint16_t GetLanguageId() const { return language_; }
  const std::string& Text(DisplayRow row) const { return texts_[static_cast<size_t>(row)]; }
  const std::array<std::string, kDisplayRowCount>& Texts() const { return texts_; }
  // Not loaded when the English texts serve.
  const platform::ResourceModule& module() const { return module_; }

  // The folder in which the resource library of a language lies.
  static std::string LanguageFolder(std::string_view library_folder, uint16_t language);

 private:
  void LoadStrings();
  void SetDefaultStrings();

  std::array<std::string, kDisplayRowCount> texts_;
  platform::ResourceModule module_;
  uint16_t language_;
};

}  // namespace zrbond
