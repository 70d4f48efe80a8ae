/*
 * Checks conversion between UTF-8, UTF-16 and Windows code pages, comparison without case, and the
 * text form of GUIDs. The inputs sit at borders: the first and last character of each encoded
 * length, sequences that are malformed in different ways, and double-byte characters whose second
 * byte looks like ASCII.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/guid.h"

namespace zrbond::platform {
namespace {

TEST(TextTest, ConvertsCharactersOfEveryLength) {
  // After a NUL, which needs the explicit length, come the borders of the UTF-8 lengths: 7F ends
  // one byte, 80 to 7FF take two, 800 to FFFF three, and 10000 to 10FFFF four, or a surrogate pair
  // in UTF-16.
  const std::string utf8 = std::string("\0", 1) + "\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  const std::u16string utf16 = std::u16string(u"\0", 1) + u"\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

TEST(TextTest, ReplacesWhatIsMalformedAndKeepsWhatFollows) {
  // A sequence cut short but valid so far gives one replacement, as E2 82 does. Bytes that can't
  // form a valid beginning give one each: two for C0 AF, three for the encoded surrogate ED A0 80.
  const struct {
    const char* bytes;
    const char16_t* converted;
  } cases[] = {
      {"caf\xE9!", u"caf\uFFFD!"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& [bytes, converted] : cases) {
    EXPECT_FALSE(IsValidUtf8(bytes));
    EXPECT_EQ(Utf8ToUtf16(bytes), converted);
  }
  // Each surrogate without its partner becomes one replacement character, and the "a" between them
  // survives.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'a', 0xDC00, 0xD800}), "\uFFFDa\uFFFD\uFFFD");
  for (const std::u16string& text : {std::u16string{0xD800, u'a'}, std::u16string{u'a', 0xDC00}, std::u16string{0xDBFF},
                                     std::u16string{0xDC00, 0xD800}}) {
    EXPECT_FALSE(IsValidUtf16(text));
  }
  EXPECT_TRUE(IsValidUtf16(u"a\U0001F600\uFFFD\uD7FF\uE000"));
}

TEST(TextTest, ComparesWithoutCase) {
  // The sharp s stays as it is, since its capital form "SS" would change the length of the text.
  EXPECT_EQ(UpperCase("straße é ж 日 😀"), "STRAßE É Ж 日 😀");
  EXPECT_TRUE(EqualsIgnoreCase("Büro ж😀", "BÜRO Ж😀"));
  EXPECT_TRUE(EqualsIgnoreCase(u"Büro", u"BÜRO"));
  EXPECT_FALSE(EqualsIgnoreCase("Büro", "Büros"));
  // Both bytes are malformed and would convert to the same replacement character, yet the texts
  // must still count as different.
  EXPECT_FALSE(EqualsIgnoreCase("a\xE9", "a\xE8"));
  EXPECT_FALSE(EqualsIgnoreCase("😀", "😁"));
}

TEST(CodePageTest, TheWesternPageLosesNoByte) {
  const CodePage western(1252);
  EXPECT_EQ(western.ToUtf8("\x80 caf\xE9"), "€ café");
  // The page has no place for 日, so it becomes a question mark.
  EXPECT_EQ(western.FromUtf8("€ 日 é"), "\x80 ? \xE9");
  EXPECT_EQ(western.ToUtf8(""), "");
  std::string every_byte;
  // The cast wraps after 255, so the 1024 steps run through all 256 byte values four times,
  // including those to which the page assigns no character.
  for (int i = 0; i < 1024; ++i) every_byte += static_cast<char>(i);
  EXPECT_EQ(western.FromUtf16(western.ToUtf16(every_byte)), every_byte);
  EXPECT_FALSE(western.IsLeadByte('\x95'));
  // FF becomes 9F, the capital that lies elsewhere in the page. DF, B5 and 81 have no single
  // capital in this page and stay.
  EXPECT_EQ(western.UpperCase("a\xE9\xFF\xDF\xB5\x81"), "A\xC9\x9F\xDF\xB5\x81");
}

TEST(CodePageTest, ATrailByteIsPartOfItsCharacter) {
  const CodePage japanese(932);
  // The byte of a backslash appears twice: first as the second half of 表 (95 5C), then as a real
  // backslash.
  EXPECT_EQ(japanese.ToUtf8("\x95\\\\\xB1"), "表\\ｱ");
  EXPECT_EQ(japanese.FromUtf8("表\\ｱ"), "\x95\\\\\xB1");
  EXPECT_TRUE(japanese.IsLeadByte('\x95'));
  EXPECT_FALSE(japanese.IsLeadByte('\xB1'));
  // The first "n" is the trail byte of 83 and must stay; only the second is a letter.
  EXPECT_EQ(japanese.UpperCase("\x83nn"), "\x83nN");
}

TEST(GuidTest, HasOneTextForm) {
  const Guid guid = {0x0E31B7A4, 0x2D95, 0x4C08, {0x9F, 0x1A, 0x7B, 0x2C, 0x40, 0xE8, 0xD3, 0x06}};
  EXPECT_EQ(GuidToText(guid), "{0E31B7A4-2D95-4C08-9F1A-7B2C40E8D306}");
  EXPECT_EQ(ParseGuid("{0e31b7a4-2d95-4c08-9F1A-7B2C40E8D306}"), guid);
  // The refused forms are an empty text, missing braces, a trailing space, a digit that is not
  // hexadecimal and a misplaced hyphen.
  for (const char* text : {"", "0E31B7A4-2D95-4C08-9F1A-7B2C40E8D306", "{0E31B7A4-2D95-4C08-9F1A-7B2C40E8D306} ",
                           "{0E31B7A4-2D95-4C08-9F1A-7B2C40E8D30G}", "{0E31B7A4-2D95-4C08-9F1A7-B2C40E8D306}"}) {
    EXPECT_EQ(ParseGuid(text), std::nullopt) << text;
  }
  EXPECT_NE(NewGuid().value(), NewGuid().value());
}

}  // namespace
}  // namespace zrbond::platform
