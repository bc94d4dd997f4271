// The save workflow's own checks: the pre-issue checks of every tab, the issue confirmation, the
// document and new-insured checks, the client-code rule and the road-tax-purposes read.
//
// Server operations used:
//   "dazorodazaded.Agent.CheckValidContractTypeAMLA"  transaction type U+FFFE class   0 and a result: required
//   "Cavrel.Renewal.Read"  number U+FFFB agent U+FFFB "0"                            the status only
//   "Cavrel.Policy.ReadEx"  number U+FFFB option U+FFFB agent U+FFFB "0"              the status only
//   "UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote"  the caller's input             0: the cover note
#include "client/uiutility/validation.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/pages/issue_boxes.h"
#include "pages/covernote/premium_calc.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using namespace issue;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

// Trimming first means text of only spaces counts as blank as well as an empty one.
bool Blank(const BStr& text) { return vb::Trim(text).empty(); }
// Stops at the first blank text it meets; an empty list answers false.
bool AnyBlank(std::initializer_list<const BStr*> texts) {
  for (const BStr* text : texts)
    if (Blank(*text)) return true;
  return false;
}
BStr Upper(const BStr& text) { return vb::UCase(text); }
// An index past the end reads as empty text. The named-driver columns may be shorter than the name
// list, so rows can be read by one index.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }

}  // namespace

// ---- pre-issue checks ----

bool COVMain::IsAMLAContractType() {
  const CoverNoteRecord& r = Component().Entry().Record;
  BStr result;
  // The server is given the transaction type and class joined by the field separator. The details
  // are required only when it answers 0 with a non-empty result; any other status reads as not
  // required.
  return ui_::CallClientProxy(u"dazorodazaded.Agent.CheckValidContractTypeAMLA",
                              r.TransactionType + FieldSeparator() + r.ClassCode, result) == 0 &&
         !result.empty();
}

