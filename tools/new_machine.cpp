// pelmar_new_machine: sets up the machine of PELMAR_ROOT from an installation registry file: the
// machine root, the file imported into its registry store, and the installation and log folders.
//
//   pelmar_new_machine install/pelmar.reg
//
// Exit code 0 on success, 1 for bad arguments, 2 when the file cannot be imported.
#include <cstdio>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/registry/machine_setup.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmar_new_machine installation.reg\n");
    return 1;
  }
  try {
    auto result = pelmar::registry::SetUpMachine(argv[1]);
    if (!result.ok) {
      std::fprintf(stderr, "Cannot import %s: line %d: %s\n", argv[1], result.line, result.message.c_str());
      return 2;
    }
  } catch (const pelmar::ComError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  std::printf("Machine set up at %s\n", pelmar::files::MachineRoot().c_str());
  return 0;
}
