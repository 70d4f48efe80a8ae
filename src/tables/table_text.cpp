/*
 * Converts the fixed-size texts of systems and field lists between the thread's code page and
 * UTF-8, in place. The two ZRTB converters each handle one field, and the ConvertTexts overloads
 * run either of them over a record's fields. A result is built in a string of its own before the
 * field is overwritten.
 */
#include "tables/table_text.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "tables/table_errors.h"

namespace zrbond {
namespace {

// The forced NUL ends the length search inside the field. The view points into the field, which
// must not be empty.
std::string_view TerminatedText(std::span<char> field) {
  field.back() = '\0';
  return field.data();
}

// Zeroes what is left of the old text, so that a record's padding stays zero.
void ReplaceText(std::span<char> field, std::string_view old_text, std::string_view new_text) {
  // Both lengths must be below the field's size. Replacing 9 bytes with 4 zeroes 10, then copies
  // 4.
  std::fill_n(field.begin(), std::max(old_text.size(), new_text.size()) + 1, '\0');
  std::ranges::copy(new_text, field.begin());
}

// Converts every field, and keeps the first error in `error`.
void ConvertFields(TextConversion convert, std::initializer_list<std::span<char>> fields, TableError* error) {
  for (const std::span<char> field : fields) {
    const TableError result = convert(field);
    if (*error == kTableOk) *error = result;
  }
}

}  // namespace

TableError ZRTBAnsiToUtf8InPlace(std::span<char> field) {
  if (field.empty()) return kTableBadText;
  const std::string_view ansi = TerminatedText(field);
  const std::string utf8 = platform::CodePage::OfThread().ToUtf8(ansi);
  ReplaceText(field, ansi, CutUtf8(utf8, field.size() - 1));
  return kTableOk;
}

TableError ZRTBUtf8ToAnsiInPlace(std::span<char> field) {
  if (field.empty()) return kTableBadText;
  const std::string_view utf8 = TerminatedText(field);
  const std::string ansi = platform::CodePage::OfThread().FromUtf8(utf8);
  // Equal length is refused too, as the NUL needs a byte: 64 bytes hold at most 63 of text.
  if (ansi.size() >= field.size()) return kTableBadText;
  ReplaceText(field, utf8, ansi);
  return kTableOk;
}

// Conversion goes on after an error, so a failed system may be partly converted.
TableError ConvertTexts(TextConversion convert, System* system) {
  TableError error = kTableOk;
  ConvertFields(convert, {system->head.SysName, system->head.XlateName}, &error);
  for (SectionRecord& section : system->sections) {
    ConvertFields(convert, {section.extra_text1, section.Name, section.Code, section.extra_text2}, &error);
  }
  return error;
}

TableError ConvertTexts(TextConversion convert, FieldList* list) {
  TableError ignored = kTableOk;
  for (FieldRecord& field : list->fields) {
    ConvertFields(convert, {field.Name, field.Label, field.Prefix, field.TypeDescription}, &ignored);
  }
  return convert(std::span(list->head.NAME));
}

}  // namespace zrbond
