// What the schedule's values are filled from: the stand-in's lists carry the Malay texts the
// schedule prints, and system parameters 1091, 1092, 1007 and 1031.
#include <gtest/gtest.h>

#include "pages/maintenance/print/tests/maintenance_print_fixture.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::maintenance::testing {
namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

// Only the first record whose field 0 equals the code is read, so a later row with the same code
// is never seen. A matching row with fewer than n + 1 fields also gives "?", the same as a missing
// row.
class ScheduleLookupsTest : public MaintenancePrintFixture {
 protected:
  // Field n of the row of the code in the answer of the operation; "?" when there is no such row.
  static BStr FieldOf(const BStr& appId, const BStr& input, const BStr& code, size_t n) {
    BStr answer;
    // A nonzero return fails only this expectation; the search still runs over whatever the answer
    // holds, and a row that is not found gives "?".
    EXPECT_EQ(toolkit::modStdUI::CallClientProxy(appId, input, answer), 0) << ToUtf8(appId);
    for (const BStr& row : Split(answer, RecordSeparator())) {
      const auto fields = Split(row, FieldSeparator());
      if (fields[0] == code) return n < fields.size() ? fields[n] : BStr(u"?");
    }
    return u"?";
  }
};

// Browse inputs join their arguments with ParamSeparator: "6", the separator and a class code list
// the uses of that class. The "GA" row is checked twice, field 1 for its English text and field 2
// for its Malay text, so the two columns cannot be swapped unnoticed.
TEST_F(ScheduleLookupsTest, ListsGiveTheMalayTexts) {
  struct Case {
    BStr appId, input, code;
    size_t field;
    BStr text;
  } cases[] = {
      {u"Cavrel.Find.FindMotorClass", u"0", u"P01", 4, u"Kereta Persendirian"},
      {u"Cavrel.Find.FindMotorClass", u"1", u"M01", 4, u"Motosikal"},
      {u"Cavrel.Find.Browse", u"3", u"CO", 2, u"Komprehensif"},
      {u"DazoRodazaded.Find.Browse", u"0", u"D01", 2, u"Pemandu"},
      {u"Cavrel.Find.Browse", u"6" + ParamSeparator() + u"M01", u"01", 2, u"Kegunaan persendirian"},
      {u"Cavrel.Find.Browse", u"6" + ParamSeparator() + u"C02", u"12", 1, u"Haulage"},
      {u"Cavrel.Find.Browse", u"6" + ParamSeparator() + u"PC", u"GA", 1, u"General cartage"},
      {u"Cavrel.Find.Browse", u"6" + ParamSeparator() + u"PC", u"GA", 2, u"Pengangkutan am"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldOf(c.appId, c.input, c.code, c.field), c.text) << ToUtf8(c.appId) << " " << ToUtf8(c.code);
}

// Reads the front-end fixture data directly, with no workstation. The maintenance print fixture's
// SetUp then sets 1092 to "SRCC;PA;LLP", not to the "SRCC;LLP" held here, so PA lies in both the
// 1091 and 1092 lists in the print tests; SetUp leaves 1031 as this data has it.
TEST(ScheduleFixtureParameters, TheFrontEndFixtureHoldsTheScheduleParameters) {
  const auto data = peers::FixtureFrontEndData();
  EXPECT_EQ(data.systemParameters.at(u"1091"), u"WS;PA");
  EXPECT_EQ(data.systemParameters.at(u"1092"), u"SRCC;LLP");
  EXPECT_EQ(data.systemParameters.at(u"1007"), u"AR");
  EXPECT_EQ(data.systemParameters.at(u"1031"), u"NEWREG");
}

}  // namespace
}  // namespace pelmar::maintenance::testing
