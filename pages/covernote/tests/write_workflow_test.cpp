// The issue workflow from the write on: every status of the cover-note write with its message,
// the button rule and the ISM cancellation; the approval decisions and their retries; what follows
// a successful write; and the ISM NCD confirmation at issue (its request and the answer applied).
#include "pages/covernote/tests/write_fixture.h"

namespace pelmar::covernote::test {
namespace {

// D joins the parts of a dialog answer and of the online payment item. P joins a write reply's
// number to its referral key, and the fields of the read request below.
const BStr D = u"\uFFFD";
const BStr P = u"\uFFFB";
// These are the outcome boxes of an ISM cancellation and the notice for a turned-down decision.
// Several tests look for them among the boxes.
constexpr char16_t kSuccess[] = u"ISM Cancellation success.";
constexpr char16_t kFailure[] = u"ISM Cancellation failed. Please contact your administrator";
constexpr char16_t kCancelled[] = u"Operation has been cancelled.";

// This is a linear search. It is used on box texts and logged calls where only presence matters,
// not position.
bool Has(const std::vector<BStr>& list, const BStr& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

using WriteStatusTest = CoverNoteWriteTest;

// Each refusal status is run three times, changing only how the ISM cancellation behaves. The
// refusal box must come first, and the write must never be retried or issued.
TEST_F(WriteStatusTest, EveryRefusalShowsItsMessageThenCancelsTheConfirmation) {
  struct Case {
    std::int32_t status;
    const char16_t* text;
    const char16_t* title;
    std::uint32_t icon;
  };
  // This is shorthand for the icon most rows expect. Only status 21 uses the stop icon.
  const std::uint32_t X = ui::MB_ICONEXCLAMATION;
  // Status 55 shares status 12's text. Status 42 has no text of its own and gets the unknown-error
  // message. Only status 8 has a caption other than "Print Cover Note".
  const Case cases[] = {
      {1, u"Cover note already exist.", u"Print Cover Note", X},
      {2, u"Invalid cover note number!", u"Print Cover Note", X},
      {3, u"Float limit exceeded. Could not generate cover note!", u"Print Cover Note", X},
      {4, u"Cover note expired!", u"Print Cover Note", X},
      {5, u"The current agent status is not active. Operation aborted.", u"Print Cover Note", X},
      {6, u"This Cover Note is for Non-Motor class only!", u"Print Cover Note", X},
      {7, u"You do not have the permission to generate Cover Note for this record!", u"Print Cover Note", X},
      {8, u"This policy has been extended. Extension is not allowed.", u"Invalid Cover Note Extension", X},
      {10, u"Unable to write e-Cover Note record.\r\nPlease retry again later.", u"Print Cover Note", X},
      {11, u"Unable to write Client record.\r\nPlease retry again later.", u"Print Cover Note", X},
      {12, u"Failed to save cover note. There is pending record waiting reply from JPJ, please perform the transaction later.",
       u"Print Cover Note", X},
      {19, u"System detected zero premium in extended cover section. Please re-enter extended cover details by removing "
           u"all extended covers, add details and click Calculate.",
       u"Print Cover Note", X},
      {20, u"Your agent code is currently barred by system. Cover note issuance is not allowed.\r\nPlease contact your "
           u"system administrator for assistance.",
       u"Print Cover Note", X},
      {21, u"This is a decline risk. Not allow to continue.", u"Print Cover Note", ui::MB_ICONSTOP},
      {55, u"Failed to save cover note. There is pending record waiting reply from JPJ, please perform the transaction later.",
       u"Print Cover Note", X},
      {42, u"An unknown error has occurred. Please consult your system administrator immediately.", u"Print Cover Note", X},
  };
  for (const Case& c : cases) {
    for (int tail = 0; tail < 3; ++tail) {  // cancelled, cancellation failed, no references
      ClearAll();
      // The flag starts false so the last check can show that a successful cancellation alone sets
      // it.
      State().ISMConfirmationToSend = false;
      State().ISMConfirmRef = u"CFA0001";
      // With the second reference empty on tail 2 no cancellation is tried, so no second box
      // appears and no call is made.
      State().ISMConfirmRef2 = tail == 2 ? u"" : u"CFB0001";
      wlog.cancelSucceeds = tail == 0;
      Reply(c.status);
      main->WriteCoverNote(run);
      auto boxes = Boxes();
      std::string at = "status " + std::to_string(c.status) + " tail " + std::to_string(tail);
      // Two boxes are expected when a cancellation ran (the refusal, then the cancellation's
      // outcome), and only the refusal otherwise.
      ASSERT_EQ(boxes.size(), tail == 2 ? 1u : 2u) << at;
      EXPECT_EQ(boxes[0].text, c.text) << at;
      EXPECT_EQ(boxes[0].caption, c.title) << at;
      // The 0xF0 mask keeps the icon bits of the Win32 message box style and drops the button
      // bits.
      EXPECT_EQ(boxes[0].style & 0xF0u, c.icon) << at;
      if (tail < 2) {
        EXPECT_EQ(boxes[1].text, tail == 0 ? kSuccess : kFailure) << at;
        EXPECT_EQ(boxes[1].caption, u"Print Cover Note");
        // The cancellation repeats the confirmation but for its kind and the two references.
        ASSERT_EQ(wlog.calls.size(), 1u) << at;
        // The references go in the order second, then first, as in the cancellation request tested
        // further down.
        EXPECT_NE(wlog.calls[0].find(u"|CCN|"), BStr::npos);
        EXPECT_NE(wlog.calls[0].find(u"|CFB0001|CFA0001|"), BStr::npos);
      } else {
        EXPECT_TRUE(wlog.calls.empty()) << at;
      }
      // Only a cancelled confirmation has to be sent again with the next issue.
      EXPECT_EQ(State().ISMConfirmationToSend, tail == 0) << at;
      // Exactly one write is expected: a refusal is never retried.
      EXPECT_EQ(wlog.writes.size(), 1u) << at;
      // For the fixture's default user the print button comes back after every refusal. The next
      // test varies the user.
      EXPECT_TRUE(ButtonEnabled(u"cmdPrint")) << at;
      EXPECT_FALSE(State().IsCoverNoteIssued);
    }
  }
}

// Only agent types A and R get the button back, and only when not read-only. A read-only value
// other than "0" or "1", here "x", behaves like "0".
TEST_F(WriteStatusTest, TheRequestAndTheButtonRuleAfterARefusal) {
  struct Case {
    const char16_t* agentType;
    const char16_t* readOnly;
    bool enabled;
  };
  const Case cases[] = {{u"A", u"0", true}, {u"R", u"0", true}, {u"H", u"0", false},
                        {u"M", u"0", false}, {u"A", u"1", false}, {u"A", u"x", true}};
  for (const Case& c : cases) {
    ClearAll();
    State().UserAgentType = c.agentType;
    State().ReadOnlyUser = c.readOnly;
    Reply(3);
    main->WriteCoverNote(run);
    EXPECT_EQ(ButtonEnabled(u"cmdPrint"), c.enabled) << ToUtf8(c.agentType) << ToUtf8(c.readOnly);
  }
  // The seven parameters of the write: user, number, replaced note, record, agent, issue type, and
  // the last reply's second item.
  State().IsExistingCoverNote = true;
  // These values are set before ClearAll and still appear in the expected write, so ClearAll
  // leaves them in place.
  Record().CoverNoteNumber = u"A-000000";
  // The seventh parameter is this stored second item of the last reply. It is emptied here so it
  // reads "".
  State().WriteReply2 = u"";
  ClearAll();
  Reply(3);
  main->WriteCoverNote(run);
  EXPECT_EQ(wlog.writes.at(0),
            (std::vector<BStr>{u"agent01", u"A-000001", u"A-000000", u"REC", u"AG001", u"2", u""}));
}

// Status 9 (referred) carries the number and the referral key after P. The second write is
// accepted with status 0.
TEST_F(WriteStatusTest, AReferredRiskIsWrittenAgainWithTheApprovalAndTheReferralKey) {
  Reply(9, u"A-000007" + P + u"KEY9");
  Reply(0, u"A-000007");
  // The referral page answers "OK", then D, then the remarks the user typed.
  fe.AnswerDialog(u"COVRisk.htm", Variant(u"OK" + D + u"please approve"));
  Issue();
  // Two writes are expected: the first, and the retry after the referral page was accepted.
  ASSERT_EQ(wlog.writes.size(), 2u);
  // The referral page shows the reasons of the key; the retry carries the key and the decision.
  ASSERT_FALSE(fe.Dialogs().empty());
  // The key alone is passed to the referral page as its argument.
  EXPECT_EQ(fe.Dialogs()[0].argument.ToDisplayText(), u"KEY9");
  // The features string is pinned character for character, so any change to the dialog's size or
  // options fails here.
  EXPECT_EQ(fe.Dialogs()[0].features,
            u"status=no; dialogwidth=450px; dialogheight=280px; help: no; resizable: no; center: yes';");
  // The retry keeps the number the first reply gave. Index 6 of the write, the seventh parameter,
  // now carries the key.
  EXPECT_EQ(wlog.writes[1][1], u"A-000007");
  EXPECT_EQ(wlog.writes[1][6], u"KEY9");
  // Field 124 of the retried record is the approval indicator and field 125 the remarks from the
  // referral page.
  EXPECT_EQ(WrittenField(1, 124), u"R");
  EXPECT_EQ(WrittenField(1, 125), u"please approve");
  // Written for approval: nothing is printed, the user is told, the screen is cleared.
  EXPECT_TRUE(Has(BoxTexts(), u"Cover Note [A-000007] has been submitted for approval."));
  // Neither any print call nor the reset follows a write for approval.
  EXPECT_TRUE(std::none_of(wlog.calls.begin(), wlog.calls.end(), [](const BStr& c) { return c.starts_with(u"print"); }));
  EXPECT_FALSE(State().IsResetAfterIssue);
  EXPECT_EQ(Record().Name, u"");
}

// Each approval status asks one question, and for status 14 also opens COVRisk. A declined
// decision is not retried, and the approval indicators it would have set stay empty.
TEST_F(WriteStatusTest, TheDecisionsOfTheApprovalStatuses) {
  struct Case {
    std::int32_t status;
    std::vector<int> answers;  // the question's answer
    const char16_t* riskAnswer;  // COVRisk's answer, or null when not opened
    bool retried;
    // approval, loading, blacklist, client blacklist after the run
    const char16_t *approval, *loading, *blacklist, *client;
  };
  const Case cases[] = {
      {13, {ui::IDYES}, nullptr, true, u"R", u"L", u"", u""},
      {13, {ui::IDNO}, nullptr, true, u"", u"I", u"", u""},
      {13, {ui::IDCANCEL}, nullptr, false, u"", u"", u"", u""},
      {14, {ui::IDYES}, u"OK\uFFFDok", true, u"R", u"R", u"", u""},
      {14, {ui::IDNO}, u"OK\uFFFDok", true, u"R", u"I", u"", u""},
      {14, {ui::IDYES}, u"CANCEL\uFFFD", false, u"", u"", u"", u""},
      {9, {}, nullptr, false, u"", u"", u"", u""},  // the referral page closed
      {15, {ui::IDYES}, nullptr, true, u"R", u"", u"R", u""},
      {16, {ui::IDNO}, nullptr, false, u"", u"", u"", u""},
      {17, {ui::IDYES}, nullptr, true, u"R", u"", u"R", u""},
      {18, {ui::IDYES}, nullptr, true, u"R", u"", u"R", u"R"},
      {18, {ui::IDNO}, nullptr, false, u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    ClearAll();
    CoverNoteRecord& r = Record();
    // Every indicator starts empty, so a declined case can show that nothing was set.
    r.ApprovalInd = r.LoadingApprovalInd = r.BlacklistApprovalInd = r.ClientBlacklistApprovalInd = u"";
    r.ApprovalRemarks = u"";
    // With the confirmation that Confirmed() sets up, every declined decision ends in an ISM
    // cancellation, which the kSuccess check below relies on.
    Confirmed();
    Reply(c.status, u"A-000001" + P + u"KEY");
    Reply(3);  // the retry is refused, so the entry stays for the test to read
    // Answers are queued before the run and consumed by the questions in order.
    for (int a : c.answers) ui->Answer(a);
    if (c.riskAnswer) fe.AnswerDialog(u"COVRisk.htm", Variant(BStr(c.riskAnswer)));
    main->WriteCoverNote(run);
    std::string at = "status " + std::to_string(c.status);
    EXPECT_EQ(wlog.writes.size(), c.retried ? 2u : 1u) << at;
    if (c.retried) {
      // Fields 124, 160, 161 and 169 of the retried record hold the approval, loading, blacklist
      // and client blacklist indicators.
      EXPECT_EQ(WrittenField(1, 124), c.approval) << at;
      EXPECT_EQ(WrittenField(1, 160), c.loading) << at;
      EXPECT_EQ(WrittenField(1, 161), c.blacklist) << at;
      EXPECT_EQ(WrittenField(1, 169), c.client) << at;
      // Every retry carries the key from the first reply in the seventh parameter.
      EXPECT_EQ(wlog.writes[1][6], u"KEY") << at;
    } else {
      EXPECT_TRUE(Has(BoxTexts(), kCancelled)) << at;
      EXPECT_TRUE(Has(BoxTexts(), kSuccess)) << at;
      EXPECT_EQ(r.ApprovalInd, c.approval) << at;
      EXPECT_EQ(r.LoadingApprovalInd, c.loading) << at;
      EXPECT_EQ(r.BlacklistApprovalInd, c.blacklist) << at;
    }
  }
}

// Paymode W marks an online payment, held in ReadItem132. Three runs end without an issue (a
// cancelled question, a refusal, a No), and the payment item must come through all of them
// unchanged.
TEST_F(WriteStatusTest, TheOnlinePaymentSurvivesEveryRunThatDidNotIssue) {
  Record().Paymode = u"W";
  Record().ReadItem132 = u"PAY1" + D + u"350";
  Reply(13);
  ui->Answer(ui::IDCANCEL);
  main->WriteCoverNote(run);
  Reply(2);
  main->WriteCoverNote(run);
  Reply(16);
  ui->Answer(ui::IDNO);
  main->WriteCoverNote(run);
  EXPECT_EQ(Record().ReadItem132, u"PAY1" + D + u"350");
  // Issued: the receipt prints the payment, which is then taken off the entry.
  ClearAll();
  Record().ReadItem132 = u"PAY1" + D + u"350";
  Reply(0);
  // The first answer closes the "saved" box. The second accepts the receipt question.
  ui->Answer(0);           // saved
  ui->Answer(ui::IDOK);    // print the receipt
  Issue();
  // The receipt call carries the note's number and the whole payment item, with D intact.
  EXPECT_TRUE(Has(wlog.calls, u"receipt A-000001 PAY1" + D + u"350"));
  // Once printed on the receipt, the payment is cleared so it cannot be receipted again.
  EXPECT_EQ(Record().ReadItem132, u"");
}

// Statuses 95 and 97 mean the write's answer was lost. Instead of writing again, the note is read
// back by user, number and agent, and the outcome depends on whether the read answers.
TEST_F(WriteStatusTest, AWriteWhoseAnswerWasLostIsLookedUpNotWrittenAgain) {
  const BStr readInput = u"agent01" + P + u"A-000001" + P + u"AG001" + P + u"0";
  // The server filed it: the issue carries on as written.
  std::vector<BStr> fields(207);
  fields[3] = u"TAN AH KOW";
  fields[25] = u"WXY1234";
  server.Answer(u"UlvoGIUWR.CoverNote.Read", readInput, JoinText(fields, u"\uFFFE"), 0);
  Reply(95, u"");
  main->WriteCoverNote(run);
  // Only one write is made: the note was found, so the issue goes on to print and reset.
  EXPECT_EQ(wlog.writes.size(), 1u);
  EXPECT_TRUE(Has(wlog.calls, u"print A-000001 in mode 2"));
  // ... to its end: the reset begins a new entry, no note issued in it yet.
  EXPECT_EQ(Record().Name, u"");
  EXPECT_FALSE(State().IsCoverNoteIssued);

  // The server has no such note: a refusal like any other.
  ClearAll();
  State().IsCoverNoteIssued = false;
  // The read fails with an empty answer, so the run ends like a refusal, with the unknown-error
  // box and a successful cancellation.
  server.Answer(u"UlvoGIUWR.CoverNote.Read", readInput, u"", 1);
  Confirmed();
  Reply(97, u"");
  main->WriteCoverNote(run);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{
                            u"An unknown error has occurred. Please consult your system administrator immediately.",
                            kSuccess}));

  // Nobody can tell: the user is asked to look; the confirmation is not cancelled.
  ClearAll();
  // Answers are keyed by the method name, "|" and the input. Erasing the key leaves the read
  // unanswered.
  server.answers.erase(u"UlvoGIUWR.CoverNote.Read|" + readInput);
  Confirmed();
  Reply(97, u"");
  main->WriteCoverNote(run);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"The server did not confirm whether Cover Note [A-000001] has been saved.\r\n"
                                           u"Please check the cover note in the enquiry before you issue it again."}));
  // When the outcome is unknown neither a cancellation nor a print is made.
  EXPECT_TRUE(wlog.calls.empty());
  EXPECT_FALSE(State().IsCoverNoteIssued);
}

