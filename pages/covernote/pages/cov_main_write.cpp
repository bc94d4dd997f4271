// The save workflow from the write record on: the six record sections, the ISM NCD confirmation
// at issue, the write with its statuses and decisions, and printing and the next entry after it.
//
// Server operations used:
//   "UlvoGIUWR.CoverNote.Write"  user U+FFFB number U+FFFB replaced number U+FFFB record U+FFFB
//                                agent U+FFFB issue type U+FFFB second reply item of the last write
//                                -> status; number U+FFFB second item (the referral key)
//   "UlvoGIUWR.CoverNote.Read"   user U+FFFB number U+FFFB agent U+FFFB "0", only when the write's
//                                answer was lost on the way: whether the server filed the note
#include "pages/covernote/cover_note_record.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/ncd_progress.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/print/payment_report.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print_from_entry.h"
#include "pages/covernote/tab_state.h"
#include "client/message/message.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;
namespace sdk = toolkit::modUIFSDK;

constexpr char16_t kPrintTitle[] = u"Print Cover Note";
constexpr char16_t kSaveTitle[] = u"Save Cover Note";
// Feature string passed to ShowModalDialog when the COVRisk referral dialog opens in
// DecideAfterRefusal.
constexpr std::u16string_view kRiskFeatures =
    u"status=no; dialogwidth=450px; dialogheight=280px; help: no; resizable: no; center: yes';";
// Catalogue ids handed to the message component by Catalogue, each used at a single call site in
// this file.
constexpr std::int32_t kCancelledMessage = 1210014, kNonMotorMessage = 1210016, kNoPermissionMessage = 2010006,
                       kNotAllowedMessage = 2010010, kNoNextNumberMessage = 2010022;

// Appended after the first line of the vehicle, hazardous-goods and client blacklist warnings,
// which are asked as YES/NO.
constexpr char16_t kApprovalLines[] =
    u"\r\nPlease seek approval from the authorised person.\r\n\r\nIf YES, click YES to seek for approval.\r\n"
    u"If NO, click NO to abort cover note issuing.";
constexpr char16_t kPendingAtJPJ[] =
    u"Failed to save cover note. There is pending record waiting reply from JPJ, please perform the transaction later.";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";

// Returns the id of the pressed button (IDYES, IDCANCEL, IDOK and so on), with the active window
// as owner.
int Box(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}
void Inform(const BStr& text, const BStr& title) { Box(text, title, ui::MB_OK | ui::MB_ICONINFORMATION); }

// Creates the message component for each message and raises error 429 when it cannot be created;
// the pressed-button result is read into a local and ignored, and unused option slots go out
// empty.
void Catalogue(std::int32_t id, const BStr& title, const BStr& option1, const BStr& option2 = {},
               const BStr& option3 = {}) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, title, option1, option2, option3, u"", u"", pressed);
}

// The plain messages of the statuses that end the run; "" for those with a decision or a
// catalogue message.
BStr RefusalText(std::int32_t status) {
  // Called only from the default branch of DecideAfterRefusal, so decision statuses never reach
  // it; statuses 12 and 55 share one text, and any unlisted status, such as 22, gets
  // kUnknownError.
  switch (status) {
    case 1: return u"Cover note already exist.";
    case 2: return u"Invalid cover note number!";
    case 3: return u"Float limit exceeded. Could not generate cover note!";
    case 4: return u"Cover note expired!";
    case 5: return u"The current agent status is not active. Operation aborted.";
    case 10: return u"Unable to write e-Cover Note record.\r\nPlease retry again later.";
    case 11: return u"Unable to write Client record.\r\nPlease retry again later.";
    case 12:
    case 55: return kPendingAtJPJ;
    case 19:
      return u"System detected zero premium in extended cover section. Please re-enter extended cover details by "
             u"removing all extended covers, add details and click Calculate.";
    case 20:
      return u"Your agent code is currently barred by system. Cover note issuance is not allowed.\r\n"
             u"Please contact your system administrator for assistance.";
    case 21: return u"This is a decline risk. Not allow to continue.";
    default: return kUnknownError;
  }
}

