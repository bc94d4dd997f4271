// The reset of a proposal entry, the frame's system parameters and the small helpers of the pages.
#include "pages/proposal/mod_proposal.h"

#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::modProposal {

namespace {

// Splits only the first row by the toolkit's field separator and returns its first field, so an
// empty list or a row that yields no fields gives "". ResetProposal uses it to take the first
// class and the first use code as defaults.
BStr FirstField(const std::vector<BStr>& rows) {
  if (rows.empty()) return BStr();
  std::vector<BStr> fields = toolkit::modStdFunc::Split(rows[0], toolkit::modStdFunc::FieldSeparator());
  return fields.empty() ? BStr() : fields[0];
}

// A parameter kept with two decimals; one that is no number stays as it is.
BStr TwoDecimals(const BStr& value) {
  // FormatNumber with two digits turns "6" into "6.00". Non-numeric text such as "N/A" is returned
  // unchanged.
  return vb::IsNumeric(Variant(value)) ? vb::FormatNumber(Variant(value), 2) : value;
}

}  // namespace

// Reads each parameter by its code through the toolkit into the state's Parameters, and keeps
// stamp duty and service tax to two decimals. ResetProposal builds its defaults from these fields,
// so they must be loaded before the first reset.
void LoadSystemParameters(ProposalComponent& cx) {
  toolkit::ToolkitState& tk = cx.Toolkit();
  ProposalParameters& p = cx.State.Parameters;
  auto value = [&](std::int32_t code) { return toolkit::modStdUI::GetSysParameterValue(tk, code); };
  p.DefaultScopeOfCover = value(1011);
  p.DefaultNamedDriver = value(1030);
  p.DefaultDriverName = value(1062);
  p.DefaultStampDuty = TwoDecimals(value(1026));
  p.DefaultOccupation = value(1009);
  p.DefaultServiceTax = TwoDecimals(value(1025));
  p.NewRegistrationMarker = value(1031);
  p.Parameter1034 = value(1034);
  p.PrivateUse = value(1065);
  p.CompanyUse = value(1066);
}

// Resets the state flags first, then builds a default record from a few kept fields of the old
// record plus the loaded parameters, and finally clears both client records.
void ResetProposal(ProposalComponent& cx) {
  ProposalState& s = cx.State;
  // 1: the flags of a new entry; the rated-recalculation flag and the last tariff status stay.
  s.CoverNoteGenerated = s.TariffRecalcNeeded = s.ExtCoverChanged = false;
  s.RatingInput.Forget();
  s.WriteUnconfirmed = false;
  s.UserTariffPremium = s.UserLoadingPct = s.UserStampDuty = s.UserExcess = false;
  s.SecondDriverPromptShown = s.PhonePromptShown = s.EmailPromptShown = s.TabPhonePromptShown = false;
  s.NewAddress = s.InsuredTypeSwitched = false;
  // Set to true so that the first direct issue reads the cover details from the catalogue again
  // (step 13 of IssueCoverNoteDirect).
  s.ExtDetailsStale = s.NewIdentityCard = true;
  s.ExtCoverRow = s.ExtCoverRowStart = -1;
  // Each reset replaces the component's grid with a new one, which destroys the previous grid, and
  // then resets the new grid.
  cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
  cx.ExtCoverGrid->Reset();
  s.ExtUserPremium.assign(1, false);

  // 2 and 3: every field as a new entry has it; a few are kept as they are.
  const ProposalRecord& old = cx.Record;
  // The new record starts default-constructed. `old` still refers to cx.Record, so every kept
  // field must be copied before the move at the end of this method.
  ProposalRecord r;
  r.ScopeOfCoverKind = old.ScopeOfCoverKind;
  r.EffectiveTime = old.EffectiveTime;
  r.ExcessType = old.ExcessType;
  r.ClassPIAMCode = old.ClassPIAMCode;
  r.ClassPIAMCode2 = old.ClassPIAMCode2;
  r.OnlinePaymentRef = old.OnlinePaymentRef;
  r.ReservedText5 = old.ReservedText5;
  r.ReservedText6 = old.ReservedText6;
  r.ReservedText7 = old.ReservedText7;
  r.ReservedText8 = old.ReservedText8;
  r.ClientExtra1 = old.ClientExtra1;
  r.ClientExtra2 = old.ClientExtra2;
  r.ClientExtra3 = old.ClientExtra3;
  r.PremiumResult40 = old.PremiumResult40;

  const ProposalParameters& p = s.Parameters;
  r.InsuredType = u"P";
  r.Gender = u"M";
  r.MaritalStatus = u"S";
  r.OccupationCode = p.DefaultOccupation;
  r.ScopeOfCover = p.DefaultScopeOfCover;
  r.StampDuty = p.DefaultStampDuty;
  r.TariffRegion = s.AgentTariffRegion;
  r.GarageCode = u"03";
  r.HazardInd = u"0";
  r.FTZInd = u"0";
  r.HasLocalLicence = true;
  // Amounts are set to the text "0" so numeric checks pass on a fresh entry. For example, NCDPct
  // "0" is numeric and CLng gives 0, so CheckNCDPercentage needs no previous insurer.
  for (BStr* zero : {&r.ServiceTaxPct,    &r.ServiceTaxAmt,    &r.TotalPremium,     &r.OTCAmount,
                     &r.VehicleSumInsured, &r.TotalExtSumInsured, &r.Capacity,       &r.TrailerSumInsured,
                     &r.BasicTariffPremium, &r.TrailerPremium,  &r.TariffPremium,    &r.AllRiderPremium,
                     &r.LoadingPct,       &r.LoadingAmt,       &r.NCDYears,         &r.NCDPct,
                     &r.NCDAmt,           &r.BasicPremium,     &r.TotalExtPremium,  &r.TotalSumInsured,
                     &r.GrossPremium,     &r.RebateAmt,        &r.ExcessAmt,        &r.MaxUnladenWeight,
                     &r.MaxLadenWeight,   &r.NoOfPassengers,   &r.AirconSumInsured, &r.SteeringLock,
                     &r.LockType,         &r.Airbags,          &r.HasABS,           &r.RMTResult19,
                     &r.RMTResult20,      &r.ExtraLoadingAmt,  &r.GSTPct,           &r.GSTAmt,
                     &r.PremiumResult43,  &r.PremiumResult44,  &r.PremiumResult45,  &r.PremiumResult46,
                     &r.PremiumResult47,  &r.PremiumResult48})
    *zero = BStr(u"0");
  for (BStr* hundred : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
    *hundred = u"100";

  toolkit::ToolkitState& tk = cx.Toolkit();
  // LoadClassUseList fills tk.ClassUseList for this class, and the use-code choice below reads
  // that list, so these two steps must stay in this order.
  r.ClassCode = FirstField(s.Lists.Classes);
  toolkit::modStdUI::LoadClassUseList(tk, r.ClassCode);
  // A private car takes the private-use parameter (1065). Every other category takes the first use
  // code listed for the class.
  r.UseCode = s.ProposalCategory == kPrivateCar ? p.PrivateUse : FirstField(tk.ClassUseList);
  BStr now = toolkit::modStdUI::GetCurrentDateTime();
  r.EntryDateTime = now;
  r.EffectiveDate = now;
  // The expiry date is computed one year on from the same "now" as the entry and effective dates,
  // then turned back into text through a Date variant.
  r.ExpiryDate = vb::CStr(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(now))));
  // The default named driver is filled in only for a private car whose default scope of cover
  // names its drivers.
  if (s.ProposalCategory == kPrivateCar && toolkit::modStdUI::IsNamedDriverCover(tk, r.ScopeOfCover))
    r.DriverNames[0] = p.DefaultNamedDriver;
  // Replaces the component's record. `old` must not be used after this point.
  cx.Record = std::move(r);

  // 4: the clients of a read.
  s.StoredClient = ClientRecord{};
  s.EnteredClient = ClientRecord{};
}

