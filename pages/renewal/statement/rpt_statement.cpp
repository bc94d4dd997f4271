/*
 * Builds the statement report and fills it for one reply. The layout is parsed once and shared by
 * every rptStatement. ShowStatement first zeroes the three outstanding members. It then sets the
 * header captions and reads the reply into data lines and totals. Next it sets the footer captions
 * and writes the data file. Only after that does it open the file through the data environment,
 * bind the report to it, refresh and show it. Any exception on the way becomes a single box
 * instead of a preview.
 */
#include "pages/renewal/statement/rpt_statement.h"

#include "pages/renewal/statement/layout_file.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"
#include "platform/ui/msgbox.h"

namespace pelmar::statement {

namespace {
constexpr std::u16string_view kDataFile = u"Statement.txt";
}

// A function-local static, so the layout file is parsed with the insurer texts on the first call
// only. Every later report is built from that same parsed layout.
const report::ReportLayout& StatementLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(StatementLayoutFile(), print_resources::InsurerTexts());
  return layout;
}

rptStatement::rptStatement(report::DataEnvironment& deStatement)
    : report_(StatementLayout()), deStatement_(deStatement) {}

// Only a file name is passed. ReplaceReportDataFile settles where the file lives, and the data
// environment opens it again by the same name.
void rptStatement::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text); }

void rptStatement::ShowStatement(const BStr& strXMLString, const BStr& strAgentCode, const BStr& strAgentName,
                                 const BStr& DateFrom, const BStr& DateTo) {
  // Zeroing first means a reply that fails to read leaves these members at 0 rather than holding
  // the previous statement's values.
  g_dblTotalOutstandingGross = 0;
  g_dblTotalOutstandingNett = 0;
  g_dblTotalReceiptUnmatched = 0;
  try {
    auto caption = [&](BStrView section, BStrView control, const BStr& text) {
      report::SetControlCaption(report_, section, control, text);
    };
    const BStr date = vb::Format(Variant(toolkit::modStdUI::GetCurrentDateTime()), u"dd-MMM-yyyy");
    const BStr time = vb::Format(Variant(toolkit::modStdUI::GetCurrentDateTime()), u"hh:mm:ss AM/PM");
    caption(u"secRptHeader", u"lblDate", date + u" " + time);
    caption(u"secRptHeader", u"lblAgentName", strAgentName);
    caption(u"secRptHeader", u"lblAgentCode", strAgentCode);
    caption(u"secRptHeader", u"lblStatementDate", DateFrom + u" to " + DateTo);

    StatementTotals totals;
    // ReadStatementReply resets every total to 0 itself, so the default-constructed totals are
    // only a place for it to write.
    const BStr lines = ReadStatementReply(strXMLString, totals);
    g_dblTotalOutstandingGross = totals.outstandingGross;
    g_dblTotalOutstandingNett = totals.outstandingNett;
    g_dblTotalReceiptUnmatched = totals.receiptUnmatched;

    caption(u"secRptFooter", u"lblTotalPayment", FormatStatementAmount(totals.payment));
    caption(u"secRptFooter", u"lblTotalGross", FormatStatementAmount(totals.gross));
    caption(u"secRptFooter", u"lblTotalNett", FormatStatementAmount(totals.nett));
    caption(u"secRptFooter", u"lblTotalOutstandingGross", FormatStatementAmount(g_dblTotalOutstandingGross));
    caption(u"secRptFooter", u"lblTotalOutstandingNett", FormatStatementAmount(g_dblTotalOutstandingNett));
    caption(u"secRptFooter", u"lblTotalReceiptUnmatched", FormatStatementAmount(g_dblTotalReceiptUnmatched));

    // The line end after the header is always written. A reply with no Record therefore gives
    // exactly the header and one CR LF. The file must be complete before OpenReportData reads it
    // back.
    WriteDataFile(GetDataHeader() + u"\r\n" + lines);
    report::OpenReportData(deStatement_, kDataFile);
    report_.SetDataSource(&deStatement_);
    report_.Refresh();
    report_.Show();
  } catch (const std::exception& error) {
    // CaughtError turns the exception into a number and a description. The box then reads, for
    // example, "13 - Type mismatch".
    const ComError e = CaughtError(error);
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + u" - " + e.Description(), kApplicationTitle, ui::MB_OK);
  }
}

}  // namespace pelmar::statement
