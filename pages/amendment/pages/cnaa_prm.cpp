// The amendment's premium tabs: CNAAPrm (tariff premium, shown locked after the load adjusted the
// calculation's keep-flags by transaction type), CNAANPrm (rated premium, sums insured open by type
// and cover) and CNAAOPrm (transaction type "O": five boxes typed by hand, Calculate disabled).
#include "client/uiutility/validation.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/tab_pages.h"
#include "pages/amendment/pages/tab_parts.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
namespace sdk = toolkit::modUIFSDK;
using tabparts::Bind;
using tabparts::BindVoid;

namespace {

// The page's extended-cover grid, built empty in its containers with the catalogue of the state.
void BuildExtCoverGrid(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  // The grid needs the esExecuteCommand element and must already exist, so this runs only after
  // BeginPremiumLoad was called with grid set to true.
  dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
  auto e = cx.Elements(toolkit::grids::GridKind::ExtCover);
  cx.ExtCoverGrid->BuildHeader(command, e.headerContainer);
  cx.ExtCoverGrid->BuildUI(command, e.bodyContainer, cx.State.ExtCoverCatalogue);
}

// A premium page in view: its loaded flag, a new grid, the page the grid's delete link is found on,
// the tab in view and in use.
void BeginPremiumLoad(AmendmentTabPage& page, AmendmentComponent& cx, bool grid) {
  page.PageLoaded = true;
  // With grid false the existing grid pointer is left as it was.
  if (grid) cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
  // LoadedPage is held weakly, since EndPremiumPage locks it.
  cx.LoadedPage = page.GetDocument();
  cx.State.CurrentPage = page.TabId();
  cx.State.PremiumTab = page.TabId();
}

// The unload of a premium page with a grid: the delete link let go with the page, then the grid.
void EndPremiumPage(AmendmentTabPage& page, AmendmentComponent& cx) {
  if (page.PageLoaded) {
    page.PageLoaded = false;
    // LoadedPage is cleared only while it still points at this page, so a page loaded since then
    // is not lost.
    if (cx.LoadedPage.lock() == page.GetDocument()) cx.LoadedPage.reset();
  }
  // The grid is reset even when the page was never marked loaded.
  cx.ExtCoverGrid.reset();
}

// Enter on an extended-cover link runs its click; every key is cancelled.
void BindLinkKeys(const dom::DocumentPtr& doc) {
  for (const char16_t* link : {u"lnkExtAdd", u"lnkExtDelete"}) {
    BStr name = BStr(link) + u"_onkeypress";
    // Enter clicks the link. Returning false cancels every key, so no character or default action
    // reaches the link.
    doc->Bind(name, [doc, link](dom::Event& e) {
      if (e.keyCode == 13) page::El(doc, link)->Click();
      return false;
    });
  }
}

// Both premium tabs check their sums insured on leaving the box.
void BindSumInsuredBlurs(AmendmentTabPage& page, const dom::DocumentPtr& doc) {
  struct Box {
    const char16_t* handler;
    const char16_t* id;
  };
  // The handlers capture the page by reference and use it each time a box is left.
  for (Box box : {Box{u"txtVehicleSumInsured_onblur", u"txtVehicleSumInsured"},
                  Box{u"txtTrailerSumInsured_onblur", u"txtTrailerSumInsured"}})
    BindVoid(doc, box.handler,
             [&page, id = box.id] { tabparts::CheckSumInsuredBox(page.Component(), page.GetDocument(), id); });
}

}  // namespace

// ---- CNAAPrm ----

