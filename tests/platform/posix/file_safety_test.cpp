// What the Linux side promises beyond Windows: a change to a file happens whole or not at all.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/compound_file.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

using testing::ElementsAre;

// No file can grow beyond `size` bytes.
class ScopedFullDisk {
 public:
  explicit ScopedFullDisk(rlim_t size) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit = {size, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFullDisk() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  sighandler_t handler_;
  rlimit previous_ = {};
};

template <typename Work>
auto OnFullDisk(Work work) {
  const ScopedFullDisk full_disk(10);
  return work();
}

struct stat StatusOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0);
  return status;
}

class FileSafetyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(file_.Create(path_), kOk);
    ASSERT_EQ(file_.root().WriteStream("First", "1", 1), kOk);
    ASSERT_EQ(file_.root().WriteStream("Second", "2", 1), kOk);
    ASSERT_EQ(file_.Close(), kOk);
    before_ = test::ReadFileText(path_);
  }

  test::TempFolder folder_;
  const std::string path_ = folder_.Path("profile.zpf");
  CompoundFile file_;
  std::string before_;
};

TEST_F(FileSafetyTest, AFullDiskIsReportedAndLeavesTheOldFilesWhole) {
  const std::string options = folder_.Write("options.cfg", "[A]\r\nKey=1\r\n");
  EXPECT_EQ(WriteWholeFile("/dev/full", "x"), Error::kDiskFull);
  EXPECT_EQ(OnFullDisk([&] { return IniFile(options).Write("A", "Key", "2"); }), Error::kDiskFull);
  EXPECT_EQ(OnFullDisk([&] { return CopyFileTo(path_, options, IfExists::kReplace); }), Error::kDiskFull);
  EXPECT_EQ(OnFullDisk([&] { return WriteWholeFile(options, "[A]\r\nKey=3\r\n"); }), Error::kDiskFull);
  for (const std::string& path : {path_, folder_.Path("new.zpf")}) {
    ASSERT_EQ(file_.Create(path), kOk);
    EXPECT_EQ(OnFullDisk([&] { return file_.Close(); }), kStorageDiskFull);
  }
  EXPECT_EQ(test::ReadFileText(path_), before_);
  EXPECT_EQ(test::ReadFileText(options), "[A]\r\nKey=1\r\n");
  EXPECT_THAT(folder_.List(), ElementsAre("options.cfg", "profile.zpf"));
}

TEST_F(FileSafetyTest, AnUnchangedCompoundFileIsNotRewritten) {
  ASSERT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kOk);
  Stream stream;
  ASSERT_EQ(file_.root().OpenStream("First", &stream), kOk);
  ASSERT_EQ(stream.Write("1"), kOk);
  EXPECT_EQ(OnFullDisk([&] { return file_.Close(); }), kOk);
}

TEST_F(FileSafetyTest, RewritingKeepsThePermissionsAndASymbolicLink) {
  const std::string link = folder_.Path("link.zpf");
  ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  ASSERT_EQ(file_.Open(link, StorageAccess::kReadWrite), kOk);
  ASSERT_EQ(file_.root().Destroy("First"), kOk);
  ASSERT_EQ(file_.Close(), kOk);
  EXPECT_TRUE(S_ISLNK(StatusOf(link).st_mode));
  EXPECT_EQ(StatusOf(path_).st_mode & ACCESSPERMS, 0640U);
  EXPECT_NE(test::ReadFileText(path_), before_);
}

