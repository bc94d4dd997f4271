// The amendment's tariff and rated calculations over the scripted server: the statuses and what
// each applies and shows, the figures of the replies (money format or as they come), the roads of
// an extension or transfer, and the checks that stop a calculation before any call.
#include <gtest/gtest.h>

#include "pages/amendment/premium_calc.h"
#include "pages/amendment/premium_records.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"

namespace pelmar::amendment::test {
namespace {

using premium::Outcome;

BStr Join(const std::vector<BStr>& fields, const char16_t* separator = u"\uFFFE") {
  return JoinText(fields, separator);
}

// A reply of `count` fields, field n "n.25" unless set.
std::vector<BStr> Reply(std::size_t count) {
  std::vector<BStr> v(count);
  for (std::size_t i = 0; i < count; ++i) v[i] = vb::CStr(Variant(static_cast<std::int32_t>(i))) + u".25";
  return v;
}

class PremiumCalcTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    s.AgentCode = u"AG01";
    s.OpenCoverVehicleNumber = u"NEW";
    s.PremiumTab = u"COVPrem";
    r.TransactionType = u"N";
    r.ClassCode = u"PC1";
    r.MotorCoverCode = u"CO";
    r.ScopeOfCover = 0;
    r.VehicleNumber = u"WXY 123";
    r.Capacity = u"1,598";
    r.VehicleUOMCode = u"CC";
    r.SeatingCapacity = u"5";
    r.YearMade = u"2019";
    r.EffectiveDate = u"14-Jun-2024";
    r.ExpiryDate = u"13-Jun-2025";
    r.VehicleSumInsured = u"45,000.00";
    r.ExtendedCovers.ExtCode = {u"WS"};
    r.ExtendedCovers.ExtSumInsured = {u"1,000.00"};
    r.ExtendedCovers.ExtPercentage = {u"15"};
    r.ExtendedCovers.ExtPremium = {u"150.00"};
    r.ExtendedCovers.ExtMinPremium = {u"50"};
    r.ExtendedCovers.ExtMethod = {u"S"};
    s.UserInExtPrm = {false};
    s.TariffRecalculate = true;
    s.PremiumFactorsChanged = true;
    initial = s;
  }

  // The state of SetUp again, no boxes shown: the start of each case of a table.
  void Fresh() {
    s = initial;
    ui->ClearTranscript();
  }
  AmendmentEntryState initial;

  premium::CalcPages Pages() { return {*fe.MainWindow(), nullptr}; }

  // The ComputeV10 record as the calculation sends it: loading and excess kept.
  void AnswerTariff(const BStr& reply, std::int32_t status) {
    AmendmentEntryState before = s;
    s.KeepLoading = s.KeepExcess = true;
    BStr input = premium::BuildTariffInput(cx) + u"\uFFFB0";
    s = before;
    server.Answer(u"Cavrel.Premium.ComputeV10", input, reply, status);
  }
  void AnswerRated(const BStr& reply, std::int32_t status) {
    server.Answer(u"Cavrel.Premium.Compute", premium::BuildRatedInput(cx) + u"\uFFFB0", reply, status);
  }
  std::size_t PremiumCalls() const {
    std::size_t n = 0;
    for (const BStr& call : server.calls)
      if (call.starts_with(u"Cavrel.Premium.")) ++n;
    return n;
  }
};

TEST_F(PremiumCalcTest, TariffStatusDecidesWhatIsAppliedAndShown) {
  struct Case {
    std::int32_t status;
    bool answered;
    Outcome outcome;
    bool referred;
  };
  const Case cases[] = {
      {97, false, Outcome::Refused, false},  // no answer: the remote-call component's own number
      {0, true, Outcome::Applied, false}, {2, true, Outcome::Applied, true}, {1, true, Outcome::Dropped, false},
      {3, true, Outcome::Refused, false}, {7, true, Outcome::Refused, false}, {-1, true, Outcome::Refused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Fresh();
    std::vector<BStr> v = Reply(38);
    v[22] = u"\uFFFD";
    if (c.answered) AnswerTariff(Join(v), c.status);
    EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), c.outcome);
    EXPECT_EQ(s.DeclineCode, c.status);
    // Cleared only by a reply applied: after any other the save calculates again.
    EXPECT_EQ(s.TariffRecalculate, c.outcome != Outcome::Applied);
    EXPECT_TRUE(s.KeepLoading);
    EXPECT_TRUE(s.KeepExcess);
    EXPECT_EQ(r.TariffPremium, c.outcome == Outcome::Applied ? BStr(u"2.25") : BStr(u"0"));
    EXPECT_EQ(BoxTexts(), c.referred ? std::vector<BStr>{u"This is a referred risk!"} : std::vector<BStr>{});
  }
}

