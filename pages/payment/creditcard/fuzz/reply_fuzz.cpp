// Fuzz target: whatever the server answers to the credit-card pages (the type and bank rows, the
// reads by number and by code, the agent's card list, the write) and whatever the card dialog
// returns are taken by the pages without crashing: an error the page cannot go on with is reported
// by the link's or the frame's trap, and none escapes a user's action. The input gives the status
// of each operation, then the texts (see test::FuzzInput): list rows, read by number, read by code,
// card list, write answer, dialog answer, card number.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "frontend/frontend.h"
#include "pages/payment/creditcard/creditcard.h"
#include "pages/payment/creditcard/creditcard_pages.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

struct Reply {
  std::int32_t status = 0;
  std::u16string text;
};
std::map<std::u16string, Reply>& Replies() {
  static std::map<std::u16string, Reply> replies;
  return replies;
}

// Answers by the operation's last name.
class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    const std::u16string operation = appId.substr(appId.rfind(u'.') + 1);
    auto it = Replies().find(operation);
    if (it == Replies().end()) return 97;
    result = it->second.text;
    return it->second.status;
  }
};

void Register() {
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    ClassRegistry::Instance().Register(client::MessageClass());
    ClassRegistry::Instance().Register(uiutility::Formatting::Class());
    for (const ClassInfo& info : payment::creditcard::CreditCardClassInfos()) ClassRegistry::Instance().Register(info);
    return true;
  }();
  (void)registered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Register();
  static auto headless = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi{headless};
  headless->SetActiveWindow(1);
  headless->ClearTranscript();
  payment::creditcard::ResetModule();

  test::FuzzInput in(data, size);
  const std::int32_t statuses[] = {0, 1, 2, 7, 99};
  std::int32_t status[4];
  for (std::int32_t& s : status) s = statuses[in.Choose(5)];
  auto& replies = Replies();
  replies[u"ExecuteSQLStmt"] = {0, in.Text()};
  replies[u"ReadCreditCardByCreditCardNumber"] = {status[0], in.Text()};
  replies[u"ReadCreditCardByCode"] = {status[1], in.Text()};
  replies[u"BrowseCreditCardByAgentCode"] = {status[2], in.Text()};
  replies[u"WriteCreditCard"] = {status[3], in.Text()};
  const std::u16string dialogAnswer = in.Text();
  const std::u16string number = in.Text();

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"payment");
  fe.AnswerDialogWith(u"dlgSrch.htm", [dialogAnswer](const frontend::DialogCall&) { return Variant(dialogAnswer); });
  fe.Show(u"CCMaintMain.htm");
  fe.Settle();
  auto doc = fe.TabDocument();
  if (!doc) return 0;
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  auto click = [&](std::u16string_view id) {
    if (auto link = element(id)) dom::user::Click(link);
    fe.Settle();
  };
  if (auto box = element(u"txtCCNo")) dom::user::Enter(box, number);
  click(u"lnkGoBtn");
  click(u"lnkSelectBtn");
  for (std::u16string_view list : {u"cboCCType", u"cboCCIssuingBank"})
    if (auto select = element(list); select && !select->Options().empty())
      dom::user::Choose(select, select->Options().back()->Value());
  if (auto name = element(u"txtNameonCard")) dom::user::Enter(name, number);
  for (std::u16string_view command : {u"cmdUpdate", u"cmdSave", u"cmdDelete", u"cmdReset", u"cmdSave"}) {
    fe.ChooseCommand(command);
    fe.Settle();
  }
  return 0;
}
