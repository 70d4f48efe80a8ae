/*
 * Holds the operator tables and the lookups over them. Three numberings meet here: operator codes
 * index kOperators, display rows index kDisplayTexts and compiled codes index kCompiledKeywords,
 * so the order of rows is part of the data. A field type leads to a group, the group to its
 * allowed codes and a code to its definition, while stored display texts come back to codes
 * through kNameToCode. The tables are constant, so the pointers, spans and views handed out stay
 * valid.
 */
#include "filters/operator_tables.h"

#include <algorithm>

#include "platform/text.h"

namespace zrbond {
namespace {

using enum DisplayRow;
using enum FieldGroup;
using enum ValueForm;

constexpr size_t Row(DisplayRow row) { return static_cast<size_t>(row); }

// Ids that the filter store asks for besides the CResourcer rows: equality of dates, times and numbers.
constexpr DisplayText kStoreOnlyTexts[] = {
    {53013, "equals"},         {53014, "does not equal"}, {53022, "equals"},
    {53023, "does not equal"}, {53026, "equals"},         {53029, "does not equal"},
};

// A row's place is its operator code. A row put in the middle would renumber those behind it and
// break kNameToCode and the group lists, which name codes by number. Codes 30 to 39 share the
// attachments field kind but differ in value kind: emptiness and extensions go with text,
// comparisons with an integer go with number. Text codes 40 to 45 take an integer in the same way.
constexpr OperatorDef kOperators[kOperatorCodeCount] = {
    {kText, kStartsWith, 1, kTextValue, kKindText, kOperatorPredicate, kKindText},                        // 0
    {kText, kContains, 1, kTextValue, kKindText, kOperatorPredicate, kKindText},                          // 1
    {kText, kNotContains, 1, kTextValue, kKindText, kOperatorPredicate, kKindText},                       // 2
    {kText, kEquals, 1, kTextValue, kKindText, kOperatorBinary, kKindText},                               // 3
    {kText, kNotEquals, 1, kTextValue, kKindText, kOperatorBinary, kKindText},                            // 4
    {kText, kEmpty, 0, kNoValues, kKindText, kOperatorPredicate, kKindText},                              // 5
    {kText, kNotEmpty, 0, kNoValues, kKindText, kOperatorPredicate, kKindText},                           // 6
    {kText, kBetween, 2, kTextValue, kKindText, kOperatorRange, kKindText},                               // 7
    {kDate, kEquals, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                               // 8
    {kDate, kNotEquals, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                            // 9
    {kDate, kAfter, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                                // 10
    {kDate, kBefore, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                               // 11
    {kDate, kOnOrAfter, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                            // 12
    {kDate, kOnOrBefore, 1, kDateValue, kKindDate, kOperatorBinary, kKindDate},                           // 13
    {kDate, kBetween, 2, kDateValue, kKindDate, kOperatorRange, kKindDate},                               // 14
    {kTime, kEquals, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                               // 15
    {kTime, kNotEquals, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                            // 16
    {kTime, kAfter, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                                // 17
    {kTime, kBefore, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                               // 18
    {kTime, kOnOrAfter, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                            // 19
    {kTime, kOnOrBefore, 1, kTimeValue, kKindTime, kOperatorBinary, kKindTime},                           // 20
    {kTime, kBetween, 2, kTimeValue, kKindTime, kOperatorRange, kKindTime},                               // 21
    {kNumber, kEquals, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},                      // 22
    {kNumber, kNotEquals, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},                   // 23
    {kNumber, kLess, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},                        // 24
    {kNumber, kGreater, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},                     // 25
    {kNumber, kLessOrEqual, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},                 // 26
    {kNumber, kGreaterOrEqual, 1, kIntegerValue, kKindNumber, kOperatorBinary, kKindNumber},              // 27
    {kBoolean, kTrue, 0, kNoValues, kKindBoolean, kOperatorIs, kKindBoolean},                             // 28
    {kBoolean, kFalse, 0, kNoValues, kKindBoolean, kOperatorIs, kKindBoolean},                            // 29
    {kAttachments, kNotEmpty, 0, kNoValues, kKindAttachments, kOperatorPredicate, kKindText},             // 30
    {kAttachments, kEmpty, 0, kNoValues, kKindAttachments, kOperatorPredicate, kKindText},                // 31
    {kAttachments, kExtensionsIn, 1, kExtensionsValue, kKindAttachments, kOperatorBinary, kKindText},     // 32
    {kAttachments, kExtensionsNotIn, 1, kExtensionsValue, kKindAttachments, kOperatorBinary, kKindText},  // 33
    {kAttachments, kEquals, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},            // 34
    {kAttachments, kNotEquals, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},         // 35
    {kAttachments, kLess, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},              // 36
    {kAttachments, kGreater, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},           // 37
    {kAttachments, kLessOrEqual, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},       // 38
    {kAttachments, kGreaterOrEqual, 1, kIntegerValue, kKindAttachments, kOperatorBinary, kKindNumber},    // 39
    {kText, kSizeEquals, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                      // 40
    {kText, kSizeNotEquals, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                   // 41
    {kText, kLess, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                            // 42
    {kText, kGreater, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                         // 43
    {kText, kLessOrEqual, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                     // 44
    {kText, kGreaterOrEqual, 1, kIntegerValue, kKindText, kOperatorBinary, kKindNumber},                  // 45
};

constexpr uint32_t kTextOperators[] = {0, 1, 2, 3, 4, 5, 6, 7, 40, 41, 42, 43, 44, 45};
constexpr uint32_t kBooleanOperators[] = {28, 29};
constexpr uint32_t kDateOperators[] = {8, 9, 10, 11, 12, 13, 14};
constexpr uint32_t kTimeOperators[] = {15, 16, 17, 18, 19, 20, 21};
constexpr uint32_t kNumberOperators[] = {22, 23, 24, 25, 26, 27};
// The emptiness codes run the other way round than for text: 30 is "not empty" and 31 "empty",
// while text has 5 for "empty" and 6 for "not empty".
constexpr uint32_t kAttachmentOperators[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// How a stored operator's display text is read back, in the order of the search. A row that names one code for all
// groups leaves the check against the group to the caller.
constexpr int8_t kNoCode = -1;
struct NameToCode {
  DisplayRow name;
  int8_t any;  // the code whatever the group, or kNoCode
  // Number stands before time here, while the operator codes have time (15 to 21) before number
  // (22 to 27).
  int8_t text, date, number, time, attachments;
};
// The first row whose display text matches decides, even when it has no code for the group, so the
// order matters only where two display texts are the same. The row of kLess gives 42 for text, 24
// for number and 36 for attachments.
constexpr NameToCode kNameToCode[] = {
    {kStartsWith, 0, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kContains, 1, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kNotContains, 2, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kEmpty, kNoCode, 5, kNoCode, kNoCode, kNoCode, 31},
    {kNotEmpty, kNoCode, 6, kNoCode, kNoCode, kNoCode, 30},
    {kSizeEquals, 40, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kSizeNotEquals, 41, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kTrue, 28, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kFalse, 29, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kLessOrEqual, kNoCode, 44, kNoCode, 26, kNoCode, 38},
    {kGreaterOrEqual, kNoCode, 45, kNoCode, 27, kNoCode, 39},
    {kLess, kNoCode, 42, kNoCode, 24, kNoCode, 36},
    {kGreater, kNoCode, 43, kNoCode, 25, kNoCode, 37},
    {kEquals, kNoCode, 3, 8, 22, 15, 34},
    {kNotEquals, kNoCode, 4, 9, 23, 16, 35},
    {kAfter, kNoCode, kNoCode, 10, kNoCode, 17, kNoCode},
    {kBefore, kNoCode, kNoCode, 11, kNoCode, 18, kNoCode},
    {kOnOrAfter, kNoCode, kNoCode, 12, kNoCode, 19, kNoCode},
    {kOnOrBefore, kNoCode, kNoCode, 13, kNoCode, 20, kNoCode},
    {kBetween, kNoCode, 7, 14, kNoCode, 21, kNoCode},
    {kExtensionsIn, 32, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
    {kExtensionsNotIn, 33, kNoCode, kNoCode, kNoCode, kNoCode, kNoCode},
};

int8_t CodeForGroup(const NameToCode& entry, FieldGroup group) {
  // Returned even for a group that cannot use it: kStartsWith gives 0 for a date too, and
  // OperatorFromDisplayName then refuses it with GroupAllows.
  if (entry.any != kNoCode) return entry.any;
  switch (group) {
    case kText:
      return entry.text;
    case kDate:
      return entry.date;
    case kNumber:
      return entry.number;
    case kTime:
      return entry.time;
    case kAttachments:
      return entry.attachments;
    // Booleans have no column, so their two names have to carry their codes in `any`.
    default:
      return kNoCode;
  }
}

// Equality has string ids of its own for dates, and others for times, text and numbers, though the
// English words are the same. The ordering and range rows share their ids with the time rows. The
// keyword of the range row is not in kCompiledKeywords, so CompiledOperatorCode gives -1 for it.
constexpr KeywordRow kDateKeywords[] = {
    {53013, "EQ", kOperatorBinary, 0x310}, {53014, "NE", kOperatorBinary, 0x310}, {53015, "GT", kOperatorBinary, 0x110},
    {53016, "LT", kOperatorBinary, 0x110}, {53017, "GE", kOperatorBinary, 0x110}, {53018, "LE", kOperatorBinary, 0x110},
    {53019, "????", kOperatorRange, 0x20},
};
constexpr KeywordRow kTimeKeywords[] = {
    {53022, "EQ", kOperatorBinary, 0x340}, {53023, "NE", kOperatorBinary, 0x340}, {53015, "GT", kOperatorBinary, 0x140},
    {53016, "LT", kOperatorBinary, 0x140}, {53017, "GE", kOperatorBinary, 0x140}, {53018, "LE", kOperatorBinary, 0x140},
    {53019, "????", kOperatorRange, 0x80},
};
// The last six rows compare with an integer. Their equality rows need keywords of their own, since
// "EQ" and "NE" already compare the text itself; the four ordering rows have the ids and keywords
// of the number rows.
constexpr KeywordRow kTextKeywords[] = {
    {53004, "STARTS_WITH", kOperatorPredicate, 0x2},
    {53005, "CONTAINS", kOperatorPredicate, 0x2},
    {53006, "DOES_NOT_CONTAIN", kOperatorPredicate, 0x2},
    {53007, "EQ", kOperatorBinary, 0x202},
    {53008, "NE", kOperatorBinary, 0x202},
    {53009, "IS_EMPTY", kOperatorPredicate, 0x1},
    {53010, "IS_NOT_EMPTY", kOperatorPredicate, 0x1},
    {53019, "????", kOperatorRange, 0x4},
    {53041, "SIZE_BYTES_EQ", kOperatorBinary, 0x8},
    {53042, "SIZE_BYTES_NE", kOperatorBinary, 0x8},
    {53027, "LE", kOperatorBinary, 0x8},
    {53028, "GE", kOperatorBinary, 0x8},
    {53030, "LT", kOperatorBinary, 0x8},
    {53031, "GT", kOperatorBinary, 0x8},
};
constexpr KeywordRow kAttachmentKeywords[] = {
    {53009, "IS_EMPTY", kOperatorPredicate, 0x1}, {53010, "IS_NOT_EMPTY", kOperatorPredicate, 0x1},
    {53026, "EQ", kOperatorBinary, 0x8},          {53027, "LE", kOperatorBinary, 0x8},
    {53028, "GE", kOperatorBinary, 0x8},          {53029, "NE", kOperatorBinary, 0x8},
    {53030, "LT", kOperatorBinary, 0x8},          {53031, "GT", kOperatorBinary, 0x8},
    {53039, "EXT_IN_LIST", kOperatorBinary, 0x2}, {53040, "EXT_NOT_IN_LIST", kOperatorBinary, 0x2},
};
// The keyword cannot tell true from false, as both rows have "IS"; the string id does, 53011 for
// true and 53012 for false.
constexpr KeywordRow kBooleanKeywords[] = {{53011, "IS", kOperatorIs, 0x1}, {53012, "IS", kOperatorIs, 0x1}};
constexpr KeywordRow kNumberKeywords[] = {
    {53026, "EQ", kOperatorBinary, 0x8}, {53027, "LE", kOperatorBinary, 0x8}, {53028, "GE", kOperatorBinary, 0x8},
    {53029, "NE", kOperatorBinary, 0x8}, {53030, "LT", kOperatorBinary, 0x8}, {53031, "GT", kOperatorBinary, 0x8},
};

struct KeywordRange {
  uint8_t first_index;
  // The first index behind the range, so {0, 0} is empty and fills an unused place.
  uint8_t end_index;
};
// Where each operator kind looks for its keyword, in order.
struct KeywordSearch {
  uint32_t operator_kind;
  KeywordRange ranges[3];
};
// The bounds count in kCompiledKeywords: 0 to 5 are the comparisons, 6 to 10 the predicates, 11 to
// 14 the arithmetic signs, 16 and 17 the extension lists, 18 and 19 the sizes. Moving a keyword
// there means changing them here. Kinds without a row, such as kOperatorIs and kOperatorRange, get
// no code.
constexpr KeywordSearch kKeywordSearches[] = {
    {kOperatorBinary, {{0, 6}, {16, 18}, {18, 20}}},         {kOperatorDaysFromToday, {{0, 6}, {16, 18}, {18, 20}}},
    {kOperatorMinutesFromNow, {{0, 6}, {16, 18}, {18, 20}}}, {kOperatorPredicate, {{6, 11}, {0, 0}, {0, 0}}},
    {kOperatorArithmetic, {{11, 20}, {0, 0}, {0, 0}}},
};
// The index of "REPEATS_ON" in kCompiledKeywords, which has to move along with that entry.
constexpr int32_t kRecurrenceKeyword = 15;

}  // namespace

// Rows must follow DisplayRow and not the string ids: kAfter is 2, so the third row has to be
// "after". CResourcer uses the same positions for its texts, and two swapped rows would still
// compile but give each operator the other's words.
const std::array<DisplayText, kDisplayRowCount> kDisplayTexts = {{
    {53007, "equals"},
    {53008, "does not equal"},
    {53015, "after"},
    {53016, "before"},
    {53017, "on or after"},
    {53018, "on or before"},
    {53019, "is between"},
    {53004, "starts with"},
    {53005, "contains"},
    {53006, "does not contain"},
    {53009, "is empty"},
    {53010, "is not empty"},
    {53041, "size (bytes) equals"},
    {53042, "size (bytes) does not equal"},
    {53011, "is true"},
    {53012, "is false"},
    {53020, "from today minus ? days"},
    {53021, "to today plus ? days"},
    {53024, "from now minus ? minutes"},
    {53025, "to now plus ? minutes"},
    {53027, "less than or equal"},
    {53028, "greater than or equal"},
    {53030, "less than"},
    {53031, "greater than"},
    {53032, "AND"},
    {53033, "OR"},
    {53035, "today"},
    {53036, "now"},
    {53039, "extension(s) in list"},
    {53040, "extension(s) not in list"},
}};

// The second table is needed because equality of dates, times and numbers has no display row:
// 53007 is found in the first, 53026 in the second. No id stands in both.
std::string_view EnglishTextOf(uint32_t string_id) {
  for (const DisplayText& text : kDisplayTexts) {
    if (text.string_id == string_id) return text.english;
  }
  for (const DisplayText& text : kStoreOnlyTexts) {
    if (text.string_id == string_id) return text.english;
  }
  return {};
}

// A field without a type, or with one not listed, gets kNone, for which OperatorsOfGroup is empty,
// so no operator is allowed on it.
FieldGroup GroupOfType(std::optional<FieldTypeCode> type) {
  if (!type) return kNone;
  switch (*type) {
    case kFieldTypeText:
    case kFieldTypeMultiLineText:
    case kFieldTypeSpecialText:
    case kFieldTypePhone:
    case kFieldTypeRecipients:
    case kFieldTypeAttendees:
      return kText;
    case kFieldTypeBoolean:
      return kBoolean;
    case kFieldTypeDate:
      return kDate;
    case kFieldTypeNumber:
      return kNumber;
    case kFieldTypeTime:
      return kTime;
    case kFieldTypeAttachments:
      return kAttachments;
    default:
      return kNone;
  }
}

// `code` is unsigned, so one comparison covers both ends: 45 gives the last row, while 46 and a
// converted -1 give null.
const OperatorDef* FindOperator(uint32_t code) { return code < kOperatorCodeCount ? &kOperators[code] : nullptr; }

std::span<const uint32_t> OperatorsOfGroup(FieldGroup group) {
  switch (group) {
    case kText:
      return kTextOperators;
    case kBoolean:
      return kBooleanOperators;
    case kDate:
      return kDateOperators;
    case kTime:
      return kTimeOperators;
    case kNumber:
      return kNumberOperators;
    case kAttachments:
      return kAttachmentOperators;
    default:
      return {};
  }
}

// The group's list decides, not the `group` member of kOperators, so a new code has to be entered
// in both.
bool GroupAllows(FieldGroup group, uint32_t code) { return std::ranges::count(OperatorsOfGroup(group), code) > 0; }

// With English names, "Less than" for kNumber matches the row of kLess and gives 24; for kDate the
// same row has no code and the result is none. `names` has to be in the language in which the text
// was stored.
std::optional<uint32_t> OperatorFromDisplayName(std::string_view text, FieldGroup group,
                                                const std::array<std::string, kDisplayRowCount>& names) {
  for (const NameToCode& entry : kNameToCode) {
    if (!platform::EqualsIgnoreCase(text, names[Row(entry.name)])) continue;
    const int8_t code = CodeForGroup(entry, group);
    // The codes under `any` need the group check: without it "is true" would give 28 for a text
    // field.
    if (code == kNoCode || !GroupAllows(group, static_cast<uint32_t>(code))) return std::nullopt;
    return static_cast<uint32_t>(code);
  }
  return std::nullopt;
}

// The numbers are the kKind constants: 7 to 9 are a date field, a fixed date and today, 10 to 12
// the same for time, and 13 and 26 the two text kinds. The number constant, 27, gets no rows,
// unlike the date, time and boolean constants.
std::span<const KeywordRow> KeywordRowsOfFieldKind(uint8_t field_kind) {
  switch (field_kind) {
    case 7:
    case 8:
    case 9:
      return kDateKeywords;
    case 10:
    case 11:
    case 12:
      return kTimeKeywords;
    case 13:
    case 26:
      return kTextKeywords;
    case 25:
      return kAttachmentKeywords;
    case 14:
    case 15:
      return kBooleanKeywords;
    case 16:
      return kNumberKeywords;
    default:
      return {};
  }
}

// "SIZE_BYTES_NE" under kOperatorBinary is not among 0 to 5 or 16 to 17 and matches at 19. Under
// kOperatorPredicate the same word gives -1, as a keyword counts only in the ranges of its kind.
// Upper and lower case must match.
int32_t CompiledOperatorCode(uint32_t operator_kind, std::string_view keyword) {
  // Recurrence has a single code, so the keyword is not looked at.
  if (operator_kind == kOperatorRecurrence) return kRecurrenceKeyword;
  for (const KeywordSearch& search : kKeywordSearches) {
    if (search.operator_kind != operator_kind) continue;
    for (const KeywordRange& range : search.ranges) {
      for (uint8_t index = range.first_index; index < range.end_index; ++index) {
        if (kCompiledKeywords[index] == keyword) return index;
      }
    }
  }
  return -1;
}

}  // namespace zrbond