TEST_F(PremiumCalcTest, TariffReplyStoredInMoneyFormat) {
  std::vector<BStr> v = Reply(38);
  v[2] = u"1234.5";
  v[4] = u"-9999";
  v[9] = u"300";
  v[22] = u"\uFFFD";  // an empty item leaves its cover's premium
  v[27] = u"1.5";
  r.ExcessAmount1 = u"250.00";
  AnswerTariff(Join(v), 0);
  ASSERT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Applied);
  EXPECT_EQ(r.TariffPremium, u"1,234.50");
  EXPECT_EQ(r.AdminField46, u"0.25");
  EXPECT_EQ(r.LoadAmount, u"-9,999.00");
  EXPECT_EQ(r.ExcessAmount1, u"250.00");  // the ComputeV10 road keeps the excess
  EXPECT_EQ(r.ExcessCode, u"DC");
  EXPECT_EQ(r.ExtendedCovers.ExtPremium, TextList{u"150.00"});
  EXPECT_EQ(r.TotalExtSumIns, u"1,000.00");
  EXPECT_EQ(r.LoadVehAgePercentage, u"1.50");
  EXPECT_EQ(r.LoadMaxPct, u"37.25");
  EXPECT_EQ(r.OTCAmount, u"26.25");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Generation of cover note is declined!"});
}

TEST_F(PremiumCalcTest, TariffExtensionRoadSendsBothRecordsAndAppliesBothParts) {
  struct Case {
    const char16_t* type;
    bool shortCal;
    const char16_t* start;
    const char16_t* change;
  };
  const Case cases[] = {
      {u"T", false, u"14-Jun-2024", u"1"}, {u"E", false, u"14-Jun-2024", u"0"}, {u"E", true, u"14-Jun-2024", u"2"},
      {u"D", true, u"14-Jun-2024", u"3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    Fresh();
    r.TransactionType = c.type;
    s.ShortCalChecked = c.shortCal;
    s.OriginalRecord = r;
    s.OriginalRecord.TransactionType = u"N";
    s.OriginalRecord.ExpiryDate = u"13-Jun-2024";
    s.KeepExcess = false;
    s.KeepLoading = true;
    std::vector<BStr> one = Reply(24), two = Reply(25);
    one[9] = u"75";
    one[22] = u"500";
    BStr input = premium::BuildTariffOriginalInput(cx) + u"\uFFFB" + premium::BuildTariffExInput(cx) + u"\uFFFB" +
                 c.start + u"\uFFFB" + c.change;
    server.Answer(u"Cavrel.Premium.ComputeV10Ex", input, Join({Join(one), Join(two)}, u"\uFFFB"));
    EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Applied);
    EXPECT_EQ(s.DeclineCode, 0);
    EXPECT_FALSE(s.KeepExcess);
    EXPECT_EQ(r.AdminField46, u"1.25");
    EXPECT_EQ(r.TotalSumInsured, u"11.25");
    EXPECT_EQ(r.ExcessAmount1, u"500.00");
    EXPECT_EQ(r.ExcessCode, u"DC");
    EXPECT_EQ(r.ExtendedCovers.ExtPremium, TextList{u"75.00"});
    EXPECT_EQ(r.AdminField87, u"11.25");
    EXPECT_EQ(r.ExtensionGrossPremium, u"12.25");
    EXPECT_EQ(r.TransferFee, u"19.25");
    EXPECT_EQ(r.OTCAmount, u"24.25");
    EXPECT_EQ(s.OriginalRecord.TransferFee, u"0.00");
  }
}

