// How the platform layer reports failure. Stored logs and peers know the Windows error numbers, so every system
// reports those.
#pragma once

#include <cstdint>

#include "platform/return_if.h"

namespace zrbond::platform {

// A Windows error number; kOk is success. Numbers other than those named here can occur: the platform makes them from
// the system's own error numbers, and NumberOf gives the number back where it leaves the library.
enum class [[nodiscard]] Error : int32_t {
  kOk = 0,
  kFileNotFound = 2,  // also a missing registry key or value
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kOutOfMemory = 8,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kLockViolation = 33,
  kEndOfFile = 38,
  kFileExists = 80,  // from creating or copying
  kInvalidParameter = 87,
  kDiskFull = 112,
  kInvalidName = 123,
  kModuleNotFound = 126,
  kEntryPointNotFound = 127,
  kNegativeSeek = 131,
  kFolderNotEmpty = 145,
  kAlreadyExists = 183,  // from renaming or making a folder
  kBadModule = 193,
  kNameTooLong = 206,
  kMoreData = 234,     // a value longer than the room given for it
  kNoMoreItems = 259,  // the end of a listing
  kNotOwner = 288,
  kUnsupportedType = 1630,
};

constexpr bool IsFailure(Error error) { return error != Error::kOk; }

// Whether the file, or a folder on the way to it, does not exist.
constexpr bool IsNotFound(Error error) { return error == Error::kFileNotFound || error == Error::kPathNotFound; }

}  // namespace zrbond::platform
