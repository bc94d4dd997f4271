// The Cover tab's insured: the identity numbers and name, the client lookup by identity number, the
// client read by code, the client copies of the entry and the client details on the page.
#include "client/message/message.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/cov_cover.h"
#include "pages/covernote/pages/cov_cover_util.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/sql_text.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

namespace {

using cover::Exclaim;
using page::Checked;
using page::El;
using page::Value;
namespace ui_ = toolkit::modStdUI;

// A client record must hold at least this many fields, since the code here reads indices 0 through
// 24 of it.
constexpr std::size_t kClientFields = 25;
// The sample shown in the invalid-identity message when a new-style number is rejected.
constexpr char16_t kSampleNewIc[] = u"800111-01-1111";

// Phone numbers are held and shown without dashes: "03-1234 5678" becomes "031234 5678".
BStr NoDashes(BStrView text) { return vb::Replace(text, u"-", u""); }

// The fields of a client record. A record cut short raises 9 ("Subscript out of range") before
// anything of it is applied: the caller's handler shows it.
std::vector<BStr> ClientFields(const BStr& record) {
  // The check happens here, before any caller writes a field, so a short record never leaves the
  // page or the entry half filled.
  std::vector<BStr> fields = toolkit::modStdFunc::Split(record, toolkit::modStdFunc::FieldSeparator());
  if (fields.size() < kClientFields) RaiseError(9);
  return fields;
}

// Shows the invalid-identity message through the Message component. Kind is "New" or "Old" from
// the callers here. Error 429 is raised when the component cannot be created, and the pressed
// button is not read.
void IcMessage(const BStr& kind, const BStr& sample) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(ui_::kInvalidIcMessage, BStr(ui_::kInvalidIcTitle), kind, sample, u"", u"", u"", pressed);
}

// A client's address in the four address boxes, its lines as read, and held as the entry's address
// in upper case (as the entry's copy of the client holds it); the boxes differ from it in case only,
// which is no change, so the Cover tab's save writes every line of it.
void ShowAddressLines(CoverNoteRecord& r, const dom::DocumentPtr& p, const BStr& address) {
  // The entry keeps the address upper-cased while the boxes show it as read.
  r.Address = vb::UCase(address);
  modCoverNote::ShowAddress(p, address);
}

// Writes the client master copy from a client record's fields.
void StoreMaster(CoverNoteClient& c, const std::vector<BStr>& f) {
  // The name, old number, business registration, nationality, address, town and Field13 are
  // upper-cased. The three phones lose their dashes. Every other field is stored as read.
  c.ClientId = f[0];
  c.Name = vb::UCase(f[1]);
  c.OldNRIC = vb::UCase(f[2]);
  c.NRIC = f[3];
  c.BusinessRegistration = vb::UCase(f[4]);
  c.Gender = f[5];
  c.DOB = f[6];
  c.MaritalStat = f[7];
  c.Nationality = vb::UCase(f[8]);
  c.Address = vb::UCase(f[9]);
  c.Town = vb::UCase(f[10]);
  c.Postal = f[11];
  c.State = f[12];
  c.Field13 = vb::UCase(f[13]);
  c.HouseTel = NoDashes(f[14]);
  c.BizTel = NoDashes(f[15]);
  c.MobileTel = NoDashes(f[16]);
  c.Email = f[17];
  c.InsOcc = f[18];
  c.InsuredType = f[19];
  c.NatBiz = f[20];
  c.EmpName = f[21];
  c.GSTRegistered = f[22];
  c.GSTRegNo = f[23];
  c.CboTown = f[24];
}

}  // namespace

// ---- identity of the insured ----

