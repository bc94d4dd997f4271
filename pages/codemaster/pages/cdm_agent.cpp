// The agent page and its Print PIN.
#include "pages/codemaster/pages/cdm_agent.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/codemaster/pages/rpt_pin_letter.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using modCodeMaster::AskMessage;

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// The table name for every call this page makes; all of them pass motorTable false, so the ids use
// the plain prefix.
constexpr std::u16string_view kTable = u"Agent";
constexpr std::u16string_view kDateFormat = u"dd-MMM-yyyy";

// A date text as "dd-MMM-yyyy"; "" stays "" and a text that is no date raises 13.
BStr AsDate(const BStr& text) {
  if (text.empty()) return {};
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), kDateFormat);
}

BStr TodayText() { return vb::Format(Variant::Date(vb::Today()), kDateFormat); }

// value U+FFFE text
struct FixedOption {
  std::u16string_view value;
  std::u16string_view text;
};
constexpr FixedOption kStatusOptions[] = {{u"A", u"ACTIVE"}, {u"S", u"SUSPENDED"}, {u"T", u"TERMINATED"}};
// "SECURITY OFFICER" shares "H" with "HELPDESK": a record of type "H" shows the first.
constexpr FixedOption kTypeOptions[] = {{u"A", u"AGENT"},          {u"D", u"BRANCH"},
                                        {u"Q", u"HEAD QUARTER"},   {u"H", u"HELPDESK"},
                                        {u"M", u"MARKETING OFFICER"}, {u"R", u"REGIONAL"},
                                        {u"H", u"SECURITY OFFICER"}, {u"X", u"UNKNOWN"}};
// "2" is the blank choice that Reset selects. Display turns any stored value other than "1" into
// "0", so a record that was read never shows the blank.
constexpr FixedOption kSelfBillOptions[] = {{u"2", u""}, {u"0", u"NO"}, {u"1", u"YES"}};

// Each option becomes value, FieldSeparator, text: the two-column record that SetUp's
// FillSelectOptions call reads as columns 0 and 1.
template <std::size_t N>
std::vector<BStr> Items(const FixedOption (&options)[N]) {
  std::vector<BStr> items;
  for (const FixedOption& o : options) items.push_back(BStr(o.value) + FieldSeparator() + BStr(o.text));
  return items;
}

// The three boxes share out record field 2 through AddressBoxes, and AddressText joins them back.
constexpr std::u16string_view kAddressIds[] = {u"txtAddress", u"txtAddress2", u"txtAddress3"};
// The order matters: Display fills these from record fields 4 to 8 in this order, and
// WrittenFields appends them in the same order.
constexpr std::u16string_view kChosenLists[] = {u"cboStatus", u"cboAgentType", u"cboBranch", u"cboSource",
                                                u"cboGLSource"};

}  // namespace

// Link click handlers return false so the link's default action does not run. Key handlers act
// only on Enter (key code 13). The name box's keypress returns true so that typing still reaches
// the box. Every handler runs inside Trapped.
void CDMAgent::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { Command(); });
  doc->Bind(u"lnkGo_onclick", [this] {
    Trapped([this] { Go(); });
    return false;
  });
  doc->Bind(u"lnkSelect_onclick", [this] {
    Trapped([this] { Select(); });
    return false;
  });
  doc->Bind(u"lnkGo_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) Trapped([this] { Go(); });
    return false;
  });
  doc->Bind(u"lnkSelect_onkeypress", [this](dom::Event& e) {
    if (e.keyCode == 13) Trapped([this] { Select(); });
    return false;
  });
  doc->Bind(u"txtAgentCode_onkeyup", [this](dom::Event& e) {
    Trapped([&] {
      if (e.keyCode == 13 && !TrimmedCode().empty()) Go();
    });
  });
  doc->Bind(u"txtAgentName_onkeypress", [this](dom::Event& e) {
    Trapped([&] {
      if (e.keyCode == 13 && !vb::Trim(El(u"txtAgentName")->Value()).empty()) Select();
    });
    return true;
  });
  // Leaving the code box upper-cases it, then drops a held PIN that belongs to a different code.
  doc->Bind(u"txtAgentCode_onblur", [this] {
    Trapped([this] {
      dom::ElementPtr code = El(u"txtAgentCode");
      code->SetValue(vb::UCase(code->Value()));
      DropPinOfAnotherAgent();
    });
  });
  // An emptied date becomes today. A valid date is rewritten as dd-MMM-yyyy. Text that is not a
  // date stays as typed.
  doc->Bind(u"txtStatusEffDate_onblur", [this] {
    Trapped([this] {
      dom::ElementPtr date = El(u"txtStatusEffDate");
      BStr value = date->Value();
      if (value.empty())
        date->SetValue(TodayText());
      else if (vb::IsDate(Variant(value)))
        date->SetValue(AsDate(value));
    });
  });
}

