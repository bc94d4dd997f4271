// CNAACov: the client block: the client read and search, the insured type, the new-address box
// and the validation of a name with an identity number.
#include "pages/amendment/admin_record.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment {

namespace page = covernote::page;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::Split;

namespace {

constexpr char16_t kClientEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=400px; help: no; resizable: no; center: yes';";

// A client record's fields; a record shorter than a client's raises 9 before anything is taken.
std::vector<BStr> ClientFields(const BStr& record) {
  // An empty record gives no fields at all, so it also fails the size check below.
  // FillClientFields and FillValidatedClient then read f[0] to f[17] without a check of their own.
  std::vector<BStr> fields = record.empty() ? std::vector<BStr>{} : Split(record, toolkit::modStdFunc::FieldSeparator());
  if (fields.size() < adminrecord::kClientFieldCount) RaiseError(9, u"Subscript out of range", u"CNAACov");
  return fields;
}

BStr WithoutDashes(BStr text) {
  // Every dash goes, so "03-1234-5678" becomes "0312345678". This is used for the house, business
  // and mobile telephone fields of a client record.
  std::erase(text, u'-');
  return text;
}

// A client's address in the four boxes, held as the note's address in upper case (as the client
// read keeps it): a fifth and further lines join the fourth, separated by blanks, so no line of
// the client's address is lost from the page, and the save, finding the boxes as shown, writes
// every line of it. Only what fills the boxes holds the address, so the two never part.
void ShowAddressLines(CoverNoteAmendmentRecord& r, const dom::DocumentPtr& p, const BStr& address) {
  // Only the record's copy is upper-cased. The boxes show the address in the case the client
  // record gives it.
  r.Address = vb::UCase(address);
  toolkit::AddressBoxes boxes(address, kAddressBoxIds.size());
  for (std::size_t i = 0; i < kAddressBoxIds.size(); ++i) page::SetValue(p, kAddressBoxIds[i], boxes.Shown()[i]);
}

void ClientReadBox(const BStr& text) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Get Client", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

}  // namespace

// ---- the read and the search ----

BStr CNAACov::ReadClient(const BStr& code) {
  BStr result;
  // Status 0 returns the reply as the record. Status 1 gets "Record Not Found."; any other status
  // gets the general message.
  std::int32_t error = ui_::CallClientProxy(u"UlvoGlobal.Client.Read", code, result);
  if (error == 0) return result;
  ClientReadBox(error == 1 ? BStr(u"Record Not Found.")
                           : BStr(u"An unknown error has occurred. Please consult your system administrator immediately."));
  // Focus goes back to the code box, and the empty return tells the caller to leave the page as it
  // is.
  page::El(GetDocument(), u"txtClientCode")->Focus();
  return BStr();
}

void CNAACov::cmdReadClientCode_onclick() {
  dom::DocumentPtr p = GetDocument();
  // The trimmed code is written back before the read, so the code sent and the box agree.
  // StoreClientRecord later takes PageClientCode from this box.
  page::SetValue(p, u"txtClientCode", vb::Trim(page::Value(p, u"txtClientCode")));
  BStr record = ReadClient(page::Value(p, u"txtClientCode"));
  // An empty record, from a failed read or an empty reply of status 0, changes nothing on the
  // page.
  if (record.empty()) return;
  FillClientFields(record);
  page::SetChecked(p, u"chkNewAdd", false);
}

void CNAACov::cmdReadClientCode_onkeypress() {
  // Only Enter (key code 13) reads the client. Other keys, or no current event, do nothing.
  dom::Event* e = PageWindow().CurrentEvent();
  if (e && e->keyCode == 13) cmdReadClientCode_onclick();
}

// The code box shares the button's Enter handling, so Enter typed in the box reads the client.
void CNAACov::txtClientCode_onkeypress() { cmdReadClientCode_onkeypress(); }

void CNAACov::cmdSearchClientCode_onclick() {
  AmendmentEntryState& s = Component().State;
  // The dialog gets its caption, the agent code and the user id, joined by U+FFFD.
  BStr argument = u"Client Enquiry\uFFFD" + s.AgentCode + u"\uFFFD" + s.UserId;
  Variant answer = PageWindow().ShowModalDialog(u"dlgEnq.htm", Variant(argument), kClientEnquiryFeatures);
  // A dialog closed without a choice gives an empty or null answer. That answer, like a blank one,
  // ends the search.
  BStr code = answer.IsEmpty() || answer.IsNull() ? BStr() : vb::Trim(answer.ToDisplayText());
  if (code.empty()) return;
  page::SetValue(GetDocument(), u"txtClientCode", code);
  // A chosen code is read as if it had been typed, so the same messages and filling apply.
  cmdReadClientCode_onclick();
}

