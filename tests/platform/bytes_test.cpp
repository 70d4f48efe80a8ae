#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace zrbond {
namespace {

TEST(ByteReader, ReadThatDoesNotFitGivesNothingAndKeepsThePosition) {
  const Bytes bytes = {0x34, 0x12, 0xAA, 0xBB, 0xCC};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.Read<uint16_t>(), 0x1234);

  EXPECT_FALSE(reader.Read<uint32_t>());
  EXPECT_FALSE(reader.Take(4));
  EXPECT_FALSE(reader.Seek(6));
  for (const int64_t count : {int64_t{-1}, int64_t{2}, std::numeric_limits<int64_t>::max()}) {
    EXPECT_FALSE(reader.ReadArray<uint16_t>(count)) << count;
  }

  EXPECT_EQ(reader.ReadOver<uint32_t>(0x11223344), 0x11CCBBAAU);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(FixedText, EndsWithItsFieldAndIsCutBetweenCharacters) {
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(FixedText(field), "abcd");

  SetFixedText(field, "a€");
  EXPECT_EQ(AsText(BytesOf(field)), std::string_view("a\0\0\0", 4));
  SetFixedText(field, "€a");
  EXPECT_EQ(FixedText(field), "€");
  SetFixedText(field, "abc\xA9\xA9");  // not UTF-8: there is no character to keep whole
  EXPECT_EQ(FixedText(field), "abc");
}

}  // namespace
}  // namespace zrbond
