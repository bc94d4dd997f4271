// The direct issue's write loop, by the server's status.
#include "pages/proposal/direct_issue.h"

#include <algorithm>

#include "client/message/message.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/proposal/cover_note_record.h"
#include "pages/toolkit/code_lists.h"
#include "platform/automation/thread_state.h"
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
// Message-catalogue ids shown through the client message component.
constexpr std::int32_t kCancelledMessage = 1210014, kNonMotorMessage = 1210016;
constexpr char16_t kWaiveQuestion[] =
    u"For waive the loading please seek approval from the authorised person\r\n\r\nIf YES, click YES to seek for "
    u"approval.\r\nIf NO, click NO to continue to issue the cover note with current loading charged.";
constexpr char16_t kApprovalTail[] =
    u"\r\nPlease seek approval from the authorised person.\r\n\r\nIf YES, click YES to seek for approval.\r\nIf NO, "
    u"click NO to abort cover note issuing.";

// Every box here uses the issue title and the active window as its owner.
int Box(const BStr& text, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, kTitle, style);
}
void Warn(const BStr& text) { Box(text, ui::MB_OK | ui::MB_ICONEXCLAMATION); }
void Catalogue(std::int32_t id, const BStr& title, const BStr& option) {
  // If the message component cannot be created, nothing is shown. The pressed button is never
  // read.
  if (auto message = CreateAs<client::IMessage>(client::CLSID_Message)) {
    std::int32_t pressed = 0;
    message->MessageBox(id, title, option, u"", u"", u"", u"", pressed);
  }
}
void Cancelled() { Catalogue(kCancelledMessage, u"Invalid Data", u"Operation"); }

// The refusals that only show their message.
const char16_t* RefusalText(std::int32_t status) {
  // These statuses end the issue with only a warning. A null result hands the status to
  // WriteCoverNote's own cases.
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
  // DialogOpen is raised around the modal dialog and lowered on both the normal path and the
  // exception path before the error is rethrown.
  cx.State.DialogOpen = true;
  Variant answer;
  try {
    answer = frame.ShowModalDialog(u"COVRisk.htm", Variant(run.referral), kRiskFeatures);
  } catch (...) {
    cx.State.DialogOpen = false;
    throw;
  }
  cx.State.DialogOpen = false;
  // An empty or null return counts as a refusal, as does any first item other than OK.
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, toolkit::modStdFunc::ItemSeparator());
  if (items.empty() || items[0] != u"OK") {
    Cancelled();
    // A refusal also clears the waive-loading referral that status 14 may have set.
    r.WaiveLoadingReferral.clear();
    return false;
  }
  r.ReferralStatus = u"R";
  // On acceptance the record is marked referred and the second item becomes the reason, empty when
  // the dialog returned only OK.
  r.ReferralReason = items.size() > 1 ? items[1] : BStr();
  return true;
}

// What printing reads of the proposal entry.
class ProposalPrintView : public covernote::PrintEntryView {
 public:
  explicit ProposalPrintView(const ProposalComponent& cx) : cx_(cx) {}
  BStr UserId() const override { return cx_.State.SessionUserId; }
  BStr EntryMode() const override { return u"IssueCN"; }
  std::vector<BStr> MotorCoverList() const override { return cx_.State.Lists.ScopesOfCover; }
  // Printing's agent code is dropped; the print record takes the session agent in FillPrintRecord.
  void SetUserAgentCode(const BStr&) override {}

 private:
  const ProposalComponent& cx_;
};

// The record issue mode 3 keeps, while the deliverable is loaded.
struct KeptPrint {
  covernote::CoverNotePrintRecord record;
};

BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }
BStr U(const BStr& text) { return vb::UCase(vb::Trim(text)); }
BStr Two(double value) { return vb::FormatNumber(Variant(value), 2); }
// Blank text counts as 0. Commas are stripped first, so "1,250.50" gives 1250.5. Other text that
// does not convert raises from the conversion.
double Num(const BStr& text) {
  BStr t = vb::Replace(vb::Trim(text), u",", u"");
  return t.empty() ? 0 : vb::CDbl(Variant(t));
}
BStr TwoOrZero(const BStr& text) { return Two(Num(text)); }
// Prints with no decimals, rounded: "12,345.6" shows as "12,346".
BStr WholeNumber(const BStr& text) { return vb::FormatNumber(Variant(Num(text)), 0); }

}  // namespace

void FillPrintRecord(ProposalComponent& cx, const BStr& number, covernote::CoverNotePrintRecord& p) {
  const ProposalRecord& r = cx.Record;
  const ProposalState& s = cx.State;
  toolkit::ToolkitState& t = cx.Toolkit();
  // Starts from a default record so that no field from an earlier fill survives.
  p = covernote::CoverNotePrintRecord();
  p.CoverNoteNo = number;
  BStr agentName;
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Agent.GetName", s.SessionAgentCode, agentName);
  p.AgentName = vb::UCase(agentName);
  p.AgentCode = vb::UCase(s.SessionAgentCode);
  p.UserId = s.SessionUserId;
  p.IssueDate = covernote::page::FormatDate(Variant(vb::Trim(r.EntryDateTime)));
  p.InsuredName = U(r.InsuredName);
  p.Address = U(r.Address);
  p.Postal = vb::Trim(r.PostCode);
  p.Town = U(r.City) + u", " + U(r.StateName);
  p.State = U(r.StateName);
  p.InsuredType = r.InsuredType;
  p.NewIC = U(r.NRIC);
  // A personal insured ("P") prints the old IC; any other type prints the business registration
  // number in that column.
  p.OldIC = U(r.InsuredType == u"P" ? r.OldIC : r.BusRegNo);
  p.BusinessRegNo = r.BusRegNo;
  p.LicenceNo = U(r.LicenceNo);
  p.EffectiveTime = covernote::page::FormatTime(Variant(r.EffectiveTime));
  p.EffectiveDate = covernote::page::FormatDate(Variant(r.EffectiveDate));
  p.ExpiryDate = covernote::page::FormatDate(Variant(r.ExpiryDate));
  p.MakeModel = U(r.Model) + u" " + U(r.BodyType);
  p.VehicleNo = r.VehicleNo;
  p.TrailerNo = r.TrailerNo;
  p.Capacity = r.Capacity;
  p.UOMCode = vb::UCase(r.CapacityUOM);
  // The year is read through a 1 January date, so text that is not a year raises. A two-digit year
  // follows the usual date-window rules of that conversion.
  p.YearMade = r.YearOfMake.empty() ? BStr() : vb::CStr(Variant(vb::Year(vb::CDate(Variant(u"1-1-" + r.YearOfMake)))));
  p.LogbookNo = vb::UCase(r.LogbookNo);
  p.EngineNo = vb::UCase(r.EngineNo);
  p.ChassisNo = vb::UCase(r.ChassisNo);
  p.TrailerChassisNo = vb::UCase(r.TrailerChassisNo);
  // Names are listed only when the first name is filled. Blank names are skipped, and each kept
  // name ends with CR LF.
  if (!At(r.DriverNames, 0).empty())
    for (const BStr& name : r.DriverNames)
      if (!vb::Trim(name).empty()) p.NamedDrivers += U(name) + u"\r\n";
  // The covers, and the amounts of the covers the form names by parameter.
  p.ExtCoverCodes = r.ExtCodes.empty() ? TextList{BStr()} : r.ExtCodes;
  p.ExtCoverAmounts = r.ExtSumsInsured.empty() ? TextList{BStr()} : r.ExtSumsInsured;
  const BStr featured = toolkit::modStdUI::GetSysParameterValue(t, 1003);
  const BStr special1005 = toolkit::modStdUI::GetSysParameterValue(t, 1005);
  const std::vector<BStr> list1002 = toolkit::modStdFunc::Split(toolkit::modStdUI::GetSysParameterValue(t, 1002), u";");
  bool found1005 = false, found1002 = false;
  double others = 0, amount1002 = 0;
  // Each non-empty cover goes into one bucket, tried in this order: the first code equal to
  // parameter 1003, then the first equal to 1005, then the first code in 1002's semicolon list.
  // Anything else, including a repeat of an already-found code, adds to the others' total.
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    const BStr& code = r.ExtCodes[i];
    if (code.empty()) continue;
    const double amount = Num(At(r.ExtSumsInsured, i));
    if (!featured.empty() && code == featured && !p.FeaturedCoverFound) {
      p.FeaturedCoverFound = true;
      p.FeaturedCoverAmount = Two(amount);
    } else if (!special1005.empty() && code == special1005 && !found1005) {
      found1005 = true;
      p.SpecialCoverAmount1005 = Two(amount);
    } else if (!found1002 && std::find(list1002.begin(), list1002.end(), code) != list1002.end()) {
      found1002 = true;
      amount1002 = amount;
    } else {
      others += amount;
    }
  }
  // Totals of zero print blank rather than "0.00".
  p.SpecialCoverAmount1002 = amount1002 == 0 ? BStr() : Two(amount1002);
  p.OtherCoversTotal = others == 0 ? BStr() : Two(others);
  p.ClassCode = r.ClassCode;
  p.ClassDescription = vb::UCase(toolkit::modStdUI::GetDescriptionByCode(r.ClassCode, s.Lists.Classes));
  p.ClassUseCode = r.UseCode;
  p.ScopeCode = r.ScopeOfCover;
  p.ScopeDescription = toolkit::modStdUI::GetDescriptionByCode(r.ScopeOfCover, s.Lists.ScopesOfCover);
  p.SumInsured = WholeNumber(r.VehicleSumInsured);
  p.TrailerSumInsured = TwoOrZero(r.TrailerSumInsured);
  p.Excess = WholeNumber(r.ExcessAmt);
  // The total premium is floored at zero before stamp duty and service tax are subtracted; for
  // example 500, 10 and 30 give "460.00".
  p.Premium = Two(std::max(0.0, Num(r.TotalPremium)) - Num(r.StampDuty) - Num(r.ServiceTaxAmt));
  p.OTCAmount = Two(std::max(0.0, Num(r.OTCAmount)));
  p.StampDuty = TwoOrZero(r.StampDuty);
  p.ServiceTax = TwoOrZero(r.ServiceTaxAmt);
  p.Mortgagee = vb::UCase(r.Mortgagee);
  p.HPOwner = vb::UCase(r.Mortgagee);
  static const char16_t* const kCategories[] = {u"P", u"M", u"C"};
  // Categories 0, 1 and 2 map to P, M and C; any other value leaves the marker empty.
  p.CategoryMarker = s.ProposalCategory >= 0 && s.ProposalCategory <= 2 ? kCategories[s.ProposalCategory] : u"";
  p.IsNew = true;
  p.NCDPct = TwoOrZero(r.NCDPct);
  p.NCDAmount = TwoOrZero(r.NCDAmt);
  p.LoadPct = TwoOrZero(r.LoadingPct);
  p.LoadAmount = TwoOrZero(r.LoadingAmt);
  p.TotalExtraPremium = TwoOrZero(r.TotalExtPremium);
  p.ExtraLoading = TwoOrZero(r.ExtraLoadingAmt);
  p.DateOfBirth = r.DateOfBirth;
  p.Gender = vb::UCase(r.Gender);
  p.Email = r.Email;
  // The house phone is used; the business phone only when the house phone is empty.
  p.PhoneNo = !r.HouseTel.empty() ? r.HouseTel : r.BusinessTel;
  p.HandPhone = r.MobileTel;
}

