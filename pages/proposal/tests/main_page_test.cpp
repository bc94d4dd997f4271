// The proposal frame on its page files: what it shows for each category, the dispatch of tabs
// and commands, the contact reminders, the commands refused, and the hand-over to the cover-note
// screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

std::vector<BStr> TabIds(const frontend::FrontEnd& fe) {
  std::vector<BStr> ids;
  for (const auto& t : fe.Tabs()) ids.push_back(t.id);
  return ids;
}

TEST_F(ProposalScreenTest, TheFrameOfEachCategory) {
  struct Case {
    BStr cookie, riskAssessment, title;
    std::vector<BStr> tabs;
    BStr firstClass;
  };
  const std::vector<BStr> privateTabs = {u"Proposer", u"Vehicle", u"Premium", u"RMTPremium", u"NCD"};
  const Case cases[] = {
      {u"", u"", u"Motor Proposal - Private Car", privateTabs, u"PC1"},
      {u"Unknown", u"2", u"Motor Proposal - Private Car", privateTabs, u"PC1"},
      {u"Motorcycle", u"0", u"Motor Proposal - Motorcycle", privateTabs, u"MC1"},
      {u"CommercialVehicle", u"", u"Motor Proposal - Commercial Vehicle",
       {u"Proposer", u"Vehicle", u"Goods", u"Driver", u"NCD", u"Premium", u"RMTPremium"}, u"CV1"},
      {u"PrivateCar", u"1", u"Motor Proposal - Private Car",
       {u"Proposer", u"Vehicle", u"Premium", u"RMTPremium", u"NCD", u"Assess"}, u"PC1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.cookie + u"/" + c.riskAssessment));
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                    u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"RiskAssessment",
                                                    c.riskAssessment);
    ProposalComponent& cx = OpenScreen(c.cookie);
    EXPECT_EQ(fe.Title(), c.title);
    EXPECT_EQ(TabIds(fe), c.tabs);
    EXPECT_EQ(fe.FocusedTab(), u"Proposer");
    EXPECT_FALSE(fe.Cookies().Get(u"Proposal").has_value());
    ASSERT_TRUE(fe.CommandButton(u"cmdMPCalcPremium"));
    EXPECT_FALSE(fe.CommandButton(u"cmdMPCalcPremium")->enabled);
    EXPECT_EQ(fe.CommandButtons().size(), 6u);
    EXPECT_EQ(cx.Record.ClassCode, c.firstClass);
    EXPECT_EQ(cx.State.CurrentTab, u"Proposer");
    EXPECT_EQ(cx.State.SessionAgentCode, u"A0001");
    EXPECT_EQ(cx.State.AgentTariffRegion, u"W");
    EXPECT_EQ(cx.Record.TariffRegion, u"W");
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
    EXPECT_TRUE(ui->Transcript().empty());
  }
}

TEST_F(ProposalScreenTest, ThePageLeftIsSavedBeforeTheChosenOneLoads) {
  OpenScreen();
  component->Record.HouseTel = u"03-1111";
  component->Record.Email = u"a@b.c";
  ASSERT_TRUE(fe.ChooseTab(u"Vehicle"));
  ASSERT_TRUE(fe.ChooseTab(u"NCD"));
  // The Proposer page shows the rated premium tab for a cover from the start date of parameter 1127
  // (01-Jan-2020 when the server has none).
  ASSERT_TRUE(fe.ChooseTab(u"RMTPremium"));
  EXPECT_EQ(steps, (std::vector<BStr>{u"save Proposer", u"restore Vehicle", u"save Vehicle", u"restore NCD",
                                      u"save NCD", u"restore RMTPremium"}));
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(component->State.CurrentTab, u"RMTPremium");
}

TEST_F(ProposalScreenTest, EachContactReminderOnce) {
  OpenScreen();
  // No telephone: the phone reminder, and the Vehicle page sends the user back to the Proposer tab.
  ASSERT_TRUE(fe.ChooseTab(u"Vehicle"));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Phone number not entered.\r\nPlease click here to update the Phone number."});
  EXPECT_EQ(steps, (std::vector<BStr>{u"save Proposer", u"restore Proposer"}));
  EXPECT_EQ(fe.FocusedTab(), u"Proposer");
  EXPECT_FALSE(component->State.ContactPromptShown);
  // Still no telephone and no e-mail: the e-mail reminder.
  ui->ClearTranscript();
  steps.clear();
  ASSERT_TRUE(fe.ChooseTab(u"NCD"));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Email not entered.\r\nPlease click here to update the Email."});
  EXPECT_EQ(fe.FocusedTab(), u"Proposer");
  // Then nothing more: the chosen tab loads.
  ui->ClearTranscript();
  steps.clear();
  ASSERT_TRUE(fe.ChooseTab(u"NCD"));
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(steps, (std::vector<BStr>{u"save Proposer", u"restore NCD"}));
  // A reset clears both reminders.
  ui->Answer(ui::IDOK);
  Command(u"cmdMPReset");
  ui->ClearTranscript();
  ASSERT_TRUE(fe.ChooseTab(u"Vehicle"));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Phone number not entered.\r\nPlease click here to update the Phone number."});
}

