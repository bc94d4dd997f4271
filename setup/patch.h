#pragma once
// Setup: the patch installer that upgrades an installed client from 2.4.8 to 2.4.9.
//
// The package folder (the folder that holds the program file) carries the new files in the
// installation's own layout: "Ui" (component libraries), "Html\Scripts", "Html", "Html\Images",
// and the registry file "PelmarClientActiveX.reg". One run: the version check, the confirmation,
// the wait window, the copies into the installation folder ("Installation Path") in their fixed
// order, each library registered with RegSvr32 right after its copy, the registry file imported
// with Regedit, "Version" set to "2.4.9" and the success box.
//
// Before the first copy every package file, every target folder, every target and both tools are
// checked, so a missing file, a link or a package file outside the package changes nothing. Each tool is waited for and its exit code checked; when any step
// fails, the files already copied are put back as they were (libraries unregistered and the
// earlier ones registered again), "Version" keeps its value, and the error box names the file and
// the tool.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/error.h"
#include "platform/ui/forms.h"

namespace pelmar::setup {

// The edition root under HKEY_LOCAL_MACHINE.
inline constexpr std::u16string_view kEditionKey = u"Software\\Torvane\\Ulvo\\Pelmar";
inline constexpr std::u16string_view kPatchVersion = u"2.4.9";
// The title of every box: the product and the build version.
inline constexpr std::u16string_view kBanner = u"Pelmar Patch Upgrade 2.4.9";
inline constexpr std::u16string_view kRegistryFileName = u"PelmarClientActiveX.reg";
// A registration tool that failed or could not be started (vbObjectError + 513).
constexpr HRESULT kToolFailed = Hr(0x80040201);

// The files of a patch, each list in its copy order.
struct PatchContents {
  std::vector<std::u16string> libraries;  // "\Ui", registered after the copy
  std::vector<std::u16string> scripts;    // "\Html\Scripts"
  std::vector<std::u16string> pages;      // "\Html"
  std::vector<std::u16string> images;     // "\Html\Images"
};

// The files of this patch: eleven libraries, four scripts, forty-seven pages and five images.
const PatchContents& PatchFiles();

enum class PatchOutcome { Upgraded, TooOld, Newer, Cancelled, Failed };

// The whole run. The package folder is a local folder; every box goes through the current user
// interface, the wait window through the current form host.
PatchOutcome RunPatch(const std::filesystem::path& packageFolder, const PatchContents& contents = PatchFiles());

// The text before the first NUL character, or the whole text when it has none.
std::u16string CutAtNul(std::u16string_view text);
// folder + name when the folder ends with "\", else folder + "\" + name.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);
// The system and Windows folders of the machine; the tool paths in them.
std::u16string GetSystemFolder();
std::u16string GetWindowsFolder();
std::u16string GetRegSvr32Path();
std::u16string GetRegeditPath();

// Copies one file from a local folder to a folder given as a Windows path: the new file (the
// source's mode, writable by its owner) takes the place of the old one in one step (a new file
// beside it, then a rename), so a failed copy leaves the old file. No link is followed: a source or
// target that is a link or not a regular file is refused. Failures raise 53 (no source) or 75.
void CopyFileOver(const std::filesystem::path& sourceFolder, std::u16string_view sourceName,
                  std::u16string_view targetFolder, std::u16string_view targetName);

// The wait window shown while the files are copied.
class frmWait : public ui::Form {
 public:
  frmWait();
  ui::Label& Label1;  // "Please wait..."
  ui::Label& Label2;  // "Setup is plugging-in new feature to Pelmar..."
};

}  // namespace pelmar::setup
