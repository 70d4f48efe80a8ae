/*
 * Checks where the wording of operators and joining words comes from. CResourcer looks for a
 * resource library in a language folder and serves texts by row, while CZRUserFilterObj serves
 * them by string id from the module it is given. Without a library both give built-in English;
 * with one, its strings count.
 */
#include <gtest/gtest.h>

#include "filters/resourcer.h"
#include "filters/user_filter.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "resource_writer/resource_writer.h"
#include "support/temp_folder.h"

namespace zrbond {
namespace {

using test::TempFolder;

TEST(ResourcerTest, WithoutTheResourceLibraryGivesTheEnglishTexts) {
  TempFolder folder;
  // Language 0 ends up as 1033, the id of US English.
  const CResourcer texts(folder.path(), 0);
  EXPECT_EQ(texts.GetLanguageId(), 1033);
  EXPECT_FALSE(texts.module().is_loaded());
  EXPECT_EQ(texts.Text(DisplayRow::kEquals), "equals");
  EXPECT_EQ(texts.Text(DisplayRow::kAnd), "AND");
  EXPECT_EQ(texts.Text(DisplayRow::kExtensionsNotIn), "extension(s) not in list");

  CZRUserFilterObj store;  // no module either: the English texts, also of the ids no row holds
  EXPECT_EQ(store.LoadString(53026), "equals");
  EXPECT_EQ(store.LoadString(53029), "does not equal");
  EXPECT_EQ(store.LoadString(53004), "starts with");
}

TEST(ResourcerTest, TakesTheTextsOfTheLanguageFolderCutTo127Bytes) {
  TempFolder folder;
  standin::Resources resources;
  // The 200 letters exceed the limit, so only the first 127 may come back.
  resources.strings = {{53007, "ist gleich"}, {53032, "UND"}, {53035, std::string(200, 'h')}};
  folder.Write("1031/zrcoreres.dll", standin::BuildResourceModule(resources));
  const CResourcer texts(folder.path(), 1031);
  ASSERT_TRUE(texts.module().is_loaded());
  EXPECT_EQ(texts.Text(DisplayRow::kEquals), "ist gleich");
  EXPECT_EQ(texts.Text(DisplayRow::kAnd), "UND");
  EXPECT_EQ(texts.Text(DisplayRow::kToday), std::string(127, 'h'));
  // A loaded library is not topped up with English: a string it lacks gives an empty text.
  EXPECT_EQ(texts.Text(DisplayRow::kOr), "");  // the library lacks it

  CZRUserFilterObj store;
  store.SetResourceModule(texts.module());
  EXPECT_EQ(store.LoadString(53007), "ist gleich");
  EXPECT_EQ(store.LoadString(53008), "");
  // The folder has no 1033 library, so this falls back to the built-in texts.
  EXPECT_TRUE(CResourcer(folder.path(), 1033).Text(DisplayRow::kEquals) == "equals");
}

TEST(ResourcerTest, TheStandInLibraryHoldsEveryTextTheFiltersAskFor) {
  const std::string library_folder = platform::FolderOf(platform::HostExecutablePath());
  const CResourcer texts(library_folder, 1033);
  // The library is a separate build product, so its absence skips the test.
  if (!texts.module().is_loaded()) GTEST_SKIP() << "1033/zrcoreres.dll was not built";
  // The row indexes both tables, so they must keep the same order.
  for (size_t row = 0; row < kDisplayRowCount; ++row) {
    EXPECT_EQ(texts.Texts()[row], kDisplayTexts[row].english) << kDisplayTexts[row].string_id;
  }
  CZRUserFilterObj store;
  store.SetResourceModule(texts.module());
  // Several ids share one wording, and each must be present.
  for (const uint32_t id : {53013, 53022, 53026}) EXPECT_EQ(store.LoadString(id), "equals");
  for (const uint32_t id : {53014, 53023, 53029}) EXPECT_EQ(store.LoadString(id), "does not equal");
}

}  // namespace
}  // namespace zrbond
