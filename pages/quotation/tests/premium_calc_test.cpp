// The quotation's premium calculation: the 63 input fields of a distinct record, the answer copied
// back, the checks before the call and the statuses reported.
#include <gtest/gtest.h>

#include "pages/quotation/tests/quotation_testkit.h"

namespace pelmar::quotation::test {
namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// Each test fills the members the fixture inherits from QuotationTest. Distinct() and Answer()
// give the premium input and answer whose positions the golden tables check.
class PremiumCalcTest : public QuotationTest {
 protected:
  // A company's quotation, every member a value of its own, typed loading and excess, two covers of
  // which the second has a typed premium.
  void Distinct() {
    r.ClassCode = u"PC1";
    r.ScopeOfCover = u"ND";
    // The separators and the trailing zero go: position 3 of the input is "1598.5". Likewise
    // "85,000.00" gives "85000" at position 5 and "3,000" gives "3000" at position 7.
    r.Capacity = u"1,598.50";
    r.CapacityUOM = u"C";
    r.VehicleSumInsured = u"85,000.00";
    r.TrailerFlag = u"1";
    r.TrailerSumInsured = u"3,000";
    r.EffectiveDate = u"15-Jun-2024";
    r.ExpiryDate = u"14-Jun-2025";
    r.NoOfClaims = u"2";
    r.DrivingExperience = u"7";
    r.YearOfMake = u"2019";
    // Sent as typed at position 14 only because LoadingPctTyped is set below.
    r.LoadingPct = u"12";
    r.NCDText = u"25.00%";
    // A company: the input sends "C" at position 19 and empties the driving experience at
    // positions 12 and 49, and in the record.
    r.InsuredType = u"C";
    // TariffPremiumTyped is left false here, so the golden input has "-1" at position 21 and not
    // this amount.
    r.TariffPremium = u"1,234.50";
    r.NoOfDrivers = u"4";
    r.SeatCapacity = u"5";
    r.ExtCodes = {u"AN", u"WS"};
    r.ExtMethods = {u"F", u"P"};
    r.ExtSumsInsured = {u"0", u"10000"};
    r.ExtPercentages = {u"0", u"15"};
    r.ExtPremiums = {u"20", u"99"};
    r.ExtMinPremiums = {u"10", u"50"};
    // The second flag marks the typed premium of the WS cover. In the golden input, position 24
    // holds "F" then "-1" for these two covers.
    cx.State.ExtUserPremiumFlags = {false, true};
    r.ServiceTaxPct = u"6";
    r.StampDuty = u"10.00";
    r.HazardInd = u"1";
    r.TariffRegion = u"E";
    r.UseCode = u"CU";
    // Sent as "1000" at position 42 because ExcessTyped is set.
    r.ExcessAmt = u"1,000";
    r.GSTRegNo = u"GST-77";
    r.TownArea = u"TA1";
    r.Nationality = u"MAL";
    r.VehicleNo = u"WQT 88";
    r.RiskLocation = u"RL9";
    cx.State.LoadingPctTyped = true;
    cx.State.ExcessTyped = true;
  }

  // An answer of 51 items: item i is `i` + ".5" unless given.
  static BStr Answer(const std::map<int, BStr>& given) {
    // Items 0 to 50 make 51 items. A default item such as item 2 is "2.5", so each formatted
    // member in the checks below shows "2.50".
    std::vector<BStr> items;
    for (int i = 0; i <= 50; ++i) {
      auto it = given.find(i);
      items.push_back(it != given.end() ? it->second : vb::CStr(Variant(i)) + u".5");
    }
    BStr out;
    // The separator goes before every item but the first, so the answer has no leading or trailing
    // separator.
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? FieldSeparator() : BStr()) + items[i];
    return out;
  }
};

