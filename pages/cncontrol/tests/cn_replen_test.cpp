// CNReplen: the submission confirmation page on its page file, with a scripted server.
#include "pages/cncontrol/tests/replen_testkit.h"

#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol::test {
namespace {

using Texts = std::vector<BStr>;

constexpr char16_t kReadBE[] = u"UlvoGIUWR.CoverNote.ReadSubmissionBE";
constexpr char16_t kConfirm[] = u"UlvoGIUWR.CoverNote.ConfirmSubmission";
constexpr char16_t kReadEx[] = u"UlvoGIUWR.CoverNote.ReadSubmissionEx";
constexpr char16_t kSql[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
constexpr char16_t kUnknown[] = u"An unknown error has occurred. Please consult your system administrator immediately.";

// A ReadSubmissionBE answer: cover-note rows "date|number|vehicle|premium|GST|OTC|commission|GST
// commission|amount", payment rows "mode|bank|cheque|date|amount|remark", and the authorisation.
BStr Record(const BStr& stamp, const Texts& coverNotes, const Texts& payments, const BStr& authNum = u"",
            const BStr& authBy = u"", const BStr& authDate = u"", std::size_t fieldCount = 33) {
  // Every field starts empty, so any field that no row list or authorisation fills is sent as an
  // empty string. A fieldCount under 27 gives a record too short to carry the authorisation.
  std::vector<BStr> fields(fieldCount);
  // Field 0 holds the stamp that RecordStamp later reports. The guard lets a zero-length record be
  // built without indexing past its end.
  if (!fields.empty()) fields[0] = stamp;
  // For each field listed in where, the lambda takes the i-th pipe-separated piece of every row
  // and joins those pieces with kItem, so the field holds one list item per row. For example, two
  // cover-note rows give field 3 their two dates joined by one kItem.
  auto put = [&](const Texts& rows, std::initializer_list<std::size_t> where) {
    std::size_t i = 0;
    for (std::size_t field : where) {
      std::vector<BStr> items;
      // at throws when a row has fewer pieces than where names fields, so each cover-note row
      // needs nine pieces and each payment row six.
      for (const auto& row : rows) items.push_back(SplitText(row, u"|").at(i));
      // A field at or past fieldCount is dropped. With fieldCount 32 this drops field 32, the GST
      // commission list, which the short-record case relies on.
      if (field < fields.size()) fields[field] = JoinText(items, kItem);
      ++i;
    }
  };
  // The nine cover-note pieces go to fields 3, 4, 5 and 6, then GST to 31, OTC to 28, commission
  // to 7, GST commission to 32 and the amount to 8. The number list therefore sits in field 4,
  // which the unequal-lists case overwrites.
  put(coverNotes, {3, 4, 5, 6, 31, 28, 7, 32, 8});
  // Payment pieces take fields 9 to 14 in order. With no payment rows, each of these fields is an
  // empty join.
  put(payments, {9, 10, 11, 12, 13, 14});
  // Fields 24 to 26 carry the authorisation number, who authorised and the date. The guard keeps a
  // short record from being written past its end.
  if (fieldCount > 26) {
    fields[24] = authNum;
    fields[25] = authBy;
    fields[26] = authDate;
  }
  return JoinText(fields, kFS);
}

// A record with one field replaced.
BStr WithField(const BStr& record, std::size_t field, const BStr& value) {
  // at throws unless the split gives more than field entries, so this only suits full records, not
  // the empty answer.
  auto fields = SplitText(record, kFS);
  fields.at(field) = value;
  return JoinText(fields, kFS);
}

// The scripted server matches answers on the exact SQL text, so this must equal what the page
// sends. The caller must already have doubled any apostrophe in number, as in the S''9 case.
BStr PayModeQuery(const BStr& number) {
  return u"SELECT PayMode FROM SubmissionPayment WHERE SubmissionCode = '" + number + u"'";
}
BStr StatusQuery(const BStr& number) {
  return u"SELECT ConfirmationStatus FROM Submission WHERE SubmissionCode = '" + number + u"'";
}

class CNReplenTest : public ReplenTest {
 protected:
  void SetUp() override {
    ReplenTest::SetUp();
    // Scripts A0003 as a valid agent with a mixed-case name, for the test that checks the agent
    // code when the field is left.
    server.Answer(u"DazoRodazaded.Agent.Verify", u"A0003", u"");
    server.Answer(u"DazoRodazaded.Agent.GetName", u"A0003", u"Koh Brothers");
  }
  // The server's read of a submission of agent A0001, paid by cheque.
  void Serve(const BStr& number, const BStr& record, std::int32_t error = 0, const BStr& payModes = u"Q") {
    // The pay-mode query comes before the read. Its default answer Q has no W row, so the page
    // asks no status question and goes straight to the read.
    server.Answer(kSql, PayModeQuery(number), payModes);
    // The read is keyed on user, number, branch and agent joined with kPS, so Serve answers only
    // for agent A0001. error is the status code that the page turns into its read-status box.
    server.Answer(kReadBE, BStr(u"clerk01") + kPS + number + kPS + u"HQ001" + kPS + u"A0001", record, error);
  }
  // Both fields are filled before the link is clicked. The tests pass padded and lower-case text
  // to show that the page trims and upper-cases it.
  void Go(const BStr& agent, const BStr& number) {
    Enter(u"txtAgtCode", agent);
    Enter(u"txtSubmitNum", number);
    Click(u"lnkGo");
  }
  // A box as "title: text".
  std::vector<BStr> Boxes() const {
    std::vector<BStr> boxes;
    // Each transcript entry is one message box shown, kept in the order the boxes appeared.
    for (const auto& b : ui->Transcript()) boxes.push_back(b.caption + u": " + b.text);
    return boxes;
  }
  // Gives both command states in one string, for example Confirm/Print when both are enabled and
  // -/- when neither is.
  BStr Buttons() { return BStr(Enabled(u"cmdConfirm") ? u"Confirm" : u"-") + u"/" + (Enabled(u"cmdPrint") ? u"Print" : u"-"); }
  Texts Numbers() { return Column(Tables().CNTable(), u"CNNum"); }

  // The two cover-note amounts, 1049.32 and 90, add up to 1139.32, the single cheque payment.
  const BStr good = Record(u"17", {u"05-Jan-2004|CN1|WAA1|1234.5|74.07|0|185.18|11.11|1049.32", u"06-Jan-2004|CN2|WAB2|100|6|0|10|0.6|90"},
                           {u"Q|MBB|000123|05-Jan-2004|1139.32|paid"});
};

TEST_F(CNReplenTest, LoadsWithBothCommandsDisabledAndTheTablesHidden) {
  OpenPage();
  // Totals are zero before any read.
  EXPECT_EQ(Component().Totals.CNAmount, 0);
  El(u"divTable")->SetStyle(u"display", u"none");
  EXPECT_EQ(Buttons(), u"-/-");
  EXPECT_TRUE(fe.CommandButton(u"cmdReset")->enabled);
  EXPECT_TRUE(fe.CommandButton(u"cmdEnquiry")->enabled);
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"none");
  EXPECT_EQ(El(u"txtSubmitNum")->GetAttribute(u"maxLength"), u"11");
  EXPECT_EQ(Text(u"lblDate"), u"14-Jun-2024");
  EXPECT_EQ(Doc()->Body()->GetAttribute(u"scroll"), u"yes");
  EXPECT_EQ(Component().CNReplenClientHeight, 600);
  EXPECT_EQ(Doc()->ActiveElement(), El(u"txtAgtCode"));
}

// The page reads on load only when both cookies are present. In every case both cookies are gone
// afterwards, so each pass starts with only the cookies it sets.
TEST_F(CNReplenTest, CookiesReadTheSubmissionOnlyWhenBothAreSet) {
  Serve(u"S0001", good);
  struct Case {
    const char16_t* number;
    const char16_t* agent;
    bool read;
  };
  for (const Case& c : {Case{u"S0001", u"A0001", true}, Case{u"S0001", nullptr, false}, Case{nullptr, u"A0001", false},
                        Case{nullptr, nullptr, false}}) {
    if (c.number) fe.Cookies().Set(u"SubmissionNumber", c.number);
    if (c.agent) fe.Cookies().Set(u"SubmissionNumberAgentCode", c.agent);
    // Clearing the recorded calls on each pass makes CallsOf count only this load's read.
    server.calls.clear();
    fe.Show(u"CNReplen.htm");
    fe.Settle();
    EXPECT_EQ(CallsOf(kReadBE).size(), c.read ? 1u : 0u);
    EXPECT_EQ(Numbers(), c.read ? (Texts{u"CN1", u"CN2"}) : Texts{});
    EXPECT_FALSE(fe.Cookies().Get(u"SubmissionNumber"));
    EXPECT_FALSE(fe.Cookies().Get(u"SubmissionNumberAgentCode"));
  }
}

TEST_F(CNReplenTest, GoShowsTheSubmissionWithItsAuthorisation) {
  OpenPage();
  Serve(u"S0001", Record(u"17", {u"05-Jan-2004|CN1|WAA1|1234.5|74.07|9|185.18|11.11|1049.32"},
                         {u"Q|MBB|000123|05-Jan-2004|1139.32|paid"}, u"AUTH7", u"clerk02", u"2004-01-07 14:05:09"));
  // The recorded read carries S0001 and A0001, so the padded, lower-case entries were trimmed and
  // upper-cased first.
  Go(u" a0001 ", u"s0001 ");
  EXPECT_EQ(CallsOf(kReadBE), (Texts{BStr(u"clerk01") + kPS + u"S0001" + kPS + u"HQ001" + kPS + u"A0001"}));
  EXPECT_EQ(CallsOf(kSql), (Texts{PayModeQuery(u"S0001")}));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Text(u"lblAuthNum"), u"AUTH7");
  EXPECT_EQ(Text(u"lblAuthBy"), u"clerk02");
  // The year-month-day, 24-hour authorisation date is shown day-month-year on a 12-hour clock, so
  // 14:05:09 becomes 02:05:09 PM.
  EXPECT_EQ(Text(u"lblAuthDate"), u"07-Jan-2004 02:05:09 PM");
  EXPECT_EQ(Numbers(), (Texts{u"CN1"}));
  // Pay mode Q is shown as CHEQUE.
  EXPECT_EQ(Column(Tables().PayTable(), u"PayMode"), (Texts{u"CHEQUE"}));
  EXPECT_EQ(TotalCell(Tables().CNTable(), u"SUMCNAmount"), u"1,049.32");
  EXPECT_EQ(TotalCell(Tables().PayTable(), u"SUMPaymentAmount"), u"1,139.32");
  EXPECT_EQ(El(u"divTable")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(Buttons(), u"Confirm/Print");
  // The stamp and the requested number stay on the page after the read, for Confirm and the
  // report.
  EXPECT_EQ(ReplenPage().RecordStamp(), u"17");
  EXPECT_EQ(ReplenPage().RequestedSubmissionNo(), u"S0001");
  EXPECT_EQ(fe.MainWindow()->StatusTexts().back(), u"Done");
  // A second Go draws that submission alone, with its own totals.
  Serve(u"S0002", Record(u"18", {u"|CN9||1|||||1"}, {}));
  Go(u"A0001", u"S0002");
  EXPECT_EQ(Numbers(), (Texts{u"CN9"}));
  EXPECT_EQ(TotalCell(Tables().CNTable(), u"SUMCNAmount"), u"1.00");
  EXPECT_EQ(Column(Tables().PayTable(), u"PayMode"), (Texts{u""}));  // no payments: one empty row
  EXPECT_EQ(TotalCell(Tables().PayTable(), u"SUMPaymentAmount"), u"0.00");
  EXPECT_EQ(Text(u"lblAuthDate"), u"");
}

TEST_F(CNReplenTest, BlankFieldsAreRefusedBeforeAnyCall) {
  OpenPage();
  Go(u" ", u"S1");
  Go(u"A0001", u"  ");
  EXPECT_EQ(Boxes(), (Texts{u"Invalid entry: Please enter Agent Code!", u"Invalid entry: Please enter Submission Number!"}));
  EXPECT_EQ(Doc()->ActiveElement(), El(u"txtSubmitNum"));
  EXPECT_TRUE(CallsOf(kReadBE).empty());
}

TEST_F(CNReplenTest, ReadStatusSetsMessagesButtonsAndWhatStays) {
  struct Case {
    std::int32_t error;
    Texts boxes;
    const char16_t* buttons;
    bool shows;  // the new submission drawn (else the earlier one stays)
  };
  // Codes 2 and 3 draw the record but allow only the report, and 5 draws it with both commands and
  // a Get Cover Note box. Code 7 draws silently, while 1, 4 and 99 keep the earlier rows and
  // disable both commands.
  const Case cases[] = {
      {1, {u"Read status: Record Not Found."}, u"-/-", false},
      {2, {u"Read status: Record has been updated. No amendment allowed."}, u"-/Print", true},
      {3, {u"Read status: Record has been uploaded to host. No amendment allowed."}, u"-/Print", true},
      {4, {u"Read status: You do not have the permission to read this record!"}, u"-/-", false},
      {5, {u"Get Cover Note: You do not have the permission to read this record!"}, u"Confirm/Print", true},
      {99, {BStr(u"Read status: ") + kUnknown}, u"-/-", false},
      {7, {}, u"Confirm/Print", true},
  };
  for (const Case& c : cases) {
    OpenPage();
    Serve(u"S0001", good);
    Go(u"A0001", u"S0001");
    ASSERT_EQ(Numbers(), (Texts{u"CN1", u"CN2"}));
    // The new stamp 30 makes RecordStamp show whether the second read was drawn.
    Serve(u"S0002", Record(u"30", {u"|NEW||||||||"}, {}), c.error);
    // Clearing here leaves only the boxes from the second Go.
    ui->ClearTranscript();
    Go(u"A0001", u"S0002");
    EXPECT_EQ(Boxes(), c.boxes) << c.error;
    EXPECT_EQ(Buttons(), c.buttons) << c.error;
    EXPECT_EQ(Numbers(), c.shows ? Texts{u"NEW"} : (Texts{u"CN1", u"CN2"})) << c.error;
    EXPECT_EQ(ReplenPage().RecordStamp(), c.shows ? u"30" : u"17") << c.error;
    // The requested number changes to S0002 even when the read is refused and the earlier rows
    // stay.
    EXPECT_EQ(ReplenPage().RequestedSubmissionNo(), u"S0002") << c.error;
  }
  // The final case, code 7, ran after its own clear and showed no box, so the transcript ends
  // empty.
  auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 0u);  // the last case showed none
}

