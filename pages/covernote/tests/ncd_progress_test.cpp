// frmProgress on the virtual clock: the request written, the polls every half second, the status
// shown and its outcome in the entry state for each kind of request, the time-out question, and
// the replies it cannot use.
#include "pages/covernote/tests/ism_testkit.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::test {
namespace {

using peers::HandlerResult;
const BStr F(1, u'\uFFFE');
const BStr P(1, u'\uFFFB');

// An answer of ISM as ReadNCDResponse gives it: status (field 3), references A (4) and B (7),
// next level (5).
BStr Answer(const BStr& status, const BStr& nextLevel = u"3", const BStr& refA = u"", const BStr& refB = u"") {
  TextList r = peers::IsmNcdResponse(u"101", status, nextLevel, u"15072024", u"2", u"15072023", u"14072024", refA, refB);
  return JoinText(r, F) + P;
}

class NcdProgressTest : public IsmTest {
 protected:
  // The request the next showing sends.
  void Prepare(const TextList& request) {
    State().NCDRequestRecord = request;
    State().ISMResponseHeld = false;
    State().ISMWaitAbandoned = false;
  }
  // Scripts the three operations: the request is kept under key "K1", ISM answers with the
  // answers given one per poll ("" while the list runs out answers nothing), and the status
  // types come from the table (an unknown code answers error 2).
  void Script(std::vector<BStr> answers, std::map<BStr, BStr> statusTypes = {}) {
    own[kWriteNCDRequest] = [this](const BStr& input) {
      written.push_back(input);
      TextList fields = SplitText(input, F);
      fields[3] = u"K1";
      return HandlerResult{0, JoinText(fields, F) + P};
    };
    own[kReadNCDResponse] = [this, answers](const BStr& key) {
      pollTimes.push_back(forms->NowMs());
      EXPECT_EQ(key, u"K1");
      std::size_t i = pollTimes.size() - 1;
      return HandlerResult{0, i < answers.size() ? answers[i] : BStr()};
    };
    own[kCheckNCDStatus] = [statusTypes](const BStr& code) {
      auto it = statusTypes.find(code);
      if (it == statusTypes.end()) return HandlerResult{2, u""};
      return HandlerResult{0, it->second + F + u"Text of " + code + P};
    };
  }

