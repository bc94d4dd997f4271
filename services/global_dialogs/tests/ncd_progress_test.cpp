/*
 * Tests ShowNCDProgress on the form host's manual clock. The member first runs an SQL statement to
 * see whether the cover note has a confirmation row. It then reads the prepared cancel request,
 * writes it back, keeps the reference the server returns, and polls every 500 ms while a progress
 * bar counts down a timeout read from a system parameter. An answer has its status code looked up
 * and shown, and a full bar asks whether to wait again. The member answers "0" when done or when
 * nothing needs cancelling, and "1" on a failed request or a reported run-time error.
 */
#include "services/global_dialogs/tests/glb_fixture.h"

namespace pelmar::services::testing {
namespace {

// A cover note with an ISM confirmation whose cancellation the server prepares; ISM answers after
// a number of polls.
class NcdProgressTest : public GlbDlgsTest {
 protected:
  void SetUp() override {
    GlbDlgsTest::SetUp();
    // Only a statement naming 'A-100' finds a confirmation row; any other cover note has nothing
    // to cancel.
    server.handlers[u"DazoRodazaded.Maintenance.ExecuteSQLStmt"] = [](const BStr& sql) {
      return sql.find(u"'A-100'") != BStr::npos ? Reply{0, u"row" + P} : Reply{0, u""};
    };
    // The timeout is five seconds unless a test calls Timeout again, which replaces this reply.
    Timeout(u"5");
    // The prepared request has 18 fields, f0 to f17, with field 10 set to "07" so that the dropped
    // leading zero can be seen.
    std::vector<BStr> request(18);
    for (int i = 0; i < 18; ++i) request[i] = u"f" + ToText(i);
    request[10] = u"07";
    server.On(u"UlvoGIUWR.CoverNote.ReadNCDCancel", {0, JoinText(request, F) + P});
    // Keeps each written request and hands it back with field 3 set to REF77, the reference the
    // later polls must carry.
    server.handlers[u"UlvoGIUWR.CoverNote.WriteNCDRequest"] = [this](const BStr& input) {
      written.push_back(input);
      std::vector<BStr> fields = SplitText(input, F);
      fields[3] = u"REF77";
      return Reply{writeError, JoinText(fields, F)};
    };
    server.handlers[u"UlvoGIUWR.CoverNote.ReadNCDResponse"] = [this](const BStr& ref) {
      pollTimes.push_back(forms->NowMs());
      EXPECT_EQ(ref, u"REF77");
      // A negative answerAfter never answers. Otherwise the poll numbered answerAfter and later
      // polls get the response; with 3, the polls at 500 and 1000 get empty text and the one at
      // 1500 gets the answer.
      if (static_cast<int>(pollTimes.size()) < answerAfter || answerAfter < 0) return Reply{0, u""};
      // Field 3 carries NCD followed by the status, and CheckNCDStatus receives the status without
      // that prefix, as checked shows.
      return Reply{0, u"r0" + F + u"r1" + F + u"r2" + F + u"NCD" + status + P};
    };
    // Only A01 is known; any other code gets error 2, which the dialog turns into a not-found
    // line.
    server.handlers[u"UlvoGIUWR.CoverNote.CheckNCDStatus"] = [this](const BStr& code) {
      checked.push_back(code);
      if (code == u"A01") return Reply{0, u"A01" + F + u"Cancellation accepted"};
      return Reply{2, u""};
    };
  }

  void Timeout(const BStr& seconds) {
    server.On(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", {0, u"1123" + F + u"timeout" + F + seconds});
  }

  // The argument is the cover note and a second field joined by F; the second field lands in field
  // 16 of the written request.
  BStr Run(BStr coverNote = u"A-100") {
    BStr arg = coverNote + F + u"F16";
    return dlg->ShowNCDProgress(arg);
  }

  std::int32_t writeError = 0;
  int answerAfter = 3;
  BStr status = u"A01";
  std::vector<BStr> written;
  std::vector<std::int64_t> pollTimes;
  std::vector<BStr> checked;
};

TEST_F(NcdProgressTest, AnswerAfterThreePollsShowsTheStatus) {
  EXPECT_EQ(Run(), u"0");
  ASSERT_EQ(written.size(), 1u);
  std::vector<BStr> sent = SplitText(written[0], F);
  ASSERT_EQ(sent.size(), 18u);
  // Field 10 lost its leading zero, field 16 took the argument's second field, and field 17 came
  // through as read.
  EXPECT_EQ(sent[10], u"7");
  EXPECT_EQ(sent[16], u"F16");
  EXPECT_EQ(sent[17], u"f17");
  // There is one poll every 500 ms of form time, up to the answer at the third.
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 1000, 1500}));
  EXPECT_EQ(checked, (std::vector<BStr>{u"A01"}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Status : NCDA01\r\nCancellation accepted");
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK);
  EXPECT_EQ(CurrentNcdState().g_sNCDRefNo, u"REF77");
  EXPECT_EQ(CurrentNcdState().g_aNCDResponse.size(), 4u);
  // The server's clock moved with the form.
  EXPECT_EQ(clock->TickMs(), 1500);
}

TEST_F(NcdProgressTest, UnknownStatusCodeSaysSo) {
  status = u"X99";
  answerAfter = 1;
  EXPECT_EQ(Run(), u"0");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Status : NCDX99\r\nNCD Status Code not found in database.");
}

TEST_F(NcdProgressTest, TimeOutAnsweredNoClosesWithoutAnotherPoll) {
  Timeout(u"1");  // countdown 1: the bar fills after two progress ticks
  answerAfter = -1;
  ui->AnswerScript(u"No");
  EXPECT_EQ(Run(), u"0");
  // Only the poll at 500 ran; the tick at 1000 asked instead, and No closed the form.
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"NCD");
  EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
  EXPECT_EQ(Boxes()[0].text,
            u"Timeout! No response from ISM.\r\nDo you want to wait for ISM response again?\r\n\r\n"
            u"If YES, click YES to wait for ISM response again.\r\nIf NO, click NO to abort transaction.");
}

