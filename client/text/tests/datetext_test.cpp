/*
 * Checks date texts and counters against fixed expectations. The date tests cover each
 * FormatDateString form on one afternoon, the kind-5 choice, cutting at NUL and the 12-hour edges.
 * FormatDateValue is compared with the path through CStr's text over fixed and pseudo-random
 * values. The tests also cover the twelve month abbreviations, the errors for bad texts and kinds,
 * GetNowString under a manual clock, and PadNumber's padding and restarts. As the expectations
 * show, input texts put the day before the month.
 */
#include "client/text/datetext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/codepage.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar::client {
namespace {

// One row: a name for the trace, the ANSI input text, the kind and the expected UTF-16 text.
struct DateCase {
  const char* name;
  std::string text;
  std::uint32_t kind;
  std::u16string expected;
};

TEST(TextFormatDateString, Cases) {
  const std::string afternoon = "05/03/2004 14:07:09";
  // Midnight is hour 0, and 0 % 12 == 0 writes 12 AM. The NUL case builds a 20-byte string so the
  // embedded NUL is kept; FormatDateString stops at it, finds no ":" and gives the date alone.
  const std::vector<DateCase> cases = {
      {"kind 0", afternoon, 0, u"05-Mar-2004 02:07:09 PM"},
      {"kind 1", afternoon, 1, u"05-Mar-2004"},
      {"kind 2", afternoon, 2, u"05-03-2004 02:07:09 PM"},
      {"kind 3", afternoon, 3, u"05-03-2004"},
      {"kind 4", afternoon, 4, u"02:07:09 PM"},
      {"kind 5 with a time", afternoon, 5, u"05-Mar-2004 02:07:09 PM"},
      {"kind 5 without a time", "05/03/2004", 5, u"05-Mar-2004"},
      {"kind 5 with a midnight time", "05/03/2004 00:00:00", 5, u"05-Mar-2004 12:00:00 AM"},
      {"kind 5 cut at NUL", std::string("05/03/2004\0 14:07:09", 20), 5, u"05-Mar-2004"},
      {"kind 1 of a date alone", "05/03/2004", 1, u"05-Mar-2004"},
      {"kind 0 of a date alone is midnight", "05/03/2004", 0, u"05-Mar-2004 12:00:00 AM"},
      {"noon", "31/12/1999 12:00:00", 4, u"12:00:00 PM"},
      {"midnight", "31/12/1999 00:00:00", 0, u"31-Dec-1999 12:00:00 AM"},
      {"one in the morning", "01/01/2000 01:00:00", 0, u"01-Jan-2000 01:00:00 AM"},
      {"one second before midnight", "29/02/2000 23:59:59", 0, u"29-Feb-2000 11:59:59 PM"},
      {"year first", "2004-03-05 14:07:09", 2, u"05-03-2004 02:07:09 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatDateString(c.text, c.kind), c.expected);
  }
}

// A date value formats as the text CStr makes of it formats: dates with and without time, whole and
// broken seconds, the ends of the range and values outside it.
TEST(TextFormatDateString, DateValuesFormatAsTheirTexts) {
  // The fixed values are the first day 2.0, the last second of the range, values just past whole
  // days and just before midnight, and values outside the range: 0, negatives and 2958466, the
  // first excluded value.
  std::vector<double> dates = {2.0, 2.5, 36225.0, 38051.588298611, 38051.999988426, 38051.99999999, 38051.0000001,
                               2958465.0, 2958465.99998843, 0.0, 0.5, 1.0, 1.75, -1.5, -700000.25, 2958466.0};
  std::uint64_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    // A 64-bit linear congruential step, so the run repeats the same values each time.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // (x % 2958464) + 2 ranges from 2 to 2958465, every day inside the range.
    const double day = static_cast<double>((seed >> 33) % 2958464) + 2;
    const double second = static_cast<double>((seed >> 12) % 86400);
    // Every third value is a whole day; among the others, those whose index is a multiple of 7 (7,
    // 14, 28 and so on) add 0.3 s to test broken seconds.
    dates.push_back(i % 3 == 0 ? day : day + second / 86400.0 + (i % 7 == 0 ? 0.3 / 86400.0 : 0.0));
  }
  // Turns a ComError into "error <code>" so two paths that raise the same error still compare
  // equal.
  auto outcome = [](auto format) -> std::u16string {
    try {
      return format();
    } catch (const ComError& e) {
      return u"error " + ToText(static_cast<std::int64_t>(e.Error()));
    }
  };
  for (double date : dates) {
    SCOPED_TRACE(date);
    EXPECT_EQ(outcome([&] { return FormatDateValue(date); }),
              outcome([&] { return FormatDateString(ToAnsi(vb::DateText(date)), kDateOrDateTimeText); }));
  }
}

TEST(TextFormatDateString, MonthAbbreviations) {
  const char16_t* const months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                    u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  for (int m = 1; m <= 12; ++m) {
    // "10/m/2001" is read as day 10 of month m, and kind 1 writes the month as %b.
    const std::string text = "10/" + std::to_string(m) + "/2001";
    EXPECT_EQ(FormatDateString(text, 1), u"10-" + std::u16string(months[m - 1]) + u"-2001") << m;
  }
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::uint32_t kind;
  HRESULT error;
};

TEST(TextFormatDateString, Errors) {
  // The kind is checked before the text is parsed, so 6 and 0xFFFFFFFF raise E_INVALIDARG with a
  // valid date. 31/02/2004 names no real day.
  const std::vector<ErrorCase> cases = {
      {"no date", "not a date", 0, DISP_E_TYPEMISMATCH},
      {"empty text", "", 5, DISP_E_TYPEMISMATCH},
      {"impossible day", "31/02/2004", 1, DISP_E_TYPEMISMATCH},
      {"kind above 5", "05/03/2004", 6, E_INVALIDARG},
      {"largest kind", "05/03/2004", 0xFFFFFFFFu, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::u16string text = FormatDateString(c.text, c.kind);
      // Reached only when FormatDateString returned instead of raising.
      ADD_FAILURE() << "formatted without error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), c.error);
    }
  }
}

TEST(TextGetNowString, ReadsTheRuntimeClock) {
  // 21:07:03 gives 21 % 12 = 9, so the text reads 09 PM. GetNowString reads this clock while scope
  // lives.
  auto clock = std::make_shared<ManualClock>(MakeOleDate(2005, 1, 5, 21, 7, 3));
  ScopedClock scope(clock);
  EXPECT_EQ(GetNowString(), u"05-Jan-2005 09:07:03 PM");
  clock->Set(MakeOleDate(2005, 1, 6, 0, 0, 0));
  EXPECT_EQ(GetNowString(), u"06-Jan-2005 12:00:00 AM");
  clock->Set(MakeOleDate(2005, 1, 6, 12, 30, 0));
  EXPECT_EQ(GetNowString(), u"06-Jan-2005 12:30:00 PM");
}

struct PadCase {
  std::int32_t value;
  std::int32_t width;
  std::string text;
  std::int32_t valueAfter;
};

TEST(TextPadNumber, Cases) {
  // For {5, 0}, 10^0 = 1 and 5 >= 1, so the value restarts at 1. For {-1234567, 8}, the text
  // "-1234567" has 8 characters, more than 7, so it restarts at 1 and is padded to "00000001".
  const std::vector<PadCase> cases = {
      {42, 5, "00042", 42},
      {100000, 5, "00001", 1},          // outgrew its width: starts again at 1
      {99999, 5, "99999", 99999},       // largest that fits
      {7, 1, "7", 7},
      {10, 1, "1", 1},
      {0, 3, "000", 0},
      {5, 0, "1", 1},                   // 10^0 is 1
      {1234567, 7, "1234567", 1234567}, // seven digits is the most a counter text holds
      {1234567, 9, "001234567", 1234567},
      {12345678, 9, "000000001", 1},    // eight digits: starts again at 1
      {-123456, 7, "-123456", -123456},
      {-1234567, 8, "00000001", 1},     // eight characters with the sign: starts again at 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
    std::int32_t value = c.value;
    // The buffer starts filled to show that PadNumber clears it before writing.
    std::string buffer = "previous contents";
    std::string& result = PadNumber(buffer, value, c.width);
    // PadNumber returns the caller's buffer itself.
    EXPECT_EQ(&result, &buffer);
    EXPECT_EQ(buffer, c.text);
    EXPECT_EQ(value, c.valueAfter);
  }
}

}  // namespace
}  // namespace pelmar::client
