// CNAACov: reading a cover note for amendment, the document a transfer or extension was made
// from, and the cover note's client.
#include "client/message/message.h"
#include "pages/amendment/admin_record.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/amendment/premium_calc.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::Split;

namespace {

// Message numbers passed to ShowMessage and to the message object.
constexpr std::int32_t kNoRecord = 1010001;
constexpr std::int32_t kOtherClassType = 1210029;
constexpr std::int32_t kNoDetails = 1210030;
constexpr std::int32_t kNotAllowed = 2010010;
constexpr std::int32_t kUnknownError = 1319999;

std::vector<BStr> Fields(const BStr& record) {
  // An empty record gives an empty list without calling Split, so callers checking sizes see zero
  // fields.
  if (record.empty()) return {};
  return Split(record, toolkit::modStdFunc::FieldSeparator());
}

void NotAllowed(const BStr& what) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  // Raises error 429 when the message object cannot be created. The button the user pressed is not
  // used afterwards.
  if (!message) RaiseError(429, u"ActiveX component can't create object", u"CNAACov");
  std::int32_t button = 0;
  message->MessageBox(kNotAllowed, kGetCoverNoteTitle, u"Cover note", what, u"Amendments", u"", u"", button);
}

void Information(const BStr& text) {
  ui::MessageBox(ui::GetActiveWindow(), text, kGetCoverNoteTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
}

BStr WithoutDashes(BStr text) {
  // Every dash is removed, for example "03-1234-5678" becomes "0312345678".
  std::erase(text, u'-');
  return text;
}

}  // namespace

bool CNAACov::cmdReadCNoteNo_onclick() {
  AmendmentComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  if (page::Value(p, u"txtCoverNoteNumber").empty()) {
    modCNAmendAdm::ShowMessage(kNoRecord, BStr(), kGetCoverNoteTitle);
    return false;
  }
  dom::ElementPtr box = page::El(p, u"txtCoverNoteNumber");
  // A cover-note number the field check rejects is cleared and nothing is read.
  if (ui_::CheckCoverNoteNumberField(cx.Toolkit(), box) != 0) {
    page::SetValue(p, u"txtCoverNoteNumber", u"");
    return false;
  }
  std::int32_t status = ReadCoverNote(page::Value(p, u"txtCoverNoteNumber"));
  // A note read holds the premium of the values read: no factor has changed, and that premium is
  // written again unless one changes. Status 6 shows the empty entry of a reset, nothing changed
  // on it either; any other status leaves the flags as they were (Save is offered only after a
  // read that succeeded).
  if (status == 6) cx.State.PremiumFactorsChanged = false;
  // After a successful read, all four recalculation flags are cleared, the grid is emptied and the
  // rated premium in force is kept as the rating input.
  if (status == 0) {
    AmendmentEntryState& s = cx.State;
    s.PremiumFactorsChanged = s.RatedRecalculate = s.TariffFactorsChanged = s.TariffRecalculate = false;
    if (cx.ExtCoverGrid) cx.ExtCoverGrid->Reset();
    premium::KeepRatingInput(cx, s.RatedPremiumInForce);
  }
  return true;
}

void CNAACov::cmdreadcnoteno_onkeydown() {
  dom::Event* e = PageWindow().CurrentEvent();
  // Enter on the read button reads the note, as a click does.
  if (e && e->keyCode == 13) cmdReadCNoteNo_onclick();
}

void CNAACov::txtCoverNoteNumber_onkeypress() {
  dom::Event* e = PageWindow().CurrentEvent();
  // Enter in the number box reads the note, as the button does.
  if (e && e->keyCode == 13) cmdReadCNoteNo_onclick();
}

