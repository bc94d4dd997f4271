// pelmar_setup: the patch installer. It takes no arguments: the package is the folder that holds
// this program file, the installation is the one the machine's registry names. Message boxes are
// shown on the terminal and answered by typing a button's name (Enter: the default button).
//
// Exit code: 0 upgraded, 1 failed (the error box said why), 2 the installed version is not the one
// this patch upgrades, 3 cancelled at the confirmation.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/registry/classes.h"
#include "platform/ui/console.h"
#include "setup/patch.h"

int main() {
  using namespace pelmar;
  std::error_code ec;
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
