// The lock that processes take around a file they share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/named_mutex.h"
#include "platform/return_if.h"

namespace zrbond {

// The failures of the lock. Other modules log and hand up the same numbers, so the values are fixed.
enum class [[nodiscard]] MutexError : int32_t {
  kMutexOk = 0,
  kMutexTimedOut = 15041,  // another thread or process held it for the whole wait
  kMutexFailed = 15129,    // it could not be made, or the call was not one that its state allows
};
using enum MutexError;

constexpr bool IsFailure(MutexError error) { return error != kMutexOk; }

// A named mutex that is recursive for the thread holding it, and that is freed when its holder dies. Every operation
// answers a MutexError, and logs its failures. Closing or destroying the object does not unlock.
class CZRXMutex {
 public:
  // Opens the mutex of that name, in any letter case, in place of the one held before.
  MutexError Create(std::string_view logical_name);

  // Opens the mutex of a file or folder. Paths share a mutex only when they differ in nothing but letter case, because
  // other modules derive the name in just this way.
  MutexError CreateForFile(std::string_view path);

  MutexError Lock(uint32_t timeout_ms);
  MutexError Unlock();
  MutexError Close();

  // The system-wide name; empty when no mutex is open.
  const std::string& name() const { return name_; }

 private:
  // The handle as the trace lines show it.
  uint32_t HandleNumber() const { return static_cast<uint32_t>(mutex_.handle()); }

  std::string name_;
  platform::NamedMutex mutex_;
};

// The hash in the name of a file's mutex. It takes the bytes as signed, as the other modules do.
constexpr uint32_t ZRUTHashString(std::string_view text) {
  constexpr uint32_t kMultiplier = 31;
  uint32_t hash = 0;
  for (const char byte : text) hash = hash * kMultiplier + static_cast<uint32_t>(static_cast<int8_t>(byte));
  return hash;
}

}  // namespace zrbond
