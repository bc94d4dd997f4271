/*
 * Drives the frame page of the criteria screen and registers its four page classes. On load it
 * clears the shared current tab, adds the three tab buttons and the Save button, resets the shared
 * criteria state and focuses the class tab. Commands arrive as the inner HTML of the UIF_ID_Msg
 * element whenever its properties change: Save stores the current tab, and a tab name leaves the
 * current tab unless a tab message is already pending.
 */
#include "pages/admin/criteria/cm_main.h"
#include "pages/admin/criteria/cm_tabs.h"

#include "pages/admin/criteria/criteria_grids.h"
#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/ui/msgbox.h"

namespace pelmar::admin {

namespace sdk = toolkit::modUIFSDK;
namespace stdui = toolkit::modStdUI;
using modCriteriaMtn::kClassTab;
using modCriteriaMtn::kFactorsTab;
using modCriteriaMtn::kScoresTab;

namespace {

constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";

// Raises error 424 when there is no document or no element with that id, so callers always get an
// element.
dom::ElementPtr El(const dom::DocumentPtr& document, BStrView id) {
  auto element = document ? document->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

template <class T>
ClassInfo Info(const Guid& clsid, const char16_t* name) {
  ClassInfo info;
  info.clsid = clsid;
  // Each class gets the prefixed ProgID, which is reused as its description, and a factory that
  // makes a new instance on each call.
  info.progId = BStr(u"PelmarUIAdminServices.") + name;
  info.description = info.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

dom::Window& CriteriaPage::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

void CriteriaPage::NoScroll() const {
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
}

// ---- the frame ----

void CMMain::Attach(const dom::WindowPtr& window) {
  CriteriaPage::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void CMMain::DHTMLPage_Load() {
  try {
    PageLoaded = true;
    auto& state = modCriteriaMtn::State();
    // While the tab id is empty, tab commands are ignored until a tab page loads and sets its own
    // id.
    state.CurrentTabId.clear();
    NoScroll();
    dom::Window& w = PageWindow();
    stdui::ShowPageTitle(w, u"Criteria Maintenance", u"");
    sdk::InsertTabButton(w, kClassTab, u"Class", u"CMClsGrp.htm");
    sdk::InsertTabButton(w, kFactorsTab, u"Factors", u"CMFactor.htm");
    sdk::InsertTabButton(w, kScoresTab, u"Scores", u"CMScores.htm");
    sdk::InsertCmdButton(w, u"cmdSave", u"Save", u"");
    ResetCriteriaState();
    sdk::TabFocus(w, kClassTab);
    // Both grids start on their first row; the class group and factor pages highlight these rows
    // when they load.
    state.SelectedClassGroupRow = 1;
    state.SelectedFactorRow = 1;
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void CMMain::ResetCriteriaState() { modCriteriaMtn::ResetCriteriaState(); }

void CMMain::SaveCurrentTab() {
  dom::Window& w = PageWindow();
  w.SetStatus(u"Saving...");
  // If the save throws, the status stays "Saving..." and the message handler shows the error.
  modCriteriaMtn::SaveTab(modCriteriaMtn::State().CurrentTabId);
  w.SetStatus(u"Done");
}

void CMMain::UIF_ID_Msg_onpropertychange() {
  try {
    const BStr command = El(GetDocument(), u"UIF_ID_Msg")->InnerHTML();
    auto& state = modCriteriaMtn::State();
    if (command == u"cmdSave") {
      SaveCurrentTab();
    } else if (command == kClassTab || command == kFactorsTab || command == kScoresTab) {
      if (state.CurrentTabId.empty()) return;
      // With no pending tab message, the current tab is left through the tab frame's document, or
      // null when the frame is missing; with one pending, the message becomes a refresh request
      // instead.
      if (state.TabMessage.empty()) {
        auto frame = PageWindow().Frame(kTabFrame);
        modCriteriaMtn::LeaveTab(state.CurrentTabId, frame ? frame->GetDocument() : nullptr);
      } else {
        state.TabMessage = u"RefreshTab;StoredData";
      }
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

std::vector<ClassInfo> PageClassInfos() {
  return {Info<CMFactor>(CLSID_CMFactor, u"CMFactor"), Info<CMClsGrp>(CLSID_CMClsGrp, u"CMClsGrp"),
          Info<CMMain>(CLSID_CMMain, u"CMMain"), Info<CMScores>(CLSID_CMScores, u"CMScores")};
}

}  // namespace pelmar::admin
