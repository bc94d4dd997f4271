/*
 * Backs the drive and folder lists with the machine root. Drives are "c:" plus each drive_X folder
 * found there, and a folder list's Windows path is checked on disk through files::ToLocalPath
 * before it is kept. The setters raise the legacy runtime's error numbers for bad input and call
 * OnChange only when the stored value actually changes.
 */
#include "platform/ui/file_lists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"

namespace pelmar::ui {

namespace {

// These helpers handle ASCII letters only; any other character passes through unchanged.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::u16string LowerText(std::u16string text) {
  for (auto& c : text) c = Lower(c);
  return text;
}

}  // namespace

std::vector<std::u16string> DriveList::Drives() const {
  // "c:" is listed even when its folder is missing.
  std::vector<std::u16string> drives{u"c:"};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(files::MachineRoot(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The name must be exactly seven characters, "drive_" plus one letter, so "drive_D" and
    // "drive_d" both give "d:" and the duplicate is skipped.
    if (name.size() == 7 && name.rfind("drive_", 0) == 0 && IsLetter(static_cast<char16_t>(name[6])) && it->is_directory(ec)) {
      std::u16string drive{Lower(static_cast<char16_t>(name[6])), u':'};
      if (std::find(drives.begin(), drives.end(), drive) == drives.end()) drives.push_back(drive);
    }
  }
  // Sorting after collecting places "c:" in letter order among the rest.
  std::sort(drives.begin(), drives.end());
  return drives;
}

void DriveList::SetDrive(std::u16string_view drive) {
  // Only the first character is used, so "D:\x" chooses "d:".
  if (drive.empty() || !IsLetter(drive.front())) RaiseError(kErrDeviceUnavailable);
  std::u16string chosen{Lower(drive.front()), u':'};
  if (chosen == drive_) return;
  drive_ = chosen;
  if (OnChange) OnChange();
}

void FolderList::SetPath(std::u16string_view windowsPath) {
  std::u16string path(windowsPath);
  if (path.size() < 2 || path[1] != u':' || !IsLetter(path[0])) RaiseError(kErrPathNotFound);
  path[0] = Upper(path[0]);
  // For example, "d:" becomes "D:\", and the first three characters "D:\" name the drive.
  if (path.size() == 2) path += u'\\';
  const std::u16string drive = path.substr(0, 3);
  // The drive is checked first, so a missing drive raises 68 rather than 76.
  if (!IsDirectory(files::ToLocalPath(drive))) RaiseError(kErrDeviceUnavailable);
  if (!IsDirectory(files::ToLocalPath(path))) RaiseError(kErrPathNotFound);
  // The Windows form: the drive's top keeps its "\", any other folder has none at its end.
  while (path.size() > 3 && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
  if (path == path_) return;
  path_ = path;
  if (OnChange) OnChange();
}

std::vector<std::u16string> FolderList::Folders() const {
  std::vector<std::u16string> folders;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(files::ToLocalPath(path_), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) folders.push_back(FromUtf8(it->path().filename().string()));
  }
  std::sort(folders.begin(), folders.end(),
            [](const std::u16string& a, const std::u16string& b) { return LowerText(a) < LowerText(b); });
  return folders;
}

void FolderList::Open(std::u16string_view folder) {
  // Separators and dot names are rejected so that Open only goes down one level.
  if (folder.empty() || folder.find_first_of(u"\\/") != std::u16string_view::npos || folder == u"." || folder == u"..")
    RaiseError(kErrPathNotFound);
  SetPath(path_ + (path_.back() == u'\\' ? u"" : u"\\") + std::u16string(folder));
}

void FolderList::OpenParent() {
  if (path_.size() <= 3) return;
  // For example, "C:\a\b" becomes "C:\a", and "C:\Upload" (last "\" at 2, raised to 3) becomes
  // "C:\".
  SetPath(path_.substr(0, std::max<std::size_t>(path_.find_last_of(u'\\'), 3)));
}

}  // namespace pelmar::ui