using AfterWriteTest = CoverNoteWriteTest;

// The write runs inside the save callback, so the reset has to wait for the save to end. IssueMode
// reaches the print call as its mode.
TEST_F(AfterWriteTest, AnIssueIsPrintedByTheIssueModeAndTheScreenReset) {
  run.IssueMode = 3;
  Reply(0, u"A-000004");
  BStr nameWhenTheSaveEnded;
  bool issuedWhenTheSaveEnded = false;
  log.onSave = [&](COVMain& m) {
    m.WriteCoverNote(run);
    // These are captured after the write, while still inside the save. The name still being there
    // shows the reset had not run yet.
    nameWhenTheSaveEnded = Record().Name;
    issuedWhenTheSaveEnded = State().IsCoverNoteIssued;
  };
  // The command starts the save, and through onSave the write.
  Command(u"cmdPrint");
  // The reset waited in the queue until the save had ended.
  EXPECT_EQ(nameWhenTheSaveEnded, u"TAN AH KOW");
  ASSERT_EQ(wlog.calls.size(), 1u);
  EXPECT_EQ(wlog.calls[0], u"print A-000004 in mode 3");
  EXPECT_EQ(BoxTexts().at(0), u"Cover Note [A-000004] has been saved successfully.");
  EXPECT_EQ(Boxes().at(0).caption, u"Save Cover Note");
  EXPECT_TRUE(main->IsCoverNoteSaved);
  // The note counted as issued when the save ended. The reset afterwards starts a new entry with
  // the flag cleared.
  EXPECT_TRUE(issuedWhenTheSaveEnded);
  // The reset ran after the save: a new entry with the next number, no note issued in it yet.
  EXPECT_FALSE(State().IsCoverNoteIssued);
  EXPECT_FALSE(State().IsResetAfterIssue);
  EXPECT_EQ(Record().Name, u"");
  EXPECT_TRUE(ButtonEnabled(u"cmdPrint"));
}

