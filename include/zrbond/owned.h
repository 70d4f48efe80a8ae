// Optional help for callers: an owner that releases an interface object when it goes out of scope.
#pragma once

#include <memory>

namespace zrbond {

struct Releaser {
  template <typename Interface>
  void operator()(Interface* object) const {
    object->Release();
  }
};

template <typename Interface>
using Owned = std::unique_ptr<Interface, Releaser>;

// Passes an owner as an output parameter: `list->GetItem(0, Out(item))`. The owner is set at the end of the full
// expression, so use it only in the next one.
template <typename Interface>
class Out {
 public:
  explicit Out(Owned<Interface>& owner) : owner_(owner) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { owner_.reset(object_); }

  operator Interface**() { return &object_; }

 private:
  Owned<Interface>& owner_;
  Interface* object_ = nullptr;
};

}  // namespace zrbond
