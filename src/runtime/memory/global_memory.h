// Global memory that stays locked while it is in use, for blocks that pass between modules. The caller keeps both the
// handle and the address. With the option "HeapLogging" set, every call writes a trace line.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/memory.h"
#include "runtime/errors/error_numbers.h"

namespace zrbond {

// Null when memory runs out, and for size 0.
void* ZRUTGlobalAlloc(uint32_t size, platform::GlobalHandle* handle);

// Frees the block however often it is locked; `address` only goes into the trace line.
void ZRUTGlobalFree(platform::GlobalHandle handle, const void* address);

// The new address. When that is null the old block is gone too, and *handle is null.
void* ZRUTGlobalReAlloc(uint32_t size, platform::GlobalHandle* handle, const void* old_address);

// Frees a block with ZRUTGlobalFree. It keeps the block's address, for the trace line and for whoever reads the block.
struct GlobalFree {
  void* address = nullptr;
  void operator()(platform::GlobalHandle handle) const { ZRUTGlobalFree(handle, address); }
};
// Owns a block of global memory, which this module or another allocated.
using OwnedGlobal = std::unique_ptr<void, GlobalFree>;

// A block of global memory that grows in steps up to a maximum, and is freed with this object.
struct MemoryBlock {
  MemoryBlock() = default;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;
  ~MemoryBlock();

  void* data = nullptr;
  platform::GlobalHandle handle = nullptr;
  int32_t size = 0;
  int32_t maxSize = 0;
  int32_t growStep = 0;
};

// These answer a RuntimeError.

// Empties the block and allocates `initial_size` bytes, if any. kStepAboveMaximum changes nothing.
RuntimeError ZRUTMemBlockInit(MemoryBlock* block, int32_t initial_size, int32_t grow_step, int32_t max_size);

// Makes the block at least `size` bytes long; its data may move. Only the first allocation may pass the maximum: later
// the block grows to the maximum at most, with kSizeAboveMaximum if that is too little. After
// kOutOfMemory the block is empty.
RuntimeError ZRUTMemBlockReserve(MemoryBlock* block, int32_t size);

// Keeps the maximum and the step, so the block can be used again.
void ZRUTMemBlockFree(MemoryBlock* block);

// Stores a UTF-8 text as UTF-16 with its NUL. kTextNotStored for null, or for one that would fill the maximum.
RuntimeError ZRUTMemBlockSetWide(MemoryBlock* block, const char* text);

}  // namespace zrbond
