#pragma once
// The drive list and the folder list of the windowing system, over the machine root
// (platform/files/machine.h): a form picks a folder with them as the user would on Windows.
//
// Drives: "c:" and each mapped drive folder of the machine root ("drive_d" gives "d:"), in
// letter order. Folders: a Windows path ("C:\", "C:\Upload") mapped with files::ToLocalPath and
// the folders directly below it. Both raise their change event when their value changes.
#include <functional>
#include <string>
#include <vector>

namespace pelmar::ui {

// The legacy runtime's "Device unavailable": a drive whose folder is missing.
inline constexpr int kErrDeviceUnavailable = 68;
// "Path not found": a folder that does not exist.
inline constexpr int kErrPathNotFound = 76;

class DriveList {
 public:
  // The drives of the machine, as the list shows them ("c:", "d:").
  std::vector<std::u16string> Drives() const;
  // The chosen drive ("c:" at the start).
  const std::u16string& Drive() const { return drive_; }
  // Chooses a drive ("d", "D:" or "d:\x" all choose "d:") and raises the change event when the
  // drive differs. Choosing a drive does not check it: its change handler finds out.
  void SetDrive(std::u16string_view drive);
  std::function<void()> OnChange;

 private:
  std::u16string drive_ = u"c:";
};

class FolderList {
 public:
  // The open folder: "X:\" for a drive's top, else without a trailing "\".
  const std::u16string& Path() const { return path_; }
  // Opens a folder: a drive ("d:") opens its top. Raises 68 when the drive's folder is missing,
  // 76 when the folder does not exist; the list keeps its folder then. The change event runs when
  // the path differs.
  void SetPath(std::u16string_view windowsPath);
  // The folders below the open one, in name order (case ignored).
  std::vector<std::u16string> Folders() const;
  // Opens a folder below the open one (a double click on its name).
  void Open(std::u16string_view folder);
  // Opens the folder above (a double click on the open folder's parent); nothing at a drive's top.
  void OpenParent();
  std::function<void()> OnChange;

 private:
  std::u16string path_ = u"C:\\";
};

}  // namespace pelmar::ui
