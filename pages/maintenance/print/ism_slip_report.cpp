/*
 * Builds and shows the ISM NCD confirmation slip. The layout is parsed once per process. Each
 * print writes the column header and one tab-ended data row to ISM.txt, opens the data environment
 * on that file, binds the report to it, refreshes it and shows it. The report object is made on
 * first use and kept in the module, so later prints reuse it with the module's current values.
 */
#include "pages/maintenance/print/ism_slip_report.h"

#include "pages/maintenance/print/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"
#include "platform/ui/msgbox.h"

namespace pelmar::maintenance {

namespace {

constexpr std::u16string_view kDataFile = u"ISM.txt";
const BStr kCrLf = u"\r\n";

}  // namespace

// Parsed on the first call and shared by every ISMSlipReport afterwards.
const report::ReportLayout& ISMSlipLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("ism_slip.rpt"), print_resources::InsurerTexts());
  return layout;
}

const std::vector<BStr>& ISMSlipColumns() {
  static const std::vector<BStr> columns = {
      u"COVERNOTENO", u"CONFIRMATIONTYPE", u"NCDCONFIRMATIONAPPCODE", u"POLICYEXPDATE", u"CURNCDPCT",
      u"CURNCDEFFDATE", u"NXTNCDPCT", u"NXTNCDEFFDATE", u"INSURER", u"POLICYNO", u"VEHICLECLASS",
      u"VEHICLEREGNO", u"NEWVEHICLEREGNO", u"IDNO1", u"IDNO2", u"INSUREDNAME"};
  return columns;
}

ISMSlipReport::ISMSlipReport() : report_(ISMSlipLayout()) {}

BStr ISMSlipReport::GetDataFileHeader() {
  BStr header;
  for (const BStr& column : ISMSlipColumns()) {
    // Tabs go only between names, so the header has no trailing tab, unlike the data row.
    if (!header.empty()) header += u"\t";
    header += column;
  }
  return header;
}

BStr ISMSlipReport::GetPrintDetails(const BStr& coverNoteNo, const ISMSlipValues& v) {
  // An empty approval code stays empty and gets no remark.
  const BStr approval =
      v.ApprovalCode.empty() ? BStr() : v.ApprovalCode + u" (*Required for Cancel NCD Confirmation)";
  BStr row;
  // The order here must match ISMSlipColumns so that each value sits under its own column name.
  for (const BStr* value : std::initializer_list<const BStr*>{&coverNoteNo, &v.ConfirmationType, &approval, &v.PolicyExpiryDate, &v.CurrentNCDPct,
                            &v.CurrentNCDEffDate, &v.NextNCDPct, &v.NextNCDEffDate, &v.Insurer, &v.PolicyNo,
                            &v.VehicleClass, &v.VehicleRegNo, &v.NewVehicleRegNo, &v.IDNo1, &v.IDNo2, &v.InsuredName})
    row += OneLineValue(*value) + u"\t";
  return row;
}

void ISMSlipReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text); }

bool ISMSlipReport::PrintISMSlipEx(MaintenancePrintModule& module) {
  try {
    report::SetControlCaption(report_, u"secReportHeader", u"lblCoverNoteNo",
                              vb::Replace(module.coverNoteNo, u"-", u""));
    // An empty status still gets a blank, so the caption's first line is not empty; any other
    // status is starred, e.g. "X" shows as "*X".
    const BStr status = module.ism.StatusText.empty() ? BStr(u" ") : u"*" + module.ism.StatusText;
    report::SetControlCaption(report_, u"secPageHeader", u"lblStatus",
                              status + kCrLf + u"Note: Data from member not updated for more than 5 working days");
    // The file must exist before OpenReportData reads it, and the data source must be set before
    // Refresh.
    WriteDataFile(GetDataFileHeader() + kCrLf + GetPrintDetails(module.coverNoteNo, module.ism));
    report::OpenReportData(module.deISMSlip, kDataFile);
    report_.SetDataSource(&module.deISMSlip);
    report_.Refresh();
    report_.Show();
    return true;
  } catch (const ComError& e) {
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + kCrLf + e.Description(), u"", ui::MB_OK);
    return false;
  }
}

bool PrintISMSlipEx(MaintenancePrintModule& module) {
  // The slip report is made once per module and kept.
  if (!module.ismSlip) module.ismSlip = std::make_unique<ISMSlipReport>();
  return module.ismSlip->PrintISMSlipEx(module);
}

}  // namespace pelmar::maintenance
