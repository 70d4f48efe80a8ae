// The error numbers of the status store, as a type of their own so that they can be neither dropped nor mistaken for a
// result code or another family's number. Hosts see them inside result codes (ResultFromStatusError), so the values
// are fixed.
#pragma once

#include <cstdint>

#include "platform/return_if.h"
#include "runtime/errors/result_translation.h"

namespace zrbond {

enum class StatusError : int32_t {
  kStatusOk = 0,
  kStatusFileMissing = 15000,
  kStatusBadVersion = 15072,
  kStatusOpenFailed = 15113,
  kStatusReadWriteFailed = 15114,
  kStatusCreateFailed = 15115,
  kStatusNullPointer = 15133,
};
using enum StatusError;

constexpr bool IsFailure(StatusError error) { return error != kStatusOk; }

}  // namespace zrbond
