// The readers of the Cover tab and the commands that start them.
#include "pages/covernote/document_read.h"

#include "client/message/message.h"
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::coverread {
namespace {

using page::El;
using page::Value;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::Split;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

// Message texts shared by the readers. Each reader shows them under its own title.
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
constexpr char16_t kNotFound[] = u"Record Not Found.";
constexpr char16_t kPendingEndorsement[] =
    u"There is pending endorsement waiting for process at DRUMLANE. No further transaction allowed.";
constexpr char16_t kCancelledOn[] = u"Policy has been cancelled or Risk has been terminated on ";
// Window features for the modal dialogs. Only the width and height differ between them.
constexpr char16_t kForceReadFeatures[] =
    u"status=no; dialogwidth=400px; dialogheight=280px; help: no; resizable: no; center: yes';";
constexpr char16_t kEnquiry380[] =
    u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';";
constexpr char16_t kEnquiry410[] =
    u"status=no; dialogwidth=700px; dialogheight=410px; help: no; resizable: no; center: yes';";
constexpr char16_t kClientEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=400px; help: no; resizable: no; center: yes';";
constexpr char16_t kMortgageeFeatures[] =
    u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';";

// Message ids for the catalogue message box that Catalogue shows.
constexpr std::int32_t kVoidedMessage = 1210039;
constexpr std::int32_t kNoPermissionMessage = 2010006;
constexpr std::int32_t kDetailsNotHeldMessage = 1210030;
constexpr std::int32_t kNotAllowedMessage = 2010010;

// Shows an OK box owned by the active window, with the given icon.
void Box(const BStr& text, const BStr& title, std::int32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}
void Exclaim(const BStr& text, const BStr& title) { Box(text, title, ui::MB_ICONEXCLAMATION); }
void Inform(const BStr& text, const BStr& title) { Box(text, title, ui::MB_ICONINFORMATION); }

// Shows catalogued message id with up to three inserted texts. It raises error 429 when the
// message object cannot be created. The button pressed is ignored.
void Catalogue(std::int32_t id, const BStr& title, const BStr& o1 = {}, const BStr& o2 = {}, const BStr& o3 = {}) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, title, o1, o2, o3, u"", u"", pressed);
}

// Agent types "M" and "H", or a ReadOnlyUser value that converts to 1, may not act on a loaded
// document.
bool Restricted(const CoverNoteEntryState& s) {
  return s.UserAgentType == u"M" || s.UserAgentType == u"H" || vb::CDbl(Variant(s.ReadOnlyUser)) == 1;
}

// Both helpers do nothing until an action button has been selected for the entry.
void EnableAction(CoverNoteComponent& cx, CoverTabSite& site) {
  if (!cx.Entry().ActionButton.empty()) sdk::EnableCmdButton(site.Window(), cx.Entry().ActionButton);
}
void DisableAction(CoverNoteComponent& cx, CoverTabSite& site) {
  if (!cx.Entry().ActionButton.empty()) sdk::DisableCmdButton(site.Window(), cx.Entry().ActionButton);
}
// After a document loaded for issue: "cmdPrint" in "IssueCN", enabled unless the user may not act.
void ActionForIssue(CoverNoteComponent& cx, CoverTabSite& site) {
  CoverNoteEntryState& s = cx.Entry();
  // Only issue mode selects the print button. Enabling or disabling applies to whatever button is
  // selected, in every mode.
  if (s.EntryMode == kModeIssue) modCoverNote::SelectActionButton(cx, kCmdPrint, site.Window());
  if (Restricted(s))
    DisableAction(cx, site);
  else
    EnableAction(cx, site);
}

void Reset(CoverNoteComponent& cx, CoverTabSite& site) { modCoverNote::ResetEntryState(cx, site.Window(), site.page); }

// The reset before a policy or renewal is loaded: the entry is marked as read again (the reset
// cleared the mark the read command set), so the tab's refresh locks what the document gave
// instead of presetting the transaction type's commercial trailer class over it.
void ResetForDocument(CoverNoteComponent& cx, CoverTabSite& site) {
  // The reset comes first, then the read mark is set again, as the comment above explains.
  Reset(cx, site);
  cx.Entry().DocumentLoaded = true;
}

// Shows the page title with no document number.
void BareTitle(CoverNoteComponent& cx, CoverTabSite& site) {
  ui_::ShowPageTitle(site.Window(), cx.Entry().PageTitle, BStr());
}

// A reply of a document number and a record joined by U+FFFB: the number upper-cased into the
// number box, the record split into its fields.
std::vector<BStr> TakeNumberAndRecord(CoverTabSite& site, const BStr& reply, BStr* recordText = nullptr) {
  // An empty reply gives no fields and leaves the number box untouched.
  if (reply.empty()) return {};
  std::vector<BStr> parts = Split(reply, ParamSeparator());
  // The number box is updated before the length check. A reply with no separator therefore still
  // shows its number, then raises error 9.
  page::SetValue(site.page, u"txtDocumentNumber", vb::UCase(parts.at(0)));
  if (parts.size() < 2) RaiseError(9);
  if (recordText) *recordText = parts[1];
  return Split(parts[1], FieldSeparator());
}

// Bounds-checked access to an item: an index past the end raises error 9 instead of reading
// outside the vector.
BStr ItemAt(const std::vector<BStr>& items, std::size_t i) {
  if (i >= items.size()) RaiseError(9);
  return items[i];
}

void Lock(const dom::DocumentPtr& p, BStrView id) { page::DisableFieldKeepTabIndex(p, id); }

// Puts the record's document number back in the box, then locks the box while keeping its tab
// index.
void LockDocumentNumber(CoverNoteComponent& cx, CoverTabSite& site) {
  page::SetValue(site.page, u"txtDocumentNumber", cx.Entry().Record.DocumentNumber);
  Lock(site.page, u"txtDocumentNumber");
}

