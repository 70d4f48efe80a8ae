#include "tables/formats/text/text_values.h"

#include "platform/text.h"

namespace zrbond {

std::string_view CopyUnquoted(std::string_view value) {
  if (!value.starts_with('"')) return value;
  value.remove_prefix(1);
  if (value.ends_with('"')) value.remove_suffix(1);
  return value;
}

std::string_view CutText(std::string_view text, size_t limit) {
  return platform::IsValidUtf8(text) ? CutUtf8(text, limit) : text.substr(0, limit);
}

std::string RestoreCommas(std::string_view name) {
  // Text from a module or from memory may be in a double-byte code page, where "^" is also a second byte.
  const bool is_ansi = !platform::IsValidUtf8(name);
  const platform::CodePage code_page = platform::CodePage::Ansi();
  std::string restored(name);
  for (size_t i = 0; i < restored.size(); ++i) {
    if (is_ansi && code_page.IsLeadByte(restored[i])) {
      ++i;
    } else if (restored[i] == '^') {
      restored[i] = ',';
    }
  }
  return restored;
}

}  // namespace zrbond