// The remote-call component's own numbers for a request whose answer did not come back: the
// server may have carried it out.
bool AnswerLost(std::int32_t status) { return status == 95 || status == 97 || status == 98; }

}  // namespace

// ---- the write record ----

BStr COVMain::BuildCoverNoteRecord() { return coverwrite::BuildCoverNoteRecord(Component()); }
// Each builder hands the whole component to its coverwrite counterpart, and WriteCoverNote joins
// the six results in this order to rebuild the record, so approval indicators set by a decision
// reach the next write.
BStr COVMain::BuildISMFields() { return coverwrite::BuildISMFields(Component()); }
BStr COVMain::BuildOccupationFields() { return coverwrite::BuildOccupationFields(Component()); }
BStr COVMain::BuildLoadingFields() { return coverwrite::BuildLoadingFields(Component()); }
BStr COVMain::BuildPDPAField() { return coverwrite::BuildPDPAField(Component()); }
BStr COVMain::BuildGSTFields() { return coverwrite::BuildGSTFields(Component()); }

// ---- the ISM NCD confirmation at issue ----

bool COVMain::CheckISMRequestData() {
  const CoverNoteEntryState& s = Component().Entry();
  // An index past the list's end yields an empty text, so a short key list counts as missing data
  // rather than failing.
  auto item = [](const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); };
  // A missing key at index 4 sends the user to section 1; any other gap (keys 5 and 7, the PIAM
  // class code, the first vehicle item) sends them to section 0.
  if (item(s.NCDRequestKeys, 4).empty()) {
    ShowIncompleteSection(1);
    return false;
  }
  if (!item(s.NCDRequestKeys, 5).empty() && !item(s.NCDRequestKeys, 7).empty() && !s.NCDRequestPIAMClassCode.empty() &&
      !item(s.NCDRequestVehicle, 0).empty())
    return true;
  ShowIncompleteSection(0);
  return false;
}

// Incomplete data stops before any request is built; otherwise the request is built, the progress
// form shown, and the answer applied, in that order.
void COVMain::ConfirmNCDWithISM() {
  if (!CheckISMRequestData()) return;
  modCoverNote::BuildISMConfirmationRequest(Component());
  ShowNCDProgress();
  ApplyISMConfirmation();
}

// No answer is applied here: CancelISMAfterRefusal reads IsISMCancelled straight after this
// returns.
void COVMain::CancelISMConfirmation() {
  modCoverNote::BuildISMCancellationRequest(Component());
  ShowNCDProgress();
}

void COVMain::ApplyISMConfirmation() { modCoverNote::ApplyISMConfirmationAnswer(Component()); }

void COVMain::ShowNCDProgress() { ShowNCDProgressForm(Component()); }

void COVMain::ResetNCDToZero() {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  // The NCD amount, percent and year become the text "0" rather than empty; the premium tab is
  // cleared only when a tab page is present.
  r.NCDAmount = r.NCDPercentText = r.NCDYear = u"0";
  r.NextNCDEffDate.clear();
  r.NCDInfoVehNo.clear();
  r.ISMResponseField4.clear();
  r.ISMResponseField7.clear();
  if (auto tab = TabPage()) modCoverNote::ClearPremiumTabNCD(Component(), s.CurrentPage, tab);
}

// ---- the write ----

BStr COVMain::ActionButtonOfMode() const {
  // Issue mode gives the Print button and reissue the Reprint button; any other mode gives an
  // empty name, which ApplyButtonRule and WriteCoverNote treat as no button.
  const BStr& mode = Component().Entry().EntryMode;
  if (mode == kModeIssue) return kCmdPrint;
  if (mode == kModeReissue) return kCmdReprint;
  return BStr();
}