// Returns the status from the shared formatting check. ReadDocument reads a number that gives a
// nonzero status as a policy, and one that gives 0 as a cover note.
std::int32_t CheckCoverNoteNumber(CoverNoteComponent& cx, const BStr& number, BStr& message, BStr& title) {
  std::int32_t status = 0;
  ui_::SharedFormatting(cx.Toolkit()).CheckIsCoverNoteNumber(number, message, title, status);
  return status;
}

// The extension's period check on the base policy's dates; skipped while either is empty.
void ExtensionPeriodCheck(CoverNoteComponent& cx) {
  CoverNoteEntryState& s = cx.Entry();
  // Applies only to an extension read from a policy.
  if (s.AsRead.TransactionType != u"E" || !s.DocumentIsPolicyRead) return;
  if (s.BasePolicyEffectiveDate.empty() || s.BasePolicyExpiryDate.empty()) return;
  Variant from(page::FormatDate(Variant(s.BasePolicyEffectiveDate)));
  Variant to(page::FormatDate(Variant(s.BasePolicyExpiryDate)));
  // A period of at least one year clears the forced short period. A shorter one forces it and
  // warns.
  if (toolkit::modPrintFunc::IsAtLeastOneYear(from, to)) {
    s.ShortPeriodForced = false;
  } else {
    s.ShortPeriodForced = true;
    Exclaim(u"Policy with POI is less than 1 Year, only Short Period rate applied.", u"Extension Cover Note");
  }
}

// The list is filled, and the record's type selected, only when no type is currently selected.
void ShowTransactionTypesIfEmpty(CoverTabSite& site, const BStr& type) {
  dom::ElementPtr list = El(site.page, u"cboTransactionType");
  if (!Value(site.page, u"cboTransactionType").empty()) return;
  ui_::FillSelectOptions(list, modCoverNote::TransactionTypeRows(), 0, 1, true, Variant(), false);
  page::SetValue(site.page, u"cboTransactionType", type);
}

// The reissue of a note the road transport department accepted stays blocked.
void ElectronicCoverNoteCheck(CoverNoteComponent& cx, CoverTabSite& site) {
  CoverNoteEntryState& s = cx.Entry();
  BStr vehicle = Value(site.page, u"txtVehicleNumber");
  // A placeholder vehicle or trailer number skips the status check and enables the action.
  if (IsPlaceholderNumber(s, vehicle, false) || IsPlaceholderNumber(s, Value(site.page, u"txtTrailerNumber"), false))
    return EnableAction(cx, site);
  // Status "01" from GetECNoteStatus blocks the reissue. Any other status enables the action.
  if (modCoverNote::GetECNoteStatus(Value(site.page, u"txtCoverNoteNumber1"), vehicle) == u"01") {
    Catalogue(kVoidedMessage, u"Get Cover Note", u"accepted by JPJ");
    DisableAction(cx, site);
  } else {
    EnableAction(cx, site);
  }
}

// For type "O", the save button is selected and then disabled. Other types select reprint when
// reissuing an existing note, or print in issue mode.
void SelectButtonAfterRead(CoverNoteComponent& cx, CoverTabSite& site, const BStr& type) {
  CoverNoteEntryState& s = cx.Entry();
  if (type != u"O") {
    if (s.EntryMode == kModeReissue && s.IsExistingCoverNote)
      modCoverNote::SelectActionButton(cx, kCmdReprint, site.Window());
    else if (s.EntryMode == kModeIssue)
      modCoverNote::SelectActionButton(cx, kCmdPrint, site.Window());
  } else {
    modCoverNote::SelectActionButton(cx, kCmdSave, site.Window());
    sdk::DisableCmdButton(site.Window(), kCmdSave);
  }
}

// Like SelectButtonAfterRead, except that save is not disabled for type "O", and is not selected
// at all in read mode.
void SelectReprintOrSave(CoverNoteComponent& cx, CoverTabSite& site, const BStr& type) {
  CoverNoteEntryState& s = cx.Entry();
  if (type != u"O") {
    if (s.EntryMode == kModeReissue) modCoverNote::SelectActionButton(cx, kCmdReprint, site.Window());
  } else if (s.EntryMode != kModeRead) {
    modCoverNote::SelectActionButton(cx, kCmdSave, site.Window());
  }
}

// Loads the record, refreshes the tab, then locks the transaction type so the loaded type cannot
// be changed.
void LoadNote(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record) {
  LoadCoverNoteRecord(cx, site, record);
  site.Refresh(cx);
  page::DisableField(site.page, u"cboTransactionType");
}

// Turns an empty or null Variant, such as a cancelled dialog's answer, into empty text.
BStr Text(const Variant& v) { return v.IsEmpty() || v.IsNull() ? BStr() : v.ToBStr(); }

}  // namespace

