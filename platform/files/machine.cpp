/*
 * Maps the Windows paths the client uses onto one machine-root folder on the local file system,
 * and creates that root as owner-only. MachineRoot reads PELMAR_ROOT, else XDG_DATA_HOME, HOME or
 * the temp folder, afresh at each call. RegistryFile, ToLocalPath and the folder helpers all build
 * on it. ToLocalPath splits a path into a drive folder and components, resolves "." and ".."
 * without leaving the drive folder, and takes the spelling of an entry that already exists under
 * another case.
 */
#include "platform/files/machine.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"

namespace pelmar::files {
namespace fs = std::filesystem;

namespace {

fs::path DefaultRoot() {
  // An empty variable counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "pelmar";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "pelmar";
  return fs::temp_directory_path() / "pelmar";
}

// The entry of folder whose name equals name ignoring case, or name itself.
std::string ExistingSpelling(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // An exact match skips the folder scan; if the scan fails, the loop stops and the caller's
  // spelling is kept.
  if (fs::exists(folder / name, ec)) return name;
  const std::u16string wanted = FromUtf8(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (EqualsNoCase(FromUtf8(candidate), wanted)) return candidate;
  }
  return name;
}

}  // namespace

fs::path MachineRoot() {
  if (const char* root = std::getenv("PELMAR_ROOT"); root && *root) return fs::path(root);
  return DefaultRoot();
}

fs::path EnsureMachineRoot() {
  fs::path root = MachineRoot();
  std::error_code ec;
  if (!fs::exists(root, ec)) {
    // Only the parents are made with default permissions; the root itself is made by mkdir with
    // 0700, so it is never created wider than owner-only.
    fs::create_directories(root.parent_path(), ec);
    if (::mkdir(root.c_str(), 0700) != 0) {
      const int err = errno;
      // errno is saved first. If a directory is there despite the failure, for instance made
      // meanwhile, this is no error.
      if (!fs::is_directory(root, ec)) {
        if (err == EACCES || err == EPERM || err == EROFS)
          ThrowHr(VbErrorHr(70), u"Permission denied", FromUtf8(root.string()));
        ThrowHr(VbErrorHr(76), u"Path not found", FromUtf8(root.string()));
      }
    }
  }
  // A root made before (by an older client, by hand, under another file-creation mask) is made
  // owner-only too: it holds the registry store and the databases with the user's keys.
  struct stat st {};
  // Acts only when group or other bits are set. The 07700 mask keeps the owner and special bits,
  // so 0755 becomes 0700.
  if (::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0 &&
      ::chmod(root.c_str(), st.st_mode & 07700) != 0)
    ThrowHr(VbErrorHr(70), u"Permission denied", FromUtf8(root.string()));
  return root;
}

fs::path RegistryFile() { return MachineRoot() / "registry.db"; }

fs::path ToLocalPath(std::u16string_view windowsPath) {
  std::u16string p(windowsPath);
  // Slashes become backslashes first, so both split alike.
  for (auto& c : p) if (c == u'/') c = u'\\';

  fs::path drive;
  std::u16string_view rest = p;
  if (rest.size() >= 2 && rest[0] == u'\\' && rest[1] == u'\\') {
    drive = "unc";
    rest.remove_prefix(2);
  } else if (rest.size() >= 2 && rest[1] == u':' && rest[0] < 128 && std::isalpha(static_cast<int>(rest[0]))) {
    drive = std::string("drive_") + static_cast<char>(std::tolower(static_cast<int>(rest[0])));
    rest.remove_prefix(2);
  } else {
    drive = "drive_c";
  }

  std::vector<std::string> parts;
  for (const auto& part : SplitText(rest, u"\\")) {
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // A ".." at the drive's top is dropped: "C:\..\..\etc" stays in drive_c.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(ToUtf8(part));
  }

  fs::path out = MachineRoot() / drive;
  // Each component is matched inside the folder built so far, so an existing spelling is followed
  // down level by level.
  for (const auto& part : parts) out /= ExistingSpelling(out, part);
  return out;
}

void CreateInstallationFolders(std::u16string_view installationPath, std::u16string_view logPath) {
  EnsureMachineRoot();
  std::u16string install(installationPath);
  // The empty suffix makes the installation folder itself. The path's trailing backslash gives an
  // empty component before "Data", which ToLocalPath drops.
  for (const char16_t* sub : {u"", u"\\Data", u"\\Temp", u"\\Ui", u"\\Html", u"\\Html\\Scripts", u"\\Html\\Images"})
    fs::create_directories(ToLocalPath(install + sub));
  fs::create_directories(ToLocalPath(logPath));
}

bool FolderExists(std::u16string_view windowsPath) {
  // Checked first, because ToLocalPath would map an empty path to the existing drive_c folder.
  if (windowsPath.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_directory(ToLocalPath(windowsPath), ec);
}

}  // namespace pelmar::files
