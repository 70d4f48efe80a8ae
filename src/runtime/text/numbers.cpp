#include "runtime/text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace zrbond {

int32_t ParseLeadingInt(std::string_view text) {
  constexpr int kDecimal = 10;
  const int64_t number = std::strtoll(std::string(text).c_str(), nullptr, kDecimal);
  return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

std::optional<uint32_t> ParseDigits(std::string_view text, int base) {
  uint32_t number = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace zrbond
