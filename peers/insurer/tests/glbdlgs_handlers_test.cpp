/*
 * Drives GlbDlgsHandlers through Handle over the fixture data, one AppID and one input per call.
 * Inputs are built from the client's separators, with P between parameters, and answers are read
 * back by field (F) and record (R). The handler keeps state between calls: AutoNumber counts on,
 * WriteNCDRequest issues a reference, and ReadNCDResponse answers only after earlier polls. The
 * order of calls inside a test therefore matters.
 */
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/glbdlgs_handlers.h"

namespace pelmar::peers {
namespace {

// Short names for the separators keep the inputs readable as text joined by P.
const std::u16string P(client::ParamSeparator);
const std::u16string F(client::FieldSeparator);
const std::u16string R(client::RecordSeparator);

class GlbDlgsHandlersTest : public ::testing::Test {
 protected:
  HandlerResult Call(const std::u16string& appId, const std::u16string& input) { return h.Handle(appId, input); }
  GlbDlgsHandlers h{FixtureGlbDlgsData()};
};

TEST_F(GlbDlgsHandlersTest, OneCallOperations) {
  struct Case {
    std::u16string appId, input;
    std::int32_t error;
    std::u16string answer;
  };
  // The table runs in order. The two AutoNumber rows send the same input, expect successive
  // numbers and both report error 1. An older CheckVersion gets kVersionOutdated with the current
  // version as its answer. ExecuteSQLStmt answers every column joined by F for SELECT *, refuses a
  // literal followed by OR, and refuses a statement that is not a SELECT. ExportTransaction with
  // an unmatched second parameter answers kNotFound.
  const Case cases[] = {
      {u"CavrelLoginServer.ServerLogin.CheckVersion", u"5.2.17", 0, u""},
      {u"CavrelLoginServer.ServerLogin.CheckVersion", u"5.1", kVersionOutdated, u"5.2.17"},
      {u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001" + P + u"0", 1, u"A-000001"},
      {u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001" + P + u"0", 1, u"A-000002"},
      {u"DazoRodazaded.Find.FindSystemParameter", u"1001", 0, u"0060"},
      {u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1123", 0,
       u"1123" + F + u"Seconds to wait for ISM" + F + u"5"},
      {u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"9999", kNotFound, u""},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
       u"SELECT Uploaded FROM MotorCNote WHERE CoverNoteNumber = 'A-000100'", 0, u"1"},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
       u"SELECT Uploaded FROM MotorCNote WHERE CoverNoteNumber = 'A' OR '1'='1'", kBadStatement, u""},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT * FROM Agent WHERE AgentCode = 'AG002'", 0,
       u"AG002" + F + u"O'Brien Insurance" + F + u"I"},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT * FROM Agent WHERE AgentName = 'O''Brien Insurance'", 0,
       u"AG002" + F + u"O'Brien Insurance" + F + u"I"},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"DELETE FROM Agent", kBadStatement, u""},
      {u"UlvoGIUWR.CoverNote.ExportTransaction", u"u" + P + u"SUB0001" + P + u"f" + P + u"AG001", 0,
       u"A-000100" + F + u"WXY1234"},
      {u"UlvoGIUWR.CoverNote.ExportTransaction", u"u" + P + u"SUB9" + P + u"f" + P + u"AG001", kNotFound, u""},
  };
  // Each failure message carries the input in UTF-8, so the failing row can be found.
  for (const auto& c : cases) {
    HandlerResult r = Call(c.appId, c.input);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.input);
    EXPECT_EQ(r.returnValue, c.answer) << ToUtf8(c.input);
  }
}

TEST_F(GlbDlgsHandlersTest, SearchesAndPages) {
  // Insured name (code 4) holding "TAN" with the agent's own rows.
  auto r = Call(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4");
  EXPECT_EQ(r.error, 0);
  // Two of the agent's rows hold TAN in the insured name.
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 2u);
  // A doubled apostrophe matches the name with one.
  r = Call(u"UlvoGIUWR.CoverNote.Browse", u"u" + P + u"O''HARA" + P + u"AG001" + P + u"0" + P + u"4");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000101");
  // Another agent sees nothing.
  EXPECT_EQ(Call(u"Cavrel.Policy.Find", u"" + P + u"AG999" + P + u"0").returnValue, u"");
  // Pages of two by document number.
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P);
  // An empty fourth parameter gives the first page, and each page holds two records.
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 2u);
  // The fourth parameter is a comparison on the document number. With > 'A-000101' the page starts
  // after that number; with < 'A-000102' it pages back, and the first record is A-000100.
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P + u"> 'A-000101'");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000102");
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P + u"< 'A-000102'");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000100");
}

TEST_F(GlbDlgsHandlersTest, RenewalOverTheLimitAnswersTwo) {
  GlbDlgsData data = FixtureGlbDlgsData();
  data.searchLimit = 3;
  GlbDlgsHandlers small(data);
  // The search limit is lowered to 3, and an unrestricted search for AG001 matches more rows than
  // that. It answers kResultLimitExceeded and still returns three records.
  auto r = small.Handle(u"Cavrel.Renewal.Find", u"" + P + u"AG001" + P + u"0");
  EXPECT_EQ(r.error, kResultLimitExceeded);
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 3u);
}

TEST_F(GlbDlgsHandlersTest, NcdCancellationAnswersAfterItsPolls) {
  auto prepared = Call(u"UlvoGIUWR.CoverNote.ReadNCDCancel", u"A-000100");
  std::vector<std::u16string> request = SplitText(prepared.returnValue, F);
  // For a known cover note, ReadNCDCancel prepares an 18-field request; an unknown note gets empty
  // text.
  ASSERT_EQ(request.size(), 18u);
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDCancel", u"A-000999").returnValue, u"");
  auto written = Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", prepared.returnValue);
  ASSERT_EQ(written.error, 0);
  // Field 3 of the written answer is the reference that the later polls use.
  std::u16string reference = client::GetField(written.returnValue, F, 3);
  EXPECT_EQ(reference, u"CCL000001");
  // The first two polls answer empty. The third carries the answer, and its field 3 is NCDCAN.
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference).returnValue, u"");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference).returnValue, u"");
  auto answer = Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference);
  EXPECT_EQ(client::GetField(answer.returnValue, F, 3), u"NCDCAN");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"CAN").returnValue, u"CAN" + F + u"NCD confirmation cancelled");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"XYZ").error, kNcdStatusUnknown);
  // A request with too few fields cannot be written.
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", u"A-000100" + F + u"short").error, kNcdWriteFailed);
}

}  // namespace
}  // namespace pelmar::peers