void COVCover::txtNRIC_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  // When the check rejects the number, nothing below runs: no normalising, no NCD check and no
  // client lookup.
  if (ui_::CheckInvalidNRIC(cx.Toolkit(), Value(p, u"txtNRIC"))) return;
  page::SetValue(p, u"txtNRIC", ui_::RemoveExtraDashes(Value(p, u"txtNRIC")));
  // An army identity number skips the new-number parsing: the old number becomes "-" and is
  // locked, and the nationality is cleared.
  if (Checked(p, u"chkArmyIC")) {
    page::SetValue(p, u"txtOldNRIC", u"-");
    page::SetFieldReadOnly(p, u"txtOldNRIC");
    page::SetValue(p, u"cboNationality", u"");
  } else {
    // CheckNewIC returns "0" for a number it rejects and the normalised number otherwise.
    BStr normalised = ui_::CheckNewIC(Value(p, u"txtNRIC"), true);
    if (normalised == u"0") {
      page::SetValue(p, u"txtNRIC", u"");
      page::SetValue(p, u"cboNationality", u"");
    } else {
      page::SetValue(p, u"txtDOB", ui_::GetDOBFromNewIC(normalised, true));
      // A number whose date of birth cannot be derived is treated as invalid through the "-"
      // marker and gets the message below.
      if (Value(p, u"txtDOB").empty()) normalised = u"-";
      // Runs the date-of-birth handler on the derived date, just as a typed date would.
      txtDOB_onblur();
      if (normalised != u"-") {
        page::SetValue(p, u"txtNRIC", normalised);
        // The client copy follows the box only while a client code is on the page.
        if (!Value(p, u"txtClientCode").empty()) s.Client.NRIC = vb::Trim(Value(p, u"txtNRIC"));
        page::SetValue(p, u"cboNationality", s.DefaultNationality);
      } else {
        IcMessage(u"New", kSampleNewIc);
        page::SetValue(p, u"txtNRIC", u"");
        page::SetValue(p, u"cboNationality", u"");
      }
    }
  }
  // Both identity numbers go to the NCD-confirmed check as one text joined by the parameter
  // separator, under code "6". The old-number handler sends the same pair under "7".
  modCoverNote::CheckNCDConfirmedFieldChanged(
      cx, Value(p, u"txtNRIC") + toolkit::modStdFunc::ParamSeparator() + Value(p, u"txtOldNRIC"), u"6", false);
  // A lookup runs only for a personal insured with a name, and never while the document is a cover
  // note.
  if (s.DocumentIsCoverNote || !Checked(p, u"optPersonalType") || Value(p, u"txtName").empty()) return;
  BStr nric = Value(p, u"txtNRIC");
  // With a client already chosen there is no lookup, and only the client copy takes the new
  // number.
  if (!Value(p, u"txtClientCode").empty() && !nric.empty()) {
    s.Client.NRIC = vb::Trim(nric);
    return;
  }
  // The new number is used first. The old number is looked up only when the new one is empty.
  BStr old = vb::Trim(Value(p, u"txtOldNRIC"));
  if (!nric.empty())
    LookUpClient(nric);
  else if (!old.empty())
    LookUpClient(old);
}

void COVCover::txtOldNRIC_onblur() {
  CoverNoteComponent& cx = Component();
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtOldNRIC", ui_::RemoveExtraDashes(Value(p, u"txtOldNRIC")));
  BStr normalised = ui_::CheckOldIC(Value(p, u"txtOldNRIC"));
  // As with the new number, "0" means rejected, and the box is emptied without a message.
  if (normalised == u"0") {
    page::SetValue(p, u"txtOldNRIC", u"");
  } else if (Value(p, u"txtNRIC") == u"-" && normalised == u"-") {
    IcMessage(u"Old", BStr(ui_::kSampleOldIc));
    page::SetValue(p, u"txtOldNRIC", u"");
  } else {
    page::SetValue(p, u"txtOldNRIC", normalised);
    if (!Value(p, u"txtClientCode").empty()) cx.Entry().Client.OldNRIC = vb::UCase(vb::Trim(normalised));
  }
  modCoverNote::CheckNCDConfirmedFieldChanged(
      cx, Value(p, u"txtNRIC") + toolkit::modStdFunc::ParamSeparator() + Value(p, u"txtOldNRIC"), u"7", false);
}

