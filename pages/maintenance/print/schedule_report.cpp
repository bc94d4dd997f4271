/*
 * Prints the policy schedule and certificate of a cover note. PrintPolicyScheduleEx reads two
 * system-parameter lists and two clause texts from the server and builds the named-driver, address
 * and extended-cover texts. It writes the header and the one data row of GetPrintDetails to
 * Schedule.txt, opens the data environment on that file and sets the captions. It then refreshes,
 * prints and shows the report. The data row formats the values as they stand, and the total
 * columns are filled by ComputeScheduleSums. The private-car and motorcycle reports differ by
 * layout and by how the motorcycle all-riders cover is handled; each is made once per module and
 * kept.
 */
#include "pages/maintenance/print/schedule_report.h"

#include "pages/covernote/print/print_cn.h"
#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/maintenance/print/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"
#include "platform/ui/msgbox.h"
#include "platform/xml/dom_document.h"

namespace pelmar::maintenance {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

constexpr std::u16string_view kDataFile = u"Schedule.txt";
constexpr std::u16string_view kSection = u"Section1";
const BStr kCrLf = u"\r\n";

// An amount text in two decimals with the grouping; an empty text is 0.
BStr TwoDecimals(const BStr& amount) {
  // Empty or all-blank text counts as 0 instead of reaching CDbl, e.g. "1234.5" gives "1,234.50"
  // and "" gives "0.00".
  const double value = vb::Trim(amount).empty() ? 0.0 : vb::CDbl(Variant(amount));
  return vb::FormatNumber(Variant(value), 2);
}

// Same rule as TwoDecimals, but it keeps the number for sums and comparisons.
double AmountOf(const BStr& amount) { return vb::Trim(amount).empty() ? 0.0 : vb::CDbl(Variant(amount)); }

bool InList(const std::vector<BStr>& list, const BStr& code) {
  for (const BStr& item : list)
    if (item == code) return true;
  return false;
}

// An index out of range gives "", so the premium and sum-insured lists may be shorter than the
// code list.
BStr Entry(const std::vector<BStr>& list, size_t i) { return i < list.size() ? list[i] : BStr(); }

}  // namespace

// Both outputs are cleared first, so an empty answer leaves them empty rather than holding an
// earlier clause.
void ReadClauseTexts(const BStr& answer, BStr& english, BStr& malay) {
  english.clear();
  malay.clear();
  if (answer.empty()) return;
  xml::DomDocument document;
  document.LoadXml(answer);
  // Only the first ENG and BM elements are used; "^" in the stored text becomes CR LF, so "A^B"
  // prints as two lines.
  english = vb::Replace(document.GetElementsByTagName(u"ENG").Item(0).Text(), u"^", kCrLf);
  malay = vb::Replace(document.GetElementsByTagName(u"BM").Item(0).Text(), u"^", kCrLf);
}

namespace {

BStr ClauseAnswer(const BStr& statement) {
  BStr answer;
  // The call's status is not checked; an empty answer gives empty clause texts.
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", statement, answer);
  return answer;
}

}  // namespace

std::u16string_view ScheduleReportName(ScheduleKind kind) {
  return kind == ScheduleKind::PrivateCar ? u"frmPrintSchedulePCE" : u"frmPrintScheduleMCE";
}

const report::ReportLayout& ScheduleReportLayout(ScheduleKind kind) {
  static const report::ReportLayout layouts[] = {
      report::ParseLayout(LayoutFile("schedule_pc.rpt"), print_resources::InsurerTexts()),
      report::ParseLayout(LayoutFile("schedule_mc.rpt"), print_resources::InsurerTexts()),
  };
  // Any kind other than PrivateCar uses the motorcycle layout; both layouts are parsed once, on
  // the first call.
  return layouts[kind == ScheduleKind::PrivateCar ? 0 : 1];
}

const std::vector<BStr>& ScheduleColumns() {
  // The names come from the same X-macro as the members and the data row, so header and row always
  // have the same columns in the same order.
  static const std::vector<BStr> columns = {
#define PELMAR_SCHEDULE_NAME(column, member) u"" #column,
      PELMAR_SCHEDULE_COLUMNS(PELMAR_SCHEDULE_NAME)
#undef PELMAR_SCHEDULE_NAME
  };
  return columns;
}

