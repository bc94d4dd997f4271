// Fuzz target: whatever the server answers to the search page in each mode (the list, the NCD
// request by reference), to the NCD confirmation and to the ISM details page is drawn without a
// fault the sanitizers see; errors the handlers report go to boxes the headless interface answers.
// The first input unit is the error number every call gives (0 to 3, 99), the rest the answer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace {

std::u16string& Answer() {
  static std::u16string answer;
  return answer;
}
std::int32_t& Error() {
  static std::int32_t error = 0;
  return error;
}

class AnsweringProxy : public pelmar::AutomationObject, public pelmar::client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    if (appId == u"DazoRodazaded.Find.Browse") return 0;  // the parameter list: none
    result = Answer();
    return Error();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  static const bool registered = [] {
    registry::SetCurrent(registry::Store::InMemory());
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    for (const ClassInfo& info : enquiry::SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
    auto reg = toolkit::CreateRegistryComponent();
    const std::u16string user = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
    reg->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, user, u"_CurrentAgentCode", u"AG001");
    reg->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, user, u"_CurrentUserID", u"agent01");
    reg->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, user, u"_CurrentAgentType", u"H");
    reg->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", u"0");
    return true;
  }();
  (void)registered;
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->ClearTranscript();
  static const std::int32_t kErrors[] = {0, 1, 2, 3, 99};
  Error() = size > 0 ? kErrors[data[0] % 5] : 0;
  Answer().clear();
  for (std::size_t i = 1; i + 1 < size; i += 2) Answer().push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  auto el = [&fe](std::u16string_view id) { return fe.MainDocument()->GetElementById(id); };
  for (const char16_t* mode : {u"0", u"1", u"3", u"4", u"6", u"7", u"8"}) {
    fe.Cookies().Set(u"Enquiry", mode);
    fe.Show(u"ENQMain.htm");
    fe.Settle();
    if (!el(u"txtSearch")) continue;
    el(u"txtSearch")->SetValue(u"A");
    dom::user::Choose(el(u"selSearch"), u"0");
    dom::user::Click(el(u"lnkSearch"));
    dom::user::Click(el(u"lnkNextPage"));
  }
  fe.Show(u"NCDMain.htm");
  if (el(u"txtVehNo")) {
    el(u"txtVehNo")->SetValue(u"WXY1");
    dom::user::Click(el(u"lnkGo"));
    dom::user::Click(el(u"lnkRenew"));
  }
  enquiry::SharedEnquiryState(*fe.MainWindow()).ISMRefNo = u"ISM1";
  fe.Show(u"ISMDetails.htm");
  fe.MainWindow()->UnloadPage();
  return 0;
}