void CNAACov::cmdSearchClientCode_onkeypress() {
  dom::Event* e = PageWindow().CurrentEvent();
  if (e && e->keyCode == 13) cmdSearchClientCode_onclick();
}

// ---- filling and storing a client ----

void CNAACov::FillClientFields(const BStr& record) {
  AmendmentEntryState& s = Component().State;
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = ClientFields(record);
  // When the first field reads as a date, the code box keeps what it holds.
  if (!vb::IsDate(Variant(f[0]))) page::SetValue(p, u"txtClientCode", f[0]);
  page::SetValue(p, u"txtName", f[1]);
  // A business registration number (f[4]) makes the insured a company. Otherwise either identity
  // number (f[3] or f[2]) makes it personal. With neither, the options and InsuredType are left as
  // they were.
  if (!f[4].empty()) {
    page::SetChecked(p, u"optCompanyType", true);
    page::SetChecked(p, u"optPersonalType", false);
    optCompanyType_onclick();
    s.Record.InsuredType = u"C";
  } else if (!f[3].empty() || !f[2].empty()) {
    page::SetChecked(p, u"optPersonalType", true);
    page::SetChecked(p, u"optCompanyType", false);
    optPersonalType_onclick();
    s.Record.InsuredType = u"P";
  }
  page::SetValue(p, u"txtName", f[1]);
  bool personal = page::Checked(p, u"optPersonalType");
  // With neither option checked, the identity, telephone and email boxes are left untouched, but
  // the address below is still filled.
  if (personal || page::Checked(p, u"optCompanyType")) {
    if (personal) {
      page::SetValue(p, u"txtOldNRIC", f[2]);
      page::SetValue(p, u"txtNRIC", f[3]);
      page::SetValue(p, u"cboGender", f[5]);
      page::SetValue(p, u"txtDOB", f[6]);
      page::SetValue(p, u"cboMaritalStat", f[7]);
      page::SetValue(p, u"cboNationality", f[8]);
    } else {
      page::SetValue(p, u"txtBusinessRegistration", f[4]);
    }
    page::SetValue(p, u"txtHouseTel", WithoutDashes(f[14]));
    page::SetValue(p, u"txtBizTel", WithoutDashes(f[15]));
    page::SetValue(p, u"txtMobileTel", WithoutDashes(f[16]));
    page::SetValue(p, u"txtEmail", f[17]);
  }
  FillAddressBoxes(f[9]);
  page::SetValue(p, u"txtTown", f[10]);
  page::SetValue(p, u"txtPostal", f[11]);
  page::SetValue(p, u"cboState", f[12]);
  page::SetChecked(p, u"chkNewAdd", false);
  // StoreClientRecord splits the same record again and copies it into ClientRead and Record,
  // taking the code from the box set above.
  StoreClientRecord(record);
}

void CNAACov::FillAddressBoxes(const BStr& address) {
  // Going through ShowAddressLines keeps the record's address in step with the boxes.
  ShowAddressLines(Component().State.Record, GetDocument(), address);
}

void CNAACov::StoreClientRecord(const BStr& record) {
  AmendmentEntryState& s = Component().State;
  std::vector<BStr> f = ClientFields(record);
  AmendmentClient& c = s.ClientRead;
  // The code is taken from the box, not the record, trimmed and upper-cased. RestoreClientAddress
  // later puts this value back.
  c.PageClientCode = vb::UCase(vb::Trim(page::Value(GetDocument(), u"txtClientCode")));
  adminrecord::ReadClientColumns(c, f);
  CoverNoteAmendmentRecord& r = s.Record;
  r.Name = c[AmendmentClient::Name];
  r.OldNRIC = c[AmendmentClient::OldNRIC];
  r.NRIC = c[AmendmentClient::NRIC];
  r.BusinessRegistration = c[AmendmentClient::BusinessRegistration];
  r.Gender = c[AmendmentClient::Gender];
  r.DOB = c[AmendmentClient::DOB];
  r.MaritalStat = c[AmendmentClient::MaritalStat];
  r.Nationality = c[AmendmentClient::Nationality];
  // The note's address goes with the address boxes, held by what fills them (a client found by
  // identity number while the boxes show an address leaves both as they are).
  r.Town = c[AmendmentClient::Town];
  r.Postal = c[AmendmentClient::Postal];
  r.State = c[AmendmentClient::State];
  r.HouseTel = c[AmendmentClient::HouseTel];
  r.BizTel = c[AmendmentClient::BizTel];
  r.MobileTel = c[AmendmentClient::MobileTel];
  r.Email = c[AmendmentClient::Email];
}

