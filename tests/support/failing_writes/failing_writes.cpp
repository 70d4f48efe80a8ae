#include "support/failing_writes/failing_writes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <mutex>

#include <gtest/gtest.h>

namespace zrbond::test {
namespace {

struct Watch {
  bool armed = false;
  std::string folder;  // real path, with a closing separator
  FailingCall kind = FailingCall::kWrite;
  int fail_at = 0;
  int count = 0;  // of the calls so far
  std::string failed_file;
  std::vector<std::string> files;
};

std::mutex& Exclusion() {
  static std::mutex exclusion;
  return exclusion;
}

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

// The path of a regular file, or with `folders` also of a folder, that `handle` was opened on; else empty.
std::string FileOf(int handle, bool folders = false) {
  struct stat status;
  if (fstat(handle, &status) != 0 || !(S_ISREG(status.st_mode) || (folders && S_ISDIR(status.st_mode)))) return {};
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(handle);
  const ssize_t size = readlink(link.c_str(), path, sizeof(path));
  if (size <= 0) return {};
  return std::string(path, static_cast<size_t>(size)) + (S_ISDIR(status.st_mode) ? "/" : "");
}

// Where a name lies, when its folder exists: the real path of the folder and the name.
std::string PlaceOf(const char* path) {
  const std::string_view whole(path);
  const size_t slash = whole.find_last_of('/');
  const std::string folder = slash == std::string_view::npos ? "." : std::string(whole.substr(0, slash + 1));
  char* const real = realpath(folder.c_str(), nullptr);
  if (!real) return {};
  std::string place = std::string(real) + '/' + std::string(whole.substr(slash + 1));
  std::free(real);
  return place;
}

// Whether this call, on `path`, is the one that fails. Counts it when it is of the watched kind and goes to the
// watched folder. errno is kept unless the call fails: then it is `error`.
bool Fails(FailingCall kind, const std::string& path, int error) {
  const int saved_errno = errno;
  const std::lock_guard lock(Exclusion());
  Watch& watch = TheWatch();
  bool fails = false;
  if (watch.armed && watch.kind == kind && path.starts_with(watch.folder)) {
    watch.files.push_back(path);
    if (++watch.count == watch.fail_at) {
      watch.failed_file = path;
      fails = true;
    }
  }
  errno = fails ? error : saved_errno;
  return fails;
}

bool WriteFails(int handle) { return TheWatch().armed && Fails(FailingCall::kWrite, FileOf(handle), ENOSPC); }

bool FlushFails(int handle) { return TheWatch().armed && Fails(FailingCall::kFlush, FileOf(handle, true), EIO); }

bool PathCallFails(FailingCall kind, const char* path, int error) {
  return TheWatch().armed && path && Fails(kind, PlaceOf(path), error);
}

bool OpenFails(const char* path, int flags) {
  constexpr int kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
  return (flags & kWriting) != 0 && PathCallFails(FailingCall::kOpen, path, ENOSPC);
}

// The library replaces a file by writing a temporary copy beside it, whose name begins with a tilde, and renaming (or
// linking) it.
void NoteRename(const char* from, const char* to) {
  const std::lock_guard lock(Exclusion());
  Watch& watch = TheWatch();
  if (!watch.armed) return;
  const std::string_view name = std::string_view(from).substr(std::string_view(from).find_last_of('/') + 1);
  if (!name.starts_with('~')) return;  // not a temporary copy
  char* const real_to = realpath(to, nullptr);
  if (!real_to) return;
  // `from` is gone, but its folder is that of `to`.
  const std::string folder(real_to, std::string_view(real_to).find_last_of('/') + 1);
  for (std::string& file : watch.files) {
    if (file == folder + std::string(name)) file = real_to;
  }
  std::free(real_to);
}

template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

ScopedFailingWrite::ScopedFailingWrite(std::string_view folder, int fail_at, FailingCall kind) {
  char* const real = realpath(std::string(folder).c_str(), nullptr);
  EXPECT_TRUE(real) << folder;
  const std::lock_guard lock(Exclusion());
  Watch& watch = TheWatch();
  EXPECT_FALSE(watch.armed) << "one at a time";
  watch = {.armed = true, .folder = std::string(real ? real : "/nowhere") + '/', .kind = kind, .fail_at = fail_at};
  std::free(real);
}

ScopedFailingWrite::~ScopedFailingWrite() {
  const std::lock_guard lock(Exclusion());
  TheWatch().armed = false;
}

std::string ScopedFailingWrite::failed_file() const {
  const std::lock_guard lock(Exclusion());
  return TheWatch().failed_file;
}

std::vector<std::string> ScopedFailingWrite::files() const {
  const std::lock_guard lock(Exclusion());
  return TheWatch().files;
}

}  // namespace zrbond::test

namespace {

// Both open entry points: the mode follows the flags only when they create a file.
int OpenUnlessItFails(int (*next)(const char*, int, ...), const char* path, int flags, va_list arguments) {
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
  if (zrbond::test::OpenFails(path, flags)) return -1;
  return next(path, flags, mode);
}

}  // namespace

// These take the place of the C library's for every module of the program. pwrite and pwrite64 are one function on
// 64-bit systems but two names, and so are open and open64.
extern "C" {

#define ZRBOND_EXPORTED __attribute__((visibility("default")))

ZRBOND_EXPORTED ssize_t write(int handle, const void* data, size_t size) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t)>("write");
  if (size > 0 && zrbond::test::WriteFails(handle)) return -1;
  return next(handle, data, size);
}

