// The frame page of the cover-note screen: its load by hand-over cookies, the start-up lists, the
// command dispatch with its guards and queue, the tab switch, reset, cancel and the renewal check.
#include "pages/covernote/tests/screen_fixture.h"

namespace pelmar::covernote::test {
namespace {

constexpr char16_t kMenuScript[] = u"ToggleMenuGroup('UIF_ID_MenuGroup_smCNote')";
const BStr I = u"\uFFFB";

using MainPageTest = CoverNoteScreenTest;

// Each case opens the screen afresh with its hand-over cookies and checks what the load made of
// them: the mode and title, the buttons shown in order, the action button, the one command left
// for the Cover tab, the menu script and any document read. With no cookies at all the mode and
// title stay empty, yet the three default buttons still show.
TEST_F(MainPageTest, TheHandOverCookiesDecideModeTitleButtonsAndTheCoverTabsCommand) {
  // One row per hand-over: the cookies written before the load and everything the load is expected
  // to leave behind.
  struct Case {
    std::vector<std::pair<BStr, BStr>> cookies;
    const char16_t* mode;
    const char16_t* title;
    std::vector<BStr> buttons;  // shown, in order
    const char16_t* actionButton;
    const char16_t* command;  // what the Cover tab finds at its load
    bool menu;
    const char16_t* read;  // what the Cover tab then read ("" nothing)
  };
  // A worked reading of the document rows: kind 0 with policy P2 hands over "R;P2" with empty
  // vehicle and flag fields and reads "document P2 as R", as kind 2 does. Kinds 1 and 3 read a
  // cover note by number instead.
  const Case cases[] = {
      {{}, u"", u"", {u"cmdReset", u"cmdEnquiry", u"cmdCalculate"}, u"cmdPrint", u"", false, u""},
      {{{u"Cover Note", u"ReadCN"}}, u"ReadCN", u"Read Cover Note", {u"cmdReset", u"cmdEnquiry"}, u"cmdPrint", u"", false,
       u""},
      {{{u"Cover Note", u"IssueCN"}}, u"IssueCN", u"Issue Cover Note", {u"cmdReset", u"cmdPrint", u"cmdCalculate"},
       u"cmdPrint", u"", false, u""},
      {{{u"Cover Note", u"ReissueCN"}}, u"ReissueCN", u"Reissue Cover Note",
       {u"cmdReset", u"cmdReprint", u"cmdEnquiry", u"cmdCalculate"}, u"cmdReprint", u"", false, u""},
      // The proposal screen opens the issue mode unless it names another.
      {{{u"FromProposal", u"1"}}, u"IssueCN", u"Issue Cover Note", {u"cmdReset", u"cmdPrint", u"cmdCalculate"},
       u"cmdPrint", u"", true, u""},
      {{{u"Cover Note", u"ReissueCN"}, {u"FromProposal", u"1"}}, u"ReissueCN", u"Reissue Cover Note",
       {u"cmdReset", u"cmdReprint", u"cmdEnquiry", u"cmdCalculate"}, u"cmdReprint", u"", true, u""},
      // Documents: kind 3 a policy as new business, kind 2 a renewal read by force, kind 1 as it is.
      {{{u"Cover Note", u"ReadCN"}, {u"CNote", u"3"}, {u"PolicyNumber", u"P1"}, {u"VehicleNumber", u"ABC1"}},
       u"ReadCN", u"Read Cover Note", {u"cmdReset", u"cmdEnquiry"}, u"cmdPrint",
       u"COVCover;ReadDocumentFromEnquiryScreen;N;P1;ABC1;True", false, u"read cover note P1"},
      {{{u"Cover Note", u"IssueCN"}, {u"FromProposal", u"1"}, {u"CNote", u"2"}, {u"CoverNoteNumber", u"A-000100"},
        {u"PolicyNumber", u"P9"}, {u"VehicleNumber", u"WXY1"}},
       u"IssueCN", u"Issue Cover Note", {u"cmdReset", u"cmdPrint", u"cmdCalculate"}, u"cmdPrint",
       u"COVCover;ReadDocumentFromProposalScreen;R;A-000100;WXY1;True", true, u"read document A-000100 as R"},
      {{{u"Cover Note", u"IssueCN"}, {u"CNote", u"1"}, {u"CoverNoteNumber", u"A-000100"}}, u"IssueCN",
       u"Issue Cover Note", {u"cmdReset", u"cmdPrint", u"cmdCalculate"}, u"cmdPrint",
       u"COVCover;ReadDocumentFromEnquiryScreen;;A-000100;;", false, u"read cover note A-000100"},
      {{{u"Cover Note", u"IssueCN"}, {u"CNote", u"0"}, {u"PolicyNumber", u"P2"}}, u"IssueCN", u"Issue Cover Note",
       {u"cmdReset", u"cmdPrint", u"cmdCalculate"}, u"cmdPrint", u"COVCover;ReadDocumentFromEnquiryScreen;R;P2;;", false,
       u"read document P2 as R"},
      // A kind without a number hands nothing over.
      {{{u"Cover Note", u"IssueCN"}, {u"CNote", u"3"}, {u"VehicleNumber", u"ABC1"}}, u"IssueCN", u"Issue Cover Note",
       {u"cmdReset", u"cmdPrint", u"cmdCalculate"}, u"cmdPrint", u"", false, u""},
  };
  // Clear then Open per case, so the log, boxes and scripts hold only this load's traces.
  for (const Case& c : cases) {
    // The trace names the command and mode; the first row traces as a single space because both
    // are empty.
    SCOPED_TRACE(ToUtf8(c.command) + " " + ToUtf8(c.mode));
    Clear();
    Open(c.cookies);
    EXPECT_EQ(State().EntryMode, c.mode);
    EXPECT_EQ(fe.Title(), c.title);
    EXPECT_EQ(ShownButtons(), c.buttons);
    // ASSERT ends the case here if the hidden save button is absent, since the later checks would
    // mean nothing without the page's own buttons.
    ASSERT_TRUE(fe.CommandButton(u"cmdSave"));  // inserted, hidden
    EXPECT_EQ(State().ActionButton, c.actionButton);
    // Exactly one command reaches the Cover tab on every load, an empty one when nothing was
    // handed over.
    ASSERT_EQ(log.coverTabCommands.size(), 1u);
    EXPECT_EQ(log.coverTabCommands[0], c.command);
    // The entry's slot is emptied once the tab took the command, so a later load of the tab finds
    // nothing to run again.
    EXPECT_EQ(State().CoverTabCommand, u"");  // run once
    // The menu toggle is looked for among every script run; only rows with a FromProposal cookie
    // expect it.
    bool menuRun = std::find(fe.Scripts().begin(), fe.Scripts().end(), kMenuScript) != fe.Scripts().end();
    EXPECT_EQ(menuRun, c.menu);
    std::vector<BStr> reads;
    // rfind with position 0 matches only calls that begin with "read ".
    for (const BStr& call : log.calls)
      if (call.rfind(u"read ", 0) == 0) reads.push_back(call);
    // An empty expected read means the log holds no read call at all.
    EXPECT_EQ(reads, BStr(c.read).empty() ? std::vector<BStr>{} : std::vector<BStr>{c.read});
    // Cookies the row never wrote are checked too: none is left behind after the load.
    for (auto cookie : {u"Cover Note", u"FromProposal", u"CNote", u"CoverNoteNumber", u"PolicyNumber", u"VehicleNumber"})
      EXPECT_FALSE(fe.Cookies().Get(cookie)) << ToUtf8(cookie);  // every cookie read once
    // After any hand-over the Cover tab has focus, the status is back to Done and the COVOPrem tab
    // stays hidden.
    EXPECT_EQ(fe.FocusedTab(), u"COVCover");
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
    EXPECT_FALSE(fe.Tab(u"COVOPrem")->visible);
  }
}

// The session's agent is of type B with code AG002, and the region and first number are answered
// for that code, so the state shows the values taken from these answers and the fixture's tables.
TEST_F(MainPageTest, TheStartUpListsAndSettingsFillTheEntryBeforeTheFirstTab) {
  AnswerSystemParameters({{u"1011", u"01"}, {u"1025", u"6"}, {u"1026", u"10"}, {u"1030", u"INSURED"},
                          {u"1031", u"NEW"}, {u"1062", u"COMPANY DRIVER"}, {u"1065", u"01"}, {u"1066", u"02"},
                          {u"1097", u""}, {u"1145", u"SGP"}});
  WriteSession(u"agent02", u"AG002", u"B", u"0", u"1");
  server.Answer(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", u"AG002", u"E");
  // Status 1 with a number answers the request keyed by AG002, the separator and 0.
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG002\uFFFB0", u"B-000001", 1);
  OpenIn(u"IssueCN");
  const CoverNoteEntryState& s = State();
  EXPECT_EQ(s.UserId, u"agent02");
  EXPECT_EQ(s.UserAgentCode, u"AG002");
  EXPECT_EQ(s.UserAgentCodeForTypeA, u"");  // only an agent of type "A" issues as itself
  EXPECT_EQ(s.TransactionPasswordRequired, u"1");
  EXPECT_EQ(s.MinimumAge, u"17");
  EXPECT_EQ(s.MotorcycleMinimumAge, u"16");
  EXPECT_EQ(s.DefaultNationality, u"SGP");
  EXPECT_EQ(s.SumInsuredLimit, u"10000");
  EXPECT_EQ(s.PlaceholderVehicleNumber, u"NEW");
  EXPECT_EQ(s.NewPremiumDate, u"01-Jan-2020");
  EXPECT_EQ(s.DefaultClassUse, u"01");
  EXPECT_EQ(s.DefaultRegion, u"E");
  EXPECT_EQ(s.MotorCoverList.size(), 3u);
  // Unlike the other lists, which are split into items, the body list is held whole with its inner
  // separators.
  EXPECT_EQ(s.VehicleBodyList, u"SAL\uFFFESALOON\uFFFFMPV\uFFFEMULTI PURPOSE");  // kept as one text
  EXPECT_EQ(s.OccupationList[1], u"02\uFFFETEACHER\uFFFE1\uFFFE1");
  EXPECT_EQ(s.CountryList.size(), 2u);
  EXPECT_EQ(s.RiskLocList.size(), 2u);
  // Three items in a set order, each a code and its text.
  EXPECT_EQ(s.GenderList, (TextList{u"M\uFFFEMALE", u"F\uFFFEFEMALE", u"C\uFFFECOMPANY"}));
  // The Cover tab shows the lists copied from the entry.
  EXPECT_EQ(El(u"cboTown")->Options().size(), 3u);  // a blank first
  EXPECT_EQ(Value(u"cboState"), u"");
  EXPECT_EQ(El(u"cboState")->Options().size(), 3u);
}

// Two start-up sources are broken before the load: the registry value is emptied and the canned
// answer for the first client find is removed, so that call fails.
TEST_F(MainPageTest, StartUpFailuresLeaveTheListsAndTheScreenStillOpens) {
  WriteSession(u"agent01", u"AG001", u"A", u"0", u"0");
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUserIdKey),
                                                  u"CNPaymentInfo", u"");
  // Without its answer the server call fails, which is the case the nationality check below
  // covers.
  server.answers.erase(u"UlvoGlobal.Client.Find|1");
  OpenIn(u"IssueCN");
  // Three indicators read as "0", "0" and "": still three items, so the lists load.
  EXPECT_EQ(State().MotorCoverList.size(), 3u);
  EXPECT_TRUE(State().NationalityList.empty());  // a failed list stays empty
  // The screen still gets its title and no box is shown, so these start-up failures pass without a
  // message.
  EXPECT_EQ(fe.Title(), u"Issue Cover Note");
  EXPECT_TRUE(BoxTexts().empty());
}

// The local code tables: system parameters, the private-car classes and the scopes of cover.
class LocalTables : public AutomationObject, public uiutility::IFind {
 public:
  // Holds the system-parameter records to hand back; the other answers are fixed texts.
  explicit LocalTables(BStr parameters) : parameters_(std::move(parameters)) {}
  // Answers by source: the stored parameters, one comprehensive scope of cover, or an empty text
  // for any other source, always with success.
  HRESULT Browse(NullableBStr& results, uiutility::MotorUIFindSourceConstants source,
                 uiutility::MotorUIFindResultConstants& rc) override {
    results = source == uiutility::mufSourceSystemParameter ? parameters_
              : source == uiutility::mufSourceScopeOfCover   ? BStr(u"01\uFFFECOMPREHENSIVE")
                                                             : BStr();
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }
  // The class constant is ignored: every request gets the same single private-car record.
  HRESULT FindMotorClass(NullableBStr& results, uiutility::MotorUIFindClassConstants,
                         uiutility::MotorUIFindResultConstants& rc) override {
    results = BStr(u"PC01\uFFFEPRIVATE CAR\uFFFE11\uFFFE01");
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }
  // Both return E_NOTIMPL; the load in the test below runs to its checks without them.
  HRESULT GetClassGroup(BStr&, std::int32_t&) override { return E_NOTIMPL; }
  HRESULT BrowseUOM(NullableBStr&, BStr&, uiutility::MotorUIFindResultConstants&) override { return E_NOTIMPL; }

