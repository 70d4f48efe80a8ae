// A full disk, for the tests that run on Linux only.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace zrbond::test {

// For a scope, every write of this process beyond the first `size` bytes of a file fails.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(size_t size) : previous_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_limit_);
    const rlimit limit = {.rlim_cur = size, .rlim_max = previous_limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_limit_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  void (*previous_handler_)(int);
  rlimit previous_limit_{};
};

}  // namespace zrbond::test
