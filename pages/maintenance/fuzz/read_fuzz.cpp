// Fuzz target: whatever the server answers to the maintenance read (the cover-note read with its
// status, the parameter and class lists, the latest NCD request and the request record) gives a
// row or a failed call, never a crash; and any amount text goes through the amount-due rounding.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/dom.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

// One canned server reply: the status Execute returns and the text it writes to result.
struct Answer {
  std::int32_t status = 0;
  std::u16string text;
};
// The map is a function-local static so it outlives each run; it is cleared and refilled for every
// input.
std::map<std::u16string, Answer>& Answers() {
  static std::map<std::u16string, Answer> answers;
  return answers;
}

class Proxy : public AutomationObject, public client::IClientProxy {
 public:
  // Answers by operation name only and ignores the request text; an operation with no answer gets
  // status 97 and leaves result untouched.
  std::int32_t Execute(const std::u16string& appId, const std::u16string&, std::u16string& result) override {
    auto it = Answers().find(appId);
    if (it == Answers().end()) return 97;
    result = it->second.text;
    return it->second.status;
  }
};

class AnyNumber : public uiutility::Formatting {
 public:
  // Accepts every number, so each input reaches the cover-note read instead of stopping at the
  // number check.
  HRESULT CheckIsCoverNoteNumber(const BStr&, BStr&, BStr&, std::int32_t& status) override {
    status = 0;
    return S_OK;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto ui = std::make_shared<ui::HeadlessUi>();
  static ui::ScopedUserInterface scopedUi(ui);
  // Registration runs once per process: the fake proxy and formatting creators are registered
  // under the real class ids, and message and registry components are added beside them.
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<Proxy>(); };
    ClassRegistry::Instance().Register(proxy);
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<AnyNumber>(); };
    ClassRegistry::Instance().Register(formatting);
    ClassRegistry::Instance().Register(client::MessageClass());
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    return true;
  }();
  (void)registered;
  auto registry = toolkit::CreateRegistryComponent();
  const BStr key(toolkit::modStdUI::kUserIdKey);
  // The session user and agent are written afresh under the user-id key for each input.
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"agent01");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"AG001");

  test::FuzzInput in(data, size);
  Answers().clear();
  const auto answer = [&](const char16_t* appId) {
    Answer a;
    // Subtracting one lets the status also be -1 as well as 0 and positive failure codes.
    a.status = static_cast<std::int32_t>(in.Choose(14)) - 1;
    a.text = in.Text();
    Answers()[appId] = a;
  };
  answer(u"UlvoGIUWR.CoverNote.Read");
  answer(u"DazoRodazaded.Find.Browse");
  answer(u"Cavrel.Find.FindMotorClass");
  answer(u"Cavrel.Find.Browse");
  answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt");
  answer(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo");
  // Either screen can drive the read, so both paths of lnkGo_onClick are exercised.
  const std::u16string screen = in.Choose(2) ? u"PrintSpecific" : u"CNMaint";
  const std::u16string amount = in.Text();

  // Resetting first means no record or cache from an earlier input can change this run; the second
  // Reset drops what this run left.
  ThreadState<maintenance::CNMaintModule>::Reset();
  auto page = dom::Document::Parse(u"<input id=txtCoverNoteNo value=A-000001>");
  maintenance::CNMaintClass maint;
  // CheckAgentContract runs on whatever state the read left; a ComError from either call ends the
  // block without failing the run.
  try {
    Variant element{ObjectPtr(page->GetElementById(u"txtCoverNoteNo"))};
    Variant s{BStr(screen)};
    maint.lnkGo_onClick(element, s);
    maint.CheckAgentContract();
  } catch (const ComError&) {
  }
  try {
    // The amount is fuzzed apart from the read, so RoundAmountDue sees any text, including an
    // empty one or one with no final digit.
    maintenance::CNMaintClass::RoundAmountDue(amount);
  } catch (const ComError&) {
  }
  ThreadState<maintenance::CNMaintModule>::Reset();
  // Clearing the headless UI's transcript keeps the message boxes of one input from piling up into
  // the next.
  ui->ClearTranscript();
  return 0;
}
