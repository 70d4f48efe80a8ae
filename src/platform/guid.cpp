#include "platform/guid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace zrbond::platform {
namespace {

constexpr std::string_view kPattern = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
static_assert(kPattern.size() == kGuidTextLength);

bool FitsPattern(char c, char wanted) {
  return wanted == 'x' ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c == wanted;
}

// Takes the next field, and the punctuation before it, off a text that fits the pattern.
template <typename Field>
void TakeField(std::string_view& text, Field& field) {
  if (text.front() == '{' || text.front() == '-') text.remove_prefix(1);
  const std::string_view digits = text.substr(0, 2 * sizeof(Field));
  std::from_chars(digits.data(), digits.data() + digits.size(), field, 16);
  text.remove_prefix(digits.size());
}

}  // namespace

std::string GuidToText(const Guid& guid) {
  char text[kGuidTextLength + 1];
  const uint8_t* const tail = guid.data4;
  std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1, guid.data2,
                guid.data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  return text;
}

std::optional<Guid> ParseGuid(std::string_view text) {
  if (!std::ranges::equal(text, kPattern, FitsPattern)) return std::nullopt;
  Guid guid = {};
  TakeField(text, guid.data1);
  TakeField(text, guid.data2);
  TakeField(text, guid.data3);
  for (uint8_t& byte : guid.data4) TakeField(text, byte);
  return guid;
}

}  // namespace zrbond::platform
