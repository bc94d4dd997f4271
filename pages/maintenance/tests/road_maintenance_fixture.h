#pragma once
// The cover-note issue road with the maintenance screen beside it, over loopback: the stand-in's
// maintenance and number-check handlers, the maintenance page family and its class, and the steps
// the end-to-end tests take on the maintenance screen.
#include <string>

#include "pages/covernote/tests/road_fixture.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"

namespace pelmar::maintenance::testing {

class RoadMaintenanceFixture : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    ThreadState<CNMaintModule>::Reset();
    ClassRegistry::Instance().Register(CNMaintClass::Class());
    peers::InstallMaintenanceHandlers(*server, issue.stored, issue.dialogs->Requests(), issue.ism);
    peers::InstallUIUtilityHandlers(*server);  // the number check asks for the series
    fe->AddPageFamily(u"maintenance");
  }
  void TearDown() override {
    ThreadState<CNMaintModule>::Reset();
    ClassRegistry::Instance().Unregister(CLSID_CNMaintClass);
    RoadFixture::TearDown();
  }

  // This workstation issues automatically printed cover notes.
  static void IssueAutomaticallyPrinted() {
    auto registry = toolkit::CreateRegistryComponent();
    for (const char16_t* name : {u"Cover Note Issue Manual", u"Cover Note Issue Auto", u"Cover Note Issue Computerised",
                                 u"Cover Note Issue DigiSign", u"Cover Note Issue ECNote"})
      registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUiKey), name,
                            name == std::u16string_view(u"Cover Note Issue Auto") ? u"1" : u"0");
  }

  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    for (const auto& line : fe->Transcript()) out += "front end: " + ToUtf8(line) + "\n";
    for (const auto& failure : road_->Failures()) out += "road: " + failure + "\n";
    return out;
  }
  dom::ElementPtr El(const char16_t* id) { return fe->MainDocument()->GetElementById(id); }
  // Types the number and presses Go on the maintenance screen shown; its script error, if any.
  std::u16string Go(const std::u16string& number) {
    El(u"txtCoverNoteNo")->SetValue(number);
    dom::user::Click(El(u"cmdGo"));
    fe->Settle();
    return El(u"lblScriptError")->InnerText();
  }
  void Press(const char16_t* id) {
    dom::user::Click(El(id));
    fe->Settle();
  }
};

}  // namespace pelmar::maintenance::testing
