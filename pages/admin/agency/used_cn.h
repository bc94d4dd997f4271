#pragma once
// rptUsedCN, the "RECORD OF USED COVER NOTES" of one cover-note book: the server's XML answer
// becomes the text table "\Data\UsedCNList.txt" under the installation folder, read through the
// "PelmarText" source (DEUsedCN: Connection1, Command1) and shown as a banded report.
#include <memory>

#include "platform/automation/ustring.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::admin::agency {

inline constexpr char16_t kUsedCNDataFile[] = u"UsedCNList.txt";

// What the answer gives the report: the table text (header line, CR LF, the rows) and the captions.
struct UsedCoverNotesListing {
  BStr table;
  BStr agent;  // lblAgentName: the code, " - " and the name, as they stood at the name; empty without a name
  BStr date;   // lblDate
};

// Reads the answer's root element's children in document order. Raises when the XML does not load.
UsedCoverNotesListing ReadUsedCoverNotes(const BStr& xmlText);

class UsedCNReport {
 public:
  UsedCNReport();
  // Fills the captions, writes the table and shows the report modally. Any error ends the listing
  // without a report and without a message.
  void ShowUsedCNotesList(const BStr& xmlText, const BStr& bookNumber);
  // "Cover Note Number", …, "Duration" joined by TAB.
  static BStr GetHeaderLine();
  static void WriteDataFile(const BStr& text);
  report::Report& Form() { return report_; }

 private:
  report::Report report_;
  std::unique_ptr<report::DataEnvironment> DEUsedCN;  // made on first use and kept
};

}  // namespace pelmar::admin::agency
