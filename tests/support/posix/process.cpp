#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace zrbond::test {
namespace {

void MakePipe(platform::File* reading_end, platform::File* writing_end) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  *reading_end = platform::File(ends[0]);
  *writing_end = platform::File(ends[1]);
}

}  // namespace

ChildProcess::Process::Process(const std::string& program) {
  platform::File child_input;
  platform::File child_output;
  MakePipe(&child_input, &input);
  MakePipe(&output, &child_output);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child_input.handle(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, child_output.handle(), STDOUT_FILENO);
  std::string name = program;
  char* const command[] = {name.data(), nullptr};
  pid_t id = 0;
  const int error = posix_spawn(&id, program.c_str(), &actions, nullptr, command, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + program);
  id_ = id;
}

int ChildProcess::Process::Wait() {
  const auto id = static_cast<pid_t>(std::exchange(id_, 0));
  int status = 0;
  TEMP_FAILURE_RETRY(waitpid(id, &status, 0));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Process::Kill() { kill(static_cast<pid_t>(id_), SIGKILL); }

}  // namespace zrbond::test
