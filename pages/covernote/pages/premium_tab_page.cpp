/*
 * Implements what the tariff and rated premium tabs share, on top of the tab page base. Attach
 * binds the page's event names to the member handlers. BeginLoad starts a visit and returns false
 * when nothing is to be built. When it returns true it has created the extended-cover grid of this
 * visit in the entry state, which BuildExtCoverGrid and the link handlers then use.
 * DHTMLPage_Unload drops that grid again, so the grid exists only while a premium tab is loaded.
 * The sum-insured and NCD checks show their own messages and put the field back.
 */
#include "pages/covernote/pages/premium_tab_page.h"

#include "pages/entry/entry_handlers.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/tab_page_parts.h"
#include "pages/entry/tab_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using page::El;
using page::SetValue;
using page::Value;
namespace ui_ = toolkit::modStdUI;

// A percentage text as a number; nullopt for a text that is no number.
std::optional<double> Percent(const BStr& text) {
  double number = 0;
  // The text is trimmed first, so "  25 " reads as 25. A text that fails to parse gives nullopt
  // rather than 0, so callers can tell no number from zero.
  if (!vb::TryParseNumber(vb::Trim(text), number)) return std::nullopt;
  return number;
}

// Two NCD percentages name one level when they are the same number ("25" and "25.00"); texts that
// are no numbers only when they are the same text.
bool SameNCDPercent(const BStr& a, const BStr& b) {
  auto x = Percent(a), y = Percent(b);
  // Both are rounded to 2 decimals before comparing, so "25" and "25.00" match. A pair such as
  // "25" and "abc" falls back to comparing the texts and differs.
  if (x && y) return vb::Round(*x, 2) == vb::Round(*y, 2);
  return a == b;
}

}  // namespace

dom::Window& PremiumTabPage::PageWindow() const {
  auto window = BaseWindow();
  // Raises error 91 when the page has no window, so callers always get a usable reference.
  if (!window) RaiseError(91);
  return *window;
}

void PremiumTabPage::Display(BStrView id, bool shown) { tabparts::SetStyle(GetDocument(), id, u"display", shown ? u"" : u"none"); }
void PremiumTabPage::Visibility(BStrView id, BStrView value) { tabparts::SetStyle(GetDocument(), id, u"visibility", value); }

void PremiumTabPage::Attach(const dom::WindowPtr& window) {
  CoverNoteTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"lnkExtAdd_onclick", [this] { return lnkExtAdd_onclick(); });
  doc->Bind(u"lnkExtDelete_onclick", [this] { return lnkExtDelete_onclick(); });
  // Enter (key code 13) on a link acts as its click. The handler returns false for every key.
  doc->Bind(u"lnkExtAdd_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkExtAdd_onclick();
    return false;
  });
  doc->Bind(u"lnkExtDelete_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) lnkExtDelete_onclick();
    return false;
  });
  // The id is captured by value on each pass, so each mouseover handler styles its own link.
  for (auto id : {u"lnkExtAdd", u"lnkExtDelete"})
    doc->Bind(id, u"mouseover", [this, id] { tabparts::SetCursorHand(GetDocument(), id); });
  doc->Bind(u"chkShortCal_onclick", [this] { return chkShortCal_onclick(); });
  doc->Bind(u"txtVehicleSumInsured_onblur", [this] { SumInsured_onblur(u"txtVehicleSumInsured"); });
  doc->Bind(u"txtTrailerSumInsured_onblur", [this] { SumInsured_onblur(u"txtTrailerSumInsured"); });
  doc->Bind(u"txtServiceTaxPercentage_onblur", [this] { MarkFactorsChanged(); });
  // Besides marking the factors changed, leaving the stamp duty records in the entry that the user
  // typed it.
  doc->Bind(u"txtStampDuty_onblur", [this] {
    MarkFactorsChanged();
    State().StampDutyTyped = true;
  });
}