TEST_F(PremiumCalcTest, RatedStatusDecidesWhatIsAppliedAndShown) {
  struct Case {
    std::int32_t status;
    Outcome outcome;
    const char16_t* message;
  };
  const Case cases[] = {
      {0, Outcome::Applied, nullptr},
      {1, Outcome::Refused, u"Base premium for current class not configured."},
      {2, Outcome::Refused, u"NCD for current class not configured."},
      {6, Outcome::Refused, u"Delicned risk."},
      {7, Outcome::Refused, u"Driver rate for current class not configured."},
      {8, Outcome::Applied, u"This is a referred risk!"},
      {99, Outcome::Refused, u"An unknown error has occurred. Please consult your system administrator immediately."},
      {91, Outcome::Dropped, nullptr},
      {-1, Outcome::Dropped, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Fresh();
    s.DeclineCode = 4;
    std::vector<BStr> v = Reply(27);
    v[3] = u"1234.5";
    v[15] = u"80";
    AnswerRated(Join(v), c.status);
    EXPECT_EQ(premium::CalculateRatedPremium(cx, Pages()), c.outcome);
    EXPECT_EQ(s.DeclineCode, 4);  // the rated calculation leaves the tariff status
    // Cleared only by a reply applied: after any other the save calculates again.
    EXPECT_EQ(s.PremiumFactorsChanged, c.outcome != Outcome::Applied);
    // Reply values as they come; the cover premiums and their sums insured in money format.
    EXPECT_EQ(r.TariffPremium, c.outcome == Outcome::Applied ? BStr(u"1234.5") : BStr(u"0"));
    EXPECT_EQ(r.ExtendedCovers.ExtPremium, TextList{c.outcome == Outcome::Applied ? u"80.00" : u"150.00"});
    EXPECT_EQ(BoxTexts(), c.message ? std::vector<BStr>{c.message} : std::vector<BStr>{});
  }
}

TEST_F(PremiumCalcTest, RatedTransferRoadAndEndorsementRoad) {
  // An endorsement is rated with the plain record.
  r.TransactionType = u"D";
  AnswerRated(Join(Reply(27)), 0);
  EXPECT_EQ(premium::CalculateRatedPremium(cx, Pages()), Outcome::Applied);
  EXPECT_EQ(r.StampDuty, u"24.25");

  r.TransactionType = u"T";
  s.OriginalRecord = r;
  std::vector<BStr> one = Reply(27), two = Reply(26);
  BStr input = premium::BuildRatedOriginalInput(cx) + u"\uFFFB" + premium::BuildRatedInput(cx) +
               u"\uFFFB14-Jun-2024\uFFFB1";
  server.Answer(u"Cavrel.Premium.ComputeEx", input, Join({Join(one), Join(two)}, u"\uFFFB"));
  s.KeepExcess = false;
  EXPECT_EQ(premium::CalculateRatedPremium(cx, Pages()), Outcome::Applied);
  EXPECT_EQ(r.AdminField71, u"20.25");
  EXPECT_EQ(r.ExcessAmount1, u"26.25");
  EXPECT_EQ(r.AdminField87, u"17.25");
  EXPECT_EQ(r.ExtensionGrossPremium, u"18.25");
  EXPECT_EQ(r.StampDuty, u"24.25");
  EXPECT_EQ(r.TotalPremium, u"25.25");
}

// What stops a calculation before any call: type "O", the vehicle's rating fields, the sums
// insured (queued for the premium tab when it is not in view); the tariff status stays.
TEST_F(PremiumCalcTest, ChecksStopBeforeAnyCall) {
  s.DeclineCode = 5;
  r.TransactionType = u"O";
  EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Skipped);
  EXPECT_EQ(premium::CalculateRatedPremium(cx, Pages()), Outcome::Skipped);
  EXPECT_TRUE(s.TariffRecalculate);
  r.TransactionType = u"N";

  r.SeatingCapacity = BStr();
  EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Stopped);
  EXPECT_EQ(premium::CalculateRatedPremium(cx, Pages()), Outcome::Stopped);
  r.SeatingCapacity = u"5";
  // A number-exempt vehicle needs no year made.
  r.YearMade = BStr();
  r.VehicleNumber = u"new";
  AnswerTariff(Join(Reply(38)), 1);
  EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Dropped);
  EXPECT_EQ(s.DeclineCode, 1);
  r.YearMade = u"2019";
  r.VehicleNumber = u"WXY 123";

  std::size_t calls = PremiumCalls();
  s.DeclineCode = 5;
  r.VehicleSumInsured = u"0";
  EXPECT_EQ(premium::CalculateTariffPremium(cx, Pages()), Outcome::Stopped);
  EXPECT_EQ(s.DeclineCode, 5);
  EXPECT_TRUE(s.PendingPageCommand.starts_with(u"COVPrem;FocusVehicleSumInsured;")) << ToUtf8(s.PendingPageCommand);
  EXPECT_EQ(PremiumCalls(), calls);
}

// A reply short of the fields the applier reads ends it with an error; what was stored stays.
TEST_F(PremiumCalcTest, ShortOrFaultyRepliesEndTheApplication) {
  std::vector<BStr> v = Reply(20);
  AnswerTariff(Join(v), 0);
  EXPECT_THROW(premium::CalculateTariffPremium(cx, Pages()), ComError);
  EXPECT_EQ(r.TariffPremium, u"2.25");
  EXPECT_EQ(s.DeclineCode, 0);

  v = Reply(38);
  v[5] = u"abc";
  AnswerTariff(Join(v), 0);
  EXPECT_THROW(premium::CalculateTariffPremium(cx, Pages()), ComError);

  AnswerRated(Join(Reply(12)), 0);
  EXPECT_THROW(premium::CalculateRatedPremium(cx, Pages()), ComError);
  EXPECT_TRUE(s.PremiumFactorsChanged);
}

}  // namespace
}  // namespace pelmar::amendment::test