void COVMain::ApplyButtonRule(const BStr& button) {
  if (button.empty()) return;
  const CoverNoteEntryState& s = Component().Entry();
  Variant readOnly(s.ReadOnlyUser);
  // ReadOnlyUser counts only when numeric and equal to 1: agent type "A" with "0" enables the
  // button, with "1" disables it; agent types "H" and "M" always disable it.
  bool readOnlyUser = vb::IsNumeric(readOnly) && vb::CLng(readOnly) == 1;
  if (s.UserAgentType != u"H" && s.UserAgentType != u"M" && !readOnlyUser)
    sdk::EnableCmdButton(PageWindow(), button);
  else
    sdk::DisableCmdButton(PageWindow(), button);
}

// Loops while the user approves a refused write: each pass disables the button, writes, and on
// status 0 finishes the issue; otherwise the button rule is restored and the refusal is decided.
void COVMain::WriteCoverNote(IssueRun& run) {
  const BStr button = ActionButtonOfMode();
  for (;;) {
    if (!button.empty()) sdk::DisableCmdButton(PageWindow(), button);
    bool outcomeUnknown = false;
    std::int32_t status = SendCoverNoteWrite(run, outcomeUnknown);
    if (status == 0) {
      FinishIssue(run);
      return;
    }
    ApplyButtonRule(button);
    if (outcomeUnknown) {
      // The server may hold the cover note: nothing is cancelled and nothing is written again
      // until the user has looked.
      Box(u"The server did not confirm whether Cover Note [" + run.Number +
              u"] has been saved.\r\nPlease check the cover note in the enquiry before you issue it again.",
          kPrintTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    }
    // A false decision ends the run; true means the record now carries new approval indicators and
    // must be written again.
    if (!DecideAfterRefusal(status)) return;
    run.Record = BuildCoverNoteRecord() + BuildISMFields() + BuildOccupationFields() + BuildLoadingFields() +
                 BuildPDPAField() + BuildGSTFields();
  }
}

std::int32_t COVMain::SendCoverNoteWrite(IssueRun& run, bool& outcomeUnknown) {
  CoverNoteEntryState& s = Component().Entry();
  // WriteReply2 from the previous write goes back to the server, so a write after a referral
  // carries the referral key it answered.
  std::vector<BStr> input = {s.UserId,      run.Number,       GetReplacedCoverNoteNumber(), run.Record,
                             s.UserAgentCode, ToText(run.IssueType), s.WriteReply2};
  BStr reply;
  std::int32_t status =
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.Write", JoinText(input, ParamSeparator()), reply);
  // An empty reply keeps both the number and WriteReply2; the second item is stored for the
  // referral dialog and the next write.
  if (!reply.empty()) {
    std::vector<BStr> items = Split(reply, ParamSeparator());
    // A reply without a number leaves the number to issue as it was.
    if (!items[0].empty()) run.Number = items[0];
    if (items.size() > 1) s.WriteReply2 = items[1];
  }
  // Only the lost-answer numbers 95, 97 and 98 lead to the read-back; every other status is
  // returned as the server gave it.
  if (!AnswerLost(status)) return status;

  // The request may have reached the server: the cover note it filed under the number answers.
  BStr read;
  std::vector<BStr> readInput = {s.UserId, run.Number, s.UserAgentCode, u"0"};
  std::int32_t readStatus =
      toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", JoinText(readInput, ParamSeparator()), read);
  // When the read is lost too, the original nonzero status comes back with outcomeUnknown set, so
  // WriteCoverNote warns and stops without cancelling anything.
  if (AnswerLost(readStatus)) {
    outcomeUnknown = true;
    return status;
  }
  std::vector<BStr> fields = Split(read, toolkit::modStdFunc::FieldSeparator());
  const CoverNoteRecord& r = s.Record;
  auto same = [](const BStr& a, const BStr& b) { return EqualsNoCase(vb::Trim(a), vb::Trim(b)); };
  // The note counts as filed only if the read succeeded with at least 26 fields and fields 3 and
  // 25 match the name and vehicle number, trimmed and case-insensitive: "abc 1234 " matches "ABC
  // 1234"; status 0 then lets FinishIssue run as after a direct success.
  bool filed = readStatus == 0 && fields.size() > 25 && same(fields[3], r.Name) && same(fields[25], r.VehicleNumber);
  return filed ? 0 : status;
}

void COVMain::ShowOperationCancelled() { Catalogue(kCancelledMessage, u"Invalid Data", u"Operation"); }

void COVMain::CancelISMAfterRefusal() {
  CoverNoteEntryState& s = Component().Entry();
  // Without both confirmation references there is no ISM confirmation to cancel, and no message is
  // shown.
  if (s.ISMConfirmRef.empty() || s.ISMConfirmRef2.empty()) return;
  CancelISMConfirmation();
  Inform(s.IsISMCancelled ? BStr(u"ISM Cancellation success.")
                          : BStr(u"ISM Cancellation failed. Please contact your administrator"),
         kPrintTitle);
  // The NCD is no longer confirmed: the next issue of this entry confirms it again.
  if (s.IsISMCancelled) {
    s.IsISMConfirmed = false;
    s.ISMConfirmationToSend = true;
  }
}

// Returns true only where the user approved, so the record is rebuilt and rewritten; statuses 6,
// 7, 8 and the default fall through to the ISM cancellation and return false.
bool COVMain::DecideAfterRefusal(std::int32_t status) {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  auto ask = [](const BStr& text, std::uint32_t buttons) {
    return Box(text, kPrintTitle, buttons | ui::MB_ICONEXCLAMATION);
  };
  // A decision the user declined: the run ends as a cancelled operation.
  auto cancelled = [this]() {
    ShowOperationCancelled();
    CancelISMAfterRefusal();
    return false;
  };
  auto referral = [&]() {
    // The dialog receives the referral key from the last write; an empty or null answer becomes
    // empty text and counts as declined.
    Variant answer = PageWindow().ShowModalDialog(u"COVRisk.htm", Variant(s.WriteReply2), kRiskFeatures);
    BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToDisplayText();
    std::vector<BStr> items = Split(text, ItemSeparator());
    // A reply of "OK", then an item separator, then remarks approves with those remarks; items[0]
    // is read only when the text is not empty.
    if (!text.empty() && items[0] == u"OK") {
      r.ApprovalInd = u"R";
      r.ApprovalRemarks = items.size() > 1 ? items[1] : BStr();
      return true;
    }
    r.LoadingApprovalInd.clear();
    return cancelled();
  };

  switch (status) {
    case 6:
      Catalogue(kNonMotorMessage, kPrintTitle, u"Non-Motor");
      break;
    case 7:
      Catalogue(kNoPermissionMessage, kPrintTitle, u"generate Cover Note for this record");
      break;
    case 8:
      Catalogue(kNotAllowedMessage, u"Invalid Cover Note Extension", u"policy", u"extended", u"Extension");
      break;
    case 9:
      return referral();
    case 13:
    case 14: {
      // Cancel ends the run whether the status is 13 or 14; YES or NO both lead on.
      int answer = ask(u"For waive the loading please seek approval from the authorised person\r\n\r\n"
                       u"If YES, click YES to seek for approval.\r\n"
                       u"If NO, click NO to continue to issue the cover note with current loading charged.",
                       ui::MB_YESNOCANCEL);
      if (answer == ui::IDCANCEL) {
        r.LoadingApprovalInd.clear();
        return cancelled();
      }
      // Status 13 rewrites at once: YES marks loading "L" with approval "R", NO marks "I" to issue
      // with the loading charged.
      if (status == 13) {
        if (answer == ui::IDYES) {
          r.LoadingApprovalInd = u"L";
          r.ApprovalInd = u"R";
          r.ApprovalRemarks = u"Approval for waive loading only";
        } else {
          r.LoadingApprovalInd = u"I";
        }
        return true;
      }
      // Status 14 sets the loading indicator to "R" or "I" and still needs the referral dialog
      // before a rewrite.
      r.LoadingApprovalInd = answer == ui::IDYES ? u"R" : u"I";
      return referral();
    }
    case 15:
    case 16:
    case 17: {
      // Statuses 15 and 16 share the vehicle blacklist text; 17 is the hazardous-goods case.
      BStr first = status == 17 ? u"Cover Note issuance with Hazaradous Goods. Issue cover note is not allowed!"
                                : u"This vehicle has been blacklisted. Issue cover note is not allowed!";
      if (ask(first + kApprovalLines, ui::MB_YESNO) == ui::IDYES) {
        r.BlacklistApprovalInd = r.ApprovalInd = u"R";
        return true;
      }
      r.BlacklistApprovalInd.clear();
      r.LoadingApprovalInd.clear();
      r.ApprovalInd.clear();
      return cancelled();
    }
    case 18:
      if (ask(BStr(u"The Client has been blacklisted. Issue cover note is not allowed!") + kApprovalLines,
              ui::MB_YESNO) == ui::IDYES) {
        // A client blacklist approval sets three indicators, and a refusal clears those three plus
        // the loading indicator.
        r.BlacklistApprovalInd = r.ApprovalInd = r.ClientBlacklistApprovalInd = u"R";
        return true;
      }
      r.BlacklistApprovalInd.clear();
      r.ApprovalInd.clear();
      r.ClientBlacklistApprovalInd.clear();
      r.LoadingApprovalInd.clear();
      return cancelled();
    default:
      // Status 21, a decline risk, gets the stop icon; every other plain refusal gets the
      // exclamation icon.
      Box(RefusalText(status), kPrintTitle, ui::MB_OK | (status == 21 ? ui::MB_ICONSTOP : ui::MB_ICONEXCLAMATION));
      break;
  }
  // Plain refusals end the run, but a confirmed ISM NCD is cancelled first, as in every declined
  // decision.
  CancelISMAfterRefusal();
  return false;
}

// ---- after the write ----

void COVMain::PrintIssuedCoverNote(const BStr& number, std::int32_t issueMode) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  EntryPrintView view(s);
  PrintModule module(cx.Toolkit(), view);
  modPrintCN::PrintCoverNote(module, s.UserId, number, s.UserAgentCode, issueMode);
}