// Each of five markers alone makes a successful write a submission for approval rather than an
// issue. Loading "I" is the value that asks for no approval, and ExcApp "0" likewise.
TEST_F(AfterWriteTest, ApprovalNeededIsReportedNotPrinted) {
  for (int which = 0; which < 5; ++which) {
    ClearAll();
    CoverNoteRecord& r = Record();
    r.Name = u"TAN";
    r.ApprovalInd = which == 0 ? u"R" : u"";
    r.LoadingApprovalInd = which == 1 ? u"L" : u"I";
    r.BlacklistApprovalInd = which == 2 ? u"R" : u"";
    r.ClientBlacklistApprovalInd = which == 3 ? u"R" : u"";
    r.ExcApp = which == 4 ? u"1" : u"0";
    Reply(0);
    main->WriteCoverNote(run);
    EXPECT_EQ(BoxTexts().at(0), u"Cover Note [A-000001] has been submitted for approval.") << which;
    // Nothing is printed for a note waiting for approval, yet it still counts as saved.
    EXPECT_TRUE(wlog.calls.empty()) << which;
    EXPECT_TRUE(main->IsCoverNoteSaved);
  }
}

// Transaction type O only saves. The entry, its number and the current tab stay, and the Save
// button is disabled.
TEST_F(AfterWriteTest, ASavedCoverNoteIsNeitherPrintedNorReset) {
  Record().TransactionType = u"O";
  LoadTab(u"COVCover");
  Reply(0);
  Issue();
  EXPECT_TRUE(wlog.calls.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Cover notes have been saved successfully."}));
  EXPECT_EQ(Record().Name, u"TAN AH KOW");
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000001");
  EXPECT_TRUE(State().IsExistingCoverNote);
  EXPECT_FALSE(ButtonEnabled(u"cmdSave"));
  EXPECT_EQ(State().CurrentPage, u"COVCover");
}

// Declining the receipt question skips only the receipt. The note is printed and the entry reset
// regardless.
TEST_F(AfterWriteTest, TheReceiptIsOfferedForAnOnlinePayment) {
  Record().Paymode = u"W";
  Record().ReadItem132 = u"REF";
  Reply(0);
  // The first answer closes the "saved" box. IDCANCEL then declines the receipt.
  ui->Answer(0);
  ui->Answer(ui::IDCANCEL);
  Issue();
  auto boxes = Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            u"Proceed to print payment acknowledgment receipt for [A-000001; TAN AH KOW] ?\r\n\r\nWARNING!!! Remember to "
            u"remove your pre-printed cover note from the printer before continue printing the payment acknowledgement "
            u"receipt.");
  // The receipt question offers OK and Cancel with the question icon.
  EXPECT_EQ(boxes[1].style, static_cast<std::uint32_t>(ui::MB_OKCANCEL | ui::MB_ICONQUESTION));
  EXPECT_EQ(wlog.calls, (std::vector<BStr>{u"print A-000001 in mode 2"}));
  EXPECT_EQ(Record().Name, u"");  // reset all the same
}

