/*
 * Tests the variant's conversions and the OLE date numbers against the legacy runtime: rounding to
 * whole numbers with ties to even, the error numbers of failed conversions, the text of each kind,
 * boolean and currency readings, copies of arrays, and date round trips around day 0.
 */
#include <gtest/gtest.h>

#include "platform/automation/oledate.h"
#include "platform/automation/variant.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;

TEST(Variant, ToLongRoundsHalfToEven) {
  // Currency is scaled by 10000, so 25000 is 2.5 and rounds to 2, 35000 to 4; True converts to -1,
  // text may carry blanks and grouping, and "&H10" reads as hex 16.
  struct Case { Variant in; std::int32_t out; } cases[] = {
      {Variant(2.5), 2},   {Variant(3.5), 4},   {Variant(-2.5), -2}, {Variant(-3.5), -4},
      {Variant(2.4999), 2}, {Variant(u"7.5"), 8}, {Variant(u" 1,234 "), 1234}, {Variant(true), -1},
      {Variant(), 0},      {Variant(Currency::FromScaled(25000)), 2}, {Variant(Currency::FromScaled(35000)), 4},
      {Variant(u"&H10"), 16},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in.ToLong(), c.out) << ToUtf8(c.in.ToDisplayText());
}

TEST(Variant, ConversionErrorsCarryTheRuntimeNumbers) {
  auto number = [](auto fn) {
    try {
      fn();
    } catch (const ComError& e) {
      return e.Number();
    }
    return 0;
  };
  // Expected numbers: 13 for text that is no number, the empty text included; 6 for 3e9 past the
  // long range and 40000 past the 16-bit range; 94 for Null as text.
  EXPECT_EQ(number([] { Variant(u"abc").ToLong(); }), 13);
  EXPECT_EQ(number([] { Variant(u"").ToDouble(); }), 13);
  EXPECT_EQ(number([] { Variant(3e9).ToLong(); }), 6);
  EXPECT_EQ(number([] { Variant(40000).ToInt(); }), 6);
  EXPECT_EQ(number([] { Variant::Null().ToBStr(); }), 94);
  EXPECT_EQ(number([] { Variant(1).Str(); }), 13);
  // The control-facility HRESULT behind number 13.
  try {
    Variant(u"x").ToLong();
  } catch (const ComError& e) {
    // 13 is 0x0D in the low half of the control-facility HRESULT, as VbErrorHr builds it.
    EXPECT_EQ(static_cast<std::uint32_t>(e.Error()), 0x800A000Du);
    EXPECT_EQ(e.Description(), u"Type mismatch");
  }
}

TEST(Variant, ToBStrFollowsTheRuntime) {
  // Dates print day first; a date with no time shows no time, and day 0 with a time shows only the
  // time.
  struct Case { Variant in; std::u16string out; } cases[] = {
      {Variant(true), u"True"},
      {Variant(false), u"False"},
      {Variant(0.1), u"0.1"},
      {Variant(1234567.0), u"1234567"},
      {Variant(-12.5), u"-12.5"},
      {Variant(1e20), u"1E+20"},
      {Variant(1.5e-7), u"1.5E-07"},
      {Variant(0.1f), u"0.1"},
      {Variant(Currency::FromScaled(12345600)), u"1234.56"},
      {Variant(Currency::FromScaled(-5)), u"-0.0005"},
      {Variant::Date(MakeOleDate(2004, 3, 5)), u"05/03/2004"},
      {Variant::Date(MakeOleDate(2004, 3, 5, 14, 7, 9)), u"05/03/2004 2:07:09 PM"},
      {Variant::Date(MakeOleDate(1899, 12, 30, 0, 0, 5)), u"12:00:05 AM"},
      {Variant(std::int16_t(-7)), u"-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.in.ToBStr(), c.out);
}

TEST(Variant, BoolAndCurrencyConversions) {
  EXPECT_TRUE(Variant(u"true").ToBool());
  EXPECT_FALSE(Variant(u" False ").ToBool());
  EXPECT_TRUE(Variant(u"-1").ToBool());
  EXPECT_FALSE(Variant(0.0).ToBool());
  EXPECT_EQ(Variant(1.23455).ToCurrency().scaled, 12346);   // tie at the fifth decimal: even
  EXPECT_EQ(Variant(1.23445).ToCurrency().scaled, 12344);
  EXPECT_EQ(Variant(u"12.5").ToCurrency().scaled, 125000);
}

TEST(Variant, ArraysAndBytesKeepValueSemantics) {
  Variant a(VariantArray{Variant(1), Variant(u"x")});
  // A copy is independent: changing b's first item leaves a's at 1.
  Variant b = a;
  b.Items()[0] = Variant(2);
  EXPECT_EQ(a.Items()[0].ToLong(), 1);
  EXPECT_EQ(b.Type(), VarType::Array);
  Variant bytes(ByteArray{1, 2, 3});
  EXPECT_EQ(bytes.Type(), VarType::ByteArray);
  EXPECT_EQ(bytes.Bytes().size(), 3u);
  EXPECT_TRUE(Variant::Missing().IsMissing());
}

TEST(OleDate, RoundTripsAcrossTheEpochAndBeforeIt) {
  // Day 0 is 30 Dec 1899, so 1 Jan 1900 is day 2 and 5 Mar 2004 is day 38051.
  EXPECT_EQ(MakeOleDate(1899, 12, 30), 0.0);
  EXPECT_EQ(MakeOleDate(1900, 1, 1), 2.0);
  EXPECT_EQ(MakeOleDate(2004, 3, 5), 38051.0);
  // One day back and a quarter of a day forward: 29 Dec 1899 06:00.
  EXPECT_DOUBLE_EQ(MakeOleDate(1899, 12, 29, 6, 0, 0), -1.25);
  DateParts p = SplitOleDate(-1.25);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.hour, 6);
  // A leap day and the last second of a day survive the rounding to whole seconds.
  p = SplitOleDate(MakeOleDate(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.second, 59);
  EXPECT_EQ(SplitOleDate(MakeOleDate(2004, 3, 5)).dayOfWeek, 6);  // a Friday
}