// The checks run in a fixed order: the Cover fields, the Vehicle fields, the NCD fields, then
// payment and premium. The first one that fails tells the user and answers false, so one save
// shows at most one notice. Two prompts (email, second driver) stop only the first save that meets
// them.
bool COVMain::CheckBeforeIssue() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  dom::Window& w = PageWindow();
  // Shows the incomplete-data notice for the given code and answers false, so a check can end with
  // return incomplete(n).
  auto incomplete = [&](std::int32_t code) {
    premium_calc::ShowIncompleteData(w, code);
    return false;
  };
  // Shows an OK box with the given icon, then switches to the tab when one is given (null leaves
  // the tab shown). It answers false so a check can return it.
  auto tell = [&](const BStr& text, const BStr& title, std::uint32_t icon, const char16_t* tab) {
    Box(text, title, ui::MB_OK | icon);
    if (tab) sdk::TabFocus(w, tab);
    return false;
  };
  // An insured type other than "P" or "C" leaves both flags false.
  const bool person = r.InsuredType == u"P";
  const bool company = r.InsuredType == u"C";
  const bool trailerClass = ui_::IsTrailerClass(t, r.ClassCode);

  // The Cover tab.
  if (AnyBlank({&r.AgentCode, &r.Name, &r.Address, &r.Postal, &r.VehicleNumber})) return incomplete(0);
  // A blank document number is allowed only for transaction types O, S, B and N.
  if (Blank(r.DocumentNumber) && !OneOf(r.TransactionType, {u"O", u"S", u"B", u"N"})) return incomplete(0);
  // A person needs old NRIC, NRIC and date of birth. Every other insured type needs a business
  // registration, and for it only empty text counts as missing.
  if (person ? AnyBlank({&r.OldNRIC, &r.NRIC, &r.DOB}) : r.BusinessRegistration.empty()) return incomplete(0);
  // A trailer class whose vehicle and trailer numbers are both real needs both the effective and
  // the expiry date.
  if (trailerClass && !IsPlaceholderNumber(s, vb::Trim(r.VehicleNumber)) &&
      !IsPlaceholderNumber(s, vb::Trim(r.TrailerNumber)) && (r.EffectiveDate.empty() || r.ExpiryDate.empty()))
    return incomplete(0);
  if ((person && AnyBlank({&r.Gender, &r.MaritalStat, &r.VehGar})) || (company && Blank(r.VehGar)) ||
      (trailerClass && Blank(r.TrailerNumber)))
    return incomplete(0);
  // The compare is trimmed and ignores case, so " wxy 12" and "WXY 12" are the same. A placeholder
  // vehicle number is exempt.
  if (Upper(vb::Trim(r.TrailerNumber)) == Upper(vb::Trim(r.VehicleNumber)) && !IsPlaceholderNumber(s, r.VehicleNumber))
    return tell(u"Both the vehicle number and trailer number is the same.", kInvalidData, ui::MB_ICONEXCLAMATION,
                kTabCover);
  // The consent answer is needed only when the entry marks the act as applicable.
  if (r.PDPAConsent.empty() && s.PDPAApplicable)
    return tell(u"Personal Data Protection Act. Please select Yes/No.", kInvalidData, ui::MB_ICONEXCLAMATION,
                kTabCover);
  if (r.GSTRegistered.empty())
    return tell(u"GST Registered. Please select Yes/No.", kInvalidData, ui::MB_ICONEXCLAMATION, kTabCover);
  if (r.GSTVehBizUse.empty())
    return tell(u"Vehicle for Business use. Please select Yes/No.", kInvalidData, ui::MB_ICONEXCLAMATION, kTabCover);
  if (Blank(r.Nationality)) return incomplete(0);

  // The anti-money-laundering details apply only when the server requires them. A person then
  // needs an occupation, plus the nature of business and employer name the occupation calls for.
  // Every insured type needs at least one phone number.
  if (IsAMLAContractType()) {
    if (person) {
      if (Blank(r.InsOcc))
        return tell(u"Occupation is mandatory.\r\nClick OK to update this field.", kIncompleteData, 0, kTabCover);
      bool natureOfBusiness = false, employer = false;
      // Fills the two flags that decide whether the nature of business and the employer name must
      // be given.
      modCoverNote::GetOccupationFactors(cx, natureOfBusiness, employer);
      if (Blank(r.NatBiz) && natureOfBusiness)
        return tell(u"Nature of business is mandatory.\r\nClick OK to update this field.", kIncompleteData, 0,
                    kTabCover);
      if (Blank(r.EmpName) && employer)
        return tell(u"Employer name is mandatory.\r\nClick OK to update this field.", kIncompleteData, 0, kTabCover);
    }
    if (Blank(r.HouseTel) && Blank(r.BizTel) && Blank(r.MobileTel))
      return tell(u"Phone number is mandatory.\r\nClick OK to update any one of the phone number.", kIncompleteData, 0,
                  kTabCover);
  }
  // The email prompt shows once per entry: the flag is set before telling the user. The first save
  // with no email stops at this notice, and a second save passes on.
  if (Blank(r.Email) && !s.EmailPrompted) {
    s.EmailPrompted = true;
    return tell(u"Email not entered.\r\nPlease click here to update the email.", kIncompleteData, 0, kTabCover);
  }

  // The Vehicle tab.
  BStr capacityMessage;
  // A non-empty message means the capacity failed the check. Trailer classes ignore that message.
  cx.SharedValidation().CheckCapacity(vb::CCur(Variant(r.Capacity)), capacityMessage);
  if (!capacityMessage.empty() && !trailerClass)
    return tell(capacityMessage, kInvalidData, ui::MB_ICONEXCLAMATION, kTabVehicle);
  // With unit "D", the capacity must equal the number of named-driver entries and the first name
  // must be given. For example, capacity "3" with two names fails. No tab is named, so the tab
  // shown stays.
  if (r.VehicleUOMCode == u"D" &&
      (vb::CDbl(Variant(r.Capacity)) != static_cast<double>(r.NamedDriverNames.size()) || At(r.NamedDriverNames, 0).empty()))
    return tell(u"Vehicle Capacity do not match number of named person!\r\nPlease amend either one.", kInvalidData,
                ui::MB_ICONEXCLAMATION, nullptr);
  if (r.ClassGroup == u"COMMERCIAL" && r.Hazard.empty())
    return tell(u"Invalid Hazardous Goods indicator!", u"Hazardous Goods", ui::MB_ICONEXCLAMATION, kTabVehicle);

  // An open cover is a placeholder vehicle number, or a trailer class with a placeholder trailer
  // number.
  const bool openCover = IsPlaceholderNumber(s, r.VehicleNumber) ||
                         (trailerClass && IsPlaceholderNumber(s, vb::Trim(r.TrailerNumber)));
  const bool logBookOnly = r.ClassGroup == u"COMMERCIAL" && IsPlaceholderNumber(s, r.LogBookNumber) &&
                           !IsPlaceholderNumber(s, r.VehicleNumber);
  // These vehicle fields are always required. Seating capacity is skipped only for an open cover
  // of type T or E. The log book (and for trailer classes the trailer chassis) is skipped for an
  // open cover or a commercial entry whose only placeholder is the log book.
  std::vector<const BStr*> vehicle = {&r.VehicleMakeCode, &r.Model,    &r.Body,         &r.VehicleUOMCode,
                                      &r.Capacity,        &r.YearMade, &r.EngineNumber, &r.ChassisNumber};
  if (!openCover || !OneOf(r.TransactionType, {u"T", u"E"})) vehicle.push_back(&r.SeatingCapacity);
  if (!openCover && !logBookOnly) {
    vehicle.push_back(&r.LogBookNumber);
    if (trailerClass) vehicle.push_back(&r.TrChassisNo);
  }
  for (const BStr* value : vehicle)
    if (Blank(*value)) return incomplete(1);

  if (r.SecurityDevice.empty()) return incomplete(1);
  // A security device whose list flag is set also needs both maintenance dates.
  if (ui_::GetCodeFlag(r.SecurityDevice, s.SecurityDeviceList) &&
      (r.MaintenanceFrom.empty() || r.MaintenanceTo.empty()))
    return incomplete(1);
  if (r.NoOfClaims.empty()) return incomplete(1);

  // Only private named-driver covers are counted. A row counts when any of its six columns holds
  // text at that index, and a counted row must have a name. The loop is bounded by the name list,
  // so rows past it are never looked at.
  if (ui_::IsNamedDriverCover(t, r.MotorCoverCode) && r.ClassGroup == u"PRIVATE") {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < r.NamedDriverNames.size(); ++i) {
      bool filled = false;
      for (const TextList* column : {&r.NamedDriverICNos, &r.NamedDriverNames, &r.NamedDriverDOBs,
                                     &r.NamedDriverLicenceDates, &r.NamedDriverGenders, &r.NamedDriverOccupations})
        filled = filled || !At(*column, i).empty();
      if (!filled) continue;
      if (r.NamedDriverNames[i].empty()) return incomplete(1);
      ++counted;
    }
    if (counted == 0)
      return tell(u"No named driver added!\r\nPlease add at least 1 named driver.", kInvalidData,
                  ui::MB_ICONEXCLAMATION, kTabVehicle);
    // With exactly one driver, the user is asked once per entry to add a second. A company whose
    // one driver is the company driver name is not asked. Yes opens the Vehicle tab and stops; No
    // goes on with the checks.
    if (counted == 1 && !s.SecondDriverPrompted && (!company || At(r.NamedDriverNames, 0) != s.CompanyDriverName)) {
      s.SecondDriverPrompted = true;
      int answer = Box(u"Please add the details of 2nd Named Driver.\r\nOtherwise ADDITIONAL EXCESS of RM400 will be "
                       u"applied to the Unnamed Named Driver.\r\n\r\nDo you want to add another named driver?",
                       kIncompleteData, ui::MB_YESNO);
      if (answer == ui::IDYES) {
        sdk::TabFocus(w, kTabVehicle);
        return false;
      }
    }
  }

  // The NCD tab.
  if (r.ExInsurerYes &&
      (r.ExInsurer.empty() || r.ExInsurerCode.empty() || r.ExNCD.empty() || r.ExNCDText.empty() || r.ExVehNo.empty() ||
       r.ExEffDate.empty() || r.ExExpDate.empty()))
    return incomplete(5);

  // Payment and premium.
  auto premiumTab = [&] {
    // The code depends on whether the new premium date is still ahead of now: 2 when it is, 3 when
    // it is not.
    bool beforeRated = vb::CDate(Variant(s.NewPremiumDate)) > vb::CDate(Variant(ui_::GetCurrentDateTime()));
    return incomplete(beforeRated ? 2 : 3);
  };
  // When payment info is switched on, a pay mode is required. Type O is sent to code 4; the others
  // go to the premium-tab notice.
  if (vb::Val(s.CNPaymentInfo) == 1 && r.Paymode.empty())
    return r.TransactionType == u"O" ? incomplete(4) : premiumTab();
  // Only type O or an entry with a region can pass. It still needs a calculated premium. A non-O
  // entry with no region always gets the premium-tab notice below.
  if (r.TransactionType == u"O" || !r.Region.empty()) {
    if (s.IsPremiumCalculated) return true;
    // The premium tab in use: focusing a hidden one would make it the premium tab.
    return tell(u"Please double check the premium data before proceed with issuance.", kIncompleteData,
                ui::MB_ICONINFORMATION, s.PremiumTab.empty() ? kTabPremium : s.PremiumTab.c_str());
  }
  return premiumTab();
}

