// The drive and folder lists over the machine root, and modal forms driven by the test's actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/ui/file_lists.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"

namespace pelmar::ui {
namespace {

// Creates the local folder for a Windows path, parents included.
void MakeFolder(std::u16string_view windowsPath) {
  std::filesystem::create_directories(files::ToLocalPath(windowsPath));
}

// Gives the runtime error number of a ComError thrown by f, or 0 when f returns; any other
// exception passes through.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ComError& e) {
    return e.Number();
  }
  return 0;
}

TEST(DriveListTest, ListsDriveCAndEachMappedDriveFolder) {
  MakeFolder(u"C:\\Pelmar");
  MakeFolder(u"E:\\");
  MakeFolder(u"D:\\Logs");
  // The expected list shows that these entries under the machine root, which are not drive
  // folders, are not listed as drives.
  std::filesystem::create_directories(files::MachineRoot() / "unc" / "server");
  std::filesystem::create_directories(files::MachineRoot() / "drive_long");
  DriveList drives;
  EXPECT_EQ(drives.Drives(), (std::vector<std::u16string>{u"c:", u"d:", u"e:"}));
  int changes = 0;
  drives.OnChange = [&] { ++changes; };
  // A path and a bare letter both select d:. The second call selects the drive already chosen, so
  // OnChange fires only once.
  drives.SetDrive(u"D:\\Logs");
  drives.SetDrive(u"d");
  EXPECT_EQ(drives.Drive(), u"d:");
  EXPECT_EQ(changes, 1);
}

TEST(FolderListTest, OpensFoldersAsWindowsPathsAndRefusesMissingOnes) {
  MakeFolder(u"C:\\Upload\\daily");
  MakeFolder(u"C:\\Upload\\Archive");
  MakeFolder(u"C:\\Upload\\zeta");
  FolderList folders;
  std::vector<std::u16string> seen;
  folders.OnChange = [&] { seen.push_back(folders.Path()); };
  // The trailing backslash is dropped and the drive letter is uppercased, while the folder keeps
  // the case given.
  folders.SetPath(u"c:\\upload\\");
  EXPECT_EQ(folders.Path(), u"C:\\upload");
  // Folders come sorted without regard to case.
  EXPECT_EQ(folders.Folders(), (std::vector<std::u16string>{u"Archive", u"daily", u"zeta"}));
  folders.Open(u"daily");
  folders.OpenParent();
  folders.OpenParent();
  folders.OpenParent();  // at the top: nothing
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"C:\\upload", u"C:\\upload\\daily", u"C:\\upload", u"C:\\"}));
  struct Case {
    const char16_t* path;
    int error;
  };
  const Case refused[] = {{u"C:\\Nowhere", kErrPathNotFound}, {u"q:", kErrDeviceUnavailable},
                          {u"Q:\\Upload", kErrDeviceUnavailable}, {u"Upload", kErrPathNotFound}, {u"", kErrPathNotFound}};
  for (const auto& c : refused) {
    EXPECT_EQ(ErrorOf([&] { folders.SetPath(c.path); }), c.error) << ToUtf8(c.path);
    EXPECT_EQ(folders.Path(), u"C:\\");
  }
  // Only the name of an existing child folder can be opened.
  for (const char16_t* name : {u"..", u"a\\b", u"", u"Missing"})
    EXPECT_EQ(ErrorOf([&] { folders.Open(name); }), kErrPathNotFound) << ToUtf8(name);
}

class PickerForm : public Form {
 public:
  PickerForm() : Form(u"frmPicker") {}
  bool chosen = false;
  int loads = 0;

 protected:
  void Form_Load() override { ++loads; }
  // The close box hides the form, so it stays loaded between showings.
  void Form_Close() override { Hide(); }
};

TEST(ModalScriptTest, QueuedActionsActOnAModalFormWithoutTimers) {
  ScopedUserInterface scopedUi{std::make_shared<HeadlessUi>()};
  auto host = std::make_shared<HeadlessForms>();
  ScopedFormHost scopedHost{host};
  PickerForm form;
  // These actions run only because the form has no timers that could fall due first.
  host->QueueModalAction([](Form& f) { EXPECT_TRUE(f.Visible()); });
  host->QueueModalAction([](Form& f) {
    static_cast<PickerForm&>(f).chosen = true;
    f.Hide();
  });
  form.ShowModal();
  EXPECT_TRUE(form.chosen);
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Visible());
  // Shown again: still loaded, so no second load; the close box is this form's Hide.
  host->QueueModalAction([](Form& f) { f.CloseBox(); });
  form.ShowModal();
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(form.Loaded());
  // No action left: the wait the headless host cannot end.
  try {
    form.ShowModal();
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_ABORT);
  }
  EXPECT_FALSE(form.Loaded());
}

}  // namespace
}  // namespace pelmar::ui
