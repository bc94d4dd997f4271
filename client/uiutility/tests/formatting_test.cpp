/*
 * Tests Formatting under a manual clock fixed at 15 June 2024. Value checks run as parameterized
 * ValueCase rows that compare the status, the text written back into the value and whether the
 * message pair was written; RoundToDecimals rows compare the text it produces. The year window,
 * date text and cover-note checks use plain cases, the cover-note ones answering the series call
 * through a FakeClientProxy Registration made per case, so each answer and each recorded call
 * belongs to that case alone.
 */
#include "client/uiutility/formatting.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "client/uiutility/tests/fake_proxy.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"

namespace pelmar::uiutility {
namespace {

using test::FakeClientProxy;
using test::ProxyAnswer;
using test::ProxyCall;

// Selects which of the four CheckIs methods a case calls; its order indexes kNames in PrintTo.
enum class Check { Percentage, Currency, NumericCode, Year };

struct ValueCase {
  Check check;
  const char16_t* typed;
  bool accepted;
  const char16_t* writtenBack;  // what ValueToCheck holds afterwards
};

// gtest finds this PrintTo by argument-dependent lookup and uses it to name a failing parameter.
void PrintTo(const ValueCase& c, std::ostream* os) {
  static const char* const kNames[] = {"percentage", "currency", "numeric code", "year"};
  *os << kNames[static_cast<int>(c.check)] << " \"" << ToUtf8(c.typed) << "\"";
}

class FormattingTest : public ::testing::Test {
 protected:
  // Current local year 2024 for every year rule.
  ScopedClock clock_{std::make_shared<ManualClock>(MakeOleDate(2024, 6, 15, 9, 30, 0))};
  Formatting formatting_;
};

class ValueChecks : public FormattingTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueChecks, StatusValueAndMessages) {
  const ValueCase& c = GetParam();
  // Status starts at 7, neither true nor false, and msg and title at "untouched", so an accepted
  // value must leave both texts alone.
  BStr value = c.typed, msg = u"untouched", title = u"untouched";
  VariantBool status = 7;
  HRESULT hr = S_FALSE;
  switch (c.check) {
    case Check::Percentage: hr = formatting_.CheckIsPercentage(value, msg, title, status); break;
    case Check::Currency: hr = formatting_.CheckIsCurrency(value, msg, title, status); break;
    case Check::NumericCode: hr = formatting_.CheckIsNumericCode(value, msg, title, status); break;
    case Check::Year: hr = formatting_.CheckIsYear(value, msg, title, status); break;
  }
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(value, BStr(c.writtenBack));
  if (c.accepted) {
    EXPECT_EQ(status, kVariantTrue);
    EXPECT_EQ(msg, u"untouched");
    EXPECT_EQ(title, u"untouched");
  } else {
    EXPECT_EQ(status, kVariantFalse);
    EXPECT_EQ(msg, u"Value must be numerical. Please try again.");
    EXPECT_EQ(title, u"Invalid Format");
  }
}

// Currency and percentage write an empty value back as "0.00", while numeric code and year leave
// it empty. "1e999" lies past the double range and is refused; "98" becomes 1998 under the 2024
// clock.
INSTANTIATE_TEST_SUITE_P(
    Formatting, ValueChecks,
    ::testing::Values(
        // Empty values, and values that are nothing but blanks and commas.
        ValueCase{Check::Percentage, u"", true, u"0.00"}, ValueCase{Check::Currency, u"", true, u"0.00"},
        ValueCase{Check::NumericCode, u"", true, u""}, ValueCase{Check::Year, u"", true, u""},
        ValueCase{Check::Currency, u" , ", true, u"0.00"}, ValueCase{Check::NumericCode, u" , ", true, u""},
        ValueCase{Check::Year, u" , ", true, u""},
        // Amounts: commas go, two decimals by the system's rounding.
        ValueCase{Check::Currency, u"1,234.567", true, u"1234.57"},
        ValueCase{Check::Currency, u"1,234.5", true, u"1234.50"},
        ValueCase{Check::Percentage, u"1,234.5", true, u"1234.50"}, ValueCase{Check::Currency, u".5", true, u"0.50"},
        ValueCase{Check::Currency, u"0.05", true, u"0.05"}, ValueCase{Check::Currency, u"-7", true, u"-7.00"},
        ValueCase{Check::Currency, u"  42  ", true, u"42.00"}, ValueCase{Check::Currency, u"1e3", true, u"1000.00"},
        ValueCase{Check::Percentage, u"+2.5", true, u"2.50"},
        // A blank inside the trimmed text stays, so the text is not a number.
        ValueCase{Check::Currency, u"12 ,", false, u"12 ,"}, ValueCase{Check::Percentage, u"abc", false, u"abc"},
        ValueCase{Check::Currency, u"1.2.3", false, u"1.2.3"}, ValueCase{Check::Currency, u"1e", false, u"1e"},
        ValueCase{Check::Currency, u"-", false, u"-"}, ValueCase{Check::Currency, u"inf", false, u"inf"},
        ValueCase{Check::Currency, u"nan", false, u"nan"}, ValueCase{Check::Currency, u"0x10", false, u"0x10"},
        ValueCase{Check::Currency, u"1e999", false, u"1e999"},
        // Numeric codes come back as normalised text, not reformatted.
        ValueCase{Check::NumericCode, u"12.5", true, u"12.5"}, ValueCase{Check::NumericCode, u"-3", true, u"-3"},
        ValueCase{Check::NumericCode, u" 0123 ", true, u"0123"},
        ValueCase{Check::NumericCode, u"1,000", true, u"1000"}, ValueCase{Check::NumericCode, u"1e3", true, u"1e3"},
        ValueCase{Check::NumericCode, u"12a", false, u"12a"},
        // Years: two-digit years are widened around the current year.
        ValueCase{Check::Year, u"98", true, u"1998"}, ValueCase{Check::Year, u"05", true, u"2005"},
        ValueCase{Check::Year, u"2,005", true, u"2005"}, ValueCase{Check::Year, u"1850", true, u"1850"},
        ValueCase{Check::Year, u"19a8", false, u"19a8"}, ValueCase{Check::Year, u"19.5", false, u"19.5"}));

struct RoundCase {
  double x;
  int n;
  const char* text;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.x << " with " << c.n << " decimals"; }

class RoundToDecimals : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToDecimals, GivesTheSystemsText) {
  EXPECT_EQ(Formatting::RoundToDecimals(GetParam().x, GetParam().n), GetParam().text)
      << GetParam().x << " with " << GetParam().n;
}

