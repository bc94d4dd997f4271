// The parameter-by-code page.
#include "pages/codemaster/pages/cdm_sys_param_new.h"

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

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ListSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

}  // namespace

bool MayUpdateParameter(const BStr& code, bool securityParameterAccess) {
  // The code is converted before the access test, so a code that is no number raises 13 even for a
  // user with access.
  std::int32_t number = vb::CLng(Variant(code));
  if (securityParameterAccess) return true;
  // 1122 names the roles that may change the security parameters: changing it is changing them.
  return (number < 1112 || number > 1120) && number != 1122;
}

bool ShowParameterSaveAnswer(dom::Window& window, std::int32_t status) {
  // Only status 0 gives true, so callers reload only after a save went through.
  if (status == 0) {
    modCodeMaster::AskMessage(1010003, u"Save");
    return true;
  }
  if (status == 1) {
    modCodeMaster::AskMessage(1210003, u"Save");
    toolkit::modUIFSDK::DisableCmdButton(window, u"cmdSaveBttn");
  }
  return false;
}

void CDMSysParamNew::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
  // The search handler always returns false to the binding.
  doc->Bind(u"lnkSearchBttn_onclick", [this] {
    lnkSearchBttn_onclick();
    return false;
  });
}

void CDMSysParamNew::DHTMLPage_Load() {
  try {
    SetStatus(u"Loading page...");
    // tableName_ is used only to return to the menu.
    tableName_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
    auto window = BaseWindow();
    toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"System Parameter");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdBackBttn", u"Back", u"");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdResetBttn", u"Reset", u"");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdSaveBttn", u"Update", u"");
    El(u"lnkSearchBttn")->SetStyle(u"cursor", u"hand");
    SetStatus(u"Done");
  } catch (const std::exception& e) {
    ShowTrappedError(e);
    modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_);
  }
}

void CDMSysParamNew::DHTMLPage_Unload() {}

void CDMSysParamNew::lnkSearchBttn_onclick() {
  Trapped([this] {
    SetStatus(u"Browsing for records...");
    BStr result;
    // The typed code, whole or in part, is sent as the search text; the answer is written to the
    // search file even when the call fails.
    std::int32_t status =
        toolkit::modStdUI::CallClientProxy(BStr(kBrowseSystemParameter), El(u"txtCode")->Value(), result);
    SetStatus(u"Done");
    WriteSearchFile(InstallationPathNow(), result);
    if (status == 0) {
      // One non-empty row, holding no record separator, is taken at once: its field 0 becomes the
      // code and is loaded without the dialog. An empty answer still opens the dialog.
      if (!result.empty() && result.find(RecordSeparator()) == BStr::npos) {
        El(u"txtCode")->SetValue(Split(result, FieldSeparator()).at(0));
        LoadParameter();
        return;
      }
      BStr text = SearchDialogAnswer(*BaseWindow(), u"SearchSysParamNew");
      if (text.empty()) return;
      std::vector<BStr> items = Split(text, ListSeparator());
      // Item 0 says whether a row was chosen; false means the dialog was cancelled, and the code
      // is left as it was.
      if (!vb::CBool(Variant(items.at(0)))) return;
      if (items.size() < 2) RaiseError(9);
      El(u"txtCode")->SetValue(items[1]);
      LoadParameter();
    } else if (status == 1) {
      modCodeMaster::AskMessage(1010001, u"Select");
    }
  });
}

// Every load ends with ApplyUpdateRule, so its rule decides Save whatever the read answered, even
// undoing the enable after status 1.
void CDMSysParamNew::LoadParameter() {
  SetStatus(u"Loading data...");
  BStr answer;
  std::int32_t status = modCodeMaster::ReadTable(u"SystemParameterByCode", El(u"txtCode")->Value(), answer, false);
  if (status == 0) {
    // parameter_ is set only on a successful read.
    parameter_ = answer;
    ShowParameter(answer);
  } else if (status == 1) {
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  }
  ApplyUpdateRule();
  SetStatus(u"Done");
}

void CDMSysParamNew::ApplyUpdateRule() {
  bool allowed = MayUpdateParameter(El(u"txtCode")->Value(), modCodeMaster::Values().SecurityParameterAccess);
  if (allowed)
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  else
    toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdSaveBttn");
}

// Field 0 is the code, which is already in txtCode, so only fields 1 to 3 are shown.
void CDMSysParamNew::ShowParameter(const BStr& record) {
  if (record.empty()) return;
  std::vector<BStr> fields = Split(record, FieldSeparator());
  if (fields.size() < 4) RaiseError(9);
  El(u"txtDesc")->SetValue(fields[1]);
  El(u"txtValue")->SetValue(fields[2]);
  El(u"txtTimestamp")->SetValue(fields[3]);
}

bool CDMSysParamNew::UpdateParameter() {
  BStr code = El(u"txtCode")->Value();
  BStr value = El(u"txtValue")->Value();
  // The check does not trim, so a value of spaces is sent.
  if (value.empty() || code.empty()) {
    ui::MessageBox(ui::GetActiveWindow(), u"Data incomplete!", u"Save", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  // The code sent is held to the same rule as the code loaded: a security parameter typed over
  // another one is not sent without the access.
  if (!MayUpdateParameter(code, modCodeMaster::Values().SecurityParameterAccess)) {
    toolkit::modUIFSDK::DisableCmdButton(*BaseWindow(), u"cmdSaveBttn");
    return false;
  }
  SetStatus(u"Saving record...");
  BStr answer;
  // The code and the value are joined by the parameter separator, as the update operation expects.
  std::int32_t status = toolkit::modStdUI::CallClientProxy(BStr(kUpdateSystemParameter), code + ParamSeparator() + value,
                                                           answer);
  bool saved = ShowParameterSaveAnswer(*BaseWindow(), status);
  // A successful save reloads the parameter, showing its new stamp and applying the update rule
  // again.
  if (saved) LoadParameter();
  SetStatus(u"Done");
  return saved;
}

void CDMSysParamNew::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn") {
      modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_);
    } else if (command == u"cmdResetBttn") {
      // Reset only clears the four fields; it reads nothing and leaves Update as it was.
      for (auto id : {u"txtCode", u"txtDesc", u"txtValue", u"txtTimestamp"}) El(id)->SetValue(u"");
    } else if (command == u"cmdSaveBttn") {
      UpdateParameter();
    }
  });
}

}  // namespace pelmar::codemaster
