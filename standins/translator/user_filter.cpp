/*
 * Applies a compiled filter to the planned pairs and puts those that fail it back to their state
 * before the run. ApplyUserFilter takes the filter's address and the flags from the translator's
 * values, then gives each partner record its own Evaluator. The Evaluator walks the postfix list
 * with a stack: fields and literals are pushed, and an operator replaces the top two entries with
 * one outcome. A list that does not end in exactly one entry lets the record through.
 */
#include "translator/user_filter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "filters/compiled_filter.h"
#include "peers/translator_entry_points.h"

namespace zrbond::standin {
namespace {

// Item kinds, as the engine's compiler makes them.
constexpr uint32_t kOr = 3;
constexpr uint32_t kAnd = 4;
constexpr uint32_t kNumberField = 16;
constexpr uint32_t kBooleanField = 14;
constexpr uint32_t kBinaryOperator = 17;
constexpr uint32_t kIsOperator = 22;
constexpr uint32_t kRecurrenceOperator = 24;
// Step treats kinds 17 to 22, and 24, as operators with two operands. Kind 23 is not among them
// and would be pushed as an operand.
constexpr uint32_t kFirstOperator = kBinaryOperator;

// Operator codes: indexes into the keyword list of the compiled filter.
enum Keyword : int32_t {
  // The names without a number count up from 0 to 10, so a name inserted among them would shift
  // the codes that follow.
  kEq,
  kLe,
  kGe,
  kNe,
  kLt,
  kGt,
  kStartsWith,
  kContains,
  kNotContains,
  kEmpty,
  kNotEmpty,
  kExtInList = 16,
  kExtNotInList = 17,
  kSizeEq = 18,
  kSizeNe = 19,
};

// The outcome of an operator has kind 0 and an empty text, so only its truth counts. For a field
// or literal it is the other way round: truth stays false.
struct Operand {
  uint32_t kind = 0;
  bool is_field = false;
  std::string text;
  bool truth = false;  // the outcome of a comparison
};

// Changes the letters a to z only; bytes of other characters, 0xFF among them, stay as they are.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Takes off one pair of quotes. A text that is a single quote stays whole, because the size must
// be at least 2.
std::string WithoutQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  return std::string(text);
}

// Everything but an empty text, "0", "FALSE" and "NO" in any case is true, so "no" is false while
// "00" is true.
bool IsTrue(std::string_view value) {
  const std::string upper = Upper(value);
  return !upper.empty() && upper != "0" && upper != "FALSE" && upper != "NO";
}

template <typename T>
bool Ordered(int32_t code, const T& left, const T& right) {
  switch (code) {
    case kEq:
      return left == right;
    case kNe:
      return left != right;
    case kLe:
      return left <= right;
    case kGe:
      return left >= right;
    case kLt:
      return left < right;
    case kGt:
      return left > right;
    default:
      return false;
  }
}

// Text compares without regard to case, so that the upper bound of a range ("xyz" and three 0xFF bytes) takes every
// text that starts with its letters.
bool CompareText(int32_t code, const std::string& field, const std::string& value) {
  const std::string left = Upper(field);
  const std::string right = Upper(value);
  switch (code) {
    case kStartsWith:
      return left.starts_with(right);
    case kContains:
      return left.find(right) != std::string::npos;
    case kNotContains:
      return left.find(right) == std::string::npos;
    case kEmpty:
      // The value plays no part here, but Step still takes it off the stack, so the list must
      // supply one.
      return left.empty();
    case kNotEmpty:
      return !left.empty();
    default:
      // std::string orders its bytes as unsigned, which is what puts 0xFF after the letters. Codes
      // that Ordered does not know give false.
      return Ordered(code, left, right);
  }
}

bool CompareNumbers(int32_t code, double left, double right) {
  if (code == kSizeEq) code = kEq;
  if (code == kSizeNe) code = kNe;
  return Ordered(code, left, right);
}

class Evaluator {
 public:
  Evaluator(const PairSide& side, const FieldValues& record) : side_(side), record_(record) {}