bool PremiumTabPage::BeginLoad() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  auto p = GetDocument();
  // A visit that only opens the Cover tab leaves loaded_, the loaded page and the grid untouched.
  if (s.ReturnToCoverTab) {
    toolkit::modUIFSDK::TabFocus(PageWindow(), kTabCover);
    return false;
  }
  loaded_ = true;
  cx.SetLoadedPage(p);
  // A new grid is made on each visit, bound to the component, and it replaces any grid a previous
  // visit left.
  s.ExtCoverGrid = std::make_shared<toolkit::grids::ExtCover>(cx);
  // PremiumTab is the tab that CheckSumsInsured names when it builds a focus request while the
  // user is on another page.
  s.CurrentPage = s.PremiumTab = TabId();
  tabparts::FillFromRecords(p, u"cboRegion", s.TariffRegionList);
  // A tab index of -1 takes the service tax and stamp duty out of the keyboard tab order.
  El(p, u"txtServiceTaxPercentage")->SetTabIndex(-1);
  El(p, u"txtStampDuty")->SetTabIndex(-1);
  return true;
}

void PremiumTabPage::BuildExtCoverGrid() {
  CoverNoteEntryState& s = State();
  auto p = GetDocument();
  auto command = El(p, u"esExecuteCommand");
  // This relies on BeginLoad having created the grid in this visit; before that the shared pointer
  // is empty.
  s.ExtCoverGrid->BuildHeader(command, El(p, u"divExtCoverHeader"));
  s.ExtCoverGrid->BuildUI(command, El(p, u"divExtCover"), s.ExtCoverTable);
}

void PremiumTabPage::HonourFocusRequest() {
  CoverNoteEntryState& s = State();
  if (s.CoverTabCommand.empty()) return;
  // The request reads "tab;target;message", for example "<tab>;FocusTrailerSumInsured;<check
  // message>". Items that are missing read as empty.
  std::vector<BStr> items = toolkit::modStdFunc::Split(s.CoverTabCommand, toolkit::modStdFunc::ListSeparator());
  BStr pageId = tabs::FieldOrEmpty(items, 0), target = tabs::FieldOrEmpty(items, 1),
       message = tabs::FieldOrEmpty(items, 2);
  // A request for the other premium tab stays pending until that tab loads.
  if (pageId != TabId()) return;
  for (auto [name, id] : {std::pair{u"FocusVehicleSumInsured", u"txtVehicleSumInsured"},
                          std::pair{u"FocusTrailerSumInsured", u"txtTrailerSumInsured"}}) {
    if (target != name) continue;
    if (!message.empty()) tabparts::InvalidData(message);
    auto box = El(GetDocument(), id);
    // The refused sum is reset to 0 in the page's display format, then selected and focused so the
    // user can retype it.
    box->SetValue(tabparts::Shown(u"0", 0));
    box->Select();
    box->Focus();
    // The request is cleared only when its target matches one of the two names; an unknown target
    // leaves it in place.
    s.CoverTabCommand.clear();
  }
}

void PremiumTabPage::ApplySumInsuredTable() {
  CoverNoteComponent& cx = Component();
  const CoverNoteRecord& r = cx.Entry().Record;
  auto p = GetDocument();
  // Under the cover that system parameter 1001 holds, both sums are read-only. Under any other
  // cover the vehicle sum is open, and the trailer sum is open only when a trailer number is held.
  // For example, another cover with an empty trailer number enables the vehicle box and locks the
  // trailer box.
  bool thirdParty = r.MotorCoverCode == ui_::GetSysParameterValue(cx.Toolkit(), 1001);
  bool vehicle = !thirdParty, trailer = !thirdParty && !r.TrailerNumber.empty();
  for (auto [box, label, open] : {std::tuple{u"txtVehicleSumInsured", u"lblVehicleSumInsured", vehicle},
                                  std::tuple{u"txtTrailerSumInsured", u"lblTrailerSumInsured", trailer}}) {
    if (open) page::EnableField(p, box);
    else page::SetFieldReadOnly(p, box);
    // The caption is marked mandatory exactly when its box is open.
    tabparts::SetLabelClass(p, label, open);
  }
}

