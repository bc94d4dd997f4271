// The legacy runtime rules the field checks and the date and amount helpers rely on: the date test
// that also takes month and day the other way round, the century window of two-digit years,
// FormatNumber's two decimals and grouping, and rounding halves to the even number.
#include <gtest/gtest.h>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

using namespace pelmar;
using namespace pelmar::vb;

namespace {

TEST(VbLegacyRules, DateTestTakesDayAndMonthEitherWayRound) {
  ScopedClock clock(std::make_shared<ManualClock>(MakeOleDate(2026, 12, 14)));
  struct Case { const char16_t* text; bool isDate; int y, m, d; } cases[] = {
      {u"11-01-80", true, 1980, 1, 11},     // day before month
      {u"01-13-80", true, 1980, 1, 13},     // no month 13: read month first
      {u"13-13-80", false, 0, 0, 0},
      {u"31-02-80", false, 0, 0, 0},
      {u"02-31-80", false, 0, 0, 0},        // neither reading is a date
      {u"29-02-00", true, 2000, 2, 29},
      {u"29-02-29", false, 0, 0, 0},        // 2029 is no leap year
      {u"00-01-80", false, 0, 0, 0},
      {u"01-00-80", false, 0, 0, 0},
      {u"12-11-80", true, 1980, 11, 12},    // both readings valid: day first wins
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDate(Variant(c.text)), c.isDate) << ToUtf8(c.text);
    if (c.isDate) {
      EXPECT_EQ(CDate(Variant(c.text)), MakeOleDate(c.y, c.m, c.d)) << ToUtf8(c.text);
    }
  }
}

TEST(VbLegacyRules, CenturyWindowOfTwoDigitYears) {
  struct Case { int year, expanded; } cases[] = {
      {0, 2000}, {1, 2001}, {29, 2029}, {30, 1930}, {80, 1980}, {99, 1999}, {100, 100}, {1929, 1929}, {2030, 2030}};
  for (const auto& c : cases) EXPECT_EQ(ExpandTwoDigitYear(c.year), c.expanded) << c.year;
  EXPECT_EQ(Year(CDate(Variant(u"01-01-29"))), 2029);
  EXPECT_EQ(Year(CDate(Variant(u"01-01-30"))), 1930);
}

TEST(VbLegacyRules, FormatNumberTwoDecimalsWithGrouping) {
  struct Case { Variant value; std::u16string text; } cases[] = {
      {Variant(1200.5), u"1,200.50"},
      {Variant(Currency::FromDouble(1200.5)), u"1,200.50"},
      {Variant(u"1497"), u"1,497.00"},
      {Variant(u"1298.5"), u"1,298.50"},
      {Variant(-1234.5), u"-1,234.50"},
      {Variant(0.5), u"0.50"},
      {Variant(0.0), u"0.00"},
      {Variant(999.995), u"1,000.00"},
      {Variant(1234567.891), u"1,234,567.89"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, 2), c.text) << ToUtf8(c.text);
  EXPECT_THROW(FormatNumber(Variant(u"12x"), 2), ComError);
}

TEST(VbLegacyRules, RoundingHalvesToEven) {
  struct Case { double value, rounded; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  struct Text { const char16_t* text; std::int32_t lng; } texts[] = {
      {u"14.5", 14}, {u"15.5", 16}, {u"20.00", 20}, {u"-2.5", -2}, {u" 7 ", 7}};
  for (const auto& t : texts) EXPECT_EQ(CLng(Variant(t.text)), t.lng) << ToUtf8(t.text);
  EXPECT_EQ(CLng(Variant(2.5)), 2);
  EXPECT_EQ(CInt(Variant(3.5)), 4);
}

}  // namespace
