/*
 * Prepares a machine. It ensures the machine root exists, imports a registry file into the current
 * store, creates the folders named by the imported values, and copies a "frontend" folder into the
 * installation folder. A failed import returns at once, before any folder is made. A missing or
 * empty installation path or error log path falls back to the defaults from files. The debug log
 * and spool folders are created only when their values are set.
 */
#include "platform/registry/machine_setup.h"

#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace pelmar::registry {

ImportResult SetUpMachine(const std::filesystem::path& regFile) {
  files::EnsureMachineRoot();
  Store& store = Current();
  ImportResult result = ImportRegFile(store, regFile);
  if (!result.ok) return result;
  constexpr std::u16string_view kPelmar = u"Software\\Torvane\\Ulvo\\Pelmar";
  std::u16string install, errorLog, debugLog;
  if (store.GetString(Root::LocalMachine, kPelmar, u"Installation Path", &install) != Status::Ok || install.empty())
    install = files::kDefaultInstallationPath;
  if (store.GetString(Root::LocalMachine, kPelmar, u"Error Log Path", &errorLog) != Status::Ok || errorLog.empty())
    errorLog = files::kDefaultLogPath;
  files::CreateInstallationFolders(install, errorLog);
  if (store.GetString(Root::LocalMachine, kPelmar, u"Debug Log Path", &debugLog) == Status::Ok && !debugLog.empty())
    std::filesystem::create_directories(files::ToLocalPath(debugLog));
  std::u16string spool;
  if (store.GetString(Root::LocalMachine, std::u16string(kPelmar) + u"\\Report", u"Spool Folder", &spool) ==
          Status::Ok &&
      !spool.empty())
    std::filesystem::create_directories(files::ToLocalPath(spool));
  // The front end's own files that live in the installation folder (the printer batch file).
  const std::filesystem::path frontEnd = regFile.parent_path() / "frontend";
  // With error_code, a missing or unreadable "frontend" folder is skipped instead of throwing. The
  // copy takes no error_code, so its failures throw.
  std::error_code ec;
  if (std::filesystem::is_directory(frontEnd, ec)) {
    std::filesystem::copy(frontEnd, files::ToLocalPath(install),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  return result;
}

}  // namespace pelmar::registry
