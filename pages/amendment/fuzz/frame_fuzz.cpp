// Fuzz target: the amendment screen over whatever the server answers and whatever the enquiry
// screen hands over. The frame loads its lists and parameters from answers of any text and error
// number, queues the cookies of the hand-over for the Cover tab (which reads what they name), the
// tabs are shown in turn, and the Enquiry and Reset commands run on answers of any text. Every
// handler shows what it meets; nothing may escape, and no fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/frontend.h"
#include "pages/amendment/fuzz/fuzz_kit.h"
#include "pages/amendment/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/testsupport/fuzz_input.h"
#include "platform/ui/headless.h"

namespace {

using namespace pelmar;

// The input of the run in progress: each server call takes its answer and error number from it.
test::FuzzInput*& Input() {
  static test::FuzzInput* input = nullptr;
  return input;
}

class FrameServer : public AutomationObject, public client::IClientProxy {
 public:
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    // The server's date and the system parameters stay sane, so that the load goes on to the lists.
    if (appId == u"DazoRodazaded.Find.FindSystemDateTime") {
      result = u"14-Jun-2024 10:00:00 AM";
      return 0;
    }
    if (appId == u"DazoRodazaded.Maintenance.ReadSystemParameterByCode") {
      result = input + u"\uFFFEparameter\uFFFE" + (input == u"1127" ? u"01-Jan-2020" : u"");
      return 0;
    }
    if (appId == u"DazoRodazaded.Find.Browse" && input == u"2") {
      result = u"1001\uFFFETP\uFFFF1011\uFFFECO\uFFFF1031\uFFFENEW\uFFFF1061\uFFFECO\uFFFF1062\uFFFEANY DRIVER";
      return 0;
    }
    test::FuzzInput* in = Input();
    if (!in) return 97;
    result = in->Text();
    return static_cast<std::int32_t>(in->Choose(3));
  }
};

void RegisterComponents() {
  for (const ClassInfo& info : {toolkit::RegistryComponentClass(), uiutility::Formatting::Class(),
                                uiutility::Validation::Class(), client::MessageClass()})
    ClassRegistry::Instance().Register(info);
  // The administrator's session.
  auto registry = toolkit::CreateRegistryComponent();
  const BStr key(toolkit::modStdUI::kUserIdKey);
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"clerk01");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"A0001");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentType", u"H");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table",
                        u"0");
  for (const ClassInfo& info : amendment::PageClassInfos()) ClassRegistry::Instance().Register(info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* ui = &amendment::fuzz::HeadlessUi();
  amendment::fuzz::Register<FrameServer>(RegisterComponents);
  test::FuzzInput in(data, size);
  frontend::FrontEnd& fe = amendment::fuzz::SharedFrontEnd();

  // The enquiry screen's hand-over.
  for (const char16_t* cookie : {u"CNote", u"CoverNoteNumber", u"PolicyNumber", u"VehicleNumber"}) {
    std::u16string value = in.Text();
    if (!value.empty()) fe.Cookies().Set(cookie, value);
  }
  std::u16string enquiry = in.Text();
  Input() = &in;
  fe.Show(u"CNAAMain.htm");
  fe.Settle();
  for (const char16_t* tab : {u"COVVeh", u"COVNCD", u"COVPrem", u"COVNPrem", u"COVOPrem", u"COVCover"}) {
    fe.ChooseTab(tab);
    fe.Settle();
  }
  fe.AnswerDialog(u"dlgEnq.htm", Variant(enquiry));
  if (dom::ElementPtr msg = fe.MainDocument()->GetElementById(u"UIF_ID_Msg")) {
    for (const char16_t* command : {u"cmdEnquiry", u"COVVeh", u"cmdReset", u"cmdCalculate"}) {
      msg->SetValue(command);
      fe.Settle();
    }
  }
  Input() = nullptr;
  ui->ClearTranscript();
  return 0;
}
