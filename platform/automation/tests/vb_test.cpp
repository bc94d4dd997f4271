/*
 * Tests for the pelmar::vb legacy runtime helpers: reading date texts, Format patterns for dates
 * and numbers, FormatNumber, rounding and number parsing, Val, whole-number conversion, date
 * arithmetic, text functions and the legacy date range. Tests that read a date without a year
 * install a ManualClock through ScopedClock, so the current year is fixed and can be moved between
 * reads. Expected dates are built with the D helper rather than written as day counts. Errors are
 * checked either by EXPECT_THROW on ComError or by comparing the HRESULT that test::ErrorOf
 * returns with VbErrorHr of a legacy error number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"
#include "platform/automation/whole_number.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;
using namespace pelmar::vb;

namespace {
// Builds an OLE date from calendar parts, with the time defaulting to midnight, so each
// expectation reads as a date.
double D(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return MakeOleDate(y, m, d, h, mi, s); }
}  // namespace

TEST(Vb, DateTextsThePinnedLocaleReads) {
  // The pinned clock supplies the year for texts that have none: "5/3" reads as 5 March 2026.
  ScopedClock clock(std::make_shared<ManualClock>(D(2026, 12, 14, 9, 0, 0)));
  struct Case { std::u16string text; double expected; } cases[] = {
      {u"05-Mar-2004", D(2004, 3, 5)},
      {u"5 March 2004", D(2004, 3, 5)},
      {u"Mar 5, 2004", D(2004, 3, 5)},
      {u"Friday, 5 March 2004", D(2004, 3, 5)},
      {u"05/03/2004", D(2004, 3, 5)},          // day before month
      {u"13/25/2004", 0},                       // placeholder, checked below as invalid
      {u"03/25/2004", D(2004, 3, 25)},         // no month 25: month before day
      {u"2004-03-05", D(2004, 3, 5)},
      {u"05-03-04", D(2004, 3, 5)},            // century window
      {u"05-03-30", D(1930, 3, 5)},
      {u"05-03-29", D(2029, 3, 5)},
      {u"5/3", D(2026, 3, 5)},                 // current year
      {u"05-Mar-2004 14:07:09", D(2004, 3, 5, 14, 7, 9)},
      {u"05-Mar-2004 02:07:09 PM", D(2004, 3, 5, 14, 7, 9)},
      {u"05-Mar-2004 12:00:00 AM", D(2004, 3, 5)},
      {u"05-Mar-2004 12:30 pm", D(2004, 3, 5, 12, 30, 0)},
      {u"5-Mar-2004 13:00 PM", D(2004, 3, 5, 13, 0, 0)},  // an hour from 13 keeps its value
      {u"14:07", D(1899, 12, 30, 14, 7, 0)},
      {u"29-Feb-2024", D(2024, 2, 29)},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that a success which never writes out cannot match the expected date.
    double out = -1;
    bool ok = TryParseDate(c.text, out);
    // No reading makes a date of this text, because there is no month 13 or 25 either way round,
    // so only the failure is checked and its expected value goes unused.
    if (c.text == u"13/25/2004") {
      EXPECT_FALSE(ok);
      continue;
    }
    EXPECT_TRUE(ok) << ToUtf8(c.text);
    EXPECT_DOUBLE_EQ(out, c.expected) << ToUtf8(c.text);
  }
  // Hour 24 with PM fails, though "13:00 PM" above is accepted. 31 Feb, 29 Feb of a non-leap year,
  // hour 25 and too many parts all fail as well.
  for (auto bad : {u"", u"abc", u"31-Feb-2004", u"29-Feb-2023", u"25:00", u"5-Mar-2004 24:00 PM", u"12.5.2004.1",
                   u"1/2/3/4"}) {
    double out;
    EXPECT_FALSE(TryParseDate(bad, out)) << ToUtf8(bad);
    // IsDate must reject the same texts that TryParseDate rejects.
    EXPECT_FALSE(IsDate(Variant(std::u16string(bad))));
  }
}

TEST(Vb, FormatDatePatterns) {
  double dt = D(2004, 3, 5, 14, 7, 9);
  // "mm" right after a day token is the month (05-03-2004), minutes are written "nn", and "ampm"
  // and "AM/PM" give the same marker.
  struct Case { std::u16string pattern; std::u16string out; } cases[] = {
      {u"dd-MMM-yyyy", u"05-Mar-2004"},
      {u"dd/MMM/yyyy", u"05/Mar/2004"},
      {u"dd-mm-yyyy", u"05-03-2004"},
      {u"dd-mm-yy", u"05-03-04"},
      {u"d/m/yyyy", u"5/3/2004"},
      {u"hh:mm:ss AM/PM", u"02:07:09 PM"},
      {u"hh:mm:ss ampm", u"02:07:09 PM"},
      {u"HH:mm:ss", u"14:07:09"},
      {u"h:nn a/p", u"2:07 p"},
      {u"yyyymmdd", u"20040305"},
      {u"dddd d mmmm yyyy", u"Friday 5 March 2004"},
      {u"\"Date: \"dd", u"Date: 05"},
      {u"Long Date", u"05 March 2004"},
      {u"Short Date", u"05/03/2004"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(Variant::Date(dt), c.pattern), c.out) << ToUtf8(c.pattern);
  // A text value is read as a date first, day before month, then formatted.
  EXPECT_EQ(Format(Variant(u"5-3-2004"), u"dd-MMM-yyyy"), u"05-Mar-2004");
  // In 12-hour form midnight shows as 12 AM and noon as 12 PM, never as hour 00.
  EXPECT_EQ(Format(Variant::Date(D(2004, 3, 5, 0, 0, 0)), u"hh:mm:ss AM/PM"), u"12:00:00 AM");
  EXPECT_EQ(Format(Variant::Date(D(2004, 3, 5, 12, 0, 0)), u"hh:mm:ss AM/PM"), u"12:00:00 PM");
}

TEST(Vb, FormatNumberPatterns) {
  // Format rounds half away from zero, so 2.5 with pattern "0" gives 3. A ';' splits positive,
  // negative and zero sections: -5 takes "(0)" and 0 takes "nil". A text that is not a number
  // comes back as it is.
  struct Case { Variant v; std::u16string pattern; std::u16string out; } cases[] = {
      {Variant(1234.5), u"0.00", u"1234.50"},
      {Variant(1234.5), u"#,##0.00", u"1,234.50"},
      {Variant(1234567.891), u"###,###,##0.00", u"1,234,567.89"},
      {Variant(0.5), u"###,##0.00", u"0.50"},
      {Variant(-1234.5), u"#,##0.00", u"-1,234.50"},
      {Variant(2.5), u"0", u"3"},            // Format rounds half away from zero
      {Variant(1.005), u"0.00", u"1.01"},    // on the decimal value, not the binary one
      {Variant(42), u"00000", u"00042"},
      {Variant(123456), u"000", u"123456"},
      {Variant(7), u"000", u"007"},
      {Variant(0.25), u"0.0%", u"25.0%"},
      {Variant(0), u"##0", u"0"},
      {Variant(0.5), u"#.##", u".5"},
      {Variant(-5), u"0;(0)", u"(5)"},
      {Variant(0), u"0.00;-0.00;\"nil\"", u"nil"},
      {Variant(u"12.345"), u"0.00", u"12.35"},
      {Variant(u"abc"), u"0.00", u"abc"},
      {Variant(1234.5), u"Standard", u"1,234.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.v, c.pattern), c.out) << ToUtf8(c.pattern);
  // A Null value formats to the empty text, whatever the pattern.
  EXPECT_EQ(Format(Variant::Null(), u"0.00"), u"");
}

TEST(Vb, FormatNumberFunction) {
  // With no digit count two decimals are used, and the half rounds up: 1234.565 gives 1,234.57.
  EXPECT_EQ(FormatNumber(Variant(1234.565)), u"1,234.57");
  EXPECT_EQ(FormatNumber(Variant(-0.5), 0), u"-1");
  // As the outputs show, a third argument of 0 drops the leading zero, a fourth of -1 puts a
  // negative number in parentheses, and a fifth of 0 drops grouping.
  EXPECT_EQ(FormatNumber(Variant(0.5), 2, 0), u".50");
  EXPECT_EQ(FormatNumber(Variant(-12), 1, -2, -1), u"(12.0)");
  EXPECT_EQ(FormatNumber(Variant(1234567), 0, -2, -2, 0), u"1234567");
  EXPECT_EQ(FormatNumber(Variant(u"1000"), 2), u"1,000.00");
}

TEST(Vb, NumbersAndRounding) {
  // Round, unlike Format, rounds halves to even: 2.5 gives 2 and 3.5 gives 4. At two digits, 2.675
  // goes up to the even 8 and 2.665 stays on the even 6.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_DOUBLE_EQ(Round(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(Round(2.665, 2), 2.66);
  // Blanks around the number, thousands commas, an exponent, a leading dot and &H hex are
  // accepted. An empty text, a second dot, trailing letters, a lone sign and a leading comma are
  // rejected.
  struct Case { std::u16string text; bool numeric; double value; } cases[] = {
      {u"12", true, 12},      {u" -1,234.5 ", true, -1234.5}, {u"1e3", true, 1000}, {u".5", true, 0.5},
      {u"&HFF", true, 255},   {u"", false, 0},                {u"1.2.3", false, 0}, {u"12abc", false, 0},
      {u"-", false, 0},       {u",5", false, 0},
  };
  for (const auto& c : cases) {
    double d = 0;
    EXPECT_EQ(TryParseNumber(c.text, d), c.numeric) << ToUtf8(c.text);
    if (c.numeric) {
      EXPECT_DOUBLE_EQ(d, c.value);
    }
  }
  // An empty Variant counts as numeric, but Null does not.
  EXPECT_TRUE(IsNumeric(Variant()));
  EXPECT_FALSE(IsNumeric(Variant::Null()));
  // Val drops inner blanks and stops at the first character that cannot continue the number,
  // giving 0 when none is read.
  EXPECT_DOUBLE_EQ(Val(u" 1 2 3abc"), 123);
  EXPECT_DOUBLE_EQ(Val(u"-12.5kg"), -12.5);
  EXPECT_DOUBLE_EQ(Val(u"x"), 0);
  // Blanks, tabs and line feeds are dropped anywhere; a carriage return ends the number.
  const std::pair<const char16_t*, double> vals[] = {
      {u"1 500", 1500}, {u"1\t5\n00", 1500}, {u"1\r500", 1}, {u"\r12", 0}, {u"1,500.00", 1},
      {u"N/A", 0},      {u"", 0},              {u"&H1F", 31},  {u"-2.5E2x", -250}, {u"1.2.3", 1.2},
  };
  // A comma ends the number, so "1,500.00" gives 1. A second dot ends it too, so "1.2.3" gives
  // 1.2.
  for (const auto& [text, value] : vals) EXPECT_DOUBLE_EQ(Val(text), value) << ToUtf8(text);
}

// A number from outside as a whole number: its whole part when a Long holds it, else a failure
// the caller answers (never a cast of a value that does not fit).
TEST(Vb, WholeNumberOfANumberFromOutside) {
  // Fractions are truncated toward zero (-1.9 gives -1), and a value at or beyond either Long
  // bound gives nullopt. Val("08888888888") is above 2147483647, and infinity and NaN give nullopt
  // as well.
  const std::pair<double, std::optional<std::int32_t>> cases[] = {
      {0, 0},
      {3.9, 3},
      {-1.9, -1},
      {2147483647.9, 2147483647},
      {-2147483648.9, -2147483647 - 1},
      {2147483648.0, std::nullopt},
      {-2147483649.0, std::nullopt},
      {Val(u"08888888888"), std::nullopt},
      {Val(u"-08888888888"), std::nullopt},
      {Val(u"1E300"), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& [value, whole] : cases) EXPECT_EQ(WholeNumber(value), whole) << value;
}

TEST(Vb, DateArithmetic) {
  // Adding months or years clamps the day to the end of the target month: 31 Jan plus one month is
  // 29 Feb 2004, and 29 Feb plus one year is 28 Feb 2005.
  EXPECT_EQ(DateAdd(u"m", 1, D(2004, 1, 31)), D(2004, 2, 29));
  EXPECT_EQ(DateAdd(u"yyyy", 1, D(2004, 2, 29)), D(2005, 2, 28));
  EXPECT_EQ(DateAdd(u"d", -1, D(2004, 3, 1)), D(2004, 2, 29));
  EXPECT_EQ(DateAdd(u"M", 12, D(2004, 3, 5, 10, 0, 0)), D(2005, 3, 5, 10, 0, 0));
  EXPECT_EQ(DateAdd(u"h", 25, D(2004, 3, 5)), D(2004, 3, 6, 1, 0, 0));
  // DateDiff counts boundaries crossed, not time elapsed. Two hours across midnight are 1 day, 31
  // Dec to 1 Jan is 1 year, and a later first date gives a negative count.
  EXPECT_EQ(DateDiff(u"d", D(2004, 3, 5, 23, 0, 0), D(2004, 3, 6, 1, 0, 0)), 1);
  EXPECT_EQ(DateDiff(u"yyyy", D(2004, 12, 31), D(2005, 1, 1)), 1);
  EXPECT_EQ(DateDiff(u"m", D(2004, 3, 31), D(2004, 2, 1)), -1);
  // "ww" counts the Sundays crossed, while "w" counts whole weeks, so the six days from 5 to 11
  // March give 0.
  EXPECT_EQ(DateDiff(u"ww", D(2004, 3, 5), D(2004, 3, 7)), 1);  // Friday to Sunday crosses one Sunday
  EXPECT_EQ(DateDiff(u"w", D(2004, 3, 5), D(2004, 3, 11)), 0);
  // A month past 12 carries into the next year, and day 0 is the last day of the month before.
  EXPECT_EQ(DateSerial(2004, 13, 1), D(2005, 1, 1));
  EXPECT_EQ(DateSerial(2004, 3, 0), D(2004, 2, 29));
  // An unknown interval name raises ComError.
  EXPECT_THROW(DateAdd(u"x", 1, 0), ComError);
}

TEST(Vb, TextFunctions) {
  // Positions are 1-based and InStr gives 0 when the text is not found. A length past the end
  // takes what is there, and a start past the end gives "". A start of 0 or a negative length
  // raises ComError, and a last InStr argument of 1 compares without case.
  EXPECT_EQ(Trim(u"  a b  "), u"a b");
  EXPECT_EQ(Left(u"abc", 5), u"abc");
  EXPECT_EQ(Right(u"abc", 2), u"bc");
  EXPECT_EQ(Mid(u"abcdef", 2, 3), u"bcd");
  EXPECT_EQ(Mid(u"abc", 5), u"");
  EXPECT_EQ(InStr(u"abcabc", u"c"), 3);
  EXPECT_EQ(InStr(4, u"abcabc", u"c"), 6);
  EXPECT_EQ(InStr(1, u"ABC", u"b", 1), 2);
  EXPECT_EQ(InStr(u"", u"x"), 0);
  EXPECT_EQ(InStrRev(u"a;b;c", u";"), 4);
  EXPECT_EQ(Replace(u"a-b-c", u"-", u"+"), u"a+b+c");
  EXPECT_THROW(Mid(u"abc", 0), ComError);
  EXPECT_THROW(Left(u"abc", -1), ComError);
}

// Texts read again and again (rows of a download) give the same answer each time; a text without
// a year follows the clock on every read.
TEST(Vb, DateTextsReadAgainFollowTheClockWhereTheyHaveNoYear) {
  // Moving the clock between reads shows that a text without a year takes the year at each read,
  // not one remembered from an earlier read.
  auto manual = std::make_shared<ManualClock>(D(2026, 12, 14, 9, 0, 0));
  ScopedClock clock(manual);
  for (int run = 0; run < 3; ++run) {
    for (int year : {2026, 2027}) {
      manual->Set(D(year, 6, 1));
      double out = -1;
      ASSERT_TRUE(TryParseDate(u"5/3", out));
      EXPECT_DOUBLE_EQ(out, D(year, 3, 5));
      ASSERT_TRUE(TryParseDate(u"05 Mar", out));
      EXPECT_DOUBLE_EQ(out, D(year, 3, 5));
      ASSERT_TRUE(TryParseDate(u"05-Mar-2004 02:07:09 PM", out));
      EXPECT_DOUBLE_EQ(out, D(2004, 3, 5, 14, 7, 9));
      // Reset to -1 so the check below shows that a failed read leaves out unchanged.
      out = -1;
      EXPECT_FALSE(TryParseDate(u"31-Feb-2004", out));
      EXPECT_DOUBLE_EQ(out, -1);
    }
  }
}

// Dates keep the legacy range, years 100 to 9999. Outside it a text is no date (type mismatch, 13,
// where a date is required), and a number or a date value given as a date is the overflow error
// (6), as the legacy runtime raised it.
TEST(Vb, ValuesOutsideTheDateRangeAreNoDates) {
  // kNone is what ErrorOf gives when nothing is raised. Overflow is legacy error 6 and type
  // mismatch is error 13.
  const HRESULT kNone = S_OK, kOverflow = VbErrorHr(6), kMismatch = VbErrorHr(13);
  struct Case {
    const char* name;
    Variant value;
    bool isDate;
    HRESULT cdate;         // what CDate raises (S_OK: none)
    const char16_t* formatted;  // Format(value, "dd/mm/yyyy"); nullptr: it raises overflow
  } cases[] = {
      {"text 1E20", Variant(u"1E20"), false, kMismatch, u"1E20"},
      {"text 1E+15", Variant(u"1E+15"), false, kMismatch, u"1E+15"},
      {"text 3E+6", Variant(u"3E+6"), false, kMismatch, u"3E+6"},
      {"text -1E+6", Variant(u"-1E+6"), false, kMismatch, u"-1E+6"},
      // A number in a text is no date for CDate even inside the range; Format reads the number.
      {"text of the last day", Variant(u"2958465"), false, kMismatch, u"31/12/9999"},
      {"text of the first day", Variant(u"-657434"), false, kMismatch, u"01/01/0100"},
      {"date text in year 10000", Variant(u"01/01/10000"), false, kMismatch, u"01/01/10000"},
      {"number 1E20", Variant(1e20), false, kOverflow, nullptr},
      {"number 3E+6", Variant(3e6), false, kOverflow, nullptr},
      {"number -657435", Variant(-657435.0), false, kOverflow, nullptr},
      {"number 2958466", Variant(2958466.0), false, kOverflow, nullptr},
      {"number not a number", Variant(std::nan("")), false, kOverflow, nullptr},
      {"number of the last second", Variant(2958465.99998), false, kNone, u"31/12/9999"},
      {"date value 1E20", Variant::Date(1e20), false, kOverflow, nullptr},
      {"date value infinite", Variant::Date(HUGE_VAL), false, kOverflow, nullptr},
      {"date value of the first day", Variant::Date(-657434.0), true, kNone, u"01/01/0100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsDate(c.value), c.isDate);
    // CDate and Variant::ToDate must raise the same error for each value.
    EXPECT_EQ(test::ErrorOf([&] { (void)CDate(c.value); }), c.cdate);
    EXPECT_EQ(test::ErrorOf([&] { (void)c.value.ToDate(); }), c.cdate);
    if (c.formatted) {
      EXPECT_EQ(Format(c.value, u"dd/mm/yyyy"), c.formatted);
    } else {
      EXPECT_EQ(test::ErrorOf([&] { (void)Format(c.value, u"dd/mm/yyyy"); }), kOverflow);
    }
  }
  // What takes a date apart raises overflow for a date outside the range.
  for (const double d : {1e20, -1e15, 3e6, std::nan("")}) {
    SCOPED_TRACE(d);
    EXPECT_EQ(test::ErrorOf([&] { (void)Year(d); }), kOverflow);
    EXPECT_EQ(test::ErrorOf([&] { (void)DateText(d); }), kOverflow);
    EXPECT_EQ(test::ErrorOf([&] { (void)DateAdd(u"d", 1, d); }), kOverflow);
    EXPECT_EQ(test::ErrorOf([&] { (void)DateDiff(u"d", d, 0); }), kOverflow);
  }
}
