#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/file_locks.h"
#include "platform/posix/file_status.h"
#include "platform/posix/native_path.h"
#include "platform/posix/system_error.h"
#include "platform/return_if.h"

namespace zrbond::platform {
namespace {

using posix::LastError;

int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kCreateNew:
    case OpenMode::kCreateMadeUp:
      return O_WRONLY | O_CREAT | O_EXCL;
    default:
      return O_WRONLY | O_CREAT;  // emptied only once the sharing allows it
  }
}

// Refuses what Windows would refuse, and claims the file.
Error Admit(FileHandle file, OpenMode mode, Sharing sharing) {
  struct stat status;
  if (fstat(file, &status) != 0) return LastError();
  const bool reads = mode == OpenMode::kRead || mode == OpenMode::kReadWrite;
  const bool writes = mode != OpenMode::kRead;
  if (S_ISDIR(status.st_mode) || (writes && posix::IsReadOnly(status))) return Error::kAccessDenied;
  return S_ISREG(status.st_mode) ? posix::ClaimSharing(file, reads, writes, sharing) : Error::kOk;
}

Error Position(const File& file, OpenMode mode) {
  if (mode == OpenMode::kAppend) return file.Seek(0, SeekFrom::kEnd);
  if (mode != OpenMode::kCreate) return Error::kOk;
  int64_t size = 0;
  RETURN_IF_ERROR(file.Size(&size));
  return size > 0 ? file.Truncate() : Error::kOk;
}

// Reading or writing against the mode of the opening is "access denied" on Windows.
Error TransferError(FileHandle file) { return errno == EBADF && file != kNoFile ? Error::kAccessDenied : LastError(); }

}  // namespace

Error File::Open(std::string_view path, OpenMode mode, Sharing sharing) {
  constexpr int kAttempts = 100;
  RETURN_IF_ERROR(Close());
  const bool is_new = mode == OpenMode::kCreateNew || mode == OpenMode::kCreateMadeUp;
  const std::string native_path =
      mode == OpenMode::kCreateMadeUp ? posix::NativePathOfNew(path) : posix::NativePath(path);
  const mode_t permissions = is_new ? S_IRUSR | S_IWUSR : DEFFILEMODE;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    File file(TEMP_FAILURE_RETRY(open(native_path.c_str(), OpenFlags(mode) | O_CLOEXEC, permissions)));
    if (!file.is_open()) return posix::LastErrorFor(native_path);
    RETURN_IF_ERROR(Admit(file.handle(), mode, sharing));
    if (!posix::IsFileAt(file.handle(), native_path)) continue;  // replaced between the opening and the claim
    RETURN_IF_ERROR(Position(file, mode));
    *this = std::move(file);
    return Error::kOk;
  }
  return Error::kSharingViolation;
}

Error File::Close() {
  if (!is_open()) return Error::kOk;
  return close(Release()) == 0 ? Error::kOk : LastError();
}

Error FileView::Read(void* buffer, size_t size, size_t* count) const {
  *count = 0;
  while (*count < size) {
    const ssize_t moved = TEMP_FAILURE_RETRY(read(handle_, static_cast<char*>(buffer) + *count, size - *count));
    if (moved < 0) return TransferError(handle_);
    if (moved == 0) break;
    *count += static_cast<size_t>(moved);
  }
  return Error::kOk;
}

Error FileView::ReadAt(int64_t offset, void* buffer, size_t size) const {
  if (offset < 0) return Error::kNegativeSeek;
  for (size_t done = 0; done < size;) {
    const ssize_t moved = TEMP_FAILURE_RETRY(
        pread(handle_, static_cast<char*>(buffer) + done, size - done, offset + static_cast<int64_t>(done)));
    if (moved < 0) return TransferError(handle_);
    if (moved == 0) return Error::kEndOfFile;
    done += static_cast<size_t>(moved);
  }
  return Error::kOk;
}

Error FileView::Write(const void* data, size_t size) const {
  for (size_t done = 0; done < size;) {
    const ssize_t moved = TEMP_FAILURE_RETRY(write(handle_, static_cast<const char*>(data) + done, size - done));
    if (moved < 0) return TransferError(handle_);
    if (moved == 0) return Error::kDiskFull;
    done += static_cast<size_t>(moved);
  }
  return Error::kOk;
}

Error FileView::Seek(int64_t offset, SeekFrom from, int64_t* position) const {
  constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  const off_t reached = lseek(handle_, offset, kOrigins[static_cast<size_t>(from)]);
  if (reached < 0) return errno == EINVAL && offset < 0 ? Error::kNegativeSeek : LastError();
  if (position) *position = reached;
  return Error::kOk;
}

Error FileView::Size(int64_t* size) const {
  struct stat status;
  if (fstat(handle_, &status) != 0) return LastError();
  *size = status.st_size;
  return Error::kOk;
}

Error FileView::WriteTime(FileTime* time) const {
  struct stat status;
  if (fstat(handle_, &status) != 0) return LastError();
  *time = posix::FileTimeOf(status.st_mtim);
  return Error::kOk;
}

Error FileView::Truncate() const {
  int64_t position = 0;
  RETURN_IF_ERROR(Seek(0, SeekFrom::kCurrent, &position));
  return TEMP_FAILURE_RETRY(ftruncate(handle_, position)) == 0 ? Error::kOk : LastError();
}

Error FileView::Flush() const { return fsync(handle_) == 0 ? Error::kOk : LastError(); }

}  // namespace zrbond::platform
