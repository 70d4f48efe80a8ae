// Turning the condition texts of the selected filters into the translator's postfix list.
#include <string>
#include <vector>

#include <charconv>
#include "filters/compiled_filter.h"
#include "filters/filter_tokens.h"
#include "filters/operator_tables.h"
#include "filters/user_filter.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr char kSeparator[] = {kItemSeparator, '\0'};
// The first byte of these tokens is their kind, 1 for "(" and 3 for OR as on the operator stack;
// the separator ends the token.
const std::string kOpenToken = std::string("\x01(") + kSeparator;
const std::string kCloseToken = std::string("\x02)") + kSeparator;
const std::string kOrToken = std::string("\x03OR") + kSeparator;

// The operator stack of the conversion. Kinds are priorities: "(" 1, OR 3, AND 4.
class OperatorStack {
 public:
  void Push(uint8_t kind) { kinds_.push_back(kind); }
  // Inserts behind the innermost "(" before the first operator that binds at least as tightly, and returns the
  // operators above it, top first: they are complete now.
  std::vector<uint8_t> InsertByPriority(uint8_t kind) {
    // Without a "(" the search starts at the bottom. Otherwise it starts at the innermost one, so
    // operators of an outer group stay untouched.
    size_t at = 0;
    for (size_t i = kinds_.size(); i > 0; --i) {
      if (kinds_[i - 1] == kKindOpenParen) {
        at = i - 1;
        break;
      }
    }
    while (at < kinds_.size() && kinds_[at] < kind) ++at;
    // Behind a "(" the kinds stay strictly rising. With "(" and AND on the stack, [1, 4], an OR
    // goes to index 1 and makes [1, 3, 4]; AND is then popped for output and [1, 3] remains. An
    // equal kind is popped too, so A OR B OR C groups from the left.
    kinds_.insert(kinds_.begin() + static_cast<ptrdiff_t>(at), kind);
    std::vector<uint8_t> popped;
    while (kinds_.size() > at + 1) {
      popped.push_back(kinds_.back());
      kinds_.pop_back();
    }
    return popped;
  }
  // Pops up to and including the innermost "(", and returns what lay above it, top first.
  std::vector<uint8_t> PopGroup() {
    std::vector<uint8_t> popped;
    while (!kinds_.empty()) {
      const uint8_t kind = kinds_.back();
      kinds_.pop_back();
      if (kind == kKindOpenParen) break;
      popped.push_back(kind);
    }
    return popped;
  }
  // An unclosed "(" is returned as well, so EmitConnectors fails on it and Compile rejects the
  // text.
  std::vector<uint8_t> PopAll() {
    std::vector<uint8_t> popped(kinds_.rbegin(), kinds_.rend());
    kinds_.clear();
    return popped;
  }

 private:
  std::vector<uint8_t> kinds_;
};

bool EmitConnectors(const std::vector<uint8_t>& kinds, FilterItemList* output) {
  for (const uint8_t kind : kinds) {
    if (output->AppendItem(CreateCompiledFilterItem(kind, nullptr)) < 0) return false;  // a "(" has no item
  }
  return true;
}

// Writes field, value and operator in that order. For the two relative operators the value gives
// way to two operands and an operator of their own: field, first, second, inner operator, then the
// token's operator. When the expansion fails, the field is already in the output.
bool EmitComparison(FilterToken& token, FilterItemList* output) {
  output->AppendItem(std::move(token.field));
  const uint32_t operator_kind = token.op->kind;
  if (operator_kind == kOperatorDaysFromToday || operator_kind == kOperatorMinutesFromNow) {
    RelativeOperands operands;
    const bool expanded = operator_kind == kOperatorDaysFromToday ? ExpandRelativeDays(token.value->text, &operands)
                                                                  : ExpandRelativeMinutes(token.value->text, &operands);
    if (!expanded) return false;
    output->AppendItem(std::move(operands.first));
    output->AppendItem(std::move(operands.second));
    output->AppendItem(std::move(operands.op));
  } else {
    output->AppendItem(std::move(token.value));
  }
  output->AppendItem(std::move(token.op));
  return true;
}

}  // namespace

bool CompiledUserFilter::AddFilterKey(int32_t key) { return filter_keys.Add(StringPrintf("%d", key).c_str()) >= 0; }

// *key has a meaning only after true: for 12x the parser writes 12 before the leftover x makes the
// result false. A number too large for int32_t fails as well.
bool CompiledUserFilter::GetFilterKey(int32_t index, int32_t* key) const {
  if (index < 0 || index >= filter_keys.count || filter_keys.items[index].empty()) return false;
  const std::string_view text = filter_keys.items[index].view();
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *key);
  return error == std::errc() && end == text.data() + text.size();
}

bool CompiledUserFilter::LoadFilterExpression(int32_t key, std::string* text) const {
  CZRUserFilterObj filter;
  filter.file_path = filters_file_path.c_str();
  filter.key = key;
  std::string area;
  if (!filter.ReadFields(&area, true)) return false;
  ExpressionParts parts;
  if (!SplitExpression(area, &parts)) return false;
  *text = std::string(parts.part2);
  return true;
}

void CompiledUserFilter::AppendExpressionText(std::string_view token_text) {
  if (expression_text.empty()) {
    expression_text.Assign(token_text);
  } else {
    expression_text.AppendAfter(expression_text.length, " " + std::string(token_text));
  }
}

// Joins the filters with OR, each in parentheses, then turns infix into postfix: comparisons go
// out at once, while connectors wait on the stack until their right side is complete. Filters a
// and b come out as a, b, OR. Output is appended to postfix_items and expression_text, so both
// need to be empty at the start; after false they may hold part of the result.
bool CompiledUserFilter::Compile() {
  if (filters_file_path.empty() || filter_keys.count == 0) return false;
  std::string combined;
  for (int32_t index = 0; index < filter_keys.count; ++index) {
    int32_t key = 0;
    std::string condition;
    if (!GetFilterKey(index, &key) || !LoadFilterExpression(key, &condition)) return false;
    if (index > 0) combined += kOrToken;
    // The separator after the condition ends its last item, so that the ")" is read as a token of
    // its own.
    combined += kOpenToken + condition + kSeparator + kCloseToken;
  }

  OperatorStack stack;
  for (size_t cursor = 0; cursor < combined.size();) {
    std::optional<FilterToken> token = ReadFilterToken(combined, &cursor);
    if (!token) return false;  // an unreadable token would drop the rest of the filter
    AppendExpressionText(token->text);
    switch (token->kind) {
      case kKindOpenParen:
        stack.Push(kKindOpenParen);
        break;
      case kKindCloseParen:
        if (!EmitConnectors(stack.PopGroup(), &postfix_items)) return false;
        break;
      case kKindOr:
      case kKindAnd:
        if (!EmitConnectors(stack.InsertByPriority(token->kind), &postfix_items)) return false;
        break;
      case kKindComparison:
        if (!EmitComparison(*token, &postfix_items)) return false;
        break;
      default:
        return false;
    }
  }
  // An OR between filters lies outside the parentheses, so the last one is still on the stack
  // here.
  return EmitConnectors(stack.PopAll(), &postfix_items);
}

}  // namespace zrbond
