// The error numbers of the memory and file helpers, which their callers pass on or log by number.
#pragma once

#include <cstdint>

#include "platform/return_if.h"

namespace zrbond {

// 0 is success.
enum class [[nodiscard]] RuntimeError : int32_t {
  kOk = 0,
  kFailed = -1,
  kFolderNotCreated = 7001,
  kOutOfMemory = 7004,
  kTextNotStored = 7007,
  kStepAboveMaximum = 7008,
  kSizeAboveMaximum = 7012,
};

constexpr bool IsFailure(RuntimeError error) { return error != RuntimeError::kOk; }

}  // namespace zrbond
