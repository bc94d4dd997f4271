// The Proposer page's page-to-record and record-to-page steps, the person and company layouts,
// the premium tab by date and the tables the page-to-record step loads for the premium tabs.
#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::modProposal {

namespace {

namespace page = covernote::page;
using toolkit::modStdFunc::Split;

// Reads a box's value through page::Value; Set, Upper and the rest of these file-local helpers
// wrap the same page access, so every step below reads and writes boxes by element id.
BStr V(const dom::DocumentPtr& p, BStrView id) { return page::Value(p, id); }
void Set(const dom::DocumentPtr& p, BStrView id, BStrView value) { page::SetValue(p, id, value); }
BStr Upper(const dom::DocumentPtr& p, BStrView id) { return vb::UCase(V(p, id)); }
BStr NoDashes(const BStr& text) { return vb::Replace(text, u"-", u""); }
// A shown element gets an empty display style, which lets the page's own style apply again; a
// hidden one gets "none".
void Display(const dom::DocumentPtr& p, BStrView id, bool shown) {
  page::El(p, id)->SetStyle(u"display", shown ? u"" : u"none");
}

// The default occupation code: its text is never shown.
BStr OccupationText(ProposalComponent& cx) {
  // SaveProposerPage puts the default occupation code in the record when the occupation box is
  // empty, so a restore after such a save shows an empty box again rather than the stored text.
  return cx.Record.OccupationCode == cx.State.Parameters.DefaultOccupation ? BStr() : cx.Record.Occupation;
}

}  // namespace

// A blank or all-space amount on either side gives an empty result, not the other amount. For
// example, 1000 and 250.5 give 1250.5 written with two decimals, while 1000 and "" give "".
BStr AddAmounts(const BStr& a, const BStr& b) {
  if (vb::Trim(a).empty() || vb::Trim(b).empty()) return BStr();
  return vb::FormatNumber(Variant(vb::CDbl(Variant(a)) + vb::CDbl(Variant(b))), 2);
}

// Blank or non-numeric text is returned unchanged; a number is written with no decimals, so
// 15000.6 is rounded to a whole amount.
BStr WholeSumInsured(const BStr& amount) {
  if (vb::Trim(amount).empty() || !vb::IsNumeric(Variant(amount))) return amount;
  return vb::FormatNumber(Variant(amount), 0);
}

// Gives one shown text per address box id; RestoreProposerPage indexes the result by box position,
// so it must hold as many entries as kAddressBoxIds.
std::vector<BStr> AddressBoxLines(const BStr& address) {
  return toolkit::AddressBoxes(address, kAddressBoxIds.size()).Shown();
}

void ResetNamedDrivers(ProposalComponent& cx, const BStr& scopeOfCover) {
  ProposalRecord& r = cx.Record;
  // Only a private car whose scope counts as named-driver cover starts with the default named
  // driver parameter; every other case starts with an empty name.
  bool named = cx.State.ProposalCategory == kPrivateCar &&
               toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), scopeOfCover);
  r.DriverNames = {named ? cx.State.Parameters.DefaultNamedDriver : BStr()};
  // Every other driver list also becomes a single empty entry, so all the driver lists keep the
  // same length of one.
  for (TextList* list : {&r.DriverICNos, &r.DriverDOBs, &r.DriverLicenceDates, &r.DriverLicenceNos, &r.DriverGenders,
                         &r.DriverOccupations, &r.DriverRelationships})
    *list = TextList{BStr()};
}

