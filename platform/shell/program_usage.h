#pragma once
// The one convention of the programs' options: "--help" or "-h" (and the Windows "/?" where a
// program takes it) prints the usage to standard output and ends the program with 0; any other
// argument that starts with "-" is an option the program does not know: the usage goes to
// standard error and the program ends with 2, before it has done anything.
#include <cstdio>
#include <cstring>
#include <optional>

namespace pelmar::shell {

inline std::optional<int> HelpOrUnknownOption(int argc, char** argv, const char* usage, bool slashHelp = false) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
        (slashHelp && std::strcmp(argv[i], "/?") == 0)) {
      std::fputs(usage, stdout);
      return 0;
    }
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') {
      std::fputs(usage, stderr);
      return 2;
    }
  return std::nullopt;
}

}  // namespace pelmar::shell
