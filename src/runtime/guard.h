// The failure path of an operation, in one line.
#pragma once

#include <cstdint>
#include <exception>
#include <iterator>
#include <new>

#include "zrbond/base.h"
#include "zrbond/result_codes.h"

// Returns a negative Result to the caller. Successes with information pass.
#define RETURN_IF_FAILED(expression)                                                   \
  do {                                                                                 \
    if (const ::zrbond::Result failure_ = (expression); failure_ < 0) return failure_; \
  } while (false)

// Returns any number but 0 to the caller: for the layers that answer with plain error numbers.
#define RETURN_IF_ERROR(expression)                                   \
  do {                                                                \
    if (const auto error_ = (expression); error_ != 0) return error_; \
  } while (false)

namespace zrbond {

// Runs the body of an interface operation. No exception may cross to a host or a peer, which another compiler may have
// built.
template <typename Body>
Result Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return SE_E_OUT_OF_MEMORY;
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

// Whether `index` names an item of `items`.
template <typename Items>
constexpr bool InRange(int64_t index, const Items& items) {
  return index >= 0 && static_cast<uint64_t>(index) < std::size(items);
}

}  // namespace zrbond
