#include "platform/compound_file.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

#include "platform/compound_backend.h"
#include "platform/file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

using testing::ElementsAre;

[[nodiscard]] Result Put(const Storage& storage, std::string_view name, std::string_view text) {
  return storage.WriteStream(name, text.data(), text.size());
}

std::string Get(const Storage& storage, std::string_view name) {
  Stream stream;
  std::string text;
  EXPECT_EQ(storage.OpenStream(name, &stream), kOk) << name;
  EXPECT_EQ(stream.ReadAll(&text), kOk) << name;
  return text;
}

std::vector<std::string> Listing(const Storage& storage) {
  std::vector<StorageElement> elements;
  EXPECT_EQ(storage.List(&elements), kOk);
  std::vector<std::string> lines;
  for (const auto& [name, is_storage, size] : elements)
    lines.push_back(name + (is_storage ? "/" : ":" + std::to_string(size)));
  return lines;
}

// Starts with a closed file that holds "Version", "Large" and "Config_1"/"".
class CompoundFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(file_.Create(path_), kOk);
    Storage config;
    ASSERT_EQ(Put(root(), "Version", "1234"), kOk);
    ASSERT_EQ(Put(root(), "Large", large_), kOk);
    ASSERT_EQ(root().CreateStorage("Config_1", &config), kOk);
    ASSERT_EQ(Put(config, "", "nameless"), kOk);
    ASSERT_EQ(file_.Close(), kOk);
  }

  void Reopen(StorageAccess access = StorageAccess::kReadWrite) {
    ASSERT_EQ(file_.Close(), kOk);
    ASSERT_EQ(file_.Open(path_, access), kOk);
  }

  const Storage& root() const { return file_.root(); }

  test::TempFolder folder_;
  const std::string path_ = folder_.Path("profile.zpf");
  const std::string large_ = std::string(50'000, 'a') + "end";
  CompoundFile file_;
  Stream stream_;
  Storage storage_;
};

TEST_F(CompoundFileTest, FindsElementsWithoutCaseAndListsThemInTheFormatsOrder) {
  Reopen();
  ASSERT_EQ(Put(root(), "ärger", ""), kOk);
  ASSERT_EQ(Put(root(), "basis", "b"), kOk);
  Reopen(StorageAccess::kRead);
  EXPECT_THAT(Listing(root()), ElementsAre("basis:1", "Large:50003", "ärger:0", "Version:4", "Config_1/"));
  EXPECT_EQ(Get(root(), "äRGER"), "");
  EXPECT_TRUE(Get(root(), "LARGE") == large_);
  ASSERT_EQ(root().OpenStorage("CONFIG_1", &storage_), kOk);
  EXPECT_EQ(Get(storage_, ""), "nameless");
  EXPECT_THAT(folder_.List(), ElementsAre("profile.zpf"));
}

TEST_F(CompoundFileTest, TellsNotFoundFromOtherFailures) {
  EXPECT_EQ(file_.Open(folder_.Path("missing"), StorageAccess::kRead), kStorageNotFound);
  EXPECT_EQ(file_.Open(folder_.Path("missing\\file"), StorageAccess::kReadWrite), kStoragePathNotFound);
  EXPECT_EQ(file_.OpenOrCreate(folder_.Path("missing\\file")), kStoragePathNotFound);
  Reopen();
  EXPECT_EQ(root().OpenStream("missing", &stream_), kStorageNotFound);
  EXPECT_EQ(root().OpenStream("Config_1", &stream_), kStorageNotFound);
  EXPECT_EQ(root().OpenStorage("Version", &storage_), kStorageNotFound);
  EXPECT_EQ(root().Destroy("missing"), kStorageNotFound);
  EXPECT_EQ(root().Rename("missing", "new"), kStorageNotFound);
  EXPECT_EQ(Put(root(), std::string(31, 'n'), "fits"), kOk);
  EXPECT_EQ(Put(root(), std::string(32, 'n'), ""), kStorageInvalidName);
  EXPECT_EQ(Put(root(), "a/b", ""), kStorageInvalidName);
  Reopen();
  EXPECT_EQ(Get(root(), std::string(31, 'n')), "fits");
}

