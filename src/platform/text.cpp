#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/environment.h"
#include "platform/native.h"

namespace zrbond::platform {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastLowSurrogate = 0xDFFF;
constexpr char32_t kFirstPairedCharacter = 0x10000;
constexpr char32_t kFirstNonAscii = 0x80;

struct ByteRange {
  uint8_t first;
  uint8_t last;

  constexpr bool Holds(char byte) const {
    return static_cast<uint8_t>(byte) >= first && static_cast<uint8_t>(byte) <= last;
  }
};

constexpr ByteRange kContinuation = {0x80, 0xBF};

// The narrow second bytes keep out overlong forms, surrogates and everything above U+10FFFF.
struct Utf8Form {
  ByteRange lead;
  ByteRange second;
  int length;
};
constexpr Utf8Form kUtf8Forms[] = {
    {{0xC2, 0xDF}, kContinuation, 2}, {{0xE0, 0xE0}, {0xA0, 0xBF}, 3},  {{0xE1, 0xEC}, kContinuation, 3},
    {{0xED, 0xED}, {0x80, 0x9F}, 3},  {{0xEE, 0xEF}, kContinuation, 3}, {{0xF0, 0xF0}, {0x90, 0xBF}, 4},
    {{0xF1, 0xF3}, kContinuation, 4}, {{0xF4, 0xF4}, {0x80, 0x8F}, 4},
};

struct LeadBytes {
  uint32_t code_page;
  ByteRange range;
};
constexpr LeadBytes kLeadBytes[] = {
    {932, {0x81, 0x9F}}, {932, {0xE0, 0xFC}},  {936, {0x81, 0xFE}},  {949, {0x81, 0xFE}},
    {950, {0x81, 0xFE}}, {1361, {0x84, 0xD3}}, {1361, {0xD8, 0xDE}}, {1361, {0xE0, 0xF9}},
};

// Takes one character off the front of `text`, which is not empty. Of a malformed one it takes the well-formed start.
std::optional<char32_t> TakeUtf8(std::string_view& text) {
  const char lead = text.front();
  text.remove_prefix(1);
  char32_t character = static_cast<uint8_t>(lead);
  if (character < kFirstNonAscii) return character;

  const auto* form = std::ranges::find_if(kUtf8Forms, [&](const Utf8Form& entry) { return entry.lead.Holds(lead); });
  if (form == std::end(kUtf8Forms)) return std::nullopt;
  character &= 0x7FU >> form->length;
  for (int i = 1; i < form->length; ++i) {
    if (text.empty() || !(i == 1 ? form->second : kContinuation).Holds(text.front())) return std::nullopt;
    character = character << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  return character;
}

bool IsLowSurrogate(char32_t unit) { return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate; }

char32_t TakeUtf16(std::u16string_view& text) {
  const char32_t first = text.front();
  text.remove_prefix(1);
  if (first < kFirstHighSurrogate || first > kLastLowSurrogate) return first;
  if (IsLowSurrogate(first) || text.empty() || !IsLowSurrogate(text.front())) return kReplacementCharacter;
  const char32_t second = text.front();
  text.remove_prefix(1);
  return kFirstPairedCharacter + ((first - kFirstHighSurrogate) << 10) + (second - kFirstLowSurrogate);
}

void Append(char32_t character, std::u16string& text) {
  if (character < kFirstPairedCharacter) {
    text += static_cast<char16_t>(character);
    return;
  }
  const char32_t offset = character - kFirstPairedCharacter;
  text += static_cast<char16_t>(kFirstHighSurrogate + (offset >> 10));
  text += static_cast<char16_t>(kFirstLowSurrogate + (offset & 0x3FF));
}

void Append(char32_t character, std::string& text) {
  if (character < kFirstNonAscii) {
    text += static_cast<char>(character);
    return;
  }
  constexpr uint8_t kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
  int following = character < 0x800 ? 1 : character < kFirstPairedCharacter ? 2 : 3;
  text += static_cast<char>(kLeadMarks[following] | character >> (6 * following));
  while (following-- > 0) text += static_cast<char>(kContinuation.first | (character >> (6 * following) & 0x3F));
}

char16_t UpperCaseUnit(char16_t unit) {
  if (unit >= kFirstNonAscii) return native::UpperCase(unit);
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// A character stays as it is when the code page has no capital of the same length for it.
std::string UpperCaseCharacter(CodePage code_page, std::string_view character) {
  const std::u16string lower = code_page.ToUtf16(character);
  const std::u16string upper = UpperCase(lower);
  std::string encoded = code_page.FromUtf16(upper);
  if (upper != lower && encoded.size() == character.size() && code_page.ToUtf16(encoded) == upper) return encoded;
  return std::string(character);
}

CodePage ChosenCodePage(uint32_t (*system_code_page)()) {
  const std::vector<int64_t> numbers = ReadEnvironmentNumbers(kCodePageVariable);
  return CodePage(numbers.size() == 1 ? static_cast<uint32_t>(numbers[0]) : system_code_page());
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string converted;
  converted.reserve(text.size());
  while (!text.empty()) Append(TakeUtf8(text).value_or(kReplacementCharacter), converted);
  return converted;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string converted;
  converted.reserve(text.size());
  while (!text.empty()) Append(TakeUtf16(text), converted);
  return converted;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    if (!TakeUtf8(text)) return false;
  }
  return true;
}

bool IsValidUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < kFirstHighSurrogate || text[i] > kLastLowSurrogate) continue;
    if (IsLowSurrogate(text[i]) || i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) return false;
    ++i;
  }
  return true;
}

