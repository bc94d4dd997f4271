// The card-issuing bank page.
#include "pages/codemaster/pages/cdm_cc_issuing_bank.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using modCodeMaster::AskMessage;

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

constexpr std::u16string_view kWrite = u"DazoRodazaded.Maintenance.WriteIssuingBank";
constexpr std::u16string_view kBrowse = u"DazoRodazaded.Maintenance.BrowseIssuingBank";

// Message boxes are parented to the active window; the return value is the id of the pressed
// button, which SaveRecord compares with ui::IDOK.
int Box(std::u16string_view text, std::u16string_view title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

// A procedure's own trap: the error shown, the status left as it was.
template <class F>
void Quietly(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace

void CDMCCIssuingBank::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  doc->Bind(u"lnkSearchBttn_onclick", [this] {
    lnkSearchBttn_onclick();
    return false;
  });
  doc->Bind(u"txtDesc_onblur", [this] { txtDesc_onblur(); });
}

void CDMCCIssuingBank::DHTMLPage_Load() {
  Trapped([this] {
    SetStatus(u"Loading page...");
    InitPage();
    SetStatus(u"Done");
  });
}

void CDMCCIssuingBank::DHTMLPage_Unload() {}

void CDMCCIssuingBank::InitPage() {
  Quietly([this] {
    tableName_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
    auto window = BaseWindow();
    toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"Credit Card Issuing Bank");
    // The four command buttons are inserted here; Delete starts disabled and is enabled again by
    // LoadChosenRecord when it shows a bank not flagged deleted.
    for (auto [id, caption] : {std::pair{u"cmdBackBttn", u"Back"}, std::pair{u"cmdResetBttn", u"Reset"},
                               std::pair{u"cmdSaveBttn", u"Save"}, std::pair{u"cmdDeleteBttn", u"Delete"}})
      toolkit::modUIFSDK::InsertCmdButton(*window, id, caption, u"");
    toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
    El(u"lnkSearchBttn")->SetStyle(u"cursor", u"hand");
    for (auto id : {u"txtCode", u"txtDesc", u"txtDeleted", u"txtTimestamp"})
      El(id)->SetStyle(u"textTransform", u"uppercase");
    ResetPage();
  });
}

void CDMCCIssuingBank::ResetPage() {
  Quietly([this] {
    SetText(u"txtCode", u"NEW");
    SetText(u"txtDesc", u"");
    SetText(u"txtDeleted", u"No");
    // Now minus Today leaves only the fraction of the current day, which Long Time formats as the
    // clock time, e.g. a fraction of 0.5 gives noon; the date part is formatted separately.
    const double now = vb::Now();
    SetText(u"txtTimestamp", vb::Format(Variant::Date(vb::Today()), u"dd-MMM-yyyy") + u" " +
                                 vb::Format(Variant::Date(now - vb::Today()), u"Long Time"));
    El(u"txtDesc")->Focus();
    auto window = BaseWindow();
    toolkit::modUIFSDK::EnableCmdButton(*window, u"cmdSaveBttn");
    toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
  });
}

void CDMCCIssuingBank::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    // The front end signals a command by writing the button id into UIF_ID_Msg; an id other than
    // the four buttons is ignored.
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn")
      GoBack();
    else if (command == u"cmdResetBttn")
      ResetPage();
    else if (command == u"cmdSaveBttn")
      SaveRecord();
    else if (command == u"cmdDeleteBttn")
      DeleteRecord();
  });
}

void CDMCCIssuingBank::GoBack() { modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_); }

void CDMCCIssuingBank::txtDesc_onblur() { SetText(u"txtDesc", vb::UCase(vb::Trim(Text(u"txtDesc")))); }

void CDMCCIssuingBank::lnkSearchBttn_onclick() {
  Trapped([this] { Search(); });
}

void CDMCCIssuingBank::Search() {
  SetStatus(u"Browsing for records...");
  BStr result;
  // Browse takes no filter, so every bank comes back; the raw result is written to the search file
  // before the status is checked.
  std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kBrowse), u"", result);
  std::vector<BStr> rows = Split(result, RecordSeparator());
  SetStatus(u"Done");
  WriteSearchFile(InstallationPathNow(), result);
  if (status == 1) {
    AskMessage(1010001, u"Select");
    return;
  }
  if (status == 99) {
    AskMessage(1319999, u"Select");
    return;
  }
  // Status 1 and 99 get their own messages; any other non-zero status ends the search silently.
  if (status != 0) return;
  // A single bank is shown straight from its browse row, without a second read and without the
  // button changes LoadChosenRecord makes.
  if (rows.size() == 1) {
    ShowRecord(rows[0]);
    return;
  }
  BStr text = SearchDialogAnswer(*BaseWindow(), u"SearchCCIssuingBank");
  if (text.empty()) return;
  // The dialog answers with list items: the first says whether a bank was picked, the second holds
  // its code.
  std::vector<BStr> items = Split(text, toolkit::modStdFunc::ListSeparator());
  if (!vb::CBool(Variant(Field(items, 0)))) return;
  chosenCode_ = Field(items, 1);
  LoadChosenRecord();
}

