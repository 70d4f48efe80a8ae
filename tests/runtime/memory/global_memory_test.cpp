#include "runtime/memory/global_memory.h"

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>

#include "runtime/log/options.h"
#include "support/captured_log/captured_log.h"

namespace zrbond {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

std::vector<std::string> HeapLines(const test::CapturedLog& log) {
  std::vector<std::string> lines;
  std::istringstream text(log.Text());
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with('[')) lines.push_back(line);
  }
  return lines;
}

TEST(GlobalMemory, ABlockKeepsItsContentAndOneLockWhenItGrows) {
  const test::CapturedLog log;
  platform::GlobalHandle handle = nullptr;
  void* address = ZRUTGlobalAlloc(4, &handle);
  std::memcpy(address, "abc", 4);
  platform::LockGlobal(handle);

  address = ZRUTGlobalReAlloc(1 << 20, &handle, address);
  EXPECT_STREQ(static_cast<char*>(address), "abc");
  EXPECT_EQ(platform::GlobalLockCount(handle), 1u);

  EXPECT_EQ(ZRUTGlobalReAlloc(0, &handle, address), nullptr) << "and the leak checker sees that the block is freed";
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(log.Text(), "");
}

TEST(GlobalMemory, HeapLoggingWritesALineForEachCall) {
  const test::CapturedLog log;
  ZRUTSetConfigInt("zrwin", "HeapLogging", 1);
  platform::GlobalHandle handle = &handle;
  EXPECT_EQ(ZRUTGlobalAlloc(0, &handle), nullptr);
  EXPECT_EQ(handle, nullptr);
  void* address = ZRUTGlobalAlloc(16, &handle);
  address = ZRUTGlobalReAlloc(32, &handle, address);
  platform::LockGlobal(handle);
  ZRUTGlobalFree(handle, address);

  const std::string null_address(2 * sizeof(void*), '0');
  EXPECT_THAT(HeapLines(log),
              ElementsAre("[Unknown]   Alloc          0  " + null_address + "      --        --            0\r",
                          AllOf(StartsWith("[Unknown]   Alloc   "), EndsWith("   --        --           16\r")),
                          AllOf(StartsWith("[Unknown]   ReAlloc "), EndsWith("        32\r")),
                          AllOf(StartsWith("[Unknown]   Free    "), EndsWith("   --        --            2\r"))));
}

TEST(MemoryBlock, GrowsByItsStepUpToItsMaximum) {
  struct Step {
    int32_t request;
    int32_t answer;
    int32_t size;
  };
  constexpr Step kSteps[] = {{30, 0, 30}, {31, 0, 130}, {300, 0, 300}, {320, 0, 350}, {400, 7012, 350}, {350, 0, 350}};
  MemoryBlock block;
  ASSERT_EQ(NumberOf(ZRUTMemBlockInit(&block, 30, 100, 350)), 0);
  std::memcpy(block.data, "kept", 5);
  for (const Step& step : kSteps) {
    EXPECT_EQ(NumberOf(ZRUTMemBlockReserve(&block, step.request)), step.answer) << step.request;
    EXPECT_EQ(block.size, step.size) << step.request;
  }
  EXPECT_EQ(NumberOf(ZRUTMemBlockInit(&block, 0, 100, 50)), 7008);
  EXPECT_STREQ(static_cast<char*>(block.data), "kept");

  ZRUTMemBlockFree(&block);
  EXPECT_EQ(NumberOf(ZRUTMemBlockReserve(&block, 1)), 0);
  EXPECT_EQ(block.size, 100) << "step and maximum outlive the memory";
  EXPECT_EQ(NumberOf(ZRUTMemBlockReserve(&block, INT32_MAX)), 7012);
  EXPECT_EQ(block.size, 350);
}

TEST(MemoryBlock, AFirstAllocationAboveTheMaximumIsNeverCutDown) {
  MemoryBlock block;
  ASSERT_EQ(NumberOf(ZRUTMemBlockInit(&block, 0, 10, 50)), 0);
  ASSERT_EQ(NumberOf(ZRUTMemBlockReserve(&block, 200)), 0);
  static_cast<char*>(block.data)[199] = 'x';

  EXPECT_EQ(NumberOf(ZRUTMemBlockReserve(&block, 201)), 7012);
  EXPECT_EQ(block.size, 200);
  EXPECT_EQ(static_cast<char*>(block.data)[199], 'x');
}

TEST(MemoryBlock, IsEmptyAfterAFailedGrowth) {
  MemoryBlock block;
  ASSERT_EQ(NumberOf(ZRUTMemBlockInit(&block, 10, 10, 50)), 0);
  const platform::GlobalBlock taken(std::exchange(block.handle, nullptr));  // which makes the growth fail

  EXPECT_EQ(NumberOf(ZRUTMemBlockReserve(&block, 20)), 7004);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_EQ(block.size, 0);
}

TEST(MemoryBlock, TakesAWideTextThatStaysBelowItsMaximum) {
  MemoryBlock block;
  ASSERT_EQ(NumberOf(ZRUTMemBlockInit(&block, 0, 4, 20)), 0);
  EXPECT_EQ(NumberOf(ZRUTMemBlockSetWide(&block, "1234567\xC3\xA9")), 0);
  EXPECT_EQ(NumberOf(ZRUTMemBlockSetWide(&block, "123456789")), 7007);
  EXPECT_EQ(NumberOf(ZRUTMemBlockSetWide(&block, nullptr)), 7007);
  EXPECT_TRUE(static_cast<char16_t*>(block.data) == std::u16string_view(u"1234567\u00E9"));
}

}  // namespace
}  // namespace zrbond
