#include "tables/text_utilities.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr int kDecimal = 10;
constexpr int kHexadecimal = 16;

constexpr char kCtrlZ = 26;
constexpr size_t kLineBufferSize = 16384;

struct SignedDigits {
  bool negative;
  std::string_view digits;

  int32_t WithSign(uint32_t value) const { return static_cast<int32_t>(negative ? 0 - value : value); }
};

SignedDigits SplitOffSign(std::string_view text) {
  text = UpToNul(text);
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return {negative, text};
}

int HexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  const char first_letter = character >= 'A' && character <= 'Z' ? 'A' : 'a';
  return character - first_letter + kDecimal;
}

// The number of bytes of the first character; a lead byte at the very end stands alone.
size_t CharacterLength(const platform::CodePage& code_page, std::string_view text) {
  return text.size() > 1 && code_page.IsLeadByte(text[0]) ? 2 : 1;
}

}  // namespace

std::string IntToText(int32_t value, int radix) {
  if (radix == kDecimal) return std::to_string(value);
  if (radix == kHexadecimal) return StringPrintf("%x", static_cast<unsigned>(value));
  return {};
}

int32_t TextToInt(std::string_view text) {
  const SignedDigits number = SplitOffSign(text);
  uint32_t value = 0;
  for (const char character : number.digits) value = value * kDecimal + static_cast<uint32_t>(character - '0');
  return number.WithSign(value);
}

int32_t HexTextToInt(std::string_view text) {
  SignedDigits number = SplitOffSign(text);
  if (number.digits.starts_with("0x") || number.digits.starts_with("0X")) number.digits.remove_prefix(2);
  uint32_t value = 0;
  for (const char character : number.digits) {
    value = value * kHexadecimal + static_cast<uint32_t>(HexDigitValue(character));
  }
  return number.WithSign(value);
}

void TrimLeadingSpaceMb(char* text) {
  // No code page has a lead byte among these.
  const char* rest = text + std::strspn(text, " \t\n\v\f\r");
  std::memmove(text, rest, std::strlen(rest) + 1);
}

int MbsCompare(std::string_view a, std::string_view b) {
  const platform::CodePage code_page = platform::CodePage::Ansi();
  while (!a.empty() && !b.empty()) {
    const size_t length = CharacterLength(code_page, a);
    // A double-byte character sorts after every single-byte one.
    if (length != CharacterLength(code_page, b)) return length == 1 ? -1 : 1;
    if (const int order = a.substr(0, length).compare(b.substr(0, length))) return order;
    a.remove_prefix(length);
    b.remove_prefix(length);
  }
  return a.compare(b);
}

FileAttributesError GetFileAttributesWide(std::u16string_view path, uint32_t* attributes) {
  return GetFileAttributesUtf8(platform::Utf16ToUtf8(path), attributes);
}

FileAttributesError GetFileAttributesUtf8(const std::string& path, uint32_t* attributes) {
  platform::FileInfo info;
  if (platform::QueryFile(path, &info) != platform::Error::kOk) return FileAttributesError::kNoFileAttributes;
  *attributes = info.attributes;
  return FileAttributesError::kOk;
}

bool LineFile::HasMore() {
  if (position_ < buffer_.size()) return true;
  if (ended_) return false;

  buffer_.resize(kLineBufferSize);
  size_t count = 0;
  failed_ = file_.Read(buffer_.data(), buffer_.size(), &count) != platform::Error::kOk;
  buffer_.resize(failed_ ? 0 : count);
  buffer_.erase(std::ranges::find(buffer_, kCtrlZ), buffer_.end());
  position_ = 0;
  ended_ = buffer_.size() < kLineBufferSize;
  return !buffer_.empty();
}

char* ReadFileLine(std::span<char> buffer, LineFile& file) {
  if (buffer.empty()) return nullptr;
  size_t length = 0;
  while (length + 1 < buffer.size() && file.HasMore()) {
    const char character = static_cast<char>(file.buffer_[file.position_++]);
    buffer[length++] = character;
    if (character == '\n') break;
  }
  buffer[length] = '\0';
  return length > 0 ? buffer.data() : nullptr;
}

}  // namespace zrbond
