/*
 * Checks the cover-note lookups and the SQL operation of GlbDlgsHandlers against the fixture data.
 * GetScopeOfCover answers through its error code alone. FindNCD and FindExtendedCoverDetails
 * answer delimited text keyed by a class code, or, for covers, a class code and a second code
 * joined by U+FFFB. The SQL cases send a whole statement as the input of one AppID and expect
 * either a single value or kBadStatement.
 */
#include <gtest/gtest.h>

#include "peers/insurer/covernote_handlers.h"
#include "peers/insurer/glbdlgs_handlers.h"

namespace pelmar::peers {
namespace {

TEST(CoverNoteHandlers, ScopeOfCoverIsTheStatus) {
  const CoverNoteData& data = FixtureCoverNoteData();
  // Codes 01 and 02 succeed and 03 does not, yet the answer text stays empty on success too, so
  // the result is carried only by error.
  EXPECT_EQ(GetScopeOfCover(data, u"01").error, 0);
  EXPECT_EQ(GetScopeOfCover(data, u"02").error, 0);
  EXPECT_EQ(GetScopeOfCover(data, u"03").error, 1);
  EXPECT_EQ(GetScopeOfCover(data, u"unknown").error, 1);
  EXPECT_EQ(GetScopeOfCover(data, u"01").returnValue, u"");
}

TEST(CoverNoteHandlers, NcdLevelsAndExtendedCoversOfTheClass) {
  const CoverNoteData& data = FixtureCoverNoteData();
  auto ncd = FindNCD(data, u"P01");
  EXPECT_EQ(ncd.error, 0);
  // Split on U+FFFF, the answer for class P01 has six entries.
  EXPECT_EQ(SplitText(ncd.returnValue, u"\uFFFF").size(), 6u);
  EXPECT_EQ(SplitText(ncd.returnValue, u"\uFFFF")[1], u"1\uFFFE25");
  EXPECT_EQ(FindNCD(data, u"X").returnValue, u"");
  auto covers = FindExtendedCoverDetails(data, u"P01\uFFFB03");
  EXPECT_EQ(covers.returnValue, u"ND\uFFFEAdditional Named Driver\uFFFE0\uFFFE10\uFFFE10\uFFFEF\uFFFF"
                           u"AD\uFFFEAll Drivers\uFFFE0\uFFFE20\uFFFE20\uFFFEF");
  EXPECT_EQ(FindExtendedCoverDetails(data, u"X\uFFFB01").returnValue, u"");
  // Without the U+FFFB part the key matches no covers and the answer is empty.
  EXPECT_EQ(FindExtendedCoverDetails(data, u"P01").returnValue, u"");
}

TEST(CoverNoteHandlers, TheSqlOperationReadsOneColumnOfTheFirstRow) {
  GlbDlgsHandlers handlers(FixtureGlbDlgsData());
  const std::u16string sql = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
  // Inside the literal the doubled quote stands for one apostrophe, so the value looked up is O'B.
  EXPECT_EQ(handlers.Handle(sql, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O''B'").returnValue, u"21");
  EXPECT_EQ(handlers.Handle(sql, u"SELECT TOP 1 PIAMCode FROM Insurer WHERE JPJCode = '14'").returnValue, u"P14");
  EXPECT_EQ(handlers.Handle(sql, u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = '03'").returnValue, u"TP");
  // A literal that is not closed, or a column that is no name, is refused.
  EXPECT_EQ(handlers.Handle(sql, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O'B'").error, kBadStatement);
  // Two statements joined by a semicolon are refused as well.
  EXPECT_EQ(handlers.Handle(sql, u"SELECT 1;DROP FROM Insurer WHERE PIAMCode = 'x'").error, kBadStatement);
}

}  // namespace
}  // namespace pelmar::peers