// RestoreProposerPage runs this before it writes the record's values, so the FTZ, GST, town area
// and nationality boxes cleared here are filled again from the record by its later steps.
void ApplyPersonalLayout(ProposalComponent&, const dom::DocumentPtr& p) {
  page::SetFieldReadOnly(p, u"txtOccupationB");
  for (const char16_t* id : {u"txtBusRegNo", u"txtCompBusTel", u"txtCompEmail", u"txtCompHouseTel", u"txtCompMobileTel",
                             u"txtCompFaxTel", u"txtOccupationB"})
    Set(p, id, u"");
  // A person starts as gender M and marital status S with the gender box enabled; the record's own
  // values replace these in the restore's person branch.
  Set(p, u"cboGender", u"M");
  page::EnableField(p, u"cboGender");
  Set(p, u"cboMaritalStat", u"S");
  Display(p, u"cboMaritalStat", true);
  page::SetChecked(p, u"optFTZYes", false);
  page::SetChecked(p, u"optFTZNo", true);
  page::SetChecked(p, u"optGSTYes", false);
  page::SetChecked(p, u"optGSTNo", true);
  for (const char16_t* id : {u"cboTownArea", u"txtGSTRegNo", u"cboNationality"}) Set(p, id, u"");
}

// Mirrors the personal layout for a company: the person's boxes are cleared, gender is fixed at C
// and disabled, and marital status has no selection and is hidden.
void ApplyCompanyLayout(ProposalComponent&, const dom::DocumentPtr& p) {
  page::SetFieldReadOnly(p, u"txtOccupation");
  for (const char16_t* id : {u"txtOldIC", u"txtNRIC", u"txtLicenceNo", u"txtHouseTel", u"txtBusTel", u"txtMobileTel",
                             u"txtFaxTel", u"txtEmail", u"txtLicenseDate", u"txtDOB", u"cboNationality",
                             u"txtOccupation"})
    Set(p, id, u"");
  Set(p, u"cboGender", u"C");
  page::DisableField(p, u"cboGender");
  page::El(p, u"cboMaritalStat")->SetSelectedIndex(-1);
  Display(p, u"cboMaritalStat", false);
  page::SetChecked(p, u"optFTZYes", false);
  page::SetChecked(p, u"optFTZNo", true);
  page::SetChecked(p, u"optGSTYes", false);
  page::SetChecked(p, u"optGSTNo", true);
  for (const char16_t* id : {u"cboTownArea", u"txtGSTRegNo"}) Set(p, id, u"");
}

void ShowTariffPremiumTab(ProposalComponent& cx, dom::Window& window) {
  // The flag and the tab buttons change together, so exactly one of the two premium tab buttons is
  // shown after either call.
  cx.State.RatedPremiumTab = false;
  toolkit::modUIFSDK::HideTabButton(window, kTabRatedPremium);
  toolkit::modUIFSDK::ShowTabButton(window, kTabPremium);
}

void ShowRatedPremiumTab(ProposalComponent& cx, dom::Window& window) {
  cx.State.RatedPremiumTab = true;
  toolkit::modUIFSDK::HideTabButton(window, kTabPremium);
  toolkit::modUIFSDK::ShowTabButton(window, kTabRatedPremium);
}

void ShowPremiumTabFor(ProposalComponent& cx, dom::Window& window, const BStr& effectiveDate) {
  // The parameter is fetched only while the held date is empty, so later calls reuse the date read
  // the first time.
  if (cx.State.NewPremiumDate.empty()) toolkit::modStdUI::GetNewPremiumDate(cx.State.NewPremiumDate);
  BStr date = effectiveDate.empty() ? page::FormatDate(Variant(toolkit::modStdUI::GetCurrentDateTime())) : effectiveDate;
  // An effective date on or after the parameter's date, or today's date when the record has none,
  // shows the rated premium tab; an earlier one shows the tariff tab.
  if (vb::CDate(Variant(date)) >= vb::CDate(Variant(cx.State.NewPremiumDate)))
    ShowRatedPremiumTab(cx, window);
  else
    ShowTariffPremiumTab(cx, window);
}

void UpdateSumsInsured(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  // Reads the scope from the page, not the record, because SaveProposerPage writes the record's
  // scope only at its step 9; for the scope equal to parameter 1001, both the vehicle and trailer
  // sums become zero.
  if (V(p, u"selSOC") == toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1001)) {
    r.TrailerSumInsured = r.VehicleSumInsured = u"0";
  } else if (r.TrailerNo.empty() && vb::Val(r.TrailerSumInsured) == 0) {
    r.TrailerSumInsured = u"0";
  }
  r.TotalSumInsured = AddAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
}