void CDMAgent::DHTMLPage_Load() {
  Trapped([this] {
    SetStatus(u"Loading page...");
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    SetUp();
    SetStatus(u"Done");
  });
}

// PageParameterTable raises 9 when the parameter carries no table. Only Back and Reset are
// inserted here.
void CDMAgent::SetUp() {
  table_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
  auto window = BaseWindow();
  toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"Agent");
  modCodeMaster::InsertBackResetButtons(*window, false);

  auto fill = [this](std::u16string_view id, const std::vector<BStr>& items) {
    dom::ElementPtr list = El(id);
    toolkit::modStdUI::FillSelectOptions(list, items, 0, 1, true, Variant(), false);
  };
  // A list is filled only when the browse returns 0. With notFoundMessage false, a status of 1
  // leaves the select unfilled and shows no message.
  auto fillFromServer = [&](std::u16string_view id, std::u16string_view table) {
    BStr answer;
    if (modCodeMaster::BrowseTable(table, u"", answer, false, false) == 0) fill(id, Split(answer, RecordSeparator()));
  };
  fill(u"cboStatus", Items(kStatusOptions));
  fill(u"cboAgentType", Items(kTypeOptions));
  fillFromServer(u"cboBranch", u"Branch");
  fillFromServer(u"cboSource", u"Source");
  fillFromServer(u"cboGLSource", u"GLSource");
  fill(u"cboSelfBill", Items(kSelfBillOptions));
  // Clears the five chosen lists after filling, so none of them starts on an entry.
  for (auto id : kChosenLists) El(id)->SetValue(u"");

  El(u"txtStatusEffDate")->AddBehavior(u"Behaviors/EntryDate.htc");
  Today(u"txtStatusEffDate");

  for (auto id : {u"lnkGo", u"lnkSelect"}) El(id)->SetStyle(u"cursor", u"hand");
  El(u"txtAgentCode")->SetMaxLength(32);
  El(u"txtAgentName")->SetMaxLength(127);
  El(u"txtGSTNo")->SetMaxLength(12);
  El(u"txtTelephone")->SetMaxLength(127);
  El(u"txtAgentGroup")->SetMaxLength(32);
  // Every one of these gets tab index 1, so tabbing among them follows their order in the
  // document.
  for (auto id : {u"txtAgentCode", u"lnkGo", u"txtAgentName", u"lnkSelect", u"txtAddress", u"cboAgentType",
                  u"txtAddress2", u"cboStatus", u"txtAddress3", u"txtStatusEffDate", u"txtTelephone", u"cboBranch",
                  u"txtAgentGroup", u"cboGLSource", u"cboSource"})
    El(id)->SetTabIndex(1);
  El(u"txtAgentCode")->SetStyle(u"text-transform", u"uppercase");
  El(u"txtAgentCode")->Focus();
}

void CDMAgent::Today(BStrView id) { El(id)->SetValue(TodayText()); }

BStr CDMAgent::TrimmedCode() const { return vb::Trim(El(u"txtAgentCode")->Value()); }

