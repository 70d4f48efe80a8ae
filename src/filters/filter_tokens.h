// Reading the condition text of a stored filter token by token.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filters/compiled_filter.h"

namespace zrbond {

// A parenthesis, AND or OR, or a comparison with its three compiled items.
struct FilterToken {
  uint8_t kind = 0;
  std::string text;
  FilterItemPtr field;
  FilterItemPtr op;
  FilterItemPtr value;
};

// The token at `*cursor`, which then stands behind the token's separator. None at an unknown kind or a comparison that
// cannot be read.
std::optional<FilterToken> ReadFilterToken(std::string_view text, size_t* cursor);

struct ComparisonParts {
  std::string field;
  std::string keyword;
  std::string value;
};
// "[Name] KEYWORD value". False without a field in brackets or a keyword, or for a part over its limit.
bool ParseComparisonText(std::string_view text, ComparisonParts* parts);

// The operands of a value relative to today or now: "first operator second".
struct RelativeOperands {
  FilterItemPtr first;
  FilterItemPtr second;
  FilterItemPtr op;
};
bool ExpandRelativeDays(std::string_view value, RelativeOperands* operands);
bool ExpandRelativeMinutes(std::string_view value, RelativeOperands* operands);

}  // namespace zrbond
