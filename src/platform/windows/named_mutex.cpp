#include "platform/named_mutex.h"

#include "platform/windows/system.h"

namespace zrbond::platform {

Error NamedMutex::Create(std::string_view name, bool owned, bool* existed) {
  // The 8-bit call, so that the same bytes name the same mutex as they do for the outside modules.
  const std::string terminated(name);
  SetLastError(ERROR_SUCCESS);
  handle_ = reinterpret_cast<MutexHandle>(CreateMutexA(nullptr, owned, terminated.c_str()));
  *existed = GetLastError() == ERROR_ALREADY_EXISTS;
  return windows::ErrorUnless(is_open());
}

Error NamedMutex::Close() {
  return is_open() ? windows::ErrorUnless(CloseHandle(reinterpret_cast<HANDLE>(Release()))) : Error::kOk;
}

WaitResult NamedMutex::Lock(uint32_t timeout_ms, Error* error) const {
  const auto result = static_cast<WaitResult>(WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), timeout_ms));
  if (error) *error = windows::ErrorUnless(result != WaitResult::kFailed);
  return result;
}

Error NamedMutex::Unlock() const { return windows::ErrorUnless(ReleaseMutex(reinterpret_cast<HANDLE>(handle_))); }

}  // namespace zrbond::platform