// A backend's own failed call on a plain file answers what the system's storage calls answer for the same error: the
// storage code that carries a known error number in its low word, else the fault of the call.
TEST(StorageResultOfTest, AnswersTheSystemsStorageCodes) {
  constexpr struct {
    Error error;
    uint32_t result;
  } kCases[] = {
      {Error::kOk, 0},
      {Error::kFileNotFound, 0x80030002},
      {Error::kPathNotFound, 0x80030003},
      {Error::kAccessDenied, 0x80030005},
      {Error::kSharingViolation, 0x80030020},
      {Error::kLockViolation, 0x80030021},
      {Error::kFileExists, 0x80030020},  // someone else has just made it
      {Error::kDiskFull, 0x80030070},
      {Error::kInvalidName, 0x800300FC},
      {Error::kGeneralFailure, 0x8003001D},  // the fault given for the call
  };
  for (const auto& [error, result] : kCases) {
    EXPECT_EQ(static_cast<uint32_t>(StorageResultOf(error, kStorageWriteFault)), result) << NumberOf(error);
  }
}

TEST_F(CompoundFileTest, LeavesAFileAloneThatItCannotOpen) {
  const std::string whole = test::ReadFileText(path_);
  for (const std::string& damaged :
       {std::string(), std::string(2000, 'x'), whole.substr(0, 300), whole.substr(0, 512)}) {
    SCOPED_TRACE(damaged.size());
    test::WriteFileText(path_, damaged);
    const Result result = file_.OpenOrCreate(path_);
    EXPECT_TRUE(Failed(result));
    EXPECT_NE(result, kStorageNotFound);
    EXPECT_TRUE(test::ReadFileText(path_) == damaged);
  }
}

