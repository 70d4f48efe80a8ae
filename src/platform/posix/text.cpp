#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cwctype>
#include <utility>

#include "platform/native.h"

namespace zrbond::platform {
namespace {

constexpr uint32_t kWesternCodePage = 1252;
constexpr uint32_t kUtf8CodePage = 65001;
constexpr char kUtf16[] = "UTF-16LE";

// Windows maps the bytes that a code page leaves undefined in this range to the control characters of the same value
// and back, so that no byte of such a text is lost.
constexpr bool IsControlValue(char16_t value) { return value >= 0x80 && value <= 0x9F; }

template <typename Text>
bool IsAscii(Text text) {
  return std::ranges::all_of(text, [](auto unit) { return (unit & ~0x7F) == 0; });
}

std::string EncodingName(uint32_t code_page) {
  return code_page == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(code_page);
}

class Converter {
 public:
  Converter(const std::string& from, const std::string& to) : converter_(iconv_open(to.c_str(), from.c_str())) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (is_open()) iconv_close(converter_);
  }

  // Where the text cannot be converted, `substitute` gives a unit for its first one. A code page that the system lacks
  // thus converts only ASCII.
  template <typename Output, typename Input, typename Substitute>
  Output Convert(Input text, Substitute substitute) {
    Output converted;
    while (AppendConvertible(&text, &converted), !text.empty()) {
      converted += IsAscii(text.substr(0, 1)) ? static_cast<typename Output::value_type>(text[0]) : substitute(text[0]);
      text.remove_prefix(1);
    }
    return converted;
  }

 private:
  bool is_open() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

  template <typename Input, typename Output>
  void AppendConvertible(Input* text, Output* converted) {
    if (!is_open()) return;
    char* input = const_cast<char*>(reinterpret_cast<const char*>(text->data()));
    size_t input_left = text->size() * sizeof(text->front());
    while (AppendChunk(&input, &input_left, converted) == E2BIG) continue;
    AppendChunk(nullptr, nullptr, converted);  // a letter may be held back to see whether an accent follows
    text->remove_prefix(text->size() - input_left / sizeof(text->front()));
  }

  // Gives 0, or the reason why the conversion stopped early.
  template <typename Output>
  int AppendChunk(char** input, size_t* input_left, Output* converted) {
    typename Output::value_type chunk[256];
    char* output = reinterpret_cast<char*>(chunk);
    size_t output_left = sizeof(chunk);
    const bool stopped = iconv(converter_, input, input_left, &output, &output_left) == static_cast<size_t>(-1);
    const int reason = stopped ? errno : 0;
    converted->append(chunk, (sizeof(chunk) - output_left) / sizeof(chunk[0]));
    return reason;
  }

  iconv_t converter_;
};

// The process's own locale belongs to the host, and is usually plain "C".
class UnicodeLocale {
 public:
  UnicodeLocale() = default;
  UnicodeLocale(const UnicodeLocale&) = delete;
  UnicodeLocale& operator=(const UnicodeLocale&) = delete;
  ~UnicodeLocale() {
    if (locale_) freelocale(std::exchange(locale_, nullptr));
  }

  wint_t UpperCase(wint_t character) const { return locale_ ? towupper_l(character, locale_) : character; }

 private:
  locale_t locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
};

}  // namespace

uint32_t native::AnsiCodePage() { return kWesternCodePage; }

uint32_t native::ThreadCodePage() { return kWesternCodePage; }

char16_t native::UpperCase(char16_t unit) {
  static const UnicodeLocale locale;
  const wint_t upper = locale.UpperCase(unit);
  // Windows keeps the dotless i, the long s and the micro sign apart from the letters that share their capitals.
  const bool has_own_capital = upper >= 0x80 && upper <= 0xFFFF && unit != u'\u00B5';
  return has_own_capital ? static_cast<char16_t>(upper) : unit;
}

std::u16string CodePage::ToUtf16(std::string_view text) const {
  if (IsAscii(text)) return {text.begin(), text.end()};
  return Converter(EncodingName(number_), kUtf16).Convert<std::u16string>(text, [&](char byte) {
    const char16_t value = static_cast<uint8_t>(byte);
    return IsControlValue(value) && !IsLeadByte(byte) ? value : u'\uFFFD';
  });
}

std::string CodePage::FromUtf16(std::u16string_view text) const {
  if (IsAscii(text)) return {text.begin(), text.end()};
  return Converter(kUtf16, EncodingName(number_)).Convert<std::string>(text, [&](char16_t unit) {
    const char byte = static_cast<char>(unit);
    return IsControlValue(unit) && ToUtf16({&byte, 1}) == std::u16string_view(&unit, 1) ? byte : '?';
  });
}

}  // namespace zrbond::platform
