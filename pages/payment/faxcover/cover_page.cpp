/*
 * Prints the fax cover page in English or Malay. A print first asks the server for a reference
 * number, prefixes it with the language's label, writes a one-row tab-separated data file, binds
 * the report to that file and shows the report. The module state lives per thread in g_module, and
 * FillSession must fill its session before printing or opening a terms document, because both read
 * it. Each language keeps one report, created on its first print and reused afterwards, and the
 * two layouts are parsed once per process.
 */
#include "pages/payment/faxcover/cover_page.h"

#include "pages/payment/faxcover/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/clock.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::payment::faxcover {

namespace {
// One CoverPageModule per thread; ResetModule discards the current one so that the next access
// starts from a fresh session and no reports.
ThreadState<CoverPageModule> g_module;

BStr ReferencePrefix(CoverPageLanguage language) {
  return language == CoverPageLanguage::English ? u"Reference No. : " : u"No. Rujukan : ";
}

// The server write comes before the report exists, so even the first print of a language uses up a
// reference number; the report is created lazily and then kept in the module for later prints.
void PrintCoverPage(std::unique_ptr<CoverPageReport>& form, CoverPageLanguage language, BStrView kind) {
  BStr reference = modCoverPage::WriteCoverPage(kind);
  if (!form) form = std::make_unique<CoverPageReport>(language);
  form->PrintCovPg(reference);
}
}  // namespace

CoverPageModule& CurrentModule() { return g_module.Current(); }
void ResetModule() { g_module.Reset(); }

// Both layouts are parsed on the first call, whichever language is asked for, and are held for the
// life of the process; function-local static initialisation makes that first parse thread-safe.
const report::ReportLayout& CoverPageLayout(CoverPageLanguage language) {
  static const report::ReportLayout english =
      report::ParseLayout(LayoutFile("cover_page_english.rpt"), print_resources::InsurerTexts());
  static const report::ReportLayout malay =
      report::ParseLayout(LayoutFile("cover_page_malay.rpt"), print_resources::InsurerTexts());
  return language == CoverPageLanguage::English ? english : malay;
}

CoverPageReport::CoverPageReport(CoverPageLanguage language) : language_(language), report_(CoverPageLayout(language)) {}

// The reference comes in as the bare number and leaves as the full label: in English "CP0000001"
// becomes "Reference No. : CP0000001". The same label feeds both the caption and the SERIALNO
// column of the data file.
void CoverPageReport::PrintCovPg(BStr& reference) {
  CoverPageModule& module = CurrentModule();
  reference = ReferencePrefix(language_) + reference;
  report::SetControlCaption(report_, u"Section2", u"lblRefNo", reference);
  // The print-by line is the login id followed by the clock's current time; for example, a time of
  // 15:05:09 prints as "03:05:09 PM". CurrentClock is a clock that a test can set.
  report::SetControlCaption(report_, u"Section1", u"lblPrintByDtTm",
                            module.session.LoginId + u", " +
                                vb::Format(Variant::Date(CurrentClock().Now()), u"dd/MMM/yyyy hh:mm:ss Am/PM"));
  // The file is replaced whole before the data source is opened, so if the opening fails, the file
  // still holds this print's row.
  modCoverPage::WriteCoverPageFile(modCoverPage::CoverPageHeader() + u"\r\n" +
                                   modCoverPage::BuildCoverPageRow(reference));
  report::DataEnvironment& de = module.deCoverPage;
  report::OpenReportData(de, kDataFileName);
  // The report is bound to the command of the data environment, which reads the file just written;
  // Refresh then Show render the new row.
  report_.SetDataSource(&de, de.Command1.Name());
  report_.Refresh();
  report_.Show();
}

// A missing section or control is ignored without raising.
void CoverPageReport::SetControlBold(BStrView sectionName, BStrView controlName, bool bold) {
  auto section = report_.FindSection(sectionName);
  if (!section) return;
  if (auto control = section->FindControl(controlName)) control->SetBold(bold);
}

