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

TEST(PathsTest, ACanonicalPathIsOneSpellingOfWhatItReaches) {
  const test::TempFolder folder;
  const std::string& canonical = folder.path();
  folder.Write("sub/file", "");
  const test::ScopedCurrentFolder current(folder.Path("sub"));
  for (const std::string& spelling : {
           canonical + "/./sub/..", canonical + "\\", canonical + "//sub\\..\\.", std::string(".."),
           std::string("../SUB/../."),  // a name that differs in case only is the one that exists
       }) {
    EXPECT_EQ(CanonicalPath(spelling), canonical) << spelling;
  }
  EXPECT_EQ(CanonicalPath("FILE"), JoinPath(JoinPath(canonical, "sub"), "file"));

  // What does not exist yet is kept as written, below what does.
  EXPECT_EQ(CanonicalPath(canonical + "/./new/../New Folder/x.cfg/"),
            JoinPath(JoinPath(canonical, "New Folder"), "x.cfg"));
  EXPECT_EQ(CanonicalPath(CanonicalPath("../a/b")), JoinPath(JoinPath(canonical, "a"), "b"));
}

TEST(PathsTest, APlainFileNameStaysInItsFolderOnEverySystem) {
  for (const char* name : {"ZRDATA", "my.data", "été 2026", "a-b_c (2)", "CONSOLE", "COM10", "LPT", "nul1", "con_x",
                           ".hidden", "AUXILIARY.cfg", "\xE2\x82\xAC", "a..b", "..x"}) {
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
  for (const char* name : {"",
                           "../escape",
                           "a/b",
                           "a\\b",
                           "..",
                           ".",
                           "lpt\xC2\xB3.txt",
                           "trailing.",
                           "trailing ",
                           "line\nbreak",
                           "tab\there",
                           "\x7F",
                           "next\xC2\x85line",
                           "a:b",
                           "a*",
                           "a?",
                           "a<b",
                           "a>b",
                           "a|b",
                           "say \"hi\"",
                           "CON",
                           "con",
                           "Nul.txt",
                           "PRN .cfg",
                           "AUX",
                           "COM1",
                           "lpt9",
                           "COM\xC2\xB9",
                           "CONIN$",
                           "conout$.log"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
}

TEST(PathsTest, AShortPathNamesTheSameFile) {
  const test::TempFolder folder;
  EXPECT_EQ(test::ReadFileText(ShortPath(folder.Write("a long file name.text", "found"))), "found");
  EXPECT_EQ(ShortPath(folder.Path("missing")), folder.Path("missing"));
}

}  // namespace
}  // namespace zrbond::platform
