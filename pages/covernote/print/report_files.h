#pragma once
// The data files of the cover-note print reports under the installation's "\Data" folder.
#include <filesystem>

#include "platform/automation/ustring.h"

namespace pelmar::covernote {

// The Windows path of the installation folder ("Installation Path"), without a final backslash.
BStr InstallationFolder();
// The local path of a data file ("CoverNote.txt") of the folder "\Data" of "Installation Path".
std::filesystem::path ReportDataFile(BStrView name);
// Replaces the data file with the text, as ANSI bytes given (no line-end conversion); a missing
// file (a fresh installation) is created.
void ReplaceReportDataFile(BStrView name, const BStr& text);

}  // namespace pelmar::covernote
