// The texts among the values of table text, and how they are fitted into records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace zrbond {

// Drops an opening double quote, and with it a closing one.
std::string_view CopyUnquoted(std::string_view value);

// At most `limit` bytes: whole characters of valid UTF-8, and plain bytes of any other text.
std::string_view CutText(std::string_view text, size_t limit);

// Stores the text, cut so that its NUL fits.
template <size_t N>
void StoreText(char (&field)[N], std::string_view text) {
  SetFixedText(field, CutText(text, N - 1));
}

// A field name is written with "^" for each comma, as a comma would end the value.
std::string RestoreCommas(std::string_view name);

}  // namespace zrbond
