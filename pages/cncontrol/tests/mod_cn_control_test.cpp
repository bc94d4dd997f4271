// modCNControl: the text tests of series codes and the agent checks against the server.
#include "pages/cncontrol/mod_cn_control.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"

namespace pelmar::cncontrol::test {
namespace {

// Checks modCNControl's code text tests and its agent calls against the scripted server. HasSpace
// and HasHyphen run over a table of strings with a blank or hyphen at the start, in the middle and
// at the end; a tab does not count as a blank. VerifyAgent is checked three ways: an accepted
// code, a refused code that shows one box, and a transport answer that shows none. GetAgentName
// asks for the name only after Verify accepts the code.
TEST(CNControlCodeTests, BlanksAndHyphensAnywhere) {
  struct Case {
    const char16_t* text;
    bool space;
    bool hyphen;
  };
  const Case cases[] = {{u"", false, false},     {u"AB", false, false},   {u" AB", true, false},
                        {u"A B", true, false},   {u"AB ", true, false},   {u"A-1", false, true},
                        {u"-A", false, true},    {u"A1-", false, true},   {u"A1", false, false},
                        {u"A -1", true, true},   {u"\tA", false, false},  {u" ", true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(modCNControl::HasSpace(c.text), c.space) << ToUtf8(c.text);
    EXPECT_EQ(modCNControl::HasHyphen(c.text), c.hyphen) << ToUtf8(c.text);
  }
}

using ModCNControlTest = CNControlTest;

TEST_F(ModCNControlTest, VerifyShowsOneBoxForARefusalAndNoneForATransportFailure) {
  EXPECT_TRUE(modCNControl::VerifyAgent(u"A0001"));
  EXPECT_TRUE(BoxTexts().empty());
  // X9999 is refused by the server, so the page raises exactly one box with an OK button and an
  // exclamation icon.
  EXPECT_FALSE(modCNControl::VerifyAgent(u"X9999"));
  ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid Agent Code!"});
  EXPECT_EQ(ui->Transcript()[0].caption, u"Invalid entry");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // Clearing the transcript here means the next check sees only what the NOSUCH call raised.
  ui->ClearTranscript();
  EXPECT_FALSE(modCNControl::VerifyAgent(u"NOSUCH"));  // the scripted proxy answers 97
  EXPECT_TRUE(BoxTexts().empty());
  // The code goes as it was given.
  EXPECT_EQ(CallsOf(u"DazoRodazaded.Agent.Verify"), (std::vector<BStr>{u"A0001", u"X9999", u"NOSUCH"}));
}

TEST_F(ModCNControlTest, AgentNameAsksOnlyAfterTheCodeIsAccepted) {
  EXPECT_EQ(modCNControl::GetAgentName(u"A0001"), u"Tan Motor Agency");
  // Each call is recorded as method|argument, so this also proves the order: Verify first, then
  // GetName.
  EXPECT_EQ(server.calls, (std::vector<BStr>{u"DazoRodazaded.Agent.Verify|A0001", u"DazoRodazaded.Agent.GetName|A0001"}));
  server.calls.clear();
  EXPECT_EQ(modCNControl::GetAgentName(u"X9999"), u"");
  // After a refusal no GetName call is made, and the name comes back empty.
  EXPECT_EQ(server.calls, std::vector<BStr>{u"DazoRodazaded.Agent.Verify|X9999"});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Invalid Agent Code!"});
  // A name answer with an error still gives what came back, without a box.
  server.Answer(u"DazoRodazaded.Agent.Verify", u"A0003", u"");
  server.Answer(u"DazoRodazaded.Agent.GetName", u"A0003", u"PARTIAL", 5);
  ui->ClearTranscript();
  EXPECT_EQ(modCNControl::GetAgentName(u"A0003"), u"PARTIAL");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::cncontrol::test
