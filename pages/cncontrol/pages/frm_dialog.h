#pragma once
// frmDialog ("Upload Path"): the small modal window in which the upload page's user picks the
// upload folder from a drive list and a folder list. OK and Cancel (and the close box, which
// counts as Cancel) only hide it, so it keeps its drive, folder and PathSelected between shows.
#include <string>

#include "platform/ui/file_lists.h"
#include "platform/ui/forms.h"

namespace pelmar::cncontrol {

class FrmDialog : public ui::Form {
 public:
  FrmDialog();

  ui::Label& Label1;
  ui::Label& lblPath;
  ui::Label& Label2;
  ui::Label& Label3;
  ui::FolderList dirPathDirectory;
  ui::DriveList drvPathDrive;
  // True after OK, False after Cancel or the close box.
  bool PathSelected = false;

  void btnPathOK_Click();
  void btnPathCancel_Click();

 protected:
  void Form_Load() override;
  void Form_Close() override { btnPathCancel_Click(); }

 private:
  void drvPathDrive_Change();
  void dirPathDirectory_Change();
};

// The caption lblPath shows for a folder: the path whole below 26 characters; else the first part,
// "\..\" and the last two parts; a path with a single "\" whole.
std::u16string ShortenedPath(const std::u16string& path);

// The one dialog of the component on the calling thread, made on first use and kept.
FrmDialog& UploadFolderDialog();

}  // namespace pelmar::cncontrol
