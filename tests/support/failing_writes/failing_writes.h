// A disk that fails at one chosen call, for the tests that run on Linux only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrbond::test {

// The calls that are counted, one kind at a time, and how the chosen one fails.
enum class FailingCall {
  kWrite,   // write, pwrite, writev: ENOSPC, as on a full disk
  kFlush,   // fsync and fdatasync, of a file or a folder: EIO
  kRename,  // rename and link: EIO
  kRemove,  // unlink: EIO
  kOpen,    // an open that may create or write: ENOSPC
};

// For a scope, counts the calls of one kind that every module of this process makes on files in and below `folder`,
// and makes the `fail_at`-th of them (from 1; 0 makes none fail) fail. Only that one call fails: whatever the code does
// next runs on a disk that works again. One at a time.
class ScopedFailingWrite {
 public:
  ScopedFailingWrite(std::string_view folder, int fail_at, FailingCall kind = FailingCall::kWrite);
  ScopedFailingWrite(const ScopedFailingWrite&) = delete;
  ScopedFailingWrite& operator=(const ScopedFailingWrite&) = delete;
  ~ScopedFailingWrite();

  // The path of the file whose call failed, or empty while none has.
  std::string failed_file() const;
  // The file of each call counted, in order. A temporary copy ("~" and more) that replaced a file afterwards is named
  // for that file.
  std::vector<std::string> files() const;
};

}  // namespace zrbond::test
