// The first-generation page cycle, and the shared code-table and source pages over it.
#include "pages/codemaster/pages/code_table_page.h"

#include <filesystem>
#include <system_error>

#include "pages/codemaster/mod_code_master.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using modCodeMaster::AskMessage;

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// Shown as the page title together with each page's own title detail.
constexpr std::u16string_view kMenuTitle = u"Code Master Maintenance";

}  // namespace

// Any file already there is removed first, and the error code is ignored, so a missing file is not
// an error before the write.
void WriteSearchFile(const BStr& folder, const BStr& list) {
  std::filesystem::path file = files::ToLocalPath(folder + BStr(kSearchFile));
  std::error_code ec;
  std::filesystem::remove(file, ec);
  files::WriteUnicodeText(file, list, files::ByteOrderMark::Without);
}

// The registry is read on every call, so a changed path is seen at once.
BStr InstallationPathNow() {
  return toolkit::modStdUI::ReadRegistryValue(u"Software\\Torvane\\Ulvo\\Pelmar", u"Installation Path");
}

// A dialog closed without a choice answers empty or null, which becomes "".
BStr SearchDialogAnswer(dom::Window& window, const BStr& mode) {
  Variant answer = window.ShowModalDialog(u"dlgSrch.htm", Variant(mode), kSearchDialogFeatures);
  return answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
}

// ---- the cycle -------------------------------------------------------------------------------

void CodeTablePage::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  // The click handlers return false to cancel the link's default action after running Go or
  // Select.
  doc->Bind(u"lnkGo_onclick", [this] {
    lnkGo_onclick();
    return false;
  });
  doc->Bind(u"lnkSelect_onclick", [this] {
    lnkSelect_onclick();
    return false;
  });
  doc->Bind(u"lnkGo_onkeypress", [this](dom::Event& e) { lnkGo_onkeypress(e); });
  doc->Bind(u"lnkSelect_onkeypress", [this](dom::Event& e) { lnkSelect_onkeypress(e); });
  // The key-up handler is bound by a name built from the code box, for example "txtCode_onkeyup"
  // on CDMShare.
  doc->Bind(std::u16string(CodeBoxId()) + u"_onkeyup", [this](dom::Event& e) { CodeBox_onkeyup(e); });
}

void CodeTablePage::DHTMLPage_Load() {
  // BeforeSetUp runs before SetUp, so whatever a page reads there is ready for its set-up; Trapped
  // reports anything raised while loading.
  Trapped([this] {
    SetStatus(u"Loading page...");
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    BeforeSetUp();
    SetUp();
    SetStatus(u"Done");
  });
}

void CodeTablePage::DHTMLPage_Unload() {}

void CodeTablePage::SetUp() {
  // The table is taken first because the title detail, the set-up of the fields and the shared
  // table lookups all use table_.
  table_ = TakeTableName();
  auto window = BaseWindow();
  toolkit::modStdUI::ShowPageTitle(*window, BStr(kMenuTitle), TitleDetail());
  modCodeMaster::InsertToolbarButtons(*window, false, false);
  // Delete stays disabled until a record is read or saved.
  toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
  SetUpFields();
  El(CodeBoxId())->Focus();
}

void CodeTablePage::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    // The toolbar leaves its command as the inner HTML of UIF_ID_Msg; a command not matched here
    // is ignored.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn") {
      Back();
    } else if (command == u"cmdResetBttn") {
      Reset(true);
    } else if (command == u"cmdSaveBttn") {
      Save();
    } else if (command == u"cmdDeleteBttn") {
      Delete();
    }
  });
}

void CodeTablePage::lnkGo_onclick() { Trapped([this] { Go(); }); }
void CodeTablePage::lnkSelect_onclick() { Trapped([this] { Select(); }); }

void CodeTablePage::lnkGo_onkeypress(dom::Event& event) {
  if (event.keyCode == 13) lnkGo_onclick();
}
void CodeTablePage::lnkSelect_onkeypress(dom::Event& event) {
  if (event.keyCode == 13) lnkSelect_onclick();
}

