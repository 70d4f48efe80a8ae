#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace zrbond::platform {
namespace {

TEST(MemoryTest, AGlobalBlockCountsItsLocksAndGrowsWithZeros) {
  GlobalBlock small = GlobalBlock::Allocate(4);
  std::memcpy(small.data(), "abc", 3);
  {
    const LockedGlobal again(small.handle());
    EXPECT_EQ(again.data(), small.data());
    EXPECT_EQ(GlobalLockCount(small.handle()), 2U);
  }
  const GlobalHandle handle = small.Release();
  EXPECT_EQ(GlobalLockCount(handle), 0U);
  EXPECT_EQ(ReallocateGlobal(handle, std::numeric_limits<size_t>::max() / 2), nullptr);

  const GlobalBlock grown(ReallocateGlobal(handle, 100'000));
  ASSERT_GE(grown.size(), 100'000U);
  EXPECT_TRUE(std::string(grown.as<char>(), 100'000) == "abc" + std::string(99'997, '\0'));
  EXPECT_EQ(LockedGlobal(nullptr).data(), nullptr);
}

TEST(MemoryTest, ABasicStringKnowsItsLengthAndEndsInANul) {
  const std::u16string_view text(u"a\0b", 3);
  const BasicStringPtr copy(AllocateBasicString(text));
  EXPECT_EQ(BasicStringLength(copy.get()), 3U);
  EXPECT_TRUE(std::u16string_view(copy.get(), 4) == std::u16string_view(u"a\0b\0", 4));
  EXPECT_EQ(BasicStringLength(nullptr), 0U);
}

}  // namespace
}  // namespace zrbond::platform