TEST_F(CNReplenTest, AReadThatCannotBeShownLeavesThePageAsItWas) {
  // Each record breaks one thing the page needs in order to draw it: 32 fields, a number list
  // longer than the others, 31-Feb, the amount 1x, a date of soon, or no answer at all.
  const struct {
    const char16_t* what;
    BStr record;
  } cases[] = {
      {u"short record", Record(u"30", {u"|NEW||1|||||"}, {}, u"", u"", u"", 32)},
      {u"lists of different lengths", WithField(Record(u"30", {u"|NEW||1|||||"}, {}), 4, BStr(u"NEW") + kItem + u"NEW2")},
      {u"unreadable date", Record(u"30", {u"31-Feb-2004|NEW||1|||||"}, {})},
      {u"unreadable amount", Record(u"30", {u"|NEW||1x|||||"}, {})},
      {u"unreadable authorisation date", Record(u"30", {u"|NEW||1|||||"}, {}, u"A", u"B", u"soon")},
      {u"empty answer", u""},
  };
  for (const auto& c : cases) {
    OpenPage();
    Serve(u"S0001", good);
    Go(u"A0001", u"S0001");
    Serve(u"S0002", c.record);
    ui->ClearTranscript();
    Go(u"A0001", u"S0002");
    ASSERT_EQ(BoxTexts().size(), 1u) << ToUtf8(c.what);
    // The one box carries the exclamation icon bit.
    EXPECT_EQ(ui->Transcript()[0].style & ui::MB_ICONEXCLAMATION, ui::MB_ICONEXCLAMATION);
    EXPECT_EQ(Numbers(), (Texts{u"CN1", u"CN2"})) << ToUtf8(c.what);
    EXPECT_EQ(ReplenPage().RecordStamp(), u"17") << ToUtf8(c.what);
    // Both commands end disabled even though the earlier rows and stamp 17 stay.
    EXPECT_EQ(Buttons(), u"-/-") << ToUtf8(c.what);
  }
}

