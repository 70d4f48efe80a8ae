// What the system's status of a file means in Windows terms.
#pragma once

#include <sys/stat.h>

#include <ctime>

#include "platform/clock.h"

namespace zrbond::platform::posix {

inline constexpr mode_t kWritePermissions = S_IWUSR | S_IWGRP | S_IWOTH;

// Judged by the mode alone, so that it binds root too.
inline bool IsReadOnly(const struct stat& status) { return (status.st_mode & kWritePermissions) == 0; }

inline FileTime FileTimeOf(const timespec& time) {
  constexpr int kNanosecondsPerUnit = 100;
  return UnixSecondsToFileTime(time.tv_sec) + time.tv_nsec / kNanosecondsPerUnit;
}

}  // namespace zrbond::platform::posix
