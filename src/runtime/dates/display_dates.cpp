// The date half of runtime/dates/display_dates.h; display_times.cpp has the times.
#include "runtime/dates/display_dates.h"

#include <algorithm>
#include <vector>

#include "platform/bytes.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "runtime/errors/guard.h"
#include "runtime/text/format.h"
#include "runtime/text/numbers.h"

namespace zrbond {
namespace {

constexpr std::string_view kMaskLetters = "DMY";
constexpr size_t kMaxFieldLength = 4;
constexpr size_t kFullYearLength = 4;
constexpr size_t kShortYearLength = 2;

// A run of one of the mask's letters.
struct MaskField {
  char letter;
  size_t length;
};

std::vector<MaskField> FieldsOf(std::string_view mask) {
  std::vector<MaskField> fields;
  for (size_t start = mask.find_first_of(kMaskLetters); start != std::string_view::npos;) {
    const size_t end = std::min(mask.find_first_not_of(mask[start], start), mask.size());
    fields.push_back({mask[start], end - start});
    start = mask.find_first_of(kMaskLetters, end);
  }
  return fields;
}

bool HasAllowedLength(const MaskField& field) {
  return field.letter == 'Y' ? field.length == kShortYearLength || field.length == kFullYearLength : field.length <= 2;
}

bool IsValidMask(std::string_view mask, char separator) {
  std::string letters;
  size_t letter_count = 0;
  for (const MaskField& field : FieldsOf(mask)) {
    if (!HasAllowedLength(field)) return false;
    letters += field.letter;
    letter_count += field.length;
  }
  std::sort(letters.begin(), letters.end());
  constexpr size_t kSeparators = 2;
  return letters == kMaskLetters && mask.size() == letter_count + kSeparators &&
         std::count(mask.begin(), mask.end(), separator) == kSeparators;
}

std::string UpperCase(std::string_view text) { return platform::CodePage::Ansi().UpperCase(text); }

// Removes the text up to the next separator, and that separator.
std::string_view TakeField(std::string_view* text, char separator) {
  const std::string_view field = text->substr(0, text->find(separator));
  text->remove_prefix(std::min(field.size() + 1, text->size()));
  return field;
}

// 0, which is no valid year, for anything but digits.
int32_t ParseYear(std::string_view text) {
  constexpr int32_t kFirstShortYearOf1900s = 80;
  if (!IsAllDigits(text)) return 0;
  const int32_t year = ParseLeadingInt(text);
  if (text.size() == kFullYearLength) return year;
  return year + (year < kFirstShortYearOf1900s ? 2000 : 1900);
}

std::string FormatField(const MaskField& field, const CalendarDate& date) {
  if (field.letter == 'Y') {
    const std::string year = FixedDigits(date.year, kFullYearLength);
    return field.length > kShortYearLength ? year : year.substr(kFullYearLength - kShortYearLength);
  }
  const std::string number = FixedDigits(field.letter == 'D' ? date.day : date.month, 2);
  return field.length != 2 && number.front() == '0' ? number.substr(1) : number;
}

}  // namespace

std::string ReadUserDateTimeSetting(std::string_view name, std::string_view default_text) {
  const std::optional<std::string> text = platform::ReadInternationalSetting(name);
  return text ? platform::CodePage::Ansi().FromUtf8(*text) : std::string(default_text);
}

DateError ReadShortDateFormat(IntlDateTimeSettings* settings, std::string_view mask, char separator) {
  if (mask.empty()) {
    SetFixedText(settings->date_mask, UpperCase(ReadUserDateTimeSetting("sShortDate", "MM/DD/YYYY")));
    settings->date_separator = ReadUserDateTimeSetting("sDate", "/")[0];
    return DateError::kOk;
  }
  const std::string upper_mask = UpperCase(mask);
  if (!IsValidMask(upper_mask, separator)) {
    SetFixedText(settings->date_mask, "");
    return DateError::kInvalidDateTimeSettings;
  }
  SetFixedText(settings->date_mask, upper_mask);
  settings->date_separator = separator;
  return DateError::kOk;
}

DateError ParseDisplayDate(const IntlDateTimeSettings& settings, std::string_view text, CalendarDate* date) {
  CalendarDate parsed;
  for (const MaskField& field : FieldsOf(FixedText(settings.date_mask))) {
    const std::string_view part = TakeField(&text, settings.date_separator);
    if (part.size() > kMaxFieldLength) return DateError::kInvalidDate;
    if (field.letter == 'D') parsed.day = ParseLeadingInt(part);
    if (field.letter == 'M') parsed.month = ParseLeadingInt(part);
    if (field.letter == 'Y') parsed.year = ParseYear(part);
  }
  if (!IsValidDate(parsed)) return DateError::kInvalidDate;
  *date = parsed;
  return DateError::kOk;
}

DateError DisplayDateToDayNumber(const IntlDateTimeSettings& settings, std::string_view text, int32_t* day_number) {
  CalendarDate date;
  RETURN_IF_ERROR(ParseDisplayDate(settings, text, &date));
  return DateToDayNumber(date, day_number);
}

std::string FormatDisplayDate(const IntlDateTimeSettings& settings, const CalendarDate& date) {
  std::string text;
  for (const MaskField& field : FieldsOf(FixedText(settings.date_mask))) {
    if (!text.empty()) text += settings.date_separator;
    text += FormatField(field, date);
  }
  return text;
}

std::string DayNumberToDisplayDate(const IntlDateTimeSettings& settings, int32_t day_number) {
  CalendarDate date;
  return IsFailure(DayNumberToDate(day_number, &date)) ? "" : FormatDisplayDate(settings, date);
}

}  // namespace zrbond