TEST_F(PremiumCalcTest, TheInputOfADistinctRecord) {
  Distinct();
  const BStr input = modQtt::BuildPremiumInput(cx);
  // The built input ends with U+FFFB and "0". That tail is checked and cut off before the rest is
  // split at the field separator.
  const BStr tail = u"\uFFFB0";
  ASSERT_EQ(input.substr(input.size() - tail.size()), tail);
  const std::vector<BStr> f = Split(input.substr(0, input.size() - tail.size()), FieldSeparator());
  // "A0001" at position 2 is set nowhere in Distinct(), so it comes from the fixture. Position 16
  // repeats the effective date.
  const std::vector<BStr> golden = {
      u"PC1", u"ND", u"A0001", u"1598.5", u"C", u"85000", u"1", u"3000", u"15-Jun-2024", u"14-Jun-2025",  // 0-9
      u"2", u"", u"", u"2019", u"12", u"25.00%", u"15-Jun-2024", u"0", u"0", u"C",                           // 10-19
      u"0", u"-1", u"4", u"5", u"F\uFFFD-1", u"AN\uFFFDWS", u"0\uFFFD10000", u"0\uFFFD15", u"20\uFFFD99",
      u"10\uFFFD50",                                                                                           // 20-29
      u"", u"6", u"10.00", u"1", u"0", u"Q", u"E", u"0", u"0", u"0",                                          // 30-39
      u"0", u"CU", u"1000", u"14-Jun-2024", u"F6", u"", u"", u"", u"", u"",                                   // 40-49
      u"5", u"0", u"0", u"0", u"0", u"0", u"0", u"GST-77", u"TA1", u"MAL",                                    // 50-59
      u"WQT 88", u"", u"RL9"};                                                                                 // 60-62
  // The input has exactly 63 fields. A field added or dropped shifts every later position, so this
  // fails before the per-position checks.
  ASSERT_EQ(f.size(), 63u);
  for (std::size_t i = 0; i < 63; ++i) EXPECT_EQ(f[i], golden[i]) << "position " << i;
  // A company's driving experience is emptied in the record too.
  EXPECT_EQ(r.DrivingExperience, u"");
}

TEST_F(PremiumCalcTest, UntypedAmountsAreSentAsMinusOne) {
  struct Case {
    const char* name;
    bool loading, tariff, excess;
    BStr excessAmt;
    BStr pos14, pos21, pos42;
  };
  // Untyped loading, tariff premium and excess each go as "-1". A typed excess whose amount was
  // cleared goes as "", not "-1".
  const Case cases[] = {
      {"nothing typed", false, false, false, u"400", u"-1", u"-1", u"-1"},
      {"all typed", true, true, true, u"400", u"12", u"1234.5", u"400"},
      {"a typed excess cleared", false, false, true, u"", u"-1", u"-1", u""},
  };
  for (const Case& c : cases) {
    Distinct();
    // A person, so the driving experience "7" survives at positions 12 and 49 in every case.
    r.InsuredType = u"P";
    cx.State.LoadingPctTyped = c.loading;
    cx.State.TariffPremiumTyped = c.tariff;
    cx.State.ExcessTyped = c.excess;
    r.ExcessAmt = c.excessAmt;
    const auto f = Split(modQtt::BuildPremiumInput(cx), FieldSeparator());
    EXPECT_EQ(f[14], c.pos14) << c.name;
    EXPECT_EQ(f[21], c.pos21) << c.name;
    EXPECT_EQ(f[42], c.pos42) << c.name;
    EXPECT_EQ(f[12], u"7") << c.name;  // a person keeps the driving experience
    EXPECT_EQ(f[49], u"7") << c.name;
  }
}

TEST_F(PremiumCalcTest, TheAnswerIsCopiedIntoTheRecord) {
  Distinct();
  // These two sums add up to 12,500.40. The total is written without decimals as "12,500".
  r.ExtSumsInsured = {u"10,000", u"2,500.40"};
  cx.State.ExcessTyped = false;
  // Item 22 holds one premium per cover, split at U+FFFD. Its empty first item keeps the held
  // "20", and "1234.5" becomes "1,234.50". Item 40 is copied as it stands. An empty item 49 shows
  // no warning.
  modQtt::ApplyPremiumResult(cx, Answer({{4, u"100"}, {9, u"500"}, {22, u"\uFFFD1234.5"}, {25, u"0"}, {40, u"raw"},
                                         {49, u""}}),
                             Window(), nullptr);
  const std::pair<const char*, std::pair<BStr, BStr>> members[] = {
      {"2 tariff", {r.TariffPremium, u"2.50"}},       {"21 all rider", {r.AllRiderPremium, u"21.50"}},
      {"3 loading %", {r.LoadingPct, u"3.50"}},       {"4 loading", {r.LoadingAmt, u"100.00"}},
      {"5 NCD", {r.NCDAmt, u"5.50"}},                 {"8 result 8", {r.PremiumResult8, u"8.50"}},
      {"9 excess", {r.ExcessAmt, u"500.00"}},         {"excess type", {r.ExcessType, u"DC"}},
      {"12 total", {r.TotalPremium, u"12.50"}},       {"40 raw", {r.PremiumResult40, u"raw"}},
      {"41 GST %", {r.GSTPct, u"41.50"}},             {"42 GST", {r.GSTAmt, u"42.50"}},
      {"43", {r.PremiumResult43, u"43.50"}},          {"48", {r.PremiumResult48, u"48.50"}},
      {"14 tax %", {r.ServiceTaxPct, u"14.50"}},      {"15 tax", {r.ServiceTaxAmt, u"15.50"}},
      {"16 stamp", {r.StampDuty, u"16.50"}},          {"17 payable", {r.PayableAmount, u"17.50"}},
      {"26 OTC", {r.OTCAmount, u"26.50"}},            {"23 covers", {r.TotalExtPremium, u"23.50"}},
      {"25 extra loading", {r.ExtraLoadingAmt, u"0.00"}},
      {"sums insured of the covers", {r.TotalExtSumInsured, u"12,500"}},
  };
  // Items not overridden come back formatted with two decimals, e.g. item 12 "12.5" becomes
  // TotalPremium "12.50".
  for (const auto& [name, values] : members) EXPECT_EQ(values.first, values.second) << name;
  // An empty cover premium keeps the one held.
  EXPECT_EQ(r.ExtPremiums, (TextList{u"20", u"1,234.50"}));
  EXPECT_TRUE(BoxTexts().empty());

  // A typed excess is kept; a warning is shown; no cover premiums: sums insured "0".
  cx.State.ExcessTyped = true;
  r.ExcessAmt = u"0";
  r.ClassType = u"MOTORCYCLE";
  // Item 49 "1" shows item 50 as a single OK box prefixed "Warning! ". An empty item 22 leaves no
  // cover premiums, so TotalExtSumInsured becomes "0".
  modQtt::ApplyPremiumResult(cx, Answer({{22, u""}, {49, u"1"}, {50, u"Check the capacity."}}), Window(), nullptr);
  EXPECT_EQ(r.ExcessAmt, u"0");
  EXPECT_EQ(r.ExcessType, u"");
  EXPECT_EQ(r.TotalExtSumInsured, u"0");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Warning! Check the capacity.");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK);
}