// A reissue moves the NCD confirmation from the old number to the new one. The move's status picks
// the wording of the saved message, while printing and the next number are unaffected.
TEST_F(AfterWriteTest, AReissueMovesTheNCDConfirmationAndShowsTheNewNumber) {
  State().EntryMode = kModeReissue;
  LoadTab(u"COVCover");
  // The move's input is the old and the new number joined by U+FFFE, from ReissueReadValue1 and
  // ReissueReadValue2 below.
  const BStr move = u"A-000050\uFFFEA-000001";
  struct Case {
    std::int32_t status;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, u"Cover Note [A-000001] has been saved successfully.\r\nNCD ISM Confirmation has been updated from [A-000050] "
          u"to [A-000001]"},
      {1, u"Cover Note [A-000001] has been saved successfully but failed to update NCD ISM Confirmation from "
          u"[A-000050]"}};
  for (const Case& c : cases) {
    ClearAll();
    server.Answer(u"UlvoGIUWR.CoverNote.UpdateNCDInfoForReissue", move, u"done", c.status);
    // AutoNumber is asked with the agent code, P, and "0". Its answer becomes the pending number.
    server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"A-000002", 1);
    State().CurrentPage = kTabCover;
    State().ReissueReadValue1 = u"A-000050";
    State().ReissueReadValue2 = u"A-000001";
    Reply(0);
    main->WriteCoverNote(run);
    EXPECT_EQ(BoxTexts().at(0), c.text);
    EXPECT_EQ(State().PendingCoverNoteNumber, u"A-000002");
    EXPECT_TRUE(Has(wlog.calls, u"print A-000001 in mode 2"));
  }
}