TEST_F(NcdProgressTest, TimeOutAnsweredYesWaitsTheFullTimeAgain) {
  Timeout(u"0");
  answerAfter = 3;
  ui->AnswerScript(u"Yes");
  EXPECT_EQ(Run(), u"0");
  // Poll at 500; at 1000 the bar is full, the user says Yes and the poll follows; the third poll
  // at 1500 finds ISM's answer.
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 1000, 1500}));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, u"NCD");
  EXPECT_EQ(Boxes()[1].text, u"Status : NCDA01\r\nCancellation accepted");
}

TEST_F(NcdProgressTest, DefaultTimeOutAsksAfterFiftyNineSeconds) {
  Timeout(u"");
  answerAfter = -1;
  ui->AnswerScript(u"No");
  EXPECT_EQ(Run(), u"0");
  // Polls from 500 through 58500 make 117; the tick at 59000 asks.
  EXPECT_EQ(pollTimes.size(), 117u);  // no poll on the tick that asks
  EXPECT_EQ(forms->NowMs(), 59'000);
}

TEST_F(NcdProgressTest, ProgressTickSkippedWhileTheQuestionIsOpen) {
  Timeout(u"1");
  answerAfter = 2;
  // The question box stays open for 1.2 s of form time before its answer.
  forms->SetMessageBoxDelayMs(1200);  // the user thinks for 1.2 s
  ui->AnswerScript(u"Yes");
  int captionTicks = 0;
  // Counts the ticks of the timCount timer to show it still fires during the run.
  forms->SetTickObserver([&](const ui::Form&, const ui::Timer& t, std::int64_t) {
    if (t.Name() == u"timCount") ++captionTicks;
  });
  EXPECT_EQ(Run(), u"0");
  // Question at 1000, open until 2200: the progress ticks of 1500 and 2000 are skipped.
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 2200}));
  EXPECT_GE(captionTicks, 2);
}

TEST_F(NcdProgressTest, FailingRequestWriteShowsOnceAndAnswersOne) {
  // A nonzero write reply aborts before any poll, giving one box, answer "1" and a clock still at
  // 0.
  writeError = 17;
  EXPECT_EQ(Run(), u"1");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Error updating request! Transaction aborted!");
  EXPECT_TRUE(pollTimes.empty());
  EXPECT_EQ(forms->NowMs(), 0);
}

TEST_F(NcdProgressTest, NothingToCancel) {
  EXPECT_EQ(Run(u"B-200"), u"0");  // no confirmation row
  EXPECT_TRUE(Boxes().empty());
  // The one question the check makes: no call checks the number's form.
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].appId, u"DazoRodazaded.Maintenance.ExecuteSQLStmt");
  // A text that is no cover-note number never reaches the statement.
  EXPECT_EQ(Run(u"A-1' OR '1'='1"), u"0");
  // ServerCalls leaves out the series-check calls, so only the other calls are searched for the
  // quoted tail.
  for (const Call& c : ServerCalls())
    EXPECT_EQ(c.input.find(u"OR '1'"), BStr::npos) << ToUtf8(c.input);
  EXPECT_TRUE(written.empty());
}

TEST_F(NcdProgressTest, NoRequestPreparedAnswersOneWithoutTheForm) {
  // An empty cancel-request reply answers "1" before any write or form.
  server.On(u"UlvoGIUWR.CoverNote.ReadNCDCancel", {0, u""});
  EXPECT_EQ(Run(), u"1");
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NcdProgressTest, FieldTenLosesOnlyALeadingZero) {
  // Only one leading zero goes: "07" becomes "7", while "10", a lone "0" and empty text stay as
  // they are.
  for (auto [in, out] : {std::pair<BStr, BStr>{u"07", u"7"}, {u"10", u"10"}, {u"0", u"0"}, {u"", u""}}) {
    std::vector<BStr> request(18, u"x");
    request[10] = in;
    server.On(u"UlvoGIUWR.CoverNote.ReadNCDCancel", {0, JoinText(request, F)});
    // LoadNCDCancelRequest fills CurrentNcdState().g_aNCDRequest without opening the progress
    // form.
    dlg->LoadNCDCancelRequest(u"A-100");
    EXPECT_EQ(CurrentNcdState().g_aNCDRequest[10], out) << ToUtf8(in);
  }
}

TEST_F(NcdProgressTest, RunTimeErrorsAreReportedAndAnswerOne) {
  BStr noSecondField = u"A-100";
  // With no F there is no second field, so the member reports error 9 with the component tag and
  // answers "1".
  EXPECT_EQ(dlg->ShowNCDProgress(noSecondField), u"1");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"9: Subscript out of range [PelmarUIGlobalDialogs]");

  ui->ClearTranscript();
  // A timeout that is not a number reports error 13 the same way and also answers "1".
  Timeout(u"soon");
  EXPECT_EQ(Run(), u"1");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.substr(0, 4), u"13: ");
}

}  // namespace
}  // namespace pelmar::services::testing
