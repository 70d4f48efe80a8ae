#include "platform/posix/system_error.h"

#include <unistd.h>

#include <cerrno>

namespace zrbond::platform::posix {
namespace {

struct Translation {
  int error_number;
  Error error;
};
constexpr Translation kTranslations[] = {
    {ENOENT, kErrorFileNotFound},      {ENOTDIR, kErrorPathNotFound},     {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},  {EACCES, kErrorAccessDenied},      {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},      {EROFS, kErrorAccessDenied},       {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorOutOfMemory},       {ETXTBSY, kErrorSharingViolation}, {EBUSY, kErrorSharingViolation},
    {EEXIST, kErrorFileExists},        {EINVAL, kErrorInvalidParameter},  {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},          {EFBIG, kErrorDiskFull},           {ENOTEMPTY, kErrorFolderNotEmpty},
    {ENAMETOOLONG, kErrorNameTooLong},
};

}  // namespace

Error LastError() {
  for (const Translation& translation : kTranslations) {
    if (translation.error_number == errno) return translation.error;
  }
  return kErrorGeneralFailure;
}

Error LastErrorFor(const std::string& native_path) {
  const Error error = LastError();
  if (error != kErrorFileNotFound) return error;
  if (native_path.empty()) return kErrorPathNotFound;
  const size_t separator = native_path.rfind('/', native_path.find_last_not_of('/'));
  const bool has_folder =
      separator == std::string::npos || access(native_path.substr(0, separator + 1).c_str(), F_OK) == 0;
  return has_folder ? kErrorFileNotFound : kErrorPathNotFound;
}

}  // namespace zrbond::platform::posix
