// The Premium page of the quotation: its load and refresh, the typed amounts and their checks,
// and the extended-cover rows. The sum-insured check, the excess format and the extended-cover
// links are the premium pages' shared rules (modPremiumPage); the loading check is its own.
#include "pages/quotation/pages/premium_page.h"

#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/grids/premium_page_rules.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation {

namespace {

namespace page = covernote::page;
namespace rules = toolkit::modPremiumPage;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Guarded wraps a handler so that any std::exception it throws is shown through ShowErrorMessage
// and does not leave the event binding. The wrapper returns true in both cases.
template <class F>
auto Guarded(F f) {
  return [f] {
    try {
      f();
    } catch (const std::exception& e) {
      ui_::ShowErrorMessage(CaughtError(e));
    }
    return true;
  };
}

}  // namespace

// Calls the base Attach first so GetDocument returns this page, then binds the handlers. Each
// keypress on an amount box sets PremiumFactorsChanged, which CalculatePremium clears once it has
// made its call. The typed flags set here decide whether BuildPremiumInput sends the box's figure
// or "-1".
void Premium::Attach(const dom::WindowPtr& window) {
  QuotationPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  for (const char16_t* id : {u"txtVehSI", u"txtTrlSI"})
    d->Bind(id, u"keypress", Guarded([this] {
              ClearTypedFlags();
              Component().State.PremiumFactorsChanged = true;
            }));
  // One blur after a reset is skipped: the flag is cleared here, so the following blur runs the
  // check again.
  d->Bind(u"txtVehSI", u"blur", Guarded([this] {
            QuotationState& s = Component().State;
            if (s.PremiumAfterReset) {
              s.PremiumAfterReset = false;
              return;
            }
            SumInsured_onblur(u"txtVehSI");
          }));
  // The trailer box has no reset flag, so it is checked on every blur.
  d->Bind(u"txtTrlSI", u"blur", Guarded([this] { SumInsured_onblur(u"txtTrlSI"); }));
  d->Bind(u"txtTariffPrem", u"keypress", Guarded([this] {
            Component().State.TariffPremiumTyped = true;
            Component().State.PremiumFactorsChanged = true;
          }));
  d->Bind(u"txtLoadPct", u"keypress", Guarded([this] {
            Component().State.LoadingPctTyped = true;
            Component().State.PremiumFactorsChanged = true;
          }));
  d->Bind(u"txtLoadPct", u"blur", Guarded([this] { txtLoadPct_onblur(); }));
  d->Bind(u"txtExAmt", u"keypress", Guarded([this] {
            Component().State.ExcessTyped = true;
            Component().State.PremiumFactorsChanged = true;
          }));
  d->Bind(u"txtExAmt", u"blur", Guarded([this] { txtExAmt_onblur(); }));
  // A new NCD level clears ExcessTyped. The excess is then sent as "-1", and ApplyPremiumResult
  // takes the excess from the answer instead of keeping the box's figure.
  d->Bind(u"selNCDPct", u"change", Guarded([this] {
            Component().State.PremiumFactorsChanged = true;
            Component().State.ExcessTyped = false;
          }));
  // The link handlers call Guarded's wrapper inside and return false themselves instead of the
  // wrapper's true. With no grid, the add link does nothing.
  d->Bind(u"lnkExtAdd", u"click", [this] {
    Guarded([this] {
      if (Component().ExtCoverGrid) rules::AddEmptyExtendedCover(*Component().ExtCoverGrid);
    })();
    return false;
  });
  // With no grid, the delete link is hidden instead of removing a row.
  d->Bind(u"lnkExtDelete", u"click", [this] {
    Guarded([this] {
      dom::ElementPtr link = page::El(GetDocument(), u"lnkExtDelete");
      if (Component().ExtCoverGrid)
        rules::RemoveHighlightedExtendedCover(*Component().ExtCoverGrid, link);
      else
        link->SetStyle(u"visibility", u"hidden");
    })();
    return false;
  });
  // Each mouseover handler captures its own BStr copy of the link's id.
  for (const char16_t* id : {u"lnkExtAdd", u"lnkExtDelete"}) {
    BStr link = id;
    d->Bind(id, u"mouseover", Guarded([this, link] { rules::ShowHandCursor(page::El(GetDocument(), link)); }));
  }
}

// Both untyped and typed paths depend on these flags: each one left false makes BuildPremiumInput
// send "-1" for that figure.
void Premium::ClearTypedFlags() {
  QuotationState& s = Component().State;
  s.PremiumCheckSuspended = false;
  s.TariffPremiumTyped = s.LoadingPctTyped = s.ExcessTyped = false;
}