namespace modCoverPage {

// The request is the login id, agent code, agent name and kind joined by the toolkit's field
// separator. The answer is split on the same separator and only its first field is kept. Any
// exception gives an empty reference, so the print goes on with the bare label.
BStr WriteCoverPage(BStrView kind) {
  try {
    const CoverPageSession& s = CurrentModule().session;
    const BStr F = toolkit::modStdFunc::FieldSeparator();
    BStr answer;
    toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.WriteCoverPage",
                                       s.LoginId + F + s.AgentCode + F + s.AgentName + F + BStr(kind), answer);
    auto fields = toolkit::modStdFunc::Split(answer, F);
    return fields.empty() ? BStr() : fields[0];
  } catch (...) {
    return BStr();
  }
}

void PrintEnglishCoverPage() {
  PrintCoverPage(CurrentModule().frmCovPgEng, CoverPageLanguage::English, kEnglishKind);
}

void PrintMalayCoverPage() { PrintCoverPage(CurrentModule().frmCovPgBM, CoverPageLanguage::Malay, kMalayKind); }

// The header ends with a TAB like every row, so both lines have the same field count.
BStr CoverPageHeader() { return u"AGENTCODE\tAGENTNAME\tLOGINID\tSERIALNO\t"; }

BStr BuildCoverPageRow(const BStr& referenceLabel) {
  const CoverPageSession& s = CurrentModule().session;
  // The agent name and the login id come from outside: a TAB or line break in them becomes one
  // blank, so it neither shifts SERIALNO nor splits the row.
  return s.AgentCode + u"\t" + report::OneLineValue(s.AgentName) + u"\t" + report::OneLineValue(s.LoginId) + u"\t" +
         referenceLabel + u"\t";
}

void WriteCoverPageFile(const BStr& text) { report::ReplaceReportDataFile(kDataFileName, text); }

void RunTabCommand(BStrView tabId, const dom::DocumentPtr&) {
  // The Printing tab ("CPPrint") keeps nothing to reset; other tabs have no command.
  (void)tabId;
}

// The agent code and login id come from the toolkit's cached values and the agent name from a
// server call; the document folder comes from the global dialogs component, and E_NOINTERFACE is
// raised when that component cannot be created.
void FillSession(CoverPageSession& session) {
  session.AgentCode = toolkit::modStdUI::GetCachedAgentCode();
  BStr name;
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.GetName", session.AgentCode, name);
  session.AgentName = name;
  session.LoginId = toolkit::modStdUI::GetCachedUserID();
  {
    auto dialogs = CreateAs<services::_clsGlbDlgs>(services::CLSID_clsGlbDlgs);
    if (!dialogs) ThrowHr(E_NOINTERFACE);
    session.DocumentFolder = dialogs->GetRegUrl();
  }
  toolkit::ToolkitState state;
  // System parameters 1146 and 1147 give the English and Malay terms document names; an empty
  // value falls back to the compiled-in default.
  session.EnglishDocument = toolkit::modStdUI::GetSysParameterValue(state, 1146);
  if (session.EnglishDocument.empty()) session.EnglishDocument = BStr(kDefaultEnglishDocument);
  session.MalayDocument = toolkit::modStdUI::GetSysParameterValue(state, 1147);
  if (session.MalayDocument.empty()) session.MalayDocument = BStr(kDefaultMalayDocument);
}

void OpenTermsDocument(const BStr& documentName) {
  const BStr address = CurrentModule().session.DocumentFolder + documentName;
  const auto program = files::ToLocalPath(kExplorerPath);
  // The started process is detached, so the click returns at once without waiting for the program
  // to finish.
  shell::Start(FromUtf8(program.string()), {address}, shell::WindowStyle::Minimized).Detach();
}

}  // namespace modCoverPage
}  // namespace pelmar::payment::faxcover
