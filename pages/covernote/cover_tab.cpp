// The Cover tab's members: saved from and restored into the Cover page, the reissue preparation,
// the occupation flags, the identity-number tests and the sums insured the cover decides.
#include "client/uiutility/validation.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

namespace {

using page::Checked;
using page::El;
using page::Value;

// Reads the box's value and upper-cases it. Every record field held in capitals is taken from the
// page through this helper.
BStr Upper(const dom::DocumentPtr& p, BStrView id) { return vb::UCase(Value(p, id)); }
// Removes every hyphen, so "03-1234 5678" becomes "031234 5678". Telephone numbers are held and
// shown in this form.
BStr NoDashes(BStrView text) { return vb::Replace(text, u"-", u""); }

// Pairs a class group's radio button id with the group name the record holds for it.
struct ClassGroupOption {
  const char16_t* option;
  const char16_t* group;
};
// Both the class-change test and the save go through these options in this order. The save stops
// at the first checked option.
constexpr ClassGroupOption kClassGroups[] = {
    {u"optPrivateCover", u"PRIVATE"}, {u"optCommercialCover", u"COMMERCIAL"}, {u"optMotorcycleCover", u"MOTORCYCLE"}};

// Returns the class list loaded for a group. Any name other than "COMMERCIAL" and "MOTORCYCLE",
// including an empty one, gives the private list.
TextList& ClassListOf(CoverNoteEntryState& s, BStrView group) {
  if (group == u"COMMERCIAL") return s.CommercialClassList;
  if (group == u"MOTORCYCLE") return s.MotorcycleClassList;
  return s.PrivateClassList;
}

// Passes the record's motor cover code and scope of cover, under the "Cover Note" title, to the
// namespace-level SaveScopeOfCover. That function has the same name, so it is called with its
// qualifier.
void SaveScopeOfCover(CoverNoteComponent& cx) {
  CoverNoteRecord& r = cx.Entry().Record;
  modCoverNote::SaveScopeOfCover(cx.Toolkit(), r.MotorCoverCode, r.ScopeOfCover, u"Cover Note");
}

}  // namespace

// Spreads the held address over as many texts as there are address boxes, then writes them into
// the boxes in order. AddressBoxes decides which held lines go in which box.
void ShowAddress(const dom::DocumentPtr& p, const BStr& address) {
  toolkit::AddressBoxes boxes(address, kAddressBoxIds.size());
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) page::SetValue(p, kAddressBoxIds[i], boxes.Shown()[i]);
}