// ---- policy ----
std::int32_t ReadPolicy(CoverNoteComponent& cx, CoverTabSite& site, BStr& documentNumber) {
  // Reads a policy and acts on the status returned. The input joins the number, the read option
  // when one is set, the agent code and "0" with the parameter separator. For example, "P1" with
  // no option gives "P1", sep, agent, sep, "0".
  CoverNoteEntryState& s = cx.Entry();
  const BStr sep = ParamSeparator();
  bool extended = !s.PolicyReadOption.empty();
  BStr input = documentNumber + sep + (extended ? s.PolicyReadOption + sep : BStr()) + s.UserAgentCode + sep + u"0";
  BStr reply;
  std::int32_t status =
      ui_::CallClientProxy(extended ? u"Cavrel.Policy.ReadEx" : u"Cavrel.Policy.Read", input, reply);
  BStr recordText;
  std::vector<BStr> record = TakeNumberAndRecord(site, reply, &recordText);
  // Status 2 asks the user. An answer of "True;x" gives status 0 when x equals field 24 of the
  // record, and 1 otherwise. A cancelled dialog or any other answer keeps status 2, which nothing
  // below handles.
  if (status == 2) {
    BStr answer = Text(site.Window().ShowModalDialog(u"dlgPrnCN.htm", Variant(u"ForceReadRenewal"), kForceReadFeatures));
    if (!answer.empty()) {
      std::vector<BStr> items = Split(answer, u";");
      if (ItemAt(items, 0) == u"True") status = ItemAt(items, 1) == ItemAt(record, 24) ? 0 : 1;
    }
  }
  switch (status) {
    case 0:
    case 4: {
      // Statuses 0 and 4 both load the policy. Status 4 then reports the termination date and
      // disables the action.
      ResetForDocument(cx, site);
      s.DocumentIsPolicyRead = true;
      // The fleet loader is chosen from the page's transaction type, read after the reset.
      if (Value(site.page, u"cboTransactionType") == u"I")
        LoadFleetPolicyRecord(cx, site, record);
      else
        LoadPolicyRecord(cx, site, record);
      site.Refresh(cx);
      s.LoadingEdited = true;
      page::DisableField(site.page, u"cboTransactionType");
      ActionForIssue(cx, site);
      // Checks the insured period from today to the loaded expiry date. Any problem reported is
      // shown and disables the action.
      BStr today = page::FormatDate(Variant(ui_::GetCurrentDateTime()));
      BStr problem;
      ui_::SharedValidation(cx.Toolkit())
          .CheckInsuredPeriod(vb::CDate(Variant(today)), vb::CDate(Variant(s.Record.ExpiryDate)), problem);
      if (!problem.empty()) {
        Exclaim(problem, u"Invalid Data");
        DisableAction(cx, site);
      }
      if (status == 4) {
        Exclaim(kCancelledOn + s.RiskTerminatedDate, u"Get Policy");
        DisableAction(cx, site);
      }
      break;
    }
    case 1: Exclaim(kNotFound, u"Get Policy"); break;
    case 3: {
      bool chosen = site.ChooseRiskOfPolicy && site.ChooseRiskOfPolicy(recordText);
      // A risk chosen has been read by the read started for it; none chosen reads nothing.
      if (chosen) {
        status = 0;
      } else {
        page::SetValue(site.page, u"txtDocumentNumber", u"");
        // With no risk chosen, the number box is emptied and the special status is returned, so
        // the caller treats nothing as loaded.
        status = kNoRiskChosenStatus;
      }
      break;
    }
    case 5: Exclaim(kPendingEndorsement, u"Get Policy"); break;
    case 98:
    case 99: Exclaim(kUnknownError, u"Get Cover Note"); break;
    default: break;
  }
  // The bare title is shown in every case, including after a successful load.
  BareTitle(cx, site);
  return status;
}

// ---- renewal ----
std::int32_t ReadRenewal(CoverNoteComponent& cx, CoverTabSite& site, BStr& documentNumber) {
  CoverNoteEntryState& s = cx.Entry();
  const BStr sep = ParamSeparator();
  BStr reply;
  // The renewal input joins the number, the agent code and "0".
  std::int32_t status = ui_::CallClientProxy(u"Cavrel.Renewal.Read", documentNumber + sep + s.UserAgentCode + sep + u"0", reply);
  std::vector<BStr> record = TakeNumberAndRecord(site, reply);
  // After a forced read from the enquiry, status 3 resolves from field 1 of the record: "0" gives
  // 0, anything else gives 2. The flag is cleared on every call.
  if (site.EnquiryForceRead && status == 3) status = ItemAt(record, 1) != u"0" ? 2 : 0;
  site.EnquiryForceRead = false;
  // Users who are not restricted are asked on status 3. A non-"True" answer returns 3 at once,
  // without resetting the title. A "True" answer whose item matches field 24 resolves as above; a
  // mismatch gives 1. A cancelled dialog keeps status 3.
  if (status == 3 && s.UserAgentType != u"M" && s.UserAgentType != u"H" && vb::CDbl(Variant(s.ReadOnlyUser)) == 0) {
    BStr answer = Text(site.Window().ShowModalDialog(u"dlgPrnCN.htm", Variant(u"ForceReadRenewal"), kForceReadFeatures));
    if (!answer.empty()) {
      std::vector<BStr> items = Split(answer, u";");
      if (ItemAt(items, 0) != u"True") return 3;
      status = 1;
      if (ItemAt(record, 24) == ItemAt(items, 1)) status = ItemAt(record, 1) != u"0" ? 2 : 0;
    }
  }
  // Loads the renewal for viewing only, with the action disabled. It serves the renewed, blocked
  // and terminated cases.
  auto loadForDisplay = [&] {
    ResetForDocument(cx, site);
    LoadRenewalRecord(cx, site, record);
    site.Refresh(cx);
    page::DisableField(site.page, u"cboTransactionType");
    DisableAction(cx, site);
  };
  switch (status) {
    case 0: {
      ResetForDocument(cx, site);
      LoadRenewalRecord(cx, site, record);
      site.Refresh(cx);
      page::DisableField(site.page, u"cboTransactionType");
      ActionForIssue(cx, site);
      const CoverNoteRecord& r = s.Record;
      s.RenewalAgentCode = r.AgentCode;
      // For a trailer class the renewal's vehicle number is the trailer number.
      s.RenewalVehicleNumber = ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode) ? r.TrailerNumber : r.VehicleNumber;
      s.RenewalName = r.Name;
      s.RenewalMotorCoverCode = r.MotorCoverCode;
      s.RenewalClientCode = r.ClientCode;
      break;
    }
    case 1: Exclaim(kNotFound, u"Get Policy"); break;
    case 2:
      loadForDisplay();
      Inform(u"This Policy had been renewed. Generation of cover note is declined!", u"Get Policy");
      break;
    case 4:
      loadForDisplay();
      Catalogue(kNoPermissionMessage, u"Renewal Blocking", u"renew this policy");
      break;
    case 5:
      loadForDisplay();
      Exclaim(kCancelledOn + s.RiskTerminatedDate, u"Get Policy");
      break;
    case 98:
    case 99: Exclaim(kUnknownError, u"Get Cover Note"); break;
    default: break;
  }
  // Only status 2 (already renewed) marks a cover note as issued.
  s.IsCoverNoteIssued = status == 2;
  BareTitle(cx, site);
  return status;
}