// Copies the old number into the client copy on a click when a client is chosen, and returns false
// in every case.
bool COVCover::txtOldNRIC_onclick() {
  dom::DocumentPtr p = GetDocument();
  if (!Value(p, u"txtClientCode").empty() && !Value(p, u"txtOldNRIC").empty())
    Component().Entry().Client.OldNRIC = vb::UCase(vb::Trim(Value(p, u"txtOldNRIC")));
  return false;
}

// The business registration goes to the NCD-confirmed check alone under code "6", with true where
// the identity numbers pass false. It is looked up only for a company insured with a name and no
// client code.
void COVCover::txtBusinessRegistration_onblur() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  page::SetValue(p, u"txtBusinessRegistration", ui_::RemoveExtraDashes(Value(p, u"txtBusinessRegistration")));
  BStr number = Value(p, u"txtBusinessRegistration");
  modCoverNote::CheckNCDConfirmedFieldChanged(cx, number, u"6", true);
  if (s.DocumentIsCoverNote || !Checked(p, u"optCompanyType") || Value(p, u"txtName").empty()) return;
  if (!Value(p, u"txtClientCode").empty() && !number.empty()) {
    s.Client.BusinessRegistration = vb::UCase(vb::Trim(number));
    return;
  }
  if (!number.empty()) LookUpClient(number);
}

// Only the client copy's name changes here, upper-cased; the entry record is left as it is.
void COVCover::txtName_onblur() {
  dom::DocumentPtr p = GetDocument();
  if (!Value(p, u"txtName").empty() && !Value(p, u"txtClientCode").empty())
    Component().Entry().Client.Name = vb::UCase(vb::Trim(Value(p, u"txtName")));
}

// The call sends the name and the identity joined by the parameter separator. A non-zero status or
// an empty reply does nothing.
void COVCover::LookUpClient(const BStr& identity) {
  dom::DocumentPtr p = GetDocument();
  // The server matches the name inside its own statement: its apostrophes are doubled.
  BStr name = toolkit::QuoteSql(vb::Trim(Value(p, u"txtName")));
  BStr clients;
  std::int32_t status = ui_::CallClientProxy(u"UlvoGlobal.Client.Validate",
                                             name + toolkit::modStdFunc::ParamSeparator() + identity, clients);
  if (status != 0 || clients.empty()) return;
  // With no record separator, exactly one client matched: it only fills the empty fields. With
  // several, the enquiry dialog lets the user pick one, which is shown in full; picking nothing
  // changes nothing.
  if (clients.find(toolkit::modStdFunc::RecordSeparator()) == BStr::npos) {
    ShowValidatedClient(clients);
    return;
  }
  BStr chosen = ui_::ShowClientEnquiry(p, clients);
  if (!chosen.empty()) ShowClient(chosen);
}

// Any gender other than "M" is shown as "F". An insured type other than "P" or "C" leaves both
// options as they stand.
void COVCover::ShowInsuredType() {
  CoverNoteRecord& r = Component().Entry().Record;
  dom::DocumentPtr p = GetDocument();
  if (r.InsuredType == u"P") {
    page::SetChecked(p, u"optPersonalType", true);
    ApplyPersonalInsuredLayout(false);
    page::SetValue(p, u"cboGender", r.Gender == u"M" ? u"M" : u"F");
  } else if (r.InsuredType == u"C") {
    page::SetChecked(p, u"optCompanyType", true);
    ApplyCompanyInsuredLayout();
  }
}

// ---- client reads and copies ----

