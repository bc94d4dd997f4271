// The tariff (Premium) and rated (NewPremium) premium pages: their loads, handlers and steps. The
// rules both share with the quotation's premium page are the toolkit's (modPremiumPage).
#include <algorithm>

#include "pages/entry/entry_procedures.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/tab_page_helpers.h"
#include "pages/proposal/pages/tab_pages.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/grids/premium_page_rules.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::proposal {

namespace {

using namespace tabpage;
namespace ui_ = toolkit::modStdUI;
namespace rules = toolkit::modPremiumPage;

// Each entry packs a code and its caption into one string, joined by U+FFFE, such as C for CASH.
// Both pages fill their pay-mode list from this through Fill, just as they fill the region list
// from the session's lists.
const std::vector<BStr> kPayModes = {u"C\uFFFECASH", u"Q\uFFFECHEQUE", u"E\uFFFECREDITCARD", u"O\uFFFEOTHERS"};

toolkit::grids::ExtCover& ExtCoverGrid(ProposalComponent& cx) {
  // Every grid handler reaches the grid through here, so a component without a grid raises error
  // 91 instead of dereferencing a null pointer.
  if (!cx.ExtCoverGrid) RaiseError(91);
  return *cx.ExtCoverGrid;
}

void Fill(const dom::DocumentPtr& p, BStrView id, const std::vector<BStr>& records) {
  dom::ElementPtr list = page::El(p, id);
  ui_::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

void SetAmount(const dom::DocumentPtr& p, BStrView id, const BStr& value, int decimals) {
  page::SetValue(p, id, Amount(value, decimals));
}
void SetAmountText(const dom::DocumentPtr& p, BStrView id, const BStr& value, int decimals) {
  page::El(p, id)->SetInnerText(Amount(value, decimals));
}
BStr InnerText(const dom::DocumentPtr& p, BStrView id) { return page::El(p, id)->InnerText(); }

// Text that isn't numeric counts as zero. For example, "" and "0.00" give false, and "5" gives
// true.
bool NonZero(const BStr& text) {
  Variant value(text);
  return vb::IsNumeric(value) && vb::CDbl(value) != 0;
}

bool IsThirdPartyScope(ProposalComponent& cx) {
  // The record's scope of cover is compared as text with system parameter 1001. A match turns off
  // both sums-insured boxes, and on the tariff page it also makes the loading box read-only.
  return cx.Record.ScopeOfCover == ui_::GetSysParameterValue(cx.Toolkit(), 1001);
}

// The extended covers of the grid into the record's lists.
void SaveExtendedCovers(ProposalComponent& cx) {
  ProposalRecord& r = cx.Record;
  toolkit::grids::ExtCover& grid = ExtCoverGrid(cx);
  // A count of zero or less still sizes every list to one empty entry below, so the record never
  // holds empty cover lists.
  std::int32_t n = grid.GetNoOfExtCover();
  std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 1;
  // Each list is cleared to the new size first, so covers left from an earlier save can't survive
  // when the grid now holds fewer rows.
  for (TextList* list : {&r.ExtCodes, &r.ExtMethods, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums,
                         &r.ExtSumsInsured})
    list->assign(size, BStr());
  cx.State.ExtUserPremium.assign(size, false);
  if (n > 0) {
    // The grid writes one entry per cover into each of the record's lists and sets the flags of
    // user-entered premiums and changed covers in the state.
    grid.GetExtCover(r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums, r.ExtSumsInsured,
                     cx.State.ExtUserPremium, cx.State.ExtCoverChanged);
    // The grid gives its flags by row: one flag for each cover, as the other lists.
    cx.State.ExtUserPremium.resize(size, false);
  }
}

// The sums-insured boxes of a premium page by the scope of cover and the trailer.
void ApplySumBoxes(ProposalComponent& cx, const dom::DocumentPtr& p, const char16_t* vehicleBox,
                   const char16_t* trailerBox, const char16_t* trailerLabel, bool tariffPage) {
  ProposalRecord& r = cx.Record;
  if (IsThirdPartyScope(cx)) {
    page::DisableFieldKeepTabIndex(p, vehicleBox);
    page::DisableFieldKeepTabIndex(p, trailerBox);
    return;
  }
  // On the tariff page, a non-zero trailer sum insured counts as a trailer even without a trailer
  // number. For example, no number with a sum of "5000" still enables the box. The rated page goes
  // by the number alone.
  bool trailer = tariffPage ? !r.TrailerNo.empty() || NonZero(r.TrailerSumInsured) : !r.TrailerNo.empty();
  if (!trailer) {
    page::DisableFieldKeepTabIndex(p, trailerBox);
  } else if (tariffPage && ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    page::SetFieldReadOnly(p, trailerBox);
    LabelClass(p, trailerLabel, false);
  } else {
    page::EnableFieldKeepTabIndex(p, trailerBox);
    LabelClass(p, trailerLabel, true);
  }
  // When the scope is not the one from parameter 1001, the vehicle box is always enabled, whatever
  // the trailer branch decided.
  page::EnableFieldKeepTabIndex(p, vehicleBox);
}

}  // namespace

namespace modProposal {

void RestorePremiumPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window& window) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  // 1 to 3.
  toolkit::modUIFSDK::EnableCmdButton(window, u"cmdMPCalcPremium");
  // The NCD list is filled before steps 7 and 8 set its value, so that the value has a matching
  // option to select.
  Fill(p, u"selNCDPct", s.NCDTable);
  ApplySumBoxes(cx, p, u"txtVehSum", u"txtTrailerSum", u"lblTrailerSum", true);
  // 4 to 6.
  SetAmount(p, u"txtTrailerSum", r.TrailerSumInsured, 0);
  SetAmount(p, u"txtVehSum", r.VehicleSumInsured, 0);
  SetAmountText(p, u"txtGrossPrem", r.GrossPremium, 2);
  SetAmount(p, u"txtStaxPct", r.ServiceTaxPct, 2);
  // The formatted value is remembered so that txtStaxPct_onblur can tell a real change from the
  // user merely tabbing through the box.
  s.ShownServiceTaxPct = page::Value(p, u"txtStaxPct");
  SetAmountText(p, u"txtSTaxAmt", r.ServiceTaxAmt, 2);
  SetAmount(p, u"txtStamp", r.StampDuty, 2);
  s.ShownStampDuty = page::Value(p, u"txtStamp");
  SetAmountText(p, u"txtTotalPrem", r.TotalPremium, 2);
  SetAmountText(p, u"txtOTCAmount", r.OTCAmount, 2);
  SetAmount(p, u"txtGST", r.GSTPct, 2);
  SetAmountText(p, u"txtGSTAmt", r.GSTAmt, 2);
  // A positive extra loading takes over the all-rider box and its label. For example, an extra
  // loading of "120" shows 120.00 under "Extra Loading", while "" or "0" shows the all-rider
  // premium.
  bool extraLoading = vb::IsNumeric(Variant(r.ExtraLoadingAmt)) && vb::CDbl(Variant(r.ExtraLoadingAmt)) > 0;
  page::El(p, u"lblAllRider")->SetInnerText(extraLoading ? u"Extra Loading" : u"All Rider Premium");
  SetAmount(p, u"txtAllRiderPrem", extraLoading ? r.ExtraLoadingAmt : r.AllRiderPremium, 2);
  SetAmount(p, u"txtTariffPrem", r.TariffPremium, 2);
  SetAmount(p, u"txtLoadPct", r.LoadingPct, 0);
  SetAmount(p, u"txtLoadAmt", r.LoadingAmt, 2);
  // 7, 8.
  dom::ElementPtr ncd = page::El(p, u"selNCDPct");
  if (ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode)) {
    ncd->SetValue(u"0");
    ncd->SetDisabled(true);
  } else {
    Variant years(r.NCDYears);
    // A numeric year count is passed through CLng so it matches the list's option values. For
    // example, "3.00" becomes "3". Non-numeric text is set unchanged.
    ncd->SetValue(vb::IsNumeric(years) ? vb::CStr(Variant(vb::CLng(years))) : r.NCDYears);
    ncd->SetDisabled(false);
  }
  SetAmount(p, u"txtNCDAmt", r.NCDAmt, 2);
  SetAmount(p, u"txtExcessAmt", r.ExcessAmt, 0);
  page::SetValue(p, u"cboPayMode", r.PayMode);
  page::SetValue(p, u"txtPayReference", r.PayReference);
  page::SetValue(p, u"selRegion", r.TariffRegion);
  // 9 to 11.
  for (const char16_t* id : {u"txtLoadAmt", u"txtNCDAmt", u"txtAllRiderPrem"}) page::SetFieldReadOnly(p, id);
  // The grid is rebuilt from the record before the totals are shown, so that its rows and the two
  // totals come from the same record.
  RebuildExtCoverGrid(cx);
  SetAmount(p, u"txtExtTotalSum", r.TotalExtSumInsured, 0);
  SetAmount(p, u"txtExtTotalPrem", r.TotalExtPremium, 2);
  Visibility(p, u"lnkExtDelete", u"hidden");
}

void SavePremiumPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  // 1 to 5.
  r.VehicleSumInsured = WholeSumInsured(page::Value(p, u"txtVehSum"));
  r.TrailerSumInsured = WholeSumInsured(page::Value(p, u"txtTrailerSum"));
  r.TotalSumInsured = AddAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
  r.TariffPremium = page::Value(p, u"txtTariffPrem");
  r.LoadingPct = page::Value(p, u"txtLoadPct");
  r.LoadingAmt = page::Value(p, u"txtLoadAmt");
  r.NCDYears = page::Value(p, u"selNCDPct");
  // A level the list does not hold leaves no option chosen: no percentage, as for an empty list.
  if (page::El(p, u"selNCDPct")->SelectedIndex() < 0) {
    r.NCDPct.clear();
    r.HasPreviousInsurer = false;
  } else {
    r.NCDPct = page::SelectedText(p, u"selNCDPct");
    // The previous-insurer flag follows the percentage's text. For example, "0" clears it and "25"
    // sets it.
    r.HasPreviousInsurer = NonZero(r.NCDPct);
  }
  r.NCDAmt = page::Value(p, u"txtNCDAmt");
  r.ExcessAmt = page::Value(p, u"txtExcessAmt");
  Variant excess(r.ExcessAmt);
  // An excess that is empty, non-numeric or not positive leaves no excess type. Otherwise the type
  // is MC for a motorcycle proposal and DC for any other category.
  if (!vb::IsNumeric(excess) || vb::CDbl(excess) <= 0)
    r.ExcessType.clear();
  else
    r.ExcessType = cx.State.ProposalCategory == kMotorcycle ? u"MC" : u"DC";
  // Fields that the restore writes with SetAmountText are display text, not inputs, so they are
  // read back through InnerText. Reading their value would not return what the restore wrote.
  r.GrossPremium = InnerText(p, u"txtGrossPrem");
  r.ServiceTaxPct = page::Value(p, u"txtStaxPct");
  r.ServiceTaxAmt = InnerText(p, u"txtSTaxAmt");
  r.StampDuty = page::Value(p, u"txtStamp");
  r.TotalPremium = InnerText(p, u"txtTotalPrem");
  r.OTCAmount = InnerText(p, u"txtOTCAmount");
  r.TotalExtSumInsured = page::Value(p, u"txtExtTotalSum");
  r.TotalExtPremium = page::Value(p, u"txtExtTotalPrem");
  r.PayMode = page::Value(p, u"cboPayMode");
  r.PayReference = page::Value(p, u"txtPayReference");
  r.TariffRegion = page::Value(p, u"selRegion");
  // 6.
  SaveExtendedCovers(cx);
  // 7: the rules of the named drivers and extended covers.
  CheckNamedDriverCovers(cx);
  if (cx.State.ProposalCategory == kMotorcycle) EnsureAllRidersCover(cx, true);
  BStr overturning = ui_::GetSysParameterValue(t, 1071);
  BStr workingRisk = ui_::GetSysParameterValue(t, 1072);
  // An empty system parameter never counts as chosen, so an unset code can't trigger the removal
  // below.
  auto chosen = [&](const BStr& code) {
    return !code.empty() && std::find(r.ExtCodes.begin(), r.ExtCodes.end(), code) != r.ExtCodes.end();
  };
  // When both covers are chosen, the one from parameter 1072 is dropped from the record, and the
  // grid is rebuilt so the page shows what the record now holds.
  if (chosen(overturning) && chosen(workingRisk)) {
    Box(u"Third Party Working Risk is already auto provided cover if \r\ninsured for Overturning cover!",
        u"Extended Cover", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    covernote::modCoverNote::RemoveExtendedCover(cx, workingRisk);
    RebuildExtCoverGrid(cx);
  }
}

void RestoreRatedPremiumPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window& window) {
  ProposalRecord& r = cx.Record;
  toolkit::modUIFSDK::EnableCmdButton(window, u"cmdMPCalcPremium");
  Fill(p, u"cboNCDYear", cx.State.NCDTable);
  // Passing false applies the rated page's rule: only a trailer number enables the trailer box,
  // and a trailer class gets no read-only treatment.
  ApplySumBoxes(cx, p, u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"lblTrailerSI", false);
  SetAmount(p, u"txtTrailerSumInsured", r.TrailerSumInsured, 0);
  SetAmount(p, u"txtVehicleSumInsured", r.VehicleSumInsured, 0);
  SetAmount(p, u"txtTariffPremium", r.TariffPremium, 2);
  // Unlike the tariff page, the year count is set as stored, without conversion to a whole number.
  page::SetValue(p, u"cboNCDYear", r.NCDYears);
  SetAmount(p, u"txtBasicPremium", r.BasicPremium, 2);
  page::SetValue(p, u"txtRMTRate", r.RMTRate);
  SetAmountText(p, u"lblGrossPremium", r.GrossPremium, 2);
  SetAmount(p, u"txtServiceTaxPercentage", r.ServiceTaxPct, 2);
  SetAmountText(p, u"lblServiceTaxAmount", r.ServiceTaxAmt, 2);
  SetAmount(p, u"txtStampDuty", r.StampDuty, 2);
  SetAmountText(p, u"lblTotalPremium", r.TotalPremium, 2);
  SetAmountText(p, u"lblOTCAmount", r.OTCAmount, 2);
  SetAmount(p, u"txtExcessAmount1", r.ExcessAmt, 0);
  page::SetValue(p, u"cboPayMode", r.PayMode);
  page::SetValue(p, u"txtPayReference", r.PayReference);
  page::SetValue(p, u"cboRegion", r.TariffRegion);
  // Each pair ties a rate box to the record member it shows. SaveRatedPremiumPage reads the same
  // boxes back into the same members.
  for (const auto& [id, field] : std::initializer_list<std::pair<const char16_t*, BStr ProposalRecord::*>>{
           {u"txtRMTUseRate", &ProposalRecord::RMTUseRate},
           {u"txtRMTStateRate", &ProposalRecord::RMTStateRate},
           {u"txtRMTDriverRate", &ProposalRecord::RMTDriverRate},
           {u"txtRMTGenderRate", &ProposalRecord::RMTGenderRate},
           {u"txtRMTNCDYearRate", &ProposalRecord::RMTNCDYearRate},
           {u"txtRMTVehicleMakeRate", &ProposalRecord::RMTVehicleMakeRate},
           {u"txtRMTCapacityRate", &ProposalRecord::RMTCapacityRate},
           {u"txtRMTVehicleAgeRate", &ProposalRecord::RMTVehicleAgeRate},
           {u"txtRMTSumInsuredRate", &ProposalRecord::RMTSumInsuredRate}})
    page::SetValue(p, id, r.*field);
  // The rate box is read-only, yet its value is still saved from the page.
  page::SetFieldReadOnly(p, u"txtRMTRate");
  RebuildExtCoverGrid(cx);
  SetAmount(p, u"txtTotalExtSumIns", r.TotalExtSumInsured, 0);
  SetAmount(p, u"txtTotalExtPrem", r.TotalExtPremium, 2);
  Visibility(p, u"lnkExtDelete", u"hidden");
}

void SaveRatedPremiumPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  // The save mirrors the restore box for box. It sets no NCD percentage or excess type and runs no
  // cover checks; only the grid's covers are copied after the fields.
  r.VehicleSumInsured = WholeSumInsured(page::Value(p, u"txtVehicleSumInsured"));
  r.TrailerSumInsured = WholeSumInsured(page::Value(p, u"txtTrailerSumInsured"));
  r.TotalSumInsured = AddAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
  r.TariffPremium = page::Value(p, u"txtTariffPremium");
  r.NCDYears = page::Value(p, u"cboNCDYear");
  r.ExcessAmt = page::Value(p, u"txtExcessAmount1");
  r.GrossPremium = InnerText(p, u"lblGrossPremium");
  r.ServiceTaxPct = page::Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmt = InnerText(p, u"lblServiceTaxAmount");
  r.StampDuty = page::Value(p, u"txtStampDuty");
  r.TotalPremium = InnerText(p, u"lblTotalPremium");
  r.OTCAmount = InnerText(p, u"lblOTCAmount");
  r.TotalExtSumInsured = page::Value(p, u"txtTotalExtSumIns");
  r.TotalExtPremium = page::Value(p, u"txtTotalExtPrem");
  r.RMTRate = page::Value(p, u"txtRMTRate");
  r.BasicPremium = page::Value(p, u"txtBasicPremium");
  r.RMTUseRate = page::Value(p, u"txtRMTUseRate");
  r.RMTStateRate = page::Value(p, u"txtRMTStateRate");
  r.RMTDriverRate = page::Value(p, u"txtRMTDriverRate");
  r.RMTGenderRate = page::Value(p, u"txtRMTGenderRate");
  r.RMTNCDYearRate = page::Value(p, u"txtRMTNCDYearRate");
  r.RMTVehicleMakeRate = page::Value(p, u"txtRMTVehicleMakeRate");
  r.RMTCapacityRate = page::Value(p, u"txtRMTCapacityRate");
  r.RMTVehicleAgeRate = page::Value(p, u"txtRMTVehicleAgeRate");
  r.RMTSumInsuredRate = page::Value(p, u"txtRMTSumInsuredRate");
  r.PayMode = page::Value(p, u"cboPayMode");
  r.PayReference = page::Value(p, u"txtPayReference");
  r.TariffRegion = page::Value(p, u"cboRegion");
  SaveExtendedCovers(cx);
}

}  // namespace modProposal

