// Save and restore dispatch, the reset of the entry, and the screen's premium tab and action button.
#include "client/message/message.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

constexpr char16_t kErrorTitle[] = u"mytest";
// Message number shown through the client message object when no next cover-note number can be
// taken.
constexpr std::int32_t kNoNextNumberMessage = 2010022;

void ShowCritical(const BStr& text) {
  ui::MessageBox(ui::GetActiveWindow(), text, kErrorTitle, ui::MB_OK | ui::MB_ICONSTOP);
}

// Every element of the list becomes one element with the value.
void OneElement(TextList& list, const BStr& value = BStr()) { list.assign(1, value); }

}  // namespace

bool SavePageState(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  if (!page) ui::MessageBox(ui::GetActiveWindow(), u"nothing", u"Cover Note", ui::MB_OK);
  try {
    // The Cover tab is saved by SaveCoverTab first, then also through SaveTabOfId like every other
    // tab.
    if (pageId == kTabCover) SaveCoverTab(cx, page);
    SaveTabOfId(cx, pageId, page);
    return true;
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    // Source, number and description are joined with no separator between them.
    ShowCritical(error.Source() + ToText(error.Number()) + error.Description());
    return false;
  }
}

void RestorePageState(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  // Same order as the save: the Cover tab's own restore first, then the shared one.
  if (pageId == kTabCover) RestoreCoverTab(cx, page);
  RestoreTabOfId(cx, pageId, page);
}

void PrepareTabForReissue(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  // Only the Cover tab has reissue preparation; other ids do nothing.
  if (pageId == kTabCover) PrepareCoverTabForReissue(cx, page);
}