// A failing print is reported, yet the issue still takes the next number and resets.
TEST_F(AfterWriteTest, APrintThatFailsIsShownAndTheIssueStillEnds) {
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"A-000005", 1);
  wlog.printFails = true;
  Reply(0, u"A-000004");
  Issue();
  const auto boxes = BoxTexts();
  ASSERT_GE(boxes.size(), 2u);
  // The printer error is the second-to-last box and the saved message the last, so the failure is
  // shown before the saved message.
  EXPECT_NE(boxes[boxes.size() - 2].find(u"the printer is gone"), BStr::npos) << ToUtf8(boxes[boxes.size() - 2]);
  EXPECT_EQ(boxes.back(), u"Cover Note [A-000004] has been saved successfully.");
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000005");  // the next number
  EXPECT_EQ(Record().Name, u"");                           // and the reset: a new entry,
  EXPECT_FALSE(State().IsCoverNoteIssued);                 // no note issued in it yet
}

// An empty AutoNumber answer is reported and leaves no pending number, but the entry is still
// reset.
TEST_F(AfterWriteTest, NoNextNumberIsReportedAndTheEntryStillReset) {
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"", 0);
  State().NextCoverNoteNumber = u"A-000001";
  Reply(0);
  Issue();
  EXPECT_TRUE(Has(BoxTexts(), u"No next cover note number available!"));
  EXPECT_EQ(State().PendingCoverNoteNumber, u"");
  EXPECT_EQ(Record().Name, u"");
}