// Copies the Cover page into the entry's record. The tests in step 1 compare the page with values
// the record still holds from the last save. The class code, group and cover code are overwritten
// only further down, so the order of the steps matters.
void SaveCoverTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1: the rating tables follow the class and cover chosen on the page.
  bool classChanged = Value(p, u"cboClassCode") != r.ClassCode;
  // A checked group option that differs from the held group also counts as a class change. For
  // example, switching from private to commercial with the same class code still reloads both
  // tables.
  for (const auto& g : kClassGroups)
    if (Checked(p, g.option) && r.ClassGroup != g.group) classChanged = true;
  // After a class change both tables reload with their flag set. Otherwise the extended cover
  // table's flag follows only a change of cover code, and the NCD table gets false.
  if (classChanged) {
    LoadExtendedCoverTable(cx, p, true);
    LoadNCDTable(cx, p, true);
  } else {
    LoadExtendedCoverTable(cx, p, Value(p, u"cboMotorCoverCode") != r.MotorCoverCode);
    LoadNCDTable(cx, p, false);
  }
  // Totals the sum insured after the rating tables for the new class and cover have been loaded.
  UpdateTotalSumInsured(cx, p);

  // 2 to 5: insured type, PDPA, GST, marital status and garage.
  if (Checked(p, u"optPersonalType")) {
    // For a personal insured, FTZ is forced to "0" and the service tax percentage is left as held.
    r.InsuredType = u"P";
    r.Gender = Value(p, u"cboGender");
    r.FTZ = u"0";
  } else {
    // For a company insured, gender is cleared. An FTZ of "1" makes the service tax "0"; any other
    // FTZ gives the entry's default percentage.
    r.InsuredType = u"C";
    r.Gender.clear();
    r.FTZ = Checked(p, u"optFTZYes") ? u"1" : u"0";
    r.ServiceTaxPercentage = r.FTZ == u"1" ? BStr(u"0") : s.DefaultServiceTaxPercentage;
  }
  // Consent is cleared first. When PDPA does not apply, or neither option is checked, the record
  // then holds an empty consent rather than an older answer.
  r.PDPAConsent.clear();
  if (s.PDPAApplicable) {
    if (Checked(p, u"optPDPAYes")) r.PDPAConsent = u"Y";
    if (Checked(p, u"optPDPANo")) r.PDPAConsent = u"N";
  }
  // With neither GST option checked, GSTRegistered keeps its held value. GSTVehBizUse behaves the
  // same way.
  if (Checked(p, u"optGSTRegisteredYes")) r.GSTRegistered = u"1";
  if (Checked(p, u"optGSTRegisteredNo")) r.GSTRegistered = u"0";
  r.GSTRegNo = Value(p, u"txtGSTRegNo");
  if (Checked(p, u"optGSTVehBizUseYes")) r.GSTVehBizUse = u"1";
  if (Checked(p, u"optGSTVehBizUseNo")) r.GSTVehBizUse = u"0";
  r.MaritalStat = Value(p, u"cboMaritalStat");
  r.VehGar = Value(p, u"cboVehGar");

  // 6: the driver covers follow the named drivers held.
  std::int32_t count = static_cast<std::int32_t>(r.NamedDriverNames.size());
  // A list holding only an empty name counts as no drivers. For example, {""} gives a count of 0,
  // not 1.
  if (count == 1 && r.NamedDriverNames[0].empty()) count = 0;
  SyncNamedDriverCovers(cx, count);

  // 7 to 14: the document header, insured and cover.
  r.CoverNoteNumber = Value(p, s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber");
  r.TransactionType = Value(p, u"cboTransactionType");
  // The grid's transaction type is set in the same step, so it never lags behind the record's.
  s.GridTransactionType = r.TransactionType;
  r.DateOfIssue = Value(p, u"txtDateOfIssue");
  r.TimeOfIssue = Value(p, u"txtTimeOfIssue");
  // Agent types "M" and "H", and the "N" transaction type, leave the held document number as it
  // is.
  if (s.UserAgentType != u"M" && s.UserAgentType != u"H" && r.TransactionType != u"N")
    r.DocumentNumber = Upper(p, u"txtDocumentNumber");
  r.Name = Upper(p, u"txtName");
  // Every line of the address held that holds text, trimmed, in upper case (its fifth and further
  // lines shown in the fourth box); a changed box gives its own line alike. The boxes then show
  // what is held, so a later save from the same boxes writes the same.
  r.Address = toolkit::SaveAddressBoxes(
      r.Address, kAddressBoxIds.size(), [&](std::size_t i) { return Value(p, kAddressBoxIds[i]); },
      [&](std::size_t i, const BStr& text) { page::SetValue(p, kAddressBoxIds[i], text); }, toolkit::UpperAddressLine);
  r.Postal = Value(p, u"txtPostal");
  r.Town = Upper(p, u"txtTown");
  r.CboTown = Upper(p, u"cboTown");
  r.RiskLoc = Upper(p, u"cboRiskLoc");
  r.State = Value(p, u"cboState");
  // The description is refreshed only when a state is chosen. With none chosen, the previous
  // description stays in the record.
  if (!r.State.empty()) r.StateDescription = page::SelectedText(p, u"cboState");
  r.OldPolicy = Upper(p, u"txtOldPolicy");
  r.OldNRIC = Upper(p, u"txtOldNRIC");
  r.NRIC = Value(p, u"txtNRIC");
  // The NRIC is held exactly as typed. HasNRIC tests the trimmed text: it is false for "", for "
  // " and for "-".
  BStr nric = vb::Trim(r.NRIC);
  s.HasNRIC = nric != u"-" && !nric.empty();
  r.DrivingLicenseNumber = Upper(p, u"txtDrivingLicenseNumber");
  r.BusinessRegistration = Upper(p, u"txtBusinessRegistration");
  r.HouseTel = NoDashes(Value(p, u"txtHouseTel"));
  r.BizTel = NoDashes(Value(p, u"txtBizTel"));
  r.MobileTel = NoDashes(Value(p, u"txtMobileTel"));
  r.Email = Value(p, u"txtEmail");
  r.ClassCode = Value(p, u"cboClassCode");
  r.ClassUse = Value(p, u"cboClassUse");
  r.ClientCode = Upper(p, u"txtClientCode");
  r.Nationality = Value(p, u"cboNationality");
  r.InsOcc = Value(p, u"cboInsOcc");
  // As with the state, an empty occupation or nature of business leaves its old description held.
  if (!r.InsOcc.empty()) r.InsOccDescription = page::SelectedText(p, u"cboInsOcc");
  r.NatBiz = Value(p, u"cboNatBiz");
  if (!r.NatBiz.empty()) r.NatBizDescription = page::SelectedText(p, u"cboNatBiz");
  r.EmpName = Upper(p, u"txtEmpName");
  r.LicenceClass = Upper(p, u"txtLicenceClass");
  r.DOB = Value(p, u"txtDOB");
  r.AgentCode = Value(p, u"txtAgentCode");
  BStr licence = Value(p, u"txtLicenseDate");
  // An empty box leaves the held licence date unchanged. For "B" and "N" the box holds a date and
  // is kept as typed. For other types it holds a count of years, which GetJanFirstYearsAgo turns
  // into a date.
  if (!licence.empty()) {
    if (r.TransactionType == u"B" || r.TransactionType == u"N")
      r.LicenseDate = licence;
    else
      r.LicenseDate = GetJanFirstYearsAgo(vb::CLng(Variant(licence)));
  }
  // The class description is taken from the text of the selected option, not from the code.
  s.ClassDescription = page::SelectedText(p, u"cboClassCode");
  r.MotorCoverCode = Value(p, u"cboMotorCoverCode");
  r.EffectiveDate = Value(p, u"txtEffectiveDate");
  r.ExpiryDate = Value(p, u"txtExpiryDate");
  r.VehicleNumber = Upper(p, u"txtVehicleNumber");
  r.Mortgagee = Upper(p, u"txtMortgagee");
  r.TrailerNumber = Upper(p, u"txtTrailerNumber");

  // 15, 16: scope of cover and class group.
  SaveScopeOfCover(cx);
  // The first checked group sets ClassGroup and looks up the PIAM class and use codes for the new
  // class code in that group's list. When no option is checked, the group and the PIAM codes stay
  // as held.
  for (const auto& g : kClassGroups) {
    if (!Checked(p, g.option)) continue;
    r.ClassGroup = g.group;
    toolkit::modStdUI::GetMotorClassPIAMCodes(ClassListOf(s, g.group), r.ClassCode, r.PIAMClassCode, r.PIAMUseCode);
    break;
  }
  // The grid's class group follows the record even when no option was checked.
  s.GridClassGroup = r.ClassGroup;

  // 17, 18: the page's locks and the client the main page writes back.
  s.DateOfIssueReadOnly = El(p, u"txtDateOfIssue")->ReadOnly();
  // Both locks are saved so that RestoreCoverTab can put the issue date boxes back the same way.
  s.TransactionTypeLocked = El(p, u"cboTransactionType")->Disabled();
  // The client is built from the saved record. Field13 is the only field kept from the client as
  // it was read.
  CoverNoteClient& c = s.Client;
  c.ClientCode = r.ClientCode;
  c.InsOccDescription = r.InsOccDescription;
  CopyInsuredToClient(r, c);
  c.Field13 = s.ReadClient.Field13;
}

