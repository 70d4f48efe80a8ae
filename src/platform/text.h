// Text in UTF-8, UTF-16 and the ANSI code page. No conversion fails: what is malformed becomes U+FFFD, and what a code
// page lacks becomes "?" or a look-alike. A NUL is converted like any other character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrbond::platform {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
bool IsValidUtf8(std::string_view text);
// False when a surrogate stands without its partner.
bool IsValidUtf16(std::u16string_view text);

// Little-endian UTF-16 as a file holds it, after its byte-order mark.
inline constexpr std::string_view kUtf16Mark = "\xFF\xFE";
std::string Utf16BytesToUtf8(std::string_view bytes);

// Each UTF-16 unit by itself and in no particular language, as file systems do it.
std::u16string UpperCase(std::u16string_view text);
std::string UpperCase(std::string_view utf8);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
bool EqualsIgnoreCase(std::string_view a_utf8, std::string_view b_utf8);

// A single-byte or double-byte Windows code page. Cheap to copy; ask for it once before walking a text.
class CodePage {
 public:
  constexpr explicit CodePage(uint32_t number) : number_(number) {}

  // The system's ANSI code page, and that of the calling thread's locale. On Linux both are 1252. The environment
  // variable ZRBOND_CODE_PAGE replaces both on every system.
  static CodePage Ansi();
  static CodePage OfThread();

  uint32_t number() const { return number_; }
  // Whether the byte starts a double-byte character.
  bool IsLeadByte(char byte) const;

  std::u16string ToUtf16(std::string_view text) const;
  std::string FromUtf16(std::u16string_view text) const;
  std::string ToUtf8(std::string_view text) const { return Utf16ToUtf8(ToUtf16(text)); }
  std::string FromUtf8(std::string_view text) const { return FromUtf16(Utf8ToUtf16(text)); }

  // Takes the bytes as text in this code page, whatever they are, and upper-cases it. The length stays the same.
  std::string UpperCase(std::string_view text) const;

 private:
  uint32_t number_;
};

}  // namespace zrbond::platform