// ---- proposal ----
std::int32_t ReadProposal(CoverNoteComponent& cx, CoverTabSite& site, BStr& text) {
  CoverNoteEntryState& s = cx.Entry();
  BStr key;
  // Builds the key as "agent/number". For agent types "M" and "H", text such as "A1? P9" is split:
  // the caller's text becomes "P9" and the key "A1/P9". Text without "?" raises error 9.
  if (s.UserAgentType != u"M" && s.UserAgentType != u"H") {
    key = s.UserAgentCode + u"/" + text;
  } else {
    std::vector<BStr> items = Split(text, u"?");
    text = vb::Trim(ItemAt(items, 1));
    key = ItemAt(items, 0) + u"/" + text;
  }
  const BStr sep = ParamSeparator();
  BStr reply;
  std::int32_t status =
      ui_::CallClientProxy(u"Cavrel.Proposal.Read", key + sep + s.UserId + sep + s.UserAgentCode + sep + u"3", reply);
  switch (status) {
    case 0:
      Reset(cx, site);
      LoadProposalRecord(cx, site, reply);
      site.Refresh(cx);
      page::DisableField(site.page, u"cboTransactionType");
      ActionForIssue(cx, site);
      break;
    case 1: Exclaim(kNotFound, u"Get Proposal"); break;
    case 2: Exclaim(u"Invalid proposal class.", u"Get Proposal"); break;
    // Status 3 still loads the proposal, but disables the action. In issue mode it also clears the
    // new note's number.
    case 3:
      Reset(cx, site);
      LoadProposalRecord(cx, site, reply);
      site.Refresh(cx);
      DisableAction(cx, site);
      page::DisableField(site.page, u"cboTransactionType");
      Inform(u"A Cover Note had been generated for this Proposal.", u"Get Proposal");
      if (s.EntryMode == kModeIssue) page::SetValue(site.page, u"txtCoverNoteNumber", u"");
      break;
    default: break;
  }
  s.IsCoverNoteIssued = status == 3;
  BareTitle(cx, site);
  return status;
}

