// A disk that fills up at one chosen write, for the tests that run on Linux only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrbond::test {

// For a scope, counts the writes of every module of this process to files in and below `folder`, and makes the
// `fail_at`-th of them (from 1; 0 makes none fail) fail with ENOSPC, as a full disk would. Only that one write fails:
// whatever the code does next runs on a disk with room again. One at a time.
class ScopedFailingWrite {
 public:
  ScopedFailingWrite(std::string_view folder, int fail_at);
  ScopedFailingWrite(const ScopedFailingWrite&) = delete;
  ScopedFailingWrite& operator=(const ScopedFailingWrite&) = delete;
  ~ScopedFailingWrite();

  // The path of the file whose write failed, or empty while none has.
  std::string failed_file() const;
  // The file of each write counted, in order. A temporary copy ("~" and more) that replaced a file afterwards is named
  // for that file.
  std::vector<std::string> files() const;
};

}  // namespace zrbond::test