 private:
  // Returned unchanged by every system-parameter browse.
  BStr parameters_;
};

// SetUseLocalTable switches the code lists to the local Find object. Registering the class makes
// CLSID_Find create a LocalTables seeded with the fixture's system parameters, and Clear follows
// so only this load's calls are recorded.
TEST_F(MainPageTest, WithLocalTablesTheCodeListsAreReadLocallyAndTheClientListsStillFromTheServer) {
  SetUseLocalTable(u"1");
  ClassInfo find;
  find.clsid = uiutility::CLSID_Find;
  // The records are captured by value, so each created object gets its own copy.
  find.create = [parameters = Records(kSystemParameters)] { return std::make_shared<LocalTables>(parameters); };
  ClassRegistry::Instance().Register(find);
  Clear();
  OpenIn(u"IssueCN");
  // Looks for the exact "service|input" text among the recorded server calls.
  auto asked = [this](const BStr& call) {
    return std::find(server.calls.begin(), server.calls.end(), call) != server.calls.end();
  };
  // With local tables these code-list browses never reach the server.
  for (auto call : {u"Cavrel.Find.Browse|3", u"DazoRodazaded.Find.Browse|7", u"DazoRodazaded.Find.Browse|10",
                    u"DazoRodazaded.Find.Browse|11"})
    EXPECT_FALSE(asked(call)) << ToUtf8(call);
  // The client lists, browses 13 and 14 and the region lookup still go to the server.
  for (auto call : {u"UlvoGlobal.Client.Find|1", u"UlvoGlobal.Client.Find|4", u"DazoRodazaded.Find.Browse|13",
                    u"DazoRodazaded.Find.Browse|14", u"Cavrel.Premium.GetMotorTariffRegionByAgentCode|AG001"})
    EXPECT_TRUE(asked(call)) << ToUtf8(call);
  // Both lists stay empty on this path, while the nationality list from the client find has its
  // two items.
  EXPECT_TRUE(State().SecurityDeviceList.empty());
  EXPECT_TRUE(State().MobilePrefixList.empty());
  EXPECT_EQ(State().NationalityList.size(), 2u);
  // Only the one record from the local scope-of-cover browse.
  EXPECT_EQ(State().MotorCoverList, TextList{u"01\uFFFECOMPREHENSIVE"});
  // The region still comes from the server lookup for AG001 asked above.
  EXPECT_EQ(State().DefaultRegion, u"W");
}

// ---- the dispatch ----

TEST_F(MainPageTest, TheDispatchGuardsTheSavingCommandsAndRunsEachCommandsSeam) {
  // One row per command and guard setting: the read-only flag, agent type, password indicator, the
  // password dialog's answer and the tab shown decide what runs and what box appears.
  struct Case {
    const char16_t* command;
    const char16_t* readOnly;
    const char16_t* agentType;
    const char16_t* password;  // TransactionPasswordRequired
    const char16_t* answer;    // the password dialog's answer ("" none expected)
    const char16_t* shownTab;  // the tab shown when the command comes
    std::vector<BStr> calls;
    bool passwordAsked;
    const char16_t* box;  // the box shown ("" none)
  };
  const BStr refused = u"You do not have the permission to ";
  // Password indicator "0" skips the dialog; with "1" the dialog's answer decides, "0" letting the
  // command run. Cancel passes the password, then stops because no note was read. Calculate runs
  // "tariff" on COVPrem and "rated" on COVNPrem. Read-only and agent refusals come before any
  // password question, while an agent of type H reaches cancel's own check, and a read-only type M
  // user may still calculate.
  const Case cases[] = {
      {u"cmdSave", u"0", u"A", u"0", u"", u"COVCover", {u"save"}, false, u""},
      {u"cmdPrint", u"0", u"A", u"1", u"0", u"COVCover", {u"save"}, true, u""},
      {u"cmdReprint", u"0", u"A", u"1", u"2", u"COVCover", {}, true, u""},  // a wrong password
      {u"cmdSave", u"0", u"A", u"1", u"1", u"COVCover", {}, true, u""},     // logged off
      {u"cmdCancel", u"0", u"A", u"1", u"0", u"COVCover", {}, true, u"Please get a cover note first."},
      {u"cmdReset", u"0", u"A", u"1", u"", u"COVCover", {}, false,
       u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?"},
      {u"cmdCalculate", u"0", u"A", u"1", u"", u"COVPrem", {u"tariff"}, false, u""},
      {u"cmdCalculate", u"0", u"A", u"1", u"", u"COVNPrem", {u"rated"}, false, u""},
      {u"cmdEnquiry", u"0", u"A", u"1", u"", u"COVCover", {}, false, u""},
      {u"cmdUnknown", u"0", u"A", u"1", u"", u"COVCover", {}, false, u""},
      // The read-only user may not save, issue, reissue or cancel; agents "M" and "H" may not act.
      {u"cmdSave", u"1", u"A", u"1", u"", u"COVCover", {}, false, u"save this Cover Note!"},
      {u"cmdCancel", u"1", u"A", u"0", u"", u"COVCover", {}, false, u"cancel this Cover Note!"},
      {u"cmdPrint", u"0", u"M", u"0", u"", u"COVCover", {}, false, u"issue this Cover Note!"},
      {u"cmdReprint", u"0", u"H", u"0", u"", u"COVCover", {}, false, u"reissue this Cover Note!"},
      {u"cmdCancel", u"0", u"H", u"0", u"", u"COVCover", {}, false, u"Please get a cover note first."},
      {u"cmdCalculate", u"1", u"M", u"0", u"", u"COVPrem", {u"tariff"}, false, u""},
  };
  // Opened once; each row changes the entry's state directly instead of reopening.
  OpenIn(u"IssueCN");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.command) + " read-only " + ToUtf8(c.readOnly) + " type " + ToUtf8(c.agentType));
    Clear();
    State().ReadOnlyUser = c.readOnly;
    State().UserAgentType = c.agentType;
    State().TransactionPasswordRequired = c.password;
    State().CurrentPage = c.shownTab;
    // A dialog answer is queued only for rows that expect the password question.
    if (!BStr(c.answer).empty()) fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(c.answer)));
    // Reset asks first; Cancel keeps the entry, so only the warning box shows.
    if (BStr(c.command) == u"cmdReset") ui->Answer(ui::IDCANCEL);
    Command(c.command);
    EXPECT_EQ(log.calls, c.calls);
    // The password question counts as asked only when the first dialog opened is dlgSrch.htm.
    bool asked = !fe.Dialogs().empty() && fe.Dialogs()[0].url == u"dlgSrch.htm";
    EXPECT_EQ(asked, c.passwordAsked);
    if (BStr(c.box).empty()) {
      EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
    } else {
      // Exactly one box, holding the row's text; a permission refusal reads, for example, "You do
      // not have the permission to save this Cover Note!".
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_NE(BoxTexts()[0].find(c.box), BStr::npos) << ToUtf8(BoxTexts()[0]);
      if (BStr(c.box).find(u"this Cover Note!") != BStr::npos) { EXPECT_EQ(BoxTexts()[0].rfind(refused, 0), 0u); }
    }
    // Answer "1" from the password dialog logs the user off.
    if (BStr(c.answer) == u"1") { EXPECT_TRUE(fe.LoggedOff()); }
    // The status returns to Done after every command, refused or not.
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

