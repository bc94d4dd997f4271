/*
 * Builds and shows the printed cover note. LayoutForRecord picks one of four layouts from the
 * print record. Each layout's text is put together from layout files and parsed once into a static
 * table, and CoverNoteReport keeps the parsed layout it was built with. PrintCoverNoteEx first
 * adjusts the record for unregistered vehicles and sets the header and detail captions from
 * derived texts. It then writes a tab-separated data file, with a header from CoverNoteColumns and
 * one row from GetPrintDetails, opens that file as the report's data source and shows the report.
 */
#include "pages/covernote/print/covernote_report.h"

#include <filesystem>

#include "pages/covernote/print/layout_files.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

// The data file is rewritten on every print and then opened as the report's data source.
constexpr std::u16string_view kDataFile = u"CoverNote.txt";

std::string LayoutText(CoverNoteLayout layout) {
  std::string text = "report " + ToUtf8(LayoutName(layout)) +
                     " caption=\"Cover Note\" paper=A4 orientation=portrait margins=283,283,283,283 font=\"Arial\" "
                     "size=8\n";
  text += LayoutFile("covernote_page.rpt");
  // The Generic layout gets an empty report footer section. Each of the other three layouts adds
  // its privacy file and then the identity footer.
  switch (layout) {
    case CoverNoteLayout::Generic: text += "section Section5 kind=ReportFooter height=0\n"; break;
    case CoverNoteLayout::Company: text += LayoutFile("privacy_company.rpt"); break;
    case CoverNoteLayout::PersonalDeclined: text += LayoutFile("privacy_declined.rpt"); break;
    case CoverNoteLayout::PersonalAgreed: text += LayoutFile("privacy_agreed.rpt"); break;
  }
  if (layout != CoverNoteLayout::Generic) text += LayoutFile("footer_identity.rpt");
  return text;
}

}  // namespace

CoverNoteLayout LayoutForRecord(const CoverNotePrintRecord& record) {
  // An empty print flag gives the generic layout whatever the insured type, and an insured type
  // other than C or P also falls back to it. For example, flag "N" with type "P" gives
  // PersonalDeclined.
  if (record.PrintFlag.empty()) return CoverNoteLayout::Generic;
  if (record.InsuredType == u"C") return CoverNoteLayout::Company;
  if (record.InsuredType == u"P")
    return record.PrintFlag == u"Y" ? CoverNoteLayout::PersonalAgreed : CoverNoteLayout::PersonalDeclined;
  return CoverNoteLayout::Generic;
}

std::u16string_view LayoutName(CoverNoteLayout layout) {
  switch (layout) {
    case CoverNoteLayout::Company: return u"frmCoverNoteCA_x86";
    case CoverNoteLayout::PersonalDeclined: return u"frmCoverNotePD_x86";
    case CoverNoteLayout::PersonalAgreed: return u"frmCoverNotePA";
    case CoverNoteLayout::Generic: break;
  }
  return u"frmCoverNote";
}

const report::ReportLayout& CoverNoteReportLayout(CoverNoteLayout layout) {
  // The table is parsed once, on the first call. It is indexed by the enum's integer value, so its
  // order (Generic, Company, PersonalDeclined, PersonalAgreed) must match those values.
  static const report::ReportLayout layouts[] = {
      report::ParseLayout(LayoutText(CoverNoteLayout::Generic), print_resources::InsurerTexts()),
      report::ParseLayout(LayoutText(CoverNoteLayout::Company), print_resources::InsurerTexts()),
      report::ParseLayout(LayoutText(CoverNoteLayout::PersonalDeclined), print_resources::InsurerTexts()),
      report::ParseLayout(LayoutText(CoverNoteLayout::PersonalAgreed), print_resources::InsurerTexts()),
  };
  return layouts[static_cast<int>(layout)];
}

// These are the header names of the data file. There are 38, in the same order as the 38 values
// GetPrintDetails appends; adding a column means adding a value at the same position.
const std::vector<BStr>& CoverNoteColumns() {
  static const std::vector<BStr> columns = {
      u"COVERNOTENUM", u"HIREPURCHASECOMP", u"POLICYHOLDERNAME", u"REGNO",          u"TRAILERNO",
      u"VEHICLEMAKE",  u"EFFDATE",          u"EFFTIME",          u"EXPIRYDATE",     u"ENGINENO",
      u"CHASISNO",     u"CAPACITY",         u"YEARMADE",         u"LOGBOOKNO",      u"MOTORUSEDESC",
      u"SUMINSURED",   u"EXCESS",           u"TRAILERSUMINSURED", u"IDENTITYCARDNO", u"AGE",
      u"GENDER",       u"PREMIUM",          u"STAMPDUTY",        u"SERVICETAX",     u"EMAIL",
      u"PHONENO",      u"HANDPHONE",        u"TRAILERCHASSISNO", u"NCDPCT",         u"NCDAMOUNT",
      u"LOADPCT",      u"LOADAMOUNT",       u"ALLRIDERPREMIUM",  u"TOTEXTRAPREMIUM", u"OTCAMOUNT",
      u"GSTRATE",      u"GSTAMOUNT",        u"ScopeOfCover"};
  return columns;
}

