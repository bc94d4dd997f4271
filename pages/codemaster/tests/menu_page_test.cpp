// CDMMain: the load, the access check of the security parameters, the option restored from the
// page parameter, Go by click, Space and Enter, and the public property.
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

using MenuTest = CodeMasterTest;

// The first load with no page parameter set: the title, the status bar, the body's scroll
// attribute, the installation path copied into the shared values, the agent option checked with
// its table and page, the hand cursor on Go, and no message box.
TEST_F(MenuTest, TheLoadShowsTheTitleReadsTheInstallationPathAndChoosesTheAgentFirst) {
  ShowMenu();
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance");
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  EXPECT_EQ(fe.MainDocument()->Body()->GetAttribute(u"scroll"), u"no");
  EXPECT_EQ(Values().CodeMasterInstallPath, kInstallationPath);
  EXPECT_TRUE(El(u"optAgent")->Checked());
  EXPECT_EQ(Menu().ChosenTable(), u"Agent");
  EXPECT_EQ(Menu().ChosenPage(), u"CDMAgent.htm");
  EXPECT_EQ(El(u"btnGo")->GetStyle().Get(u"cursor"), u"hand");
  EXPECT_TRUE(BoxTexts().empty());
}

// Each case answers the user read (by kUser) and the read of parameter 1122 with a record and a
// status, then loads the menu. The user's role must equal one semicolon-separated item of the
// parameter's third field, case included, so for ADMIN both "admin" and "ADMINS;SUPERADMIN" fail.
// Status 1 on either read shows "Record not found.", status 99 shows nothing, and a record too
// short for the needed field denies access without a box.
TEST_F(MenuTest, TheSecurityOptionIsOpenOnlyToARoleListedExactlyInParameter1122) {
  struct Case {
    const char* name;
    BStr user;             // the user record
    std::int32_t userStatus;
    BStr parameter;        // the parameter record
    std::int32_t parameterStatus;
    bool access;
    std::vector<BStr> boxes;
  };
  // The first two fields of the parameter record joined by U+FFFE, so p plus a text makes that
  // text the third field, the role list.
  const BStr p = u"1122\uFFFEROLES\uFFFE";
  const Case cases[] = {
      {"exact item", UserRecord(u"ADMIN"), 0, p + u"CLERK;ADMIN;SUPER", 0, true, {}},
      {"only item", UserRecord(u"ADMIN"), 0, p + u"ADMIN", 0, true, {}},
      {"other case", UserRecord(u"ADMIN"), 0, p + u"admin", 0, false, {}},
      {"part of an item", UserRecord(u"ADMIN"), 0, p + u"ADMINS;SUPERADMIN", 0, false, {}},
      {"empty value", UserRecord(u"ADMIN"), 0, p, 0, false, {}},
      {"empty role in an empty value", UserRecord(u""), 0, p, 0, false, {}},
      {"user not found", u"", 1, p + u"ADMIN", 0, false, {u"Record not found."}},
      {"parameter not found", UserRecord(u"ADMIN"), 0, u"", 1, false, {u"Record not found."}},
      {"user read failed", u"", 99, p + u"ADMIN", 0, false, {}},
      {"parameter read failed", UserRecord(u"ADMIN"), 0, u"", 99, false, {}},
      {"short user record", UserRecord(u"ADMIN", 13), 0, p + u"ADMIN", 0, false, {}},
      {"short parameter record", UserRecord(u"ADMIN"), 0, u"1122\uFFFEADMIN", 0, false, {}},
  };
  for (const Case& c : cases) {
    server.Answer(u"DazoRodazaded.Maintenance.ReadUser", kUser, c.user, c.userStatus);
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1122", c.parameter, c.parameterStatus);
    ui->ClearTranscript();
    // The flag starts opposite to the expected result, so each case proves the load sets it rather
    // than keeping the previous case's value.
    Values().SecurityParameterAccess = !c.access;  // every load starts from False
    ShowMenu();
    EXPECT_EQ(Values().SecurityParameterAccess, c.access) << c.name;
    // The option's disabled state always mirrors the flag.
    EXPECT_EQ(El(u"optSysParamSec")->Disabled(), !c.access) << c.name;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done") << c.name;
  }
}

// With the proxy class unregistered there is no remote call, yet the load still finishes: the flag
// stays False, the option keeps its markup state, no box appears and the agent option is checked.
TEST_F(MenuTest, WithoutTheRemoteCallTheOptionKeepsThePagesState) {
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ShowMenu();
  EXPECT_FALSE(Values().SecurityParameterAccess);
  EXPECT_TRUE(El(u"optSysParamSec")->Disabled());  // as the page gives it
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(El(u"optAgent")->Checked());
}

// The parameter "CodeMaster;<table>" checks that table's option again. An empty parameter, an
// unknown table and a wrongly cased table ("source") all fall back to the agent option. Each case
// counts the checked options over kMenuOptions to prove exactly one is checked.
TEST_F(MenuTest, ThePageParameterChoosesItsTablesOptionAgain) {
  struct Case {
    BStr parameter;
    BStr option;
  };
  std::vector<Case> cases = {{u"", u"optAgent"}, {u"CodeMaster;Nothing", u"optAgent"}, {u"CodeMaster;source", u"optAgent"}};
  // One case per menu option, built from its table and element names, so a new kMenuOptions entry
  // is covered without editing the test.
  for (const MenuOption& o : kMenuOptions) cases.push_back({u"CodeMaster;" + BStr(o.table), BStr(o.element)});
  for (const Case& c : cases) {
    Values().CodeMasterPageParameter = c.parameter;
    ShowMenu();
    EXPECT_TRUE(El(c.option)->Checked()) << ToUtf8(c.parameter);
    int checked = 0;
    for (const MenuOption& o : kMenuOptions) checked += El(o.element)->Checked() ? 1 : 0;
    EXPECT_EQ(checked, 1) << ToUtf8(c.parameter);
  }
}

