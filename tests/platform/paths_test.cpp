#include "platform/paths.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

TEST(PathsTest, SplitsIntoDriveFolderBaseNameAndExtension) {
  const struct {
    const char* path;
    const char* parts;
  } cases[] = {
      {"C:\\data\\x.cfg\\Tables.ztb", "C:|\\data\\x.cfg\\|Tables|.ztb"},
      {"/home/a.b/log", "|/home/a.b/|log|"},
      {"C:name.tar.gz", "C:||name.tar|.gz"},
      {"\\\\server\\share/", "|\\\\server\\share/||"},
      {"", "|||"},
  };
  for (const auto& [path, expected] : cases) {
    const PathParts parts = SplitPath(path);
    EXPECT_EQ(parts.drive + '|' + parts.folder + '|' + parts.base_name + '|' + parts.extension, expected);
    EXPECT_EQ(FolderOf(path) + FileNameOf(path), path);
  }
}

TEST(PathsTest, ChangesOnlyTheExtensionOfTheFileName) {
  EXPECT_EQ(WithExtension("a.cfg\\log.txt", "bk0"), "a.cfg\\log.bk0");
  EXPECT_EQ(WithExtension("a.cfg\\log", ".bk0"), "a.cfg\\log.bk0");
  EXPECT_EQ(WithExtension("log.txt", ""), "log");
}

TEST(PathsTest, MakesAPathAbsoluteFromTheCurrentFolder) {
  const test::TempFolder folder;
  const test::ScopedCurrentFolder current(folder.path());
  const std::string here = CurrentFolder();
  EXPECT_EQ(FileNameOf(here), FileNameOf(folder.path()));
  EXPECT_EQ(AbsolutePath("a\\..\\.\\b/c.txt"), JoinPath(JoinPath(here, "b"), "c.txt"));
  EXPECT_EQ(AbsolutePath("b\\"), JoinPath(here, "b") + kPathSeparator);
  EXPECT_EQ(AbsolutePath(here), here);
}

TEST(PathsTest, AShortPathNamesTheSameFile) {
  const test::TempFolder folder;
  EXPECT_EQ(test::ReadFileText(ShortPath(folder.Write("a long file name.text", "found"))), "found");
  EXPECT_EQ(ShortPath(folder.Path("missing")), folder.Path("missing"));
}

}  // namespace
}  // namespace zrbond::platform