CoverNoteReport::CoverNoteReport(CoverNoteLayout layout) : report_(CoverNoteReportLayout(layout)) {}

// Joins the names with tabs, with no tab after the last name.
BStr CoverNoteReport::GetDataFileHeader() {
  BStr header;
  for (const BStr& column : CoverNoteColumns()) {
    if (!header.empty()) header += u"\t";
    header += column;
  }
  return header;
}

BStr CoverNoteReport::GetPrintDetails(PrintModule& module) {
  const CoverNotePrintRecord& r = module.record;
  BStr row;
  // A tab follows every value, so the row ends with a tab where the header does not.
  auto add = [&](const BStr& value) { row += value + u"\t"; };
  // A ComError partway through shows its description and returns the row built so far, so the file
  // can hold fewer values than the header names.
  try {
    // Hyphens are removed, so "CN-12-345" becomes "CN12345". The report header caption uses the
    // same form.
    add(vb::Replace(r.CoverNoteNo, u"-", u""));
    add(r.HPOwner);
    // Double quotes in the name are doubled. In the class use description below, they are replaced
    // by apostrophes.
    add(vb::Replace(r.InsuredName, u"\"", u"\"\""));
    add(r.VehicleNo);
    add(r.TrailerNo);
    add(r.MakeModel);
    add(r.EffectiveDate);
    add(r.EffectiveTime);
    add(r.ExpiryDate);
    add(r.EngineNo);
    add(r.ChassisNo);
    add(r.Capacity + u" " + modPrintCN::DescriptionInList(modPrintCN::BrowseUnitsOfMeasure(), r.UOMCode));
    add(r.YearMade);
    add(r.LogbookNo);
    add(vb::Replace(modPrintCN::DescriptionInList(toolkit::modPrintCN::BrowseClassUses(Variant(r.ClassCode)),
                                              r.ClassUseCode),
                u"\"", u"'"));
    add(r.SumInsured);
    add(r.Excess);
    add(r.TrailerSumInsured);
    // A company insured shows its business registration number. Anyone else shows the new and old
    // IC joined by "/ ".
    add(r.InsuredType == u"C" ? r.BusinessRegNo : r.NewIC + u"/ " + r.OldIC);
    add(modPrintCN::AgeText(r.DateOfBirth));
    add(modPrintCN::GenderText(r.Gender));
    add(r.Premium);
    add(r.StampDuty);
    add(r.ServiceTax);
    add(r.Email);
    add(r.PhoneNo);
    add(r.HandPhone);
    add(r.TrailerChassisNo);
    add(r.NCDPct + u"%");
    add(r.NCDAmount);
    add(r.LoadPct + u"%");
    add(r.LoadAmount);
    add(r.ExtraLoading);
    add(r.TotalExtraPremium);
    add(r.OTCAmount);
    add(r.GSTRate);
    add(r.GSTAmount);
    add(r.ScopeDescription);
  } catch (const ComError& e) {
    ui::MessageBox(ui::GetActiveWindow(), e.Description(), u"", ui::MB_OK);
  }
  return row;
}

void CoverNoteReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text); }

