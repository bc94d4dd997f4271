/*
 * Finds the installation folder from the registry, maps report data files under its Data folder to
 * local paths, and replaces a data file's contents.
 */
#include "pages/covernote/print/report_files.h"

#include "pages/toolkit/registry_access.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::covernote {

BStr InstallationFolder() {
  std::int32_t root = static_cast<std::int32_t>(0x80000002);
  BStr path = toolkit::modRegistryAccess::GetRegString(root, u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path");
  // Only one trailing backslash is dropped, so joining with "\\Data\\" gives no doubled separator.
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

std::filesystem::path ReportDataFile(BStrView name) {
  return files::ToLocalPath(InstallationFolder() + u"\\Data\\" + BStr(name));
}

void ReplaceReportDataFile(BStrView name, const BStr& text) {
  const auto file = ReportDataFile(name);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  files::WriteAnsiBinary(file, text, false);
}

}  // namespace pelmar::covernote