// Enter acts as Go. Otherwise, once a record is shown, save and delete stay enabled only while the
// box holds the shown code exactly: with "ABC" shown, typing "ABCD" disables both. Before any
// record is shown, codeOnScreen_ is empty and the buttons are left alone.
void CodeTablePage::CodeBox_onkeyup(dom::Event& event) {
  if (event.keyCode == 13) {
    lnkGo_onclick();
    return;
  }
  if (codeOnScreen_.empty()) return;
  bool same = TrimmedCode() == codeOnScreen_;
  EnableButtons(same, same);
}

BStr CodeTablePage::TrimmedCode() const { return vb::Trim(El(CodeBoxId())->Value()); }

void CodeTablePage::EnableButtons(bool save, bool del) {
  auto window = BaseWindow();
  if (save)
    toolkit::modUIFSDK::EnableCmdButton(*window, u"cmdSaveBttn");
  else
    toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdSaveBttn");
  if (del)
    toolkit::modUIFSDK::EnableCmdButton(*window, u"cmdDeleteBttn");
  else
    toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
}

void CodeTablePage::Go() {
  BStr code = TrimmedCode();
  if (code.empty()) {
    ui::MessageBox(ui::GetActiveWindow(), EmptyCodeMessage(), u"Read", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  Read(code);
}

void CodeTablePage::Read(const BStr& code) {
  SetStatus(u"Retrieving record...");
  // Only statuses 0 and 1 change the screen or the state; any other answer leaves both as they
  // were.
  std::int32_t status = modCodeMaster::ReadTable(table_, code, lastRecord_, MotorTable());
  if (status == 0) {
    recordOnScreen_ = true;
    Display(lastRecord_);
  } else if (status == 1) {
    // Nothing stored under the code: what the user typed stays, to be entered as a new record.
    timeStamp_.clear();
    recordOnScreen_ = false;
    // Save is enabled but Delete is not; the cleared time stamp makes the next Save pass true to
    // WriteTable for a record not yet stored.
    EnableButtons(true, false);
  }
  SetStatus(u"Done");
}

// codeOnScreen_ is taken from the box, so the box must already hold the code; Select and
// SearchDialog set it before they read.
void CodeTablePage::Display(const BStr& record) {
  std::vector<BStr> fields = Split(record, FieldSeparator());
  timeStamp_ = Field(fields, 0);
  ShowFields(fields);
  EnableButtons(true, true);
  codeOnScreen_ = TrimmedCode();
}

// Cancel at the question keeps everything; otherwise all the state is cleared, so ChangeCheck
// answers false afterwards.
void CodeTablePage::Reset(bool prompt) {
  if (prompt && AskMessage(1210001, u"Reset") == ui::IDCANCEL) return;
  El(CodeBoxId())->SetValue(u"");
  ClearFields();
  EnableButtons(true, false);
  timeStamp_.clear();
  codeOnScreen_.clear();
  lastRecord_.clear();
  recordOnScreen_ = false;
}

// With unsaved changes, Cancel stays on the page, Yes saves and stays if the save fails, and any
// other answer leaves without saving.
void CodeTablePage::Back() {
  if (ChangeCheck()) {
    std::int32_t answer = AskMessage(1410001, u"Back", BackOption());
    if (answer == ui::IDCANCEL) return;
    if (answer == ui::IDYES && !Save()) return;
  }
  modCodeMaster::ReturnToMenu(*BaseWindow(), table_);
}

// Time stamp "T" with fields "A" and "B" gives "T", separator, "A", separator, "B": the same shape
// as a record read, so it can be compared with lastRecord_.
BStr CodeTablePage::BuildRecordText() const {
  BStr record = timeStamp_;
  for (const BStr& field : ScreenFields()) record += FieldSeparator() + field;
  return record;
}

// No change is reported when no record is shown, when the box names a different code (compared
// without case), or when the code and every field are empty; otherwise the rebuilt text is
// compared with the record last read or saved.
bool CodeTablePage::ChangeCheck() {
  if (!recordOnScreen_) return false;
  BStr code = TrimmedCode();
  if (!codeOnScreen_.empty() && CompareNoCase(codeOnScreen_, code) != 0) return false;
  BStr built = BuildRecordText();
  bool fieldsEmpty = true;
  for (const BStr& field : ScreenFields()) fieldsEmpty = fieldsEmpty && field.empty();
  if (fieldsEmpty && code.empty()) return false;
  return built != lastRecord_;
}

// The code and mandatory fields are checked first (1210006), then the page's own check, which
// shows its own message.
bool CodeTablePage::Save() {
  BStr code = TrimmedCode();
  if (code.empty() || !FieldsComplete()) {
    AskMessage(1210006, u"Save");
    return false;
  }
  if (!FieldsValid()) return false;
  // lastRecord_ takes the built text before the write and is handed to WriteTable again for its
  // answer, so after success it holds the record as stored.
  lastRecord_ = BuildRecordText();
  SetStatus(u"Saving record...");
  BStr input = code + toolkit::modStdFunc::ParamSeparator() + lastRecord_;
  std::int32_t status = modCodeMaster::WriteTable(table_, input, lastRecord_, timeStamp_.empty(), MotorTable(), true);
  bool saved = false;
  // On success the new time stamp is field 0 of the returned record, and codeOnScreen_ takes the
  // saved code so the key-up check compares with it; answers other than 0 and 1 leave the buttons
  // as they were.
  if (status == 0) {
    std::vector<BStr> fields = Split(lastRecord_, FieldSeparator());
    timeStamp_ = fields.empty() ? BStr() : fields[0];
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdDeleteBttn");
    codeOnScreen_ = code;
    recordOnScreen_ = true;
    saved = true;
  } else if (status == 1) {
    // Changed by someone else since it was read: only Reset, a new read or Back remain.
    EnableButtons(false, false);
  }
  SetStatus(u"Done");
  return saved;
}

void CodeTablePage::Delete() {
  if (AskMessage(1210005, u"Delete") == ui::IDCANCEL) return;
  SetStatus(u"Deleting record...");
  // The time stamp goes with the code after the parameter separator, so a record shown but never
  // read or saved sends an empty stamp.
  BStr input = TrimmedCode() + toolkit::modStdFunc::ParamSeparator() + timeStamp_;
  std::int32_t status = modCodeMaster::DeleteTable(table_, input, MotorTable());
  // 0 clears the page without asking again, 1 disables both buttons, 99 enables both; any other
  // answer leaves them unchanged.
  if (status == 0) {
    Reset(false);
  } else if (status == 1) {
    EnableButtons(false, false);
  } else if (status == 99) {
    EnableButtons(true, true);
  }
  SetStatus(u"Done");
}

void CodeTablePage::Select() {
  SetStatus(u"Browsing for records...");
  BStr list;
  // An empty keyword browses the whole table; status 1 returns with the screen unchanged.
  std::int32_t status = modCodeMaster::BrowseTable(table_, u"", list, true, MotorTable());
  SetStatus(u"Done");
  if (status == 1) return;
  // Exactly one record (a list without a record separator) is read at once; none or several go
  // to the dialog whole, so the list is not taken apart here.
  if (!list.empty() && list.find(toolkit::modStdFunc::RecordSeparator()) == BStr::npos) {
    BStr code = Field(Split(list, FieldSeparator()), 0);
    El(CodeBoxId())->SetValue(code);
    Read(code);
    return;
  }
  SearchDialog(list);
}

// The list reaches the dialog through a file under the Code Master install path; an answer of ""
// or "False" means nothing was chosen, otherwise field 1 of the answer split on the list separator
// is the code to read.
void CodeTablePage::SearchDialog(const BStr& list) {
  WriteSearchFile(modCodeMaster::Values().CodeMasterInstallPath, list);
  BStr text = SearchDialogAnswer(*BaseWindow(), SearchArgument());
  if (text.empty() || text == u"False") return;
  BStr code = Field(Split(text, toolkit::modStdFunc::ListSeparator()), 1);
  El(CodeBoxId())->SetValue(code);
  Read(code);
}

// ---- CDMShare --------------------------------------------------------------------------------

const SharedTable* FindSharedTable(BStrView table) {
  // The match is exact and case-sensitive; a table not in kSharedTables gives nullptr.
  for (const SharedTable& t : kSharedTables)
    if (t.table == table) return &t;
  return nullptr;
}

// The table comes from the page parameter, so one page serves every table of kSharedTables.
BStr CDMShare::TakeTableName() { return modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter); }

BStr CDMShare::TitleDetail() const {
  const SharedTable* t = FindSharedTable(table_);
  return t ? BStr(t->titleDetail) : BStr();
}

// The article and label come from the table's entry; for a table not listed the article falls back
// to "a" and the label to "".
BStr CDMShare::EmptyCodeMessage() const {
  const SharedTable* t = FindSharedTable(table_);
  BStr article = t ? BStr(t->article) : BStr(u"a");
  BStr label = t ? BStr(t->codeLabel) : BStr();
  return u"Please enter " + article + u" " + label + u"!";
}

void CDMShare::SetUpFields() {
  for (auto id : {u"lnkGo", u"lnkSelect"}) El(id)->SetStyle(u"cursor", u"hand");
  El(u"txtCode")->SetMaxLength(32);
  El(u"txtDescription")->SetMaxLength(127);
  for (auto id : {u"txtCode", u"lnkGo", u"lnkSelect", u"txtDescription"}) El(id)->SetTabIndex(1);
  // The code label shown on the page follows the table, empty for one not listed.
  const SharedTable* t = FindSharedTable(table_);
  El(u"lblCodeLabel")->SetInnerText(t ? BStr(t->codeLabel) : BStr());
}

void CDMShare::ShowFields(const std::vector<BStr>& fields) { El(u"txtDescription")->SetValue(Field(fields, 1)); }

std::vector<BStr> CDMShare::ScreenFields() const { return {vb::Trim(El(u"txtDescription")->Value())}; }

bool CDMShare::FieldsComplete() const { return !vb::Trim(El(u"txtDescription")->Value()).empty(); }

void CDMShare::ClearFields() { El(u"txtDescription")->SetValue(u""); }

// ---- CDMSourz --------------------------------------------------------------------------------

void CDMSourz::SetUpFields() {
  for (auto id : {u"lnkGo", u"lnkSelect"}) El(id)->SetStyle(u"cursor", u"hand");
  BStr groups;
  // The source group list is filled only when its browse is answered 0.
  if (modCodeMaster::BrowseTable(u"SourceGroup", u"", groups, false, false) == 0) {
    dom::ElementPtr list = El(u"cboSourceGroup");
    toolkit::modStdUI::FillSelectOptions(list, Split(groups, toolkit::modStdFunc::RecordSeparator()), 0, 1, true,
                                         Variant(), false);
  }
  El(u"cboSourceGroup")->SetValue(u"");
  El(u"txtSourceCode")->SetMaxLength(32);
  El(u"txtDescription")->SetMaxLength(127);
  El(u"txtType")->SetMaxLength(127);
  for (auto id : {u"txtSourceCode", u"lnkGo", u"lnkSelect", u"txtDescription", u"txtType"}) El(id)->SetTabIndex(1);
  // The list and the flags get indexes 2 to 4, so tabbing reaches them after every index-1 box.
  El(u"cboSourceGroup")->SetTabIndex(2);
  El(u"chkCommission")->SetTabIndex(3);
  El(u"chkRebate")->SetTabIndex(4);
}

// Fields 1 to 5 in the order ScreenFields returns them.
void CDMSourz::ShowFields(const std::vector<BStr>& fields) {
  El(u"txtDescription")->SetValue(Field(fields, 1));
  El(u"txtType")->SetValue(Field(fields, 2));
  El(u"cboSourceGroup")->SetValue(Field(fields, 3));
  El(u"chkCommission")->SetChecked(Field(fields, 4) == u"1");
  El(u"chkRebate")->SetChecked(Field(fields, 5) == u"1");
}

std::vector<BStr> CDMSourz::ScreenFields() const {
  return {vb::Trim(El(u"txtDescription")->Value()), vb::Trim(El(u"txtType")->Value()), El(u"cboSourceGroup")->Value(),
          El(u"chkCommission")->Checked() ? u"1" : u"0", El(u"chkRebate")->Checked() ? u"1" : u"0"};
}

// Description, type and source group are mandatory; the commission and rebate flags are not.
bool CDMSourz::FieldsComplete() const {
  return !vb::Trim(El(u"txtDescription")->Value()).empty() && !vb::Trim(El(u"txtType")->Value()).empty() &&
         !El(u"cboSourceGroup")->Value().empty();
}

void CDMSourz::ClearFields() {
  El(u"txtDescription")->SetValue(u"");
  El(u"txtType")->SetValue(u"");
  El(u"cboSourceGroup")->SetValue(u"");
  El(u"chkCommission")->SetChecked(false);
  El(u"chkRebate")->SetChecked(false);
  El(u"txtSourceCode")->Focus();
}

}  // namespace pelmar::codemaster
