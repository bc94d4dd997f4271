// The package built by scripts/make-patch-package, run against a machine made by
// scripts/new-machine with the real registration tools in the machine's folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "setup/patch.h"
#include "setup/tests/patch_fixture.h"
#include "tools/tests/tool_runner.h"

namespace pelmar::setup {
namespace {

namespace fs = std::filesystem;
using namespace pelmar::setup::test;
using pelmar::test::BuildDir;
using pelmar::test::RunProgram;

// Each class has its own subkey under HKLM\Software\Classes\CLSID, named by its class identifier.
constexpr std::u16string_view kClsidKey = u"Software\\Classes\\CLSID";

// The (version-independent) programmatic identifiers of the classes registered with their server
// at library.
std::vector<std::u16string> ClassesServedBy(const fs::path& library) {
  // Keeps only the classes whose InprocServer32 default value equals the library's path exactly,
  // once that path is converted to UTF-16. A library registered under another spelling of its path
  // yields an empty list.
  registry::Store& store = registry::Current();
  std::vector<std::u16string> progIds;
  for (const auto& clsid : store.SubKeys(registry::Root::LocalMachine, kClsidKey)) {
    const std::u16string key = std::u16string(kClsidKey) + u"\\" + clsid;
    std::u16string server, progId;
    // The default value (empty name) of InprocServer32 holds the server path. A class whose key or
    // value is missing is skipped.
    if (store.GetString(registry::Root::LocalMachine, key + u"\\InprocServer32", u"", &server) != registry::Status::Ok ||
        server != FromUtf8(library.string()))
      continue;
    // A class without a versioned identifier has only its ProgID.
    if (store.GetString(registry::Root::LocalMachine, key + u"\\VersionIndependentProgID", u"", &progId) ==
            registry::Status::Ok ||
        store.GetString(registry::Root::LocalMachine, key + u"\\ProgID", u"", &progId) == registry::Status::Ok)
      progIds.push_back(progId);
  }
  // The identifiers come in the order SubKeys lists the class keys. A class with neither
  // identifier is left out.
  return progIds;
}

// The machine and the package are built once per suite by the project's scripts. Each test then
// copies both into its own machine root.
class PackageTest : public ::testing::Test {
 protected:
  // One machine and one package for the suite; each test works on its own copy of the machine.
  static void SetUpTestSuite() {
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards the buffer holds the created
    // folder's name. A null return fails the assertion before suite_ is set, which SetUp then
    // detects.
    std::string pattern = (fs::temp_directory_path() / "pelmar-setup-suite-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    suite_ = pattern;
    ::setenv("PELMAR_BUILD", BuildDir().c_str(), 1);
    // The scripts come from the source tree and are run through bash, so they need no execute bit.
    const std::string source = PELMAR_TEST_SOURCE_DIR;
    auto machine = RunProgram("/bin/bash", {source + "/scripts/new-machine", (suite_ / "machine").string()});
    ASSERT_EQ(machine.exitCode, 0) << machine.output;
    auto made = RunProgram("/bin/bash", {source + "/scripts/make-patch-package", (suite_ / "package").string()});
    // Exit code 3 is accepted along with 0. The check after the loop then requires 3 exactly when
    // some library is absent from the package's Ui folder.
    ASSERT_TRUE(made.exitCode == 0 || made.exitCode == 3) << made.output;
    // The libraries the build does not have yet are named, one a line, after the heading.
    for (const auto& name : PatchFiles().libraries)
      if (!fs::exists(suite_ / "package" / "Ui" / ToUtf8(name))) {
        // Missing names are kept in library order, so missing_.front() is the first library the
        // run looks for and fails on.
        missing_.push_back(name);
        // The script's output must list each missing library on its own line, indented by two
        // spaces.
        EXPECT_NE(made.output.find("  " + ToUtf8(name) + "\n"), std::string::npos) << made.output;
      }
    // 0 must mean a complete package and 3 a package that lacks libraries; any other pairing fails
    // the suite setup.
    EXPECT_EQ(made.exitCode, missing_.empty() ? 0 : 3);
  }
  static void TearDownTestSuite() {
    // The error_code overload keeps a failed removal from throwing out of teardown.
    std::error_code ec;
    fs::remove_all(suite_, ec);
  }

  void SetUp() override {
    // An empty suite_ means SetUpTestSuite stopped early, so each test stops here instead of
    // working without a machine.
    ASSERT_FALSE(suite_.empty());
    root = pelmar::test::TestMachineRoot();
    // overwrite_existing lets the suite's machine land over whatever the fresh machine root
    // already holds.
    fs::copy(suite_ / "machine", root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    package = root / "package";
    // The package is copied into the test's own machine root, so the program started below finds
    // its package folder inside that machine.
    fs::copy(suite_ / "package", package, fs::copy_options::recursive);
    // The local folder that stands for the Windows installation path.
    install = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar");
    SetInstalledVersion(u"2.4.8");  // the release this patch upgrades
    registry::InstallClassResolver();
  }

  static inline fs::path suite_;
  static inline std::vector<std::u16string> missing_;
  fs::path root, package, install;
};

// The built program is run with no arguments and "OK\n" on standard input to answer the
// confirmation. A complete package must upgrade. An incomplete one must stop at its first missing
// library with nothing changed.
TEST_F(PackageTest, TheBuiltPackageUpgradesTheMachineOrRefusesWhatItLacksBeforeChangingAnything) {
  // Taken before the run so that a refused run can be shown to leave the installation the same,
  // byte for byte and mode for mode.
  const auto before = Snapshot(install);
  const auto run = RunProgram((package / "pelmar_setup").string(), {}, "OK\n");
  if (missing_.empty()) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Pelmar Patch setup is sucessfully. Please restart your system now."), std::string::npos);
    EXPECT_EQ(InstalledVersion(), u"2.4.9");
    for (const auto& name : PatchFiles().libraries) {
      // Each installed library must have at least one class registered with its installed path,
      // and every such class must be creatable.
      const auto progIds = ClassesServedBy(install / "Ui" / ToUtf8(name));
      EXPECT_FALSE(progIds.empty()) << ToUtf8(name);
      for (const auto& progId : progIds) EXPECT_TRUE(CreateObject(progId)) << ToUtf8(progId);
    }
  } else {
    // A refused run exits with 1. Its output names error 53 with the package path of the first
    // missing library, followed by the source "Setup".
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string first = (package / "Ui" / ToUtf8(missing_.front())).string();
    EXPECT_NE(run.output.find("53 File not found: " + first + " Setup"), std::string::npos) << run.output;
    // The refusal leaves "Version" at 2.4.8 and the installation exactly as it was snapshotted.
    EXPECT_EQ(InstalledVersion(), u"2.4.8");
    EXPECT_EQ(Snapshot(install), before);
  }
  // The person saw the confirmation and answered it.
  EXPECT_NE(run.output.find("Do you wish to proceed?\n[OK]  Cancel > OK\n"), std::string::npos) << run.output;
}

// The package's libraries are replaced with libraries built here, the patch runs in-process
// through RunPatch, and then each library's classes are checked in the registry and created.
TEST_F(PackageTest, LibrariesCopiedIntoTheInstallationAreRegisteredThereAndCreatableByProgrammaticIdentifier) {
  // The run of the package's files with libraries the build has, through the real tools: the
  // patch's own cover-note pages and test print, and two service libraries.
  PatchContents contents = PatchFiles();
  contents.libraries = {u"navbar_panel.dll", u"common_functions.dll", u"covernote_pages.dll",
                        u"testprint_cn.dll"};
  contents.libraries.push_back(u"cnstock_pages.dll");  // the stock-control pages
  contents.libraries.push_back(u"covernote_maint.dll");  // the maintenance class
  contents.libraries.push_back(u"renewal_notices.dll");  // the renewal-notice class
  contents.libraries.push_back(u"cn_submission.dll");  // the submission list class
  // substr(0, size - 4) drops ".dll". For example, "navbar_panel.dll" becomes "navbar_panel", so
  // lib/navbar_panel.so is copied in under the .dll name.
  for (const auto& name : contents.libraries)
    fs::copy_file(fs::path(BuildDir()) / "lib" / (ToUtf8(name.substr(0, name.size() - 4)) + ".so"),
                  package / "Ui" / ToUtf8(name), fs::copy_options::overwrite_existing);
  // The key is deleted first, so finding its Head value afterwards proves Regedit imported the
  // package's registry file during this run.
  registry::Current().DeleteKey(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List");
  // Message boxes and the wait window go to headless hosts for the rest of the test. The box
  // transcript gives the text shown when the run fails.
  auto ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi(ui);
  ui::ScopedFormHost scopedForms(std::make_shared<ui::HeadlessForms>());

  // On failure the message prints the last box's text, which for a failed run is the error box.
  ASSERT_EQ(RunPatch(package, contents), PatchOutcome::Upgraded) << ToUtf8(ui->Transcript().back().text);
  EXPECT_EQ(InstalledVersion(), u"2.4.9");
  // One page is compared byte for byte to show the page copies happened as well as the library
  // copies.
  EXPECT_EQ(ReadFile(install / "Html" / "COVMain.htm"), ReadFile(package / "Html" / "COVMain.htm"));
  std::u16string head;  // the package's registry file was imported
  EXPECT_EQ(registry::Current().GetString(registry::Root::LocalMachine,
                                          u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List", u"Head", &head),
            registry::Status::Ok);
  EXPECT_EQ(head, u"Quotation");

  // Each row names a library and a class identifier that must be registered with that library's
  // installed path and be creatable.
  const struct {
    const char* library;
    const char16_t* progId;
  } classes[] = {{"navbar_panel.dll", u"PelmarUINavBar.clsFirstPage"},
                 {"common_functions.dll", u"PelmarUIComClass.ComFuncClass"},
                 {"covernote_pages.dll", u"PelmarCoverNote.COVMain"},
                 {"covernote_pages.dll", u"PelmarCoverNote.COVRisk"},
                 {"testprint_cn.dll", u"PelmarUITestPrintCN.TestPrintCNClass"},
                 {"covernote_maint.dll", u"PelmarUICNMaint.CNMaintClass"},
                 {"renewal_notices.dll", u"PelmarRenewalNotices.clsRenNotice"},
                 {"cn_submission.dll", u"UlvoUICoverNoteSubYelt.clsCNSubmit"}};
  for (const auto& c : classes) {
    const auto served = ClassesServedBy(install / "Ui" / c.library);
    EXPECT_NE(std::find(served.begin(), served.end(), c.progId), served.end()) << c.library;
    EXPECT_TRUE(CreateObject(c.progId)) << c.library;
  }
  // The stock-control pages: every page class by its programmatic identifier.
  const auto stockClasses = ClassesServedBy(install / "Ui" / "cnstock_pages.dll");
  for (const char16_t* progId : {u"PelmarUICoverNoteControl.CNCSeri", u"PelmarUICoverNoteControl.CNFloat",
                                 u"PelmarUICoverNoteControl.CNCTrfer", u"PelmarUICoverNoteControl.CNCIssue",
                                 u"PelmarUICoverNoteControl.CNReplen", u"PelmarUICoverNoteControl.clsCNSubmit",
                                 u"PelmarUICoverNoteControl.CNSubmUp"}) {
    EXPECT_NE(std::find(stockClasses.begin(), stockClasses.end(), progId), stockClasses.end()) << ToUtf8(progId);
    EXPECT_TRUE(CreateObject(progId)) << ToUtf8(progId);
  }
  EXPECT_EQ(stockClasses.size(), 7u);
}

}  // namespace
}  // namespace pelmar::setup
