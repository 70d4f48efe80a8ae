// Allocations that a test counts, or makes fail.
#pragma once

#include <cstddef>
#include <limits>

namespace zrbond::test {

// While it lives, counts what `new` allocates in this program, and lets it fail after a number of allocations.
class AllocationWatch {
 public:
  explicit AllocationWatch(size_t allowed = std::numeric_limits<size_t>::max());
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;
  ~AllocationWatch();

  size_t count() const { return count_; }
  size_t bytes() const { return bytes_; }

  // For `new`: whether the allocation may succeed.
  bool Admit(size_t size);

 private:
  size_t allowed_;
  size_t count_ = 0;
  size_t bytes_ = 0;
};

}  // namespace zrbond::test