void PremiumTabPage::DHTMLPage_Unload() {
  // Errors while dropping the grid are swallowed, so the base unload still runs and releases the
  // loaded-page record.
  try {
    loaded_ = false;
    State().ExtCoverGrid.reset();
  } catch (const std::exception&) {
  }
  CoverNoteTabPage::DHTMLPage_Unload();
}

bool PremiumTabPage::lnkExtAdd_onclick() {
  // An error while adding the row is shown by ShowingErrors; the click returns false either way.
  tabparts::ShowingErrors([this] { modCoverNote::AddEmptyExtCoverRow(State().ExtCoverGrid.get()); })();
  return false;
}

bool PremiumTabPage::lnkExtDelete_onclick() {
  // The delete link is hidden whether or not the user confirmed the removal.
  if (tabparts::ConfirmRowRemoval()) tabs::GridOf(State().ExtCoverGrid).RemoveRow();
  Visibility(u"lnkExtDelete", u"hidden");
  return false;
}

bool PremiumTabPage::chkShortCal_onclick() {
  State().ShortPeriod = page::Checked(GetDocument(), u"chkShortCal");
  return true;
}

void PremiumTabPage::SumInsured_onblur(BStrView id) {
  tabparts::ShowingErrors([this, id] {
    CoverNoteComponent& cx = Component();
    auto box = El(GetDocument(), id);
    // An emptied sum counts as none.
    BStr typed = vb::Trim(box->Value());
    // An empty or blank box becomes "0" in display form. The sum is written back before any check,
    // so the box always shows the formatted value.
    BStr whole = tabparts::Shown(typed.empty() ? BStr(u"0") : typed, 0);
    box->SetValue(whole);
    // A zero sum skips the server check. This comparison depends on Shown rendering zero with 0
    // decimals as "0".
    if (whole == u"0") return;
    BStr answer;
    const CoverNoteRecord& r = cx.Entry().Record;
    // The shared validation fills answer when the sum does not fit the entry's scope of cover and
    // class; an empty answer accepts the sum.
    cx.SharedValidation().CheckSumInsured(vb::CCur(Variant(vb::Trim(whole))),
                                          static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCover),
                                          r.ClassCode, answer);
    if (answer.empty()) return;
    tabparts::InvalidData(answer);
    // A refused sum is replaced by 0 and then focused and selected.
    box->SetValue(u"0");
    box->Focus();
    box->Select();
  })();
}

bool PremiumTabPage::KeepRenewalNCDLevel() {
  CoverNoteEntryState& s = State();
  auto p = GetDocument();
  BStr chosen = page::SelectedText(p, u"cboNCDYear");
  const BStr& documentPercent = s.DocumentNCDPercentage;
  auto chosenNumber = Percent(chosen);
  // The chosen level is none when it reads as the number 0, or is literally "0" when it is no
  // number.
  bool none = chosenNumber ? *chosenNumber == 0 : chosen == u"0";
  // A choice is refused only on a renewal ("R") whose document has an NCD percentage, when the
  // chosen level is neither none nor the document's. For example, document "25.00" with chosen
  // "30" is refused, while chosen "25" or "0" stands.
  if (s.Record.TransactionType != u"R" || documentPercent.empty() || none || SameNCDPercent(chosen, documentPercent))
    return true;
  tabparts::CatalogueMessage(2010009, u"Invalid NCD % input", u"NCD %");
  // Back to the level of the table whose percentage is the document's.
  for (const BStr& row : s.NCDTable) {
    std::vector<BStr> fields = toolkit::modStdFunc::Split(row, toolkit::modStdFunc::FieldSeparator());
    if (SameNCDPercent(tabs::FieldOrEmpty(fields, 1), documentPercent)) {
      SetValue(p, u"cboNCDYear", tabs::FieldOrEmpty(fields, 0));
      return false;
    }
  }
  // When no table row carries the document's percentage, the list keeps the choice that was just
  // refused, and true is returned.
  return true;
}

}  // namespace pelmar::covernote
