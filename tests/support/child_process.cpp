/*
 * Starts a second process and hands it a routine name with arguments through an environment
 * variable. Both sides then talk over the child's standard streams: ReadLine takes what TellParent
 * writes, and closing the input in Finish ends WaitForParent. In the child,
 * RunRequestedChildRoutine looks the name up in a table that static initializers have filled.
 */
#include "support/child_process.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "platform/environment.h"
#include "platform/module.h"
#include "support/environment.h"
#include "support/process.h"

namespace zrbond::test {
namespace {

// The routine's name and its arguments, each with a line end. Unlike a command line, it needs no quoting.
constexpr char kRequestVariable[] = "ZRBOND_TEST_CHILD";

std::map<std::string, ChildRoutine>& Routines() {
  // Built on first use, since CHILD_ROUTINE registers during static initialization, whose order
  // across source files is unspecified.
  static std::map<std::string, ChildRoutine> routines;
  return routines;
}

}  // namespace

ChildProcess::ChildProcess(std::string_view routine, const std::vector<std::string>& arguments,
                           const std::string& program) {
  std::string request = std::string(routine) + '\n';
  for (const std::string& argument : arguments) request += argument + '\n';
  // The child inherits the variable, so it must be set before the process starts.
  const ScopedEnvironment variable(kRequestVariable, request);
  process_ = std::make_unique<Process>(program.empty() ? platform::HostExecutablePath() : program);
}

ChildProcess::~ChildProcess() { Kill(); }

std::string ChildProcess::ReadLine() {
  std::string line;
  for (char c = 0; process_->output.ReadExactly(&c, 1) == platform::Error::kOk && c != '\n';) {
    // Windows ends text lines with "\r\n", and callers compare the bare text.
    if (c != '\r') line += c;
  }
  return line;
}

int ChildProcess::Finish() {
  IgnoreFailure(process_->input.Close(), "the child's exit code tells what went wrong");
  // Gives -1 when the child is no longer marked as running, for example after Kill.
  return process_->is_running() ? process_->Wait() : -1;
}

void ChildProcess::Kill() {
  if (!process_->is_running()) return;
  process_->Kill();
  process_->Wait();
}

void TellParent(std::string_view line) {
  std::puts(std::string(line).c_str());
  // Output to a pipe is buffered, so without the flush the parent could wait in ReadLine forever.
  std::fflush(stdout);
}

void WaitForParent() {
  while (std::getchar() != EOF) continue;
}

bool RegisterChildRoutine(const char* name, ChildRoutine routine) { return Routines().emplace(name, routine).second; }

std::optional<int> RunRequestedChildRoutine() {
  const std::optional<std::string> request = platform::ReadEnvironment(kRequestVariable);
  if (!request) return std::nullopt;
  std::istringstream lines(*request);
  std::string name;
  std::getline(lines, name);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(lines, argument);) arguments.push_back(argument);
  return Routines().at(name)(arguments);
}

}  // namespace zrbond::test
