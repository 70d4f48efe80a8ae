// Takes the quoting out of a piece of recipient text. The rules are in unquote_scanner.re.
#pragma once

#include <string>
#include <string_view>

namespace zrbond {

// Removes double quotes, and the backslash of each escape inside quotes, parentheses and square brackets. Outside
// those, a comma becomes `separator`, and with `drop_prefixes` a word and its colon are left out. Reads `text` up to
// its first NUL.
std::string UnquoteText(const std::string& text, std::string_view separator = ",", bool drop_prefixes = false);

}  // namespace zrbond