// Copies the insured's details into the client. Telephone numbers are stripped of hyphens again,
// so a record filled elsewhere with hyphens still gives bare digits.
void CopyInsuredToClient(const CoverNoteRecord& r, CoverNoteClient& c) {
  c.Name = r.Name;
  c.OldNRIC = r.OldNRIC;
  c.NRIC = r.NRIC;
  c.BusinessRegistration = r.BusinessRegistration;
  c.Gender = r.Gender;
  c.DOB = r.DOB;
  c.MaritalStat = r.MaritalStat;
  c.Nationality = r.Nationality;
  c.Address = r.Address;
  c.Town = r.Town;
  c.Postal = r.Postal;
  c.State = r.State;
  c.InsOcc = r.InsOcc;
  c.InsuredType = r.InsuredType;
  c.NatBiz = r.NatBiz;
  c.EmpName = r.EmpName;
  c.GSTRegistered = r.GSTRegistered;
  c.GSTRegNo = r.GSTRegNo;
  c.CboTown = r.CboTown;
  c.Email = r.Email;
  c.HouseTel = NoDashes(r.HouseTel);
  c.BizTel = NoDashes(r.BizTel);
  c.MobileTel = NoDashes(r.MobileTel);
}

// Writes the record back into the Cover page, the reverse of SaveCoverTab. It also sets the locks,
// input behaviours, labels and class group options that depend on the entry mode, the agent type
// and the transaction type.
void RestoreCoverTab(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;

  // 1: a page showing another class or cover than the record needs fresh rating tables.
  if (Value(p, u"cboClassCode") != r.ClassCode || Value(p, u"cboMotorCoverCode") != r.MotorCoverCode)
    s.ExtCoverTableStale = s.NCDTableStale = true;

  // 2, 3: numbers, transaction type and issue date.
  if (s.EntryMode != kModeReissue) {
    // Issue mode shows the next number when the record has no number or the loaded document is not
    // a cover note. Other non-reissue modes show the record's number.
    bool showNext = s.EntryMode == kModeIssue && (r.CoverNoteNumber.empty() || !s.DocumentIsCoverNote);
    page::SetValue(p, u"txtCoverNoteNumber", showNext ? s.NextCoverNoteNumber : r.CoverNoteNumber);
  } else {
    // In reissue mode the old note's number goes in the first box and the number of the new note
    // in the second.
    page::SetValue(p, u"txtCoverNoteNumber1", r.CoverNoteNumber);
    page::SetValue(p, u"txtCoverNoteNumber", s.NextCoverNoteNumber);
    // The number of a note read for reissue stays locked: the box takes a number typed into it as
    // the note's without reading that note, so the entry read could replace another note.
    auto box = El(p, u"txtCoverNoteNumber1");
    if (box->Disabled() && !s.IsReissueNoteRead) box->SetDisabled(false);
  }
  page::SetValue(p, u"cboTransactionType", r.TransactionType);
  // The date and time are formatted through a Variant, so the boxes show them in the page's
  // format, not as raw held text.
  page::SetValue(p, u"txtDateOfIssue", page::FormatDate(Variant(r.DateOfIssue)));
  page::SetValue(p, u"txtTimeOfIssue", page::FormatTime(Variant(r.TimeOfIssue)));
  // Both issue boxes follow the lock that SaveCoverTab recorded: read-only when the date box was
  // read-only, open otherwise.
  for (auto id : {u"txtDateOfIssue", u"txtTimeOfIssue"}) {
    if (s.DateOfIssueReadOnly)
      page::SetFieldReadOnly(p, id);
    else
      page::EnableField(p, id);
  }

  // 4, 5: document number and agent.
  if (s.UserAgentType == u"M" || s.UserAgentType == u"H") {
    // For agent types "M" and "H" a number such as "ab1?P123" is split. The agent box gets "AB1",
    // the record's agent code gets "ab1" and the number box gets "P123". A number without "?" is
    // shown whole.
    std::vector<BStr> parts = toolkit::modStdFunc::Split(r.DocumentNumber, u"?");
    if (parts.size() >= 2) {
      page::SetValue(p, u"txtAgentCode", vb::UCase(parts[0]));
      r.AgentCode = parts[0];
      page::SetValue(p, u"txtDocumentNumber", parts[1]);
    } else {
      page::SetValue(p, u"txtDocumentNumber", r.DocumentNumber);
    }
  } else {
    page::SetValue(p, u"txtDocumentNumber", r.DocumentNumber);
  }
  // For agent types "C", "D" and "R" the agent box is open and mandatory and shows the record's
  // agent. Type "A" shows the user's own code. Other types leave the box and label untouched.
  if (s.UserAgentType == u"C" || s.UserAgentType == u"D" || s.UserAgentType == u"R") {
    page::EnableFieldKeepTabIndex(p, u"txtAgentCode");
    page::SetValue(p, u"txtAgentCode", vb::UCase(r.AgentCode));
    El(p, u"lblAgentCode")->SetClassName(u"clsMandatoryLabel");
  } else if (s.UserAgentType == u"A") {
    page::SetValue(p, u"txtAgentCode", vb::UCase(s.UserAgentCode));
    El(p, u"lblAgentCode")->SetClassName(u"clsLabel");
  }

  // 6, 7: name and address.
  page::SetValue(p, u"txtName", r.Name);
  page::SetChecked(p, u"chkNewAdd", s.NewAddress);
  ShowAddress(p, r.Address);

  // 8 to 11: personal details.
  page::SetChecked(p, r.FTZ == u"1" ? u"optFTZYes" : u"optFTZNo", true);
  page::SetValue(p, u"txtPostal", r.Postal);
  page::SetValue(p, u"txtTown", r.Town);
  page::SetValue(p, u"cboTown", r.CboTown);
  page::SetValue(p, u"cboRiskLoc", r.RiskLoc);
  page::SetValue(p, u"cboState", r.State);
  // A company insured always shows an empty gender, whatever the record holds.
  page::SetValue(p, u"cboGender", r.InsuredType == u"C" ? BStr() : r.Gender);
  page::SetValue(p, u"cboMaritalStat", r.MaritalStat);
  page::SetValue(p, u"txtOldNRIC", r.OldNRIC);
  page::SetValue(p, u"txtNRIC", r.NRIC);
  // When CheckNewIC gives "0", the army IC box is ticked. The old NRIC then becomes "-" in both
  // the record and the page, overwriting the value set just above, and is locked.
  if (toolkit::modStdUI::CheckNewIC(r.NRIC, false) == u"0") {
    page::SetChecked(p, u"chkArmyIC", true);
    r.OldNRIC = u"-";
    page::SetValue(p, u"txtOldNRIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldNRIC");
  } else {
    page::SetChecked(p, u"chkArmyIC", false);
  }
  page::SetValue(p, u"txtDrivingLicenseNumber", r.DrivingLicenseNumber);
  page::SetValue(p, u"txtBusinessRegistration", r.BusinessRegistration);
  page::SetValue(p, u"txtHouseTel", NoDashes(r.HouseTel));
  page::SetValue(p, u"txtBizTel", NoDashes(r.BizTel));
  page::SetValue(p, u"txtMobileTel", NoDashes(r.MobileTel));
  page::SetValue(p, u"txtEmail", r.Email);
  page::SetValue(p, u"txtExpiryDate", r.ExpiryDate);
  page::SetValue(p, u"cboVehGar", r.VehGar);
  page::SetValue(p, u"cboNationality", r.Nationality);
  page::SetValue(p, u"cboInsOcc", r.InsOcc);
  page::SetValue(p, u"cboNatBiz", r.NatBiz);
  page::SetValue(p, u"txtEmpName", r.EmpName);

  // 12: the effective date (an extension starts the day after the cover it extends).
  if (s.CoverPageLoading) {
    // While the page is loading, the held date is shown formatted. Types other than "E", "I" and
    // "T" show it as held.
    page::SetValue(p, u"txtEffectiveDate", page::FormatDate(Variant(r.EffectiveDate)));
  } else if (r.TransactionType != u"E" && r.TransactionType != u"I" && r.TransactionType != u"T") {
    page::SetValue(p, u"txtEffectiveDate", r.EffectiveDate);
  } else if (r.TransactionType != u"E") {
    // For "I" and "T", a loaded document shows the record's date. With nothing loaded, the current
    // date and time is shown.
    page::SetValue(p, u"txtEffectiveDate",
                   page::FormatDate(Variant(s.DocumentLoaded ? r.EffectiveDate
                                                             : toolkit::modStdUI::GetCurrentDateTime())));
  } else if (s.DocumentLoaded) {
    page::SetValue(p, u"txtEffectiveDate", page::FormatDate(Variant(r.EffectiveDate)));
  } else if (s.DocumentIsCoverNote || s.DocumentIsPolicyRead) {
    // An unloaded extension starts the day after the base expiry and ends six months after it. The
    // base is the note's own expiry or, for a policy, the expiry as read. For example, an expiry
    // of 31 March gives 1 April to 30 September.
    double base = vb::CDate(Variant(s.DocumentIsCoverNote ? r.ExpiryDate : s.AsRead.ExpiryDate));
    page::SetValue(p, u"txtEffectiveDate", page::FormatDate(Variant::Date(vb::DateAdd(u"d", 1, base))));
    page::SetValue(p, u"txtExpiryDate", page::FormatDate(Variant::Date(vb::DateAdd(u"m", 6, base))));
  } else {
    page::SetValue(p, u"txtEffectiveDate", page::FormatDate(Variant(r.EffectiveDate)));
  }

  // 13: the licence date box holds a date for "N" and "B", years of driving for the others.
  auto licence = El(p, u"txtLicenseDate");
  // The mode is taken from the transaction type on the page, which was set a few lines above from
  // the record.
  bool byDate = Value(p, u"cboTransactionType") == u"N" || Value(p, u"cboTransactionType") == u"B";
  if (!r.LicenseDate.empty())
    licence->SetValue(byDate ? r.LicenseDate : ToText(toolkit::modCoverNote::GetYearsSince(r.LicenseDate)));
  // The old behaviour is removed before the matching one is added. Its handle is kept so that the
  // next restore can remove it in turn.
  licence->RemoveBehavior(s.LicenseDateBehaviour);
  s.LicenseDateBehaviour = licence->AddBehavior(byDate ? u"Behaviors/EntryDate.htc" : u"Behaviors/EntryNumber.htc");
  // A user reset empties the box after the behaviour has been switched.
  if (s.UserResetInProgress) licence->SetValue(u"");

  // 14, 15: vehicle, cover and class.
  page::SetValue(p, u"txtVehicleNumber", vb::UCase(r.VehicleNumber));
  page::SetValue(p, u"txtTrailerNumber", r.TrailerNumber);
  page::SetValue(p, u"txtMortgagee", r.Mortgagee);
  // Rating is invalidated before the cover code and class are written back.
  InvalidateRating(cx);
  page::SetValue(p, u"cboMotorCoverCode", r.MotorCoverCode);
  // The number is the argument GetMotorClassList takes for each group: 0 for private, 2 for
  // commercial, 1 for motorcycle.
  struct Group {
    TextList* list;
    bool* loaded;
    std::int16_t number;
    const char16_t* option;
    const char16_t* name;
  };
  Group groups[] = {{&s.PrivateClassList, &s.PrivateClassListLoaded, 0, u"optPrivateCover", u"PRIVATE"},
                    {&s.CommercialClassList, &s.CommercialClassListLoaded, 2, u"optCommercialCover", u"COMMERCIAL"},
                    {&s.MotorcycleClassList, &s.MotorcycleClassListLoaded, 1, u"optMotorcycleCover", u"MOTORCYCLE"}};
  for (Group& g : groups) {
    // Each list is fetched once per entry. A failed fetch stores an empty list that is still
    // marked loaded, so it is not asked for again.
    if (!*g.loaded) {
      std::int16_t number = g.number;
      *g.list = toolkit::modStdUI::GetMotorClassList(cx.Toolkit(), number).value_or(TextList());
      *g.loaded = true;
    }
    // The first group whose list holds the class code has its option clicked before the class box
    // is set. When no list holds the code, the options, the class box and ClassGroup stay as they
    // were.
    if (toolkit::modStdUI::FindCodeInList(*g.list, r.ClassCode).IsEmpty()) continue;
    El(p, g.option)->Click();
    page::SetValue(p, u"cboClassCode", r.ClassCode);
    r.ClassGroup = g.name;
    break;
  }

  // 16 to 18: class use, client, GST.
  page::SetValue(p, u"cboClassUse", r.ClassUse);
  page::SetValue(p, u"txtClientCode", r.ClientCode);
  page::SetValue(p, u"txtLicenceClass", r.LicenceClass);
  page::SetValue(p, u"txtDOB", r.DOB);
  page::SetValue(p, u"txtOldPolicy", r.OldPolicy);
  // A user reset clears both GST answers and the number, and opens them for entry.
  if (s.UserResetInProgress) {
    for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"optGSTVehBizUseYes", u"optGSTVehBizUseNo"})
      page::SetChecked(p, id, false);
    page::SetValue(p, u"txtGSTRegNo", u"");
    for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"txtGSTRegNo"}) page::EnableField(p, id);
  } else {
    if (r.GSTRegistered == u"1") page::SetChecked(p, u"optGSTRegisteredYes", true);
    if (r.GSTRegistered == u"0") page::SetChecked(p, u"optGSTRegisteredNo", true);
    page::SetValue(p, u"txtGSTRegNo", r.GSTRegNo);
    // A GST status held together with a client code locks the answers and the number. Otherwise
    // the answers are opened, and the number box is opened unless the status is "0" or "False".
    if (!r.GSTRegistered.empty() && !r.ClientCode.empty()) {
      for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"txtGSTRegNo"}) page::DisableField(p, id);
    } else {
      page::EnableField(p, u"optGSTRegisteredYes");
      page::EnableField(p, u"optGSTRegisteredNo");
      if (r.GSTRegistered != u"False" && r.GSTRegistered != u"0") page::EnableField(p, u"txtGSTRegNo");
    }
    if (r.GSTVehBizUse == u"1") page::SetChecked(p, u"optGSTVehBizUseYes", true);
    if (r.GSTVehBizUse == u"0") page::SetChecked(p, u"optGSTVehBizUseNo", true);
  }
  // Holds a reference to the record's field, so each box shows the record's current value.
  struct Shown {
    const char16_t* label;
    const char16_t* box;
    const BStr& value;
  };
  // Each GST field and its label are shown, and the box made read-only, only when the record holds
  // a value. An empty value hides both and clears the box.
  for (const Shown& g : {Shown{u"lblGSTTaxInv", u"txtGSTTaxInv", r.GSTTaxInv}, Shown{u"lblGSTDbCr", u"txtGSTDbCr", r.GSTDbCr}}) {
    bool shown = !g.value.empty();
    page::SetVisibility(p, g.label, shown);
    page::SetVisibility(p, g.box, shown);
    page::SetValue(p, g.box, g.value);
    if (shown) El(p, g.box)->SetReadOnly(true);
  }
}