// An empty indicator cannot be read as a number, so the save never runs and the error box begins
// "13: ".
TEST_F(MainPageTest, APasswordIndicatorThatIsNoNumberStopsTheGuardedCommandWithTheError) {
  OpenIn(u"IssueCN");
  Clear();
  State().TransactionPasswordRequired = u"";
  Command(u"cmdSave");
  EXPECT_TRUE(log.calls.empty());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: ", 0), 0u);
}

// The save hook acts as the issue workflow: it writes a commercial note, marks it saved and raises
// a reset through UIF_ID_Msg. The expected log shows the reset held back until the proposal form
// was printed with the name still in place.
TEST_F(MainPageTest, AResetRaisedInsideASaveRunsAfterItSoTheProposalFormSeesTheIssuedNumber) {
  OpenIn(u"IssueCN");
  Clear();
  // A name in the record shows, in the proposal form's entry, whether the reset had already run.
  Record().Name = u"TAN AH KOW";
  log.onSave = [this](COVMain& page) {
    // What the issue workflow does after a commercial cover note was written.
    Record().CoverNoteNumber = u"A-000009";
    State().GridClassGroup = u"COMMERCIAL";
    page.IsCoverNoteSaved = true;
    State().IsResetAfterIssue = true;
    fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(u"cmdReset");
    log.calls.push_back(u"reset raised, name " + Record().Name);
  };
  Command(u"cmdPrint");
  EXPECT_EQ(log.calls, (std::vector<BStr>{u"save", u"reset raised, name TAN AH KOW",
                                           u"proposal form A-000009 for TAN AH KOW"}));
  // The reset ran afterwards, without asking: a new entry with the next number.
  EXPECT_EQ(Record().Name, u"");
  EXPECT_EQ(Record().CoverNoteNumber, u"");
  // The reset asked for and got the next number A-000001.
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000001");
  EXPECT_FALSE(State().IsResetAfterIssue);
  EXPECT_TRUE(BoxTexts().empty());

  // A private car's issue prints no proposal form; nor does a save that wrote nothing.
  Clear();
  // A saved private-car note prints no proposal form.
  log.onSave = [this](COVMain& page) {
    Record().CoverNoteNumber = u"A-000010";
    State().GridClassGroup = u"PRIVATE";
    page.IsCoverNoteSaved = true;
  };
  Command(u"cmdSave");
  EXPECT_EQ(log.calls, std::vector<BStr>{u"save"});
  // A commercial class whose save wrote nothing prints none either; the log was not cleared, hence
  // two saves.
  log.onSave = [this](COVMain& page) {
    State().GridClassGroup = u"COMMERCIAL";
    page.IsCoverNoteSaved = false;
  };
  Command(u"cmdSave");
  EXPECT_EQ(log.calls, (std::vector<BStr>{u"save", u"save"}));
}

