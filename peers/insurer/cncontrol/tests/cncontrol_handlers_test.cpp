// The stand-in's stock-control operations over its store and an agent store.
#include <gtest/gtest.h>

#include "peers/insurer/cncontrol/cncontrol_handlers.h"

namespace pelmar::peers {
namespace {

// P separates the parts of an input, F the fields of a record, R the records of a list.
const std::u16string P(u"\uFFFB"), F(u"\uFFFE"), R(u"\uFFFF");

class StockControlOperations : public ::testing::Test {
 protected:
  // Every call shares one state, so each test sees the effects of its earlier calls.
  HandlerResult Run(const std::u16string& appId, const std::u16string& input) { return RunStockControl(*state, appId, input); }
  std::vector<std::u16string> FieldsOf(const HandlerResult& r) { return SplitText(r.returnValue, F); }
  static std::u16string SeriesInput(const std::u16string& code, const std::u16string& stamp, const std::u16string& text) {
    // Code, then after P the stamp, text, class "M" and three more fields joined by F; an empty
    // stamp asks for a new series.
    return code + P + JoinText({stamp, text, u"M", u"0", u" ", u"1"}, F);
  }
  std::shared_ptr<AgentStore> agents = std::make_shared<AgentStore>(FixtureAgents(), std::vector<LoginUser>{});
  std::shared_ptr<StockControlState> state = MakeStockControlState(agents);
};

TEST_F(StockControlOperations, SeriesAreCreatedChangedUnderTheirStampAndDeleted) {
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N").error, 1);
  // Created with a lower-case code, read back with "n"; WriteSeries answers with the new stamp,
  // which the read shows as field 0.
  auto created = Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"n", u"", u"New"));
  ASSERT_EQ(created.error, 0);
  // The same code again as new, and a stale stamp, are refused.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", u"", u"Again")).error, 1);
  auto read = Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"n");
  ASSERT_EQ(read.error, 0);
  EXPECT_EQ(FieldsOf(read), (std::vector<std::u16string>{created.returnValue, u"New", u"M", u"0", u" ", u"1"}));
  // The current stamp opens the series and yields a new one, so the old stamp is refused at the
  // next write.
  auto changed = Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", created.returnValue, u"Changed"));
  ASSERT_EQ(changed.error, 0);
  EXPECT_NE(changed.returnValue, created.returnValue);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", created.returnValue, u"Late")).error, 1);
  // Another series' stamp does not open this one.
  auto a = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"A"));
  // Stamps are unique across series, so series A's stamp cannot open N.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"N", a[0], u"Wrong")).error, 1);
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N"))[1], u"Changed");
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"N").error, 0);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"N").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"N").error, 1);
}

TEST_F(StockControlOperations, SeriesListsAndMalformedInputs) {
  // Kind "0" lists code and description by F, records by R, in the order A, B, KL; kind "2" puts
  // the code and " - " before the description.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0").returnValue,
            u"A" + F + u"Motor series A" + R + u"B" + F + u"Motor series B" + R + u"KL" + F + u"Other series KL");
  EXPECT_EQ(SplitText(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2").returnValue, R)[0], u"A" + F + u"A - Motor series A");
  // The system-parameter page's series lists.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"1").returnValue,
            Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0").returnValue);
  // With every series deleted, both lists answer 1.
  for (const char16_t* code : {u"A", u"B", u"KL"}) Run(u"UlvoGIUWR.CoverNote.DeleteSeries", code);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"0").error, 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseSeries", u"2").error, 1);
  // An unknown list kind, a write with no fields, a write with too few, and one with an empty
  // stamp and class "Z".
  const std::vector<std::pair<std::u16string, std::u16string>> malformed = {
      {u"UlvoGIUWR.CoverNote.BrowseSeries", u"3"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N" + P + u"x" + F + u"y"},
      {u"UlvoGIUWR.CoverNote.WriteSeries", u"N" + P + JoinText({u"", u"d", u"Z", u"0", u" ", u"0"}, F)},
      {u"UlvoGIUWR.CoverNote.WriteFloat", u"A0001"},
      {u"UlvoGIUWR.CoverNote.Unknown", u""},
  };
  // The input is printed so the failing case can be told apart.
  for (const auto& [appId, input] : malformed) EXPECT_EQ(Run(appId, input).error, kStockUnknownError) << ToUtf8(input);
}

TEST_F(StockControlOperations, AgentsVerifyActiveOrNot) {
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"A0001").error, 0);
  // Verify answers 0 for an inactive agent too; only the status "S" tells it apart.
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"A0009").error, 0);
  EXPECT_EQ(agents->Agent(u"A0009")->status, u"S");
  EXPECT_EQ(Run(u"DazoRodazaded.Agent.Verify", u"NOBODY").error, kUnknownAgent);
}