// Acts only in reissue mode. It empties the transaction type list and opens the old note's number
// box, keeping its tab index.
void PrepareCoverTabForReissue(CoverNoteComponent& cx, const dom::DocumentPtr& p) {
  if (cx.Entry().EntryMode != kModeReissue) return;
  El(p, u"cboTransactionType")->SetInnerHTML(u"");
  page::EnableFieldKeepTabIndex(p, u"txtCoverNoteNumber1");
}

// Finds the occupation list entry whose first field equals the record's occupation and sets the
// two flags from its third and fourth fields. No match leaves both false, and a match with fewer
// than four fields raises error 9. For example, fields {"A1", "x", "0", ""} give first false and
// second true.
void GetOccupationFactors(CoverNoteComponent& cx, bool& first, bool& second) {
  first = second = false;
  const CoverNoteEntryState& s = cx.Entry();
  // An empty field counts as true. Any other text goes through CBool.
  auto flag = [](const BStr& field) { return field.empty() ? true : vb::CBool(Variant(field)); };
  for (const BStr& record : s.OccupationList) {
    std::vector<BStr> fields = toolkit::modStdFunc::Split(record, toolkit::modStdFunc::FieldSeparator());
    if (fields.empty() || fields[0] != s.Record.InsOcc) continue;
    if (fields.size() < 4) RaiseError(9);
    first = flag(fields[2]);
    second = flag(fields[3]);
    return;
  }
}

bool IsNewNRIC(const BStr& text) { return toolkit::modStdUI::IsNewIcNumber(text); }

bool IsOldNRIC(const BStr& text) { return toolkit::modStdUI::IsOldIcNumber(text); }

}  // namespace pelmar::covernote::modCoverNote
