// The stand-in's stock-control operations over its store and an agent store.
#include <gtest/gtest.h>

#include "peers/insurer/cncontrol/cncontrol_handlers.h"

namespace pelmar::peers {
namespace {

const std::u16string P(u"\uFFFB"), F(u"\uFFFE"), R(u"\uFFFF");

class StockControlOperations : public ::testing::Test {
 protected:
  HandlerResult Run(const std::u16string& appId, const std::u16string& input) { return RunStockControl(*state, appId, input); }
  std::vector<std::u16string> FieldsOf(const HandlerResult& r) { return SplitText(r.returnValue, F); }
  static std::u16string SeriesInput(const std::u16string& code, const std::u16string& stamp, const std::u16string& text) {
    return code + P + JoinText({stamp, text, u"M", u"0", u" ", u"1"}, F);
  }
  std::shared_ptr<AgentStore> agents = std::make_shared<AgentStore>(FixtureAgents(), std::vector<LoginUser>{});
  std::shared_ptr<StockControlState> state = MakeStockControlState(agents);
};

TEST_F(StockControlOperations, SeriesAreCreatedChangedUnderTheirStampAndDeleted) {
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N").error, 1);
  auto created = Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"n", u"", u"New"));
  ASSERT_EQ(created.error, 0);
  // The same code again as new, and a stale stamp, are refused.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", u"", u"Again")).error, 1);
  auto read = Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"n");
  ASSERT_EQ(read.error, 0);
  EXPECT_EQ(FieldsOf(read), (std::vector<std::u16string>{created.returnValue, u"New", u"M", u"0", u" ", u"1"}));
  auto changed = Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", created.returnValue, u"Changed"));
  ASSERT_EQ(changed.error, 0);
  EXPECT_NE(changed.returnValue, created.returnValue);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", created.returnValue, u"Late")).error, 1);
  // Another series' stamp does not open this one.
  auto a = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"A"));
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", a[0], u"Wrong")).error, 1);
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N"))[1], u"Changed");
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"N").error, 0);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"N").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N").error, 1);
}

TEST_F(StockControlOperations, SeriesListsAndMalformedInputs) {
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0").returnValue,
            u"A" + F + u"Motor series A" + R + u"B" + F + u"Motor series B" + R + u"KL" + F + u"Other series KL");
  EXPECT_EQ(SplitText(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2").returnValue, R)[0], u"A" + F + u"A - Motor series A");
  for (const char16_t* code : {u"A", u"B", u"KL"}) Run(u"UlvoGIUWR.CoverNote.DeleteSeries", code);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2").error, 1);
  const std::vector<std::pair<std::u16string, std::u16string>> malformed = {
      {u"UlvoGIUWR.CoverNote.BrowseSeries", u"1"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N" + P + u"x" + F + u"y"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N" + P + JoinText({u"", u"d", u"Z", u"0", u" ", u"0"}, F)},
      {u"UlvoGIUWR.CoverNote.WriteFloat", u"A0001"},
      {u"UlvoGIUWR.CoverNote.Unknown", u""},
  };
  for (const auto& [appId, input] : malformed) EXPECT_EQ(Run(appId, input).error, kStockUnknownError) << ToUtf8(input);
}

TEST_F(StockControlOperations, AgentsVerifyActiveOrNot) {
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"A0001").error, 0);
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"A0009").error, 0);
  EXPECT_EQ(agents->Agent(u"A0009")->status, u"S");
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"NOBODY").error, kUnknownAgent);
}

TEST_F(StockControlOperations, FloatsAreWrittenOnlyUnderTheirOwnRecordsStamp) {
  state->unusedOfClass = [](const std::u16string& agent, const std::u16string& kind) {
    return std::size_t(agent == u"A0001" ? (kind == u"M" ? 20 : 3) : 0);
  };
  auto a1 = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0001"));
  ASSERT_EQ(a1.size(), 12u);
  EXPECT_EQ(std::vector<std::u16string>(a1.begin() + 1, a1.end()),
            (std::vector<std::u16string>{u"Tan Ah Kow Agency", u"KL", u"A", u"100", u"20", u"50", u"3", u"5000", u"2000",
                                         u"800", u"300"}));
  auto a2 = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002"));
  EXPECT_NE(a1[0], a2[0]);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"NOBODY").error, 1);
  auto write = [&](const std::u16string& agent, const std::u16string& stamp, const std::u16string& motor) {
    return Run(u"UlvoGIUWR.CoverNote.WriteFloat", agent + P + JoinText({stamp, motor, u"60", u"5000", u"2000", u"800", u"300"}, F));
  };
  // A0002 saved with A0001's stamp (another agent keyed without Go): refused, nothing written.
  EXPECT_EQ(write(u"A0002", a1[0], u"999").error, 1);
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002"))[4], u"100");
  auto saved = write(u"A0001", a1[0], u"150");
  ASSERT_EQ(saved.error, 0);
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0001"))[4], u"150");
  EXPECT_EQ(write(u"A0001", a1[0], u"160").error, 1);  // stale now
  EXPECT_EQ(write(u"A0001", saved.returnValue, u"-1").error, 2);
  EXPECT_EQ(write(u"A0001", saved.returnValue, u"abc").error, 2);
  // An agent without a float record gets one at its first read.
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0009"))[4], u"0");
}

TEST_F(StockControlOperations, QueuedErrorsAnswerWithoutActing) {
  state->QueueError(u"UlvoGIUWR.CoverNote.WriteFloat", 2);
  state->QueueError(u"UlvoGIUWR.CoverNote.DeleteSeries", 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteFloat", u"anything").error, 2);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"A").error, 0);  // still there
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
