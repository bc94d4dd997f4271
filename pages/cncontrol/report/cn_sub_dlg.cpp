/*
 * Turns one answer text into the submission report. The text is split into fields on U+FFFE, and
 * list fields are split into per-row items on U+FFFD. FillSubmissionTable writes the cover-note
 * lists as rows of the work table inside one transaction. PreviewSubmission clears that table and
 * fills it, then sets the header and the footer's payment block by hand. It then reads the rows
 * back through a shaped command grouped by class and vehicle note, shows the report and empties
 * the table. A failure anywhere on that path ends in the single message box of its catch.
 */
#include "pages/cncontrol/report/cn_sub_dlg.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "pages/cncontrol/report/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/db/connection.h"
#include "platform/report/data_environment.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/shape_command.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

namespace {

constexpr char16_t kFS[] = u"\uFFFE";
constexpr char16_t kItems[] = u"\uFFFD";
constexpr char16_t kCrLf[] = u"\r\n";
constexpr char16_t kTitle[] = u"Pelmar - Motor Premium Submission List";

// Parsed once and shared. The payment boxes' fonts and widths come from this layout, so the
// columns wrap here as the report will wrap them.
const report::ReportLayout& SubmissionLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("submission.rpt"), print_resources::InsurerTexts());
  return layout;
}

// A box of the payment block (the report footer's).
const report::ControlLayout& PaymentBox(BStrView name) {
  // Only report-footer controls are searched. A missing name raises 9, which PreviewSubmission
  // turns into its error box.
  for (const auto& section : SubmissionLayout().sections)
    if (section.kind == report::SectionKind::ReportFooter)
      for (const auto& control : section.controls)
        if (control.name == name) return control;
  RaiseError(9);
}

// A list field: its items, an empty field one empty item.
std::vector<BStr> Items(const BStr& field) {
  auto items = SplitText(field, kItems);
  // Keeps every list at least one item long, so a present but empty field still yields one row and
  // modes.front() has an element.
  if (items.empty()) items.emplace_back();
  return items;
}

const BStr& FieldAt(const std::vector<BStr>& fields, std::size_t n) {
  if (n >= fields.size()) RaiseError(9);
  return fields[n];
}

const BStr& ItemAt(const std::vector<BStr>& items, std::size_t n) {
  if (n >= items.size()) RaiseError(9);
  return items[n];
}

// Two decimals, digit grouping, negatives in parentheses.
BStr Amount(const Variant& value) { return vb::FormatNumber(value, 2, -2, -1, -1); }

// An amount for a numeric column: a number ("1,234.50" and "(5)" read as the runtime reads them),
// 0 for an empty text; a text that is no number raises 13.
Variant AmountValue(const BStr& text) {
  // Trims first, so an amount made only of spaces counts as empty: " 1,234.50 " reads 1234.5 and "
  // " reads 0.
  const BStr trimmed = vb::Trim(text);
  if (trimmed.empty()) return Variant(0.0);
  return Variant(vb::CDbl(Variant(trimmed)));
}

struct TranType {
  const char16_t* code;
  const char16_t* text;
};
constexpr TranType kTranTypes[] = {{u"N", u"NB01"}, {u"B", u"NB1NA"}, {u"R", u"R"},    {u"T", u"TR"},
                                   {u"E", u"EXT"},  {u"D", u"END"},   {u"S", u"RTP"},  {u"F", u"TRTP"},
                                   {u"M", u"FRTP"}, {u"I", u"FI"}};

void SetReportCaption(report::Report& report, BStrView section, BStrView control, BStrView value) {
  report::SetControlCaption(report, section, control, value);
}

}  // namespace

BStr TransactionTypeText(const BStr& code) {
  // Matches codes exactly, in table order; a code outside the table gives an empty TRANTYPE.
  for (const auto& t : kTranTypes)
    if (code == t.code) return t.text;
  return u"";
}

CNSubDlg::CNSubDlg() : ui::Form(u"CNSubDlg") {
  Caption = u"Export to file";
  CNSComDlg.DefaultExt = u"txt";
  CNSComDlg.DialogTitle = u"Export to file";
  CNSComDlg.Filter = u"Text(*.txt)";
}

