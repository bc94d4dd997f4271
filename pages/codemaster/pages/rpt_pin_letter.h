#pragma once
// rptPINLetter: the letter that gives an agent its PIN and tells it how to register. One report
// and one data environment (dePINLetter) per component, made at the first letter and kept. A
// letter writes "\Data\PINLetter.txt", binds the report to it through the text source and prints
// it at once on the default printer; the data file, which holds the PIN, is removed again once the
// print is done or has failed.
//
//   PinLetterRecord: date "dd-MMM-yyyy" U+FFFE agent name U+FFFE PIN U+FFFE address (CR LF lines)
#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::codemaster {

inline constexpr std::u16string_view kPinLetterDataFile = u"PINLetter.txt";

const report::ReportLayout& PinLetterLayout();

class rptPINLetter {
 public:
  explicit rptPINLetter(report::DataEnvironment& dePINLetter);

  // Writes the data file and prints the letter; any failure (registry, file, text source,
  // printer) is raised to the caller, with nothing printed.
  void GenerateLetter(const BStr& letterRecord);

  // The data file's content for a letter record: the header line, CR LF, the data line of ten
  // TAB-separated columns (the address cut or padded to seven parts). A TAB, CR or LF inside a
  // value is written as one blank, so a value never splits a column or a row.
  static BStr DataFileText(const BStr& letterRecord);

  report::Report& Report() { return report_; }

 private:
  report::Report report_;
  report::DataEnvironment& dePINLetter_;
};

// The component's report and data environment, made at first use on the thread.
rptPINLetter& PinLetterReport();
report::DataEnvironment& PinLetterData();

}  // namespace pelmar::codemaster
