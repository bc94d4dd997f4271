// POLCover: the policy enquiry's Cover tab, where every read of the enquiry happens.
#include "client/uiutility/formatting.h"
#include "pages/enquiry/mod_enquiry.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace stdui = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

// Title of every warning box that Warn raises on this tab.
constexpr char16_t kGetPolicy[] = u"Get Policy";
constexpr char16_t kRecordNotFound[] = u"Record Not Found.";
// The policy's CancelDate is appended to this text when a read returns status 4.
constexpr char16_t kCancelledOn[] = u"Policy has been cancelled or Risk has been terminated on ";
constexpr char16_t kPendingEndorsement[] =
    u"There is pending endorsement waiting for process at DRUMLANE. No further transaction allowed.";
// Window features of the renewal confirmation dialog; kOptionsFeatures below is the wider
// risk-choice dialog.
constexpr char16_t kConfirmFeatures[] =
    u"status=no; dialogwidth=400px; dialogheight=280px; help: no; resizable: no; center: yes';";
constexpr char16_t kOptionsFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=410px; help: no; resizable: no; center: yes';";

// An OK-only exclamation box over the active window, for the not-found, pending-endorsement and
// cancellation notices.
void Warn(BStrView text) {
  ui::MessageBox(ui::GetActiveWindow(), text, kGetPolicy, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// The box read-only as the toolkit makes a field so (its reference is released: a copy goes).
void MakeReadOnly(const dom::ElementPtr& element) {
  dom::ElementPtr field = element;
  toolkit::modStdUI::DisableFieldKeepTabIndex(field);
}

// Bounds-checked element read: an index past the end raises error 9 instead of reading outside the
// vector.
const BStr& Field(const std::vector<BStr>& fields, std::size_t index) {
  if (index >= fields.size()) RaiseError(9);
  return fields[index];
}

}  // namespace

void POLCover::Attach(const dom::WindowPtr& window) {
  PolicyEnquiryPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"cmdGo_onclick", [this] { cmdGo_onclick(); });
  doc->Bind(u"cmdGo_onkeypress", [this] {
    // Enter (key code 13) starts the read; this handler returns false, while the box's handler
    // below returns true.
    if (KeyCode() == 13) cmdGo_onclick();
    return false;
  });
  doc->Bind(u"txtPolicyNoOrCNoteNo_onkeypress", [this] {
    if (KeyCode() == 13) cmdGo_onclick();
    return true;
  });
  doc->Bind(u"cmdGo_onmouseover", [this] {
    // The hand cursor is set only outside policy enquiry mode, because in that mode cmdGo_onclick
    // returns at once.
    if (!Pe().PolicyEnquiryMode) El(u"cmdGo")->SetStyle(u"cursor", u"hand");
  });
}

void POLCover::DHTMLPage_Load() {
  auto& shared = Shared();
  auto& pe = shared.PolicyEnquiry;
  shared.CurrentPageName = kCoverTab;
  PageLoaded = true;
  InitFields();
  dom::Window& w = PageWindow();
  BStr policyNo = vb::CStr(stdui::GetCookie(w, u"EnquiryPolicyNo"));
  // The cookie may carry "policy/risk": "P1/2" gives policy "P1" and selected risk "2"; any other
  // count of parts leaves the text whole.
  auto parts = Split(policyNo, u"/");
  if (parts.size() == 2) {
    policyNo = parts[0];
    shared.SelectedRiskNo = parts[1];
  }
  const BStr endorsementDate = vb::CStr(stdui::GetCookie(w, u"EnquiryEffDate"));
  auto box = El(u"txtPolicyNoOrCNoteNo");
  // Plain mode: a number from the cookie is read at once; without one, the box shows LastSearchKey
  // after a cover-note read, else the current policy number, and nothing is read.
  if (!pe.PolicyEnquiryMode) {
    if (!policyNo.empty()) {
      box->SetValue(policyNo);
      cmdGo_onclick();
    } else {
      box->SetValue(pe.ReadByCoverNote ? pe.LastSearchKey : shared.EnquiryPolicyNo);
    }
    try {
      box->Focus();
    } catch (const ComError&) {
      // A box the page does not show keeps no focus.
    }
  } else {
    // Endorsement view: the box is made read-only and the policy is read as at a date, taken from
    // both cookies when both are set, else from the current policy number and the stored
    // CurEndorsementDate.
    if (!policyNo.empty() && !endorsementDate.empty()) {
      box->SetValue(policyNo);
      // Kept so that a later load without the cookies reads the same endorsement again.
      pe.CurEndorsementDate = endorsementDate;
      MakeReadOnly(box);
      ReadEndorsement(policyNo, endorsementDate);
    } else {
      box->SetValue(shared.EnquiryPolicyNo);
      MakeReadOnly(box);
      ReadEndorsement(box->Value(), pe.CurEndorsementDate);
    }
  }
  // Runs on every path, so the labels show what the read left, or the data already held when
  // nothing was read.
  ShowCover();
}

