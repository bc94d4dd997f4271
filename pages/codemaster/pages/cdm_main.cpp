// CDMMain: the code-master menu.
#include "pages/codemaster/pages/cdm_main.h"

#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/code_table_page.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::codemaster {

namespace {
const MenuOption* FindOptionByTable(BStrView table) {
  for (const MenuOption& o : kMenuOptions)
    if (o.table == table) return &o;
  return nullptr;
}
}  // namespace

// The option handlers are bound from the same kMenuOptions table that OptionClick searches. Each
// lambda captures its own copy of the element id, so each handler passes its own element.
void CDMMain::Attach(const dom::WindowPtr& window) {
  CodeMasterPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"btnGo_onclick", [this] { btnGo_onclick(); });
  doc->Bind(u"btnGo_onkeypress", [this](dom::Event& e) { btnGo_onkeypress(e); });
  for (const MenuOption& o : kMenuOptions) {
    std::u16string element(o.element);
    // Returns OptionClick's result, which is always true, to the page.
    doc->Bind(element + u"_onclick", [this, element] { return OptionClick(element); });
  }
}

void CDMMain::DHTMLPage_Load() {
  Trapped([this] {
    auto window = BaseWindow();
    SetStatus(u"Loading page...");
    toolkit::modStdUI::ShowPageTitle(*window, BStr(kMenuTitle), u"");
    // Only set when the document has a body.
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    CodeMasterValues& values = modCodeMaster::Values();
    // Access is reset on every load, so a user keeps it only if CheckAccess grants it again.
    values.SecurityParameterAccess = false;
    values.CodeMasterInstallPath = InstallationPathNow();
    CheckAccess();
    RestoreOption();
    SetStatus(u"Done");
  });
}

void CDMMain::DHTMLPage_Unload() {}

// Reads the current user's record, then system parameter "1122". Access is granted only when the
// user's field 13 equals one of the list-separated items in field 2 of that parameter. A read
// status of 1 for either record denies access. Any other non-zero status leaves the flag as
// DHTMLPage_Load reset it.
void CDMMain::CheckAccess() {
  CodeMasterValues& values = modCodeMaster::Values();
  std::int32_t status = 0;
  BStr user;
  try {
    status = modCodeMaster::ReadTable(u"User", toolkit::modStdUI::GetCachedUserID(), user, false);
  } catch (const std::exception&) {
    // The remote call could not be made: the option keeps the state the page gives it.
    return;
  }
  // Status 1 clears the flag. Any status other than 0 or 1 skips the comparison as well.
  if (status == 1) values.SecurityParameterAccess = false;
  if (status == 0) {
    try {
      BStr role = toolkit::modStdFunc::Split(user, toolkit::modStdFunc::FieldSeparator()).at(13);
      BStr parameter;
      std::int32_t found = modCodeMaster::ReadTable(u"SystemParameterByCode", u"1122", parameter, false);
      if (found == 1) {
        values.SecurityParameterAccess = false;
      } else if (found == 0) {
        BStr value = toolkit::modStdFunc::Split(parameter, toolkit::modStdFunc::FieldSeparator()).at(2);
        for (const BStr& item : toolkit::modStdFunc::Split(value, toolkit::modStdFunc::ListSeparator())) {
          if (item == role) {
            values.SecurityParameterAccess = true;
            break;
          }
        }
      }
    } catch (const std::exception&) {
      // A short user or parameter record ends the comparison; the option is still set below.
    }
  }
  // Reached after a completed read, whatever its status, so the option is disabled whenever access
  // was not granted.
  El(u"optSysParamSec")->SetDisabled(!values.SecurityParameterAccess);
}

void CDMMain::RestoreOption() {
  El(u"btnGo")->SetStyle(u"cursor", u"hand");
  const CodeMasterValues& values = modCodeMaster::Values();
  // With no page parameter, for example on a first visit, the Agent option is chosen.
  if (values.CodeMasterPageParameter.empty()) {
    OptionClick(u"optAgent");
    return;
  }
  // A table matching no menu option also falls back to the Agent option.
  BStr table = modCodeMaster::PageParameterTable(values.CodeMasterPageParameter);
  const MenuOption* option = FindOptionByTable(table);
  // The security parameters' option is chosen again only for a user who may maintain them.
  if (option && option->table == kSecurityParameterTable && !values.SecurityParameterAccess) option = nullptr;
  OptionClick(option ? option->element : u"optAgent");
}

// An element id that matches no option changes nothing: the checkbox, table_ and page_ keep their
// previous state.
bool CDMMain::OptionClick(std::u16string_view element) {
  for (const MenuOption& o : kMenuOptions) {
    if (o.element != element) continue;
    El(o.element)->SetChecked(true);
    table_ = BStr(o.table);
    page_ = BStr(o.page);
    break;
  }
  return true;
}

void CDMMain::btnGo_onclick() {
  // Stores the table chosen by the last OptionClick in the shared page parameter, then navigates
  // to that option's page.
  modCodeMaster::Values().CodeMasterPageParameter =
      BStr(modCodeMaster::kPageParameterWord) + toolkit::modStdFunc::ListSeparator() + table_;
  toolkit::modUIFSDK::NavigatePage(*BaseWindow(), page_);
}

void CDMMain::btnGo_onkeypress(dom::Event& event) {
  // The window's current event, when there is one, supplies the key code in place of the handler's
  // argument.
  const dom::Event* current = BaseWindow() ? BaseWindow()->CurrentEvent() : nullptr;
  int key = current ? current->keyCode : event.keyCode;
  // Space (32) and Enter (13) act like a click.
  if (key == 32 || key == 13) btnGo_onclick();
}

const MemberTable* CDMMain::Members() const {
  // Exposes m_strCacheID to the front end as one property id, with a getter and a setter.
  static const MemberTable table{
      MemberTable::Get<CDMMain>(u"m_strCacheID", 0x68030000, [](CDMMain& p, Arguments&) { return Variant(p.m_strCacheID); }),
      MemberTable::Put<CDMMain>(u"m_strCacheID", 0x68030000,
                                [](CDMMain& p, Arguments& a) {
                                  // A put with no arguments is rejected. Otherwise the last
                                  // argument becomes the new value.
                                  if (a.empty()) ThrowHr(DISP_E_BADPARAMCOUNT);
                                  p.m_strCacheID = a.back().ToBStr();
                                  return Variant();
                                }),
  };
  return &table;
}

}  // namespace pelmar::codemaster
