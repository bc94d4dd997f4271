/*
 * Holds the helpers every code-master page shares and the list that registers the pages. Error and
 * status helpers report through the page's window. Element lookup raises 424 on a missing document
 * or id, and field access raises 9 past the end. PageClassInfos pairs each page type with its
 * kPageClasses entry so the deliverable can publish them.
 */
#include "pages/codemaster/pages/page_classes.h"

#include "pages/codemaster/pages/cdm_agent.h"
#include "pages/codemaster/pages/cdm_brnch.h"
#include "pages/codemaster/pages/cdm_vhmdl.h"
#include "pages/codemaster/pages/cdm_cc_issuing_bank.h"
#include "pages/codemaster/pages/cdm_cgrp.h"
#include "pages/codemaster/pages/cdm_shrtp.h"
#include "pages/codemaster/pages/cdm_sys_pa.h"
#include "pages/codemaster/pages/cdm_sys_param_new.h"
#include "pages/codemaster/pages/cdm_sys_param_sec.h"
#include "pages/codemaster/pages/cdm_main.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/codemaster/pages/second_gen_pages.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/ui/msgbox.h"

namespace pelmar::codemaster {

void CodeMasterPage::SetStatus(std::u16string text) const {
  // A page with no window drops the status text instead of raising.
  if (auto window = BaseWindow()) window->SetStatus(std::move(text));
}

void CodeMasterPage::ShowTrappedError(const std::exception& error) const {
  // Resetting the status to "Done" keeps a "Loading page..." or "Saving record..." status set
  // before the failure from staying on screen.
  toolkit::modStdUI::ShowErrorMessage(CaughtError(error));
  SetStatus(u"Done");
}

dom::ElementPtr CodeMasterPage::El(BStrView id) const {
  auto doc = GetDocument();
  // Without a document no element can be found, so this raises the same 424 as a missing element,
  // but without a name.
  if (!doc) RaiseError(424);
  auto element = doc->GetElementById(id);
  // The message names the id looked for, so El(u"txtX") on a page without it raises "Object
  // required: 'txtX'".
  if (!element) RaiseError(424, u"Object required: '" + BStr(id) + u"'");
  return element;
}

void CodeMasterPage::EnableSaveDelete(bool enable) const {
  auto window = BaseWindow();
  // Both buttons take the same state, so Save is never enabled while Delete is disabled through
  // this helper.
  for (auto id : {u"cmdSaveBttn", u"cmdDeleteBttn"}) {
    if (enable)
      toolkit::modUIFSDK::EnableCmdButton(*window, id);
    else
      toolkit::modUIFSDK::DisableCmdButton(*window, id);
  }
}

bool CodeMasterPage::ConfirmReset() {
  return ui::MessageBox(ui::GetActiveWindow(),
                        u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?",
                        u"Reset", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) == ui::IDOK;
}

BStr Field(const std::vector<BStr>& fields, std::size_t index) {
  // With three fields, index 3 or more raises 9 instead of reading past the end.
  if (index >= fields.size()) RaiseError(9);
  return fields[index];
}

void ExclamationBox(BStrView text, BStrView title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

namespace {

template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  // The progId doubles as the description.
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  // Each call of create makes a fresh page object.
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

std::vector<ClassInfo> PageClassInfos() {
  // Each type must sit at the index of its own kPageClasses entry; moving one without the other
  // registers a page under another page's clsid.
  return {PageInfo<CDMMain>(kPageClasses[0]),
          PageInfo<CDMShare>(kPageClasses[1]),
          PageInfo<CDMSourz>(kPageClasses[2]),
          PageInfo<CDMClass>(kPageClasses[3]),
          PageInfo<CDMDesig>(kPageClasses[4]),
          PageInfo<CDMMortg>(kPageClasses[5]),
          PageInfo<CDMPost>(kPageClasses[6]),
          PageInfo<CDMCCIssuingBank>(kPageClasses[7]),
          PageInfo<CDMCGrp>(kPageClasses[8]),
          PageInfo<CDMShrtP>(kPageClasses[9]),
          PageInfo<CDMAgent>(kPageClasses[10]),
          PageInfo<CDMBrnch>(kPageClasses[11]),
          PageInfo<CDMVhMdl>(kPageClasses[12]),
          PageInfo<CDMSysPa>(kPageClasses[13]),
          PageInfo<CDMSysParamNew>(kPageClasses[14]),
          PageInfo<CDMSysParamSec>(kPageClasses[15])};
}

}  // namespace pelmar::codemaster
