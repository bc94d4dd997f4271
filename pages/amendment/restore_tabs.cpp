// The state written back into each amendment tab page when it loads, and the restore dispatch.
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::modCNAmendAdm {

namespace page = covernote::page;
namespace cn = covernote::modCoverNote;

namespace {

// Amounts as the pages show them: grouped, with a leading zero; a text that is no number raises.
BStr Dec2(const BStr& amount) { return vb::FormatNumber(Variant(amount), 2, -1, -2, -1); }
// Same form as Dec2 with no decimals, so "1234" shows as "1,234". The arguments follow
// FormatNumber's order: decimals, leading digit (-1 is true), parentheses for negatives (-2 is the
// default) and digit grouping (-1 is true).
BStr Dec0(const BStr& amount) { return vb::FormatNumber(Variant(amount), 0, -1, -2, -1); }

// Thin wrappers. Set writes a control's value and SetText a label's text. Hide sets visibility
// rather than display, so the element still takes its space on the page.
void Set(const dom::DocumentPtr& doc, BStrView id, const BStr& value) { page::SetValue(doc, id, value); }
void SetText(const dom::DocumentPtr& doc, BStrView id, const BStr& text) { page::El(doc, id)->SetInnerText(text); }
void Hide(const dom::DocumentPtr& doc, BStrView id) { page::El(doc, id)->GetStyle().SetVisibility(u"hidden"); }

// An index past the end gives an empty text, so the grids can be fed from parallel lists of uneven
// length. For example, a claim group with 3 dates and 2 amounts gives "" as the third amount.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }

// The argument is taken by value, so only the copy loses its hyphens: "03-1234-5678" is shown as
// "0312345678" while the record keeps the dashes.
BStr WithoutDashes(BStr text) {
  std::erase(text, u'-');
  return text;
}

// Rule A: the address lines, split at CR LF and at a lone LF, a fifth and further lines joined to
// the fourth box by blanks. The Cover save writes every line of the address held that holds text
// (toolkit::AddressBoxes).
void RestoreAddress(const dom::DocumentPtr& doc, const BStr& address) {
  // The splitter is told how many boxes there are, so that overflow lines fold into the last one.
  // Each box id then gets the text at its own index.
  toolkit::AddressBoxes boxes(address, kAddressBoxIds.size());
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) Set(doc, kAddressBoxIds[i], boxes.Shown()[i]);
}

// A yes/no option pair from "1"/"0"; any other value leaves both as the page has them.
void RestoreYesNoIfSet(const dom::DocumentPtr& doc, BStrView yes, BStrView no, const BStr& value) {
  if (value != u"1" && value != u"0") return;
  page::SetChecked(doc, yes, value == u"1");
  page::SetChecked(doc, no, value == u"0");
}
// A yes/no option pair: "1" is yes, anything else no.
void RestoreYesNo(const dom::DocumentPtr& doc, BStrView yes, BStrView no, const BStr& value) {
  // Unlike RestoreYesNoIfSet, an empty or unknown value checks the no option, so one of the pair
  // always ends checked.
  page::SetChecked(doc, yes, value == u"1");
  page::SetChecked(doc, no, value != u"1");
}

// Rule D: the class group holding the class, its option clicked (the page's own handler runs).
void RestoreClassGroup(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  AmendmentEntryState& s = cx.State;
  // Each class list is paired with the catalogue group code it is loaded from, the page option
  // that selects it and the class type written to the record.
  struct Group {
    TextList* list;
    std::int16_t code;
    const char16_t* option;
    const char16_t* classType;
  };
  // The groups are searched in this order: private, commercial, motorcycle. The first list holding
  // the class code wins, so a code found in two lists takes the earlier group.
  const Group groups[] = {{&s.PrivateClassList, 0, u"optPrivateCover", u"PRIVATE"},
                          {&s.CommercialClassList, 2, u"optCommercialCover", u"COMMERCIAL"},
                          {&s.MotorcycleClassList, 1, u"optMotorcycleCover", u"MOTORCYCLE"}};
  for (const Group& g : groups) {
    // A list that is still empty is loaded from the catalogue and kept in the state for later
    // restores. If the lookup gives nothing, the list stays empty and that group cannot match.
    if (g.list->empty()) {
      std::int16_t group = g.code;
      if (auto classes = toolkit::modStdUI::GetMotorClassList(cx.Toolkit(), group)) *g.list = *classes;
    }
    if (toolkit::modStdUI::FindCodeInList(*g.list, s.Record.ClassCode).IsEmpty()) continue;
    // The click comes first, so whatever the option's own handler does to the page happens before
    // the class code is written into cboClassCode.
    page::El(doc, g.option)->Click();
    Set(doc, u"cboClassCode", s.Record.ClassCode);
    // When no list holds the code, nothing is clicked and ClassType keeps its earlier value.
    s.Record.ClassType = g.classType;
    return;
  }
}

void RefillNCDList(AmendmentComponent& cx, const dom::DocumentPtr& doc, BStrView id) {
  // When FillSelectOptions reports failure, the select is emptied, so no options from an earlier
  // fill stay behind.
  dom::ElementPtr list = page::El(doc, id);
  if (!toolkit::modStdUI::FillSelectOptions(list, cx.State.NCDTable, 0, 1, true, Variant(), false))
    page::El(doc, id)->SetInnerHTML(u"");
}

}  // namespace

