// pelmar_patch_files: prints the files of the patch, one a line: the package sub-folder ("Ui",
// "Html/Scripts", "Html", "Html/Images"), a tab and the file name, in copy order. The package
// script builds the package from this list.
#include <cstdio>
#include <cstring>

#include "platform/shell/program_usage.h"
#include "platform/automation/ustring.h"
#include "setup/patch.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: pelmar_patch_files\n"
      "Prints the patch's files, one a line: the package sub-folder, a tab and the file name.\n";
  // Any argument that is no option: 1.
  if (auto code = pelmar::shell::HelpOrUnknownOption(argc, argv, kUsage)) return *code;
  if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const pelmar::setup::PatchContents& files = pelmar::setup::PatchFiles();
  for (auto [folder, names] : {std::pair{"Ui", &files.libraries}, std::pair{"Html/Scripts", &files.scripts},
                               std::pair{"Html", &files.pages}, std::pair{"Html/Images", &files.images}})
    for (const auto& name : *names) std::printf("%s\t%s\n", folder, pelmar::ToUtf8(name).c_str());
  return 0;
}
