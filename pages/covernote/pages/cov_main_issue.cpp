// The save workflow of the cover-note screen up to the write: the entry and field checks, the
// duplicate, premium and reissue checks, the issue mode and numbering, the client write, the online
// payment and the issue confirmation.
//
// Server operations used:
//   "UlvoGIUWR.CoverNote.CheckSequence"  number                       1: the skipped numbers by U+FFFF
//   "UlvoGIUWR.CoverNote.CancelWithReason"  user U+FFFB number U+FFFB agent U+FFFB reason U+FFFB "V"
//   "UlvoGlobal.Client.Write"  client code U+FFFB user U+FFFB the 26-field client record
//   (and, through the toolkit, "UlvoGIUWR.CoverNote.CheckDuplicateEx" and "…CheckOpenCoverDuplicate")
#include <array>
#include <optional>

#include "client/uiutility/validation.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/pages/issue_boxes.h"
#include "pages/covernote/premium_calc.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using namespace issue;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

// Catalogue message numbers shown through CatalogueMessage by the voiding, numbering and
// cancellation steps.
constexpr std::int32_t kVoidedMessage = 1010007, kNoPermissionMessage = 2010006, kUnknownErrorMessage = 1319999,
                       kNoNextNumberMessage = 2010022, kCancelledMessage = 1210014;
constexpr char16_t kVoidTitle[] = u"Void Cover Note";
// Window features of the online payment dialog.
constexpr char16_t kPaymentFeatures[] =
    u"status=no; dialogwidth=420px; dialogheight=280px; help: no; resizable: no; scrollable: no; center: yes';";

// The registry values that choose the issue mode, in the order they are read: IssueType, IssueMode.
struct IssueModeValue {
  const char16_t* name;
  std::int32_t type;
  std::int32_t mode;
};
// Read in this order, each value that reads 1 overwrites the last. If Auto and ECNote both read 1,
// the run gets type 2 and mode 4.
constexpr std::array<IssueModeValue, 5> kIssueModeValues = {{{u"Cover Note Issue Manual", 0, 0},
                                                            {u"Cover Note Issue Auto", 1, 1},
                                                            {u"Cover Note Issue Computerised", 2, 2},
                                                            {u"Cover Note Issue DigiSign", 2, 3},
                                                            {u"Cover Note Issue ECNote", 2, 4}}};

// A dialog's first answer item read as a boolean, as the dialogs answer "true" or "false".
bool IsTrue(const BStr& text) { return vb::CBool(Variant(text)); }

// An amount text as a number ("" reads as 0).
double Amount(const BStr& text) { return vb::Trim(text).empty() ? 0.0 : vb::CDbl(Variant(text)); }

// A dialog's answer as text ("" when it was closed).
BStr AnswerText(const Variant& answer) { return answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToDisplayText(); }

// Item n of a ";"-answer; a missing item raises 9 as indexing the split answer did.
BStr Item(const std::vector<BStr>& items, std::size_t n) {
  // Raises error 9, the error an out-of-range index into the split answer raises.
  if (n >= items.size()) RaiseError(9);
  return items[n];
}

// Selects and focuses an element of the Cover page unless it is read-only; true when it did.
bool FocusUnlessReadOnly(const dom::DocumentPtr& cover, BStrView id) {
  auto element = page::El(cover, id);
  // A read-only field is left alone so the caller can try the next field.
  if (element->ReadOnly()) return false;
  element->Select();
  element->Focus();
  return true;
}

}  // namespace

// ---- the workflow ----

void COVMain::SaveCoverNote() {
  // The flag is lowered first so nothing from a previous run reads as saved. The shown tab is
  // saved into the entry before any check, because every check reads the entry and not the page.
  // Each stretch that answers false ends the run, having told the user itself.
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  IsCoverNoteSaved = false;
  if (!modCoverNote::SavePageState(cx, s.CurrentPage, TabPage())) return;
  if (!CheckBeforeIssue()) return;
  if (!CheckEntryFields()) return;
  if (!CheckDuplicatesAndPremium()) return;
  IssueRun run;
  if (!SettleCoverNoteNumber(run)) return;
  if (!ConfirmAndBuildRecord(run)) return;
  WriteCoverNote(run);
}

BStr COVMain::EntryPremiumTab() const {
  const CoverNoteEntryState& s = Component().Entry();
  if (s.Record.TransactionType == u"O") return kTabOtherPremium;
  return s.IsRatedPremiumTab ? kTabRatedPremium : kTabPremium;
}

