#include "runtime/text/format.h"

#include <cstdio>

namespace zrbond {

std::string StringPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length <= 0) return {};

  std::string text(static_cast<size_t>(length), '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatBounded(const char* format, va_list arguments) {
  char text[kMaxFormattedLength + 1] = {};
  std::vsnprintf(text, sizeof(text), format, arguments);
  return text;
}

std::string FixedDigits(int32_t number, size_t width) {
  std::string digits = std::to_string(number);
  if (number < 0 || digits.size() > width) digits.assign(width, '9');
  return digits.insert(0, width - digits.size(), '0');
}

}  // namespace zrbond
