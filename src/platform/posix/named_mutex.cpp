// A named mutex is a small file that says which thread holds it and how often. Every handle is an opening of that file
// and marks it with its process's id, so that the marks tell who is still there.
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/posix/file_locks.h"
#include "platform/posix/system_error.h"
#include "platform/return_if.h"

namespace zrbond::platform {
namespace {

using posix::LastError;

constexpr uint32_t kPollMilliseconds = 2;

struct MutexState {
  uint64_t name_hash = 0;
  int32_t process = 0;
  int32_t thread = 0;
  int32_t depth = 0;  // 0 when unlocked
  int32_t abandoned = 0;
};

// Descriptor 0 is valid, handle 0 is not.
MutexHandle HandleOf(FileHandle file) { return file + 1; }
FileHandle FileOf(MutexHandle handle) { return static_cast<FileHandle>(handle - 1); }

// Names may be longer than a file's. This is FNV-1a.
uint64_t HashName(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3;
  return hash;
}

// Not below TMPDIR, which two processes of one user need not agree on.
std::string LockFolder() { return "/tmp/zrbond-locks-" + std::to_string(geteuid()); }

std::string LockFile(uint64_t name_hash) { return LockFolder() + '/' + std::to_string(name_hash); }

// Anybody can have made the folder first, so it is trusted only when it is the user's alone.
Error PrepareLockFolder() {
  const std::string folder = LockFolder();
  if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return LastError();
  struct stat status;
  if (lstat(folder.c_str(), &status) != 0) return LastError();
  const bool is_private =
      S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  return is_private ? Error::kOk : Error::kAccessDenied;
}

// The right to read and change one mutex's state, for a moment.
class StateAccess {
 public:
  explicit StateAccess(FileHandle file) : file_(file), threads_(ThreadExclusion()), handles_(file) {}

  Error Read(MutexState* state) const { return FileView(file_).ReadAt(0, state, sizeof(*state)); }

  Error Write(const MutexState& state) const {
    const ssize_t written = pwrite(file_, &state, sizeof(state), 0);
    if (written < 0) return LastError();
    return written == sizeof(state) ? Error::kOk : Error::kDiskFull;
  }

  bool HasOtherHandles() const { return posix::IsMarkedByOthers(file_, 0, posix::kMarkPositions); }
  bool HasOtherHandleIn(int32_t process) const { return posix::IsMarkedByOthers(file_, process, 1); }

 private:
  // A MarkGuard does not keep apart threads that share one handle.
  static std::mutex& ThreadExclusion() {
    static std::mutex exclusion;
    return exclusion;
  }

  FileHandle file_;
  std::lock_guard<std::mutex> threads_;
  posix::MarkGuard handles_;
};

bool IsHeldByThisThread(const MutexState& state) {
  return state.depth > 0 && state.process == getpid() && state.thread == gettid();
}

bool IsOwnerAlive(const StateAccess& access, const MutexState& state) {
  if (state.process != getpid()) return access.HasOtherHandleIn(state.process);
  return tgkill(state.process, state.thread, 0) == 0;
}

void Abandon(MutexState* state) {
  state->depth = 0;
  state->abandoned = 1;
}

void Take(MutexState* state) {
  state->process = getpid();
  state->thread = gettid();
  ++state->depth;
}

// Makes a new opening a handle of the mutex, which starts afresh when no other handle is left.
Error Join(const StateAccess& access, FileHandle file, uint64_t name_hash, bool owned, bool* existed) {
  MutexState state = {.name_hash = name_hash};
  *existed = access.HasOtherHandles();
  if (*existed) {
    RETURN_IF_ERROR(access.Read(&state));
    // Settled before the new mark is set, in case this process has got a dead owner's id.
    if (state.depth > 0 && !access.HasOtherHandleIn(state.process)) Abandon(&state);
  } else if (owned) {
    Take(&state);
  }
  RETURN_IF_ERROR(access.Write(state));
  return posix::SetMark(file, getpid());
}

Error TryLock(FileHandle file, WaitResult* result) {
  const StateAccess access(file);
  MutexState state;
  RETURN_IF_ERROR(access.Read(&state));
  if (state.depth > 0 && !IsHeldByThisThread(state)) {
    *result = WaitResult::kTimedOut;
    if (IsOwnerAlive(access, state)) return Error::kOk;
    Abandon(&state);
  }
  *result = std::exchange(state.abandoned, 0) ? WaitResult::kAbandoned : WaitResult::kAcquired;
  Take(&state);
  return access.Write(state);
}

}  // namespace

Error NamedMutex::Create(std::string_view name, bool owned, bool* existed) {
  if (name.find('\\') != std::string_view::npos) return Error::kPathNotFound;
  RETURN_IF_ERROR(PrepareLockFolder());
  const uint64_t name_hash = HashName(name);
  const std::string path = LockFile(name_hash);
  for (;;) {
    File file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!file.is_open()) return LastError();
    const StateAccess access(file.handle());
    if (!posix::IsFileAt(file.handle(), path)) continue;  // the last handle was closed meanwhile
    RETURN_IF_ERROR(Join(access, file.handle(), name_hash, owned, existed));
    handle_ = HandleOf(file.Release());
    return Error::kOk;
  }
}

Error NamedMutex::Close() {
  if (!is_open()) return Error::kOk;
  File file(FileOf(Release()));
  {
    const StateAccess access(file.handle());
    MutexState state;
    if (!access.HasOtherHandles() && access.Read(&state) == Error::kOk) unlink(LockFile(state.name_hash).c_str());
  }
  return file.Close();
}

WaitResult NamedMutex::Lock(uint32_t timeout_ms, Error* error) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    WaitResult result = WaitResult::kFailed;
    const Error failure = TryLock(FileOf(handle_), &result);
    if (error) *error = failure;
    if (failure != Error::kOk) return WaitResult::kFailed;
    if (result != WaitResult::kTimedOut || std::chrono::steady_clock::now() >= deadline) return result;
    SleepFor(kPollMilliseconds);
  }
}

Error NamedMutex::Unlock() const {
  const StateAccess access(FileOf(handle_));
  MutexState state;
  RETURN_IF_ERROR(access.Read(&state));
  if (!IsHeldByThisThread(state)) return Error::kNotOwner;
  --state.depth;
  return access.Write(state);
}

}  // namespace zrbond::platform