void COVMain::ShowFieldOnTab(const BStr& tabId, const BStr& elementId) {
  // The element lives in the tab's own page, so it can be focused only when that tab is shown.
  // Otherwise the tab is only switched to.
  if (Component().Entry().CurrentPage == tabId) {
    auto element = page::El(TabPage(), elementId);
    element->Select();
    element->Focus();
  } else {
    sdk::TabFocus(PageWindow(), tabId);
  }
}

// ---- entry and field checks ----

bool COVMain::CheckEntryFields() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  dom::Window& w = PageWindow();
  const bool trailerClass = ui_::IsTrailerClass(t, r.ClassCode);

  // Address: every line's length, then the first line, then a skipped line.
  if (std::optional<BStr> addressFault = toolkit::EntryAddressFault(r.Address)) {
    Exclaim(*addressFault, kInvalidData);
    sdk::TabFocus(w, kTabCover);
    return false;
  }

  // A true answer means the NRIC is invalid.
  if (ui_::CheckInvalidNRIC(t, r.NRIC)) {
    ShowFieldOnTab(kTabCover, u"txtNRIC");
    return false;
  }

  // New and renewal types (B, N, R) must have sent the ISM NCD enquiry first, when enquiry is
  // enabled. Trailer classes and placeholder vehicle numbers are exempt.
  if (OneOf(r.TransactionType, {u"B", u"N", u"R"}) && modCoverNote::IsISMEnquiryEnabled(cx) && !trailerClass &&
      !IsPlaceholderNumber(s, r.VehicleNumber) && !s.NCDRequestSent) {
    Exclaim(u"All New/Renewal Transaction must send ISM enquiry for NCD before proceed with issuance. Click on ISM "
            u"Enquiry button to proceed.",
            kPrintCoverNote);
    sdk::TabFocus(w, kTabNCD);
    return false;
  }

  struct Contact {
    const BStr& value;
    const TextList* prefixes;  // null: an e-mail address
    const char16_t* element;
  };
  // A null prefix list marks the e-mail address, checked as an e-mail rather than as a phone.
  const Contact contacts[] = {{r.HouseTel, &s.PhonePrefixList, u"txtHouseTel"},
                              {r.BizTel, &s.PhonePrefixList, u"txtBizTel"},
                              {r.MobileTel, &s.MobilePrefixList, u"txtMobileTel"},
                              {r.Email, nullptr, u"txtEmail"}};
  for (const Contact& c : contacts) {
    // Blank contacts are not checked; the first invalid one stops the run on its field.
    if (vb::Trim(c.value).empty()) continue;
    bool invalid = c.prefixes ? ui_::CheckInvalidPhone(t, c.value, *c.prefixes) : ui_::CheckInvalidEmail(t, c.value);
    if (invalid) {
      ShowFieldOnTab(kTabCover, c.element);
      return false;
    }
  }

  BStr driverCount = ui_::CheckNamedDriverCount(t, r.NamedDriverNames, r.ExtCodes, r.ExtPremiums);
  // An "M" answer on an extension carrying the parameter's extended cover is ignored, and so is
  // every trade-plate class.
  if ((driverCount == u"M" && r.TransactionType == u"E" && Holds(r.ExtCodes, ui_::GetSysParameterValue(t, 1008))) ||
      ui_::IsTradePlateClass(t, r.ClassCode))
    driverCount.clear();
  if (!driverCount.empty()) {
    // On the Premium tab the user is only sent to the Vehicle tab, with no message. On the Vehicle
    // tab the message shows and no switch is needed.
    if (s.CurrentPage != kTabPremium)
      Exclaim(driverCount == u"L" ? u"Please include the specified named driver at the Vehicle tab or remove the "
                                    u"associated extended coverage at Premium tab!"
                                  : u"Please remove the specified named driver at the Vehicle tab or add the "
                                    u"associated extended coverage at Premium tab!",
              kIncompleteData);
    if (s.CurrentPage != kTabVehicle) sdk::TabFocus(w, kTabVehicle);
    return false;
  }

  if (!CheckNewInsured()) return false;

  // A non-trailer class may not mix a placeholder number with a real number in the other field.
  if (!trailerClass && ((IsPlaceholderNumber(s, r.VehicleNumber) && !vb::Trim(r.TrailerNumber).empty()) ||
                        (IsPlaceholderNumber(s, r.TrailerNumber) && !vb::Trim(r.VehicleNumber).empty()))) {
    Exclaim(u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!", kInvalidData);
    sdk::TabFocus(w, kTabCover);
    return false;
  }

  const bool onCover = s.CurrentPage == kTabCover;
  // The command is left for the Cover tab to act on when it is built, so it focuses the date of
  // issue after the switch.
  auto toDateOfIssue = [&] {
    s.CoverTabCommand = BStr(kTabCover) + u";FocusDateOfIssue";
    sdk::TabFocus(w, kTabCover);
  };
  uiutility::IValidation& validation = cx.SharedValidation();

  // Agent types D and R skip the issue-date check. A failure here is judged by the message, not by
  // the valid flag.
  if (s.UserAgentType != u"D" && s.UserAgentType != u"R") {
    uiutility::CoverTypeEnum coverType = uiutility::atCoverNormal;
    BStr message;
    uiutility::VariantBool valid = uiutility::kVariantFalse;
    validation.CheckIssueDate(vb::CDate(Variant(r.DateOfIssue)), coverType, message, valid);
    if (!message.empty()) {
      Exclaim(message, kInvalidData);
      if (onCover) {
        auto element = page::El(TabPage(), u"txtDateOfIssue");
        element->Select();
        element->Focus();
      } else {
        toDateOfIssue();
      }
      return false;
    }
  }

  const bool openCover =
      IsPlaceholderNumber(s, r.VehicleNumber) || (trailerClass && IsPlaceholderNumber(s, r.TrailerNumber));
  // Types F and D and open covers skip this check. Here a failure is judged by the valid flag. The
  // date of issue is focused, or the effective date when that one is read-only.
  if (!OneOf(r.TransactionType, {u"F", u"D"}) && !openCover) {
    BStr message;
    uiutility::VariantBool valid = uiutility::kVariantFalse;
    validation.CheckCoverDate(vb::CDate(Variant(r.DateOfIssue)), vb::CDate(Variant(r.EffectiveDate)), message, valid);
    if (valid == uiutility::kVariantFalse) {
      Exclaim(message, kInvalidData);
      if (!onCover) {
        toDateOfIssue();
      } else {
        dom::DocumentPtr cover = TabPage();
        if (!FocusUnlessReadOnly(cover, u"txtDateOfIssue")) FocusUnlessReadOnly(cover, u"txtEffectiveDate");
      }
      return false;
    }
  }

  const bool datesGiven = !r.EffectiveDate.empty() && !r.ExpiryDate.empty();
  // The insured period is checked only with both dates given and no open cover.
  if (!openCover && datesGiven) {
    BStr message;
    validation.CheckInsuredPeriod(vb::CDate(Variant(r.EffectiveDate)), vb::CDate(Variant(r.ExpiryDate)), message);
    if (!message.empty()) {
      Exclaim(message, kInvalidData);
      if (!onCover) {
        sdk::TabFocus(w, kTabCover);
      } else {
        dom::DocumentPtr cover = TabPage();
        if (!FocusUnlessReadOnly(cover, u"txtEffectiveDate")) FocusUnlessReadOnly(cover, u"txtExpiryDate");
      }
      return false;
    }
  }

  // A period shorter than a year may be meant as an extension. Without both dates (a check above
  // did not apply) there is no period to judge.
  const bool onPlaceholder =
      IsPlaceholderNumber(s, r.VehicleNumber, false) || IsPlaceholderNumber(s, r.TrailerNumber, false);
  // Only new and renewal types (N, R) are asked. For example, a period from 1 January to 30 June
  // ends before the one-year expiry, so the user is asked about an extension.
  if (OneOf(r.TransactionType, {u"N", u"R"}) && !onPlaceholder && datesGiven &&
      vb::CDate(Variant(r.ExpiryDate)) < toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate))) {
    int answer = Box(u"Premium chargeable is calculated with Short Period.\r\nDo you want to do extension?\r\n\r\nIf YES, "
                     u"click YES to clear all data from the screens and issue the cover note with transaction type "
                     u"Extension.\r\nIf NO, click NO to continue to issue the cover note with your selected "
                     u"transaction type.",
                     kCoverNoteTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
    if (answer == ui::IDYES) {
      // Writing the reset into the command element queues it until this save has ended. This run
      // stops and the reset then empties the entry.
      GetDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(u"cmdReset");
      return false;
    }
  }

  // A trailer or trade plate carries no seats: its seating capacity is not looked at.
  if (!trailerClass && !ui_::IsTradePlateClass(t, r.ClassCode)) {
    BStr message;
    // The seating capacity is read as an integer for the range check.
    validation.CheckSeatCapacity(vb::CInt(Variant(r.SeatingCapacity)), message);
    if (!message.empty()) {
      Exclaim(message, kInvalidData);
      ShowFieldOnTab(kTabVehicle, u"txtSeatingCapacity");
      return false;
    }
  }
  return true;
}