void CNAACov::FillValidatedClient(const BStr& record) {
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = ClientFields(record);
  // Only empty boxes are written, so what the user already typed wins over the matched client's
  // values.
  auto fillEmpty = [&p](BStrView id, const BStr& value) {
    if (page::Value(p, id).empty()) page::SetValue(p, id, value);
  };
  // Code and name are always overwritten, since the match defines the client.
  page::SetValue(p, u"txtClientCode", f[0]);
  page::SetValue(p, u"txtName", f[1]);
  if (page::Checked(p, u"optPersonalType")) {
    fillEmpty(u"txtOldNRIC", f[2]);
    fillEmpty(u"txtNRIC", f[3]);
    // Gender and marital status are set outright, unlike the other personal boxes.
    page::SetValue(p, u"cboGender", f[5]);
    fillEmpty(u"txtDOB", f[6]);
    page::SetValue(p, u"cboMaritalStat", f[7]);
    fillEmpty(u"cboNationality", f[8]);
  }
  bool noAddress = true;
  // The address is taken only when every address box is empty, so a partly typed address is never
  // mixed with the client's lines.
  for (const char16_t* box : kAddressBoxIds) noAddress = noAddress && page::Value(p, box).empty();
  if (noAddress) FillAddressBoxes(f[9]);
  fillEmpty(u"txtTown", f[10]);
  fillEmpty(u"txtPostal", f[11]);
  fillEmpty(u"cboState", f[12]);
  fillEmpty(u"txtHouseTel", WithoutDashes(f[14]));
  fillEmpty(u"txtBizTel", WithoutDashes(f[15]));
  fillEmpty(u"txtMobileTel", WithoutDashes(f[16]));
  fillEmpty(u"txtEmail", f[17]);
  page::SetChecked(p, u"chkNewAdd", false);
  BStr result;
  // The full record is read again by the code now in the box. It is stored only on status 0;
  // otherwise ClientRead and Record silently keep their previous values.
  if (ui_::CallClientProxy(u"UlvoGlobal.Client.Read", page::Value(p, u"txtClientCode"), result) == 0)
    StoreClientRecord(result);
}

// ---- the new-address box ----

void CNAACov::chkNewAdd_onclick() {
  AmendmentEntryState& s = Component().State;
  // Checked clears the code and the address so a new one can be typed. Unchecked brings back the
  // last client stored.
  s.NewAdd = page::Checked(GetDocument(), u"chkNewAdd");
  if (s.NewAdd)
    ClearClientAddress();
  else
    RestoreClientAddress();
}

void CNAACov::ClearClientAddress() {
  dom::DocumentPtr p = GetDocument();
  // The client code goes too, as the boxes no longer hold that client's address.
  page::SetValue(p, u"txtClientCode", u"");
  for (const char16_t* box : kAddressBoxIds) page::SetValue(p, box, u"");
  page::SetValue(p, u"txtPostal", u"");
  page::SetValue(p, u"txtTown", u"");
  page::SetValue(p, u"cboState", u"");
}

void CNAACov::RestoreClientAddress() {
  const AmendmentClient& c = Component().State.ClientRead;
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtClientCode", c.PageClientCode);
  // The address is restored through ShowAddressLines, so Record.Address follows the restored
  // boxes.
  ShowAddressLines(Component().State.Record, p, c[AmendmentClient::Address]);
  page::SetValue(p, u"txtPostal", c[AmendmentClient::Postal]);
  page::SetValue(p, u"txtTown", c[AmendmentClient::Town]);
  page::SetValue(p, u"cboState", c[AmendmentClient::State]);
}

// ---- the insured type ----