  std::vector<BStr> written;
  std::vector<std::int64_t> pollTimes;
};

// ---- against the stand-in's ISM ----

TEST_F(NcdProgressTest, AnEnquiryAnsweredAfterTwoPollsIsHeldWithItsNCD) {
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  std::vector<BStr> captions;
  forms->SetTickObserver([&](const ui::Form& f, const ui::Timer& t, std::int64_t) {
    if (t.Name() == u"timCheck") captions.push_back(dynamic_cast<const frmProgress&>(f).Frame1->Caption);
  });
  ShowNCDProgressForm(cx());

  // The request as sent, kept by the server under its key.
  ASSERT_EQ(standIn->WrittenRequests().size(), 1u);
  TextList sent = standIn->WrittenRequests()[0];
  TextList expected = Request(u"ENQ", u"WXY1234", u"800101145555");
  expected[3] = u"ISM000001";
  EXPECT_EQ(sent, expected);
  const CoverNoteEntryState& s = State();
  EXPECT_TRUE(s.NCDRequestSent);
  EXPECT_FALSE(s.NCDRequestDataChanged);
  EXPECT_EQ(s.ISMRequestRef, u"ISM000001");
  EXPECT_EQ(s.NCDRequestRecord, expected);

  // Two polls find nothing; the third, at 1.5 s, finds ISM's answer.
  EXPECT_EQ(CallsOf(kReadNCDResponse), (std::vector<BStr>{u"ISM000001", u"ISM000001", u"ISM000001"}));
  EXPECT_EQ(CallsOf(kCheckNCDStatus), std::vector<BStr>{u"000"});
  EXPECT_EQ(forms->NowMs(), 1500);
  // The caption keeps its design text until the first blink at one second.
  EXPECT_EQ(captions, (std::vector<BStr>{u"Send query to ISM. Please wait...",
                                         u"Send enquiry to ISM. Please wait........",
                                         u"Send enquiry to ISM. Please wait........"}));

  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Status : NCD000\r\nNCD enquiry successful");
  EXPECT_EQ(Boxes()[0].caption, u"PelmarCoverNote");
  EXPECT_EQ(Boxes()[0].style, ui::MB_OK);
  EXPECT_NE(Boxes()[0].owner, 1);  // over the form

  EXPECT_TRUE(s.ISMResponseHeld);
  EXPECT_TRUE(s.ISMConfirmationToSend);
  EXPECT_FALSE(s.ISMExceptionEnquiry);
  EXPECT_FALSE(s.ISMIssuanceBlocked);
  EXPECT_FALSE(s.ISMWaitAbandoned);
  ASSERT_EQ(s.ISMResponse.size(), 15u);
  EXPECT_EQ(s.ISMResponse[5], u"3");
  EXPECT_EQ(s.ISMResponse[2], u"101");
}

TEST_F(NcdProgressTest, TheStandInsExceptionAndBlockedAnswers) {
  Prepare(Request(u"ENQ", u"BKA77", u"820303087777"));
  ShowNCDProgressForm(cx());
  EXPECT_EQ(forms->NowMs(), 1000);
  EXPECT_TRUE(State().ISMResponseHeld);  // an exception counts as an answer with ISM's NCD
  EXPECT_TRUE(State().ISMConfirmationToSend);
  EXPECT_TRUE(State().ISMExceptionEnquiry);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : NCD014\r\nException: NCD under enquiry"});

  ui->ClearTranscript();
  Record().VehicleNumber = u"TRK5";
  Record().ChassisNumber = u"CH-55";
  Prepare(Request(u"ENQ", u"TRK5", u"850505055555"));
  ShowNCDProgressForm(cx());
  EXPECT_TRUE(State().ISMIssuanceBlocked);
  EXPECT_FALSE(State().ISMResponseHeld);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : NCD094\r\nVehicle blacklisted\r\n\r\nCover Note Issuance not allowed "
                                          u"for Vehicle number TRK5 and Chassis number CH-55.\r\nClick Reset to abandon "
                                          u"transaction."});
}

TEST_F(NcdProgressTest, AConfirmationAndItsCancellationAgainstTheStandIn) {
  // Confirmation at issue: both references empty, kind CFO.
  Prepare(Request(u"CFO", u"WXY1234", u"800101145555"));
  State().ISMConfirmationToSend = true;
  ShowNCDProgressForm(cx());
  const CoverNoteEntryState& s = State();
  EXPECT_TRUE(s.IsISMConfirmed);
  EXPECT_TRUE(s.ISMResponseHeld);
  EXPECT_FALSE(s.ISMConfirmationToSend);
  EXPECT_EQ(s.ISMConfirmRef, u"CFA0001");
  EXPECT_EQ(s.ISMConfirmRef2, u"CFB0001");
  EXPECT_EQ(s.ISMConfirmResponse[3], u"NCD000");
  EXPECT_TRUE(s.ISMResponse[3].empty());  // the enquiry's answer is not touched

  // The issue failed: the frame cancels the confirmation with the request it sent.
  TextList cancel = Request(u"CCN", u"WXY1234", u"800101145555");
  cancel[14] = s.ISMConfirmRef2;
  cancel[15] = s.ISMConfirmRef;
  State().ISMCancelRequest = cancel;
  State().ISMResponseHeld = false;
  ui->ClearTranscript();
  std::int64_t start = forms->NowMs();
  ShowNCDProgressForm(cx());
  EXPECT_TRUE(s.IsISMCancelled);
  EXPECT_EQ(forms->NowMs() - start, 1000);  // one poll finds nothing
  ASSERT_EQ(standIn->WrittenRequests().size(), 2u);
  EXPECT_EQ(standIn->WrittenRequests()[1][4], u"CCN");
  EXPECT_EQ(standIn->WrittenRequests()[1][15], u"CFA0001");
  EXPECT_EQ(s.ISMCancelResponse[3], u"NCD030");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : NCD030\r\nNCD confirmation cancelled"});

  // A cancellation of references ISM never gave is refused when written.
  cancel[15] = u"CFA9999";
  cancel[14] = u"CFB9999";
  State().ISMCancelRequest = cancel;
  ui->ClearTranscript();
  EXPECT_EQ(pelmar::test::ErrorOf([&] { ShowNCDProgressForm(cx()); }), VbErrorHr(kErrFormUnloaded));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Cover Note status is not unused. Not allow to send new NCD request."});
}

