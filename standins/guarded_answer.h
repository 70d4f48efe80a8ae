// Keeps exceptions inside a stand-in module.
#pragma once

#include <cstdint>
#include <exception>

namespace zrbond::standin {

// Runs the body of an entry point, which answers `on_exception` if it throws.
template <typename Body>
int32_t GuardedAnswer(int32_t on_exception, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {  // whatever was thrown, the caller must get an answer
    return on_exception;
  }
}

}  // namespace zrbond::standin
