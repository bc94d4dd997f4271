// Fuzz target: whatever the server answers to the policy enquiry (the frame's lists, the Cover
// tab's read with any status, the class uses, the extended covers, the history) is read without
// crashing through the pages: the frame, a read, the Vehicle, Premium and History tabs, Reset.
// Errors the pages report are shown in boxes the headless interface answers.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "frontend/frontend.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/com.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

// The status and answer that every proxy call returns during one run. LLVMFuzzerTestOneInput sets
// them from the input before any page calls out.
struct Script {
  std::int32_t status = 0;
  std::u16string answer;
};
Script& Current() {
  static Script script;
  return script;
}

class AnsweringProxy : public pelmar::AutomationObject, public pelmar::client::IClientProxy {
 public:
  // Ignores the operation name and its input, so every server call the pages make during a run
  // gets the same answer and status.
  std::int32_t Execute(const std::u16string&, const std::u16string&, std::u16string& result) override {
    result = Current().answer;
    return Current().status;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  // Registration runs once per process. The answering proxy takes the client proxy's class id, and
  // the formatting, registry and policy page classes become creatable by the pages.
  static const bool registered = [] {
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.create = [] { return std::make_shared<AnsweringProxy>(); };
    ClassRegistry::Instance().Register(proxy);
    ClassRegistry::Instance().Register(uiutility::Formatting::Class());
    ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
    for (const ClassInfo& info : enquiry::PolicyPageClassInfos()) ClassRegistry::Instance().Register(info);
    return true;
  }();
  (void)registered;
  static auto headless = std::make_shared<ui::HeadlessUi>();
  // The headless interface stays installed across runs. Clearing its transcript keeps the boxes
  // answered in earlier runs out of this one.
  static ui::ScopedUserInterface scopedUi{headless};
  headless->ClearTranscript();

  test::FuzzInput in(data, size);
  // The input first picks one of these statuses, then the local-table and endorsement switches;
  // the rest of the input is the answer text.
  constexpr std::int32_t kStatuses[] = {0, 1, 2, 3, 4, 5, 98, 99, 97};
  Current().status = kStatuses[in.Choose(std::size(kStatuses))];
  const bool localTables = in.Choose(2) == 1;
  const bool endorsement = in.Choose(2) == 1;
  Current().answer = in.Text();
  // These are the registry values the pages read: whether code lists come from local tables, and
  // the current agent code.
  auto registry = toolkit::CreateRegistryComponent();
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table",
                        localTables ? u"1" : u"0");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentAgentCode",
                        u"AG001");

  frontend::FrontEnd fe;
  fe.AddPageFamily(u"enquiry");
  // These cookies open the frame in its endorsement view for one policy and effective date.
  if (endorsement) {
    fe.Cookies().Set(u"EnquiryPolicyNo", u"VP0001/1");
    fe.Cookies().Set(u"EnquiryEffDate", u"01-Jan-2026");
    fe.Cookies().Set(u"IsEnquiryMode", u"Yes");
  }
  fe.Show(u"POLMain.htm");
  fe.Settle();
  // A read happens only when the frame produced a tab document. It enters a policy number and
  // clicks Go, then settles so the reply is handled.
  if (auto tab = fe.TabDocument()) {
    if (auto box = tab->GetElementById(u"txtPolicyNoOrCNoteNo")) box->SetValue(u"VP0001");
    if (auto go = tab->GetElementById(u"cmdGo")) dom::user::Click(go);
    fe.Settle();
  }
  // Visits the Vehicle, Premium and History tabs and returns to Cover, settling after each so that
  // tab's load runs before the next choice.
  for (const char16_t* tab : {u"POLVeh", u"POLPrem", u"POLHistEnq", u"POLCover"}) {
    fe.ChooseTab(tab);
    fe.Settle();
  }
  fe.ChooseCommand(u"cmdReset");
  fe.Settle();
  // Unloads the page and drops the window's shared values, so no enquiry state reaches the next
  // run.
  fe.MainWindow()->UnloadPage();
  fe.MainWindow()->ResetWindowValues();
  return 0;
}