TEST_F(CNReplenTest, OnlinePaymentCheck) {
  OpenPage();
  // Paid online ("W" then "Q", rows joined by U+FFFB) and not confirmed: refused, nothing read.
  Serve(u"S0001", good, 0, BStr(u"W") + kPS + u"Q");
  // Any status other than 1 (here 0, empty and 2) is refused.
  for (const char16_t* status : {u"0", u"", u"2"}) {
    server.Answer(kSql, StatusQuery(u"S0001"), status);
    ui->ClearTranscript();
    Go(u"A0001", u"S0001");
    EXPECT_EQ(BoxTexts(), (Texts{u"Pending online payment confirmation from agent. You are not allowed to authorize this "
                                 u"submission."}));
    // This box is plain MB_OK, with no icon bit.
    EXPECT_EQ(ui->Transcript()[0].style, static_cast<std::uint32_t>(ui::MB_OK));
    EXPECT_TRUE(CallsOf(kReadBE).empty());
    // Unlike a refused read, this refusal leaves the requested number empty.
    EXPECT_EQ(ReplenPage().RequestedSubmissionNo(), u"");
  }
  // Confirmed (a second column in the answer does not matter): read.
  server.Answer(kSql, StatusQuery(u"S0001"), BStr(u"1") + kFS + u"x");
  Go(u"A0001", u"S0001");
  EXPECT_EQ(CallsOf(kReadBE).size(), 1u);
  // No payment row at all: not paid online, read without the second question.
  Serve(u"S0003", Record(u"40", {u"|CN3|||||||"}, {}), 0, u"");
  server.calls.clear();
  Go(u"A0001", u"S0003");
  EXPECT_EQ(CallsOf(kSql), (Texts{PayModeQuery(u"S0003")}));
  EXPECT_EQ(Numbers(), (Texts{u"CN3"}));
  // A typed apostrophe stays inside the literal.
  server.Answer(kSql, PayModeQuery(u"S''9"), u"");
  server.calls.clear();
  Go(u"A0001", u"s'9");
  EXPECT_EQ(CallsOf(kSql), (Texts{PayModeQuery(u"S''9")}));
  // A query that fails ends Go with the error box, nothing read.
  server.calls.clear();
  ui->ClearTranscript();
  // S0404 has no scripted pay-mode answer, so the query fails before any read.
  Go(u"A0001", u"S0404");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(CallsOf(kReadBE).empty());
}