// Errors here are shown, not raised, so the load goes on to the read.
void POLCover::InitFields() {
  try {
    El(u"txtPolicyNoOrCNoteNo")->SetTabIndex(1);
    El(u"cmdGo")->SetTabIndex(1);
    El(u"txtPolicyNoOrCNoteNo")->SetStyle(u"textTransform", u"uppercase");
    for (auto id : {u"lblCity", u"lblState", u"lblMailAdd", u"lblMailPostCode", u"lblMailCity", u"lblMailState"}) {
      El(id)->SetStyle(u"visibility", u"hidden");
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// Go does nothing in the endorsement view, where the box is read-only; an empty box warns without
// calling the server.
void POLCover::cmdGo_onclick() {
  try {
    if (Pe().PolicyEnquiryMode) return;
    const BStr number = El(u"txtPolicyNoOrCNoteNo")->Value();
    if (number.empty()) {
      Warn(kRecordNotFound);
      return;
    }
    ReadPolicy(number);
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLCover::ReadPolicy(const BStr& number) {
  try {
    auto& shared = Shared();
    auto& pe = shared.PolicyEnquiry;
    BStr message, title;
    std::int32_t check = 0;
    // The check value decides the operation: 0 treats the text as a cover note number, any other
    // value as a policy number; a failed HRESULT is raised, then caught and shown below.
    HRESULT hr = stdui::SharedFormatting(Toolkit()).CheckIsCoverNoteNumber(number, message, title, check);
    if (Failed(hr)) ThrowHr(hr);
    BStr appId, input;
    if (check == 0) {
      appId = u"Cavrel.Policy.ReadByCoverNote";
      // Parameters are joined by ParamSeparator: number, agent code, "0"; ReadEx puts the selected
      // risk after the number.
      input = number + ParamSeparator() + shared.SessionAgentCode + ParamSeparator() + u"0";
      pe.ReadByCoverNote = true;
    } else {
      if (!shared.SelectedRiskNo.empty()) {
        appId = u"Cavrel.Policy.ReadEx";
        input = number + ParamSeparator() + shared.SelectedRiskNo + ParamSeparator() + shared.SessionAgentCode +
                ParamSeparator() + u"0";
      } else {
        appId = u"Cavrel.Policy.Read";
        input = number + ParamSeparator() + shared.SessionAgentCode + ParamSeparator() + u"0";
      }
      pe.ReadByCoverNote = false;
    }
    BStr result;
    std::int32_t status = stdui::CallClientProxy(appId, input, result);

    auto box = El(u"txtPolicyNoOrCNoteNo");
    std::vector<BStr> parts;
    // Part 0 is the number as the server returns it, written back upper-cased; part 1 is the
    // policy record, or for status 3 the risk list.
    if (!result.empty()) {
      parts = Split(result, ParamSeparator());
      box->SetValue(vb::UCase(parts[0]));
      pe.PolicyRecord = Split(Field(parts, 1), FieldSeparator());
    } else {
      // An empty reply clears the cover-note flag, so the next load does not offer LastSearchKey.
      pe.ReadByCoverNote = false;
    }

    // Status 2 asks whether to force the renewal read; the answer is "flag;number". A true flag
    // with a number equal to record field 24 becomes status 0, a different number status 1 (not
    // found); a false flag or a cancelled dialog leaves status 2, which the switch ignores.
    if (status == 2) {
      const BStr answer = vb::CStr(PageWindow().ShowModalDialog(u"dlgPrnCN.htm", Variant(BStr(u"ForceReadRenewal")),
                                                                 kConfirmFeatures));
      if (!answer.empty()) {
        auto items = Split(answer, u";");
        if (vb::CBool(Variant(items[0]))) {
          if (Field(items, 1) == Field(pe.PolicyRecord, 24)) {
            status = 0;
          } else {
            status = 1;
            pe.ReadByCoverNote = false;
          }
        }
      }
    }

    // 0 and 4 show the policy (4 also warns of the cancellation), 1 and 98/99 clear the data, 3
    // offers the risks, and 5 warns but keeps the data shown.
    switch (status) {
      case 0:
      case 4:
        ShowReadPolicy(status);
        break;
      case 1:
        Warn(kRecordNotFound);
        stdui::ShowPageTitle(PageWindow(), u"Policy Enquiry", u"");
        modEnquiry::ClearPolicyData(shared);
        ShowCover();
        break;
      case 3:
        ChooseRisk(Field(parts, 1));
        break;
      case 5:
        Warn(kPendingEndorsement);
        stdui::ShowPageTitle(PageWindow(), u"Policy Enquiry", u"");
        break;
      case 98:
      case 99:
        modEnquiry::ShowUnknownError();
        stdui::ShowPageTitle(PageWindow(), u"Policy Enquiry", u"");
        modEnquiry::ClearPolicyData(shared);
        ShowCover();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

// After a cover-note read the policy number comes from record field 26 and the typed key goes to
// LastSearchKey; otherwise the trimmed, upper-cased box text is the policy number.
void POLCover::ShowReadPolicy(std::int32_t status) {
  auto& shared = Shared();
  auto& pe = shared.PolicyEnquiry;
  const BStr boxText = El(u"txtPolicyNoOrCNoteNo")->Value();
  if (pe.ReadByCoverNote) {
    shared.EnquiryPolicyNo = vb::UCase(Field(pe.PolicyRecord, 26));
    pe.LastSearchKey = vb::Trim(boxText);
  } else {
    shared.EnquiryPolicyNo = vb::UCase(vb::Trim(boxText));
  }
  stdui::ShowPageTitle(PageWindow(), u"Policy Enquiry", shared.EnquiryPolicyNo);
  // ClearPolicyData also empties the selected risk, so the risk is saved and put back after
  // parsing; the next read then uses ReadEx with the same risk.
  const BStr riskNo = shared.SelectedRiskNo;
  modEnquiry::ClearPolicyData(shared);
  // True also fills PolicyHistoryBase, which POLHistEnq adds as the current row.
  modEnquiry::ParsePolicyRecord(shared, pe.PolicyRecord, true);
  // Runs after parsing so that ClassCode is the new policy's.
  LoadClassUses();
  shared.SelectedRiskNo = riskNo;
  if (status == 4) Warn(BStr(kCancelledOn) + shared.Policy.CancelDate);
  // The read runs on the Cover tab, which is on view: it is not focused again (a tab focused
  // again loads again here, and the endorsement view reads at every load).
  ShowCover();
}

// The risk list's fields become records and its items become fields, giving the dialog one record
// per risk after the "Enquiry Options", agent and user items.
void POLCover::ChooseRisk(const BStr& list) {
  auto& shared = Shared();
  // Order matters: turning items into fields first would let this step turn them into records as
  // well.
  BStr records = vb::Replace(list, FieldSeparator(), RecordSeparator());
  records = vb::Replace(records, ItemSeparator(), FieldSeparator());
  const BStr argument = BStr(u"Enquiry Options") + ItemSeparator() + shared.SessionAgentCode + ItemSeparator() +
                        shared.SessionUserID + ItemSeparator() + records;
  const BStr answer = vb::CStr(PageWindow().ShowModalDialog(u"dlgEnq.htm", Variant(argument), kOptionsFeatures));
  // The answer is "policy?risk"; a cancelled dialog leaves everything as it was, and otherwise the
  // read runs again with the chosen risk.
  if (answer.empty()) return;
  auto items = Split(answer, u"?");
  auto box = El(u"txtPolicyNoOrCNoteNo");
  box->SetValue(items[0]);
  shared.SelectedRiskNo = Field(items, 1);
  ReadPolicy(box->Value());
}

// The reply of ReadEH is the record itself, with no leading number part; any status other than 0,
// 1 or 4 leaves the data and labels unchanged.
void POLCover::ReadEndorsement(const BStr& policyNo, const BStr& endorsementDate) {
  try {
    auto& shared = Shared();
    auto& pe = shared.PolicyEnquiry;
    const BStr input = policyNo + ParamSeparator() + shared.SelectedRiskNo + ParamSeparator() + endorsementDate +
                       ParamSeparator() + shared.SessionAgentCode + ParamSeparator() + u"0";
    BStr result;
    const std::int32_t status = stdui::CallClientProxy(u"Cavrel.Policy.ReadEH", input, result);
    if (!result.empty()) pe.PolicyRecord = Split(result, FieldSeparator());
    if (status == 0 || status == 4) {
      shared.EnquiryPolicyNo = vb::UCase(vb::Trim(El(u"txtPolicyNoOrCNoteNo")->Value()));
      stdui::ShowPageTitle(PageWindow(), u"Motor Endorsement Enquiry", shared.EnquiryPolicyNo);
      modEnquiry::ClearPolicyData(shared);
      // False: PolicyHistoryBase is not filled from an endorsement record.
      modEnquiry::ParsePolicyRecord(shared, pe.PolicyRecord, false);
      LoadClassUses();
      if (status == 4) Warn(BStr(kCancelledOn) + shared.Policy.CancelDate);
      ShowCover();
    } else if (status == 1) {
      Warn(kRecordNotFound);
      stdui::ShowPageTitle(PageWindow(), u"Motor Endorsement Enquiry", u"");
      modEnquiry::ClearPolicyData(shared);
      ShowCover();
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLCover::LoadClassUses() {
  try {
    auto& toolkit = Toolkit();
    // A nonzero UseLocalTable skips the server call and keeps the current ClassUseList; otherwise
    // an empty reply empties the list.
    if (vb::CDbl(Variant(toolkit.UseLocalTable)) != 0) return;
    BStr result;
    stdui::CallClientProxy(u"Cavrel.Find.Browse", BStr(u"6") + ParamSeparator() + Shared().Policy.ClassCode, result);
    Pe().ClassUseList = result.empty() ? std::vector<BStr>{} : Split(result, RecordSeparator());
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLCover::ShowCover() { modEnquiry::ShowPolicyCover(Shared(), Toolkit(), GetDocument()); }

}  // namespace pelmar::enquiry