// Links and counts that point outside the file, or back into the tree, are refused rather than followed.
TEST_F(FileSafetyTest, DamagedLinksAndCountsAreRefused) {
  constexpr size_t kFatSectorsOffset = 44;
  constexpr size_t kLeftOffset = 68;
  constexpr size_t kChildOffset = 76;
  constexpr size_t kStartOffset = 116;
  const size_t root = before_.find(std::string("R\0o\0o\0t\0", 8));
  const size_t second = before_.find(std::string("S\0e\0c\0o\0n\0d\0", 12));
  ASSERT_NE(root, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  const uint32_t own_index = static_cast<unsigned char>(before_[root + kChildOffset]);  // "Second" is the root's child
  const struct {
    const char* what;
    size_t offset;
    uint32_t value;
  } kCases[] = {
      {"an element linked to itself", second + kLeftOffset, own_index},
      {"a link past the directory", second + kLeftOffset, 4000},
      {"a stream that starts past the file", second + kStartOffset, 0xFFFFFF00},
      {"more table sectors than the file has", kFatSectorsOffset, 1'000'000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string damaged = before_;
    std::memcpy(&damaged[c.offset], &c.value, sizeof(c.value));
    test::WriteFileText(path_, damaged);
    // The root's elements are read with it.
    EXPECT_EQ(file_.Open(path_, StorageAccess::kRead), kStorageCorrupt);
  }
}

TEST_F(FileSafetyTest, ADamagedDirectoryEntryIsNotDroppedUnnoticed) {
  constexpr size_t kTypeOffset = 66;
  const size_t entry = before_.find(std::string("S\0e\0c\0o\0n\0d\0", 12));
  ASSERT_NE(entry, std::string::npos);
  before_[entry + kTypeOffset] = 9;
  test::WriteFileText(path_, before_);
  EXPECT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kStorageCorrupt);
}

// The elements of a storage are checked when it is opened: a damaged one keeps that storage closed, and the rest of the
// file stays usable.
TEST_F(FileSafetyTest, DamageWithinAStorageIsReportedWhenItIsOpened) {
  constexpr size_t kStartOffset = 116;
  ASSERT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kOk);
  Storage inner;
  ASSERT_EQ(file_.root().CreateStorage("Inner", &inner), kOk);
  ASSERT_EQ(inner.WriteStream("Data", "inside", 6), kOk);
  inner.Close();
  ASSERT_EQ(file_.Close(), kOk);
  std::string damaged = test::ReadFileText(path_);
  const size_t data = damaged.find(std::string("D\0a\0t\0a\0", 8));
  ASSERT_NE(data, std::string::npos);
  constexpr uint32_t kPastTheFile = 0xFFFFFF00;
  std::memcpy(&damaged[data + kStartOffset], &kPastTheFile, sizeof(kPastTheFile));
  test::WriteFileText(path_, damaged);

  for (int reading = 0; reading < 2; ++reading) {
    SCOPED_TRACE(reading);
    ASSERT_EQ(file_.Open(path_, StorageAccess::kRead), kOk);
    EXPECT_EQ(file_.root().OpenStorage("Inner", &inner), kStorageCorrupt);
    Stream first;
    ASSERT_EQ(file_.root().OpenStream("First", &first), kOk);
    std::string text;
    EXPECT_EQ(first.ReadAll(&text), kOk);
    EXPECT_EQ(text, "1");
    ASSERT_EQ(file_.Close(), kOk);
  }
}

CHILD_ROUTINE(CreateCompoundFileAndHold) {
  CompoundFile file;
  if (Failed(file.Create(arguments[0])) || Failed(file.root().WriteStream("First", "1", 1))) return 1;
  test::TellParent("created");
  test::WaitForParent();
  return 0;
}

// A run killed while it creates a file leaves no file that later runs would have to open, and the next run clears up.
TEST_F(FileSafetyTest, ANewFileAppearsOnlyWhole) {
  const std::string path = folder_.Path("new.stg");
  test::ChildProcess child("CreateCompoundFileAndHold", {path});
  ASSERT_EQ(child.ReadLine(), "created");
  EXPECT_EQ(file_.Open(path, StorageAccess::kRead), kStorageNotFound);
  RemoveLeftovers(folder_.path(), "~");
  EXPECT_EQ(folder_.List().size(), 2U) << "a file in use stays";
  child.Kill();
  EXPECT_FALSE(PathExists(path));
  RemoveLeftovers(folder_.path(), "~");
  EXPECT_THAT(folder_.List(), ElementsAre("profile.zpf"));
}

TEST_F(FileSafetyTest, AWholeFileReplacesTheOldOneAndKeepsASymbolicLink) {
  const std::string target = folder_.Write("options.cfg", "old");
  const std::string link = folder_.Path("link.cfg");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const ino_t old_file = StatusOf(target).st_ino;
  ASSERT_EQ(WriteWholeFile(link, "new"), Error::kOk);
  EXPECT_TRUE(S_ISLNK(StatusOf(link).st_mode));
  EXPECT_NE(StatusOf(target).st_ino, old_file);
  EXPECT_EQ(test::ReadFileText(target), "new");
  ASSERT_EQ(SetReadOnly(target, true), Error::kOk);
  EXPECT_EQ(WriteWholeFile(target, "newer"), Error::kAccessDenied);
  EXPECT_EQ(test::ReadFileText(target), "new");
  EXPECT_THAT(folder_.List(), ElementsAre("link.cfg", "options.cfg", "profile.zpf"));
}

}  // namespace
}  // namespace zrbond::platform