void ComputeScheduleSums(SchedulePrintValues& v, ScheduleKind kind) {
  const double basic = AmountOf(v.BasicPremium), load = AmountOf(v.LoadAmt), ncd = AmountOf(v.NCDAmt);
  // Rider amounts count toward the sub-totals only for motorcycles, while TotPremRider below adds
  // them for either kind.
  const double riders = kind == ScheduleKind::Motorcycle ? AmountOf(v.AllRiderAmt) : 0.0;
  double extended = 0;
  // Only entries with a code add their premium; a missing premium counts as 0.
  for (size_t i = 0; i < v.ExtCoverCodes.size(); ++i)
    if (!v.ExtCoverCodes[i].empty()) extended += AmountOf(Entry(v.ExtCoverPremiums, i));
  auto two = [](double value) { return vb::FormatNumber(Variant(value), 2); };
  // Example: basic 500, riders 0, load 50 and NCD 100 give SubTot1 450; extended 20 gives SubTot3
  // 470; tax 28.20 and stamp duty 10 give AmtDue 508.20.
  const double subTot1 = basic + riders + (load - ncd);
  v.TotPremLoad = two(load + (basic + riders));
  v.TotPremRider = two(basic + AmountOf(v.AllRiderAmt));
  v.SubTot1 = two(subTot1);
  v.SubTot2 = two(extended);
  v.SubTot3 = two(extended + subTot1);
  v.AmtDue = two(AmountOf(v.STaxAmt) + (extended + subTot1 + AmountOf(v.StampDuty)));
}

BStr ScheduleNRIC(const BStr& insuredType, const BStr& newIC, const BStr& oldIC, const BStr& businessRegNo) {
  // Insured type "C" prints the business registration number and ignores both IC numbers.
  if (insuredType == u"C") return businessRegNo;
  const BStr newNumber = vb::Replace(newIC, u"-", u"");
  // With both ICs set, the new IC without dashes is joined to the old one, e.g. "800101-14-5555"
  // and "A123" give "800101145555/ A123"; an empty new IC gives "" even when the old IC is set.
  if (!newIC.empty() && !oldIC.empty()) return newNumber + u"/ " + oldIC;
  return newNumber;
}

BStr SelectAuthorisedDriverClause(const BStr& code) {
  // The code goes through SqlLiteral before it is joined into the statement.
  return u"SELECT Content From MotorAuthorisedDriver WHERE MotorAuthorisedDriverCode = " + toolkit::SqlLiteral(code);
}

BStr SelectCertificateClause(const BStr& code) {
  return u"SELECT Content FROM MotorCertificate WHERE MotorCertificateCode = " + toolkit::SqlLiteral(code);
}

ScheduleReport::ScheduleReport(ScheduleKind kind) : kind_(kind), report_(ScheduleReportLayout(kind)) {}

BStr ScheduleReport::GetDataFileHeader() {
  BStr header;
  for (const BStr& column : ScheduleColumns()) {
    if (!header.empty()) header += u"\t";
    header += column;
  }
  return header;
}

BStr ScheduleReport::GetPrintDetails(const SchedulePrintValues& v) const {
  // Works on a copy, so the decorations below never change the module's values and a repeated
  // print does not wrap them twice.
  SchedulePrintValues row = v;
  row.EPolicyNo = vb::Replace(v.EPolicyNo, u"-", u"");
  // A percentage is wrapped for printing, e.g. "10" becomes "(10%)".
  row.LoadPct = u"(" + v.LoadPct + u"%)";
  row.NCDPct = u"(" + v.NCDPct + u"%)";
  row.STaxPct = u"(" + v.STaxPct + u"%)";
  row.CIAmt = u"RM " + v.CIAmt;
  BStr text;
  // A ComError while building stops the row at the failing column, shows its description and
  // returns the partial row.
  try {
#define PELMAR_SCHEDULE_VALUE(column, member) text += OneLineValue(row.member) + u"\t";
    PELMAR_SCHEDULE_COLUMNS(PELMAR_SCHEDULE_VALUE)
#undef PELMAR_SCHEDULE_VALUE
  } catch (const ComError& e) {
    ui::MessageBox(ui::GetActiveWindow(), e.Description(), u"", ui::MB_OK);
  }
  return text;
}

// Unlike the ISM file, the schedule row is ended with CR LF.
void ScheduleReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text + kCrLf); }

