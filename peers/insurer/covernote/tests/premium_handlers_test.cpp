#include <gtest/gtest.h>

#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

std::u16string Record(std::size_t fields, std::initializer_list<std::pair<std::size_t, std::u16string>> set) {
  std::vector<std::u16string> f(fields);
  for (const auto& [i, v] : set) f[i] = v;
  return JoinText(f, u"\uFFFE");
}

std::vector<std::u16string> Items(const std::u16string& result) { return SplitText(result, u"\uFFFE"); }

TEST(PremiumHandlers, TariffFiguresFollowTheFixtureRates) {
  // PC: 500 + 50 x 20, and the profile: two claims (2 x 50) and the class's text (214 x 0.1),
  // 121.40; loading left to the server (10%); NCD 25%; one cover of 15% of 1,000 with a minimum of
  // 50 and one typed at 77; service tax 6%; stamp duty 10.
  auto in = Record(63, {{0, u"PC"}, {5, u"50000"}, {10, u"2"}, {14, u"-1"}, {15, u"25"}, {21, u"-1"},
                        {24, u"P\uFFFD-1"}, {25, u"WS\uFFFDPA"}, {26, u"1000\uFFFD"}, {27, u"15\uFFFD0"},
                        {28, u"\uFFFD77"}, {29, u"50\uFFFD30"}, {31, u"6"}, {32, u"10"}}) + u"\uFFFB0";
  HandlerResult r = ComputeTariff(FixturePremiumRates(), in);
  ASSERT_EQ(r.error, 0);
  auto v = Items(r.returnValue);
  ASSERT_EQ(v.size(), 51u);
  EXPECT_EQ(v[0], u"1621.40");
  EXPECT_EQ(v[4], u"162.14");
  EXPECT_EQ(v[5], u"445.89");     // 25% of 1,783.54
  EXPECT_EQ(v[6], u"1337.65");     // 1,783.54 - 445.89
  EXPECT_EQ(v[22], u"150.00\uFFFD77.00");
  EXPECT_EQ(v[7], u"1564.65");
  EXPECT_EQ(v[17], u"1668.53");  // 1,564.65 + 93.88 (6% of it, 93.879) + 10
  EXPECT_EQ(v[9], u"400.00");
  EXPECT_EQ(v[38], u"2");
}

