/*
 * Replaces the program's plain global `new` and `delete` with malloc and free, and lets the active
 * watch, if there is one, count or refuse each allocation.
 */
#include "support/allocation_watch/allocation_watch.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace zrbond::test {
namespace {

AllocationWatch* active_watch = nullptr;

void* Allocate(size_t size) {
  if (active_watch && !active_watch->Admit(size)) return nullptr;
  // malloc(0) may return null, which `new` would report as a failure.
  return std::malloc(std::max<size_t>(size, 1));
}

}  // namespace

AllocationWatch::AllocationWatch(size_t allowed) : allowed_(allowed) { active_watch = this; }

AllocationWatch::~AllocationWatch() { active_watch = nullptr; }

bool AllocationWatch::Admit(size_t size) {
  // A refusal changes neither total, so later requests are refused too: with 2 allowed, the third
  // and fourth both fail.
  if (count_ == allowed_) return false;
  ++count_;
  bytes_ += size;
  return true;
}

}  // namespace zrbond::test

void* operator new(size_t size) {
  void* block = zrbond::test::Allocate(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept { return zrbond::test::Allocate(size); }

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, size_t) noexcept { std::free(block); }
