#include "setup/patch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "pages/toolkit/registry_component.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/ui/msgbox.h"
#include "platform/shell/shell.h"
#include "setup/version.h"

namespace pelmar::setup {

namespace fs = std::filesystem;
using toolkit::HKEY_LOCAL_MACHINE;
using toolkit::IRegistryComponent;

namespace {

constexpr std::u16string_view kSource = u"Setup";
constexpr std::u16string_view kCrLf = u"\r\n";
constexpr std::u16string_view kUi = u"\\Ui";
constexpr std::u16string_view kScripts = u"\\Html\\Scripts";
constexpr std::u16string_view kPages = u"\\Html";
constexpr std::u16string_view kImages = u"\\Html\\Images";

// Legacy runtime numbers of the file errors.
constexpr long kErrFileNotFound = 53;
constexpr long kErrFileAccess = 75;
constexpr long kErrPathNotFound = 76;
constexpr long kErrInternal = 51;

[[noreturn]] void Fail(long number, std::u16string description) {
  RaiseError(number, std::move(description), std::u16string(kSource));
}

std::u16string PathText(const fs::path& path) { return FromUtf8(path.string()); }

// A file the installer will not write or read through: a link, a folder or anything else but a
// regular file, or a package file that lies outside the package.
[[noreturn]] void Refuse(std::u16string_view path, std::u16string_view why) {
  Fail(kErrFileAccess,
       u"Path/File access error" + std::u16string(kCrLf) + std::u16string(path) + u" " + std::u16string(why));
}
constexpr std::u16string_view kNotRegular = u"is a link or not a regular file";

// An open file, closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

enum class Opened { Regular, Missing, Other };

// Opens a regular file for reading without following a link at its name (a link, folder, device or
// pipe there is Other, and is neither read nor waited for); mode takes its permission bits.
Opened OpenRegular(const fs::path& path, FileHandle& file, mode_t& mode) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Opened::Missing : Opened::Other;
  file.Reset(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    file.Close();
    return Opened::Other;
  }
  mode = st.st_mode & 0777;
  return Opened::Regular;
}

// Writes everything still to be read from the open file `from` into a new file at `to`: created
// exclusively, so nothing that stands at that name (a link above all) is followed or overwritten,
// and given mode on the file itself. False when any step fails; a file it created is then removed.
bool CopyToNewFile(int from, mode_t mode, const fs::path& to) {
  FileHandle out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return false;
  bool ok = true;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out.get(), buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      if (ok) done += w;
    }
    if (!ok) break;
  }
  ok = ok && ::fchmod(out.get(), mode) == 0;
  ok = out.Close() && ok;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// Puts a copy of the open file `from` in the place of target: a new file ".NAME.new" beside it
// (whatever stood at that name removed first, never followed) renamed over target, so the entry at
// target is replaced, never written through. False when it failed; the new file is then gone.
bool PlaceCopy(int from, mode_t mode, const fs::path& target) {
  std::string stagedName = target.filename().string();
  stagedName.insert(0, 1, '.');
  stagedName.append(".new");
  const fs::path staged = target.parent_path() / stagedName;
  std::error_code ec;
  fs::remove(staged, ec);
  if (!CopyToNewFile(from, mode, staged)) return false;
  fs::rename(staged, target, ec);
  if (!ec) return true;
  fs::remove(staged, ec);
  return false;
}

// True when the file, with every link in its path resolved, lies below the resolved package folder.
bool InsidePackage(const fs::path& resolvedPackage, const fs::path& file) {
  std::error_code ec;
  const fs::path resolved = fs::canonical(file, ec);
  if (ec) return false;
  auto [packagePart, filePart] = std::mismatch(resolvedPackage.begin(), resolvedPackage.end(), resolved.begin(), resolved.end());
  return packagePart == resolvedPackage.end() && filePart != resolved.end();
}