std::int32_t CNAACov::ReadCoverNote(const BStr& number) {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  dom::Window& w = PageWindow();
  dom::DocumentPtr p = GetDocument();
  // Save is offered again only by a read that succeeded.
  sdk::DisableCmdButton(w, s.ActionButton.empty() ? BStr(u"cmdSave") : s.ActionButton);
  BStr result;
  // The request joins the number, the agent code and a trailing "0" with the same separator that
  // ReadOriginalDocument uses, where that one passes "1".
  std::int32_t status =
      ui_::CallClientProxy(kReadAdminAppId, number + u"\uFFFB" + s.AgentCode + u"\uFFFB0", result);
  std::vector<BStr> fields = Fields(result);

  if (status == 0) {
    // A fault in the answer is reported before the entry state is reset, so the page keeps what it
    // already showed and Save stays disabled.
    if (auto fault = adminrecord::AdminFault(fields)) {
      ui_::ShowPageTitle(w, kTitle, BStr());
      modCNAmendAdm::ShowMessage(kUnknownError, BStr(), kGetCoverNoteTitle);
      return kUnreadableRecordStatus;
    }
    // The order is: reset, title, load into state, then apply to the page. The status box read
    // below is taken from the page after ApplyEntryState.
    modCNAmendAdm::ResetEntryState(cx, w, p);
    ui_::ShowPageTitle(w, kTitle, vb::UCase(number));
    LoadCoverNoteRecord(number, fields);
    ApplyEntryState();
    // Save: a referred risk whose vehicle and trailer are no open cover's (an empty parameter 1031
    // names no vehicle).
    const CoverNoteAmendmentRecord& r = s.Record;
    BStr openCover = vb::UCase(s.OpenCoverVehicleNumber);
    // The match ignores case. For example, an open-cover vehicle "ab12" and a vehicle number
    // "AB12" leave Save disabled.
    bool openCoverNote =
        !openCover.empty() && (vb::UCase(r.VehicleNumber) == openCover || vb::UCase(r.TrailerNumber) == openCover);
    BStr save = s.ActionButton.empty() ? BStr(u"cmdSave") : s.ActionButton;
    if (!openCoverNote && page::Value(p, u"cboCNStatus") == u"R")
      sdk::EnableCmdButton(w, save);
    else
      sdk::DisableCmdButton(w, save);
    // The original number is stored only after a successful read.
    s.OriginalCoverNoteNumber = number;
    return status;
  }

  // Any failed read clears the page title before its message.
  ui_::ShowPageTitle(w, kTitle, BStr());
  switch (status) {
    case 1:
      modCNAmendAdm::ShowMessage(kNoRecord, BStr(), kGetCoverNoteTitle);
      break;
    case 2:
      modCNAmendAdm::ShowMessage(kOtherClassType, u"This cover note", kGetCoverNoteTitle);
      break;
    case 3:
      modCNAmendAdm::ShowMessage(kNoDetails, BStr(), kGetCoverNoteTitle);
      break;
    case 4:
      NotAllowed(u"submitted");
      break;
    case 5:
      NotAllowed(u"determined Unused");
      break;
    case 6:
      // Status 6 shows an emptied entry before the notice.
      modCNAmendAdm::ResetEntryState(cx, w, p);
      ApplyEntryState();
      Information(u"Record has been uploaded to host. No amendment allowed.");
      break;
    case 7:
      Information(u"This cover note has been voided.");
      break;
    default:
      modCNAmendAdm::ShowMessage(kUnknownError, BStr(), kGetCoverNoteTitle);
      break;
  }
  return status;
}

void CNAACov::LoadCoverNoteRecord(const BStr& number, const std::vector<BStr>& fields) {
  AmendmentEntryState& s = Component().State;
  CoverNoteAmendmentRecord& r = s.Record;
  // The record is read twice. The first pass, with false, is what a note other than a transfer or
  // extension copies as OriginalRecord. For "T" and "E" the copy comes from the source document
  // instead.
  r.CoverNoteNumber = number;
  adminrecord::ReadAdminFields(s, fields, false);
  if (r.TransactionType != u"T" && r.TransactionType != u"E")
    s.OriginalRecord = r;
  else
    ReadOriginalDocument(r.DocumentNumber);
  // Before the second pass, the cover-note number is taken again from the page box.
  r.CoverNoteNumber = page::Value(GetDocument(), u"txtCoverNoteNumber");
  adminrecord::ReadAdminFields(s, fields, true);
  // The client is read last, because ClientWrite copies values from the finished record.
  ReadCoverNoteClient();
}