// ---- the outcome of each status ----

TEST_F(NcdProgressTest, EnquiryOutcomeByStatus) {
  struct Case {
    BStr status, nextLevel;
    std::vector<std::vector<BStr>> parameters;
    bool held, ncd, exception, blocked;
    BStr statusText;  // what the box says after the status line
  };
  const std::map<BStr, BStr> types = {{u"000", u"S"}, {u"081", u"s"}, {u"014", u"F"}, {u"079", u"F"},
                                      {u"099", u"U"}, {u"094", u"F"}, {u"095", u"S"}, {u"777", u"F"}};
  const BStr refused = u"\r\n\r\nCover Note Issuance not allowed for Vehicle number WXY1234 and Chassis number "
                       u"PM2XYZ.\r\nClick Reset to abandon transaction.";
  const Case cases[] = {
      {u"NCD000", u"3", {}, true, true, false, false, u"Text of 000"},
      // The no-NCD code, or a next level of 0: answered without ISM's NCD (type read in capitals).
      {u"NCD081", u"3", {}, true, false, false, false, u"Text of 081"},
      {u"NCD000", u"0", {}, true, false, false, false, u"Text of 000"},
      {u"NCD000", u"3", {{u"1126", u"000"}}, true, false, false, false, u"Text of 000"},
      // Exceptions answer with ISM's NCD also for a failure.
      {u"NCD014", u"3", {}, true, true, true, false, u"Text of 014"},
      {u"XX079", u"0", {}, true, true, true, false, u"Text of 079"},
      {u"NCD777", u"3", {}, false, false, false, false, u"Text of 777"},
      {u"NCD777", u"3", {{u"1128", u"777"}}, true, true, true, false, u"Text of 777"},
      {u"NCD099", u"3", {}, false, false, false, false, u"Text of 099"},
      // Blocked codes refuse the issue whatever the type.
      {u"NCD094", u"3", {}, false, false, false, true, u"Text of 094" + refused},
      {u"NCD095", u"3", {}, true, true, false, true, u"Text of 095" + refused},
      {u"NCD095", u"3", {{u"1148", u"096;"}}, true, true, false, false, u"Text of 095"},
      // A code the server does not hold ends the wait as a failure; a short one is sent as it is,
      // and an empty one matches the empty item after the list's last ";".
      {u"NCD123", u"3", {}, false, false, false, false, u"NCD Status Code not found in database."},
      {u"X1", u"3", {}, false, false, false, false, u"NCD Status Code not found in database."},
      {u"", u"3", {}, false, false, false, true, u"NCD Status Code not found in database." + refused},
  };
  Record().VehicleNumber = u"WXY1234";
  Record().ChassisNumber = u"PM2XYZ";
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.status) + " " + ToUtf8(c.nextLevel));
    SetParameters(c.parameters);
    Script({Answer(c.status, c.nextLevel)}, types);
    Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
    State().ISMConfirmationToSend = State().ISMExceptionEnquiry = false;
    State().ISMIssuanceBlocked = true;  // each request starts unblocked
    ui->ClearTranscript();
    ShowNCDProgressForm(cx());
    EXPECT_EQ(State().ISMResponseHeld, c.held);
    EXPECT_EQ(State().ISMConfirmationToSend, c.ncd);
    EXPECT_EQ(State().ISMExceptionEnquiry, c.exception);
    EXPECT_EQ(State().ISMIssuanceBlocked, c.blocked);
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : " + c.status + u"\r\n" + c.statusText});
    EXPECT_EQ(State().ISMResponse[3], c.status);
    pollTimes.clear();
  }
}

