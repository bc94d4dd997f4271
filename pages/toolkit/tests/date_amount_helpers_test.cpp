/*
 * Tests the date, amount and text helpers used by printouts and entry screens, mostly as tables of
 * inputs and expected results. Dates are OLE date numbers: whole days from 30 December 1899 plus
 * the time as a fraction, so a pure time is a date on that day. The pure helpers run without a
 * fixture. Helpers that need today's date use a fixture whose server answers with 09:30:15 on 14
 * Dec 2026, while a manual clock holds the workstation at 10:00, so each result shows which side
 * answered. Errors are checked by their VB runtime error number.
 */
#include "pages/toolkit/date_amount_helpers.h"

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::test {
namespace {

// With the date left at 1899-12-30 this gives a pure time of day.
double D(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return MakeOleDate(y, m, d, h, mi, s); }
Variant DateV(int y, int m, int d) { return Variant::Date(D(y, m, d)); }

// The server's clock runs half an hour behind the workstation's.
class DateHelpersTest : public PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Dec-2026 09:30:15 AM");
  }
  // The scoped clock puts the manual workstation clock in place for the test's lifetime.
  ScopedClock clock{std::make_shared<ManualClock>(D(2026, 12, 14, 10, 0, 0))};
};

TEST(PeriodHelpers, OneYearExpiryDate) {
  // The expiry is a year on less a day, except that a start on 29 February ends on 28 February. So
  // 2023-03-01 ends on 2024-02-29, but 2024-02-29 ends on 2025-02-28. Text in dd-Mmm-yyyy and
  // dd/mm/yyyy form is accepted; any other text throws.
  struct Case { Variant start; double expiry; } cases[] = {
      {DateV(2023, 3, 1), D(2024, 2, 29)},
      {DateV(2024, 2, 29), D(2025, 2, 28)},
      {DateV(2023, 6, 15), D(2024, 6, 14)},
      {DateV(2023, 1, 1), D(2023, 12, 31)},
      {Variant(u"15-Jun-2023"), D(2024, 6, 14)},
      {Variant(u"15/06/2023"), D(2024, 6, 14)},
  };
  for (const auto& c : cases) EXPECT_EQ(modPrintFunc::GetOneYearExpiryDate(c.start), c.expiry) << ToUtf8(vb::CStr(c.start));
  EXPECT_THROW(modPrintFunc::GetOneYearExpiryDate(Variant(u"no date")), ComError);
}

TEST(PeriodHelpers, ExpiryLimitedToSixMonths) {
  // The limit is six months on less a day, so 15 Jan gives 14 Jul. An expiry after the limit, or
  // on or before the start, becomes the limit; any expiry in between is kept.
  struct Case { double start, expiry, result; } cases[] = {
      {D(2024, 1, 15), D(2024, 3, 20), D(2024, 3, 20)},
      {D(2024, 1, 15), D(2024, 8, 20), D(2024, 7, 14)},
      {D(2024, 1, 15), D(2024, 7, 14), D(2024, 7, 14)},   // on the limit: the limit
      {D(2024, 1, 15), D(2024, 7, 13), D(2024, 7, 13)},
      {D(2024, 1, 15), D(2024, 1, 15), D(2024, 7, 14)},   // not after the start
      {D(2024, 1, 15), D(2023, 12, 1), D(2024, 7, 14)},
      {D(2024, 2, 29), D(2025, 1, 1), D(2024, 8, 29)},    // six months exactly from 29 February
      {D(2024, 8, 31), D(2025, 6, 1), D(2025, 2, 27)},    // 28 February less a day
  };
  for (const auto& c : cases)
    EXPECT_EQ(modPrintFunc::LimitExpiryToSixMonths(Variant::Date(c.start), Variant::Date(c.expiry)), c.result)
        << ToUtf8(vb::DateText(c.start) + u" " + vb::DateText(c.expiry));
}

