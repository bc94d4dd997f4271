/*
 * Tests the search members, each of which passes a criterion and a search text to one server
 * operation. The criterion picks a search code from a per-member table, and the request joins its
 * fields with P, with single quotes in the text doubled. Date criteria rewrite the dates, and the
 * paged Ex members append a bookmark last. An unknown criterion makes no call and answers "0" and
 * P; otherwise the reply is the server's error number, P and its text. Members are reached
 * late-bound through Invoke and early-bound with BStr or Variant variables.
 */
#include "services/global_dialogs/tests/glb_fixture.h"

namespace pelmar::services::testing {
namespace {

using SearchesTest = GlbDlgsTest;

struct CodeCase {
  const char16_t* member;
  const char16_t* criterion;
  const char16_t* code;  // nullptr: no call
};

// The criterion-to-code tables, through the late-bound members with the dialog's arguments.
TEST_F(SearchesTest, CriterionToSearchCode) {
  // The criterion must match a table entry exactly, so "00", empty text and " 0" are unknown.
  // Renewals map 0 to 3, 1 to 2, 2 to 0 and 3 to 1, and keep 4 to 6 as they are. Claim status maps
  // 2 to 4, 3 to 2 and 4 to 3, and each member's range ends at its first row without a code.
  const CodeCase cases[] = {
      {u"ReturnRenewalResults", u"0", u"3"},   {u"ReturnRenewalResults", u"1", u"2"},
      {u"ReturnRenewalResults", u"2", u"0"},   {u"ReturnRenewalResults", u"3", u"1"},
      {u"ReturnRenewalResults", u"4", u"4"},   {u"ReturnRenewalResults", u"5", u"5"},
      {u"ReturnRenewalResults", u"6", u"6"},   {u"ReturnRenewalResults", u"7", nullptr},
      {u"ReturnRenewalResults", u"00", nullptr}, {u"ReturnRenewalResults", u"", nullptr},
      {u"ReturnRenewalResults", u" 0", nullptr},
      {u"ReturnPolicyResults", u"0", u"3"},    {u"ReturnPolicyResults", u"7", u"7"},
      {u"ReturnPolicyResults", u"8", nullptr},
      {u"ReturnOpenCoverResults", u"0", u"3"}, {u"ReturnOpenCoverResults", u"4", u"4"},
      {u"ReturnOpenCoverResults", u"5", nullptr},
      {u"ReturnUserIDResults", u"0", u"0"},    {u"ReturnUserIDResults", u"1", u"1"},
      {u"ReturnUserIDResults", u"2", nullptr},
      {u"ReturnClaimStatusResults", u"0", u"0"}, {u"ReturnClaimStatusResults", u"1", u"1"},
      {u"ReturnClaimStatusResults", u"2", u"4"}, {u"ReturnClaimStatusResults", u"3", u"2"},
      {u"ReturnClaimStatusResults", u"4", u"3"}, {u"ReturnClaimStatusResults", u"5", nullptr},
      {u"ReturnClientResult", u"4", u"4"},     {u"ReturnClientResult", u"5", nullptr},
      {u"ReturnCoverNoteResults", u"6", u"6"}, {u"ReturnCoverNoteResults", u"7", nullptr},
      {u"ReturnProposalResults", u"0", u"3"},  {u"ReturnProposalResults", u"7", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.member) + " criterion '" + ToUtf8(c.criterion) + "'");
    server.calls.clear();
    server.On(u"Cavrel.Renewal.Find", {0, u"rows"});
    // The same five arguments serve every member; only the code field of the single request is
    // checked.
    Arguments args{Variant(c.criterion), Variant(u"x"), Variant(u"L1"), Variant(u"All"), Variant(u"U1")};
    Variant result = Invoke(dlg, c.member, args);
    if (c.code == nullptr) {
      EXPECT_TRUE(server.calls.empty());
      // An unknown criterion answers "0" and P without calling the server.
      EXPECT_EQ(result.Str(), u"0" + P);
      continue;
    }
    ASSERT_EQ(server.calls.size(), 1u);
    std::vector<BStr> fields = SplitText(server.calls[0].input, P);
    // The search code is the last field, except for proposals (class group after it).
    BStr code = BStr(c.member) == u"ReturnProposalResults" ? fields[fields.size() - 2] : fields.back();
    EXPECT_EQ(code, c.code);
  }
}

struct InputCase {
  const char16_t* member;
  Arguments args;
  const char16_t* appId;
  BStr input;
};

TEST_F(SearchesTest, InputOfEachOperation) {
  // Single quotes in text arguments are doubled, so a text of two quotes becomes four. Proposals
  // send a class group after the code: "All" gives 3, "all" gives 0, and "2" stays 2. Date
  // criteria ignore the text and put the two dates, with a two-digit day and a three-letter month,
  // joined by ';' in its place. Submission authorization adds agent and flag to that field with
  // ';', doubling quotes in each part.
  const InputCase cases[] = {
      {u"ReturnRenewalResults", {u"0", u"O'Neil", u"AG1"}, u"Cavrel.Renewal.Find", u"O''Neil" + P + u"AG1" + P + u"3"},
      {u"ReturnRenewalResults", {u"2", u"''", u"AG1"}, u"Cavrel.Renewal.Find", u"''''" + P + u"AG1" + P + u"0"},
      {u"ReturnCoverNoteResults", {u"3", u"WXY 1", u"AG1", u"usr"}, u"UlvoGIUWR.CoverNote.Browse",
       u"usr" + P + u"WXY 1" + P + u"AG1" + P + u"0" + P + u"1"},
      {u"ReturnPolicyResults", {u"7", u"P1", u"AG1"}, u"Cavrel.Policy.Find", u"P1" + P + u"AG1" + P + u"7"},
      {u"ReturnProposalResults", {u"2", u"Q'", u"AG1", u"all", u"usr"}, u"Cavrel.Proposal.Find",
       u"Q''" + P + u"usr" + P + u"AG1" + P + u"0" + P + u"0"},
      {u"ReturnProposalResults", {u"2", u"Q", u"AG1", u"All", u"usr"}, u"Cavrel.Proposal.Find",
       u"Q" + P + u"usr" + P + u"AG1" + P + u"0" + P + u"3"},
      {u"ReturnProposalResults", {u"1", u"Q", u"AG1", u"2", u"usr"}, u"Cavrel.Proposal.Find",
       u"Q" + P + u"usr" + P + u"AG1" + P + u"2" + P + u"2"},
      {u"ReturnOpenCoverResults", {u"1", u"T", u"AG1", u"usr"}, u"UlvoGIUWR.CoverNote.FindOpenCover",
       u"usr" + P + u"T" + P + u"AG1" + P + u"2"},
      {u"ReturnUserIDResults", {u"1", u"jo'"}, u"DazoRodazaded.Maintenance.BrowseUser", u"jo''" + P + u"1"},
      {u"ReturnClaimStatusResults", {u"2", u"C", u"AG1"}, u"Cavrel.Claim.Browse", u"C" + P + u"AG1" + P + u"4"},
      {u"ReturnSubmissionListResult", {u"1", u"V", u"AG1", u"", u"", u"usr"},
       u"UlvoGIUWR.CoverNote.BrowseSubmissionList", u"usr" + P + u"V" + P + u"AG1" + P + u"1"},
      {u"ReturnSubmissionListResult", {u"3", u"ignored", u"AG1", u"01/06/2024", u"30/06/2024", u"usr"},
       u"UlvoGIUWR.CoverNote.BrowseSubmissionList",
       u"usr" + P + u"01-Jun-2024;30-Jun-2024" + P + u"AG1" + P + u"3"},
      {u"ReturnQuotationResult", {u"3", u"ignored", u"usr", u"AG1", u"1/2/2024", u"5/2/2024"},
       u"Cavrel.Quotation.Browse", u"01-Feb-2024;05-Feb-2024" + P + u"usr" + P + u"AG1" + P + u"3"},
      {u"ReturnQuotationResult", {u"0", u"Q9", u"usr", u"AG1", u"", u""}, u"Cavrel.Quotation.Browse",
       u"Q9" + P + u"usr" + P + u"AG1" + P + u"0"},
      {u"ReturnClientResult", {u"3", u"Tan", }, u"UlvoGlobal.Client.Browse", u"Tan" + P + u"3"},
      {u"ReturnSubmissionAuthorizationResult", {u"1", u"S'1", u"AG1", u"", u"", u"AG2", u"Y", u"usr"},
       u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth", u"usr" + P + u"S''1;AG2;Y" + P + u"AG1" + P + u"1"},
      {u"ReturnSubmissionAuthorizationResult",
       {u"3", u"x", u"AG1", u"01/06/2024", u"02/06/2024", u"A'G", u"N", u"usr"},
       u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth",
       u"usr" + P + u"01-Jun-2024;02-Jun-2024;A''G;N" + P + u"AG1" + P + u"3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.member) + " " + ToUtf8(c.input));
    server.calls.clear();
    // A reply error of -1 shows that the server's number and text come back unchanged around P.
    server.On(c.appId, {-1, u"reply"});
    Arguments args = c.args;
    Variant result = Invoke(dlg, c.member, args);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].appId, c.appId);
    EXPECT_EQ(server.calls[0].input, c.input);
    EXPECT_EQ(result.Str(), u"-1" + P + u"reply");
  }
}

TEST_F(SearchesTest, PaymentListEmptiesTheUnusedArgumentsOfTheCaller) {
  // Criterion 0 searches by number. The date fields go empty and the caller's date arguments are
  // cleared; the number goes last with its quote doubled, while the argument keeps its single
  // quote.
  Arguments byText{u"0", u"CHQ", u"12'3", u"01/01/2024", u"02/01/2024", u"AG1"};
  Invoke(dlg, u"ReturnPaymentListResult", byText);
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].appId, u"UlvoGIUWR.CoverNote.BrowsePayment");
  EXPECT_EQ(server.calls[0].input, u"CHQ" + P + u"AG1" + P + P + P + u"12''3");
  EXPECT_EQ(byText[3].Str(), u"");
  EXPECT_EQ(byText[4].Str(), u"");
  EXPECT_EQ(byText[2].Str(), u"12'3");

  // Criterion 1 searches by date. The dates are sent exactly as given, whatever their format, the
  // number field is empty, and the caller's number argument is cleared.
  Arguments byDate{u"1", u"CC", u"123", u"01/01/2024", u"2024-01-02", u"AG1"};
  Invoke(dlg, u"ReturnPaymentListResult", byDate);
  ASSERT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[1].input, u"CC" + P + u"AG1" + P + u"01/01/2024" + P + u"2024-01-02" + P);
  EXPECT_EQ(byDate[2].Str(), u"");

  // Criterion 2 is unknown, so there is no call, the answer is "0" and P, and the arguments are
  // left as passed.
  Arguments unknown{u"2", u"CC", u"123", u"a", u"b", u"AG1"};
  EXPECT_EQ(Invoke(dlg, u"ReturnPaymentListResult", unknown).Str(), u"0" + P);
  EXPECT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(unknown[2].Str(), u"123");
}