// ---- cover note ----
std::int32_t ReadCoverNote(CoverNoteComponent& cx, CoverTabSite& site, const BStr& number, bool byNumber) {
  CoverNoteEntryState& s = cx.Entry();
  const BStr sep = ParamSeparator();
  BStr reply;
  std::int32_t status =
      ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", s.UserId + sep + number + sep + s.UserAgentCode + sep + u"0", reply);
  std::vector<BStr> record = reply.empty() ? std::vector<BStr>() : Split(reply, FieldSeparator());
  const BStr title = u"Get Cover Note";
  auto numberedTitle = [&] { ui_::ShowPageTitle(site.Window(), s.PageTitle, vb::UCase(number)); };
  auto refused = [&] {
    s.IsExistingCoverNote = false;
    s.CancelBlocked = true;
  };
  auto pageType = [&] { return Value(site.page, u"cboTransactionType"); };
  switch (status) {
    case 0: {
      // Field 67 of the record supplies the type when none is selected. Field 156 is read as the
      // endorsement flag.
      ShowTransactionTypesIfEmpty(site, ItemAt(record, 67));
      BStr type = pageType();
      BStr endorsement = ItemAt(record, 156);
      // A pending endorsement on a "T", "D" or "E" note blocks every mode except reissue. It
      // returns before any reset or title change.
      if ((type == u"T" || type == u"D" || type == u"E") && endorsement == u"1" && s.EntryMode != kModeReissue) {
        Exclaim(kPendingEndorsement, title);
        // Nothing was loaded: the caller must not take the entry as read.
        s.CancelBlocked = true;
        s.IsCoverNoteIssued = false;
        return kPendingEndorsementStatus;
      }
      Reset(cx, site);
      s.DocumentIsCoverNote = true;
      // Only a read by number marks the note as existing.
      if (byNumber) s.IsExistingCoverNote = true;
      numberedTitle();
      LoadNote(cx, site, record);
      SelectButtonAfterRead(cx, site, type);
      if (type != u"O") {
        if (Restricted(s)) {
          if (s.EntryMode != kModeRead) DisableAction(cx, site);
        } else if (s.EntryMode == kModeReissue && (type == u"B" || type == u"F" || endorsement == u"2")) {
          Exclaim(u"Reissuance can be done on the folllowing cover notes only :\r\n\r\n1. New Business\r\n2. "
                  u"Renewal\r\n3. Master/Fleet(Road Tax)\r\n4. Master/Fleet(Inclusion)\r\n5. Road Tax Purposes",
                  title);
          DisableAction(cx, site);
        } else if (s.EntryMode == kModeReissue) {
          ElectronicCoverNoteCheck(cx, site);
        } else if (s.EntryMode == kModeIssue) {
          EnableAction(cx, site);
        }
      }
      // The reissue read mark is set unless ReissueDateBlocked is set. ReadCoverNoteByNumber
      // clears that flag before reading and warns when it is set afterwards.
      if (!s.ReissueDateBlocked) s.IsReissueNoteRead = true;
      // For pay mode "W", item 133 of the read record selects the message: "A" approved, with item
      // 134 as the approval id; "P" in process; "F" rejected. Any other value shows nothing.
      if (s.Record.Paymode == u"W") {
        const BStr& payment = s.Record.ReadItem133;
        if (payment == u"A")
          Inform(u"Your Online Payment is Approved.\r\nYour Approval ID is: \r\n" + s.Record.ReadItem134, u"Online Payment");
        else if (payment == u"P")
          Inform(u"Your Online Payment is in process.\r\nPlease check its status later.", u"Online Payment");
        else if (payment == u"F")
          Exclaim(u"Sorry, your Online Payment was rejected.\r\nPlease contact helpdesks for more information.",
                  u"Online Payment");
      }
      break;
    }
    case 1:
      BareTitle(cx, site);
      Exclaim(kNotFound, title);
      refused();
      break;
    case 2:
      if (record.empty()) {
        // A voided note: nothing to load, reported as not read.
        Catalogue(kVoidedMessage, title, u"voided");
        s.CancelBlocked = true;
        return 2;
      }
      numberedTitle();
      Reset(cx, site);
      s.IsExistingCoverNote = true;
      // The note counts as existing only while it is loaded. The flag is cleared again before the
      // buttons are chosen.
      LoadCoverNoteRecord(cx, site, record);
      s.IsExistingCoverNote = false;
      site.Refresh(cx);
      page::DisableField(site.page, u"cboTransactionType");
      SelectReprintOrSave(cx, site, pageType());
      if (s.EntryMode != kModeRead) DisableAction(cx, site);
      s.CancelBlocked = true;
      Inform(u"This cover note has been cancelled.", title);
      break;
    case 3:
      BareTitle(cx, site);
      Inform(kNotFound, title);
      break;
    case 4:
      BareTitle(cx, site);
      Exclaim(u"This cover note has been reported missing.", title);
      break;
    case 5:
      BareTitle(cx, site);
      Exclaim(u"This cover note belongs to another Class Type!", title);
      refused();
      break;
    case 6:
      BareTitle(cx, site);
      Catalogue(kNoPermissionMessage, title, u"read this record");
      refused();
      break;
    // Status 7 loads the note, but only types "E" and "F" keep the action open.
    case 7: {
      Reset(cx, site);
      if (byNumber) s.IsExistingCoverNote = true;
      numberedTitle();
      LoadNote(cx, site, record);
      BStr type = pageType();
      SelectButtonAfterRead(cx, site, type);
      if (type != u"E" && type != u"F") {
        DisableAction(cx, site);
        Catalogue(kNotAllowedMessage, title, u"Cover Note", u"submitted", u"Amendment");
      }
      if (Restricted(s) && s.EntryMode != kModeRead) DisableAction(cx, site);
      break;
    }
    case 8:
      BareTitle(cx, site);
      Catalogue(kDetailsNotHeldMessage, title);
      refused();
      break;
    case 9: {
      numberedTitle();
      Reset(cx, site);
      s.DocumentIsCoverNote = true;
      BStr type = pageType();
      // The type tested here is the page's after the reset, before the load. It is read again
      // after loading.
      s.IsExistingCoverNote = type != u"E" && type != u"F";
      LoadNote(cx, site, record);
      type = pageType();
      SelectReprintOrSave(cx, site, type);
      if (s.EntryMode == kModeReissue) ElectronicCoverNoteCheck(cx, site);
      // Blocked unless the type is "E" or "F", or a reissue of "I", "M", "S", "R" or "N". For
      // example, reissuing an "N" note is allowed, while issuing from one is blocked.
      bool reissuable = type == u"I" || type == u"M" || type == u"S" || type == u"R" || type == u"N";
      bool blocked = (!reissuable || s.EntryMode != kModeReissue) && type != u"E" && type != u"F";
      if (blocked) {
        if (s.EntryMode != kModeRead) DisableAction(cx, site);
        Inform(u"Record has been uploaded to host. No amendment allowed.", title);
      }
      if (Restricted(s) && s.EntryMode != kModeRead) DisableAction(cx, site);
      break;
    }
    case 10:
      BareTitle(cx, site);
      Exclaim(u"This cover note has been submitted for Referred Risk Approval", title);
      break;
    case 98:
    case 99:
      BareTitle(cx, site);
      Exclaim(kUnknownError, title);
      break;
    default: break;
  }
  // The early returns above leave IsCoverNoteIssued unchanged.
  s.IsCoverNoteIssued = status == 2;
  return status;
}

