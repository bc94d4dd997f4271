/*
 * Writes the proposal form's data file and shows the report over it. The layout is parsed once and
 * shared by every ProposalFormReport. PrintPFormEx writes the header line and the one data row,
 * both expanded from the same column X-macro so that names and values keep one order. It then
 * opens the data environment on that file, binds the report to it, refreshes it and shows it.
 */
#include "pages/covernote/print/proposal_form_report.h"

#include "pages/covernote/print/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/report/report_files.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

constexpr std::u16string_view kDataFile = u"ProposalForm.txt";

}  // namespace

const report::ReportLayout& ProposalFormLayout() {
  static const report::ReportLayout layout =
      report::ParseLayout(LayoutFile("proposal_form.rpt"), print_resources::InsurerTexts());
  return layout;
}

ProposalFormReport::ProposalFormReport() : report_(ProposalFormLayout()) {}

BStr ProposalFormReport::GetDataFileHeader() {
  BStr header;
// Stringizing gives a narrow literal, and the adjacent u"" makes the joined literal char16_t, so
// "PROPOSERNAME\t" is appended as UTF-16.
#define PELMAR_PROPOSAL_FORM_NAME(name) header += u"" #name u"\t";
  PELMAR_PROPOSAL_FORM_COLUMNS(PELMAR_PROPOSAL_FORM_NAME)
#undef PELMAR_PROPOSAL_FORM_NAME
  return header;
}

BStr ProposalFormReport::GetPrintDetails(const ProposalFormPrintData& d) {
  ProposalFormPrintData row = d;
  // A line break inside a value would split the one data row in two: "Lot 5\r\nShah Alam" becomes
  // "Lot 5 Shah Alam".
  row.ADDRESS = vb::Replace(d.ADDRESS, u"\r\n", u" ");
  row.ADDBENEFIT = vb::Replace(d.ADDBENEFIT, u"\r\n", u" ");
  row.TYPEOFGOODS = vb::Replace(d.TYPEOFGOODS, u"\r\n", u" ");
  row.USEOFVEH = vb::Replace(d.USEOFVEH, u"\"", u"'");
  BStr text;
#define PELMAR_PROPOSAL_FORM_VALUE(name) text += row.name + u"\t";
  PELMAR_PROPOSAL_FORM_COLUMNS(PELMAR_PROPOSAL_FORM_VALUE)
#undef PELMAR_PROPOSAL_FORM_VALUE
  return text;
}

void ProposalFormReport::WriteDataFile(const BStr& text) { report::ReplaceReportDataFile(kDataFile, text + u"\r\n"); }

void ProposalFormReport::PrintPFormEx(const ProposalFormPrintData& data, bool& proposalPrintFailed,
                                      report::DataEnvironment& deProposalForm) {
  // Cleared first, so a print that succeeds after a failed one reports success.
  proposalPrintFailed = false;
  try {
    WriteDataFile(GetDataFileHeader() + u"\r\n" + GetPrintDetails(data));
    report::OpenReportData(deProposalForm, kDataFile);
    report_.SetDataSource(&deProposalForm);
    report_.Refresh();
    report_.Show();
  } catch (const ComError& e) {
    proposalPrintFailed = true;
    ui::MessageBox(ui::GetActiveWindow(), ToText(e.Number()) + u"\r\n" + e.Description(), u"", ui::MB_OK);
  }
}

}  // namespace pelmar::covernote
