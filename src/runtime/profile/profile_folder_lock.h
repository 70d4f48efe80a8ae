// The lock under which every process reads and writes the profile files of one folder.
#pragma once

#include <string_view>

#include "runtime/errors/result_translation.h"
#include "runtime/files/mutex.h"
#include "runtime/profile/profile_errors.h"

namespace zrbond {

// Held from construction to destruction. A thread that holds it already gets it again at once.
class ProfileFolderLock {
 public:
  // Waits for up to five seconds.
  explicit ProfileFolderLock(std::string_view profile_path);
  ProfileFolderLock(const ProfileFolderLock&) = delete;
  ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;
  ~ProfileFolderLock();

  // kProfileOk when the lock is held, else kProfileLockTimedOut or kProfileLockFailed.
  ProfileError error() const { return ProfileErrorFromLock(error_); }

 private:
  CZRXMutex mutex_;
  MutexError error_ = kMutexOk;
};

}  // namespace zrbond