// ---- the read command of the document number ----
bool ReadDocument(CoverNoteComponent& cx, CoverTabSite& site) {
  // Reads the number in the box as the page's transaction type requires. It returns false only for
  // an empty number or a road-tax refusal. Any other non-zero status, or a COM error, resets the
  // entry and still returns true.
  CoverNoteEntryState& s = cx.Entry();
  const dom::DocumentPtr& p = site.page;
  BStr number = Value(p, u"txtDocumentNumber");
  if (number.empty()) {
    Exclaim(kNotFound, u"Get Cover Note");
    return false;
  }
  try {
    // Flags from an earlier read are cleared before this one starts.
    s.IsExistingCoverNote = false;
    s.KeepPageTransactionType = false;
    site.ReadByCoverNoteNumber = false;
    BStr type = Value(p, u"cboTransactionType");
    // Types "I", "M", "D", "E" and "R" lock the client code and hide its search.
    bool clientLocked = type == u"I" || type == u"M" || type == u"D" || type == u"E" || type == u"R";
    if (!clientLocked) {
      page::EnableField(p, u"txtClientCode");
      page::SetVisibility(p, u"cmdSearchClientCode", true);
    } else {
      page::SetFieldReadOnly(p, u"txtClientCode");
      page::SetVisibility(p, u"cmdSearchClientCode", false);
    }
    std::int32_t status = 0;
    auto disableOptions = [&] {
      for (auto id : {u"optPrivateCover", u"optCommercialCover", u"optMotorcycleCover"}) page::DisableField(p, id);
    };
    auto lockClassAndCover = [&] {
      for (auto id : {u"cboClassCode", u"cboClassUse", u"cboMotorCoverCode"}) page::DisableField(p, id);
    };
    // Reads the number as a cover note, not by number. Statuses 0, 2 and 7, and 9 when it counts,
    // are loads and relabel the box. A loaded V-series number is locked; every other outcome
    // clears the box, including a load of another number.
    auto readNoteAsDocument = [&](bool countsUploaded) {
      status = ReadCoverNote(cx, site, number, false);
      bool loaded = status == 0 || status == 2 || status == 7 || (countsUploaded && status == 9);
      if (loaded) El(p, u"lblDocumentNumber")->SetInnerText(u"Policy No.");
      if (loaded && ui_::IsVSeriesNumber(s.Record.DocumentNumber))
        LockDocumentNumber(cx, site);
      else
        page::SetValue(p, u"txtDocumentNumber", u"");
    };
    BStr message, title;
    if (type == u"N") {
      // Agent types "H" and "M" send "AGENT?number", which ReadProposal splits again.
      BStr input = (s.UserAgentType == u"H" || s.UserAgentType == u"M")
                       ? vb::UCase(Value(p, u"txtAgentCode")) + u"?" + number
                       : number;
      status = ReadProposal(cx, site, input);
    } else if (type == u"R") {
      s.DocumentLoaded = true;
      status = ReadRenewal(cx, site, number);
      // Statuses 0, 2 and 4 loaded the renewal, so the box is relabelled and locked.
      if (status == 0 || status == 2 || status == 4) {
        El(p, u"lblDocumentNumber")->SetInnerText(u"Renewal Policy");
        LockDocumentNumber(cx, site);
      }
      page::DisableField(p, u"cboClassCode");
      page::DisableField(p, u"cboClassUse");
      // The cover code stays open only when the renewal's cover code equals system parameter 1001
      // and parameter 1153 converts to true.
      bool coverOpen = s.RenewalMotorCoverCode == ui_::GetSysParameterValue(cx.Toolkit(), 1001) &&
                       Variant(ui_::GetSysParameterValue(cx.Toolkit(), 1153)).ToBool();
      if (!coverOpen) page::DisableField(p, u"cboMotorCoverCode");
      page::SetFieldReadOnly(p, u"txtVehicleNumber");
      page::SetFieldReadOnly(p, u"txtTrailerNumber");
      disableOptions();
    } else if (type == u"T" || type == u"E" || type == u"D" || type == u"M") {
      // For types "T", "E", "D" and "M", a number that fails the cover note check is read as a
      // policy. Any other number is read as a note, where status 9 counts as a load.
      s.KeepPageTransactionType = true;
      s.DocumentLoaded = true;
      if (CheckCoverNoteNumber(cx, number, message, title) != 0) {
        status = ReadPolicy(cx, site, number);
        if (status == 0) {
          El(p, u"lblDocumentNumber")->SetInnerText(u"Policy No.");
          LockDocumentNumber(cx, site);
        }
      } else {
        readNoteAsDocument(true);
      }
      lockClassAndCover();
      page::SetFieldReadOnly(p, u"txtVehicleNumber");
      page::SetFieldReadOnly(p, u"txtTrailerNumber");
      disableOptions();
      // Types other than "T" lock the client. Types other than "M" also lock the effective date.
      if (type != u"T") {
        page::SetVisibility(p, u"cmdReadClientCode", false);
        page::SetVisibility(p, u"cmdSearchClientCode", false);
        page::SetFieldReadOnly(p, u"txtClientCode");
        if (type != u"M") page::SetFieldReadOnly(p, u"txtEffectiveDate");
      }
      if (type == u"M" || type == u"E")
        page::EnableField(p, u"txtExpiryDate");
      else
        page::SetFieldReadOnly(p, u"txtExpiryDate");
    } else if (type == u"I") {
      // Type "I" reads policies with read option "1". Its note reads do not count status 9 as a
      // load.
      if (CheckCoverNoteNumber(cx, number, message, title) != 0) {
        s.PolicyReadOption = BStr(u"1");
        status = ReadPolicy(cx, site, number);
        if (status == 0) {
          El(p, u"lblDocumentNumber")->SetInnerText(u"Policy No.");
          LockDocumentNumber(cx, site);
        }
      } else {
        readNoteAsDocument(false);
      }
      lockClassAndCover();
      disableOptions();
    } else if (type == u"F") {
      s.KeepPageTransactionType = true;
      s.DocumentLoaded = true;
      // Type "F" accepts only cover note numbers. Any other number shows the check's message, with
      // status 0, so no reset follows.
      if (CheckCoverNoteNumber(cx, number, message, title) != 0) {
        Exclaim(message, title);
        status = 0;
      } else {
        status = ReadCoverNote(cx, site, number, false);
        if (status == 0 || status == 2 || status == 7 || status == 9)
          LockDocumentNumber(cx, site);
        else
          page::SetValue(p, u"txtDocumentNumber", u"");
        // The road-tax check reads the number box, which LockDocumentNumber has just refilled from
        // the record. A refusal disables print or reprint and returns false with the note still
        // loaded.
        if (status == 0 || status == 7 || status == 9) {
          status = modCoverNote::CheckRoadTaxCNStatus(Value(p, u"txtDocumentNumber"));
          if (status != 0) {
            switch (status) {
              case 1: Exclaim(u"This is not a road tax purposes cover note!", u"Cover Note"); break;
              case 2: Exclaim(u"This road tax purposes cover note has been transfered to new insured!", u"Cover Note"); break;
              case 3:
                Exclaim(u"Road Tax Purpose expired. Not allow to do Transfer of Road Tax Purpose.", u"Get Cover Note");
                break;
              default: Exclaim(kUnknownError, u"Cover Note"); break;
            }
            sdk::DisableCmdButton(site.Window(), s.EntryMode == kModeReissue ? kCmdReprint : kCmdPrint);
            site.Window().SetStatus(u"Done");
            return false;
          }
        }
      }
      lockClassAndCover();
      for (auto id : {u"txtVehicleNumber", u"txtTrailerNumber", u"txtEffectiveDate", u"txtExpiryDate"})
        page::SetFieldReadOnly(p, id);
      disableOptions();
    }
    // Only agent types "D" and "R" may edit the issue date and time.
    bool editableIssue = s.UserAgentType == u"D" || s.UserAgentType == u"R";
    for (auto id : {u"txtDateOfIssue", u"txtTimeOfIssue"}) {
      if (editableIssue)
        page::EnableField(p, id);
      else
        page::SetFieldReadOnly(p, id);
    }
    s.IssueDateLocked = !editableIssue;
    // Both recalculation flags follow the status: set on a clean read, cleared otherwise.
    s.PremiumFactorsChanged = status == 0;
    s.RatedPremiumRecalcNeeded = status == 0;
    ExtensionPeriodCheck(cx);
    // Any non-zero status resets the entry. For example, a "not found" leaves a blank page.
    if (status != 0) {
      Reset(cx, site);
      site.Refresh(cx);
    }
  } catch (const ComError&) {
    Reset(cx, site);
    site.Refresh(cx);
  }
  site.Window().SetStatus(u"Done");
  return true;
}

