// Handing a text to a caller who brings the buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "zrbond/base.h"
#include "zrbond/result_codes.h"

namespace zrbond {

// On entry `*size` is the room in `buffer`; afterwards it is the room that the text needs, terminator included. Too
// little room gives SE_E_BUFFER_TOO_SMALL and copies nothing, so a null buffer with size 0 asks for the size.
// SE_E_NULL_POINTER for a null or negative size, or for a null buffer that is said to have the room.
//
// An operation with a stricter rule, or one that reports another size, adds that at its call.
template <typename Unit, typename Size>
[[nodiscard]] Result CopyTextOut(std::type_identity_t<std::basic_string_view<Unit>> text, Unit* buffer, Size* size) {
  if (!size || static_cast<int64_t>(*size) < 0) return SE_E_NULL_POINTER;
  const bool fits = static_cast<uint64_t>(*size) > text.size();
  if (fits && !buffer) return SE_E_NULL_POINTER;
  *size = static_cast<Size>(text.size() + 1);
  if (!fits) return SE_E_BUFFER_TOO_SMALL;
  *std::copy(text.begin(), text.end(), buffer) = Unit{};
  return kOk;
}

// The same for the operations in which a null buffer that is said to have the room asks for the size, and succeeds.
template <typename Size>
[[nodiscard]] Result CopyTextOrSizeOut(std::u16string_view text, char16_t* buffer, Size* size) {
  if (buffer || !size || *size <= static_cast<int64_t>(text.size())) return CopyTextOut(text, buffer, size);
  *size = static_cast<Size>(text.size() + 1);
  return kOk;
}

// For the operations that take a negative size as no room rather than as a bad argument. Returns `size`.
inline int32_t* NegativeAsNoRoom(int32_t* size) {
  *size = std::max(*size, 0);
  return size;
}

}  // namespace zrbond