// 99999999.994 keeps all eight integer digits and drops the .004; 1e20 is written out in full,
// with no exponent, and both decimals.
INSTANTIATE_TEST_SUITE_P(
    Formatting, RoundToDecimals,
    ::testing::Values(RoundCase{1234.5, 2, "1234.50"}, RoundCase{0.5, 2, "0.50"}, RoundCase{0.05, 2, "0.05"},
                      RoundCase{-7, 2, "-7.00"}, RoundCase{1234.567, 2, "1234.57"}, RoundCase{0, 2, "0.00"},
                      // A fraction of a half (to below six tenths) at the last place is pushed up ...
                      RoundCase{1.125, 2, "1.13"}, RoundCase{0.125, 2, "0.13"}, RoundCase{2.5, 0, "3"},
                      // ... and so is a negative one, by the last-digit rounding.
                      RoundCase{-1.125, 2, "-1.13"},
                      // Just below a half stays down.
                      RoundCase{1.005, 2, "1.00"}, RoundCase{-0.004, 2, "0.00"},
                      // Nothing left: "0.00" whatever n is, without a sign.
                      RoundCase{0.001, 2, "0.00"}, RoundCase{-0.001, 2, "0.00"}, RoundCase{0.4, 0, "0.00"},
                      // The small-number branch: k leading zeros after the point give k + 1 zeros.
                      RoundCase{0.005, 2, "0.01"}, RoundCase{-0.25, 2, "-0.25"}, RoundCase{0.0012, 3, "0.001"},
                      // A value below 1 that rounds up to 1 keeps the extra leading zero.
                      RoundCase{0.999, 2, "1.00"}, RoundCase{-0.999, 2, "-1.00"}, RoundCase{0.995, 2, "1.00"}, RoundCase{99999999.994, 2, "99999999.99"},
                      RoundCase{1e20, 2, "100000000000000000000.00"}));