TEST_F(StockControlOperations, FloatsAreWrittenOnlyUnderTheirOwnRecordsStamp) {
  state->coverNotes->stock.AddRange(u"A0001", u"KL", 1, 3);  // three of the other class
  auto a1 = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0001"));
  ASSERT_EQ(a1.size(), 12u);
  EXPECT_EQ(std::vector<std::u16string>(a1.begin() + 1, a1.end()),
            (std::vector<std::u16string>{u"Tan Ah Kow Agency", u"KL", u"A", u"100", u"20", u"50", u"3", u"5000", u"2000",
                                         u"800", u"300"}));
  auto a2 = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002"));
  // Each agent's float record carries its own stamp.
  EXPECT_NE(a1[0], a2[0]);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"NOBODY").error, 1);
  // Agent, then after P the stamp, the motor float in field 4 and five more fields.
  auto write = [&](const std::u16string& agent, const std::u16string& stamp, const std::u16string& motor) {
    return Run(u"UlvoGIUWR.CoverNote.WriteFloat", agent + P + JoinText({stamp, motor, u"60", u"5000", u"2000", u"800", u"300"}, F));
  };
  // A0002 saved with A0001's stamp (another agent keyed without Go): refused, nothing written.
  EXPECT_EQ(write(u"A0002", a1[0], u"999").error, 1);
  // The refused write leaves A0002's motor float at 100.
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002"))[4], u"100");
  auto saved = write(u"A0001", a1[0], u"150");
  ASSERT_EQ(saved.error, 0);
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0001"))[4], u"150");
  EXPECT_EQ(write(u"A0001", a1[0], u"160").error, 1);  // stale now
  // With a current stamp, a negative or non-numeric float answers 2.
  EXPECT_EQ(write(u"A0001", saved.returnValue, u"-1").error, 2);
  EXPECT_EQ(write(u"A0001", saved.returnValue, u"abc").error, 2);
  // An agent without a float record gets one at its first read.
  EXPECT_EQ(FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0009"))[4], u"0");
}

TEST_F(StockControlOperations, QueuedErrorsAnswerWithoutActing) {
  // Errors are queued per AppID and each answers one request.
  state->QueueError(u"UlvoGIUWR.CoverNote.WriteFloat", 2);
  state->QueueError(u"UlvoGIUWR.CoverNote.DeleteSeries", 1);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteFloat", u"anything").error, 2);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A").error, 1);
  // The queued delete acted on nothing, so series A is still read.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.ReadSeries", u"A").error, 0);  // still there
  // The queued entry is used up, so this delete acts.
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"A").error, 0);
}