void CNAAPrm::Attach(const dom::WindowPtr& window) {
  AmendmentTabPage::Attach(window);
  dom::DocumentPtr doc = GetDocument();
  // State is looked up again at every event rather than captured once.
  auto state = [this]() -> AmendmentEntryState& { return Component().State; };
  BindSumInsuredBlurs(*this, doc);
  // Typing in either sum insured drops the tariff premium, loading and excess keep flags.
  for (const char16_t* name : {u"txtVehicleSumInsured_onkeypress", u"txtTrailerSumInsured_onkeypress"})
    BindVoid(doc, name, [state] {
      AmendmentEntryState& s = state();
      s.KeepTariffPremium = s.KeepLoading = s.KeepExcess = false;
    });
  BindVoid(doc, u"txtLoadPercentage_onkeypress", [state] { state().KeepLoading = true; });
  BindVoid(doc, u"txtLoadPercentage_onblur", [this] { txtLoadPercentage_onblur(); });
  BindVoid(doc, u"txtExcessAmount1_onkeypress", [state] { state().KeepExcess = true; });
  BindVoid(doc, u"txtExcessAmount1_onblur", [this] { txtExcessAmount1_onblur(); });
  // Leaving the stamp duty box marks it kept, even when nothing was typed.
  BindVoid(doc, u"txtStampDuty_onblur", [state] { state().KeepStampDuty = true; });
  BindVoid(doc, u"cboNCDYear_onchange", [state] { state().KeepExcess = false; });
  BindVoid(doc, u"chkShortCal_onclick",
           [this, state] { state().ShortCalChecked = page::Checked(GetDocument(), u"chkShortCal"); });
  BindVoid(doc, u"chkTrailerNP_onclick", [this] { chkTrailerNP_onclick(); });
  BindVoid(doc, u"lnkExtDelete_onclick", [this] { lnkExtDelete_onclick(); });
  BindLinkKeys(doc);
}

void CNAAPrm::DHTMLPage_Load() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    CoverNoteAmendmentRecord& r = s.Record;
    dom::DocumentPtr p = GetDocument();
    BeginPremiumLoad(*this, cx, true);
    // The region list is filled only when the state holds one.
    if (!s.RegionList.empty()) {
      dom::ElementPtr region = page::El(p, u"cboRegion");
      ui_::FillSelectOptions(region, s.RegionList, 0, 1, true, Variant(), false);
    }
    // A tab index of -1 takes both boxes out of the tab order.
    for (auto id : {u"txtServiceTaxPercentage", u"txtStampDuty"}) page::El(p, id)->SetTabIndex(-1);
    sdk::EnableCmdButton(PageWindow(), u"cmdCalculate");
    BuildPage();
    const BStr& type = r.TransactionType;
    // Types "D" and "E" hide both links, and "N", "R", "P", "I", "M" and "T" show them; other
    // types leave them as they were. LockPage at the end hides both links in every case.
    for (auto id : {u"lnkExtAdd", u"lnkExtDelete"}) {
      if (type == u"D" || type == u"E")
        tabparts::Display(p, id, false);
      else if (type == u"N" || type == u"R" || type == u"P" || type == u"I" || type == u"M" || type == u"T")
        tabparts::Display(p, id, true);
    }
    for (auto id : {u"lblTrailerNP", u"chkTrailerNP"}) tabparts::Hide(p, id);
    // What the calculation keeps of the amounts shown, by transaction type.
    if (type == u"P") {
      s.KeepStampDuty = true;
      r.StampDuty = u"0";
      if (s.OpenCoverVehicleNumber == r.TrailerNumber) {
        s.KeepTariffPremium = true;
        r.TariffPremium = u"0";
      }
    } else {
      s.KeepTariffPremium = false;
      s.KeepStampDuty = type == u"I";
    }
    // The grid is built after the keep flags are set; the saved state and any pending focus
    // follow, and locking comes last so restored values show read-only.
    BuildExtCoverGrid(cx, p);
    modCNAmendAdm::RestorePageState(cx, covernote::kTabPremium, p);
    tabparts::RunPendingFocusCommand(s, p, covernote::kTabPremium);
    LockPage();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAPrm::BuildPage() {
  dom::DocumentPtr p = GetDocument();
  const BStr& type = Component().State.Record.TransactionType;
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtAllRiderPremium",
                  u"txtLoadAmount", u"txtNCDAmount", u"txtServiceTaxPercentage", u"txtStampDuty", u"txtExcessAmount1",
                  u"lblGrossPremium", u"lblTransferFee", u"lblTotalPremium", u"lblOTCAmount"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
  page::El(p, u"txtLoadPercentage")->AddBehavior(u"Behaviors/EntryNumber.htc");
  // The short-calculation label and box are visible only for extensions ("E").
  for (auto id : {u"lblShortCal", u"chkShortCal"})
    page::El(p, id)->SetStyle(u"visibility", type == u"E" ? u"visible" : u"hidden");
  for (auto id : {u"lnkExtAdd", u"lnkExtDelete"}) tabparts::Cursor(p, id);
  for (auto id : {u"txtAllRiderPremium", u"txtLoadAmount", u"txtNCDAmount", u"txtTotalExtSumIns", u"txtTotalExtPrem",
                  u"txtExcessAmount1", u"txtLoadPercentage", u"txtGSTGrossPremiumPercentage",
                  u"txtGSTOthChargePercentage", u"txtGSTTransferFeePercentage"})
    page::SetFieldReadOnly(p, id);
}

