#include <gtest/gtest.h>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"

namespace pelmar::peers {
namespace {

std::u16string Record(std::size_t fields, std::initializer_list<std::pair<std::size_t, std::u16string>> set) {
  std::vector<std::u16string> f(fields);
  for (const auto& [i, v] : set) f[i] = v;
  return JoinText(f, u"\uFFFE");
}

std::vector<std::u16string> Items(const std::u16string& result) { return SplitText(result, u"\uFFFE"); }

TEST(PremiumHandlers, TariffFiguresFollowTheFixtureRates) {
  // PC: 500 + 50 x 20; loading left to the server (10%); NCD 25%; one cover of 15% of 1,000 with a
  // minimum of 50 and one typed at 77; service tax 6%; stamp duty 10.
  auto in = Record(63, {{0, u"PC"}, {5, u"50000"}, {10, u"2"}, {14, u"-1"}, {15, u"25"}, {21, u"-1"},
                        {24, u"P\uFFFD-1"}, {25, u"WS\uFFFDPA"}, {26, u"1000\uFFFD"}, {27, u"15\uFFFD0"},
                        {28, u"\uFFFD77"}, {29, u"50\uFFFD30"}, {31, u"6"}, {32, u"10"}}) + u"\uFFFB0";
  HandlerResult r = ComputeTariff(FixturePremiumRates(), in);
  ASSERT_EQ(r.error, 0);
  auto v = Items(r.returnValue);
  ASSERT_EQ(v.size(), 51u);
  EXPECT_EQ(v[0], u"1500.00");
  EXPECT_EQ(v[4], u"150.00");
  EXPECT_EQ(v[5], u"412.50");
  EXPECT_EQ(v[6], u"1237.50");
  EXPECT_EQ(v[22], u"150.00\uFFFD77.00");
  EXPECT_EQ(v[7], u"1464.50");
  EXPECT_EQ(v[17], u"1562.37");  // 1,464.50 + 87.87 + 10
  EXPECT_EQ(v[9], u"400.00");
  EXPECT_EQ(v[38], u"2");
}

// Each amount is charged in cents before the next is counted from it, so an answer's figures add up
// as the screens show them: PC at 50,000 is 1,500 + a loading of 150; an NCD of 38.33% of 1,650 is
// 632.4450, charged 632.45; the premium after the NCD 1,017.55; service tax 6% of it 61.0530,
// charged 61.05; with stamp duty 10 the total is 1,088.60 (not 1,088.61 from the unrounded figures).
TEST(PremiumHandlers, TheFiguresOfAnAnswerAddUpToTheCent) {
  auto in = Record(63, {{0, u"PC"}, {5, u"50000"}, {14, u"-1"}, {15, u"38.33"}, {21, u"-1"}, {31, u"6"}, {32, u"10"}}) +
            u"\uFFFB0";
  auto v = Items(ComputeTariff(FixturePremiumRates(), in).returnValue);
  ASSERT_EQ(v.size(), 51u);
  EXPECT_EQ(v[0], u"1500.00");
  EXPECT_EQ(v[4], u"150.00");
  EXPECT_EQ(v[5], u"632.45");
  EXPECT_EQ(v[6], u"1017.55");
  EXPECT_EQ(v[7], u"1017.55");
  EXPECT_EQ(v[17], u"1088.60");
}

TEST(PremiumHandlers, EveryResultCodeAndMalformedInput) {
  const PremiumRates& rates = FixturePremiumRates();
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 99}) {
    std::u16string cls = u"RC" + ToText(code);
    auto tariff = ComputeTariff(rates, Record(63, {{0, cls}, {14, u"-1"}, {21, u"-1"}}) + u"\uFFFB0");
    EXPECT_EQ(tariff.error, code);
    EXPECT_EQ(tariff.returnValue.empty(), code > 2) << code;
    auto rated = ComputeRated(rates, Record(44, {{4, cls}, {21, u"1"}}) + u"\uFFFB0");
    EXPECT_EQ(rated.error, code);
    EXPECT_EQ(rated.returnValue.empty(), code != 8) << code;
    // The proposal's rated record of 32 fields answers the same.
    auto proposal = ComputeRated(rates, Record(32, {{4, cls}, {21, u"1"}}) + u"\uFFFB0");
    EXPECT_EQ(proposal.error, code);
    EXPECT_EQ(proposal.returnValue.empty(), code != 8) << code;
  }
  EXPECT_EQ(Items(ComputeTariff(rates, Record(63, {{0, u"DX"}, {14, u"-1"}, {21, u"-1"}}) + u"\uFFFB0").returnValue)[4],
            u"-9999.00");
  auto warned = Items(ComputeTariff(rates, Record(63, {{0, u"WX"}, {14, u"-1"}, {21, u"-1"}}) + u"\uFFFB0").returnValue);
  EXPECT_EQ(warned[39] + warned[49] + warned[50], u"11Vehicle is over 15 years");
  // Records shorter than their layout, or the wrong number of parameters.
  EXPECT_EQ(ComputeTariff(rates, Record(62, {}) + u"\uFFFB0").error, kBadPremiumInput);
  EXPECT_EQ(ComputeTariff(rates, Record(63, {})).error, kBadPremiumInput);
  for (std::size_t n : {31u, 33u, 43u})
    EXPECT_EQ(ComputeRated(rates, Record(n, {}) + u"\uFFFB0").error, kBadPremiumInput) << n;
  EXPECT_EQ(ComputeTariffEndorsement(rates, Record(67, {}) + u"\uFFFB" + Record(48, {}) + u"\uFFFB\uFFFB0").error,
            kBadPremiumInput);
  EXPECT_EQ(ComputeRatedEndorsement(rates, Record(50, {}) + u"\uFFFB" + Record(44, {}) + u"\uFFFB\uFFFB0").error,
            kBadPremiumInput);
}

