/*
 * A small folder-picker form. Changing the drive list points the folder list at that drive, and
 * changing the folder list updates lblPath with a shortened path. OK and Cancel set PathSelected
 * and hide the form without closing it. UploadFolderDialog keeps one instance per thread, so a
 * later show starts from the last drive and folder.
 */
#include "pages/cncontrol/pages/frm_dialog.h"

#include <exception>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/variant.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

FrmDialog::FrmDialog()
    : Form(u"frmDialog"),
      Label1(AddLabel(u"Label1")),
      lblPath(AddLabel(u"lblPath")),
      Label2(AddLabel(u"Label2")),
      Label3(AddLabel(u"Label3")) {
  Caption = u"Upload Path";
  Label1.Caption = u"Path:";
  Label2.Caption = u"Folder";
  Label3.Caption = u"Drive";
  drvPathDrive.OnChange = [this] { drvPathDrive_Change(); };
  dirPathDirectory.OnChange = [this] { dirPathDirectory_Change(); };
}

void FrmDialog::Form_Load() { lblPath.Caption = dirPathDirectory.Path(); }

// If SetPath throws, the form shows the error number and description in a box instead of letting
// the error escape the change event.
void FrmDialog::drvPathDrive_Change() {
  try {
    dirPathDirectory.SetPath(drvPathDrive.Drive());
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + u" : " + error.Description(), u"Path error",
                   ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
}

void FrmDialog::dirPathDirectory_Change() { lblPath.Caption = ShortenedPath(dirPathDirectory.Path()); }

void FrmDialog::btnPathOK_Click() {
  PathSelected = true;
  Hide();
}

void FrmDialog::btnPathCancel_Click() {
  PathSelected = false;
  Hide();
}

// Splits on '\'. For example, "C:\Program Files\Data\Export\Today" is 34 characters with five
// parts, so it becomes "C:\..\Export\Today". With fewer than three parts the path is returned
// whole.
std::u16string ShortenedPath(const std::u16string& path) {
  if (path.size() < 26) return path;
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = path.find(u'\\', start);
    parts.push_back(path.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) break;
    start = at + 1;
  }
  if (parts.size() < 3) return path;
  const std::size_t k = parts.size() - 1;
  return parts[0] + u"\\..\\" + parts[k - 1] + u"\\" + parts[k];
}

namespace {
struct DialogHolder {
  FrmDialog dialog;
};
}  // namespace

// ThreadState keeps one DialogHolder per thread, so every call on the same thread returns the same
// form with its state.
FrmDialog& UploadFolderDialog() { return ThreadState<DialogHolder>::Current().dialog; }

}  // namespace pelmar::cncontrol