void CNAAPrm::LockPage() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"cboNCDYear", u"cboRegion", u"chkShortCal", u"chkTrailerNP"}) page::El(p, id)->SetDisabled(true);
  for (auto id : {u"lnkExtAdd", u"lnkExtDelete"}) tabparts::Hide(p, id);
  for (auto id : {u"txtAllRiderPremium", u"txtNCDAmount", u"txtOtherCharges", u"txtServiceTaxPercentage",
                  u"txtStampDuty", u"txtTariffPremium", u"txtTotalExtPrem", u"txtTotalExtSumIns",
                  u"txtTrailerSumInsured", u"txtVehicleSumInsured", u"lblGrossPremium", u"lblTransferFee",
                  u"lblTotalPremium", u"lblOTCAmount"})
    page::SetFieldReadOnly(p, id);
}

void CNAAPrm::txtLoadPercentage_onblur() {
  try {
    AmendmentComponent& cx = Component();
    AmendmentEntryState& s = cx.State;
    dom::DocumentPtr p = GetDocument();
    dom::ElementPtr box = page::El(p, u"txtLoadPercentage");
    // A box the format check rejects is set to "0", loses its loading keep and takes the focus
    // back.
    if (!ui_::CheckPercentageField(cx.Toolkit(), box)) {
      s.KeepLoading = false;
      page::SetValue(p, u"txtLoadPercentage", u"0");
      tabparts::FocusAndSelect(p, u"txtLoadPercentage");
      return;
    }
    BStr value = page::Value(p, u"txtLoadPercentage");
    BStr answer;
    // A non-empty answer is the range message. The box is given the rounded whole number, for
    // example 12.6 becomes "13".
    cx.SharedValidation().CheckPercentage(static_cast<float>(vb::CDbl(Variant(value))), answer);
    BStr whole = vb::Format(Variant(vb::CDbl(Variant(value))), u"0");
    if (!answer.empty()) {
      s.KeepLoading = false;
      tabparts::Exclaim(answer, u"Invalid Data");
      page::SetValue(p, u"txtLoadPercentage", whole);
      tabparts::FocusAndSelect(p, u"txtLoadPercentage");
      return;
    }
    // When the value is accepted, KeepLoading is left as the keypress set it.
    page::SetValue(p, u"txtLoadPercentage", whole);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAPrm::txtExcessAmount1_onblur() {
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtExcessAmount1", tabparts::Shown(page::Value(p, u"txtExcessAmount1"), 0));
}

void CNAAPrm::chkTrailerNP_onclick() {
  AmendmentEntryState& s = Component().State;
  dom::DocumentPtr p = GetDocument();
  bool checked = page::Checked(p, u"chkTrailerNP");
  // Checking the box zeroes tariff premium and stamp duty, makes both read-only and keeps them.
  // Unchecking restores the default stamp duty and makes both editable, while tariff premium stays
  // at whatever value it holds.
  s.KeepTariffPremium = s.KeepStampDuty = checked;
  if (checked) {
    for (auto id : {u"txtTariffPremium", u"txtStampDuty"}) {
      page::SetValue(p, id, u"0");
      page::SetFieldReadOnly(p, id);
    }
  } else {
    page::SetValue(p, u"txtStampDuty", s.DefaultStampDuty);
    for (auto id : {u"txtTariffPremium", u"txtStampDuty"}) page::EnableField(p, id);
  }
}

void CNAAPrm::lnkExtDelete_onclick() {
  AmendmentComponent& cx = Component();
  // A removal needs the user's IDOK, and a missing grid raises error 91. The delete link is hidden
  // whether or not a row was removed.
  if (modCNAmendAdm::ShowMessage(1210004, u"", u"Remove row") == ui::IDOK) {
    if (!cx.ExtCoverGrid) RaiseError(91);
    cx.ExtCoverGrid->RemoveRow();
  }
  tabparts::Hide(GetDocument(), u"lnkExtDelete");
}

void CNAAPrm::DHTMLPage_Unload() {
  try {
    // Errors raised while the page unloads are swallowed.
    EndPremiumPage(*this, Component());
  } catch (const std::exception&) {
  }
}

// ---- CNAANPrm ----

void CNAANPrm::Attach(const dom::WindowPtr& window) {
  AmendmentTabPage::Attach(window);
  dom::DocumentPtr doc = GetDocument();
  auto state = [this]() -> AmendmentEntryState& { return Component().State; };
  BindSumInsuredBlurs(*this, doc);
  for (const char16_t* name : {u"txtVehicleSumInsured_onkeypress", u"txtTrailerSumInsured_onkeypress"})
    BindVoid(doc, name, [state] {
      // Typing a sum insured here marks a factor change and drops the basic-premium keep.
      state().PremiumFactorsChanged = true;
      state().KeepBasicPremium = false;
    });
  BindVoid(doc, u"txtTariffPremium_onkeypress", [state] { state().PremiumFactorsChanged = true; });
  // Typing a basic premium keeps it through the next calculation.
  BindVoid(doc, u"txtBasicPremium_onkeypress", [state] { state().KeepBasicPremium = true; });
  BindVoid(doc, u"txtExcessAmount1_onkeypress", [state] {
    state().KeepExcess = true;
    state().PremiumFactorsChanged = true;
  });
  BindVoid(doc, u"txtServiceTaxPercentage_onblur", [state] { state().PremiumFactorsChanged = true; });
  BindVoid(doc, u"txtStampDuty_onblur", [state] {
    state().PremiumFactorsChanged = true;
    state().KeepStampDuty = true;
  });
  BindVoid(doc, u"cboNCDYear_onchange", [state] {
    AmendmentEntryState& s = state();
    s.PremiumFactorsChanged = true;
    // A new NCD year drops both the basic premium keep and the excess keep.
    s.KeepBasicPremium = s.KeepExcess = false;
  });
  BindVoid(doc, u"lnkExtDelete_onclick", [this] { lnkExtDelete_onclick(); });
  for (const char16_t* link : {u"lnkExtAdd", u"lnkExtDelete"})
    doc->Bind(link, u"mouseover", [this, link] { tabparts::Cursor(GetDocument(), link); });
  BindLinkKeys(doc);
}

void CNAANPrm::DHTMLPage_Load() {
  AmendmentComponent& cx = Component();
  try {
    dom::DocumentPtr p = GetDocument();
    // Unlike CNAAPrm, this tab is never locked, so its boxes stay editable after the load.
    BeginPremiumLoad(*this, cx, true);
    for (auto id : {u"txtStampDuty", u"txtServiceTaxPercentage"}) page::El(p, id)->SetTabIndex(-1);
    sdk::EnableCmdButton(PageWindow(), u"cmdCalculate");
    BuildPage();
    ApplySumInsuredRules();
    BuildExtCoverGrid(cx, p);
    modCNAmendAdm::RestorePageState(cx, covernote::kTabRatedPremium, p);
    tabparts::RunPendingFocusCommand(cx.State, p, covernote::kTabRatedPremium);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAANPrm::BuildPage() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtBasicPremium",
                  u"txtServiceTaxPercentage", u"txtStampDuty", u"txtExcessAmount1"})
    page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
  page::El(p, u"txtRMTRate")->AddBehavior(u"Behaviors/EntryNumber.htc");
  // The boxes the user fills share tab index 1.
  for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"cboNCDYear",
                  u"txtBasicPremium", u"txtExcessAmount1", u"lnkExtAdd"})
    page::El(p, id)->SetTabIndex(1);
  for (auto id : {u"txtTotalExtSumIns", u"txtTotalExtPrem", u"txtRMTRate"}) page::SetFieldReadOnly(p, id);
}

