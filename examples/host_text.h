// Text of an example host: its arguments as UTF-16, and UTF-16 as UTF-8 for printing, so that a folder of any name
// works on either system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After <windows.h>:
#include <shellapi.h>
#endif

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
inline std::string Utf8(std::u16string_view text) {
  std::string utf8;
  const auto put = [&utf8](char32_t c) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
               static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c < 0xDC00;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      put(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else {
      put(c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
    }
  }
  return utf8;
}

#ifndef _WIN32
// UTF-8 to UTF-16; a byte that does not begin a well-formed sequence becomes U+FFFD.
inline std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool well_formed = length != 0 && i + length <= utf8.size();
    for (size_t j = 1; well_formed && j < length; ++j) {
      const auto next = static_cast<unsigned char>(utf8[i + j]);
      well_formed = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    well_formed = well_formed && c >= kLeast[length] && (c < 0xD800 || c >= 0xE000) && c <= 0x10FFFF;
    if (!well_formed) {
      text += u'\uFFFD';
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      text += {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
    } else {
      text += static_cast<char16_t>(c);
    }
    i += length;
  }
  return text;
}
#endif

// The program's arguments after its name. On Windows they come from the wide command line, since `argv` holds them in
// the ANSI code page, which may not have every character of a folder's name; elsewhere `argv` is UTF-8.
inline std::vector<std::u16string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::u16string> arguments;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i) {
    const std::wstring_view argument(wide[i]);
    arguments.emplace_back(argument.begin(), argument.end());
  }
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf16(argv[i]));
#endif
  return arguments;
}