// The NCD table of the class. The stale flag is cleared only once the server has answered, so a
// failed look-up is tried again at the next step.
void LoadNCDScale(ProposalComponent& cx, const dom::DocumentPtr& p, bool classChanged, bool force) {
  ProposalState& s = cx.State;
  if (!s.NCDScaleStale) return;
  BStr pageClass = V(p, u"cboClass");
  // SaveProposerPage always passes force, so from there a stale table is fetched even when the
  // class has not changed.
  if (pageClass == cx.Record.ClassCode && !force) return;
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(
      u"Cavrel.Find.FindNCD", classChanged ? pageClass : cx.Record.ClassCode, answer);
  // The held NCD years, percentage and amount belong to the old class's table, so a class change
  // zeroes them. The table is replaced by whatever answer came back, even on an error.
  if (classChanged) cx.Record.NCDYears = cx.Record.NCDPct = cx.Record.NCDAmt = u"0";
  s.NCDTable = Split(answer, toolkit::modStdFunc::RecordSeparator());
  if (error == 0) s.NCDScaleStale = false;
}

void LoadExtCoverCatalogue(ProposalComponent& cx, const dom::DocumentPtr& p, bool changed, bool force) {
  ProposalState& s = cx.State;
  ProposalRecord& r = cx.Record;
  if (!s.ExtCoverCatalogueStale) return;
  BStr pageClass = V(p, u"cboClass");
  BStr pageScope = V(p, u"selSOC");
  if (pageClass == r.ClassCode && pageScope == r.ScopeOfCover && !force) return;
  // The look-up key is the class and the scope joined by U+FFFB: the page's pair after a change,
  // the record's pair otherwise.
  BStr input = changed ? pageClass + u"\uFFFB" + pageScope : r.ClassCode + u"\uFFFB" + r.ScopeOfCover;
  BStr answer;
  std::int32_t error = toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.FindExtendedCoverDetails", input, answer);
  s.ExtCoverCatalogue = Split(answer, toolkit::modStdFunc::RecordSeparator());
  // After a change of class or scope, each extended-cover list becomes one empty entry and the
  // user-premium flags become a single false, so the lists stay aligned with each other.
  if (changed) {
    for (TextList* list :
         {&r.ExtCodes, &r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums})
      *list = TextList{BStr()};
    s.ExtUserPremium.assign(1, false);
  }
  if (error == 0) s.ExtCoverCatalogueStale = false;
}

