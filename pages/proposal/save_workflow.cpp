// Save Proposal, step by step: each check shows its message, moves to its tab and ends the save.
#include "pages/proposal/save_workflow.h"

#include <cmath>

#include "client/uiutility/uiutility_ids.h"
#include "client/uiutility/validation.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/entry/entry_procedures.h"
#include "pages/proposal/premium_calc.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::save_workflow {

namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;

namespace {

constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr char16_t kSaveTitle[] = u"Save Proposal";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

constexpr char16_t kUnconfirmedSave[] =
    u"The server did not confirm whether the proposal has been saved.\r\nPlease check the proposal in the "
    u"proposal enquiry before you save it again.";
constexpr char16_t kUnconfirmedQuestion[] =
    u"The server did not confirm the last save of this proposal: it may have been saved already.\r\nHave you "
    u"checked the proposal enquiry? Click YES to save it as a new proposal, NO to stop.";

// The remote-call component's numbers for a request whose answer did not come back: the server
// may have carried it out.
bool AnswerLost(std::int32_t status) { return status == 95 || status == 97 || status == 98; }

void Box(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}
void Invalid(const BStr& text) { Box(text, u"Invalid Data", ui::MB_ICONEXCLAMATION); }

dom::DocumentPtr ShownPage(dom::Window& frame) {
  auto tab = frame.Frame(kTabFrame);
  return tab ? tab->GetDocument() : nullptr;
}

// The element of the Proposer page selected and focused when that page is shown; else the
// Proposer tab shown.
void FocusProposerElement(ProposalComponent& cx, dom::Window& frame, const BStr& id) {
  if (cx.State.CurrentTab == kTabProposer) {
    dom::DocumentPtr page = ShownPage(frame);
    if (dom::ElementPtr box = page ? page->GetElementById(id) : nullptr) {
      box->Select();
      box->Focus();
    }
    return;
  }
  toolkit::modUIFSDK::TabFocus(frame, kTabProposer);
}

bool IsMarker(const ProposalComponent& cx, const BStr& number) {
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  return !marker.empty() && vb::UCase(number) == vb::UCase(marker);
}

bool HasCode(const TextList& codes, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : codes)
    if (c == code) return true;
  return false;
}

// Steps 2 to 4: the first four lines of the address.
bool CheckAddress(const BStr& address) {
  std::optional<BStr> fault = toolkit::EntryAddressFault(address);
  if (fault) Invalid(*fault);
  return !fault;
}

// A short period of a registered vehicle: Yes resets the screens (the reset asks its own
// question) for an extension; No goes on with a new business.
bool ShortPeriodAccepted(ProposalComponent& cx, dom::Window& frame) {
  const ProposalRecord& r = cx.Record;
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  if (r.VehicleNo == marker || r.TrailerNo == marker) return true;
  // By whole days: the effective date may carry the cover's start time (the issue's record sets it).
  double oneYear = toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.EffectiveDate));
  if (!(std::floor(oneYear) > std::floor(vb::CDate(Variant(r.ExpiryDate))))) return true;
  int answer = ui::MessageBox(
      ui::GetActiveWindow(),
      u"Premium chargeable is calculated with Short Period.\r\nDo you want to do extension?\r\n\r\nIf YES, click YES "
      u"to clear all data from the screens and issue the cover note with transaction type Extension.\r\nIf NO, "
      u"click NO to continue to issue the cover note with transaction type New Business.",
      kSaveTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
  if (answer != ui::IDYES) return true;
  if (dom::DocumentPtr main = frame.GetDocument())
    if (dom::ElementPtr message = main->GetElementById(u"UIF_ID_Msg")) message->SetValue(u"cmdMPReset");
  return false;
}

// Step 7: the phones and the e-mail; the id of the first refused box, "" when all pass.
BStr FirstRefusedContact(ProposalComponent& cx) {
  const ProposalRecord& r = cx.Record;
  const ProposalLists& lists = cx.State.Lists;
  bool person = r.InsuredType == u"P";
  struct Contact {
    const BStr& value;
    const std::vector<BStr>* prefixes;
    const char16_t* personBox;
    const char16_t* companyBox;
  };
  const Contact contacts[] = {{r.HouseTel, &lists.FixedLinePrefixes, u"txtHouseTel", u"txtCompHouseTel"},
                              {r.BusinessTel, &lists.FixedLinePrefixes, u"txtBusTel", u"txtCompBusTel"},
                              {r.MobileTel, &lists.MobilePrefixes, u"txtMobileTel", u"txtCompMobileTel"},
                              {r.Email, nullptr, u"txtEmail", u"txtCompEmail"}};
  for (const Contact& c : contacts) {
    if (vb::Trim(c.value).empty()) continue;
    bool refused = c.prefixes ? ui_::CheckInvalidPhone(cx.Toolkit(), c.value, *c.prefixes)
                              : ui_::CheckInvalidEmail(cx.Toolkit(), c.value);
    if (refused) return person ? c.personBox : c.companyBox;
  }
  return BStr();
}

}  // namespace

