// The legacy conversions against what the Windows automation routines give for the same inputs
// (English locale; the day-before-month reading of our locale kept): one table per function.
#include <gtest/gtest.h>

#include <optional>

#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;
using namespace pelmar::vb;

namespace {

double D(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return MakeOleDate(y, m, d, h, mi, s); }
double T(int h, int mi, int s = 0) { return (h * 3600 + mi * 60 + s) / 86400.0; }

const HRESULT kNone = S_OK;
const HRESULT kInvalidArgument = VbErrorHr(5);
const HRESULT kMismatch = VbErrorHr(13);

TEST(VbConversions, CStr) {
  struct Case {
    const char* name;
    Variant value;
    std::u16string text;
  } cases[] = {
      {"midnight of day 0", Variant::Date(0), u"12:00:00 AM"},
      {"noon of day 0", Variant::Date(0.5), u"12:00:00 PM"},
      {"a time of day", Variant::Date(T(14, 7, 9)), u"2:07:09 PM"},
      {"a time before day 0", Variant::Date(-0.25), u"6:00:00 AM"},
      {"day 1", Variant::Date(1), u"31/12/1899"},
      {"a date", Variant::Date(D(2004, 3, 5)), u"05/03/2004"},
      {"a date and time", Variant::Date(D(2004, 3, 5, 14, 7, 9)), u"05/03/2004 2:07:09 PM"},
      {"single at a tie", Variant(1234.5625f), u"1234.563"},
      {"negative single at a tie", Variant(-1234.5625f), u"-1234.563"},
      {"single at a tie, exponent form", Variant(10000005.0f), u"1.000001E+07"},
      {"single below a tie", Variant(1234.5624f), u"1234.562"},
      {"single of a short decimal", Variant(0.1f), u"0.1"},
      {"single of seven digits", Variant(3.14159274f), u"3.141593"},
      {"large single", Variant(16777216.0f), u"1.677722E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(CStr(c.value)), ToUtf8(c.text)) << c.name;
}

TEST(VbConversions, CDateAndIsDate) {
  ScopedClock clock(std::make_shared<ManualClock>(D(2026, 12, 14, 9, 0, 0)));
  struct Case {
    std::u16string text;
    std::optional<double> date;  // nullopt: refused (13, IsDate False)
  } cases[] = {
      {u"10.30", T(10, 30)},
      {u"10.30.15", T(10, 30, 15)},
      {u"1.1", T(1, 1)},
      {u"0.5", T(0, 5)},
      {u"10.30 PM", T(22, 30)},
      {u"12.5.2004", D(2004, 5, 12)},  // a dotted date with its year stays a date
      {u"-1.1", std::nullopt},
      {u"1.1-", std::nullopt},
      {u"- 1.1", std::nullopt},
      {u"1.5 2", std::nullopt},
      // A dotted time beside the two or three plain numbers of a date: day first, this year when
      // the date has none.
      {u"1.2 3 4", D(2026, 4, 3) + T(1, 2)},
      {u"3 4 1.2", D(2026, 4, 3) + T(1, 2)},
      {u"1 2 3 4.5", D(2003, 2, 1) + T(4, 5)},
      {u"5/3/2004 10.30", std::nullopt},
      {u"05-Mar-2004 10.30.15", std::nullopt},
      {u"10.30 5/3/2004", std::nullopt},
      {u"0:30 AM", T(0, 30)},
      {u"0:30 PM", T(12, 30)},
      {u"12:00 AM", 0.0},
      {u"12:00 PM", T(12, 0)},
      {u"13:15 PM", T(13, 15)},
      {u"13:15 AM", T(13, 15)},
      {u"23:59:59 PM", T(23, 59, 59)},
      {u"24:00 PM", std::nullopt},
      {u"30 2", D(1930, 2, 1)},
      {u"31 4 5", D(1931, 4, 5)},
      {u"5 3", D(2026, 3, 5)},  // day and month first, this year
      {u"5/3/2004", D(2004, 3, 5)},
      {u"13/25/2004", std::nullopt},
      // An hour with AM or PM between the numbers of the date; a dotted date with a time.
      {u"1 2 am 3", std::nullopt},
      {u"02.01.1970 00:00:00", std::nullopt},
      {u"02.01.1970", D(1970, 1, 2)},
      {u"02/01/1970 00:00:00", D(1970, 1, 2)},
      {u"14-Jun-2024 10:00:00 AM", D(2024, 6, 14) + T(10, 0)},
      // Separators doubled.
      {u"1..1", std::nullopt},
      {u"5//3/2004", std::nullopt},
  };
  // A number in a text is no date text, nor is a dotted pair that is no time of day: CDate refuses
  // them (Format with a date pattern still reads them as the number they are).
  for (const std::u16string number : {u"0", u"1", u"45000", u"0.", u".0", u"0.0", u"0.60", u"24.00"}) {
    SCOPED_TRACE(ToUtf8(number));
    EXPECT_FALSE(IsDate(Variant(number)));
    EXPECT_EQ(test::ErrorOf([&] { (void)CDate(Variant(number)); }), kMismatch);
  }
  EXPECT_EQ(ToUtf8(Format(Variant(u"45000"), u"dd/mm/yyyy")), "15/03/2023");
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    const Variant text(c.text);
    EXPECT_EQ(IsDate(text), c.date.has_value());
    if (!c.date) {
      EXPECT_EQ(ToUtf8(Format(text, u"dd/mm/yyyy")), ToUtf8(c.text));  // no date: the text stays
    }
    if (c.date) {
      double d = -1;
      EXPECT_EQ(test::ErrorOf([&] { d = CDate(text); }), kNone);
      EXPECT_NEAR(d, *c.date, 1e-9);
    } else {
      EXPECT_EQ(test::ErrorOf([&] { (void)CDate(text); }), kMismatch);
    }
  }
}

TEST(VbConversions, CDbl) {
  struct Case {
    std::u16string text;
    std::optional<double> number;  // nullopt: 13
  } cases[] = {
      {u"\f5\f", 5},
      {u"\n5\r\n", 5},
      {u"\v-5\v", -5},
      {u"\t 12.5 \r", 12.5},
      {u"(5)", -5},
      {u"(1,234.50)", -1234.5},
      {u" ( 5 ) ", -5},
      {u"(-5)", std::nullopt},
      {u"(5", std::nullopt},
      {u"5-", -5},
      {u"5+", 5},
      {u"1.5e2-", -150},
      {u"-5-", std::nullopt},
      {u"-1.1", -1.1},  // a number, though no date
      {u"1.1-", -1.1},
      {u"1.5 2", std::nullopt},           // no number, and refused as a date
      {u"5/3/2004 10.30", std::nullopt},  // the same
      {u"10.30 PM", T(22, 30)},           // no number: the date fallback reads a time
      {u"5/3/2004", 38051},               // a date text: its date number
      {u"1..1", std::nullopt},            // no number and no date either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    const Variant text(c.text);
    if (c.number) {
      double d = 0;
      EXPECT_EQ(test::ErrorOf([&] { d = CDbl(text); }), kNone);
      EXPECT_NEAR(d, *c.number, 1e-9);
    } else {
      EXPECT_EQ(test::ErrorOf([&] { (void)CDbl(text); }), kMismatch);
    }
  }
  // What FormatNumber writes with parentheses reads back, also as currency and whole number.
  const std::u16string written = FormatNumber(Variant(-1234.5), 2, -2, -1);
  EXPECT_EQ(ToUtf8(written), "(1,234.50)");
  EXPECT_TRUE(IsNumeric(Variant(written)));
  EXPECT_DOUBLE_EQ(CDbl(Variant(written)), -1234.5);
  EXPECT_EQ(CCur(Variant(written)).scaled, -12345000);
  EXPECT_EQ(CLng(Variant(u"(7)")), -7);
  EXPECT_EQ(ToUtf8(Format(Variant(-1234.5), u"Currency")), "(1,234.50)");
  EXPECT_DOUBLE_EQ(CDbl(Variant(Format(Variant(-1234.5), u"Currency"))), -1234.5);
}

TEST(VbConversions, Format) {
  const Variant when = Variant::Date(D(2004, 3, 5, 14, 7, 9));
  struct Case {
    const char* name;
    Variant value;
    std::u16string pattern;
    std::u16string text;
  } cases[] = {
      {"exponent", Variant(1234.5), u"0.0000E+000", u"1.2345E+003"},
      {"small exponent", Variant(0.00012345), u"0.00E+00", u"1.23E-04"},
      {"negative with exponent", Variant(-1234.5), u"0.00E+00", u"-1.23E+03"},
      {"exponent sign only when negative", Variant(1234.5), u"0.00e-00", u"1.23e03"},
      {"negative exponent with E-", Variant(0.05), u"0.0E-0", u"5.0E-2"},
      {"exponent after rounding up", Variant(99999), u"0.0E+0", u"1.0E+5"},
      {"zero with exponent", Variant(0), u"0.00E+00", u"0.00E+00"},
      {"named Scientific", Variant(1234.5), u"Scientific", u"1.23E+03"},
      {"# between 0s in the integer part", Variant(5), u"0#0", u"005"},
      {"# between 0s in the fraction", Variant(1.5), u"0.0#0", u"1.500"},
      {"# before the first 0 stays optional", Variant(5), u"#0", u"5"},
      {"comma followed by a blank", Variant(1234567), u"#, ##0", u"1234 567"},
      {"comma after the last placeholder divides by 1000", Variant(1234567), u"#,##0, ", u"1,235 "},
      {"two commas before the point", Variant(123456789), u"##0,,.0", u"123.5"},
      {"mm before :ss is minutes", when, u"mm:ss", u"07:09"},
      {"mm after hh is minutes", when, u"hh mm", u"14 07"},
      {"mm beside ss with a blank is the month", when, u"mm ss", u"03 09"},
      {"mm after ss is the month", when, u"ss:mm", u"09:03"},
      {"yyy is the year and the day of the year", when, u"yyy", u"0465"},
      {"yyyy", when, u"yyyy", u"2004"},
      {"@ fills from the right", Variant(u"abc"), u"@@@@@", u"  abc"},
      {"! fills from the left", Variant(u"abc"), u"!@@@@@", u"abc  "},
      {"& leaves no blank", Variant(u"abc"), u"&&&&&", u"abc"},
      {"more characters than placeholders", Variant(u"abcdef"), u"@@@", u"abcdef"},
      {"literals between placeholders", Variant(u"5551234"), u"@@@-@@@@", u"555-1234"},
      {"> upper case", Variant(u"Hello"), u">", u"HELLO"},
      {"< lower case", Variant(u"Hello"), u"<@@@@@@", u" hello"},
      {"a number through text placeholders", Variant(123), u"@@@@@", u"  123"},
      {"second section for an empty text", Variant(u""), u"@;\"empty\"", u"empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string out;
    EXPECT_EQ(test::ErrorOf([&] { out = Format(c.value, c.pattern); }), kNone);
    EXPECT_EQ(ToUtf8(out), ToUtf8(c.text));
  }
  for (const char16_t* unknown : {u"Medium Number", u"General", u"Fixed Point", u"Long"}) {
    EXPECT_EQ(test::ErrorOf([&] { (void)Format(Variant(5), unknown); }), kInvalidArgument) << ToUtf8(unknown);
  }
  EXPECT_EQ(ToUtf8(Format(when, u"dddd mmmm yyyy")), "Friday March 2004");  // date codes alone are no name
}

TEST(VbConversions, CBool) {
  struct Case {
    std::u16string text;
    std::optional<bool> value;  // nullopt: 13
  } cases[] = {
      {u"#TRUE#", true}, {u"#FALSE#", false}, {u" #TRUE# ", true}, {u"True", true},
      {u"0", false},     {u"#TRUE", std::nullopt}, {u"#False#", std::nullopt}, {u"#True#", std::nullopt}, {u"#false#", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    bool b = false;
    const HRESULT hr = test::ErrorOf([&] { b = CBool(Variant(c.text)); });
    if (c.value) {
      EXPECT_EQ(hr, kNone);
      EXPECT_EQ(b, *c.value);
    } else {
      EXPECT_EQ(hr, kMismatch);
    }
  }
}

}  // namespace
