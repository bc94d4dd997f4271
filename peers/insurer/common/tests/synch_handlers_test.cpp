// The synchronisation stand-in: fixture rows in the local schema's column order, pages with
// cursors, the reference walk and the cover-note acknowledgement.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/common/synch_handlers.h"

using namespace pelmar;
using namespace pelmar::peers;

namespace {
// kSep splits a request's user id from its cursor or table name, and kFld separates a row's
// columns.
const std::u16string kSep(client::ParamSeparator);
const std::u16string kFld(client::FieldSeparator);
}  // namespace

// LocalColumns gives a table's columns in schema order, with TimeStamp last. FixtureRow fills that
// order from named values and leaves TimeStamp out. Columns that are not named stay empty. For
// example, Rate "1.5" and MotorClassCode "PC" become {"PC", "", "1.5"}.
TEST(SynchStandInTest, FixtureRowsFollowTheLocalColumnOrderWithoutTimeStamp) {
  const auto columns = LocalColumns(u"MotorTariffRate");
  ASSERT_EQ(columns, (std::vector<std::u16string>{u"MotorClassCode", u"VehicleUOMCode", u"Rate", u"TimeStamp"}));
  EXPECT_EQ(LocalColumns(u"user").front(), u"UserId");  // bracketed names, found ignoring case
  EXPECT_EQ(FixtureRow(u"MotorTariffRate", {{u"Rate", u"1.5"}, {u"MotorClassCode", u"PC"}}),
            (SynchRow{u"PC", u"", u"1.5"}));
  // An unknown table, or a row that names TimeStamp itself, is rejected with
  // std::invalid_argument.
  EXPECT_THROW(FixtureRow(u"NoSuchTable", {}), std::invalid_argument);
  EXPECT_THROW(FixtureRow(u"State", {{u"TimeStamp", u"x"}}), std::invalid_argument);
}

// Three rows with a page size of two. The first page holds two rows, separated by U+FFEF. The last
// row's final column carries the cursor "R2". Sending that cursor back gives the one remaining
// row, and a cursor past the end gives an empty reply.
TEST(SynchStandInTest, PagesCarryCursorsAndEndWithAnEmptyPage) {
  SynchFixture f;
  f.pageSize = 2;
  for (int i = 0; i < 3; ++i) {
    f.downloads[std::u16string(kClaimSummarySyncAppId)].push_back(
        {FixtureRow(u"ClaimSummary", {{u"ClaimKey", u"K" + ToText(i)}}), {}});
  }
  SynchStandIn s(f);
  const std::u16string app(kClaimSummarySyncAppId);
  HandlerResult first = s.Download(app, u"u1" + kSep);
  EXPECT_EQ(client::CountFields(first.returnValue, u"\uFFEF"), 2);
  const std::u16string second = client::GetField(first.returnValue, u"\uFFEF", 1);
  // A row's column part is the text before U+FFFA, so the cursor is read from that part only.
  const std::u16string main = client::GetField(second, u"\uFFFA", 0);
  const std::u16string cursor = client::GetField(main, kFld, 9);  // ClaimSummary has 10 columns
  EXPECT_EQ(cursor, u"R2");
  HandlerResult next = s.Download(app, u"u1" + kSep + cursor);
  EXPECT_EQ(client::CountFields(next.returnValue, u"\uFFEF"), 1);
  EXPECT_EQ(s.Download(app, u"u1" + kSep + u"R3").returnValue, u"");
}

TEST(SynchStandInTest, ReferenceWalkAndAcknowledgement) {
  SynchFixture f;
  // The walk goes table by table. A call with no table name answers the first table and its rows.
  // A name, matched ignoring case, answers the table after it. After the last table, only kSep is
  // answered.
  f.reference = {{u"State", {FixtureRow(u"State", {{u"StateCode", u"01"}})}, {{u"09"}}}, {u"Agent", {}, {}}};
  f.coverNotes = {FixtureRow(u"CoverNote", {{u"CoverNoteNumber", u"CN1"}})};
  SynchStandIn s(f);
  EXPECT_EQ(s.ReferenceSync(u"u1" + kSep).returnValue, u"State" + kSep + u"01" + kFld + u"\uFFEF09");
  EXPECT_EQ(s.ReferenceSync(u"u1" + kSep + u"STATE").returnValue, u"Agent" + kSep);
  EXPECT_EQ(s.ReferenceSync(u"u1" + kSep + u"Agent").returnValue, kSep);

  // The first call, with nothing after kSep, answers an acknowledgement id and then the cover-note
  // row. An acknowledgement is recorded only when a later call sends that id back.
  const HandlerResult cn = s.CNoteSync(u"u1" + kSep);
  EXPECT_EQ(client::GetField(cn.returnValue, kSep, 0), u"CN-ACK-0001");
  EXPECT_EQ(client::CountFields(client::GetField(cn.returnValue, kSep, 1), kFld), 14 + 4);
  EXPECT_TRUE(s.Acknowledgements().empty());
  s.CNoteSync(u"u1" + kSep + u"CN-ACK-0001");
  EXPECT_EQ(s.Acknowledgements(), std::vector<std::u16string>{u"CN-ACK-0001"});
}
