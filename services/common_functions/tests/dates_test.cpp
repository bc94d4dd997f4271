// Date rules and value conversions of ComFuncClass. The server's clock says 15-Jun-2024 10:30 AM;
// the local clock 15-Jun-2024 12:00.
#include <gtest/gtest.h>

#include "platform/automation/vb.h"
#include "services/common_functions/tests/comfunc_fixture.h"

namespace pelmar::services::testing {
namespace {

using DatesTest = ComFuncTest;

// An input text and the text the method is expected to return for it.
struct TextCase {
  const char16_t* input;
  const char16_t* expected;
};

// The expiry date is one year later, less a day. Starting on the first of March gives the last day
// of the next February, 28 or 29 depending on that year. A leap-day start gives the 28th, and
// unparseable or empty input gives empty text rather than an error.
TEST_F(DatesTest, ExpiryDateIsOneYearLessADay) {
  const TextCase cases[] = {
      {u"15-Jan-2024", u"14-Jan-2025"}, {u"01-Mar-2024", u"28-Feb-2025"}, {u"29-Feb-2024", u"28-Feb-2025"},
      {u"01-Mar-2023", u"29-Feb-2024"}, {u"28-Feb-2023", u"27-Feb-2024"}, {u"not a date", u""},
      {u"", u""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(com.GetExpiryDate(c.input), c.expected) << ToUtf8(c.input);
}

struct PairCase {
  const char16_t* first;
  const char16_t* second;
  const char16_t* expected;
};

// The result is "1" when the first date's calendar day is not before the second's, whatever the
// times. Late evening against early the next morning gives "0"; morning against evening on the
// same day gives "1".
TEST_F(DatesTest, CompareDateCountsCalendarDaysOnly) {
  const PairCase cases[] = {
      {u"13-Jan-2024 11:00:00 PM", u"14-Jan-2024 01:00:00 AM", u"0"},
      {u"14-Jan-2024 09:00:00 AM", u"14-Jan-2024 06:00:00 PM", u"1"},
      {u"15-Jan-2024", u"14-Jan-2024", u"1"},
      {u"31-Dec-2023", u"01-Jan-2024", u"0"},
  };
  for (const PairCase& c : cases) EXPECT_EQ(com.CompareDate(c.first, c.second), c.expected) << ToUtf8(c.first);
  // An unparseable first date throws ComError instead of returning a flag.
  EXPECT_THROW(com.CompareDate(u"x", u"14-Jan-2024"), ComError);
}

// IsGreaterDate is strict and counts time of day, so equal instants give false.
TEST_F(DatesTest, IsGreaterDateCountsTheTimeOfDay) {
  EXPECT_FALSE(com.IsGreaterDate(u"14-Jan-2024 09:00:00 AM", u"14-Jan-2024 09:00:00 AM"));
  EXPECT_TRUE(com.IsGreaterDate(u"14-Jan-2024 06:00:00 PM", u"14-Jan-2024 09:00:00 AM"));
  EXPECT_FALSE(com.IsGreaterDate(u"13-Jan-2024", u"14-Jan-2024"));
}

struct DiffCase {
  const char16_t* interval;
  const char16_t* start;
  const char16_t* end;
  const char16_t* expected;
};

// An empty end stands for the server's current time. Intervals count boundaries crossed: one day
// across a year end is one year, one day across a month end is one month, and "ww" counts Sundays
// crossed. From 08:00 to the server's 10:30 is two whole hours.
TEST_F(DatesTest, DateDifferencesAgainstTheServersToday) {
  const DiffCase cases[] = {
      {u"yyyy", u"31-Dec-2023", u"01-Jan-2024", u"1"},
      {u"d", u"15-Jun-2024", u"", u"0"},  // to the server's now
      {u"d", u"10-Jun-2024", u"", u"5"},
      {u"m", u"31-Jan-2024", u"01-Feb-2024", u"1"},
      {u"ww", u"13-Jun-2024", u"17-Jun-2024", u"1"},  // one Sunday crossed
      {u"h", u"15-Jun-2024 08:00:00 AM", u"", u"2"},
  };
  for (const DiffCase& c : cases)
    EXPECT_EQ(com.DateDifference2(c.interval, c.start, c.end), c.expected) << ToUtf8(c.interval) << " " << ToUtf8(c.start);
  // DateDifference measures from the given date to the server's day with the sign reversed: the
  // next day gives -1 and the previous day gives 1.
  EXPECT_EQ(com.DateDifference(u"16-Jun-2024"), u"-1");
  EXPECT_EQ(com.DateDifference(u"14-Jun-2024"), u"1");
  // An unknown interval code or an unparseable start throws rather than returning text.
  EXPECT_THROW(com.DateDifference2(u"x", u"14-Jan-2024", u"15-Jan-2024"), ComError);
  EXPECT_THROW(com.DateDifference2(u"d", u"nonsense", u""), ComError);
}

TEST_F(DatesTest, ServerClockAndItsFallback) {
  EXPECT_EQ(com.GetCurrentDate(), Variant(u"15-Jun-2024"));
  EXPECT_EQ(com.GetCurrentTime(), Variant(u"10:30:00 AM"));
  EXPECT_EQ(com.GetCurrentDateTime(), Variant(u"15-Jun-2024 10:30:00 AM"));
  // An empty date and format give the server's day in dd-Mmm-yyyy. A garbage date also falls back
  // to the server's day, written in the requested pattern.
  EXPECT_EQ(com.FormatDateToString(u"", u""), u"15-Jun-2024");
  EXPECT_EQ(com.FormatDateToString(u"13-Jan-2024", u"yyyy"), u"2024");
  EXPECT_EQ(com.FormatDateToString(u"garbage", u"dd/mm/yyyy"), u"15/06/2024");
  // Error 97 from the server's clock call makes the result fall back to the local clock, which the
  // fixture sets to noon.
  server.On(u"DazoRodazaded.Find.FindSystemDateTime", {97, u""});
  EXPECT_EQ(com.GetCurrentDateTime(), Variant(u"15-Jun-2024 12:00:00 PM"));  // the local clock
}

// For the server's day or any earlier day, the effective time is the server's current time. For a
// later day or empty input, it is 12:01:00 AM.
TEST_F(DatesTest, EffectiveTimeIsNowForTodayOrEarlier) {
  const TextCase cases[] = {
      {u"14-Jun-2024", u"10:30:00 AM"},
      {u"15-Jun-2024", u"10:30:00 AM"},
      {u"16-Jun-2024", u"12:01:00 AM"},
      {u"", u"12:01:00 AM"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(com.GetEffectiveTime(c.input), c.expected) << ToUtf8(c.input);
}

// Adding a month clamps to the target month's last day, so the end of January plus one month lands
// on the leap-year February's 29th.
TEST_F(DatesTest, AddDateKeepsToTheTargetMonth) {
  EXPECT_EQ(com.AddDate(u"m", 1, Variant(u"31-Jan-2024")), Variant::Date(vb::DateSerial(2024, 2, 29)));
  // The fractional day count is dropped, so adding 1.9 days moves one day.
  EXPECT_EQ(com.AddDate(u"d", 1.9, Variant(u"31-Jan-2024")), Variant::Date(vb::DateSerial(2024, 2, 1)));
  EXPECT_EQ(com.AddDate(u"yyyy", -1, Variant(u"29-Feb-2024")), Variant::Date(vb::DateSerial(2023, 2, 28)));
  // A text that is not a date throws instead of returning a value.
  EXPECT_THROW(com.AddDate(u"d", 1, Variant(u"no date")), ComError);
}

// toLng rounds halves to even (2.5 gives 2, 3.5 gives 4) and accepts thousands separators.
// Non-numeric text gives 0, and a value beyond the 32-bit range throws.
TEST_F(DatesTest, NumberConversions) {
  EXPECT_EQ(com.toLng(u"2.5"), 2);
  EXPECT_EQ(com.toLng(u"3.5"), 4);
  EXPECT_EQ(com.toLng(u"1,234"), 1234);
  EXPECT_EQ(com.toLng(u"abc"), 0);
  EXPECT_THROW(com.toLng(u"3000000000"), ComError);
  EXPECT_EQ(com.toDbl(u""), 0.0);
  EXPECT_EQ(com.toDbl(u"2.25"), 2.25);
  // Output is grouped by thousands with a fixed count of decimals, and the sign is kept for -0.5.
  // Non-numeric input gives empty text.
  EXPECT_EQ(com.FormatNumberToString(Variant(u"1234.5"), 2), Variant(u"1,234.50"));
  EXPECT_EQ(com.FormatNumberToString(Variant(-0.5), 2), Variant(u"-0.50"));
  EXPECT_EQ(com.FormatNumberToString(Variant(u"abc"), 2), Variant(u""));
}

TEST_F(DatesTest, TypeTestsAndTheByteWidening) {
  // In these cases code 1 accepts an array, 2 a full date text, and 3 null but not a partial date.
  // Code 4 accepts numeric text with grouping, 5 an object, and the unknown code 9 gives false.
  EXPECT_TRUE(com.IsTypeOf(Variant(VariantArray{Variant(1)}), 1));
  EXPECT_TRUE(com.IsTypeOf(Variant(u"13-Jan-2024"), 2));
  EXPECT_FALSE(com.IsTypeOf(Variant(u"13-Jan"), 3));
  EXPECT_TRUE(com.IsTypeOf(Variant::Null(), 3));
  EXPECT_TRUE(com.IsTypeOf(Variant(u"1,000.5"), 4));
  EXPECT_TRUE(com.IsTypeOf(Variant(ObjectPtr(std::make_shared<ComFuncClass>())), 5));
  EXPECT_FALSE(com.IsTypeOf(Variant(u"x"), 9));
  // Each 16-bit unit is split into its low then high byte, and each byte is widened to one
  // character: "AB" becomes four characters.
  EXPECT_EQ(com.toUniCode(u"AB"), BStr(u"A\0B\0", 4));
  // As the expected value shows, byte 80 widens to U+20AC rather than U+0080.
  EXPECT_EQ(com.toUniCode(u"\u0141\u2080"), BStr(u"A\u0001\u20ac ", 4));  // bytes 41 01 80 20
}

}  // namespace
}  // namespace pelmar::services::testing
