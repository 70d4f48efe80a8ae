#include "runtime/numbers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zrbond {

int32_t ParseLeadingInt(std::string_view text) {
  constexpr int kDecimal = 10;
  const int64_t number = std::strtoll(std::string(text).c_str(), nullptr, kDecimal);
  return static_cast<int32_t>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

}  // namespace zrbond