bool CheckEffectiveDate(ProposalComponent& cx, dom::Window& frame) {
  const ProposalRecord& r = cx.Record;
  if (IsMarker(cx, r.VehicleNo) || IsMarker(cx, r.TrailerNo)) return true;
  BStr message;
  uiutility::VariantBool ok = uiutility::kVariantFalse;
  // The issue date is the server's day: its time of day plays no part (the check counts a date from
  // noon on as the next day).
  double issue = std::floor(vb::CDate(Variant(ui_::GetCurrentDateTime())));
  HRESULT hr = cx.SharedValidation().CheckCoverDate(issue, vb::CDate(Variant(r.EffectiveDate)), message, ok);
  if (Failed(hr)) ThrowHr(hr);
  if (ok) return true;
  Invalid(message);
  if (cx.State.CurrentTab == kTabProposer) {
    if (dom::DocumentPtr page = ShownPage(frame)) modProposal::RestorePageFromRecord(cx, kTabProposer, page, frame);
  } else {
    toolkit::modUIFSDK::TabFocus(frame, kTabProposer);
  }
  return false;
}

bool CheckForSave(ProposalComponent& cx, dom::Window& frame, CheckFor command) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  // 1.
  if (!modProposal::ValidateAllPages(cx, frame)) return false;
  // 2 to 5.
  bool proposer = CheckAddress(r.Address);
  bool bothAwaiting = command == CheckFor::Save && IsMarker(cx, r.VehicleNo) && IsMarker(cx, r.TrailerNo);
  if (command == CheckFor::Issue && !ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode))
    bothAwaiting = (IsMarker(cx, r.VehicleNo) && !vb::Trim(r.TrailerNo).empty()) ||
                   (IsMarker(cx, r.TrailerNo) && !vb::Trim(r.VehicleNo).empty());
  if (proposer && bothAwaiting) {
    Invalid(u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!");
    proposer = false;
  }
  if (!proposer) {
    toolkit::modUIFSDK::TabFocus(frame, kTabProposer);
    return false;
  }
  // 6, 7.
  if (ui_::CheckInvalidNRIC(cx.Toolkit(), r.NRIC)) {
    FocusProposerElement(cx, frame, u"txtNRIC");
    return false;
  }
  if (BStr box = FirstRefusedContact(cx); !box.empty()) {
    FocusProposerElement(cx, frame, box);
    return false;
  }
  // 8.
  if (r.InsuredType == u"P" || command != CheckFor::Save) {
    BStr count = ui_::CheckNamedDriverCount(cx.Toolkit(), r.DriverNames, r.ExtCodes, r.ExtPremiums);
    if (!count.empty()) {
      if (s.CurrentTab != kTabPremium) {
        if (count == u"L")
          Box(u"Please include the specified named driver at the Vehicle tab or remove the associated extended "
              u"coverage at Premium tab!",
              u"Incomplete Data", ui::MB_ICONEXCLAMATION);
        else if (count == u"M")
          Box(u"Please remove the specified named driver at the Vehicle tab or add the associated extended "
              u"coverage at Premium tab!",
              u"Incomplete Data", ui::MB_ICONEXCLAMATION);
      }
      // The save always moves to the Vehicle tab; printing and issuing leave it shown.
      if (command == CheckFor::Save || s.CurrentTab != kTabVehicle) toolkit::modUIFSDK::TabFocus(frame, kTabVehicle);
      return false;
    }
  }
  // 9.
  if (!CheckEffectiveDate(cx, frame)) return false;
  if (command == CheckFor::Issue && !ShortPeriodAccepted(cx, frame)) return false;
  return premium_calc::CheckSumsInsured(cx, frame);
}

