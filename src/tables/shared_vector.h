// A vector for a handle that passes between modules. Each module has its own copy of this code and may have its own C++
// heap, so the items live in memory that any module can free.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/bytes.h"
#include "platform/memory.h"

namespace zrbond {

template <typename T>
struct SharedAllocator {
  using value_type = T;

  SharedAllocator() = default;
  template <typename Other>
  explicit SharedAllocator(const SharedAllocator<Other>&) {}

  T* allocate(size_t count) {
    void* items = platform::AllocateHeap(count * sizeof(T));
    if (!items) throw std::bad_alloc();
    return static_cast<T*>(items);
  }
  void deallocate(T* items, size_t) { platform::FreeHeap(items); }

  bool operator==(const SharedAllocator&) const = default;
};

template <typename T>
using SharedVector = std::vector<T, SharedAllocator<T>>;

template <PlainData T>
ByteSpan ItemBytes(const SharedVector<T>& items) {
  return {reinterpret_cast<const uint8_t*>(items.data()), items.size() * sizeof(T)};
}

template <PlainData T>
WritableByteSpan WritableItemBytes(SharedVector<T>& items) {
  return {reinterpret_cast<uint8_t*>(items.data()), items.size() * sizeof(T)};
}

// New items are zero. False, with the items as they were, when there is no memory.
template <typename T>
bool TryResize(SharedVector<T>& items, size_t count) {
  try {
    items.resize(count);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace zrbond