// The rating inputs of one private car as the screens send them on 15 December of `year` (a year
// of cover from that day; the insured born on 1 January 1986 with a licence from 2010, the first
// named driver born in 1990 with a licence from 2012), each with the years counted to that year.
struct Entry {
  int year;
  std::u16string Y(int plus = 0) const { return ToText(year + plus); }
  std::vector<std::u16string> Tariff() const {
    std::vector<std::u16string> f(63);
    const std::pair<std::size_t, std::u16string> set[] = {
        {0, u"PC"}, {1, u"CO"}, {2, u"A0001"}, {3, u"1300"}, {4, u"CC"}, {5, u"45000"}, {6, u"0"}, {7, u"0"},
        {8, u"15-Dec-" + Y()}, {9, u"14-Dec-" + Y(1)}, {10, u"0"}, {11, ToText(year - 1986)},
        {12, ToText(year - 2010)}, {13, u"2020"}, {14, u"-1"}, {15, u"25"}, {16, u"15-Dec-" + Y()}, {17, u"0"},
        {18, u"0"}, {19, u"P"}, {20, u"0"}, {21, u"-1"}, {22, u"1"}, {23, u"5"}, {24, u"P"}, {25, u"WS"},
        {26, u"1000"}, {27, u"15"}, {28, u""}, {29, u"50"}, {31, u"6"}, {32, u"10"}, {33, u"N"}, {34, u"0"},
        {35, u"N"}, {36, u"W"}, {37, u"0"}, {38, u"0"}, {39, u"0"}, {40, u"0"}, {41, u"01"}, {42, u"-1"},
        {43, u"15-Dec-" + Y()}, {44, u"KL"}, {45, u"46000"}, {46, u"M"}, {47, u"860101105555"},
        {48, ToText(year - 1990)}, {49, ToText(year - 2012)}, {50, ToText(year - 2020)}, {51, u"P01SAGA"},
        {52, u"0"}, {53, u"0"}, {54, u"0"}, {55, u"0"}, {56, u"0"}, {58, u"KL"}, {59, u"MAL"},
        {60, u"WXY 1234"}, {61, u"01-Jan-1986"}, {62, u"KL"}};
    for (const auto& [i, v] : set) f[i] = v;
    return f;
  }
  std::vector<std::u16string> Endorsement() const {
    std::vector<std::u16string> f(49);
    const std::pair<std::size_t, std::u16string> set[] = {
        {1, u"P"}, {2, u"PC"}, {3, u"CO"}, {4, u"A0001"}, {5, u"15-Dec-" + Y()}, {6, u"14-Dec-" + Y(1)},
        {7, u"1"}, {8, u"0"}, {9, u"45000"}, {10, u"0"}, {11, u"2020"}, {12, u"1300"}, {13, u"CC"}, {14, u"5"},
        {15, u"10"}, {16, u"0"}, {17, u"25"}, {18, u"0"}, {19, u"1"}, {20, u"WS"}, {21, u"1000"}, {22, u"15"},
        {23, u""}, {24, u"1"}, {25, u"0"}, {26, u"6"}, {27, u"10"}, {28, u"0"}, {29, ToText(year - 1986)},
        {30, ToText(year - 2010)}, {31, u"N"}, {32, u"W"}, {33, u"0"}, {34, u"0"}, {35, u"0"}, {36, u"01"},
        {37, u"860101105555"}, {38, u"15-Dec-" + Y()}, {39, u"A-000100"}, {40, u"PRO"}, {41, u"P01SAGA"},
        {42, u"SAGA 1.3"}, {44, u"KL"}, {45, u"MAL"}, {46, u"WXY 1234"}, {47, u"01-Jan-1986"}, {48, u"KL"}};
    for (const auto& [i, v] : set) f[i] = v;
    return f;
  }
  std::vector<std::u16string> Rated() const {
    std::vector<std::u16string> f(44);
    const std::pair<std::size_t, std::u16string> set[] = {
        {1, u"P"}, {2, u"14"}, {3, u"M"}, {4, u"PC"}, {5, u"CO"}, {6, u"15-Dec-" + Y()}, {7, u"14-Dec-" + Y(1)},
        {8, u"1"}, {9, u"0"}, {10, u"PV"}, {11, u"PU"}, {12, u"45000"}, {13, u"0"}, {14, u"PRO"}, {15, u"2020"},
        {16, u"1300"}, {17, u"CC"}, {18, u"5"}, {19, u"3"}, {20, u"0"}, {21, u"1"}, {22, u"WS"}, {23, u"1000"},
        {24, u"15"}, {25, u""}, {26, u"1"}, {27, u"0"}, {28, u"6"}, {29, u"10"}, {30, u"P01SAGA"}, {31, u"W"},
        {32, u"N"}, {33, u"15-Dec-" + Y()}, {34, u"KL"}, {35, u"46000"}, {36, ToText(year - 1986)},
        {37, u"38.33"}, {38, u"0"}, {39, ToText(year - 2010)}, {40, u"860101-10-5555"},
        {41, ToText(year - 1990)}, {42, ToText(year - 2012)}, {43, ToText(year - 2020)}};
    for (const auto& [i, v] : set) f[i] = v;
    return f;
  }
  // The record before the change: the note as read, gross premium 1,000 on 40,000.
  static std::u16string TariffBase() { return Record(67, {{10, u"40000"}, {31, u"1000"}}); }
  static std::u16string RatedBase() { return Record(52, {{12, u"40000"}, {40, u"1000"}}); }
};

std::u16string Joined(const std::vector<std::u16string>& f) { return JoinText(f, u"\uFFFE"); }

