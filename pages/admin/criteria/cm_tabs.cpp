/*
 * Implements the three tab pages of the criteria screen. Each load first asks SendBack whether to
 * return to another tab. If not, it marks the page loaded, records itself as the current tab and
 * builds its grid header and body in the shared state. It then loads the tab's data and, for class
 * groups and factors, highlights the stored row. Unloading drops the grid. The Scores tab button
 * is hidden with the class tab and shown with the factors tab.
 */
#include "pages/admin/criteria/cm_tabs.h"

#include "pages/admin/criteria/criteria_grids.h"
#include "pages/admin/criteria/mod_criteria_mtn.h"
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

dom::ElementPtr El(const dom::DocumentPtr& document, BStrView id) {
  auto element = document ? document->GetElementById(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// Two items joined by ";".
std::pair<BStr, BStr> Items(const BStr& message) {
  // Splits at the first ";" only: "A;B;C" gives "A" and "B;C", and a message with no ";" gives
  // itself and an empty second item.
  auto at = message.find(u';');
  if (at == BStr::npos) return {message, BStr()};
  return {message.substr(0, at), message.substr(at + 1)};
}

}  // namespace

// ---- the tabs ----

bool CriteriaTabPage::SendBack(BStrView ownTabId) {
  auto& state = modCriteriaMtn::State();
  auto [kind, tab] = Items(state.TabMessage);
  // If the class page loads with "ShowTab;X" pending, the message becomes "UpdateTab;No" before X
  // is focused. X's own load then sees no ShowTab and goes on normally.
  if (kind != u"ShowTab" || tab == ownTabId) return false;
  state.TabMessage = u"UpdateTab;No";
  sdk::TabFocus(PageWindow(), tab);
  return true;
}

void CMClsGrp::DHTMLPage_Load() {
  try {
    // Returning here leaves PageLoaded false and the current tab id untouched.
    if (SendBack(kClassTab)) return;
    PageLoaded = true;
    auto& state = modCriteriaMtn::State();
    state.CurrentTabId = kClassTab;
    auto doc = GetDocument();
    // Only this page records the client height; the factor and score grids size their bodies from
    // the value left here.
    if (auto body = doc->Body()) state.PageClientHeight = body->ClientHeight();
    NoScroll();
    state.ClassGroupGrid = std::make_shared<ClassCroup>();
    state.ClassGroupGrid->BuildHeader(El(doc, u"esExecuteCommand"), El(doc, u"divClassGroupHeader"));
    state.ClassGroupGrid->BuildUI(El(doc, u"esExecuteCommand"), El(doc, u"divClassGroup"));
    // The data loads after BuildUI because each grid's Add does nothing until its UI is built.
    modCriteriaMtn::LoadTabData(kClassTab, doc);
    state.ClassGroupGrid->HighliteRow(state.SelectedClassGroupRow);
    sdk::HideTabButton(PageWindow(), kScoresTab);
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void CMClsGrp::DHTMLPage_Unload() {
  PageLoaded = false;
  modCriteriaMtn::State().ClassGroupGrid.reset();
}

void CMFactor::DHTMLPage_Load() {
  try {
    if (SendBack(kFactorsTab)) return;
    PageLoaded = true;
    auto& state = modCriteriaMtn::State();
    state.CurrentTabId = kFactorsTab;
    NoScroll();
    // The lists are built before the grid because filling a row's selects raises an error on an
    // empty list.
    modCriteriaMtn::BuildWeightList();
    modCriteriaMtn::BuildRiskScoreList();
    modCriteriaMtn::BuildActivatedList();
    auto doc = GetDocument();
    state.FactorGrid = std::make_shared<Factors>();
    state.FactorGrid->BuildHeader(El(doc, u"esExecuteCommand"), El(doc, u"divFactorsHeader"));
    state.FactorGrid->BuildUI(El(doc, u"esExecuteCommand"), El(doc, u"divFactors"));
    modCriteriaMtn::LoadTabData(kFactorsTab, doc);
    state.FactorGrid->HighliteRow(state.SelectedFactorRow);
    sdk::ShowTabButton(PageWindow(), kScoresTab);
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void CMFactor::DHTMLPage_Unload() {
  PageLoaded = false;
  modCriteriaMtn::State().FactorGrid.reset();
}

void CMScores::Attach(const dom::WindowPtr& window) {
  CriteriaTabPage::Attach(window);
  GetDocument()->Bind(u"lnkAdd_onclick", [this] { return lnkAdd_onclick(); });
  GetDocument()->Bind(u"lnkDelete_onclick", [this] { return lnkDelete_onclick(); });
}

void CMScores::DHTMLPage_Load() {
  try {
    if (SendBack(kScoresTab)) return;
    PageLoaded = true;
    auto& state = modCriteriaMtn::State();
    auto doc = GetDocument();
    // The link is kept in the state so the score grid can make it visible when a row is
    // highlighted; it stays hidden until then.
    state.ScoresDeleteLink = El(doc, u"lnkDelete");
    state.CurrentTabId = kScoresTab;
    NoScroll();
    El(doc, u"lnkAdd")->SetStyle(u"cursor", u"hand");
    state.ScoresDeleteLink->SetStyle(u"cursor", u"hand");
    state.ScoresDeleteLink->SetStyle(u"visibility", u"hidden");
    modCriteriaMtn::BuildRiskScoreList();
    modCriteriaMtn::BuildOperatorList();
    state.ScoreGrid = std::make_shared<Scores>();
    state.ScoreGrid->BuildHeader(El(doc, u"esExecuteCommand"), El(doc, u"divScoresHeader"));
    state.ScoreGrid->BuildUI(El(doc, u"esExecuteCommand"), El(doc, u"divScores"));
    // No row is highlighted on this tab's load, so the delete link starts hidden.
    modCriteriaMtn::LoadTabData(kScoresTab, doc);
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void CMScores::DHTMLPage_Unload() {
  PageLoaded = false;
  modCriteriaMtn::State().ScoreGrid.reset();
}

bool CMScores::lnkAdd_onclick() {
  auto& state = modCriteriaMtn::State();
  // The change flag is set even when the grid is missing and the error is raised.
  state.ScoresChanged = true;
  if (!state.ScoreGrid) RaiseError(91);
  state.ScoreGrid->Add(u"0", u"0", u"", u"0", u"", u"");
  return false;
}

bool CMScores::lnkDelete_onclick() {
  auto& state = modCriteriaMtn::State();
  // No is the default button, and the link is hidden afterwards whatever the answer.
  const int answer = ui::MessageBox(ui::GetActiveWindow(),
                                    u"This action will remove the highlighted row.\r\nDo you wish to proceed?",
                                    u"Remove row", ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONEXCLAMATION);
  if (answer == ui::IDYES) {
    if (!state.ScoreGrid) RaiseError(91);
    state.ScoreGrid->Delete();
    state.ScoresChanged = true;
  }
  El(GetDocument(), u"lnkDelete")->SetStyle(u"visibility", u"hidden");
  return false;
}

}  // namespace pelmar::admin
