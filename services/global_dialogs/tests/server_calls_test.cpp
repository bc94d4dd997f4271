/*
 * Tests the global-dialog members that call the server, using a scripted server. Each test scripts
 * a status and an output for each app id, calls members of dlg, and then checks the returned text
 * and the input recorded for each call. Together the tests pin down four things: how each member
 * renders the status, how it builds its input, which inputs are refused before any call, and how
 * each member behaves once the client proxy is removed.
 */
#include "services/global_dialogs/tests/glb_fixture.h"

#include "platform/registry/store.h"

namespace pelmar::services::testing {
namespace {

using ServerCallsTest = GlbDlgsTest;

TEST_F(ServerCallsTest, InputsAndResultShapes) {
  // CheckVersion sends the Version value stored under this key, so the key and value must exist
  // before the call; calls[2] checks that exact text.
  registry::Current().CreateKey(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar");
  registry::Current().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar", u"Version", u"5.2.17");
  // The statuses differ from one app id to the next, so each expectation shows how that member
  // renders its own status.
  server.On(u"UlvoGIUWR.CoverNote.ExportTransaction", {0, u"export text"});
  server.On(u"UlvoGIUWR.CoverNote.AutoNumber", {1, u"A-000123"});
  server.On(u"CavrelLoginServer.ServerLogin.CheckVersion", {0, u""});
  server.On(u"DazoRodazaded.Agent.BrowseActiveCreditCardByAgentCode", {-1, u"cards"});
  server.On(u"UlvoGIUWR.CoverNote.ReadOnlinePaymentByPaymentId", {0, u"pay"});
  server.On(u"UlvoGIUWR.CoverNote.ReadSubmissionAuthorizationDetails", {4, u"auth"});

  BStr u = u"usr", s = u"S1", l = u"AG1", f = u"fld";
  // ExportTransaction renders status 0 as False, and GetCNoteNumber renders status 1 as True. The
  // other members put the number itself before P.
  EXPECT_EQ(dlg->ExportTransaction(u, s, l, f), u"False" + P + u"export text");
  BStr in = u"AG1" + P + u"0";
  EXPECT_EQ(dlg->GetCNoteNumber(in), u"True" + P + u"A-000123");
  EXPECT_EQ(dlg->CheckVersion(), u"0" + P);
  BStr agent = u"AG1";
  EXPECT_EQ(dlg->ReadCreditCardForAgent(agent), u"-1" + P + u"cards");
  BStr id = u"OP9";
  EXPECT_EQ(dlg->ReadOnlinePaymentDetails(id), u"0" + P + u"pay");
  BStr list = u"S1;S2";
  EXPECT_EQ(dlg->ReadSubmissionAuthorizationDetails(list), u"4" + P + u"auth");

  auto calls = ServerCalls();
  ASSERT_EQ(calls.size(), 6u);
  // The last two arguments go out swapped: ExportTransaction receives usr, S1, AG1, fld but sends
  // usr, S1, fld, AG1.
  EXPECT_EQ(calls[0].input, u"usr" + P + u"S1" + P + u"fld" + P + u"AG1");
  EXPECT_EQ(calls[1].input, u"AG1" + P + u"0");
  EXPECT_EQ(calls[2].input, u"5.2.17");
  EXPECT_EQ(calls[3].input, u"AG1");
  EXPECT_EQ(calls[4].input, u"OP9");
  EXPECT_EQ(calls[5].input, u"S1;S2");
}

TEST_F(ServerCallsTest, ReadSysParamRewritesANumericAnswer) {
  // Numeric answers lose their leading zeros and round half to even, so 2.5 becomes 2 and 3.5
  // becomes 4. Text answers and the empty answer pass through unchanged.
  const std::pair<BStr, BStr> cases[] = {
      {u"0060", u"60"}, {u"010", u"10"}, {u"2.5", u"2"}, {u"3.5", u"4"}, {u"A;B;", u"A;B;"}, {u"", u""}};
  for (const auto& [answer, expected] : cases) {
    server.On(u"DazoRodazaded.Find.FindSystemParameter", {0, answer});
    BStr code = u"1001";
    EXPECT_EQ(dlg->ReadSysParam(code), u"0" + P + expected) << ToUtf8(answer);
  }
  // An eleven-digit answer must throw ComError rather than come back rewritten.
  server.On(u"DazoRodazaded.Find.FindSystemParameter", {0, u"99999999999"});
  BStr code = u"1001";
  EXPECT_THROW(dlg->ReadSysParam(code), ComError);
}

TEST_F(ServerCallsTest, CoverNoteUploadedOnlyForOne) {
  // Only the exact answer 1 counts as uploaded; 0, True and the empty answer all give false.
  for (auto [answer, expected] : {std::pair<BStr, bool>{u"1", true}, {u"0", false}, {u"True", false}, {u"", false}}) {
    server.On(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", {0, answer});
    BStr cn = u"A-123";
    EXPECT_EQ(dlg->CoverNoteUploaded(cn), expected) << ToUtf8(answer);
  }
  auto calls = ServerCalls();
  EXPECT_EQ(calls.back().input, u"SELECT Uploaded FROM MotorCNote WHERE CoverNoteNumber = 'A-123'");

  // A text that is no cover-note number is not sent at all.
  server.calls.clear();
  server.On(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", {0, u"1"});
  BStr injected = u"A-1' OR '1'='1";
  EXPECT_FALSE(dlg->CoverNoteUploaded(injected));
  EXPECT_TRUE(ServerCalls().empty());

  // With no proxy, CoverNoteUploaded returns false instead of throwing.
  RemoveProxy();
  BStr cn = u"A-123";
  EXPECT_FALSE(dlg->CoverNoteUploaded(cn));
}

// The form of a cover-note number is checked here, without a server call: the question is the one
// call made, and only a number of the form reaches the statement.
TEST_F(ServerCallsTest, CoverNoteUploadedChecksTheNumberLocallyAndMakesOneCall) {
  server.On(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", {0, u"1"});
  struct Case {
    BStr number;
    bool sent;
  } cases[] = {
      {u"A-123", true},       {u" CN01-0001 ", true}, {u"A-1,234", true}, {u"X9-0", true},
      {u"A-1' OR '1'='1", false}, {u"-123", false}, {u"A-", false},  {u"A123", false},
      {u"A-12B", false},      {u"", false},           {u"   ", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.number));
    server.calls.clear();
    EXPECT_EQ(dlg->CoverNoteUploaded(c.number), c.sent);
    // The accepted cases show that blanks around the number are trimmed and that commas may appear
    // among the digits. A letter-and-digit prefix must come before the dash. A number with no
    // prefix, no digits, no dash or a trailing letter is refused.
    ASSERT_EQ(server.calls.size(), c.sent ? 1u : 0u);
    if (c.sent) { EXPECT_EQ(server.calls[0].appId, u"DazoRodazaded.Maintenance.ExecuteSQLStmt"); }
  }
}

TEST_F(ServerCallsTest, ReadTableBy1KeyTakesOnlyIdentifiersAndOneValue) {
  server.On(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", {0, u"row"});
  struct Case {
    BStr table, field, value;
    BStr sql;  // empty: refused
  };
  // The value must be a quoted text with doubled inner quotes, or a signed number. The table and
  // the field must each be one identifier that does not start with a digit. Anything else returns
  // 5 and P without a call.
  const Case cases[] = {
      {u"Agent", u"AgentCode", u"'AG1'", u"SELECT * FROM Agent WHERE AgentCode = 'AG1'"},
      {u"Agent", u"AgentCode", u"'O''Neil'", u"SELECT * FROM Agent WHERE AgentCode = 'O''Neil'"},
      {u"SysParam", u"Code", u"1120", u"SELECT * FROM SysParam WHERE Code = 1120"},
      {u"SysParam", u"Rate", u"-2.5", u"SELECT * FROM SysParam WHERE Rate = -2.5"},
      {u"Agent", u"AgentCode", u"AG1", u""},
      {u"Agent", u"AgentCode", u"'a' OR '1'='1'", u""},
      {u"Agent", u"AgentCode", u"1; DROP TABLE Agent", u""},
      {u"Agent; DELETE FROM Agent", u"AgentCode", u"1", u""},
      {u"Agent", u"1Code", u"1", u""},
      {u"Agent", u"Agent Code", u"1", u""},
      {u"", u"AgentCode", u"1", u""},
  };
  for (Case c : cases) {
    server.calls.clear();
    BStr result = dlg->ReadTableBy1Key(c.table, c.field, c.value);
    if (c.sql.empty()) {
      EXPECT_EQ(result, u"5" + P) << ToUtf8(c.value);
      EXPECT_TRUE(server.calls.empty());
    } else {
      EXPECT_EQ(result, u"0" + P + u"row");
      ASSERT_EQ(server.calls.size(), 1u);
      EXPECT_EQ(server.calls[0].input, c.sql);
    }
  }
}

TEST_F(ServerCallsTest, GetSysDateTimeFormatsTheServerTimeOrTheLocalOne) {
  // A nonzero status still lets the returned time through, formatted with a short month name and a
  // 12-hour clock. An empty answer and a missing proxy both fall back to the same local time.
  server.On(u"DazoRodazaded.Find.FindSystemDateTime", {5, u"2024-03-07 14:05:09"});
  EXPECT_EQ(dlg->GetSysDateTime(), u"07-Mar-2024 02:05:09 PM");
  server.On(u"DazoRodazaded.Find.FindSystemDateTime", {0, u""});
  EXPECT_EQ(dlg->GetSysDateTime(), u"15-Jun-2024 12:00:00 PM");
  RemoveProxy();
  EXPECT_EQ(dlg->GetSysDateTime(), u"15-Jun-2024 12:00:00 PM");
}

TEST_F(ServerCallsTest, FailuresPerMember) {
  RemoveProxy();
  BStr a = u"a", b = u"b", c = u"c", d = u"d";
  // ExportTransaction alone shows a message box; the next three members return empty text without
  // adding one, and the last three throw ComError.
  EXPECT_EQ(dlg->ExportTransaction(a, b, c, d), u"");
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(dlg->ReadCreditCardForAgent(a), u"");
  EXPECT_EQ(dlg->ReadOnlinePaymentDetails(a), u"");
  BStr t = u"T", f = u"F", v = u"1";
  EXPECT_EQ(dlg->ReadTableBy1Key(t, f, v), u"");
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_THROW(dlg->GetCNoteNumber(a), ComError);
  EXPECT_THROW(dlg->ReadSysParam(a), ComError);
  EXPECT_THROW(dlg->ReadSubmissionAuthorizationDetails(a), ComError);
}

}  // namespace
}  // namespace pelmar::services::testing