// Each Ex member sends the bookmark as the last field, and an empty bookmark leaves a trailing P.
TEST_F(SearchesTest, PagedSearchesSendTheBookmarkLast) {
  BStr sel = u"0", txt = u"A'B", login = u"AG1", user = u"usr", group = u"All";
  BStr next = u"> 'K123'";
  dlg->ReturnRenewalResultsEx(sel, txt, login, next);
  BStr empty;
  dlg->ReturnRenewalResultsEx(sel, txt, login, empty);
  BStr two = u"2";
  BStr prev = u"< 'P9'";
  dlg->ReturnProposalResultsEx(two, txt, login, group, user, prev);
  BStr seven = u"7";
  dlg->ReturnPolicyResultsEx(seven, txt, login, empty);
  // The cover-note bookmark is a Variant: the Int32 40 is sent as "40" and Null as empty text.
  Variant number(std::int32_t{40});
  dlg->ReturnCoverNoteResultsEx(sel, txt, login, user, number);
  Variant null = Variant::Null();
  dlg->ReturnCoverNoteResultsEx(sel, txt, login, user, null);

  ASSERT_EQ(server.calls.size(), 6u);
  EXPECT_EQ(server.calls[0].appId, u"Cavrel.Renewal.FindEx");
  EXPECT_EQ(server.calls[0].input, u"A''B" + P + u"AG1" + P + u"3" + P + u"> 'K123'");
  EXPECT_EQ(server.calls[1].input, u"A''B" + P + u"AG1" + P + u"3" + P);
  EXPECT_EQ(server.calls[2].appId, u"Cavrel.Proposal.FindEx");
  EXPECT_EQ(server.calls[2].input, u"A''B" + P + u"usr" + P + u"AG1" + P + u"0" + P + u"3" + P + u"< 'P9'");
  EXPECT_EQ(server.calls[3].appId, u"Cavrel.Policy.FindEx");
  EXPECT_EQ(server.calls[3].input, u"A''B" + P + u"AG1" + P + u"7" + P);
  EXPECT_EQ(server.calls[4].appId, u"UlvoGIUWR.CoverNote.BrowseEx");
  EXPECT_EQ(server.calls[4].input, u"usr" + P + u"A''B" + P + u"AG1" + P + u"0" + P + u"3" + P + u"40");
  EXPECT_EQ(server.calls[5].input, u"usr" + P + u"A''B" + P + u"AG1" + P + u"0" + P + u"3" + P);

  // "7" is no criterion of the other three, whatever the bookmark.
  BStr junk = u"x' OR 1=1 --";
  EXPECT_EQ(dlg->ReturnRenewalResultsEx(seven, txt, login, junk).Str(), u"0" + P);
  EXPECT_EQ(server.calls.size(), 6u);
}

