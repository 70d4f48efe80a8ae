/*
 * Keeps one condition, an operator and its values on a shared field record, and translates it
 * between host values and the stored display tuple. The operator has to be set before the values,
 * because it fixes their number and form and setting it clears them. SetValues checks the input
 * with CheckValues, then builds a trial tuple through ToUserFilterTuple to test the length.
 * FromUserFilterTuple goes the other way, finding the operator by its display name and turning
 * formatted dates and times back into plain text.
 */
#include "filters/filter_condition.h"

#include <algorithm>
#include <cstring>

#include "connectors/fields/connector_field.h"
#include "filters/user_filter_dates.h"
#include "platform/text.h"
#include "runtime/dates/dates.h"
#include "runtime/errors/guard.h"

namespace zrbond {
namespace {

constexpr size_t kMaxDisplayText = 256;
constexpr char16_t kForbiddenInValues = u'\x08';  // separates the stored items
constexpr std::u16string_view kTodayWord = u"TODAY";
constexpr std::u16string_view kNowWord = u"NOW";
constexpr std::string_view kDayWordUtf8 = "TODAY";
constexpr std::string_view kTimeWordUtf8 = "NOW";
constexpr char kQuote = '\'';
// Value kinds whose single value is stored without quotes.
constexpr uint8_t kUnquotedKinds[] = {kKindDateConstant, kKindToday, kKindTimeConstant, kKindNow, kKindNumber};

std::string FieldName(const FieldRecord& field) {
  return std::string(field.Name, strnlen(field.Name, sizeof(field.Name)));
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit16(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading white space and one sign may precede the digits: " +12" passes, a lone "+" and "12 " do
// not. Empty text passes too, so callers that need a number must test for it.
bool IsInteger(std::u16string_view text) {
  if (text.empty()) return true;
  size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) ++at;
  const size_t digits = at;
  while (at < text.size() && IsDigit16(text[at])) ++at;
  return at > digits && at == text.size();
}

// The test for empty text is needed because all_of is true on an empty range.
bool AllDigits(std::u16string_view text) { return !text.empty() && std::ranges::all_of(text, IsDigit16); }

// Refuses control characters and ASCII punctuation except the semicolon, 0x3B, which parts the
// items. So "pdf;doc" passes and ".pdf" fails on its dot; spaces, characters beyond ASCII and
// empty text pass.
bool IsExtensionList(std::u16string_view text) {
  return std::ranges::none_of(text, [](char16_t c) {
    const bool control = c >= 0x01 && c <= 0x1F;
    const bool punctuation = (c >= 0x21 && c <= 0x2F) || c == 0x3A || (c >= 0x3C && c <= 0x40) ||
                             (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
    return control || punctuation;
  });
}

std::string_view WithoutEnclosingQuotes(std::string_view text) {
  // Takes off one pair at most. The size test keeps a lone quote from counting as both the opening
  // and the closing one.
  if (text.size() >= 2 && text.front() == kQuote && text.back() == kQuote) return text.substr(1, text.size() - 2);
  return text;
}

std::string_view TrimQuotesAndSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == kQuote || text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == kQuote || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) { return Enclosed(text, kQuote); }

}  // namespace

FieldGroup CFilterConditionImpl::Group() const { return field_ ? GroupOfType(TypeCodeOf(*field_)) : FieldGroup::kNone; }

Result CFilterConditionImpl::Clone(IFilterCondition** copy) {
  return Guarded([&] {
    if (!copy) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    auto clone = std::make_unique<CFilterConditionImpl>(*this);
    *copy = parent() ? parent()->Adopt(std::move(clone)) : clone.release();
    return kOk;
  });
}

// Makes a new field object at each call and, unlike Clone, does not hand it to a parent.
Result CFilterConditionImpl::GetField(IConnectorField** field) {
  return Guarded([&] {
    if (!field) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!field_) return SE_E_INVALID_OBJECT_STATE;
    *field = new CConnectorFieldImpl(*field_);
    return kOk;
  });
}

Result CFilterConditionImpl::GetAvailableOperators(int32_t* count, uint32_t* codes) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  if (!field_) return SE_E_INVALID_OBJECT_STATE;
  const std::span<const uint32_t> allowed = OperatorsOfGroup(Group());
  const auto n = static_cast<int32_t>(allowed.size());
  // Codes are copied only into an array that holds them all. With 5 operators and *count 3 nothing
  // is copied, yet the call succeeds and sets *count to 5, so a caller can ask for the size first.
  if (n > 0 && codes && *count >= n) std::ranges::copy(allowed, codes);
  *count = n;
  return kOk;
}

