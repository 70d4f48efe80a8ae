#include "runtime/files/mutex.h"

#include <utility>

#include "platform/text.h"
#include "runtime/log/logging.h"
#include "runtime/text/format.h"

namespace zrbond {
namespace {

constexpr LogSource kLog("czrxmutex");

constexpr char kNamePrefix[] = "$_ZRMTX_$";
constexpr size_t kMaxNameLength = 1559;

std::string UpperCase(std::string_view text) { return platform::CodePage::Ansi().UpperCase(text); }

}  // namespace

MutexError CZRXMutex::Create(std::string_view logical_name) {
  const std::string logical(logical_name);
  const std::string full_name = UpperCase(kNamePrefix + logical);
  if (full_name.size() > kMaxNameLength) return kLog.ErrorS(logical, kMutexFailed);

  if (mutex_.is_open()) {
    if (name_ == full_name) {
      ZRUTTraceDetail("CZRXMutex: Mutex %s already created, assigned for object %s, handle= %x", name_.c_str(),
                      logical.c_str(), HandleNumber());
      return kMutexOk;
    }
    if (const MutexError error = Close(); IsFailure(error)) return kLog.ErrorS("CZRXMutex::Create", error);
  }

  if (const platform::Error error = mutex_.Open(full_name); IsFailure(error)) {
    return kLog.ErrorSL(full_name, NumberOf(error), kMutexFailed);
  }
  name_ = full_name;
  ZRUTTraceDetail("CZRXMutex: Mutex %s created for object %s, handle= %x", name_.c_str(), logical.c_str(),
                  HandleNumber());
  return kMutexOk;
}

MutexError CZRXMutex::CreateForFile(std::string_view path) {
  if (path.size() > kMaxNameLength) return kLog.ErrorS(std::string(path), kMutexFailed);
  const std::string upper_path = UpperCase(path);
  const std::string hash = StringPrintf("%x", ZRUTHashString(upper_path));
  ZRUTTraceDetail("CZRXMutex: Hash name %s created for file %s", hash.c_str(), upper_path.c_str());
  return Create(hash);
}

MutexError CZRXMutex::Lock(uint32_t timeout_ms) {
  ZRUTTraceDetail("CZRXMutex: Trying to lock mutex %s, handle= %x", name_.c_str(), HandleNumber());
  if (!mutex_.is_open()) return kLog.ErrorS(name_, kMutexFailed);

  platform::Error error = platform::Error::kOk;
  const platform::WaitResult outcome = mutex_.Lock(timeout_ms, &error);
  switch (outcome) {
    case platform::WaitResult::kAcquired:
      ZRUTTraceDetail("CZRXMutex: Mutex %s obtained (signaled)", name_.c_str());
      return kMutexOk;
    case platform::WaitResult::kAbandoned:
      ZRUTTraceDetail("CZRXMutex: Mutex %s obtained (abandoned)", name_.c_str());
      return kMutexOk;
    case platform::WaitResult::kTimedOut:
      ZRUTTraceDetail("CZRXMutex: Mutex %s timeout", name_.c_str());
      return kMutexTimedOut;
    case platform::WaitResult::kFailed:
      return kLog.ErrorSL(name_, NumberOf(error), kMutexFailed);
  }
  ZRUTTraceDetail("CZRXMutex: Mutex %s obtained (%#x)", name_.c_str(), static_cast<uint32_t>(outcome));
  return kMutexOk;
}

MutexError CZRXMutex::Unlock() {
  ZRUTTraceDetail("CZRXMutex: Releasing mutex %s, handle= %x", name_.c_str(), HandleNumber());
  if (!mutex_.is_open()) return kLog.ErrorS(name_, kMutexFailed);
  if (const platform::Error error = mutex_.Unlock(); IsFailure(error)) {
    ZRUTTraceDetail("CZRXMutex: Mutex release failed");
    return kLog.ErrorSL(name_, NumberOf(error), kMutexFailed);
  }
  ZRUTTraceDetail("CZRXMutex: Mutex release OK");
  return kMutexOk;
}

MutexError CZRXMutex::Close() {
  const uint32_t handle = HandleNumber();
  ZRUTTraceDetail("CZRXMutex: Closing mutex %s, handle= %x", name_.c_str(), handle);
  const std::string name = std::exchange(name_, {});
  if (const platform::Error error = mutex_.Close(); IsFailure(error)) {
    IgnoreFailure(kLog.ErrorSL(name, static_cast<int32_t>(handle), kMutexFailed), "the line after it answers");
    return kLog.ErrorSL(name, NumberOf(error), kMutexFailed);
  }
  return kMutexOk;
}

}  // namespace zrbond
