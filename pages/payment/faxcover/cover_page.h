#pragma once
// The fax cover page: the module modCoverPage, its state (CoverPageSession, the two reports and the
// data environment deCoverPage, kept while the component is loaded) and the reports frmCovPgEng
// and frmCovPgBM.
#include <memory>

#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"
#include "platform/report/data_environment.h"
#include "platform/report/report.h"

namespace pelmar::payment::faxcover {

// The application title of the deliverable: the caption of its message boxes.
inline constexpr std::u16string_view kApplicationTitle = u"CavrelUICoverPage";
inline constexpr std::u16string_view kEnglishKind = u"PAI English";
inline constexpr std::u16string_view kMalayKind = u"PAI Malay";
inline constexpr std::u16string_view kDataFileName = u"CoverPage.txt";
inline constexpr std::u16string_view kDefaultEnglishDocument = u"MOTO_TnC_E.pdf";
inline constexpr std::u16string_view kDefaultMalayDocument = u"MOTO_TnC_M.pdf";
// The program the terms documents open with, started by path.
inline constexpr std::u16string_view kExplorerPath = u"C:\\Windows\\explorer.exe";

// Filled when the frame page loads; kept while the component stays loaded.
struct CoverPageSession {
  BStr LoginId;
  BStr AgentCode;
  BStr AgentName;
  BStr DocumentFolder;
  BStr EnglishDocument;
  BStr MalayDocument;
};

enum class CoverPageLanguage { English, Malay };

// frmCovPgEng and frmCovPgBM: the layout of the language over the data environment deCoverPage.
class CoverPageReport {
 public:
  explicit CoverPageReport(CoverPageLanguage language);
  // Turns the reference number into the reference label (given back), fills the two captions,
  // writes the data file whole, opens the data and shows the report modally. Errors reach the
  // caller.
  void PrintCovPg(BStr& reference);
  // Finds the control as the caption setter does and sets the bold state of its font (nothing for
  // a missing name).
  void SetControlBold(BStrView sectionName, BStrView controlName, bool bold);
  report::Report& Report() { return report_; }
  CoverPageLanguage Language() const { return language_; }

 private:
  CoverPageLanguage language_;
  report::Report report_;
};

// The layouts (compiled in), with the insurer's texts.
const report::ReportLayout& CoverPageLayout(CoverPageLanguage language);

// The module state of modCoverPage, one per deliverable and thread.
struct CoverPageModule {
  CoverPageModule() { deCoverPage.Command1 = report::Command(u"cmdCoverPage"); }
  CoverPageSession session;
  // deCoverPage: connCoverPage, cmdCoverPage and its recordset rscmdCoverPage.
  report::DataEnvironment deCoverPage{u"deCoverPage"};
  std::unique_ptr<CoverPageReport> frmCovPgEng;
  std::unique_ptr<CoverPageReport> frmCovPgBM;
};
CoverPageModule& CurrentModule();
void ResetModule();  // tests

namespace modCoverPage {
// Sends the cover-page write of the kind; the reference number is field 0 of the answer. A
// run-time error gives the empty reference number.
BStr WriteCoverPage(BStrView kind);
void PrintEnglishCoverPage();
void PrintMalayCoverPage();
BStr CoverPageHeader();
BStr BuildCoverPageRow(const BStr& referenceLabel);
// Replaces "\Data\CoverPage.txt" under the installation folder with the text (system code page).
void WriteCoverPageFile(const BStr& text);
// The command of the frame page on a tab: for "CPPrint" the Printing tab's reset, which does
// nothing.
void RunTabCommand(BStrView tabId, const dom::DocumentPtr& document);
// The frame load's session values: agent code, agent name (server), login id, document folder, the
// two document names.
void FillSession(CoverPageSession& session);
// Opens a terms document: the program at kExplorerPath with folder + name as its one argument,
// minimised, not waited for.
void OpenTermsDocument(const BStr& documentName);
}  // namespace modCoverPage

}  // namespace pelmar::payment::faxcover