// Writes the record's insured, address, period, licence and class into the Cover page. It also
// invalidates the rating on every load of this tab.
void RestoreCoverTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  Set(doc, u"txtCoverNoteNumber", r.CoverNoteNumber);
  Set(doc, u"cboCNStatus", r.CNStatus);
  Set(doc, u"cboTransactionType", r.TransactionType);
  // Date and time are held in the record as stored and are formatted only for the page.
  Set(doc, u"txtDateOfIssue", page::FormatDate(Variant(r.DateOfIssue)));
  Set(doc, u"txtTimeOfIssue", page::FormatTime(Variant(r.TimeOfIssue)));
  Set(doc, u"cboCNStatus", r.CNStatus);
  Set(doc, u"txtName", r.Name);
  page::SetChecked(doc, u"chkNewAdd", s.NewAdd);
  RestoreAddress(doc, r.Address);
  page::SetChecked(doc, u"optFTZYes", r.FTZ == u"1");
  page::SetChecked(doc, u"optFTZNo", r.FTZ != u"1");
  Set(doc, u"txtPostal", r.Postal);
  Set(doc, u"txtTown", r.Town);
  Set(doc, u"cboState", r.State);
  Set(doc, u"txtOldNRIC", r.OldNRIC);
  Set(doc, u"txtNRIC", r.NRIC);
  Set(doc, u"txtDrivingLicenseNumber", r.DrivingLicenseNumber);
  Set(doc, u"txtBusinessRegistration", r.BusinessRegistration);
  // The telephone boxes get the numbers without dashes; the record's values are not changed.
  Set(doc, u"txtHouseTel", WithoutDashes(r.HouseTel));
  Set(doc, u"txtBizTel", WithoutDashes(r.BizTel));
  Set(doc, u"txtMobileTel", WithoutDashes(r.MobileTel));
  Set(doc, u"txtEmail", r.Email);
  // Rule B: an open cover's period is not shown. An empty parameter 1031 names no open-cover
  // vehicle, so a note without a trailer number still shows its period.
  BStr openCover = vb::UCase(s.OpenCoverVehicleNumber);
  // Both sides are upper-cased before comparing. For example, with OpenCoverVehicleNumber "OC1"
  // and a note for vehicle "oc1", the note counts as open cover and both period boxes are blanked.
  bool openCoverNote =
      !openCover.empty() && (vb::UCase(r.VehicleNumber) == openCover || vb::UCase(r.TrailerNumber) == openCover);
  Set(doc, u"txtExpiryDate", openCoverNote ? BStr() : r.ExpiryDate);
  Set(doc, u"txtEffectiveDate", openCoverNote ? BStr() : r.EffectiveDate);
  Set(doc, u"cboMaritalStat", r.MaritalStat);
  Set(doc, u"cboVehGar", r.VehGar);
  // Rule C: the licence date for a new note, else the years since it; empty during the reset.
  if (!r.LicenseDate.empty()) {
    // The type is read back from the page control set above, not from the record. For "N" the
    // stored date is shown; otherwise the box shows the count from GetYearsSince, turned to text.
    if (page::Value(doc, u"cboTransactionType") == u"N")
      Set(doc, u"txtLicenseDate", r.LicenseDate);
    else
      Set(doc, u"txtLicenseDate", vb::CStr(Variant(toolkit::modCoverNote::GetYearsSince(r.LicenseDate))));
    // During a reset the box ends empty, whichever branch ran above.
    if (s.ResetInProgress) Set(doc, u"txtLicenseDate", BStr());
  }
  Set(doc, u"txtVehicleNumber", vb::UCase(r.VehicleNumber));
  Set(doc, u"txtTrailerNumber", r.TrailerNumber);
  Set(doc, u"txtMortgagee", r.Mortgagee);
  // The rating is invalidated before the cover code and class group are restored.
  cn::InvalidateRating(cx);
  Set(doc, u"cboMotorCoverCode", r.MotorCoverCode);
  RestoreClassGroup(cx, doc);
  Set(doc, u"cboClassUse", r.ClassUse);
  Set(doc, u"txtClientCode", r.ClientCode);
  Set(doc, u"txtDrivingLicenseClass", r.DrivingLicenseClass);
  Set(doc, u"txtDOB", r.DOB);
  Set(doc, u"cboNationality", r.Nationality);
  Set(doc, u"cboInsOcc", r.InsOcc);
  Set(doc, u"cboNatBiz", r.NatBiz);
  Set(doc, u"txtEmpName", r.EmpName);
  Set(doc, u"cboTown", r.TownCode);
  Set(doc, u"txtGSTRegNo", r.GSTRegNo);
  Set(doc, u"cboRiskLoc", r.RiskLoc);
  // The GST pairs are left as the page has them when the record holds neither "1" nor "0".
  RestoreYesNoIfSet(doc, u"optGSTRegisteredYes", u"optGSTRegisteredNo", r.GSTRegistered);
  RestoreYesNoIfSet(doc, u"optGSTVehBizUseYes", u"optGSTVehBizUseNo", r.GSTVehBizUse);
}

void RestoreVehicleTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;
  Set(doc, u"cboVehicleMakeCode", r.VehicleMakeCode);
  Set(doc, u"txtModel", r.Model);
  Set(doc, u"txtBody", r.Body);
  // Capacity gets two decimals for any unit code other than "C", and is a whole number when the
  // code is "C" or empty. For example, "1598" with "C" shows "1,598".
  bool measured = !r.VehicleUOMCode.empty() && r.VehicleUOMCode != u"C";
  Set(doc, u"txtCapacity", measured ? Dec2(r.Capacity) : Dec0(r.Capacity));
  Set(doc, u"txtColor", r.Color);
  Set(doc, u"cboVehicleUOMCode", r.VehicleUOMCode);
  Set(doc, u"txtSeatingCapacity", r.SeatingCapacity);
  Set(doc, u"txtYearMade", r.YearMade);
  Set(doc, u"txtEngineNumber", r.EngineNumber);
  Set(doc, u"txtChassisNumber", r.ChassisNumber);
  Set(doc, u"txtTrChassisNo", r.TrChassisNo);
  Set(doc, u"txtLogBookNumber", r.LogBookNumber);
  Set(doc, u"cboSafetyFeature", r.SafetyFeature);
  Set(doc, u"cboLockType", r.LockType);
  page::SetChecked(doc, u"chkGSLock", r.GSLock == u"1");
  Set(doc, u"cboSecurityDevice", r.SecurityDevice);
  Set(doc, u"txtMaintenanceFrom", page::FormatDate(Variant(r.MaintenanceFrom)));
  Set(doc, u"txtMaintenanceTo", page::FormatDate(Variant(r.MaintenanceTo)));
  // Rule E: the named persons, the insured's own row brought in line with the insured.
  NamedDriverGroup& d = r.NamedDrivers;
  // The group is handled only when its first name is non-empty. An empty list or a blank first
  // name skips the whole group, including the driver grid.
  if (!d.NamedDriver.empty() && !d.NamedDriver[0].empty()) {
    // The lists of the group go together; a shorter one is made as long as the names.
    for (TextList* l : d.Lists())
      if (l->size() < d.NamedDriver.size()) l->resize(d.NamedDriver.size());
    for (std::size_t i = 0; i < d.NamedDriver.size(); ++i) {
      const BStr& name = d.NamedDriver[i];
      // A row counts as the insured's when its name equals either the default named-driver name or
      // the insured's name.
      bool insured = name == s.NamedDriverDefaultName || name == r.Name;
      // For a personal insured ("P"), the row takes the new NRIC when HasNewNRIC is set and the
      // old one otherwise, along with the birth date, licence and gender. A licence date that is
      // no date is left empty.
      if (insured && r.InsuredType == u"P") {
        d.ICNo[i] = s.HasNewNRIC ? r.NRIC : r.OldNRIC;
        d.DOB[i] = r.DOB;
        d.LicenceNo[i] = r.DrivingLicenseNumber;
        d.Gender[i] = r.Gender;
        d.LicenceDate[i] = vb::IsDate(Variant(r.LicenseDate)) ? r.LicenseDate : BStr();
      } else if (insured && r.InsuredType == u"C") {
        d.ICNo[i].clear();
        d.DOB[i].clear();
        d.LicenceNo[i].clear();
        d.LicenceDate[i].clear();
        d.Gender[i] = u"C";
      }
      // Without a driver grid the record is still aligned, but nothing is displayed.
      if (cx.DriverGrid_)
        cx.DriverGrid_->AddDisplayDriver(name, d.ICNo[i], d.DOB[i], d.LicenceDate[i], d.Gender[i], d.Occupation[i],
                                         d.Relationship[i]);
    }
  }
  Set(doc, u"txtNoOfClaims", r.NoOfClaims);
  // These option pairs use the strict form, so an empty flag shows as no.
  RestoreYesNo(doc, u"optHazardYes", u"optHazardNo", r.Hazard);
  Set(doc, u"txtGoodsDescription", r.GoodsDescription);
  Set(doc, u"txtMPUW", r.MPUW);
  Set(doc, u"txtMPLW", r.MPLW);
  RestoreYesNo(doc, u"optHRYes", u"optHRNo", r.HR);
  RestoreYesNo(doc, u"optCGYes", u"optCGNo", r.CG);
  RestoreYesNo(doc, u"optCPYes", u"optCPNo", r.CP);
  // The delete link is hidden on every load, whatever rows were restored.
  Hide(doc, u"lnkDeleteNPerson");
}

void RestoreNCDTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  // The select is refilled first, so that the ex-NCD value set below can pick one of the table's
  // options.
  RefillNCDList(cx, doc, u"cboExNCD");
  // Only the matching option is set checked here; the other one is not touched.
  if (r.HasExInsurer)
    page::SetChecked(doc, u"optExInsurerYes", true);
  else
    page::SetChecked(doc, u"optExInsurerNo", true);
  // The branch follows the option as the page now shows it, not the record flag directly.
  if (page::Checked(doc, u"optExInsurerYes")) {
    Set(doc, u"txtExInsurer", r.ExInsurer);
    Set(doc, u"txtExInsurerBranch", r.ExInsurerBranch);
    Set(doc, u"txtExPolicyNo", r.ExPolicyNo);
    Set(doc, u"txtExVehNo", r.ExVehNo);
    Set(doc, u"txtExEffDate", r.ExEffDate);
    Set(doc, u"txtExExpDate", r.ExExpDate);
    Set(doc, u"cboExNCD", r.ExNCD);
    Set(doc, u"txtNoNCDRemarks", r.NoNCDRemarks);
  } else {
    // Without an ex-insurer only the ex-NCD select is blanked; the other ex-insurer boxes keep
    // whatever the page holds.
    Set(doc, u"cboExNCD", BStr());
  }
  // The grid is cleared first, so reloading the tab does not duplicate rows.
  if (cx.ClaimGrid_) {
    cx.ClaimGrid_->ClearTable();
    const ClaimGroup& c = r.Claims;
    // As with drivers, a blank first claim date means no claims; At fills in for any shorter list.
    if (!c.ClaimDate.empty() && !c.ClaimDate[0].empty())
      for (std::size_t i = 0; i < c.ClaimDate.size(); ++i)
        cx.ClaimGrid_->AddDisplayClaim(c.ClaimDate[i], At(c.VehicleNo, i), At(c.Insurer, i), At(c.NatureOfLoss, i),
                                       At(c.Amount, i));
  }
  Hide(doc, u"lnkAccDelete");
}