// ---- what both pages share ----

void ProposalPremiumPage::Attach(const dom::WindowPtr& window) {
  ProposalTabPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  // Each lambda captures the box pointer itself. SumInsured_onblur compares it with
  // boxes_.trailerSum to know which of the two boxes lost focus.
  for (const char16_t* box : {boxes_.vehicleSum, boxes_.trailerSum})
    d->Bind(box, u"blur", [this, box] { Guarded([this, box] { SumInsured_onblur(box); }); });
  d->Bind(boxes_.tariffPremium, u"blur", [this] { Guarded([this] { TariffPremium_onblur(); }); });
  d->Bind(boxes_.excess, u"blur", [this] { Guarded([this] { Excess_onblur(); }); });
  d->Bind(u"lnkExtAdd", u"click", [this] { Guarded([this] { lnkExtAdd_onclick(); }); });
  d->Bind(u"lnkExtDelete", u"click", [this] { Guarded([this] { lnkExtDelete_onclick(); }); });
  for (const char16_t* id : {u"lnkExtAdd", u"lnkExtDelete"}) {
    // The id is copied into a BStr owned by the lambda, so the mouseover handler keeps its own
    // copy of the link's id.
    BStr link = id;
    d->Bind(id, u"mouseover", [this, link] { rules::ShowHandCursor(page::El(GetDocument(), link)); });
  }
}