// Bookmarks go as the dialog passes them; only the key of a comparison is quoted, so that it
// stays one key whatever it holds. Nothing a search page can pass is refused.
TEST_F(SearchesTest, BookmarksAreSentAsPassedWithTheComparisonsKeyQuoted) {
  // When the text after the comparison starts with a quote, the key runs from that quote to the
  // end. One closing quote is dropped if present, the key's quotes are doubled, and one closing
  // quote is added. So "> 'O'Neil'" has the key O'Neil and sends "> 'O''Neil'", while "> 'K" sends
  // "> 'K'". A bare "> K" goes unchanged.
  struct Case {
    BStr passed;
    BStr sent;
  } cases[] = {
      {u"", u""},
      {u"40", u"40"},
      {u"-3.5", u"-3.5"},
      {u"K123", u"K123"},
      {u"O'Neil", u"O'Neil"},
      {u"> 'K123'", u"> 'K123'"},
      {u"< 'P9'", u"< 'P9'"},
      {u">'K'", u">'K'"},
      {u">= 'K'", u">= 'K'"},
      {u"> 'O'Neil'", u"> 'O''Neil'"},
      {u"> 'K 1'", u"> 'K 1'"},
      {u"> 'a' OR '1'='1'", u"> 'a'' OR ''1''=''1'"},
      {u"> 'x' OR 1=1 --", u"> 'x'' OR 1=1 --'"},
      {u"> 'K", u"> 'K'"},
      {u"> '", u"> ''"},
      {u"> K", u"> K"},
  };
  BStr sel = u"2", txt = u"K", login = u"AG1";
  for (auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.passed));
    server.calls.clear();
    BStr bookmark = c.passed;
    EXPECT_EQ(dlg->ReturnRenewalResultsEx(sel, txt, login, bookmark).Str(), u"0" + P);
    ASSERT_EQ(server.calls.size(), 1u);
    EXPECT_EQ(server.calls[0].input, u"K" + P + u"AG1" + P + u"0" + P + c.sent);
    // The caller's bookmark variable keeps what was passed.
    EXPECT_EQ(bookmark, c.passed);
  }
}

