/*
 * Sets up the amendment screen for tests on the headless front end. The scripted server answers
 * the lookup lists, the agent's region, the cover scope, the class's NCD levels and a system
 * parameter; the page classes are registered, and the session's user, agent code and agent type
 * are written to the registry. Tests call Open to show and settle the main page and keep its
 * component, drive it with Command, and check server calls and tabs with Called and Visible.
 */
#pragma once
// The amendment screen on the family's page files in the headless front end: the page classes
// registered in-process, the frame's lists and parameters from the scripted server, the session
// of the administrator (admin01, agent A0001, type "H").
#include <gtest/gtest.h>

#include "pages/amendment/pages/main_page.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"

namespace pelmar::amendment::test {

class AmendmentScreenTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    const std::pair<const char16_t*, const char16_t*> serverLists[] = {
        {u"Cavrel.Find.Browse", u"3"},         {u"DazoRodazaded.Find.Browse", u"3"}, {u"Cavrel.Find.Browse", u"1"},
        {u"Cavrel.Find.Browse", u"0"},         {u"DazoRodazaded.Find.Browse", u"0"}, {u"Cavrel.Find.Browse", u"7"},
        {u"DazoRodazaded.Find.Browse", u"7"},  {u"UlvoGlobal.Client.Find", u"1"},    {u"UlvoGlobal.Client.Find", u"2"},
        {u"UlvoGlobal.Client.Find", u"3"},     {u"DazoRodazaded.Find.Browse", u"13"},
        {u"DazoRodazaded.Find.Browse", u"14"}};
    // Each listed operation and input answers two records built from the input, so input "3" lists
    // codes 3A and 3B.
    for (const auto& [appId, input] : serverLists)
      server.Answer(appId, input, Records({{BStr(input) + u"A", u"first"}, {BStr(input) + u"B", u"second"}}));
    server.Answer(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", u"A0001", u"W");
    // What leaving the Cover tab reads: the scope of the default cover, the NCD levels of the class.
    server.Answer(u"Cavrel.Find.GetScopeOfCover", u"ND", u"", 0);
    server.Answer(u"Cavrel.Find.FindNCD", u"PC1", Records({{u"0", u"0"}, {u"1", u"25"}}));
    SetNewPremiumDate(u"01-Jan-2030");
    // These classes are unregistered in TearDown, so every test starts from the same registry of
    // page classes.
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"amendment");
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    // Written in SetUp, before Open shows any page.
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"admin01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"A0001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentType", u"H");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    AmendmentTest::TearDown();
  }
  // Answers the parameter read with its code, label and the given date joined by the record
  // separator, so a test can change the date after SetUp.
  void SetNewPremiumDate(const BStr& date) {
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127",
                  BStr(u"1127\uFFFENew premium\uFFFE") + date);
  }
  AmendmentComponent& Open() {
    fe.Show(u"CNAAMain.htm");
    fe.Settle();
    auto page = fe.CurrentPageClass();
    EXPECT_TRUE(page) << "CNAAMain was not created";
    // dynamic_pointer_cast gives null when the page's context is not an AmendmentComponent.
    screen = std::dynamic_pointer_cast<AmendmentComponent>(page->Context());
    return *screen;
  }
  void Command(const BStr& id) {
    // Setting the message element's value and then settling lets the page act on the command
    // before the test checks anything.
    fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(id);
    fe.Settle();
  }
  bool Called(const BStr& appId, const BStr& input) const {
    // A call counts only when its recorded text is exactly appId, a bar, then input.
    for (const BStr& call : server.calls)
      if (call == appId + u"|" + input) return true;
    return false;
  }
  // False both for a hidden tab and for a tab the front end does not have.
  bool Visible(BStrView tab) const { return fe.Tab(tab) && fe.Tab(tab)->visible; }

  std::shared_ptr<AmendmentComponent> screen;
};

}  // namespace pelmar::amendment::test