  // True when the list lets the record through; a list that does not make sense lets it through too.
  bool Passes(const FilterItemList& items) {
    stack_.clear();
    for (const FilterItemNode* node = items.head; node; node = node->next) {
      // Step fails only when an operator finds fewer than two entries.
      if (!Step(*node->item)) return true;
    }
    // An empty list leaves no entry and so passes. Two comparisons joined by kAnd take the stack
    // through the heights 1, 2, 1, 2, 3, 2, 1.
    return stack_.size() != 1 || stack_.back().truth;
  }

 private:
  bool Step(CFilterBase& base) {
    auto& item = static_cast<CIFilterItem&>(base);
    if (item.kind == kAnd || item.kind == kOr) {
      if (stack_.size() < 2) return false;
      // Both entries are popped before they are combined. Inside the && a false first operand
      // would skip the second Pop and leave its entry on the stack.
      const bool right = Pop().truth;
      const bool left = Pop().truth;
      stack_.push_back({.truth = item.kind == kAnd ? left && right : left || right});
      return true;
    }
    if ((item.kind >= kFirstOperator && item.kind <= kIsOperator) || item.kind == kRecurrenceOperator) {
      if (stack_.size() < 2) return false;
      // The list has the field before the value, so the value comes off first.
      const Operand value = Pop();
      const Operand field = Pop();
      // The cast is unchecked: each item of an operator kind must really be a CIFilterOperator.
      stack_.push_back({.truth = Compare(static_cast<CIFilterOperator&>(item), field, value)});
      return true;
    }
    const std::string_view text = item.text;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
      // A name that the partner's side does not have counts as an empty text and does not stop the
      // evaluation.
      const std::optional<size_t> at = side_.FindField(text.substr(1, text.size() - 2));
      stack_.push_back({.kind = item.kind, .is_field = true, .text = at ? record_[*at] : std::string()});
    } else {
      stack_.push_back({.kind = item.kind, .text = WithoutQuotes(item.GetText())});
    }
    return true;
  }

  bool Compare(const CIFilterOperator& op, const Operand& field, const Operand& value) const {
    const int32_t code = op.operator_code;
    // Tested before the code is looked at: "yes" and "1" are equal here, since both are true.
    if (op.kind == kIsOperator) return IsTrue(field.text) == IsTrue(value.text);
    if (code == kExtInList || code == kExtNotInList) return true;  // this stand-in keeps no attachments
    if (field.kind == kNumberField || value.kind == kNumberField) {
      // A number, or the size of a text.
      const double left =
          field.kind == kNumberField ? std::atof(field.text.c_str()) : static_cast<double>(field.text.size());
      // With a text field "hello" and the number 5, kSizeEq compares 5 with 5 and holds. The size
      // is in bytes, and atof makes 0 of a text that is no number.
      return CompareNumbers(code, left, std::atof(value.text.c_str()));
    }
    if (field.kind == kBooleanField) return Ordered(code, IsTrue(field.text), IsTrue(value.text));
    return CompareText(code, field.text, value.text);
  }

  Operand Pop() {
    Operand top = stack_.back();
    stack_.pop_back();
    return top;
  }

  const PairSide& side_;
  const FieldValues& record_;
  std::vector<Operand> stack_;
};

}  // namespace

void ApplyUserFilter(const Translator& translator, const PairLayout& layout, PairPlan& plan) {
  // The value carries an address as a number. One that was never set is 0, which becomes the null
  // tested below.
  const auto* filter = reinterpret_cast<const CompiledUserFilter*>(translator.GetValue(ZRXV_USER_FILTER));
  const auto flags = static_cast<uint32_t>(translator.GetValue(ZRXV_TRANSLATOR_FLAGS));
  if (!filter || !(flags & kTranslatorFlagUserFilter)) return;
  for (PlannedPair& pair : plan.pairs) {
    // The partner's planned values are judged when there are some, otherwise its record from
    // before.
    const FieldValues* partner = pair.partner.values ? &*pair.partner.values : &pair.partner_before;
    // An empty partner record gives nothing to judge, so its pair stays as planned.
    if (partner->empty() || Evaluator(layout.partner, *partner).Passes(filter->postfix_items)) continue;
    KeepAsBefore(pair);
    pair.conflict.reset();
    pair.conflicting.clear();
  }
}

}  // namespace zrbond::standin