// ---- duplicate, premium and reissue checks ----

bool COVMain::CheckSumsInsured() {
  // The sums-insured check of the premium calculation, run on this page and the tab shown.
  return premium_calc::CheckSumsInsured(Component(), premium_calc::CalcPages{PageWindow(), TabPage()});
}

bool COVMain::CheckDuplicatesAndPremium() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  dom::Window& w = PageWindow();
  auto parameter = [&t](std::int32_t code) { return ui_::GetSysParameterValue(t, code); };

  // Type O carries no calculated premium here, so its sums insured are not checked.
  if (r.TransactionType != u"O" && !CheckSumsInsured()) return false;

  // A renewal changed after its document was loaded may be undone by the confirmation. The
  // pre-issue checks then run again on the values that are left.
  if (r.TransactionType == u"R" && s.EntryMode != kModeRead && s.DocumentLoaded) {
    bool stop = false;
    ConfirmRenewalChanges(stop);
    if (stop || !CheckBeforeIssue()) return false;
  }

  // A new entry read from the handed-over document: the tab pages must not be saved into it.
  auto restartWith = [&](BStr& handOver, const BStr& number) {
    // The flag is raised before the reset and lowered only after the switch to the Cover tab, so
    // the page being left is not saved into the new entry.
    s.CoverPageBuilding = true;
    modCoverNote::ResetEntryState(cx, w, nullptr);
    handOver = number;
    sdk::TabFocus(w, kTabCover);
    s.CoverPageBuilding = false;
  };
  const bool onPlaceholder =
      IsPlaceholderNumber(s, r.VehicleNumber, false) || IsPlaceholderNumber(s, r.TrailerNumber, false);
  // Types outside B, N and R, and placeholder numbers, skip the vehicle-number check. Only type N
  // with a placeholder, outside reissue, checks an open cover for the same chassis or engine
  // number.
  if (!OneOf(r.TransactionType, {u"B", u"N", u"R"}) || onPlaceholder) {
    if (r.TransactionType == u"N" && s.EntryMode != kModeReissue && onPlaceholder) {
      BStr engine = r.EngineNumber, chassis = r.ChassisNumber, trailerChassis = r.TrChassisNo, classCode = r.ClassCode;
      std::int32_t status = ui_::CheckOpenCoverDuplicate(engine, chassis, trailerChassis, classCode);
      if (status == 1) {
        Exclaim(u"New registration car (Open Cover) cover note with the same chassis number or engine number has "
                u"been issued!",
                kCoverNoteTitle);
        return false;
      }
      if (status != 0) {
        Exclaim(kUnknownError, kCoverNoteTitle);
        return false;
      }
    }
  } else {
    // A trailer class is checked by its trailer number.
    BStr number = ui_::IsTrailerClass(t, r.ClassCode) ? r.TrailerNumber : r.VehicleNumber;
    BStr effective = r.EffectiveDate, nric = r.NRIC, oldNric = r.OldNRIC, registration = r.BusinessRegistration;
    std::int32_t status = ui_::CheckDuplicateEx(number, effective, nric, oldNric, registration);
    const BStr issued = u"Cover note with the same vehicle number and overlapped POI has been issued!";
    // Status 0 passes. Status 1 offers an extension and status 3 a road-tax transfer, and both
    // stop the run whatever the answer. Status 2 stops an issue, and a reissue whose document is a
    // V-series number, but lets other modes pass. Any other status shows the unknown error.
    switch (status) {
      case 0:
        break;
      case 1:
        if (Box(u"Policy with the vehicle number and overlapped POI is in force.\r\nProceed with extension of the "
                u"policy?",
                kCoverNoteTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES)
          restartWith(s.ExtensionDocumentNumber, number);
        return false;
      case 2:
        if (s.EntryMode == kModeIssue) {
          Exclaim(issued, kCoverNoteTitle);
          return false;
        }
        if (s.EntryMode == kModeReissue && !r.DocumentNumber.empty() && ui_::IsVSeriesNumber(r.DocumentNumber)) {
          Exclaim(issued + u"\r\nThe previous cover note has been converted to policy.\r\nNo amendment is allowed",
                  kCoverNoteTitle);
          return false;
        }
        break;
      case 3:
        if (Box(u"Road Tax Purposes cover note has been issued for this vehicle number.\r\nProceed with issuance of "
                u"the Transfer Of Road Tax Purposes cover note?",
                kCoverNoteTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES) {
          // When the read fails, the restart is handed empty text.
          BStr roadTaxNote = ReadRoadTaxPurposesCoverNote(number);
          restartWith(s.RoadTaxTransferDocumentNumber, roadTaxNote);
        }
        return false;
      default:
        Exclaim(kUnknownError, kCoverNoteTitle);
        return false;
    }
  }

  // These types must name an existing policy or renewal. The read option defaults to "1" when the
  // entry set none.
  if (OneOf(r.TransactionType, {u"T", u"R", u"E", u"D", u"P", u"M", u"I"})) {
    if (s.PolicyReadOption.empty()) s.PolicyReadOption = u"1";
    if (!CheckDocumentPolicy(r.DocumentNumber, r.TransactionType)) {
      ShowFieldOnTab(kTabCover, u"txtDocumentNumber");
      return false;
    }
  }

  // Only the extended covers named by these three parameters have their sums insured checked. A
  // missing sum reads as 0, and each sum is rounded before the check.
  const BStr positiveCovers[] = {parameter(1003), parameter(1074), parameter(1005)};
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    const BStr& code = r.ExtCodes[i];
    if (code.empty() || (code != positiveCovers[0] && code != positiveCovers[1] && code != positiveCovers[2])) continue;
    double sumInsured = i < r.ExtSumInsureds.size() ? Amount(r.ExtSumInsureds[i]) : 0.0;
    BStr message = ui_::CheckExtSumInsured(t, vb::CCur(Variant(vb::Round(sumInsured))));
    if (!message.empty()) {
      Exclaim(message, kInvalidData);
      sdk::TabFocus(w, EntryPremiumTab());
      return false;
    }
  }

  // Beside the flags, the values about to be issued are held to the rating input of the premium
  // held: another input, or no calculation applied, calculates as a raised flag does.
  // The issue goes on only with a premium calculated for the values about to be written: a
  // recalculation that priced nothing stops it after its own message (a rated call lost or
  // answering a code without a message of its own shows the unknown error).
  if (r.TransactionType != u"O" && !s.IsOtherPremiumPending) {
    // The premium tab in use decides which calculation runs. The calculation runs only when one of
    // its flags is raised or its rating input changed. Otherwise the outcome stays empty, which
    // means nothing needed calculating.
    const bool rated = s.IsRatedPremiumTab;
    std::optional<premium_calc::Calculated> outcome;
    if (rated) {
      if (s.RatedPremiumRecalcNeeded || s.RatedExtCoverChanged || premium_calc::RatingInputChanged(cx, true)) {
        Inform(kRecalculated, kPrintCoverNote);
        outcome = CalculateRatedPremium();
      }
    } else if (s.PremiumFactorsChanged || s.ExtCoverFactorsChanged || premium_calc::RatingInputChanged(cx, false)) {
      Inform(kRecalculated, kPrintCoverNote);
      outcome = CalculateTariffPremium();
    }
    // The capacity decline message is shown whether or not a calculation ran. A decline code above
    // 2 stops the run on the capacity field.
    modCoverNote::ShowCapacityDeclineMessage(cx, w);
    if (s.PremiumDeclineCode > 2) {
      ShowFieldOnTab(kTabVehicle, u"txtCapacity");
      return false;
    }
    if (!PremiumPricedForIssue(outcome, rated)) return false;
  }

  auto extendedCoverRule = [&](const char16_t* message) {
    Exclaim(message, u"Extended Cover");
    if (s.CurrentPage != kTabPremium) sdk::TabFocus(w, kTabPremium);
    return false;
  };
  // Each of these rules is keyed by the extended cover that system parameter names. The first one
  // broken stops the run on the Premium tab.
  if (Holds(r.ExtCodes, parameter(1069)) && Amount(r.NCDAmount) <= 0)
    return extendedCoverRule(u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.\r\nPlease enter NCD % "
                             u"or remove the extended coverage at Premium tab!");
  if (Holds(r.ExtCodes, parameter(1074)) && !Holds(r.ExtCodes, parameter(1071)))
    return extendedCoverRule(u"M/Crane-Inc/Accd Damage To Boom extended coverage is only allowed if \r\npolicy is "
                             u"extended to Overturning coverage!");
  if ((Holds(r.ExtCodes, parameter(1078)) || Holds(r.ExtCodes, parameter(1079))) &&
      ui_::IsPrimeMoverClass(t, r.ClassCode) && !vb::Trim(r.TrailerNumber).empty())
    return extendedCoverRule(u"SRCC & Inc Special Perils are not allowed for this class if \r\nthere is trailer "
                             u"attached with prime mover!");

  // A reissue needs an issued cover note: a number that equals the next number to issue has not
  // been issued yet. The maintenance dialog gets "R;" and the details. A closed dialog, or a first
  // item that is not true, stops the run. Item 1 is kept as the reissue reason.
  if (s.EntryMode == kModeReissue) {
    if (r.CoverNoteNumber.empty()) {
      Exclaim(u"Please get a cover note first.", kPrintCoverNote);
      return false;
    }
    if (r.CoverNoteNumber == s.NextCoverNoteNumber) {
      Exclaim(u"Unable to reissue cover note. Cover note to be reissued is not issued!", kPrintCoverNote);
      return false;
    }
    std::vector<BStr> details = {r.CoverNoteNumber, r.Name,          r.ReadItem66,
                                 r.DateOfIssue,     r.VehicleNumber, r.EffectiveDate};
    BStr answer = AnswerText(w.ShowModalDialog(kMaintenanceDialog, Variant(u"R;" + JoinText(details, ParamSeparator())),
                                               kMaintenanceFeatures));
    if (answer.empty()) return false;
    std::vector<BStr> items = Split(answer, u";");
    if (!IsTrue(items[0])) return false;
    r.ReadItem115 = u"R";  // the replacement: a reissue
    r.ReadItem116 = Item(items, 1);
  }
  return true;
}