// The rated NCD: the cover note's record sends its percentage (37), the proposal's only its level
// (19), rated on the private-car scale (level 3: 38.33%). The answer carries no NCD item: the
// tariff premium (3) less the premium after the NCD (14) is the NCD.
TEST(PremiumHandlers, RatedNCDOfEitherRecord) {
  const PremiumRates& rates = FixturePremiumRates();
  // PC: (500 + 45 x 20) x 1.1 = 1,540; less 38.33% = 949.72.
  const std::u16string records[] = {Record(44, {{4, u"PC"}, {12, u"45000"}, {21, u"1"}, {37, u"38.33"}}),
                                    Record(32, {{4, u"PC"}, {12, u"45000"}, {19, u"3"}, {21, u"1"}})};
  for (const std::u16string& record : records) {
    SCOPED_TRACE(SplitText(record, u"\uFFFE").size());  // the fields of the record
    auto v = Items(ComputeRated(rates, record + u"\uFFFB0").returnValue);
    ASSERT_EQ(v.size(), 27u);
    EXPECT_EQ(v[3], u"1540.00");
    EXPECT_EQ(v[14], u"949.72");
  }
  auto none = Items(ComputeRated(rates, Record(32, {{4, u"PC"}, {12, u"45000"}, {19, u"0"}, {21, u"1"}}) + u"\uFFFB0").returnValue);
  EXPECT_EQ(none[14], u"1540.00");
}

// The rated base of the cover note (52 fields) and of the amendment (51) read alike: the charge is
// the difference from the base's gross premium (40), the sum insured from its vehicle's (12).
TEST(PremiumHandlers, RatedBaseOfEitherWidth) {
  const PremiumRates& rates = FixturePremiumRates();
  auto now = Record(44, {{4, u"PC"}, {12, u"50000"}, {21, u"1"}});
  std::u16string charged[2];
  for (std::size_t width : {51u, 52u}) {
    auto base = Record(width, {{12, u"40000"}, {40, u"1000"}});
    auto r = ComputeRatedEndorsement(rates, base + u"\uFFFB" + now + u"\uFFFB01-Jan-2025\uFFFB1");
    ASSERT_EQ(r.error, 0) << width;
    auto parts = SplitText(r.returnValue, u"\uFFFB");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(Items(parts[1])[17], u"10000.00") << width;
    charged[width - 51] = parts[1];
  }
  EXPECT_EQ(charged[0], charged[1]);
}

TEST(PremiumHandlers, AChangeIsChargedTheDifference) {
  const PremiumRates& rates = FixturePremiumRates();
  auto base = Record(67, {{31, u"1000"}, {10, u"40000"}});
  auto now = Record(49, {{2, u"PC"}, {9, u"50000"}, {16, u"0"}, {15, u"0"}, {19, u"1"}, {26, u"0"}, {27, u"0"}});
  auto r = ComputeTariffEndorsement(rates, base + u"\uFFFB" + now + u"\uFFFB01-Jan-2025\uFFFB0");
  auto parts = SplitText(r.returnValue, u"\uFFFB");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Items(parts[0])[12], u"1500.00");
  EXPECT_EQ(Items(parts[1])[12], u"500.00");
  EXPECT_EQ(Items(parts[1])[11], u"10000.00");
}

