#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/paths.h"
#include "platform/posix/native_path.h"
#include "platform/posix/system_error.h"
#include "platform/return_if.h"
#include "platform/temporary_file.h"

namespace zrbond::platform::posix {
namespace {

// As far as the user and the file system allow.
void CopyOwnership(const File& from, const File& to) {
  struct stat status;
  if (fstat(from.handle(), &status) != 0) return;
  [[maybe_unused]] const int ignored = fchown(to.handle(), status.st_uid, status.st_gid);
  fchmod(to.handle(), status.st_mode & ACCESSPERMS);
}

}  // namespace

Error FlushFolderOf(const std::string& native_path) {
  const std::string folder = FolderOf(native_path);
  File listing(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing.is_open()) return LastErrorFor(folder);
  RETURN_IF_ERROR(listing.Flush());
  return listing.Close();
}

Error ReplaceContent(const std::string& native_path, std::string_view bytes, Sharing sharing, File* file) {
  const std::string target = RealPath(native_path);  // a symbolic link stays one
  if (target.empty()) return LastErrorFor(native_path);

  TemporaryFile temporary;
  RETURN_IF_ERROR(temporary.CreateIn(FolderOf(target), "~"));
  File replacement;
  RETURN_IF_ERROR(replacement.Open(temporary.path(), OpenMode::kReadWrite, sharing));
  RETURN_IF_ERROR(replacement.Write(bytes));
  CopyOwnership(*file, replacement);
  RETURN_IF_ERROR(replacement.Flush());
  if (rename(temporary.path().c_str(), target.c_str()) != 0) return LastError();

  temporary.Release();
  *file = std::move(replacement);
  return FlushFolderOf(target);  // the new content is in place either way
}

}  // namespace zrbond::platform::posix
