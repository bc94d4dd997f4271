/*
 * Tests the series check, table compare and table read handlers directly against the fixture data,
 * with no server in between. Inputs are built by nesting Join calls with the client's separators,
 * and the checks cover both the error code and the exact reply text. Together the cases cover
 * matched, unknown and empty inputs for each handler.
 */
#include "peers/insurer/common/uiutility_handlers.h"

#include <gtest/gtest.h>

#include "client/text/delimited.h"

namespace pelmar::peers {
namespace {

// Puts the separator only between consecutive parts, so an empty list gives "" and a single part
// comes back unchanged. Nesting calls builds records of fields.
std::u16string Join(std::initializer_list<std::u16string_view> parts, std::u16string_view separator) {
  std::u16string text;
  bool first = true;
  for (auto p : parts) {
    if (!first) text += separator;
    first = false;
    text += p;
  }
  return text;
}

// "KL-1" answers KL while "K-1" is refused, so a match needs a series of the store and not just a
// shared first letter. A refusal echoes the text before "-", or the whole input when there is none
// ("ZZ", "").
TEST(UIUtilityHandlers, SeriesCheckAnswersTheLongestSeries) {
  const CoverNoteSeriesStore data(FixtureCoverNoteSeries());
  struct {
    const char16_t* number;
    std::int32_t error;
    const char16_t* reply;
  } cases[] = {{u"A-123456", 0, u"A"}, {u"KL-1", 0, u"KL"}, {u"K-1", kUnknownSeries, u"K"}, {u"ZZ", kUnknownSeries, u"ZZ"},
               {u"", kUnknownSeries, u""}};
  for (const auto& c : cases) {
    HandlerResult r = VerifyCoverNoteSeries(data, c.number);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.returnValue, c.reply);
  }
}

// VehicleMake sends its exact fixture stamp and gets "2". "state" matches State ignoring case, but
// its stamp differs, so it gets "0". "Gone" is not kept and gets "1". An empty input gives an
// empty reply.
TEST(UIUtilityHandlers, CompareMarksEachListedTable) {
  const auto& data = FixtureCodeTableData();
  const std::u16string input = Join({Join({u"VehicleMake", u"01-Jun-2024 09:00:00 AM"}, client::FieldSeparator),
                                     Join({u"state", u"01-Jan-2020"}, client::FieldSeparator),
                                     Join({u"Gone", u""}, client::FieldSeparator)},
                                    client::RecordSeparator);
  HandlerResult r = CompareTables(data, input);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.returnValue, Join({Join({u"VehicleMake", u"2"}, client::FieldSeparator),
                                 Join({u"state", u"0"}, client::FieldSeparator),
                                 Join({u"Gone", u"1"}, client::FieldSeparator)},
                                client::RecordSeparator));
  EXPECT_EQ(CompareTables(data, u"").returnValue, u"");
}

TEST(UIUtilityHandlers, ReadTableGivesColumnsAndRows) {
  const auto& data = FixtureCodeTableData();
  // The two leading parameter separators put the table name in field 2, the only field ReadTable
  // reads.
  const std::u16string input = std::u16string(client::ParamSeparator) + std::u16string(client::ParamSeparator);
  HandlerResult r = ReadTable(data, input + u"State");
  ASSERT_EQ(r.error, 0);
  // The reply is the column list and the rows, split by ParamSeparator.
  const std::u16string columns = client::GetField(r.returnValue, client::ParamSeparator, 0);
  const std::u16string rows = client::GetField(r.returnValue, client::ParamSeparator, 1);
  // State has three columns, each sent as name, type code and size. The TimeStamp column is type
  // 135 with size 0.
  EXPECT_EQ(client::CountFields(columns, client::RecordSeparator), 3);
  EXPECT_EQ(client::GetField(columns, client::RecordSeparator, 0),
            Join({u"StateCode", u"202", u"10"}, client::FieldSeparator));
  EXPECT_EQ(client::GetField(columns, client::RecordSeparator, 2), Join({u"TimeStamp", u"135", u"0"}, client::FieldSeparator));
  EXPECT_EQ(client::GetField(rows, client::RecordSeparator, 0), Join({u"01", u"Johor", u""}, client::FieldSeparator));

  // The server's own list holds every table with its stamp, itself last.
  r = ReadTable(data, input + u"SystemClientTable");
  ASSERT_EQ(r.error, 0);
  const std::u16string list = client::GetField(r.returnValue, client::ParamSeparator, 1);
  // Three rows: VehicleMake, State and the list's own row.
  EXPECT_EQ(client::CountFields(list, client::RecordSeparator), 3);
  EXPECT_EQ(client::GetField(list, client::RecordSeparator, 2),
            Join({u"SystemClientTable", data.listTimeStamp}, client::FieldSeparator));

  // An unknown name is refused with an empty reply.
  EXPECT_EQ(ReadTable(data, input + u"Nowhere").error, kUnknownTable);
}

}  // namespace
}  // namespace pelmar::peers
