/*
 * Cuts condition text into tokens and compiles the three items of a comparison. Each call of
 * ReadFilterToken takes one token and moves the caller's cursor, so repeated calls walk the text;
 * a comparison goes through ParseComparisonText, which splits it without compiling. The two
 * functions for relative values split a value into three words and differ only in the item kinds
 * they pass on.
 */
#include "filters/filter_tokens.h"

#include <algorithm>

#include "filters/operator_tables.h"
#include "filters/user_filter_record.h"

namespace zrbond {
namespace {

constexpr size_t kMaxFieldReference = 65;  // characters before the closing bracket
constexpr size_t kMaxKeyword = 65;
constexpr size_t kMaxValue = kMaxFilterText;
constexpr size_t kMaxComparison = 1024;
constexpr size_t kMaxRelativeWord = 65;
constexpr size_t kComparisonHead = 4;  // the token's kind and the three kinds of its items

size_t SkipSpaces(std::string_view text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// All three words must be there: at the end of the text `end` equals `at` and the split fails. "A
// - 7" gives "A", "-" and "7", while "A-7" is one word and fails.
bool SplitWords(std::string_view value, std::string words[3]) {
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    at = SkipSpaces(value, at);
    const size_t end = std::min(value.find(' ', at), value.size());
    if (end == at || end - at > kMaxRelativeWord) return false;
    words[i] = std::string(value.substr(at, end - at));
    at = end;
  }
  return true;
}

bool Expand(std::string_view value, uint32_t first_kind, uint32_t second_kind, RelativeOperands* operands) {
  std::string words[3];
  if (!SplitWords(value, words)) return false;
  operands->first = CreateCompiledFilterItem(first_kind, words[0].c_str());
  operands->op = CreateCompiledFilterItem(kOperatorArithmetic, words[1].c_str());
  operands->second = CreateCompiledFilterItem(second_kind, words[2].c_str());
  // One failed item fails the whole, though the others may already be set in `operands`.
  return operands->first && operands->op && operands->second;
}

}  // namespace

// In "[Name] EQ 5" the bracket closes at 5, so the field is "[Name]" with its brackets, the
// keyword takes 7 and 8, and the value is "5". An empty value passes. On false, `parts` may be
// partly filled.
bool ParseComparisonText(std::string_view text, ComparisonParts* parts) {
  if (text.empty() || text.front() != '[') return false;
  const size_t close = text.find(']');
  if (close > kMaxFieldReference) return false;  // npos too
  parts->field = std::string(text.substr(0, close + 1));
  size_t at = SkipSpaces(text, close + 1);
  const size_t keyword_end = std::min(text.find(' ', at), text.size());
  if (keyword_end == at || keyword_end - at > kMaxKeyword) return false;
  parts->keyword = std::string(text.substr(at, keyword_end - at));
  at = SkipSpaces(text, keyword_end);
  if (text.size() - at > kMaxValue) return false;
  parts->value = std::string(text.substr(at));
  return true;
}

std::optional<FilterToken> ReadFilterToken(std::string_view text, size_t* cursor) {
  const size_t start = *cursor;
  // The end of the text leaves the cursor alone, while a token that cannot be read has already
  // moved it on.
  if (start >= text.size()) return std::nullopt;
  // A kind byte that equals the separator must not end a comparison, so the search starts behind
  // all four head bytes.
  const size_t end =
      std::min(text.find(kItemSeparator, start + (text[start] == kKindComparison ? kComparisonHead : 1)), text.size());
  *cursor = std::min(end + 1, text.size());
  FilterToken token;
  token.kind = static_cast<uint8_t>(text[start]);
  switch (token.kind) {
    case kKindOpenParen:
      token.text = "(";
      return token;
    case kKindCloseParen:
      token.text = ")";
      return token;
    case kKindOr:
      token.text = "OR";
      return token;
    case kKindAnd:
      token.text = "AND";
      return token;
    case kKindComparison:
      break;
    default:
      return std::nullopt;
  }
  // A head cut short by the end of the text is refused here, before its kind bytes are read.
  if (end < start + kComparisonHead) return std::nullopt;
  const auto field_kind = static_cast<uint8_t>(text[start + 1]);
  const auto operator_kind = static_cast<uint8_t>(text[start + 2]);
  const auto value_kind = static_cast<uint8_t>(text[start + 3]);
  token.text = std::string(text.substr(start + kComparisonHead, end - start - kComparisonHead));
  ComparisonParts parts;
  if (token.text.size() > kMaxComparison || !ParseComparisonText(token.text, &parts)) return std::nullopt;
  token.field = CreateCompiledFilterItem(field_kind, parts.field.c_str());
  token.op = CreateCompiledFilterItem(operator_kind, parts.keyword.c_str());
  token.value = CreateCompiledFilterItem(value_kind, parts.value.c_str());
  if (!token.field || !token.op || !token.value) return std::nullopt;
  return token;
}

bool ExpandRelativeDays(std::string_view value, RelativeOperands* operands) {
  return Expand(value, kKindToday, kKindDateConstant, operands);
}

bool ExpandRelativeMinutes(std::string_view value, RelativeOperands* operands) {
  return Expand(value, kKindNow, kKindTimeConstant, operands);
}

}  // namespace zrbond
