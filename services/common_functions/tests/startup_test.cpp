// The front end's start-up, as its scripts run it, against the insurer-server stand-in over
// loopback HTTP through the real remote-call, login, message and formatting classes: version
// check, login through the global dialogs class, the session values stored through the common
// script functions, the menu of the user's role, the first page, the agent bar and the referred-risk
// panel. Every front-end service object is created by programmatic identifier and called by name.
#include <gtest/gtest.h>

#include "client/login/user_login.h"
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/login_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/offlinepassword/offline_password.h"
#include "platform/automation/clock.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "services/agentbar_panel/agent_bar.h"
#include "services/claim_status/clm_status.h"
#include "services/common_functions/com_func.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/navbar_panel/first_page.h"
#include "services/referral_panel/referred_risk.h"
#include "services/security_rights/security.h"

namespace pelmar::services {
namespace {

using client::testing::kFld;
using client::testing::kRec;
using client::testing::kSep;
using registry::Root;
// A one-character text holding the item separator, used to split and rebuild the user record.
const std::u16string kItem(client::ItemSeparator);

// Runs the real service classes against the HTTP server from ProxyFixture. SetUp registers the
// classes, installs the server handlers and seeds the registry values the services read.
class FrontEndStartUp : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    // Each GUID is kept in `classes` so that TearDown unregisters exactly the classes this fixture
    // added.
    for (const ClassInfo& info :
         {client::ClientProxy::Class(), client::UserLogin::Class(), client::MessageClass(),
          uiutility::Formatting::Class(), toolkit::RegistryComponentClass(), clsGlbDlgs::Class(),
          ComFuncClass::Class(), clsFirstPage::Class(), Security::Class(), ClmStatusClass::Class(),
          clsReferredRisk::Class(), clsAgentBar::Class(), peers::OfflinePassword::Class()}) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    // Thread values are cleared here and in TearDown, so a session cached by one test cannot reach
    // the next.
    comfunc::CurrentThreadValues() = {};
    peers::InstallLoginHandlers(*server);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallToolkitHandlers(*server);
    peers::InstallUIUtilityHandlers(*server);
    security = peers::InstallFrontEndHandlers(*server);
    // These seeds show up later in the results: the full-online DWORD is what makes GetFullOnline
    // answer "1", and the Https Url becomes the prefix of the renewal report link.
    Reg().SetString(Root::LocalMachine, client::kPelmarKey, u"Version", u"5.2.17");
    Reg().SetDWord(Root::LocalMachine, client::kUiKey, client::kFullOnlineValue, 1);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Https Url", u"https://reports.torvane.test/");
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
  }
  void TearDown() override {
    comfunc::CurrentThreadValues() = {};
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
  }

  // The login dialog's script: "0" U+FFFB answer U+FFFB "1" on success.
  std::vector<std::u16string> LogInThroughTheDialog(const std::u16string& user, const std::u16string& password) {
    // The dialogs object is created by its programmatic identifier and VerifyUser is called by
    // name. The third argument is passed as the text "false", not a boolean.
    ObjectPtr dialogs = CreateObject(u"PelmarUIGlobalDialogs.clsGlbDlgs");
    return SplitText(Invoke(dialogs, u"VerifyUser", {Variant(user), Variant(password), Variant(u"false")}).ToBStr(),
                     kSep);
  }

  // Declaration order matters. `clock`, `ui` and `forms` are built before the scope members whose
  // initialisers take them, and members are destroyed in reverse, so each scope ends before its
  // object.
  std::vector<Guid> classes;
  std::shared_ptr<peers::FrontEndState> security;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(45458.5);  // 15-Jun-2024 12:00
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost scopedForms{forms};
};

