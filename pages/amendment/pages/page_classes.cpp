/*
 * Registers the amendment screen's seven page classes and runs the steps its tab pages share.
 * PageClassInfos pairs each page class with its entry in kPageClasses, frame first. A tab page's
 * Attach binds the handlers its tab takes, chosen by its tab id. Its load names it the page in
 * view and the loaded page in the shared component, builds its grid in the page's containers, then
 * restores the page from the state.
 */
#include "pages/amendment/pages/page_classes.h"

#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/entry/entry_handlers.h"
#include "pages/entry/page_access.h"
#include "pages/amendment/pages/main_page.h"
#include "pages/amendment/pages/tab_pages.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"

namespace pelmar::amendment {

namespace {

// Each registration reuses the prog id as its description and asks for apartment threading; every
// call of create makes a new T.
template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

// The grid of the tab page, built empty in its containers.
void BuildGrid(AmendmentComponent& cx, const BStr& tabId, const dom::DocumentPtr& doc) {
  using namespace covernote;
  // The same command element goes to both the header and the body builder of whichever grid is
  // made.
  dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
  if (tabId == kTabVehicle) {
    cx.DriverGrid_ = std::make_unique<toolkit::grids::Driver>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::Driver);
    cx.DriverGrid_->BuildHeader(command, e.headerContainer);
    cx.DriverGrid_->BuildUI(command, e.bodyContainer);
  } else if (tabId == kTabNCD) {
    cx.ClaimGrid_ = std::make_unique<toolkit::grids::Claim>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::Claim);
    cx.ClaimGrid_->BuildHeader(command, e.headerContainer);
    cx.ClaimGrid_->BuildUI(command, e.bodyContainer);
  } else if (tabId == kTabPremium || tabId == kTabRatedPremium) {
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    auto e = cx.Elements(toolkit::grids::GridKind::ExtCover);
    cx.ExtCoverGrid->BuildHeader(command, e.headerContainer);
    // The body is built against the extended-cover catalogue held in the state.
    cx.ExtCoverGrid->BuildUI(command, e.bodyContainer, cx.State.ExtCoverCatalogue);
  }
}

}  // namespace

dom::Window& AmendmentPage::PageWindow() const {
  auto window = BaseWindow();
  // Error 91 is raised rather than returning a reference to a missing window.
  if (!window) RaiseError(91);
  return *window;
}

void AmendmentTabPage::Attach(const dom::WindowPtr& window) {
  AmendmentPage::Attach(window);
  using namespace covernote;
  namespace page = covernote::page;
  dom::DocumentPtr doc = GetDocument();
  // Each bound handler runs inside a try, so an exception is shown with ShowErrorMessage and does
  // not leave the event.
  auto bind = [doc](const char16_t* name, std::function<void()> handler) {
    doc->Bind(name, [handler = std::move(handler)] {
      try {
        handler();
      } catch (const std::exception& e) {
        toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
      }
    });
  };
  // The Cover and "O" tabs match none of these ids and get no handlers from this method.
  BStr tab = tabId_;
  if (tab == kTabNCD) {
    bind(u"txtExEffDate_onblur", [this] { modCoverNote::LeaveExEffDate(GetDocument()); });
    bind(u"txtExExpDate_onblur", [this] { modCoverNote::LeaveExExpDate(GetDocument()); });
    bind(u"lnkAccAdd_onclick", [this] { modCoverNote::AddEmptyClaimRow(Component()); });
  } else if (tab == kTabVehicle) {
    bind(u"txtYearMade_onkeypress", [this] { modCoverNote::RatedFactorChanged(Component()); });
    bind(u"cmdSelectBody_onclick", [this] {
      modCoverNote::SearchBody(*BaseWindow(), GetDocument(), Component().State.VehicleBodyList);
    });
    bind(u"cmdSelectBody_onmouseover", [this] { page::El(GetDocument(), u"cmdSelectBody")->SetStyle(u"cursor", u"hand"); });
    bind(u"cmdSelectModel_onmouseover",
         [this] { page::El(GetDocument(), u"cmdSelectModel")->SetStyle(u"cursor", u"hand"); });
  } else if (tab == kTabPremium || tab == kTabRatedPremium) {
    bind(u"lnkExtAdd_onclick", [this] { modCoverNote::AddEmptyExtCoverRow(Component().ExtCoverGrid.get()); });
  }
}

// The grid is built before RestorePageState runs; an error in any step is shown and stops the
// steps after it.
void AmendmentTabPage::DHTMLPage_Load() {
  try {
    AmendmentComponent& cx = Component();
    cx.State.CurrentPage = tabId_;
    PageLoaded = true;
    cx.LoadedPage = GetDocument();
    BuildGrid(cx, tabId_, GetDocument());
    modCNAmendAdm::RestorePageState(cx, tabId_, GetDocument());
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void AmendmentTabPage::DHTMLPage_Unload() {
  if (PageLoaded) PageLoaded = false;
}

std::vector<ClassInfo> PageClassInfos() {
  // The class at each index must be the one its kPageClasses entry names.
  return {PageInfo<CNAAMain>(kPageClasses[0]), PageInfo<CNAACov>(kPageClasses[1]),
          PageInfo<CNAAVeh>(kPageClasses[2]),  PageInfo<CNAAClaims>(kPageClasses[3]),
          PageInfo<CNAAPrm>(kPageClasses[4]),  PageInfo<CNAANPrm>(kPageClasses[5]),
          PageInfo<CNAAOPrm>(kPageClasses[6])};
}

}  // namespace pelmar::amendment