// ---- tab switch ----

TEST_F(MainPageTest, LeavingTheCoverTabSavesItAndRemindsOfAMissingPhoneThenEmailOncePerEntry) {
  // The name typed in lower case is stored in capitals by the tab's save before the switch. The
  // phone reminder then sends the user back to the Cover tab, and that return switch adds nothing
  // to the log.
  OpenIn(u"IssueCN");
  Clear();
  Enter(u"txtName", u"lee");
  // OK is queued to acknowledge the reminder box.
  ui->Answer(ui::IDOK);
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  EXPECT_EQ(Record().Name, u"LEE");  // saved before the switch
  EXPECT_EQ(log.calls, std::vector<BStr>{u"collect COVCover"});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Phone number not entered.\r\nPlease click here to update the Phone number.");
  EXPECT_EQ(Boxes()[0].caption, u"Incomplete Data");
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK);
  // Acknowledged: the Vehicle tab sends the user back, and that switch saves nothing.
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
  EXPECT_EQ(State().CurrentPage, u"COVCover");
  EXPECT_FALSE(State().ReturnToCoverTab);
  EXPECT_EQ(log.calls.size(), 1u);

  // The next time, the e-mail; a business phone alone would have done for the phone.
  Clear();
  // A business phone number satisfies the phone check, so the e-mail reminder comes next and again
  // returns to the Cover tab.
  Enter(u"txtBizTel", u"0031234567");
  ui->Answer(ui::IDOK);
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"Email not entered.\r\nPlease click here to update the Email."});
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");

  // Both reminded: the switch goes through.
  Clear();
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentTabPage(), u"COVVeh.htm");
  EXPECT_EQ(State().CurrentPage, u"COVVeh");
  // An ISM request already sent and unchanged collects nothing more.
  Clear();
  State().NCDRequestSent = true;
  ASSERT_TRUE(fe.ChooseTab(u"COVCover"));
  EXPECT_TRUE(log.calls.empty());
  // The switch sets the rule-message flag even when nothing is collected.
  EXPECT_TRUE(State().ShowRuleMessages);
}