// A package file must be a regular file of the package itself: no link at its name, none that leads
// out of the package.
void CheckPackageFile(const fs::path& resolvedPackage, const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) Fail(kErrFileNotFound, u"File not found: " + PathText(file));
  if (!fs::is_regular_file(status)) Refuse(PathText(file), kNotRegular);
  if (!InsidePackage(resolvedPackage, file)) Refuse(PathText(file), u"lies outside the package");
}

// What stands at a target must be a regular file the copy can take the place of, or nothing.
void CheckTarget(std::u16string_view target) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(files::ToLocalPath(target), ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) Refuse(target, kNotRegular);
}

// A package sub-folder ("\Html\Scripts") below the local package folder.
fs::path PackageFolder(const fs::path& package, std::u16string_view subFolder) {
  fs::path folder = package;
  for (const auto& part : SplitText(subFolder, u"\\"))
    if (!part.empty()) folder /= ToUtf8(part);
  return folder;
}

std::u16string ReadEditionValue(IRegistryComponent& registry, std::u16string_view name) {
  BStr value;
  registry.GetKeyValue(HKEY_LOCAL_MACHINE, BStr(kEditionKey), BStr(name), value);
  return value;
}

std::u16string ReadInstalledVersion(IRegistryComponent& registry) { return ReadEditionValue(registry, u"Version"); }
std::u16string ReadInstallationPath(IRegistryComponent& registry) {
  return ReadEditionValue(registry, u"Installation Path");
}

int ShowBox(std::u16string_view text, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, kBanner, style);
}

void VersionBox(std::u16string_view version, std::u16string_view finding, bool tooOld) {
  std::u16string text = u"Your current Pelmar version is: " + std::u16string(version);
  text += std::u16string(kCrLf) + std::u16string(kCrLf) + std::u16string(finding) + std::u16string(kCrLf);
  if (tooOld)
    text += u"You must have at least Pelmar Version 2.4.8 installed before proceeding with Pelmar Patch Upgrade "
            u"Version 2.4.9." + std::u16string(kCrLf);
  text += u"Setup program is terminated.";
  ShowBox(text, ui::MB_OK | ui::MB_ICONSTOP);
}

