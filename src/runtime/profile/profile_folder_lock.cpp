#include "runtime/profile/profile_folder_lock.h"

#include <cstdint>
#include <string>

#include "platform/paths.h"

namespace zrbond {
namespace {

constexpr uint32_t kWaitMilliseconds = 5000;

// Canonical, so that two spellings of one folder share the lock. A module handed the canonical path by the engine and
// hashing it as it stands names the same mutex.
std::string LockedFolderOf(std::string_view path) { return platform::CanonicalPath(platform::FolderOf(path)); }

}  // namespace

ProfileFolderLock::ProfileFolderLock(std::string_view profile_path) {
  error_ = mutex_.CreateForFile(LockedFolderOf(profile_path));
  if (!IsFailure(error_)) error_ = mutex_.Lock(kWaitMilliseconds);
}

ProfileFolderLock::~ProfileFolderLock() {
  if (!IsFailure(error_))
    IgnoreFailure(mutex_.Unlock(), "a destructor has no one to tell, and the mutex logs its failures");
  IgnoreFailure(mutex_.Close(), "a destructor has no one to tell, and the mutex logs its failures");
}

}  // namespace zrbond