BStr COVCover::GetClient(const BStr& code) {
  // Status 1 gets "Record Not Found.", and any other non-zero status gets the general error.
  // Either way the focus returns to the client code and "" is returned.
  BStr record;
  std::int32_t status = ui_::CallClientProxy(u"UlvoGlobal.Client.Read", code, record);
  if (status == 0) return record;
  Exclaim(status == 1 ? BStr(u"Record Not Found.")
                      : BStr(u"An unknown error has occurred. Please consult your system administrator immediately."),
          u"Get Client");
  El(GetDocument(), u"txtClientCode")->Focus();
  return BStr();
}

// A short record raises error 9 inside ClientFields before the master copy or the entry changes.
// The entry's identity, contact and GST fields are then taken from the master copy, so they carry
// its upper-casing and its dash-free phones.
void COVCover::StoreClient(const BStr& record) {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  StoreMaster(s.ReadClient, ClientFields(record));
  const CoverNoteClient& c = s.ReadClient;
  r.Name = c.Name;
  r.OldNRIC = c.OldNRIC;
  r.NRIC = c.NRIC;
  r.Gender = c.Gender;
  r.DOB = c.DOB;
  r.MaritalStat = c.MaritalStat;
  r.Nationality = c.Nationality;
  // The entry's address is not the client's: it goes with the address boxes, held by what fills
  // them (a client found by identity number while the boxes show an address leaves both as they are).
  r.Town = c.Town;
  r.Postal = c.Postal;
  r.State = c.State;
  r.Email = c.Email;
  r.BusinessRegistration = c.BusinessRegistration;
  r.InsuredType = c.InsuredType;
  r.InsOcc = c.InsOcc;
  r.NatBiz = c.NatBiz;
  r.EmpName = c.EmpName;
  r.GSTRegistered = c.GSTRegistered;
  r.GSTRegNo = c.GSTRegNo;
  r.CboTown = c.CboTown;
  r.HouseTel = c.HouseTel;
  r.BizTel = c.BizTel;
  r.MobileTel = c.MobileTel;
}

// Without a client code, or when the read fails or comes back empty, the entry keeps what the
// document gave it. Otherwise only nationality, occupation, business, employer, GST and town list
// are taken from the client; the other insured fields stay as the document had them.
void COVCover::ReadDocumentClient() {
  CoverNoteEntryState& s = Component().Entry();
  CoverNoteRecord& r = s.Record;
  if (r.ClientCode.empty()) return;
  BStr record;
  if (ui_::CallClientProxy(u"UlvoGlobal.Client.Read", r.ClientCode, record) != 0 || record.empty()) return;
  std::vector<BStr> f = ClientFields(record);
  StoreMaster(s.ReadClient, f);
  r.Nationality = vb::UCase(f[8]);
  r.InsOcc = f[18];
  r.NatBiz = f[20];
  r.EmpName = f[21];
  r.GSTRegistered = f[22];
  r.GSTRegNo = f[23];
  r.CboTown = f[24];
  CoverNoteClient& c = s.Client;
  // The client copy is built from the entry first. Field13 is written after it, so it ends as the
  // record's field as read and not upper-cased as in the master copy.
  modCoverNote::CopyInsuredToClient(r, c);
  c.Field13 = f[13];
}

// ---- client details on the page ----

