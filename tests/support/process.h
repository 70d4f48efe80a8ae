// What each system implements below ChildProcess.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file.h"
#include "support/child_process.h"

namespace zrbond::test {

class ChildProcess::Process {
 public:
  // Starts the program, with pipes to its standard input and from its standard output. Throws on failure.
  explicit Process(const std::string& program);

  // Each of these two only while it is running.
  int Wait();
  void Kill();

  bool is_running() const { return id_ != 0; }

  platform::File input;
  platform::File output;

 private:
  intptr_t id_ = 0;
};

}  // namespace zrbond::test
