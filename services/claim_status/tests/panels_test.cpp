// The claim-status, referred-risk and agent-bar services against a scripted server.
#include <gtest/gtest.h>

#include "services/agentbar_panel/agent_bar.h"
#include "services/claim_status/clm_status.h"
#include "services/common_functions/tests/service_fixture.h"
#include "services/referral_panel/referred_risk.h"

namespace pelmar::services::testing {
namespace {

using PanelsTest = ServiceTest;

TEST_F(PanelsTest, ClaimStatusJoinsStatusAndOutputWithDollar) {
  ClmStatusClass claims;
  server.On(u"Cavrel.Claim.Read", {0, u"X"});
  BStr empty;
  // An empty key still makes the call, and it is sent to the server as empty input.
  EXPECT_EQ(claims.ReadClmStatusDetails(empty), u"0$X");
  EXPECT_EQ(server.calls.back().input, u"");
  // Scripting the same application again replaces the earlier answer, which the next expectation
  // relies on.
  server.On(u"Cavrel.Claim.Read", {97, u""});
  BStr key = u"C1";
  EXPECT_EQ(claims.ReadClmStatusDetails(key), u"97$");
  server.On(u"DazoRodazaded.Maintenance.BrowseClaimGroup", {5, u"G1" + R + u"G2"});
  EXPECT_EQ(claims.GetClaimGroup(), u"G1" + R + u"G2");  // error number dropped
}

TEST_F(PanelsTest, ReferredRiskSendsThreeParameters) {
  clsReferredRisk risks;
  server.On(u"UlvoGIUWR.CoverNote.GetReferredRiskList", {3, u"rows"});
  EXPECT_EQ(risks.GetReferredRiskList(u"u1", u"A001", u""), u"rows");
  // The empty third parameter still leaves its separator in place, so the input ends with P.
  EXPECT_EQ(server.calls.back().input, u"u1" + P + u"A001" + P);
}

TEST_F(PanelsTest, AgentBarSendsTheAgentCodeOnly) {
  clsAgentBar bar;
  bar.GetAgentBarDetails(u"u1", u"A001");
  bar.GetAgentBarDetails(u"u2", u"A001");
  bar.GetAgentBarRemarks(u"u1", u" A001 ");
  ASSERT_EQ(server.calls.size(), 3u);
  EXPECT_EQ(server.calls[0].appId, u"UlvoGIUWR.CoverNote.GetAgentBarDetails");
  // Two different user ids give identical input, which shows that the user id is never sent.
  EXPECT_EQ(server.calls[0].input, server.calls[1].input);
  EXPECT_EQ(server.calls[2].appId, u"UlvoGIUWR.CoverNote.GetAgentBarRemarks");
  EXPECT_EQ(server.calls[2].input, u" A001 ");  // nothing trimmed
}

TEST_F(PanelsTest, NoProxyReachesTheScriptAsAnError) {
  // With no proxy, every service call throws ComError instead of returning text.
  RemoveProxy();
  EXPECT_THROW(clsAgentBar().GetAgentBarDetails(u"u", u"a"), ComError);
  EXPECT_THROW(clsReferredRisk().GetReferredRiskList(u"u", u"a", u"1"), ComError);
  EXPECT_THROW(ClmStatusClass().GetClaimGroup(), ComError);
}

TEST_F(PanelsTest, LateBoundMembers) {
  auto& classes = ClassRegistry::Instance();
  for (const ClassInfo& info : {ClmStatusClass::Class(), clsReferredRisk::Class(), clsAgentBar::Class()}) {
    // Registering lets CreateObject find each class by its program id. The fixture's registered
    // list records each clsid.
    classes.Register(info);
    registered.push_back(info.clsid);
  }
  server.On(u"Cavrel.Claim.Read", {0, u"ok"});
  EXPECT_EQ(Invoke(CreateObject(u"PelmarUIClmStatus.ClmStatusClass"), u"ReadClmStatusDetails", {Variant(u"C")}).ToBStr(),
            u"0$ok");
  // No answer is scripted for this application, and the call yields empty text.
  EXPECT_EQ(Invoke(CreateObject(u"ReferredRisk.clsReferredRisk"), u"GetReferredRiskList",
                   {Variant(u"u"), Variant(u"a"), Variant(u"1")})
                .ToBStr(),
            u"");
  ObjectPtr bar = CreateObject(u"CavrelAgentBar.clsAgentBar");
  // The second agent-bar member gets the first dispatch id plus one.
  EXPECT_EQ(bar->Members()->DispIdOf(u"GetAgentBarRemarks"), 0x60030001);
}

}  // namespace
}  // namespace pelmar::services::testing