bool COVMain::PremiumPricedForIssue(std::optional<premium_calc::Calculated> outcome, bool rated) {
  using premium_calc::Calculated;
  const CoverNoteRecord& r = Component().Entry().Record;
  auto declined = [] {
    Box(u"Generation of cover note is declined!", u"Decline Generation", ui::MB_OK | ui::MB_ICONSTOP);
  };
  // An unreported outcome has shown nothing. A rated one shows the unknown error, a tariff one the
  // decline box.
  if (outcome == Calculated::Unreported) {
    if (rated)
      Exclaim(kUnknownError, kPrintCoverNote);
    else
      declined();
    return false;
  }
  // A refused calculation has already shown its own message, so it stops silently.
  if (outcome == Calculated::Refused) return false;
  // No recalculation: the premium held may still be a tariff's decline of the note.
  if (!outcome && !rated && premium_calc::IsDeclinedLoading(r.LoadAmount)) {
    declined();
    return false;
  }
  return true;
}

// ---- issue mode and numbering ----

void COVMain::ReadIssueMode(IssueRun& run) {
  // Both values are reset first, so an installation where no value reads 1 gets the manual mode.
  run.IssueType = run.IssueMode = 0;
  for (const IssueModeValue& v : kIssueModeValues) {
    BStr value;
    try {
      // A missing value raises a COM error, and it is skipped like a value that is not 1.
      value = ui_::ReadRegistryValue(BStr(ui_::kUiKey), v.name);
    } catch (const ComError&) {
      continue;  // a value the installation does not hold chooses nothing
    }
    if (vb::CLng(Variant(value)) == 1) {
      run.IssueType = v.type;
      run.IssueMode = v.mode;
    }
  }
}

