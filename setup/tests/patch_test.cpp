/*
 * Tests RunPatch in-process on a fresh machine with a generated package and logging tools. The
 * tests cover the version check and cancel, copy and registration order, checks made before any
 * copy, putting files back after a failed registration or import, and refusing links. CopyWatch
 * records the renames into the installation through inotify. ToolCalls reads the tools' log.
 * Snapshot comparisons show whether the installation is unchanged.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "setup/patch.h"
#include "setup/tests/patch_fixture.h"

namespace pelmar::setup {
namespace {

namespace fs = std::filesystem;
using namespace pelmar::setup::test;

// The renames into the installation's folders, in the order they happened.
class CopyWatch {
 public:
  // IN_NONBLOCK lets Renames read until the queue is empty instead of blocking. Each watch
  // descriptor maps back to its sub-folder name.
  explicit CopyWatch(const fs::path& install) : fd_(inotify_init1(IN_NONBLOCK)) {
    // Only IN_MOVED_TO is watched, so there is one entry per file renamed into a watched folder,
    // and writes to a staging file are not seen.
    for (const char* sub : {"Ui", "Html/Scripts", "Html", "Html/Images"})
      folders_[inotify_add_watch(fd_, (install / sub).c_str(), IN_MOVED_TO)] = sub;
  }
  ~CopyWatch() { close(fd_); }
  std::vector<std::string> Renames() {
    std::vector<std::string> names;
    // Aligned for inotify_event, so the events can be read in place from the buffer.
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t n;
    // Reads drain the queued events. Once none remain, read returns -1 (EAGAIN) and the loop ends.
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        auto* event = reinterpret_cast<inotify_event*>(p);
        // For example, the watch on Html/Scripts plus the event name gives "Html/Scripts/<name>",
        // the same form the tests build for the expected list.
        names.push_back(folders_[event->wd] + "/" + event->name);
        // Each event is followed by len bytes of NUL-padded name, so the next event starts
        // sizeof(inotify_event) + len further on.
        p += sizeof(inotify_event) + event->len;
      }
    }
    return names;
  }

 private:
  int fd_;
  std::map<int, std::string> folders_;
};

class PatchTest : public ::testing::Test {
 protected:
  // Each test gets a fresh machine at 2.4.8, a package holding every patch file and the logging
  // tools. TearDown unregisters the class registered here, so the next test starts without it.
  void SetUp() override {
    pelmar::test::InstallFreshMachine();
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    SetInstalledVersion(u"2.4.8");
    root = pelmar::test::TestMachineRoot();
    install = files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar");
    package = root / "package";
    MakePackage(package, PatchFiles());
    InstallRecordingTools();
  }
  void TearDown() override { ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent); }

  PatchOutcome Run(const char16_t* answers = u"") {
    // The answers are queued for the headless boxes in the order the boxes appear.
    ui->AnswerScript(answers);
    return RunPatch(package);
  }
  std::vector<std::string> ToolCalls() {
    std::vector<std::string> lines;
    // One entry per tool call, in call order. A run that called no tool leaves no log, which reads
    // as empty.
    std::istringstream log(ReadFile(root / "tools.log"));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  // The library's installed path, in the form the tools log as their last argument.
  std::string Lib(const std::u16string& name) { return (install / "Ui" / ToUtf8(name)).string(); }
  // The error box of a failed run.
  std::u16string OnlyErrorBox() {
    // Only the last box is checked. It must be an OK box with the exclamation icon and the banner
    // caption. With no box, the text "<no box>" makes the caller's comparison fail.
    const auto boxes = ui->Transcript();
    if (boxes.empty()) return u"<no box>";
    EXPECT_EQ(boxes.back().style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.back().caption, kBanner);
    return boxes.back().text;
  }

  // Members are initialized in declaration order, so ui and forms exist before the scopes that
  // install them are built.
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost scopedForms{forms};
  fs::path root, install, package;
};

// Every row answers "Cancel", so only a version that passes the check reaches the confirmation.
// Each row must show exactly one box and leave the files, the tool log and "Version" as they were.
TEST_F(PatchTest, VersionDecidesBeforeAnythingIsTouchedAndCancelChangesNothing) {
  const std::u16string intro = u"Your current Pelmar version is: ";
  const std::u16string tooOld = u"\r\n\r\nSetup program detected the version of Pelmar in this system is not up-to-date.\r\n"
                                u"You must have at least Pelmar Version 2.4.8 installed before proceeding with Pelmar "
                                u"Patch Upgrade Version 2.4.9.\r\nSetup program is terminated.";
  const std::u16string newer = u"\r\n\r\nSetup program detected a newer version of Pelmar installed.\r\n"
                               u"Setup program is terminated.";
  const std::u16string confirm = u"Before you install Pelmar Patch Program, please make sure you have closed all "
                                 u"application. Do you wish to proceed?";
  struct Case {
    std::optional<std::u16string> version;  // nullopt: the value is missing
    PatchOutcome outcome;
    std::u16string box;
    std::uint32_t style;
  };
  const Case cases[] = {
      {u"2.4.8", PatchOutcome::Cancelled, confirm, ui::MB_OKCANCEL | ui::MB_ICONQUESTION},
      {u"2.4.8.1", PatchOutcome::Cancelled, confirm, ui::MB_OKCANCEL | ui::MB_ICONQUESTION},
      {u"2.4.7", PatchOutcome::TooOld, intro + u"2.4.7" + tooOld, ui::MB_OK | ui::MB_ICONSTOP},
      {u"2.3.9", PatchOutcome::TooOld, intro + u"2.3.9" + tooOld, ui::MB_OK | ui::MB_ICONSTOP},
      {u"1.9.9", PatchOutcome::TooOld, intro + u"1.9.9" + tooOld, ui::MB_OK | ui::MB_ICONSTOP},
      {u"2.4.9", PatchOutcome::Newer, intro + u"2.4.9" + newer, ui::MB_OK | ui::MB_ICONSTOP},
      {u"2.5.0", PatchOutcome::Newer, intro + u"2.5.0" + newer, ui::MB_OK | ui::MB_ICONSTOP},
      {u"3.0.0", PatchOutcome::Newer, intro + u"3.0.0" + newer, ui::MB_OK | ui::MB_ICONSTOP},
      {u"3", PatchOutcome::Newer, intro + u"3" + newer, ui::MB_OK | ui::MB_ICONSTOP},
      {u"2.4", PatchOutcome::Failed, u"9 Subscript out of range Setup", ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {u"", PatchOutcome::Failed, u"9 Subscript out of range Setup", ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {u"2.four.8", PatchOutcome::Failed, u"13 Type mismatch Setup", ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {std::nullopt, PatchOutcome::Failed, u"-2147215503 RegQueryValueEx failed! REGTool5.Registry",
       ui::MB_OK | ui::MB_ICONEXCLAMATION},
  };
  const auto before = Snapshot(install);
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.version.value_or(u"<missing>")));
    // The row without a version deletes the value, so the run reads a missing "Version".
    if (c.version) SetInstalledVersion(*c.version);
    else registry::Current().DeleteValue(registry::Root::LocalMachine, kEditionKey, u"Version");
    ui->ClearTranscript();
    EXPECT_EQ(Run(u"Cancel"), c.outcome);
    const auto boxes = ui->Transcript();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_EQ(boxes[0].style, c.style);
    EXPECT_EQ(boxes[0].caption, kBanner);
    EXPECT_EQ(Snapshot(install), before);
    EXPECT_FALSE(fs::exists(root / "tools.log"));
    // value_or(u"") matches how a deleted value reads back: as an empty string.
    EXPECT_EQ(InstalledVersion(), c.version.value_or(u""));
    while (ui->PendingAnswers()) ui->MessageBox(0, u"", u"", 0);
  }
}

TEST_F(PatchTest, CopiesInOrderRegisteringEachLibraryAfterItsCopyThenImportsAndRecordsTheVersion) {
  WriteFile(install / "Html" / "COVMain.htm", "old page");
  // The old page is made read-only (0440) to show the copy still replaces it, and leaves the new
  // page writable by its owner.
  fs::permissions(install / "Html" / "COVMain.htm", fs::perms::owner_read | fs::perms::group_read);  // read-only
  // A folder ending in "\" takes the sub-folders as they are ("…\\Ui").
  registry::Current().SetString(registry::Root::LocalMachine, kEditionKey, u"Installation Path",
                                u"C:\\Program Files\\Torvane\\Pelmar\\");
  // The watch starts after the old page is written, so only the run's own renames are recorded.
  CopyWatch watch(install);

  ASSERT_EQ(Run(u"OK"), PatchOutcome::Upgraded);

  // Libraries, scripts, pages and images, each list in its order.
  const PatchContents& files = PatchFiles();
  std::vector<std::string> expected;
  for (auto [sub, names] : {std::pair{"Ui", &files.libraries}, std::pair{"Html/Scripts", &files.scripts},
                            std::pair{"Html", &files.pages}, std::pair{"Html/Images", &files.images}})
    for (const auto& name : *names) expected.push_back(std::string(sub) + "/" + ToUtf8(name));
  // 11 libraries, 4 scripts, 47 pages and 5 images: 67 files in total.
  EXPECT_EQ(expected.size(), 11u + 4u + 47u + 5u);
  // The rename order proves that the lists are copied in sequence and each list in its own order.
  EXPECT_EQ(watch.Renames(), expected);

  // Each library is registered right after its own copy and before the next one.
  const auto calls = ToolCalls();
  // One RegSvr32 call per library, plus the single Regedit import at the end.
  ASSERT_EQ(calls.size(), files.libraries.size() + 1);
  for (std::size_t i = 0; i < files.libraries.size(); ++i)
    EXPECT_EQ(calls[i], "RegSvr32 /s " + Lib(files.libraries[i]) + "|new " + ToUtf8(files.libraries[i]) + "|" +
                            std::to_string(i + 1));
  // "|3" counts the package folder's entries: Ui, Html and the registry file.
  EXPECT_EQ(calls.back(), "Regedit -s " + (package / "PelmarClientActiveX.reg").string() + "|REGEDIT4\r|3");

  EXPECT_EQ(ReadFile(install / "Html" / "COVMain.htm"), "new COVMain.htm");
  // The replaced page is writable by its owner even though the old page was not.
  EXPECT_NE(fs::status(install / "Html" / "COVMain.htm").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(InstalledVersion(), u"2.4.9");
  // The Temp folder must be empty after the run, so no saved copy of an old file stays behind.
  EXPECT_TRUE(fs::is_empty(install / "Temp"));  // no copies of the old files are left

  const auto boxes = ui->Transcript();
  // Two boxes: the confirmation, then the success box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, u"Pelmar Patch setup is sucessfully. Please restart your system now.");
  EXPECT_EQ(boxes[1].style, ui::MB_OK | ui::MB_ICONINFORMATION);

  // The same patch again finds the newer version.
  ui->ClearTranscript();
  // "Version" is now 2.4.9, so the second run stops at the version check and needs no answer.
  EXPECT_EQ(Run(), PatchOutcome::Newer);
}

TEST_F(PatchTest, AnythingMissingIsFoundBeforeTheFirstCopy) {
  struct Case {
    fs::path missing;
    std::u16string box;
  };
  const fs::path lastImage = package / "Html" / "Images" / "Zoa_Sabrel.jpg";
  const fs::path regFile = package / "PelmarClientActiveX.reg";
  // The rows hide, in turn, the last image, the registry file, the RegSvr32 tool and a target
  // folder. The first three raise 53 and the missing folder raises 76.
  const Case cases[] = {
      {lastImage, u"53 File not found: " + FromUtf8(lastImage.string()) + u" Setup"},
      {regFile, u"53 File not found: " + FromUtf8(regFile.string()) + u" Setup"},
      {files::ToLocalPath(GetRegSvr32Path()), u"53 File not found: C:\\Windows\\System32\\RegSvr32.exe Setup"},
      {install / "Html" / "Images", u"76 Path not found: C:\\Program Files\\Torvane\\Pelmar\\Html\\Images Setup"},
  };
  // An old library sits in the installation, so any copy made before the failure would show in the
  // snapshot.
  WriteFile(install / "Ui" / "covernote_pages.dll", "old library");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing.string());
    const fs::path aside = root / "aside";
    // The item is moved aside rather than deleted, so it can be put back for the next row.
    fs::rename(c.missing, aside);
    const auto before = Snapshot(install);
    ui->ClearTranscript();
    EXPECT_EQ(Run(u"OK"), PatchOutcome::Failed);
    EXPECT_EQ(OnlyErrorBox(), c.box);
    EXPECT_EQ(Snapshot(install), before);
    EXPECT_FALSE(fs::exists(root / "tools.log"));
    EXPECT_EQ(InstalledVersion(), u"2.4.8");
    fs::rename(aside, c.missing);
  }
}

TEST_F(PatchTest, FailingRegistrationPutsEveryFileAndRegistrationBack) {
  const PatchContents& files = PatchFiles();
  // Old copies of the first four libraries are written. The second is made read-only and
  // executable by its owner, so its mode must also come back.
  for (std::size_t i = 0; i < 4; ++i) WriteFile(install / "Ui" / ToUtf8(files.libraries[i]), "old " + ToUtf8(files.libraries[i]));
  fs::permissions(install / "Ui" / ToUtf8(files.libraries[1]), fs::perms::owner_read | fs::perms::owner_exec);
  // The fifth registration exits 5, so the run fails after five copies.
  WriteFile(root / "fail-on", "faxcover_print.dll\n");  // the fifth library
  const auto before = Snapshot(install);

  EXPECT_EQ(Run(u"OK"), PatchOutcome::Failed);
  // -2147220991 is kToolFailed read as a signed 32-bit number.
  EXPECT_EQ(OnlyErrorBox(), u"-2147220991 RegSvr32 could not register C:\\Program Files\\Torvane\\Pelmar\\Ui\\"
                            u"faxcover_print.dll (exit code 5) Setup");
  EXPECT_EQ(Snapshot(install), before);
  EXPECT_EQ(InstalledVersion(), u"2.4.8");

  // Five registrations; then, last first, each new library unregistered and an earlier one
  // registered again once its old file is back. Regedit never ran.
  std::vector<std::string> expected;
  // The first four registrations see 4 entries in Ui, because each copy replaces an old file. The
  // fifth library is new, so its registration sees 5.
  for (std::size_t i = 0; i < 5; ++i)
    expected.push_back("RegSvr32 /s " + Lib(files.libraries[i]) + "|new " + ToUtf8(files.libraries[i]) + "|" +
                       std::to_string(i < 4 ? 4 : 5));
  // The failed library is unregistered while its new file still makes 5 entries.
  expected.push_back("RegSvr32 /u /s " + Lib(files.libraries[4]) + "|new faxcover_print.dll|5");
  // i-- > 0 runs i = 3, 2, 1, 0, so the last library is undone first. For each, the new file is
  // unregistered, then the old file is registered again, with 4 entries in Ui.
  for (std::size_t i = 4; i-- > 0;) {
    const std::string name = ToUtf8(files.libraries[i]);
    expected.push_back("RegSvr32 /u /s " + Lib(files.libraries[i]) + "|new " + name + "|4");
    expected.push_back("RegSvr32 /s " + Lib(files.libraries[i]) + "|old " + name + "|4");
  }
  EXPECT_EQ(ToolCalls(), expected);
}

TEST_F(PatchTest, FailingImportKeepsTheOldVersionAndPutsTheFilesBack) {
  WriteFile(install / "Html" / "COVMain.htm", "old page");
  WriteFile(root / "fail-on", "PelmarClientActiveX.reg\n");
  const auto before = Snapshot(install);

  EXPECT_EQ(Run(u"OK"), PatchOutcome::Failed);
  EXPECT_EQ(OnlyErrorBox(), u"-2147220991 Regedit could not import " +
                                FromUtf8((package / "PelmarClientActiveX.reg").string()) + u" (exit code 5) Setup");
  EXPECT_EQ(Snapshot(install), before);
  EXPECT_EQ(InstalledVersion(), u"2.4.8");
  const auto calls = ToolCalls();
  // The fresh installation holds none of the libraries, so the 11 unregistrations are followed by
  // no registrations again.
  ASSERT_EQ(calls.size(), 11u + 1u + 11u);  // registrations, the import, unregistrations
  EXPECT_EQ(calls[11].rfind("Regedit -s ", 0), 0u);
  // The first library is undone last, when only it remains in Ui, hence "|1".
  EXPECT_EQ(calls.back(), "RegSvr32 /u /s " + Lib(PatchFiles().libraries.front()) + "|new amendment_pages.dll|1");
}

// The installer writes only regular files of its own: a link or anything else found in the
// installation or the package is never written or read through. The private file outside keeps its
// bytes and its mode in every row.
TEST_F(PatchTest, LinksAndFilesOutsideAreNeverWrittenOrReadThrough) {
  const fs::path outside = root / "outside";
  const fs::path secret = outside / "private.txt";
  const fs::path page = install / "Html" / "QttMain.htm";
  const fs::path packagePage = package / "Html" / "QttMain.htm";
  // Every refused row's box starts with error 75 and this text.
  const std::u16string refused = u"75 Path/File access error\r\n";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::u16string box;  // empty: the run upgrades
  };
  const Case cases[] = {
      {"link at the target",
       [&] {
         fs::remove(page);
         fs::create_symlink(secret, page);
       },
       refused + u"C:\\Program Files\\Torvane\\Pelmar\\Html\\QttMain.htm is a link or not a regular file Setup"},
      {"folder at the target",
       [&] {
         fs::remove(page);
         fs::create_directory(page);
       },
       refused + u"C:\\Program Files\\Torvane\\Pelmar\\Html\\QttMain.htm is a link or not a regular file Setup"},
      {"link in the package",
       [&] {
         fs::remove(packagePage);
         fs::create_symlink(secret, packagePage);
       },
       refused + FromUtf8(packagePage.string()) + u" is a link or not a regular file Setup"},
      {"package folder outside the package",
       [&] {
         fs::rename(package / "Html" / "Images", root / "images-aside");
         // The images folder becomes a link to a copy outside the package. The run must refuse it
         // as lying outside before any copy.
         fs::create_directory_symlink(outside / "Images", package / "Html" / "Images");
       },
       refused + FromUtf8((package / "Html" / "Images" / "Zoa_FullHeader.jpg").string()) +
           u" lies outside the package Setup"},
      {"link at the staging name", [&] { fs::create_symlink(secret, install / "Html" / ".QttMain.htm.new"); }, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a fresh 2.4.8 installation, package and outside folder (a private file
    // and the package's images, for the row that links the package's folder there).
    fs::remove_all(outside);
    WriteFile(secret, "private");
    // The private file's 0400 mode is checked again after the run.
    fs::permissions(secret, fs::perms::owner_read);  // 0400
    fs::remove_all(install);
    files::CreateInstallationFolders();
    fs::remove_all(package);
    fs::remove_all(root / "images-aside");
    MakePackage(package, PatchFiles());
    // The outside images match the package's, so the linked folder offers the same file names.
    fs::copy(package / "Html" / "Images", outside / "Images");
    fs::remove(root / "tools.log");
    SetInstalledVersion(u"2.4.8");
    WriteFile(page, "old page");
    c.plant();
    const auto installBefore = Snapshot(install);
    const auto packageBefore = Snapshot(package);
    const auto outsideBefore = Snapshot(outside);
    ui->ClearTranscript();

    const PatchOutcome outcome = Run(u"OK");

    // The outside folder and the package keep their bytes and modes in every row, whether it
    // upgrades or is refused.
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    EXPECT_EQ(ReadFile(secret), "private");
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read);
    EXPECT_EQ(Snapshot(package), packageBefore);
    if (c.box.empty()) {
      EXPECT_EQ(outcome, PatchOutcome::Upgraded);
      // symlink_status checks the page itself, so it must be a regular file now, not a link.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(page)));
      EXPECT_EQ(ReadFile(page), "new QttMain.htm");
      // After the run, nothing remains at the staging name, not even the link.
      EXPECT_FALSE(fs::exists(fs::symlink_status(install / "Html" / ".QttMain.htm.new")));
      EXPECT_EQ(InstalledVersion(), u"2.4.9");
    } else {
      EXPECT_EQ(outcome, PatchOutcome::Failed);
      EXPECT_EQ(OnlyErrorBox(), c.box);
      // A refused row changes nothing in the installation, calls no tool and keeps "Version" at
      // 2.4.8.
      EXPECT_EQ(Snapshot(install), installBefore);
      EXPECT_FALSE(fs::exists(root / "tools.log"));
      EXPECT_EQ(InstalledVersion(), u"2.4.8");
    }
  }
}

}  // namespace
}  // namespace pelmar::setup