TEST_F(CNReplenTest, ConfirmStatusTable) {
  struct Case {
    std::int32_t error;
    Texts boxes;
    bool confirmEnabled;
  };
  // Error 0 is a success followed by a re-read answering 2, so the box is the authorised read
  // status and Confirm ends disabled. Only 99 leaves Confirm enabled.
  const Case cases[] = {
      {0, {u"Read status: Record has been updated. No amendment allowed."}, false},
      {1, {u"Confirm status: Record was updated by another user since last read. Please reload record to continue."}, false},
      {2, {u"Confirm status: Submission record was authorized. Cannot re-update."}, false},
      {3, {u"Confirm status: Record was uploaded. Cannot re-update."}, false},
      {4, {u"Confirm status: You do not have the permission to update this record!"}, false},
      {99, {BStr(u"Confirm status: ") + kUnknown}, true},
      {8, {}, false},
  };
  for (const Case& c : cases) {
    OpenPage();
    Serve(u"S0001", good);
    Go(u"A0001", u"S0001");
    // The confirm call carries the stamp 17 from the first read. A call with any other stamp would
    // find no scripted answer.
    server.Answer(kConfirm, BStr(u"clerk01") + kPS + u"S0001" + kPS + u"17" + kPS + u"A0001", u"", c.error);
    // After a confirmation the server answers the read with 2 (authorised) and the authorisation.
    if (c.error == 0) Serve(u"S0001", Record(u"19", {u"|CN1|||||||"}, {}, u"AUTH1", u"clerk01", u"14-Jun-2024 10:00:00"), 2);
    ui->ClearTranscript();
    Command(u"cmdConfirm");
    EXPECT_EQ(Boxes(), c.boxes) << c.error;
    EXPECT_EQ(Enabled(u"cmdConfirm"), c.confirmEnabled) << c.error;
    EXPECT_EQ(Text(u"lblAuthNum"), c.error == 0 ? u"AUTH1" : u"") << c.error;
    EXPECT_EQ(fe.MainWindow()->StatusTexts().back(), u"Done");
  }
}

