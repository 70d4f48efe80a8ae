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
    {ENOENT, Error::kFileNotFound},      {ENOTDIR, Error::kPathNotFound},     {EMFILE, Error::kTooManyOpenFiles},
    {ENFILE, Error::kTooManyOpenFiles},  {EACCES, Error::kAccessDenied},      {EPERM, Error::kAccessDenied},
    {EISDIR, Error::kAccessDenied},      {EROFS, Error::kAccessDenied},       {EBADF, Error::kInvalidHandle},
    {ENOMEM, Error::kOutOfMemory},       {ETXTBSY, Error::kSharingViolation}, {EBUSY, Error::kSharingViolation},
    {EEXIST, Error::kFileExists},        {EINVAL, Error::kInvalidParameter},  {ENOSPC, Error::kDiskFull},
    {EDQUOT, Error::kDiskFull},          {EFBIG, Error::kDiskFull},           {ENOTEMPTY, Error::kFolderNotEmpty},
    {ENAMETOOLONG, Error::kNameTooLong},
};

}  // namespace

Error LastError() {
  for (const Translation& translation : kTranslations) {
    if (translation.error_number == errno) return translation.error;
  }
  return Error::kGeneralFailure;
}

Error LastErrorFor(const std::string& native_path) {
  const Error error = LastError();
  if (error != Error::kFileNotFound) return error;
  if (native_path.empty()) return Error::kPathNotFound;
  const size_t separator = native_path.rfind('/', native_path.find_last_not_of('/'));
  const bool has_folder =
      separator == std::string::npos || access(native_path.substr(0, separator + 1).c_str(), F_OK) == 0;
  return has_folder ? Error::kFileNotFound : Error::kPathNotFound;
}

}  // namespace zrbond::platform::posix