TEST_F(ProposalScreenTest, SaveAndPrintRefusedToThoseWhoMayNotGiveThem) {
  struct Case {
    BStr agentType, readOnly, barred;
    bool coverNoteGenerated;
    BStr command;
    bool refused;
  };
  const Case cases[] = {
      {u"A", u"0", u"0", false, u"cmdMPSave", false},   {u"A", u"0", u"0", false, u"cmdMPPrint", false},
      {u"A", u"0", u"0", false, u"cmdMPPrintCN", false}, {u"H", u"0", u"0", false, u"cmdMPSave", true},
      {u"M", u"0", u"0", false, u"cmdMPPrint", true},   {u"H", u"0", u"0", false, u"cmdMPPrintCN", true},
      {u"A", u"1", u"0", false, u"cmdMPSave", true},    {u"A", u"1", u"0", false, u"cmdMPPrintCN", true},
      {u"A", u"0", u"1", false, u"cmdMPPrintCN", true}, {u"A", u"0", u"1", false, u"cmdMPSave", false},
      {u"A", u"0", u"1", false, u"cmdMPPrint", false},  {u"A", u"0", u"0", true, u"cmdMPSave", true},
      {u"A", u"0", u"0", true, u"cmdMPPrintCN", true},  {u"A", u"0", u"0", true, u"cmdMPPrint", false},
      {u"A", u"x", u"0", false, u"cmdMPSave", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.agentType + u" " + c.readOnly + u" " + c.barred + u" " + c.command) +
                 (c.coverNoteGenerated ? " issued" : ""));
    WriteSession(c.agentType, c.readOnly, u"0");
    fe.Cookies().Set(u"AgentBarred", c.barred);
    ProposalComponent& cx = OpenScreen();
    ASSERT_TRUE(fe.CommandButton(u"cmdMPPrintCN"));
    // The Proposer page's entry mode: the buttons for agents who may edit, never to a barred agent.
    EXPECT_EQ(fe.CommandButton(u"cmdMPPrintCN")->enabled,
              c.barred != u"1" && c.agentType == u"A" && c.readOnly != u"1");
    cx.State.CoverNoteGenerated = c.coverNoteGenerated;
    cx.Record.ProposalNo = u"P0001";
    fe.Cookies().Remove(u"CNote");
    ui->ClearTranscript();
    steps.clear();
    // A proposal with a cover note asks before it prints; the question is cancelled here.
    if (c.command == u"cmdMPPrint" && c.coverNoteGenerated) ui->Answer(ui::IDCANCEL);
    Command(c.command);
    if (c.refused) {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text.rfind(u"You do not have the permission to ", 0), 0u);
      EXPECT_TRUE(steps.empty());
      EXPECT_FALSE(fe.Cookies().Get(u"CNote").has_value());
    } else if (c.command == u"cmdMPPrintCN") {
      EXPECT_TRUE(ui->Transcript().empty());
      EXPECT_EQ(fe.Cookies().Get(u"CNote").value_or(u""), u"3");
    } else if (c.command == u"cmdMPSave") {
      // The page shown is saved, then the save runs: its first check stops the empty entry on the
      // Proposer tab.
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.front(), u"save Proposer");
      ASSERT_FALSE(ui->Transcript().empty());
      EXPECT_EQ(ui->Transcript()[0].text, u"Data on [Proposer] is incomplete!");
    } else {
      // Print Proposal saves the page shown, then asks about the cover note's values, or, as the
      // save, stops the empty entry at its first check on the Proposer tab.
      ASSERT_FALSE(steps.empty());
      EXPECT_EQ(steps.front(), u"save Proposer");
      ASSERT_FALSE(ui->Transcript().empty());
      EXPECT_EQ(ui->Transcript()[0].text, c.coverNoteGenerated
                                              ? BStr(u"Cover Note has been generated for this Proposal.\r\nProposal "
                                                     u"will only be printed with the last saved values.")
                                              : BStr(u"Data on [Proposer] is incomplete!"));
      if (c.coverNoteGenerated) {
        EXPECT_EQ(ui->Transcript().size(), 1u);
      }
    }
    // The buttons say the same after a reset.
    if (c.command != u"cmdMPPrintCN" && !c.refused && !c.coverNoteGenerated) {
      ui->Answer(ui::IDOK);
      Command(u"cmdMPReset");
      bool viewer = c.agentType != u"A" || c.readOnly == u"1";
      for (const char16_t* id : {u"cmdMPSave", u"cmdMPPrint", u"cmdMPPrintCN"}) {
        ASSERT_TRUE(fe.CommandButton(id));
        bool expected = !viewer && !(c.barred == u"1" && BStr(id) == u"cmdMPPrintCN");
        EXPECT_EQ(fe.CommandButton(id)->enabled, expected) << ToUtf8(id);
      }
    }
  }
}