TEST_F(CNReplenTest, ViewReportOnlyForTheNumberLastRequested) {
  OpenPage();
  std::vector<BStr> previews;
  // Each preview is recorded as number/agent/extra-read answer/the integer argument.
  ReplenPage().SetPreviewer([&](BStr& number, BStr& agent, BStr& data, std::int32_t& cls) {
    previews.push_back(number + u"/" + agent + u"/" + data + u"/" + ToText(cls));
  });
  // Read-only (authorised): typing leaves View Report enabled.
  Serve(u"S0001", good, 2);
  server.Answer(kReadEx, BStr(u"clerk01") + kPS + u"S0001" + kPS + u"A0001", u"EX");
  Go(u"A0001", u"S0001");
  ui->ClearTranscript();
  // A number that differs from the one last requested is refused with a box, and nothing is
  // previewed.
  Enter(u"txtSubmitNum", u"S0002");
  Command(u"cmdPrint");
  EXPECT_EQ(Boxes(), (Texts{u"Invalid entry: Submission Number has been modified.\r\nPlease reload the submission details "
                            u"before previewing the report."}));
  EXPECT_TRUE(previews.empty());
  // s0001 matches S0001 once it is upper-cased.
  Enter(u"txtSubmitNum", u"s0001");
  Command(u"cmdPrint");
  EXPECT_EQ(previews, (Texts{u"S0001/A0001/EX/0"}));
  // A read refused by the server previews nothing and says nothing.
  server.Answer(kReadEx, BStr(u"clerk01") + kPS + u"S0001" + kPS + u"A0001", u"", 1);
  ui->ClearTranscript();
  Command(u"cmdPrint");
  EXPECT_EQ(previews.size(), 1u);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Doc()->ActiveElement(), El(u"txtSubmitNum"));
}