void CNAACov::ReadOriginalDocument(const BStr& documentNumber) {
  AmendmentComponent& cx = Component();
  BStr input = documentNumber + u"\uFFFB" + cx.State.AgentCode + u"\uFFFB1";
  BStr message, title;
  std::int32_t check = 0;
  // A negative HRESULT raises. A check result of 0 reads the document as a cover note; any other
  // result reads it as a policy.
  HRESULT hr = toolkit::modStdUI::SharedFormatting(cx.Toolkit()).CheckIsCoverNoteNumber(documentNumber, message, title, check);
  if (hr < 0) RaiseError(hr, u"CheckIsCoverNoteNumber");
  BStr result;
  if (check == 0) {
    // The cover-note read ignores the proxy status; only an empty answer stops it.
    ui_::CallClientProxy(u"UlvoGIUWR.CoverNote.Read", input, result);
    if (result.empty()) return;
    LoadOriginalRecord(true, Fields(result));
    return;
  }
  if (ui_::CallClientProxy(u"Cavrel.Policy.Read", input, result) != 0) return;
  // The policy answer is split on the request separator, and its record is the second part.
  std::vector<BStr> parts = Split(result, u"\uFFFB");
  // A policy answer without its record part leaves the copy as the reset made it.
  if (parts.size() < 2 || parts[1].empty()) return;
  LoadOriginalRecord(false, Fields(parts[1]));
}

void CNAACov::LoadOriginalRecord(bool coverNote, const std::vector<BStr>& fields) {
  CoverNoteAmendmentRecord& original = Component().State.OriginalRecord;
  // A document the page cannot take leaves the copy as it is, as a failed read does.
  if (coverNote) {
    // Each kind of document has its own fault check and column mapping.
    if (adminrecord::CoverNoteReadFault(fields)) return;
    adminrecord::ReadOriginalCoverNote(original, fields);
  } else {
    if (adminrecord::PolicyFault(fields)) return;
    adminrecord::ReadOriginalPolicy(original, fields);
  }
}

void CNAACov::ReadCoverNoteClient() {
  AmendmentEntryState& s = Component().State;
  const CoverNoteAmendmentRecord& r = s.Record;
  // A note with no client code, a failed proxy call or an empty answer leaves both client copies
  // unchanged.
  if (r.ClientCode.empty()) return;
  BStr result;
  if (ui_::CallClientProxy(u"UlvoGlobal.Client.Read", r.ClientCode, result) != 0 || result.empty()) return;
  std::vector<BStr> fields = Fields(result);
  // A record shorter than a client's is no client: both copies stay as the reset made them.
  if (fields.size() < adminrecord::kClientFieldCount) return;
  // ClientRead takes every client column. ClientWrite takes only Field13 from the client record;
  // everything else comes from the cover-note record, with dashes removed from the three telephone
  // numbers.
  adminrecord::ReadClientColumns(s.ClientRead, fields);
  AmendmentClient& w = s.ClientWrite;
  w[AmendmentClient::Field13] = fields[AmendmentClient::Field13];
  w[AmendmentClient::Name] = r.Name;
  w[AmendmentClient::Address] = r.Address;
  w[AmendmentClient::Postal] = r.Postal;
  w[AmendmentClient::Town] = r.Town;
  w[AmendmentClient::State] = r.State;
  w[AmendmentClient::Gender] = r.Gender;
  w[AmendmentClient::DOB] = r.DOB;
  w[AmendmentClient::MaritalStat] = r.MaritalStat;
  w[AmendmentClient::Nationality] = r.Nationality;
  w[AmendmentClient::NRIC] = r.NRIC;
  w[AmendmentClient::OldNRIC] = r.OldNRIC;
  w[AmendmentClient::BusinessRegistration] = r.BusinessRegistration;
  w[AmendmentClient::InsuredType] = r.InsuredType;
  w[AmendmentClient::NatBiz] = r.NatBiz;
  w[AmendmentClient::EmpName] = r.EmpName;
  w[AmendmentClient::Email] = r.Email;
  w[AmendmentClient::HouseTel] = WithoutDashes(r.HouseTel);
  w[AmendmentClient::BizTel] = WithoutDashes(r.BizTel);
  w[AmendmentClient::MobileTel] = WithoutDashes(r.MobileTel);
}

}  // namespace pelmar::amendment