Result CFilterConditionImpl::SetOperator(uint32_t code) {
  RETURN_IF_FAILED(CheckValid());
  if (!field_) return SE_E_INVALID_OBJECT_STATE;
  const FieldGroup group = Group();
  // A type without operators is accepted silently; operator and values stay as they were.
  if (group == FieldGroup::kNone) return kOk;
  if (!GroupAllows(group, code)) return SE_E_FILTER_CODE_15333;
  operator_ = static_cast<int32_t>(code);
  // Old values may not fit the number or form the new operator wants, so they go even when the
  // same code is set again.
  values_.clear();
  return kOk;
}

Result CFilterConditionImpl::GetOperator(uint32_t* code) {
  if (!code) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *code = static_cast<uint32_t>(operator_);
  return kOk;
}

Result CFilterConditionImpl::SetValues(int32_t count, const Char** values) {
  return Guarded([&] {
    if (count < 0 || (count != 0 && !values)) return SE_E_NULL_POINTER;
    std::vector<std::u16string> given;
    for (int32_t i = 0; i < count; ++i) {
      if (!values[i]) return SE_E_NULL_POINTER;
      given.emplace_back(reinterpret_cast<const char16_t*>(values[i]));
    }
    RETURN_IF_FAILED(CheckValid());
    if (!field_) return SE_E_INVALID_OBJECT_STATE;
    RETURN_IF_FAILED(CheckValues(given));
    // The trial tuple below reads values_, so the new values must be in place before it is built.
    // The old ones are kept aside and put back on failure.
    std::vector<std::string> previous = std::move(values_);
    values_.clear();
    for (const std::u16string& value : given) values_.push_back(platform::Utf16ToUtf8(value));
    ConditionTuple tuple;
    Result result = ToUserFilterTuple(&tuple, /*check_count=*/false);
    // Measures the whole text in UTF-8 bytes, so a long field name leaves less room for values.
    // 256 bytes pass, 257 do not.
    if (Succeeded(result) && tuple.display_text.size() > kMaxDisplayText) result = SE_E_FILTER_TOO_LONG;
    if (Failed(result)) values_ = std::move(previous);
    return result;
  });
}

Result CFilterConditionImpl::CheckValues(const std::vector<std::u16string>& values) const {
  // The sign is tested before the cast, which would turn a negative code into a huge positive one.
  const OperatorDef* def = operator_ < 0 ? nullptr : FindOperator(static_cast<uint32_t>(operator_));
  if (!def) return SE_E_INVALID_OBJECT_STATE;
  if (values.size() > def->value_count) return SE_E_FILTER_TOO_MANY_VALUES;
  if (values.size() < def->value_count) return SE_E_FILTER_TOO_FEW_VALUES;
  // Users may type the word from the language resources as well as the fixed TODAY or NOW.
  const std::u16string day_word = platform::Utf8ToUtf16(resourcer_->Text(DisplayRow::kToday));
  const std::u16string time_word = platform::Utf8ToUtf16(resourcer_->Text(DisplayRow::kNow));
  auto is_day_word = [&](std::u16string_view v) {
    return platform::EqualsIgnoreCase(v, kTodayWord) || platform::EqualsIgnoreCase(v, day_word);
  };
  auto is_time_word = [&](std::u16string_view v) {
    return platform::EqualsIgnoreCase(v, kNowWord) || platform::EqualsIgnoreCase(v, time_word);
  };
  auto has_form = [&](std::u16string_view v) {
    // Refused in every form, since the character would cut the stored item in two.
    if (v.find(kForbiddenInValues) != std::u16string_view::npos) return false;
    switch (def->form) {
      case ValueForm::kTextValue:
        return !v.empty();
      case ValueForm::kIntegerValue:
        return IsInteger(v);
      case ValueForm::kExtensionsValue:
        return IsExtensionList(v);
      case ValueForm::kDateValue: {
        if (is_day_word(v)) return true;
        const std::string text = platform::Utf16ToUtf8(v);
        // Length and digits are tested first, so the date functions see eight digits, and the year
        // is split off only from a valid date.
        return v.size() == 8 && AllDigits(v) && IsValidDateText(text) && SplitDateText(text).year <= kLastYear;
      }
      case ValueForm::kTimeValue:
        if (is_time_word(v)) return true;
        return (v.size() == 4 || v.size() == 6) && AllDigits(v) && IsValidTimeText(platform::Utf16ToUtf8(v));
      default:
        return true;
    }
  };
  for (const std::u16string& value : values) {
    if (!has_form(value)) return SE_E_FILTER_BAD_VALUE;
  }
  if (values.size() < 2) return kOk;

  const std::u16string& first = values[0];
  const std::u16string& second = values[1];
  bool in_order = true;
  if (def->form == ValueForm::kDateValue) {
    // A day word counts as the current day during this check. The word itself is stored, and
    // ToUserFilterTuple does not test the order again.
    auto day = [&](const std::u16string& v) {
      return is_day_word(v) ? GetTodayDayNumber() : DateTextToDayNumber(platform::Utf16ToUtf8(v));
    };
    in_order = day(first) <= day(second);
  } else if (def->form == ValueForm::kTimeValue) {
    auto seconds = [&](const std::u16string& v) {
      return is_time_word(v) ? GetNowSeconds() : TimeTextToSeconds(platform::Utf16ToUtf8(v));
    };
    in_order = seconds(first) <= seconds(second);
  } else {
    in_order = first <= second;
  }
  if (!in_order) return SE_E_FILTER_BAD_VALUE;

  // The stored range must divide where the first value ends, or it reads back as other values.
  const std::string and_word = Enclosed(resourcer_->Text(DisplayRow::kAnd), ' ');
  const std::string first_utf8 = platform::Utf16ToUtf8(first);
  // Must be put together just as ToUserFilterTuple writes a range, or the test says nothing about
  // the stored text.
  std::string joined = Quoted(first_utf8);
  joined.append(and_word);
  joined.append(Quoted(platform::Utf16ToUtf8(second)));
  bool between_quotes = false;
  // The split belongs right after the quoted first value. With " AND " as the word, values a and b
  // give 'a' AND 'b' and a split at 3, which is 1 + 2 quotes. A first value that itself contains '
  // AND ' could split earlier and is then refused.
  if (FindRangeSplit(joined, and_word, &between_quotes) != first_utf8.size() + 2) return SE_E_FILTER_BAD_VALUE;
  return kOk;
}

