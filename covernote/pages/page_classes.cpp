/*
 * Loads and unloads the cover-note tab pages and registers the page classes. On load each tab
 * either only hands focus back to the Cover tab or records itself as the current and loaded page
 * and restores the entry into its document. The vehicle, claims and both premium tabs first build
 * a fresh grid and store it in the entry state, then fall through to the common restore.
 * PageClassInfos pairs the eight page classes with the entries of kPageClasses by position.
 */
#include "covernote/pages/page_classes.h"

#include <type_traits>

#include "covernote/mod_cover_note.h"
#include "covernote/pages/cov_cover.h"
#include "covernote/pages/cov_main.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::covernote {

// Any ComError raised by the focus change, the page bookkeeping or the restore is shown to the
// user and does not leave the load.
void CoverNoteTabPage::DHTMLPage_Load() {
  try {
    // While ReturnToCoverTab is set, a tab load only moves focus to the Cover tab: CurrentPage,
    // the loaded page and the entry restore are all left as they were. With no base window nothing
    // happens at all.
    if (Component().Entry().ReturnToCoverTab) {
      if (auto window = BaseWindow()) toolkit::modUIFSDK::TabFocus(*window, kTabCover);
      return;
    }
    Component().Entry().CurrentPage = tabId_;
    // Registering this document lets DHTMLPage_Unload tell later whether it is still the loaded
    // page.
    Component().SetLoadedPage(GetDocument());
    Restore();
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
  }
}

void CoverNoteTabPage::DHTMLPage_Unload() {
  // The loaded page is cleared only when it is still this document, so a tab that loaded after
  // this one keeps its registration.
  if (Component().LoadedPage() == GetDocument()) Component().SetLoadedPage(nullptr);
}

void CoverNoteTabPage::Restore() { modCoverNote::RestorePageState(Component(), tabId_, GetDocument()); }

namespace {

namespace grids = toolkit::grids;

// The grid of a tab page is made at each load, in the page's own containers, before the page
// restores the entry into it; the entry state keeps it while the page is shown.
template <class Grid>
std::shared_ptr<Grid> BuildTabGrid(CoverNoteComponent& cx, const dom::DocumentPtr& page, grids::GridKind kind) {
  // The header is built before the body, and both are wired to the page's "esExecuteCommand"
  // element.
  auto grid = std::make_shared<Grid>(cx);
  auto command = page->GetElementById(u"esExecuteCommand");
  auto e = cx.Elements(kind);
  grid->BuildHeader(command, e.headerContainer);
  // Only the extended-cover grid's BuildUI takes the entry's ExtCoverTable. The compile-time
  // branch keeps the other grids from needing that overload.
  if constexpr (std::is_same_v<Grid, grids::ExtCover>) grid->BuildUI(command, e.bodyContainer, cx.Entry().ExtCoverTable);
  else grid->BuildUI(command, e.bodyContainer);
  return grid;
}

}  // namespace

void COVVeh::Restore() {
  // Each load replaces the entry's DriverGrid with a new grid before the shared restore runs.
  Component().Entry().DriverGrid = BuildTabGrid<grids::Driver>(Component(), GetDocument(), grids::GridKind::Driver);
  CoverNoteTabPage::Restore();
}
void COVClaims::Restore() {
  Component().Entry().ClaimGrid = BuildTabGrid<grids::Claim>(Component(), GetDocument(), grids::GridKind::Claim);
  CoverNoteTabPage::Restore();
}
void COVPrem::Restore() {
  Component().Entry().PremiumPageLoaded = true;  // the tariff premium page was shown since the reset
  Component().Entry().ExtCoverGrid = BuildTabGrid<grids::ExtCover>(Component(), GetDocument(), grids::GridKind::ExtCover);
  CoverNoteTabPage::Restore();
}
// This tab shares ExtCoverGrid with COVPrem but does not set PremiumPageLoaded, so showing only
// the rated page leaves that flag as it was.
void COVNPrem::Restore() {
  Component().Entry().ExtCoverGrid = BuildTabGrid<grids::ExtCover>(Component(), GetDocument(), grids::GridKind::ExtCover);
  CoverNoteTabPage::Restore();
}

namespace {

template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  // The clsid is dereferenced unchecked, so every kPageClasses entry used here must carry one. The
  // description simply repeats the progId.
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  // The factory makes a new page object on every call, not a shared instance.
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

std::vector<ClassInfo> PageClassInfos() {
  // Index and class must match: reordering kPageClasses without this list would register one page
  // class under another's clsid and progId.
  return {PageInfo<COVMain>(kPageClasses[0]),  PageInfo<COVCover>(kPageClasses[1]), PageInfo<COVVeh>(kPageClasses[2]),
          PageInfo<COVClaims>(kPageClasses[3]), PageInfo<COVPrem>(kPageClasses[4]),  PageInfo<COVNPrem>(kPageClasses[5]),
          PageInfo<COVOPrem>(kPageClasses[6]),  PageInfo<COVRisk>(kPageClasses[7])};
}

}  // namespace pelmar::covernote
