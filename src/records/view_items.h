// What the views that are lists of counted objects have in common.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "runtime/errors/guard.h"
#include "runtime/memory/ref_counted.h"

namespace zrbond {

// Appends a new item, and hands it out with its position and a reference for the caller.
template <typename Item, typename Interface>
[[nodiscard]] Result NewItemOut(std::vector<RefPtr<Item>>& items, int32_t* index, Interface** out) {
  if (!index || !out) return SE_E_NULL_POINTER;
  return Guarded([&] {
    items.push_back(MakeRef<Item>());
    *index = static_cast<int32_t>(items.size() - 1);
    *out = items.back().NewReference();
    return kOk;
  });
}

// What the items hold now. A view compares this with what it loaded, to learn whether the host changed anything.
template <typename Item>
auto ValuesOf(const std::vector<RefPtr<Item>>& items) {
  std::vector<std::decay_t<decltype(items.front()->value())>> values;
  values.reserve(items.size());
  for (const RefPtr<Item>& item : items) values.push_back(item->value());
  return values;
}

}  // namespace zrbond
