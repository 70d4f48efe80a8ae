#include "runtime/profile/profile_folder_lock.h"

#include <cstdint>
#include <string>

#include "platform/paths.h"

namespace zrbond {
namespace {

constexpr uint32_t kWaitMilliseconds = 5000;

std::string FolderWithoutSeparator(std::string_view path) {
  std::string folder = platform::FolderOf(path);
  if (!folder.empty() && platform::IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

ProfileFolderLock::ProfileFolderLock(std::string_view profile_path) {
  error_ = mutex_.CreateForFile(FolderWithoutSeparator(profile_path));
  if (error_ == 0) error_ = mutex_.Lock(kWaitMilliseconds);
}

ProfileFolderLock::~ProfileFolderLock() {
  if (error_ == 0) mutex_.Unlock();
  mutex_.Close();
}

}  // namespace zrbond