// The shown tab is saved before printing; a failed save returns quietly, and any exception is
// shown rather than raised.
void COVMain::PrintFromEntry() {
  try {
    CoverNoteComponent& cx = Component();
    CoverNoteEntryState& s = cx.Entry();
    // The tab shown holds what the user typed last (a failed save has told the user).
    if (dom::DocumentPtr page = TabPage(); page && !modCoverNote::SavePageState(cx, s.CurrentPage, page)) return;
    EntryPrintView view(s);
    PrintModule module(cx.Toolkit(), view);
    FillPrintRecordFromEntry(module, s);
    IssueRun run;
    // The issue mode is read fresh for each print from the entry rather than taken from an earlier
    // run.
    ReadIssueMode(run);
    modPrintCN::PrintFilledRecord(module, run.IssueMode);
  } catch (const std::exception& e) {
    ShowHandlerError(e);
  }
}

void COVMain::PrintPaymentAcknowledgement(const BStr& number) {
  const CoverNoteEntryState& s = Component().Entry();
  report::DataEnvironment dePayment{u"dePayment"};
  // Uses the online payment reference held in ReadItem132, which FinishIssue clears after this
  // call.
  PaymentReport().PrintPaymentAck(number, s.Record.Name, s.Record.ReadItem132, dePayment);
}

