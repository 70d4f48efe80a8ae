#include "platform/ini_file.h"

#include <gmock/gmock.h>

#include "platform/file.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

using testing::HasSubstr;

class IniFileTest : public testing::Test {
 protected:
  test::TempFolder folder_;
  const std::string path_ = folder_.Path("options.cfg");
  const IniFile file_{path_};
};

TEST_F(IniFileTest, ReadsValuesWithoutCaseBlanksAndQuotes) {
  EXPECT_EQ(file_.Read("General", "Key"), std::nullopt);
  const std::string long_value(1000, 'v');
  test::WriteFileText(path_,
                      "[Other]\nKey=other\n  [General]\r\n ; Hidden=1\r\n Key = a = b \r\nQuoted=\" x \"\r\nEmpty=\r\n"
                      "Accent=caf\xE9\r\nLong=" +
                          long_value);
  EXPECT_EQ(file_.Read("GENERAL", "key"), "a = b");
  EXPECT_EQ(file_.Read("General", "Quoted"), " x ");
  EXPECT_EQ(file_.Read("General", "Empty"), "");
  EXPECT_EQ(file_.Read("General", "Accent"), "café");
  EXPECT_EQ(file_.Read("General", "Long"), long_value);
  EXPECT_EQ(file_.Read("General", "Hidden"), std::nullopt);
  EXPECT_EQ(file_.Read("Other", "Quoted"), std::nullopt);
}

TEST_F(IniFileTest, ANewFileIsUtf16AndHoldsAnyText) {
  ASSERT_EQ(file_.Write("General", "Name", "日本"), Error::kOk);
  const std::string bytes = test::ReadFileText(path_);
  ASSERT_THAT(bytes, testing::StartsWith("\xFF\xFE"));
  EXPECT_THAT(Utf16BytesToUtf8(bytes.substr(2)), HasSubstr("[General]\r\nName=日本\r\n"));
  EXPECT_EQ(file_.Read("general", "name"), "日本");
}

TEST_F(IniFileTest, AWriteKeepsTheOtherKeysAndTheEncoding) {
  test::WriteFileText(path_, "[A]\r\n;note\r\nOne=caf\xE9\x81\r\nTwo=2\r\n[B]\r\nTwo=b\r\n");
  EXPECT_EQ(file_.Write("a", "TWO", "é"), Error::kOk);
  EXPECT_EQ(file_.Write("A", "Three", "3"), Error::kOk);
  EXPECT_EQ(file_.Write("C", "Four", "4"), Error::kOk);
  const std::string bytes = test::ReadFileText(path_);
  EXPECT_THAT(bytes, HasSubstr("[A]\r\n;note\r\nOne=caf\xE9\x81\r\nTwo=\xE9\r\nThree=3\r\n"));
  EXPECT_EQ(file_.Read("B", "Two"), "b");
  EXPECT_EQ(file_.Read("C", "Four"), "4");
}

TEST_F(IniFileTest, ReportsAWriteThatCannotBeMade) {
  ASSERT_EQ(file_.Write("A", "Key", "1"), Error::kOk);
  EXPECT_EQ(file_.Write("A", "Key", "2\n[B]"), Error::kInvalidParameter);
  ASSERT_EQ(SetReadOnly(path_, true), Error::kOk);
  EXPECT_EQ(file_.Write("A", "Key", "3"), Error::kAccessDenied);
  EXPECT_EQ(file_.Read("A", "Key"), "1");
  EXPECT_EQ(IniFile(folder_.Path("missing\\file")).Write("A", "Key", "1"), Error::kPathNotFound);
}

TEST_F(IniFileTest, ABareNameLiesInTheCurrentFolder) {
  const test::ScopedCurrentFolder current(folder_.path());
  ASSERT_EQ(IniFile("options.cfg").Write("A", "Key", "1"), Error::kOk);
  EXPECT_EQ(file_.Read("A", "Key"), "1");
}

}  // namespace
}  // namespace zrbond::platform
