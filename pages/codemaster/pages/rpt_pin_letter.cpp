// The agent PIN letter.
#include "pages/codemaster/pages/rpt_pin_letter.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "pages/codemaster/layout_files.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/report/report_files.h"

namespace pelmar::codemaster {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// A value as one column of one row: TAB, CR and LF become blanks.
BStr ColumnValue(BStr value) {
  // The value is taken by copy, so the caller's text is unchanged.
  for (char16_t& c : value)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return value;
}

// The letter holds a reference to dePINLetter, and members are destroyed in reverse order, so the
// data environment outlives the report.
struct PinLetterObjects {
  std::unique_ptr<report::DataEnvironment> dePINLetter;
  std::unique_ptr<rptPINLetter> letter;
};

// Each thread gets its own data environment and letter.
PinLetterObjects& Objects() { return ThreadState<PinLetterObjects>::Current(); }

void RemoveDataFile() {
  // The error_code overload keeps a missing file or a failed remove from throwing, which matters
  // when this runs inside the catch below.
  std::error_code ec;
  std::filesystem::remove(report::ReportDataFile(kPinLetterDataFile), ec);
}

}  // namespace

const report::ReportLayout& PinLetterLayout() {
  // Parsed once, at the first call, with the insurer texts filled in.
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("pin_letter.rpt"), print_resources::InsurerTexts());
  return layout;
}

rptPINLetter::rptPINLetter(report::DataEnvironment& dePINLetter) : report_(PinLetterLayout()), dePINLetter_(dePINLetter) {
  // The captions are set once per report object, so the insurer texts are read only when the
  // letter is first made on a thread.
  report::SetControlCaption(report_, u"secContent", u"lblRegStep1",
                            u"Go to " + print_resources::InsurerText(u"PinLetterWebSite") +
                                u" and click on the 'Tamborn' icon.");
  report::SetControlCaption(
      report_, u"secContent", u"lblParagraph4",
      u"If you have any problems, you may want to check the onscreen 'Help'. Alternatively please call our Helpdesk "
      u"on " +
          print_resources::InsurerText(u"PinLetterHelpdesk") +
          u", who will ask you to provide your Agent Code for identification purposes.");
}

BStr rptPINLetter::DataFileText(const BStr& letterRecord) {
  std::vector<BStr> fields = Split(letterRecord, FieldSeparator());
  // Padding to four fields makes fields[3] safe: a record holding only a date and an agent gets an
  // empty PIN and an empty address.
  fields.resize(std::max<std::size_t>(fields.size(), 4));
  // Seven columns, an eighth and further line joined into the seventh (one blank between them), as
  // the boxes join the lines beyond their last.
  std::vector<BStr> address = Split(fields[3], u"\r\n");
  // With nine lines, lines one to six stay, and lines seven to nine are joined into a single
  // seventh line.
  if (address.size() > 7) {
    std::vector<BStr> beyond(address.begin() + 6, address.end());
    address.resize(6);
    address.push_back(toolkit::AddressInLines(JoinText(beyond, u"\r\n"), 1).front());
  }
  // A shorter address is padded with empty parts, so the data line always has seven address
  // columns.
  address.resize(7);
  BStr line;
  // Date, agent and PIN each end with a TAB, so the first address part follows directly.
  for (std::size_t i = 0; i < 3; ++i) line += ColumnValue(fields[i]) + u"\t";
  for (std::size_t i = 0; i < address.size(); ++i) line += (i ? u"\t" : u"") + ColumnValue(address[i]);
  // Fields beyond the fourth travel as further columns, as the record gives them.
  for (std::size_t i = 4; i < fields.size(); ++i) line += u"\t" + ColumnValue(fields[i]);
  // The header names ten columns; any extra fields appended above add data columns with no header
  // name.
  return u"Date\tAgent\tAgentPIN\tAddress1\tAddress2\tAddress3\tAddress4\tAddress5\tAddress6\tAddress7\r\n" + line;
}

void rptPINLetter::GenerateLetter(const BStr& letterRecord) {
  std::vector<BStr> fields = Split(letterRecord, FieldSeparator());
  // The PIN is read apart from the data file; a record with fewer than three fields gives an empty
  // PIN.
  const BStr pin = fields.size() > 2 ? ColumnValue(fields[2]) : BStr();
  try {
    // The file must be written before OpenReportData reads it.
    report::ReplaceReportDataFile(kPinLetterDataFile, DataFileText(letterRecord));
    report::SetControlCaption(report_, u"secContent", u"fldAgentPIN", pin);
    report::OpenReportData(dePINLetter_, kPinLetterDataFile);
    report_.SetDataSource(&dePINLetter_, u"cmdPINLetter");
    report_.Refresh();
    report_.PrintReport();
  } catch (...) {
    // The data file is removed on any failure and the original error is rethrown to the caller.
    RemoveDataFile();
    throw;
  }
  // The PIN stays on disk no longer than the print needs it.
  RemoveDataFile();
}

report::DataEnvironment& PinLetterData() {
  PinLetterObjects& o = Objects();
  // Made at the first call on a thread; its command is named cmdPINLetter, the name GenerateLetter
  // binds the report to.
  if (!o.dePINLetter) {
    o.dePINLetter = std::make_unique<report::DataEnvironment>(u"dePINLetter");
    o.dePINLetter->Command1 = report::Command(u"cmdPINLetter");
  }
  return *o.dePINLetter;
}

rptPINLetter& PinLetterReport() {
  PinLetterObjects& o = Objects();
  // The letter is built on this thread's data environment, so the two objects always belong to the
  // same thread.
  if (!o.letter) o.letter = std::make_unique<rptPINLetter>(PinLetterData());
  return *o.letter;
}

}  // namespace pelmar::codemaster
