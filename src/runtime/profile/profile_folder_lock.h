// The lock under which every process reads and writes the profile files of one folder.
#pragma once

#include <string_view>

#include "runtime/files/mutex.h"

namespace zrbond {

// Held from construction to destruction. A thread that holds it already gets it again at once.
class ProfileFolderLock {
 public:
  // Waits for up to five seconds.
  explicit ProfileFolderLock(std::string_view profile_path);
  ProfileFolderLock(const ProfileFolderLock&) = delete;
  ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;
  ~ProfileFolderLock();

  // 0 when the lock is held, else kMutexTimedOut or kMutexFailed.
  int error() const { return error_; }

 private:
  CZRXMutex mutex_;
  int error_ = 0;
};

}  // namespace zrbond
