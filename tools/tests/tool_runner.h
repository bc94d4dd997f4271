#pragma once
// Runs a program of the build with arguments, without a shell, and gives its exit code and output.
// The program reads input as its standard input (nothing: end of input at once).
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pelmar::test {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together (standard output only with
                       // RunOptions::separateError)
  std::string error;   // standard error, with RunOptions::separateError
};

inline std::string BuildDir() {
  const char* dir = std::getenv("PELMAR_BUILD_DIR");
  return dir ? dir : ".";
}

// How the child is started besides its arguments.
struct RunOptions {
  std::string workingDir;                                        // empty: the test's own
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  bool unprivileged = false;  // when the test runs as root, the child obeys file permissions
  bool separateError = false;  // standard error into RunResult::error
  unsigned timeLimitSeconds = 0;  // a child still running then is killed (exit code -1); 0: no limit
};

// In the child, before it runs the program: root keeps its identity (so it still reaches a build
// in a folder only root may enter) but gives up overriding file permissions, for good. Where the
// capabilities cannot be given up, the child runs as "nobody" instead.
inline bool ObeyFilePermissions() {
  if (geteuid() != 0) return true;
  bool dropped = true;
  for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    dropped = dropped && prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0;
  if (dropped) return true;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input = {}, const RunOptions& options = {}) {
  int fds[2], in[2], err[2] = {-1, -1};
  if (pipe(fds) != 0) return {};
  if (pipe(in) != 0) return {};
  if (options.separateError && pipe(err) != 0) return {};
  // The input is small: it fits the pipe, so it is written before the output is read.
  if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  close(in[1]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(fds[1], 1);
    dup2(options.separateError ? err[1] : fds[1], 2);
    close(in[0]);
    close(fds[0]);
    close(fds[1]);
    if (options.separateError) {
      close(err[0]);
      close(err[1]);
    }
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    if (options.unprivileged && !ObeyFilePermissions()) _exit(126);
    // The alarm outlives exec: a program that should have ended but serves on is stopped.
    if (options.timeLimitSeconds) alarm(options.timeLimitSeconds);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(fds[1]);
  if (options.separateError) close(err[1]);
  RunResult r;
  char buffer[4096];
  // Both pipes are read as they fill, so a child writing much to either never waits on the other.
  pollfd open[2] = {{fds[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&r.output, &r.error};
  int left = options.separateError ? 2 : 1;
  while (left > 0) {
    if (poll(open, options.separateError ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      const ssize_t n = read(open[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(open[i].fd);
        open[i].fd = -1;
        --left;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace pelmar::test
