#include "platform/file.h"

#include <gmock/gmock.h>

#include "platform/paths.h"
#include "platform/temporary_file.h"
#include "support/child_process.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FileTest : public testing::Test {
 protected:
  static Error TryOpen(const std::string& path, OpenMode mode, Sharing sharing = Sharing::kRead) {
    return File().Open(path, mode, sharing);
  }

  test::TempFolder folder_;
  const std::string path_ = folder_.Write("data 日本 😀.bin", "0123456789");
  const std::string other_ = folder_.Path("other.bin");
};

TEST_F(FileTest, EachModeTreatsAnExistingAndAMissingFileInItsOwnWay) {
  const struct {
    OpenMode mode;
    Error write_result;
    const char* content;
    Error when_missing;
  } cases[] = {
      {OpenMode::kRead, Error::kAccessDenied, "0123456789", Error::kFileNotFound},
      {OpenMode::kCreate, Error::kOk, "ab", Error::kOk},
      {OpenMode::kAppend, Error::kOk, "0123456789ab", Error::kOk},
      {OpenMode::kReadWrite, Error::kOk, "ab23456789", Error::kFileNotFound},
  };
  for (const auto& [mode, write_result, content, when_missing] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    test::WriteFileText(path_, "0123456789");
    File file;
    ASSERT_EQ(file.Open(path_, mode), Error::kOk);
    EXPECT_EQ(file.Write("ab"), write_result);
    EXPECT_EQ(file.Close(), Error::kOk);
    EXPECT_EQ(test::ReadFileText(path_), content);

    IgnoreFailure(RemoveFile(other_), "left by the modes that create it");
    EXPECT_EQ(TryOpen(other_, mode), when_missing);
    EXPECT_EQ(TryOpen(folder_.Path("no folder\\file"), mode), Error::kPathNotFound);
    EXPECT_EQ(TryOpen(folder_.path(), mode), Error::kAccessDenied);
  }
  EXPECT_EQ(TryOpen(path_, OpenMode::kCreateNew), Error::kFileExists);
}

TEST_F(FileTest, SeeksReadsAndTruncates) {
  File file;
  ASSERT_EQ(file.Open(path_, OpenMode::kReadWrite), Error::kOk);
  std::string text(4, '.');
  size_t count = 0;
  int64_t position = 0;
  ASSERT_EQ(file.Seek(-2, SeekFrom::kEnd, &position), Error::kOk);
  EXPECT_EQ(position, 8);
  EXPECT_EQ(file.Read(text.data(), 4, &count), Error::kOk);
  EXPECT_EQ(count, 2U);
  EXPECT_EQ(text, "89..");
  EXPECT_EQ(file.ReadExactly(text.data(), 1), Error::kEndOfFile);
  EXPECT_EQ(file.Seek(-11, SeekFrom::kCurrent), Error::kNegativeSeek);

  EXPECT_EQ(file.ReadAt(3, text.data(), 4), Error::kOk);
  EXPECT_EQ(text, "3456");
  EXPECT_EQ(file.ReadAt(7, text.data(), 4), Error::kEndOfFile);

  int64_t size = 0;
  ASSERT_EQ(file.Seek(5), Error::kOk);
  EXPECT_EQ(file.Truncate(), Error::kOk);
  EXPECT_EQ(file.Size(&size), Error::kOk);
  EXPECT_EQ(size, 5);
}

TEST_F(FileTest, TwoOpeningsMustAgreeInBothDirections) {
  using enum OpenMode;
  const struct {
    OpenMode first;
    Sharing first_sharing;
    OpenMode second;
    Sharing second_sharing;
    Error result;
  } cases[] = {
      {kRead, Sharing::kRead, kRead, Sharing::kRead, Error::kOk},
      {kRead, Sharing::kRead, kCreate, Sharing::kRead, Error::kSharingViolation},
      {kRead, Sharing::kNone, kRead, Sharing::kReadWrite, Error::kSharingViolation},
      {kRead, Sharing::kReadWrite, kRead, Sharing::kNone, Error::kSharingViolation},
      {kRead, Sharing::kReadWrite, kAppend, Sharing::kRead, Error::kOk},
      {kAppend, Sharing::kRead, kAppend, Sharing::kRead, Error::kSharingViolation},
      {kAppend, Sharing::kReadWrite, kAppend, Sharing::kReadWrite, Error::kOk},
      {kReadWrite, Sharing::kRead, kRead, Sharing::kRead, Error::kSharingViolation},
      {kReadWrite, Sharing::kRead, kRead, Sharing::kReadWrite, Error::kOk},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(&entry - cases);
    File first;
    ASSERT_EQ(first.Open(path_, entry.first, entry.first_sharing), Error::kOk);
    EXPECT_EQ(TryOpen(path_, entry.second, entry.second_sharing), entry.result);
    // The second opening has come and gone, and the first is as exclusive as before.
    EXPECT_EQ(TryOpen(path_, kRead, Sharing::kNone), Error::kSharingViolation);
  }
  EXPECT_EQ(test::ReadFileText(path_), "0123456789") << "a refused opening emptied the file";
}

CHILD_ROUTINE(HoldFileForWriting) {
  File file;
  test::TellParent(std::to_string(NumberOf(file.Open(arguments[0], OpenMode::kAppend))));
  test::WaitForParent();
  return 0;
}