// The rated-premium tab is named as the Premium tab in the message, but focus still goes to the
// tab id that was passed in.
void ShowIncompleteTab(dom::Window& window, const BStr& tabId) {
  BStr name = tabId == kTabRatedPremium ? BStr(kTabPremium) : tabId;
  ui::MessageBox(ui::GetActiveWindow(), u"Data on [" + name + u"] is incomplete!", u"Incomplete Data",
                 ui::MB_OK | ui::MB_ICONEXCLAMATION);
  toolkit::modUIFSDK::TabFocus(window, tabId);
}

// Any insured type other than "P" needs an occupation text and a business registration number. "P"
// needs the occupation, date of birth and licence date. A gap shows the Proposer tab and returns
// false.
bool CheckOccupationAndIdentity(ProposalComponent& cx, dom::Window& window) {
  const ProposalRecord& r = cx.Record;
  bool complete = r.InsuredType != u"P"
                      ? !r.Occupation.empty() && !r.BusRegNo.empty()
                      : !r.Occupation.empty() && !r.DateOfBirth.empty() && !r.LicenceDate.empty();
  if (!complete) ShowIncompleteTab(window, kTabProposer);
  return complete;
}

void ShowProposalTitle(ProposalComponent& cx, dom::Window& window, const BStr& detail) {
  // Titles are indexed by category 0 to 2. Any other category leaves the title unchanged.
  static constexpr const char16_t* kTitles[] = {u"Motor Proposal - Private Car", u"Motor Proposal - Motorcycle",
                                                u"Motor Proposal - Commercial Vehicle"};
  std::int32_t category = cx.State.ProposalCategory;
  if (category < 0 || category > 2) return;
  toolkit::modStdUI::ShowPageTitle(window, kTitles[category], detail);
}

// Drops the first "/"-separated part and joins the rest with "/" again, so "A/B/C" gives "B/C". A
// number that splits into a single part gives "".
BStr StripAgentPrefix(const BStr& documentNumber) {
  std::vector<BStr> parts = toolkit::modStdFunc::Split(documentNumber, u"/");
  BStr out;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (i > 1) out += u"/";
    out += parts[i];
  }
  return out;
}

// Counts the claim dates, minus one when the first entry is empty. {"", "d"} gives "1" and {""}
// gives "0". Empty entries after the first are still counted.
BStr GetClaimCount(const ProposalRecord& r) {
  std::size_t n = r.ClaimDates.size();
  if (!r.ClaimDates.empty() && r.ClaimDates[0].empty()) --n;
  return vb::CStr(Variant(static_cast<std::int32_t>(n)));
}

// "1" when any of the six dangerous-goods flags is set, otherwise "0".
BStr GetDangerousGoodsInd(const ProposalRecord& r) {
  bool any = r.GoodsPetroleum || r.GoodsLiquified || r.GoodsPressuredGas || r.GoodsCorrosive || r.GoodsToxic ||
             r.GoodsChemical;
  return any ? u"1" : u"0";
}

// Categories outside 0 to 2 are mapped to 0; for example, 5 gives 0.
std::int32_t GetCategoryCode(std::int32_t category) { return category >= 0 && category <= 2 ? category : 0; }

}  // namespace pelmar::proposal::modProposal