bool CNSubDlg::FillSubmissionTable(db::Connection& connection, const BStr& strData, std::int32_t enmClass) {
  const auto fields = SplitText(strData, kFS);
  // The row count is the item count of field 3; for example, "a", U+FFFD, "b" gives two rows.
  // Every other list is indexed up to that count, so a shorter list raises 9 at its first missing
  // row and the whole write is rolled back.
  const std::size_t rows = Items(FieldAt(fields, 3)).size();
  // Any other class returns before the transaction, so the table PreviewSubmission just cleared
  // stays empty.
  if (enmClass != 0) return true;
  auto list = [&](std::size_t n) { return Items(FieldAt(fields, n)); };
  auto dates = list(3), numbers = list(4), vehicles = list(5), gross = list(6), commission = list(7), nett = list(8);
  auto status = list(15), serviceTax = list(16), stampDuty = list(17), payable = list(24), otc = list(32);
  auto classes = list(33), tranTypes = list(34), gstPremium = list(35), gstCommission = list(36);
  const BStr gstRegNo = FieldAt(fields, 37);
  connection.Execute(u"BEGIN TRANSACTION");
  try {
    for (std::size_t i = 0; i < rows; ++i) {
      // A cancelled row keeps its date, number and vehicle but stores 0 for every amount and
      // "CANCELLED" as status. Other rows store "NA".
      const bool cancelled = ItemAt(status, i) == u"C";
      auto amount = [&](const std::vector<BStr>& items) {
        return cancelled ? Variant(0.0) : AmountValue(ItemAt(items, i));
      };
      const BStr classCode = vb::Trim(ItemAt(classes, i));
      // Classes 01 and 02 go under the private-car heading with no note. Every other class, an
      // empty one included, gets the commercial heading and the note. The shaped command groups
      // rows by both.
      const bool privateCar = classCode == u"01" || classCode == u"02";
      connection.Execute(
          u"INSERT INTO Submission (COVERNOTEDATE, COVERNOTENUMBER, VEHICLENUMBER, TOTALPREMIUM, SERVICETAX, "
          u"STAMPDUTY, COMMISSION, COVERNOTEAMOUNT, STATUS, PAYABLE, OTC, CLASS, COMMVEHNOTES, TRANTYPE, GSTPREMAMT, "
          u"GSTCOMMAMT, GSTREGNO) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {Variant(ItemAt(dates, i)), Variant(ItemAt(numbers, i)), Variant(ItemAt(vehicles, i)), amount(gross),
           amount(serviceTax), amount(stampDuty), amount(commission), amount(nett),
           Variant(BStr(cancelled ? u"CANCELLED" : u"NA")), amount(payable), amount(otc),
           Variant(BStr(privateCar ? u"PRIVATE CAR/MOTORCYCLE:" : u"COMMERCIAL VEHICLE:")),
           Variant(BStr(privateCar ? u"" : kCommercialVehicleNote)), Variant(TransactionTypeText(ItemAt(tranTypes, i))),
           amount(gstPremium), amount(gstCommission), Variant(gstRegNo)});
    }
    connection.Execute(u"COMMIT TRANSACTION");
  } catch (...) {
    // Removes the rows inserted before the failure, then rethrows so the caller's error box still
    // appears.
    connection.Execute(u"ROLLBACK TRANSACTION");
    throw;
  }
  return true;
}

