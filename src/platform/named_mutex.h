// Mutexes that the processes of one user share by name.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/error.h"

namespace zrbond::platform {

// The system's own value for an open mutex, 0 for none.
using MutexHandle = intptr_t;

// The values are those of Windows.
enum class WaitResult : uint32_t {
  kAcquired = 0,
  kAbandoned = 128,  // acquired, from an owner that ended without unlocking
  kTimedOut = 258,
  kFailed = 0xFFFFFFFF,
};

// Owns one handle to a named mutex, which exists as long as any process has a handle to it. The mutex belongs to the
// thread that locked it: that thread can lock it again through any handle, and unlocks it as often as it locked it.
class NamedMutex {
 public:
  NamedMutex() = default;
  // Takes over a handle that Release gave.
  explicit NamedMutex(MutexHandle handle) : handle_(handle) {}
  NamedMutex(NamedMutex&& other) noexcept : handle_(other.Release()) {}
  NamedMutex& operator=(NamedMutex&& other) noexcept {
    const NamedMutex previous(std::exchange(handle_, other.Release()));
    return *this;
  }
  ~NamedMutex() { IgnoreFailure(Close(), "a destructor has no one to tell"); }

  // Opens the mutex, creating it unlocked when there is none; `*existed` tells which. The name is 8-bit text, compared
  // exactly, without a backslash.
  Error Open(std::string_view name, bool* existed = nullptr) { return Reopen(name, false, existed); }
  // As Open, but a mutex that this call creates starts out locked by the calling thread.
  Error OpenOwned(std::string_view name, bool* existed) { return Reopen(name, true, existed); }
  // Does not unlock. The handle is gone whatever the result. Succeeds when nothing is open.
  Error Close();

  // `*error` tells the reason for kFailed.
  WaitResult Lock(uint32_t timeout_ms, Error* error = nullptr) const;
  // Error::kNotOwner when the calling thread does not hold the mutex.
  Error Unlock() const;

  bool is_open() const { return handle_ != 0; }
  MutexHandle handle() const { return handle_; }
  // Gives the handle up without closing it.
  [[nodiscard]] MutexHandle Release() { return std::exchange(handle_, 0); }

 private:
  Error Reopen(std::string_view name, bool owned, bool* existed) {
    IgnoreFailure(Close(), "the handle is gone whatever the result");
    bool ignored = false;
    return Create(name, owned, existed ? existed : &ignored);
  }
  Error Create(std::string_view name, bool owned, bool* existed);

  MutexHandle handle_ = 0;
};

}  // namespace zrbond::platform
