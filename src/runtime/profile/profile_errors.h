// The error numbers of the profile store, as a type of their own so that they can be neither dropped nor mistaken for
// a result code or another family's number. Hosts see them inside result codes (see ResultFromProfileError), so the
// values are fixed.
#pragma once

#include <cstdint>

#include "platform/return_if.h"

namespace zrbond {

enum class [[nodiscard]] ProfileError : int32_t {
  kProfileOk = 0,
  kProfileRefused = -1,  // no such profile number, no readable header, or the file does not open
  kProfileNoConfiguration = 15010,
  kProfileNoPath = 15024,
  kProfileStreamNotFound = 15033,
  kProfileStorageFailed = 15034,
  // The folder lock (CZRXMutex) could not be had: another process held it too long, or it could not be made.
  kProfileLockTimedOut = 15041,
  kProfileLockFailed = 15129,
};
using enum ProfileError;

constexpr bool IsFailure(ProfileError error) { return error != kProfileOk; }

}  // namespace zrbond
