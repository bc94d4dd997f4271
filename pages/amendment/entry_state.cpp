// The reset of the amendment's entry state and the save and restore dispatch by tab id.
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/tab_ids.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"

namespace pelmar::amendment::modCNAmendAdm {

namespace page = covernote::page;
using covernote::kTabCover;

namespace {

void Empty(std::initializer_list<BStr*> fields) {
  for (BStr* f : fields) f->clear();
}
void Zero(std::initializer_list<BStr*> fields) {
  for (BStr* f : fields) *f = u"0";
}
template <std::size_t N>
void OneEmptyEntry(std::array<TextList*, N> lists) {
  for (TextList* l : lists) l->assign(1, BStr());
}

// The private-car classes, read once on first need.
const TextList& PrivateClasses(AmendmentComponent& cx) {
  TextList& list = cx.State.PrivateClassList;
  if (list.empty()) {
    std::int16_t group = 0;
    if (auto classes = toolkit::modStdUI::GetMotorClassList(cx.Toolkit(), group)) list = *classes;
  }
  return list;
}

}  // namespace

void ResetEntryState(AmendmentComponent& cx, dom::Window& window, const dom::DocumentPtr& coverPage) {
  AmendmentEntryState& s = cx.State;
  CoverNoteAmendmentRecord& r = s.Record;

  // 1: flags of the entry.
  s.NewAdd = s.KeepLoading = s.KeepTariffPremium = s.KeepExcess = s.TariffRecalculate = false;
  if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
  s.PremiumFactorsChanged = s.KeepBasicPremium = false;
  s.RatingInput.Forget();
  s.OriginalCoverNoteNumber.clear();

  // 2: the transaction type chosen on the Cover tab in view is kept.
  if (s.CoverPageBuilding || s.CurrentPage != kTabCover)
    r.TransactionType = u"N";
  else
    r.TransactionType = page::Value(coverPage, u"cboTransactionType");

  // 3, 4: the note itself.
  r.NoOfClaims = u"0";
  r.LicenseDate.clear();
  r.Hazard = u"0";
  Empty({&r.AdminField0, &r.AdminField1, &r.CoverNoteNumber, &r.CNStatus, &r.AdminField84});
  r.DateOfIssue = page::FormatDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  r.TimeOfIssue = page::FormatTime(Variant(toolkit::modStdUI::GetCurrentDateTime()));

  // 5 to 7: the insured and the cover.
  Empty({&r.DocumentNumber, &r.Name, &r.Address, &r.Postal, &r.Town, &r.State, &r.HouseTel, &r.BizTel, &r.MobileTel,
         &r.Email, &r.OldNRIC, &r.NRIC, &r.DrivingLicenseNumber, &r.BusinessRegistration});
  r.InsuredType = u"P";
  r.ClassType = u"PRIVATE";
  r.Gender = u"M";
  const TextList& classes = PrivateClasses(cx);
  r.ClassCode = classes.empty() ? BStr() : page::FieldOf(classes[0], 0);
  toolkit::modStdUI::LoadClassUseList(cx.Toolkit(), r.ClassCode);
  s.ClassUseList = cx.Toolkit().ClassUseList;
  r.ClassUse = s.ClassUseList.empty() || s.ClassUseList[0].empty() ? BStr() : page::FieldOf(s.ClassUseList[0], 0);
  r.MotorCoverCode = s.DefaultMotorCoverCode;
  r.ScopeOfCover = 0;
  r.EffectiveDate = page::FormatDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  s.EffectiveTime.clear();
  r.ExpiryDate = page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate))));
  r.RatingEffectiveDate = r.EffectiveDate;

  // 8, 9: the rest of the cover, the vehicle and the named persons.
  Empty({&r.VehicleNumber, &r.TrailerNumber, &r.Mortgagee, &r.MortgageeCode, &r.PIAMClassCode, &r.PIAMUseCode,
         &r.VehicleMakeCode, &r.Model, &r.ModelCode, &r.Body, &r.VehicleUOMCode, &r.SeatingCapacity, &r.YearMade,
         &r.EngineNumber, &r.ChassisNumber, &r.TrChassisNo, &r.LogBookNumber});
  // The commercial vehicle's details: no note read before may leave its goods or options behind.
  Empty({&r.GoodsDescription, &r.MPUW, &r.MPLW, &r.HR, &r.CG, &r.CP});
  r.Capacity = u"0";
  OneEmptyEntry(r.NamedDrivers.Lists());
  if (r.ClassType == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode))
    r.NamedDrivers.NamedDriver[0] = s.NamedDriverDefaultName;

  // 10: previous insurer and claims.
  r.HasExInsurer = false;
  Empty({&r.ExInsurerCode, &r.ExInsurer, &r.ExInsurerBranch, &r.ExPolicyNo, &r.ExVehNo, &r.ExEffDate, &r.ExExpDate,
         &r.ExNCD, &r.ExNCDText, &r.NoNCDRemarks});
  OneEmptyEntry(r.Claims.Lists());

  // 11 to 13: the premium.
  Zero({&r.VehicleSumInsured, &r.TrailerSumInsured, &r.TariffPremium, &r.BasicPremium, &r.AllRiderPremium,
        &r.LoadPercentage, &r.LoadAmount, &r.NCDYear, &r.NCDAmount, &r.NCDPercentage, &r.GrossPremium});
  r.MaritalStat = u"S";
  r.VehGar = u"03";
  r.GSLock = r.LockType = u"0";
  r.SafetyFeature = u"99";
  Empty({&r.SecurityDevice, &r.MaintenanceFrom, &r.MaintenanceTo});
  if (r.TransactionType == u"T")
    r.ServiceTaxPercentage = u"0";
  else
    r.ServiceTaxPercentage = r.InsuredType == u"P" ? BStr(u"0") : s.DefaultServiceTaxPercentage;
  Zero({&r.ServiceTaxAmount, &r.TransferFee});
  r.StampDuty = s.DefaultStampDuty;
  Zero({&r.TotalPremium, &r.OTCAmount});
  r.ExcessCode.clear();
  Zero({&r.ExcessAmount1, &r.TotalExtSumIns, &r.TotalExtPrem, &r.AdminField71, &r.AdminField70,
        &r.ExtensionGrossPremium, &r.AdminField87, &r.AdminField89});

  // 14, 15: extended covers, rating factors, client and GST.
  OneEmptyEntry(r.ExtendedCovers.Lists());
  s.UserInExtPrm.assign(1, false);
  for (BStr* f : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
    *f = u"100";
  Empty({&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate, &r.Remark});
  r.AdminField105 = u"0";
  for (BStr& f : r.AdminField106To112) f.clear();
  Empty({&r.ClientCode, &r.Nationality, &r.InsOccText, &r.InsOcc, &r.NatBizText, &r.NatBiz, &r.EmpName, &r.DOB,
         &r.DrivingLicenseClass, &r.Color, &r.AdminField126, &r.AdminField155});
  r.FTZ = u"0";
  r.Region = s.DefaultRegion;
  r.ShortCal = u"P";
  Zero({&r.OtherCharges, &r.TrailerNP, &r.ExtraLoadingAmount, &r.GSTGrossPremiumPercentage, &r.GSTGrossPremiumAmount,
        &r.GSTTransferFeePercentage, &r.GSTTransferFeeAmount, &r.GSTOthChargePercentage, &r.GSTOthChargeAmount});
  Empty({&r.GSTRegistered, &r.GSTRegNo, &r.GSTVehBizUse, &r.TownCode, &r.RiskLoc});

  // 16 to 18: the grid's row markers, the title, the copy as read.
  s.ExtCoverRow = s.ExtCoverRowStart = -1;
  toolkit::modStdUI::ShowPageTitle(window, kTitle, BStr());
  s.OriginalRecord = r;

  // 19: the client records; fields 19 to 21 (insured type, business nature, employer) stay.
  for (AmendmentClient* client : {&s.ClientRead, &s.ClientWrite}) {
    client->PageClientCode.clear();
    for (std::size_t i = 0; i < AmendmentClient::kCount; ++i)
      if (i < AmendmentClient::InsuredType || i > AmendmentClient::EmpName) client->Fields[i].clear();
  }
}

