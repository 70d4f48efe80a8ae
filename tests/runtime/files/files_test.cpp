#include "runtime/files/files.h"

#include <gmock/gmock.h>

#include "support/captured_log/captured_log.h"
#include "support/temp_folder.h"

namespace zrbond {
namespace {

using platform::OpenMode;

TEST(OpenFile, OnlyAReaderMayJoinAWriter) {
  const test::TempFolder folder;
  const std::string path = folder.Path("shared");
  platform::File writer;
  ASSERT_EQ(NumberOf(ZRUTOpenFile(path, OpenMode::kCreate, &writer)), 0);

  platform::File second;
  EXPECT_EQ(NumberOf(ZRUTOpenFile(path, OpenMode::kRead, &second)), 0);
  for (const OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend, OpenMode::kReadWrite}) {
    platform::Error error = platform::Error::kOk;
    EXPECT_EQ(NumberOf(ZRUTOpenFile(path, mode, &second, &error)), -1);
    EXPECT_EQ(error, platform::Error::kSharingViolation);
    EXPECT_FALSE(second.is_open());
  }
}

TEST(OpenFile, AppendingCreatesTheFileOrContinuesIt) {
  const test::TempFolder folder;
  for (const char* text : {"one ", "two"}) {
    platform::File file;
    ASSERT_EQ(NumberOf(ZRUTOpenFileW(folder.WidePath() + u"\\log", OpenMode::kAppend, &file)), 0);
    EXPECT_EQ(NumberOf(ZRUTWriteString(text, file)), 0);
    EXPECT_EQ(NumberOf(ZRUTCloseFile(&file)), 0);
  }
  EXPECT_EQ(folder.Read("log"), "one two");
}

TEST(OpenFile, ReportsItsFailures) {
  const test::TempFolder folder;
  platform::File file;
  platform::Error error = platform::Error::kOk;
  EXPECT_EQ(NumberOf(ZRUTOpenFile(folder.Path("missing"), OpenMode::kRead, &file, &error)), -1);
  EXPECT_EQ(error, platform::Error::kFileNotFound);
  EXPECT_EQ(NumberOf(ZRUTOpenFile(folder.Path("missing"), OpenMode::kCreateNew, &file)), -1)
      << "not one of the four modes";

  ASSERT_EQ(NumberOf(ZRUTOpenFile(folder.Write("file", ""), OpenMode::kRead, &file)), 0);
  EXPECT_EQ(NumberOf(ZRUTWriteString("text", file)), -1);
}

TEST(CreateDirectoryPath, MakesEveryMissingFolderQuietly) {
  const test::CapturedLog log;
  const test::TempFolder folder;
  const test::ScopedCurrentFolder current(folder.path());
  for (const std::string& path : {folder.Path("a/b/c"), folder.Path("a\\d\\e\\"), std::string("f/g"), folder.path()}) {
    EXPECT_EQ(NumberOf(ZRUTCreateDirectoryPath(path.c_str())), 0) << path;
    EXPECT_TRUE(platform::IsFolder(path)) << path;
  }
  EXPECT_EQ(log.Text(), "");
}

TEST(CreateDirectoryPath, AFileInTheWayIsAFailure) {
  const test::CapturedLog log;
  const test::TempFolder folder;
  const std::string file = folder.Write("file", "kept");
  EXPECT_EQ(NumberOf(ZRUTCreateDirectoryPath(file.c_str())), 7001);
  EXPECT_EQ(NumberOf(ZRUTCreateDirectoryPath((file + "/below").c_str())), 7001);
  EXPECT_EQ(NumberOf(ZRUTCreateDirectoryPath(nullptr)), -1);
  EXPECT_EQ(folder.Read("file"), "kept");
  EXPECT_THAT(log.Text(), testing::EndsWith(": Directory does not exist and could not be created.\r\n"));
}

}  // namespace
}  // namespace zrbond