bool COVMain::SettleCoverNoteNumber(IssueRun& run) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::Window& w = PageWindow();

  // The number starts as the one the entry holds; an agent of type "A" may replace it below.
  run.Number = EntryCoverNoteNumber(s);
  ReadIssueMode(run);

  if (!run.Number.empty()) {
    BStr skipped;
    // Status 1 lists the numbers skipped before this one, split by the record separator. Each is
    // offered for voiding in the maintenance dialog. Closing the dialog skips that number, and a
    // first item that is not true stops at once. Either way the run stops once the list has been
    // handled.
    if (ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.CheckSequence", run.Number, skipped) == 1) {
      for (const BStr& number : Split(skipped, RecordSeparator())) {
        BStr answer =
            AnswerText(w.ShowModalDialog(kMaintenanceDialog, Variant(u"V;" + number), kMaintenanceFeatures));
        if (answer.empty()) continue;
        std::vector<BStr> items = Split(answer, u";");
        if (!IsTrue(items[0])) return false;
        BStr result;
        // The void is sent as user, number, agent, the reason from the dialog, and "V". Status 0
        // reports the number voided, status 1 no permission, and any other status the unknown
        // error.
        std::int32_t status = ui_::CallClientProxy(
            u"UlvoGIUWR.CoverNote.CancelWithReason",
            JoinText(std::vector<BStr>{s.UserId, number, s.UserAgentCode, Item(items, 1), u"V"}, ParamSeparator()),
            result);
        if (status == 0)
          CatalogueMessage(kVoidedMessage, kVoidTitle, u"Cover Note No. of [ " + number + u" ]");
        else if (status == 1)
          CatalogueMessage(kNoPermissionMessage, kVoidTitle, u"void this Cover Note No. of [ " + number + u" ]");
        else
          CatalogueMessage(kUnknownErrorMessage, kVoidTitle, BStr());
      }
      return false;
    }
  }

  // Agent type "A" takes a fresh next number. If another user took the number held, the run issues
  // the next one instead. A reissue keeps its own number in the record and only sends the new
  // number.
  if (s.UserAgentType == u"A") {
    if (!modCoverNote::GetNextCoverNoteNumber(cx)) {
      CatalogueMessage(kNoNextNumberMessage, kCoverNoteTitle, BStr());
      return false;
    }
    if (run.Number != s.NextCoverNoteNumber) {
      Inform(u"Cover Note " + run.Number + u" has been issued by other user.\r\nNew cover note with the cover note "
                                            u"number " +
                 s.NextCoverNoteNumber + u" will be issued.",
             kCoverNoteTitle);
      run.Number = s.NextCoverNoteNumber;
      if (s.EntryMode != kModeReissue) r.CoverNoteNumber = run.Number;
    }
  }
  return true;
}

