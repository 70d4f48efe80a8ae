// The C library's heap is shared by all modules of a process, so every kind of memory comes from it.
#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <malloc.h>

namespace zrbond::platform {
namespace {

// What a global handle points to. The bytes lie apart, so that they can move while the handle stays.
struct GlobalEntry {
  void* data;
  size_t size;
  uint32_t lock_count;
};

// Blocks have 32-bit sizes on Windows; a larger request is a negative size gone astray.
constexpr size_t kMaxSize = std::numeric_limits<int32_t>::max();

GlobalEntry* EntryOf(GlobalHandle block) { return static_cast<GlobalEntry*>(block); }

void* Allocate(size_t size) { return size <= kMaxSize ? std::calloc(std::max<size_t>(size, 1), 1) : nullptr; }

// The byte count that stands before the text.
using BasicStringPrefix = uint32_t;

}  // namespace

GlobalHandle AllocateGlobal(size_t size) {
  HeapPtr<void> data(Allocate(size));
  GlobalEntry* const entry = data ? EntryOf(Allocate(sizeof(GlobalEntry))) : nullptr;
  if (entry) *entry = {.data = data.release(), .size = size, .lock_count = 0};
  return entry;
}

GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size) {
  GlobalEntry* const entry = EntryOf(block);
  if (!entry || size > kMaxSize) return nullptr;
  auto* const data = static_cast<char*>(std::realloc(entry->data, std::max<size_t>(size, 1)));
  if (!data) return nullptr;
  if (size > entry->size) std::memset(data + entry->size, 0, size - entry->size);
  entry->data = data;
  entry->size = size;
  return block;
}

void FreeGlobal(GlobalHandle block) {
  if (block) std::free(EntryOf(block)->data);
  std::free(block);
}

void* LockGlobal(GlobalHandle block) {
  if (GlobalBlockSize(block) == 0) return nullptr;
  ++EntryOf(block)->lock_count;
  return EntryOf(block)->data;
}

void UnlockGlobal(GlobalHandle block) {
  if (GlobalLockCount(block) > 0) --EntryOf(block)->lock_count;
}

uint32_t GlobalLockCount(GlobalHandle block) { return block ? EntryOf(block)->lock_count : 0; }

size_t GlobalBlockSize(GlobalHandle block) { return block ? EntryOf(block)->size : 0; }

void* AllocateLocal(size_t size) { return Allocate(size); }

void FreeLocal(void* memory) { std::free(memory); }

size_t LocalBlockSize(const void* memory) { return memory ? malloc_usable_size(const_cast<void*>(memory)) : 0; }

void* AllocateHeap(size_t size) { return Allocate(size); }

void FreeHeap(void* memory) { std::free(memory); }

void* AllocateTask(size_t size) { return Allocate(size); }

void FreeTask(void* memory) { std::free(memory); }

char16_t* AllocateBasicString(std::u16string_view text) {
  const size_t size = text.size() * sizeof(char16_t);
  auto* const prefix = static_cast<BasicStringPrefix*>(Allocate(sizeof(BasicStringPrefix) + size + sizeof(char16_t)));
  if (!prefix) return nullptr;
  *prefix = static_cast<BasicStringPrefix>(size);
  auto* const units = reinterpret_cast<char16_t*>(prefix + 1);
  std::ranges::copy(text, units);
  return units;
}

size_t BasicStringLength(const char16_t* text) {
  return text ? reinterpret_cast<const BasicStringPrefix*>(text)[-1] / sizeof(char16_t) : 0;
}

void FreeBasicString(char16_t* text) {
  if (text) std::free(reinterpret_cast<BasicStringPrefix*>(text) - 1);
}

}  // namespace zrbond::platform