void CNSubDlg::PreviewSubmission(BStr& strSubNum, BStr& strAgentCode, BStr& strData, std::int32_t& enmClass) {
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<report::DataEnvironment> deSubmission;
  std::unique_ptr<report::Report> rptSubmission;
  auto emptyTable = [&] {
    if (connection && connection->State() == db::adStateOpen) {
      connection->Execute(u"DELETE * FROM Submission");
      connection->Close();
    }
  };
  try {
    connection = db::Connection::Create();
    connection->Open(kSubmissionConnection);
    // Starts from an empty table, so only this answer's rows are grouped into the report.
    connection->Execute(u"DELETE * FROM Submission");
    FillSubmissionTable(*connection, strData, enmClass);
    connection->Close();
    connection->Open(kSubmissionConnection);
    const auto fields = SplitText(strData, kFS);
    BStr agentName;
    // This lookup's error number is ignored; the name that comes back is shown upper-cased.
    toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.GetName", strAgentCode, agentName);

    // The payment block: one row per payment in each of its four columns, and as many rows as the
    // longest of its texts wraps to (a long bank's name), the other columns padded with empty lines,
    // so each payment's cheque, date and amount stand on its own bank's first row. Blanks keep the
    // rows of a payment without bank, cheque and date.
    auto modes = Items(FieldAt(fields, 9)), banks = Items(FieldAt(fields, 10)), cheques = Items(FieldAt(fields, 11));
    auto chequeDates = Items(FieldAt(fields, 12)), amounts = Items(FieldAt(fields, 13));
    const char16_t* const columnNames[] = {u"lblBank", u"lblChequeNo", u"lblChequeDate", u"lblChequeAmount"};
    const report::ControlLayout* columns[4];
    for (std::size_t c = 0; c < 4; ++c) columns[c] = &PaymentBox(columnNames[c]);
    std::vector<BStr> lines[4];
    double total = 0;
    for (std::size_t i = 0; i < modes.size(); ++i) {
      const BStr& bank = ItemAt(banks, i);
      const BStr& cheque = ItemAt(cheques, i);
      const BStr& dated = ItemAt(chequeDates, i);
      const bool blank = bank.empty() && cheque.empty() && dated.empty();
      BStr cells[4] = {blank ? BStr(u" ") : bank, blank ? BStr(u" ") : cheque, blank ? BStr(u" ") : dated, BStr()};
      const BStr& amount = ItemAt(amounts, i);
      // An empty amount leaves its cell empty and adds nothing to the total. A text that CDbl
      // cannot read raises and ends in the error box. For example, "100" and "50.5" total 150.5,
      // shown as "150.50".
      if (!amount.empty()) {
        const double value = vb::CDbl(Variant(amount));
        total += value;
        cells[3] = Amount(Variant(value));
      }
      // Worked case: a bank that wraps to 3 lines, with one-line cells beside it, gives rows 3.
      // The cheque, date and amount columns then each get their cell plus 2 empty lines, so the
      // next payment starts level in all four columns.
      std::size_t rows = 1;
      std::size_t taken[4];
      for (std::size_t c = 0; c < 4; ++c) {
        taken[c] = report::WrapLines(columns[c]->font, cells[c], columns[c]->width).size();
        rows = std::max(rows, taken[c]);
      }
      for (std::size_t c = 0; c < 4; ++c) {
        lines[c].push_back(cells[c]);
        lines[c].insert(lines[c].end(), rows - taken[c], BStr());
      }
    }
    // Only the first payment's mode decides the remarks. "W" gives the approval ID, taken from
    // field 18 for class 0 and field 19 otherwise. Any other mode gives field 14's items as lines
    // separated by carriage returns.
    const bool online = modes.front() == u"W";
    const BStr remarks = online ? u"ONLINE PAYMENT\rApproval ID: " + FieldAt(fields, enmClass == 0 ? 18 : 19)
                                : vb::Replace(FieldAt(fields, 14), kItems, u"\r");

    rptSubmission = std::make_unique<report::Report>(SubmissionLayout());
    rptSubmission->Caption = kTitle;
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblAgentCode", vb::UCase(strAgentCode));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblAgentName", vb::UCase(agentName));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblGSTRegNo", FieldAt(fields, 37));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblDate", FieldAt(fields, 1));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblAuthNum", FieldAt(fields, 29));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblAuthBy", FieldAt(fields, 30));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblAuthDate", FieldAt(fields, 31));
    SetReportCaption(*rptSubmission, u"ReportHeader", u"lblSubmissionNo", vb::UCase(strSubNum));
    SetReportCaption(*rptSubmission, u"ReportFooter", u"lblRemarks", remarks);
    for (std::size_t c = 0; c < 4; ++c)
      SetReportCaption(*rptSubmission, u"ReportFooter", columnNames[c], JoinText(lines[c], kCrLf));
    SetReportCaption(*rptSubmission, u"ReportFooter", u"lblTotalPaymentAmt", Amount(Variant(total)));

    deSubmission = std::make_unique<report::DataEnvironment>(u"deSubmission");
    deSubmission->Command1 = report::Command(u"Command1_Grouping");
    auto shaped = db::Connection::Create();
    shaped->Open(kSubmissionShapeConnection);
    // The grouped recordset comes through a separate data-shape connection to the same source,
    // grouping by CLASS then COMMVEHNOTES. The plain connection stays open meanwhile.
    report::OpenShapeCommand(deSubmission->Command1.GetRecordset(), *shaped, kSubmissionGrouping);
    shaped->Close();
    rptSubmission->SetDataSource(deSubmission.get(), u"Command1_Grouping");
    rptSubmission->Refresh();
    rptSubmission->Show();
    // The report and data environment are released before emptyTable deletes the rows and closes
    // the plain connection.
    rptSubmission.reset();
    deSubmission.reset();
    emptyTable();
  } catch (const std::exception& e) {
    const ComError error = CaughtError(e);
    rptSubmission.reset();
    deSubmission.reset();
    // The box shows the error number followed directly by its description.
    ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), u"", ui::MB_OK);
    try {
      // This close has its own trap, so a second failure cannot escape the preview.
      if (connection && connection->State() == db::adStateOpen) connection->Close();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace pelmar::cncontrol
