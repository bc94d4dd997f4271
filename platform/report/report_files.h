#pragma once
// The data files the reports read: "\Data\<name>" under the installation folder (HKLM
// "Software\Torvane\Ulvo\Pelmar" "Installation Path"). Every report form writes its data file here
// before it opens the text source on it.
#include <chrono>
#include <filesystem>

#include "platform/automation/ustring.h"
#include "platform/shell/shell.h"

namespace pelmar::report {

// The Windows path of the installation folder ("Installation Path"), without a final backslash;
// a missing value raises &H80041771 "RegQueryValueEx failed!", as the registry read of the pages does.
BStr InstallationFolder();
// The local path of a data file ("CoverNote.txt") of the folder "\Data" of "Installation Path".
std::filesystem::path ReportDataFile(BStrView name);
// Replaces the data file with the text, as ANSI bytes given (no line-end conversion); a missing
// file (a fresh installation) is created.
void ReplaceReportDataFile(BStrView name, const BStr& text);
// A value as it travels in a data file's row: tab, CR LF, a lone CR and a lone LF each become one
// blank, so a value never splits the row or shifts the columns after it.
BStr OneLineValue(BStrView value);

// What a print that did not reach the printer raises (number 482, the run time's printer error).
inline constexpr char16_t kPrintoutLost[] = u"The printout did not reach the printer.";
[[noreturn]] void RaisePrintoutLost();
// How long a print command (Print.bat, the report print command) is waited for. A printer or share
// that never answers would hold the screen for good: past the limit the command runs on (reaped in
// the background), the print file stays where it is and the user is told the printout could not be
// confirmed (number 482 as well).
inline constexpr std::chrono::minutes kPrintWaitLimit{2};
inline constexpr char16_t kPrintoutUnconfirmed[] =
    u"The printout could not be confirmed: the printer did not answer in time.";
[[noreturn]] void RaisePrintoutUnconfirmed();
// The limit in force: kPrintWaitLimit, unless a test shortened it (ScopedPrintWaitLimit).
std::chrono::milliseconds PrintWaitLimit();
class ScopedPrintWaitLimit {
 public:
  explicit ScopedPrintWaitLimit(std::chrono::milliseconds limit);
  ~ScopedPrintWaitLimit();
  ScopedPrintWaitLimit(const ScopedPrintWaitLimit&) = delete;
  ScopedPrintWaitLimit& operator=(const ScopedPrintWaitLimit&) = delete;

 private:
  long long previous_;
};
// Waits for a started print command within the limit: returns when it ended with 0; raises the
// lost printout when it ended otherwise and the unconfirmed one when the limit passed.
void WaitForPrintCommand(shell::Process& command);
// The printers' spool folder: HKLM "Software\Torvane\Ulvo\Pelmar\Report" "Spool Folder" (a Windows
// path), empty when the machine names none. Both print roads hand their files to commands that
// copy them there.
BStr SpoolFolder();
// Before a printout is handed over: raises the lost printout when the machine names a spool folder
// that is missing, is no folder, or that this process may not write into.
void CheckSpoolFolder();

}  // namespace pelmar::report
