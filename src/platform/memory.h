// Memory that crosses to other modules: what one module allocates here, another can free. Each kind goes back to its
// own function. Every allocation is zero-filled and gives null on failure; freeing null does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace zrbond::platform {

// A movable global block, null for none. Its bytes are reached by locking it.
using GlobalHandle = void*;

// `size` must not be 0.
GlobalHandle AllocateGlobal(size_t size);
// Keeps the content and zero-fills what is added. On failure the block stays as it was. Unlock it first.
GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size);
// Frees the block, locked or not.
void FreeGlobal(GlobalHandle block);
// The address of the bytes, null for a null block. Locks are counted.
void* LockGlobal(GlobalHandle block);
void UnlockGlobal(GlobalHandle block);
uint32_t GlobalLockCount(GlobalHandle block);
// At least the size that was asked for; 0 for a null block.
size_t GlobalBlockSize(GlobalHandle block);

// Keeps somebody else's global block locked for a scope.
class LockedGlobal {
 public:
  explicit LockedGlobal(GlobalHandle block) : block_(block), data_(LockGlobal(block)) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_) UnlockGlobal(block_);
  }

  // Null when the block could not be locked.
  void* data() const { return data_; }
  template <typename T>
  T* as() const {
    return static_cast<T*>(data_);
  }

 private:
  GlobalHandle block_;
  void* data_;
};

// Owns a global block and keeps it locked.
class GlobalBlock {
 public:
  GlobalBlock() = default;
  // Takes over a block, from this module or another.
  explicit GlobalBlock(GlobalHandle block) : block_(block), data_(LockGlobal(block)) {}
  GlobalBlock(GlobalBlock&& other) noexcept
      : block_(std::exchange(other.block_, nullptr)), data_(std::exchange(other.data_, nullptr)) {}
  GlobalBlock& operator=(GlobalBlock&& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(data_, other.data_);
    return *this;
  }
  ~GlobalBlock() { FreeGlobal(block_); }

  // Without data when there is no memory.
  static GlobalBlock Allocate(size_t size) { return GlobalBlock(AllocateGlobal(size)); }

  GlobalHandle handle() const { return block_; }
  size_t size() const { return GlobalBlockSize(block_); }
  void* data() const { return data_; }
  template <typename T>
  T* as() const {
    return static_cast<T*>(data_);
  }

  // Unlocks the block and gives it up.
  [[nodiscard]] GlobalHandle Release() {
    if (std::exchange(data_, nullptr)) UnlockGlobal(block_);
    return std::exchange(block_, nullptr);
  }

 private:
  GlobalHandle block_ = nullptr;
  void* data_ = nullptr;
};

// Fixed local memory, which holds the text of counted strings.
void* AllocateLocal(size_t size);
void FreeLocal(void* memory);
// The bytes that a block of local memory can hold: at least as many as were asked for; 0 for null. Those past the
// ones asked for hold anything.
size_t LocalBlockSize(const void* memory);

// The process heap.
void* AllocateHeap(size_t size);
void FreeHeap(void* memory);

// The COM task allocator.
void* AllocateTask(size_t size);
void FreeTask(void* memory);

// An automation string (BSTR): UTF-16 text with its length before it and a NUL after it.
char16_t* AllocateBasicString(std::u16string_view text);
// The length in UTF-16 units that the string was allocated with; 0 for null.
size_t BasicStringLength(const char16_t* text);
void FreeBasicString(char16_t* text);

template <auto kFree>
struct FreeWith {
  template <typename T>
  void operator()(T* memory) const {
    kFree(memory);
  }
};

template <typename T>
using LocalPtr = std::unique_ptr<T, FreeWith<FreeLocal>>;
template <typename T>
using HeapPtr = std::unique_ptr<T, FreeWith<FreeHeap>>;
template <typename T>
using TaskPtr = std::unique_ptr<T, FreeWith<FreeTask>>;
using BasicStringPtr = std::unique_ptr<char16_t, FreeWith<FreeBasicString>>;

}  // namespace zrbond::platform