void COVMain::FinishIssue(IssueRun& run) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::Window& w = PageWindow();
  const BStr n = run.Number;

  // 1: the outcome.
  bool approvalNeeded = r.ApprovalInd == u"R" || r.LoadingApprovalInd == u"L" || r.BlacklistApprovalInd == u"R" ||
                        r.ClientBlacklistApprovalInd == u"R" || r.ExcApp == u"1";
  if (approvalNeeded) {
    Inform(u"Cover Note [" + n + u"] has been submitted for approval.", kSaveTitle);
    IsCoverNoteSaved = true;
  } else if (r.TransactionType != u"O") {
    // The note is written: a print that fails is shown and the issue goes on to its end.
    try {
      // A failed print is shown, and the issue still counts as saved.
      PrintIssuedCoverNote(n, run.IssueMode);
    } catch (const std::exception& e) {
      ShowHandlerError(e);
    }
    IsCoverNoteSaved = true;
    const BStr& from = s.ReissueReadValue1;
    const BStr& to = s.ReissueReadValue2;
    BStr text = u"Cover Note [" + n + u"] has been saved successfully.";
    // On reissue with both NCD values present, a failed NCD update replaces the whole success
    // text, so the user sees the failure instead of the success line.
    if (s.EntryMode == kModeReissue && !from.empty() && !to.empty()) {
      if (modCoverNote::UpdateNCDInfoForReissue(from, to))
        text += u"\r\nNCD ISM Confirmation has been updated from [" + from + u"] to [" + to + u"]";
      else
        text = u"Cover Note [" + n + u"] has been saved successfully but failed to update NCD ISM Confirmation from [" +
               from + u"]";
    }
    Inform(text, kSaveTitle);
  }

  // 2: the payment acknowledgement of an online payment. The payment is on the cover note now:
  // its reference is cleared, so the next run cannot take it again.
  if (r.Paymode == u"W") {
    // Only pay mode "W" offers the acknowledgement, with a reminder to take the cover note form
    // out of the printer.
    int answer = Box(u"Proceed to print payment acknowledgment receipt for [" + n + u"; " + r.Name + u"] ?\r\n\r\n" +
                         u"WARNING!!! Remember to remove your pre-printed cover note from the printer before continue "
                         u"printing the payment acknowledgement receipt.",
                     kPrintTitle, ui::MB_OKCANCEL | ui::MB_ICONQUESTION);
    if (answer == ui::IDOK) PrintPaymentAcknowledgement(n);
  }
  // Cleared whether or not the acknowledgement was printed, and for every pay mode.
  r.ReadItem132.clear();

  // 3: the issue recorded.
  IsCoverNoteSaved = true;
  s.IsCoverNoteIssued = true;
  r.CoverNoteNumber = n;

  // 4: the next number of the agent's stock.
  bool got = modCoverNote::GetNextCoverNoteNumber(cx);
  // The pending number is set only in issue and reissue modes, and is empty when no next number
  // could be fetched.
  if (s.EntryMode == kModeIssue || s.EntryMode == kModeReissue) {
    s.PendingCoverNoteNumber = got ? s.NextCoverNoteNumber : BStr();
    // Fields are written only when the cover tab is the current page.
    dom::DocumentPtr cover = s.CurrentPage == kTabCover ? TabPage() : nullptr;
    // On reissue the first number field gets the next stock number and the second keeps the number
    // just issued.
    if (s.EntryMode == kModeReissue && cover) page::SetValue(cover, u"txtCoverNoteNumber", s.PendingCoverNoteNumber);
    if (!got) Catalogue(kNoNextNumberMessage, u"Cover Note", BStr());
    if (s.EntryMode == kModeReissue && cover) page::SetValue(cover, u"txtCoverNoteNumber1", n);
  }

  // 5: the next entry.
  if (r.TransactionType != u"O") {
    ApplyButtonRule(ActionButtonOfMode());
    s.IsResetAfterIssue = true;
    // Puts "cmdReset" into the UIF_ID_Msg element, with IsResetAfterIssue marking the reset as one
    // that follows an issue.
    page::El(GetDocument(), u"UIF_ID_Msg")->SetValue(u"cmdReset");
    // An existing cover note in issue mode keeps Print disabled even where the button rule enabled
    // it.
    if (s.IsExistingCoverNote && s.EntryMode == kModeIssue) sdk::DisableCmdButton(w, kCmdPrint);
  } else {
    // Transaction type "O" prints nothing: the entry is marked existing, Save is disabled and the
    // cover tab takes focus.
    Inform(u"Cover notes have been saved successfully.", kSaveTitle);
    sdk::DisableCmdButton(w, kCmdSave);
    sdk::TabFocus(w, kTabCover);
    s.IsExistingCoverNote = true;
  }
}

}  // namespace pelmar::covernote