void CNAANPrm::ApplySumInsuredRules() {
  AmendmentComponent& cx = Component();
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  dom::DocumentPtr p = GetDocument();
  const BStr& type = r.TransactionType;
  auto readOnlyBoth = [&p] {
    for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured"}) page::SetFieldReadOnly(p, id);
  };
  // For "N" and "R", both sum insured boxes become read-only when the motor cover equals system
  // parameter 1001. Otherwise the vehicle box is editable, and the trailer box is editable only
  // when there is a trailer number. "E" hides the add link; "T" shows it; both make the two boxes
  // read-only. Other types leave the page as loaded.
  if (type == u"N" || type == u"R") {
    tabparts::Display(p, u"lnkExtAdd", true);
    if (r.MotorCoverCode != ui_::GetSysParameterValue(cx.Toolkit(), 1001)) {
      if (!r.TrailerNumber.empty())
        page::EnableField(p, u"txtTrailerSumInsured");
      else
        page::SetFieldReadOnly(p, u"txtTrailerSumInsured");
      page::EnableField(p, u"txtVehicleSumInsured");
    } else {
      readOnlyBoth();
    }
  } else if (type == u"E") {
    tabparts::Display(p, u"lnkExtAdd", false);
    readOnlyBoth();
  } else if (type == u"T") {
    tabparts::Display(p, u"lnkExtAdd", true);
    readOnlyBoth();
  }
}