// A Cover page missing an element its save reads makes the save fail, and the failure ends the
// switch.
TEST_F(MainPageTest, ATabThatCannotBeSavedEndsTheSwitchCommand) {
  OpenIn(u"IssueCN");
  Clear();
  // Both reminders are marked as given, so the only box can come from the failed save.
  State().PhoneReminded = State().EmailReminded = true;
  // The Cover page lost an element its save reads.
  auto box = Tab()->GetElementById(u"txtEmail");
  box->Parent()->RemoveChild(box);
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  ASSERT_EQ(Boxes().size(), 1u);
  // A single box, and the switch collects nothing.
  EXPECT_EQ(Boxes()[0].caption, u"mytest");
  EXPECT_TRUE(log.calls.empty());  // nothing collected from a half-saved tab
}

// ---- enquiry ----

TEST_F(MainPageTest, TheEnquiryReadsTheChosenCoverNoteOnTheCoverTabOrHandsItOver) {
  OpenIn(u"ReadCN");
  Clear();
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"A-000100")));
  Command(u"cmdEnquiry");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"CoverNote Enquiry\uFFFDAG001\uFFFDagent01");
  EXPECT_EQ(fe.Dialogs()[0].features,
            u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';");
  EXPECT_EQ(log.calls, std::vector<BStr>{u"read cover note A-000100"});

  // From another tab: the Cover tab opens and reads it at its load.
  State().PhoneReminded = State().EmailReminded = true;
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  // Cleared after the switch, so the log holds only what the enquiry caused.
  Clear();
  fe.AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"A-000101")));
  Command(u"cmdEnquiry");
  // From another tab the chosen number travels as a Cover-tab command, which the tab runs when it
  // loads.
  EXPECT_EQ(log.coverTabCommands, std::vector<BStr>{u"COVCover;ReadCoverNote;A-000101"});
  // The switch saves the Vehicle tab as any switch does.
  EXPECT_EQ(log.calls, (std::vector<BStr>{u"collect COVVeh", u"read cover note A-000101"}));
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");

  // Closed without a choice: nothing.
  Clear();
  // No answer was queued this time, so the dialog closes without a choice.
  Command(u"cmdEnquiry");
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(log.coverTabCommands.empty());
}

// A stale catalogue is read before calculating, keyed by class and cover joined with I: here
// "PC01", I, "01". Both records are stored, the stale mark is cleared and rule messages are off
// afterwards.
TEST_F(MainPageTest, TheCalculationLoadsAStaleExtendedCoverCatalogueFirst) {
  OpenIn(u"IssueCN");
  Clear();
  server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"PC01" + I + u"01",
                Records({{u"WS", u"WINDSCREEN", u"15", u"0", u"0", u"P"}, {u"ND", u"NAMED DRIVER", u"0", u"10", u"10", u"F"}}));
  State().ExtCoverTableStale = true;
  Record().ClassCode = u"PC01";
  Record().MotorCoverCode = u"01";
  State().CurrentPage = u"COVPrem";
  Command(u"cmdCalculate");
  EXPECT_EQ(State().ExtCoverTable.size(), 2u);
  EXPECT_FALSE(State().ExtCoverTableStale);
  EXPECT_FALSE(State().ShowRuleMessages);

  // Without a cover the catalogue is emptied and stays stale.
  State().ExtCoverTableStale = true;
  // With no cover code the table becomes one empty item and the stale mark stays set.
  Record().MotorCoverCode = u"";
  Command(u"cmdCalculate");
  EXPECT_EQ(State().ExtCoverTable, TextList{u""});
  EXPECT_TRUE(State().ExtCoverTableStale);
  // A decline left by the calculation is told and opens the Vehicle tab.
  Clear();
  State().CurrentPage.clear();  // no page of the entry shown to save on the way
  // Decline code 3 left by the calculation gives the capacity message and focuses the Vehicle tab.
  State().PremiumDeclineCode = 3;
  Command(u"cmdCalculate");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Unable to get the base premium for the specified capacity"});
  EXPECT_EQ(fe.FocusedTab(), u"COVVeh");
}

// ---- reset ----