TEST_F(PremiumCalcTest, ADeclinedRiskIsReportedAfterTheAnswerIsCopied) {
  Distinct();
  // A loading of -9999 marks the risk declined. The other items are still copied first, so
  // TotalPremium is "12.50" before the stop box and the Premium tab focus.
  modQtt::ApplyPremiumResult(cx, Answer({{4, u"-9999"}, {49, u""}}), Window(), nullptr);
  EXPECT_EQ(r.LoadingAmt, u"-9,999.00");
  EXPECT_EQ(r.TotalPremium, u"12.50");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Generation of cover note is declined!");
  EXPECT_EQ(ui->Transcript()[0].caption, u"Decline Generation");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | ui::MB_ICONSTOP);
  EXPECT_EQ(TabsFocused(), std::vector<BStr>{u"Premium"});
}

TEST_F(PremiumCalcTest, StatusesAreReported) {
  const BStr base = u"Unable to get the base premium for the specified capacity";
  const BStr trailer = u"Unable to get the trailer base premium for the specified capacity";
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  struct Case {
    std::int32_t status;
    BStr text;
    std::uint32_t icon;
    bool coverTab;
  };
  // Statuses 0 and 2 show nothing. Statuses 3 to 6 show a stop box and focus Cover, with 5 and 6
  // adding the extended-coverage suffix to the texts of 3 and 4. Any other status, 7 or -1 here,
  // shows the unknown-error text with an information icon and focuses no tab.
  const Case cases[] = {
      {0, u"", 0, false},
      {2, u"", 0, false},
      {3, base, ui::MB_ICONSTOP, true},
      {4, trailer, ui::MB_ICONSTOP, true},
      {5, base + u" for calculation of extended coverage", ui::MB_ICONSTOP, true},
      {6, trailer + u" for calculation of extended coverage", ui::MB_ICONSTOP, true},
      {7, unknown, ui::MB_ICONINFORMATION, false},
      {-1, unknown, ui::MB_ICONINFORMATION, false},
  };
  for (const Case& c : cases) {
    ui->ClearTranscript();
    fe.ClearTranscript();
    cx.State.LastComputeStatus = c.status;
    modQtt::ShowDeclineMessage(cx, Window());
    const auto boxes = ui->Transcript();
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.status;
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.status;
    EXPECT_EQ(boxes[0].text, c.text) << c.status;
    EXPECT_EQ(boxes[0].caption, u"Decline Generation") << c.status;
    EXPECT_EQ(boxes[0].style, ui::MB_OK | c.icon) << c.status;
    EXPECT_EQ(TabsFocused(), c.coverTab ? std::vector<BStr>{u"Cover"} : std::vector<BStr>{}) << c.status;
  }
}