// Each premium the operations answer for a record: the total of the tariff and rated answers, and
// of an endorsement's charged record (the change from the base), with the gross premium of its
// calculated record.
std::u16string TariffPremium(const std::vector<std::u16string>& f) {
  return Items(ComputeTariff(FixturePremiumRates(), Joined(f) + u"\uFFFB0").returnValue)[17];
}
std::u16string TariffEndorsementPremium(const std::vector<std::u16string>& f) {
  auto parts = SplitText(ComputeTariffEndorsement(FixturePremiumRates(), Entry::TariffBase() + u"\uFFFB" + Joined(f) +
                                                                             u"\uFFFB15-Dec-2026\uFFFB3")
                             .returnValue,
                         u"\uFFFB");
  return parts.size() == 2 ? Items(parts[0])[12] + u" " + Items(parts[1])[21] : u"(none)";
}
std::u16string RatedPremium(const std::vector<std::u16string>& f) {
  return Items(ComputeRated(FixturePremiumRates(), Joined(f) + u"\uFFFB0").returnValue)[25];
}
std::u16string RatedEndorsementPremium(const std::vector<std::u16string>& f) {
  auto parts = SplitText(ComputeRatedEndorsement(FixturePremiumRates(), Entry::RatedBase() + u"\uFFFB" + Joined(f) +
                                                                            u"\uFFFB15-Dec-2026\uFFFB1")
                             .returnValue,
                         u"\uFFFB");
  return parts.size() == 2 ? Items(parts[0])[25] + u" " + Items(parts[1])[25] : u"(none)";
}

struct Change {
  std::size_t at;
  std::u16string value;
};

// Every factor the user sets on a screen (what the screens' backstops compare, the years of
// driving among them), changed alone, changes each premium.
TEST(PremiumFactors, EachFactorTheUserSetsChangesTheTariffPremium) {
  const Change changes[] = {
      {0, u"PC01"},         {1, u"TF"},           {3, u"1600"},        {4, u"T"},          {5, u"46000"},
      {6, u"1"},            {7, u"5000"},         {8, u"16-Dec-2026"}, {9, u"15-Dec-2027"}, {10, u"1"},
      {11, u"41"},          {12, u"17"},          {13, u"2021"},       {14, u"15"},        {15, u"30"},
      {19, u"C"},           {21, u"1800"},        {22, u"2"},          {23, u"7"},         {24, u"-1"},
      {26, u"2000"},        {27, u"20"},         {29, u"200"},       {31, u"8"},
      {32, u"20"},          {33, u"Y"},           {35, u"R"},          {36, u"E"},         {38, u"1"},
      {39, u"5"},           {41, u"02"},          {46, u"F"},          {47, u"860101105556"}, {48, u"37"},
      {49, u"15"},          {51, u"P01WIRA"},     {57, u"GST123"},     {58, u"PJ"},        {59, u"OTH"},
      {60, u"WXY 1235"},    {61, u"02-Jan-1986"}, {62, u"PG"}};
  const Entry entry{2026};
  const std::u16string before = TariffPremium(entry.Tariff());
  for (const Change& c : changes) {
    std::vector<std::u16string> f = entry.Tariff();
    f[c.at] = c.value;
    EXPECT_NE(TariffPremium(f), before) << "field " << c.at;
  }
}