// Two-digit years fall in a window from 39 years before to 60 after the current year: 2024 gives
// 1985 to 2084, so "85" is 1985 and "84" is 2084. "100" becomes 2000 while "101" and "1850" pass
// through; leading blanks are skipped and reading stops at the first non-digit, so " 5x" is 2005,
// and "abc" or empty is 2000.
TEST_F(FormattingTest, FormatYearWindowAroundTheCurrentYear) {
  struct {
    const char16_t* text;
    std::int32_t year;
  } cases[] = {{u"98", 1998}, {u"30", 2030}, {u"85", 1985}, {u"84", 2084}, {u"0", 2000}, {u"100", 2000},
               {u"1850", 1850}, {u"101", 101},  {u"", 2000},  {u" 5x", 2005}, {u"-5", 1995}, {u"abc", 2000},
               {u"-99999999999", 2052}};
  for (const auto& c : cases) {
    std::int32_t year = 0;
    EXPECT_EQ(formatting_.FormatYear(c.text, year), S_OK);
    EXPECT_EQ(year, c.year) << ToUtf8(c.text);
  }
}

TEST_F(FormattingTest, FormatYearFollowsTheClock) {
  // The scoped clock replaces the fixture's 2024 one while in scope, and FormatYear reads it at
  // each call: 2045 - 39 = 2006 opens the window, so "06" stays in this century and "05" moves to
  // the next.
  auto clock = std::make_shared<ManualClock>(MakeOleDate(2045, 1, 1));
  ScopedClock scoped(clock);
  std::int32_t year = 0;
  formatting_.FormatYear(u"05", year);
  EXPECT_EQ(year, 2105);  // window 2006-2105
  formatting_.FormatYear(u"06", year);
  EXPECT_EQ(year, 2006);
}

// Only the day is written: 23:59:59.9 stays on 5 Jan, 0.75 is day zero, 30 Dec 1899, and -1.25 is
// day -1, 29 Dec, its fraction dropped rather than taken to day -2.
TEST_F(FormattingTest, FormatDateIgnoresTheTime) {
  struct {
    double date;
    const char16_t* text;
  } cases[] = {{MakeOleDate(2024, 1, 5), u"05-Jan-2024"},
               {MakeOleDate(2024, 1, 5, 23, 59, 59) + 0.9 / 86400, u"05-Jan-2024"},
               {MakeOleDate(1999, 12, 31, 12, 0, 0), u"31-Dec-1999"},
               {0.75, u"30-Dec-1899"},
               {-1.25, u"29-Dec-1899"}};
  for (const auto& c : cases) {
    BStr text;
    EXPECT_EQ(formatting_.FormatDate(c.date, text), S_OK);
    EXPECT_EQ(text, c.text);
  }
}

// ---- cover-note numbers through the server ----

struct SeriesCase {
  const char16_t* number;
  std::int32_t error;
  const char16_t* reply;
  std::int32_t status;
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
  *os << "\"" << ToUtf8(c.number) << "\", error " << c.error << ", reply \"" << ToUtf8(c.reply) << "\"";
}

class CoverNoteNumber : public FormattingTest, public ::testing::WithParamInterface<SeriesCase> {};

// Each case registers its own answer. Statuses 1 and 2 come with their own message and the title
// "Invalid Format"; 0 and -1 leave both texts empty.
TEST_P(CoverNoteNumber, StatusAndMessage) {
  const SeriesCase& c = GetParam();
  FakeClientProxy::Registration proxy([&](const ProxyCall&) { return ProxyAnswer{c.error, c.reply}; });
  BStr msg, title;
  std::int32_t status = 99;
  EXPECT_EQ(formatting_.CheckIsCoverNoteNumber(c.number, msg, title, status), S_OK);
  EXPECT_EQ(status, c.status);
  const char16_t* expected = c.status == 1   ? u"Invalid Cover Note Serial Code!"
                             : c.status == 2 ? u"Format of Cover Note No. is incorrect. The format should be e.g. A-123456"
                                             : u"";
  EXPECT_EQ(msg, expected);
  EXPECT_EQ(title, c.status > 0 ? u"Invalid Format" : u"");
}

