#pragma once
// Starting a program and waiting for it: the program and its arguments go over as an argument
// vector, never through a shell, so no text of a path or argument is ever read as a command.
// The child inherits the environment (and so the machine root) and the standard streams.
#include <filesystem>
#include <string>
#include <vector>

namespace pelmar::setup {

struct ProcessOutcome {
  bool started = false;  // false: the program could not be started (startError says why)
  int startError = 0;    // errno of the failed start
  int exitCode = -1;     // the exit code of a program that ended normally
  int signal = 0;        // the signal that ended it, else 0

  bool Succeeded() const { return started && signal == 0 && exitCode == 0; }
};

// Starts program with arguments (argv[0] is the program path) and waits until it ends.
ProcessOutcome RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace pelmar::setup