TEST_F(ProposalScreenTest, PrintCoverNoteHandsTheSavedProposalOver) {
  ProposalComponent& cx = OpenScreen();
  // Unsaved: no number, nothing handed over.
  Command(u"cmdMPPrintCN");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Valid proposal number is not found. Not allowed to continue.");
  EXPECT_EQ(ui->Transcript()[0].caption, u"Incomplete Data");
  EXPECT_EQ(ui->Transcript()[0].style & 0xF0u, static_cast<std::uint32_t>(ui::MB_ICONINFORMATION));
  EXPECT_EQ(fe.CurrentPage(), u"mpromain.htm");
  // Saved: the four cookies in their order, then the cover-note screen; the page is not saved.
  cx.Record.ProposalNo = u"P0002";
  fe.ClearTranscript();
  steps.clear();
  Command(u"cmdMPPrintCN");
  EXPECT_EQ(fe.Scripts(), (std::vector<std::u16string>{u"SetCookie('CNote', '3')",
                                                       u"SetCookie('CoverNoteNumber', 'P0002')",
                                                       u"SetCookie('Cover Note', 'IssueCN')",
                                                       u"SetCookie('FromProposal', '1')",
                                                       u"NavigatePage('COVMain.htm')"}));
  EXPECT_TRUE(steps.empty());
}

TEST_F(ProposalScreenTest, TheTransactionPasswordComesBeforeTheCommand) {
  WriteSession(u"A", u"0", u"1");
  ProposalComponent& cx = OpenScreen();
  cx.Record.ProposalNo = u"P0002";
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"2"));  // neither right nor a log-off: the command is dropped
  Command(u"cmdMPPrintCN");
  EXPECT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_FALSE(fe.Cookies().Get(u"CNote").has_value());
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"0"));
  Command(u"cmdMPSave");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), u"save Proposer");
  Command(u"Vehicle");  // a tab needs no password
  EXPECT_EQ(fe.Dialogs().size(), 2u);
}

TEST_F(ProposalScreenTest, ResetOnlyWhenConfirmed) {
  ProposalComponent& cx = OpenScreen();
  cx.Record.InsuredName = u"TAN AH KOW";
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdMPReset");
  EXPECT_EQ(cx.Record.InsuredName, u"TAN AH KOW");
  EXPECT_TRUE(steps.empty());
  ui->Answer(ui::IDOK);
  Command(u"cmdMPReset");
  EXPECT_EQ(cx.Record.InsuredName, u"");
  // The page shown is filled from the new record, then the Proposer tab is focused again.
  EXPECT_EQ(steps, (std::vector<BStr>{u"restore Proposer", u"save Proposer", u"restore Proposer"}));
  EXPECT_EQ(cx.Record.DriverNames, TextList{u"INSURED"});
}

}  // namespace
}  // namespace pelmar::proposal::test

namespace pelmar::proposal::test {
namespace {

TEST_F(ProposalScreenTest, AnEnquiryReadsTheChosenProposalOnTheProposerTab) {
  struct Case {
    BStr agentType, tab, answer;
    BStr agentBox, numberBox, cookie;
  };
  const Case cases[] = {
      {u"A", u"Proposer", u"P0005", u"A0001", u"P0005", u""},
      {u"H", u"Proposer", u"A0009?P0007", u"A0009", u"P0007", u""},
      // From another tab the Proposer page loads, takes the cookie and reads the proposal itself.
      {u"A", u"Vehicle", u"P0005", u"", u"", u""},
      {u"A", u"Proposer", u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.agentType + u" " + c.tab + u" " + c.answer));
    WriteSession(c.agentType, u"0", u"0");
    ProposalComponent& cx = OpenScreen();
    cx.Record.HouseTel = u"0311";
    cx.Record.Email = u"a@b.c";
    if (c.tab != u"Proposer") {
      ASSERT_TRUE(fe.ChooseTab(c.tab));
    }
    fe.Cookies().Remove(u"EnquiryProposalNo");
    fe.ClearTranscript();
    // What the Proposer page holds when its Go link is clicked.
    BStr agentBox, numberBox;
    dom::DocumentPtr page = fe.TabDocument();
    page->Bind(u"lnkGo_onclick", [&agentBox, &numberBox, page] {
      agentBox = page->GetElementById(u"txtAgentCode")->Value();
      numberBox = page->GetElementById(u"txtProposalNo")->Value();
    });
    fe.AnswerDialog(u"dlgEnq.htm", c.answer.empty() ? Variant() : Variant(c.answer));
    ASSERT_TRUE(fe.ChooseCommand(u"cmdMPEnquiry"));
    ASSERT_EQ(fe.Dialogs().size(), 1u);
    EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"Proposal Enquiry\uFFFDA0001\uFFFDagent01\uFFFD0");
    EXPECT_FALSE(cx.State.DialogOpen);
    EXPECT_EQ(cx.State.EnquiryResult, c.answer);
    EXPECT_EQ(fe.Cookies().Get(u"EnquiryProposalNo").value_or(u""), c.cookie);
    EXPECT_EQ(agentBox, c.agentBox);
    EXPECT_EQ(numberBox, c.numberBox);
    bool focused = std::find(fe.Scripts().begin(), fe.Scripts().end(), u"TabFocus('Proposer')") != fe.Scripts().end();
    EXPECT_EQ(focused, !c.answer.empty());
    if (c.tab != u"Proposer") {
      EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtProposalNo")->Value(), c.answer);
    }
  }
}

