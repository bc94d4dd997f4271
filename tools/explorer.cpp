// pelmar_explorer ADDRESS: the program "C:\Windows\explorer.exe" of a machine (scripts/new-machine
// installs it there). The cover page starts it by path with a document's address as its one
// argument. It hands the address, as one argument, to the desktop's opener (xdg-open) when the
// machine has one; otherwise it says that it cannot open the address.
//
// Exit codes: 0 handed over, 1 not one address given, 2 no opener, the opener could not start, or
// an option it does not know (the usage goes to standard error). --help prints the usage.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/shell/program_usage.h"

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: pelmar_explorer ADDRESS\n"
    "Opens the address (a document's web address or path) with the desktop's opener (xdg-open).\n";

void Usage(std::FILE* out) { std::fputs(kUsage, out); }

// The opener's path on PATH; empty when there is none.
std::string FindOpener() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string list(path);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/xdg-open";
      struct stat st{};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (auto code = pelmar::shell::HelpOrUnknownOption(argc, argv, kUsage)) return *code;
  if (argc != 2 || argv[1][0] == '\0') {
    Usage(stderr);
    return 1;
  }
  const std::string opener = FindOpener();
  if (opener.empty()) {
    std::fprintf(stderr, "Cannot open %s: this machine has no desktop opener (xdg-open).\n", argv[1]);
    return 2;
  }
  char* args[] = {const_cast<char*>("xdg-open"), argv[1], nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, args, environ) != 0) {
    std::fprintf(stderr, "Cannot open %s: %s could not be started.\n", argv[1], opener.c_str());
    return 2;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 2;
}