void CDMCCIssuingBank::LoadChosenRecord() {
  Quietly([this] {
    // A code picked in the search wins; without one, the trimmed code box is read.
    BStr code = chosenCode_.empty() ? vb::Trim(Text(u"txtCode")) : chosenCode_;
    SetStatus(u"Loading data...");
    std::int32_t status = modCodeMaster::ReadTable(u"IssuingBank", code, readResult_, false);
    auto window = BaseWindow();
    // Status 0 shows the bank, and a bank flagged deleted is left with Save and Delete disabled;
    // status 1 resets the page to "NEW" with Save enabled; any other status leaves the screen as
    // it was.
    if (status == 0) {
      ShowRecord(readResult_);
      if (deleted_) {
        Box(u"Record has been deleted previously. Not allow update/delete.", u"Credit Card Issuing Bank",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
        toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdSaveBttn");
      } else {
        toolkit::modUIFSDK::EnableCmdButton(*window, u"cmdDeleteBttn");
      }
    } else if (status == 1) {
      ResetPage();
      toolkit::modUIFSDK::EnableCmdButton(*window, u"cmdSaveBttn");
    }
    SetStatus(u"Done");
    // deleted_ is cleared once the buttons have been set from it, so the next load starts from a
    // bank not flagged deleted.
    deleted_ = false;
  });
}

void CDMCCIssuingBank::ShowRecord(const BStr& record) {
  Quietly([this, &record] {
    // An empty record leaves both the screen and deleted_ unchanged.
    if (record.empty()) return;
    std::vector<BStr> fields = Split(record, FieldSeparator());
    SetText(u"txtCode", Field(fields, 0));
    SetText(u"txtDesc", Field(fields, 1));
    SetText(u"txtDeleted", Field(fields, 2));
    // The flag is the shown bank's own: a live bank after a deleted one is live.
    deleted_ = Text(u"txtDeleted") != u"0";
    SetText(u"txtDeleted", deleted_ ? u"Yes" : u"No");
    SetText(u"txtTimestamp", Field(fields, 3));
  });
}

void CDMCCIssuingBank::SaveRecord() {
  Quietly([this] {
    if (Text(u"txtDesc").empty() || Text(u"txtCode").empty()) {
      AskMessage(1210006, u"Save");
      return;
    }
    // A code of "NEW" marks a bank not yet stored, whose code the server makes; it only changes
    // the question asked.
    const bool isNew = Text(u"txtCode") == u"NEW";
    if (Box(isNew ? u"Are you sure you want to create new issuing bank code?"
                  : u"Are you sure you want to update this record?",
            u"Save", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK)
      return;
    SetStatus(u"Saving record...");
    // A save always writes the flag "0"; the code goes trimmed and upper-cased, the description as
    // it stands in its box.
    BStr input = vb::UCase(vb::Trim(Text(u"txtCode"))) + FieldSeparator() + Text(u"txtDesc") + FieldSeparator() + u"0";
    BStr result;
    AnswerWrite(toolkit::modStdUI::CallClientProxy(BStr(kWrite), input, result), result, true);
    SetStatus(u"Done");
  });
}

void CDMCCIssuingBank::DeleteRecord() {
  Quietly([this] {
    auto window = BaseWindow();
    // A bank not yet saved has nothing to delete, so Delete is disabled and the user is pointed to
    // Save.
    if (Text(u"txtCode") == u"NEW") {
      Box(u"Click Save command to create new code.", u"Delete", ui::MB_OK | ui::MB_ICONINFORMATION);
      toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdDeleteBttn");
      return;
    }
    if (AskMessage(1210005, u"Delete") != ui::IDOK) return;
    SetStatus(u"Deleting record...");
    // A delete writes the bank again through the same operation as a save, with the flag "1".
    BStr input = vb::Trim(Text(u"txtCode")) + FieldSeparator() + vb::Trim(Text(u"txtDesc")) + FieldSeparator() + u"1";
    BStr result;
    AnswerWrite(toolkit::modStdUI::CallClientProxy(BStr(kWrite), input, result), result, false);
    SetStatus(u"Done");
  });
}

void CDMCCIssuingBank::AnswerWrite(std::int32_t status, const BStr& result, bool save) {
  const BStr title = save ? u"Save" : u"Delete";
  const BStr action = save ? u"save" : u"delete";
  // Status 0 reports success and shows the bank as the server returned it; statuses 1 to 5 report
  // the failure and then call EnableSaveDelete(false); 99 reports a server failure and calls
  // EnableSaveDelete(true); any other status returns with no message.
  switch (status) {
    case 0:
      AskMessage(save ? 1010003 : 1010004, title);
      ShowRecord(result);
      return;
    case 1:
      if (save)
        Box(u"Record does not exist. Unable to perform save action.", title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      else
        AskMessage(1210007, title);
      break;
    case 2:
      Box(u"Code has been deleted before. Unable to perform " + action + u" action.", title,
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
      break;
    case 3:
      Box(u"Insufficient data. Unable to perform " + action + u" action.", title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      break;
    case 4:
      Box(u"Failed to generate new code. Unable to perform " + action + u" action.", title,
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
      break;
    case 5:
      Box(u"Failed to write to database. Unable to perform " + action + u" action.", title,
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
      break;
    case 99:
      AskMessage(1319999, title);
      EnableSaveDelete(true);
      return;
    default:
      return;
  }
  EnableSaveDelete(false);
}

BStr CDMCCIssuingBank::Text(BStrView id) const { return El(id)->Value(); }

void CDMCCIssuingBank::SetText(BStrView id, BStrView text) const { El(id)->SetValue(text); }

}  // namespace pelmar::codemaster