TEST_F(NcdProgressTest, ConfirmationAndCancellationOutcomeByStatus) {
  struct Case {
    bool cancellation;
    BStr status;
    bool success, held;
    BStr refA, refB;
  };
  const std::map<BStr, BStr> types = {{u"000", u"S"}, {u"081", u"F"}, {u"014", u"F"}, {u"099", u"U"}};
  const Case cases[] = {
      {false, u"NCD000", true, true, u"A7", u"B7"},
      // A failure with the no-NCD code still counts as confirmed, without the answer's references.
      {false, u"NCD081", true, false, u"", u""},
      {false, u"NCD014", false, false, u"", u""},
      {false, u"NCD099", false, false, u"", u""},
      {true, u"NCD000", true, false, u"R1", u"R2"},
      {true, u"NCD081", false, false, u"R1", u"R2"},
      {true, u"NCD099", false, false, u"R1", u"R2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.status) + (c.cancellation ? " cancellation" : " confirmation"));
    Script({Answer(c.status, u"3", u"A7", u"B7")}, types);
    written.clear();
    Prepare(Request(u"CFN", u"NEWREG", u"800101145555"));
    State().ISMConfirmRef = c.cancellation ? u"R1" : u"";
    State().ISMConfirmRef2 = c.cancellation ? u"R2" : u"";
    TextList cancel = Request(u"CCN", u"NEWREG", u"800101145555");
    State().ISMCancelRequest = cancel;
    State().ISMConfirmationToSend = true;
    State().IsISMConfirmed = State().IsISMCancelled = !c.success;
    ShowNCDProgressForm(cx());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(SplitText(written[0], F)[4], c.cancellation ? u"CCN" : u"CFN");
    EXPECT_EQ(c.cancellation ? State().IsISMCancelled : State().IsISMConfirmed, c.success);
    EXPECT_EQ(State().ISMResponseHeld, c.held);
    EXPECT_EQ(State().ISMConfirmationToSend, !c.held);
    EXPECT_EQ(State().ISMConfirmRef, c.refA);
    EXPECT_EQ(State().ISMConfirmRef2, c.refB);
    EXPECT_EQ((c.cancellation ? State().ISMCancelResponse : State().ISMConfirmResponse)[3], c.status);
    pollTimes.clear();
  }
}

// ---- waiting ----

TEST_F(NcdProgressTest, AnswersItCannotReadAreNoAnswerYet) {
  // Empty, too short, only the separator, and an error of the poll itself: the wait goes on.
  Script({u"", u"a" + F + u"b", P, u"\uFFFF", Answer(u"NCD000")}, {{u"000", u"S"}});
  std::int32_t pollError = 0;
  own[kReadNCDResponse] = [this, inner = own[kReadNCDResponse], &pollError](const BStr& key) {
    HandlerResult r = inner(key);
    if (pollTimes.size() == 2) r.error = pollError = 5;
    return r;
  };
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  ShowNCDProgressForm(cx());
  EXPECT_EQ(pollError, 5);
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 1000, 1500, 2000, 2500}));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : NCD000\r\nText of 000"});
  EXPECT_TRUE(State().ISMResponseHeld);

  // A status reply without its text counts as a failure.
  own[kCheckNCDStatus] = [](const BStr&) { return HandlerResult{0, u"S" + P}; };
  own[kReadNCDResponse] = [](const BStr&) { return HandlerResult{0, Answer(u"NCD000")}; };
  ui->ClearTranscript();
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  ShowNCDProgressForm(cx());
  EXPECT_FALSE(State().ISMResponseHeld);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Status : NCD000\r\n"});
}

TEST_F(NcdProgressTest, AnErrorInAPollEndsTheWaitAsAFailureShownOnce) {
  struct Case {
    const char* name;
    bool automationError;  // else a plain C++ error
    const char16_t* kind;  // the request's kind
  };
  const Case cases[] = {
      {"a plain error in a confirmation", false, u"CFN"},
      {"an automation error in a confirmation", true, u"CFN"},
      {"a plain error in an enquiry", false, u"ENQ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script({u""}, {{u"000", u"S"}});
    own[kReadNCDResponse] = [this, automation = c.automationError](const BStr&) -> HandlerResult {
      pollTimes.push_back(forms->NowMs());
      if (pollTimes.size() < 2) return {0, u""};
      if (automation) RaiseError(5, u"the line dropped");
      throw std::runtime_error("the line dropped");
    };
    ui->ClearTranscript();
    pollTimes.clear();
    Prepare(Request(c.kind, u"WXY1234", u"800101145555"));
    State().ISMConfirmRef.clear();
    State().ISMConfirmRef2.clear();
    // What an earlier run left: a confirmation, an answer held.
    State().IsISMConfirmed = true;
    State().ISMResponseHeld = true;
    EXPECT_NO_THROW(ShowNCDProgressForm(cx()));
    EXPECT_EQ(pollTimes.size(), 2u);  // no poll after the error
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(u"the line dropped"), BStr::npos) << ToUtf8(BoxTexts()[0]);
    if (BStr(c.kind) == u"CFN") {
      EXPECT_FALSE(State().IsISMConfirmed);  // no confirmation counted
    }
    if (BStr(c.kind) == u"ENQ") {
      EXPECT_FALSE(State().ISMResponseHeld);  // no answer held
    }
    EXPECT_FALSE(State().ISMWaitAbandoned);
  }
}

