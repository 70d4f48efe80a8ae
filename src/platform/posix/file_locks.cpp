#include "platform/posix/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/system_error.h"
#include "platform/return_if.h"

namespace zrbond::platform::posix {
namespace {

constexpr int64_t kFirstMarkByte = int64_t{1} << 62;

// Each kind of claim has a range of positions, in which every opening marks one of its own.
enum Claim { kReads, kWrites, kDeniesReading, kDeniesWriting };
constexpr int64_t kClaimPositions = kMarkPositions / 4;

int64_t OwnPosition(FileHandle file) { return int64_t{getpid()} << 32 | file; }

struct flock LockOn(int type, int64_t first, int64_t count) {
  struct flock lock = {};
  lock.l_type = static_cast<int16_t>(type);
  lock.l_whence = SEEK_SET;
  lock.l_start = kFirstMarkByte + first;
  lock.l_len = count;
  return lock;
}

}  // namespace

Error SetMark(FileHandle file, int64_t position) {
  const bool write_only = (fcntl(file, F_GETFL) & O_ACCMODE) == O_WRONLY;
  struct flock lock = LockOn(write_only ? F_WRLCK : F_RDLCK, position, 1);
  if (fcntl(file, F_OFD_SETLK, &lock) == 0) return Error::kOk;
  return errno == EAGAIN ? Error::kSharingViolation : LastError();
}

bool IsMarkedByOthers(FileHandle file, int64_t first, int64_t count) {
  struct flock lock = LockOn(F_WRLCK, first, count);
  return fcntl(file, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

MarkGuard::MarkGuard(FileHandle file) : file_(file) { TEMP_FAILURE_RETRY(flock(file_, LOCK_EX)); }

MarkGuard::~MarkGuard() { flock(file_, LOCK_UN); }

bool IsFileAt(FileHandle file, const std::string& native_path) {
  struct stat opened;
  struct stat named;
  return fstat(file, &opened) == 0 && stat(native_path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

Error ClaimSharing(FileHandle file, bool reads, bool writes, Sharing sharing) {
  const struct {
    bool wanted;
    Claim claim;
    Claim opposed_by;
  } claims[] = {
      {reads, kReads, kDeniesReading},
      {writes, kWrites, kDeniesWriting},
      {sharing == Sharing::kNone, kDeniesReading, kReads},
      {sharing != Sharing::kReadWrite, kDeniesWriting, kWrites},
  };
  const MarkGuard guard(file);
  for (const auto& [wanted, claim, opposed_by] : claims) {
    if (wanted && IsMarkedByOthers(file, opposed_by * kClaimPositions, kClaimPositions))
      return Error::kSharingViolation;
  }
  for (const auto& [wanted, claim, opposed_by] : claims) {
    if (wanted) RETURN_IF_ERROR(SetMark(file, claim * kClaimPositions + OwnPosition(file)));
  }
  return Error::kOk;
}

bool IsInUse(const std::string& native_path) {
  const File file(open(native_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  return file.is_open() && IsMarkedByOthers(file.handle(), 0, kMarkPositions);
}

}  // namespace zrbond::platform::posix