// ---- the read of a cover note by its number ----
bool ReadCoverNoteByNumber(CoverNoteComponent& cx, CoverTabSite& site) {
  // Reads the note whose number is in the number box of the current mode. It keeps the load only
  // for a reissue read that succeeded.
  CoverNoteEntryState& s = cx.Entry();
  const dom::DocumentPtr& p = site.page;
  BStrView boxId = s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber";
  dom::ElementPtr box = El(p, boxId);
  // The number typed survives the reset of the entry that precedes its read.
  BStr typed = box->Value();
  Reset(cx, site);
  site.Refresh(cx);
  // The typed number is put back into the box after the reset and refresh.
  box->SetValue(typed);
  s.DocumentLoaded = true;
  // Both reissue flags are cleared, so that only this read can set them.
  s.ReissueDateBlocked = false;
  s.IsReissueNoteRead = false;
  auto done = [&](bool result) {
    site.Window().SetStatus(u"Done");
    return result;
  };
  if (box->Value().empty()) {
    Exclaim(kNotFound, u"Get Cover Note");
    box->Focus();
    return done(false);
  }
  dom::ElementPtr checked = box;
  // An invalid number is cleared and refocused, and the function returns false.
  if (toolkit::modStdUI::CheckCoverNoteNumberField(cx.Toolkit(), checked) != 0) {
    box->SetValue(u"");
    box->Focus();
    return done(false);
  }
  // The note is assumed to exist and cancelling is allowed before the read. ReadCoverNote's
  // refusals clear both.
  s.IsExistingCoverNote = true;
  s.CancelBlocked = false;
  site.ReadByCoverNoteNumber = true;
  std::int32_t status = ReadCoverNote(cx, site, box->Value(), true);
  if (s.ReissueDateBlocked)
    Exclaim(u"Reissuance only allowed within same day as old cover note's Issue Date.", u"Generate Cover Note");
  s.IssueDateLocked = false;
  if (status == 0 || status == 2) {
    bool editableIssue = s.UserAgentType == u"D" || s.UserAgentType == u"R";
    for (auto id : {u"txtDateOfIssue", u"txtTimeOfIssue"}) {
      if (editableIssue)
        page::EnableField(p, id);
      else
        page::SetFieldReadOnly(p, id);
    }
    // A type "S" note read for reissue is checked for road tax. A status of 1 shows "not found", 2
    // "transferred", anything else the unknown error. Reprint is then disabled and the function
    // returns without a reset.
    if (status == 0 && s.Record.TransactionType == u"S" && s.EntryMode == kModeReissue) {
      std::int32_t roadTax = modCoverNote::CheckRoadTaxCNStatus(Value(p, u"txtCoverNoteNumber1"));
      if (roadTax != 0) {
        Exclaim(roadTax == 1   ? BStr(kNotFound)
                : roadTax == 2 ? BStr(u"This road tax purposes cover note has been transfered to new insured!")
                               : BStr(kUnknownError),
                u"Cover Note");
        sdk::DisableCmdButton(site.Window(), kCmdReprint);
        return done(true);
      }
    }
  }
  s.PremiumFactorsChanged = status == 0;
  s.RatedPremiumRecalcNeeded = status == 0;
  // The load is kept only when the note was marked as read for reissue and the status is 0. Both
  // numbers are kept in that case. Any other result sets the cookie and resets the entry.
  if (s.IsReissueNoteRead && status == 0) {
    Lock(p, u"txtCoverNoteNumber1");
    s.ReissueReadValue1 = Value(p, u"txtCoverNoteNumber1");
    s.ReissueReadValue2 = Value(p, u"txtCoverNoteNumber");
  } else {
    ui_::SetCookie(site.Window(), u"Cover Note", u"ReissueCN");
    Reset(cx, site);
    site.Refresh(cx);
  }
  return done(true);
}

// ---- document search ----
void SearchDocument(CoverNoteComponent& cx, CoverTabSite& site) {
  // Opens the enquiry dialog for the page's transaction type, then reads the document chosen.
  // Types without an enquiry only set the status bar.
  CoverNoteEntryState& s = cx.Entry();
  const dom::DocumentPtr& p = site.page;
  try {
    BStr type = Value(p, u"cboTransactionType");
    BStr mode;
    const char16_t* features = kEnquiry410;
    if (type == u"N") {
      mode = u"Proposal Enquiry";
      features = kEnquiry380;
    } else if (type == u"R") {
      mode = u"Renewal Enquiry";
      features = kEnquiry380;
    } else if (type == u"F") {
      mode = u"CoverNote Enquiry";
    } else if (type == u"E" || type == u"T" || type == u"D" || type == u"M" || type == u"I") {
      mode = u"Enquiry Options";
    }
    // A number box already locked by a read skips the search, except for proposals.
    if (!mode.empty() && type != u"N" && El(p, u"txtDocumentNumber")->ReadOnly()) {
      site.Window().SetStatus(u"Done");
      return;
    }
    if (!mode.empty()) {
      const BStr item = toolkit::modStdFunc::ItemSeparator();
      // The argument joins the mode, the agent code and the user id with the item separator.
      // Proposals add "All".
      BStr argument = mode + item + s.UserAgentCode + item + s.UserId + (type == u"N" ? item + u"All" : BStr());
      BStr answer = Text(site.Window().ShowModalDialog(u"dlgEnq.htm", Variant(argument), features));
      if (!answer.empty()) {
        std::vector<BStr> items = Split(answer, u"?");
        // The answer is split on "?". A proposal for "H" or "M" agents gives the agent and the
        // number. Policy types give the number and the read option, which is empty when there is a
        // single item. Others take the whole answer.
        if (type == u"N" && (s.UserAgentType == u"H" || s.UserAgentType == u"M")) {
          page::SetValue(p, u"txtAgentCode", ItemAt(items, 0));
          page::SetValue(p, u"txtDocumentNumber", ItemAt(items, 1));
        } else if (type == u"T" || type == u"D" || type == u"E" || type == u"I" || type == u"M") {
          page::SetValue(p, u"txtDocumentNumber", ItemAt(items, 0));
          s.PolicyReadOption = items.size() > 1 ? items[1] : BStr();
        } else {
          page::SetValue(p, u"txtDocumentNumber", answer);
        }
        ReadDocument(cx, site);
      }
    }
    site.Window().SetStatus(u"Done");
  } catch (const ComError& e) {
    ui_::ShowErrorMessage(e);
  }
}