TEST_F(MainPageTest, TheUsersResetAsksFirstAndEmptiesTheEntryInItsMode) {
  // The entry is filled, the Vehicle tab shown and the ISM and NCD request state set, so the
  // reset's effect on each can be seen.
  OpenIn(u"IssueCN");
  Clear();
  Enter(u"txtName", u"lee");
  State().PhoneReminded = State().EmailReminded = true;
  ASSERT_TRUE(fe.ChooseTab(u"COVVeh"));
  State().IsISMConfirmed = true;
  State().ISMConfirmRef = u"REF1";
  State().NCDRequestKeys[3] = u"X";
  State().NCDRequestCoverNoteNumber = u"A-000050";

  // Cancelled: nothing changes.
  ui->Answer(ui::IDCANCEL);
  // Cancelled, the one "Reset" question with OK, Cancel and an exclamation icon is the only
  // effect.
  Command(u"cmdReset");
  EXPECT_EQ(Record().Name, u"LEE");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVVeh.htm");
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"Reset");
  EXPECT_EQ(Boxes()[0].style, ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);

  // OK: the entry is new, the number asked for, the Cover tab opened on the new entry; the
  // Vehicle page left behind is not saved into it.
  Clear();
  ui->Answer(ui::IDOK);
  // Written after leaving the Cover tab, the stale name shows that the reset empties the record
  // itself rather than saving the page left behind.
  Record().Name = u"STALE";
  Command(u"cmdReset");
  EXPECT_EQ(Record().Name, u"");
  EXPECT_TRUE(log.calls.empty());  // no tab saved, nothing collected
  EXPECT_TRUE(Called(u"UlvoGIUWR.CoverNote.AutoNumber"));
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000001");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
  EXPECT_EQ(Value(u"txtName"), u"");
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"A-000001");
  EXPECT_FALSE(State().CoverPageBuilding);
  EXPECT_FALSE(State().UserResetInProgress);
  EXPECT_TRUE(ButtonEnabled(u"cmdPrint"));
  EXPECT_EQ(State().PremiumTab, u"COVNPrem");
  EXPECT_FALSE(State().IsISMConfirmed);
  EXPECT_EQ(State().ISMConfirmRef, u"");
  // The request and response lists come back as 8, 18 and 15 empty items.
  EXPECT_EQ(State().NCDRequestKeys, TextList(8));
  EXPECT_EQ(State().NCDRequestRecord, TextList(18));
  EXPECT_EQ(State().ISMResponse, TextList(15));
  EXPECT_EQ(State().NCDRequestCoverNoteNumber, u"A-000050");  // the note being reissued stays
  EXPECT_EQ(BoxTexts().size(), 1u);  // the question alone

  // Reset on the Cover tab itself: restored in place, defaults clicked.
  Clear();
  Enter(u"txtName", u"tan");
  ui->Answer(ui::IDOK);
  // On the Cover tab the page is emptied in place: the personal and private-cover options are
  // checked and cmdReadDocNo's visibility is cleared.
  Command(u"cmdReset");
  EXPECT_EQ(Value(u"txtName"), u"");
  EXPECT_TRUE(El(u"optPersonalType")->Checked());
  EXPECT_TRUE(El(u"optPrivateCover")->Checked());
  EXPECT_EQ(El(u"cmdReadDocNo")->GetStyle().Visibility(), u"");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
}

// A reset flagged as following an issue runs without the question and clears the flag. The next
// reset asks again; Cancel keeps the entry.
TEST_F(MainPageTest, TheResetAfterAnIssueAsksNothingAndTheNextResetAsksAgain) {
  OpenIn(u"IssueCN");
  Clear();
  State().IsResetAfterIssue = true;
  Command(u"cmdReset");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(State().IsResetAfterIssue);
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdReset");
  EXPECT_EQ(BoxTexts().size(), 1u);
}

// Rows cover mode, agent type, read-only flag and the number request's status. ReadCN asks for no
// number. Reissue also records the new number as pending. Agent H or a read-only user gets the
// number but a disabled action button. Status 0 gives no number and the warning twice.
TEST_F(MainPageTest, TheResetHandsOutTheNumberByModeAndGuardsTheActionButton) {
  struct Case {
    const char16_t* mode;
    const char16_t* agentType;
    const char16_t* readOnly;
    std::int32_t status;  // of the number request
    bool asked;
    const char16_t* next;
    const char16_t* pending;
    const char16_t* actionButton;  // "" none touched
    bool enabled;
    bool warned;
  };
  const Case cases[] = {
      {u"IssueCN", u"A", u"0", 1, true, u"A-000001", u"", u"cmdPrint", true, false},
      {u"ReissueCN", u"A", u"0", 1, true, u"A-000001", u"A-000001", u"cmdReprint", true, false},
      {u"ReadCN", u"A", u"0", 1, false, u"", u"", u"", false, false},
      {u"IssueCN", u"H", u"0", 1, true, u"A-000001", u"", u"cmdPrint", false, false},
      {u"ReissueCN", u"A", u"1", 1, true, u"A-000001", u"A-000001", u"cmdReprint", false, false},
      // No number: told by the reset of the entry and once more by the frame page.
      {u"IssueCN", u"A", u"0", 0, true, u"", u"", u"cmdPrint", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.mode) + " " + ToUtf8(c.agentType) + " " + std::to_string(c.status));
    // Status 0 pairs with an empty number; any other status here gives A-000001.
    server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", c.status ? u"A-000001" : u"", c.status);
    OpenIn(c.mode);
    State().UserAgentType = c.agentType;
    State().ReadOnlyUser = c.readOnly;
    // The flag skips the reset's question so no answer need be queued.
    State().IsResetAfterIssue = true;
    // Cleared after the open, so Called sees only the reset's own request.
    Clear();
    Command(u"cmdReset");
    EXPECT_EQ(Called(u"UlvoGIUWR.CoverNote.AutoNumber"), c.asked);
    EXPECT_EQ(State().NextCoverNoteNumber, c.next);
    EXPECT_EQ(State().PendingCoverNoteNumber, c.pending);
    // ReadCN has no action button to check.
    if (!BStr(c.actionButton).empty()) { EXPECT_EQ(ButtonEnabled(c.actionButton), c.enabled); }
    std::size_t warnings = 0;
    // Counts the exact warning text among all boxes shown.
    for (const BStr& text : BoxTexts()) warnings += text == u"No next cover note number available!";
    EXPECT_EQ(warnings, c.warned ? 2u : 0u);
    EXPECT_EQ(State().NoNumberWarned, c.warned);
  }
}

TEST_F(MainPageTest, ThePremiumTabFollowsTheNewPremiumDayAtLoadAndReset) {
  struct Case {
    const char16_t* newPremiumDate;
    const char16_t* tab;
  };
  // 13 and 14 June pick COVNPrem, 15 June picks COVPrem, both at load and again at reset.
  const Case cases[] = {{u"14-Jun-2024", u"COVNPrem"}, {u"15-Jun-2024", u"COVPrem"}, {u"13-Jun-2024", u"COVNPrem"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.newPremiumDate));
    // The parameter record read by code 1127 carries the date this row tries.
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127",
                  Records({{u"1127", u"New premium date", c.newPremiumDate}}));
    OpenIn(u"IssueCN");
    EXPECT_EQ(State().PremiumTab, c.tab);
    EXPECT_TRUE(fe.Tab(c.tab)->visible);
    // Flagged as after an issue, the reset runs without asking and chooses the tab again.
    State().IsResetAfterIssue = true;
    Command(u"cmdReset");
    EXPECT_EQ(State().PremiumTab, c.tab);
  }
}

// ---- cancel ----

