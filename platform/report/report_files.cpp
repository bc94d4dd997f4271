/*
 * Finds the installation and spool folders in the registry, builds and replaces the report data
 * files under the installation folder's Data folder, and runs the print-command checks. A printout
 * that is lost or unconfirmed raises error 482. The print wait limit sits in one atomic.
 * ScopedPrintWaitLimit swaps a shorter limit into it for as long as the object lives, and
 * PrintWaitLimit reads it each time a print command is waited for.
 */
#include "platform/report/report_files.h"

#include <unistd.h>

#include <atomic>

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
  // Only one trailing backslash is dropped, so "C:\P\" becomes "C:\P". ReportDataFile then joins
  // "\Data\" with a single separator.
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

std::filesystem::path ReportDataFile(BStrView name) {
  return files::ToLocalPath(InstallationFolder() + u"\\Data\\" + BStr(name));
}

void ReplaceReportDataFile(BStrView name, const BStr& text) {
  const auto file = ReportDataFile(name);
  std::error_code ec;
  // The error code swallows a failed removal, so a file that does not exist yet raises nothing and
  // the write below creates it.
  std::filesystem::remove(file, ec);
  files::WriteAnsiBinary(file, text, false);
}

void RaisePrintoutLost() { ThrowHr(VbErrorHr(482), kPrintoutLost, u"Print"); }

void RaisePrintoutUnconfirmed() { ThrowHr(VbErrorHr(482), kPrintoutUnconfirmed, u"Print"); }

namespace {
// A test's shortened limit in milliseconds; 0 for none.
std::atomic<long long> g_shortenedLimit{0};
}  // namespace

std::chrono::milliseconds PrintWaitLimit() {
  // The atomic is read once, so the test and the returned value agree. Zero or a negative count
  // falls back to the two-minute constant.
  const long long shortened = g_shortenedLimit;
  return shortened > 0 ? std::chrono::milliseconds(shortened) : std::chrono::milliseconds(kPrintWaitLimit);
}

ScopedPrintWaitLimit::ScopedPrintWaitLimit(std::chrono::milliseconds limit)
    : previous_(g_shortenedLimit.exchange(limit.count())) {}
ScopedPrintWaitLimit::~ScopedPrintWaitLimit() { g_shortenedLimit = previous_; }

void WaitForPrintCommand(shell::Process& command) {
  // An empty result means the limit passed. Both raise calls never return, so the value is
  // dereferenced only when it is present.
  const std::optional<int> code = command.WaitAtMost(PrintWaitLimit());
  if (!code) RaisePrintoutUnconfirmed();
  if (*code != 0) RaisePrintoutLost();
}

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
  // The process needs write and search permission on the folder for a copy into it to succeed.
  if (!std::filesystem::is_directory(local, ec) || ::access(local.c_str(), W_OK | X_OK) != 0) RaisePrintoutLost();
}

BStr OneLineValue(BStrView value) {
  BStr out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    // A CR LF pair skips its LF and yields one blank, so "a\r\nb" gives "a b". The reversed pair
    // "a\n\rb" gives "a  b" with two blanks.
    if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') ++i;
    out += (c == u'\t' || c == u'\r' || c == u'\n') ? u' ' : c;
  }
  return out;
}

}  // namespace pelmar::report