TEST_F(NcdProgressTest, TimeOutAnsweredNoAbandonsTheWaitWithoutAStatus) {
  struct Case {
    BStr transactionType;
    bool ismNCD;
    BStr lastLine;
  };
  const Case cases[] = {
      {u"N", false, u"If NO, click NO to proceed issuance with 0% NCD."},
      {u"N", true, u"If NO, click NO to proceed issuance with 0% NCD."},
      {u"R", false, u"If NO, click NO to proceed issuance with renewal NCD."},
      {u"R", true, u"If NO, click NO to proceed issuance with ISM NCD."},
  };
  SetParameters({{u"1123", u"1"}});  // one second: the bar fills at the second tick
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.transactionType));
    Record().TransactionType = c.transactionType;
    Prepare(Request(u"ENQ", u"JHB9", u"830404018888"));
    State().ISMConfirmationToSend = c.ismNCD;
    State().ISMResponseHeld = true;  // a poll's error would clear it; ISM's silence does not
    ui->ClearTranscript();
    ui->AnswerScript(u"No");
    std::int64_t start = forms->NowMs();
    ShowNCDProgressForm(cx());
    EXPECT_EQ(forms->NowMs() - start, 1000);
    EXPECT_TRUE(State().ISMWaitAbandoned);
    EXPECT_TRUE(State().ISMResponseHeld);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, u"NCD");
    EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
    EXPECT_EQ(Boxes()[0].text, u"Timeout! No response from ISM.\r\nDo you want to wait for ISM response again?\r\n\r\n"
                               u"If YES, click YES to wait for ISM response again.\r\n" +
                                   c.lastLine);
  }
  // Each wait polled once, at half a second: none on the tick that asked.
  EXPECT_EQ(CallsOf(kReadNCDResponse).size(), 4u);
}

TEST_F(NcdProgressTest, TimeOutAnsweredYesWaitsTheTimeAgain) {
  SetParameters({{u"1123", u"1"}});
  Script({u"", u"", Answer(u"NCD000")}, {{u"000", u"S"}});
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  ui->AnswerScript(u"Yes");
  ShowNCDProgressForm(cx());
  // Full at 1 s: Yes empties the bar and the poll follows at once; the third poll is answered.
  EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 1000, 1500}));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, u"NCD");
  EXPECT_EQ(Boxes()[1].text, u"Status : NCD000\r\nText of 000");
  EXPECT_FALSE(State().ISMWaitAbandoned);

  // Yes, then No the second time.
  Script({}, {});
  pollTimes.clear();
  ui->ClearTranscript();
  ui->AnswerScript(u"Yes, No");
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  std::int64_t start = forms->NowMs();
  ShowNCDProgressForm(cx());
  EXPECT_EQ(forms->NowMs() - start, 2000);
  EXPECT_EQ(pollTimes.size(), 3u);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(State().ISMWaitAbandoned);
}

