#include "platform/report/report_files.h"

#include <unistd.h>

#include "platform/automation/error.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"

namespace pelmar::report {

BStr InstallationFolder() {
  BStr path;
  // A missing value is the registry read's own failure, as the page code reported it before.
  if (registry::Current().GetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar",
                                    u"Installation Path", &path) != registry::Status::Ok)
    ThrowHr(Hr(0x80041771), u"RegQueryValueEx failed!", u"GetRegString");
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

void RaisePrintoutLost() { ThrowHr(VbErrorHr(482), kPrintoutLost, u"Print"); }

BStr SpoolFolder() {
  BStr folder;
  if (registry::Current().GetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\Report",
                                    u"Spool Folder", &folder) != registry::Status::Ok)
    return BStr();
  return folder;
}

void CheckSpoolFolder() {
  const BStr folder = SpoolFolder();
  if (folder.empty()) return;
  const auto local = files::ToLocalPath(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(local, ec) || ::access(local.c_str(), W_OK | X_OK) != 0) RaisePrintoutLost();
}

BStr OneLineValue(BStrView value) {
  BStr out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;
    out += (c == u'\t' || c == u'\r' || c == u'\n') ? u' ' : c;
  }
  return out;
}

}  // namespace pelmar::report
