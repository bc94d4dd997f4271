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
  return result;
}

}  // namespace pelmar::registry