void ResetEntryState(CoverNoteComponent& cx, dom::Window& window, const dom::DocumentPtr& page) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  // The numbered steps run in order, and a thrown error stops at the failing step. The entry is
  // then left partly reset, with the error shown.
  try {
    // 1 to 7: flags of the entry.
    s.SecondDriverPrompted = s.EmailPrompted = s.PhoneReminded = s.EmailReminded = false;
    s.NewAddress = s.DocumentIsCoverNote = s.DocumentIsPolicyRead = s.KeepDocumentPremium = false;
    s.LoadingEdited = s.TariffPremiumEdited = s.ExcessEdited = false;
    s.PremiumFactorsChanged = s.ExtCoverFactorsChanged = false;
    s.ReissueDateBlocked = s.IsReissueNoteRead = s.PremiumPageLoaded = s.IsPremiumCalculated = false;
    // A new entry is no note issued: its tariff calculation is applied again.
    s.IsCoverNoteIssued = false;
    s.RatingInput.Forget();
    s.PremiumDeclineCode = 0;
    s.ReissueReadValue1.clear();
    s.ReissueReadValue2.clear();
    // Only agent type "B" starts with the transaction type locked.
    s.TransactionTypeLocked = s.UserAgentType == u"B";
    // DocumentIsPolicy survives a reset made while the cover page is loading.
    if (!s.CoverPageLoading) s.DocumentIsPolicy = false;
    s.VoidedCoverNoteNumber.clear();
    s.ShortPeriod = s.TrailerNotPrivate = false;
    s.DocumentRemark.clear();
    s.RiskTerminatedDate.clear();
    s.DocumentTotalPremium = 0;
    s.OnlinePaidAmount.clear();
    r.ReadItem132.clear();
    s.GridTransactionType.clear();
    // The date of issue is editable only for agent types "R" and "D".
    s.DateOfIssueReadOnly = s.UserAgentType != u"R" && s.UserAgentType != u"D";
    if (s.ExtCoverGrid) s.ExtCoverGrid->Reset();
    s.RatedPremiumRecalcNeeded = s.RatedPremiumFactorsChanged = false;

    // 8: the transaction type of the new entry.
    if (s.CoverPageBuilding || s.DocumentLoaded || s.CurrentPage != kTabCover)
      r.TransactionType = s.UserAgentType == u"B" ? u"M" : u"N";
    else
      r.TransactionType = page::Value(page, u"cboTransactionType");
    s.GridTransactionType = r.TransactionType;

    // 9, 10: the number of the next cover note in the reset command.
    r.NoOfClaims.clear();
    r.LicenseDate.clear();
    r.Hazard = u"0";
    // Only a reset made by the user clears the number and, outside read mode, takes the next one.
    if (s.UserResetInProgress) {
      r.CoverNoteNumber.clear();
      if (s.EntryMode != kModeRead) {
        if (GetNextCoverNoteNumber(cx)) {
          // EntryCoverNoteNumber gives NextCoverNoteNumber in "ReissueCN", else the record's own
          // number.
          s.PendingCoverNoteNumber = EntryCoverNoteNumber(s);
        } else {
          // With no next number, both the pending and next numbers are emptied before the message
          // is shown.
          s.PendingCoverNoteNumber.clear();
          s.NextCoverNoteNumber.clear();
          auto message = CreateAs<client::IMessage>(client::CLSID_Message);
          if (!message) RaiseError(429);
          std::int32_t pressed = 0;
          message->MessageBox(kNoNextNumberMessage, u"Cover Note", u"", u"", u"", u"", u"", pressed);
        }
      }
    }

    // 11 to 14: dates, insured and cover.
    r.DateOfIssue = page::FormatDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    r.TimeOfIssue = page::FormatTime(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    for (BStr* m : {&r.HouseTel, &r.BizTel, &r.DocumentNumber, &r.Name, &r.Address, &r.Postal, &r.Town, &r.State,
                    &r.StateDescription, &r.MailingAddress, &r.MailingPostal, &r.MailingState,
                    &r.MailingStateDescription, &r.OldNRIC, &r.NRIC, &r.DrivingLicenseNumber, &r.BusinessRegistration,
                    &r.MobileTel, &r.Email, &r.Nationality, &r.NatBizDescription, &r.NatBiz, &r.EmpName,
                    &r.InsOccDescription, &r.InsOcc})
      m->clear();
    r.InsuredType = u"P";
    r.ClassGroup = u"PRIVATE";
    r.Gender = u"M";
    // The first private class is the default class. An empty list raises before it is read and
    // stops the reset here.
    if (s.PrivateClassList.empty()) RaiseError(9);
    // Field 0 of the list item is taken as the class code.
    r.ClassCode = page::FieldOf(s.PrivateClassList[0], 0);
    r.ClassUse = s.DefaultClassUse;
    r.PIAMClassCode.clear();
    r.PIAMUseCode.clear();
    r.MotorCoverCode = s.DefaultMotorCoverCode;
    r.ScopeOfCover = 0;
    r.EffectiveDate = page::FormatDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    // The expiry date is counted from the effective date set just above.
    r.ExpiryDate = page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate))));
    r.OriginalEffectiveDate = r.EffectiveDate;

    // 15, 16: vehicle and named drivers.
    for (BStr* m : {&r.VehicleNumber, &r.TrailerNumber, &r.Mortgagee, &r.ReadItem30, &r.OldPolicy, &r.VehicleMakeCode,
                    &r.Model, &r.ModelCode, &r.Body, &r.VehicleUOMCode, &r.SeatingCapacity, &r.YearMade,
                    &r.EngineNumber, &r.ChassisNumber, &r.LogBookNumber, &r.TrChassisNo, &r.GoodsDescription, &r.MPLW,
                    &r.MPUW, &r.HRYes, &r.CGYes, &r.CPYes})
      m->clear();
    r.Capacity = u"0";
    for (TextList* a : {&r.NamedDriverNames, &r.NamedDriverICNos, &r.NamedDriverDOBs, &r.NamedDriverLicenceDates,
                        &r.NamedDriverLicenceNos, &r.NamedDriverGenders, &r.NamedDriverOccupations,
                        &r.NamedDriverRelationships})
      OneElement(*a);
    // ClassGroup was set to "PRIVATE" above, so only the default motor cover decides whether the
    // first row gets the default named driver.
    if (r.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode))
      r.NamedDriverNames[0] = s.DefaultNamedDriver;

    // 17: NCD.
    for (BStr* m : {&r.ExEffDate, &r.ExExpDate, &r.ExInsurerBranch, &r.ExInsurer, &r.ExInsurerCode, &r.NoNCDRemarks,
                    &r.ExPolicyNo, &r.ExVehNo, &r.ExNCD, &r.ExNCDText})
      m->clear();
    r.ExInsurerYes = false;
    for (TextList* a : {&r.ClaimDates, &r.ClaimVehicleNos, &r.ClaimInsurers, &r.ClaimNaturesOfLoss, &r.ClaimAmounts})
      OneElement(*a);

    // 18 to 21: premium.
    for (BStr* m : {&r.VehicleSumInsured, &r.TrailerSumInsured, &r.TariffPremium, &r.AllRiderPremium,
                    &r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                    &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                    &r.LoadOthPct, &r.LoadOthAmt, &r.LoadMaxPct, &r.LoadPercentage, &r.LoadAmount, &r.ExtraLoading,
                    &r.NCDYear, &r.NCDAmount, &r.NCDPercentText, &r.BasicPremium, &r.GrossPremium, &r.SummaryAmount})
      *m = u"0";
    for (BStr* m : {&r.NCDInfoVehNo, &r.NextNCDEffDate, &r.ISMResponseField4, &r.ISMResponseField7}) m->clear();
    r.MaritalStat = u"S";
    r.VehGar = u"03";
    r.GSLock = r.LockType = u"0";
    r.SafetyFeature = u"99";
    for (BStr* m : {&r.SecurityDevice, &r.MaintenanceFrom, &r.MaintenanceTo, &r.AuthorisedDriverCode}) m->clear();
    // Every insured type starts without service tax: the Cover tab's save sets the company's rate.
    r.ServiceTaxPercentage = u"0";
    r.ServiceTaxAmount = r.TransferFee = u"0";
    // This depends on the transaction type chosen in step 8. "M", "D" and "I" start without stamp
    // duty, and every other type uses the default.
    bool noStampDuty = r.TransactionType == u"M" || r.TransactionType == u"D" || r.TransactionType == u"I";
    r.StampDuty = noStampDuty ? BStr(u"0") : s.DefaultStampDuty;
    for (BStr* m : {&r.TotalPremium, &r.OTCAmount, &r.ExcApp, &r.ExcessAmount1, &r.TotalExtSumIns, &r.TotalExtPrem,
                    &r.RatedResultAmount1, &r.RatedResultAmount2, &r.TransactionGrossPremium,
                    &r.TransactionSumInsured, &r.TransactionSummaryAmount, &r.SpareAmount})
      *m = u"0";
    r.ExcessCode.clear();

    // 22, 23: extended covers and rating factors.
    for (TextList* a : {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums,
                        &r.ExtMethods})
      OneElement(*a);
    // Kept parallel to ExtCodes: one false for its single empty element.
    s.UserInExtPrms.assign(1, false);
    for (BStr* m : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
      *m = u"100";
    for (BStr* m : {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate,
                    &r.Remark, &r.Paymode, &r.PayReference})
      m->clear();

    // 24: agent, client and GST.
    for (BStr* m : {&r.AgentCode, &r.ClientCode, &r.Nationality, &r.LicenceClass, &r.VehColor, &r.DOB, &r.PDPAConsent,
                    &r.PremiumResultCode, &r.ApprovalInd, &r.ApprovalRemarks, &r.LoadingApprovalInd,
                    &r.BlacklistApprovalInd, &r.ClientBlacklistApprovalInd, &r.GSTRegistered, &r.GSTRegNo,
                    &r.GSTVehBizUse, &r.CboTown, &r.RiskLoc, &r.GSTTaxInv, &r.GSTDbCr})
      m->clear();
    r.FTZ = u"0";
    r.Region = s.DefaultRegion;
    r.ShortCal = u"P";
    r.OtherCharges = r.TrailerNP = u"0";
    for (BStr* m : {&r.GSTGrossPremiumPercentage, &r.GSTGrossPremiumAmount, &r.GSTTransferFeePercentage,
                    &r.GSTTransferFeeAmount, &r.GSTOthChargePercentage, &r.GSTOthChargeAmount, &r.GSTResultAmount1,
                    &r.GSTResultAmount2})
      *m = u"0";

    // 25 to 28.
    s.DocumentLoaded = false;
    // -1 marks no extended-cover row as tracked.
    s.TrackedExtCoverRow = s.TrackedExtCoverRowStart = -1;
    s.TrackedExtCoverCode.clear();
    s.InsuredTypeChanged = false;
    s.NamedDriverCount = 1;
    toolkit::modStdUI::ShowPageTitle(window, s.PageTitle, BStr());
    // The copy as read is taken after every field is reset, so the fresh entry starts with no
    // differences from it.
    s.AsRead = r;
    s.AsReadUserInExtPrms = s.UserInExtPrms;
    // Both clients are emptied, but each keeps its own insured type.
    for (CoverNoteClient* c : {&s.Client, &s.ReadClient}) {
      BStr insuredType = c->InsuredType;
      *c = CoverNoteClient();
      c->InsuredType = insuredType;
    }
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    // Unlike SavePageState, the number comes first and the source last.
    ShowCritical(ToText(error.Number()) + error.Description() + error.Source());
  }
}

