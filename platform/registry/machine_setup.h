#pragma once
// Setting up a machine: the machine root, an installation registry file imported into the current
// store, and the folders the imported values name.
#include <filesystem>

#include "platform/registry/regfile.h"

namespace pelmar::registry {

// Creates the machine root when missing, imports the file into Current() and creates the
// installation folder (value "Installation Path" of HKEY_LOCAL_MACHINE
// "Software\Torvane\Ulvo\Pelmar", with its "Data" and "Temp" folders) and the log folders
// ("Debug Log Path", "Error Log Path") and the spool folder ("Spool Folder" of the "Report" key), and
// copies the front end's installed files (the folder "frontend" beside the file, such as
// "Print.bat") into the installation folder. A file with an error changes nothing.
ImportResult SetUpMachine(const std::filesystem::path& regFile);

}  // namespace pelmar::registry
