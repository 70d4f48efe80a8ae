// Run flags that hold for the length of one operation.
#pragma once

#include <cstdint>

#include "peers/translator_context.h"

namespace zrbond {

// Clears, at the end of its scope, the flags that were set through it.
class ScopedRunFlags {
 public:
  explicit ScopedRunFlags(TranslatorContext& context) : context_(context) {}
  ScopedRunFlags(const ScopedRunFlags&) = delete;
  ScopedRunFlags& operator=(const ScopedRunFlags&) = delete;
  ~ScopedRunFlags() { context_.run_flags &= ~flags_; }

  void Set(uint32_t flags) {
    flags_ |= flags;
    context_.run_flags |= flags;
  }

 private:
  TranslatorContext& context_;
  uint32_t flags_ = 0;
};

}  // namespace zrbond