TEST_F(StockControlOperations, GenerateAddsARangeWithinTheFloatOfAnActiveAgent) {
  auto generate = [&](const std::u16string& agent, const std::u16string& series, const std::u16string& from,
                      const std::u16string& to) {
    // An empty first field, the date, agent, series, first and last number, and a second date.
    return Run(u"UlvoGIUWR.CoverNote.Generate", JoinText({u"", u"14-Jun-2024", agent, series, from, to, u"31-Dec-2024"}, F));
  };
  auto& stock = state->coverNotes->stock;
  // A0001 holds A-000501 to A-000520 (motor, float 100).
  auto issued = generate(u"A0001", u"A", u"000521", u"000530");
  ASSERT_EQ(issued.error, 0);
  // Issuances are numbered "ISS" plus six digits from "ISS000001".
  EXPECT_EQ(issued.returnValue, u"ISS000001");
  EXPECT_EQ(stock.OwnerOf(u"A-000530"), u"A0001");
  // 20 numbers held plus 10 issued leave 30 unused.
  EXPECT_EQ(stock.UnusedCount(u"A0001", u"A"), 30u);
  // A number some stock holds already, an inactive agent, a float passed, bad requests.
  EXPECT_EQ(generate(u"A0002", u"A", u"000530", u"000531").error, kStockUnknownError);
  EXPECT_EQ(stock.OwnerOf(u"A-000531"), u"");
  // A0009 is inactive, answered with 2.
  EXPECT_EQ(generate(u"A0009", u"A", u"000600", u"000601").error, 2);
  // 30 unused plus 71 in the range passes the motor float of 100, answered with 1; 70 exactly
  // fills it.
  EXPECT_EQ(generate(u"A0001", u"A", u"000600", u"000670").error, 1);  // 30 + 71 > 100
  EXPECT_EQ(generate(u"A0001", u"A", u"000600", u"000669").error, 0);  // 30 + 70 = 100
  EXPECT_EQ(generate(u"A0001", u"Z", u"1", u"2").error, kStockUnknownError);
  EXPECT_EQ(generate(u"A0001", u"A", u"9", u"8").error, kStockUnknownError);
  // A seven-digit number is refused.
  EXPECT_EQ(generate(u"A0001", u"A", u"1234567", u"1234568").error, kStockUnknownError);
  EXPECT_EQ(generate(u"NOBODY", u"A", u"1", u"2").error, kStockUnknownError);
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.Generate", u"x" + F + u"14-Jun-2024").error, kStockUnknownError);
  // The history of the agent, in the order issued.
  auto history = Run(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001");
  ASSERT_EQ(history.error, 0);
  auto rows = SplitText(history.returnValue, R);
  // Two issuances: 521 to 530 and 600 to 669.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], JoinText({u"ISS000001", u"14-Jun-2024", u"A", u"000521", u"000530"}, F));
  EXPECT_EQ(Run(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0002").error, 1);
  // historyFieldCount cuts each history record to its first four fields.
  state->historyFieldCount = 4;
  EXPECT_EQ(SplitText(SplitText(Run(u"UlvoGIUWR.CoverNote.BrowseIssuance", u"A0001").returnValue, R)[0], F).size(), 4u);
}

TEST_F(StockControlOperations, TransferMovesOnlyUnusedNumbersOfTheGiver) {
  auto transfer = [&](const std::u16string& giver, const std::u16string& receiver, const std::u16string& from,
                      const std::u16string& to) {
    return Run(u"UlvoGIUWR.CoverNote.Transfer", JoinText({u"", u"14-Jun-2024", giver, receiver, u"A", from, to}, F));
  };
  auto& stock = state->coverNotes->stock;
  // A-000510 now used, so any transfer covering it is refused whole.
  ASSERT_EQ(stock.UseNumber(u"A0001", u"A-000510"), 0);
  EXPECT_EQ(transfer(u"A0001", u"A0002", u"000509", u"000511").error, kStockUnknownError);  // 510 is used
  EXPECT_EQ(transfer(u"A0002", u"A0001", u"000501", u"000502").error, kStockUnknownError);  // not the giver's
  EXPECT_EQ(transfer(u"A0001", u"A0009", u"000501", u"000502").error, 2);
  auto moved = transfer(u"A0001", u"A0002", u"000515", u"000520");
  ASSERT_EQ(moved.error, 0);
  EXPECT_EQ(moved.returnValue, u"TRF000001");
  EXPECT_EQ(stock.OwnerOf(u"A-000515"), u"A0002");
  // The moved number belongs to A0002 alone: A0001's use answers 2.
  EXPECT_EQ(stock.UseNumber(u"A0001", u"A-000515"), 2);
  EXPECT_EQ(stock.UseNumber(u"A0002", u"A-000515"), 0);
  // The receiver's float: A0002 holds B-000001 to B-000020 and five of A now (motor, float 100).
  auto floats = FieldsOf(Run(u"UlvoGIUWR.CoverNote.ReadFloat", u"A0002"));
  // 20 B numbers plus 5 A numbers make 25 motor numbers held.
  EXPECT_EQ(floats[5], u"25");
  // A motor float of 26 under the stamp just read: two more numbers would make 27 and are refused,
  // one makes 26 and passes.
  Run(u"UlvoGIUWR.CoverNote.WriteFloat", u"A0002" + P + JoinText({floats[0], u"26", u"50", u"1", u"1", u"1", u"1"}, F));
  EXPECT_EQ(transfer(u"A0001", u"A0002", u"000511", u"000512").error, 1);
  EXPECT_EQ(transfer(u"A0001", u"A0002", u"000511", u"000511").error, 0);
}

TEST_F(StockControlOperations, SeriesWrittenHereAreThoseTheSeriesCheckKnows) {
  // The series store is the one the series check reads, so NX-000001 is unknown until series NX is
  // written.
  EXPECT_FALSE(state->series->Find(u"NX-000001"));
  ASSERT_EQ(Run(u"UlvoGIUWR.CoverNote.WriteSeries", SeriesInput(u"NX", u"", u"New")).error, 0);
  auto found = state->series->Find(u"NX-000001");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->code, u"NX");
  EXPECT_EQ(found->seriesClass, u"M");
  EXPECT_EQ(state->series->Find(u"KL-000001")->seriesClass, u"O");
  ASSERT_EQ(Run(u"UlvoGIUWR.CoverNote.DeleteSeries", u"NX").error, 0);
  // Deleting the series removes it from the check as well.
  EXPECT_FALSE(state->series->Find(u"NX-000001"));
}

}  // namespace
}  // namespace pelmar::peers
