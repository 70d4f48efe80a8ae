#include "support/failing_writes/failing_writes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include <gtest/gtest.h>

namespace zrbond::test {
namespace {

struct Watch {
  bool armed = false;
  std::string folder;  // real path, with a closing separator
  int fail_at = 0;
  int count = 0;  // of the writes so far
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

// The path of a regular file that `handle` was opened on, or empty.
std::string RegularFileOf(int handle) {
  struct stat status;
  if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(handle);
  const ssize_t size = readlink(link.c_str(), path, sizeof(path));
  return size > 0 ? std::string(path, static_cast<size_t>(size)) : std::string();
}

// Whether this write is the one that fails, as on a full disk: then errno says ENOSPC. Counts the write when it goes
// to the watched folder.
bool FailsAsFullDisk(int handle) {
  const int saved_errno = errno;
  const std::lock_guard lock(Exclusion());
  Watch& watch = TheWatch();
  bool fails = false;
  if (watch.armed) {
    const std::string path = RegularFileOf(handle);
    if (path.starts_with(watch.folder)) {
      watch.files.push_back(path);
      if (++watch.count == watch.fail_at) {
        watch.failed_file = path;
        fails = true;
      }
    }
  }
  errno = fails ? ENOSPC : saved_errno;
  return fails;
}

// The library replaces a file by writing a temporary copy beside it, whose name begins with a tilde, and renaming it.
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

ScopedFailingWrite::ScopedFailingWrite(std::string_view folder, int fail_at) {
  char* const real = realpath(std::string(folder).c_str(), nullptr);
  EXPECT_TRUE(real) << folder;
  const std::lock_guard lock(Exclusion());
  Watch& watch = TheWatch();
  EXPECT_FALSE(watch.armed) << "one at a time";
  watch = {.armed = true, .folder = std::string(real ? real : "/nowhere") + '/', .fail_at = fail_at};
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

// These take the place of the C library's for every module of the program. pwrite and pwrite64 are one function on
// 64-bit systems but two names. rename only follows files to their new names.
extern "C" {

__attribute__((visibility("default"))) ssize_t write(int handle, const void* data, size_t size) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t)>("write");
  if (size > 0 && zrbond::test::FailsAsFullDisk(handle)) return -1;
  return next(handle, data, size);
}

__attribute__((visibility("default"))) ssize_t pwrite(int handle, const void* data, size_t size, off_t offset) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t, off_t)>("pwrite");
  if (size > 0 && zrbond::test::FailsAsFullDisk(handle)) return -1;
  return next(handle, data, size, offset);
}

__attribute__((visibility("default"))) ssize_t pwrite64(int handle, const void* data, size_t size, off64_t offset) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
  if (size > 0 && zrbond::test::FailsAsFullDisk(handle)) return -1;
  return next(handle, data, size, offset);
}

__attribute__((visibility("default"))) ssize_t writev(int handle, const iovec* pieces, int count) {
  static auto* const next = zrbond::test::Next<ssize_t(int, const iovec*, int)>("writev");
  if (count > 0 && zrbond::test::FailsAsFullDisk(handle)) return -1;
  return next(handle, pieces, count);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
  static auto* const next = zrbond::test::Next<int(const char*, const char*)>("rename");
  const int result = next(from, to);
  if (result == 0) zrbond::test::NoteRename(from, to);
  return result;
}

}  // extern "C"
