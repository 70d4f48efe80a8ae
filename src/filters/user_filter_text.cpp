// The two texts of a stored filter: the tuple list (part 1) and the condition text that the compiler reads (part 2).
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "filters/operator_tables.h"
#include "filters/user_filter.h"
#include "filters/user_filter_dates.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

// Flag (1), "000" (3), map code (8), three biases of 2 digits each (6) and "000000" (6) make up
// the 24 bytes. UserFilterTupleText writes them and ReadUserFilterTuple reads them by position, so
// the two must change together.
constexpr size_t kTupleHeadLength = 24;
constexpr size_t kMapCodeAt = 4;
constexpr size_t kMapCodeDigits = 8;
constexpr int kHexBase = 16;
constexpr size_t kBiasesAt = 12;
constexpr int32_t kBiasOffset = 30;  // a bias is stored as hours + 30
constexpr size_t kMaxTypeText = 15;
// The tuple count in front of a group has two digits, so 99 is the largest that keeps the width
// fixed.
constexpr size_t kMaxGroupTuples = 99;
constexpr char kQuote = '\'';
constexpr std::string_view kTextRangeEnd = "\xFF\xFF\xFF";  // the upper bound of a text range takes its prefixes

// "38" gives 8 and "29" gives -1. "00" gives 0 and not -30, so a head whose bias digits are all
// zeros reads as no bias. A character that is no digit counts as 0.
int32_t ReadBias(std::string_view digits) {
  int32_t value = 0;
  for (const char c : digits) value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return value == 0 ? 0 : value - kBiasOffset;
}

// The clamp keeps the result at exactly two characters, on which the fixed positions in the head
// depend. Hours from -29 to 69 survive the way through ReadBias; anything lower is written as "00"
// and comes back as 0.
std::string BiasDigits(int32_t hours) { return StringPrintf("%02d", std::clamp(hours + kBiasOffset, 0, 99)); }

std::string Token(uint8_t kind, std::string_view text) {
  std::string token(1, static_cast<char>(kind));
  token.append(text);
  return token;
}

// No separator follows the last piece, and an empty piece still takes its place between
// separators.
std::string Join(const std::vector<std::string>& pieces) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += kItemSeparator;
    joined += pieces[i];
  }
  return joined;
}

// Four bytes precede the field's text: the comparison kind, then the kinds of field, operator and
// value. The operator kind is a parameter because RangeText writes another one than the tuple
// holds.
std::string ComparisonHead(const UserFilterTuple& tuple, uint8_t operator_kind) {
  std::string head(1, static_cast<char>(kKindComparison));
  head += static_cast<char>(tuple.field.kind);
  head += static_cast<char>(operator_kind);
  head += static_cast<char>(tuple.value.kind);
  return head + tuple.field.text;
}

// The piece of a tuple at `*at`: its kind byte by position, then text up to a separator or the end.
bool ReadPiece(std::string_view text, size_t* at, UserFilterItem* item) {
  if (*at >= text.size()) return false;
  // The kind byte is consumed before the search, so a kind with the same value as the separator
  // does not end the piece.
  item->kind = static_cast<uint8_t>(text[(*at)++]);
  // Without a further separator find gives npos, which min turns into the end of the text. The
  // position is left on the separator, not behind it.
  const size_t end = std::min(text.find(kItemSeparator, *at), text.size());
  item->text = std::string(text.substr(*at, end - *at));
  *at = end;
  return true;
}

// Must run between two ReadPiece calls, or the next piece would take the separator for its kind
// byte.
bool SkipSeparator(std::string_view text, size_t* at) {
  if (*at >= text.size() || text[*at] != kItemSeparator) return false;
  ++*at;
  return true;
}

}  // namespace

std::string Enclosed(std::string_view text, char mark) {
  std::string enclosed;
  enclosed.reserve(text.size() + 2);
  enclosed += mark;
  enclosed.append(text);
  enclosed += mark;
  return enclosed;
}

bool IsFieldReference(std::string_view text) { return !text.empty() && text.front() == '[' && text.back() == ']'; }

// Each bracket is removed on its own, so a text with just one of them loses that one. The second
// emptiness test is needed because "[" alone is already empty by then.
std::string_view StripFieldBrackets(std::string_view text) {
  if (!text.empty() && text.front() == '[') text.remove_prefix(1);
  if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  return text;
}

// Needs at least one character between the quotes: "'a'" becomes "a", while "''" and a single
// quote come back as they are.
std::string_view StripQuotes(std::string_view text) {
  if (text.size() >= 3 && text.front() == kQuote && text.back() == kQuote) return text.substr(1, text.size() - 2);
  return text;
}