// ---- client write, online payment, issue confirmation and the ISM NCD confirmation ----

bool COVMain::TakeOnlinePayment() {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  // Only pay mode "W" is paid online.
  if (r.Paymode != u"W") return true;
  // The amount due is the total premium minus the total already on the document. For example
  // 1,200.00 − 1,000.00 gives 200.00. Zero or less takes no payment.
  Currency amount = vb::CCur(Variant(r.TotalPremium)) - vb::CCur(Variant(s.DocumentTotalPremium));
  if (amount.scaled <= 0) return true;
  BStr amountText = premium_calc::PlainAmount(vb::CurrencyText(amount));
  // A payment already taken for this entry and amount is not taken again (a retry after a
  // refusal or a "No" must not charge twice, nor lose the reference).
  if (!r.ReadItem132.empty() && s.OnlinePaidAmount == amountText) return true;
  BStr answer = AnswerText(
      PageWindow().ShowModalDialog(u"dlgOnlinePay.htm", Variant(u"Online Payment;" + amountText), kPaymentFeatures));
  // A closed dialog, or an answer of "false" in any case, means the user did not pay.
  if (answer.empty() || vb::LCase(answer) == u"false") return false;
  std::vector<BStr> items = Split(answer, u";");
  if (vb::LCase(items[0]) != u"true") return false;
  // The payment details and the amount paid are kept together, so a retry for the same amount
  // skips the dialog.
  r.ReadItem132 = items.size() > 1 ? items[1] : BStr();  // the payment details, items by U+FFFD
  s.OnlinePaidAmount = amountText;
  return true;
}

