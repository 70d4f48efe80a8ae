#include "runtime/files/mutex.h"

#include <gmock/gmock.h>

#include "runtime/log/options.h"
#include "support/captured_log/captured_log.h"
#include "support/child_process.h"
#include "support/environment.h"

namespace zrbond {
namespace {

using testing::HasSubstr;

// Tells what locking the mutex of a file at once gave, and holds it until the parent is done.
CHILD_ROUTINE(LockFileMutex) {
  CZRXMutex mutex;
  IgnoreFailure(mutex.CreateForFile(arguments[0]), "a mutex that is not open fails to lock");
  const MutexError outcome = mutex.Lock(0);
  test::TellParent(std::to_string(NumberOf(outcome)));
  test::WaitForParent();
  return outcome == kMutexOk ? NumberOf(mutex.Unlock()) : 0;
}

class MutexTest : public testing::Test {
 protected:
  test::CapturedLog log_;
  const std::string path_ = "c:\\data\\" + test::UniqueName() + ".cfg";
  CZRXMutex mutex_;
};

TEST_F(MutexTest, TheNameOfAFileIsTheHashOfItsUpperCasedPath) {
  const test::ScopedCodePage code_page(test::kWesternCodePage);
  EXPECT_EQ(ZRUTHashString("\xE9"), static_cast<uint32_t>(-23));

  ASSERT_EQ(mutex_.CreateForFile("abc"), kMutexOk);
  EXPECT_EQ(mutex_.name(), "$_ZRMTX_$FC42");
  ASSERT_EQ(mutex_.CreateForFile("a\xE9"), kMutexOk);
  EXPECT_EQ(mutex_.name(), "$_ZRMTX_$7A8");  // 65 * 31 - 55
}

TEST_F(MutexTest, TwoProcessesExcludeEachOther) {
  ASSERT_EQ(mutex_.CreateForFile(path_), kMutexOk);
  ASSERT_EQ(mutex_.Lock(0), kMutexOk);
  ASSERT_EQ(mutex_.Lock(0), kMutexOk) << "recursive";
  ASSERT_EQ(mutex_.Unlock(), kMutexOk);
  EXPECT_EQ(test::ChildProcess("LockFileMutex", {path_}).ReadLine(), "15041");
  ASSERT_EQ(mutex_.Unlock(), kMutexOk);

  test::ChildProcess holder("LockFileMutex", {path_});
  ASSERT_EQ(holder.ReadLine(), "0");
  EXPECT_EQ(mutex_.Lock(20), kMutexTimedOut);
  EXPECT_EQ(holder.Finish(), 0);
  EXPECT_EQ(mutex_.Lock(0), kMutexOk);
  EXPECT_EQ(mutex_.Unlock(), kMutexOk);
}

TEST_F(MutexTest, KillingTheHolderFreesIt) {
  ASSERT_EQ(mutex_.CreateForFile(path_), kMutexOk);
  test::ChildProcess holder("LockFileMutex", {path_});
  ASSERT_EQ(holder.ReadLine(), "0");
  holder.Kill();
  EXPECT_EQ(mutex_.Lock(5000), kMutexOk);
  EXPECT_EQ(mutex_.Unlock(), kMutexOk);
}

TEST_F(MutexTest, MisuseFailsAndIsLogged) {
  EXPECT_EQ(mutex_.Close(), kMutexOk);
  EXPECT_EQ(log_.Text(), "");

  EXPECT_EQ(mutex_.Lock(0), kMutexFailed);
  EXPECT_EQ(mutex_.Unlock(), kMutexFailed);
  EXPECT_EQ(mutex_.Create(std::string(1551, 'n')), kMutexFailed);
  EXPECT_EQ(mutex_.CreateForFile(std::string(1560, 'p')), kMutexFailed);
  EXPECT_THAT(log_.Text(), HasSubstr("Error .15129 at czrxmutex"));

  ASSERT_EQ(mutex_.CreateForFile(path_), kMutexOk);
  EXPECT_EQ(mutex_.Unlock(), kMutexFailed) << "not held";
  EXPECT_THAT(log_.Text(), HasSubstr("Error " + mutex_.name() + ".288.15129 at czrxmutex"));
  EXPECT_EQ(mutex_.Close(), kMutexOk);
  EXPECT_EQ(mutex_.name(), "");
}

TEST_F(MutexTest, CreatingItAgainKeepsTheHandleAndTheLock) {
  ZRUTSetConfigInt("General", "TraceDetail", 1);
  ASSERT_EQ(mutex_.CreateForFile(path_), kMutexOk);
  ASSERT_EQ(mutex_.Lock(0), kMutexOk);
  ASSERT_EQ(mutex_.CreateForFile(path_), kMutexOk);
  EXPECT_EQ(mutex_.Unlock(), kMutexOk);

  EXPECT_THAT(log_.Text(), HasSubstr(": CZRXMutex: Mutex " + mutex_.name() + " obtained (signaled)\r\n"));
  EXPECT_THAT(log_.Text(), HasSubstr(": CZRXMutex: Mutex " + mutex_.name() + " already created"));
}

}  // namespace
}  // namespace zrbond