TEST_F(CompoundFileTest, ReadsAndOverwritesPartsOfAStream) {
  Reopen();
  std::string text = "......";
  size_t count = 0;
  ASSERT_EQ(root().OpenStream("Large", &stream_), kOk);
  ASSERT_EQ(stream_.Seek(49'999), kOk);
  EXPECT_EQ(stream_.Read(text.data(), text.size(), &count), kOk);
  EXPECT_EQ(count, 4U);
  EXPECT_EQ(text, "aend..");
  EXPECT_EQ(stream_.ReadExactly(text.data(), 1), kStorageReadFault);
  ASSERT_EQ(stream_.Seek(50'002), kOk);
  EXPECT_EQ(stream_.Write("ough"), kOk);

  ASSERT_EQ(root().OpenStream("Version", &stream_), kOk);
  EXPECT_EQ(stream_.Write("ab"), kOk);
  Reopen();
  EXPECT_EQ(Get(root(), "Version"), "ab34");
  EXPECT_TRUE(Get(root(), "Large") == std::string(50'000, 'a') + "enough");
}

TEST_F(CompoundFileTest, RenamesDestroysAndReplaces) {
  Reopen();
  EXPECT_EQ(root().Rename("Config_1", "VERSION"), kStorageAlreadyExists);
  EXPECT_EQ(root().Rename("config_1", "Config_1_bk0"), kOk);
  EXPECT_EQ(root().Destroy("large"), kOk);
  EXPECT_EQ(Put(root(), "Version", "2"), kOk);
  Reopen();
  EXPECT_THAT(Listing(root()), ElementsAre("Version:1", "Config_1_bk0/"));
  ASSERT_EQ(root().OpenOrCreateStorage("Config_1_bk0", &storage_), kOk);
  EXPECT_EQ(Get(storage_, ""), "nameless");
  ASSERT_EQ(root().CreateStorage("Config_1_bk0", &storage_), kOk);
  EXPECT_EQ(storage_.OpenStream("", &stream_), kStorageNotFound);

  ASSERT_EQ(file_.Create(path_), kOk);
  Reopen();
  EXPECT_THAT(Listing(root()), ElementsAre());
}

TEST_F(CompoundFileTest, RefusesChangesWhenOpenedForReadingOrReadOnly) {
  ASSERT_EQ(SetReadOnly(path_, true), Error::kOk);
  EXPECT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kStorageAccessDenied);
  EXPECT_EQ(file_.Create(path_), kStorageAccessDenied);
  Reopen(StorageAccess::kRead);
  EXPECT_EQ(Put(root(), "new", ""), kStorageAccessDenied);
  EXPECT_EQ(root().Destroy("Version"), kStorageAccessDenied);
  EXPECT_EQ(root().Rename("Version", "new"), kStorageAccessDenied);
  ASSERT_EQ(root().OpenStream("Version", &stream_), kOk);
  EXPECT_EQ(stream_.Write("x"), kStorageAccessDenied);
  EXPECT_EQ(file_.Close(), kOk);
}

TEST_F(CompoundFileTest, AnElementIsOpenOnlyOnceAndOutlivesItsParent) {
  Reopen();
  ASSERT_EQ(root().OpenStorage("Config_1", &storage_), kOk);
  ASSERT_EQ(storage_.OpenStream("", &stream_), kOk);
  Stream second;
  EXPECT_EQ(storage_.OpenStream("", &second), kStorageAccessDenied);
  EXPECT_EQ(root().Rename("Config_1", "new"), kStorageAccessDenied);

  storage_.Close();
  EXPECT_EQ(stream_.Write("N"), kOk);
  const Storage old_root = root();
  Reopen();
  EXPECT_EQ(stream_.Write("x"), kStorageReverted);
  EXPECT_EQ(old_root.OpenStream("Version", &second), kStorageReverted);

  ASSERT_EQ(root().OpenStorage("Config_1", &storage_), kOk);
  EXPECT_EQ(Get(storage_, ""), "Nameless");
  ASSERT_EQ(root().OpenStream("Version", &stream_), kOk);
  EXPECT_EQ(root().Destroy("Version"), kOk);
  EXPECT_EQ(stream_.Write("x"), kStorageReverted);
}

TEST_F(CompoundFileTest, StaysExclusiveAcrossACommit) {
  Reopen();
  CompoundFile second;
  for (const char* text : {"first", "second"}) {
    EXPECT_EQ(second.Open(path_, StorageAccess::kRead), kStorageShareViolation);
    EXPECT_EQ(second.Create(path_), kStorageShareViolation);
    ASSERT_EQ(Put(root(), "Version", text), kOk);
    ASSERT_EQ(file_.Commit(), kOk);
  }
  EXPECT_TRUE(Get(root(), "Large") == large_);
  Reopen(StorageAccess::kRead);
  EXPECT_EQ(second.Open(path_, StorageAccess::kRead), kStorageShareViolation);
}

// A reading after each rewrite sees the new content, also when the file keeps its size (the stream's length changes
// within one piece of the file) and is rewritten again at once, so that the old content's place on the disk is free
// to be given to the next file.
TEST_F(CompoundFileTest, EachReadingSeesTheLatestRewrite) {
  for (size_t length = 1; length <= 10; ++length) {
    const std::string version(length, static_cast<char>('a' + length));
    ASSERT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kOk);
    ASSERT_EQ(root().Destroy("Version"), kOk);
    ASSERT_EQ(Put(root(), "Version", version), kOk);
    ASSERT_EQ(file_.Close(), kOk);
    ASSERT_EQ(file_.Open(path_, StorageAccess::kRead), kOk);
    EXPECT_EQ(Get(root(), "Version"), version);
    EXPECT_EQ(Get(root(), "Large"), large_);
    ASSERT_EQ(file_.Close(), kOk);
  }
}

// Whenever a created file is closed it is whole under its name, and nothing that was written beside it stays.
TEST_F(CompoundFileTest, CreatingGivesAWholeFileItsNameAndLeavesNothingBeside) {
  const std::string created = folder_.Path("new.stg");
  ASSERT_EQ(file_.OpenOrCreate(created), kOk);
  ASSERT_EQ(Put(root(), "First", "1"), kOk);
  ASSERT_EQ(file_.Close(), kOk);
  ASSERT_EQ(file_.Create(path_), kOk);
  EXPECT_EQ(Put(root(), "Version", "new"), kOk);
  Reopen(StorageAccess::kRead);
  EXPECT_THAT(Listing(root()), ElementsAre("Version:3"));
  ASSERT_EQ(file_.Open(created, StorageAccess::kRead), kOk);
  EXPECT_EQ(Get(root(), "First"), "1");
  EXPECT_THAT(folder_.List(), ElementsAre("new.stg", "profile.zpf"));
}

// Enough streams for a long directory, and one large enough that the sector table needs its extension.
TEST_F(CompoundFileTest, KeepsManyElementsAndALargeStreamAcrossRewrites) {
  constexpr int kCount = 1000;
  const std::string huge(8'000'000, 'h');
  std::vector<std::string> names;
  Reopen();
  ASSERT_EQ(root().CreateStorage("Many", &storage_), kOk);
  for (int i = 0; i < kCount; ++i) {
    names.push_back((i % 2 ? "item " : "Item ") + std::to_string(i * 7 % kCount));
    ASSERT_EQ(Put(storage_, names.back(), std::string(i, static_cast<char>('a' + i % 26))), kOk);
  }
  ASSERT_EQ(Put(root(), "Huge", huge), kOk);
  Reopen();
  // Only one stream is read and changed; the others are written anew from the old file.
  ASSERT_EQ(root().OpenStorage("many", &storage_), kOk);
  ASSERT_EQ(Put(storage_, names[1], "changed"), kOk);
  Reopen(StorageAccess::kRead);

  ASSERT_EQ(root().OpenStorage("Many", &storage_), kOk);
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    const auto upper = [](std::string text) {
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return text;
    };
    return a.size() != b.size() ? a.size() < b.size() : upper(a) < upper(b);
  });
  std::vector<std::string> listed;
  for (const std::string& line : Listing(storage_)) listed.push_back(line.substr(0, line.find(':')));
  EXPECT_TRUE(listed == names);
  EXPECT_EQ(Get(storage_, "ITEM 7"), "changed");
  EXPECT_EQ(Get(storage_, "item 999"), std::string(857, 'z'));  // the 857th, in the mini stream
  EXPECT_TRUE(Get(root(), "Huge") == huge);
  EXPECT_TRUE(Get(root(), "Large") == large_);
}

CHILD_ROUTINE(CommitAndHoldCompoundFile) {
  CompoundFile file;
  if (Failed(file.OpenOrCreate(arguments[0])) || Failed(Put(file.root(), "Version", "child"))) return 1;
  test::TellParent(std::to_string(file.Commit()));
  test::WaitForParent();
  return 0;
}

CHILD_ROUTINE(CreateAndHoldUncommitted) {
  CompoundFile file;
  if (Failed(file.Create(arguments[0])) || Failed(Put(file.root(), "Version", "child"))) return 1;
  test::TellParent("created");
  test::WaitForParent();
  return 0;
}

// A run killed while it creates a file leaves nothing there that a later run would refuse to open.
TEST_F(CompoundFileTest, ACreationCutShortLeavesNoFileThatLaterRunsRefuse) {
  const std::string created = folder_.Path("new.stg");
  test::ChildProcess child("CreateAndHoldUncommitted", {created});
  ASSERT_EQ(child.ReadLine(), "created");
  child.Kill();
  RemoveLeftovers(folder_.path(), "~");
  ASSERT_EQ(file_.OpenOrCreate(created), kOk);
  EXPECT_THAT(Listing(root()), testing::AnyOf(ElementsAre(), ElementsAre("Version:5")));
  EXPECT_EQ(file_.Close(), kOk);
  EXPECT_THAT(folder_.List(), ElementsAre("new.stg", "profile.zpf"));
}

TEST_F(CompoundFileTest, WhatWasCommittedSurvivesTheDeathOfItsProcess) {
  test::ChildProcess child("CommitAndHoldCompoundFile", {path_});
  ASSERT_EQ(child.ReadLine(), "0");
  EXPECT_EQ(file_.Open(path_, StorageAccess::kReadWrite), kStorageShareViolation);
  child.Kill();
  Reopen();
  EXPECT_EQ(Get(root(), "Version"), "child");
  EXPECT_TRUE(Get(root(), "Large") == large_);
}

}  // namespace
}  // namespace zrbond::platform
