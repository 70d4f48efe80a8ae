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
  void SetUp() override { ASSERT_EQ(mutex_.Open(name_), Error::kOk); }

  WaitResult LockOnAnotherThread() const {
    WaitResult result = WaitResult::kFailed;
    std::thread([&] {
      result = mutex_.Lock(0);
      IgnoreFailure(mutex_.Unlock(), "fails when the lock was not had, which `result` tells");
    }).join();
    return result;
  }

  const std::string name_ = "<Büro?/x> " + test::UniqueName();
  NamedMutex mutex_;
};

TEST_F(NamedMutexTest, ExistsAsLongAsAHandleDoes) {
  NamedMutex second;
  bool existed = false;
  ASSERT_EQ(second.OpenOwned(name_, &existed), Error::kOk);
  EXPECT_TRUE(existed);
  EXPECT_EQ(second.Unlock(), Error::kNotOwner);

  ASSERT_EQ(mutex_.Close(), Error::kOk);
  ASSERT_EQ(second.Close(), Error::kOk);
  ASSERT_EQ(mutex_.OpenOwned(name_, &existed), Error::kOk);
  EXPECT_FALSE(existed);
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kTimedOut);
  EXPECT_EQ(mutex_.Unlock(), Error::kOk);
}

TEST_F(NamedMutexTest, IsRecursiveForItsThreadAcrossHandles) {
  NamedMutex second;
  ASSERT_EQ(second.Open(name_), Error::kOk);
  ASSERT_EQ(second.Lock(0), WaitResult::kAcquired);
  ASSERT_EQ(mutex_.Lock(0), WaitResult::kAcquired);
  EXPECT_EQ(second.Unlock(), Error::kOk);
  EXPECT_EQ(second.Close(), Error::kOk);
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kTimedOut);
  EXPECT_EQ(mutex_.Unlock(), Error::kOk);
  EXPECT_EQ(LockOnAnotherThread(), WaitResult::kAcquired);
  EXPECT_EQ(mutex_.Unlock(), Error::kNotOwner);
}

TEST_F(NamedMutexTest, FailsWithoutAHandleOrAUsableName) {
  EXPECT_NE(mutex_.Open("a\\b"), Error::kOk);
  Error error = Error::kOk;
  EXPECT_EQ(mutex_.Lock(0, &error), WaitResult::kFailed);
  EXPECT_EQ(error, Error::kInvalidHandle);
}

TEST_F(NamedMutexTest, IsAbandonedByAThreadThatEnds) {
  std::thread([&] { mutex_.Lock(0); }).join();
  EXPECT_EQ(mutex_.Lock(kLongWait), WaitResult::kAbandoned);
  EXPECT_EQ(mutex_.Unlock(), Error::kOk);
}

CHILD_ROUTINE(HoldNamedMutex) {
  NamedMutex mutex;
  if (mutex.Open(arguments[0]) != Error::kOk || mutex.Lock(0) != WaitResult::kAcquired) return 1;
  test::TellParent("locked");
  test::WaitForParent();
  return NumberOf(mutex.Unlock());
}

TEST_F(NamedMutexTest, AnotherProcessHoldsItUntilItIsKilled) {
  test::ChildProcess child("HoldNamedMutex", {name_});
  ASSERT_EQ(child.ReadLine(), "locked");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mutex_.Lock(60), WaitResult::kTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

  child.Kill();
  EXPECT_EQ(mutex_.Lock(kLongWait), WaitResult::kAbandoned);
  EXPECT_EQ(mutex_.Unlock(), Error::kOk);
  EXPECT_EQ(mutex_.Lock(0), WaitResult::kAcquired);
  EXPECT_EQ(mutex_.Unlock(), Error::kOk);
}

// Opens the mutex anew each time, so that its creation and its removal race too.
CHILD_ROUTINE(CountUnderNamedMutex) {
  for (int i = 0; i < 100; ++i) {
    NamedMutex mutex;
    if (mutex.Open(arguments[0]) != Error::kOk || mutex.Lock(kLongWait) != WaitResult::kAcquired) return 1;
    test::WriteFileText(arguments[1], std::to_string(std::stoi(test::ReadFileText(arguments[1])) + 1));
    if (mutex.Unlock() != Error::kOk) return 1;
  }
  return 0;
}

TEST_F(NamedMutexTest, ProcessesThatContendLoseNoUpdate) {
  ASSERT_EQ(mutex_.Close(), Error::kOk);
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