Result CFilterConditionImpl::ToUserFilterTuple(ConditionTuple* tuple, bool check_count) const {
  *tuple = {};
  if (!field_) return SE_E_INVALID_OBJECT_STATE;
  const OperatorDef* def = operator_ < 0 ? nullptr : FindOperator(static_cast<uint32_t>(operator_));
  if (!def) return SE_E_INVALID_OBJECT_STATE;
  // Worked on as a copy, because dates and times are replaced by their display form while values_
  // keeps the plain text.
  std::vector<std::string> values = values_;
  std::string field_text = "[";
  field_text.append(FieldName(*field_));
  field_text += ']';
  tuple->field = {def->field_kind, std::move(field_text)};
  tuple->op = {def->operator_kind, resourcer_->Text(def->name)};
  uint8_t value_kind = def->value_kind;
  const bool range = def->value_count == 2;
  auto is_day_word = [&](std::string_view v) {
    return platform::EqualsIgnoreCase(v, kDayWordUtf8) ||
           platform::EqualsIgnoreCase(v, resourcer_->Text(DisplayRow::kToday));
  };
  auto is_time_word = [&](std::string_view v) {
    return platform::EqualsIgnoreCase(v, kTimeWordUtf8) ||
           platform::EqualsIgnoreCase(v, resourcer_->Text(DisplayRow::kNow));
  };
  if (def->form == ValueForm::kDateValue) {
    // Just a single value takes the kind of the word; a range keeps the operator's kind even if
    // one end is TODAY.
    if (!range && !values.empty() && is_day_word(values[0])) value_kind = kKindToday;
    for (std::string& value : values) {
      if (!is_day_word(value)) value = FormatUserFilterDate(DateTextToDayNumber(value));
    }
  } else if (def->form == ValueForm::kTimeValue) {
    if (!range && !values.empty() && is_time_word(values[0])) value_kind = kKindNow;
    for (std::string& value : values) {
      if (!is_time_word(value)) value = FormatUserFilterTime(TimeTextToSeconds(value));
    }
  }
  tuple->value.kind = value_kind;
  // SetValues skips this test because CheckValues has matched the count already. A filter being
  // stored needs it: a new condition has an operator but may have no values yet.
  if (check_count && def->value_count > 0 && values.size() != def->value_count) return SE_E_FILTER_CODE_15331;

  tuple->display_text = tuple->field.text + " " + tuple->op.text;
  if (def->value_count == 0) return kOk;
  if (values.size() >= 2) {
    tuple->value.text = Quoted(values[0]);
    tuple->value.text.append(Enclosed(resourcer_->Text(DisplayRow::kAnd), ' '));
    tuple->value.text.append(Quoted(values[1]));
  } else if (values.size() == 1) {
    // Judged by the final kind, so a date replaced by TODAY is looked up as kKindToday.
    const bool unquoted = std::ranges::count(kUnquotedKinds, value_kind) > 0;
    tuple->value.text = unquoted ? values[0] : Quoted(values[0]);
  }
  tuple->display_text += " " + tuple->value.text;
  return kOk;
}

