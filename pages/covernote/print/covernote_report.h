#pragma once
// The cover-note data report: the banded "E-MOTOR INSURANCE CONFIRMATION" of one cover note, in
// the layout of its insured type and marketing consent, filled from "\Data\CoverNote.txt" (a
// header line and one data row of 38 columns) and shown in the preview.
#include <string_view>

#include "pages/covernote/print/print_record.h"
#include "platform/report/report.h"

namespace pelmar::covernote {

// The four layouts: frmCoverNote (no consent answer), frmCoverNoteCA_x86 (company insured),
// frmCoverNotePD_x86 (personal, marketing declined), frmCoverNotePA (personal, marketing agreed).
enum class CoverNoteLayout { Generic, Company, PersonalDeclined, PersonalAgreed };

// The layout a record prints with: Generic when the print flag is empty; else Company for "C",
// PersonalAgreed for "P" with "Y", PersonalDeclined for "P" otherwise; an insured type that is
// neither prints with the Generic layout.
CoverNoteLayout LayoutForRecord(const CoverNotePrintRecord& record);
std::u16string_view LayoutName(CoverNoteLayout layout);
// The layout as data (read once; the insurer's texts filled in).
const report::ReportLayout& CoverNoteReportLayout(CoverNoteLayout layout);

// The 38 column names, in file order.
const std::vector<BStr>& CoverNoteColumns();

class CoverNoteReport {
 public:
  explicit CoverNoteReport(CoverNoteLayout layout);

  // Prints the cover note of the module's record: blanks an unregistered vehicle's period and
  // number, sets the captions, writes the data file, opens the data environment on it, refreshes
  // the report and shows it. Errors show their number, CR LF and description; nothing is shown then.
  void PrintCoverNoteEx(PrintModule& module);
  // The data row of the record: 38 values, each followed by a tab.
  BStr GetPrintDetails(PrintModule& module);
  // The header line: the 38 names separated by tabs.
  static BStr GetDataFileHeader();
  // Replaces "\Data\CoverNote.txt" of the installation folder with the text (ANSI bytes as given);
  // a missing file is created.
  static void WriteDataFile(const BStr& text);

  report::Report& Report() { return report_; }

 private:
  report::Report report_;
};

}  // namespace pelmar::covernote