TEST_F(MainPageTest, CancelSendsTheNumberReadIntoTheEntryAndToldByItsStatus) {
  // cmdCancel is inserted the way the front end adds it. readNote fills the entry as a read note
  // and puts " a-000100 " in the box; spaces and lower case still match A-000100.
  OpenIn(u"ReadCN");
  fe.MainWindow()->ExecScript(u"InsertCmdButton('cmdCancel','Cancel','')");  // the front end's own button
  auto readNote = [this] {
    State().IsExistingCoverNote = true;
    State().CancelBlocked = false;
    Record().CoverNoteNumber = u"A-000100";
    Record().Name = u"TAN AH KOW";
    Record().ReadItem66 = u"ISSUED";
    Record().DateOfIssue = u"01-Jun-2024";
    Record().VehicleNumber = u"WXY1234";
    Record().EffectiveDate = u"02-Jun-2024";
    page::SetValue(Tab(), u"txtCoverNoteNumber", u" a-000100 ");
    fe.MainWindow()->ExecScript(u"EnableCmdButton('cmdCancel', true)");
    fe.MainWindow()->ExecScript(u"EnableCmdButton('cmdPrint', true)");
  };
  // The request sends number, agent code, reason and "C", joined with I.
  const BStr input = u"A-000100" + I + u"AG001" + I + u"VEHICLE SOLD" + I + u"C";
  struct Case {
    std::int32_t status;
    const char16_t* box;
    bool disabled;
  };
  // Status 0 succeeds, disabling cancel and running the script that disables cmdPrint; status 1
  // refuses, and status 7 shows the general error text.
  const Case cases[] = {
      {0, u"Cover Note No. of [ A-000100 ] has been cancelled successfully.", true},
      {1, u"You do not have the permission to cancel this Cover Note No. of [ A-000100 ]!", false},
      {7, u"An unknown error has occurred.\nPlease consult your system administrator immediately.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    readNote();
    Clear();
    server.Answer(u"UlvoGIUWR.CoverNote.CancelWithReason", input, u"", c.status);
    // Yes to the question, then the maintenance dialog answers "True;VEHICLE SOLD", confirmation
    // and reason.
    ui->Answer(ui::IDYES);
    fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;VEHICLE SOLD")));
    Command(u"cmdCancel");
    ASSERT_EQ(fe.Dialogs().size(), 1u);
    EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"C;A-000100" + I + u"TAN AH KOW" + I + u"ISSUED" + I + u"01-Jun-2024" +
                                                     I + u"WXY1234" + I + u"02-Jun-2024");
    EXPECT_EQ(fe.Dialogs()[0].features,
              u"status=no; dialogwidth=400px; dialogheight=300px; help: no; resizable: no; center: yes';");
    EXPECT_EQ(server.calls, std::vector<BStr>{u"UlvoGIUWR.CoverNote.CancelWithReason|" + input});
    // Two boxes: the Yes/No question with No as default, then the outcome.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].caption, u"Cancel Cover Note");
    EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2);
    EXPECT_EQ(Boxes()[1].text, c.box);
    EXPECT_EQ(Boxes()[1].caption, u"Cancel Cover Note");
    EXPECT_EQ(ButtonEnabled(u"cmdCancel"), !c.disabled);
    bool actionDisabled = std::find(fe.Scripts().begin(), fe.Scripts().end(), u"EnableCmdButton('cmdPrint', false)") !=
                          fe.Scripts().end();
    EXPECT_EQ(actionDisabled, c.disabled);
  }
}

TEST_F(MainPageTest, CancelRefusesAnotherNumberAndSendsNothingWithoutTheUsersConfirmation) {
  OpenIn(u"ReadCN");
  // Each attempt sets up a read note with matching number, lets the row change one thing, clears
  // the traces and sends cancel.
  auto attempt = [this](const std::function<void()>& prepare) {
    State().IsExistingCoverNote = true;
    State().CancelBlocked = false;
    Record().CoverNoteNumber = u"A-000100";
    page::SetValue(Tab(), u"txtCoverNoteNumber", u"A-000100");
    prepare();
    Clear();
    Command(u"cmdCancel");
  };
  // A number typed over the one read: refused, nothing asked.
  attempt([this] { page::SetValue(Tab(), u"txtCoverNoteNumber", u"A-000200"); });
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please get a cover note first."});
  EXPECT_TRUE(fe.Dialogs().empty());
  // No cover note read.
  attempt([this] { State().IsExistingCoverNote = false; });
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please get a cover note first."});
  // A note that may not be cancelled: nothing at all.
  attempt([this] { State().CancelBlocked = true; });
  EXPECT_TRUE(BoxTexts().empty());
  // No to the question, a closed dialog, an unconfirmed dialog.
  attempt([this] { ui->Answer(ui::IDNO); });
  EXPECT_TRUE(fe.Dialogs().empty());
  attempt([this] { ui->Answer(ui::IDYES); });
  EXPECT_EQ(fe.Dialogs().size(), 1u);
  attempt([this] {
    ui->Answer(ui::IDYES);
    fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"False;SOLD")));
  });
  // From another tab the number held is the one sent; a malformed answer is an error.
  attempt([this] {
    State().CurrentPage = u"COVVeh";
    ui->Answer(ui::IDYES);
    fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"Maybe;SOLD")));
  });
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1].rfind(u"13: ", 0), 0u);
  // No attempt here ever sent the cancellation.
  EXPECT_FALSE(Called(u"UlvoGIUWR.CoverNote.CancelWithReason"));
}

// ---- renewal changes and the incomplete-data notice ----