void ProposalPremiumPage::SumInsured_onblur(const char16_t* box) {
  ProposalComponent& cx = Component();
  // The last argument is true only for the trailer box, so the check can apply its trailer rules
  // to that box alone.
  rules::CheckSumInsuredBox(cx.Toolkit(), page::El(GetDocument(), box), cx.Record.ScopeOfCoverKind, cx.Record.ClassCode,
                            BStr(box) == boxes_.trailerSum);
}

void ProposalPremiumPage::TariffPremium_onblur() {
  ProposalComponent& cx = Component();
  // A tariff premium that fails the check no longer counts as entered by the user.
  if (!rules::CheckTariffPremiumBox(cx.Toolkit(), page::El(GetDocument(), boxes_.tariffPremium)))
    cx.State.UserTariffPremium = false;
}

void ProposalPremiumPage::Excess_onblur() { rules::FormatExcessBox(page::El(GetDocument(), boxes_.excess)); }

void ProposalPremiumPage::lnkExtAdd_onclick() { rules::AddEmptyExtendedCover(ExtCoverGrid(Component())); }

void ProposalPremiumPage::lnkExtDelete_onclick() {
  rules::RemoveHighlightedExtendedCover(ExtCoverGrid(Component()), page::El(GetDocument(), u"lnkExtDelete"));
}

void ProposalPremiumPage::BuildGridAndRestore() {
  ProposalComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  dom::ElementPtr command = page::El(p, u"esExecuteCommand");
  toolkit::grids::ExtCover& grid = ExtCoverGrid(cx);
  // The grid's header and body are built first. The restore that follows then fills the page, grid
  // included, from the record.
  grid.BuildHeader(command, page::El(p, u"divExtCoverHeader"));
  grid.BuildUI(command, page::El(p, u"divExtCover"), cx.State.ExtCoverCatalogue);
  modProposal::RestorePageFromRecord(cx, TabId(), p, Frame());
}

void ProposalPremiumPage::CarryOutPendingAction() {
  dom::DocumentPtr p = GetDocument();
  rules::CarryOutPendingAction(Component().State.PendingPremiumAction, TabId(), page::El(p, boxes_.vehicleSum),
                               page::El(p, boxes_.trailerSum), page::El(p, boxes_.payModeLabel));
}

// ---- the tariff page ----

void Premium::Attach(const dom::WindowPtr& window) {
  ProposalPremiumPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  // The state is fetched through the component on each event rather than captured once as a
  // reference.
  auto state = [this]() -> ProposalState& { return Component().State; };
  d->Bind(u"txtVehSum", u"keydown", [state] { state().TariffRecalcNeeded = true; });
  for (const char16_t* id : {u"txtVehSum", u"txtTrailerSum"})
    d->Bind(id, u"keypress", [state] {
      ProposalState& s = state();
      s.UserTariffPremium = s.UserLoadingPct = s.UserExcess = false;
      s.TariffRecalcNeeded = true;
      return true;
    });
  d->Bind(u"txtTariffPrem", u"keypress", [state] {
    state().UserTariffPremium = state().TariffRecalcNeeded = true;
    return true;
  });
  d->Bind(u"txtLoadPct", u"keypress", [this, state] {
    // Keys pressed in a read-only loading box flag nothing, so a box locked by the scope can't
    // mark the loading as the user's.
    if (!page::El(GetDocument(), u"txtLoadPct")->ReadOnly()) state().UserLoadingPct = state().TariffRecalcNeeded = true;
    return true;
  });
  d->Bind(u"txtLoadPct", u"blur", [this] { Guarded([this] { txtLoadPct_onblur(); }); });
  d->Bind(u"txtExcessAmt", u"keypress", [this, state] {
    if (!page::El(GetDocument(), u"txtExcessAmt")->ReadOnly()) state().UserExcess = state().TariffRecalcNeeded = true;
    return true;
  });
  d->Bind(u"selNCDPct", u"change", [this] { Guarded([this] { selNCDPct_onchange(); }); });
  d->Bind(u"txtStaxPct", u"blur", [this] { Guarded([this] { txtStaxPct_onblur(); }); });
  d->Bind(u"txtStamp", u"blur", [this] { Guarded([this] { txtStamp_onblur(); }); });
  d->Bind(u"cboPayMode", u"change", [this] { Guarded([this] { cboPayMode_onchange(); }); });
}

