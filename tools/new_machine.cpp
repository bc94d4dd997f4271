// pelmar_new_machine: sets up the machine of PELMAR_ROOT from an installation registry file: the
// machine root, the file imported into its registry store, the installation and log folders, and
// the local database server's administration catalog ("Master").
//
//   pelmar_new_machine install/pelmar.reg
//
// Exit code 0 on success, 1 for bad arguments, 2 when the file cannot be read or imported or the
// machine cannot be made. The file is read and checked before anything is written; a machine root
// this run created is removed again when the set-up fails.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/shell/program_usage.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"
#include "platform/db/setup_databases.h"
#include "platform/registry/machine_setup.h"
#include "platform/registry/store.h"

namespace {

constexpr const char* kUsage =
    "usage: pelmar_new_machine installation.reg\n"
    "Sets up the machine of PELMAR_ROOT (default ~/.local/share/pelmar): the registry store with the\n"
    "file imported, the installation and log folders.\n";

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace pelmar;
  if (auto code = pelmar::shell::HelpOrUnknownOption(argc, argv, kUsage, true)) return *code;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::string file = argv[1];
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "Cannot import %s: %s.\n", file.c_str(), std::strerror(errno));
      return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto check = registry::ImportRegText(*registry::Store::InMemory(), registry::DecodeRegFile(bytes));
    if (!check.ok) {
      std::fprintf(stderr, "Cannot import %s: line %d: %s\n", file.c_str(), check.line, check.message.c_str());
      return 2;
    }
  }
  const fs::path root = files::MachineRoot();
  std::error_code ec;
  const bool rootExisted = fs::exists(root, ec);
  auto fail = [&](const std::string& why) {
    registry::SetCurrent(nullptr);
    if (!rootExisted) fs::remove_all(root, ec);
    std::fprintf(stderr, "Cannot set up the machine at %s: %s\n", root.c_str(), why.c_str());
    return 2;
  };
  try {
    auto result = registry::SetUpMachine(file);
    if (!result.ok) return fail("line " + std::to_string(result.line) + " of " + file + ": " + result.message);
    // The databases of the data sources that bring their scripts (install/databases beside the file).
    db::SetUpDatabases(fs::path(file).parent_path() / "databases");
    // The local server's administration catalog, where backups and restores are run.
    db::CreateDatabase(u"(local)", u"Master");
  } catch (const ComError& e) {
    return fail(ToUtf8(e.Description()));
  } catch (const fs::filesystem_error& e) {
    return fail(e.code().message() + " (" + e.path1().string() + ")");
  }
  std::printf("Machine set up at %s\n", root.c_str());
  return 0;
}