// Prefers an occurrence with a quote directly on both sides, so that the word inside a bound does
// not split it: in "'x and y' and 'z'" with " and ", position 2 is passed over and 9 is returned.
// Without such a place the first occurrence counts, which serves unquoted bounds; npos means there
// is none.
size_t FindRangeSplit(std::string_view text, std::string_view and_word, bool* between_quotes) {
  *between_quotes = false;
  // An empty word would be found at every position.
  if (and_word.empty()) return std::string_view::npos;
  for (size_t at = text.find(and_word); at != std::string_view::npos; at = text.find(and_word, at + 1)) {
    const size_t after = at + and_word.size();
    if (at > 0 && text[at - 1] == kQuote && after < text.size() && text[after] == kQuote) {
      *between_quotes = true;
      return at;
    }
  }
  return text.find(and_word);
}

UserFilterTuple CreateUserFilterTuple(uint8_t field_kind, std::string_view field_text, uint8_t operator_kind,
                                      std::string_view operator_text, uint8_t value_kind, std::string_view value_text) {
  UserFilterTuple tuple;
  tuple.field = {field_kind, std::string(field_text)};
  tuple.op = {operator_kind, std::string(operator_text)};
  tuple.value = {value_kind, std::string(value_text)};
  // The zone gives minutes and the tuple keeps hours: 480 becomes 8, which the head stores as
  // "38".
  if (const std::optional<platform::TimeZone> zone = platform::CurrentTimeZone()) {
    tuple.time_zone_bias = zone->bias / 60;
    tuple.standard_bias = zone->standard_bias / 60;
    tuple.daylight_bias = zone->daylight_bias / 60;
  }
  return tuple;
}

// A tuple with map code 0x1f and biases 8, 0 and -1 starts with "0000" or "1000", then "0000001f",
// "383029" and "000000". An over-long piece gives no text at all instead of a shortened one.
std::optional<std::string> UserFilterTupleText(const UserFilterTuple& tuple) {
  if (tuple.field.text.size() > kMaxTupleFieldText || tuple.op.text.size() > kMaxTupleOperatorText ||
      tuple.value.text.size() > kMaxTupleValueText) {
    return std::nullopt;
  }
  std::string text = tuple.flag ? "1" : "0";
  text += "000";
  text += StringPrintf("%08lx", static_cast<unsigned long>(tuple.map_code));
  text += BiasDigits(tuple.time_zone_bias) + BiasDigits(tuple.standard_bias) + BiasDigits(tuple.daylight_bias);
  text += "000000";
  text += Token(tuple.field.kind, tuple.field.text);
  text += kItemSeparator;
  text += Token(tuple.op.kind, tuple.op.text);
  // This operator has no value piece. ReadUserFilterTuple makes the same distinction, and would
  // otherwise look for a separator and a piece that are not there.
  if (tuple.op.kind != kOperatorIs) {
    text += kItemSeparator;
    text += Token(tuple.value.kind, tuple.value.text);
  }
  return text;
}

// `*at` must not lie beyond the end of the text, since the length test subtracts it. After success
// it stands on the separator behind the tuple or at the end; after a failure it may have moved and
// the tuple may be partly filled.
bool ReadUserFilterTuple(std::string_view text, size_t* at, UserFilterTuple* tuple) {
  if (text.size() - *at < kTupleHeadLength + 1) return false;
  const std::string_view head = text.substr(*at, kTupleHeadLength);
  *tuple = {};
  tuple->flag = head[0] == '1';
  // Eight hexadecimal digits, as many of them as stand before anything else; they cannot overflow.
  const std::string_view map_code = head.substr(kMapCodeAt, kMapCodeDigits);
  std::from_chars(map_code.data(), map_code.data() + map_code.size(), tuple->map_code, kHexBase);
  tuple->time_zone_bias = ReadBias(head.substr(kBiasesAt, 2));
  tuple->standard_bias = ReadBias(head.substr(kBiasesAt + 2, 2));
  tuple->daylight_bias = ReadBias(head.substr(kBiasesAt + 4, 2));
  *at += kTupleHeadLength;
  if (!ReadPiece(text, at, &tuple->field) || !SkipSeparator(text, at) || !ReadPiece(text, at, &tuple->op)) return false;
  if (tuple->op.kind == kOperatorIs) {
    // Stands in for the value that the text omits, so that the comparison goes through the Boolean
    // branch of ComparisonText.
    tuple->value = {kKindBoolean, ""};
    return true;
  }
  return SkipSeparator(text, at) && ReadPiece(text, at, &tuple->value);
}