bool ScheduleReport::PrintPolicyScheduleEx(MaintenancePrintModule& module) {
  const SchedulePrintValues& v = module.schedule;
  try {
    // Parameters 1091 and 1092 list the extended covers whose sum insured prints as "SI:" or as
    // "Value:"/"Nilai:"; a code found in both lists gets "SI:".
    const std::vector<BStr> siList =
        Split(toolkit::modStdUI::GetSysParameterValue(module.toolkit, 1091), toolkit::modStdFunc::ListSeparator());
    const std::vector<BStr> valueList =
        Split(toolkit::modStdUI::GetSysParameterValue(module.toolkit, 1092), toolkit::modStdFunc::ListSeparator());

    // The report-instance texts: empty at the start of every print.
    BStr namedDriver1, namedDriver2, addressBlock, detailsEnglish, detailsMalay, rmColumn, amountColumn;

    // Drivers alternate between two columns, e.g. three drivers put "1. A" and "3. C" in the first
    // and "2. B" in the second.
    if (!v.NamedDrivers.empty()) {
      const std::vector<BStr> drivers = Split(v.NamedDrivers, kCrLf);
      for (size_t i = 0; i < drivers.size(); ++i) {
        const BStr line = ToText(static_cast<long long>(i + 1)) + u". " + drivers[i] + kCrLf;
        (i % 2 == 0 ? namedDriver1 : namedDriver2) += line;
      }
    }

    addressBlock = v.Address + kCrLf + v.Postal + u" " + v.Town;

    BStr allRidersCode;
    // Only motorcycles skip the all-riders cover, whose code is system parameter 1007.
    if (kind_ == ScheduleKind::Motorcycle) allRidersCode = toolkit::modStdUI::GetSysParameterValue(module.toolkit, 1007);
    const std::vector<BStr> coverRows =
        Split(covernote::modPrintCN::FindExtendedCoverDetails(v.ClassCode, v.CoverCode), RecordSeparator());
    for (size_t i = 0; i < v.ExtCoverCodes.size(); ++i) {
      const BStr& code = v.ExtCoverCodes[i];
      const bool skipped = code.empty() || (kind_ == ScheduleKind::Motorcycle && code == allRidersCode);
      if (skipped) {
        // When the last entry is skipped and no cover has printed yet, a "-" line with RM 0.00
        // fills the columns; an empty code list leaves all four columns empty.
        if (i + 1 == v.ExtCoverCodes.size() && detailsEnglish.empty()) {
          detailsEnglish = u"-";
          detailsMalay = u"-";
          rmColumn = u"RM";
          amountColumn = vb::FormatNumber(Variant(0.0), 2);
        }
        continue;
      }
      BStr english, malay;
      // English comes from field 1 and Malay from field 6 of the first row with a matching code;
      // an unmatched code gets empty names but still its RM line and premium.
      for (const BStr& row : coverRows) {
        const std::vector<BStr> fields = Split(row, FieldSeparator());
        if (!fields.empty() && fields[0] == code) {
          english = Entry(fields, 1);
          malay = Entry(fields, 6);
          break;
        }
      }
      const BStr sumInsured = Entry(v.ExtCoverSumsInsured, i);
      // A sum insured is printed only when it is above zero and the code is in one of the two
      // lists.
      if (AmountOf(sumInsured) > 0) {
        const BStr amount = TwoDecimals(sumInsured);
        if (InList(siList, code)) {
          english += u" (SI:RM" + amount + u")";
          malay += u" (SI:RM" + amount + u")";
        } else if (InList(valueList, code)) {
          english += u" (Value:RM" + amount + u")";
          malay += u" (Nilai:RM" + amount + u")";
        }
      }
      detailsEnglish += english + kCrLf;
      detailsMalay += malay + kCrLf;
      rmColumn += u"RM" + kCrLf;
      // All four columns gain one line per printed cover, so they stay aligned line by line.
      amountColumn += TwoDecimals(Entry(v.ExtCoverPremiums, i)) + kCrLf;
    }

    BStr printNumber = u"1", reprintMark;
    // ScheduleCount counts earlier prints: "" makes this print 1 and "2" makes it 3; REPRINT
    // appears only when the count is above 2, so from the fourth print on.
    if (!v.ScheduleCount.empty()) {
      const std::int32_t count = vb::CLng(Variant(v.ScheduleCount));
      printNumber = ToText(static_cast<long long>(count) + 1);
      if (count > 2) reprintMark = u"REPRINT";
    }

    BStr personEnglish, personMalay, limitEnglish, limitMalay;
    // Each clause comes from its own statement; an empty answer leaves its two texts empty.
    ReadClauseTexts(ClauseAnswer(SelectAuthorisedDriverClause(v.AuthorisedDriverCode)), personEnglish, personMalay);
    ReadClauseTexts(ClauseAnswer(SelectCertificateClause(v.CertificateCode)), limitEnglish, limitMalay);

    // The data file is written and opened before the captions and the refresh, so the report reads
    // this print's row.
    WriteDataFile(GetDataFileHeader() + kCrLf + GetPrintDetails(v));
    report::OpenReportData(module.dePolicySchedule, kDataFile);

    auto caption = [&](BStrView control, const BStr& text) {
      report::SetControlCaption(report_, kSection, control, text);
    };
    caption(u"lblNamedDriver1", namedDriver1);
    caption(u"lblNamedDriver1BM", namedDriver1);
    caption(u"lblNamedDriver2", namedDriver2);
    caption(u"lblNamedDriver2BM", namedDriver2);
    caption(u"lblAddress", addressBlock);
    caption(u"lblAddressBM", addressBlock);
    caption(u"lblAddCoverDetails", detailsEnglish);
    caption(u"lblAddCoverValue", amountColumn);
    caption(u"lblAddCoverValueBM", amountColumn);
    caption(u"lblAddCoverRM", rmColumn);
    caption(u"lblAddCoverRMBM", rmColumn);
    caption(u"lblAddCoverDetailsBM", detailsMalay);
    // One reprint mark goes on all four labels, so it stays blank on all of them before the fourth
    // print.
    for (BStrView label : {u"lblReprint", u"lblReprintBM", u"lblReprintCI", u"lblReprintCIBM"}) caption(label, reprintMark);
    caption(u"lblPersonDesc", personEnglish);
    caption(u"lblLimitDesc", limitEnglish);
    caption(u"lblPersonDescBM", personMalay);
    caption(u"lblLimitDescBM", limitMalay);
    const BStr hirePurchase = u": " + vb::UCase(v.HirePurchase);
    caption(u"lblHirePurchaseEng", hirePurchase);
    caption(u"lblHirePurchaseBM", hirePurchase);
    // All four labels get the same text: the day-month-year and the time, two blanks, then the
    // print number.
    const BStr printed = vb::Format(Variant::Date(vb::Now()), u"dd-mm-yyyy hh:nn:ss") + u"  " + printNumber;
    for (BStrView label : {u"lblPrintDateTime01", u"lblPrintDateTime02", u"lblPrintDateTime03", u"lblPrintDateTime04"})
      caption(label, printed);

    report_.SetDataSource(&module.dePolicySchedule);
    report_.Refresh();
    // The report is both sent to the printer and shown in the preview.
    report_.PrintReport();
    report_.Show();
    return true;
  } catch (const ComError& e) {
    // Any ComError is shown as its number and description and reported as false; captions set
    // before it stay on the kept report until the next print.
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + kCrLf + e.Description(), u"", ui::MB_OK);
    return false;
  }
}

namespace {

ScheduleReport& ReportOf(MaintenancePrintModule& module, ScheduleKind kind) {
  // The private-car and motorcycle reports each have their own slot, made at first use and kept
  // for later prints.
  auto& slot = kind == ScheduleKind::PrivateCar ? module.schedulePC : module.scheduleMC;
  if (!slot) slot = std::make_unique<ScheduleReport>(kind);
  return *slot;
}

}  // namespace

bool PrintPolicySchedulePCEEx(MaintenancePrintModule& module) {
  return ReportOf(module, ScheduleKind::PrivateCar).PrintPolicyScheduleEx(module);
}

bool PrintPolicyScheduleMCEEx(MaintenancePrintModule& module) {
  return ReportOf(module, ScheduleKind::Motorcycle).PrintPolicyScheduleEx(module);
}

MaintenancePrintModule::MaintenancePrintModule(toolkit::ToolkitState& toolkitState) : toolkit(toolkitState) {}
MaintenancePrintModule::~MaintenancePrintModule() = default;

}  // namespace pelmar::maintenance
