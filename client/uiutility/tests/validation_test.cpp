/*
 * Tests `Validation`'s checks of dates, amounts and cover settings, with a `ManualClock` fixed at
 * 10:00 on 15 June 2024 installed for each test by `ScopedClock`. Most rules return S_OK even when
 * the value fails, reporting only through the message, which stays empty when the value is valid.
 * The issue and cover date rules also set a `VariantBool` and leave the message untouched when
 * valid. Further tests call the rules by name and by dispatch id, and `ScopeOfCoverTest` reads
 * cover-code lists from parameters in the code-table database.
 */
#include "client/uiutility/validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "client/uiutility/tests/code_tables_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"

namespace pelmar::uiutility {
namespace {
namespace text = validation_text;

// Today is Saturday 15 June 2024, mid-morning.
const double kNow = MakeOleDate(2024, 6, 15, 10, 0, 0);
// Midnight of the same day; adding a fraction gives a time on that day, for example 0.5 for
// midday.
const double kToday = MakeOleDate(2024, 6, 15);

class ValidationTest : public ::testing::Test {
 protected:
  // Every test in this fixture sees `kNow` as the current time.
  ScopedClock clock_{std::make_shared<ManualClock>(kNow)};
  Validation validation_;
};

// Gives midnight of the date, so results compare against whole days.
double Date(int y, int m, int d) { return MakeOleDate(y, m, d); }

struct DateRuleCase {
  const char* rule;
  double date;
  // A `message` of empty expects no message.
  std::u16string_view message;  // empty: valid
};

TEST_F(ValidationTest, SingleDateRules) {
  using Rule = HRESULT (Validation::*)(double, BStr&);
  // An unknown name falls through to `CheckAccidentDate`, which is how "Accident" is reached.
  auto ruleOf = [](std::string_view name) -> Rule {
    if (name == "DOB") return &Validation::CheckDOB;
    if (name == "License") return &Validation::CheckLicenseDate;
    if (name == "Effective") return &Validation::CheckEffectiveDate;
    if (name == "OpenEffective") return &Validation::CheckOpenCoverEffectiveDate;
    return &Validation::CheckAccidentDate;
  };
  // For DOB, 15 June 2006 is exactly 18 years back; one day later is too young. For License, 0.49
  // of a day (before midday) still counts as today, while 0.51 counts as a later date.
  const DateRuleCase cases[] = {
      // The 18th birthday is reached on the day itself.
      {"DOB", Date(2006, 6, 15), u""},
      {"DOB", Date(2006, 6, 16), text::kAge},
      {"DOB", Date(2006, 5, 31), u""},
      {"DOB", Date(2006, 7, 1), text::kAge},
      {"DOB", Date(1950, 12, 31), u""},
      {"DOB", Date(2030, 1, 1), text::kAge},
      // Not later than today; the time only counts from midday on.
      {"License", kToday, u""},
      {"License", kToday + 0.49, u""},
      {"License", kToday + 0.51, text::kLicenseDate},
      {"License", kToday + 1, text::kLicenseDate},
      {"Accident", kToday - 400, u""},
      {"Accident", kToday + 1, text::kAccidentDate},
      // Grace periods: 3 and 14 days back; any future date passes.
      {"Effective", kToday - 3, u""},
      {"Effective", kToday - 4, text::kEffective3Days},
      {"Effective", kToday + 365, u""},
      {"OpenEffective", kToday - 14, u""},
      {"OpenEffective", kToday - 15, text::kEffective14Days},
      {"OpenEffective", kToday + 30, u""},
  };
  for (const auto& c : cases) {
    BStr message;
    // The rule returns S_OK whatever it finds, so only the message shows the result.
    EXPECT_EQ((validation_.*ruleOf(c.rule))(c.date, message), S_OK);
    EXPECT_EQ(message, c.message) << c.rule << " " << c.date;
  }
}

TEST_F(ValidationTest, DOBOnTheTwentyNinthOfFebruary) {
  // On 28 Feb 2022 someone born 29 Feb 2004 is not yet 18. From 1 March they are, so in a non-leap
  // year that birthday falls on 1 March. The nested clock replaces the outer one while it lives.
  ScopedClock leap(std::make_shared<ManualClock>(MakeOleDate(2022, 2, 28, 9, 0, 0)));
  BStr message;
  validation_.CheckDOB(Date(2004, 2, 29), message);
  EXPECT_EQ(message, text::kAge);
  ScopedClock march(std::make_shared<ManualClock>(MakeOleDate(2022, 3, 1, 9, 0, 0)));
  message.clear();
  validation_.CheckDOB(Date(2004, 2, 29), message);
  EXPECT_EQ(message, u"");
}

TEST_F(ValidationTest, TodaysDayNumberIsTheAutomationDate) {
  for (double day : {Date(1901, 1, 1), Date(1999, 12, 31), Date(2000, 2, 29), Date(2024, 6, 15), Date(2099, 12, 31)}) {
    // At 0.9 of the day (21:36), the day number must still be the integer part of the date, across
    // centuries and a leap day.
    ScopedClock at(std::make_shared<ManualClock>(day + 0.9));
    EXPECT_EQ(Validation::TodayDayNumber(), static_cast<std::int64_t>(day));
  }
}

TEST_F(ValidationTest, InsuredPeriod) {
  // The longest allowed period is two years less one day. 15 Mar 2024 may run to 14 Mar 2026 but
  // not to 15 Mar 2026. From 29 Feb 2024, two years reach 1 Mar 2026, so 28 Feb 2026 passes and 1
  // Mar fails.
  struct {
    double effective, expiry;
    std::u16string_view message;
  } cases[] = {
      {Date(2024, 3, 15), Date(2024, 3, 15), u""},
      {Date(2024, 3, 15), Date(2024, 3, 14), text::kExpiryBeforeEffective},
      {Date(2024, 3, 15), Date(2026, 3, 14), u""},
      {Date(2024, 3, 15), Date(2026, 3, 15), text::kPeriodTooLong},
      {Date(2024, 2, 29), Date(2026, 2, 28), u""},
      {Date(2024, 2, 29), Date(2026, 3, 1), text::kPeriodTooLong},
      {Date(2023, 3, 1), Date(2025, 2, 28), u""},
      {Date(2023, 3, 1), Date(2025, 3, 1), text::kPeriodTooLong},
      {Date(2023, 2, 15), Date(2025, 2, 14), u""},
      {Date(2023, 2, 15), Date(2025, 2, 15), text::kPeriodTooLong},
      {Date(2023, 1, 1), Date(2024, 12, 31), u""},
      {Date(2022, 2, 28), Date(2024, 2, 27), u""},
      {Date(2022, 2, 28), Date(2024, 2, 28), text::kPeriodTooLong},
  };
  for (const auto& c : cases) {
    BStr message;
    validation_.CheckInsuredPeriod(c.effective, c.expiry, message);
    EXPECT_EQ(message, c.message) << c.effective << " .. " << c.expiry;
  }
}

TEST_F(ValidationTest, AddToDateRunsOverMonthsAndYears) {
  struct {
    int y, m, d, addY, addM, addD;
    int ey, em, ed;
  } cases[] = {{2024, 2, 29, 2, 0, 0, 2026, 3, 1},   {2024, 2, 29, 4, 0, 0, 2028, 2, 29},
               {2024, 11, 30, 0, 3, 0, 2025, 3, 2}, {2024, 12, 31, 0, 0, 1, 2025, 1, 1},
               {2024, 1, 31, 0, 1, 0, 2024, 3, 2},  {2024, 3, 1, 0, 0, -1, 2024, 2, 29}};
  for (const auto& c : cases) {
    int y = c.y, m = c.m, d = c.d;
    Validation::AddToDate(y, m, d, c.addY, c.addM, c.addD);
    // Comparing as a yyyymmdd number shows the whole date in one value on failure.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.ey * 10000 + c.em * 100 + c.ed);
  }
}

TEST_F(ValidationTest, AmountRules) {
  auto cur = [](double v) { return Currency::FromDouble(v); };
  struct {
    const char* name;
    std::function<HRESULT(Validation&, BStr&)> call;
    std::u16string_view message;
  } cases[] = {
      {"comprehensive 0", [&](Validation& v, BStr& m) { return v.CheckSumInsured(cur(0), muvComprehensive, u"", m); },
       text::kSumInsuredPositive},
      {"comprehensive -1",
       [&](Validation& v, BStr& m) { return v.CheckSumInsured(cur(-1), muvComprehensive, u"", m); },
       text::kSumInsuredPositive},
      {"comprehensive 0.01",
       [&](Validation& v, BStr& m) { return v.CheckSumInsured(cur(0.01), muvComprehensive, u"", m); }, u""},
      {"third party 0", [&](Validation& v, BStr& m) { return v.CheckSumInsured(cur(0), muvThirdParty, u"", m); }, u""},
      {"third party 0.01",
       [&](Validation& v, BStr& m) { return v.CheckSumInsured(cur(0.01), muvThirdParty, u"", m); },
       text::kSumInsuredThirdParty},
      {"scope 2", [&](Validation& v, BStr& m) {
         // A scope value outside the two named constants imposes no rule, so even -5 passes.
         return v.CheckSumInsured(cur(-5), static_cast<MotorUIValidCoverConstants>(2), u"", m);
       }, u""},
      {"capacity 0", [&](Validation& v, BStr& m) { return v.CheckCapacity(cur(0), m); }, text::kCapacity},
      {"capacity 0.0001", [&](Validation& v, BStr& m) { return v.CheckCapacity(Currency::FromScaled(1), m); }, u""},
      {"seats 0", [&](Validation& v, BStr& m) { return v.CheckSeatCapacity(0, m); }, text::kSeatCapacity},
      {"seats -1", [&](Validation& v, BStr& m) { return v.CheckSeatCapacity(-1, m); }, text::kSeatCapacity},
      {"seats 1", [&](Validation& v, BStr& m) { return v.CheckSeatCapacity(1, m); }, u""},
      {"ext 0", [&](Validation& v, BStr& m) { return v.CheckExtSumInsured(cur(0), m); }, text::kExtSumInsured},
      {"ext 1", [&](Validation& v, BStr& m) { return v.CheckExtSumInsured(cur(1), m); }, u""},
      {"premium equal", [&](Validation& v, BStr& m) { return v.CheckPremium(cur(50), cur(50), m); }, u""},
      {"premium above", [&](Validation& v, BStr& m) { return v.CheckPremium(cur(50.01), cur(50), m); }, u""},
      {"percentage 999.99", [&](Validation& v, BStr& m) { return v.CheckPercentage(999.99f, m); }, u""},
      {"percentage 0", [&](Validation& v, BStr& m) { return v.CheckPercentage(0.0f, m); }, u""},
      {"percentage 1000", [&](Validation& v, BStr& m) { return v.CheckPercentage(1000.0f, m); },
       text::kPercentageTooLarge},
      {"percentage 999.991", [&](Validation& v, BStr& m) { return v.CheckPercentage(999.991f, m); },
       text::kPercentageTooLarge},
      {"percentage -0.01", [&](Validation& v, BStr& m) { return v.CheckPercentage(-0.01f, m); },
       text::kPercentageNegative},
  };
  for (const auto& c : cases) {
    BStr message;
    EXPECT_EQ(c.call(validation_, message), S_OK) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(ValidationTest, PremiumMessageShowsTheMinimumWithOnlyTheDecimalsNeeded) {
  struct {
    double premium, minimum;
    std::u16string_view tail;
  } cases[] = {{49.99, 50, u"50"}, {50, 50.5, u"50.5"}, {0, 1234.56, u"1234.56"}, {-1, 0.0001, u"0.0001"}};
  for (const auto& c : cases) {
    BStr message;
    validation_.CheckPremium(Currency::FromDouble(c.premium), Currency::FromDouble(c.minimum), message);
    // The expected prefix is compared character for character with the text the rule produces.
    EXPECT_EQ(message, u"Pemium MUST NOT be less than the Minimum: " + BStr(c.tail));
  }
}

TEST_F(ValidationTest, YearMadeAgainstTheCurrentYear) {
  // Years up to the clock's 2024 pass and 2025 fails; `made` goes by reference but must come back
  // unchanged.
  for (auto [year, message] : {std::pair{2024, std::u16string_view()}, std::pair{2025, text::kYearMade},
                               std::pair{1990, std::u16string_view()}}) {
    BStr result;
    std::int32_t made = year;
    validation_.CheckYearMade(made, result);
    EXPECT_EQ(result, message) << year;
    EXPECT_EQ(made, year);
  }
}

TEST_F(ValidationTest, IssueDateByCoverType) {
  struct {
    double issue;
    std::int32_t cover;
    bool valid;
    std::u16string_view message;
  } cases[] = {
      {kToday - 10, atCoverNormal, false, text::kIssue3Days}, {kToday - 10, atCoverOpen, true, u""},
      {kToday - 10, 5, true, u""},                              {kToday - 3, atCoverNormal, true, u""},
      {kToday - 4, atCoverNormal, false, text::kIssue3Days},  {kToday - 14, atCoverOpen, true, u""},
      {kToday - 15, atCoverOpen, false, text::kIssue14Days},  {kToday + 1, atCoverOpen, false, text::kIssueLater},
      {kToday + 1, 5, false, text::kIssueLater},               {kToday, atCoverNormal, true, u""},
  };
  for (const auto& c : cases) {
    // The message and the value 7 are set beforehand, so a valid result must leave the message
    // alone and set `valid` to exactly true.
    BStr message = u"as passed";
    VariantBool valid = 7;
    CoverTypeEnum cover = static_cast<CoverTypeEnum>(c.cover);
    EXPECT_EQ(validation_.CheckIssueDate(c.issue, cover, message, valid), S_OK);
    EXPECT_EQ(valid, c.valid ? kVariantTrue : kVariantFalse) << c.issue << " cover " << c.cover;
    EXPECT_EQ(message, c.valid ? u"as passed" : c.message);
  }
}

TEST_F(ValidationTest, CoverDateNotBeforeIssueDate) {
  struct {
    double issue, effective;
    bool valid;
  } cases[] = {{kToday, kToday, true}, {kToday, kToday + 1, true}, {kToday, kToday - 1, false},
               {kToday + 0.6, kToday + 0.2, false}};
  for (const auto& c : cases) {
    BStr message = u"as passed";
    VariantBool valid = 7;
    validation_.CheckCoverDate(c.issue, c.effective, message, valid);
    EXPECT_EQ(valid, c.valid ? kVariantTrue : kVariantFalse);
    EXPECT_EQ(message, c.valid ? std::u16string_view(u"as passed") : text::kEffectiveBeforeIssue);
  }
}

TEST_F(ValidationTest, LateBoundRules) {
  auto object = std::make_shared<Validation>();
  Arguments premium{Variant(Currency::FromDouble(49.99)), Variant(Currency::FromDouble(50))};
  // Called by name, `CheckPremium` returns its message as the call's result.
  EXPECT_EQ(Invoke(object, u"CheckPremium", premium), Variant(u"Pemium MUST NOT be less than the Minimum: 50"));
  // The third argument starts empty and receives the message by reference, while the call's result
  // carries the validity; cover value 0 with an issue date 10 days back gets the three-day
  // message.
  Arguments issue{Variant::Date(kToday - 10), Variant(std::int32_t{0}), Variant()};
  EXPECT_EQ(InvokeById(object, 0x6002000E, issue), Variant(false));
  EXPECT_EQ(issue[2], Variant(std::u16string(text::kIssue3Days)));
}

class ScopeOfCoverTest : public test::CodeTablesTest {};

TEST_F(ScopeOfCoverTest, FirstListIsThirdPartyLaterListComprehensive) {
  // As the cases show, codes under parameter 1001 map to third party and codes under 1006 to
  // comprehensive, in semicolon-separated lists.
  SetParameter(u"1001", u"TP;TF");
  SetParameter(u"1006", u"CO;TF;C2");
  Validation validation;
  struct {
    const char16_t* code;
    MotorUIValidCoverConstants scope;
  } cases[] = {{u"CO", muvComprehensive}, {u"C2", muvComprehensive}, {u"TP", muvThirdParty},
               // Listed under both: the first row wins.
               {u"TF", muvThirdParty},
               // Exact comparison; nowhere is third party.
               {u"co", muvThirdParty}, {u"XX", muvThirdParty}, {u"", muvThirdParty}};
  for (const auto& c : cases) {
    MotorUIValidCoverConstants scope = static_cast<MotorUIValidCoverConstants>(-1);
    EXPECT_EQ(validation.GetScopeOfCover(c.code, scope), S_OK);
    EXPECT_EQ(scope, c.scope) << ToUtf8(c.code);
  }
}

TEST_F(ScopeOfCoverTest, AnEmptyItemMatchesTheEmptyCode) {
  SetParameter(u"1001", u"TP");
  // The trailing semicolon makes an empty item, which matches the empty code as comprehensive.
  SetParameter(u"1006", u"CO;");
  Validation validation;
  MotorUIValidCoverConstants scope = muvThirdParty;
  validation.GetScopeOfCover(u"", scope);
  EXPECT_EQ(scope, muvComprehensive);
}

TEST_F(ScopeOfCoverTest, MissingDataSourceIsAFailureToTheCaller) {
  // Without the data source, `GetScopeOfCover` returns a failure HRESULT, leaves the scope as
  // passed, and an event is recorded from the `CDBRecord` constructor.
  RemoveDataSource();
  Validation validation;
  MotorUIValidCoverConstants scope = muvComprehensive;
  EXPECT_TRUE(Failed(validation.GetScopeOfCover(u"CO", scope)));
  EXPECT_EQ(scope, muvComprehensive);
  EXPECT_FALSE(EventsWithMethod(u"CDBRecord::CDBRecordConstructor").empty());
}

}  // namespace
}  // namespace pelmar::uiutility