// ---- issue confirmation and document checks ----

bool COVMain::ConfirmIssue(const BStr& replacedNumber, const BStr& number, const BStr& documentNumber,
                           const BStr& name, const BStr& totalPremium, const BStr& motorCoverCode,
                           std::int32_t issueType) {
  CoverNoteComponent& cx = Component();
  const BStr& type = cx.Entry().Record.TransactionType;
  // An empty parameter never marks a cover as third party.
  BStr thirdPartyCover = ui_::GetSysParameterValue(cx.Toolkit(), 1001);
  bool thirdParty = !thirdPartyCover.empty() && motorCoverCode == thirdPartyCover;
  std::vector<BStr> lines;
  // Issue types other than 0 and 1 get a line without the number. For example, issue type 2 from a
  // computerised office reads "New cover note will be generated."
  if (issueType != 0 && issueType != 1)
    lines.push_back(thirdParty ? u"New third party cover note with maximum loading imposed will be generated."
                               : u"New cover note will be generated.");
  else if (thirdParty && !OneOf(type, {u"T", u"D", u"E"}))
    lines.push_back(u"Third party cover note [" + number + u"] with maximum loading has been imposed will be generated.");
  else
    lines.push_back(u"Cover Note [" + number + u"] will be generated.");
  if (!replacedNumber.empty()) lines.push_back(u"Cover Note [" + replacedNumber + u"] will be cancelled.");
  // Type O saves rather than issues, which changes the last line and the box title.
  const bool save = type == u"O";
  lines.push_back(BStr(save ? u"Proceed to save Cover Note for [" : u"Proceed to issue Cover Note for [") +
                  documentNumber + u"; " + name + u"; " + totalPremium + u"] ?");
  // The lines are joined by CRLF. Only OK confirms; Cancel or closing the box answers false.
  return Box(JoinText(lines, u"\r\n"), save ? u"Save Cover Note" : kPrintCoverNote,
             ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK;
}

bool COVMain::CheckDocumentPolicy(const BStr& documentNumber, const BStr& transactionType) {
  CoverNoteEntryState& s = Component().Entry();
  const BStr agent = s.UserAgentCode;
  BStr result;
  std::int32_t status = 0;
  bool accepted = false;
  // A renewal is read with the renewal read and accepted on status 0, 2 or 4. Types T, E, D and P
  // use the policy read and accept 0, or 5 for an existing cover note. Every other type needs no
  // document.
  if (transactionType == u"R") {
    status = ui_::CallClientProxy(u"Cavrel.Renewal.Read",
                                  JoinText(std::vector<BStr>{documentNumber, agent, u"0"}, ParamSeparator()), result);
    accepted = status == 0 || status == 2 || status == 4;
  } else if (OneOf(transactionType, {u"T", u"E", u"D", u"P"})) {
    status = ui_::CallClientProxy(
        u"Cavrel.Policy.ReadEx",
        JoinText(std::vector<BStr>{documentNumber, s.PolicyReadOption, agent, u"0"}, ParamSeparator()), result);
    accepted = status == 0 || (status == 5 && s.IsExistingCoverNote);
  } else {
    return true;
  }
  if (accepted) return true;
  // Status 98 or 99 shows the unknown error. Any other refused status says the policy is invalid.
  Exclaim(status == 98 || status == 99 ? BStr(kUnknownError) : BStr(u"Invalid policy!"), kInvalidData);
  return false;
}

bool COVMain::CheckNewInsured() {
  const CoverNoteEntryState& s = Component().Entry();
  const CoverNoteRecord& r = s.Record;
  const CoverNoteRecord& read = s.AsRead;
  // Only transfers (T and F) that carry a document number must show a new insured.
  if (!OneOf(r.TransactionType, {u"T", u"F"}) || r.DocumentNumber.empty()) return true;
  const char16_t* refusal = nullptr;
  // The name must change first. After that a person must change the NRIC or the old IC (changing
  // either one is enough), and a company its business registration.
  if (r.Name == read.Name)
    refusal = u"Please update the new insured name before proceed to issue this cover note!";
  else if (r.InsuredType == u"P" && r.NRIC == read.NRIC && r.OldNRIC == read.OldNRIC)
    refusal = u"Please update the NRIC and Old IC of the new insured before proceed to issue this cover note!";
  else if (r.InsuredType == u"C" && r.BusinessRegistration == read.BusinessRegistration)
    refusal = u"Please update the business registration number of the new insured before proceed to issue this cover "
              u"note!";
  if (!refusal) return true;
  Box(refusal, kApplicationTitle, ui::MB_OK);
  return false;
}

void COVMain::KeepOrClearClientCode() {
  CoverNoteEntryState& s = Component().Entry();
  const CoverNoteClient& read = s.ReadClient;
  CoverNoteClient& client = s.Client;
  auto noDashes = [](const BStr& text) { return vb::Replace(text, u"-", u""); };
  // The name must match the client that was read. A person then matches on NRIC ignoring dashes,
  // so "800101-14-5555" equals "800101145555", or on the old NRIC. A company matches on
  // registration. Other insured types match on name alone.
  bool same = read.Name == client.Name;
  if (same && s.Record.InsuredType == u"P")
    same = noDashes(read.NRIC) == noDashes(client.NRIC) || read.OldNRIC == client.OldNRIC;
  else if (same && s.Record.InsuredType == u"C")
    same = read.BusinessRegistration == client.BusinessRegistration;
  if (same) return;
  // The code is cleared in the client, the record and, when the Cover tab is shown, its text box,
  // so none of them keeps the old client.
  client.ClientCode.clear();
  s.Record.ClientCode.clear();
  if (s.CurrentPage == kTabCover)
    if (auto cover = TabPage()) page::SetValue(cover, u"txtClientCode", u"");
}

BStr COVMain::ReadRoadTaxPurposesCoverNote(const BStr& input) {
  BStr result;
  std::int32_t status = ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote", input, result);
  // Status 1 says the record was not found and any other failure shows the unknown error. Either
  // way the caller gets empty text.
  if (status == 0) return result;
  Exclaim(status == 1 ? BStr(u"Record Not Found.") : BStr(kUnknownError), u"Get Cover Note");
  return BStr();
}

BStr COVMain::GetReplacedCoverNoteNumber() {
  auto& e = Component().Entry();
  // A new cover note replaces nothing, so an empty number drops the cancellation line from the
  // confirmation.
  return e.IsExistingCoverNote ? e.Record.CoverNoteNumber : BStr();
}

}  // namespace pelmar::covernote