bool RecalculateIfChanged(ProposalComponent& cx, dom::Window& frame, const BStr& title) {
  ProposalState& s = cx.State;
  constexpr char16_t kChanged[] = u"Some premium factors was changed. This premium will be recalculated automatically.";
  bool ran = false, accepted = true;
  // The premium tab in use follows the effective date about to be written, however that date came
  // into its box: the premium written is always of the tab its own values call for.
  modProposal::ShowPremiumTabFor(cx, frame, cx.Record.EffectiveDate);
  // Beside the flags, the values about to be written are held to the rating input of the premium
  // held: another input, or none kept, calculates as a raised flag does.
  if (s.RatedPremiumTab) {
    // A rated answer that was declined, failed or never applied is asked for again: the record
    // holds no premium of its values.
    bool changed = s.RatedRecalcNeeded || s.ExtCoverChanged || premium_calc::RatingInputChanged(cx, true);
    if (changed || !s.RatedCalculationApplied()) {
      if (changed) Box(kChanged, title, ui::MB_ICONINFORMATION);
      ran = true;
      accepted = premium_calc::CalculateRatedPremium(cx, frame);
      if (!s.RatedCalculationApplied() && premium_calc::RatedDeclineMessage(s.LastRatedStatus).empty())
        Box(kUnknownError, title, ui::MB_ICONEXCLAMATION);
    }
  } else if (s.TariffRecalcNeeded || s.ExtCoverChanged || premium_calc::RatingInputChanged(cx, false)) {
    Box(kChanged, title, ui::MB_ICONINFORMATION);
    ran = true;
    accepted = premium_calc::CalculateTariffPremium(cx, frame);
  }
  premium_calc::ShowTariffDeclineMessage(cx, frame);
  if (s.LastTariffStatus > 2) {
    if (s.CurrentTab == kTabVehicle) {
      dom::DocumentPtr page = ShownPage(frame);
      if (dom::ElementPtr box = page ? page->GetElementById(u"txtCapacity") : nullptr) {
        box->Select();
        box->Focus();
      }
    } else {
      toolkit::modUIFSDK::TabFocus(frame, kTabVehicle);
    }
    return false;
  }
  // A failed tariff call, or a calculation that ran and was not accepted, leaves a premium that
  // is not the record's: nothing is written or printed from it.
  if (s.LastTariffStatus < 0) return false;
  if (ran && !accepted) return false;
  // A tariff answer that declines the note by its loading priced nothing either: written or
  // printed from no road.
  if (!s.RatedPremiumTab && covernote::premium_calc::IsDeclinedLoading(cx.Record.LoadingAmt)) {
    Box(u"Generation of cover note is declined!", u"Decline Generation", ui::MB_ICONSTOP);
    return false;
  }
  return true;
}

bool CheckExtendedCoverRules(ProposalComponent& cx, dom::Window& frame) {
  const ProposalRecord& r = cx.Record;
  auto refuse = [&](const BStr& text) {
    Box(text, u"Extended Cover", ui::MB_ICONEXCLAMATION);
    if (cx.State.CurrentTab != kTabPremium) toolkit::modUIFSDK::TabFocus(frame, kTabPremium);
    return false;
  };
  Variant ncd(r.NCDAmt);
  bool noNcd = !vb::IsNumeric(ncd) || vb::CDbl(ncd) <= 0;
  if (HasCode(r.ExtCodes, ui_::GetSysParameterValue(cx.Toolkit(), 1069)) && noNcd)
    return refuse(u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.\r\nPlease enter NCD % or "
                  u"remove the extended coverage at Premium tab!");
  if (HasCode(r.ExtCodes, ui_::GetSysParameterValue(cx.Toolkit(), 1074)) &&
      !HasCode(r.ExtCodes, ui_::GetSysParameterValue(cx.Toolkit(), 1071)))
    return refuse(u"M/Crane-Inc/Accd Damage To Boom extended coverage is only allowed if \r\npolicy is extended to "
                  u"Overturning coverage!");
  return true;
}

void DropChangedClientCode(ProposalComponent& cx) {
  const ClientRecord& stored = cx.State.StoredClient;
  ClientRecord& entered = cx.State.EnteredClient;
  const BStr& type = cx.Record.InsuredType;
  // The server keeps a client's texts in the case they were typed; the entry upper-cases them.
  bool same = EqualsNoCase(stored.Name, entered.Name);
  if (same && type == u"P") {
    // The new identity number decides whenever either side has one; the old one only when
    // neither has a new one, so a changed new number is never hidden by an old one kept.
    const BStr storedNew = vb::Replace(stored.NRIC, u"-", u"");
    const BStr enteredNew = vb::Replace(entered.NRIC, u"-", u"");
    same = !storedNew.empty() || !enteredNew.empty() ? EqualsNoCase(storedNew, enteredNew)
                                                     : EqualsNoCase(stored.OldIC, entered.OldIC);
  } else if (same && type == u"C") {
    same = EqualsNoCase(stored.BusRegNo, entered.BusRegNo);
  }
  if (same) return;
  entered.EnteredClientCode.clear();
  cx.Record.ClientCode.clear();
}

