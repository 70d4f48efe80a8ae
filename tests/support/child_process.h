// Running a part of a test in a second process.
//
//   CHILD_ROUTINE(HoldFile) {
//     platform::File file;
//     if (file.Open(arguments[0], platform::OpenMode::kCreate) != 0) return 1;
//     test::TellParent("open");
//     test::WaitForParent();
//     return 0;
//   }
//
//   test::ChildProcess child("HoldFile", {path});
//   ASSERT_EQ(child.ReadLine(), "open");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Defines a routine that a ChildProcess can run. It gets `arguments` and returns the exit code.
#define CHILD_ROUTINE(name)                                                                      \
  static int name##Routine(const std::vector<std::string>& arguments);                           \
  static const bool k##name##Known = ::zrbond::test::RegisterChildRoutine(#name, name##Routine); \
  static int name##Routine([[maybe_unused]] const std::vector<std::string>& arguments)

namespace zrbond::test {

// The test program itself, started again to run one routine. It is killed if it outlives this object.
class ChildProcess {
 public:
  // No argument may hold a line break. `program` is a copy of the test program to run in its place, or empty.
  explicit ChildProcess(std::string_view routine, const std::vector<std::string>& arguments = {},
                        const std::string& program = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Waits for the next line that the child tells; empty once it has ended.
  std::string ReadLine();
  // Lets its WaitForParent return, waits for its end and gives the exit code.
  int Finish();
  // Ends it at once, as a crash would, and waits until it is gone.
  void Kill();

 private:
  class Process;

  std::unique_ptr<Process> process_;
};

// For the child.
void TellParent(std::string_view line);
void WaitForParent();

// For CHILD_ROUTINE and main. The second gives none in a process that is no child.
using ChildRoutine = int (*)(const std::vector<std::string>& arguments);
bool RegisterChildRoutine(const char* name, ChildRoutine routine);
std::optional<int> RunRequestedChildRoutine();

}  // namespace zrbond::test