TEST(PremiumFactors, EachFactorTheUserSetsChangesTheEndorsementPremium) {
  const Change changes[] = {
      {1, u"C"},          {2, u"PC01"},       {3, u"TF"},         {5, u"16-Dec-2026"}, {6, u"15-Dec-2027"},
      {7, u"2"},          {8, u"1"},          {9, u"46000"},      {10, u"5000"},       {11, u"2021"},
      {12, u"1600"},      {13, u"T"},         {14, u"7"},         {15, u"15"},         {17, u"30"},
      {18, u"1800"},      {21, u"2000"},      {22, u"20"},        {24, u"0"},          {26, u"8"},
      {27, u"20"},        {28, u"1"},         {29, u"41"},        {30, u"17"},         {31, u"Y"},
      {32, u"E"},         {33, u"5"},         {35, u"1"},         {36, u"02"},         {37, u"860101105556"},
      {39, u"A-000102"},  {40, u"PER"},       {41, u"P01WIRA"},   {42, u"WIRA 1.5"},   {43, u"GST123"},
      {44, u"PJ"},        {45, u"OTH"},       {46, u"WXY 1235"},  {47, u"02-Jan-1986"}, {48, u"PG"}};
  const Entry entry{2026};
  const std::u16string before = TariffEndorsementPremium(entry.Endorsement());
  for (const Change& c : changes) {
    std::vector<std::u16string> f = entry.Endorsement();
    f[c.at] = c.value;
    if (c.at == 18) f[19] = u"0";  // a typed tariff premium is sent with its flag
    const std::u16string after = TariffEndorsementPremium(f);
    // Both the calculated gross premium and the charged total move (the service tax and the stamp
    // duty only the total).
    if (c.at != 26 && c.at != 27)
      EXPECT_NE(after.substr(0, after.find(u' ')), before.substr(0, before.find(u' '))) << "field " << c.at;
    EXPECT_NE(after.substr(after.find(u' ')), before.substr(before.find(u' '))) << "field " << c.at;
  }
}

TEST(PremiumFactors, EachFactorTheUserSetsChangesTheRatedPremiums) {
  const Change changes[] = {
      {1, u"C"},         {2, u"10"},        {3, u"F"},          {4, u"PC01"},       {5, u"TF"},
      {6, u"16-Dec-2026"}, {7, u"15-Dec-2027"}, {8, u"2"},      {9, u"1"},          {12, u"46000"},
      {13, u"5000"},     {14, u"PER"},      {15, u"2021"},      {16, u"1600"},      {17, u"T"},
      {18, u"7"},        {20, u"1800"},     {23, u"2000"},      {24, u"20"},        {26, u"0"},
      {28, u"8"},        {29, u"20"},       {30, u"P01WIRA"},   {31, u"E"},         {32, u"R"},
      {36, u"41"},       {37, u"45"},       {38, u"1"},         {39, u"17"},        {40, u"860101-10-5556"},
      {41, u"37"},       {42, u"15"}};
  const Entry entry{2026};
  const std::u16string before = RatedPremium(entry.Rated()), beforeEx = RatedEndorsementPremium(entry.Rated());
  for (const Change& c : changes) {
    std::vector<std::u16string> f = entry.Rated();
    f[c.at] = c.value;
    if (c.at == 20) f[21] = u"0";  // a typed basic premium is sent with its flag
    EXPECT_NE(RatedPremium(f), before) << "field " << c.at;
    const std::u16string after = RatedEndorsementPremium(f);
    EXPECT_NE(after.substr(0, after.find(u' ')), beforeEx.substr(0, beforeEx.find(u' '))) << "field " << c.at;
    EXPECT_NE(after.substr(after.find(u' ')), beforeEx.substr(beforeEx.find(u' '))) << "field " << c.at;
    // The proposal's record is the first 32 fields (its NCD from the level at 19).
    if (c.at < 32 && c.at != 19) {
      std::vector<std::u16string> proposal(f.begin(), f.begin() + 32), proposalBefore = entry.Rated();
      proposalBefore.resize(32);
      EXPECT_NE(RatedPremium(proposal), RatedPremium(proposalBefore)) << "proposal field " << c.at;
    }
  }
}