TEST_F(CNReplenTest, TypingDisablesTheCommandsUntilTheShownValuesAreBack) {
  OpenPage();
  Serve(u"S0001", good);
  Go(u"A0001", u"S0001");
  auto type = [&](BStrView id, BStrView text) {
    // Emptying the field first makes the typed text its whole value.
    El(id)->SetValue(u"");
    dom::user::Type(El(id), text);
  };
  type(u"txtAgtCode", u"A0002");
  EXPECT_EQ(Buttons(), u"-/-");
  // The trailing space and lower case still match the shown A0001, so the commands come back.
  type(u"txtAgtCode", u"a0001 ");
  EXPECT_EQ(Buttons(), u"Confirm/Print");
  type(u"txtSubmitNum", u"S00");
  EXPECT_EQ(Buttons(), u"-/-");
  type(u"txtSubmitNum", u"s0001");
  EXPECT_EQ(Buttons(), u"Confirm/Print");
  // Enter in the number field reads it.
  server.calls.clear();
  // Pressing Enter in the number field starts a read, just as Go does.
  TypeAndEnter(u"txtSubmitNum", u"S0001");
  EXPECT_EQ(CallsOf(kReadBE).size(), 1u);
}

// Retyping the code of the submission on show gives back only what its read allowed: a read-only
// submission (2, 3) its report, never Confirm; a read that found nothing neither.
TEST_F(CNReplenTest, RetypingTheAgentCodeGivesBackOnlyWhatTheLastReadAllowed) {
  struct Case {
    std::int32_t error;
    const char16_t* buttons;
  };
  const Case cases[] = {{0, u"Confirm/Print"}, {2, u"-/Print"}, {3, u"-/Print"}, {1, u"-/-"}, {4, u"-/-"}};
  for (const Case& c : cases) {
    OpenPage();
    Serve(u"S0001", good);
    Go(u"A0001", u"S0001");
    // The same good record is read again as S0002 with the case's status code.
    Serve(u"S0002", good, c.error);
    Go(u"A0001", u"S0002");
    // The state right after the read is what retyping the code must restore.
    const BStr afterRead = Buttons();
    El(u"txtAgtCode")->SetValue(u"");
    dom::user::Type(El(u"txtAgtCode"), u"A0002");
    EXPECT_EQ(Buttons(), u"-/-") << c.error;
    El(u"txtAgtCode")->SetValue(u"");
    dom::user::Type(El(u"txtAgtCode"), u"a0001");
    EXPECT_EQ(Buttons(), c.buttons) << c.error;
    EXPECT_EQ(Buttons(), afterRead) << c.error;
  }
}

