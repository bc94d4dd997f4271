// The operations of several service classes over one store each, through the server: the front
// end's parameter list and the global dialogs' parameter reads answer one parameter store (a value
// changed while a screen runs is what every read gives next); login, the security records and the
// user search answer one agent store.
#include <gtest/gtest.h>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/login_handlers.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;

class OneParameterSet : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    dialogs = InstallGlbDlgsHandlers(*server);
    frontEnd = InstallFrontEndHandlers(*server, FixtureFrontEndData(), dialogs->Parameters());
    LogIn(u"agent01", u"secret");
  }
  std::u16string Answer(const std::u16string& appId, const std::u16string& input) {
    std::u16string reply;
    EXPECT_EQ(Call(appId, input, reply), 0) << ToUtf8(appId);
    return reply;
  }
  std::u16string ListRow(const std::u16string& code) {
    for (const std::u16string& row : SplitText(Answer(u"DazoRodazaded.Find.Browse", u"2"), kRec))
      if (row.starts_with(code + kFld)) return row.substr(code.size() + 1);
    return u"(none)";
  }

  std::shared_ptr<GlbDlgsHandlers> dialogs;
  std::shared_ptr<FrontEndState> frontEnd;
};

TEST_F(OneParameterSet, TheListAndTheReadsAgreeAlsoAfterAChange) {
  EXPECT_EQ(frontEnd->parameters, dialogs->Parameters());
  for (const SystemParameter& parameter : FixtureSystemParameters()) {
    EXPECT_EQ(ListRow(parameter.code), parameter.value) << ToUtf8(parameter.code);
    EXPECT_EQ(Answer(u"DazoRodazaded.Find.FindSystemParameter", parameter.code), parameter.value);
  }
  frontEnd->parameters->SetValue(u"1047", u"1");
  frontEnd->parameters->SetValue(u"1001", u"03");
  EXPECT_EQ(ListRow(u"1047"), u"1");
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.FindSystemParameter", u"1047"), u"1");
  EXPECT_EQ(ListRow(u"1001"), u"03");
  EXPECT_EQ(Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1001"),
            u"1001" + kFld + u"Third-party cover codes" + kFld + u"03");
}

TEST_F(OneParameterSet, TheInsurersAndTheSecurityDevicesWithTheirMaintenanceFlag) {
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.Browse", u"6"),
            u"INS01" + kFld + u"ALPHA INSURANCE" + kRec + u"INS02" + kFld + u"BETA ASSURANCE");
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.Browse", u"7"), u"01" + kFld + u"Alarm" + kFld + u"0" + kRec + u"02" + kFld +
                                                          u"Immobiliser" + kFld + u"0" + kRec + u"03" + kFld +
                                                          u"GPS tracker" + kFld + u"1");
  // The trade-plate make and model are the stand-in's trade-plate vehicle.
  EXPECT_EQ(ListRow(u"1034"), u"TP");
  EXPECT_EQ(ListRow(u"1029"), u"TP000");
}

// The mortgagee list fails once when asked to, then answers again; other lists are not touched.
TEST_F(OneParameterSet, TheMortgageeListFailsOnRequest) {
  std::u16string mortgagees = Answer(u"DazoRodazaded.Find.Browse", u"1");
  frontEnd->codeTables->FailNext(u"DazoRodazaded.Find.Browse:1", 7);
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.Browse", u"6"),
            u"INS01" + kFld + u"ALPHA INSURANCE" + kRec + u"INS02" + kFld + u"BETA ASSURANCE");
  std::u16string reply;
  EXPECT_EQ(Call(u"DazoRodazaded.Find.Browse", u"1", reply), 7);
  EXPECT_EQ(reply, u"");
  EXPECT_EQ(Answer(u"DazoRodazaded.Find.Browse", u"1"), mortgagees);
}

class OneAgentStore : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    InstallLoginHandlers(*server, agents);
    InstallGlbDlgsHandlers(*server, FixtureGlbDlgsData(), agents);
    InstallFrontEndHandlers(*server, FixtureFrontEndData(), nullptr, agents);
  }
  HandlerResult Ask(const std::u16string& appId, const std::u16string& input) {
    HandlerResult r;
    r.error = Call(appId, input, r.returnValue);
    return r;
  }

  std::shared_ptr<AgentStore> agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
};

TEST_F(OneAgentStore, SecurityUsersAreTheStoresUsersWithARole) {
  LogIn(u"agent01", u"Secret01");
  EXPECT_EQ(Ask(u"PelmarSecurity.User.BrowseAgent", u"").returnValue, u"A0001" + kRec + u"A0002");
  // A user given a role in the store is a security user at once, and found by the user search.
  LoginUser raju = *agents->User(u"agent03");
  raju.role = u"AGENT";
  raju.branch = u"JB";
  raju.status = u"ACTIVE";
  agents->PutUser(raju);
  EXPECT_EQ(Ask(u"PelmarSecurity.User.BrowseBranch", u"").returnValue, u"JB" + kRec + u"KL" + kRec + u"PG");
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseUser", u"raju" + std::u16string(client::ParamSeparator) + u"1").returnValue,
            u"agent03" + kFld + u"Raju Kumar");
  // Only the administrator deletes a security user; the user keeps its login.
  EXPECT_EQ(Ask(u"PelmarSecurity.User.Delete", u"agent02").error, kSecurityRefused);
  LogIn(u"clerk01", u"Clerk001");
  EXPECT_EQ(Ask(u"PelmarSecurity.User.Delete", u"agent02").error, 0);
  EXPECT_EQ(Ask(u"PelmarSecurity.User.BrowseAgent", u"").returnValue, u"A0001" + kRec + u"A0003");
  EXPECT_EQ(agents->User(u"agent02")->role, u"");
  const std::u16string P(client::ParamSeparator);
  EXPECT_EQ(Ask(u"CavrelLoginServer.ServerLogin.VerifyUser", u"agent02" + P + u"Secret02").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
