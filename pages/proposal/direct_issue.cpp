// The direct issue's write loop, by the server's status.
#include "pages/proposal/direct_issue.h"

#include "client/message/message.h"
#include "pages/proposal/cover_note_record.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal::direct_issue {

namespace {

constexpr char16_t kTitle[] = u"Print Cover Note";
constexpr char16_t kRiskFeatures[] =
    u"status=no; dialogwidth=450px; dialogheight=280px; help: no; resizable: no; center: yes';";
constexpr std::int32_t kCancelledMessage = 1210014, kNonMotorMessage = 1210016;
constexpr char16_t kWaiveQuestion[] =
    u"For waive the loading please seek approval from the authorised person\r\n\r\nIf YES, click YES to seek for "
    u"approval.\r\nIf NO, click NO to continue to issue the cover note with current loading charged.";
constexpr char16_t kApprovalTail[] =
    u"\r\nPlease seek approval from the authorised person.\r\n\r\nIf YES, click YES to seek for approval.\r\nIf NO, "
    u"click NO to abort cover note issuing.";

int Box(const BStr& text, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, kTitle, style);
}
void Warn(const BStr& text) { Box(text, ui::MB_OK | ui::MB_ICONEXCLAMATION); }
void Catalogue(std::int32_t id, const BStr& title, const BStr& option) {
  if (auto message = CreateAs<client::IMessage>(client::CLSID_Message)) {
    std::int32_t pressed = 0;
    message->MessageBox(id, title, option, u"", u"", u"", u"", pressed);
  }
}
void Cancelled() { Catalogue(kCancelledMessage, u"Invalid Data", u"Operation"); }

// The refusals that only show their message.
const char16_t* RefusalText(std::int32_t status) {
  switch (status) {
    case 1: return u"Cover note already exist.";
    case 2: return u"Invalid cover note number!";
    case 3: return u"Float limit exceeded. Could not generate cover note!";
    case 4: return u"Cover note expired!";
    case 5: return u"The current agent status is not active. Operation aborted.";
    case 10: return u"Unable to write e-Cover Note record.\r\nPlease retry again later.";
    case 19:
      return u"System detected zero premium in extended cover section. Please re-enter extended cover details by "
             u"removing all extended covers, add details and click Calculate.";
    case 20:
      return u"Your agent code is currently barred by system. Cover note issuance is not allowed.\r\nPlease contact "
             u"your system administrator for assistance.";
    default: return nullptr;
  }
}

// The referred risk's reason asked in "COVRisk.htm"; true when the user gave it (OK).
bool AskReferralReason(ProposalComponent& cx, dom::Window& frame, const WriteRun& run) {
  ProposalRecord& r = cx.Record;
  cx.State.DialogOpen = true;
  Variant answer;
  try {
    answer = frame.ShowModalDialog(u"COVRisk.htm", Variant(run.referral), kRiskFeatures);
  } catch (...) {
    cx.State.DialogOpen = false;
    throw;
  }
  cx.State.DialogOpen = false;
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, toolkit::modStdFunc::ItemSeparator());
  if (items.empty() || items[0] != u"OK") {
    Cancelled();
    r.WaiveLoadingReferral.clear();
    return false;
  }
  r.ReferralStatus = u"R";
  r.ReferralReason = items.size() > 1 ? items[1] : BStr();
  return true;
}

}  // namespace

bool WriteCoverNote(ProposalComponent& cx, dom::Window& frame, WriteRun& run) {
  ProposalRecord& r = cx.Record;
  const ProposalState& s = cx.State;
  const BStr p = u"\uFFFB";
  for (;;) {
    if (run.record.empty()) return false;
    BStr answer;
    std::int32_t status = toolkit::modStdUI::CallClientProxy(
        u"UlvoGIUWR.CoverNote.Write",
        s.SessionUserId + p + run.number + p + BStr() + p + run.record + p + s.SessionAgentCode + p +
            vb::CStr(Variant(run.numberingKind)) + p + run.referral,
        answer);
    // A reply without its referral item has an empty one; a number sent is kept when none comes back.
    std::vector<BStr> items = toolkit::modStdFunc::Split(answer, p);
    if (!items.empty() && !items[0].empty()) run.number = items[0];
    run.referral = items.size() > 1 ? items[1] : BStr();
    if (status == 0) return true;
    if (const char16_t* text = RefusalText(status)) {
      Warn(text);
      return false;
    }
    switch (status) {
      case 6:
        Catalogue(kNonMotorMessage, kTitle, u"Non-Motor");
        return false;
      case 9:
        if (!AskReferralReason(cx, frame, run)) return false;
        break;
      case 13:
      case 14: {
        int answerButton = Box(kWaiveQuestion, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
        if (answerButton == ui::IDCANCEL) {
          Cancelled();
          return false;
        }
        bool yes = answerButton == ui::IDYES;
        if (status == 13) {
          r.WaiveLoadingReferral = yes ? u"L" : u"I";
          if (yes) {
            r.ReferralStatus = u"R";
            r.ReferralReason = u"Approval for waive loading only";
          }
        } else {
          r.WaiveLoadingReferral = yes ? u"R" : u"I";
          if (!AskReferralReason(cx, frame, run)) return false;
        }
        break;
      }
      case 15:
      case 16:
      case 17:
      case 18: {
        BStr text = status == 17 ? u"Cover Note issuance with Hazaradous Goods. Issue cover note is not allowed!"
                    : status == 18 ? u"The Client has been blacklisted. Issue cover note is not allowed!"
                                   : u"This vehicle has been blacklisted. Issue cover note is not allowed!";
        if (Box(text + kApprovalTail, ui::MB_YESNO | ui::MB_ICONEXCLAMATION) != ui::IDYES) {
          Cancelled();
          r.HazardReferral.clear();
          r.WaiveLoadingReferral.clear();
          r.ReferralStatus.clear();
          if (status == 18) r.BlacklistReferral.clear();
          return false;
        }
        r.HazardReferral = u"R";
        r.ReferralStatus = u"R";
        if (status == 18) r.BlacklistReferral = u"R";
        break;
      }
      default:
        Warn(u"An unknown error has occurred. Please consult your system administrator immediately.");
        return false;
    }
    run.record = modProposal::BuildCoverNoteRecord(cx);
  }
}

}  // namespace pelmar::proposal::direct_issue
