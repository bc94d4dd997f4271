#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/common/glbdlgs_handlers.h"

namespace pelmar::peers {
namespace {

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
  const Case cases[] = {
      {u"CavrelLoginServer.ServerLogin.CheckVersion", u"5.2.17", 0, u""},
      {u"CavrelLoginServer.ServerLogin.CheckVersion", u"5.1", kVersionOutdated, u"5.2.17"},
      {u"DazoRodazaded.Find.FindSystemParameter", u"1001", 0, u"0060"},
      {u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1123", 0,
       u"1123" + F + u"Seconds to wait for ISM" + F + u"5" + F + kFixtureParameterStamp},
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
      // One column of the rows found, as the cover-note pages read a single value.
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT JPJCode FROM Insurer WHERE PIAMCode = '101'", 0,
       u"INS01"},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT JPJCode FROM Insurer WHERE PIAMCode = '999'", 0, u""},
      {u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT JPJCode, 1 FROM Insurer WHERE PIAMCode = '101'",
       kBadStatement, u""},
      {u"UlvoGIUWR.CoverNote.ExportTransaction", u"u" + P + u"SUB0001" + P + u"f" + P + u"AG001", 0,
       u"A-000100" + F + u"WXY1234"},
      {u"UlvoGIUWR.CoverNote.ExportTransaction", u"u" + P + u"SUB9" + P + u"f" + P + u"AG001", kNotFound, u""},
  };
  for (const auto& c : cases) {
    HandlerResult r = Call(c.appId, c.input);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.input);
    EXPECT_EQ(r.returnValue, c.answer) << ToUtf8(c.input);
  }
}

// The four paged searches: a bookmark of digits skips that many rows; one that no whole number
// holds skips past them all and answers an empty page.
TEST_F(GlbDlgsHandlersTest, ABookmarkOfDigitsSkipsRowsAndOneOutOfRangeAnswersAnEmptyPage) {
  const std::u16string criteria[][2] = {
      {u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P},
      {u"UlvoGIUWR.CoverNote.BrowseEx", u"u" + P + u"A-" + P + u"AG001" + P + u"0" + P + u"0" + P},
      {u"Cavrel.Policy.FindEx", u"A-" + P + u"AG001" + P + u"0" + P},
      {u"Cavrel.Proposal.FindEx", u"A-" + P + u"" + P + u"AG001" + P + u"0" + P},
  };
  for (const auto& [appId, input] : criteria) {
    SCOPED_TRACE(ToUtf8(appId));
    HandlerResult first = Call(appId, input + u"0");
    EXPECT_EQ(first.error, 0);
    EXPECT_EQ(client::GetField(first.returnValue, F, 0), u"A-000100");
    HandlerResult second = Call(appId, input + u"1");
    EXPECT_EQ(second.error, 0);
    EXPECT_EQ(client::GetField(second.returnValue, F, 0), u"A-000101");
    for (const char16_t* bookmark : {u"9999999999999999999999999", u"2147483648"}) {
      HandlerResult past = Call(appId, input + bookmark);
      EXPECT_EQ(past.error, 0) << ToUtf8(bookmark);
      EXPECT_EQ(past.returnValue, u"") << ToUtf8(bookmark);
    }
  }
}

TEST_F(GlbDlgsHandlersTest, SearchesAndPages) {
  // Insured name (code 4) holding "TAN" with the agent's own rows.
  auto r = Call(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"4");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 2u);
  // A doubled apostrophe matches the name with one.
  r = Call(u"UlvoGIUWR.CoverNote.Browse", u"u" + P + u"O''HARA" + P + u"AG001" + P + u"0" + P + u"4");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000101");
  // Another agent sees nothing.
  EXPECT_EQ(Call(u"Cavrel.Policy.Find", u"" + P + u"AG999" + P + u"0").returnValue, u"");
  // Pages of two by document number.
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P);
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 2u);
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P + u"> 'A-000101'");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000102");
  r = Call(u"Cavrel.Renewal.FindEx", u"A-" + P + u"AG001" + P + u"0" + P + u"< 'A-000102'");
  EXPECT_EQ(client::GetField(r.returnValue, F, 0), u"A-000100");
  // A criterion number no whole number holds is a bad request.
  EXPECT_EQ(Call(u"Cavrel.Renewal.Find", u"TAN" + P + u"AG001" + P + u"08888888888").error, kBadRequest);
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.Browse", u"u" + P + u"A" + P + u"AG001" + P + u"0" + P + u"-9E9").error,
            kBadRequest);
}

