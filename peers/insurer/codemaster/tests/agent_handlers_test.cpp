// The agent page's operations over the front end's agent store, through the server: write with the
// stamp read, delete, browse by name with the listing limit, the GL sources, and the PIN request,
// which only the administrator's role may make.
#include <gtest/gtest.h>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/codemaster/agent_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"

namespace pelmar::peers {
namespace {
using client::testing::kFld;
// Separates the code from the record in writes and from the stamp in deletes.
constexpr char16_t kP[] = u"\uFFFB";

class AgentHandlers : public client::testing::ProxyFixture {
 protected:
  // The agent handlers work on the state the front end's handlers return, so those are installed
  // first; the tests then reach the same agent store through frontEnd.
  void SetUp() override {
    ProxyFixture::SetUp();
    frontEnd = InstallFrontEndHandlers(*server);
    InstallAgentHandlers(*server, frontEnd);
  }
  // Call returns the status and fills the answer text, so the two are gathered into one
  // HandlerResult.
  HandlerResult Ask(const std::u16string& appId, const std::u16string& input) {
    HandlerResult r;
    r.error = Call(appId, input, r.returnValue);
    return r;
  }
  // A record of eleven fields joined by kFld: the stamp, the name, then fixed values. An empty
  // stamp asks for a create.
  static std::u16string Written(const std::u16string& stamp, const std::u16string& name) {
    return stamp + kFld + name + kFld + u"ADDR" + kFld + u"03-1" + kFld + u"A" + kFld + u"A" + kFld + u"KL" + kFld +
           u"S1" + kFld + u"G01" + kFld + u"GRP" + kFld + u"14-Jun-2024";
  }
  std::shared_ptr<FrontEndState> frontEnd;
};

TEST_F(AgentHandlers, WriteReadDeleteWithTheStampRead) {
  LogIn(u"clerk01", u"Secret01");
  // The code is sent in lower case and read back under "A0200", and the first field of the answer
  // is the stamp a later change or delete must send.
  HandlerResult created = Ask(u"DazoRodazaded.Maintenance.WriteAgent", u"a0200" + std::u16string(kP) + Written(u"", u"NEW"));
  ASSERT_EQ(created.error, 0);
  const std::u16string stamp = SplitText(created.returnValue, kFld)[0];
  HandlerResult read = Ask(u"DazoRodazaded.Maintenance.ReadAgent", u"A0200");
  ASSERT_EQ(read.error, 0);
  std::vector<std::u16string> f = SplitText(read.returnValue, kFld);
  ASSERT_GE(f.size(), 17u);
  EXPECT_EQ(f[0], stamp);
  EXPECT_EQ(f[1], u"NEW");
  EXPECT_EQ(f[6], u"KL");
  EXPECT_EQ(f[12], u"14-Jun-2024");
  // Creating again, a stale stamp, a wrong width: refused, nothing written.
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteAgent", u"A0200" + std::u16string(kP) + Written(u"", u"X")).error, 1);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteAgent", u"A0200" + std::u16string(kP) + Written(u"old", u"X")).error, 1);
  // A record of two fields is the wrong width and answers 99; after all three refusals the name is
  // still "NEW".
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteAgent", u"A0200" + std::u16string(kP) + u"x" + kFld + u"y").error, 99);
  EXPECT_EQ(frontEnd->agents->Agent(u"A0200")->name, u"NEW");
  // A delete also needs the current stamp: "old" is refused and the agent is kept until the stamp
  // from the create is sent.
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteAgent", u"A0200" + std::u16string(kP) + u"old").error, 1);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteAgent", u"A0200" + std::u16string(kP) + stamp).error, 0);
  EXPECT_FALSE(frontEnd->agents->Agent(u"A0200"));
}

TEST_F(AgentHandlers, BrowseByNameAnswersTwoAboveTheLimit) {
  LogIn(u"clerk01", u"Secret01");
  HandlerResult one = Ask(u"DazoRodazaded.Maintenance.BrowseAgent", u"tan ah");
  EXPECT_EQ(one.error, 0);
  EXPECT_EQ(SplitText(one.returnValue, kFld)[0], u"A0001");
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseAgent", u"NOBODY BY THAT NAME").error, 1);
  // Adds kAgentBrowseLimit + 1 agents of one name, one more than the limit, so the lower-case
  // browse "many" answers 2 instead of a list.
  for (std::size_t i = 0; i <= kAgentBrowseLimit; ++i) {
    AgentRecord a;
    a.code = u"M" + ToText(static_cast<long long>(1000 + i));
    a.name = u"MANY AGENCY";
    frontEnd->agents->PutAgent(a);
  }
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseAgent", u"many").error, 2);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseGLSource", u"").error, 0);
}

// LogIn changes the user the handlers are called for, so one test covers both the refused agent
// and the administrator.
TEST_F(AgentHandlers, OnlyTheAdministratorGetsAPinAndTheReadShowsIt) {
  LogIn(u"agent01", u"Secret01");
  HandlerResult refused = Ask(u"CavrelLoginServer.ServerLogin.GeneratePIN", u"A0001");
  EXPECT_EQ(refused.error, kPinRefused);
  EXPECT_EQ(refused.returnValue, u"");
  LogIn(u"clerk01", u"Secret01");
  HandlerResult pin = Ask(u"CavrelLoginServer.ServerLogin.GeneratePIN", u"a0001");
  ASSERT_EQ(pin.error, 0);
  EXPECT_EQ(pin.returnValue.size(), 6u);
  std::vector<std::u16string> f = SplitText(Ask(u"DazoRodazaded.Maintenance.ReadAgent", u"A0001").returnValue, kFld);
  // The PIN given is stored on the agent and shows in its read at field 10, with field 11 filled
  // alongside it.
  EXPECT_EQ(f[10], pin.returnValue);
  EXPECT_FALSE(f[11].empty());
  // An unknown agent answers 1 even for the administrator.
  EXPECT_EQ(Ask(u"CavrelLoginServer.ServerLogin.GeneratePIN", u"A9999").error, 1);
}

}  // namespace
}  // namespace pelmar::peers
