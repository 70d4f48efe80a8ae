#include "runtime/memory/global_memory.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <optional>
#include <string>

#include "platform/text.h"
#include "runtime/log/log_state.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

using platform::GlobalHandle;

// One line of the allocation log.
struct HeapEvent {
  const char* operation;
  GlobalHandle handle;
  const void* address;
  uint32_t size;  // of a block that is freed: its lock count
  std::optional<GlobalHandle> old_handle;
  std::optional<const void*> old_address;
};

std::string HandleColumn(GlobalHandle handle) {
  return StringPrintf("%8x", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}

// As "%p" on Windows.
std::string AddressColumn(const void* address) {
  constexpr int kDigits = 2 * sizeof(address);
  return StringPrintf("%0*" PRIXPTR, kDigits, reinterpret_cast<uintptr_t>(address));
}

void LogHeapEvent(const HeapEvent& event) {
  if (!ProcessLogState().options.HeapLogging()) return;
  constexpr const char* kNotShown = "   --   ";
  const std::string old_handle = event.old_handle ? HandleColumn(*event.old_handle) : kNotShown;
  const std::string old_address = event.old_address ? AddressColumn(*event.old_address) : kNotShown;
  ZRUTTrace00(StringPrintf("%-11s %-7s %s  %s   %s  %s  %8u\r\n", "[Unknown]", event.operation,
                           HandleColumn(event.handle).c_str(), AddressColumn(event.address).c_str(), old_handle.c_str(),
                           old_address.c_str(), event.size)
                  .c_str());
}

// The log shows an old handle or address unless the block still has it.
template <typename Pointer>
std::optional<Pointer> UnlessKept(Pointer before, Pointer after) {
  if (before && before == after) return std::nullopt;
  return before;
}

// The handle of the block at its new size, or null when the old block is gone.
GlobalHandle ResizeOrFree(GlobalHandle handle, uint32_t size) {
  if (!handle) return nullptr;
  for (uint32_t locks = platform::GlobalLockCount(handle); locks > 0; --locks) platform::UnlockGlobal(handle);
  const GlobalHandle resized = size == 0 ? nullptr : platform::ReallocateGlobal(handle, size);
  if (!resized) platform::FreeGlobal(handle);
  return resized;
}

RuntimeError AllocateFirst(MemoryBlock* block, int32_t size) {
  block->data = ZRUTGlobalAlloc(std::max(size, 0), &block->handle);
  block->size = block->data ? size : 0;
  return block->data ? RuntimeError::kOk : RuntimeError::kOutOfMemory;
}

RuntimeError Grow(MemoryBlock* block, int32_t size) {
  // A first allocation may have passed the maximum; "growing" to the maximum would then cut data off.
  if (block->size >= block->maxSize) return RuntimeError::kSizeAboveMaximum;

  const int64_t stepped = int64_t{block->size} + block->growStep;
  const auto new_size = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(stepped, size), block->maxSize));
  block->data = ZRUTGlobalReAlloc(new_size, &block->handle, block->data);
  block->size = block->data ? new_size : 0;
  if (!block->data) return RuntimeError::kOutOfMemory;
  return size > new_size ? RuntimeError::kSizeAboveMaximum : RuntimeError::kOk;
}

}  // namespace

void* ZRUTGlobalAlloc(uint32_t size, GlobalHandle* handle) {
  *handle = size == 0 ? nullptr : platform::AllocateGlobal(size);
  void* const address = platform::LockGlobal(*handle);
  LogHeapEvent({"Alloc", *handle, address, size});
  return address;
}

void ZRUTGlobalFree(GlobalHandle handle, const void* address) {
  LogHeapEvent({"Free", handle, address, handle ? platform::GlobalLockCount(handle) : 0});
  platform::FreeGlobal(handle);
}

void* ZRUTGlobalReAlloc(uint32_t size, GlobalHandle* handle, const void* old_address) {
  const GlobalHandle old_handle = *handle;
  *handle = ResizeOrFree(old_handle, size);
  void* const address = platform::LockGlobal(*handle);
  LogHeapEvent({"ReAlloc", *handle, address, size, UnlessKept(old_handle, *handle),
                UnlessKept<const void*>(old_address, address)});
  return address;
}

MemoryBlock::~MemoryBlock() { ZRUTMemBlockFree(this); }

RuntimeError ZRUTMemBlockInit(MemoryBlock* block, int32_t initial_size, int32_t grow_step, int32_t max_size) {
  if (grow_step > max_size) return RuntimeError::kStepAboveMaximum;
  ZRUTMemBlockFree(block);
  block->maxSize = max_size;
  block->growStep = grow_step;
  return initial_size == 0 ? RuntimeError::kOk : AllocateFirst(block, initial_size);
}

RuntimeError ZRUTMemBlockReserve(MemoryBlock* block, int32_t size) {
  if (!block->data) return AllocateFirst(block, std::max(size, block->growStep));
  return block->size >= size ? RuntimeError::kOk : Grow(block, size);
}

void ZRUTMemBlockFree(MemoryBlock* block) {
  if (block->data) ZRUTGlobalFree(block->handle, block->data);
  block->data = nullptr;
  block->handle = nullptr;
  block->size = 0;
}

RuntimeError ZRUTMemBlockSetWide(MemoryBlock* block, const char* text) {
  constexpr int32_t kUnitSize = sizeof(char16_t);
  if (!text) return RuntimeError::kTextNotStored;
  const std::u16string wide = platform::Utf8ToUtf16(text);
  const auto units = static_cast<int64_t>(wide.size()) + 1;
  if (units >= block->maxSize / kUnitSize) return RuntimeError::kTextNotStored;

  const auto size = static_cast<int32_t>(units * kUnitSize);
  if (IsFailure(ZRUTMemBlockReserve(block, size))) return RuntimeError::kOutOfMemory;
  std::memcpy(block->data, wide.c_str(), size);
  return RuntimeError::kOk;
}

}  // namespace zrbond
