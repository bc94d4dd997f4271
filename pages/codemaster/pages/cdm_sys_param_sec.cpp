// The security-parameter page.
#include "pages/codemaster/pages/cdm_sys_param_sec.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/cdm_sys_param_new.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

}  // namespace

// Only the toolbar message is bound; the fields take no handlers of their own.
void CDMSysParamSec::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void CDMSysParamSec::DHTMLPage_Load() {
  try {
    SetStatus(u"Loading page...");
    tableName_ = modCodeMaster::PageParameterTable(modCodeMaster::Values().CodeMasterPageParameter);
    auto window = BaseWindow();
    toolkit::modStdUI::ShowPageTitle(*window, u"Code Master Maintenance", u"System Parameter (Security)");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdBackBttn", u"Back", u"");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdReloadBttn", u"Reload", u"");
    toolkit::modUIFSDK::InsertCmdButton(*window, u"cmdSaveBttn", u"Update", u"");
    LoadParameters();
    SetStatus(u"Done");
  } catch (const std::exception& e) {
    ShowTrappedError(e);
    modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_);
  }
}

void CDMSysParamSec::DHTMLPage_Unload() {}

void CDMSysParamSec::LoadParameters() {
  SetStatus(u"Loading data...");
  BStr answer;
  // All system parameters are browsed, and ShowParameters keeps only the codes it knows.
  std::int32_t status = modCodeMaster::BrowseTable(u"SystemParameter", u"", answer, true, false);
  if (status == 0) {
    // list_ is set only when the browse returns 0; status 1 enables Update, and any other status
    // shows nothing.
    list_ = answer;
    ShowParameters(answer);
  } else if (status == 1) {
    toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
  }
  SetStatus(u"Done");
}

void CDMSysParamSec::ShowParameters(const BStr& list) {
  if (list.empty()) return;
  // Each row holds the code in field 0 and the value in field 2; a row whose code matches nothing
  // shown is ignored.
  for (const BStr& row : Split(list, RecordSeparator())) {
    std::vector<BStr> fields = Split(row, FieldSeparator());
    // An empty row (two separators running together, or one at the end) holds no code.
    if (fields.empty()) continue;
    // The maximum-password row is shown as label text, which cannot be edited, and continue keeps
    // it out of the field loop.
    if (fields[0] == kMaxPasswordCode) {
      if (fields.size() < 3) RaiseError(9);
      El(u"lblMaxPswd")->SetInnerText(fields[2]);
      continue;
    }
    for (const SecurityParameterField& f : kSecurityParameterFields) {
      if (fields[0] != f.code) continue;
      // Only a matching row must have three fields; a short one raises 9 after the earlier rows
      // are shown.
      if (fields.size() < 3) RaiseError(9);
      El(f.element)->SetValue(fields[2]);
    }
  }
}

bool CDMSysParamSec::UpdateParameters() {
  for (const SecurityParameterField& f : kSecurityParameterFields) {
    // A field holding only spaces counts as empty, although the values are sent untrimmed.
    if (vb::Trim(El(f.element)->Value()).empty()) {
      ui::MessageBox(ui::GetActiveWindow(), u"Data incomplete!", u"Save", ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return false;
    }
  }
  SetStatus(u"Saving record...");
  // One call per parameter; the first not answered 0 decides the outcome and the rest are not
  // sent, so a refusal never leaves later values changed behind it.
  std::int32_t status = 0;
  for (const SecurityParameterField& f : kSecurityParameterFields) {
    BStr answer;
    status = toolkit::modStdUI::CallClientProxy(BStr(kUpdateSystemParameter),
                                                BStr(f.code) + ParamSeparator() + El(f.element)->Value(), answer);
    if (status != 0) break;
  }
  // status is 0 only when every call answered 0. For example, if the second call answers 1, the
  // first value stays saved, the rest are not sent, 1210003 is shown and Update is disabled.
  bool saved = ShowParameterSaveAnswer(*BaseWindow(), status);
  // After a full save, the values as stored are read back.
  if (saved) LoadParameters();
  SetStatus(u"Done");
  return saved;
}

void CDMSysParamSec::UIF_ID_Msg_onpropertychange() {
  Trapped([this] {
    BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    if (command == u"cmdBackBttn") {
      modCodeMaster::ReturnToMenu(*BaseWindow(), tableName_);
    } else if (command == u"cmdReloadBttn") {
      LoadParameters();
      // Reload enables Update after reading again, undoing the disable that a refused update left.
      toolkit::modUIFSDK::EnableCmdButton(*BaseWindow(), u"cmdSaveBttn");
    } else if (command == u"cmdSaveBttn") {
      UpdateParameters();
    }
  });
}

}  // namespace pelmar::codemaster
