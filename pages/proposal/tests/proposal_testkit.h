#pragma once
// The proposal family's test kit: a proposal component over the scripted server with the system
// parameters, the server's date and the class-use lists of the family's tests.
#include <gtest/gtest.h>

#include <map>

#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::test {

class ProposalTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    SetParameters({});
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC1", Records({{u"PU", u"Private use"}, {u"PX", u"Other"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBMC1", Records({{u"MU", u"Motorcycle use"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBCV1", Records({{u"CU1", u"Own goods"}, {u"CU2", u"Hire"}}));
    StartEntry(kPrivateCar);
  }
  // What a print keeps while the deliverable is loaded (the report forms and their data
  // environments) belongs to this test's machine.
  void TearDown() override {
    ResetThreadStates();
    PageServicesTest::TearDown();
  }

  // The system parameters of the family's tests; `changes` replaces or adds some. The component's
  // cached list is dropped, so the next read sees them.
  void SetParameters(const std::map<std::int32_t, BStr>& changes) {
    std::map<std::int32_t, BStr> values = {
        {1001, u"TP;TF"}, {1006, u"CO"},      {1007, u"AR"},     {1008, u"AN"},    {1009, u"99"},
        {1011, u"ND"},    {1021, u"AD"},      {1025, u"6"},      {1026, u"10"},    {1030, u"INSURED"},
        {1031, u"NEW"},   {1034, u"1"},       {1040, u"TR1"},    {1061, u"ND;NX"}, {1062, u"ANY AUTHORISED DRIVER"},
        {1065, u"PU"},    {1066, u"CU"},      {1097, u"16"},     {1098, u"17"}};
    for (const auto& [code, value] : changes) values[code] = value;
    std::vector<std::vector<BStr>> rows;
    for (const auto& [code, value] : values) rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    cx.Toolkit_.SystemParameterList.clear();
  }

  // The frame's start for a category: its parameters, its class list, the class-use cache and a
  // reset record.
  void StartEntry(std::int32_t category) {
    cx.State.ProposalCategory = category;
    cx.State.SessionAgentCode = u"A0001";
    cx.State.SessionUserId = u"agent01";
    cx.State.SessionAgentType = u"A";
    cx.State.AgentTariffRegion = u"W";
    static const char16_t* kClasses[] = {u"PC1", u"MC1", u"CV1"};
    cx.State.Lists.Classes = {BStr(kClasses[category]) + u"\uFFFEClass\uFFFE01\uFFFE02", u"XX9\uFFFEOther"};
    toolkit::modStdUI::PrepareClassUseState(cx.Toolkit_);
    modProposal::LoadSystemParameters(cx);
    modProposal::ResetProposal(cx);
  }

  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  ProposalComponent cx;
  ProposalRecord& r = cx.Record;
};

}  // namespace pelmar::proposal::test

#include "frontend/frontend.h"
#include "pages/proposal/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/session_values.h"

namespace pelmar::proposal::test {

// The proposal screen in the headless front end: the family's page files, the page classes
// registered in-process, the session of agent01 (A0001, type "A") and the lists of the frame.
// Each tab page's steps record what they did (`steps`), so a test sees the record saved and
// restored as the frame dispatches.
class ProposalScreenTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    ui->SetActiveWindow(1);
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1009", u"99"}, {u"1011", u"ND"}, {u"1026", u"10"}, {u"1030", u"INSURED"},
                           {u"1061", u"ND;NX"}, {u"1062", u"ANY AUTHORISED DRIVER"}, {u"1065", u"PU"}}));
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0", Records({{u"PC1", u"PRIVATE CAR", u"11", u"01"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC1", u"MOTORCYCLE", u"21", u"01"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV1", u"GOODS VEHICLE", u"31", u"05"}}));
    server.Answer(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", u"A0001", u"W");
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"proposal");
    WriteSession(u"A", u"0", u"0");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }

  void WriteSession(const BStr& agentType, const BStr& readOnly, const BStr& transactionPassword) {
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", u"agent01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", u"A0001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentType", agentType);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"ReadOnly", readOnly);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"TransactionPassword", transactionPassword);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"CNPaymentInfo", u"0");
  }

  // Opens "mpromain.htm" (with the cookie "Proposal" when given) and gives its component steps
  // that record the pages saved and restored.
  ProposalComponent& OpenScreen(const BStr& category = BStr()) {
    if (!category.empty()) fe.Cookies().Set(u"Proposal", category);
    fe.Show(u"mpromain.htm");
    fe.Settle();
    auto page = fe.CurrentPageClass();
    EXPECT_TRUE(page) << "Main was not created";
    component = std::dynamic_pointer_cast<ProposalComponent>(page->Context());
    for (const PageClassName& name : kPageClasses) {
      if (!name.tabId) continue;
      BStr tab = name.tabId;
      component->Steps[tab].save = [this, tab](ProposalComponent&, const dom::DocumentPtr&) {
        steps.push_back(u"save " + tab);
      };
      component->Steps[tab].restore = [this, tab](ProposalComponent&, const dom::DocumentPtr&, dom::Window&) {
        steps.push_back(u"restore " + tab);
      };
    }
    return *component;
  }

  // The command written into "UIF_ID_Msg" as the front end writes it, whatever its button shows.
  void Command(const BStr& id) {
    fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(id);
    fe.Settle();
  }

  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  std::shared_ptr<ProposalComponent> component;
  std::vector<BStr> steps;
};

}  // namespace pelmar::proposal::test