TEST_F(PremiumCalcTest, ChecksBeforeTheCall) {
  struct Case {
    const char* name;
    void (*change)(QuotationRecord&);
    BStr box;
    BStr tab;
  };
  // A missing unit or a blank capacity points to Cover. A blank region points to Premium. A zero
  // sum insured under scope "ND", or a zero trailer sum with TrailerFlag "1", gives an "Invalid
  // Data" box, whose text is not checked.
  const Case cases[] = {
      {"no unit", [](QuotationRecord& q) { q.CapacityUOM.clear(); }, u"Data on [Cover] is incomplete!", u"Cover"},
      {"blank capacity", [](QuotationRecord& q) { q.Capacity = u"  "; }, u"Data on [Cover] is incomplete!", u"Cover"},
      {"no region", [](QuotationRecord& q) { q.TariffRegion = u" "; }, u"Data on [Premium] is incomplete!",
       u"Premium"},
      {"no vehicle sum insured under a comprehensive cover", [](QuotationRecord& q) { q.VehicleSumInsured = u"0"; },
       u"*", u"Premium"},
      {"no trailer sum insured with a trailer", [](QuotationRecord& q) { q.TrailerSumInsured = u"0"; }, u"*",
       u"Premium"},
  };
  for (const Case& c : cases) {
    Distinct();
    c.change(r);
    ui->ClearTranscript();
    fe.ClearTranscript();
    server.calls.clear();
    // Set before each call, so a flag still true afterwards shows that no calculation cleared it.
    cx.State.PremiumFactorsChanged = true;
    modQtt::CalculatePremium(cx, Window(), nullptr);
    const auto boxes = ui->Transcript();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    if (c.box == u"*") {
      EXPECT_EQ(boxes[0].caption, u"Invalid Data") << c.name;
    } else {
      EXPECT_EQ(boxes[0].text, c.box) << c.name;
    }
    EXPECT_EQ(TabsFocused(), std::vector<BStr>{c.tab}) << c.name;
    // Any check failing stops the call: no ComputeV10 request reaches the server.
    for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"ComputeV10"), BStr::npos) << c.name;
    EXPECT_TRUE(cx.State.PremiumFactorsChanged) << c.name;  // no calculation ran
  }
  // Set by the trailer case, the last run.
  EXPECT_TRUE(cx.State.ResetTrailerSIOnLoad);

  // The scope of parameter 1001 skips the trailer check.
  Distinct();
  r.ScopeOfCover = u"TP";
  r.TrailerSumInsured = u"0";
  // The server answers status 4 only to this exact input. BuildPremiumInput empties a company's
  // driving experience in the record, so Distinct() runs again below and the calculation builds
  // the same input.
  server.Answer(u"Cavrel.Premium.ComputeV10", modQtt::BuildPremiumInput(cx), Answer({{49, u""}}), 4);
  Distinct();
  r.ScopeOfCover = u"TP";
  r.TrailerSumInsured = u"0";
  ui->ClearTranscript();
  modQtt::CalculatePremium(cx, Window(), nullptr);
  // Status 4 is stored, yet this call raises no box text, unlike ShowDeclineMessage for status 4.
  EXPECT_EQ(cx.State.LastComputeStatus, 4);
  EXPECT_TRUE(BoxTexts().empty());

  // While suspended the check does nothing and keeps its last answer.
  cx.State.PremiumCheckSuspended = true;
  cx.State.PremiumDataComplete = false;
  r.CapacityUOM.clear();
  ui->ClearTranscript();
  modQtt::CheckPremiumData(cx, Window());
  EXPECT_FALSE(cx.State.PremiumDataComplete);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PremiumCalcTest, ACalculationClearsTheFactorFlagsWhateverItsStatus) {
  // Statuses 0, 3 and 97 cover success, a known decline and an unlisted code.
  for (std::int32_t status : {0, 3, 97}) {
    Distinct();
    cx.State.PremiumFactorsChanged = cx.State.ExtCoverChanged = true;
    const BStr before = r.TotalPremium;
    // BuildPremiumInput changes the record, so the next line rebuilds it before the calculation.
    server.Answer(u"Cavrel.Premium.ComputeV10", modQtt::BuildPremiumInput(cx), Answer({{49, u""}}), status);
    Distinct();
    modQtt::CalculatePremium(cx, Window(), nullptr);
    EXPECT_EQ(cx.State.LastComputeStatus, status);
    EXPECT_FALSE(cx.State.PremiumFactorsChanged) << status;
    EXPECT_FALSE(cx.State.ExtCoverChanged) << status;
    // Only status 0 copies the answer: item 12's "12.50" becomes the total. Otherwise the total
    // from before stays while the flags still clear.
    EXPECT_EQ(r.TotalPremium, status == 0 ? BStr(u"12.50") : before) << status;
  }
}

}  // namespace
}  // namespace pelmar::quotation::test
