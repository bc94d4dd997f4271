// The saves of the Vehicle and the three premium tabs: each copies its page's fields into the
// state when the page is left, before a calculation and before the save. They catch nothing.
//
// A select is read by its value; a select showing no option (its stored code has none, or its list
// came back empty) keeps the code the state holds, so leaving a locked tab never writes "" over it.
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::modCNAmendAdm {

namespace page = covernote::page;

namespace {

BStr Upper(const dom::DocumentPtr& p, BStrView id) { return vb::UCase(page::Value(p, id)); }
BStr Flag(const dom::DocumentPtr& p, BStrView id) { return page::Checked(p, id) ? u"1" : u"0"; }
BStr Text(const dom::DocumentPtr& p, BStrView id) { return page::El(p, id)->InnerText(); }

// A select's value; the held code when the select shows no option.
void TakeSelect(const dom::DocumentPtr& p, BStrView id, BStr& held) {
  auto select = page::El(p, id);
  if (select->SelectedIndex() < 0) return;
  held = select->Value();
}

// The NCD list: its level and its percentage (the option text); both kept when it shows none.
void TakeNCD(const dom::DocumentPtr& p, CoverNoteAmendmentRecord& r) {
  auto select = page::El(p, u"cboNCDYear");
  if (select->SelectedIndex() < 0) return;
  r.NCDPercentage = page::SelectedText(p, u"cboNCDYear");
  r.NCDYear = select->Value();
}

BStr DateOrEmpty(const BStr& text) { return text.empty() ? BStr() : page::FormatDate(Variant(text)); }

// The extended covers of the premium page's grid; none: one empty entry each. The tab's
// recalculation flag is raised when the grid's covers changed since the last calculation and is
// never lowered here: only a calculation that applied its reply lowers it, so a grid rebuilt on
// the tab's next visit (its own mark fresh) does not forget a cover changed before.
void TakeExtendedCovers(AmendmentComponent& cx, bool& recalculate) {
  AmendmentEntryState& s = cx.State;
  ExtendedCoverGroup& e = s.Record.ExtendedCovers;
  if (!cx.ExtCoverGrid) RaiseError(91, {}, u"modCNAmendAdm");
  std::int32_t n = cx.ExtCoverGrid->GetNoOfExtCover();
  if (n < 1) {
    for (TextList* list : e.Lists()) *list = TextList{BStr()};
    s.UserInExtPrm = {false};
    if (cx.ExtCoverGrid->NeedRecalculate()) recalculate = true;
    return;
  }
  for (TextList* list : e.Lists()) list->assign(static_cast<std::size_t>(n), BStr());
  s.UserInExtPrm.assign(static_cast<std::size_t>(n), false);
  bool changed = false;
  cx.ExtCoverGrid->GetExtCover(e.ExtCode, e.ExtMethod, e.ExtPercentage, e.ExtPremium, e.ExtMinPremium,
                               e.ExtSumInsured, s.UserInExtPrm, changed);
  // The grid gives its flags by row: one flag for each cover, as the other lists.
  s.UserInExtPrm.resize(static_cast<std::size_t>(n), false);
  if (changed) recalculate = true;
}

// The fields the two premium tabs share, in their order up to the stamp duty and the totals.
void TakeSums(const dom::DocumentPtr& p, CoverNoteAmendmentRecord& r) {
  r.VehicleSumInsured = page::Value(p, u"txtVehicleSumInsured");
  r.TrailerSumInsured = page::Value(p, u"txtTrailerSumInsured");
  r.TotalSumInsured = toolkit::modPrintFunc::SumAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
  r.TariffPremium = page::Value(p, u"txtTariffPremium");
}

void TakeGross(const dom::DocumentPtr& p, CoverNoteAmendmentRecord& r) {
  BStr gross = Text(p, u"lblGrossPremium");
  if (r.TransactionType == u"E" || r.TransactionType == u"T")
    r.ExtensionGrossPremium = gross;
  else
    r.GrossPremium = gross;
}

}  // namespace

void SaveVehicleTab(AmendmentComponent& cx, const dom::DocumentPtr& p) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  TakeSelect(p, u"cboVehicleMakeCode", r.VehicleMakeCode);
  r.Model = page::Value(p, u"txtModel");
  r.Body = page::Value(p, u"txtBody");
  r.Capacity = page::Value(p, u"txtCapacity");
  r.Color = Upper(p, u"txtColor");
  TakeSelect(p, u"cboVehicleUOMCode", r.VehicleUOMCode);
  r.SeatingCapacity = page::Value(p, u"txtSeatingCapacity");
  r.YearMade = page::Value(p, u"txtYearMade");
  r.EngineNumber = Upper(p, u"txtEngineNumber");
  r.ChassisNumber = Upper(p, u"txtChassisNumber");
  r.TrChassisNo = Upper(p, u"txtTrChassisNo");
  r.LogBookNumber = Upper(p, u"txtLogBookNumber");
  r.NoOfClaims = page::Value(p, u"txtNoOfClaims");
  TakeSelect(p, u"cboLockType", r.LockType);
  r.GSLock = Flag(p, u"chkGSLock");
  TakeSelect(p, u"cboSafetyFeature", r.SafetyFeature);
  r.Hazard = Flag(p, u"optHazardYes");
  r.GoodsDescription = page::Value(p, u"txtGoodsDescription");
  r.MPUW = page::Value(p, u"txtMPUW");
  r.MPLW = page::Value(p, u"txtMPLW");
  r.HR = Flag(p, u"optHRYes");
  r.CG = Flag(p, u"optCGYes");
  r.CP = Flag(p, u"optCPYes");
  TakeSelect(p, u"cboSecurityDevice", r.SecurityDevice);
  r.MaintenanceFrom = DateOrEmpty(page::Value(p, u"txtMaintenanceFrom"));
  r.MaintenanceTo = DateOrEmpty(page::Value(p, u"txtMaintenanceTo"));

  if (!cx.DriverGrid_) RaiseError(91, {}, u"modCNAmendAdm");
  std::int32_t count = cx.DriverGrid_->GetNoOfDrivers();
  if (r.TransactionType != u"T" && r.TransactionType != u"E") {
    if (count != s.NamedDriverCount) {
      s.PremiumFactorsChanged = true;
      s.KeepBasicPremium = false;
    }
    s.NamedDriverCount = count;
    SyncNamedDriverCovers(cx, count);
  }
  NamedDriverGroup& d = r.NamedDrivers;
  if (count < 1) {
    for (TextList* list : d.Lists()) *list = TextList{BStr()};
    return;
  }
  for (TextList* list : d.Lists()) list->assign(static_cast<std::size_t>(count), BStr());
  cx.DriverGrid_->GetNamedDrivers(d.NamedDriver, d.ICNo, d.DOB, d.LicenceDate, d.LicenceNo, d.Gender, d.Occupation,
                                  d.Relationship);
  // The insured's own row gives the insured's identity, birth, licence and gender back.
  if (r.InsuredType != u"P") return;
  for (std::size_t i = 0; i < d.NamedDriver.size(); ++i) {
    if (d.NamedDriver[i] != s.NamedDriverDefaultName && d.NamedDriver[i] != r.Name) continue;
    (s.HasNewNRIC ? r.NRIC : r.OldNRIC) = d.ICNo[i];
    r.DOB = d.DOB[i];
    r.LicenseDate = d.LicenceDate[i];
    r.Gender = d.Gender[i];
  }
}

void SavePremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& p) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  TakeSums(p, r);
  r.AllRiderPremium = page::Value(p, u"txtAllRiderPremium");
  r.LoadPercentage = page::Value(p, u"txtLoadPercentage");
  r.LoadAmount = page::Value(p, u"txtLoadAmount");
  TakeNCD(p, r);
  const BStr& type = r.TransactionType;
  r.HasExInsurer = (type == u"T" || type == u"N" || type == u"B" || type == u"F") &&
                   vb::CDbl(Variant(r.NCDPercentage)) != 0;
  r.NCDAmount = page::Value(p, u"txtNCDAmount");
  r.ServiceTaxPercentage = page::Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = Text(p, u"lblServiceTaxAmount");
  r.TransferFee = Text(p, u"lblTransferFee");
  r.StampDuty = page::Value(p, u"txtStampDuty");
  r.TotalPremium = Text(p, u"lblTotalPremium");
  r.OTCAmount = Text(p, u"lblOTCAmount");
  r.ExcessAmount1 = page::Value(p, u"txtExcessAmount1");
  if (vb::CDbl(Variant(r.ExcessAmount1)) <= 0)
    r.ExcessCode = BStr();
  else
    r.ExcessCode = r.ClassType == u"MOTORCYCLE" ? u"MC" : u"DC";
  r.TotalExtSumIns = page::Value(p, u"txtTotalExtSumIns");
  r.TotalExtPrem = page::Value(p, u"txtTotalExtPrem");
  TakeSelect(p, u"cboRegion", r.Region);
  r.OtherCharges = page::Value(p, u"txtOtherCharges");
  r.ShortCal = page::Checked(p, u"chkShortCal") ? u"S" : u"P";
  r.TrailerNP = Flag(p, u"chkTrailerNP");
  TakeGross(p, r);
  TakeExtendedCovers(cx, s.TariffRecalculate);
  CheckNamedDriverCovers(cx);
}

void SaveRatedPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& p) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  TakeSums(p, r);
  TakeNCD(p, r);
  r.ServiceTaxPercentage = page::Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = Text(p, u"lblServiceTaxAmount");
  r.TransferFee = Text(p, u"lblTransferFee");
  r.StampDuty = page::Value(p, u"txtStampDuty");
  r.TotalPremium = Text(p, u"lblTotalPremium");
  r.OTCAmount = Text(p, u"lblOTCAmount");
  r.ExcessAmount1 = page::Value(p, u"txtExcessAmount1");
  r.TotalExtSumIns = page::Value(p, u"txtTotalExtSumIns");
  r.TotalExtPrem = page::Value(p, u"txtTotalExtPrem");
  r.BasicPremium = page::Value(p, u"txtBasicPremium");
  TakeGross(p, r);
  BStr* rates[] = {&r.RMTUseRate,     &r.RMTStateRate,      &r.RMTDriverRate,     &r.RMTGenderRate,
                   &r.RMTNCDYearRate, &r.RMTVehicleMakeRate, &r.RMTCapacityRate,  &r.RMTVehicleAgeRate,
                   &r.RMTSumInsuredRate, &r.RMTRate};
  const char16_t* boxes[] = {u"txtRMTUseRate",     u"txtRMTStateRate",      u"txtRMTDriverRate",
                             u"txtRMTGenderRate",  u"txtRMTNCDYearRate",    u"txtRMTVehicleMakeRate",
                             u"txtRMTCapacityRate", u"txtRMTVehicleAgeRate", u"txtRMTSumInsuredRate",
                             u"txtRMTRate"};
  for (std::size_t i = 0; i < std::size(rates); ++i) *rates[i] = page::Value(p, boxes[i]);
  TakeExtendedCovers(cx, s.RatedRecalculate);
  // A cover added, removed or edited on this tab is a rated factor changed.
  if (cx.ExtCoverGrid->NeedRecalculate()) s.PremiumFactorsChanged = true;
}

void SaveOtherPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  r.GrossPremium = page::Value(p, u"txtGrossPremium");
  r.ServiceTaxPercentage = page::Value(p, u"txtServiceTaxPercentage");
  r.ServiceTaxAmount = page::Value(p, u"txtServiceTaxAmount");
  r.TotalPremium = page::Value(p, u"txtTotalPremium");
  r.Remark = page::Value(p, u"txtRemark");
}

}  // namespace pelmar::amendment::modCNAmendAdm
