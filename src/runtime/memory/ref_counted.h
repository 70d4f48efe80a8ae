// Reference counting. An object without a count, which its Release destroys, is held in an Owned (zrbond/owned.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace zrbond {

// The count behind an object's AddRef and Release. It starts at 1, the maker's reference. A member rather than a base,
// since the two operations stand in a different slot of every interface:
//
//   uint32_t AddRef() override { return references_.Add(); }
//   uint32_t Release() override { return references_.Release(this); }
class RefCount {
 public:
  RefCount() = default;
  RefCount(const RefCount&) = delete;
  RefCount& operator=(const RefCount&) = delete;

  uint32_t Add() { return ++count_; }

  // Deletes `owner` with the last reference.
  template <typename Owner>
  uint32_t Release(Owner* owner) {
    const uint32_t left = --count_;
    if (left == 0) Destroy(owner);
    return left;
  }

 private:
  // Out of line, or the compiler warns of a use after free wherever it sees two releases of one object.
  template <typename Owner>
  [[gnu::noinline]] static void Destroy(Owner* owner) {
    delete owner;
  }

  uint32_t count_ = 1;
};

// Holds one reference to an object with AddRef and Release.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(const RefPtr& other) : object_(other.NewReference()) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.Detach()) {}
  template <typename Derived>
  RefPtr(RefPtr<Derived> other) : object_(other.Detach()) {}
  ~RefPtr() {
    if (object_) object_->Release();
  }

  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over a reference that the caller holds.
  static RefPtr Adopt(T* object) {
    RefPtr owner;
    owner.object_ = object;
    return owner;
  }

  // Takes a reference of its own.
  static RefPtr Share(T* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The object with this holder's reference, or with one more: for handing out.
  [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }
  [[nodiscard]] T* NewReference() const { return Share(object_).Detach(); }

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Arguments>
RefPtr<T> MakeRef(Arguments&&... arguments) {
  return RefPtr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace zrbond
