// Stands in for the field-comparison library. Two values differ when their bytes do, with two exceptions: a line of a
// text may end in CR LF or in LF, and a time without seconds equals that time with 0 seconds.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "peers/field_comparison.h"

namespace zrbond::standin {
namespace {

constexpr char kTextType = 'A';
constexpr char kTimeType = 'T';

// Takes the first character off a text that is not empty. CR LF counts as one LF.
char TakeCharacter(std::string_view& text) {
  if (text.starts_with("\r\n")) text.remove_prefix(1);
  const char first = text.front();
  text.remove_prefix(1);
  return first;
}

bool TextsMatch(std::string_view first, std::string_view second) {
  while (!first.empty() && !second.empty()) {
    if (TakeCharacter(first) != TakeCharacter(second)) return false;
  }
  return first.empty() && second.empty();
}

std::string_view WithoutZeroSeconds(std::string_view time) {
  constexpr std::string_view kZeroSeconds = "00";
  if (time.size() == std::string_view("HHMMSS").size() && time.ends_with(kZeroSeconds)) {
    time.remove_suffix(kZeroSeconds.size());
  }
  return time;
}

bool ValuesMatch(char type_letter, std::string_view first, std::string_view second) {
  if (type_letter == kTextType) return TextsMatch(first, second);
  if (type_letter == kTimeType) return WithoutZeroSeconds(first) == WithoutZeroSeconds(second);
  return first == second;
}

}  // namespace

ZRBOND_EXPORT int32_t ZRBOND_STDCALL _TIFFieldValuesDifferEx(const char* /*label*/, const void* first,
                                                             const void* second, uint32_t first_length,
                                                             uint32_t second_length, char type_letter,
                                                             uint32_t /*attribs*/, uint32_t /*attribs_ex*/) {
  return !ValuesMatch(type_letter, {static_cast<const char*>(first), first_length},
                      {static_cast<const char*>(second), second_length});
}
static_assert(std::is_same_v<decltype(_TIFFieldValuesDifferEx), FieldValuesDifferFunction>);

}  // namespace zrbond::standin