std::string Utf16BytesToUtf8(std::string_view bytes) {
  ByteReader reader(TextBytes(bytes));
  std::u16string text;
  while (const auto unit = reader.Read<char16_t>()) text += *unit;
  return Utf16ToUtf8(text);
}

std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& unit : upper) unit = UpperCaseUnit(unit);
  return upper;
}

std::string UpperCase(std::string_view utf8) {
  // Nearly all texts are ASCII, and every lookup of a record's field comes through here.
  std::string upper(utf8);
  for (char& byte : upper) {
    if (static_cast<uint8_t>(byte) >= kFirstNonAscii) return Utf16ToUtf8(UpperCase(Utf8ToUtf16(utf8)));
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return upper;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, {}, UpperCaseUnit, UpperCaseUnit);
}

bool EqualsIgnoreCase(std::string_view a_utf8, std::string_view b_utf8) {
  while (!a_utf8.empty() && !b_utf8.empty()) {
    const std::string_view a_start = a_utf8;
    const std::string_view b_start = b_utf8;
    const std::optional<char32_t> a = TakeUtf8(a_utf8);
    const std::optional<char32_t> b = TakeUtf8(b_utf8);
    if (a && b && *a < kFirstPairedCharacter && *b < kFirstPairedCharacter) {
      if (UpperCaseUnit(static_cast<char16_t>(*a)) != UpperCaseUnit(static_cast<char16_t>(*b))) return false;
    } else if (a_start.substr(0, a_start.size() - a_utf8.size()) != b_start.substr(0, b_start.size() - b_utf8.size())) {
      return false;  // malformed bytes equal only themselves
    }
  }
  return a_utf8.empty() && b_utf8.empty();
}

CodePage CodePage::Ansi() { return ChosenCodePage(native::AnsiCodePage); }

CodePage CodePage::OfThread() { return ChosenCodePage(native::ThreadCodePage); }

bool CodePage::IsLeadByte(char byte) const {
  if (static_cast<uint8_t>(byte) < kFirstNonAscii) return false;
  return std::ranges::any_of(
      kLeadBytes, [&](const LeadBytes& entry) { return entry.code_page == number_ && entry.range.Holds(byte); });
}

std::string CodePage::UpperCase(std::string_view text) const {
  std::string upper;
  while (!text.empty()) {
    const std::string_view character = text.substr(0, IsLeadByte(text.front()) ? 2 : 1);
    upper += UpperCaseCharacter(*this, character);
    text.remove_prefix(character.size());
  }
  return upper;
}

}  // namespace zrbond::platform