// The host puts the pressed button's id into UIF_ID_Msg, whose property change runs this. An id
// not listed here does nothing.
void CDMAgent::Command() {
  Trapped([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn") {
      Back();
    } else if (command == u"cmdResetBttn") {
      Reset(true);
    } else if (command == u"cmdSaveBttn") {
      Save();
    } else if (command == u"cmdDeleteBttn") {
      Delete();
    } else if (command == u"cmdPINLetterBttn") {
      PrintPin();
    }
  });
}

void CDMAgent::Go() {
  BStr code = TrimmedCode();
  if (code.empty()) {
    ui::MessageBox(ui::GetActiveWindow(), u"Please enter an Agent Code!", u"Read", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  Read(code);
}

// Status 0 shows the record and marks it as on screen. Any other status besides 1 leaves the
// fields and the page's state as they were.
void CDMAgent::Read(const BStr& code) {
  SetStatus(u"Retrieving record...");
  std::int32_t status = modCodeMaster::ReadTable(kTable, code, lastRecord_, false);
  if (status == 0) {
    Display(lastRecord_);
    recordOnScreen_ = true;
  } else if (status == 1) {
    // Nothing stored under the code: what the user typed stays, to be entered as a new agent, and
    // the PIN of the agent shown before is not that agent's.
    timeStamp_.clear();
    recordOnScreen_ = false;
    pin_.clear();
  }
  SetStatus(u"Done");
}

// Record fields read here: 0 time stamp, 1 name, 2 address, 3 telephone, 4–8 the chosen lists, 9
// group, 10 PIN, 11 PIN date, 12 status date, 15 GST number, 16 self-bill. Fields 13 and 14 are
// not read. The PIN is tied to the code now on screen, and shownFields_ keeps the snapshot that
// ChangeCheck compares against.
void CDMAgent::Display(const BStr& record) {
  std::vector<BStr> f = Split(record, FieldSeparator());
  timeStamp_ = Field(f, 0);
  El(u"txtAgentName")->SetValue(Field(f, 1));
  address_ = toolkit::AddressBoxes(Field(f, 2), std::size(kAddressIds));
  for (std::size_t i = 0; i < std::size(kAddressIds); ++i) El(kAddressIds[i])->SetValue(address_.Shown()[i]);
  El(u"txtTelephone")->SetValue(Field(f, 3));
  for (std::size_t i = 0; i < std::size(kChosenLists); ++i) El(kChosenLists[i])->SetValue(Field(f, 4 + i));
  El(u"txtAgentGroup")->SetValue(Field(f, 9));
  pin_ = Field(f, 10);
  pinAgent_ = vb::UCase(TrimmedCode());
  BStr pinDate = Field(f, 11);
  if (!pinDate.empty()) {
    El(u"divPinCreationDate")->GetStyle().SetDisplay(u"");
    El(u"lblPinCreationDate")->SetInnerText(AsDate(pinDate));
  } else {
    El(u"divPinCreationDate")->GetStyle().SetDisplay(u"none");
  }
  El(u"txtStatusEffDate")->SetValue(AsDate(Field(f, 12)));
  El(u"txtGSTNo")->SetValue(Field(f, 15));
  El(u"cboSelfBill")->SetValue(Field(f, 16) == u"1" ? u"1" : u"0");
  codeOnScreen_ = vb::UCase(TrimmedCode());
  shownFields_ = WrittenFields();
}

// Cancel on the prompt leaves everything untouched. Otherwise the state is cleared too, so
// ChangeCheck gives False and the next Save counts as a new agent, because the time stamp is
// empty.
void CDMAgent::Reset(bool prompt) {
  if (prompt && AskMessage(1210001, u"Reset") == ui::IDCANCEL) return;
  for (auto id : {u"txtAgentCode", u"txtAgentName", u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtTelephone",
                  u"txtAgentGroup", u"txtGSTNo"})
    El(id)->SetValue(u"");
  for (auto id : kChosenLists) El(id)->SetValue(u"");
  Today(u"txtStatusEffDate");
  El(u"divPinCreationDate")->GetStyle().SetDisplay(u"none");
  El(u"cboSelfBill")->SetValue(u"2");
  El(u"txtAgentCode")->Focus();
  timeStamp_.clear();
  codeOnScreen_.clear();
  lastRecord_.clear();
  pin_.clear();
  recordOnScreen_ = false;
  shownFields_.clear();
  address_ = toolkit::AddressBoxes(std::size(kAddressIds));
}

// Yes saves and stays on the page if that save fails. No leaves without saving. Cancel stays.
void CDMAgent::Back() {
  if (ChangeCheck()) {
    std::int32_t answer = AskMessage(1410001, u"Back", u"'Agent'");
    if (answer == ui::IDCANCEL) return;
    if (answer == ui::IDYES && !Save()) return;
  }
  modCodeMaster::ReturnToMenu(*BaseWindow(), table_);
}

// WriteBack merges what is in the boxes with the address as it was read.
BStr CDMAgent::AddressText() const {
  std::vector<BStr> boxes;
  for (auto id : kAddressIds) boxes.push_back(El(id)->Value());
  return address_.WriteBack(boxes, toolkit::TrimmedAddressLine);
}

// The record as written, 11 fields: 0 stamp, 1 upper-cased trimmed name, 2 address, 3 telephone,
// 4–8 the lists, 9 group, 10 status date. It also serves as the snapshot for change checks, so the
// two must stay built the same way.
std::vector<BStr> CDMAgent::WrittenFields() const {
  std::vector<BStr> f{timeStamp_, vb::UCase(vb::Trim(El(u"txtAgentName")->Value())), AddressText(),
                      vb::Trim(El(u"txtTelephone")->Value())};
  for (auto id : kChosenLists) f.push_back(El(id)->Value());
  f.push_back(El(u"txtAgentGroup")->Value());
  f.push_back(El(u"txtStatusEffDate")->Value());
  return f;
}

// Gives False when nothing was read or saved, when the typed code differs (ignoring case) from the
// one shown (a different agent, not an edit), or when the code and every field after the stamp are
// empty.
bool CDMAgent::ChangeCheck() {
  if (!recordOnScreen_) return false;
  BStr code = TrimmedCode();
  if (!codeOnScreen_.empty() && CompareNoCase(codeOnScreen_, code) != 0) return false;
  std::vector<BStr> fields = WrittenFields();
  bool empty = code.empty();
  for (std::size_t i = 1; i < fields.size(); ++i) empty = empty && fields[i].empty();
  if (empty) return false;
  // The stamp is not the user's: fields 1 to 10 decide.
  return shownFields_.size() != fields.size() || !std::equal(fields.begin() + 1, fields.end(), shownFields_.begin() + 1);
}

bool CDMAgent::EntryComplete() const {
  for (auto id : {u"txtAgentCode", u"txtAgentName", u"txtAddress", u"txtTelephone"})
    if (vb::Trim(El(id)->Value()).empty()) return false;
  for (auto id : kChosenLists)
    if (El(id)->Value().empty()) return false;
  return !El(u"txtAgentGroup")->Value().empty() && !El(u"txtStatusEffDate")->Value().empty();
}

// The input is the upper-cased code, ParamSeparator, then the record. successMessage is false so
// that this page shows its own message after updating its state. The server's answer replaces
// lastRecord_, and its field 0 becomes the new time stamp.
bool CDMAgent::Save() {
  if (!EntryComplete()) {
    AskMessage(1210006, u"Save");
    return false;
  }
  const BStr code = TrimmedCode();
  lastRecord_ = JoinText(WrittenFields(), FieldSeparator());
  SetStatus(u"Saving record...");
  // An empty stamp means the record was never read or saved: after Reset, or after a read that
  // answered 1.
  const bool newAgent = timeStamp_.empty();
  BStr input = vb::UCase(code) + toolkit::modStdFunc::ParamSeparator() + lastRecord_;
  std::int32_t status = modCodeMaster::WriteTable(kTable, input, lastRecord_, newAgent, false, false);
  bool saved = status == 0;
  if (saved) {
    std::vector<BStr> answer = Split(lastRecord_, FieldSeparator());
    timeStamp_ = answer.empty() ? BStr() : answer[0];
    codeOnScreen_ = code;
    recordOnScreen_ = true;
    shownFields_ = WrittenFields();
    if (newAgent) {
      // A new agent has no PIN yet: one held came from the agent shown before.
      pin_.clear();
      AskMessage(1010002, u"Save", u"Record");
    } else {
      AskMessage(1010003, u"Save");
    }
  }
  SetStatus(u"Done");
  return saved;
}

// The server is given the code and the stamp it checks against. On success, Reset(false) clears
// the page without asking again.
void CDMAgent::Delete() {
  if (AskMessage(1210005, u"Delete") == ui::IDCANCEL) return;
  SetStatus(u"Deleting record...");
  BStr input = TrimmedCode() + toolkit::modStdFunc::ParamSeparator() + timeStamp_;
  if (modCodeMaster::DeleteTable(kTable, input, false) == 0) Reset(false);
  SetStatus(u"Done");
}

// With notFoundMessage true, BrowseTable has already shown 1010001 when the status is 1. Status 2
// gets 1210021. A single match is read at once, using its field 0 as the code. More matches go to
// the search dialog.
void CDMAgent::Select() {
  BStr name = vb::Trim(El(u"txtAgentName")->Value());
  if (name.empty()) {
    ui::MessageBox(ui::GetActiveWindow(), u"Please refine your search by entering keyword(s) in Agent Name!",
                   u"Select", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  SetStatus(u"Browsing for records...");
  BStr list;
  std::int32_t status = modCodeMaster::BrowseTable(kTable, name, list, true, false);
  SetStatus(u"Done");
  if (status == 1) return;
  if (status == 2) {
    AskMessage(1210021, u"Select");
    return;
  }
  std::vector<BStr> records = Split(list, RecordSeparator());
  if (records.size() == 1) {
    BStr code = Field(Split(records[0], FieldSeparator()), 0);
    El(u"txtAgentCode")->SetValue(code);
    Read(code);
    return;
  }
  SearchDialog(list);
}

// The list goes into a file under the install path for the dialog. An empty answer or "False"
// means nothing was chosen. Otherwise item 1 of the list-separated answer is the code.
void CDMAgent::SearchDialog(const BStr& list) {
  WriteSearchFile(modCodeMaster::Values().CodeMasterInstallPath, list);
  BStr text = SearchDialogAnswer(*BaseWindow(), u"SearchAgent");
  if (text.empty() || text == u"False") return;
  BStr code = Field(Split(text, toolkit::modStdFunc::ListSeparator()), 1);
  El(u"txtAgentCode")->SetValue(vb::UCase(code));
  Read(code);
}

// A PIN belongs to the code it was read or generated for, compared without regard to case.
void CDMAgent::DropPinOfAnotherAgent() {
  if (!pin_.empty() && CompareNoCase(pinAgent_, TrimmedCode()) != 0) pin_.clear();
}

// A PIN is generated only when none is held for the current code. The letter record is today, the
// trimmed name, the PIN and the address lines, joined by FieldSeparator, with the address lines
// joined by CRLF.
void CDMAgent::PrintPin() {
  DropPinOfAnotherAgent();
  if (pin_.empty()) {
    BStr reply;
    std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kGeneratePinAppId), vb::UCase(TrimmedCode()), reply);
    // A refused or empty answer is no PIN: no letter goes out without one.
    if (status != 0 || reply.empty()) {
      AskMessage(1319999, u"Print PIN");
      return;
    }
    pin_ = reply;
    pinAgent_ = vb::UCase(TrimmedCode());
  }
  // The letter's address block: the written address without its blank lines.
  std::vector<BStr> lines;
  for (BStr& line : toolkit::AddressLines(AddressText()))
    if (!vb::Trim(line).empty()) lines.push_back(std::move(line));
  BStr record = TodayText() + FieldSeparator() + vb::Trim(El(u"txtAgentName")->Value()) + FieldSeparator() + pin_ +
                FieldSeparator() + JoinText(lines, u"\r\n");
  PinLetterReport().GenerateLetter(record);
}

}  // namespace pelmar::codemaster