// Undoes the formatting of ToUserFilterTuple for one value. When *result reports a failure, the
// returned text is meaningless and must be dropped.
std::string CFilterConditionImpl::ValueFromTuple(std::string_view text, ValueForm form, Result* result) const {
  *result = kOk;
  if (form == ValueForm::kDateValue) {
    if (platform::EqualsIgnoreCase(text, kDayWordUtf8) ||
        platform::EqualsIgnoreCase(text, resourcer_->Text(DisplayRow::kToday))) {
      // The fixed word and the resource word both load as the resource word, so the text can
      // differ from what the host once set.
      return resourcer_->Text(DisplayRow::kToday);
    }
    int32_t day = 0;
    if (IsFailure(DisplayDateToDayNumber(GetUserFilterDateSettings(), text, &day))) *result = SE_E_INVALID_OBJECT_STATE;
    return FormatDayNumberText(day);
  }
  if (form == ValueForm::kTimeValue) {
    if (platform::EqualsIgnoreCase(text, kTimeWordUtf8) ||
        platform::EqualsIgnoreCase(text, resourcer_->Text(DisplayRow::kNow))) {
      return resourcer_->Text(DisplayRow::kNow);
    }
    int32_t seconds = 0;
    if (IsFailure(DisplayTimeToSeconds(GetUserFilterDateSettings(), text, &seconds)))
      *result = SE_E_INVALID_OBJECT_STATE;
    return FormatSecondsText(seconds);
  }
  return std::string(text);
}

// Operator and values are assigned at the very end, so a tuple that fails leaves the condition
// unchanged. CheckValues is not run on stored values. For an operator without values the tuple's
// value text is ignored.
Result CFilterConditionImpl::FromUserFilterTuple(const UserFilterTuple& tuple) {
  const std::optional<uint32_t> code = OperatorFromDisplayName(tuple.op.text, Group(), resourcer_->Texts());
  if (!code) return SE_E_INVALID_OBJECT_STATE;
  const OperatorDef& def = *FindOperator(*code);
  std::vector<std::string> values;
  Result result = kOk;
  if (def.value_count == 1) {
    // An empty value was stored as two quotes.
    const std::string_view text = tuple.value.text == "''" ? std::string_view() : StripQuotes(tuple.value.text);
    values.push_back(ValueFromTuple(text, def.form, &result));
  } else if (def.value_count == 2) {
    const std::string and_word = Enclosed(resourcer_->Text(DisplayRow::kAnd), ' ');
    const std::string_view text = tuple.value.text;
    bool between_quotes = false;
    const size_t split = FindRangeSplit(text, and_word, &between_quotes);
    if (split == std::string_view::npos) return SE_E_INVALID_OBJECT_STATE;
    // For 'a' AND 'b' with the five-character word " AND " the split is 3, so the halves are the
    // text before 3 and the text from 8 on.
    for (std::string_view half : {text.substr(0, split), text.substr(split + and_word.size())}) {
      // If the split lies between quotes, one enclosing pair is removed, so a value o' stored as
      // 'o'' comes back intact. Otherwise outer quotes and spaces are stripped completely.
      half = between_quotes ? WithoutEnclosingQuotes(half) : TrimQuotesAndSpaces(half);
      if (half.empty()) return SE_E_INVALID_OBJECT_STATE;
      values.push_back(ValueFromTuple(half, def.form, &result));
      // Checked inside the loop because ValueFromTuple resets the result at each call; a good
      // second half would hide a bad first one.
      RETURN_IF_FAILED(result);
    }
  }
  RETURN_IF_FAILED(result);
  operator_ = static_cast<int32_t>(*code);
  values_ = std::move(values);
  return kOk;
}

Result CFilterConditionImpl::GetValueCount(uint32_t* count) {
  if (!count) return SE_E_NULL_POINTER;
  RETURN_IF_FAILED(CheckValid());
  *count = static_cast<uint32_t>(values_.size());
  return kOk;
}

// Returns the value as kept, so a date comes out as its plain digits or word, not in display form.
Result CFilterConditionImpl::GetValue(int32_t index, Char* buffer, int32_t* size) {
  return Guarded([&] {
    if (!buffer || !size || *size < 0) return SE_E_NULL_POINTER;
    RETURN_IF_FAILED(CheckValid());
    if (!InRange(index, values_)) return SE_E_INDEX_OUT_OF_RANGE;
    return CopyNameOut(values_[index], buffer, size);
  });
}

// Compares the records byte by byte, not just by name, and the values in order. Without a field on
// either side the answer is false, even for a condition compared with itself.
bool CFilterConditionImpl::IsEqual(const CFilterConditionImpl* other) const {
  if (!other || !field_ || !other->field_) return false;
  return std::memcmp(field_.get(), other->field_.get(), sizeof(FieldRecord)) == 0 && operator_ == other->operator_ &&
         values_ == other->values_;
}

}  // namespace zrbond