TEST(PeriodHelpers, WithinAndAtLeastOneYear) {
  // Both checks compare the end with the start's one-year expiry: within means on or before it,
  // and at least means on or after it. For 29 February 2024 the upper bound is 28 February 2025.
  // The lower bound is 27 February, one year on less a day with no special rule.
  struct Case { double start, end; bool within, atLeast; } cases[] = {
      {D(2023, 6, 15), D(2024, 6, 14), true, true},
      {D(2023, 6, 15), D(2024, 6, 15), false, true},
      {D(2023, 6, 15), D(2024, 6, 13), true, false},
      {D(2024, 2, 29), D(2025, 2, 28), true, true},
      {D(2024, 2, 29), D(2025, 2, 27), true, true},       // no 29 February rule for the lower bound
      {D(2024, 2, 29), D(2025, 2, 26), true, false},
      {D(2024, 2, 29), D(2025, 3, 1), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modPrintFunc::IsWithinOneYear(Variant::Date(c.start), Variant::Date(c.end)), c.within)
        << ToUtf8(vb::DateText(c.start) + u" " + vb::DateText(c.end));
    EXPECT_EQ(modPrintFunc::IsAtLeastOneYear(Variant::Date(c.start), Variant::Date(c.end)), c.atLeast)
        << ToUtf8(vb::DateText(c.start) + u" " + vb::DateText(c.end));
  }
}

