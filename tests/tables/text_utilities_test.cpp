/*
 * Checks the text helpers: reading a file line by line, turning text into numbers and back,
 * trimming and comparing multibyte text, and reading file attributes. The line tests share a
 * helper that writes the given bytes to a temporary file and collects what the reader returns
 * until it gives null. The others call one function or a pair of them on literal input and pin
 * down the results for odd input too.
 */
#include "tables/text_utilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The buffer size includes the terminating null, so a size of 5 yields pieces of at most four
// characters. One more read after the end must give null again.
std::vector<std::string> LinesOf(std::string_view bytes, size_t buffer_size) {
  const TempFolder folder;
  platform::File file;
  EXPECT_EQ(file.Open(folder.Write("lines.txt", bytes), platform::OpenMode::kRead), platform::Error::kOk);
  LineFile line_file(std::move(file));
  std::vector<char> buffer(buffer_size);
  std::vector<std::string> lines;
  while (const char* line = ReadFileLine(buffer, line_file)) lines.emplace_back(line);
  EXPECT_EQ(ReadFileLine(buffer, line_file), nullptr);
  return lines;
}

// A piece without a line feed is either cut by the buffer or the last of the file, and a carriage
// return is kept. Ctrl-Z, octal 032, ends the text however much follows. A buffer of one byte has
// room for the null alone, so nothing is returned.
TEST(TextUtilitiesTest, LinesComeInPiecesAndEndAtCtrlZ) {
  EXPECT_THAT(LinesOf("ABCDEF\n", 5), ElementsAre("ABCD", "EF\n"));
  EXPECT_THAT(LinesOf("A\r\n\nB", 9), ElementsAre("A\r\n", "\n", "B"));
  EXPECT_THAT(LinesOf("AB\032CD\n", 9), ElementsAre("AB"));
  EXPECT_THAT(LinesOf("\032" + std::string(100000, 'x'), 9), IsEmpty());
  EXPECT_THAT(LinesOf("AB", 1), IsEmpty());
}

// The text is 108890 bytes long and its longest line has six, so with a buffer of 80 a split line
// can only come from a refill.
TEST(TextUtilitiesTest, LinesSurviveTheRefillsOfALongFile) {
  std::vector<std::string> lines;
  std::string text;
  for (int number = 0; number < 20000; ++number) text += lines.emplace_back(std::to_string(number) + "\n");
  EXPECT_EQ(LinesOf(text, 80), lines);
}

// A letter in a decimal number counts by its distance from '0': "1a" is 10 + 49 = 59. In
// hexadecimal G follows F as 16, so "1G" is 16 + 16 = 32. Values too large wrap at 32 bits, which
// turns 4294967297 into 1.
TEST(TextUtilitiesTest, NumbersAreReadWithoutRefusingAnything) {
  const std::pair<const char*, int32_t> decimals[] = {{"  -12", -12}, {"\t+7", 7},       {"1a", 59},
                                                      {"", 0},        {"4294967297", 1}, {"-2147483648", INT32_MIN}};
  for (const auto& [text, value] : decimals) EXPECT_EQ(TextToInt(text), value) << text;
  const std::pair<const char*, int32_t> hexadecimals[] = {{"0X1F", 31}, {"1f", 31},       {" -0x10", -16},
                                                          {"1G", 32},   {"FFFFFFFF", -1}, {"100000002", 2}};
  for (const auto& [text, value] : hexadecimals) EXPECT_EQ(HexTextToInt(text), value) << text;
}

// Only decimal output carries a sign; in hexadecimal -1 appears as its 32-bit pattern.
TEST(TextUtilitiesTest, NumbersAreWrittenInTwoRadixesOnly) {
  EXPECT_EQ(IntToText(-42, 10), "-42");
  EXPECT_EQ(IntToText(-1, 16), "ffffffff");
  EXPECT_EQ(IntToText(42, 8), "");
}

TEST(TextUtilitiesTest, MultibyteTextIsTrimmedAndComparedByCharacter) {
  char text[] = " \t abc ";
  TrimLeadingSpaceMb(text);
  EXPECT_STREQ(text, "abc ");

  const ScopedCodePage code_page(kJapaneseCodePage);
  // The second byte is written as \x41 because a plain A would be read as a further digit of the
  // escape before it.
  EXPECT_EQ(MbsCompare("a\x83\x41", "a\x83\x41"), 0);
  EXPECT_LT(MbsCompare("ab", "abc"), 0);
  EXPECT_GT(MbsCompare("\x83\x41", "\xB1"), 0);  // byte by byte it would be the other way round
}

TEST(TextUtilitiesTest, AttributesOfAMissingFileLeaveTheOutputAlone) {
  const TempFolder folder;
  uint32_t attributes = 77;
  // The output starts at 77 so that a write on failure would show.
  EXPECT_EQ(NumberOf(GetFileAttributesUtf8(folder.Path("missing"), &attributes)), 7000);
  EXPECT_EQ(attributes, 77u);
  EXPECT_EQ(NumberOf(GetFileAttributesWide(folder.WidePath(), &attributes)), 0);
  EXPECT_TRUE(attributes & 0x10);
}

}  // namespace
}  // namespace zrbond::test
