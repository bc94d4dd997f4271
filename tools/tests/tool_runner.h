#pragma once
// Runs a program of the build with arguments, without a shell, and gives its exit code and output.
// The program reads input as its standard input (nothing: end of input at once).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pelmar::test {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline std::string BuildDir() {
  const char* dir = std::getenv("PELMAR_BUILD_DIR");
  return dir ? dir : ".";
}

// How the child is started besides its arguments.
struct RunOptions {
  std::string workingDir;                                        // empty: the test's own
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child
  bool unprivileged = false;  // when the test runs as root, the child runs as "nobody"
};

inline RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input = {}, const RunOptions& options = {}) {
  int fds[2], in[2];
  if (pipe(fds) != 0) return {};
  if (pipe(in) != 0) return {};
  // The input is small: it fits the pipe, so it is written before the output is read.
  if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
  close(in[1]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(in[0]);
    close(fds[0]);
    close(fds[1]);
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    if (options.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(fds[1]);
  RunResult r;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) r.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace pelmar::test