BStr BuildClientWriteRecord(const ProposalComponent& cx) {
  const ClientRecord& e = cx.State.EnteredClient;
  const std::vector<BStr> fields = {
      cx.State.StoredClient.ClientCode, e.Name, e.OldIC, e.NRIC, e.BusRegNo, e.Gender, e.DateOfBirth,
      e.MaritalStatus, e.Nationality, e.Address, e.City, e.PostCode, e.StateCode, e.Code13, e.HouseTel,
      e.BusinessTel, e.MobileTel, e.Email, e.OccupationCode, e.InsuredType, e.ClientField20, e.ClientField21,
      BStr(), e.GSTRegistered, e.GSTRegNo, e.TownArea};
  return JoinText(fields, FieldSeparator());
}

void WriteClientRecord(ProposalComponent& cx, const BStr& title) {
  ProposalState& s = cx.State;
  const BStr p = u"\uFFFB";
  DropChangedClientCode(cx);
  if (s.EnteredClient.EnteredClientCode.empty()) return;
  BStr ignored;
  std::int32_t status = ui_::CallClientProxy(
      u"UlvoGlobal.Client.Write", s.EnteredClient.EnteredClientCode + p + s.SessionUserId + p + BuildClientWriteRecord(cx),
      ignored);
  if (status != 0)
    Box(u"The client record could not be updated. The proposal is saved without the client's changes.", title,
        ui::MB_ICONEXCLAMATION);
}

bool WriteProposal(ProposalComponent& cx, dom::Window& frame, const BStr& title, WriteFor by) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  const BStr p = u"\uFFFB";
  // A record that cannot be laid out ends the command before anything is written, the client
  // included. The client code a changed insured loses is dropped first: the record carries it.
  if (by == WriteFor::Save) DropChangedClientCode(cx);
  BStr saveString = modProposal::BuildSaveString(cx);
  if (saveString.empty()) return false;
  // The last write of this new proposal went unanswered: the server may hold it already, so it is
  // written as a new proposal again only when the user says so.
  if (s.WriteUnconfirmed && r.ProposalNo.empty() &&
      ui::MessageBox(ui::GetActiveWindow(), kUnconfirmedQuestion, title,
                     ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
    return false;
  if (by == WriteFor::Save) WriteClientRecord(cx, title);
  BStr key = r.ProposalNo.empty() ? BStr() : s.SessionAgentCode + u"/" + r.ProposalNo;
  BStr answer;
  std::int32_t status = ui_::CallClientProxy(u"Cavrel.Proposal.Write",
                                             key + p + saveString + p + s.SessionUserId + p + s.SessionAgentCode, answer);
  if (AnswerLost(status)) {
    // The request may have reached the server and been written: the record keeps its number and
    // stamp, and the user is sent to the enquiry before anything is written again.
    s.WriteUnconfirmed = true;
    Box(kUnconfirmedSave, title, ui::MB_ICONEXCLAMATION);
    return false;
  }
  if (status != 0) {
    BStr text = status == 1    ? BStr(u"Current record has been modified by another user!")
                : status == 19 ? BStr(u"System detected zero premium in extended cover section. Please re-enter "
                                      u"extended cover details by removing all extended covers, add details and "
                                      u"click Calculate.")
                               : BStr(kUnknownError);
    Box(text, title, ui::MB_ICONEXCLAMATION);
    return false;
  }
  s.WriteUnconfirmed = false;
  std::vector<BStr> items = toolkit::modStdFunc::Split(answer, p);
  items.resize(std::max<std::size_t>(items.size(), 2));
  if (by == WriteFor::Save || !answer.empty()) r.ProposalNo = modProposal::StripAgentPrefix(items[0]);
  std::vector<BStr> stamp = toolkit::modStdFunc::Split(items[1], FieldSeparator());
  r.RecordStamp = stamp.empty() ? BStr() : stamp.front();
  modProposal::ShowProposalTitle(cx, frame, r.ProposalNo);
  toolkit::modMIDCache::AddRecentItem(r.ProposalNo, 0);
  return true;
}

bool SaveProposal(ProposalComponent& cx, dom::Window& frame) {
  ProposalState& s = cx.State;
  try {
    if (!CheckForSave(cx, frame)) return false;
    if (s.ExtDetailsStale) modProposal::RefreshExtCoverDetails(cx);
    if (!RecalculateIfChanged(cx, frame, kSaveTitle)) return false;
    if (!CheckExtendedCoverRules(cx, frame)) return false;
    if (!WriteProposal(cx, frame, kSaveTitle)) return false;
    Box(u"Proposal is saved.", kSaveTitle, ui::MB_ICONINFORMATION);
    if (s.CurrentTab == kTabProposer)
      if (dom::DocumentPtr page = ShownPage(frame)) modProposal::RestorePageFromRecord(cx, kTabProposer, page, frame);
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

}  // namespace pelmar::proposal::save_workflow