// The state's element handles and the grid are set before Refresh and ShowPage, which use them.
// Any exception is shown, and the steps after it are skipped for this load.
void Premium::DHTMLPage_Load() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  try {
    dom::DocumentPtr p = GetDocument();
    PageLoaded = true;
    cx.LoadedPage = p;
    s.ExtDeleteLink = page::El(p, u"lnkExtDelete");
    s.ExtGridBody = page::El(p, u"divExtCover");
    s.ExtGridHeader = page::El(p, u"divExtCoverHeader");
    s.ExtGridEvent = page::El(p, u"esExecuteCommand");
    // A new grid replaces the previous one on every load. Its Reset below runs only on the first
    // initialisation.
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    s.CurrentTab = kTabPremium;

    page::EnableField(p, u"txtVehSI");
    page::DisableField(p, u"txtTrlSI");
    for (const char16_t* id : {u"txtARPrem", u"txtNCDAmt", u"txtLoadAmt", u"txtE_TotalSum", u"txtE_TotalPrem",
                               u"txtStaxPct", u"txtGSTAmt"})
      page::SetFieldReadOnly(p, id);
    for (const char16_t* id : {u"txtVehSI", u"txtTariffPrem", u"txtLoadPct", u"selNCDPct", u"txtExAmt"})
      page::El(p, id)->SetTabIndex(1);
    page::DisableFieldKeepTabIndex(p, u"txtGSTAmt");
    for (const char16_t* id : {u"txtVehSI", u"txtTrlSI", u"lblGSTAmt", u"txtGSTAmt", u"txtStaxPct", u"txtTariffPrem",
                               u"txtStamp", u"txtARPrem", u"txtLoadAmt", u"txtExAmt", u"txtE_TotalSum",
                               u"txtE_TotalPrem"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    page::El(p, u"txtLoadPct")->AddBehavior(u"Behaviors/EntryNumber.htc");
    dom::ElementPtr regions = page::El(p, u"selRegion");
    ui_::FillSelectOptions(regions, cx.Session.TariffRegions, 0, 1, true, Variant(), false);

    // This runs only the first time for this quotation state. Change flags, grid edits and typed
    // flags start cleared.
    if (!s.PremiumPageInitialised) {
      s.PremiumFactorsChanged = s.ExtCoverChanged = false;
      cx.ExtCoverGrid->Reset();
      ClearTypedFlags();
      s.PremiumPageInitialised = true;
    }
    // Every load of this page ends a suspended completeness check (after a reset too).
    s.PremiumCheckSuspended = false;
    // After a cover reset, the typed flags are cleared and the catalogue is read again. If that
    // read fails, the load stops here, without Refresh, the excess rule or the sum-insured resets.
    if (s.CoverAfterReset) {
      ClearTypedFlags();
      if (!LoadCatalogue()) return;
      modQtt::ShowPage(cx, kTabPremium, p, FrameWindow());
    }
    toolkit::modUIFSDK::EnableCmdButton(FrameWindow(), u"cmdCalculate");
    Refresh();
    modQtt::ShowPage(cx, kTabPremium, p, FrameWindow());
    const QuotationRecord& r = cx.Record;
    // A motorcycle class with named-driver cover gets a read-only excess box; every other case
    // leaves it editable.
    if (r.ClassType == u"MOTORCYCLE" && ui_::IsNamedDriverCover(cx.Toolkit(), r.ScopeOfCover))
      page::SetFieldReadOnly(p, u"txtExAmt");
    else
      page::EnableField(p, u"txtExAmt");
    // A sum insured that CalculatePremium refused while another tab was shown is zeroed, selected
    // and focused here. Its flag is then cleared, so this happens on one load only.
    const std::pair<const char16_t*, bool QuotationState::*> resets[] = {
        {u"txtVehSI", &QuotationState::ResetVehicleSIOnLoad}, {u"txtTrlSI", &QuotationState::ResetTrailerSIOnLoad}};
    for (const auto& [id, flag] : resets) {
      if (!(s.*flag)) continue;
      dom::ElementPtr box = page::El(p, id);
      box->SetValue(u"0");
      box->Select();
      box->Focus();
      s.*flag = false;
    }
    page::SetFieldReadOnly(p, u"txtTariffPrem");
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Premium::DHTMLPage_Unload() { PageLoaded = false; }

// With an empty scope or class, this returns true without a call and leaves the catalogue and
// totals as they were. On success the extended totals go back to "0" and "0.00", and the catalogue
// is replaced. An empty answer gives an empty catalogue.
bool Premium::LoadCatalogue() {
  QuotationComponent& cx = Component();
  QuotationRecord& r = cx.Record;
  if (r.ScopeOfCover.empty() || r.ClassCode.empty()) return true;
  try {
    BStr answer;
    const std::int32_t error = ui_::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails",
                                                    r.ClassCode + ParamSeparator() + r.ScopeOfCover, answer);
    if (error != 0) {
      // A call the server or the connection failed: shown, the catalogue kept, nothing calculated.
      ui::MessageBox(ui::GetActiveWindow(),
                     u"The extended covers could not be read (error " + ToText(error) + u"). The previous list is kept.",
                     u"Motor Quotation", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
    r.TotalExtSumInsured = u"0";
    r.TotalExtPremium = u"0.00";
    cx.State.ExtCoverCatalogue = answer.empty() ? std::vector<BStr>{} : Split(answer, RecordSeparator());
    return true;
  } catch (const std::exception& e) {
    // Shown; no calculation runs in its place.
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

// The NCD levels are fetched for the class on every refresh. An error there is shown, and the
// refresh still goes on to the catalogue and the boxes. The catalogue is read again only when the
// scope or the class differs from the last refresh. A failed read returns before those are
// remembered, so the next refresh tries again.
void Premium::Refresh() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  QuotationRecord& r = cx.Record;
  dom::DocumentPtr p = GetDocument();
  try {
    BStr answer;
    ui_::CallClientProxy(u"Cavrel.Find.FindNCD", r.ClassCode, answer);
    NCDTable = answer.empty() ? std::vector<BStr>{} : Split(answer, RecordSeparator());
    dom::ElementPtr ncd = page::El(p, u"selNCDPct");
    // With no levels, every option is removed, one at a time from index 0.
    if (NCDTable.empty()) {
      while (!ncd->Options().empty()) ncd->RemoveOption(0);
    } else {
      ui_::FillSelectOptions(ncd, NCDTable, 0, 1, true, Variant(), false);
    }
    // After a class change, the NCD percentage becomes the first field of the first level. With no
    // levels it keeps its value, but the flag is still cleared.
    if (s.ClassChanged) {
      if (!NCDTable.empty()) r.NCDPct = Split(NCDTable.front(), FieldSeparator()).front();
      s.ClassChanged = false;
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  if (r.ScopeOfCover != s.ScopeAtLastRefresh || r.ClassCode != s.CatalogueClass) {
    if (!LoadCatalogue()) return;
  }
  if (!r.ClassCode.empty() && !r.ScopeOfCover.empty()) {
    // A scope equal to system parameter 1001 zeroes both sums insured and disables both boxes. Any
    // other scope enables the vehicle box, and the trailer box only when TrailerFlag is not "0".
    if (r.ScopeOfCover != ui_::GetSysParameterValue(cx.Toolkit(), 1001)) {
      page::EnableField(p, u"txtVehSI");
      if (r.TrailerFlag != u"0") {
        page::EnableField(p, u"txtTrlSI");
        page::El(p, u"lblTrailSI")->SetClassName(u"clsMandatoryLabel");
      } else {
        r.TrailerSumInsured = u"0";
        page::DisableField(p, u"txtTrlSI");
      }
    } else {
      r.TrailerSumInsured = u"0";
      r.VehicleSumInsured = u"0";
      page::DisableField(p, u"txtVehSI");
      page::DisableField(p, u"txtTrlSI");
    }
  }
  // These values are remembered even when the class or scope is empty, and also after an NCD
  // error.
  s.CatalogueClass = r.ClassCode;
  s.ScopeAtLastRefresh = r.ScopeOfCover;
}

// Neither box selects its text before the message.
void Premium::SumInsured_onblur(const char16_t* id) {
  // Both boxes go through the same shared check, using the record's scope kind and class code.
  QuotationComponent& cx = Component();
  rules::CheckSumInsuredBox(cx.Toolkit(), page::El(GetDocument(), id), cx.Record.ScopeOfCoverKind, cx.Record.ClassCode,
                            false);
}

// A text that fails the format check is zeroed, selected and focused, with no message from this
// method, and LoadingPctTyped is cleared so "-1" is sent. An accepted percentage is rewritten with
// format "0", so "12.6" becomes "13". A percentage refused by the range check keeps its text,
// clears LoadingPctTyped and shows the check's message.
void Premium::txtLoadPct_onblur() {
  QuotationComponent& cx = Component();
  dom::ElementPtr box = page::El(GetDocument(), u"txtLoadPct");
  dom::ElementPtr checked = box;
  if (!ui_::CheckPercentageField(cx.Toolkit(), checked)) {
    cx.State.LoadingPctTyped = false;
    box->SetValue(u"0");
    box->Focus();
    box->Select();
    return;
  }
  BStr answer;
  cx.SharedValidation().CheckPercentage(static_cast<float>(vb::CDbl(Variant(box->Value()))), answer);
  // An empty answer from CheckPercentage means the percentage is accepted.
  if (answer.empty()) {
    box->SetValue(vb::Format(Variant(box->Value()), u"0"));
    return;
  }
  cx.State.LoadingPctTyped = false;
  box->Select();
  ui::MessageBox(ui::GetActiveWindow(), answer, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  box->Focus();
  box->Select();
}

// The excess box is formatted by the premium pages' shared rule.
void Premium::txtExAmt_onblur() { rules::FormatExcessBox(page::El(GetDocument(), u"txtExAmt")); }

}  // namespace pelmar::quotation