void SaveProposerPage(ProposalComponent& cx, const dom::DocumentPtr& p) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  toolkit::ToolkitState& tk = cx.Toolkit();
  // 1 to 3: sums insured, the NCD table and the extended-cover catalogue of the class.
  UpdateSumsInsured(cx, p);
  // Steps 1 to 3 compare the page's class and scope with the record's before step 9 overwrites
  // them; moving them after step 9 would hide every change.
  bool classChanged = V(p, u"cboClass") != r.ClassCode;
  LoadNCDScale(cx, p, classChanged, true);
  LoadExtCoverCatalogue(cx, p, classChanged || V(p, u"selSOC") != r.ScopeOfCover, true);

  // 4 and 5: insured type, free trade zone, GST and business use.
  bool person = page::Checked(p, u"optPersonal");
  bool company = page::Checked(p, u"optCompany");
  // When neither option is checked, the insured type and FTZ indicator keep their last values and
  // step 8 is skipped. A person's service tax is left as it was; a company in the free trade zone
  // gets zero service tax, otherwise the default parameter.
  if (person) {
    r.InsuredType = u"P";
    r.FTZInd = u"0";
  } else if (company) {
    r.InsuredType = u"C";
    r.FTZInd = page::Checked(p, u"optFTZYes") ? u"1" : u"0";
    r.ServiceTaxPct = r.FTZInd == u"1" ? BStr(u"0") : s.Parameters.DefaultServiceTax;
  }
  r.GSTRegistered = page::Checked(p, u"optGSTYes") ? u"1" : u"0";
  r.GSTRegNo = V(p, u"txtGSTRegNo");
  r.VehicleForBusiness = page::Checked(p, u"optVehBizYes") ? u"1" : u"0";

  // 6: the named drivers' covers.
  std::int32_t drivers = static_cast<std::int32_t>(r.DriverNames.size());
  // A single empty name is how ResetNamedDrivers leaves the list, so it counts as no drivers.
  if (drivers == 1 && r.DriverNames[0].empty()) drivers = 0;
  SyncNamedDriverCovers(cx, drivers);
  // A motorcycle also runs EnsureAllRidersCover after the covers are synced.
  if (s.ProposalCategory == kMotorcycle) EnsureAllRidersCover(cx, false);

  // 7: the insured and the address.
  r.QuotationNo = Upper(p, u"txtQuotationNo");
  r.ClientCode = Upper(p, u"txtClientCode");
  r.InsuredName = Upper(p, u"txtInsuredName");
  // Every line of the address held that holds text, trimmed, in upper case (its fifth and further
  // lines shown in the fourth box); a changed box gives its own line alike. The boxes then show
  // what is held, so a later save from the same boxes writes the same.
  r.Address = toolkit::SaveAddressBoxes(
      r.Address, kAddressBoxIds.size(), [&](std::size_t i) { return V(p, kAddressBoxIds[i]); },
      [&](std::size_t i, const BStr& text) { page::SetValue(p, kAddressBoxIds[i], text); }, toolkit::UpperAddressLine);
  r.PostCode = V(p, u"txtPostCode");
  r.City = Upper(p, u"txtCity");
  r.TownArea = Upper(p, u"cboTownArea");
  r.Nationality = V(p, u"cboNationality");
  r.StateCode = V(p, u"cboState");
  r.RiskLocation = V(p, u"cboRiskLoc");
  // An empty state code leaves the last state name in place rather than clearing it.
  if (!r.StateCode.empty()) r.StateName = page::SelectedText(p, u"cboState");
  r.OldIC = Upper(p, u"txtOldIC");
  r.NRIC = Upper(p, u"txtNRIC");
  BStr nric = vb::Trim(r.NRIC);
  // A "-" in the new identity card number counts as none, as an empty one does.
  s.NewIdentityCard = !nric.empty() && nric != u"-";
  r.DateOfBirth = V(p, u"txtDOB");
  r.LicenceNo = Upper(p, u"txtLicenceNo");
  r.LicenceDate = Upper(p, u"txtLicenseDate");
  r.LicenceClass = Upper(p, u"txtLicenceClass");
  r.GarageCode = V(p, u"cboVehGar");

  // 8: the contacts of the insured's kind.
  if (person || company) {
    // Each contact is taken from the person's or the company's boxes by the insured type; dashes
    // are dropped from the three phone numbers but not from the fax.
    BStr occupation = V(p, person ? u"txtOccupation" : u"txtOccupationB");
    // A typed occupation leaves the occupation code as it was; only an empty box resets the code
    // to the default.
    if (occupation.empty()) r.OccupationCode = s.Parameters.DefaultOccupation;
    r.Occupation = occupation;
    r.BusinessTel = NoDashes(V(p, person ? u"txtBusTel" : u"txtCompBusTel"));
    r.MobileTel = NoDashes(V(p, person ? u"txtMobileTel" : u"txtCompMobileTel"));
    r.HouseTel = NoDashes(V(p, person ? u"txtHouseTel" : u"txtCompHouseTel"));
    r.Email = V(p, person ? u"txtEmail" : u"txtCompEmail");
    r.FaxTel = V(p, person ? u"txtFaxTel" : u"txtCompFaxTel");
    r.Gender = person ? V(p, u"cboGender") : BStr();
    // A company has no gender, and its marital status is always C.
    r.MaritalStatus = person ? V(p, u"cboMaritalStat") : BStr(u"C");
  }

  // 9: the cover.
  r.BusRegNo = Upper(p, u"txtBusRegNo");
  r.CoverNoteNo = V(p, u"txtCNoteNo");
  r.ClassCode = V(p, u"cboClass");
  r.UseCode = V(p, u"cboUse");
  r.ScopeOfCover = V(p, u"selSOC");
  r.EffectiveDate = V(p, u"txtEffDate");
  r.ExpiryDate = V(p, u"txtExpDate");
  // The effective time is derived from the effective date and written as a date string; an empty
  // date gives an empty time.
  r.EffectiveTime = r.EffectiveDate.empty() ? BStr()
                                            : vb::CStr(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(
                                                  Variant(r.EffectiveDate))));
  r.VehicleNo = Upper(p, u"txtVehNo");
  r.Mortgagee = Upper(p, u"txtMortgagee");
  r.OldPolicyNo = Upper(p, u"txtOldPolicyNo");

  // 10: the kind of the scope of cover: only 0 or 1 is taken; any other answer keeps the last.
  if (tk.UseLocalTable.empty()) toolkit::modStdUI::GetKeyUseLocalTable(tk.UseLocalTable);
  std::int32_t kind = 0;
  if (tk.UseLocalTable == u"1") {
    uiutility::MotorUIValidCoverConstants value{};
    HRESULT hr = toolkit::modStdUI::SharedValidation(tk).GetScopeOfCover(r.ScopeOfCover, value);
    if (Failed(hr)) ThrowHr(hr, u"Validation.GetScopeOfCover failed", u"SaveProposerPage");
    kind = static_cast<std::int32_t>(value);
  } else {
    BStr answer;
    kind = toolkit::modStdUI::CallClientProxy(u"Cavrel.Find.GetScopeOfCover", r.ScopeOfCover, answer);
  }
  if (kind == 0 || kind == 1) r.ScopeOfCoverKind = kind;

  // 11: the class's PIAM codes.
  toolkit::modStdUI::GetMotorClassPIAMCodes(s.Lists.Classes, r.ClassCode, r.ClassPIAMCode, r.ClassPIAMCode2);

  // 12: the client as the proposal enters it.
  ClientRecord& e = s.EnteredClient;
  e.EnteredClientCode = r.ClientCode;
  e.Name = r.InsuredName;
  e.OldIC = r.OldIC;
  e.NRIC = r.NRIC;
  e.BusRegNo = r.BusRegNo;
  e.Gender = r.Gender;
  e.DateOfBirth = r.DateOfBirth;
  e.MaritalStatus = r.MaritalStatus;
  e.Nationality = r.Nationality;
  e.Address = r.Address;
  e.City = r.City;
  e.PostCode = r.PostCode;
  e.StateCode = r.StateCode;
  e.HouseTel = r.HouseTel;
  e.BusinessTel = r.BusinessTel;
  e.MobileTel = r.MobileTel;
  e.Email = r.Email;
  e.OccupationCode = r.OccupationCode;
  e.GSTRegistered = r.GSTRegistered;
  e.GSTRegNo = r.GSTRegNo;
  e.TownArea = r.TownArea;
  e.Code13 = s.StoredClient.Code13;
}