TEST(AmountHelpers, SumAmounts) {
  // Amounts may carry grouping commas. An empty amount before a filled one blanks the result,
  // while an empty last amount is simply left out. Example: 1000 + 200 + 0.255 = 1200.255, shown
  // as 1,200.26.
  struct Case { const char16_t *a, *b, *c, *sum; } cases[] = {
      {u"1000.5", u"200", u"", u"1,200.50"},
      {u"1000.5", u"", u"300", u""},
      {u"", u"200", u"300", u""},
      {u"1000", u"200", u"0.255", u"1,200.26"},
      {u"0.125", u"0", u"", u"0.13"},           // the two decimals round half away from zero
      {u"-50", u"20.1", u"", u"-29.90"},
      {u"1,000", u"1", u"", u"1,001.00"},
      {u"999999.99", u"0.01", u"", u"1,000,000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(modPrintFunc::SumAmounts(c.a, c.b, c.c), c.sum) << ToUtf8(c.a);
  // The third amount may be omitted. Text that is not a number raises error 13.
  EXPECT_EQ(ErrorOf([] { modPrintFunc::SumAmounts(u"12x", u"1"); }).Number(), 13);
}

TEST(TextHelpers, PadRightAndAlignRight) {
  // PadRight adds blanks after the text and AlignRight adds them before it; a text that already
  // fills the width comes back as it is.
  struct Case { const char16_t* text; std::uint8_t width; const char16_t *padded, *aligned; } cases[] = {
      {u"12.50", 8, u"12.50   ", u"   12.50"},
      {u"", 3, u"   ", u"   "},
      {u"abc", 3, u"abc", u"abc"},
      {u"1,234.00", 18, u"1,234.00          ", u"          1,234.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modPrintFunc::PadRight(c.text, c.width), c.padded);
    EXPECT_EQ(modPrintFunc::AlignRight(c.text, c.width), c.aligned);
  }
  // A text longer than the width raises error 5 rather than being cut. A width of 255, the largest
  // a byte holds, still works.
  EXPECT_EQ(ErrorOf([] { modPrintFunc::PadRight(u"abcd", 3); }).Number(), 5);
  EXPECT_EQ(ErrorOf([] { modPrintFunc::AlignRight(u"abcd", 3); }).Number(), 5);
  EXPECT_EQ(modPrintFunc::AlignRight(u"x", 255).size(), 255u);
}

TEST(TextHelpers, PrinterTextPrimitives) {
  using namespace modPrintFunc;
  EXPECT_EQ(PadLeftWith(u"1,234.50", u'*', 15), u"*******1,234.50");
  EXPECT_EQ(PadLeftWith(u"123,456,789,012.00", u'*', 15), u"123,456,789,012.00");  // never cut
  EXPECT_EQ(PadLeftWith(u"", u' ', 3), u"   ");
  BStr text = u"ABC";
  // FitToWidth pads short text with blanks and cuts long text, so the result is always exactly the
  // width.
  EXPECT_EQ(FitToWidth(text, 5), u"ABC  ");
  EXPECT_EQ(text, u"ABC  ");  // the argument becomes the result
  text = u"ABCDEF";
  EXPECT_EQ(FitToWidth(text, 4), u"ABCD");
  text = u"";
  EXPECT_EQ(FitToWidth(text, 2), u"  ");
  EXPECT_EQ(Spaces(3), u"   ");
  EXPECT_EQ(Spaces(0), u"");
  // A negative count raises error 5.
  EXPECT_EQ(pelmar::test::ErrorOf([] { Spaces(-1); }), VbErrorHr(5));
  EXPECT_EQ(LineBreaks(2), u"\r\n\r\n");
  EXPECT_EQ(LineBreaks(0), u"");
  // Each feed is ESC J, then the amount as one character, then CR, repeated count times.
  EXPECT_EQ(PaperFeeds(15, 2), u"\x1BJ\x0F\r\x1BJ\x0F\r");
  EXPECT_EQ(PaperFeeds(10, 1), BStr(u"\x1BJ") + char16_t(10) + u"\r");
  // The blanks are framed by ESC - 1 before them and ESC - 0 after them.
  EXPECT_EQ(UnderlinedBlank(2), BStr(u"\x1B-") + char16_t(1) + u"  \x1B-" + char16_t(0));
}

TEST(TextHelpers, EncodeParameter) {
  // Each character becomes its code-page byte in upper-case hex with no leading zero. The pieces
  // are joined and the whole text reversed: "AB" gives 4142, which reverses to 2414, and a tab
  // gives 9.
  struct Case { std::u16string text, encoded; } cases[] = {
      {u"", u""},
      {u"AB", u"2414"},
      {u"abc", u"362616"},
      {u"\t", u"9"},
      {u"A\tB", u"24914"},         // 41 9 42, reversed
      {u"\u00E9", u"9E"},          // é is E9 in the code page
      {u"\u20AC", u"08"},          // the euro sign is 80
      {u"\u4E2D", u"F3"},          // no place in the code page: "?"
      {u"AGT01", u"1303457414"},
  };
  for (const auto& c : cases) EXPECT_EQ(RPTMain::EncodeParameter(c.text), c.encoded) << ToUtf8(c.text);
  // At two hex digits per character, 32767 characters make 65534; one more character raises error
  // 6.
  EXPECT_EQ(RPTMain::EncodeParameter(std::u16string(32767, u'a')).size(), 65534u);
  EXPECT_EQ(ErrorOf([] { RPTMain::EncodeParameter(std::u16string(32768, u'a')); }).Number(), 6);
}

TEST(YearHelpers, YearsBetween) {
  // Counts calendar years from a to b, and the count is negative when b is earlier. So 31/12/1990
  // to 01/01/2000 gives 10, though barely nine years pass.
  struct Case { Variant a, b; std::int16_t years; } cases[] = {
      {Variant(u""), Variant::Null(), 26},
      {Variant::Null(), Variant(u""), 26},
      {Variant(), Variant(u"01/01/2000"), 26},
      {Variant::Null(), Variant(u"01/01/2000"), 0},
      {Variant(u"31/12/1990"), Variant(u"01/01/2000"), 10},
      {Variant(u"01/01/2000"), Variant(u"31/12/1990"), -10},
      {DateV(1990, 12, 31), DateV(2026, 1, 1), 36},
  };
  for (const auto& c : cases) EXPECT_EQ(modStdUI::GetYearsBetween(c.a, c.b), c.years);
  EXPECT_EQ(ErrorOf([] { modStdUI::GetYearsBetween(Variant(u"x"), Variant(u"01/01/2000")); }).Number(), 13);
}

TEST(YearHelpers, YearNotBefore) {
  // Only the year part is compared. An empty date, an empty year or an unreadable date all pass.
  struct Case { const char16_t *date, *year; bool notBefore; } cases[] = {
      {u"", u"1900", true},         {u"01/01/1899", u"", true}, {u"no date", u"1900", true},
      {u"31/12/1899", u"1900", false}, {u"01/01/1900", u"1900", true}, {u"05-Mar-2004", u"2005", false},
  };
  for (const auto& c : cases) EXPECT_EQ(modStdUI::IsYearNotBefore(c.date, c.year), c.notBefore) << ToUtf8(c.date);
}

TEST_F(DateHelpersTest, YearsSinceCountCalendarYearsToTheServerDate) {
  // Only the years of the date and of the server's date count. So 31/12/2025 is one year back, and
  // 14 and 15 Dec 2000 both give 26. A future date gives a negative count.
  struct Case { const char16_t* date; std::int32_t years; } cases[] = {
      {u"31/12/2025", 1}, {u"01/01/2026", 0}, {u"14-Dec-2000", 26}, {u"15-Dec-2000", 26}, {u"2030-01-01", -4}};
  for (const auto& c : cases) {
    EXPECT_EQ(modCoverNote::GetYearsSince(c.date), c.years) << ToUtf8(c.date);
    // The modStdUI version gives the same count as text.
    EXPECT_EQ(modStdUI::GetYearsSince(c.date), ToText(c.years)) << ToUtf8(c.date);
  }
  // The cover-note version counts an empty date as 0, where the modStdUI version raises error 13.
  EXPECT_EQ(modCoverNote::GetYearsSince(u""), 0);
  EXPECT_EQ(ErrorOf([] { modStdUI::GetYearsSince(u""); }).Number(), 13);
  EXPECT_EQ(ErrorOf([] { modStdUI::GetYearsSince(u"no date"); }).Number(), 13);
  // The server's year counts, not the workstation's.
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"01-Jan-2027 12:00:01 AM");
  // The workstation clock still reads 14 Dec 2026, which would give 0; the server's 2027 gives 1.
  EXPECT_EQ(modCoverNote::GetYearsSince(u"31/12/2026"), 1);
  EXPECT_EQ(modStdUI::GetYearsSince(u"31/12/2026"), u"1");
}

TEST_F(DateHelpersTest, EffectiveTimeIsNowUpToTodayElseOneMinutePastMidnight) {
  const double serverTime = D(1899, 12, 30, 9, 30, 15);
  const double oneMinutePast = D(1899, 12, 30, 0, 1, 0);
  // Any date up to the server's today, whatever its time part, gives the server's time of day. Any
  // later date gives 00:01 as a pure time.
  struct Case { Variant date; double time; } cases[] = {
      {DateV(2026, 12, 13), serverTime},
      {Variant::Date(D(2026, 12, 14, 23, 0, 0)), serverTime},
      {Variant(u"14-Dec-2026"), serverTime},
      {DateV(2026, 12, 15), oneMinutePast},
      {Variant(u"01/01/2027"), oneMinutePast},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(modStdFunc::GetEffectiveTime(c.date), c.time) << ToUtf8(vb::CStr(c.date));
  // Without the server the workstation's clock answers.
  server.answers.clear();
  EXPECT_DOUBLE_EQ(modStdFunc::GetEffectiveTime(DateV(2026, 12, 14)), D(1899, 12, 30, 10, 0, 0));
}

TEST(EntryStateHelpers, InsuredNameAsTheEntryHoldsIt) {
  struct Entry : modCoverNote::EntryStateView {
    BStr name;
    BStr InsuredName() const override { return name; }
  } entry;
  entry.name = u" Tan Ah Kow ";
  // The name comes back exactly as the view gives it, blanks included.
  EXPECT_EQ(modCoverNote::GetInsuredName(entry), u" Tan Ah Kow ");
}

TEST(FormTextHelpers, LabelledItems) {
  using modPrintFunc::LabelValueLine;
  struct Case {
    std::int32_t number;
    BStr label;
    std::int32_t width;
    BStr expected;
  } cases[] = {
      {1, u"Name", 16, u"1.   Name            :  TAN"},
      {0, u"Policy No.", 12, u"   Policy No.  :  TAN"},
      {10, u"Colour", 8, u"10.  Colour  :  TAN"},
      {123, u"X", 2, u"123.  X :  TAN"},
      // The width counts the label without its outer blanks; a longer label pushes the colon on.
      {2, u" IC ", 4, u"2.    IC   :  TAN"},
      {3, u"Registration Card No", 5, u"3.   Registration Card No:  TAN"},
  };
  // For item 1, "1." plus three blanks (5), the label padded to 16, and ":  " (3) make 24
  // characters before the value.
  for (const Case& c : cases) EXPECT_EQ(LabelValueLine(c.number, c.label, c.width, u"TAN"), c.expected) << c.number;
  // Item 1 of width 16: the value starts in column 25.
  EXPECT_EQ(LabelValueLine(1, u"Name", 16, u"V").find(u'V'), 24u);
}

TEST(FormTextHelpers, WordWrap) {
  using modPrintFunc::WrapWords;
  using L = std::vector<BStr>;
  struct Case {
    BStr text;
    std::int32_t width;
    L lines;
  } cases[] = {
      {u"", 20, {u""}},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXY", 20, {u"ABCDEFGHIJKLMNOPQRSTUVWXY"}},
      {u"TAN AH KOW BIN ABDULLAH", 10, {u"TAN AH KOW", u"BIN", u"ABDULLAH"}},
      {u"ONE\r\nTWO THREE", 9, {u"ONE TWO", u"THREE"}},
      // Single blanks split: two blanks leave an empty word between them.
      {u"A  B", 3, {u"A ", u"B"}},
      {u"SHORT WORDSTOOLONGFORTHELINE END", 8, {u"SHORT", u"WORDSTOOLONGFORTHELINE", u"END"}},
  };
  // Lines are filled with words joined by one blank, and line breaks count as blanks. A word
  // longer than the width gets a line of its own, and empty text gives one empty line.
  for (const Case& c : cases) EXPECT_EQ(WrapWords(c.text, c.width), c.lines) << ToUtf8(c.text);
}

// A value cut to the room left on a printed row: at a word boundary where one exists, the rest
// kept for a free row.
TEST(FormTextHelpers, TakeWordsCutsAtAWordBoundary) {
  struct Case {
    BStr text;
    std::int32_t room;
    BStr head, rest;
  } cases[] = {
      {u"PROTON WIRA 1.6", 40, u"PROTON WIRA 1.6", u""},
      {u"PROTON WIRA 1.6", 15, u"PROTON WIRA 1.6", u""},
      {u"PROTON WIRA 1.6", 14, u"PROTON WIRA", u"1.6"},
      // The word that ends right at the room is taken whole.
      {u"PROTON WIRA 1.6", 11, u"PROTON WIRA", u"1.6"},
      {u"PROTON WIRA 1.6", 10, u"PROTON", u"WIRA 1.6"},
      {u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE", 40,
       u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE", u"7G-TRONIC PLUS AMG LINE"},
      // One word longer than the room: cut inside it, nothing lost of the rest.
      {u"ABCDEFGHIJKLMNOP QR", 10, u"ABCDEFGHIJ", u"KLMNOP QR"},
      {u"  ABCDEFGHIJKL", 6, u"  ABCD", u"EFGHIJKL"},
      {u"A  B", 2, u"A", u"B"},
      {u"TAN  ", 3, u"TAN", u""},
      {u"TAN AH KOW", 0, u"", u"TAN AH KOW"},
      {u"TAN AH KOW", -3, u"", u"TAN AH KOW"},
      {u"", 5, u"", u""},
  };
  // Leading blanks are not a boundary, and blanks at the cut are dropped from both parts. A room
  // of zero or less takes nothing.
  for (const Case& c : cases) {
    // Seeded with stale text so each row shows that rest is always overwritten, even when
    // everything fits.
    BStr rest = u"stale";
    EXPECT_EQ(modPrintFunc::TakeWords(c.text, c.room, &rest), c.head) << ToUtf8(c.text) << " " << c.room;
    EXPECT_EQ(rest, c.rest) << ToUtf8(c.text) << " " << c.room;
  }
}

TEST(FormTextHelpers, TabsAndUpperBound) {
  EXPECT_EQ(modPrintFunc::Tabs(0), u"");
  EXPECT_EQ(modPrintFunc::Tabs(3), u"\t\t\t");
  // Grows the list with empty texts until the given index exists, and never shrinks it.
  EXPECT_EQ(modPrintFunc::EnsureUpperBound({u"A"}, 2), (std::vector<BStr>{u"A", u"", u""}));
  EXPECT_EQ(modPrintFunc::EnsureUpperBound({u"A", u"B", u"C"}, 1), (std::vector<BStr>{u"A", u"B", u"C"}));
}

}  // namespace
}  // namespace pelmar::toolkit::test
