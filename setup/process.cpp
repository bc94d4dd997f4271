/*
 * Starts a program and waits for it to end. posix_spawn gets the program path as argv[0] and each
 * argument as its own entry, with the current environment. The result is a ProcessOutcome:
 * startError when the spawn fails, otherwise the exit code or the signal that ended the program.
 */
#include "setup/process.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pelmar::setup {

ProcessOutcome RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  ProcessOutcome outcome;
  const std::string path = program.string();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    outcome.startError = error;
    return outcome;
  }
  outcome.started = true;
  int status = 0;
  // A wait cut short by a signal (EINTR) is retried. Any other wait failure returns with started
  // set and exitCode -1, which Succeeded counts as a failure.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      outcome.exitCode = -1;
      return outcome;
    }
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace pelmar::setup