std::string CZRUserFilterObj::LoadString(uint32_t string_id) const {
  if (!module_.is_loaded()) return std::string(EnglishTextOf(string_id));
  return module_.FindString(string_id).value_or("");
}

// Every logic other than kLogicAnd gets the "or" word, the record-based one included, because that
// word joins its groups. A word of more than 15 bytes becomes empty, and the connector then
// consists of its kind byte alone.
std::string CZRUserFilterObj::GetTypeText() const {
  std::string text = LoadString(logic == kLogicAnd ? kStringAnd : kStringOr);
  return text.size() > kMaxTypeText ? std::string() : text;
}

// Minutes outrank days: the first tuple relative to now ends the search, while one relative to
// today is only remembered, as a later tuple may still need minutes. Both the plain tuples and the
// groups are searched, whatever the logic.
int CZRUserFilterObj::GetRelativeDateKind() const {
  int kind = kNoRelativeDates;
  auto visit = [&](const UserFilterTuple& tuple) {
    if (tuple.op.kind == kOperatorMinutesFromNow || tuple.value.kind == kKindNow) return true;
    if (tuple.op.kind == kOperatorDaysFromToday || tuple.value.kind == kKindToday) kind = kRelativeDays;
    return false;
  };
  for (const UserFilterTuple& tuple : tuples) {
    if (visit(tuple)) return kRelativeMinutes;
  }
  for (const auto& group : groups) {
    for (const UserFilterTuple& tuple : group) {
      if (visit(tuple)) return kRelativeMinutes;
    }
  }
  return kind;
}

// `part_too_long` is set only when a finished part exceeds the four length digits; other failures
// leave it false. After false, `expression` may already hold part 1, so its content is not to be
// used.
bool CZRUserFilterObj::BuildExpressionText(std::string* expression, bool* part_too_long) const {
  expression->clear();
  if (part_too_long) *part_too_long = false;
  const bool record_based = logic == kLogicRecordBased;
  // Writes "0000" and no part 2, the stored form of a filter without tuples.
  if (record_based ? groups.empty() : tuples.empty()) return AppendPart("", expression);
  auto tuple_list = [](const std::vector<UserFilterTuple>& list) -> std::optional<std::string> {
    std::vector<std::string> texts;
    for (const UserFilterTuple& tuple : list) {
      std::optional<std::string> text = UserFilterTupleText(tuple);
      if (!text) return std::nullopt;
      texts.push_back(std::move(*text));
    }
    return Join(texts);
  };
  std::string part1;
  if (record_based) {
    std::vector<std::string> texts;
    for (const auto& group : groups) {
      if (group.size() > kMaxGroupTuples) return false;
      std::optional<std::string> text = tuple_list(group);
      if (!text) return false;
      // The count is what tells where a group ends, since groups, tuples and pieces all share one
      // separator. A group of two tuples is "02", the first tuple, a separator and the second.
      texts.push_back(StringPrintf("%02d", static_cast<int>(group.size())) + *text);
    }
    part1 = Join(texts);
  } else {
    std::optional<std::string> text = tuple_list(tuples);
    if (!text) return false;
    part1 = std::move(*text);
  }
  const std::optional<std::string> part2 = ConditionText();
  if (!part2) return false;
  if (AppendPart(part1, expression) && AppendPart(*part2, expression)) return true;
  if (part_too_long) *part_too_long = true;
  return false;
}

// Groups {a, b} and {c} give the tokens ( a AND b ) or ( c ), with the loaded word for "or" but a
// fixed "AND" inside a group. One tuple without a comparison text fails the whole condition.
std::optional<std::string> CZRUserFilterObj::ConditionText() const {
  const std::string connector = Token(logic != kLogicAnd ? kKindOr : kKindAnd, GetTypeText());
  std::vector<std::string> pieces;
  if (logic != kLogicRecordBased) {
    for (const UserFilterTuple& tuple : tuples) {
      if (!pieces.empty()) pieces.push_back(connector);
      std::optional<std::string> text = ComparisonText(tuple);
      if (!text) return std::nullopt;
      pieces.push_back(std::move(*text));
    }
    return Join(pieces);
  }
  for (const auto& group : groups) {
    if (!pieces.empty()) pieces.push_back(connector);
    std::vector<std::string> group_pieces;
    for (const UserFilterTuple& tuple : group) {
      group_pieces.push_back(group_pieces.empty() ? Token(kKindOpenParen, "(") : Token(kKindAnd, "AND"));
      std::optional<std::string> text = ComparisonText(tuple);
      if (!text) return std::nullopt;
      group_pieces.push_back(std::move(*text));
    }
    if (!group_pieces.empty()) group_pieces.push_back(Token(kKindCloseParen, ")"));
    pieces.push_back(Join(group_pieces));
  }
  return Join(pieces);
}