void RestoreProposerPage(ProposalComponent& cx, const dom::DocumentPtr& p, dom::Window& window) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  // 2: the proposal number; a head-office user's may carry the agent code before a "?".
  if (s.SessionAgentType != u"H" && s.SessionAgentType != u"M") {
    ShowProposalTitle(cx, window, r.ProposalNo);
    Set(p, u"txtProposalNo", r.ProposalNo);
  } else if (!r.ProposalNo.empty()) {
    // For example, a held number "X?Y" puts X in the agent code box and shows Y as the number; a
    // number without "?" is shown whole.
    std::vector<BStr> parts = Split(r.ProposalNo, u"?");
    BStr number = r.ProposalNo;
    if (parts.size() >= 2) {
      Set(p, u"txtAgentCode", parts[0]);
      number = parts[1];
    }
    Set(p, u"txtProposalNo", number);
    ShowProposalTitle(cx, window, number);
  } else {
    // With no proposal number, the agent code box is cleared only when the record has no quotation
    // number either.
    if (r.QuotationNo.empty()) Set(p, u"txtAgentCode", u"");
    Set(p, u"txtProposalNo", u"");
  }
  // 3 and 4: numbers, name and the insured's kind.
  Set(p, u"txtQuotationNo", r.QuotationNo);
  Set(p, u"txtClientCode", r.ClientCode);
  Set(p, u"txtInsuredName", r.InsuredName);
  // Any insured type other than "P" is laid out and restored as a company.
  bool person = r.InsuredType == u"P";
  page::SetChecked(p, person ? u"optPersonal" : u"optCompany", true);
  page::SetChecked(p, person ? u"optCompany" : u"optPersonal", false);
  Display(p, u"actPersonal", person);
  Display(p, u"actCompany", !person);
  if (person)
    ApplyPersonalLayout(cx, p);
  else
    ApplyCompanyLayout(cx, p);
  // 5: free trade zone and new address.
  page::SetChecked(p, r.FTZInd == u"1" ? u"optFTZYes" : u"optFTZNo", true);
  page::SetChecked(p, r.FTZInd == u"1" ? u"optFTZNo" : u"optFTZYes", false);
  page::SetChecked(p, u"chkNewAdd", s.NewAddress);
  // 6: the address; a fifth and further line join the fourth box, so the next save drops none.
  std::vector<BStr> boxes = AddressBoxLines(r.Address);
  // The boxes show the text AddressBoxLines gives, so the next SaveAddressBoxes from unchanged
  // boxes writes the same address back.
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) Set(p, kAddressBoxIds[i], boxes[i]);
  // 7: where.
  Set(p, u"txtPostCode", r.PostCode);
  Set(p, u"txtCity", r.City);
  Set(p, u"cboTownArea", r.TownArea);
  Set(p, u"cboState", r.StateCode);
  Set(p, u"cboNationality", r.Nationality);
  Set(p, u"cboRiskLoc", r.RiskLocation);
  // An empty garage code shows "03".
  Set(p, u"cboVehGar", r.GarageCode.empty() ? BStr(u"03") : r.GarageCode);
  // 8 and 9: the fields of a person or of a company.
  if (page::Checked(p, u"optPersonal")) {
    Set(p, u"txtNRIC", r.NRIC);
    Set(p, u"txtOldIC", r.OldIC);
    // When CheckNewIC gives "0", the army identity card box is checked and the old identity card
    // number becomes "-" in the record as well as the box, and that box turns read-only.
    if (toolkit::modStdUI::CheckNewIC(r.NRIC, false) != u"0") {
      page::SetChecked(p, u"chkArmyIC", false);
      page::EnableField(p, u"txtOldIC");
    } else {
      page::SetChecked(p, u"chkArmyIC", true);
      r.OldIC = u"-";
      Set(p, u"txtOldIC", u"-");
      page::SetFieldReadOnly(p, u"txtOldIC");
    }
    Set(p, u"txtDOB", r.DateOfBirth);
    Set(p, u"txtLicenceNo", r.LicenceNo);
    Set(p, u"txtLicenseDate", page::FormatDate(Variant(r.LicenceDate)));
    Set(p, u"txtLicenceClass", r.LicenceClass);
    Set(p, u"txtOccupation", OccupationText(cx));
    Set(p, u"txtBusTel", r.BusinessTel);
    Set(p, u"txtHouseTel", r.HouseTel);
    Set(p, u"txtMobileTel", r.MobileTel);
    Set(p, u"txtFaxTel", r.FaxTel);
    Set(p, u"txtEmail", r.Email);
    Set(p, u"cboGender", r.Gender.empty() ? BStr(u"M") : r.Gender);
    Set(p, u"cboMaritalStat", r.MaritalStatus.empty() ? BStr(u"S") : r.MaritalStatus);
  } else {
    Set(p, u"txtOccupationB", OccupationText(cx));
    // Dashes are dropped from the company's phone numbers as they are shown, matching how the save
    // stores them.
    Set(p, u"txtCompBusTel", NoDashes(r.BusinessTel));
    Set(p, u"txtCompHouseTel", NoDashes(r.HouseTel));
    Set(p, u"txtCompMobileTel", NoDashes(r.MobileTel));
    Set(p, u"txtCompFaxTel", r.FaxTel);
    Set(p, u"txtBusRegNo", r.BusRegNo);
    Set(p, u"txtCompEmail", r.Email);
  }
  // 10: the period, unless the vehicle awaits its registration.
  const BStr& marker = s.Parameters.NewRegistrationMarker;
  // The match ignores case, and an empty marker never matches. A matching vehicle number leaves
  // the period boxes disabled and unfilled.
  if (!marker.empty() && vb::UCase(r.VehicleNo) == vb::UCase(marker)) {
    page::DisableFieldKeepTabIndex(p, u"txtEffDate");
    page::DisableFieldKeepTabIndex(p, u"txtExpDate");
  } else {
    Set(p, u"txtEffDate", page::FormatDate(Variant(r.EffectiveDate)));
    Set(p, u"txtExpDate", page::FormatDate(Variant(r.ExpiryDate)));
    page::EnableFieldKeepTabIndex(p, u"txtEffDate");
    page::EnableFieldKeepTabIndex(p, u"txtExpDate");
  }
  // 11: class and use; a use the class's list lacks gives the class's default.
  Set(p, u"cboClass", r.ClassCode);
  Set(p, u"cboUse", r.UseCode);
  // An empty use box after the Set means the list has no such use; clicking the class box runs its
  // handler, and the use is then set again.
  if (V(p, u"cboUse").empty()) {
    page::El(p, u"cboClass")->Click();
    Set(p, u"cboUse", r.UseCode);
  }
  // 12: scope, mortgagee, vehicle (its rules run), cover note and old policy.
  Set(p, u"selSOC", r.ScopeOfCover);
  Set(p, u"txtMortgagee", r.Mortgagee);
  Set(p, u"txtVehNo", r.VehicleNo);
  // The number is set before the blur so the box's handler works on the record's number.
  page::El(p, u"txtVehNo")->Blur();
  Set(p, u"txtCNoteNo", r.CoverNoteNo);
  Set(p, u"txtOldPolicyNo", r.OldPolicyNo);
  // 13: mandatory captions of a private car.
  BStr caption = s.ProposalCategory == kPrivateCar ? u"clsMandatoryLabel" : u"clsLabel";
  page::El(p, u"lblGenderAndMaritalStatus")->SetClassName(caption);
  page::El(p, u"lblVehGarage")->SetClassName(caption);
  // 14: GST and business use.
  page::SetChecked(p, r.GSTRegistered == u"1" ? u"optGSTYes" : u"optGSTNo", true);
  page::SetChecked(p, r.GSTRegistered == u"1" ? u"optGSTNo" : u"optGSTYes", false);
  Set(p, u"txtGSTRegNo", r.GSTRegNo);
  // A business-use value other than "1" or "0" leaves both options unchecked.
  page::SetChecked(p, u"optVehBizYes", r.VehicleForBusiness == u"1");
  page::SetChecked(p, u"optVehBizNo", r.VehicleForBusiness == u"0");
  // 15: the premium tab of the effective date.
  ShowPremiumTabFor(cx, window, r.EffectiveDate);
}

}  // namespace pelmar::proposal::modProposal
