#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/child_process.h"
#include "support/environment.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

constexpr uint32_t kLongWait = 60'000;

class NamedMutexTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mutex_.Open(name_), kNoError); }

  WaitResult LockOnAnotherThread() const {
    WaitResult result = WaitResult::kFailed;
    std::thread([&] {
      result = mutex_.Lock(0);
      mutex_.Unlock();
    }).join();
    return result;
  }

  const std::string name_ = "<Büro?/x> " + test::UniqueName();
  NamedMutex mutex_;
};

TEST_F(NamedMutexTest, ExistsAsLongAsAHandleDoes) {
  NamedMutex second;
  bool existed = false;
  ASSERT_EQ(second.OpenOwned(name_, &existed), kNoError);
  EXPECT_TRUE(existed);
  EXPECT_EQ(second.Unlock(), kErrorNotOwner);

  ASSERT_EQ(mutex_.Close(), kNoError);
  ASSERT_EQ(second.Close(), kNoError);
  ASSERT_EQ(mutex_.OpenOwned(name_, &existed), kNoError);
  EXPECT_FALSE(existed);
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kTimedOut);
  EXPECT_EQ(mutex_.Unlock(), kNoError);
}

TEST_F(NamedMutexTest, IsRecursiveForItsThreadAcrossHandles) {
  NamedMutex second;
  ASSERT_EQ(second.Open(name_), kNoError);
  ASSERT_EQ(second.Lock(0), WaitResult::kAcquired);
  ASSERT_EQ(mutex_.Lock(0), WaitResult::kAcquired);
  EXPECT_EQ(second.Unlock(), kNoError);
  second.Close();
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kTimedOut);
  EXPECT_EQ(mutex_.Unlock(), kNoError);
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kAcquired);
  EXPECT_EQ(mutex_.Unlock(), kErrorNotOwner);
}

TEST_F(NamedMutexTest, FailsWithoutAHandleOrAUsableName) {
  EXPECT_NE(mutex_.Open("a\\b"), kNoError);
  Error error = kNoError;
  EXPECT_EQ(mutex_.Lock(0, &error), WaitResult::kFailed);
  EXPECT_EQ(error, kErrorInvalidHandle);
}

TEST_F(NamedMutexTest, IsAbandonedByAThreadThatEnds) {
  std::thread([&] { mutex_.Lock(0); }).join();
  EXPECT_EQ(mutex_.Lock(kLongWait), WaitResult::kAbandoned);
  EXPECT_EQ(mutex_.Unlock(), kNoError);
}

CHILD_ROUTINE(HoldNamedMutex) {
  NamedMutex mutex;
  if (mutex.Open(arguments[0]) != kNoError || mutex.Lock(0) != WaitResult::kAcquired) return 1;
  test::TellParent("locked");
  test::WaitForParent();
  return mutex.Unlock();
}

TEST_F(NamedMutexTest, AnotherProcessHoldsItUntilItIsKilled) {
  test::ChildProcess child("HoldNamedMutex", {name_});
  ASSERT_EQ(child.ReadLine(), "locked");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mutex_.Lock(60), WaitResult::kTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

  child.Kill();
  EXPECT_EQ(mutex_.Lock(kLongWait), WaitResult::kAbandoned);
  EXPECT_EQ(mutex_.Unlock(), kNoError);
  EXPECT_EQ(mutex_.Lock(0), WaitResult::kAcquired);
  EXPECT_EQ(mutex_.Unlock(), kNoError);
}

// Opens the mutex anew each time, so that its creation and its removal race too.
CHILD_ROUTINE(CountUnderNamedMutex) {
  for (int i = 0; i < 100; ++i) {
    NamedMutex mutex;
    if (mutex.Open(arguments[0]) != kNoError || mutex.Lock(kLongWait) != WaitResult::kAcquired) return 1;
    test::WriteFileText(arguments[1], std::to_string(std::stoi(test::ReadFileText(arguments[1])) + 1));
    if (mutex.Unlock() != kNoError) return 1;
  }
  return 0;
}

TEST_F(NamedMutexTest, ProcessesThatContendLoseNoUpdate) {
  mutex_.Close();
  const test::TempFolder folder;
  const std::vector<std::string> arguments = {name_, folder.Write("counter", "0")};
  test::ChildProcess children[] = {test::ChildProcess("CountUnderNamedMutex", arguments),
                                   test::ChildProcess("CountUnderNamedMutex", arguments),
                                   test::ChildProcess("CountUnderNamedMutex", arguments)};
  for (test::ChildProcess& child : children) EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(folder.Read("counter"), "300");
}

}  // namespace
}  // namespace zrbond::platform
