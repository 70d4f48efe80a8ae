// Reading numbers out of text as leniently as the stored formats need.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zrbond {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text has at least one character, and only digits.
constexpr bool IsAllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// As atoi: skips white space, takes a sign and the digits after it, and gives 0 when there are none. A number that does
// not fit gives the nearest that does.
int32_t ParseLeadingInt(std::string_view text);

// The strict way: nothing unless the text is digits of that base alone, and the number fits.
std::optional<uint32_t> ParseDigits(std::string_view text, int base = 10);

}  // namespace zrbond