// Each test here sets up its request data through FillRequest. ISM's reply is simulated through
// Answer, which installs a hook that fills the state when the confirmation is sent.
class IsmRequestTest : public CoverNoteWriteTest {
 protected:
  void FillRequest() {
    CoverNoteEntryState& s = State();
    s.AgentRecordField6 = u"F6";
    // Key 4 is the key the NCD tab's completeness check needs. Key 7 is the motor cover code
    // looked up by SQL.
    s.NCDRequestKeys = {u"AG001", u"", u"INS01", u"", u"OLD1", u"800101145555", u"A123", u"01"};
    s.NCDRequestPIAMClassCode = u"11";
    s.NCDRequestVehicle = {u"07", u"wxy1234", u"ch1", u"", u"", u""};
    s.PlaceholderVehicleNumber = u"NEWREG";
    Record().CoverNoteNumber = u"A-000001";
    // Each table entry is a level and its percent joined by U+FFFE: level 2 is 30, level 3 is
    // 38.33.
    s.NCDTable = {u"0\uFFFE0", u"1\uFFFE25", u"2\uFFFE30", u"3\uFFFE38.33", u"4\uFFFE45", u"5\uFFFE55"};
    s.LowestNCDCode = u"0";
    s.HighestNCDCode = u"5";
    // Insurers are separated by U+FFFF, and each one's code and name by U+FFFE.
    s.InsurerList = u"INS01\uFFFEALPHA INSURANCE\uFFFFINS02\uFFFEBETA ASSURANCE";
    // SQL answers are matched on the exact statement text, so a query built any other way gets no
    // answer.
    server.Answer(kSql, u"SELECT PIAMCode FROM Insurer WHERE JPJCode = 'INS01'", u"101");
    server.Answer(kSql, u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = '01'", u"COMP");
    server.Answer(kSql, u"SELECT TOP 1 JPJCode FROM Insurer WHERE PIAMCode = '101'", u"INS01");
  }
  // ISM's confirmation answer: previous insurer 101, the level and next NCD date given, the
  // previous policy at level 2 from 15 Jul 2023.
  void Answer(const BStr& level, const BStr& next) {
    // In the answer, index 2 is the previous insurer's code and 4 and 7 the two references. Index
    // 5 is the confirmed level and 6 the next NCD date. Index 8 is the previous level, and 9 and
    // 10 the previous policy's dates, all as ddmmyyyy.
    std::vector<BStr> answer(15);
    answer[2] = u"101";
    answer[4] = u"CFA0001";
    answer[5] = level;
    answer[6] = next;
    answer[7] = u"CFB0001";
    answer[8] = u"2";
    answer[9] = u"15072023";
    answer[10] = u"14072024";
    // The hook runs at the confirmation call and leaves the answer held, as a real reply would.
    wlog.confirmation = [answer](CoverNoteEntryState& s) {
      s.ISMResponseHeld = true;
      s.IsISMConfirmed = true;
      s.ISMConfirmResponse = answer;
    };
  }
  // This is the SQL method the three lookups in FillRequest answer.
  static constexpr char16_t kSql[] = u"DazoRodazaded.Maintenance.ExecuteSQLStmt";
};

TEST_F(IsmRequestTest, IncompleteRequestDataSendNothing) {
  // With all eight keys empty the NCD tab's check fails first and that tab is shown. Filling key 4
  // alone moves the complaint to the Cover tab.
  State().NCDRequestKeys.assign(8, BStr());
  main->ConfirmNCDWithISM();
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Data on [NCD] is incomplete!"}));
  EXPECT_EQ(State().CurrentPage, u"COVNCD");
  State().NCDRequestKeys[4] = u"OLD1";
  // The transcript is cleared so the second check sees only the second message.
  ui->ClearTranscript();
  main->ConfirmNCDWithISM();
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Data on [Cover] is incomplete!"}));
  EXPECT_EQ(State().CurrentPage, u"COVCover");
  EXPECT_TRUE(wlog.calls.empty());
}

TEST_F(IsmRequestTest, TheConfirmationRequestAndItsCancellation) {
  FillRequest();
  main->ConfirmNCDWithISM();
  ASSERT_EQ(wlog.calls.size(), 1u);
  // The expected request is traced from FillRequest. 101 is the insurer's PIAM code found by SQL,
  // and COMP the motor cover found for key 7 "01". Use code "07" is sent as 7, and the vehicle and
  // chassis are upper-cased.
  EXPECT_EQ(wlog.calls[0], u"confirm ISM F6|AG001|210|101|CFO|OLD1|800101145555|A123|COMP|11|7|WXY1234|CH1||||agent01|A-000001");
  // The request is kept as sent, and the cancellation is later built from it.
  EXPECT_EQ(State().ISMConfirmRequest, State().NCDRequestRecord);
  // No reply is held yet, because no confirmation hook is installed.
  EXPECT_FALSE(State().ISMResponseHeld);

  // An open cover, a reissue, a use code without a leading zero; a motor cover outside the list
  // is not looked up.
  wlog.calls.clear();
  server.calls.clear();
  Record().VehicleNumber = u"newreg";
  State().EntryMode = kModeReissue;
  State().NCDRequestCoverNoteNumber = u"A-000050";
  State().NCDRequestVehicle[0] = u"12";
  State().NCDRequestKeys[7] = u"O'B";
  main->ConfirmNCDWithISM();
  // Between the two requests the kind goes from CFO to CFN, and the reissue's old number replaces
  // the current one. Use code 12 passes unchanged, and the motor cover field is empty.
  EXPECT_EQ(wlog.calls.at(0), u"confirm ISM F6|AG001|210|101|CFN|OLD1|800101145555|A123||11|12|WXY1234|CH1||||agent01|A-000050");
  // A code holding a quote is never looked up, so no statement carries it even in quoted form.
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"O''B"), BStr::npos);

  // The cancellation is the confirmation with its kind and the two references.
  State().ISMConfirmRef = u"REF-A";
  State().ISMConfirmRef2 = u"REF-B";
  // The cancellation copies the confirmation request, with kind CCN at index 4, the second
  // reference at 14 and the first at 15.
  main->CancelISMConfirmation();
  TextList expected = State().ISMConfirmRequest;
  expected[4] = u"CCN";
  expected[14] = u"REF-B";
  expected[15] = u"REF-A";
  EXPECT_EQ(State().ISMCancelRequest, expected);
}

