// Everything that the filters know about their operators, as data: the display names and their string ids, the
// operator codes of a condition with their field groups, value rules and stored kinds, the keyword rows of the stored
// condition text, and the keywords that the translator knows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zrbond/filters.h"

namespace zrbond {

// The display texts that a CResourcer holds, in its order.
enum class DisplayRow : uint8_t {
  kEquals,
  kNotEquals,
  kAfter,
  kBefore,
  kOnOrAfter,
  kOnOrBefore,
  kBetween,
  kStartsWith,
  kContains,
  kNotContains,
  kEmpty,
  kNotEmpty,
  kSizeEquals,
  kSizeNotEquals,
  kTrue,
  kFalse,
  kFromTodayMinus,
  kToTodayPlus,
  kFromNowMinus,
  kToNowPlus,
  kLessOrEqual,
  kGreaterOrEqual,
  kLess,
  kGreater,
  kAnd,
  kOr,
  kToday,
  kNow,
  kExtensionsIn,
  kExtensionsNotIn,
};
inline constexpr size_t kDisplayRowCount = 30;

struct DisplayText {
  uint32_t string_id;
  std::string_view english;
};
// Indexed by DisplayRow.
extern const std::array<DisplayText, kDisplayRowCount> kDisplayTexts;

// The English text of any string id the filters use, also of those that no CResourcer row holds; empty for others.
std::string_view EnglishTextOf(uint32_t string_id);

// What a condition's field type allows. Types without operators have none.
enum class FieldGroup : uint8_t { kNone, kText, kBoolean, kDate, kNumber, kTime, kAttachments };
FieldGroup GroupOfType(std::optional<FieldTypeCode> type);

// The values that an operator takes, and their form.
enum class ValueForm : uint8_t { kNoValues, kTextValue, kDateValue, kTimeValue, kIntegerValue, kExtensionsValue };

// Item kinds of the stored tuples and the condition text.
inline constexpr uint8_t kKindOpenParen = 1;
inline constexpr uint8_t kKindCloseParen = 2;
inline constexpr uint8_t kKindOr = 3;
inline constexpr uint8_t kKindAnd = 4;
inline constexpr uint8_t kKindComparison = 5;
inline constexpr uint8_t kKindDate = 7;
inline constexpr uint8_t kKindDateConstant = 8;
inline constexpr uint8_t kKindToday = 9;
inline constexpr uint8_t kKindTime = 10;
inline constexpr uint8_t kKindTimeConstant = 11;
inline constexpr uint8_t kKindNow = 12;
inline constexpr uint8_t kKindText = 13;
inline constexpr uint8_t kKindBoolean = 14;
inline constexpr uint8_t kKindBooleanConstant = 15;
inline constexpr uint8_t kKindNumber = 16;
inline constexpr uint8_t kKindAttachments = 25;
inline constexpr uint8_t kKindOtherText = 26;
inline constexpr uint8_t kKindNumberConstant = 27;
// Operator kinds.
inline constexpr uint8_t kOperatorBinary = 0x11;
inline constexpr uint8_t kOperatorDaysFromToday = 0x12;
inline constexpr uint8_t kOperatorMinutesFromNow = 0x13;
inline constexpr uint8_t kOperatorPredicate = 0x14;
inline constexpr uint8_t kOperatorArithmetic = 0x15;
inline constexpr uint8_t kOperatorIs = 0x16;
inline constexpr uint8_t kOperatorRange = 0x17;
inline constexpr uint8_t kOperatorRecurrence = 0x18;

struct OperatorDef {
  FieldGroup group;
  DisplayRow name;
  uint8_t value_count;  // 0, 1 or 2
  ValueForm form;
  uint8_t field_kind;
  uint8_t operator_kind;
  uint8_t value_kind;  // for dates and times, that of a fixed day or time
};
inline constexpr uint32_t kOperatorCodeCount = 46;
// Indexed by FilterOperatorCode; null for a code outside the table.
const OperatorDef* FindOperator(uint32_t code);

// The codes that a group allows, in the order IFilterCondition::GetAvailableOperators gives them.
std::span<const uint32_t> OperatorsOfGroup(FieldGroup group);
bool GroupAllows(FieldGroup group, uint32_t code);

// The code that a display text stands for in a group, as stored tuples name their operators. `names` gives the display
// text of each row. None when no row matches, or the matching row has no code for the group.
std::optional<uint32_t> OperatorFromDisplayName(std::string_view text, FieldGroup group,
                                                const std::array<std::string, kDisplayRowCount>& names);

// A row of the stored condition text: an operator, by the string id of its display text, and its keyword.
struct KeywordRow {
  uint32_t string_id;
  std::string_view keyword;
  uint8_t operator_kind;
  uint16_t flags;  // carried for files that were written with them; read by nothing
};
// The rows for a field kind; empty for a kind that has none.
std::span<const KeywordRow> KeywordRowsOfFieldKind(uint8_t field_kind);

// The translator's operator keywords. The index is CIFilterOperator::operator_code.
inline constexpr std::array<std::string_view, 20> kCompiledKeywords = {"EQ",
                                                                       "LE",
                                                                       "GE",
                                                                       "NE",
                                                                       "LT",
                                                                       "GT",
                                                                       "STARTS_WITH",
                                                                       "CONTAINS",
                                                                       "DOES_NOT_CONTAIN",
                                                                       "IS_EMPTY",
                                                                       "IS_NOT_EMPTY",
                                                                       "+",
                                                                       "-",
                                                                       "*",
                                                                       "/",
                                                                       "REPEATS_ON",
                                                                       "EXT_IN_LIST",
                                                                       "EXT_NOT_IN_LIST",
                                                                       "SIZE_BYTES_EQ",
                                                                       "SIZE_BYTES_NE"};
// The code of a keyword for an operator kind, or -1.
int32_t CompiledOperatorCode(uint32_t operator_kind, std::string_view keyword);

// String ids of the stored texts that no operator row covers.
inline constexpr uint32_t kStringAnd = 53032;
inline constexpr uint32_t kStringOr = 53033;
inline constexpr uint32_t kStringToday = 53035;
inline constexpr uint32_t kStringNow = 53036;
inline constexpr uint32_t kStringTrue = 53011;
inline constexpr uint32_t kStringFalse = 53012;

}  // namespace zrbond
