/*
 * Checks the text form of a GUID, the widening of ANSI text and the stepping and searching in
 * multibyte text, the last two under a code page set for the test.
 */
#include "runtime/text/ansi_text.h"

#include <gtest/gtest.h>

#include "runtime/text/multibyte.h"
#include "support/environment.h"

namespace zrbond {
namespace {

TEST(AnsiText, AGuidNeeds39Bytes) {
  constexpr Guid kGuid = {0x0A1B2C3D, 0x00EF, 0x4000, {0x80, 0x01, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};
  // The text has 38 characters and needs one more byte for the closing zero.
  char text[39];
  EXPECT_EQ(GuidToAnsiString(&kGuid, text, 38), E_FAIL);
  EXPECT_EQ(GuidToAnsiString(nullptr, text, 39), E_FAIL);
  EXPECT_EQ(GuidToAnsiString(&kGuid, nullptr, 39), E_FAIL);
  ASSERT_EQ(GuidToAnsiString(&kGuid, text, 39), kOk);
  EXPECT_STREQ(text, "{0A1B2C3D-00EF-4000-8001-0123456789AB}");
}

TEST(AnsiText, IsWidenedByTheCodePage) {
  const test::ScopedCodePage code_page(test::kWesternCodePage);
  EXPECT_TRUE(WideTextHolder("5\x80").Get() == std::u16string_view(u"5\u20AC"));
  EXPECT_TRUE(WideTextHolder(nullptr).Get() == std::u16string_view(u"Null"));
}

TEST(AnsiText, TheSecondByteOfACharacterIsNotACharacter) {
  const char* const text = "\x95\\a\\\x95";  // in Japanese: one character, "a", a backslash and half a character
  const test::ScopedCodePage japanese(test::kJapaneseCodePage);
  EXPECT_EQ(ZRUTMbsInc(text), text + 2);
  // The half character is followed by the closing zero, and the step must stop there instead of
  // skipping it.
  EXPECT_EQ(ZRUTMbsInc(text + 4), text + 5);
  // The backslash at 1 is a second byte, so the first real one is at 3.
  EXPECT_EQ(ZRUTMbsStr(text, "\\"), text + 3);
  EXPECT_EQ(ZRUTMbsStr(text, "\\a"), nullptr);

  const test::ScopedCodePage western(test::kWesternCodePage);
  EXPECT_EQ(ZRUTMbsStr(text, "\\a"), text + 1);
}

}  // namespace
}  // namespace zrbond
