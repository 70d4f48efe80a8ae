// A vector for a handle that passes between modules. Each module has its own copy of this code and may have its own C++
// heap, so the items live in memory that any module can free.
#pragma once

#include <cstddef>
#include <vector>

namespace zrbond {

// Throws std::bad_alloc.
void* AllocateSharedItems(size_t size);
void FreeSharedItems(void* items);

template <typename T>
struct SharedAllocator {
  using value_type = T;

  SharedAllocator() = default;
  template <typename Other>
  explicit SharedAllocator(const SharedAllocator<Other>&) {}

  T* allocate(size_t count) { return static_cast<T*>(AllocateSharedItems(count * sizeof(T))); }
  void deallocate(T* items, size_t) { FreeSharedItems(items); }

  bool operator==(const SharedAllocator&) const = default;
};

template <typename T>
using SharedVector = std::vector<T, SharedAllocator<T>>;

}  // namespace zrbond
