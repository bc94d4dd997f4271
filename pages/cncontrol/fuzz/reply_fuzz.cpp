// Fuzz target: whatever the server answers to the stock pages (the series lists and record, the
// float record, the issuance history, then sorted by every column; the submission read, its
// online-payment check and its two tables sorted by every column; the upload list, ticked, sorted by
// every column and uploaded) is read without crashing;
// errors the pages' handlers report are shown in boxes the headless interface answers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/pages/cn_subm_up.h"
#include "pages/cncontrol/pages/cnc_issue.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"

namespace {

std::u16string& Answer() {
  static std::u16string answer;
  return answer;
}

class AnsweringProxy : public pelmar::AutomationObject, public pelmar::client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = Answer();
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    for (const ClassInfo& info : cncontrol::PageClassInfos()) ClassRegistry::Instance().Register(info);
    // The session values the confirmation page reads at load.
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    auto registry = toolkit::CreateRegistryComponent();
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey), u"_CurrentUserID", u"clerk01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey), u"_CurrentAgentCode", u"HQ001");
    return true;
  }();
  (void)registered;
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->ClearTranscript();
  Answer().clear();
  for (std::size_t i = 0; i + 1 < size; i += 2) Answer().push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"cncontrol");
  auto el = [&fe](std::u16string_view id) { return fe.MainDocument()->GetElementById(id); };
  // The issuance page: the series list at load, the agent's name, the history and its sorts.
  fe.Show(u"CNCIssue.htm");
  if (el(u"txtAgent")) {
    dom::user::Enter(el(u"txtAgent"), u"A0001");
    fe.ChooseCommand(u"cmdViewHist");
    auto page = std::dynamic_pointer_cast<cncontrol::CNCIssue>(fe.CurrentPageClass());
    if (page && page->History() && page->History()->HeaderTable()) {
      for (const char16_t* link : {u"ttlCNICode", u"ttlCNDate", u"ttlCNSerialCode", u"ttlCNFrom", u"ttlCNTo"})
        if (auto caption = page->History()->HeaderTable()->All(link)) dom::user::Click(caption);
    }
  }
  // The float page's read, the series page's read and search (the dialog closed without an answer).
  fe.Show(u"CNFloat.htm");
  if (el(u"txtAgtCode")) {
    dom::user::Enter(el(u"txtAgtCode"), u"A0001");
    dom::user::Click(el(u"imgGo"));
  }
  fe.Show(u"CNCSeri.htm");
  if (el(u"txtSeries")) {
    dom::user::Enter(el(u"txtSeries"), u"A");
    dom::user::Click(el(u"imgGo"));
    dom::user::Click(el(u"imgSelect"));
  }
  // The confirmation page: the submission read and drawn, every caption of both tables clicked.
  fe.Show(u"CNReplen.htm");
  if (el(u"txtAgtCode")) {
    dom::user::Enter(el(u"txtAgtCode"), u"A0001");
    dom::user::Enter(el(u"txtSubmitNum"), u"S0001");
    dom::user::Click(el(u"lnkGo"));
    auto page = std::dynamic_pointer_cast<cncontrol::CNReplen>(fe.CurrentPageClass());
    if (page && page->Tables()) {
      for (const auto* table : {&page->Tables()->CNTable(), &page->Tables()->PayTable()}) {
        if (!table->HeaderTable()) continue;
        for (const char16_t* link : {u"ttlCNDate", u"ttlCNNum", u"ttlVehNum", u"ttlTotalPremium", u"ttlGSTPremium",
                                     u"ttlCommision", u"ttlGSTCommision", u"ttlCNAmount", u"ttlPayMode",
                                     u"ttlChequeBank", u"ttlChequeNum", u"ttlChequeDate", u"ttlPaymentAmount",
                                     u"ttlRemarks"})
          if (auto caption = table->HeaderTable()->All(link)) dom::user::Click(caption);
      }
    }
    fe.ChooseCommand(u"cmdConfirm");
  }
  // The upload page: every submission listed, ticked, sorted by each caption and uploaded.
  fe.Show(u"CNSubmUp.htm");
  if (el(u"imgGo")) {
    dom::user::Click(el(u"imgGo"));
    auto page = std::dynamic_pointer_cast<cncontrol::CNSubmUp>(fe.CurrentPageClass());
    if (page && page->Table() && page->Table()->BodyTable() && page->Table()->HeaderTable()) {
      for (const auto& row : page->Table()->BodyTable()->Rows())
        if (auto box = row->All(u"Check")) dom::user::Click(box);
      for (const char16_t* link : {u"ttlAgentCode", u"ttlSubmissionNum", u"ttlDate"})
        if (auto caption = page->Table()->HeaderTable()->All(link)) dom::user::Click(caption);
      std::error_code ec;
      std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload"), ec);
      el(u"txtPath")->SetValue(u"C:\\Upload");
      fe.ChooseCommand(u"cmdUpload");
    }
  }
  fe.MainWindow()->UnloadPage();
  return 0;
}
