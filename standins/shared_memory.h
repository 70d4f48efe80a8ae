// Answers in memory that the module on the other side frees. Each function throws std::bad_alloc when there is none.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/bytes.h"
#include "platform/memory.h"

namespace zrbond::standin {

using Allocator = void* (*)(size_t size);

// `count` zero-filled items.
template <typename T>
T* AllocateArray(Allocator allocate, size_t count) {
  void* memory = allocate(count * sizeof(T));
  if (!memory) throw std::bad_alloc();
  return static_cast<T*>(memory);
}

// The text with a NUL after it.
inline char* AllocateText(Allocator allocate, std::string_view text) {
  char* copy = AllocateArray<char>(allocate, text.size() + 1);
  text.copy(copy, text.size());
  return copy;
}

// An unlocked global block with these bytes, of which there is at least one.
inline platform::GlobalHandle AllocateGlobalCopy(ByteSpan bytes) {
  auto block = platform::GlobalBlock::Allocate(bytes.size());
  if (!block.data()) throw std::bad_alloc();
  std::memcpy(block.data(), bytes.data(), bytes.size());
  return block.Release();
}

}  // namespace zrbond::standin