TEST_F(FrontEndStartUp, VersionLoginSessionMenuAndFirstPage) {
  // Version check.
  ObjectPtr dialogs = CreateObject(u"PelmarUIGlobalDialogs.clsGlbDlgs");
  // A matching version answers "0" followed by the separator and an empty rest.
  EXPECT_EQ(Invoke(dialogs, u"CheckVersion").ToBStr(), u"0" + kSep);

  // Login through the dialog's back end.
  std::vector<std::u16string> login = LogInThroughTheDialog(u"agent01", u"Secret01");
  ASSERT_EQ(login.size(), 3u);
  EXPECT_EQ(login[0], u"0");
  EXPECT_EQ(login[2], u"1");
  // The middle part is the user record: item 2 is the agent code, item 3 the agent type, and items
  // 4 to 6 the flags checked below.
  const std::vector<std::u16string> user = SplitText(login[1], kItem);
  ASSERT_EQ(user.size(), 7u);
  const std::u16string agentCode = user[2], agentType = user[3];
  EXPECT_EQ(agentCode, u"A0001");

  // The session values, stored and read back through the common script functions.
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  Invoke(com, u"UpdateAgtCodeReg", {Variant(agentCode)});
  Invoke(com, u"UpdateAgtTypeReg", {Variant(agentType)});
  // The whole record is passed because UpdateUserInd picks items four to six out of it itself.
  Invoke(com, u"UpdateUserInd", {Variant(login[1])});
  EXPECT_EQ(Invoke(com, u"GetCachedUserID").ToBStr(), u"agent01");
  EXPECT_EQ(Invoke(com, u"GetCachedAgentCode").ToBStr(), u"A0001");
  EXPECT_EQ(Invoke(com, u"GetCachedAgentType").ToBStr(), u"AGENT");
  EXPECT_EQ(Invoke(com, u"GetUserIndReg").ToBStr(), user[4] + kItem + user[5] + kItem + user[6]);

  // The menu of the user's role.
  ObjectPtr rights = CreateObject(u"CavrelUISecurity.Security");
  // The menu is asked for by agent type under the ROOT node. The reply is a status, the separator,
  // then records of fields.
  const std::u16string menu = Invoke(rights, u"ReadMenuList", {Variant(agentType), Variant(u"ROOT")}).ToBStr();
  // kSep is one character, so the first two characters hold the status and the separator.
  ASSERT_EQ(menu.substr(0, 2), u"0" + kSep);
  std::vector<std::u16string> entries;
  // The first field of each record is the entry code. The comparison is of a vector, so both order
  // and count must match.
  for (const auto& row : SplitText(menu.substr(2), kRec)) entries.push_back(SplitText(row, kFld)[0]);
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"COVER", u"COVISSUE", u"COVENQ", u"CNMAINT", u"CNREPRINT", u"POLENQ", u"QUOTATION", u"ADMIN",
                                                 u"SYNCH", u"DOWNLOAD", u"DBBACKUP", u"DBRESTORE", u"STMTGROUP", u"STMTACC", u"RENNOTICE",
                                                 u"PAYMENT", u"COVERPAGE", u"KNOCKOFF", u"CREDITCARD", u"ENQUIRY", u"ENQRENEW",
                                                 u"ENQCANCEL", u"ENQPROP", u"ENQSUBMIT", u"ENQENDT", u"ENQONLINE", u"NCDCONF",
                                                 u"ISMENQ", u"AGENCYSVC", u"REPORTS", u"GLPOSTING"}));

  // The first page: start-up information, the agent's issue modes, the online mode, the report.
  ObjectPtr first = CreateObject(u"PelmarUINavBar.clsFirstPage");
  const std::u16string startUp = Invoke(first, u"ReadStartUpInfo", {Variant(u"agent01"), Variant(agentCode)}).ToBStr();
  const std::vector<std::u16string> info = SplitText(startUp, kFld);
  ASSERT_EQ(info.size(), 4u);
  EXPECT_EQ(info[1], u"Tan Ah Kow Agency");
  Invoke(first, u"SetCNIssueRegKey", {Variant(info[2])});
  // The values are seeded with 9 because GetDWord's status is ignored, so a value that was never
  // written still fails the checks.
  std::uint32_t manual = 9, digiSign = 9;
  Reg().GetDWord(Root::LocalMachine, client::kUiKey, u"Cover Note Issue Manual", &manual);
  Reg().GetDWord(Root::LocalMachine, client::kUiKey, u"Cover Note Issue DigiSign", &digiSign);
  EXPECT_EQ(manual, 1u);
  EXPECT_EQ(digiSign, 0u);
  EXPECT_EQ(Invoke(first, u"GetFullOnline").ToBStr(), u"1");
  EXPECT_EQ(Invoke(first, u"ChangeOfflinePassword", {Variant(u"agent01"), Variant(u"a"), Variant(u"b")}).ToBStr(), u"");
  // Month 2 of 2024 should give that month's last day, 29-Feb-2024 in a leap year, as Param04 of
  // the report link.
  const std::u16string report =
      Invoke(first, u"GetRenewalListPath", {Variant(u"agent01"), Variant(agentCode), Variant(u"2"), Variant(u"2024")})
          .ToBStr();
  // 47 is the length of the expected prefix, so the link must start with the seeded Https Url
  // followed by the listing page.
  EXPECT_EQ(report.substr(0, 47), u"https://reports.torvane.test/ReportListing.asp?");
  EXPECT_NE(report.find(u"&Param04=29-Feb-2024&"), std::u16string::npos);

  // The agent bar and the referred-risk panel.
  ObjectPtr bar = CreateObject(u"CavrelAgentBar.clsAgentBar");
  // The reply is the agent code, then "N", each followed by a field separator.
  EXPECT_EQ(Invoke(bar, u"GetAgentBarDetails", {Variant(u"agent01"), Variant(agentCode)}).ToBStr(),
            u"A0001" + kFld + u"N" + kFld);
  ObjectPtr risks = CreateObject(u"ReferredRisk.clsReferredRisk");
  const std::u16string riskList =
      Invoke(risks, u"GetReferredRiskList", {Variant(u"agent01"), Variant(agentCode), Variant(u"")}).ToBStr();
  // Splitting on the record separator must give exactly two parts.
  EXPECT_EQ(SplitText(riskList, kRec).size(), 2u);

  // A common function over the same server: the phone prefixes of the stand-in.
  EXPECT_EQ(Invoke(com, u"CheckInvalidPhone", {Variant(u"0312345678"), Variant(false)}), Variant(false));
  // No message box may appear anywhere in the whole start-up.
  EXPECT_TRUE(ui->Transcript().empty());
}