TEST_F(FileTest, AWriterInAnotherProcessHoldsTheFileUntilItDies) {
  test::ChildProcess child("HoldFileForWriting", {path_});
  ASSERT_EQ(child.ReadLine(), "0");
  EXPECT_EQ(TryOpen(path_, OpenMode::kReadWrite), Error::kSharingViolation);
  EXPECT_EQ(RemoveFile(path_), Error::kSharingViolation);
  EXPECT_EQ(RenameFile(path_, other_), Error::kSharingViolation);
  child.Kill();
  EXPECT_EQ(TryOpen(path_, OpenMode::kReadWrite), Error::kOk);
}

TEST_F(FileTest, AReadOnlyFileCannotBeChangedOrReplaced) {
  test::WriteFileText(other_, "other");
  ASSERT_EQ(SetReadOnly(path_, true), Error::kOk);
  for (const OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend, OpenMode::kReadWrite}) {
    EXPECT_EQ(TryOpen(path_, mode), Error::kAccessDenied);
  }
  EXPECT_EQ(RemoveFile(path_), Error::kAccessDenied);
  EXPECT_EQ(CopyFileTo(other_, path_, IfExists::kReplace), Error::kAccessDenied);
  EXPECT_EQ(RenameFile(other_, path_, IfExists::kReplace), Error::kAccessDenied);
  EXPECT_EQ(test::ReadFileText(path_), "0123456789");
  EXPECT_EQ(folder_.List().size(), 2U);

  ASSERT_EQ(SetReadOnly(path_, false), Error::kOk);
  EXPECT_EQ(RemoveFile(path_), Error::kOk);
  EXPECT_EQ(RemoveFile(path_), Error::kFileNotFound);
}

TEST_F(FileTest, ACopyHasTheBytesTheWriteTimeAndTheAttribute) {
  std::string large(600'000, 'x');
  large.back() = 'y';
  test::WriteFileText(path_, large);
  test::WriteFileText(other_, "other");
  ASSERT_EQ(SetReadOnly(path_, true), Error::kOk);

  EXPECT_EQ(CopyFileTo(path_, other_, IfExists::kFail), Error::kFileExists);
  EXPECT_EQ(CopyFileTo(folder_.Path("missing"), other_, IfExists::kReplace), Error::kFileNotFound);
  EXPECT_EQ(test::ReadFileText(other_), "other");
  ASSERT_EQ(CopyFileTo(path_, other_, IfExists::kReplace), Error::kOk);

  FileInfo source;
  FileInfo copy;
  ASSERT_EQ(QueryFile(path_, &source), Error::kOk);
  ASSERT_EQ(QueryFile(other_, &copy), Error::kOk);
  EXPECT_TRUE(test::ReadFileText(other_) == large);
  EXPECT_EQ(copy.size, 600'000);
  EXPECT_TRUE(copy.is_read_only());
  EXPECT_EQ(copy.write_time, source.write_time);
  EXPECT_LT(std::abs(Now() - source.write_time), 600 * kFileTimeSecond);
}

TEST_F(FileTest, RenamingReplacesOnlyWhenAsked) {
  test::WriteFileText(other_, "other");
  EXPECT_EQ(RenameFile(path_, other_), Error::kAlreadyExists);
  EXPECT_EQ(RenameFile(path_, other_, IfExists::kReplace), Error::kOk);
  EXPECT_EQ(RenameFile(path_, other_), Error::kFileNotFound);
  EXPECT_EQ(test::ReadFileText(other_), "0123456789");
  EXPECT_THAT(folder_.List(), ElementsAre("other.bin"));
}

TEST_F(FileTest, NamesMatchWithoutCaseAndWithEitherSeparator) {
  folder_.Write("Büro.cfg/Tables.ztb", "tables");
  EXPECT_EQ(folder_.Read("BÜRO.CFG\\tables.ZTB"), "tables");
  EXPECT_EQ(MakeFolder(folder_.Path("büro.CFG")), Error::kAlreadyExists);

  test::WriteFileText(folder_.Path("büro.cfg\\TABLES.ztb"), "changed");
  test::WriteFileText(folder_.Path("büro.cfg\\New.caf"), "new");
  std::vector<std::string> names;
  ASSERT_EQ(ListFolder(folder_.Path("Büro.cfg"), &names), Error::kOk);
  EXPECT_THAT(names, ElementsAre("New.caf", "Tables.ztb"));
  EXPECT_EQ(RemoveFolder(folder_.Path("büro.cfg")), Error::kFolderNotEmpty);
  EXPECT_EQ(MakeFolder(folder_.Path("a\\b")), Error::kPathNotFound);
}

TEST(TemporaryFileTest, IsUniqueAndGoesAwayUnlessReleased) {
  const test::TempFolder folder;
  const test::ScopedTemporaryFolder temporary_folder(folder.path());
  std::string kept;
  {
    TemporaryFile first;
    TemporaryFile second;
    ASSERT_EQ(first.Create("ZTB"), Error::kOk);
    ASSERT_EQ(second.Create("ZTB", ".ztb"), Error::kOk);
    EXPECT_THAT(FileNameOf(second.path()), testing::MatchesRegex("ZTB......\\.ztb"));
    EXPECT_THAT(test::ReadFileText(first.path()), IsEmpty());
    EXPECT_EQ(SetReadOnly(first.path(), true), Error::kOk);
    kept = second.Release();
  }
  EXPECT_THAT(folder.List(), ElementsAre(FileNameOf(kept)));
  EXPECT_EQ(TemporaryFile().CreateIn(folder.Path("missing"), "ZTB"), Error::kPathNotFound);
}

}  // namespace
}  // namespace zrbond::platform