// Shared by both premium tabs.
void RebuildExtendedCoverGrid(AmendmentComponent& cx) {
  // With no grid the function returns before touching the record, so the extended covers' method
  // and minimum premium stay as they are.
  if (!cx.ExtCoverGrid) return;
  cx.ExtCoverGrid->ClearTable();
  ExtendedCoverGroup& e = cx.State.Record.ExtendedCovers;
  if (e.ExtCode.empty() || e.ExtCode[0].empty()) return;
  // Every restore resets method and minimum premium to one empty entry per code. This drops the
  // catalogue completions that BuildTariffInput keeps in the state until it fills them again.
  e.ExtMethod.assign(e.ExtCode.size(), BStr());
  e.ExtMinPremium.assign(e.ExtCode.size(), BStr());
  // UserInExtPrm marks rows whose premium the user entered; a row beyond the flag list counts as
  // not marked.
  std::vector<bool>& user = cx.State.UserInExtPrm;
  for (std::size_t i = 0; i < e.ExtCode.size(); ++i)
    cx.ExtCoverGrid->AddDisplayExtCover(e.ExtCode[i], At(e.ExtSumInsured, i), At(e.ExtPercentage, i),
                                        At(e.ExtPremium, i), i < user.size() && user[i]);
}

void RestorePremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  RefillNCDList(cx, doc, u"cboNCDYear");
  Set(doc, u"txtVehicleSumInsured", Dec2(r.VehicleSumInsured));
  Set(doc, u"txtTrailerSumInsured", Dec2(r.TrailerSumInsured));
  // A "D" note shows "0.00" without formatting the stored tariff premium.
  Set(doc, u"txtTariffPremium", r.TransactionType == u"D" ? BStr(u"0.00") : Dec2(r.TariffPremium));
  // A loading above zero replaces both the label and the amount. For example, "150" shows "Extra
  // Loading" and "150.00". CDbl raises on a text that is no number.
  bool extraLoading = vb::CDbl(Variant(r.ExtraLoadingAmount)) > 0;
  page::El(doc, u"lblAllRider")->SetInnerHTML(extraLoading ? u"Extra Loading" : u"All Rider Premium");
  Set(doc, u"txtAllRiderPremium", Dec2(extraLoading ? r.ExtraLoadingAmount : r.AllRiderPremium));
  Set(doc, u"txtLoadPercentage", Dec0(r.LoadPercentage));
  Set(doc, u"txtLoadAmount", Dec2(r.LoadAmount));
  Set(doc, u"cboNCDYear", r.NCDYear);
  Set(doc, u"txtNCDAmount", Dec2(r.NCDAmount));
  Set(doc, u"txtExcessAmount1", Dec0(r.ExcessAmount1));
  Set(doc, u"txtTotalExtSumIns", Dec2(r.TotalExtSumIns));
  Set(doc, u"txtTotalExtPrem", Dec2(r.TotalExtPrem));
  Set(doc, u"txtServiceTaxPercentage", Dec2(r.ServiceTaxPercentage));
  SetText(doc, u"lblServiceTaxAmount", Dec2(r.ServiceTaxAmount));
  // This writes to the record itself, not only to the page, so any type other than "T" leaves the
  // state with a transfer fee of "0.00".
  if (r.TransactionType != u"T") r.TransferFee = u"0.00";
  SetText(doc, u"lblTransferFee", Dec2(r.TransferFee));
  Set(doc, u"txtStampDuty", Dec2(r.StampDuty));
  SetText(doc, u"lblTotalPremium", Dec2(r.TotalPremium));
  SetText(doc, u"lblOTCAmount", Dec2(r.OTCAmount));
  Set(doc, u"cboRegion", r.Region);
  Set(doc, u"txtOtherCharges", Dec2(r.OtherCharges));
  page::SetChecked(doc, u"chkShortCal", r.ShortCal == u"S");
  page::SetChecked(doc, u"chkTrailerNP", r.TrailerNP == u"1");
  // Extensions ("E") and transfers ("T") show the extension gross premium; every other type shows
  // the gross premium.
  bool extension = r.TransactionType == u"E" || r.TransactionType == u"T";
  SetText(doc, u"lblGrossPremium", Dec2(extension ? r.ExtensionGrossPremium : r.GrossPremium));
  Set(doc, u"txtGSTGrossPremiumPercentage", Dec2(r.GSTGrossPremiumPercentage));
  SetText(doc, u"lblGSTGrossPremiumAmount", Dec2(r.GSTGrossPremiumAmount));
  Set(doc, u"txtGSTTransferFeePercentage", Dec2(r.GSTTransferFeePercentage));
  SetText(doc, u"lblGSTTransferFeeAmount", Dec2(r.GSTTransferFeeAmount));
  Set(doc, u"txtGSTOthChargePercentage", Dec2(r.GSTOthChargePercentage));
  SetText(doc, u"lblGSTOthChargeAmount", Dec2(r.GSTOthChargeAmount));
  RebuildExtendedCoverGrid(cx);
  Hide(doc, u"lnkExtDelete");
}