// After agent01 logs in, Save and Delete answer status 5 and Read still works. After clerk01 logs
// in, all three succeed, and a deleted role then reads back as status 1.
TEST_F(FrontEndStartUp, OnlyAnAdministratorChangesSecurityRecords) {
  ASSERT_EQ(LogInThroughTheDialog(u"agent01", u"Secret01")[0], u"0");
  ObjectPtr rights = CreateObject(u"CavrelUISecurity.Security");
  // The role kind is passed as a 32-bit integer variant, as the class takes it by name.
  const Variant role(std::int32_t{eRole});
  EXPECT_EQ(Invoke(rights, u"Save", {role, Variant(u"CLAIMS"), Variant(u"<role/>")}).ToBStr().substr(0, 2),
            u"5" + kSep);
  EXPECT_EQ(Invoke(rights, u"Delete", {role, Variant(u"AGENT")}).ToBStr(), u"5");
  // The refused Delete left the AGENT role in place.
  EXPECT_EQ(Invoke(rights, u"Read", {role, Variant(u"AGENT")}).ToBStr(), u"0" + kSep + u"AGENT" + kFld + u"Agent");

  // A second login replaces the session, so the rights checks now follow clerk01.
  ASSERT_EQ(LogInThroughTheDialog(u"clerk01", u"Clerk001")[0], u"0");
  EXPECT_EQ(Invoke(rights, u"Save", {role, Variant(u"CLAIMS"), Variant(u"<role/>")}).ToBStr(), u"0" + kSep);
  EXPECT_EQ(Invoke(rights, u"Read", {role, Variant(u"CLAIMS")}).ToBStr(), u"0" + kSep + u"<role/>");
  EXPECT_EQ(Invoke(rights, u"Delete", {role, Variant(u"CLAIMS")}).ToBStr(), u"0");
  EXPECT_EQ(Invoke(rights, u"Read", {role, Variant(u"CLAIMS")}).ToBStr(), u"1" + kSep);
  // The branches of users come back as two records, KL and PG.
  EXPECT_EQ(Invoke(rights, u"Browse", {Variant(std::int32_t{eUser}), Variant(std::int32_t{eUserBranch})}).ToBStr(),
            u"0" + kSep + u"KL" + kRec + u"PG");
}

TEST_F(FrontEndStartUp, ClaimStatusAndCodeListsFromTheServer) {
  ASSERT_EQ(LogInThroughTheDialog(u"agent01", u"Secret01")[0], u"0");
  ObjectPtr claims = CreateObject(u"PelmarUIClmStatus.ClmStatusClass");
  // This class's reply is compared with a literal "$" after the status rather than with kSep.
  EXPECT_EQ(Invoke(claims, u"ReadClmStatusDetails", {Variant(u"CL-0001")}).ToBStr().substr(0, 2), u"0$");
  EXPECT_EQ(Invoke(claims, u"ReadClmStatusDetails", {Variant(u"none")}).ToBStr(), u"1$");
  ObjectPtr com = CreateObject(u"PelmarUIComClass.ComFuncClass");
  EXPECT_EQ(Invoke(com, u"GetSysParameterValue", {Variant(std::int32_t{1063})}).ToBStr(), u".;@;-");
  EXPECT_EQ(Invoke(com, u"GetAgentName", {Variant(u"A0002")}).ToBStr(), u"Lim Bee Leng Insurance");
  // The date comes from the fixture's manual clock, not the system clock.
  EXPECT_EQ(Invoke(com, u"GetCurrentDate").ToBStr(), u"15-Jun-2024");
  // The AppID and input pass straight through, and the echo handler returns the input after status
  // 0.
  EXPECT_EQ(Invoke(com, u"ExecuteClientProxy", {Variant(u"PelmarStandIn.Test.Echo"), Variant(u"ping")}).ToBStr(),
            u"0" + kSep + u"ping");
}

}  // namespace
}  // namespace pelmar::services