// Two values a user can give one factor that are not the same rate apart: no licence and a
// licence taken this year, and a period of cover moved whole (its start and its end together, over
// a day or over a month's end).
TEST(PremiumFactors, DistinctValuesTheUserGivesRateApart) {
  enum Kind { Tariff, Endorsement, Rated, Proposal };
  struct Pair {
    const char* what;
    Kind kind;
    std::vector<Change> one, other;
  };
  const Pair pairs[] = {
      {"no licence and one year", Tariff, {{12, u"0"}}, {{12, u"1"}}},
      {"the first driver's no licence and one year", Tariff, {{49, u"0"}}, {{49, u"1"}}},
      {"the period a day on", Tariff, {}, {{8, u"16-Dec-2026"}, {9, u"15-Dec-2027"}}},
      {"the period over a month's end", Tariff, {{8, u"31-Jan-2027"}, {9, u"30-Jan-2028"}},
       {{8, u"01-Feb-2027"}, {9, u"31-Jan-2028"}}},
      {"no licence and one year", Endorsement, {{30, u"0"}}, {{30, u"1"}}},
      {"the period a day on", Endorsement, {}, {{5, u"16-Dec-2026"}, {6, u"15-Dec-2027"}}},
      {"no licence and one year", Rated, {{39, u"0"}}, {{39, u"1"}}},
      {"the first driver's no licence and one year", Rated, {{42, u"0"}}, {{42, u"1"}}},
      {"the period a day on", Rated, {}, {{6, u"16-Dec-2026"}, {7, u"15-Dec-2027"}}},
      {"the period over a month's end", Rated, {{6, u"31-Jan-2027"}, {7, u"30-Jan-2028"}},
       {{6, u"01-Feb-2027"}, {7, u"31-Jan-2028"}}},
      {"the period a day on", Proposal, {}, {{6, u"16-Dec-2026"}, {7, u"15-Dec-2027"}}},
  };
  ScopedClock clock(std::make_shared<ManualClock>(vb::DateSerial(2026, 12, 15) + 0.5));
  const Entry entry{2026};
  auto premium = [&](Kind kind, const std::vector<Change>& changes) {
    std::vector<std::u16string> f = kind == Tariff ? entry.Tariff() : kind == Endorsement ? entry.Endorsement()
                                                                                           : entry.Rated();
    for (const Change& c : changes) f[c.at] = c.value;
    if (kind == Proposal) f.resize(32);
    return kind == Tariff ? TariffPremium(f) : kind == Endorsement ? TariffEndorsementPremium(f) : RatedPremium(f);
  };
  for (const Pair& p : pairs) {
    EXPECT_NE(premium(p.kind, p.one), premium(p.kind, p.other)) << p.what << " (record " << p.kind << ")";
  }
}

// The same entry a year later (its years of driving and ages one more, its dates a year on) rates
// the same, even across a 29 February: no figure moves with the calendar.
TEST(PremiumFactors, TheSameEntryRatesTheSameEveryYear) {
  std::u16string first[4];
  for (int year : {2026, 2027, 2031}) {
    SCOPED_TRACE(year);
    ScopedClock clock(std::make_shared<ManualClock>(vb::DateSerial(year, 12, 15) + 0.5));
    const Entry entry{year};
    const std::u16string premiums[4] = {TariffPremium(entry.Tariff()), TariffEndorsementPremium(entry.Endorsement()),
                                        RatedPremium(entry.Rated()), RatedEndorsementPremium(entry.Rated())};
    for (int i = 0; i < 4; ++i) {
      if (year == 2026) first[i] = premiums[i];
      EXPECT_EQ(premiums[i], first[i]) << i;
    }
  }
}

