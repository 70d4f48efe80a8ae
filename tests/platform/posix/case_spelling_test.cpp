// Names that differ only in case, which only this system can hold side by side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/temporary_file.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

TEST(CaseSpellingTest, OnlyAMadeUpNameMayDifferFromAnotherOnlyInCase) {
  const test::TempFolder folder;
  folder.Write("Sub/Made.tmp", "old");
  File file;
  EXPECT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateNew), kErrorFileExists);
  ASSERT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateMadeUp), kNoError);
  ASSERT_EQ(file.Close(), kNoError);
  EXPECT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateMadeUp), kErrorFileExists);

  std::string content;
  ASSERT_EQ(ReadWholeFile(folder.Path("Sub/Made.tmp"), &content), kNoError);
  EXPECT_EQ(content, "old");
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder.Path("Sub"), &names), kNoError);
  EXPECT_EQ(names, (std::vector<std::string>{"MADE.TMP", "Made.tmp"}));
}

TEST(CaseSpellingTest, ATemporaryFileIsMadeInTheFolderAsItIsSpelled) {
  const test::TempFolder folder;
  folder.Write("Work/keep", "");
  TemporaryFile temporary;
  ASSERT_EQ(temporary.CreateIn(folder.Path("WORK"), "~", ".tmp"), kNoError);
  EXPECT_TRUE(PathExists(temporary.path()));
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder.Path("Work"), &names), kNoError);
  EXPECT_EQ(names.size(), 2u);
}

}  // namespace
}  // namespace zrbond::platform
