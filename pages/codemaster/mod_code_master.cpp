/*
 * Carries out the shared code-master calls. Each of the four table calls goes through Call, which
 * builds the server id from a prefix, the operation word and the table name. Call passes the input
 * to CallClientProxy, asks MessageFor which catalogue message the status selects, shows that
 * message on a new Message object and then returns the status unchanged. Values hands out the
 * CodeMasterValues of the current thread. The toolbar helpers add the host buttons in a fixed
 * order. ReturnToMenu writes the "CodeMaster" parameter and PageParameterTable reads it back.
 */
#include "pages/codemaster/mod_code_master.h"

#include "client/message/message.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"

namespace pelmar::codemaster::modCodeMaster {

namespace {

// Gives the word spliced into the server id. The trailing empty return covers a value outside the
// four enumerators.
BStr OperationName(Operation operation) {
  switch (operation) {
    case Operation::Read: return u"Read";
    case Operation::Write: return u"Write";
    case Operation::Delete: return u"Delete";
    case Operation::Browse: return u"Browse";
  }
  return {};
}

// Throws E_NOINTERFACE, naming the calling module as source, when the created object has no
// IMessage. The button starts at 0 and is returned as MessageBox leaves it.
std::int32_t ShowMessage(std::int32_t number, BStrView title, BStrView option1, BStrView source) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message component has no IMessage", std::u16string(source));
  std::int32_t button = 0;
  message->MessageBox(number, title, option1, u"", u"", u"", u"", button);
  return button;
}

// A new Message object per box, released at once.
void ShowMessage(const TableMessage& m) { ShowMessage(m.number, m.title, m.option1, u"modCodeMaster"); }

// Messages come only for the statuses MessageFor knows. Whether or not one is shown, the status
// goes back to the caller as the proxy gave it.
std::int32_t Call(Operation operation, BStrView table, const BStr& input, BStr& result, bool motorTable,
                  bool newRecord, bool successMessage, bool notFoundMessage) {
  std::int32_t status = toolkit::modStdUI::CallClientProxy(TableAppId(operation, table, motorTable), input, result);
  if (auto m = MessageFor(operation, status, newRecord, successMessage, notFoundMessage)) ShowMessage(*m);
  return status;
}

}  // namespace

CodeMasterValues& Values() { return ThreadState<CodeMasterValues>::Current(); }

// Read on "Industry" without the motor flag gives "DazoRodazaded.Maintenance.ReadIndustry". Delete
// on "MotorCover" with the flag gives "Cavrel.Maintenance.DeleteMotorCover".
BStr TableAppId(Operation operation, BStrView table, bool motorTable) {
  return BStr(motorTable ? kMotorPrefix : kPrefix) + OperationName(operation) + BStr(table);
}

// Status 0 on Read or Browse shows nothing. A Write that succeeds shows a message only when
// successMessage is set, with 1010002 and option "Record" for a new record and 1010003 otherwise.
// Any status not matched here, a failed call for example, selects no message.
std::optional<TableMessage> MessageFor(Operation operation, std::int32_t status, bool newRecord, bool successMessage,
                                       bool notFoundMessage) {
  switch (operation) {
    case Operation::Read:
      if (status == 1) return TableMessage{1210002, u"Read", {}};
      break;
    case Operation::Write:
      if (status == 1) return TableMessage{1210003, u"Save", {}};
      if (status == 0 && successMessage)
        return newRecord ? TableMessage{1010002, u"Save", u"Record"} : TableMessage{1010003, u"Save", {}};
      break;
    case Operation::Delete:
      if (status == 0) return TableMessage{1010004, u"Delete", {}};
      if (status == 1) return TableMessage{1210003, u"Delete", {}};
      if (status == 99) return TableMessage{1319999, u"Delete", {}};
      break;
    case Operation::Browse:
      if (status == 1 && notFoundMessage) return TableMessage{1010001, u"Select", {}};
      break;
  }
  return std::nullopt;
}

bool HasSpace(BStrView code) {
  if (code.empty()) return false;
  // The text differs from its first piece before a blank exactly when it holds one.
  return code.find(u' ') != BStrView::npos;
}

// In reload mode the second button reads "Reload" but keeps the id cmdResetBttn, so pages handle
// it as Reset.
void InsertBackResetButtons(dom::Window& window, bool reloadMode) {
  toolkit::modUIFSDK::InsertCmdButton(window, u"cmdBackBttn", u"Back", u"");
  toolkit::modUIFSDK::InsertCmdButton(window, u"cmdResetBttn", reloadMode ? u"Reload" : u"Reset", u"");
}

void InsertToolbarButtons(dom::Window& window, bool reloadMode, bool pinLetter) {
  InsertBackResetButtons(window, reloadMode);
  toolkit::modUIFSDK::InsertCmdButton(window, u"cmdSaveBttn", u"Save", u"");
  // In reload mode no Delete button is inserted.
  if (!reloadMode) toolkit::modUIFSDK::InsertCmdButton(window, u"cmdDeleteBttn", u"Delete", u"");
  if (pinLetter) toolkit::modUIFSDK::InsertCmdButton(window, u"cmdPINLetterBttn", u"Print PIN", u"");
}

std::int32_t ReadTable(BStrView table, const BStr& input, BStr& result, bool motorTable) {
  return Call(Operation::Read, table, input, result, motorTable, false, false, false);
}

std::int32_t WriteTable(BStrView table, const BStr& input, BStr& result, bool newRecord, bool motorTable,
                        bool successMessage) {
  return Call(Operation::Write, table, input, result, motorTable, newRecord, successMessage, false);
}

std::int32_t DeleteTable(BStrView table, const BStr& input, bool motorTable) {
  // A delete's answer is not wanted, so it lands in this local and is dropped.
  BStr result;
  return Call(Operation::Delete, table, input, result, motorTable, false, false, false);
}

std::int32_t BrowseTable(BStrView table, const BStr& input, BStr& result, bool notFoundMessage, bool motorTable) {
  return Call(Operation::Browse, table, input, result, motorTable, false, false, notFoundMessage);
}

std::int32_t AskMessage(std::int32_t number, BStrView title, BStrView option1) {
  return ShowMessage(number, title, option1, u"CodeMaster");
}

void ReturnToMenu(dom::Window& window, BStrView table) {
  // For table "Agent" this stores "CodeMaster", the list separator, then "Agent", which
  // PageParameterTable later splits back to "Agent".
  Values().CodeMasterPageParameter = BStr(kPageParameterWord) + toolkit::modStdFunc::ListSeparator() + BStr(table);
  toolkit::modUIFSDK::NavigatePage(window, BStr(kMenuPage));
}

BStr PageParameterTable(BStrView pageParameter) {
  std::vector<BStr> items = toolkit::modStdFunc::Split(pageParameter, toolkit::modStdFunc::ListSeparator());
  // Raises error 9 before indexing, so items[1] is only read when it exists.
  if (items.size() < 2) RaiseError(9);
  return items[1];
}

}  // namespace pelmar::codemaster::modCodeMaster
