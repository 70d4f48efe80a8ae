#include "runtime/files/modules.h"

#include <gtest/gtest.h>

#include "runtime/installation.h"

namespace zrbond {
namespace {

class ProductPathTest : public testing::Test {
 protected:
  [[nodiscard]] Result Query(uint32_t room) {
    size_ = room;
    return ZRUTGetProductPath(&size_, installation_.library(), buffer_);
  }

  test::Installation installation_;
  uint32_t size_ = 0;
  char16_t buffer_[400] = {};
};

TEST_F(ProductPathTest, ATooSmallBufferLearnsTheSizeItNeeds) {
  installation_.Register(test::Installation::kProductClass, "C:\\Caf\xC3\xA9");
  EXPECT_EQ(Query(7), E_FAIL);
  EXPECT_EQ(size_, 8u);
  EXPECT_EQ(Query(8), kOk);
  EXPECT_TRUE(std::u16string_view(buffer_) == u"C:\\Caf\u00E9");
}

TEST_F(ProductPathTest, FailsWhenALinkOfTheChainIsMissing) {
  EXPECT_EQ(ZRUTGetProductPath(&size_, platform::HostExecutable(), buffer_), E_FAIL) << "no conn_install.cfg";
  installation_.registry().RemoveKey(std::string("CLSID\\") + test::Installation::kProductClass);
  EXPECT_EQ(Query(400), E_FAIL);
}

TEST_F(ProductPathTest, RefusesAClassOrPathThatIsTooLong) {
  installation_.Register(std::string(93, 'c'), std::string(259, 'p'));
  EXPECT_EQ(Query(400), kOk);
  installation_.Register(std::string(93, 'c'), std::string(260, 'p'));
  EXPECT_EQ(Query(400), E_FAIL);
  installation_.Register(std::string(94, 'c'), "short");
  EXPECT_EQ(Query(400), E_FAIL);
}

TEST(Modules, LoadFromAnyUnicodePath) {
  const test::TempFolder folder;
  const std::string path = folder.Write("\xE6\x97\xA5.dll", test::ReadFileText(test::BuiltFile("partial_logging.dll")));
  EXPECT_TRUE(ZRUTLoadLibraryUtf8(path.c_str()).is_loaded());
  EXPECT_FALSE(ZRUTLoadLibraryUtf8(folder.Path("missing.dll").c_str()).is_loaded());
  EXPECT_FALSE(ZRUTLoadLibraryUtf8(nullptr).is_loaded());
}

}  // namespace
}  // namespace zrbond
