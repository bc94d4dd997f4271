// Main.IssueCoverNoteDirect: the proposal's checks, the issue choices, the client, the online
// payment, the confirmation, the write (direct_issue.h), the print and what follows.
//
// Server operations used (besides the write's): "UlvoGIUWR.CoverNote.CheckDuplicateEx",
// "UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate" (toolkit), "UlvoGlobal.Client.Write".
#include "pages/covernote/print/payment_report.h"
#include "pages/proposal/cover_note_record.h"
#include "pages/proposal/direct_issue.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/main_page.h"
#include "pages/proposal/premium_calc.h"
#include "pages/proposal/save_workflow.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/report/data_environment.h"
#include "platform/ui/msgbox.h"

#include <functional>

namespace pelmar::proposal {

namespace {

namespace ui_ = toolkit::modStdUI;
namespace sdk = toolkit::modUIFSDK;

constexpr char16_t kTitle[] = u"Print Cover Note";
constexpr char16_t kChoiceFeatures[] =
    u"status=no; dialogwidth=400px; dialogheight=280px; help: no; resizable: no; center: yes';";
constexpr char16_t kPaymentFeatures[] =
    u"status=no; dialogwidth=420px; dialogheight=280px; help: no; resizable: no; scrollable: no; center: yes';";

int Box(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}
void Warn(const BStr& text, const BStr& title = kTitle) { Box(text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION); }
void Inform(const BStr& text, const BStr& title = kTitle) { Box(text, title, ui::MB_OK | ui::MB_ICONINFORMATION); }

// An empty code never matches, so an unset parameter cannot match an empty cover code.
bool HasCode(const TextList& codes, const BStr& code) {
  if (code.empty()) return false;
  for (const BStr& c : codes)
    if (c == code) return true;
  return false;
}

// DialogOpen stays true only while the modal dialog is shown. It is cleared both on return and
// before an exception is rethrown.
Variant OpenDialog(ProposalState& s, dom::Window& w, const BStr& url, const BStr& argument, const BStr& features) {
  s.DialogOpen = true;
  Variant answer;
  try {
    answer = w.ShowModalDialog(url, Variant(argument), features);
  } catch (...) {
    s.DialogOpen = false;
    throw;
  }
  s.DialogOpen = false;
  return answer;
}
// An empty or null dialog result becomes "".
BStr Text(const Variant& v) { return v.IsEmpty() || v.IsNull() ? BStr() : v.ToBStr(); }

// The payment acknowledgement's report, kept while the deliverable is loaded.
struct PaymentPrint {
  covernote::PaymentReport report;
  report::DataEnvironment dePayment{u"dePayment"};
};

// Steps 11 and 12: the crane cover's sum insured and the duplicates; true when the issue may go on.
bool CheckCoversAndDuplicates(ProposalComponent& cx, dom::Window& w) {
  ProposalRecord& r = cx.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  const BStr crane = ui_::GetSysParameterValue(t, 1074);
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    if (crane.empty() || r.ExtCodes[i] != crane) continue;
    BStr amount = i < r.ExtSumsInsured.size() ? r.ExtSumsInsured[i] : BStr();
    BStr message = ui_::CheckExtSumInsured(
        t, vb::CCur(Variant(vb::Round(vb::CDbl(Variant(amount.empty() ? BStr(u"0") : amount)), 0))));
    if (!message.empty()) {
      Warn(message, u"Invalid Data");
      sdk::TabFocus(w, kTabPremium);
      return false;
    }
  }
  const BStr& marker = cx.State.Parameters.NewRegistrationMarker;
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  // The duplicate check by vehicle number runs only when neither the vehicle number nor the
  // trailer number is the new-registration marker. Otherwise the open-cover check by engine and
  // chassis runs.
  if (r.VehicleNo != marker && r.TrailerNo != marker) {
    // A trailer class is checked by its trailer number.
    BStr vehicle = ui_::IsTrailerClass(t, r.ClassCode) ? r.TrailerNo : r.VehicleNo;
    BStr effective = r.EffectiveDate, nric = r.NRIC, oldIc = r.OldIC, busReg = r.BusRegNo;
    std::int32_t status = ui_::CheckDuplicateEx(vehicle, effective, nric, oldIc, busReg);
    if (status == 0) return true;
    // Statuses 1 to 3 have their own messages. Any other non-zero status gets the generic error.
    Warn(status == 1   ? BStr(u"Policy with the vehicle number and overlapped POI is in force.\r\nPlease proceed with "
                              u"extension of the policy at cover note screen.")
         : status == 2 ? BStr(u"Cover note with the same vehicle number and overlapped POI has been issued!")
         : status == 3 ? BStr(u"Road Tax Purposes cover note has been issued for this vehicle number.\r\nPlease proceed "
                              u"with issuance of the Transfer Of Road Tax Purposes cover note at cover note screen.")
                       : unknown);
    return false;
  }
  BStr engine = r.EngineNo, chassis = r.ChassisNo, trailerChassis = r.TrailerChassisNo, cls = r.ClassCode;
  std::int32_t status = ui_::CheckOpenCoverDuplicate(engine, chassis, trailerChassis, cls);
  if (status == 0) return true;
  Warn(status == 1 ? BStr(u"New registration car (Open Cover) cover note with the same chassis number or engine "
                          u"number has been issued!")
                   : unknown);
  return false;
}

// Step 14: the pay mode the office requires; true when there is one or none is required. Another
// tab than the premium tab in use is left for it, whose load marks the pay-mode label (the request
// is made before the tab is focused, as the switch loads the page at once); on that tab the label
// of the page shown is marked.
bool CheckPaymentInformation(ProposalComponent& cx, dom::Window& w,
                             const std::function<dom::DocumentPtr()>& shownPage) {
  ProposalState& s = cx.State;
  // Nothing is required unless the office flag is "1" and the pay mode is empty.
  if (s.CNPaymentInfoInd != u"1" || !cx.Record.PayMode.empty()) return true;
  BStr start;
  ui_::GetNewPremiumDate(start);
  double today = vb::CDate(Variant(ui_::GetCurrentDateTime()));
  // Only whole days are compared, so a new-premium start date equal to today already selects the
  // rated tab. A missing or invalid start date keeps the plain Premium tab.
  bool rated = !start.empty() && vb::IsDate(Variant(start)) && static_cast<long>(today) >= static_cast<long>(vb::CDate(Variant(start)));
  const BStr tab = rated ? kTabRatedPremium : kTabPremium;
  const bool onTab = tab == s.CurrentTab;
  // The tab id and the action are joined with U+FFFE and are left for the page load to read.
  if (!onTab) s.PendingPremiumAction = tab + u"\uFFFEFocusPaymentInfo\uFFFE";
  modProposal::ShowIncompleteTab(w, tab);
  if (onTab)
    if (dom::DocumentPtr shown = shownPage())
      if (dom::ElementPtr label = shown->GetElementById(rated ? u"lblPaymode_RMT" : u"lblPaymode"))
        label->SetClassName(u"clsMandatoryLabel");
  return false;
}

// Step 18: the covers that may not go together; true when the issue may go on.
bool CheckCoverCombinations(ProposalComponent& cx, dom::Window& w) {
  // The extended-cover rules are checked first. The two codes from parameters 1078 and 1079 are
  // then refused for a prime-mover class with a trailer number.
  if (!save_workflow::CheckExtendedCoverRules(cx, w)) return false;
  ProposalRecord& r = cx.Record;
  toolkit::ToolkitState& t = cx.Toolkit();
  bool specialPerils = HasCode(r.ExtCodes, ui_::GetSysParameterValue(t, 1078)) ||
                       HasCode(r.ExtCodes, ui_::GetSysParameterValue(t, 1079));
  if (specialPerils && !vb::Trim(r.TrailerNo).empty() && ui_::IsPrimeMoverClass(t, r.ClassCode)) {
    Warn(u"SRCC & Inc Special Perils are not allowed for this class if \r\nthere is trailer attached with prime mover!",
         u"Extended Cover");
    if (cx.State.CurrentTab != kTabPremium) sdk::TabFocus(w, kTabPremium);
    return false;
  }
  return true;
}

// Step 22: the confirmation; true on OK.
bool ConfirmCoverNoteIssue(ProposalComponent& cx, const BStr& number, std::int32_t kind, bool print) {
  const ProposalRecord& r = cx.Record;
  bool thirdParty = r.ScopeOfCover == ui_::GetSysParameterValue(cx.Toolkit(), 1001);
  // Numbering kind 2 is described without a number. The other kinds show the number that was
  // chosen. Third party means the scope of cover equals parameter 1001.
  BStr line = kind == 2 ? (thirdParty ? BStr(u"New third party cover note with maximum loading imposed will be generated.")
                                      : BStr(u"New cover note will be generated."))
                        : (thirdParty ? u"Third party cover note [" + number +
                                            u"] with maximum loading has been imposed will be generated."
                                      : u"Cover Note [" + number + u"] will be generated.");
  BStr subject = u"[" + r.ProposalNo + u"; " + r.InsuredName + u"; " + r.TotalPremium + u"] ?";
  BStr question = line + u"\r\n" + (print ? u"Proceed to issue Cover Note for " : u"Proceed to save Cover Note for ") +
                  subject;
  return Box(question, print ? kTitle : u"Save Cover Note", ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK;
}

}  // namespace

// Runs the numbered steps in order, and each step can end the issue. Any exception that escapes is
// shown by the outer catch.
void Main::IssueCoverNoteDirect() {
  ProposalComponent& cx = Component();
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  dom::Window& w = PageWindow();
  try {
    // 1.
    if (r.ProposalNo.empty()) {
      Warn(u"Please get a Proposal first.", u"Incomplete Data");
      return;
    }
    // 2. A proposal with NCD goes to the cover-note screen with its ISM enquiry, handed over as
    // Print Cover Note hands it over.
    if (r.NCDPct != u"0" && r.NCDAmt != u"0") {
      Inform(u"Please proceed issuance from cover note issuance module with ISM enquiry/confirmation for NCD more "
             u"than 0%.");
      PrintCoverNote();
      return;
    }
    // 3 to 10.
    if (!save_workflow::CheckForSave(cx, w, save_workflow::CheckFor::Issue)) return;
    // 11, 12.
    if (!CheckCoversAndDuplicates(cx, w)) return;
    // 13.
    if (s.ExtDetailsStale) modProposal::RefreshExtCoverDetails(cx);
    // 14.
    if (!CheckPaymentInformation(cx, w, [this] { return TabPage(); })) return;
    // 15 to 17.
    if (!save_workflow::RecalculateIfChanged(cx, w, kTitle)) return;
    // 18.
    if (!CheckCoverCombinations(cx, w)) return;
    // 19. The issue choices.
    std::vector<BStr> choice = toolkit::modStdFunc::Split(
        Text(OpenDialog(s, w, u"dlgPrnCN.htm", u"PrintCN;" + s.SessionAgentCode + u";0", kChoiceFeatures)), u";");
    if (choice.empty()) return;
    // Padded to four entries so that indexes 1 to 3 can always be read.
    choice.resize(std::max<std::size_t>(choice.size(), 4));
    bool chosen = false;
    try {
      chosen = vb::CBool(Variant(choice[0]));
    } catch (const ComError&) {
      chosen = false;
    }
    if (!chosen) return;
    direct_issue::WriteRun run;
    std::int32_t issueMode = 0;
    // Options "0" and "1" use the number typed in, with numbering kind 0 or 1. Options "2" to "4"
    // use numbering kind 2, and "3" starts the number as "'". Any other option ends the issue.
    if (choice[1] == u"0" || choice[1] == u"1") {
      run.number = choice[2];
      run.numberingKind = issueMode = choice[1] == u"0" ? 0 : 1;
    } else if (choice[1] == u"2" || choice[1] == u"3" || choice[1] == u"4") {
      run.number = choice[1] == u"3" ? BStr(u"'") : BStr();
      run.numberingKind = 2;
      issueMode = static_cast<std::int32_t>(vb::CLng(Variant(choice[1])));
    } else {
      return;
    }
    // Printing happens only for the exact text "true".
    bool print = choice[3] == u"true";
    // 20.
    save_workflow::WriteClientRecord(cx, kTitle);
    // 21. The online payment, taken once for this proposal and premium.
    bool paidOnline = false;
    if (r.PayMode == u"W") {
      // An earlier payment is reused only for the same proposal number and total premium, so a
      // changed premium asks for payment again.
      if (!r.OnlinePaymentRef.empty() && s.PaidProposalNo == r.ProposalNo && s.PaidAmount == r.TotalPremium) {
        paidOnline = true;
      } else {
        BStr answer = Text(OpenDialog(s, w, u"dlgOnlinePay.htm", u"Online Payment;" + r.TotalPremium, kPaymentFeatures));
        std::vector<BStr> items = toolkit::modStdFunc::Split(answer, u";");
        // Only an answer whose first item is "true" goes on, for example "true;REF", with the
        // second item kept as the reference.
        if (answer.empty() || vb::LCase(answer) == u"false" || items.empty() || vb::LCase(items[0]) != u"true") return;
        r.OnlinePaymentRef = items.size() > 1 ? items[1] : BStr();
        s.PaidProposalNo = r.ProposalNo;
        s.PaidAmount = r.TotalPremium;
        paidOnline = true;
      }
    }
    // 22.
    if (!ConfirmCoverNoteIssue(cx, run.number, run.numberingKind, print)) return;
    // 23. The record; an empty one (its error shown) ends the issue.
    run.record = modProposal::BuildCoverNoteRecord(cx);
    if (run.record.empty()) return;
    // Cleared before the write so the referral checks further on read only what the write sets.
    r.WaiveLoadingReferral.clear();
    r.HazardReferral.clear();
    r.BlacklistReferral.clear();
    // 24.
    if (!direct_issue::WriteCoverNote(cx, w, run)) return;
    // 25.
    r.CoverNoteNo = run.number;
    // Refreshes the Proposer page when it is shown, so that it displays the number.
    if (s.CurrentTab == kTabProposer)
      if (dom::DocumentPtr page = TabPage()) modProposal::RestorePageFromRecord(cx, kTabProposer, page, w);
    // 26.
    const BStr& number = run.number;
    bool referred = r.ReferralStatus == u"R" || r.WaiveLoadingReferral == u"L" || r.HazardReferral == u"R" ||
                    r.BlacklistReferral == u"R";
    // A printing error is shown, but the success message after it is still given.
    auto printIssued = [&] {
      try {
        direct_issue::PrintIssuedCoverNote(cx, issueMode, number);
      } catch (const std::exception& e) {
        ui_::ShowErrorMessage(CaughtError(e));
      }
    };
    // Numbering kind 2 always reports generated or saved. For the other kinds, a referral turns a
    // print into a submission for approval.
    if (run.numberingKind == 2) {
      if (print) {
        printIssued();
        Inform(u"Cover Note [" + number + u"] has been generated successfully.");
      } else {
        Inform(u"Cover Note [" + number + u"] has been saved successfully.", u"Save Cover Note");
      }
    } else if (print && !referred) {
      printIssued();
      Inform(u"Cover notes have been generated successfully.");
    } else if (print) {
      Inform(u"Cover Note [" + number + u"] has been submitted for approval.", u"Save Cover Note");
    } else {
      Inform(u"Cover notes have been saved successfully.", u"Save Cover Note");
    }
    // 27. From now on Print Proposal prints the proposal as it was issued.
    s.CoverNoteGenerated = true;
    // The snapshot string and record are taken after the write, so they hold the issued state.
    s.SnapshotString = modProposal::BuildSnapshotString(cx);
    s.SnapshotRecord = r;
    // Saving and printing the cover note are disabled after the issue, and only the proposal print
    // stays enabled.
    sdk::DisableCmdButton(w, u"cmdMPSave");
    sdk::EnableCmdButton(w, u"cmdMPPrint");
    sdk::DisableCmdButton(w, u"cmdMPPrintCN");
    // 28.
    if (paidOnline) {
      if (Box(u"Proceed to print payment acknowledgment receipt for [" + number + u"; " + r.InsuredName +
                  u"] ?\r\n\r\nWARNING!!! Remember to remove your pre-printed cover note from the printer before "
                  u"continue printing the payment acknowledgement receipt.",
              kTitle, ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK) {
        try {
          // The payment report and its data environment are taken from the current thread's state.
          PaymentPrint& payment = ThreadState<PaymentPrint>::Current();
          payment.report.PrintPaymentAck(number, r.InsuredName, r.OnlinePaymentRef, payment.dePayment);
        } catch (const std::exception& e) {
          ui_::ShowErrorMessage(CaughtError(e));
        }
      }
      Inform(u"Your Online Payment is in process.\r\nPlease check its status later.", u"Online Payment");
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::proposal
