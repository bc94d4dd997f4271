#pragma once
// The stock-control family's test kit: the toolkit's workstation (scripted server, registry
// component, headless message boxes with an active window), the page classes registered
// in-process, and the headless front end with the family's page files. A test opens a page,
// types and leaves fields with dom::user, presses toolbar buttons (ChooseCommand), answers boxes
// and dialogs by script, and reads the page, the boxes and the calls the server saw:
//
//   Open(u"CNCSeri.htm");
//   Enter(u"txtSeries", u"a");
//   Click(u"imgGo");
//   EXPECT_EQ(BoxTexts(), ...);
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "frontend/frontend.h"
#include "pages/cncontrol/component.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"

namespace pelmar::cncontrol::test {

inline constexpr char16_t kFS[] = u"\uFFFE";
inline constexpr char16_t kRS[] = u"\uFFFF";
inline constexpr char16_t kPS[] = u"\uFFFB";

class CNControlTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ui->SetActiveWindow(1);
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"cncontrol");
    // The agents the server knows, and their names.
    for (const char16_t* agent : {u"A0001", u"A0002"}) server.Answer(u"DazoRodazaded.Agent.Verify", agent, u"");
    server.Answer(u"DazoRodazaded.Agent.GetName", u"A0001", u"Tan Motor Agency");
    server.Answer(u"DazoRodazaded.Agent.GetName", u"A0002", u"Lim Insurance Services");
    server.Answer(u"DazoRodazaded.Agent.Verify", u"X9999", u"", 1);
    server.Answer(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2",
                  Records({{u"A", u"A - Motor series A"}, {u"B", u"B - Other series B"}}));
  }
  void TearDown() override {
    fe.MainWindow()->UnloadPage();
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }

  // Opens a page; the test starts from the page as loaded (boxes, calls and transcript cleared).
  void Open(std::u16string_view page) {
    fe.Show(page);
    fe.Settle();
    ASSERT_TRUE(fe.CurrentPageClass()) << ToUtf8(page) << " has no page class";
    ui->ClearTranscript();
    server.calls.clear();
  }
  template <class T>
  T& Page() {
    auto page = std::dynamic_pointer_cast<T>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("the page shown is not of the class asked for");
    return *page;
  }
  CNControlComponent& Component() { return fe.CurrentPageClass()->ContextAs<CNControlComponent>(); }

  // ---- the user ----
  dom::DocumentPtr Doc() { return fe.MainDocument(); }
  dom::ElementPtr El(BStrView id) {
    auto e = Doc()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  void Enter(BStrView id, BStrView text) { dom::user::Enter(El(id), text); }
  // Types into a field and presses Enter there (the field keeps the focus).
  void TypeAndEnter(BStrView id, BStrView text) {
    auto field = El(id);
    dom::user::Focus(field);
    field->SetValue(u"");
    dom::user::Type(field, text);
    dom::user::Key(field, 13);
    fe.Settle();
  }
  void Leave() { dom::user::Blur(Doc()); }
  void Click(BStrView id) { dom::user::Click(El(id)); }
  void Check(BStrView id, bool checked) {
    if (El(id)->Checked() != checked) Click(id);
  }
  bool Command(BStrView id) { return fe.ChooseCommand(id); }
  BStr Value(BStrView id) { return El(id)->Value(); }
  BStr Text(BStrView id) { return El(id)->InnerText(); }
  bool Enabled(BStrView button) {
    auto b = fe.CommandButton(button);
    return b && b->enabled;
  }

  // ---- what the user saw, what the server got ----
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // The calls of one AppID (their inputs), in order.
  std::vector<BStr> CallsOf(BStrView appId) const {
    std::vector<BStr> inputs;
    const BStr prefix = BStr(appId) + u"|";
    for (const auto& c : server.calls)
      if (c.rfind(prefix, 0) == 0) inputs.push_back(c.substr(prefix.size()));
    return inputs;
  }
  static BStr Fields(const std::vector<BStr>& fields) { return JoinText(fields, kFS); }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
};

}  // namespace pelmar::cncontrol::test
