/*
 * Checks the cover-note lookups against fixture data. Each call sends its parameters joined by
 * U+FFFB and reads back a status in error and a text in returnValue, whose records split on U+FFFF
 * and fields on U+FFFE. Most tests call the handler functions directly on FixtureCoverNoteData.
 * The SQL tests go through a GlbDlgsHandlers built on FixtureGlbDlgsData, by the operation's name.
 * The cancel test works on a CoverNoteState and inspects its cancelled map.
 */
#include <gtest/gtest.h>

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"

namespace pelmar::peers {
namespace {

TEST(CoverNoteHandlers, ScopeOfCoverIsTheStatus) {
  const CoverNoteData& data = FixtureCoverNoteData();
  // The scope is carried by the status alone: 0 for CO and TF, 1 for TP and for an unknown code,
  // with the text left empty in every case.
  EXPECT_EQ(GetScopeOfCover(data, u"CO").error, 0);
  EXPECT_EQ(GetScopeOfCover(data, u"TF").error, 0);
  EXPECT_EQ(GetScopeOfCover(data, u"TP").error, 1);
  EXPECT_EQ(GetScopeOfCover(data, u"unknown").error, 1);
  EXPECT_EQ(GetScopeOfCover(data, u"CO").returnValue, u"");
}

TEST(CoverNoteHandlers, NcdLevelsAndExtendedCoversOfTheClass) {
  const CoverNoteData& data = FixtureCoverNoteData();
  auto ncd = FindNCD(data, u"P01");
  EXPECT_EQ(ncd.error, 0);
  EXPECT_EQ(SplitText(ncd.returnValue, u"\uFFFF").size(), 6u);
  EXPECT_EQ(SplitText(ncd.returnValue, u"\uFFFF")[1], u"1\uFFFE25");
  // An unknown class is answered with empty text rather than a record list.
  EXPECT_EQ(FindNCD(data, u"X").returnValue, u"");
  // The input is the class and the cover joined by U+FFFB; each cover comes back as a record of
  // seven fields, the Malay text empty for P01.
  auto covers = FindExtendedCoverDetails(data, u"P01\uFFFBTP");
  // code, description, percentage, default and minimum premium, method, Malay description
  EXPECT_EQ(covers.returnValue, u"ND\uFFFEAdditional Named Driver\uFFFE0\uFFFE10\uFFFE10\uFFFEF\uFFFE\uFFFF"
                           u"AD\uFFFEAll Drivers\uFFFE0\uFFFE20\uFFFE20\uFFFEF\uFFFE");
  // a class with a list of its own for the motor cover is answered from it: the cover's
  // catalogue and its own
  const std::vector<std::u16string> goods = SplitText(FindExtendedCoverDetails(data, u"C01\uFFFBCO").returnValue, u"\uFFFF");
  ASSERT_EQ(goods.size(), 6u);
  EXPECT_EQ(goods.front(), u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP\uFFFECermin Depan");
  EXPECT_EQ(goods.back(), u"LLP\uFFFELegal Liability of Passengers\uFFFE\uFFFE\uFFFE\uFFFE\uFFFELiabiliti Penumpang");
  // An unknown class, or an input with no cover part, both answer empty text.
  EXPECT_EQ(FindExtendedCoverDetails(data, u"X\uFFFB01").returnValue, u"");
  EXPECT_EQ(FindExtendedCoverDetails(data, u"P01").returnValue, u"");
}

TEST(CoverNoteHandlers, TheSqlOperationReadsOneColumnOfTheFirstRow) {
  GlbDlgsHandlers handlers(FixtureGlbDlgsData());
  const std::u16string sql = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
  // The doubled quote is standard SQL quoting, so 'O''B' matches the code O'B.
  EXPECT_EQ(handlers.Handle(sql, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O''B'").returnValue, u"21");
  EXPECT_EQ(handlers.Handle(sql, u"SELECT TOP 1 PIAMCode FROM Insurer WHERE JPJCode = '14'").returnValue, u"P14");
  EXPECT_EQ(handlers.Handle(sql, u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = 'TP'").returnValue, u"TP");
  // A literal that is not closed, or a column that is no name, is refused.
  EXPECT_EQ(handlers.Handle(sql, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O'B'").error, kBadStatement);
  EXPECT_EQ(handlers.Handle(sql, u"SELECT 1;DROP FROM Insurer WHERE PIAMCode = 'x'").error, kBadStatement);
}

TEST(CoverNoteHandlers, VehicleModelsUnitsAndTheModelCheck) {
  const CoverNoteData& data = FixtureCoverNoteData();
  struct Case {
    std::u16string input;
    std::int32_t error;
    std::size_t models;
  };
  const Case cases[] = {
      {u"01\uFFFBsaga", 0, 1},  // ignoring case
      {u"01\uFFFB 1.3", 0, 2},
      {u"01\uFFFB", 2, 0},      // six models: refine the text
      {u"02\uFFFB", 0, 2},
      {u"09\uFFFB", 0, 0},
      {u"01", 5, 0},
  };
  for (const Case& c : cases) {
    auto answer = FindVehicleModel(data, c.input);
    EXPECT_EQ(answer.error, c.error);
    // An empty answer is counted as zero models instead of being split, so the '09' case expects
    // 0.
    EXPECT_EQ(answer.returnValue.empty() ? 0u : SplitText(answer.returnValue, u"\uFFFF").size(), c.models);
  }
  // Matching ignores case, so 'SAGA' finds the same single model as 'saga', answered as six
  // fields.
  EXPECT_EQ(FindVehicleModel(data, u"01\uFFFBSAGA").returnValue,
            u"P01SAGA\uFFFESAGA 1.3\uFFFE1299\uFFFEC\uFFFESALOON\uFFFE5");
  // Units come back as code-and-text records, two for C01; an unknown class answers empty text.
  EXPECT_EQ(BrowseUOM(data, u"C01").returnValue, u"C\uFFFECC\uFFFFT\uFFFETONNES");
  EXPECT_EQ(BrowseUOM(data, u"X").returnValue, u"");
  // The lower-case text still finds the TP model, while a plain model name such as SAGA is status
  // 1.
  EXPECT_EQ(ValidateVehicleModel(data, u"trade plate").returnValue,
            u"TP\uFFFETP000\uFFFETRADE PLATE\uFFFE0\uFFFED\uFFFE-\uFFFE0");
  EXPECT_EQ(ValidateVehicleModel(data, u"SAGA").error, 1);
}

TEST(CoverNoteHandlers, TheWindscreenSumInsuredOfAModelCoverAndDate) {
  GlbDlgsHandlers handlers(FixtureGlbDlgsData());
  // The three values are spliced between quotes exactly as a screen would build the statement, so
  // a bad value shows up as a refused statement.
  auto ask = [&](const std::u16string& model, const std::u16string& date, const std::u16string& cover) {
    return handlers.Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                           u"SELECT SI FROM MotorWindscreenSI WHERE (VehicleModelCode = '" + model + u"') AND ('" +
                               date + u"' BETWEEN EffDate AND ExpDate) AND MotorCoverCode = '" + cover + u"'");
  };
  EXPECT_EQ(ask(u"P01SAGA", u"14-Jun-2024", u"CO").returnValue, u"800");
  // A date written with slashes is accepted too; 14 Jun 2022 falls in an earlier period, whose sum
  // insured is 500.
  EXPECT_EQ(ask(u"P01SAGA", u"14/Jun/2022", u"CO").returnValue, u"500");  // the earlier period
  // When no row matches the model and cover, the answer is empty text, not a refusal.
  EXPECT_EQ(ask(u"P01SAGA", u"14-Jun-2024", u"TF").returnValue, u"");
  EXPECT_EQ(ask(u"P02MYVI", u"14-Jun-2024", u"TF").returnValue, u"900");
  // The doubled quote stays inside the literal, so it just matches no model.
  EXPECT_EQ(ask(u"O''B", u"14-Jun-2024", u"CO").returnValue, u"");
  // A date that is no date, or a literal left open, is refused.
  EXPECT_EQ(ask(u"P01SAGA", u"someday", u"CO").error, kBadStatement);
  EXPECT_EQ(ask(u"P01SAGA') OR ('1", u"14-Jun-2024", u"CO").error, kBadStatement);
}

TEST(CoverNoteHandlers, TheAgentsTariffRegion) {
  const CoverNoteData& data = FixtureCoverNoteData();
  EXPECT_EQ(GetMotorTariffRegionByAgentCode(data, u"A0002").returnValue, u"E");
  EXPECT_EQ(GetMotorTariffRegionByAgentCode(data, u"A0001").error, 0);
  auto unknown = GetMotorTariffRegionByAgentCode(data, u"X9");
  EXPECT_EQ(unknown.error, 1);
  EXPECT_EQ(unknown.returnValue, u"");
}

TEST(CoverNoteHandlers, TheReasonsOfAReferredRisk) {
  const CoverNoteData& data = FixtureCoverNoteData();
  auto reasons = GetRiskReason(data, u"RR000001");
  EXPECT_EQ(reasons.error, 0);
  EXPECT_EQ(reasons.returnValue, u"Vehicle older than 15 years.\r\nSum insured above the market value.");
  // The empty, unknown and lower-case references all answer status 1 with empty text; the lookup
  // keeps the case of the reference.
  for (auto reference : {u"", u"RR999999", u"rr000001"}) {
    auto none = GetRiskReason(data, reference);
    EXPECT_EQ(none.error, 1);
    EXPECT_EQ(none.returnValue, u"");
  }
}

TEST(CoverNoteHandlers, ACoverNoteIsCancelledOnceAndOnlyByItsAgent) {
  CoverNoteState state;
  state.data = FixtureCoverNoteData();
  auto cancel = [&state](const std::u16string& number, const std::u16string& agent, const std::u16string& action) {
    // The input is number, agent, reason and action joined by U+FFFB, sent as user agent01.
    return CancelWithReason(state, u"agent01", number + u"\uFFFB" + agent + u"\uFFFBVEHICLE SOLD\uFFFB" + action).error;
  };
  EXPECT_EQ(cancel(u"A-000101", u"A0001", u"C"), 1);  // another agent's note
  EXPECT_EQ(cancel(u"A-000999", u"A0001", u"C"), 2);
  // An action other than C, or an input without all four parts, is status 5.
  EXPECT_EQ(cancel(u"A-000100", u"A0001", u"R"), 5);
  EXPECT_EQ(CancelWithReason(state, u"agent01", u"A-000100").error, 5);
  // None of the refused calls recorded a cancellation.
  EXPECT_TRUE(state.cancelled.empty());
  EXPECT_EQ(cancel(u"A-000100", u"A0001", u"C"), 0);
  EXPECT_EQ(state.cancelled.at(u"A-000100"), u"VEHICLE SOLD");
  // Cancelling the same note a second time is status 3.
  EXPECT_EQ(cancel(u"A-000100", u"A0001", u"C"), 3);
}

}  // namespace
}  // namespace pelmar::peers