// The next NCD date from ISM is compared with the cover note's effective date. On or after it the
// confirmed level is used. Before it the level below is used on the same vehicle, and 0% on
// another.
TEST_F(IsmRequestTest, TheConfirmedNCDAgainstTheCoverNotesDate) {
  struct Case {
    const char16_t* effective;
    const char16_t* exVehicle;
    const char16_t* level;
    const char16_t *yearBefore, *percentBefore;
    const char16_t *year, *percent;
    bool applied;
    const char16_t* message;  // "" none
  };
  // 20 Jul is after 15 Jul: the confirmed 3 (38.33) replaces 2 (30), with a message. On 15 Jul,
  // equal to the date, the record already holds 3, so nothing is applied. Level 9 is not in the
  // table, and the record keeps 5 and 55 with nothing applied.
  const Case cases[] = {
      // on or after the next NCD date: the confirmed level, with a message when it differs
      {u"20-Jul-2024", u"WXY1234", u"3", u"2", u"30", u"3", u"38.33", true,
       u"Confirmed NCD % different from calculated NCD %.\r\nConfirmed NCD % : 38.33\r\nCalculated NCD % : 30\r\n"
       u"Cover Note will be issued with confirmed NCD."},
      {u"15-Jul-2024", u"WXY1234", u"3", u"3", u"38.33", u"3", u"38.33", false, u""},
      {u"20-Jul-2024", u"WXY1234", u"9", u"5", u"55", u"5", u"55", false, u""},
      // before it on the same vehicle: the level below; level 0 gives the lowest
      {u"01-Jul-2024", u"WXY1234", u"3", u"3", u"38.33", u"2", u"30", true, u""},
      {u"01-Jul-2024", u"WXY1234", u"0", u"3", u"38.33", u"0", u"0", true, u""},
      // before it on another vehicle: 0%
      {u"01-Jul-2024", u"OTHER1", u"3", u"3", u"38.33", u"0", u"0", true,
       u"Next NCD effective date is greater than cover note effective date. Cover note will be issued with 0% NCD.\r\n"
       u"[NCD Eff Date: 15/Jul/2024]\r\n[Cover Note Eff Date: 01/Jul/2024]"},
  };
  for (const Case& c : cases) {
    ClearAll();
    FillRequest();
    CoverNoteRecord& r = Record();
    r.EffectiveDate = c.effective;
    r.VehicleNumber = u"WXY1234";
    r.ExVehNo = c.exVehicle;
    r.NCDYear = c.yearBefore;
    r.NCDPercentText = c.percentBefore;
    // The previous insurer is emptied, so the checks below can show the answer fills it.
    r.ExInsurerYes = false;
    r.ExInsurerCode = u"";
    State().IsISMNCDApplied = false;
    // "15072024" reaches the record as 15-Jul-2024 and the message as 15/Jul/2024.
    Answer(c.level, u"15072024");
    main->ConfirmNCDWithISM();
    std::string at = ToUtf8(c.effective) + " " + ToUtf8(c.level) + " " + ToUtf8(c.exVehicle);
    EXPECT_EQ(r.NCDYear, c.year) << at;
    EXPECT_EQ(r.NCDPercentText, c.percent) << at;
    EXPECT_EQ(State().IsISMNCDApplied, c.applied) << at;
    EXPECT_EQ(BoxTexts(), BStr(c.message).empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message}) << at;
    // What every answer leaves: the references and next NCD date written with the note, and the
    // previous insurer and policy as ISM knows them.
    EXPECT_EQ(r.ISMResponseField4, u"CFA0001");
    EXPECT_EQ(r.ISMResponseField7, u"CFB0001");
    EXPECT_EQ(r.NextNCDEffDate, u"15-Jul-2024");
    // INS01 comes from the reverse SQL lookup of code 101, and the name from InsurerList.
    EXPECT_EQ(r.ExInsurerCode, u"INS01");
    EXPECT_EQ(r.ExInsurer, u"ALPHA INSURANCE");
    EXPECT_TRUE(r.ExInsurerYes);
    EXPECT_EQ(r.ExNCD, u"2");
    // The previous level 2 becomes 30 through the NCD table.
    EXPECT_EQ(r.ExNCDText, u"30");
    EXPECT_EQ(r.ExEffDate, u"15/Jul/2023");
    EXPECT_EQ(r.ExExpDate, u"14/Jul/2024");
  }
  // A transfer of road-tax purposes compares the date of issue; no answer changes nothing.
  ClearAll();
  FillRequest();
  // Transaction type F compares the date of issue, 20 Jul, which is after 15 Jul. So the other
  // vehicle does not force 0%, and the confirmed 2 matches the record.
  Record().TransactionType = u"F";
  Record().EffectiveDate = u"01-Jul-2024";
  Record().DateOfIssue = u"20-Jul-2024";
  Record().ExVehNo = u"OTHER1";
  Record().NCDYear = u"2";
  Record().NCDPercentText = u"30";
  Answer(u"2", u"15072024");
  main->ConfirmNCDWithISM();
  EXPECT_EQ(Record().NCDYear, u"2");
  EXPECT_TRUE(BoxTexts().empty());
  ClearAll();
  // Without the hook ISM gives no answer, and the record keeps its level.
  wlog.confirmation = nullptr;
  Record().NCDYear = u"4";
  main->ConfirmNCDWithISM();
  EXPECT_EQ(Record().NCDYear, u"4");
}

TEST_F(IsmRequestTest, ResetToZeroClearsTheNCDAndTheISMValues) {
  CoverNoteRecord& r = Record();
  r.NCDAmount = u"100.00";
  r.NCDPercentText = u"25";
  r.NCDYear = u"1";
  r.NextNCDEffDate = u"15-Jul-2024";
  r.NCDInfoVehNo = u"OLD1";
  r.ISMResponseField4 = u"A";
  r.ISMResponseField7 = u"B";
  main->ResetNCDToZero();
  // Amount, percent and level become "0" each, and the four other fields become empty.
  EXPECT_EQ(r.NCDAmount + r.NCDPercentText + r.NCDYear, u"000");
  EXPECT_EQ(r.NextNCDEffDate + r.NCDInfoVehNo + r.ISMResponseField4 + r.ISMResponseField7, u"");
}

}  // namespace
}  // namespace pelmar::covernote::test