bool COVMain::ConfirmAndBuildRecord(IssueRun& run) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::Window& w = PageWindow();

  // For these types the client code is kept only when the insured is still the client that was
  // read.
  if (OneOf(r.TransactionType, {u"B", u"N", u"T", u"S", u"F", u"O"})) KeepOrClearClientCode();

  const CoverNoteClient& c = s.Client;
  // The client is written only while it still has a code.
  if (!c.ClientCode.empty()) {
    // An empty client insured type falls back to the record's.
    const BStr insuredType = c.InsuredType.empty() ? r.InsuredType : c.InsuredType;
    // The 26 fields go in this order, joined by the field separator, with dashes taken out of the
    // phone numbers.
    std::vector<BStr> client = {s.ReadClient.ClientId,
                                c.Name,
                                c.OldNRIC,
                                c.NRIC,
                                c.BusinessRegistration,
                                c.Gender,
                                c.DOB,
                                c.MaritalStat,
                                c.Nationality,
                                c.Address,
                                c.Town,
                                c.Postal,
                                c.State,
                                c.Field13,
                                vb::Replace(c.HouseTel, u"-", u""),
                                vb::Replace(c.BizTel, u"-", u""),
                                vb::Replace(c.MobileTel, u"-", u""),
                                c.Email,
                                c.InsOcc,
                                insuredType,
                                c.NatBiz,
                                c.EmpName,
                                c.InsOccDescription,
                                c.GSTRegistered,
                                c.GSTRegNo,
                                c.CboTown};
    BStr result;
    ui_::CallClientProxy(u"UlvoGlobal.Client.Write",
                         c.ClientCode + ParamSeparator() + s.UserId + ParamSeparator() + JoinText(client, FieldSeparator()),
                         result);
  }

  // Payment comes before the confirmation, so a user who did not pay is never asked to confirm.
  if (!TakeOnlinePayment()) return false;
  s.WriteReply2.clear();

  // The confirmation is a lambda because it is asked again after an ISM recalculation, so the user
  // confirms the new total.
  auto confirm = [&] {
    return ConfirmIssue(GetReplacedCoverNoteNumber(), run.Number, r.DocumentNumber, r.Name, r.TotalPremium,
                        r.MotorCoverCode, run.IssueType);
  };
  if (!confirm()) return false;

  BStr record = BuildCoverNoteRecord();
  r.BlacklistApprovalInd.clear();
  r.LoadingApprovalInd.clear();
  r.ClientBlacklistApprovalInd.clear();
  s.ISMConfirmRef2.clear();
  s.ISMConfirmRef.clear();

  // The NCD ISM confirmed (or the 0% the user accepted) rated again: a calculation that priced
  // nothing ends the issue after its message.
  auto recalculate = [&] {
    premium_calc::Calculated outcome = CalculateTariffPremium();
    if (auto tab = TabPage(); tab && !s.CurrentPage.empty()) modCoverNote::RestorePageState(cx, s.CurrentPage, tab);
    modCoverNote::ShowCapacityDeclineMessage(cx, w);
    return PremiumPricedForIssue(outcome, false);
  };
  // The ISM confirmation is sent only for non-trailer classes, with enquiry enabled and a
  // confirmation pending.
  if (!ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode) && modCoverNote::IsISMEnquiryEnabled(cx) &&
      s.ISMConfirmationToSend) {
    ConfirmNCDWithISM();
    if (!s.IsISMConfirmed) {
      // A renewal whose wait was abandoned is asked to go on with ISM's NCD. Every other
      // unconfirmed case is asked to go on with 0% NCD.
      BStr question = r.TransactionType == u"R" && s.ISMWaitAbandoned
                          ? BStr(u"ISM Confirmation Timeout. Proceed issuance with ISM% NCD?")
                          : u"ISM Confirmation " + BStr(s.ISMWaitAbandoned ? u"Timeout." : u"failed.") +
                                u" Proceed issuance with 0% NCD?";
      int answer = Box(question, kPrintCoverNote, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
      // No or Cancel disables the print button and stops the run. Only Cancel, or closing the box,
      // also shows the operation-cancelled message.
      if (answer == ui::IDNO) {
        sdk::DisableCmdButton(w, kCmdPrint);
        return false;
      }
      if (answer != ui::IDYES) {
        sdk::DisableCmdButton(w, kCmdPrint);
        CatalogueMessage(kCancelledMessage, kInvalidData, u"Operation");
        return false;
      }
      // A renewal keeps its NCD. The others are set to 0% before the recalculation, confirmation
      // and rebuilt record.
      if (r.TransactionType != u"R") ResetNCDToZero();
      Inform(kRecalculated, kPrintCoverNote);
      if (!recalculate()) return false;
      if (!confirm()) {
        Inform(u"Transaction aborted", kPrintCoverNote);
        sdk::DisableCmdButton(w, kCmdPrint);
        return false;
      }
      record = BuildCoverNoteRecord();
    } else if (s.IsISMNCDApplied) {
      if (!recalculate()) return false;
      record = BuildCoverNoteRecord();
    }
  }

  // The six sections go in the order the header lists them.
  run.Record = record + BuildISMFields() + BuildOccupationFields() + BuildLoadingFields() + BuildPDPAField() +
               BuildGSTFields();
  return true;
}

}  // namespace pelmar::covernote
