#include "platform/text.h"

#include "platform/native.h"
#include "platform/windows/system.h"

namespace zrbond::platform {

uint32_t native::AnsiCodePage() { return GetACP(); }

uint32_t native::ThreadCodePage() {
  DWORD number = 0;
  const int found = GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<wchar_t*>(&number), sizeof(number) / sizeof(wchar_t));
  return found != 0 && number != CP_ACP ? number : GetACP();  // some locales have no ANSI code page
}

char16_t native::UpperCase(char16_t unit) {
  wchar_t upper = unit;
  CharUpperBuffW(&upper, 1);
  return upper;
}

std::u16string CodePage::ToUtf16(std::string_view text) const {
  const auto convert = [&](std::u16string& target) {
    return MultiByteToWideChar(number_, 0, text.data(), static_cast<int>(text.size()),
                               reinterpret_cast<wchar_t*>(target.data()), static_cast<int>(target.size()));
  };
  std::u16string converted;
  converted.resize(convert(converted));
  convert(converted);
  return converted;
}

std::string CodePage::FromUtf16(std::u16string_view text) const {
  const auto convert = [&](std::string& target) {
    return WideCharToMultiByte(number_, 0, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                               target.data(), static_cast<int>(target.size()), nullptr, nullptr);
  };
  std::string converted;
  converted.resize(convert(converted));
  convert(converted);
  return converted;
}

}  // namespace zrbond::platform