// What a test asks of the answers that follow, whatever the class: each status by kind (the figures
// only where that status carries them), the declining loading, answers cut short; malformed input
// stays malformed.
TEST(PremiumHandlers, StatusesDeclineAndShortAnswersOnRequest) {
  const PremiumRates& rates = FixturePremiumRates();
  const std::u16string tariff = Record(63, {{0, u"PC"}, {5, u"50000"}, {14, u"-1"}, {21, u"-1"}}) + u"\uFFFB0";
  const std::u16string tariffEx = Record(67, {{31, u"1000"}}) + u"\uFFFB" +
                                  Record(49, {{2, u"PC"}, {9, u"50000"}, {16, u"1"}, {19, u"1"}}) +
                                  u"\uFFFB01-Jan-2025\uFFFB0";
  const std::u16string rated = Record(44, {{4, u"PC"}, {12, u"50000"}, {21, u"1"}}) + u"\uFFFB0";
  const std::u16string ratedEx = Record(51, {{40, u"1000"}}) + u"\uFFFB" +
                                 Record(44, {{4, u"PC"}, {12, u"50000"}, {21, u"1"}}) + u"\uFFFB01-Jan-2025\uFFFB1";
  struct Case {
    PremiumKind kind;
    const std::u16string* input;
    int status;
    bool figures;
  };
  const Case cases[] = {
      {PremiumKind::Tariff, &tariff, 0, true},          {PremiumKind::Tariff, &tariff, 1, true},
      {PremiumKind::Tariff, &tariff, 2, true},          {PremiumKind::Tariff, &tariff, 3, false},
      {PremiumKind::Tariff, &tariff, -5, false},        {PremiumKind::TariffEndorsement, &tariffEx, 2, true},
      {PremiumKind::TariffEndorsement, &tariffEx, 6, false}, {PremiumKind::Rated, &rated, 8, true},
      {PremiumKind::Rated, &rated, 1, false},           {PremiumKind::Rated, &rated, 7, false},
      {PremiumKind::RatedEndorsement, &ratedEx, 0, true}, {PremiumKind::RatedEndorsement, &ratedEx, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    PremiumRequests requests;
    bool tariffKind = c.kind == PremiumKind::Tariff || c.kind == PremiumKind::TariffEndorsement;
    (tariffKind ? requests.tariffStatus : requests.ratedStatus) = c.status;
    HandlerResult r = ComputeOnRequest(rates, requests, c.kind, *c.input);
    EXPECT_EQ(r.error, c.status);
    EXPECT_EQ(!r.returnValue.empty(), c.figures);
    // The other kind's status is left alone.
    (tariffKind ? requests.tariffStatus : requests.ratedStatus).reset();
    (tariffKind ? requests.ratedStatus : requests.tariffStatus) = 5;
    EXPECT_EQ(ComputeOnRequest(rates, requests, c.kind, *c.input).error, 0);
  }

  PremiumRequests requests;
  requests.declined = true;
  auto declined = Items(ComputeOnRequest(rates, requests, PremiumKind::Tariff, tariff).returnValue);
  ASSERT_EQ(declined.size(), 51u);
  EXPECT_EQ(declined[4], u"-9999.00");
  EXPECT_EQ(declined[0], u"1500.00");
  auto declinedEx = SplitText(ComputeOnRequest(rates, requests, PremiumKind::TariffEndorsement, tariffEx).returnValue,
                              u"\uFFFB");
  ASSERT_EQ(declinedEx.size(), 2u);
  EXPECT_EQ(Items(declinedEx[0])[5], u"-9999.00");
  // A rated answer knows no decline.
  EXPECT_EQ(ComputeOnRequest(rates, requests, PremiumKind::Rated, rated).returnValue,
            ComputeRated(rates, rated).returnValue);

  requests.declined = false;
  requests.shortReply = 5;
  EXPECT_EQ(Items(ComputeOnRequest(rates, requests, PremiumKind::Tariff, tariff).returnValue).size(), 5u);
  for (const std::u16string& part :
       SplitText(ComputeOnRequest(rates, requests, PremiumKind::RatedEndorsement, ratedEx).returnValue, u"\uFFFB"))
    EXPECT_EQ(Items(part).size(), 5u);
  requests.tariffStatus = 0;
  EXPECT_EQ(ComputeOnRequest(rates, requests, PremiumKind::Tariff, Record(62, {}) + u"\uFFFB0").error,
            kBadPremiumInput);
}

TEST(GlbDlgsSqlStatements, TheDrivingExperienceLoading) {
  GlbDlgsHandlers handlers(FixtureGlbDlgsData());
  auto ask = [&](const std::u16string& sql) { return handlers.Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql); };
  auto statement = [](const std::u16string& risk, const std::u16string& cover, const std::u16string& date) {
    return u"SELECT TOP 1 DrvExpInd FROM MotorExcLoad WHERE RiskTypeCd = '" + risk + u"'AND MotorCoverCode = '" + cover +
           u"'AND EffDt <= '" + date + u"' AND DrvExpInd = 1 ";
  };
  EXPECT_EQ(ask(statement(u"RVP", u"CO", u"14-Jun-2024")).returnValue, u"1");
  EXPECT_EQ(ask(statement(u"RVP", u"O''B", u"14-Jun-2024")).returnValue, u"1");
  EXPECT_EQ(ask(statement(u"RVC", u"CO", u"14-Jun-2024")).returnValue, u"");  // in force from 2030
  EXPECT_EQ(ask(statement(u"RVP", u"CO", u"14-Jun-2024")).error, 0);
  // Any other shape is refused, not run.
  EXPECT_EQ(ask(statement(u"RVP", u"01' OR '1'='1", u"14-Jun-2024")).error, kBadStatement);
  EXPECT_EQ(ask(statement(u"RVP", u"CO", u"14-Jun-2024") + u"; DELETE FROM MotorExcLoad").error, kBadStatement);
  EXPECT_EQ(ask(statement(u"RVP", u"CO", u"not a date")).error, kBadStatement);
}

}  // namespace
}  // namespace pelmar::peers