void SelectActionButton(CoverNoteComponent& cx, const BStr& buttonId, dom::Window& window) {
  CoverNoteEntryState& s = cx.Entry();
  // Choosing the button already in place changes nothing, not even its enabled state.
  if (buttonId == s.ActionButton) return;
  if (buttonId == kCmdPrint || buttonId == kCmdReprint) {
    toolkit::modUIFSDK::ShowCmdButton(window, buttonId);
    toolkit::modUIFSDK::HideCmdButton(window, s.ActionButton);
  } else if (buttonId == kCmdSave) {
    toolkit::modUIFSDK::ShowCmdButton(window, buttonId);
    // In read mode the Save button is shown without hiding the previous one, so both stay visible.
    if (s.EntryMode != kModeRead) toolkit::modUIFSDK::HideCmdButton(window, s.ActionButton);
  }
  // Any other id is shown or hidden by nothing, but it is still recorded and enabled or disabled
  // below.
  s.ActionButton = buttonId;
  // Agent types "M" and "H", and a read-only user value of 1, get the button disabled.
  bool mayAct = s.UserAgentType != u"M" && s.UserAgentType != u"H" && vb::CLng(Variant(s.ReadOnlyUser)) != 1;
  if (mayAct)
    toolkit::modUIFSDK::EnableCmdButton(window, buttonId);
  else
    toolkit::modUIFSDK::DisableCmdButton(window, buttonId);
}

}  // namespace pelmar::covernote::modCoverNote

namespace pelmar::covernote {

bool IsPlaceholderNumber(const CoverNoteEntryState& s, BStrView number, bool ignoreCase) {
  const BStr& placeholder = s.PlaceholderVehicleNumber;
  if (placeholder.empty()) return false;
  // With ignoreCase, both sides are upper-cased before the comparison.
  return ignoreCase ? vb::UCase(number) == vb::UCase(placeholder) : number == placeholder;
}

}  // namespace pelmar::covernote