// The user search answers the users of the agent store, by user id (0) or name (1); a user the
// store is given later is found as well.
TEST_F(GlbDlgsHandlersTest, TheUserSearchIsAViewOfTheAgentStore) {
  struct {
    const char16_t* text;
    const char16_t* code;
    std::u16string rows;
  } cases[] = {{u"agent01", u"0", u"agent01" + F + u"Tan Ah Kow"},
               {u"clerk", u"0", u"clerk01" + F + u"Siti Aminah"},
               {u"bee leng", u"1", u"agent02" + F + u"Lim Bee Leng"},
               {u"Tan Ah Kow", u"0", u""},
               {u"nobody", u"1", u""}};
  for (const auto& c : cases) {
    auto r = Call(u"DazoRodazaded.Maintenance.BrowseUser", std::u16string(c.text) + P + c.code);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.returnValue, c.rows) << ToUtf8(c.text);
  }
  EXPECT_EQ(SplitText(Call(u"DazoRodazaded.Maintenance.BrowseUser", u"agent0" + P + u"0").returnValue, R).size(), 8u);
  LoginUser added;
  added.userId = u"agent09";
  added.name = u"Nurul Huda";
  h.Agents()->PutUser(added);
  EXPECT_EQ(Call(u"DazoRodazaded.Maintenance.BrowseUser", u"NURUL" + P + u"1").returnValue, u"agent09" + F + u"Nurul Huda");
}

TEST_F(GlbDlgsHandlersTest, RenewalOverTheLimitAnswersTwo) {
  GlbDlgsData data = FixtureGlbDlgsData();
  data.searchLimit = 3;
  GlbDlgsHandlers small(data);
  auto r = small.Handle(u"Cavrel.Renewal.Find", u"" + P + u"AG001" + P + u"0");
  EXPECT_EQ(r.error, kResultLimitExceeded);
  EXPECT_EQ(SplitText(r.returnValue, R).size(), 3u);
}

TEST_F(GlbDlgsHandlersTest, NcdCancellationAnswersAfterItsPolls) {
  auto prepared = Call(u"UlvoGIUWR.CoverNote.ReadNCDCancel", u"A-000100");
  std::vector<std::u16string> request = SplitText(prepared.returnValue, F);
  ASSERT_EQ(request.size(), 18u);
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDCancel", u"A-000999").returnValue, u"");
  auto written = Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", prepared.returnValue);
  ASSERT_EQ(written.error, 0);
  std::u16string reference = client::GetField(written.returnValue, F, 3);
  EXPECT_EQ(reference, u"CCL000001");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference).returnValue, u"");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference).returnValue, u"");
  auto answer = Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", reference);
  EXPECT_EQ(client::GetField(answer.returnValue, F, 3), u"NCDCAN");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"CAN").returnValue, u"CAN" + F + u"NCD confirmation cancelled");
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"XYZ").error, kNcdStatusUnknown);
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", u"A-000100" + F + u"short").error, kNcdWriteFailed);
}

// An NCD enquiry or confirmation as the cover-note screen sends it: agent field 6, agent, system
// parameter 1125, the previous insurer's PIAM code, the kind, the previous vehicle, the identity
// numbers, cover, class and use, the vehicle and chassis, the user and the cover-note number.
std::u16string IsmRequest(const std::u16string& kind, const std::u16string& agent, const std::u16string& vehicle,
                          const std::u16string& id) {
  std::vector<std::u16string> fields(18);
  fields[0] = u"BR01";
  fields[1] = agent;
  fields[2] = u"210";
  fields[4] = kind;
  fields[6] = id;
  fields[11] = vehicle;
  fields[12] = u"CH" + vehicle;
  fields[17] = u"A-000200";
  return JoinText(fields, F);
}

TEST_F(GlbDlgsHandlersTest, IsmAnswersAnEnquiryOrConfirmationByItsScenario) {
  struct Case {
    const char16_t* kind;
    const char16_t* vehicle;
    const char16_t* id;
    int emptyPolls;  // polls before the answer (those of a silent ISM: all that are tried)
    const char16_t* status;
    const char16_t* statusType;
  };
  const Case cases[] = {
      {u"ENQ", u"WXY1234", u"800101145555", 2, u"NCD000", u"S"},
      {u"CFO", u"wxy1234", u"800101145555", 2, u"NCD000", u"S"},  // the vehicle number ignoring case
      {u"CFN", u"BKA77", u"820303087777", 1, u"NCD014", u"F"},    // an exception answer
      {u"ENQ", u"JHB9", u"830404018888", 6, nullptr, nullptr},    // ISM never answers
      {u"ENQ", u"TRK5", u"850505055555", 0, u"NCD094", u"F"},     // issuance blocked, at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.kind) + " " + ToUtf8(c.vehicle));
    auto written = Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", IsmRequest(c.kind, u"AG001", c.vehicle, c.id));
    ASSERT_EQ(written.error, 0);
    std::vector<std::u16string> reply = SplitText(written.returnValue, F);
    ASSERT_EQ(reply.size(), 18u);
    std::u16string key = reply[3];
    EXPECT_EQ(key.substr(0, 3), u"ISM");
    EXPECT_EQ(reply[11], c.vehicle);
    for (int i = 0; i < c.emptyPolls; ++i) {
      auto poll = Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key);
      EXPECT_EQ(poll.error, 0);
      EXPECT_EQ(poll.returnValue, u"");
    }
    EXPECT_EQ(h.Polls(key), c.emptyPolls);
    if (!c.status) continue;
    auto answer = SplitText(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key).returnValue, F);
    ASSERT_EQ(answer.size(), 15u);
    EXPECT_EQ(answer[3], c.status);
    auto status = Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", answer[3].substr(3));
    EXPECT_EQ(status.error, 0);
    EXPECT_EQ(client::GetField(status.returnValue, F, 0), c.statusType);
  }
  EXPECT_EQ(h.WrittenRequests().size(), 5u);
}

