// Owners for the use of COM.
#pragma once

#include <objbase.h>

#include <bit>
#include <utility>

#include "zrbond/base.h"

namespace zrbond::platform::windows {

inline GUID SystemGuidOf(const Guid& guid) { return std::bit_cast<GUID>(guid); }
inline Guid GuidOf(const GUID& guid) { return std::bit_cast<Guid>(guid); }

// A system call's HRESULT as the Result that it is: the same numbers, held in a long rather than an int.
[[nodiscard]] inline Result ResultOf(HRESULT result) { return result; }

// Owns one reference to an interface.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  explicit operator bool() const { return pointer_ != nullptr; }
  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }

  void Reset() {
    if (pointer_) std::exchange(pointer_, nullptr)->Release();
  }

  // For a call that hands out a reference.
  Interface** Receive() {
    Reset();
    return &pointer_;
  }

  [[nodiscard]] HRESULT Create(const CLSID& class_id, DWORD contexts, const IID& interface_id) {
    return CoCreateInstance(class_id, nullptr, contexts, interface_id, reinterpret_cast<void**>(Receive()));
  }

 private:
  Interface* pointer_ = nullptr;
};

// Declare it before the interfaces, which must be released first.
class ComUse {
 public:
  ComUse() = default;
  ComUse(const ComUse&) = delete;
  ComUse& operator=(const ComUse&) = delete;
  ~ComUse() {
    if (started_) CoUninitialize();  // after a failed start this would undo the host's
  }

  [[nodiscard]] HRESULT Start() {
    if (started_) return S_OK;
    const HRESULT result = CoInitialize(nullptr);
    started_ = SUCCEEDED(result);
    return started_ ? S_OK : result;
  }

 private:
  bool started_ = false;
};

}  // namespace zrbond::platform::windows