void CNAACov::SetCompanyInsuredFields() {
  dom::DocumentPtr p = GetDocument();
  // For a company, the personal identity, licence and birth date boxes are emptied and disabled.
  for (auto id : {u"txtOldNRIC", u"txtNRIC", u"txtDrivingLicenseNumber", u"txtLicenseDate", u"txtDOB"}) {
    page::SetValue(p, id, u"");
    page::DisableField(p, id);
  }
  for (auto id : {u"cboGender", u"cboMaritalStat"}) {
    dom::ElementPtr list = page::El(p, id);
    // Index -1 leaves no option selected. The grey background marks the lists as unusable.
    list->SetSelectedIndex(-1);
    list->SetDisabled(true);
    list->SetStyle(u"backgroundColor", u"#BFBFBF");
  }
}

void CNAACov::SetPersonalInsuredFields(bool clicked) {
  AmendmentEntryState& s = Component().State;
  const CoverNoteAmendmentRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();
  // The business registration box is emptied and disabled, with the FTZ options. The personal
  // boxes are refilled from Record rather than cleared, so switching back shows the note's values
  // again.
  page::SetValue(p, u"txtBusinessRegistration", u"");
  for (auto id : {u"txtBusinessRegistration", u"optFTZYes", u"optFTZNo"}) page::DisableField(p, id);
  page::SetValue(p, u"txtOldNRIC", r.OldNRIC);
  page::SetValue(p, u"txtNRIC", r.NRIC);
  page::SetValue(p, u"txtDrivingLicenseNumber", r.DrivingLicenseNumber);
  page::SetValue(p, u"txtLicenseDate", r.LicenseDate);
  page::SetValue(p, u"txtDOB", r.DOB);
  dom::ElementPtr body = p->Body();
  // The lists take the body's background, which undoes the grey set for a company; with no body,
  // the style gets "".
  BStr background = body ? body->GetStyle().BackgroundColor() : BStr();
  page::El(p, u"cboGender")->SetStyle(u"backgroundColor", background);
  page::El(p, u"cboMaritalStat")->SetStyle(u"backgroundColor", background);
  page::SetValue(p, u"cboGender", r.Gender);
  page::SetValue(p, u"cboMaritalStat", r.MaritalStat);
  // Only a user's click sets the service tax to "0". ApplyInsuredType passes false, so a load
  // keeps the record's percentage.
  if (clicked) s.Record.ServiceTaxPercentage = u"0";
  // The premium factors count as changed, and the basic premium is not kept.
  s.PremiumFactorsChanged = true;
  s.KeepBasicPremium = false;
}