void Premium::DHTMLPage_Load() {
  try {
    // When BeginLoad declines, nothing on the page is set up or restored.
    if (!BeginLoad()) return;
    ProposalComponent& cx = Component();
    toolkit::ToolkitState& t = cx.Toolkit();
    dom::DocumentPtr p = GetDocument();
    // 3 to 6.
    page::El(p, u"txtStamp")->SetTabIndex(-1);
    page::DisableFieldKeepTabIndex(p, u"txtStamp");
    page::DisableFieldKeepTabIndex(p, u"txtGST");
    page::El(p, u"txtStaxPct")->SetTabIndex(-1);
    for (const char16_t* id : {u"txtVehSum", u"txtTrailerSum", u"txtStaxPct", u"txtTariffPrem", u"txtStamp",
                               u"txtExcessAmt", u"txtGST", u"txtGSTAmt"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    page::El(p, u"txtLoadPct")->AddBehavior(u"Behaviors/EntryNumber.htc");
    for (const char16_t* id : {u"txtStaxPct", u"txtTariffPrem", u"txtGST"}) page::SetFieldReadOnly(p, id);
    Fill(p, u"cboPayMode", kPayModes);
    Fill(p, u"selRegion", cx.State.Lists.TariffRegions);
    // 7: the grid and the record.
    BuildGridAndRestore();
    // 8 to 10.
    const ProposalRecord& r = cx.Record;
    // This runs after the restore on purpose: for a trailer class it overwrites whatever trailer
    // sum the record held with 0 and locks the box.
    if (ui_::IsTrailerClass(t, r.ClassCode)) {
      page::SetValue(p, u"txtTrailerSum", u"0");
      page::SetFieldReadOnly(p, u"txtTrailerSum");
    }
    if (cx.State.ProposalCategory == kMotorcycle && ui_::IsNamedDriverCover(t, r.ScopeOfCover)) {
      page::SetFieldReadOnly(p, u"txtExcessAmt");
    } else {
      page::EnableField(p, u"txtExcessAmt");
      // Only an editable excess box is put back into the tab order, at index 1.
      page::El(p, u"txtExcessAmt")->SetTabIndex(1);
    }
    if (!IsThirdPartyScope(cx))
      page::EnableFieldKeepTabIndex(p, u"txtLoadPct");
    else
      page::SetFieldReadOnly(p, u"txtLoadPct");
    // 11, 12.
    CarryOutPendingAction();
    // This is called directly so that the pay reference box is enabled after every load, not only
    // after the user changes the pay mode.
    cboPayMode_onchange();
  } catch (const std::exception& e) {
    // Errors raised during the load are shown to the user and not passed on.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Premium::txtLoadPct_onblur() {
  rules::CheckLoadingBox(Component().Toolkit(), page::El(GetDocument(), u"txtLoadPct"));
}

void Premium::selNCDPct_onchange() {
  ProposalComponent& cx = Component();
  cx.State.TariffRecalcNeeded = true;
  cx.State.UserExcess = false;
  // Picking a new NCD level marks the tariff for recalculation and drops any excess the user
  // typed, since the excess follows the level.
  cx.Record.HasPreviousInsurer = NonZero(page::Value(GetDocument(), u"selNCDPct"));
}

void Premium::txtStaxPct_onblur() {
  ProposalState& s = Component().State;
  BStr value = page::Value(GetDocument(), u"txtStaxPct");
  // An unchanged value does nothing. For example, with "6.00" restored, leaving the box at "6.00"
  // sets no flag, while "8.00" marks both premiums for recalculation and becomes the new
  // remembered value.
  if (value == s.ShownServiceTaxPct) return;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
  s.ShownServiceTaxPct = value;
}

void Premium::txtStamp_onblur() {
  ProposalState& s = Component().State;
  BStr value = page::Value(GetDocument(), u"txtStamp");
  if (value == s.ShownStampDuty) return;
  // A changed stamp duty is also marked as the user's own, besides marking both premiums for
  // recalculation.
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = s.UserStampDuty = true;
  s.ShownStampDuty = value;
}

void Premium::cboPayMode_onchange() {
  dom::DocumentPtr p = GetDocument();
  // The reference box is enabled whatever the chosen mode. An already enabled box is left as it
  // is.
  if (page::El(p, u"txtPayReference")->Disabled()) page::EnableFieldKeepTabIndex(p, u"txtPayReference");
}

// ---- the rated page ----

void NewPremium::Attach(const dom::WindowPtr& window) {
  ProposalPremiumPage::Attach(window);
  dom::DocumentPtr d = GetDocument();
  auto state = [this]() -> ProposalState& { return Component().State; };
  // Here the rated flag is set, where the tariff page sets the tariff flag and also clears the
  // user-entered flags.
  d->Bind(u"txtVehicleSumInsured", u"keydown", [state] { state().RatedRecalcNeeded = true; });
  for (const char16_t* id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured"})
    d->Bind(id, u"keypress", [state] {
      state().RatedRecalcNeeded = true;
      return true;
    });
  // A new NCD year marks the rated premium for recalculation and drops any excess the user typed.
  d->Bind(u"cboNCDYear", u"change", [state] {
    state().RatedRecalcNeeded = true;
    state().UserExcess = false;
  });
  d->Bind(u"txtExcessAmount1", u"keypress", [state] {
    state().UserExcess = state().RatedRecalcNeeded = true;
    return true;
  });
  d->Bind(u"txtServiceTaxPercentage", u"blur", [this] { Guarded([this] { txtServiceTaxPercentage_onblur(); }); });
  d->Bind(u"txtStampDuty", u"blur", [this] { Guarded([this] { txtStampDuty_onblur(); }); });
}

void NewPremium::DHTMLPage_Load() {
  try {
    if (!BeginLoad()) return;
    ProposalComponent& cx = Component();
    dom::DocumentPtr p = GetDocument();
    // Both remembered values start empty on each load. The first blur with any non-empty value
    // therefore counts as a change and sets the recalculation flags.
    shownServiceTax_.clear();
    shownStampDuty_.clear();
    for (const char16_t* id : {u"txtStampDuty", u"txtServiceTaxPercentage"}) page::El(p, id)->SetTabIndex(-1);
    for (const char16_t* id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtBasicPremium",
                               u"txtServiceTaxPercentage", u"txtStampDuty", u"txtExcessAmount1"})
      page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
    page::El(p, u"txtRMTRate")->AddBehavior(u"Behaviors/EntryNumber.htc");
    page::SetFieldReadOnly(p, u"txtServiceTaxPercentage");
    Fill(p, u"cboPayMode", kPayModes);
    Fill(p, u"cboRegion", cx.State.Lists.TariffRegions);
    BuildGridAndRestore();
    CarryOutPendingAction();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void NewPremium::txtServiceTaxPercentage_onblur() {
  ProposalState& s = Component().State;
  BStr value = page::Value(GetDocument(), u"txtServiceTaxPercentage");
  if (value == shownServiceTax_) return;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = true;
  shownServiceTax_ = value;
}

void NewPremium::txtStampDuty_onblur() {
  ProposalState& s = Component().State;
  BStr value = page::Value(GetDocument(), u"txtStampDuty");
  if (value == shownStampDuty_) return;
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = s.UserStampDuty = true;
  shownStampDuty_ = value;
}

}  // namespace pelmar::proposal