// ---- client code ----
namespace {
// Ticks the army IC box and locks the old NRIC as "-" when CheckNewIC gives "0". Any other result
// leaves the page as it is.
void ArmyIdentityCard(CoverTabSite& site) {
  if (ui_::CheckNewIC(Value(site.page, u"txtNRIC"), false) == u"0") {
    page::SetChecked(site.page, u"chkArmyIC", true);
    page::SetValue(site.page, u"txtOldNRIC", u"-");
    page::SetFieldReadOnly(site.page, u"txtOldNRIC");
  }
}
}  // namespace

// The trimmed code is written back to the box before the callback reads the client.
void ReadClientCode(CoverTabSite& site, const std::function<void(const BStr& code)>& readClient) {
  try {
    BStr code = vb::Trim(Value(site.page, u"txtClientCode"));
    page::SetValue(site.page, u"txtClientCode", code);
    if (readClient) readClient(code);
    ArmyIdentityCard(site);
  } catch (const ComError& e) {
    ui_::ShowErrorMessage(e);
  }
  site.Window().SetStatus(u"Done");
}

void SearchClientCode(CoverNoteComponent& cx, CoverTabSite& site,
                      const std::function<void(const BStr& code)>& readClient) {
  try {
    const BStr item = toolkit::modStdFunc::ItemSeparator();
    BStr argument = BStr(u"Client Enquiry") + item + cx.Entry().UserAgentCode + item + cx.Entry().UserId;
    // An empty answer (a cancelled dialog) reads no client.
    BStr code = Text(site.Window().ShowModalDialog(u"dlgEnq.htm", Variant(argument), kClientEnquiryFeatures));
    if (!code.empty()) {
      page::SetValue(site.page, u"txtClientCode", vb::Trim(code));
      if (readClient) readClient(vb::Trim(code));
      ArmyIdentityCard(site);
    }
  } catch (const ComError& e) {
    ui_::ShowErrorMessage(e);
  }
  site.Window().SetStatus(u"Done");
}

// ---- mortgagee ----
void SelectMortgagee(CoverNoteComponent& cx, CoverTabSite& site) {
  CoverNoteEntryState& s = cx.Entry();
  try {
    // The mortgagee list is built on the first call. The local-table setting is fetched once into
    // the toolkit. A non-zero setting browses the local table; otherwise the server is asked.
    if (s.MortgageeList.empty()) {
      BStr rows;
      std::int32_t status = 0;
      BStr& useLocal = cx.Toolkit().UseLocalTable;
      if (useLocal.empty()) ui_::GetKeyUseLocalTable(useLocal);
      if (vb::CDbl(Variant(useLocal.empty() ? BStr(u"0") : useLocal)) != 0) {
        NullableBStr results;
        uiutility::MotorUIFindResultConstants found{};
        ui_::SharedFind(cx.Toolkit()).Browse(results, uiutility::mufSourceMortgagee, found);
        rows = results.value_or(BStr());
        status = found == uiutility::mufResultSuccess ? 0 : 1;
      } else {
        status = ui_::CallClientProxy(u"DazoRodazaded.Find.Browse", u"1", rows);
      }
      // "[NONE]" is put first as its own record. For example, rows "r1" give a field separator,
      // "[NONE]", a record separator, then "r1".
      BStr list = FieldSeparator() + u"[NONE]" + toolkit::modStdFunc::RecordSeparator() + rows;
      // Kept only when the lookup answered, so a failed lookup is asked again next time.
      if (status == 0) s.MortgageeList = list;
      // The list is cached for the dialog even when the lookup failed, so the dialog still offers
      // "[NONE]".
      ui_::CacheDialogData(list);
    } else {
      ui_::CacheDialogData(s.MortgageeList);
    }
    BStr answer = Text(site.Window().ShowModalDialog(u"dlgSrch.htm", Variant(u"SearchMortgagee"), kMortgageeFeatures));
    if (!answer.empty()) {
      std::vector<BStr> items = Split(answer, u";");
      // An answer of "True;code;name" stores the code in ReadItem30 and the name in the box. A
      // false first item clears both.
      bool chosen = Variant(ItemAt(items, 0)).ToBool();
      s.Record.ReadItem30 = chosen ? ItemAt(items, 1) : BStr();
      page::SetValue(site.page, u"txtMortgagee", chosen ? ItemAt(items, 2) : BStr());
    }
  } catch (const ComError& e) {
    // Shows the error as "number; description [source]".
    ui::MessageBox(ui::GetActiveWindow(),
                   vb::CStr(Variant(e.Number())) + u"; " + e.Description() + u" [" + e.Source() + u"]", BStr(),
                   ui::MB_OK);
  }
}

}  // namespace pelmar::covernote::coverread
