// modQtt: the tab pages copied into the record and the record written into the Cover page.
#include <array>

#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation::modQtt {

using covernote::page::Checked;
using covernote::page::El;
using covernote::page::SetChecked;
using covernote::page::SetValue;
using covernote::page::Value;
using toolkit::modStdFunc::Split;

namespace {

// Checkbox and option states are stored as "1" or "0" texts.
BStr Flag(bool set) { return set ? u"1" : u"0"; }

// The Cover page's address boxes. An address shows in them, and the save takes it back from them,
// by the toolkit's AddressBoxes: every line held that holds text kept, trimmed, in upper case.
constexpr std::array<const char16_t*, 4> kAddressBoxIds = {u"txtAddress", u"txtAddress2", u"txtAddress3",
                                                           u"txtAddress4"};

// Only agent types "M" and "H" may carry an agent code inside the quotation number.
bool AgentTypeMayNameAgent(const QuotationComponent& cx) {
  return cx.Session.AgentType == u"M" || cx.Session.AgentType == u"H";
}

// The scope of cover's kind: 0 or 1 from the server or the local validation; another number (a
// transport or server error) is reported and the previous kind kept.
void SaveScopeOfCoverKind(QuotationComponent& cx) {
  QuotationRecord& r = cx.Record;
  // The local-tables key is read lazily, as UseLocalTables does, and cached in State.
  if (cx.State.UseLocalTables.empty()) toolkit::modStdUI::GetKeyUseLocalTable(cx.State.UseLocalTables);
  std::int32_t kind = 0;
  // Key "1" means the scope kind comes from local validation, whose failed HRESULT is thrown and
  // shown by SaveCoverPage. Otherwise the proxy call's return value is the kind.
  if (cx.State.UseLocalTables == u"1") {
    uiutility::MotorUIValidCoverConstants value{};
    HRESULT hr = cx.SharedValidation().GetScopeOfCover(r.ScopeOfCover, value);
    if (Failed(hr)) ThrowHr(hr, u"Validation.GetScopeOfCover failed", u"SaveCoverPage");
    kind = static_cast<std::int32_t>(value);
  } else {
    BStr answer;
    kind = toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.GetScopeOfCover", r.ScopeOfCover, answer);
  }
  if (kind == 0 || kind == 1) {
    r.ScopeOfCoverKind = kind;
    return;
  }
  ui::MessageBox(ui::GetActiveWindow(),
                 u"The scope of cover could not be read (error " + ToText(kind) + u"). The previous scope is kept.",
                 u"Motor Quotation", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// Columns 0 and 1 of each record fill the options of the list.
void FillList(const dom::DocumentPtr& page, const char16_t* id, const std::vector<BStr>& records) {
  dom::ElementPtr list = El(page, id);
  toolkit::modStdUI::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

}  // namespace

// Tabs other than Cover and Premium are not copied.
void SavePage(QuotationComponent& cx, const BStr& tabId, const dom::DocumentPtr& page) {
  if (tabId == kTabCover)
    SaveCoverPage(cx, page);
  else if (tabId == kTabPremium)
    SavePremiumPage(cx, page);
}

// The page's fields go into the record first. Then the scope kind is read, the catalogue is
// reloaded if the class or scope moved, and finally the driver rules run with the typed number of
// drivers.
void SaveCoverPage(QuotationComponent& cx, const dom::DocumentPtr& page) {
  QuotationRecord& r = cx.Record;
  try {
    // When no class option is checked, the previous class type stays.
    if (Checked(page, u"optPC"))
      r.ClassType = u"PRIVATE";
    else if (Checked(page, u"optCV"))
      r.ClassType = u"COMMERCIAL";
    else if (Checked(page, u"optMC"))
      r.ClassType = u"MOTORCYCLE";
    r.InsuredName = vb::UCase(vb::Trim(Value(page, u"txtName")));
    r.ClassCode = Value(page, u"selClass");
    r.UseCode = Value(page, u"selUse");
    // ClassChanged is compared before the catalogue class is updated below, and it is only ever
    // set here, never cleared.
    if (r.ClassCode != cx.State.CatalogueClass) cx.State.ClassChanged = true;
    r.ScopeOfCover = Value(page, u"selSOC");
    r.EffectiveDate = Value(page, u"txtEffDate");
    r.ExpiryDate = Value(page, u"txtExpDate");
    // Personal means no free-trade zone and no service tax. A company in the zone also pays none,
    // otherwise the session's default applies. If neither option is checked, all three fields
    // stay.
    if (Checked(page, u"optPersonal")) {
      r.InsuredType = u"P";
      r.FTZInd = u"0";
      r.ServiceTaxPct = u"0";
    } else if (Checked(page, u"optCompany")) {
      r.InsuredType = u"C";
      r.FTZInd = Flag(Checked(page, u"optFTZYes"));
      r.ServiceTaxPct = r.FTZInd == u"1" ? BStr(u"0") : cx.Session.DefaultServiceTaxPct;
    }
    r.VehicleNo = vb::UCase(Value(page, u"txtVehNo"));
    r.Capacity = Value(page, u"txtVehCap");
    r.CapacityUOM = Value(page, u"selUOM");
    r.SeatCapacity = Value(page, u"txtSeat");
    r.YearOfMake = Value(page, u"txtYearMake");
    r.NoOfDrivers = Value(page, u"txtNoDrivers");
    r.NoOfClaims = Value(page, u"txtNoOfClaims");
    r.DrivingExperience = Value(page, u"txtNoOfDrvExp");
    r.TrailerFlag = Flag(Checked(page, u"chkTrailer"));
    r.HazardInd = Flag(Checked(page, u"chkHazard"));
    r.GSTRegistered = Flag(Checked(page, u"optGSTYes"));
    r.GSTVehicleFlag = Flag(Checked(page, u"optGSTVehYes"));
    r.GSTRegNo = Value(page, u"txtGSTNo");
    r.PostCode = Value(page, u"txtPostal");
    r.Nationality = Value(page, u"cboNationality");
    r.Town = vb::UCase(Value(page, u"txtTown"));
    r.TownArea = vb::UCase(Value(page, u"cboTownArea"));
    r.StateCode = Value(page, u"cboState");
    r.RiskLocation = Value(page, u"cboRiskLoc");
    // Every line of the address held that holds text, trimmed, in upper case (its fifth and
    // further lines shown in the fourth box); a changed box gives its own line alike. The boxes
    // then show what is held, so the save that follows from the same boxes writes the same.
    r.Address = toolkit::SaveAddressBoxes(
        r.Address, kAddressBoxIds.size(), [&](std::size_t i) { return Value(page, kAddressBoxIds[i]); },
        [&](std::size_t i, const BStr& text) { SetValue(page, kAddressBoxIds[i], text); }, toolkit::UpperAddressLine);
    SaveScopeOfCoverKind(cx);
    // A reload empties the chosen covers. The remembered class and scope are then updated, so a
    // later save with the same values keeps the covers.
    if (r.ScopeOfCover != cx.State.CatalogueScope || r.ClassCode != cx.State.CatalogueClass) {
      LoadExtCoverCatalogue(cx);
      cx.State.CatalogueScope = r.ScopeOfCover;
      cx.State.CatalogueClass = r.ClassCode;
    }
    // Runs last, so the named-driver covers are applied to the catalogue just loaded.
    ApplyDriverCoverRules(cx, vb::CLng(Variant(r.NoOfDrivers)));
  } catch (const std::exception& e) {
    // Fields copied before the error remain in the record, and the rest are skipped.
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// Unlike SaveCoverPage there is no catch here, so errors reach the caller.
void SavePremiumPage(QuotationComponent& cx, const dom::DocumentPtr& page) {
  QuotationRecord& r = cx.Record;
  r.VehicleSumInsured = Value(page, u"txtVehSI");
  r.TrailerSumInsured = Value(page, u"txtTrlSI");
  r.TariffPremium = Value(page, u"txtTariffPrem");
  r.LoadingPct = Value(page, u"txtLoadPct");
  r.LoadingAmt = Value(page, u"txtLoadAmt");
  dom::ElementPtr ncd = El(page, u"selNCDPct");
  const std::int32_t chosen = ncd->SelectedIndex();
  // When no NCD option is selected (index -1), the NCD text is empty.
  r.NCDText = chosen >= 0 ? covernote::page::SelectedText(page, u"selNCDPct") : BStr();
  r.NCDPct = ncd->Value();
  r.NCDAmt = Value(page, u"txtNCDAmt");
  r.TariffRegion = Value(page, u"selRegion");
  r.TotalPremium = El(page, u"lblTotalPrem")->InnerText();
  r.ServiceTaxPct = Value(page, u"txtStaxPct");
  r.ServiceTaxAmt = El(page, u"lblStaxAmt")->InnerText();
  r.StampDuty = Value(page, u"txtStamp");
  r.PayableAmount = El(page, u"lblPayable")->InnerText();
  r.OTCAmount = El(page, u"lblOTCAmt")->InnerText();
  r.ExcessAmt = Value(page, u"txtExAmt");
  const bool excess = !r.ExcessAmt.empty() && vb::CDbl(Variant(r.ExcessAmt)) > 0;
  // Example: excess "150" on a COMMERCIAL class gives "DC", and on a MOTORCYCLE class gives "MC".
  // An empty or zero excess gives an empty type.
  r.ExcessType = !excess ? BStr() : r.ClassType == u"MOTORCYCLE" ? BStr(u"MC") : BStr(u"DC");
  r.TotalExtPremium = Value(page, u"txtE_TotalPrem");
  r.TotalExtSumInsured = Value(page, u"txtE_TotalSum");

  toolkit::grids::ExtCover* grid = cx.ExtCoverGrid.get();
  const std::int32_t count = grid ? grid->GetNoOfExtCover() : 0;
  // With no grid or no rows, the lists get the single empty item, as EmptyCovers leaves them.
  if (count < 1) {
    for (TextList* l : {&r.ExtCodes, &r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums,
                        &r.ExtMinPremiums})
      *l = TextList{BStr()};
    cx.State.ExtUserPremiumFlags.assign(1, false);
    // The last cover removed from the grid changed the premium as much as any other.
    if (grid && grid->NeedRecalculate()) cx.State.ExtCoverChanged = true;
  } else {
    // The lists are sized to the row count before GetExtCover fills them by index.
    const std::size_t n = static_cast<std::size_t>(count);
    for (TextList* l : {&r.ExtCodes, &r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums,
                        &r.ExtMinPremiums})
      l->assign(n, BStr());
    bool recalculate = false;
    grid->GetExtCover(r.ExtCodes, r.ExtMethods, r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums, r.ExtSumsInsured,
                      cx.State.ExtUserPremiumFlags, recalculate);
    // The grid gives its flags by row: one flag for each cover, as the other lists.
    cx.State.ExtUserPremiumFlags.resize(n, false);
    // ExtCoverChanged comes from the grid's own recalculate signal, replacing the previous value.
    cx.State.ExtCoverChanged = recalculate;
  }
  // Run after the covers are copied, so the number of drivers follows the named-driver premium
  // just read.
  SyncDriversWithCovers(cx);
}

void ShowPage(QuotationComponent& cx, const BStr& tabId, const dom::DocumentPtr& page, dom::Window& window) {
  if (tabId == kTabCover)
    ShowCoverPage(cx, page, window);
  else if (tabId == kTabPremium)
    ShowPremiumPage(cx, page);
}

// RestoringPage is true while the page is written. Restore puts PremiumFactorsChanged back to its
// earlier value on any exit, including an exception, whatever the clicks and writes below did to
// it.
void ShowCoverPage(QuotationComponent& cx, const dom::DocumentPtr& page, dom::Window& window) {
  QuotationState& s = cx.State;
  QuotationRecord& r = cx.Record;
  const bool factorsChanged = s.PremiumFactorsChanged;
  s.RestoringPage = true;
  struct Restore {
    QuotationState& s;
    bool changed;
    ~Restore() {
      s.RestoringPage = false;
      s.PremiumFactorsChanged = changed;
    }
  } restore{s, factorsChanged};

  // Title and numbers; these users may have named another agent: agent code "?" number.
  if (!AgentTypeMayNameAgent(cx)) {
    toolkit::modStdUI::ShowPageTitle(window, u"Motor Quotation", r.QuotationNo);
    SetValue(page, u"txtQuotationNo", r.QuotationNo);
  } else if (!r.QuotationNo.empty()) {
    // Example: "A12?Q345" gives agent "A12" and number "Q345". A number without "?" goes into the
    // number box alone, and only the first two parts are used.
    const std::vector<BStr> parts = Split(r.QuotationNo, u"?");
    if (parts.size() == 1) {
      SetValue(page, u"txtQuotationNo", parts[0]);
      toolkit::modStdUI::ShowPageTitle(window, u"Motor Quotation", parts[0]);
    } else {
      SetValue(page, u"txtAgentCode", parts[0]);
      SetValue(page, u"txtQuotationNo", parts[1]);
      toolkit::modStdUI::ShowPageTitle(window, u"Motor Quotation", parts[1]);
    }
  } else {
    SetValue(page, u"txtAgentCode", u"");
    SetValue(page, u"txtQuotationNo", u"");
  }

  // A record without a class type takes one from the session list that holds its class code.
  // COMMERCIAL is the fallback.
  if (r.ClassType.empty()) {
    if (!toolkit::modStdUI::FindCodeInList(cx.Session.PrivateClasses, r.ClassCode).IsEmpty())
      r.ClassType = u"PRIVATE";
    else if (!toolkit::modStdUI::FindCodeInList(cx.Session.MotorcycleClasses, r.ClassCode).IsEmpty())
      r.ClassType = u"MOTORCYCLE";
    else
      r.ClassType = u"COMMERCIAL";
  }

  toolkit::modStdUI::LoadClassUseList(cx.Toolkit(), r.ClassCode);
  LoadUOMList(cx, r.ClassCode);
  dom::ElementPtr use = El(page, u"selUse");
  if (r.ClassType == u"PRIVATE")
    toolkit::modStdUI::FillClassUseSelect(cx.Toolkit(), use, Checked(page, u"optCompany"),
                                          Checked(page, u"optPersonal"));
  else
    toolkit::modStdUI::FillSelectOptions(use, cx.Toolkit().ClassUseList, 0, 1, true, Variant(), false);
  FillList(page, u"selUOM", cx.Session.UnitsOfMeasure);

  // The group's switch below sets the number of drivers by the scope shown: it shows the record's.
  SetValue(page, u"selSOC", r.ScopeOfCover);
  const char16_t* group = r.ClassType == u"PRIVATE" ? u"optPC" : r.ClassType == u"COMMERCIAL" ? u"optCV" : u"optMC";
  SetChecked(page, group, true);
  // The click runs the group's switch after the record's scope is shown, so the switch works on
  // that scope.
  El(page, group)->Click();
  if (r.InsuredType == u"P" || r.InsuredType == u"C") {
    const char16_t* insured = r.InsuredType == u"P" ? u"optPersonal" : u"optCompany";
    SetChecked(page, insured, true);
    El(page, insured)->Click();
  }
  SetChecked(page, r.FTZInd == u"1" ? u"optFTZYes" : u"optFTZNo", true);

  SetValue(page, u"txtName", r.InsuredName);
  SetValue(page, u"txtVehNo", r.VehicleNo);
  // Class, use and scope are written after the clicks, so the record's values stand over whatever
  // the switches set.
  SetValue(page, u"selClass", r.ClassCode);
  SetValue(page, u"selUse", r.UseCode);
  SetValue(page, u"selSOC", r.ScopeOfCover);
  SetValue(page, u"txtEffDate", covernote::page::FormatDate(Variant(r.EffectiveDate)));
  SetValue(page, u"txtExpDate", covernote::page::FormatDate(Variant(r.ExpiryDate)));
  SetValue(page, u"txtNoOfDrvExp", r.DrivingExperience);
  SetValue(page, u"txtNoOfClaims", r.NoOfClaims);
  // Unit "C" or no unit shows whole numbers, e.g. "1598" becomes "1,598". Any other unit shows two
  // decimals, e.g. "1.5" becomes "1.50".
  const bool whole = r.CapacityUOM == u"C" || r.CapacityUOM.empty();
  SetValue(page, u"txtVehCap", r.Capacity.empty() ? r.Capacity : vb::FormatNumber(Variant(r.Capacity), whole ? 0 : 2));
  SetValue(page, u"selUOM", r.CapacityUOM);
  SetValue(page, u"txtSeat", r.SeatCapacity);
  SetValue(page, u"txtYearMake", r.YearOfMake);
  // Written after the group's switch, so the record's number of drivers replaces the one the
  // switch set.
  SetValue(page, u"txtNoDrivers", r.NoOfDrivers);
  SetChecked(page, u"chkTrailer", r.TrailerFlag == u"1");
  SetChecked(page, u"chkHazard", r.HazardInd == u"1");

  // Every stored line shown, the fifth and further joined to the fourth box.
  const toolkit::AddressBoxes address(r.Address, kAddressBoxIds.size());
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) SetValue(page, kAddressBoxIds[i], address.Shown()[i]);

  SetValue(page, u"txtPostal", r.PostCode);
  SetValue(page, u"txtTown", r.Town);
  SetValue(page, u"cboTownArea", r.TownArea);
  SetValue(page, u"cboState", r.StateCode);
  SetValue(page, u"txtGSTNo", r.GSTRegNo);
  SetValue(page, u"cboRiskLoc", r.RiskLocation);
  SetValue(page, u"cboNationality", r.Nationality);
  SetChecked(page, r.GSTRegistered == u"1" ? u"optGSTYes" : u"optGSTNo", true);
  // A flag other than "1" or "0" leaves both GST-vehicle options unchecked.
  if (r.GSTVehicleFlag == u"1") {
    SetChecked(page, u"optGSTVehYes", true);
  } else if (r.GSTVehicleFlag == u"0") {
    SetChecked(page, u"optGSTVehNo", true);
  } else {
    SetChecked(page, u"optGSTVehYes", false);
    SetChecked(page, u"optGSTVehNo", false);
  }
}

}  // namespace pelmar::quotation::modQtt
