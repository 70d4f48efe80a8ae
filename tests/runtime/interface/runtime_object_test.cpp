#include "runtime/interface/runtime_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "zrbond/result_codes.h"

namespace zrbond {
namespace {

std::unique_ptr<CRuntimeObject> NewChildOf(CRuntimeObject& parent) {
  return std::unique_ptr<CRuntimeObject>(parent.Adopt(std::make_unique<CRuntimeObject>()));
}

TEST(RuntimeObject, ObjectsOfAnEndedSessionStayInvalidInTheNextOne) {
  CRuntimeObject root;
  const auto map = NewChildOf(root);
  const auto list = NewChildOf(*map);
  EXPECT_EQ(list->CheckValid(), kOk);

  root.InvalidateTree();
  EXPECT_EQ(root.CheckValid(), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(NewChildOf(root)->CheckValid(), SE_E_INVALID_OBJECT_STATE) << "an ancestor counts too";

  root.Validate();
  EXPECT_EQ(map->CheckValid(), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(list->CheckValid(), SE_E_INVALID_OBJECT_STATE);
  EXPECT_EQ(NewChildOf(root)->CheckValid(), kOk);
}

TEST(RuntimeObject, MembersMayBeDestroyedInAnyOrder) {
  constexpr size_t kCount = 5;
  // 0 is the root, with the children 1, 2 and 3; 4 hangs below 2.
  constexpr std::array<size_t, kCount> kParent = {0, 0, 0, 0, 2};
  std::array<size_t, kCount> order = {0, 1, 2, 3, 4};
  do {
    std::array<std::unique_ptr<CRuntimeObject>, kCount> objects = {std::make_unique<CRuntimeObject>()};
    for (size_t i = 1; i < kCount; ++i) objects[i] = NewChildOf(*objects[kParent[i]]);

    for (const size_t destroyed : order) {
      objects[destroyed].reset();
      for (size_t i = 1; i < kCount; ++i) {
        if (!objects[i]) continue;
        const bool has_ancestors = objects[kParent[i]] && objects[0];
        ASSERT_EQ(objects[i]->CheckValid(), has_ancestors ? kOk : SE_E_INVALID_OBJECT_STATE);
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(RuntimeObject, AChildAddedTwiceIsGoneAfterOneRemoval) {
  CRuntimeObject root;
  CRuntimeObject stranger;
  const auto twice = NewChildOf(root);
  const auto once = NewChildOf(root);
  root.AddChild(twice.get());

  root.RemoveChild(twice.get());
  stranger.RemoveChild(once.get());
  root.InvalidateTree();

  EXPECT_EQ(twice->CheckValid(), kOk);
  EXPECT_EQ(once->CheckValid(), SE_E_INVALID_OBJECT_STATE);
}

TEST(RuntimeObject, ManyChildrenDoNotSlowLinkingDown) {
  // A search of the list at each step would take minutes.
  constexpr size_t kChildren = 500'000;
  CRuntimeObject root;
  std::vector<CRuntimeObject> children(kChildren);

  const auto start = std::chrono::steady_clock::now();
  for (CRuntimeObject& child : children) root.Adopt(&child);
  for (size_t i = kChildren / 2; i < kChildren; ++i) root.RemoveChild(&children[i]);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace zrbond
