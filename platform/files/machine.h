#pragma once
// The machine root: one folder that stands for the Windows machine the client was written for.
//
//   <root>/registry.db      the registry store (owner-only)
//   <root>/drive_c/...      drive C: ("C:\Program Files\Torvane\Pelmar\" is the installation folder)
//   <root>/drive_d/...      drive D: ("D:\Logs\" holds the log files)
//
// The root is the environment variable PELMAR_ROOT, or else "pelmar" under the user's data folder
// ($XDG_DATA_HOME, or ~/.local/share). It is read afresh at every call, so a test that sets
// PELMAR_ROOT moves every path with it.
#include <filesystem>
#include <string>
#include <string_view>

namespace pelmar::files {

// Windows paths of the standard installation (what the installation registry file writes).
inline constexpr std::u16string_view kDefaultInstallationPath = u"C:\\Program Files\\Torvane\\Pelmar\\";
inline constexpr std::u16string_view kDefaultLogPath = u"D:\\Logs\\";

// The Windows folder and the system folder of the machine (what GetWindowsDirectory and
// GetSystemDirectory give). scripts/new-machine installs the registration tools there:
// "RegSvr32.exe" in the system folder and "Regedit.exe" in the Windows folder.
inline constexpr std::u16string_view kWindowsFolder = u"C:\\Windows";
inline constexpr std::u16string_view kSystemFolder = u"C:\\Windows\\System32";

// The machine root folder (not created).
std::filesystem::path MachineRoot();

// Creates the machine root when missing and returns it; the root is owner-only (0700) afterwards,
// also one that existed with wider permissions (70 "Permission denied" when that cannot be done).
// Every program and script that starts on a machine comes through here (the registry store opens
// it).
std::filesystem::path EnsureMachineRoot();

// The registry store file of the machine.
std::filesystem::path RegistryFile();

// Creates the standard folders of an installation at the given Windows path: the installation
// folder with its "Data", "Temp", "Ui" (component libraries), "Html", "Html\Scripts" and
// "Html\Images" (front-end files) folders, and the log folder.
void CreateInstallationFolders(std::u16string_view installationPath = kDefaultInstallationPath,
                               std::u16string_view logPath = kDefaultLogPath);

// Maps a Windows path into the machine root.
//  - "X:\a\b" goes to <root>/drive_x/a/b; a path without a drive ("\Temp\x.txt", "Temp\x.txt")
//    is taken on drive C:; "\\server\share\x" goes to <root>/unc/server/share/x.
//  - "/" counts as "\"; empty components ("C:\Pelmar\\Temp") are dropped; "." is dropped and ".."
//    climbs at most to the drive's top, so a mapped path never leaves its drive folder.
//  - Windows names are case-insensitive: each component takes the spelling of an existing entry
//    that differs only in case; new components keep the caller's spelling.
std::filesystem::path ToLocalPath(std::u16string_view windowsPath);

// "Scripting.FileSystemObject" FolderExists: true only when the Windows path, mapped by
// ToLocalPath, names an existing directory (a file, a missing entry or an empty path: false).
bool FolderExists(std::u16string_view windowsPath);

}  // namespace pelmar::files