// With the local tables the first lists come from them; the security devices are not loaded, but
// the two telephone-prefix lists, which have no local table, still come from the server, so a
// telephone of a listed prefix is kept.
TEST_F(ProposalScreenTest, LocalTablesReplaceTheFirstListsOfTheServer) {
  SetUseLocalTable(u"1");
  localSystemParameters = Records({{u"1009", u"77"}, {u"1011", u"CO"}});
  server.Answer(u"DazoRodazaded.Find.Browse", u"10", Records({{u"031", u"KUALA LUMPUR"}}));
  server.Answer(u"DazoRodazaded.Find.Browse", u"11", Records({{u"012", u"MAXIS"}}));
  ProposalComponent& cx = OpenScreen();
  auto called = [this](const BStr& call) {
    return std::find(server.calls.begin(), server.calls.end(), call) != server.calls.end();
  };
  for (const char16_t* local : {u"DazoRodazaded.Find.Browse|1", u"DazoRodazaded.Find.Browse|7",
                                u"UlvoGlobal.Client.Find|2", u"Cavrel.Find.Browse|3", u"Cavrel.Find.FindMotorClass|0"})
    EXPECT_FALSE(called(local)) << ToUtf8(local);
  for (const char16_t* remote : {u"UlvoGlobal.Client.Find|1", u"DazoRodazaded.Find.Browse|13",
                                 u"DazoRodazaded.Find.Browse|14", u"Cavrel.Premium.GetMotorTariffRegionByAgentCode|A0001",
                                 u"DazoRodazaded.Find.Browse|10", u"DazoRodazaded.Find.Browse|11"})
    EXPECT_TRUE(called(remote)) << ToUtf8(remote);
  EXPECT_GT(localBrowses, 0);
  ASSERT_FALSE(cx.State.Lists.OccupationSearch.empty());
  EXPECT_EQ(cx.State.Lists.OccupationSearch[0], u"77\uFFFE[NONE]");
  EXPECT_EQ(cx.State.Lists.MortgageeSearch, std::vector<BStr>{u"\uFFFE[NONE]"});
  EXPECT_TRUE(cx.State.Lists.SecurityDevices.empty());
  EXPECT_EQ(cx.State.Lists.FixedLinePrefixes, std::vector<BStr>{u"031\uFFFEKUALA LUMPUR"});
  EXPECT_EQ(cx.State.Lists.MobilePrefixes, std::vector<BStr>{u"012\uFFFEMAXIS"});

  // The Proposer page keeps telephones of those prefixes and refuses a mobile of a fixed-line one.
  ASSERT_EQ(fe.CurrentTabPage(), u"mpropps.htm");
  ui->ClearTranscript();
  const std::pair<const char16_t*, const char16_t*> kept[] = {{u"txtHouseTel", u"0312345678"},
                                                              {u"txtMobileTel", u"0123456789"}};
  for (const auto& [box, number] : kept) {
    dom::ElementPtr element = fe.TabDocument()->GetElementById(box);
    ASSERT_TRUE(element) << ToUtf8(box);
    element->SetValue(number);
    element->Blur();
    fe.Settle();
    EXPECT_EQ(element->Value(), number) << ToUtf8(box);
  }
  EXPECT_TRUE(BoxTexts().empty());
  dom::ElementPtr mobile = fe.TabDocument()->GetElementById(u"txtMobileTel");
  mobile->SetValue(u"0312345678");
  mobile->Blur();
  fe.Settle();
  EXPECT_EQ(mobile->Value(), u"");
}

}  // namespace
}  // namespace pelmar::proposal::test
