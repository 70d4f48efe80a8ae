/*
 * Starts a program with its standard input and output on two pipes, and lets the test wait for it
 * or end it. The constructor keeps the test's end of each pipe in input and output and the process
 * handle in id_, which Wait takes back and closes. Kill leaves the handle in place, so Wait still
 * has to follow it.
 */
#include "support/process.h"

#include <stdexcept>

#include "platform/windows/system.h"

namespace zrbond::test {
namespace {

using platform::windows::FileHandleOf;
using platform::windows::SystemHandleOf;

void MakePipe(platform::File* reading_end, platform::File* writing_end) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!CreatePipe(&reading, &writing, nullptr, 0)) throw std::runtime_error("cannot make a pipe");
  *reading_end = platform::File(FileHandleOf(reading));
  *writing_end = platform::File(FileHandleOf(writing));
}

// CreatePipe with null attributes makes handles that are not inherited, so the child's ends have
// to be marked one by one. If the child also held the writing end of its own input pipe, it would
// never see that input end.
HANDLE Inheritable(const platform::File& file) {
  SetHandleInformation(SystemHandleOf(file.handle()), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return SystemHandleOf(file.handle());
}

}  // namespace

ChildProcess::Process::Process(const std::string& program) {
  platform::File child_input;
  platform::File child_output;
  MakePipe(&child_input, &input);
  MakePipe(&output, &child_output);

  STARTUPINFOW startup = {.cb = sizeof(startup),
                          .dwFlags = STARTF_USESTDHANDLES,
                          .hStdInput = Inheritable(child_input),
                          .hStdOutput = Inheritable(child_output),
                          .hStdError = GetStdHandle(STD_ERROR_HANDLE)};
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(platform::windows::Wide(program).c_str(), nullptr, nullptr, nullptr, /*bInheritHandles=*/TRUE, 0,
                      nullptr, nullptr, &startup, &process)) {
    throw std::runtime_error("cannot start " + program);
  }
  CloseHandle(process.hThread);
  id_ = reinterpret_cast<intptr_t>(process.hProcess);
}

int ChildProcess::Process::Wait() {
  // id_ is emptied before the wait, so the handle is closed once.
  const auto process = reinterpret_cast<HANDLE>(std::exchange(id_, 0));
  WaitForSingleObject(process, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process, &exit_code);
  CloseHandle(process);
  return static_cast<int>(exit_code);
}

void ChildProcess::Process::Kill() { TerminateProcess(reinterpret_cast<HANDLE>(id_), 1); }

}  // namespace zrbond::test