// Each amount is charged in cents before the next is counted from it, so an answer's figures add up
// as the screens show them: PC at 50,000 is 1,500 + the profile's 21.40 (the class's text, 214 x 0.1)
// = 1,521.40, + a loading of 152.14; an NCD of 38.33% of 1,673.54 is 641.4678, charged 641.47; the
// premium after the NCD 1,032.07; service tax 6% of it 61.9242, charged 61.92; with stamp duty 10
// the total is 1,103.99 (not 1,104.00 from the unrounded figures).
TEST(PremiumHandlers, TheFiguresOfAnAnswerAddUpToTheCent) {
  auto in = Record(63, {{0, u"PC"}, {5, u"50000"}, {14, u"-1"}, {15, u"38.33"}, {21, u"-1"}, {31, u"6"}, {32, u"10"}}) +
            u"\uFFFB0";
  auto v = Items(ComputeTariff(FixturePremiumRates(), in).returnValue);
  ASSERT_EQ(v.size(), 51u);
  EXPECT_EQ(v[0], u"1521.40");
  EXPECT_EQ(v[4], u"152.14");
  EXPECT_EQ(v[5], u"641.47");
  EXPECT_EQ(v[6], u"1032.07");
  EXPECT_EQ(v[7], u"1032.07");
  EXPECT_EQ(v[17], u"1103.99");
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
  // PC: (500 + 45 x 20 + the class's text 21.40) x 1.1 = 1,563.54; less 38.33% = 964.24.
  const std::u16string records[] = {Record(44, {{4, u"PC"}, {12, u"45000"}, {21, u"1"}, {37, u"38.33"}}),
                                    Record(32, {{4, u"PC"}, {12, u"45000"}, {19, u"3"}, {21, u"1"}})};
  for (const std::u16string& record : records) {
    SCOPED_TRACE(SplitText(record, u"\uFFFE").size());  // the fields of the record
    auto v = Items(ComputeRated(rates, record + u"\uFFFB0").returnValue);
    ASSERT_EQ(v.size(), 27u);
    EXPECT_EQ(v[3], u"1563.54");
    EXPECT_EQ(v[14], u"964.24");
  }
  auto none = Items(ComputeRated(rates, Record(32, {{4, u"PC"}, {12, u"45000"}, {19, u"0"}, {21, u"1"}}) + u"\uFFFB0").returnValue);
  EXPECT_EQ(none[14], u"1563.54");
}

// The endorsement and rated records send no minimum premium: each cover costs its sum insured x its
// percentage, at least the server's own minimum of its code (windscreen 50, personal accident 30,
// all riders 15; none for a code it does not know), or the premium typed.
TEST(PremiumHandlers, CoversOfTheRecordsWithoutMinimumsCostTheServersMinimum) {
  const PremiumRates& rates = FixturePremiumRates();
  const std::u16string D = u"\uFFFD";
  const std::u16string codes = u"WS" + D + u"PA" + D + u"AR" + D + u"ZZ" + D + u"PA";
  const std::u16string sums = u"100" + D + D + D + u"1000" + D;
  const std::u16string percentages = u"15" + D + u"0" + D + u"0" + D + u"2" + D + u"0";
  const std::u16string premiums = D + D + D + D + u"12";
  const std::u16string expected = u"50.00" + D + u"30.00" + D + u"15.00" + D + u"20.00" + D + u"12.00";
  auto rated = Items(ComputeRated(rates, Record(44, {{4, u"PC"}, {12, u"45000"}, {21, u"1"}, {22, codes}, {23, sums},
                                                     {24, percentages}, {25, premiums},
                                                     {26, u"1" + D + u"1" + D + u"1" + D + u"1" + D + u"0"}}) +
                                             u"\uFFFB0")
                         .returnValue);
  ASSERT_EQ(rated.size(), 27u);
  EXPECT_EQ(rated[15], expected);
  EXPECT_EQ(rated[16], u"127.00");
  auto now = Record(49, {{2, u"PC"}, {9, u"50000"}, {16, u"0"}, {15, u"0"}, {19, u"1"}, {20, codes}, {21, sums},
                         {22, percentages}, {23, premiums}, {24, u"1" + D + u"1" + D + u"1" + D + u"1" + D + u"0"}});
  auto parts = SplitText(
      ComputeTariffEndorsement(rates, Record(67, {{31, u"1000"}, {10, u"40000"}}) + u"\uFFFB" + now + u"\uFFFB01-Jan-2025\uFFFB0")
          .returnValue,
      u"\uFFFB");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Items(parts[0])[9], expected);
  EXPECT_EQ(Items(parts[0])[10], u"127.00");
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
  // 500 + 50 x 20 + the class's text 21.40, less the base's 1,000.
  EXPECT_EQ(Items(parts[0])[12], u"1521.40");
  EXPECT_EQ(Items(parts[1])[12], u"521.40");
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
  EXPECT_EQ(declined[0], u"1521.40");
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
