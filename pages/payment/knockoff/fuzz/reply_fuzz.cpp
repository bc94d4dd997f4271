// Fuzz target: whatever the server answers to the knock-off tab (the user record, the reasons, the
// cover note's receipt, the write) and whatever the payment dialog returns are taken by the pages
// without crashing: an error the tab cannot go on with is reported by the link's or the frame's
// trap, and none escapes a user's action. The input gives the status of each operation, then the
// texts (see test::FuzzInput): user record, reasons, receipt, write answer, dialog answer, number.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "frontend/frontend.h"
#include "pages/payment/knockoff/knockoff.h"
#include "pages/payment/knockoff/knockoff_pages.h"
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

// Answers by the operation's last name; the number check's series read is always good.
class AnsweringProxy : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    const std::u16string operation = appId.substr(appId.rfind(u'.') + 1);
    if (operation == u"VerifyCNoteSeries") {
      result = input.substr(0, input.find(u'-'));
      return 0;
    }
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
    for (const ClassInfo& info : payment::knockoff::KnockOffClassInfos()) ClassRegistry::Instance().Register(info);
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
  payment::knockoff::ResetModule();

  test::FuzzInput in(data, size);
  const std::int32_t statuses[] = {0, 1, 2, 99};
  std::int32_t status[4];
  for (std::int32_t& s : status) s = statuses[in.Choose(4)];
  auto& replies = Replies();
  replies[u"ReadUser"] = {status[0], in.Text()};
  replies[u"Browse"] = {0, in.Text()};
  replies[u"ReadCNoteReceipt"] = {status[1], in.Text()};
  replies[u"WriteKnockOff"] = {status[2], in.Text()};
  const std::u16string dialogAnswer = in.Text();
  const std::u16string number = in.Text();

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"payment");
  fe.AnswerDialogWith(u"dlgEnq.htm", [dialogAnswer](const frontend::DialogCall&) { return Variant(dialogAnswer); });
  fe.Show(u"KOMain.htm");
  fe.Settle();
  auto doc = fe.TabDocument();
  if (!doc) return 0;
  auto element = [&doc](std::u16string_view id) { return doc->GetElementById(id); };
  if (auto box = element(u"txtCNote")) dom::user::Enter(box, number);
  if (auto go = element(u"lnkCNGo")) dom::user::Click(go);
  if (auto type = element(u"cboKOType")) dom::user::Choose(type, u"RCP");
  if (auto go = element(u"lnkKOGo")) dom::user::Click(go);
  if (auto reason = element(u"cboKOReason"); reason && reason->Options().size() > 1)
    dom::user::Choose(reason, reason->Options()[1]->Value());
  if (auto box = element(u"chkValidation"); box && status[3] == 0) {
    dom::user::Click(box);
    dom::user::Blur(doc);
    if (auto amount = element(u"txtKOAmount")) dom::user::Enter(amount, number);
  }
  fe.ChooseCommand(u"cmdSave");
  fe.Settle();
  fe.ChooseCommand(u"cmdReset");
  fe.Settle();
  return 0;
}