void CNAANPrm::lnkExtDelete_onclick() {
  AmendmentComponent& cx = Component();
  if (tabparts::ConfirmRowRemoval()) {
    if (!cx.ExtCoverGrid) RaiseError(91);
    cx.ExtCoverGrid->RemoveRow();
  }
  // The delete link is hidden whether or not the removal was confirmed.
  tabparts::Hide(GetDocument(), u"lnkExtDelete");
}

// Unlike CNAAPrm, exceptions from the unload are not caught here.
void CNAANPrm::DHTMLPage_Unload() { EndPremiumPage(*this, Component()); }

// ---- CNAAOPrm ----

void CNAAOPrm::DHTMLPage_Load() {
  try {
    AmendmentComponent& cx = Component();
    dom::DocumentPtr p = GetDocument();
    // No grid is built for this tab. Calculate is disabled because the amounts are typed by hand.
    BeginPremiumLoad(*this, cx, false);
    sdk::DisableCmdButton(PageWindow(), u"cmdCalculate");
    for (auto id : {u"txtGrossPremium", u"txtServiceTaxAmount", u"txtTotalPremium"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    page::El(p, u"txtServiceTaxPercentage")->AddBehavior(u"Behaviors/EntryNumber.htc");
    modCNAmendAdm::RestorePageState(cx, covernote::kTabOtherPremium, p);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::amendment
