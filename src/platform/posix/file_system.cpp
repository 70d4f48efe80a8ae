// The operations of file.h that work by path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/posix/file_locks.h"
#include "platform/posix/file_status.h"
#include "platform/posix/native_path.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/system_error.h"
#include "platform/return_if.h"

namespace zrbond::platform {
namespace {

using posix::LastError;
using posix::LastErrorFor;
using posix::NativePath;

// Whether Windows would let the file be deleted.
Error CheckRemovable(const std::string& native_path) {
  struct stat status;
  if (lstat(native_path.c_str(), &status) != 0) return LastErrorFor(native_path);
  if (S_ISDIR(status.st_mode) || posix::IsReadOnly(status)) return Error::kAccessDenied;
  return posix::IsInUse(native_path) ? Error::kSharingViolation : Error::kOk;
}

Error CheckRenameTarget(const std::string& native_path, IfExists if_exists) {
  const Error error = CheckRemovable(native_path);
  if (error == Error::kFileNotFound) return Error::kOk;
  if (error == Error::kPathNotFound) return error;
  if (if_exists == IfExists::kFail) return Error::kAlreadyExists;
  return error == Error::kSharingViolation ? Error::kAccessDenied : error;
}

Error CopyBytes(const File& source, const File& target) {
  std::vector<char> chunk(256 * 1024);
  size_t count = 0;
  do {
    RETURN_IF_ERROR(source.Read(chunk.data(), chunk.size(), &count));
    RETURN_IF_ERROR(target.Write(chunk.data(), count));
  } while (count == chunk.size());
  return Error::kOk;
}

}  // namespace

Error QueryFile(std::string_view path, FileInfo* info) {
  const std::string native_path = NativePath(path);
  struct stat status;
  if (stat(native_path.c_str(), &status) != 0) return LastErrorFor(native_path);
  const bool is_folder = S_ISDIR(status.st_mode);
  info->attributes = is_folder ? kAttributeFolder : kAttributeArchive;
  if (posix::IsReadOnly(status)) info->attributes |= kAttributeReadOnly;
  info->size = is_folder ? 0 : status.st_size;
  info->write_time = posix::FileTimeOf(status.st_mtim);
  return Error::kOk;
}

Error SetReadOnly(std::string_view path, bool read_only) {
  const std::string native_path = NativePath(path);
  struct stat status;
  if (stat(native_path.c_str(), &status) != 0) return LastErrorFor(native_path);
  const mode_t mode = read_only ? status.st_mode & ~posix::kWritePermissions : status.st_mode | S_IWUSR;
  return chmod(native_path.c_str(), mode & ALLPERMS) == 0 ? Error::kOk : LastError();
}

Error native::CopyOver(std::string_view source, std::string_view target) {
  File from;
  File to;
  RETURN_IF_ERROR(from.Open(source, OpenMode::kRead, Sharing::kReadWrite));
  RETURN_IF_ERROR(to.Open(target, OpenMode::kCreate, Sharing::kNone));
  RETURN_IF_ERROR(CopyBytes(from, to));

  struct stat status;
  if (fstat(from.handle(), &status) != 0) return LastError();
  // Not every file system keeps these, and the bytes are what matters.
  const timespec times[] = {status.st_atim, status.st_mtim};
  futimens(to.handle(), times);
  fchmod(to.handle(), status.st_mode & ACCESSPERMS);
  RETURN_IF_ERROR(to.Flush());
  return to.Close();
}

Error RenameFile(std::string_view source, std::string_view target, IfExists if_exists) {
  const std::string from = NativePath(source);
  std::string to = NativePath(target);
  struct stat status;
  if (lstat(from.c_str(), &status) != 0) return LastErrorFor(from);
  if (posix::IsInUse(from)) return Error::kSharingViolation;
  if (to == from) {
    to = FolderOf(to) + FileNameOf(target);  // only the case changes
  } else {
    RETURN_IF_ERROR(CheckRenameTarget(to, if_exists));
  }
  return rename(from.c_str(), to.c_str()) == 0 ? Error::kOk : LastErrorFor(to);
}

std::string native::ReplacementTarget(std::string_view path) {
  std::string native_path = NativePath(path);
  const std::string target = posix::RealPath(native_path);
  if (target.empty()) return native_path;
  struct stat status;
  return stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? target : std::string();
}

Error InstallFile(std::string_view source, std::string_view target) {
  RETURN_IF_ERROR(RenameFile(source, target, IfExists::kReplace));
  return posix::FlushFolderOf(NativePath(target));
}

Error RemoveFile(std::string_view path) {
  const std::string native_path = NativePath(path);
  RETURN_IF_ERROR(CheckRemovable(native_path));
  return unlink(native_path.c_str()) == 0 ? Error::kOk : LastErrorFor(native_path);
}

Error MakeFolder(std::string_view path) {
  const std::string native_path = NativePath(path);
  if (mkdir(native_path.c_str(), ACCESSPERMS) == 0) return Error::kOk;
  return errno == EEXIST ? Error::kAlreadyExists : LastErrorFor(native_path);
}

Error RemoveFolder(std::string_view path) {
  const std::string native_path = NativePath(path);
  return rmdir(native_path.c_str()) == 0 ? Error::kOk : LastErrorFor(native_path);
}

Error ListFolder(std::string_view path, std::vector<std::string>* names) {
  return posix::ListNativeFolder(NativePath(path), names);
}

}  // namespace zrbond::platform
