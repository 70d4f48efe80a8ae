/*
 * Checks key lookup, text values, sub-key listing and international settings against a private
 * registry that the tests fill themselves. Each test writes its entries through ScopedRegistry
 * first, then reads them back through Registry, ReadRegistryText or ReadInternationalSetting. The
 * fixture's key and text are reused within a test, so a later read overwrites what an earlier one
 * left.
 */
#include "platform/registry.h"

#include <gmock/gmock.h>

#include "platform/categories.h"
#include "support/environment.h"

namespace zrbond::platform {
namespace {

using enum RegistryRoot;

class RegistryTest : public testing::Test {
 protected:
  // Declared first, so it is constructed before key_ and destroyed after it.
  test::ScopedRegistry registry_;
  Registry key_;
  std::string text_;
};

TEST_F(RegistryTest, ReadsNamedAndDefaultValuesWithoutCase) {
  // More than 600 bytes with a non-ASCII letter, brackets and an equals sign, so neither length
  // nor punctuation may alter a value.
  const std::string long_path = "C:\\Büro [1]\\a=b " + std::string(600, 'x');
  registry_.Set("CLSID\\{A}", "ProductPath", long_path);
  registry_.Set("CLSID\\{A}\\InprocServer32", "", "first");
  // Same key in another case, so this replaces "first" instead of adding a second key.
  registry_.Set("clsid\\{a}\\inprocserver32", "", "second");

  ASSERT_EQ(key_.Open(kClasses, "clsid\\{a}"), Error::kOk);
  EXPECT_EQ(key_.ReadText("PRODUCTPATH", &text_), Error::kOk);
  EXPECT_EQ(text_, long_path);
  // The parent key is also the output, so OpenSubKey must be done with the parent before it stores
  // the child there.
  ASSERT_EQ(key_.OpenSubKey("InprocServer32", &key_), Error::kOk);
  EXPECT_EQ(key_.ReadText("", &text_), Error::kOk);
  EXPECT_EQ(text_, "second");
}

TEST_F(RegistryTest, AMissingKeyOrValueIsNotFound) {
  EXPECT_EQ(key_.Open(kClasses, "CLSID"), Error::kFileNotFound);
  registry_.Set("CLSID\\{A}", "Name", "text");
  EXPECT_EQ(key_.Open(kLocalMachine, "CLSID"), Error::kFileNotFound);
  // "CLS" is only the beginning of an existing name; a path has to match whole components.
  EXPECT_EQ(key_.Open(kClasses, "CLS"), Error::kFileNotFound);
  EXPECT_EQ(ReadRegistryText(kClasses, "CLSID\\{A}", "", &text_), Error::kFileNotFound);
  EXPECT_EQ(ReadRegistryText(kClasses, "CLSID", "Name", &text_), Error::kFileNotFound);

  registry_.RemoveKey("CLSID\\{A}");
  EXPECT_EQ(key_.Open(kClasses, "CLSID\\{A}"), Error::kFileNotFound);
  // CLSID was never set directly. It came into being as the parent of {A} and outlives the removal
  // of its child.
  EXPECT_EQ(key_.Open(kClasses, "CLSID"), Error::kOk);
}

TEST_F(RegistryTest, ListsEachSubKeyOnceAndInOrder) {
  // "c" and "C" are one key, listed once in its first spelling. CLSID2 shares only a prefix with
  // CLSID, so "d" must not appear.
  for (const char* path : {"CLSID\\c\\x", "CLSID\\B", "CLSID\\C\\y", "CLSID\\a\\x\\y", "CLSID2\\d"})
    registry_.AddKey(path);
  std::vector<std::string> names;
  ASSERT_EQ(key_.Open(kClasses, "CLSID"), Error::kOk);
  EXPECT_EQ(key_.ListSubKeys(&names), Error::kOk);
  EXPECT_THAT(names, testing::ElementsAre("a", "B", "c"));
}

TEST_F(RegistryTest, APrivateRegistryHasItsOwnSettingsAndNoCategoriesManager) {
  registry_.SetInternational("sShortDate", "dd.MM.yyyy");
  EXPECT_EQ(ReadInternationalSetting("sShortDate"), "dd.MM.yyyy");
  EXPECT_EQ(ReadInternationalSetting("iTime"), std::nullopt);
  EXPECT_FALSE(CategoryManager::Exists());
  EXPECT_TRUE(Failed(CategoryManager().Start()));

  // While it lives, the inner registry hides the outer one's settings instead of inheriting them.
  const test::ScopedRegistry inner;
  EXPECT_EQ(ReadInternationalSetting("sShortDate"), std::nullopt);
}

}  // namespace
}  // namespace zrbond::platform