TEST_F(SearchesTest, ServerErrorsComeBackUnchangedWithoutAMessage) {
  // A server error reply keeps its number and its R-separated rows, and no box is shown.
  server.On(u"Cavrel.Renewal.FindEx", {2, u"r1" + R + u"r2"});
  BStr sel = u"4", txt = u"TAN", login = u"AG1", bookmark;
  EXPECT_EQ(dlg->ReturnRenewalResultsEx(sel, txt, login, bookmark).Str(), u"2" + P + u"r1" + R + u"r2");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SearchesTest, ProxyThatCannotBeCreatedIsReportedExceptByTheOpenCoverSearch) {
  // Without the proxy, the client search answers Empty and shows an exclamation box carrying the
  // component tag in brackets. The open-cover search answers Empty with no box, and the policy Ex
  // search adds a second box.
  RemoveProxy();
  BStr sel = u"0", txt = u"x", login = u"AG1", user = u"u";
  EXPECT_TRUE(dlg->ReturnClientResult(sel, txt).IsEmpty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  EXPECT_NE(Boxes()[0].text.find(u" [PelmarUIGlobalDialogs]"), BStr::npos) << ToUtf8(Boxes()[0].text);

  EXPECT_TRUE(dlg->ReturnOpenCoverResults(sel, txt, login, user).IsEmpty());
  EXPECT_EQ(Boxes().size(), 1u);

  BStr bookmark;
  EXPECT_TRUE(dlg->ReturnPolicyResultsEx(sel, txt, login, bookmark).IsEmpty());
  EXPECT_EQ(Boxes().size(), 2u);
}

}  // namespace
}  // namespace pelmar::services::testing