// The number must start with the replied series, then "-" and digits: "A-123456" with "A" passes
// and error 5 turns it into 1; an empty reply, a missing dash or a non-digit gives 2, and "A-12X"
// gives 2 even with error 5. Blank or comma-only numbers give -1.
INSTANTIATE_TEST_SUITE_P(
    Formatting, CoverNoteNumber,
    ::testing::Values(SeriesCase{u"A-123456", 0, u"A", 0}, SeriesCase{u"A-123456", 5, u"A", 1},
                      SeriesCase{u"A-123456", 0, u"", 2}, SeriesCase{u"AB-1", 0, u"AB", 0},
                      SeriesCase{u"A123456", 0, u"A", 2}, SeriesCase{u"A-", 0, u"A", 2},
                      SeriesCase{u"A-12X", 0, u"A", 2}, SeriesCase{u"A-12X", 5, u"A", 2},
                      // A reply as long as the number leaves nothing to check.
                      SeriesCase{u"A-1", 0, u"A-1", 2}, SeriesCase{u"A-1", 0, u"A-1234", 2},
                      SeriesCase{u"", 0, u"A", -1}, SeriesCase{u"  ", 0, u"A", -1}, SeriesCase{u" , ", 0, u"A", -1}));

TEST_F(FormattingTest, SeriesCheckSendsTheNormalisedNumber) {
  // The number is trimmed and stripped of commas before it is sent: "  AB-12,345 " goes out as
  // "AB-12345", in a single call.
  FakeClientProxy::Registration proxy([](const ProxyCall&) { return ProxyAnswer{0, u"AB"}; });
  BStr msg, title;
  std::int32_t status = 99;
  formatting_.CheckIsCoverNoteNumber(u"  AB-12,345 ", msg, title, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(proxy.Calls().size(), 1u);
  EXPECT_EQ(proxy.Calls()[0].appId, u"UlvoGIUWR.CoverNote.VerifyCNoteSeries");
  EXPECT_EQ(proxy.Calls()[0].input, u"AB-12345");
}

TEST_F(FormattingTest, NoProxyCountsAsARefusedSeries) {
  // Nothing answers for ClientProxy: the reply is empty, so the dash must come first.
  BStr msg, title;
  std::int32_t status = 99;
  // "-123456" fits the empty series and gets 1 for the refused call; "A-123456" does not start
  // with the empty series followed by "-", so format status 2 wins.
  formatting_.CheckIsCoverNoteNumber(u"-123456", msg, title, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg, u"Invalid Cover Note Serial Code!");
  formatting_.CheckIsCoverNoteNumber(u"A-123456", msg, title, status);
  EXPECT_EQ(status, 2);
}

// Book numbers need exactly five digits after the series and "-": four or six give 1, as do a
// server error, a comma or a trailing blank, none of which is normalised away; empty gives -1.
// Only status 1 writes the message and title.
TEST_F(FormattingTest, CoverNoteBookNumber) {
  struct {
    const char16_t* number;
    std::int32_t error;
    std::int32_t status;
  } cases[] = {{u"A-12345", 0, 0},  {u"A-123456", 0, 1}, {u"A-1234", 0, 1},   {u"A-12345", 3, 1},
               {u"A-12X45", 0, 1},  {u"A-12,345", 0, 1}, {u"A-12345 ", 0, 1}, {u"", 0, -1}};
  for (const auto& c : cases) {
    FakeClientProxy::Registration proxy([&](const ProxyCall&) { return ProxyAnswer{c.error, u"A"}; });
    BStr msg, title;
    std::int32_t status = 99;
    formatting_.CheckIsCoverNoteBookNumber(c.number, msg, title, status);
    EXPECT_EQ(status, c.status) << ToUtf8(c.number);
    EXPECT_EQ(msg, c.status == 1 ? u"Format of Cover Note Book No. is incorrect!" : u"") << ToUtf8(c.number);
    EXPECT_EQ(title, c.status == 1 ? u"Invalid Format" : u"");
  }
}

TEST_F(FormattingTest, LateBoundCallsWriteBackThroughTheArguments) {
  auto object = std::make_shared<Formatting>();
  // Late bound, the rewritten value comes back through args[0] and the status as a Boolean
  // Variant.
  Arguments args{Variant(u"1,234.5"), Variant(), Variant()};
  EXPECT_EQ(Invoke(object, u"CheckIsCurrency", args), Variant(true));
  EXPECT_EQ(args[0], Variant(u"1234.50"));
  Arguments year{Variant(u"98")};
  // The member at this dispatch identifier, given "98", answers 1998 under the fixture clock.
  EXPECT_EQ(InvokeById(object, 0x60020004, year), Variant(std::int32_t{1998}));
  EXPECT_TRUE(object->Supports(IID_IFormatting));
}

}  // namespace
}  // namespace pelmar::uiutility