// With only CLERK listed the right is denied, so the remembered security option stays disabled and
// unchecked and the agent option takes its place. Go then rewrites the page parameter to the agent
// table and opens the agent page.
TEST_F(MenuTest, TheSecurityParametersAreChosenAgainOnlyWithTheRight) {
  Values().CodeMasterPageParameter = u"CodeMaster;SystemParameterSecurity";
  server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1122", u"1122\uFFFEROLES\uFFFECLERK");
  ShowMenu();
  EXPECT_TRUE(El(u"optSysParamSec")->Disabled());
  EXPECT_FALSE(El(u"optSysParamSec")->Checked());
  EXPECT_TRUE(El(u"optAgent")->Checked());
  Click(u"btnGo");
  fe.Settle();
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;Agent");
  EXPECT_EQ(fe.CurrentPage(), u"CDMAgent.htm");

  // With the right the option is chosen again and Go opens its page.
  server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1122", u"1122\uFFFEROLES\uFFFEADMIN");
  // The same parameter loaded again after the answer lists ADMIN now checks the option, and Go
  // reaches its page.
  Values().CodeMasterPageParameter = u"CodeMaster;SystemParameterSecurity";
  ShowMenu();
  EXPECT_TRUE(El(u"optSysParamSec")->Checked());
  Click(u"btnGo");
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMSysParamSec.htm");
}

// "CodeMaster" has no second item, so taking the table name raises VB error 9. The load's error
// trap shows it as one box starting "9: ", and the status still ends at "Done".
TEST_F(MenuTest, AParameterWithoutATableNameIsReportedByTheLoadTrap) {
  Values().CodeMasterPageParameter = u"CodeMaster";
  ShowMenu();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

// Each case checks an option, then presses Go by click (key 0), Space (32) or Enter (13). The
// press writes "CodeMaster;<table>" to the page parameter, and the first script run is
// NavigatePage with the page. Several tables share CDMShare.htm, so only the parameter tells those
// tables apart.
TEST_F(MenuTest, GoOpensThePageOfTheOptionLastClickedByClickSpaceOrEnter) {
  struct Case {
    BStr option;
    int key;  // 0: a click
    BStr table, page;
  };
  const Case cases[] = {
      {u"optIndustry", 0, u"Industry", u"CDMShare.htm"},
      {u"optSource", 32, u"Source", u"CDMSourz.htm"},
      {u"optMotorCover", 13, u"MotorCover", u"CDMShare.htm"},
      {u"optClassGroup", 0, u"ClassGroup", u"CDMCGrp.htm"},
      {u"optSysParam", 13, u"SystemParameterNew", u"CDMSysParamNew.htm"},
      {u"optShortPeriod", 32, u"ShortPeriod", u"CDMShrtP.htm"},
      {u"optCCIssuingBank", 0, u"CreditCardIssuingBank", u"CDMCCIssuingBank.htm"},
  };
  for (const Case& c : cases) {
    ShowMenu();
    Click(c.option);
    // Drops the scripts of the load and the option click, so Scripts()[0] is the one run by the Go
    // press.
    fe.ClearTranscript();
    if (c.key == 0)
      Click(u"btnGo");
    else
      Key(u"btnGo", c.key);
    EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;" + c.table);
    ASSERT_FALSE(fe.Scripts().empty());
    EXPECT_EQ(fe.Scripts()[0], u"NavigatePage('" + c.page + u"')") << ToUtf8(c.option);
    EXPECT_EQ(fe.CurrentPage(), c.page);
  }
  // Every option, also those whose pages are the later code-master pages', up to NavigatePage
  // and the page parameter.
  for (const MenuOption& o : kMenuOptions) {
    ShowMenu();
    Click(BStr(o.element));
    fe.ClearTranscript();
    Click(u"btnGo");
    EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;" + BStr(o.table));
    ASSERT_FALSE(fe.Scripts().empty());
    EXPECT_EQ(fe.Scripts()[0], u"NavigatePage('" + BStr(o.page) + u"')");
  }
  // Other keys do nothing.
  ShowMenu();
  fe.ClearTranscript();
  // Any other key, here 'a', must neither run a script nor leave the menu.
  Key(u"btnGo", u'a');
  fe.Settle();
  EXPECT_TRUE(fe.Scripts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

// Setting m_strCacheID by name through the automation interface reaches the same member the page
// class exposes, and reading it by name gives it back.
TEST_F(MenuTest, TheCacheIdIsAPropertyTheFrontEndKeeps) {
  ShowMenu();
  auto page = fe.CurrentPageClass();
  auto object = std::dynamic_pointer_cast<AutomationObject>(page);
  ASSERT_TRUE(object);
  PutProperty(object, u"m_strCacheID", Variant(u"CDM-1"));
  EXPECT_EQ(GetProperty(object, u"m_strCacheID").ToBStr(), u"CDM-1");
  EXPECT_EQ(Menu().m_strCacheID, u"CDM-1");
}

}  // namespace
}  // namespace pelmar::codemaster::test