TEST_F(MainPageTest, ARenewalChangeBecomesNewBusinessOrIsUndoneOneFieldPerCall) {
  OpenIn(u"IssueCN");
  // Sets a renewal whose record matches the renewal values; the agent code differs only in letter
  // case, which counts as no change.
  auto renewal = [this] {
    State().UserAgentCodeForTypeA = u"AG001";
    State().RenewalAgentCode = u"ag001";  // letter case is no change
    State().RenewalVehicleNumber = u"WXY1234";
    State().RenewalName = u"TAN AH KOW";
    State().RenewalEffectiveDate = u"01-Jul-2024";
    State().RenewalClientCode = u"C001";
    Record().TransactionType = u"R";
    Record().DocumentNumber = u"P-1";
    Record().ClassCode = u"PC01";
    Record().VehicleNumber = u"WXY1234";
    Record().TrailerNumber = u"";
    Record().Name = u"TAN AH KOW";
    Record().EffectiveDate = u"01-Jul-2024";
    Record().ClientCode = u"C001";
    Record().NCDPercentText = u"25";
    Record().ExInsurerYes = false;
    State().DocumentIsPolicy = false;
    State().CurrentPage = u"COVVeh";
  };
  struct Case {
    std::function<void()> change;
    const char16_t* asked;  // "" none
    std::int32_t answer;
    bool stop;
    std::function<void()> check;
  };
  // Fields are compared in order and only the first change is asked about: OK turns the entry into
  // new business, clearing the document number and setting the previous-insurer answer and the
  // policy flag; Cancel puts the field back and stops. Dates are compared as written, so 1/7/2024
  // differs, and its restore brings the expiry back to 30-Jun-2025.
  const Case cases[] = {
      {[] {}, u"", 0, false, [this] { EXPECT_EQ(Record().TransactionType, u"R"); }},
      // Two changes: the first is asked about, and acceptance ends the check.
      {[this] {
         Record().VehicleNumber = u"ABC1";
         Record().Name = u"LEE";
       },
       u"Vehicle Number", ui::IDOK, false,
       [this] {
         EXPECT_EQ(Record().TransactionType, u"N");
         EXPECT_EQ(Record().DocumentNumber, u"");
         EXPECT_TRUE(Record().ExInsurerYes);
         EXPECT_TRUE(State().DocumentIsPolicy);
       }},
      {[this] { Record().Name = u"LEE"; }, u"Insured Name", ui::IDCANCEL, true,
       [this] {
         EXPECT_EQ(Record().Name, u"TAN AH KOW");
         EXPECT_EQ(Record().TransactionType, u"R");
       }},
      // The same day written otherwise is a change; refused, the expiry follows the date put back.
      {[this] { Record().EffectiveDate = u"1/7/2024"; }, u"Effective Date", ui::IDCANCEL, true,
       [this] {
         EXPECT_EQ(Record().EffectiveDate, u"01-Jul-2024");
         EXPECT_EQ(Record().ExpiryDate, u"30-Jun-2025");
       }},
      // An accepted client code keeps the previous-insurer answer.
      {[this] { Record().ClientCode = u"C002"; }, u"Client Code", ui::IDOK, false,
       [this] { EXPECT_FALSE(Record().ExInsurerYes); }},
      // A trailer class compares the trailer number.
      {[this] {
         // For a trailer class the trailer number is compared with the renewal vehicle number and
         // restored into the trailer field.
         Record().ClassCode = u"TR01";
         Record().TrailerNumber = u"TRL9";
       },
       u"Vehicle Number", ui::IDCANCEL, true, [this] { EXPECT_EQ(Record().TrailerNumber, u"WXY1234"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.asked));
    renewal();
    c.change();
    Clear();
    // A zero answer queues nothing, for rows that expect no question.
    if (c.answer) ui->Answer(c.answer);
    bool stop = false;
    main_->ConfirmRenewalChanges(stop);
    EXPECT_EQ(stop, c.stop);
    if (BStr(c.asked).empty()) {
      EXPECT_TRUE(BoxTexts().empty());
    } else {
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_EQ(BoxTexts()[0], u"Change of " + BStr(c.asked) + u" will treat as NEW business. Do you wish to proceed?");
    }
    c.check();
  }

  // On the Cover tab the page takes the answer.
  renewal();
  // With the document loaded and the Cover tab shown, the answer is written back to the page too.
  // Cancel restores the name box and keeps "R"; OK sets the transaction type box to "N".
  State().DocumentLoaded = true;  // a renewal shown on the tab comes from its document
  ASSERT_TRUE(LoadTab(u"COVCover"));
  page::SetValue(Tab(), u"cboTransactionType", u"R");
  Record().Name = u"LEE";
  page::SetValue(Tab(), u"txtName", u"LEE");
  ui->Answer(ui::IDCANCEL);
  bool stop = false;
  main_->ConfirmRenewalChanges(stop);
  EXPECT_TRUE(stop);
  EXPECT_EQ(Value(u"txtName"), u"TAN AH KOW");
  EXPECT_EQ(Value(u"cboTransactionType"), u"R");
  Record().Name = u"LEE";
  ui->Answer(ui::IDOK);
  main_->ConfirmRenewalChanges(stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(Value(u"cboTransactionType"), u"N");
}

// The section number picks the text and the tab: 1 is NCD on COVClm, 0 is Cover on COVCover, and 2
// shows no box. The reminders are marked first so the switches are not sent back.
TEST_F(MainPageTest, AnIncompleteSectionIsToldAndItsTabOpened) {
  OpenIn(u"IssueCN");
  State().PhoneReminded = State().EmailReminded = true;
  Clear();
  main_->ShowIncompleteSection(1);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data on [NCD] is incomplete!"});
  EXPECT_EQ(fe.CurrentTabPage(), u"COVClm.htm");
  main_->ShowIncompleteSection(0);
  EXPECT_EQ(BoxTexts().back(), u"Data on [Cover] is incomplete!");
  EXPECT_EQ(Boxes().back().caption, u"Incomplete Data");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
  main_->ShowIncompleteSection(2);
  EXPECT_EQ(BoxTexts().size(), 2u);
}

// The first clear resets the short period, the named-driver count to 1 and the current page; a
// second clear finds the page unloaded and changes nothing.
TEST_F(MainPageTest, UnloadingClearsThePageStateOnce) {
  OpenIn(u"IssueCN");
  State().ShortPeriod = true;
  State().NamedDriverCount = 3;
  main_->ClearPageState();
  EXPECT_FALSE(State().ShortPeriod);
  EXPECT_EQ(State().NamedDriverCount, 1);
  EXPECT_EQ(State().CurrentPage, u"");
  State().NamedDriverCount = 3;
  main_->ClearPageState();  // not loaded any more
  EXPECT_EQ(State().NamedDriverCount, 3);
}

}  // namespace
}  // namespace pelmar::covernote::test
