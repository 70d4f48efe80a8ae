// How the platform layer reports failure. Stored logs and peers know the Windows error numbers, so every system
// reports those.
#pragma once

#include <cstdint>

namespace zrbond::platform {

// A Windows error number; 0 is success. Numbers other than those named here can occur.
using Error = int32_t;

inline constexpr Error kNoError = 0;
inline constexpr Error kErrorFileNotFound = 2;  // also a missing registry key or value
inline constexpr Error kErrorPathNotFound = 3;
inline constexpr Error kErrorTooManyOpenFiles = 4;
inline constexpr Error kErrorAccessDenied = 5;
inline constexpr Error kErrorInvalidHandle = 6;
inline constexpr Error kErrorOutOfMemory = 8;
inline constexpr Error kErrorGeneralFailure = 31;
inline constexpr Error kErrorSharingViolation = 32;
inline constexpr Error kErrorEndOfFile = 38;
inline constexpr Error kErrorFileExists = 80;  // from creating or copying
inline constexpr Error kErrorInvalidParameter = 87;
inline constexpr Error kErrorDiskFull = 112;
inline constexpr Error kErrorInvalidName = 123;
inline constexpr Error kErrorModuleNotFound = 126;
inline constexpr Error kErrorEntryPointNotFound = 127;
inline constexpr Error kErrorNegativeSeek = 131;
inline constexpr Error kErrorFolderNotEmpty = 145;
inline constexpr Error kErrorAlreadyExists = 183;  // from renaming or making a folder
inline constexpr Error kErrorBadModule = 193;
inline constexpr Error kErrorNameTooLong = 206;
inline constexpr Error kErrorNotOwner = 288;
inline constexpr Error kErrorUnsupportedType = 1630;

// Whether the file, or a folder on the way to it, does not exist.
constexpr bool IsNotFound(Error error) { return error == kErrorFileNotFound || error == kErrorPathNotFound; }

}  // namespace zrbond::platform
