/*
 * Checks Base64 in both directions, including padding and characters to skip.
 */
#include "runtime/text/base64.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace zrbond {
namespace {

TEST(Base64, CodesBothWays) {
  constexpr std::pair<std::string_view, std::string_view> kCases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}};
  for (const auto& [bytes, text] : kCases) {
    EXPECT_EQ(EncodeBase64(TextBytes(bytes)), text);
    EXPECT_EQ(AsText(DecodeBase64(text)), bytes);
  }
}

TEST(Base64, SkipsWhatIsNotInTheAlphabet) {
  // The literal is split because \xFFE would be read as one escape. Seven letters without padding
  // still give five bytes.
  EXPECT_EQ(AsText(DecodeBase64(" Zm9v\r\nYm\xFF"
                                "E")),
            "fooba");
  // One letter holds only six bits, too few for a byte.
  EXPECT_TRUE(DecodeBase64("Z=!").empty());
}

}  // namespace
}  // namespace zrbond
