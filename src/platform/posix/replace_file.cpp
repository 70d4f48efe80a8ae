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

// The rename has happened either way, so there is no failure to report.
void FlushFolder(const std::string& folder) { File(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)).Flush(); }

}  // namespace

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
  FlushFolder(FolderOf(target));
  *file = std::move(replacement);
  return kNoError;
}

}  // namespace zrbond::platform::posix
