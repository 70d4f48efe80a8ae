#include <gtest/gtest.h>

#include <string>

#include "profile_file_fixture.h"
#include "runtime/files/mutex.h"
#include "support/child_process.h"

namespace zrbond::test {
namespace {

constexpr int kRounds = 25;

// Each round builds on the last, so a save that the other process undid would be missed at the end.
CHILD_ROUTINE(AddFoldersToPair) {
  const int32_t number = std::stoi(arguments[1]);
  for (int round = 0; round < kRounds; ++round) {
    CZRXProfile profile(arguments[0]);
    int32_t file_index = 0;
    if (IsFailure(profile.Load(number)) || !profile.AddFileMapEntry(&file_index, {"", std::to_string(round)})) return 1;
    ++profile.option;
    if (IsFailure(profile.Save(number))) return 2;
  }
  return 0;
}

// As the other modules take it: by the folder's path without a closing separator.
CHILD_ROUTINE(HoldProfileFolder) {
  CZRXMutex mutex;
  if (IsFailure(mutex.CreateForFile(arguments[0])) || IsFailure(mutex.Lock(0))) return 1;
  TellParent("locked");
  WaitForParent();
  return NumberOf(mutex.Unlock());
}

using ProfileProcessesTest = ProfileFileFixture;

TEST_F(ProfileProcessesTest, TwoProcessesThatSaveDifferentPairsLoseNothing) {
  WriteStreams(NewFileStreams());
  ChildProcess first("AddFoldersToPair", {path_, "110"});
  ChildProcess second("AddFoldersToPair", {path_, "111"});
  ASSERT_EQ(first.Finish(), 0);
  ASSERT_EQ(second.Finish(), 0);

  for (const int32_t number : {110, 111}) {
    ASSERT_EQ(profile_.Load(number), kProfileOk);
    EXPECT_EQ(+profile_.option, kRounds);
    EXPECT_EQ(profile_.GetFileIndexes().size(), size_t{kRounds});
  }
}

// A load that gave up must not pass for one of an empty map, which the next save would store.
TEST_F(ProfileProcessesTest, LoadAndSaveGiveUpWhileAnotherProcessHoldsTheFolder) {
  WriteStreams(NewFileStreams());
  ASSERT_EQ(profile_.Load(110), kProfileOk);
  ChildProcess holder("HoldProfileFolder", {folder_.path()});
  ASSERT_EQ(holder.ReadLine(), "locked");

  EXPECT_EQ(profile_.Save(110), kProfileLockTimedOut);
  EXPECT_EQ(profile_.Load(110), kProfileLockTimedOut);
  // The folder's lock, however the path to the file is written.
  CZRXProfile respelled(folder_.path() + "/./new/../zrbond.zpf");
  EXPECT_EQ(respelled.Load(110), kProfileLockTimedOut);
  EXPECT_EQ(ReadStreams(), NewFileStreams());
  ASSERT_EQ(holder.Finish(), 0);
  EXPECT_EQ(profile_.Save(110), kProfileOk);
}

}  // namespace
}  // namespace zrbond::test