// The rated tab shows no loading, NCD amount, GST or other charges. The RMT rates are written as
// stored, without formatting.
void RestoreRatedPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  RefillNCDList(cx, doc, u"cboNCDYear");
  Set(doc, u"txtVehicleSumInsured", Dec2(r.VehicleSumInsured));
  Set(doc, u"txtTrailerSumInsured", Dec2(r.TrailerSumInsured));
  // Unlike the premium tab, the tariff premium is formatted here even for a "D" note.
  Set(doc, u"txtTariffPremium", Dec2(r.TariffPremium));
  Set(doc, u"cboNCDYear", r.NCDYear);
  Set(doc, u"txtTotalExtSumIns", Dec2(r.TotalExtSumIns));
  Set(doc, u"txtTotalExtPrem", Dec2(r.TotalExtPrem));
  Set(doc, u"txtBasicPremium", Dec2(r.BasicPremium));
  Set(doc, u"txtExcessAmount1", Dec0(r.ExcessAmount1));
  Set(doc, u"txtRMTRate", r.RMTRate);
  Set(doc, u"txtRMTUseRate", r.RMTUseRate);
  Set(doc, u"txtRMTStateRate", r.RMTStateRate);
  Set(doc, u"txtRMTDriverRate", r.RMTDriverRate);
  Set(doc, u"txtRMTGenderRate", r.RMTGenderRate);
  Set(doc, u"txtRMTNCDYearRate", r.RMTNCDYearRate);
  Set(doc, u"txtRMTVehicleMakeRate", r.RMTVehicleMakeRate);
  Set(doc, u"txtRMTCapacityRate", r.RMTCapacityRate);
  Set(doc, u"txtRMTVehicleAgeRate", r.RMTVehicleAgeRate);
  Set(doc, u"txtRMTSumInsuredRate", r.RMTSumInsuredRate);
  bool extension = r.TransactionType == u"E" || r.TransactionType == u"T";
  SetText(doc, u"lblGrossPremium", Dec2(extension ? r.ExtensionGrossPremium : r.GrossPremium));
  Set(doc, u"txtServiceTaxPercentage", Dec2(r.ServiceTaxPercentage));
  SetText(doc, u"lblServiceTaxAmount", Dec2(r.ServiceTaxAmount));
  // The transfer fee is shown as stored here; it is not zeroed for non-transfers.
  SetText(doc, u"lblTransferFee", Dec2(r.TransferFee));
  Set(doc, u"txtStampDuty", Dec2(r.StampDuty));
  SetText(doc, u"lblTotalPremium", Dec2(r.TotalPremium));
  SetText(doc, u"lblOTCAmount", Dec2(r.OTCAmount));
  RebuildExtendedCoverGrid(cx);
  Hide(doc, u"lnkExtDelete");
}

void RestoreOtherPremiumTab(AmendmentComponent& cx, const dom::DocumentPtr& doc) {
  CoverNoteAmendmentRecord& r = cx.State.Record;
  Set(doc, u"txtGrossPremium", Dec2(r.GrossPremium));
  // The percentage is written unformatted, while the amounts on this tab use two decimals.
  Set(doc, u"txtServiceTaxPercentage", r.ServiceTaxPercentage);
  Set(doc, u"txtServiceTaxAmount", Dec2(r.ServiceTaxAmount));
  Set(doc, u"txtTotalPremium", Dec2(r.TotalPremium));
  Set(doc, u"txtRemark", r.Remark);
}

// page is the loaded tab's document. A tab id that matches none of the six restores nothing.
void RestorePageState(AmendmentComponent& cx, const BStr& tabId, const dom::DocumentPtr& page) {
  using namespace covernote;
  if (tabId == kTabCover)
    RestoreCoverTab(cx, page);
  else if (tabId == kTabVehicle)
    RestoreVehicleTab(cx, page);
  else if (tabId == kTabNCD)
    RestoreNCDTab(cx, page);
  else if (tabId == kTabPremium)
    RestorePremiumTab(cx, page);
  else if (tabId == kTabRatedPremium)
    RestoreRatedPremiumTab(cx, page);
  else if (tabId == kTabOtherPremium)
    RestoreOtherPremiumTab(cx, page);
}

}  // namespace pelmar::amendment::modCNAmendAdm