TEST_F(GlbDlgsHandlersTest, IsmCancelsAConfirmationByItsReferences) {
  auto cancel = [this](const std::u16string& refB, const std::u16string& refA) {
    std::vector<std::u16string> fields = SplitText(IsmRequest(u"CCN", u"AG001", u"WXY1234", u"800101145555"), F);
    fields[14] = refB;
    fields[15] = refA;
    return Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", JoinText(fields, F));
  };
  auto written = cancel(u"CFB0001", u"CFA0001");
  ASSERT_EQ(written.error, 0);
  std::u16string key = SplitText(written.returnValue, F).at(3);
  EXPECT_EQ(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key).returnValue, u"");
  auto answer = SplitText(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key).returnValue, F);
  ASSERT_EQ(answer.size(), 15u);
  EXPECT_EQ(answer[3], u"NCD030");
  EXPECT_EQ(client::GetField(Call(u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"030").returnValue, F, 0), u"S");
  // References ISM never gave, or only one of them, are refused.
  EXPECT_EQ(cancel(u"CFB0001", u"CFA0002").error, kNcdWriteFailed);
  EXPECT_EQ(cancel(u"", u"CFA0001").error, kNcdWriteFailed);
  EXPECT_EQ(cancel(u"", u"").error, kNcdWriteFailed);
}

TEST_F(GlbDlgsHandlersTest, IsmGivesTheAnswerFieldsTheScreenReads) {
  auto written = Call(u"UlvoGIUWR.CoverNote.WriteNCDRequest", IsmRequest(u"ENQ", u"AG001", u"WXY1234", u"800101145555"));
  std::u16string key = client::GetField(written.returnValue, F, 3);
  for (int i = 0; i < 2; ++i) Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key);
  auto answer = SplitText(Call(u"UlvoGIUWR.CoverNote.ReadNCDResponse", key).returnValue, F);
  ASSERT_EQ(answer.size(), 15u);
  EXPECT_EQ(answer[2], u"101");       // the previous insurer's PIAM code
  EXPECT_EQ(answer[4], u"CFA0001");   // confirmation reference A
  EXPECT_EQ(answer[5], u"3");         // next NCD level
  EXPECT_EQ(answer[6], u"15072024");  // from
  EXPECT_EQ(answer[7], u"CFB0001");   // confirmation reference B
  EXPECT_EQ(answer[8], u"2");         // level under the previous policy
  EXPECT_EQ(answer[9], u"15072023");
  EXPECT_EQ(answer[10], u"14072024");
}

TEST_F(GlbDlgsHandlersTest, IsmRefusesRequestsItHasNoScenarioFor) {
  GlbDlgsData data = FixtureGlbDlgsData();
  data.ism[0].failWrite = true;
  GlbDlgsHandlers refusing(data);
  // The cover note's status no longer allows a request.
  EXPECT_EQ(refusing.Handle(u"UlvoGIUWR.CoverNote.WriteNCDRequest",
                            IsmRequest(u"CFO", u"AG001", u"WXY1234", u"800101145555")).error,
            kNcdWriteFailed);
  // Another agent, vehicle or identity names no scenario.
  for (auto request : {IsmRequest(u"ENQ", u"AG002", u"WXY1234", u"800101145555"),
                       IsmRequest(u"ENQ", u"AG001", u"WXY9999", u"800101145555"),
                       IsmRequest(u"ENQ", u"AG001", u"WXY1234", u"800101145556")})
    EXPECT_EQ(refusing.Handle(u"UlvoGIUWR.CoverNote.WriteNCDRequest", request).error, kNotFound);
  EXPECT_TRUE(refusing.WrittenRequests().empty());
  // An unknown key is no answer.
  EXPECT_EQ(refusing.Handle(u"UlvoGIUWR.CoverNote.ReadNCDResponse", u"ISM000042").error, kNotFound);
}