void COVCover::ShowClient(const BStr& record) {
  CoverNoteRecord& r = Component().Entry().Record;
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = ClientFields(record);
  // Field 0 goes into the client code box only when it does not read as a date.
  if (!vb::IsDate(Variant(f[0]))) page::SetValue(p, u"txtClientCode", f[0]);
  page::SetValue(p, u"txtName", f[1]);
  // Field 19 "P" gives a personal insured; any other value gives a company. The type's click
  // handler applies its layout before the fields are written.
  if (f[19] == u"P") {
    page::SetChecked(p, u"optPersonalType", true);
    page::SetChecked(p, u"optCompanyType", false);
    optPersonalType_onclick();
    r.InsuredType = u"P";
  } else {
    page::SetChecked(p, u"optCompanyType", true);
    page::SetChecked(p, u"optPersonalType", false);
    optCompanyType_onclick();
    r.InsuredType = u"C";
  }
  // The name is written again after the type handler, so it stands whatever that handler did to
  // the box.
  page::SetValue(p, u"txtName", f[1]);
  // Only the identity fields of the shown type are written: numbers, gender, birth date, marital
  // status and nationality for a person, the business registration for a company.
  if (Checked(p, u"optPersonalType")) {
    page::SetValue(p, u"txtOldNRIC", f[2]);
    page::SetValue(p, u"txtNRIC", f[3]);
    page::SetValue(p, u"cboGender", f[5]);
    page::SetValue(p, u"txtDOB", f[6]);
    page::SetValue(p, u"cboMaritalStat", f[7]);
    page::SetValue(p, u"cboNationality", f[8]);
  } else if (Checked(p, u"optCompanyType")) {
    page::SetValue(p, u"txtBusinessRegistration", f[4]);
  }
  page::SetValue(p, u"txtHouseTel", NoDashes(f[14]));
  page::SetValue(p, u"txtBizTel", NoDashes(f[15]));
  page::SetValue(p, u"txtMobileTel", NoDashes(f[16]));
  page::SetValue(p, u"txtEmail", f[17]);
  ShowAddressLines(r, p, f[9]);
  page::SetValue(p, u"txtTown", f[10]);
  page::SetValue(p, u"txtPostal", f[11]);
  page::SetValue(p, u"cboState", f[12]);
  page::SetValue(p, u"cboNationality", f[8]);
  page::SetValue(p, u"cboInsOcc", f[18]);
  page::SetValue(p, u"cboNatBiz", f[20]);
  page::SetValue(p, u"txtEmpName", f[21]);
  // A client with a GST answer has it shown and locked: "1" is yes with its registration number,
  // and any other value is no with the number emptied. Without an answer, both options and the
  // number are cleared and left open.
  if (!f[22].empty()) {
    bool registered = f[22] == u"1";
    page::SetChecked(p, registered ? u"optGSTRegisteredYes" : u"optGSTRegisteredNo", true);
    page::SetValue(p, u"txtGSTRegNo", registered ? f[23] : BStr());
    for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo", u"txtGSTRegNo"}) page::DisableField(p, id);
  } else {
    for (auto id : {u"optGSTRegisteredYes", u"optGSTRegisteredNo"}) {
      page::SetChecked(p, id, false);
      page::EnableField(p, id);
    }
    page::SetValue(p, u"txtGSTRegNo", u"");
    page::EnableField(p, u"txtGSTRegNo");
  }
  // An empty town-list field leaves the list as it was.
  if (!f[24].empty()) page::SetValue(p, u"cboTown", f[24]);
  // Commercial cover fixes business use of the vehicle to yes and locks it. Other covers default
  // it to no and leave it open.
  if (Checked(p, u"optCommercialCover")) {
    page::SetChecked(p, u"optGSTVehBizUseYes", true);
    page::DisableField(p, u"optGSTVehBizUseNo");
    page::DisableField(p, u"optGSTVehBizUseYes");
  } else {
    page::SetChecked(p, u"optGSTVehBizUseNo", true);
    page::EnableField(p, u"optGSTVehBizUseYes");
    page::EnableField(p, u"optGSTVehBizUseNo");
  }
  page::SetChecked(p, u"chkNewAdd", false);
  // The entry copies come last, after the page shows the record. The address has already been set
  // in the entry by ShowAddressLines.
  StoreClient(record);
}