// The operator's text is compared with the strings as loaded now, so a tuple finds its keyword
// only while its text is in that language.
std::optional<std::string_view> CZRUserFilterObj::FindKeyword(const UserFilterTuple& tuple) const {
  for (const KeywordRow& row : KeywordRowsOfFieldKind(tuple.field.kind)) {
    if (LoadString(row.string_id) == tuple.op.text) return row.keyword;
  }
  return std::nullopt;
}

std::optional<std::string> CZRUserFilterObj::ComparisonText(const UserFilterTuple& tuple) const {
  // Comes before the keyword search because a range is written with the fixed keywords GE and LE.
  if (tuple.op.kind == kOperatorRange) return RangeText(tuple);
  const std::optional<std::string_view> keyword = FindKeyword(tuple);
  if (!keyword) return std::nullopt;
  std::string value;
  if (tuple.value.kind == kKindBoolean || tuple.value.kind == kKindBooleanConstant) {
    // For Booleans the operator's text, not the value's, decides between TRUE and FALSE. With any
    // other operator the value stays empty, and nothing follows the keyword.
    if (tuple.op.text == LoadString(kStringTrue))
      value = "TRUE";
    else if (tuple.op.text == LoadString(kStringFalse))
      value = "FALSE";
  } else if (IsFieldReference(tuple.value.text)) {
    // A field reference skips FormatValue, which for a date or time would put it in quotes and
    // remove separator characters from the field's name.
    value = tuple.value.text;
  } else {
    value = FormatValue(tuple.value.kind, tuple.value.text);
  }
  std::string text = ComparisonHead(tuple, tuple.op.kind) + " " + std::string(*keyword);
  if (!value.empty()) text += " " + value;
  return text;
}

// A range becomes two comparisons in parentheses: text bounds 'A' and 'C' give GE 'A' and LE 'C'
// with three 0xFF bytes before its closing quote. A value without the "and" word between its
// bounds gives no text.
std::optional<std::string> CZRUserFilterObj::RangeText(const UserFilterTuple& tuple) const {
  const std::string and_word = Enclosed(LoadString(kStringAnd), ' ');
  bool between_quotes = false;
  const std::string_view value = tuple.value.text;
  const size_t split = FindRangeSplit(value, and_word, &between_quotes);
  if (split == std::string_view::npos) return std::nullopt;
  const std::string_view first = value.substr(0, split);
  const std::string_view second = value.substr(split + and_word.size());
  const std::string lower = FormatValue(tuple.value.kind, first);
  std::string upper;
  if (tuple.value.kind == kKindText) {
    // The quotes come off first so that the added bytes end up inside them.
    upper = std::string(StripQuotes(second));
    upper.append(kTextRangeEnd);
    upper = Enclosed(upper, kQuote);
  } else {
    upper = FormatValue(tuple.value.kind, second);
  }
  // Each half is an ordinary two-sided comparison, so the head carries kOperatorBinary in place of
  // the range kind.
  const std::string head = ComparisonHead(tuple, kOperatorBinary);
  return Join({Token(kKindOpenParen, "("), head + " GE " + lower, Token(kKindAnd, "AND"), head + " LE " + upper,
               Token(kKindCloseParen, ")")});
}

// Dates and times lose their separator and always come out in quotes: with '-', both 2024-03-05
// and '2024-03-05' become '20240305'. The order of the digits is not changed. The loaded or
// English word for today or now becomes the fixed keyword, in any case of letters; other text
// passes unchanged.
std::string CZRUserFilterObj::FormatValue(uint8_t value_kind, std::string_view text) const {
  auto digits_in_quotes = [&](char separator) {
    std::string digits(StripQuotes(text));
    std::erase(digits, separator);
    return Enclosed(digits, kQuote);
  };
  switch (value_kind) {
    case kKindDate:
      return digits_in_quotes(GetUserFilterDateSettings().date_separator);
    case kKindTime:
      return digits_in_quotes(GetUserFilterDateSettings().time_separator);
    case kKindToday:
      return platform::EqualsIgnoreCase(text, LoadString(kStringToday)) || platform::EqualsIgnoreCase(text, "TODAY")
                 ? "TODAY"
                 : std::string(text);
    case kKindNow:
      return platform::EqualsIgnoreCase(text, LoadString(kStringNow)) || platform::EqualsIgnoreCase(text, "NOW")
                 ? "NOW"
                 : std::string(text);
    default:
      return std::string(text);
  }
}

}  // namespace zrbond