void ErrorBox(int number, std::u16string_view description, std::u16string_view source) {
  std::u16string text = ToText(number) + u" " + std::u16string(description) + u" ";
  text += source.empty() ? kSource : source;
  ShowBox(text, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// One file of the patch: from the package to the installation.
struct CopyStep {
  fs::path sourceFolder;      // local
  std::u16string name;
  std::u16string targetFolder;  // Windows path
  bool library = false;

  fs::path Source() const { return sourceFolder / ToUtf8(name); }
  std::u16string Target() const { return JoinPath(targetFolder, name); }
};

std::vector<CopyStep> PlanCopies(const fs::path& package, std::u16string_view install, const PatchContents& contents) {
  std::vector<CopyStep> steps;
  auto add = [&](const std::vector<std::u16string>& names, std::u16string_view sub, bool library) {
    for (const auto& name : names)
      steps.push_back({PackageFolder(package, sub), name, std::u16string(install) + std::u16string(sub), library});
  };
  add(contents.libraries, kUi, true);
  add(contents.scripts, kScripts, false);
  add(contents.pages, kPages, false);
  add(contents.images, kImages, false);
  return steps;
}

bool IsProgram(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// Everything the copies, registrations and the import need, checked before anything is changed.
void CheckBeforeCopying(const fs::path& package, std::u16string_view install, const std::vector<CopyStep>& steps,
                        const fs::path& regFile, std::u16string_view regsvr32, std::u16string_view regedit) {
  std::error_code ec;
  if (install.empty()) Fail(kErrPathNotFound, u"Path not found: the installation folder (\"Installation Path\") is empty");
  if (!fs::is_directory(files::ToLocalPath(install), ec)) Fail(kErrPathNotFound, u"Path not found: " + std::u16string(install));
  const fs::path resolvedPackage = fs::canonical(package, ec);
  if (ec) Fail(kErrPathNotFound, u"Path not found: " + PathText(package));
  bool anyLibrary = false;
  for (const auto& step : steps) {
    CheckPackageFile(resolvedPackage, step.Source());
    if (!fs::is_directory(files::ToLocalPath(step.targetFolder), ec))
      Fail(kErrPathNotFound, u"Path not found: " + step.targetFolder);
    CheckTarget(step.Target());
    anyLibrary = anyLibrary || step.library;
  }
  CheckPackageFile(resolvedPackage, regFile);
  if (anyLibrary && !IsProgram(files::ToLocalPath(regsvr32))) Fail(kErrFileNotFound, u"File not found: " + std::u16string(regsvr32));
  if (!IsProgram(files::ToLocalPath(regedit))) Fail(kErrFileNotFound, u"File not found: " + std::u16string(regedit));
}

// Runs a tool with the arguments and waits for it: its exit code (128 + signal number when a signal
// ended it), or nothing with the reason in why when it could not be started.
std::optional<int> RunAndWait(const fs::path& program, const std::vector<std::string>& arguments,
                              std::u16string* why = nullptr) {
  std::vector<std::u16string> argv;
  for (const auto& a : arguments) argv.push_back(FromUtf8(a));
  try {
    return shell::Run(FromUtf8(program.string()), argv);
  } catch (const ComError& e) {
    if (why) *why = e.Description();
    return std::nullopt;
  }
}

// Runs a registration tool and waits for it; a tool that cannot be started or fails raises
// kToolFailed naming the tool and the file.
void RunTool(std::u16string_view tool, std::u16string_view toolPath, std::vector<std::string> arguments,
             std::u16string_view action, std::u16string_view file) {
  std::u16string why;
  const std::optional<int> exitCode = RunAndWait(files::ToLocalPath(toolPath), arguments, &why);
  if (exitCode == 0) return;
  if (!exitCode) why = std::u16string(toolPath) + u" could not be started: " + why;
  else why = u"exit code " + ToText(*exitCode);
  ThrowHr(kToolFailed, std::u16string(tool) + u" could not " + std::u16string(action) + u" " + std::u16string(file) + u" (" + why + u")",
          std::u16string(kSource));
}

// The copies and registrations of one run, with what it takes to put the installation back.
class Installation {
 public:
  Installation(std::u16string_view installFolder, std::u16string regsvr32) : regsvr32_(std::move(regsvr32)) {
    std::error_code ec;
    const fs::path temp = files::ToLocalPath(JoinPath(installFolder, u"Temp"));
    fs::create_directories(temp, ec);
    std::string pattern = (temp / "Patch-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail(kErrFileAccess, u"Path/File access error: " + PathText(temp));
    backups_ = pattern;
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(backups_, ec);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  void Copy(const CopyStep& step) {
    Done done{files::ToLocalPath(step.Target()), std::nullopt, step.library, false};
    FileHandle old;
    mode_t mode = 0;
    switch (OpenRegular(done.target, old, mode)) {
      case Opened::Missing: break;
      case Opened::Other: Refuse(step.Target(), kNotRegular);
      case Opened::Regular: {
        fs::path backup = backups_ / std::to_string(done_.size());
        if (!CopyToNewFile(old.get(), mode, backup)) Fail(kErrFileAccess, u"Path/File access error: " + step.Target());
        done.backup = backup;
      }
    }
    done_.push_back(done);
    CopyFileOver(step.sourceFolder, step.name, step.targetFolder, step.name);
  }

  void Register(const CopyStep& step) {
    done_.back().registered = true;
    RunTool(u"RegSvr32", regsvr32_, {"/s", done_.back().target.string()}, u"register", step.Target());
  }

  // Puts every file back as it was, last first: a new library is unregistered, the earlier file
  // restored (or the new one removed) and an earlier library registered again. Best effort: a step
  // that fails does not stop the others.
  void RollBack() noexcept {
    const fs::path tool = files::ToLocalPath(regsvr32_);
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      std::error_code ec;
      const std::string target = it->target.string();
      if (it->library && it->registered) RunAndWait(tool, {"/u", "/s", target});
      if (it->backup) {
        fs::rename(*it->backup, it->target, ec);
        FileHandle backup;
        mode_t mode = 0;
        if (ec && OpenRegular(*it->backup, backup, mode) == Opened::Regular) PlaceCopy(backup.get(), mode, it->target);
      } else {
        fs::remove(it->target, ec);
      }
      if (it->library && it->registered && it->backup) RunAndWait(tool, {"/s", target});
    }
    done_.clear();
  }

  void Commit() { done_.clear(); }

 private:
  struct Done {
    fs::path target;
    std::optional<fs::path> backup;  // the file it replaced, when there was one
    bool library;
    bool registered;  // its registration was started
  };
  std::u16string regsvr32_;
  fs::path backups_;
  std::vector<Done> done_;
};

}  // namespace

const PatchContents& PatchFiles() {
  static const PatchContents contents{
      {u"amendment_pages.dll", u"cnstock_pages.dll", u"covernote_maint.dll", u"covernote_pages.dll",
       u"faxcover_print.dll", u"enquiry_pages.dll", u"proposal_pages.dll", u"quotation_pages.dll",
       u"renewal_notices.dll", u"testprint_cn.dll", u"cn_submission.dll"},
      {u"CNAmend.js", u"CNMaint.js", u"CNReadCOV.js", u"CNReadMain.js"},
      {u"CNReadCOV.htm", u"QttCover.htm",   u"QttMain.htm",    u"QttPrem.htm",  u"CNAmend.htm",
       u"CNMaint.htm",   u"mproclm.htm",    u"mprodrv.htm",    u"mprogood.htm", u"mpromain.htm",
       u"mpropps.htm",   u"mproprem.htm",   u"mprora.htm",     u"mproveh.htm",  u"PRONPrem.htm",
       u"COVClm.htm",    u"COVCover.htm",   u"COVMain.htm",    u"COVNPrem.htm", u"COVOPrem.htm",
       u"COVPrem.htm",   u"COVRisk.htm",    u"COVVeh.htm",     u"CNAACov.htm",  u"CNAAMain.htm",
       u"CNAANPrm.htm",  u"CNAAOPrm.htm",   u"CNAAPrm.htm",    u"CNAAVeh.htm",  u"CNAAClm.htm",
       u"ENQMain.htm",   u"ISMDetails.htm", u"ISMMain.htm",    u"NCDMain.htm",  u"POLCover.htm",
       u"POLHistEnq.htm", u"POLMain.htm",   u"POLPrem.htm",    u"POLVeh.htm",   u"CNCIssue.htm",
       u"CNCSeri.htm",   u"CNCTrfer.htm",   u"CNFloat.htm",    u"CNReplen.htm", u"CNSubmUp.htm",
       u"CoverPageMain.htm", u"CoverPagePrinting.htm"},
      {u"Zoa_FullHeader.jpg", u"Zoa_FullHeader_bm.jpg", u"Zoa_FullHeader_bm_pf.jpg", u"Zoa_FullHeader_pf.jpg",
       u"Zoa_Sabrel.jpg"}};
  return contents;
}

std::u16string CutAtNul(std::u16string_view text) { return std::u16string(UpToNul(text)); }

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  if (path.empty() || path.back() != u'\\') path += u'\\';
  return path + std::u16string(name);
}

std::u16string GetSystemFolder() { return CutAtNul(files::kSystemFolder); }
std::u16string GetWindowsFolder() { return CutAtNul(files::kWindowsFolder); }
std::u16string GetRegSvr32Path() { return GetSystemFolder() + u"\\RegSvr32.exe"; }
std::u16string GetRegeditPath() { return GetWindowsFolder() + u"\\Regedit.exe"; }

void CopyFileOver(const fs::path& sourceFolder, std::u16string_view sourceName, std::u16string_view targetFolder,
                  std::u16string_view targetName) {
  const fs::path source = sourceFolder / ToUtf8(sourceName);
  const std::u16string targetText = JoinPath(targetFolder, targetName);
  FileHandle from;
  mode_t mode = 0;
  switch (OpenRegular(source, from, mode)) {
    case Opened::Missing: Fail(kErrFileNotFound, u"File not found: " + PathText(source));
    case Opened::Other: Refuse(PathText(source), kNotRegular);
    case Opened::Regular: break;
  }
  CheckTarget(targetText);
  // The new file is normal: writable by its owner whatever the package or the old file had.
  if (!PlaceCopy(from.get(), mode | S_IWUSR, files::ToLocalPath(targetText)))
    Fail(kErrFileAccess, u"Path/File access error: " + targetText);
}

frmWait::frmWait() : Form(u"frmWait"), Label1(AddLabel(u"Label1")), Label2(AddLabel(u"Label2")) {
  Caption = u"Pelmar Plug-In";
  Label1.Caption = u"Please wait...";
  Label1.FontName = u"Tahoma";
  Label2.Caption = u"Setup is plugging-in new feature to Pelmar...";
  Label2.FontName = u"Tahoma";
}

PatchOutcome RunPatch(const fs::path& packageFolder, const PatchContents& contents) {
  frmWait wait;
  std::optional<Installation> installation;
  auto fail = [&](int number, std::u16string_view description, std::u16string_view source) {
    if (installation) installation->RollBack();
    wait.Unload();
    ErrorBox(number, description, source);
    return PatchOutcome::Failed;
  };
  try {
    std::shared_ptr<IRegistryComponent> registry = toolkit::CreateRegistryComponent();
    const std::u16string version = ReadInstalledVersion(*registry);
    switch (CheckInstalledVersion(version)) {
      case VersionCheck::TooOld:
        VersionBox(version, u"Setup program detected the version of Pelmar in this system is not up-to-date.", true);
        return PatchOutcome::TooOld;
      case VersionCheck::Newer:
        VersionBox(version, u"Setup program detected a newer version of Pelmar installed.", false);
        return PatchOutcome::Newer;
      case VersionCheck::Upgradable: break;
    }
    if (ShowBox(u"Before you install Pelmar Patch Program, please make sure you have closed all application. "
                u"Do you wish to proceed?",
                ui::MB_OKCANCEL | ui::MB_ICONQUESTION) != ui::IDOK)
      return PatchOutcome::Cancelled;

    const std::u16string install = ReadInstallationPath(*registry);
    const std::u16string regsvr32 = GetRegSvr32Path();
    const std::u16string regedit = GetRegeditPath();
    wait.Show();

    const std::vector<CopyStep> steps = PlanCopies(packageFolder, install, contents);
    const fs::path regFile = packageFolder / ToUtf8(kRegistryFileName);
    CheckBeforeCopying(packageFolder, install, steps, regFile, regsvr32, regedit);

    installation.emplace(install, regsvr32);
    for (const auto& step : steps) {
      installation->Copy(step);
      if (step.library) installation->Register(step);
    }
    // The import comes before the version record: a failed import leaves the old version, so
    // running the patch again repairs the installation.
    RunTool(u"Regedit", regedit, {"-s", regFile.string()}, u"import", PathText(regFile));
    registry->SetKeyValue(HKEY_LOCAL_MACHINE, BStr(kEditionKey), u"Version", BStr(kPatchVersion));
    installation->Commit();
    installation.reset();

    wait.Unload();
    ShowBox(u"Pelmar Patch setup is sucessfully. Please restart your system now.", ui::MB_OK | ui::MB_ICONINFORMATION);
    return PatchOutcome::Upgraded;
  } catch (const ComError& e) {
    return fail(e.Number(), e.Description(), e.Source());
  } catch (const fs::filesystem_error& e) {
    return fail(kErrFileAccess, u"Path/File access error: " + FromUtf8(e.what()), kSource);
  } catch (const std::exception& e) {
    return fail(kErrInternal, FromUtf8(e.what()), kSource);
  }
}

}  // namespace pelmar::setup
