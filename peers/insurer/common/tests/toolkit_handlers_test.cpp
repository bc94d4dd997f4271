/*
 * Drives the toolkit handlers directly on fixture data: postcode details, the motor classes of a
 * group, the system date and time under a manual clock, and the duplicate cover-note checks. Each
 * handler returns a HandlerResult. Replies put U+FFFE between fields and U+FFFF between rows. The
 * duplicate checks answer only through the error code and always leave the reply empty.
 */
#include "peers/insurer/common/toolkit_handlers.h"

#include <gtest/gtest.h>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"

namespace pelmar::peers {
namespace {

// Joins request parts with U+FFFB, the separator the handlers split their input at.
std::u16string Params(std::initializer_list<std::u16string> parts) { return JoinText(parts, u"\uFFFB"); }

TEST(ToolkitHandlers, PostcodeDetails) {
  const auto& data = FixtureToolkitData();
  struct { const char16_t* postcode; const char16_t* reply; } cases[] = {
      {u"50450", u"Kuala Lumpur\uFFFE14"}, {u" 10200 ", u"Pulau Pinang\uFFFE07"}, {u"99999", u""}, {u"", u""}};
  for (const auto& c : cases) {
    HandlerResult r = FindPostCodeDetails(data, c.postcode);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.returnValue, c.reply) << ToUtf8(c.postcode);
  }
}

TEST(ToolkitHandlers, MotorClassesOfAGroup) {
  const auto& data = FixtureToolkitData();
  // Groups 0 to 2 have classes; group 3 or an empty group is malformed input. Group 2's two rows
  // are counted below.
  struct { const char16_t* group; std::int32_t error; const char16_t* reply; } cases[] = {
      {u"0", 0,
       u"P01\uFFFEPrivate Car\uFFFEPC\uFFFE01\uFFFEKereta Persendirian\uFFFFP02\uFFFEPrivate Car (Hire Purchase)\uFFFEPC"
       u"\uFFFE02\uFFFEKereta Persendirian (Sewa Beli)"},
      {u"1", 0, u"M01\uFFFEMotorcycle\uFFFEMC\uFFFE01\uFFFEMotosikal"},  // field 4 the Malay text
      {u"3", kMalformedToolkitInput, u""},
      {u"", kMalformedToolkitInput, u""},
  };
  for (const auto& c : cases) {
    HandlerResult r = FindMotorClass(data, c.group);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.group);
    EXPECT_EQ(r.returnValue, c.reply);
  }
  EXPECT_EQ(SplitText(FindMotorClass(data, u"2").returnValue, u"\uFFFF").size(), 2u);
}

TEST(ToolkitHandlers, SystemDateTimeFollowsTheClock) {
  // ScopedClock installs the manual clock for this scope. The hour 15 is written in 12-hour form
  // as 03 PM.
  ScopedClock clock(std::make_shared<ManualClock>(MakeOleDate(2026, 12, 14, 15, 4, 5)));
  EXPECT_EQ(FindSystemDateTime().returnValue, u"14-Dec-2026 03:04:05 PM");
}

TEST(ToolkitHandlers, DuplicateCoverNotes) {
  const auto& data = FixtureToolkitData();
  // Vehicle numbers are matched after trimming and ignoring case. Dates are read as dd-Mon-yyyy or
  // dd/mm/yyyy: "01/12/2026" overlaps while 30-Nov-2026 does not, so it is read as 1 December. An
  // unparsable date is malformed input.
  struct { std::u16string vehicle, effective; std::int32_t error; } cases[] = {
      {u"WXY1234", u"15-Jun-2026", 1},   // policy in force
      {u"wxy1234 ", u"31-Dec-2026", 1},  // last day of the policy, number in another case
      {u"WXY1234", u"01-Jan-2027", 0},
      {u"BCD2345", u"01/12/2026", 2},    // cover note with an overlapping period
      {u"BCD2345", u"30-Nov-2026", 0},
      {u"JKL3456", u"01-Jan-2030", 3},   // road-tax-purposes cover note of the vehicle
      {u"NEW0001", u"14-Dec-2026", 0},
      {u"", u"14-Dec-2026", 0},
      {u"WXY1234", u"no date", kMalformedToolkitInput},
  };
  for (const auto& c : cases) {
    HandlerResult r = CheckDuplicateEx(data, Params({c.vehicle, c.effective, u"800111-01-1123", u"-", u""}));
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.vehicle) << " " << ToUtf8(c.effective);
    EXPECT_EQ(r.returnValue, u"");
  }
  // A request with only two of its parts is malformed input.
  EXPECT_EQ(CheckDuplicateEx(data, Params({u"WXY1234", u"15-Jun-2026"})).error, kMalformedToolkitInput);
}

TEST(ToolkitHandlers, DuplicateOpenCoverNotes) {
  const auto& data = FixtureToolkitData();
  // A match on either the engine number or the chassis number counts, the chassis ignoring case;
  // both empty finds nothing.
  struct { std::u16string engine, chassis; std::int32_t error; } cases[] = {
      {u"ENG-0001", u"OTHER", 1}, {u"OTHER", u"chs-0001", 1}, {u"OTHER", u"OTHER", 0}, {u"", u"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CheckOpenCoverDuplicate(data, Params({c.engine, c.chassis, u"", u"C02"})).error, c.error)
        << ToUtf8(c.engine) << " " << ToUtf8(c.chassis);
  // A single part with no separators is malformed input.
  EXPECT_EQ(CheckOpenCoverDuplicate(data, u"ENG-0001").error, kMalformedToolkitInput);
}

}  // namespace
}  // namespace pelmar::peers
