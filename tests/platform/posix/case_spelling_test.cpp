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
  EXPECT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateNew), Error::kFileExists);
  ASSERT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateMadeUp), Error::kOk);
  ASSERT_EQ(file.Close(), Error::kOk);
  EXPECT_EQ(file.Open(folder.Path("SUB/MADE.TMP"), OpenMode::kCreateMadeUp), Error::kFileExists);

  std::string content;
  ASSERT_EQ(ReadWholeFile(folder.Path("Sub/Made.tmp"), &content), Error::kOk);
  EXPECT_EQ(content, "old");
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder.Path("Sub"), &names), Error::kOk);
  EXPECT_EQ(names, (std::vector<std::string>{"MADE.TMP", "Made.tmp"}));
}

TEST(CaseSpellingTest, ATemporaryFileIsMadeInTheFolderAsItIsSpelled) {
  const test::TempFolder folder;
  folder.Write("Work/keep", "");
  TemporaryFile temporary;
  ASSERT_EQ(temporary.CreateIn(folder.Path("WORK"), "~", ".tmp"), Error::kOk);
  EXPECT_TRUE(PathExists(temporary.path()));
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder.Path("Work"), &names), Error::kOk);
  EXPECT_EQ(names.size(), 2u);
}

}  // namespace
}  // namespace zrbond::platform