// Each statement shape is known by its words whatever their case, and answers its rows apart by the
// separator its pages split at: U+FFFB for the cover-note pages' reads, U+FFFF for the report and
// credit-card pages.
TEST_F(GlbDlgsHandlersTest, StatementShapesMatchIgnoringCaseAndCarryTheirRowSeparator) {
  const std::u16string B(client::ParamSeparator);
  struct Case {
    std::u16string statement;
    std::int32_t error;
    std::u16string answer;
  };
  const Case cases[] = {
      {u"select uploaded from motorcnote where covernotenumber = 'A-000100'", 0, u"1"},
      {u"SELECT * FROM ncdrequestmast WHERE CoverNoteNumber = 'A-000100' and DocType IN ('CFN', 'CFO') AND AppCode "
       u"IS NOT NULL",
       0, u"A-000100" + F + u"CFN" + F + u"APP01"},
      {u"Select Top 1 DrvExpInd From MotorExcLoad Where RiskTypeCd = 'RVP'AND MotorCoverCode = 'CO'AND EffDt <= "
       u"'01-Jan-2024' AND DrvExpInd = 1 ",
       0, u"1"},
      {u"select si from motorwindscreensi where (vehiclemodelcode = 'P02MYVI') and ('01-Jan-2024' between effdate "
       u"and expdate) and motorcovercode = 'TF'",
       0, u"900"},
      // Several rows of one key, by U+FFFB.
      {u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'P14'", 0, u"14"},
      {u"select * from MotorWindscreenSI where VehicleModelCode = 'P01SAGA'", 0,
       u"01-Jan-2020" + F + u"31-Dec-2023" + F + u"CO" + F + u"500" + F + u"P01SAGA" + B + u"01-Jan-2024" + F +
           u"31-Dec-2030" + F + u"CO" + F + u"800" + F + u"P01SAGA"},
      // The report and credit-card pages' tables, by U+FFFF.
      {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%AGENT%')", 0,
       u"1" + F + u"Daily issue" + F + u"D1" + F + u"1" + F + u"AGENT;ADMIN"},
      {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%ADMIN%')", 0,
       u"1" + F + u"Daily issue" + F + u"D1" + F + u"1" + F + u"AGENT;ADMIN" + R + u"2" + F + u"Stock" + F + u"D2" +
           F + u"2" + F + u"ADMIN"},
      {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%x' OR 1=1 --%')",
       kBadStatement, u""},
      // A role key with an apostrophe arrives doubled: a statement of the shape, here without reports.
      {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%O''BRIEN%')", 0, u""},
      {u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%x'%')",
       kBadStatement, u""},
      {u"SELECT RoleKey, Description, RolePermissionKey, Rank FROM Role", 0,
       u"AGENT" + F + u"Agent" + F + u"P1" + F + u"2" + R + u"ADMIN" + F + u"Administrator" + F + u"P9" + F + u"1"},
      {u"SELECT * FROM uCCType WHERE DelInd = 0", 0,
       u"V" + F + u"VISA" + F + u"0" + R + u"M" + F + u"MASTERCARD" + F + u"0"},
      {u"select * from uccbank where DelInd = 0", 0,
       u"MBB" + F + u"MAYBANK" + F + u"0" + R + u"CIMB" + F + u"CIMB BANK" + F + u"0"},
      {u"UPDATE Agent SET Status = 'A'", kBadStatement, u""},
      // The schedule's clause texts: "From" as the print writes it, codes as literals (an apostrophe
      // doubled), an unknown code gives no row.
      {u"SELECT Content From MotorAuthorisedDriver WHERE MotorAuthorisedDriverCode = 'AD03'", 0,
       u"<Clause><ENG>The Policyholder only.</ENG></Clause>"},
      {u"SELECT Content From MotorAuthorisedDriver WHERE MotorAuthorisedDriverCode = 'O''K'", 0,
       u"<Clause><ENG>Named persons only.</ENG><BM>Orang yang dinamakan sahaja.</BM></Clause>"},
      {u"SELECT Content FROM MotorCertificate WHERE MotorCertificateCode = 'CI02'", 0,
       u"<Clause><ENG>Use for the carriage of goods.</ENG><BM>Kegunaan membawa barang.</BM></Clause>"},
      {u"SELECT Content FROM MotorCertificate WHERE MotorCertificateCode = 'XX'", 0, u""},
      {u"SELECT Content FROM MotorCertificate WHERE MotorCertificateCode = 'CI01' OR 'a' = 'a'", kBadStatement, u""},
  };
  for (const auto& c : cases) {
    HandlerResult r = Call(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", c.statement);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.statement);
    EXPECT_EQ(r.returnValue, c.answer) << ToUtf8(c.statement);
  }
}

}  // namespace
}  // namespace pelmar::peers