void SavePageState(AmendmentComponent& cx, const BStr& tabId, const dom::DocumentPtr& page) {
  using namespace covernote;
  if (tabId == kTabNCD) {
    // The previous NCD list shows no option when the code held is not among its rows (or the NCD
    // lookup failed): the code and its text held are kept, as on the other tabs' selects.
    CoverNoteAmendmentRecord& r = cx.State.Record;
    const BStr heldNCD = r.ExNCD, heldText = r.ExNCDText;
    modCoverNote::SaveNCDTab(cx, page);
    if (covernote::page::El(page, u"cboExNCD")->SelectedIndex() < 0) {
      r.ExNCD = heldNCD;
      r.ExNCDText = heldText;
    }
    return;
  }
  if (tabId != kTabCover && tabId != kTabVehicle && tabId != kTabPremium && tabId != kTabRatedPremium &&
      tabId != kTabOtherPremium)
    return;
  auto save = cx.TabSaves.find(tabId);
  if (save != cx.TabSaves.end() && save->second) {
    save->second(cx, page);
    return;
  }
  if (tabId == kTabCover) SaveCoverTab(cx, page);
  if (tabId == kTabVehicle) SaveVehicleTab(cx, page);
  if (tabId == kTabPremium) SavePremiumTab(cx, page);
  if (tabId == kTabRatedPremium) SaveRatedPremiumTab(cx, page);
  if (tabId == kTabOtherPremium) SaveOtherPremiumTab(cx, page);
}

}  // namespace pelmar::amendment::modCNAmendAdm