TEST_F(CNReplenTest, EnquiryFillsTheFieldsOnlyFromAnAnswerOfTwoItems) {
  OpenPage();
  Serve(u"S0001", good);
  struct Case {
    Variant answer;
    bool read;
  };
  // Only an answer of exactly two kItem-separated items, number then agent, starts a read. An
  // empty answer, no answer, one item or three items leave the fields untouched.
  const Case cases[] = {
      {Variant(BStr(u"S0001") + kItem + u"A0001"), true},
      {Variant(BStr(u"")), false},
      {Variant(), false},
      {Variant(BStr(u"S0001")), false},
      {Variant(BStr(u"S0001") + kItem + u"A0001" + kItem + u"x"), false},
  };
  for (const Case& c : cases) {
    OpenPage();
    fe.AnswerDialog(u"dlgEnq.htm", c.answer);
    Command(u"cmdEnquiry");
    ASSERT_FALSE(fe.Dialogs().empty());
    // The dialog receives a title, branch, user and M, joined with kItem.
    EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(),
              BStr(u"SubmissionAuth Enquiry") + kItem + u"HQ001" + kItem + u"clerk01" + kItem + u"M");
    EXPECT_EQ(fe.Dialogs().back().features,
              u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';");
    EXPECT_EQ(CallsOf(kReadBE).size(), c.read ? 1u : 0u);
    EXPECT_EQ(Value(u"txtSubmitNum"), c.read ? u"S0001" : u"");
    EXPECT_EQ(Text(u"lblAgtName"), c.read ? u"TAN MOTOR AGENCY" : u"");
  }
}

TEST_F(CNReplenTest, ResetClearsThePageOnOk) {
  OpenPage();
  Serve(u"S0001", Record(u"17", {u"|CN1|||||||"}, {}, u"AUTH7", u"clerk02", u""));
  Go(u"A0001", u"S0001");
  // Cancel on the warning box leaves the rows and commands as they were.
  ui->AnswerScript(u"Cancel");
  Command(u"cmdReset");
  EXPECT_EQ(Numbers(), (Texts{u"CN1"}));
  EXPECT_EQ(Buttons(), u"Confirm/Print");
  ui->AnswerScript(u"OK");
  Command(u"cmdReset");
  EXPECT_TRUE(Numbers().empty());
  EXPECT_EQ(Buttons(), u"-/-");
  EXPECT_EQ(Value(u"txtAgtCode"), u"");
  EXPECT_EQ(Text(u"lblAuthNum"), u"");
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"none");
  EXPECT_EQ(Boxes().back(),
            u"Reset: Warning, this action will clear all data from the screens. Are you sure you want to proceed?");
  // The flags and the number last requested stay.
  EXPECT_TRUE(ReplenPage().CanConfirm());
  EXPECT_EQ(ReplenPage().RequestedSubmissionNo(), u"S0001");
}

TEST_F(CNReplenTest, AgentCodeIsCheckedAndNamedOnLeaving) {
  OpenPage();
  Enter(u"txtAgtCode", u"a0003");
  Leave();
  // The server's name, Koh Brothers, is shown upper-cased.
  EXPECT_EQ(Text(u"lblAgtName"), u"KOH BROTHERS");
  Enter(u"txtAgtCode", u"x9999");
  Leave();
  // A code the server does not verify is refused and the field is cleared.
  EXPECT_EQ(Boxes(), (Texts{u"Invalid entry: Invalid Agent Code!"}));
  EXPECT_EQ(Value(u"txtAgtCode"), u"");
}

TEST_F(CNReplenTest, LeavingThePageWhileRowsAreDrawnStopsTheLoop) {
  OpenPage();
  Texts rows;
  for (int i = 1; i <= 10; ++i) rows.push_back(u"|CN" + ToText(i) + u"|||||||");
  Serve(u"S0001", Record(u"17", rows, {}));
  auto table = Tables().CNTable().BodyTable();
  // The unload is queued as a user event with 3. The test expects drawing to stop after three of
  // the ten rows, with no box.
  fe.Runtime()->QueueUserEvent([&] { fe.MainWindow()->UnloadPage(); }, 3);
  Go(u"A0001", u"S0001");
  EXPECT_EQ(table->Rows().size(), 3u);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::cncontrol::test
