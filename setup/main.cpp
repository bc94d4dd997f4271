// pelmar_setup: the patch installer. It takes no arguments (--help prints its usage): the package
// is the folder that holds this program file, the installation is the one the machine's registry
// names. Message boxes are shown on the terminal and answered by typing a button's name (Enter: the
// default button).
//
// Exit code: 0 upgraded, 1 failed (the error box said why; or there is no machine, or an argument
// was given), 2 an option it does not know (the usage goes to standard error) or the installed version is not the one this patch upgrades, 3 cancelled at the
// confirmation.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/shell/program_usage.h"
#include "platform/files/machine.h"
#include "platform/registry/classes.h"
#include "platform/ui/console.h"
#include "setup/patch.h"

int main(int argc, char** argv) {
  using namespace pelmar;
  constexpr const char* kUsage =
      "usage: pelmar_setup\n"
      "Installs the patch in the folder that holds this program into the Pelmar installation of the\n"
      "machine of PELMAR_ROOT. Message boxes are answered by typing a button's name (Enter: the\n"
      "default button).\n";
  if (auto code = pelmar::shell::HelpOrUnknownOption(argc, argv, kUsage, true)) return *code;
  if (argc != 1) {
    std::cerr << kUsage;
    return 1;
  }
  std::error_code ec;
  if (!std::filesystem::exists(files::RegistryFile(), ec)) {
    std::cerr << "pelmar_setup: there is no Pelmar installation on this machine (no machine at "
              << files::MachineRoot().string() << ").\n";
    return 1;
  }
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "pelmar_setup: cannot find the program file: " << ec.message() << "\n";
    return 1;
  }
  registry::InstallClassResolver();
  ui::ScopedUserInterface console(std::make_shared<ui::ConsoleUi>(std::cin, std::cout, !::isatty(0)));
  switch (setup::RunPatch(program.parent_path())) {
    case setup::PatchOutcome::Upgraded: return 0;
    case setup::PatchOutcome::Failed: return 1;
    case setup::PatchOutcome::TooOld:
    case setup::PatchOutcome::Newer: return 2;
    case setup::PatchOutcome::Cancelled: return 3;
  }
  return 1;
}
