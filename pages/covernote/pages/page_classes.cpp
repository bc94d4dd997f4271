/*
 * Implements the load and unload that every tab page shares, and the list that registers the page
 * classes. A tab load does one of two things. It may only open the Cover tab, when the entry state
 * asks for that. Otherwise it makes its tab the current page, records its document as the
 * component's loaded page and restores its fields from the entry state. Unload clears that record
 * only while it still names this page's document. PageClassInfos pairs each entry of kPageClasses
 * with a factory for its own class.
 */
#include "pages/covernote/pages/page_classes.h"

#include <type_traits>

#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/cov_claims.h"
#include "pages/covernote/pages/cov_cover.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/pages/cov_nprem.h"
#include "pages/covernote/pages/cov_oprem.h"
#include "pages/covernote/pages/cov_prem.h"
#include "pages/covernote/pages/cov_risk.h"
#include "pages/covernote/pages/cov_veh.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::covernote {

void CoverNoteTabPage::DHTMLPage_Load() {
  try {
    // This is checked first, so a visit that only sends the user back to the Cover tab changes no
    // shared state and restores nothing.
    if (Component().Entry().ReturnToCoverTab) {
      if (auto window = BaseWindow()) toolkit::modUIFSDK::TabFocus(*window, kTabCover);
      return;
    }
    Component().Entry().CurrentPage = tabId_;
    Component().SetLoadedPage(GetDocument());
    Restore();
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void CoverNoteTabPage::DHTMLPage_Unload() {
  // Another tab may already have loaded and taken the slot. Clearing it without this comparison
  // would drop that page's record.
  if (Component().LoadedPage() == GetDocument()) Component().SetLoadedPage(nullptr);
}

void CoverNoteTabPage::Restore() { modCoverNote::RestorePageState(Component(), tabId_, GetDocument()); }

void ShowHandlerError(const std::exception& error) { toolkit::modStdUI::ShowErrorMessage(CaughtError(error)); }

namespace {

template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  // Each call of the factory makes a new page object; registrations share no instance.
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

std::vector<ClassInfo> PageClassInfos() {
  // The index order must match kPageClasses. A class paired with the wrong index would be
  // registered under another page's identifiers and page file.
  return {PageInfo<COVMain>(kPageClasses[0]),  PageInfo<COVCover>(kPageClasses[1]), PageInfo<COVVeh>(kPageClasses[2]),
          PageInfo<COVClaims>(kPageClasses[3]), PageInfo<COVPrem>(kPageClasses[4]),  PageInfo<COVNPrem>(kPageClasses[5]),
          PageInfo<COVOPrem>(kPageClasses[6]),  PageInfo<COVRisk>(kPageClasses[7])};
}

}  // namespace pelmar::covernote