void CoverNoteReport::PrintCoverNoteEx(PrintModule& module) {
  CoverNotePrintRecord& r = module.record;
  try {
    const BStr unregistered = toolkit::modStdFunc::GetSysParameter(module.toolkit, 1031);
    // The vehicle and trailer numbers are both compared with the same parameter value. A match on
    // either one clears the dates, time and vehicle number, but the trailer number is cleared only
    // when the trailer matched.
    const bool vehicleUnregistered = unregistered == r.VehicleNo, trailerUnregistered = unregistered == r.TrailerNo;
    if (vehicleUnregistered || trailerUnregistered) {
      r.EffectiveDate.clear();
      r.EffectiveTime.clear();
      r.ExpiryDate.clear();
      r.VehicleNo.clear();
      if (trailerUnregistered) r.TrailerNo.clear();
    }
    const BStr crlf = u"\r\n";
    const BStr address = r.Address + crlf + r.Postal;

    BStr drivers;
    if (!r.NamedDrivers.empty()) {
      const auto lines = Split(r.NamedDrivers, crlf);
      // Drivers are numbered from 1, so lines "A" and "B" give "1. A\r\n2. B\r\n".
      for (size_t i = 0; i < lines.size(); ++i) drivers += ToText(static_cast<long long>(i + 1)) + u". " + lines[i] + crlf;
    }

    const BStr coverList = modPrintCN::FindExtendedCoverDetails(r.ClassCode, r.ScopeCode);
    BStr extensions;
    for (size_t i = 0; i < r.ExtCoverCodes.size(); ++i) {
      const BStr& code = r.ExtCoverCodes[i];
      if (code.empty()) continue;
      extensions += modPrintCN::DescriptionInList(coverList, code);
      // The amounts list may be shorter than the codes list, and a missing amount is taken as
      // empty. An amount of zero adds no " - RM" suffix.
      const BStr amount = i < r.ExtCoverAmounts.size() ? r.ExtCoverAmounts[i] : BStr();
      const double value = vb::CDbl(Variant(amount));
      if (value != 0) extensions += u" - RM " + vb::FormatNumber(Variant(value), 2);
      extensions += crlf;
    }
    // When no cover line was produced, the caption shows only " - RM 0.00".
    if (vb::Trim(extensions).empty()) extensions = u" - RM " + vb::FormatNumber(Variant(0.0), 2);

    BStr branchAddress, telephone, facsimile;
    const BStr branch = modPrintCN::ReadBranchFromAgent(r.AgentCode);
    if (!branch.empty()) {
      // The branch record gives the address in field 2 (line breaks flattened to spaces), the
      // telephone in field 4 and the facsimile in field 5. Missing fields read as empty, and an
      // empty telephone or facsimile falls back to the insurer's general number.
      const auto fields = Split(branch, FieldSeparator());
      auto field = [&](size_t n) { return n < fields.size() ? fields[n] : BStr(); };
      branchAddress = vb::Replace(field(2), crlf, u" ");
      telephone = field(4);
      facsimile = field(5);
    }
    const BStr contact =
        u"TELEPHONE : " +
        (vb::Trim(telephone).empty() ? print_resources::InsurerText(u"GeneralTelephone") : telephone) +
        u" FACSIMILE : " +
        (vb::Trim(facsimile).empty() ? print_resources::InsurerText(u"GeneralFacsimile") : facsimile);

    // This is the key for the status lookup: "TBA" is sent as "NA", and "-" becomes the trailer
    // number when there is one.
    BStr vehicle = r.VehicleNo;
    if (r.VehicleNo == u"TBA") vehicle = u"NA";
    else if (r.VehicleNo == u"-" && !r.TrailerNo.empty()) vehicle = r.TrailerNo;
    BStr jpj = modPrintCN::GetECNoteStatusQuiet(r.CoverNoteNo, vehicle);
    // Only 01, 02 and 99 are turned into words; any other reply is printed as returned.
    if (jpj == u"01") jpj = u"ACCEPTED BY JPJ";
    else if (jpj == u"02") jpj = u"REJECTED BY JPJ";
    else if (jpj == u"99") jpj = u"PENDING JPJ REPLY";

    auto caption = [&](BStrView section, BStrView control, const BStr& text) {
      report::SetControlCaption(report_, section, control, text);
    };
    caption(u"secRptHeader", u"lblCoverNoteNo", vb::Replace(r.CoverNoteNo, u"-", u""));
    // With no branch address, the layout's own company address caption is left as it is.
    if (!vb::Trim(branchAddress).empty()) caption(u"secRptHeader", u"lblCompanyAdd", branchAddress);
    caption(u"secRptHeader", u"lblContact", contact);
    caption(u"secDetails", u"lblAddress", address);
    caption(u"secDetails", u"lblOtherExtensions", extensions);
    caption(u"secDetails", u"lblNamedDriver", drivers);
    caption(u"secDetails", u"lblJPJStatus", jpj);
    caption(u"secDetails", u"lblIssueDate", r.IssueDate);
    caption(u"secDetails", u"lblAgencyCode", r.AgentCode);
    caption(u"secDetails", u"lblAgencyName", r.AgentName);
    caption(u"secDetails", u"lblAgencyPhone", modPrintCN::GetAgentTelephone(r.AgentCode));
    caption(u"secDetails", u"lblAllRider", u"Extra Loading");

    // The data file must be written before it is opened, and the data source set before Refresh
    // and Show, or the report would show stale data.
    WriteDataFile(GetDataFileHeader() + crlf + GetPrintDetails(module));
    report::OpenReportData(module.deCoverNote, kDataFile);
    report_.SetDataSource(&module.deCoverNote);
    report_.Refresh();
    report_.Show();
  } catch (const ComError& e) {
    // The error number and description are shown, and the report is not shown.
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + u"\r\n" + e.Description(), u"", ui::MB_OK);
  }
}

}  // namespace pelmar::covernote
