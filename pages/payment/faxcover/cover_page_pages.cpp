/*
 * Implements the automation classes of the cover page: the frame page CoverPageMain, its Printing
 * tab page CoverPagePrinting and clsCoverPage, plus the ClassInfo list that the deliverable
 * registers. Attach binds document event names to member handlers. On Load the frame sets the page
 * up and fills the module session, then inserts the Reset command and the Printing tab and focuses
 * that tab. The tab's four buttons call into modCoverPage; Guarded catches each handler's
 * exceptions and shows them in a message box. A Reset command arriving through the UIF_ID_Msg
 * element goes to RunTabCommand.
 */
#include "pages/payment/faxcover/cover_page_pages.h"

#include "pages/payment/faxcover/cover_page.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/ui/msgbox.h"

namespace pelmar::payment::faxcover {

namespace {
namespace ui_ = toolkit::modUIFSDK;

// Every other run-time error of a handler reaches the user as the number and the description.
template <class F>
void Guarded(F&& f) {
  // Only exceptions derived from std::exception are caught; CaughtError turns each one into the
  // number and description that the box shows.
  try {
    f();
  } catch (const std::exception& e) {
    ShowRunTimeError(CaughtError(e));
  }
}
}  // namespace

// The number is followed directly by the description with no separator, as in "-2147467259The
// system cannot find the file specified."; the box is owned by the active window.
void ShowRunTimeError(const ComError& error) {
  ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), kApplicationTitle,
                 ui::MB_OK);
}

// ---- CoverPageMain

bool CoverPageMain::Supports(const Guid& iid) const { return iid == IID__CoverPageMain || AutomationObject::Supports(iid); }

void CoverPageMain::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  // Only the message element's property change is bound; the command ids chosen on the front end
  // arrive as that element's inner HTML.
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void CoverPageMain::DHTMLPage_Initialize() {
  Guarded([this] {
    // The ids are copied from the class constants at Initialize, before Load uses them to insert
    // the button and the tab.
    commandId_ = BStr(kCommandId);
    tabId_ = BStr(kTabId);
  });
}

void CoverPageMain::DHTMLPage_Load() {
  // loaded_ is set before the setup runs, so Loaded() is true even when the setup throws.
  Guarded([this] {
    loaded_ = true;
    // The session is filled before the tab is inserted, so the tab page's handlers find it filled.
    SetUpPage();
    InsertCommandButtons();
    InsertTabs();
  });
}

void CoverPageMain::DHTMLPage_Unload() {
  Guarded([this] { loaded_ = false; });
}

void CoverPageMain::SetUpPage() {
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
  toolkit::modStdUI::ShowPageTitle(*BaseWindow(), u"Cover Page Printing", BStr());
  modCoverPage::FillSession(CurrentModule().session);
}

void CoverPageMain::InsertCommandButtons() { ui_::InsertCmdButton(*BaseWindow(), commandId_, u"Reset", BStr()); }

void CoverPageMain::InsertTabs() {
  ui_::InsertTabButton(*BaseWindow(), tabId_, u"Printing", u"CoverPagePrinting.htm");
  // Focusing the tab after inserting it makes CoverPagePrinting.htm the current tab page.
  ui_::TabFocus(*BaseWindow(), tabId_);
}

// Errors here go to the toolkit's error display rather than to ShowRunTimeError; a missing message
// element raises error 424 into that same path. Only the Reset command id is acted on, and any
// other text is ignored.
void CoverPageMain::UIF_ID_Msg_onpropertychange() {
  try {
    auto message = GetDocument()->GetElementById(u"UIF_ID_Msg");
    if (!message) RaiseError(424);
    const BStr command = message->InnerHTML();
    if (command == commandId_) {
      auto frame = BaseWindow()->Frame(u"UIF_ID_UserEx");
      // When the user frame is absent, a null document is passed.
      modCoverPage::RunTabCommand(tabId_, frame ? frame->GetDocument() : nullptr);
    }
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// ---- CoverPagePrinting

bool CoverPagePrinting::Supports(const Guid& iid) const {
  return iid == IID__CoverPagePrinting || AutomationObject::Supports(iid);
}

void CoverPagePrinting::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  // The four button ids are bound: the English and Malay prints and the English and Malay terms
  // documents.
  doc->Bind(u"btnPrintE_onclick", [this] { btnPrintE_onclick(); });
  doc->Bind(u"btnPrintM_onclick", [this] { btnPrintM_onclick(); });
  doc->Bind(u"btnPrintTCE_onclick", [this] { btnPrintTCE_onclick(); });
  doc->Bind(u"btnPrintTCM_onclick", [this] { btnPrintTCM_onclick(); });
}

void CoverPagePrinting::btnPrintE_onclick() {
  Guarded([] { modCoverPage::PrintEnglishCoverPage(); });
}

void CoverPagePrinting::btnPrintM_onclick() {
  Guarded([] { modCoverPage::PrintMalayCoverPage(); });
}

void CoverPagePrinting::btnPrintTCE_onclick() {
  // The terms buttons use the names that FillSession stored, so the frame page must have loaded
  // first.
  Guarded([] { modCoverPage::OpenTermsDocument(CurrentModule().session.EnglishDocument); });
}

void CoverPagePrinting::btnPrintTCM_onclick() {
  Guarded([] { modCoverPage::OpenTermsDocument(CurrentModule().session.MalayDocument); });
}

// ---- clsCoverPage

bool clsCoverPage::Supports(const Guid& iid) const { return iid == IID__clsCoverPage || AutomationObject::Supports(iid); }

// The table is built once and exposes one method, PrintCoverPageEng, under dispatch id 0x60030000;
// invoking it runs the empty method and returns an empty Variant.
const MemberTable* clsCoverPage::Members() const {
  static const MemberTable table{MemberTable::Method<clsCoverPage>(u"PrintCoverPageEng", 0x60030000,
                                                                   [](clsCoverPage& c, Arguments&) {
                                                                     c.PrintCoverPageEng();
                                                                     return Variant();
                                                                   })};
  return &table;
}

// clsCoverPage is described by hand, with its programmatic id also used as its description. The
// page classes go through PageClassInfo with identifier strings equal to CLSID_CoverPageMain and
// CLSID_CoverPagePrinting from the header, so the two must change together.
std::vector<ClassInfo> CoverPageClassInfos() {
  ClassInfo cls;
  cls.clsid = CLSID_clsCoverPage;
  cls.progId = u"CavrelUICoverPage.clsCoverPage";
  cls.description = cls.progId;
  cls.interfaces = {IID__clsCoverPage};
  cls.create = [] { return std::make_shared<clsCoverPage>(); };
  ClassInfo main = dom::PageClassInfo<CoverPageMain>(u"{139AF296-81B3-4924-A3A6-014652F8338A}",
                                                     u"CavrelUICoverPage.CoverPageMain");
  main.interfaces = {IID__CoverPageMain};
  ClassInfo printing = dom::PageClassInfo<CoverPagePrinting>(u"{C289AD79-54C0-445A-81AA-6E1EAEF92FBE}",
                                                             u"CavrelUICoverPage.CoverPagePrinting");
  printing.interfaces = {IID__CoverPagePrinting};
  return {cls, printing, main};
}

}  // namespace pelmar::payment::faxcover
