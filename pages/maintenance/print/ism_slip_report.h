#pragma once
// frmISMSlip: the ISM NCD confirmation slip of a cover note, a banded report shown in the preview
// (the user prints from it) from "\Data\ISM.txt" (a header line, CR LF, and one data row of 16
// columns each followed by a tab, with no line end after it).
#include <vector>

#include "pages/maintenance/print/print_values.h"
#include "platform/report/report.h"

namespace pelmar::maintenance {

const report::ReportLayout& ISMSlipLayout();
// The 16 column names, in file order.
const std::vector<BStr>& ISMSlipColumns();

class ISMSlipReport {
 public:
  ISMSlipReport();

  // Shows the slip of the module's values and cover-note number: the captions set, the data file
  // written, the data environment opened on it, the report refreshed and shown. An error shows
  // its number, CR LF and description and ends it. True when it ran to its end.
  bool PrintISMSlipEx(MaintenancePrintModule& module);
  // The data row: the cover-note number and the 15 values, each followed by a tab; the approval
  // code with its remark. A tab or line break inside a value travels as one blank.
  static BStr GetPrintDetails(const BStr& coverNoteNo, const ISMSlipValues& values);
  static BStr GetDataFileHeader();
  // Replaces "\Data\ISM.txt" with the text's ANSI bytes, nothing added.
  static void WriteDataFile(const BStr& text);

  report::Report& Report() { return report_; }

 private:
  report::Report report_;
};

// The module's slip report (made at first use, kept) shows the module's values.
bool PrintISMSlipEx(MaintenancePrintModule& module);

}  // namespace pelmar::maintenance
