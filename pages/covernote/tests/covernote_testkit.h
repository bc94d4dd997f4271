#pragma once
// The cover-note family's test kit: a workstation (the toolkit's PageServicesTest: scripted
// server, registry component, headless message boxes), the real Formatting, Validation and
// Message classes, the headless front end with the family's page files, and one page component.
// A page test loads a page, types and chooses as a user would, runs a procedure or command and
// reads the entry state, the page and the message-box transcript:
//
//   LoadTab(u"COVCover");
//   Enter(u"txtName", u"tan ah kow");
//   ASSERT_TRUE(modCoverNote::SavePageState(cx(), u"COVCover", Tab()));
//   EXPECT_EQ(Record().Name, u"TAN AH KOW");
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "client/message/message.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/component.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/pages/page_classes.h"
#include "frontend/frontend.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::covernote::test {

// The system parameters of the workstation's server: code, value.
inline const std::vector<std::vector<BStr>> kSystemParameters = {
    {u"1001", u"03"},       {u"1007", u"AR"},        {u"1008", u"ND"},          {u"1011", u"01"},
    {u"1021", u"AD"},       {u"1025", u"6"},         {u"1026", u"10"},          {u"1030", u"INSURED"},
    {u"1040", u"TR01;TR02"}, {u"1061", u"01;02"},     {u"1062", u"COMPANY DRIVER"}, {u"1065", u"01"},
    {u"1066", u"02"},       {u"1152", u"WS;PA"},     {u"1154", u"1"},           {u"1155", u"PC01;PC02"},
    {u"1158", u"N;R;"}};

// The Formatting class with the cover-note number check of the series "A" (the series is the
// server's answer, which the scripted server does not give to late-bound callers).
class SeriesAFormatting : public uiutility::Formatting {
 public:
  HRESULT CheckIsCoverNoteNumber(const BStr& value, BStr& message, BStr& title, std::int32_t& status) override {
    bool ok = value.size() == 8 && value.rfind(u"A-", 0) == 0;
    status = ok ? 0 : 2;
    if (!ok) {
      message = u"Format of Cover Note No. is incorrect.";
      title = u"Invalid Format";
    }
    return S_OK;
  }
};

class CoverNoteTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    ui->SetActiveWindow(1);  // the screen's window owns the boxes
    AnswerSystemParameters(kSystemParameters);
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"PC01", u"PRIVATE CAR", u"11", u"01"}, {u"PC02", u"PRIVATE CAR (HIRE)", u"12", u"02"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"1", Records({{u"MC01", u"MOTORCYCLE", u"21", u"01"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2", Records({{u"CV01", u"GOODS VEHICLE", u"31", u"05"}}));
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"covernote");
    // The logged-in agent, and the next number the server gives.
    WriteSession(u"agent01", u"AG001", u"A", u"0", u"0");
    server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"A-000001", 1);
    fe.Cookies().Set(u"Cover Note", u"IssueCN");
    component_ = ShowScreen(fe);
    StartComponent(*component_);
    // A test starts from the screen as opened.
    ui->ClearTranscript();
    fe.ClearTranscript();
    server.calls.clear();
  }
  // The session values login leaves for the pages.
  void WriteSession(const BStr& userId, const BStr& agentCode, const BStr& agentType, const BStr& readOnly,
                    const BStr& transactionPassword) {
    auto registry = toolkit::CreateRegistryComponent();
    const BStr key(toolkit::modStdUI::kUserIdKey);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentUserID", userId);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentCode", agentCode);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"_CurrentAgentType", agentType);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"ReadOnly", readOnly);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"TransactionPassword", transactionPassword);
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"CNPaymentInfo", u"0");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }

  void AnswerSystemParameters(const std::vector<std::vector<BStr>>& parameters) {
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(parameters));
  }

  // What the main page keeps in the entry state at its load before the first reset: the session,
  // the system parameters and the private-car classes.
  void StartComponent(CoverNoteComponent& component) {
    CoverNoteEntryState& s = component.Entry();
    s.EntryMode = u"IssueCN";
    s.PageTitle = u"Issue Cover Note";
    s.UserId = u"agent01";
    s.UserAgentCode = u"AG001";
    s.UserAgentType = u"A";
    s.ReadOnlyUser = u"0";
    auto& t = component.Toolkit();
    auto param = [&t](std::int32_t code) { return toolkit::modStdUI::GetSysParameterValue(t, code); };
    s.DefaultMotorCoverCode = param(1011);
    s.DefaultServiceTaxPercentage = param(1025);
    s.DefaultStampDuty = param(1026);
    s.DefaultNamedDriver = param(1030);
    s.CompanyDriverName = param(1062);
    s.DefaultClassUse = param(1065);
    s.DefaultRegion = u"W";
    std::int16_t group = 0;
    s.PrivateClassList = toolkit::modStdUI::GetMotorClassList(t, group).value_or(TextList());
    s.PrivateClassListLoaded = true;
    s.CoverPageBuilding = true;
    modCoverNote::InitMonthNames(component);
  }

  // Shows the frame page in a front end with the tabs of the screen, as the main page's load
  // offers them; gives the component its page class made.
  static std::shared_ptr<CoverNoteComponent> ShowScreen(frontend::FrontEnd& frontEnd) {
    frontEnd.Show(u"COVMain.htm");
    auto window = frontEnd.MainWindow();
    for (auto tab : {u"InsertTabButton('COVCover','Cover','COVCover.htm')", u"InsertTabButton('COVVeh','Vehicle','COVVeh.htm')",
                     u"InsertTabButton('COVNCD','NCD','COVClm.htm')", u"InsertTabButton('COVPrem','Premium','COVPrem.htm')",
                     u"InsertTabButton('COVNPrem','Premium','COVNPrem.htm')",
                     u"InsertTabButton('COVOPrem','Premium','COVOPrem.htm')"})
      window->ExecScript(tab);
    auto page = frontEnd.CurrentPageClass();
    EXPECT_TRUE(page) << "COVMain was not created";
    if (!page) return nullptr;
    auto context = page->Context();
    return std::dynamic_pointer_cast<CoverNoteComponent>(context);
  }
  // Shows a tab (its page class restores it) as the main page's TabFocus does; again on the tab
  // shown reloads it. The page shown before is left unsaved (the frame page sees no tab shown),
  // so the tab comes from the entry state as the test left it.
  dom::DocumentPtr LoadTab(std::u16string_view tabId) {
    State().CurrentPage.clear();
    fe.MainWindow()->ExecScript(u"TabFocus('" + std::u16string(tabId) + u"')");
    fe.Settle();
    return Tab();
  }
  dom::DocumentPtr Tab() { return fe.TabDocument(); }

  // ---- the user ----
  dom::ElementPtr El(BStrView id) {
    auto e = Tab()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  void Enter(BStrView id, BStrView text) { dom::user::Enter(El(id), text); }
  void Choose(BStrView id, BStrView value) { EXPECT_TRUE(dom::user::Choose(El(id), value)) << ToUtf8(id); }
  void Click(BStrView id) { dom::user::Click(El(id)); }
  BStr Value(BStrView id) { return El(id)->Value(); }

  // ---- what the user saw ----
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }

  CoverNoteComponent& cx() { return *component_; }
  CoverNoteEntryState& State() { return component_->Entry(); }
  CoverNoteRecord& Record() { return component_->Entry().Record; }

  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  std::shared_ptr<CoverNoteComponent> component_;
};

}  // namespace pelmar::covernote::test
