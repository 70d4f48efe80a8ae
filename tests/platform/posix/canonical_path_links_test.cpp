// Symbolic links, which a test can make only on this system.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/temp_folder.h"

namespace zrbond::platform {
namespace {

TEST(CanonicalPathLinksTest, FollowsEveryLinkAsTheSystemDoes) {
  const test::TempFolder folder;
  folder.Write("target/inner/file", "");
  ASSERT_EQ(symlink(folder.Path("target").c_str(), folder.Path("link").c_str()), 0);
  ASSERT_EQ(symlink("inner", folder.Path("target/relative").c_str()), 0);
  const std::string inner = JoinPath(folder.Path("target"), "inner");

  EXPECT_EQ(CanonicalPath(folder.Path("link")), folder.Path("target"));
  EXPECT_EQ(CanonicalPath(folder.Path("link/relative/file")), JoinPath(inner, "file"));
  // ".." after a link leaves the link's target, not the link.
  EXPECT_EQ(CanonicalPath(folder.Path("link/relative/..")), folder.Path("target"));
  EXPECT_EQ(CanonicalPath(folder.Path("link/relative/new/../x.cfg")), JoinPath(inner, "x.cfg"));
  EXPECT_EQ(CanonicalPath(folder.Path("LINK/Relative/New")), JoinPath(inner, "New"));
}

}  // namespace
}  // namespace zrbond::platform
