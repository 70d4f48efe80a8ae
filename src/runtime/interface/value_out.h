// Handing a number or an object to a caller through an output parameter.
#pragma once

#include <cstdint>

#include "runtime/errors/guard.h"

namespace zrbond {

// SE_E_NULL_POINTER for a null `out`.
template <typename Value, typename Target>
[[nodiscard]] Result ValueOut(Value value, Target* out) {
  if (!out) return SE_E_NULL_POINTER;
  *out = static_cast<Target>(value);
  return kOk;
}

// An item of a list of RefPtrs, with a reference for the caller. SE_E_NULL_POINTER, then SE_E_INDEX_OUT_OF_RANGE.
template <typename Items, typename Interface>
[[nodiscard]] Result ItemOut(const Items& items, int32_t index, Interface** out) {
  if (!out) return SE_E_NULL_POINTER;
  if (!InRange(index, items)) return SE_E_INDEX_OUT_OF_RANGE;
  *out = items[index].NewReference();
  return kOk;
}

}  // namespace zrbond