TEST_F(NcdProgressTest, TheDefaultTimeAllowedAndTheBlinkingCaption) {
  Script({}, {});
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  std::vector<BStr> captions;
  forms->SetTickObserver([&](const ui::Form& f, const ui::Timer& t, std::int64_t) {
    const auto& form = dynamic_cast<const frmProgress&>(f);
    EXPECT_DOUBLE_EQ(form.Step(), 0.85);
    if (t.Name() == u"timCount" && captions.size() < 3) captions.push_back(form.Frame1->Caption);
  });
  ui->AnswerScript(u"No");
  ShowNCDProgressForm(cx());
  // 59 seconds: the bar is full at the 118th tick, which asks instead of polling.
  EXPECT_EQ(forms->NowMs(), 59'000);
  EXPECT_EQ(pollTimes.size(), 117u);
  EXPECT_EQ(captions, (std::vector<BStr>{u"Send enquiry to ISM. Please wait........",
                                         u"Send enquiry to ISM. Please wait...",
                                         u"Send enquiry to ISM. Please wait........"}));
}

TEST_F(NcdProgressTest, ALongTimeAllowedStillRunsOut) {
  struct Case {
    const char16_t* setting;
    std::int16_t countdown;
    double step;
  };
  const Case cases[] = {{u"", 59, 0.85}, {u"60", 59, 0.85}, {u"1", 1, 50}, {u"0", 1, 50}, {u"-5", 1, 50},
                        {u"5", 4, 12.5}, {u"10000", 9999, 0.01}, {u"30000", 29999, 100.0 / 59998}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.setting));
    EXPECT_EQ(ncdreply::StartCountdown(c.setting), c.countdown);
    EXPECT_DOUBLE_EQ(ncdreply::ProgressStep(100, c.countdown), c.step);
  }
  EXPECT_EQ(pelmar::test::ErrorOf([] { ncdreply::StartCountdown(u"soon"); }), VbErrorHr(13));

  // Forty thousand ticks of a little under 0.0025 each still fill the bar.
  SetParameters({{u"1123", u"20000"}});
  Script({}, {});
  own[kReadNCDResponse] = [](const BStr&) { return HandlerResult{0, u""}; };
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  ui->AnswerScript(u"No");
  ShowNCDProgressForm(cx());
  EXPECT_TRUE(State().ISMWaitAbandoned);
  EXPECT_GE(forms->NowMs(), 19'999'000);
  EXPECT_LE(forms->NowMs(), 19'999'500);
}

// ---- the request that cannot be written ----

TEST_F(NcdProgressTest, ARequestThatCannotBeWrittenClosesTheFormBeforeItShows) {
  struct Case {
    std::int32_t error;
    BStr reply;
    BStr message;
  };
  const BStr aborted = u"Error updating request! Transaction aborted!";
  const Case cases[] = {
      {4, u"", u"Cover Note status is not unused. Not allow to send new NCD request."},
      {1, u"", aborted},
      {97, u"", aborted},
      // Written, but without a key there is nothing to poll for.
      {0, u"", aborted},
      {0, u"a" + F + u"b" + F + u"c" + P, aborted},
      {0, u"a" + F + u"b" + F + u"c" + F + u"" + F + u"e", aborted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    own[kWriteNCDRequest] = [&c](const BStr&) { return HandlerResult{c.error, c.reply}; };
    own[kReadNCDResponse] = [](const BStr&) -> HandlerResult {
      ADD_FAILURE() << "polled";
      return {0, u""};
    };
    Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
    State().NCDRequestSent = false;
    State().NCDRequestDataChanged = true;
    State().ISMRequestRef = u"OLD";
    ui->ClearTranscript();
    std::int64_t start = forms->NowMs();
    EXPECT_EQ(pelmar::test::ErrorOf([&] { ShowNCDProgressForm(cx()); }), VbErrorHr(kErrFormUnloaded));
    EXPECT_EQ(forms->NowMs(), start);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, c.message);
    EXPECT_EQ(Boxes()[0].style, ui::MB_OK);
    EXPECT_EQ(Boxes()[0].caption, u"PelmarCoverNote");
    EXPECT_FALSE(State().NCDRequestSent);
    EXPECT_TRUE(State().NCDRequestDataChanged);
    EXPECT_EQ(State().ISMRequestRef, u"OLD");
    EXPECT_EQ(State().NCDRequestRecord[4], u"ENQ");
  }
}

TEST_F(NcdProgressTest, ATimeAllowedThatIsNoNumberReachesTheCaller) {
  SetParameters({{u"1123", u"soon"}});
  Script({}, {});
  Prepare(Request(u"ENQ", u"WXY1234", u"800101145555"));
  EXPECT_EQ(pelmar::test::ErrorOf([&] { ShowNCDProgressForm(cx()); }), VbErrorHr(13));
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace pelmar::covernote::test