bool CNAACov::optCompanyType_onclick() {
  try {
    AmendmentEntryState& s = Component().State;
    page::SetChecked(GetDocument(), u"optCompanyType", true);
    SetCompanyInsuredFields();
    s.PremiumFactorsChanged = true;
    s.KeepBasicPremium = false;
    // Each named-driver list is left holding a single empty entry.
    for (TextList* list : s.Record.NamedDrivers.Lists()) list->assign(1, BStr());
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

bool CNAACov::optPersonalType_onclick() {
  try {
    page::SetChecked(GetDocument(), u"optPersonalType", true);
    SetPersonalInsuredFields(true);
    return true;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void CNAACov::ApplyInsuredType() {
  const CoverNoteAmendmentRecord& r = Component().State.Record;
  dom::DocumentPtr p = GetDocument();
  // An InsuredType other than "P" or "C" leaves both options and their boxes as they are.
  if (r.InsuredType == u"P") {
    page::SetChecked(p, u"optPersonalType", true);
    SetPersonalInsuredFields(false);
    // Any gender but "M", empty included, shows as "F".
    page::SetValue(p, u"cboGender", r.Gender == u"M" ? u"M" : u"F");
  } else if (r.InsuredType == u"C") {
    page::SetChecked(p, u"optCompanyType", true);
    SetCompanyInsuredFields();
  }
}

// ---- the identity checks and the validation ----

void CNAACov::ValidateClient(const BStr& name, const BStr& identity) {
  BStr reply;
  std::int32_t error = ui_::CallClientProxy(u"UlvoGlobal.Client.Validate",
                                            toolkit::QuoteSql(name) + u"\uFFFB" + toolkit::QuoteSql(identity), reply);
  // A failed call or an empty reply ends the check without any message.
  if (error != 0 || reply.empty()) return;
  // A single match fills only the empty boxes. Several matches open the client enquiry, and the
  // chosen record overwrites the boxes through FillClientFields.
  std::vector<BStr> records = Split(reply, toolkit::modStdFunc::RecordSeparator());
  if (records.size() == 1) {
    FillValidatedClient(records[0]);
    return;
  }
  dom::DocumentPtr doc = GetDocument();
  BStr chosen = ui_::ShowClientEnquiry(doc, reply);
  // An enquiry closed without a choice leaves the page as it is.
  if (!chosen.empty()) FillClientFields(chosen);
}

void CNAACov::txtBusinessRegistration_onblur() {
  AmendmentEntryState& s = Component().State;
  dom::DocumentPtr p = GetDocument();
  BStr name = vb::Trim(page::Value(p, u"txtName"));
  BStr number = vb::Trim(page::Value(p, u"txtBusinessRegistration"));
  // Validation runs only for a company with a name, no client code yet and a number. The name is
  // tested untrimmed; the number is tested trimmed.
  if (!page::Checked(p, u"optCompanyType") || page::Value(p, u"txtName").empty() ||
      !page::Value(p, u"txtClientCode").empty() || number.empty())
    return;
  // Case is ignored here. A name "abc" with the number "x1" against a record holding "ABC" and
  // "X1" makes no call.
  if (vb::UCase(s.Record.Name) == vb::UCase(name) && vb::UCase(s.Record.BusinessRegistration) == vb::UCase(number))
    return;
  BStr cleaned = ui_::RemoveExtraDashes(page::Value(p, u"txtBusinessRegistration"));
  page::SetValue(p, u"txtBusinessRegistration", cleaned);
  // The cleaned number, trimmed and upper-cased, is kept for the client write before validation.
  s.ClientWrite[AmendmentClient::BusinessRegistration] = vb::UCase(vb::Trim(cleaned));
  // A number that cleaning leaves empty is not validated.
  if (cleaned.empty()) return;
  ValidateClient(name, cleaned);
}

void CNAACov::txtNRIC_onblur() {
  AmendmentEntryState& s = Component().State;
  dom::DocumentPtr p = GetDocument();
  BStr cleaned = ui_::RemoveExtraDashes(page::Value(p, u"txtNRIC"));
  page::SetValue(p, u"txtNRIC", cleaned);
  // "0" from CheckNewIC with true empties the box. Any other answer puts the value CheckNewIC
  // gives with false in the box, and keeps it for the client write only when a client code is
  // present.
  if (ui_::CheckNewIC(cleaned, true) != u"0") {
    page::SetValue(p, u"txtNRIC", ui_::CheckNewIC(cleaned, false));
    if (!page::Value(p, u"txtClientCode").empty())
      s.ClientWrite[AmendmentClient::NRIC] = vb::Trim(page::Value(p, u"txtNRIC"));
  } else {
    page::SetValue(p, u"txtNRIC", u"");
  }
  BStr name = vb::Trim(page::Value(p, u"txtName"));
  BStr nric = vb::Trim(page::Value(p, u"txtNRIC"));
  BStr oldNric = vb::Trim(page::Value(p, u"txtOldNRIC"));
  const CoverNoteAmendmentRecord& r = s.Record;
  // "-" stands for no number: it names no client to look for.
  auto noNumber = [](const BStr& number) { return number.empty() || number == u"-"; };
  // Nothing is validated for a company, an empty name, an existing client code or two empty
  // numbers. Nor is it when the name and both numbers equal the record exactly, case included.
  if (!page::Checked(p, u"optPersonalType") || page::Value(p, u"txtName").empty() ||
      !page::Value(p, u"txtClientCode").empty() || (nric.empty() && oldNric.empty()) ||
      (name == r.Name && nric == r.NRIC && oldNric == r.OldNRIC))
    return;
  // The trimmed new number replaces the write's NRIC column, even when it is empty and only the
  // old number is given.
  s.ClientWrite[AmendmentClient::NRIC] = nric;
  // The new number is used first. With the new box "-" and an old number "1234567", validation
  // uses "1234567".
  if (!noNumber(page::Value(p, u"txtNRIC")))
    ValidateClient(name, page::Value(p, u"txtNRIC"));
  else if (!noNumber(oldNric))
    ValidateClient(name, oldNric);
}

}  // namespace pelmar::amendment