void PrintIssuedCoverNote(ProposalComponent& cx, std::int32_t issueMode, const BStr& number) {
  ProposalPrintView view(cx);
  covernote::PrintModule module(cx.Toolkit(), view);
  FillPrintRecord(cx, number, module.record);
  // Mode 3 keeps the filled record in this thread's state for KeptPrintRecord instead of printing.
  // Other modes print at once through the module.
  if (issueMode == 3) {
    ThreadState<KeptPrint>::Current().record = module.record;
    return;
  }
  covernote::modPrintCN::PrintFilledRecord(module, issueMode);
}

const covernote::CoverNotePrintRecord& KeptPrintRecord() { return ThreadState<KeptPrint>::Current().record; }

bool WriteCoverNote(ProposalComponent& cx, dom::Window& frame, WriteRun& run) {
  ProposalRecord& r = cx.Record;
  const ProposalState& s = cx.State;
  const BStr p = u"\uFFFB";
  // Each pass sends the record and reads the status. The loop ends, or, after a handled referral,
  // the record is rebuilt and sent again.
  for (;;) {
    // An empty record, including the one BuildCoverNoteRecord returns after an error, ends the
    // loop with false.
    if (run.record.empty()) return false;
    BStr answer;
    // The arguments are user, number, an empty item, record, agent, numbering kind and referral,
    // joined by U+FFFB.
    std::int32_t status = toolkit::modStdUI::CallClientProxy(
        u"UlvoGIUWR.CoverNote.Write",
        s.SessionUserId + p + run.number + p + BStr() + p + run.record + p + s.SessionAgentCode + p +
            vb::CStr(Variant(run.numberingKind)) + p + run.referral,
        answer);
    // A reply without its referral item has an empty one; a number sent is kept when none comes back.
    std::vector<BStr> items = toolkit::modStdFunc::Split(answer, p);
    if (!items.empty() && !items[0].empty()) run.number = items[0];
    run.referral = items.size() > 1 ? items[1] : BStr();
    // Only status 0 counts as written. The number read above stays in run for the caller.
    if (status == 0) return true;
    if (const char16_t* text = RefusalText(status)) {
      Warn(text);
      return false;
    }
    switch (status) {
      case 6:
        // Status 6 shows the non-motor catalogue message and stops.
        Catalogue(kNonMotorMessage, kTitle, u"Non-Motor");
        return false;
      case 9:
        // Status 9 asks for the referral reason. Giving one loops to resend; refusing stops.
        if (!AskReferralReason(cx, frame, run)) return false;
        break;
      case 13:
      case 14: {
        // Cancel stops. Yes and No both go on, with different waive-loading codes.
        int answerButton = Box(kWaiveQuestion, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
        if (answerButton == ui::IDCANCEL) {
          Cancelled();
          return false;
        }
        bool yes = answerButton == ui::IDYES;
        // Status 13: Yes gives "L" and refers the record for waive loading only, No gives "I".
        // Status 14: Yes gives "R", No gives "I", and either way the reason dialog must then
        // succeed.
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
        // Any answer but Yes clears the hazard, waive-loading and referral markers, plus the
        // blacklist marker for status 18 only, and then stops.
        if (Box(text + kApprovalTail, ui::MB_YESNO | ui::MB_ICONEXCLAMATION) != ui::IDYES) {
          Cancelled();
          r.HazardReferral.clear();
          r.WaiveLoadingReferral.clear();
          r.ReferralStatus.clear();
          if (status == 18) r.BlacklistReferral.clear();
          return false;
        }
        // The rebuilt record sends these markers in fields 161, 124 and, for status 18, 169.
        r.HazardReferral = u"R";
        r.ReferralStatus = u"R";
        if (status == 18) r.BlacklistReferral = u"R";
        break;
      }
      default:
        Warn(u"An unknown error has occurred. Please consult your system administrator immediately.");
        return false;
    }
    // Rebuilding after each handled status is what carries the markers set above to the server on
    // the next pass.
    run.record = modProposal::BuildCoverNoteRecord(cx);
  }
}

}  // namespace pelmar::proposal::direct_issue
