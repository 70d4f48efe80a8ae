// The failure path of an operation, in one line.
#pragma once

#include <cstdint>
#include <exception>
#include <iterator>
#include <new>

#include "platform/return_if.h"
#include "zrbond/base.h"
#include "zrbond/result_codes.h"

namespace zrbond {

// Runs the body of an interface operation. No exception may cross to a host or a peer, which another compiler may have
// built.
template <typename Body>
[[nodiscard]] Result Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return SE_E_OUT_OF_MEMORY;
  } catch (const std::exception&) {
    return E_FAIL;
  } catch (...) {  // a library may throw what is no std::exception, and it must not end the host
    return E_FAIL;
  }
}

// Whether `index` names an item of `items`.
template <typename Items>
constexpr bool InRange(int64_t index, const Items& items) {
  return index >= 0 && static_cast<uint64_t>(index) < std::size(items);
}

}  // namespace zrbond
