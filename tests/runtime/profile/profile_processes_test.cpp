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
    if (profile.Load(number) != 0 || !profile.AddFileMapEntry(&file_index, {"", std::to_string(round)})) return 1;
    ++profile.option;
    if (profile.Save(number) != 0) return 2;
  }
  return 0;
}

// As the other modules take it: by the folder's path without a closing separator.
CHILD_ROUTINE(HoldProfileFolder) {
  CZRXMutex mutex;
  if (mutex.CreateForFile(arguments[0]) != 0 || mutex.Lock(0) != 0) return 1;
  TellParent("locked");
  WaitForParent();
  return mutex.Unlock();
}

using ProfileProcessesTest = ProfileFileFixture;

TEST_F(ProfileProcessesTest, TwoProcessesThatSaveDifferentPairsLoseNothing) {
  WriteStreams(NewFileStreams());
  ChildProcess first("AddFoldersToPair", {path_, "110"});
  ChildProcess second("AddFoldersToPair", {path_, "111"});
  ASSERT_EQ(first.Finish(), 0);
  ASSERT_EQ(second.Finish(), 0);

  for (const int32_t number : {110, 111}) {
    ASSERT_EQ(profile_.Load(number), 0);
    EXPECT_EQ(+profile_.option, kRounds);
    EXPECT_EQ(profile_.GetFileIndexes().size(), size_t{kRounds});
  }
}

// A load that gave up must not pass for one of an empty map, which the next save would store.
TEST_F(ProfileProcessesTest, LoadAndSaveGiveUpWhileAnotherProcessHoldsTheFolder) {
  WriteStreams(NewFileStreams());
  ASSERT_EQ(profile_.Load(110), 0);
  ChildProcess holder("HoldProfileFolder", {folder_.path()});
  ASSERT_EQ(holder.ReadLine(), "locked");

  EXPECT_EQ(profile_.Save(110), 15041);
  EXPECT_EQ(profile_.Load(110), 15041);
  // The folder's lock, however the path to the file is written.
  CZRXProfile respelled(folder_.path() + "/./new/../zrbond.zpf");
  EXPECT_EQ(respelled.Load(110), 15041);
  EXPECT_EQ(ReadStreams(), NewFileStreams());
  ASSERT_EQ(holder.Finish(), 0);
  EXPECT_EQ(profile_.Save(110), 0);
}

}  // namespace
}  // namespace zrbond::test