ZRBOND_EXPORTED ssize_t pwrite(int handle, const void* data, size_t size, off_t offset) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
  if (size > 0 && zrbond::test::WriteFails(handle)) return -1;
  return next(handle, data, size, offset);
}

ZRBOND_EXPORTED ssize_t pwrite64(int handle, const void* data, size_t size, off64_t offset) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
  if (size > 0 && zrbond::test::WriteFails(handle)) return -1;
  return next(handle, data, size, offset);
}

ZRBOND_EXPORTED ssize_t writev(int handle, const iovec* pieces, int count) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const iovec*, int)>("writev");
  if (count > 0 && zrbond::test::WriteFails(handle)) return -1;
  return next(handle, pieces, count);
}

ZRBOND_EXPORTED int fsync(int handle) {
  static auto* const next = zrbond::test::Next<int(int)>("fsync");
  if (zrbond::test::FlushFails(handle)) return -1;
  return next(handle);
}

ZRBOND_EXPORTED int fdatasync(int handle) {
  static auto* const next = zrbond::test::Next<int(int)>("fdatasync");
  if (zrbond::test::FlushFails(handle)) return -1;
  return next(handle);
}

ZRBOND_EXPORTED int rename(const char* from, const char* to) {
  static auto* const next = zrbond::test::Next<int(const char*, const char*)>("rename");
  if (zrbond::test::PathCallFails(zrbond::test::FailingCall::kRename, to, EIO)) return -1;
  const int result = next(from, to);
  if (result == 0) zrbond::test::NoteRename(from, to);
  return result;
}

ZRBOND_EXPORTED int link(const char* from, const char* to) {
  static auto* const next = zrbond::test::Next<int(const char*, const char*)>("link");
  if (zrbond::test::PathCallFails(zrbond::test::FailingCall::kRename, to, EIO)) return -1;
  const int result = next(from, to);
  if (result == 0) zrbond::test::NoteRename(from, to);
  return result;
}

ZRBOND_EXPORTED int unlink(const char* path) {
  static auto* const next = zrbond::test::Next<int(const char*)>("unlink");
  if (zrbond::test::PathCallFails(zrbond::test::FailingCall::kRemove, path, EIO)) return -1;
  return next(path);
}

ZRBOND_EXPORTED int open(const char* path, int flags, ...) {
  static auto* const next = zrbond::test::Next<int(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  const int opened = OpenUnlessItFails(next, path, flags, arguments);
  va_end(arguments);
  return opened;
}

ZRBOND_EXPORTED int open64(const char* path, int flags, ...) {
  static auto* const next = zrbond::test::Next<int(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  const int opened = OpenUnlessItFails(next, path, flags, arguments);
  va_end(arguments);
  return opened;
}

}  // extern "C"
