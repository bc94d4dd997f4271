/*
 * Runs the credit-card maintenance screen as two pages: CCMaintMain, the frame holding the Reset,
 * Save, Update and Delete buttons and one tab, and CCMaintDet, the detail tab shown in the
 * UIF_ID_UserEx frame. The frame learns of a button press when the UIF_ID_Msg element's property
 * changes, reads the command id from its HTML and acts on the tab's document. The detail page
 * reads cards by number, by code or through a browse dialog, and sets the frame's buttons from
 * what it read. Both share the per-thread module: a read fills Record's code, agent, user and
 * deletion flag, the frame collects the entered fields into it and sends WriteInput to the server,
 * and exceptions inside the handlers are shown as error boxes.
 */
#include "pages/payment/creditcard/creditcard_pages.h"

#include <filesystem>

#include "pages/payment/common/show_message.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/ui/msgbox.h"

namespace pelmar::payment::creditcard {

namespace {
namespace ui_ = toolkit::modUIFSDK;
using modCreditCardMaint::El;

constexpr char16_t kResetId[] = u"cmdReset";
constexpr char16_t kSaveId[] = u"cmdSave";
constexpr char16_t kUpdateId[] = u"cmdUpdate";
constexpr char16_t kDeleteId[] = u"cmdDelete";
constexpr char16_t kPelmarKey[] = u"Software\\Torvane\\Ulvo\\Pelmar";

// The box is owned by the active window; the pressed button's id comes back for the OK/Cancel
// checks.
int Box(BStrView text, BStrView title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

template <class F>
void ReportedAsError(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// The texts of the write results 1 to 7.
BStr WriteResultText(std::int32_t error) {
  // Results outside 1 to 7 give empty text, and Write then shows no box and leaves the entry
  // unlocked.
  switch (error) {
    case 1: return u"Record not found. Not able to update.";
    case 2: return u"Record has been deleted previously. Not able to delete.";
    case 3:
      return u"Insufficient information to proceed with this transaction. Please contact your system administrator.";
    case 4: return u"Failed to generate new code. Please contact your system administrator.";
    case 5: return u"Failed to write record in database. Please contact your system administrator.";
    case 6:
      return u"Credit Card already registered under different agent. You're not allow to register the same credit "
             u"card number.";
    case 7:
      return u"Credit Card already registered with different code. You're not allow to register the same credit card "
             u"number.";
    default: return BStr();
  }
}

std::int32_t ShowCatalogue(std::int32_t number) {
  // A catalogue message with no fill-in, titled with the screen title.
  return modKnockOff::ShowMessage(number, BStr(), BStr(kScreenTitle));
}
}  // namespace

// ---- CCMaintMain

bool CCMaintMain::Supports(const Guid& iid) const {
  return iid == IID__CCMaintMain || AutomationObject::Supports(iid);
}

void CCMaintMain::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  // Each write to UIF_ID_Msg fires this binding, which runs the command dispatch.
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void CCMaintMain::DHTMLPage_Initialize() {
  // The ids are fixed before load because the buttons are inserted under them and the dispatch
  // compares commands against them.
  resetId_ = kResetId;
  saveId_ = kSaveId;
  updateId_ = kUpdateId;
  deleteId_ = kDeleteId;
  tabId_ = BStr(kDetailTab);
}

void CCMaintMain::DHTMLPage_Load() {
  ReportedAsError([this] {
    loaded_ = true;
    CreditCardMaintModule& m = CurrentModule();
    // The session's user and agent are cached here, and WriteInput takes them for a new card.
    m.UserId = toolkit::modStdUI::GetCachedUserID();
    m.AgentCode = toolkit::modStdUI::GetCachedAgentCode();
    SetUpTitle();
    InsertCommandButtons();
    InsertTabs();
  });
}

void CCMaintMain::DHTMLPage_Unload() { loaded_ = false; }

void CCMaintMain::SetUpTitle() {
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
  toolkit::modStdUI::ShowPageTitle(*BaseWindow(), BStr(kScreenTitle), BStr());
  // Cleared on each load so a later show of the written record cannot show a card from an earlier
  // visit.
  CurrentModule().RecordText.clear();
}

void CCMaintMain::InsertCommandButtons() {
  dom::Window& w = *BaseWindow();
  ui_::InsertCmdButton(w, resetId_, u"Reset", BStr());
  ui_::InsertCmdButton(w, saveId_, u"Save", BStr());
  ui_::InsertCmdButton(w, updateId_, u"Update", BStr());
  ui_::InsertCmdButton(w, deleteId_, u"Delete", BStr());
}

void CCMaintMain::InsertTabs() {
  dom::Window& w = *BaseWindow();
  ui_::InsertTabButton(w, tabId_, BStr(kScreenTitle), u"CCMaintDet.htm");
  ui_::TabFocus(w, tabId_);
}

void CCMaintMain::UIF_ID_Msg_onpropertychange() {
  ReportedAsError([this] {
    // The command must match an id exactly; any other text is ignored.
    const BStr command = El(GetDocument(), u"UIF_ID_Msg")->InnerHTML();
    if (command == resetId_) ResetEntry();
    else if (command == saveId_) SaveCreditCard();
    else if (command == updateId_) UpdateCreditCard();
    else if (command == deleteId_) DeleteCreditCard();
  });
}

dom::DocumentPtr CCMaintMain::TabDocument() {
  auto frame = BaseWindow()->Frame(u"UIF_ID_UserEx");
  // Error 424 when the frame is missing; since callers run inside ReportedAsError, it ends up as
  // an error box.
  if (!frame) RaiseError(424, u"Object required: the tab's frame");
  return frame->GetDocument();
}

void CCMaintMain::Buttons(bool save, bool update, bool del) {
  dom::Window& w = *BaseWindow();
  // Each button is enabled or disabled on its own, so the order in the list has no effect.
  for (auto [id, on] : {std::pair{&saveId_, save}, std::pair{&deleteId_, del}, std::pair{&updateId_, update}}) {
    if (on) ui_::EnableCmdButton(w, *id);
    else ui_::DisableCmdButton(w, *id);
  }
}

void CCMaintMain::SaveCreditCard() {
  BaseWindow()->SetStatus(u"Saving record...");
  modCreditCardMaint::CollectTabPage(tabId_, TabDocument());
  // Save checks before asking: a short number gets a plain box and an incomplete card gets
  // catalogue message 1210006. Only a complete card that the user confirms with OK is written.
  switch (modCreditCardMaint::CheckCreditCard(CurrentModule().Record)) {
    case CardCheckResult::ShortNumber:
      Box(u"Invalid credit card number format.", u"Save", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    case CardCheckResult::Incomplete:
      modKnockOff::ShowMessage(1210006, BStr(), u"Save");
      return;
    case CardCheckResult::Complete: break;
  }
  if (Box(u"Are you sure you want to save this record?", u"Save", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) ==
      ui::IDCANCEL)
    return;
  Write(CardWrite::Save);
}

void CCMaintMain::UpdateCreditCard() {
  // Update asks first and checks afterwards, with its own texts for the two failures.
  if (Box(u"Are you sure you want to update this record?", u"Save", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) ==
      ui::IDCANCEL)
    return;
  BaseWindow()->SetStatus(u"Saving record...");
  modCreditCardMaint::CollectTabPage(tabId_, TabDocument());
  switch (modCreditCardMaint::CheckCreditCard(CurrentModule().Record)) {
    case CardCheckResult::ShortNumber: Box(u"Data invalid!", u"Save", ui::MB_OK | ui::MB_ICONEXCLAMATION); return;
    case CardCheckResult::Incomplete: Box(u"Data incomplete!", u"Save", ui::MB_OK | ui::MB_ICONEXCLAMATION); return;
    case CardCheckResult::Complete: break;
  }
  Write(CardWrite::Update);
}

void CCMaintMain::DeleteCreditCard() {
  if (Box(u"Are you sure you want to delete this record?", u"Delete", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) ==
      ui::IDCANCEL)
    return;
  BaseWindow()->SetStatus(u"Deleting record...");
  // Delete makes no completeness check: the collected card is written with deletion flag "1".
  modCreditCardMaint::CollectTabPage(tabId_, TabDocument());
  Write(CardWrite::Delete);
}

void CCMaintMain::Write(CardWrite kind) {
  CreditCardMaintModule& m = CurrentModule();
  BStr answer;
  const std::int32_t error =
      toolkit::modStdUI::CallClientProxy(BStr(kWriteCreditCard), modCreditCardMaint::WriteInput(m, kind), answer);
  // On success the catalogue message is 1010004 for a delete and 1010003 otherwise. The answer
  // becomes RecordText, the tab shows it, and all three buttons are disabled.
  if (error == 0) {
    modKnockOff::ShowMessage(kind == CardWrite::Delete ? 1010004 : 1010003, BStr(), u"Save");
    m.RecordText = answer;
    ShowWrittenRecord();
  } else if (const BStr text = WriteResultText(error); !text.empty()) {
    // A known failure locks the tab and the buttons; an unknown result changes nothing but the
    // status text.
    Box(text, kApplicationTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
    LockEntry();
  }
  BaseWindow()->SetStatus(u"Done");
}

void CCMaintMain::ShowWrittenRecord() {
  modCreditCardMaint::ShowTabPage(tabId_, TabDocument());
  Buttons(false, false, false);
}

void CCMaintMain::ResetEntry() {
  CreditCardMaintModule& m = CurrentModule();
  m.RecordText.clear();
  // A new card carries nothing of the card shown before.
  m.Record = CreditCardRecord{};
  modCreditCardMaint::ResetTabPage(tabId_, TabDocument());
  // Only Save is available for a new entry.
  Buttons(true, false, false);
}

void CCMaintMain::DisableAllTab(BStr& strTabID, dom::DocumentPtr& objDoc) {
  // Acts only on the detail tab; any other id leaves the document as it is.
  if (strTabID == kDetailTab) DisableDetailFields(objDoc);
}

void CCMaintMain::LockEntry() {
  // Copies are taken because DisableAllTab takes its arguments by non-const reference.
  BStr tab = tabId_;
  dom::DocumentPtr doc = TabDocument();
  DisableAllTab(tab, doc);
  Buttons(false, false, false);
}

void CCMaintMain::DisableDetailFields(const dom::DocumentPtr& doc) {
  for (BStrView id : {u"cboCCType", u"txtNameonCard", u"txtCCNo", u"cboCCIssuingBank", u"lnkGoBtn", u"lnkSelectBtn"})
    El(doc, id)->SetDisabled(true);
  El(doc, u"lnkGoBtn")->SetStyle(u"cursor", u"");
  El(doc, u"lnkSelectBtn")->SetStyle(u"cursor", u"");
}

// ---- CCMaintDet

bool CCMaintDet::Supports(const Guid& iid) const { return iid == IID__CCMaintDet || AutomationObject::Supports(iid); }

void CCMaintDet::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  // The three event names are bound to their handlers on the tab's own document.
  doc->Bind(u"lnkGoBtn_onclick", [this] { lnkGoBtn_onclick(); });
  doc->Bind(u"lnkSelectBtn_onclick", [this] { lnkSelectBtn_onclick(); });
  doc->Bind(u"txtNameonCard_onblur", [this] { txtNameonCard_onblur(); });
}

void CCMaintDet::Buttons(bool save, bool update, bool del) {
  dom::Window& w = *BaseWindow();
  // The detail page uses the constant ids, which match the frame's because DHTMLPage_Initialize
  // sets the frame's ids from the same constants.
  for (auto [id, on] : {std::pair{kUpdateId, update}, std::pair{kDeleteId, del}, std::pair{kSaveId, save}}) {
    if (on) ui_::EnableCmdButton(w, id);
    else ui_::DisableCmdButton(w, id);
  }
}

void CCMaintDet::Status(BStrView text) { BaseWindow()->SetStatus(BStr(text)); }

void CCMaintDet::DHTMLPage_Load() {
  ReportedAsError([this] {
    loaded_ = true;
    InitialisePage();
  });
}

// Code is read-only and starts as NEW, the number field gets the EntryNumber behaviour, and the
// lists are filled before the entry fields are emptied. Update and Delete are disabled and Save is
// left as it is; both flags start false.
void CCMaintDet::InitialisePage() {
  const dom::DocumentPtr doc = GetDocument();
  auto readOnly = [&](BStrView id) {
    auto element = El(doc, id);
    element->SetReadOnly(true);
    element->SetStyle(u"background", u"buttonface");
    return element;
  };
  auto code = readOnly(u"txtCode");
  code->SetValue(u"NEW");
  code->SetStyle(u"textTransform", u"uppercase");
  El(doc, u"txtCCNo")->AddBehavior(u"Behaviors/EntryNumber.htc");
  El(doc, u"lnkGoBtn")->SetStyle(u"cursor", u"hand");
  El(doc, u"lnkSelectBtn")->SetStyle(u"cursor", u"hand");
  El(doc, u"txtNameonCard")->SetStyle(u"textTransform", u"uppercase");
  FillCardLists();
  for (BStrView id : {u"cboCCIssuingBank", u"txtNameonCard", u"txtCCNo"}) El(doc, id)->SetValue(u"");
  readOnly(u"txtDelInd")->SetValue(u"No");
  readOnly(u"txtTimeStamp")->SetValue(modCreditCardMaint::TimeStampText(vb::Now()));
  deleted_ = otherAgent_ = false;
  ui_::DisableCmdButton(*BaseWindow(), kDeleteId);
  ui_::DisableCmdButton(*BaseWindow(), kUpdateId);
}

void CCMaintDet::FillCardLists() {
  CreditCardMaintModule& m = CurrentModule();
  const dom::DocumentPtr doc = GetDocument();
  // The fill runs the same way for card types and issuing banks.
  auto fill = [&](BStrView statement, BStr& cache, std::vector<BStr>& rows, BStrView listId) {
    // Read once while the component stays loaded; an empty answer is asked for again next time.
    if (cache.empty()) toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", BStr(statement), cache);
    // The rows are rebuilt from the cached answer on every load, even when no server call was
    // made.
    rows = modCreditCardMaint::Rows(cache);
    dom::ElementPtr list = El(doc, listId);
    // The list's options are built from the rows just parsed from the cached answer.
    toolkit::modStdUI::FillSelectOptions(list, rows, 0, 1, true, Variant(), false);
    // The list starts with no card type or bank chosen.
    El(doc, listId)->SetValue(u"");
  };
  fill(kCardTypeStatement, m.CardTypeRows, m.CardTypes, u"cboCCType");
  fill(kBankStatement, m.IssuingBankRows, m.IssuingBanks, u"cboCCIssuingBank");
}

void CCMaintDet::lnkGoBtn_onclick() {
  ReportedAsError([this] {
    const dom::DocumentPtr doc = GetDocument();
    // The number is trimmed before the read. Afterwards, type, name and bank are enabled whatever
    // the read gave.
    ReadByCardNumber(vb::Trim(El(doc, u"txtCCNo")->Value()));
    El(doc, u"cboCCType")->SetDisabled(false);
    El(doc, u"txtNameonCard")->SetDisabled(false);
    auto number = El(doc, u"txtCCNo");
    // The number field is enabled and focused only when it is empty.
    if (number->Value().empty()) {
      number->SetDisabled(false);
      number->Focus();
    }
    El(doc, u"cboCCIssuingBank")->SetDisabled(false);
  });
}

void CCMaintDet::ReadByCardNumber(const BStr& number) {
  // An empty number shows catalogue message 1210006 and leaves the buttons as they are.
  if (number.empty()) {
    ShowCatalogue(1210006);
    return;
  }
  BStr answer;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(BStr(kReadByNumber), number, answer);
  if (error == 0) {
    // A success with an empty answer shows nothing and leaves the buttons unchanged.
    if (answer.empty()) return;
    ShowCreditCard(answer);
    JudgeShownCard();
    return;
  }
  if (error == 1)
    Box(u"No active record found for this credit card number or this card number has been deleted previously.",
        kApplicationTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
  else if (error == 2)
    Box(u"Insufficient info to proceed with this transaction. Please contact your system administrator.",
        kApplicationTitle, ui::MB_OK | ui::MB_ICONINFORMATION);
  else
    ShowCatalogue(1319999);
  // Every read error disables all three buttons, after its box.
  Buttons(false, false, false);
}

void CCMaintDet::JudgeShownCard() {
  // A deleted card is reported before the agent check, so a deleted card of another agent gets the
  // deletion box. Only a live card of this agent enables Update and Delete.
  if (deleted_) {
    Box(u"Record has been deleted previously.", kScreenTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    Buttons(false, false, false);
  } else if (otherAgent_) {
    Box(u"This credit card already been registered under Agent " + CurrentModule().Record.AgentCode +
            u". You've no right to adjust this record.",
        kScreenTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    Buttons(false, false, false);
  } else {
    Buttons(false, true, true);
  }
}

void CCMaintDet::lnkSelectBtn_onclick() {
  ReportedAsError([this] {
    CreditCardMaintModule& m = CurrentModule();
    Status(u"Browsing for records...");
    BStr list;
    // The browse uses the session's agent code, so only that agent's cards are listed.
    const std::int32_t error = toolkit::modStdUI::CallClientProxy(BStr(kBrowseByAgent), m.AgentCode, list);
    const std::vector<BStr> rows = modCreditCardMaint::Rows(list);
    Status(u"Done");
    if (error == 1) {
      ShowCatalogue(1010001);
      return;
    }
    if (error != 0) {
      ShowCatalogue(1319999);
      return;
    }
    // A single row is shown straight away with Update and Delete enabled, and no dialog opens.
    if (rows.size() == 1) {
      ShowCreditCard(rows[0]);
      Buttons(false, true, true);
      return;
    }
    // The card numbers go to disk only for the dialog, readable by this user alone; the dialog
    // deletes the file when it reads it, and one it left is removed when it closes.
    m.InstallationPath = toolkit::modStdUI::ReadRegistryValue(kPelmarKey, u"Installation Path");
    const std::filesystem::path file = files::ToLocalPath(m.InstallationPath + u"\\Temp\\mySelect.txt");
    std::error_code ec;
    // Any old file is removed first so CreateNewFile starts from nothing; the error code keeps a
    // missing file from throwing.
    std::filesystem::remove(file, ec);
    files::CreateNewFile(file);
    files::WriteUnicodeText(file, list, files::ByteOrderMark::Without);
    Variant answer;
    try {
      answer = BaseWindow()->ShowModalDialog(u"dlgSrch.htm", Variant(BStr(kSearchMode)), BStr(kSearchDialogFeatures));
    } catch (...) {
      std::filesystem::remove(file, ec);
      throw;
    }
    std::filesystem::remove(file, ec);
    // An Empty or Null dialog result means nothing was chosen.
    const BStr chosen = answer.IsEmpty() || answer.IsNull() ? BStr() : vb::CStr(answer);
    if (chosen.empty()) return;
    const std::vector<BStr> items = SplitText(chosen, u";");
    // The first ";" item says whether a card was picked, and the third item holds the code.
    // Everything from its first dash on is dropped, so "0012-VISA" reads code "0012".
    if (!vb::CBool(Variant(items[0]))) return;
    if (items.size() < 3) RaiseError(9, u"Subscript out of range");
    const std::size_t dash = items[2].find(u'-');
    ReadByCode(dash == BStr::npos ? items[2] : items[2].substr(0, dash));
  });
}

void CCMaintDet::ReadByCode(const BStr& code) {
  // An empty code shows catalogue message 1210006 and makes no server call.
  if (code.empty()) {
    ShowCatalogue(1210006);
    return;
  }
  Status(u"Loading data...");
  BStr answer;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(BStr(kReadByCode), code, answer);
  if (error == 0) {
    ShowCreditCard(answer);
    JudgeShownCard();
  } else {
    // Result 1 shows catalogue message 1010001 and any other error 1319999; the buttons are left
    // as they were.
    ShowCatalogue(error == 1 ? 1010001 : 1319999);
  }
  Status(u"Done");
}

void CCMaintDet::ShowCreditCard(const BStr& record) {
  // The flags are reset even for an empty record, so JudgeShownCard then enables Update and
  // Delete.
  deleted_ = otherAgent_ = false;
  if (record.empty()) return;
  const std::vector<BStr> fields = SplitText(record, u"\uFFFE");
  // A record without the fields up to the user id changes nothing.
  if (fields.size() < 8) RaiseError(9, u"Subscript out of range", u"CCMaintDet");
  const dom::DocumentPtr doc = GetDocument();
  El(doc, u"txtCode")->SetValue(fields[0]);
  El(doc, u"cboCCType")->SetValue(fields[2]);
  El(doc, u"txtNameonCard")->SetValue(fields[4]);
  El(doc, u"txtCCNo")->SetValue(fields[1]);
  El(doc, u"cboCCIssuingBank")->SetValue(fields[3]);
  deleted_ = fields[6] == u"1";
  El(doc, u"txtDelInd")->SetValue(deleted_ ? u"Yes" : u"No");
  El(doc, u"txtTimeStamp")->SetValue(fields.size() > 8 ? fields[8] : BStr());
  // Only code, agent, user and deletion flag go into Record; type, number, name and bank are taken
  // from the fields by CollectCCMaintDet at write time.
  CreditCardRecord& r = CurrentModule().Record;
  r.Code = fields[0];
  r.AgentCode = fields[5];
  r.UserID = fields[7];
  r.DelInd = fields[6];
  // A card belongs to another agent when its agent field differs from the session's agent code.
  otherAgent_ = fields[5] != CurrentModule().AgentCode;
}

void CCMaintDet::txtNameonCard_onblur() {
  auto box = El(GetDocument(), u"txtNameonCard");
  // The name is trimmed and upper-cased when the user leaves the field.
  box->SetValue(vb::UCase(vb::Trim(box->Value())));
}

// ---- clsCCMaint

bool clsCCMaint::Supports(const Guid& iid) const { return iid == IID__clsCCMaint || AutomationObject::Supports(iid); }

// Describes the three classes of the deliverable: the scriptable clsCCMaint, and the two pages
// under fixed class ids and program ids.
std::vector<ClassInfo> CreditCardClassInfos() {
  ClassInfo cls;
  cls.clsid = CLSID_clsCCMaint;
  cls.progId = u"CavrelUICreditCardMaint.clsCCMaint";
  cls.description = cls.progId;
  cls.interfaces = {IID__clsCCMaint};
  cls.create = [] { return std::make_shared<clsCCMaint>(); };
  ClassInfo main =
      dom::PageClassInfo<CCMaintMain>(u"{A570D3BC-01DF-426E-93B0-B02272A90D0E}", u"CavrelUICreditCardMaint.CCMaintMain");
  main.interfaces = {IID__CCMaintMain};
  ClassInfo detail =
      dom::PageClassInfo<CCMaintDet>(u"{6AC10C02-B158-41D9-8242-9BAEFF06C2B4}", u"CavrelUICreditCardMaint.CCMaintDet");
  detail.interfaces = {IID__CCMaintDet};
  return {cls, main, detail};
}

}  // namespace pelmar::payment::creditcard