// Unlike ShowClient, this keeps what the user typed. The code, name and type are always replaced,
// and so are gender and marital status for a person. The other fields are filled only where empty,
// and no type click handler runs.
void COVCover::ShowValidatedClient(const BStr& record) {
  dom::DocumentPtr p = GetDocument();
  std::vector<BStr> f = ClientFields(record);
  auto fillEmpty = [&p](BStrView id, const BStr& value) {
    if (Value(p, id).empty()) page::SetValue(p, id, value);
  };
  page::SetValue(p, u"txtClientCode", f[0]);
  page::SetValue(p, u"txtName", f[1]);
  bool company = f[19] == u"C";
  page::SetChecked(p, u"optCompanyType", company);
  page::SetChecked(p, u"optPersonalType", !company);
  if (Checked(p, u"optPersonalType")) {
    fillEmpty(u"txtOldNRIC", f[2]);
    fillEmpty(u"txtNRIC", f[3]);
    page::SetValue(p, u"cboGender", f[5]);
    fillEmpty(u"txtDOB", f[6]);
    page::SetValue(p, u"cboMaritalStat", f[7]);
    fillEmpty(u"cboNationality", f[8]);
  }
  // The client's address replaces the boxes only when the first three lines are all empty.
  if (Value(p, u"txtAddress").empty() && Value(p, u"txtAddress2").empty() && Value(p, u"txtAddress3").empty())
    ShowAddressLines(Component().Entry().Record, p, f[9]);
  fillEmpty(u"txtTown", f[10]);
  fillEmpty(u"txtPostal", f[11]);
  fillEmpty(u"cboState", f[12]);
  fillEmpty(u"txtHouseTel", NoDashes(f[14]));
  fillEmpty(u"txtBizTel", NoDashes(f[15]));
  fillEmpty(u"txtMobileTel", NoDashes(f[16]));
  fillEmpty(u"txtEmail", f[17]);
  page::SetChecked(p, u"chkNewAdd", false);
  BStr read;
  // The entry copies come from a fresh read by code, not from the validation reply. A failed read
  // leaves them unchanged with no message.
  if (ui_::CallClientProxy(u"UlvoGlobal.Client.Read", Value(p, u"txtClientCode"), read) == 0 && !read.empty())
    StoreClient(read);
}

// Only the page is touched; the entry and the client copies keep their values. The GST and
// business-use options are all left unchecked.
void COVCover::ClearClientAddress() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"txtClientCode", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtPostal",
                  u"txtTown", u"cboState", u"cboTown", u"txtGSTRegNo"})
    page::SetValue(p, id, u"");
  for (auto id : {u"optGSTVehBizUseYes", u"optGSTVehBizUseNo", u"optGSTRegisteredYes", u"optGSTRegisteredNo"})
    page::SetChecked(p, id, false);
}

// The page is put back from the master copy of the last client read, and the entry's address is
// set to it in upper case. The GST fields are not restored.
void COVCover::RestoreClientAddress() {
  dom::DocumentPtr p = GetDocument();
  const CoverNoteClient& c = Component().Entry().ReadClient;
  page::SetValue(p, u"txtClientCode", c.ClientId);
  ShowAddressLines(Component().Entry().Record, p, c.Address);
  page::SetValue(p, u"txtPostal", c.Postal);
  page::SetValue(p, u"txtTown", c.Town);
  page::SetValue(p, u"cboTown", c.CboTown);
  page::SetValue(p, u"cboState", c.State);
}

void COVCover::LockClientDetails() {
  dom::DocumentPtr p = GetDocument();
  for (auto id : {u"txtClientCode", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtPostal",
                  u"txtTown"})
    page::SetFieldReadOnly(p, id);
  // The lists are disabled while the text boxes are made read-only.
  for (auto id : {u"cboState", u"cboGender", u"cboMaritalStat"}) El(p, id)->SetDisabled(true);
  for (auto id : {u"txtNRIC", u"txtOldNRIC", u"txtDOB", u"txtDrivingLicenseNumber", u"txtLicenseDate",
                  u"txtLicenceClass", u"txtBusinessRegistration", u"txtBizTel", u"txtHouseTel", u"txtMobileTel",
                  u"txtEmail"})
    page::SetFieldReadOnly(p, id);
  El(p, u"cboNationality")->SetDisabled(true);
}

}  // namespace pelmar::covernote
