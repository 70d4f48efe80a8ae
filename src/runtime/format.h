// printf-style formatting into a string.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace zrbond {

// The longest text that a formatted log line or CountedString::Format produces.
inline constexpr size_t kMaxFormattedLength = 1024;

[[gnu::format(printf, 1, 2)]] std::string StringPrintf(const char* format, ...);

// Cuts the text at kMaxFormattedLength.
[[gnu::format(printf, 1, 0)]] std::string FormatBounded(const char* format, va_list arguments);

}  // namespace zrbond
