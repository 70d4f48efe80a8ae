// printf-style formatting into a string.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zrbond {

// The longest text that a formatted log line or CountedString::Format produces.
inline constexpr size_t kMaxFormattedLength = 1024;

[[gnu::format(printf, 1, 2)]] std::string StringPrintf(const char* format, ...);

// Cuts the text at kMaxFormattedLength.
[[gnu::format(printf, 1, 0)]] std::string FormatBounded(const char* format, va_list arguments);

// Exactly `width` decimal digits, padded with zeros. A number that is negative or does not fit is written as all nines.
std::string FixedDigits(int32_t number, size_t width);

// A text argument of a peer or a C-style caller, for whom null means empty.
constexpr const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace zrbond
