// The save workflow after its checks: the issue mode chosen by the installation, the voiding of
// skipped numbers, the number of an agent taken by another user, the client write, the online
// payment and the payment kept for a retry, the issue confirmation and the ISM NCD question.
#include "pages/covernote/tests/issue_fixture.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::covernote::test {
namespace {

const BStr I = u"\uFFFB";
// The question shown when the ISM confirmation fails; the cases below compare box texts against it
// by prefix.
constexpr char16_t kISMQuestion[] = u"ISM Confirmation failed. Proceed issuance with 0% NCD?";

using IssueWorkflowTest = IssueTest;

// Writes one issue switch under the UI key of HKEY_LOCAL_MACHINE through the registry component,
// where the next issue reads the installation's choice.
void SetIssueValue(const BStr& name, const BStr& value) {
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                  BStr(toolkit::modStdUI::kUiKey), name, value);
}

// Each case first sets all five switches to "0" so that nothing from an earlier case carries over,
// then applies its own pairs in order. The expected values show that the last switch set to "1",
// in the fixed order Manual, Auto, Computerised, DigiSign, ECNote, picks the mode. For example,
// Manual plus ECNote gives mode 4, and DigiSign plus Auto gives 3. With no switch set, the mode is
// 0.
TEST_F(IssueWorkflowTest, TheIssueModeIsTheLastOfTheInstallationsValuesSetToOne) {
  struct Case {
    std::vector<std::pair<const char16_t*, const char16_t*>> values;
    std::int32_t type, mode;
    const char16_t* generated;  // the first line of the confirmation
  };
  // Modes 0 and 1 put the number in the confirmation's first line, while the type-2 cases (modes 2
  // to 4) show the unnumbered "New cover note" line instead.
  const Case cases[] = {
      {{}, 0, 0, u"Cover Note [A-000001] will be generated."},
      {{{u"Cover Note Issue Manual", u"1"}, {u"Cover Note Issue Auto", u"0"}}, 0, 0,
       u"Cover Note [A-000001] will be generated."},
      {{{u"Cover Note Issue Auto", u"1"}}, 1, 1, u"Cover Note [A-000001] will be generated."},
      {{{u"Cover Note Issue Computerised", u"1"}}, 2, 2, u"New cover note will be generated."},
      {{{u"Cover Note Issue DigiSign", u"1"}, {u"Cover Note Issue Auto", u"1"}}, 2, 3,
       u"New cover note will be generated."},
      {{{u"Cover Note Issue Manual", u"1"}, {u"Cover Note Issue ECNote", u"1"}}, 2, 4,
       u"New cover note will be generated."},
  };
  for (const Case& c : cases) {
    // Several cases share the same first line, so the trace adds the expected mode to tell them
    // apart.
    SCOPED_TRACE(ToUtf8(c.generated) + " mode " + std::to_string(c.mode));
    for (auto name : {u"Cover Note Issue Manual", u"Cover Note Issue Auto", u"Cover Note Issue Computerised",
                      u"Cover Note Issue DigiSign", u"Cover Note Issue ECNote"})
      SetIssueValue(name, u"0");
    for (const auto& [name, value] : c.values) SetIssueValue(name, value);
    PassingEntry();
    // The one queued answer is OK to the confirmation, the only box each case expects.
    ui->Answer(ui::IDOK);
    Issue();
    ASSERT_EQ(issue.writes.size(), 1u);
    EXPECT_EQ(issue.writes[0].IssueType, c.type);
    EXPECT_EQ(issue.writes[0].IssueMode, c.mode);
    ASSERT_EQ(Boxes().size(), 1u);
    // The confirmation is the case's first line, a CRLF, then the question that names the entry's
    // fields between brackets, separated by "; ".
    EXPECT_EQ(Boxes()[0].text, BStr(c.generated) + u"\r\nProceed to issue Cover Note for [; TAN AH KOW; 1,234.50] ?");
  }

  // A value that is no number stops the issue with the conversion error.
  SetIssueValue(u"Cover Note Issue Auto", u"yes");
  // The switches of the last case are still set, so only the unconvertible Auto value decides this
  // run.
  PassingEntry();
  Issue();
  EXPECT_TRUE(issue.writes.empty());
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The single box starts with the error number 13 and ": ", and no write happens.
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
}

TEST_F(IssueWorkflowTest, SkippedNumbersAreVoidedOneByOneWithAReasonAndTheIssueStops) {
  // CheckSequence for the entry's number answers with four skipped numbers and status 1, which
  // makes the issue offer each of them in the void dialog before anything else.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckSequence", u"A-000001",
                u"A-000097\uFFFFA-000098\uFFFFA-000099\uFFFFA-000100", 1);
  // Builds the CancelWithReason input: the number and the reason sit between two fixed fixture
  // identifiers and a trailing "V", joined with the same separator as I.
  auto voidInput = [](const BStr& number, const BStr& reason) {
    return JoinText(std::vector<BStr>{u"agent01", number, u"AG001", reason, u"V"}, u"\uFFFB");
  };
  // Statuses 0, 1 and 7 give each void its own box: success, no permission, and a third box whose
  // text is not checked.
  server.Answer(u"UlvoGIUWR.CoverNote.CancelWithReason", voidInput(u"A-000098", u"TORN"), u"", 0);
  server.Answer(u"UlvoGIUWR.CoverNote.CancelWithReason", voidInput(u"A-000099", u"LOST"), u"", 1);
  server.Answer(u"UlvoGIUWR.CoverNote.CancelWithReason", voidInput(u"A-000100", u"WET"), u"", 7);
  PassingEntry();
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant());  // closed: A-000097 stays unused
  // From here each answer is "True" or "true", a ";" and the reason. The first item is matched
  // without regard to case, since the lowercase answer still voids A-000099.
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;TORN")));
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"true;LOST")));
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;WET")));
  Issue();
  std::vector<frontend::DialogCall> dialogs = DialogsSince();
  ASSERT_EQ(dialogs.size(), 4u);
  // The dialog argument is "V;" followed by the number offered; only the first and last of the
  // four are checked.
  EXPECT_EQ(dialogs[0].argument.ToDisplayText(), u"V;A-000097");
  EXPECT_EQ(dialogs[3].argument.ToDisplayText(), u"V;A-000100");
  EXPECT_EQ(dialogs[0].features,
            u"status=no; dialogwidth=400px; dialogheight=300px; help: no; resizable: no; center: yes';");
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.CancelWithReason"),
            (std::vector<BStr>{voidInput(u"A-000098", u"TORN"), voidInput(u"A-000099", u"LOST"),
                               voidInput(u"A-000100", u"WET")}));
  std::vector<ui::MessageBoxRecord> boxes = Boxes();
  // There are three boxes, one per void call, and none for the dialog that was closed.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"Cover Note No. of [ A-000098 ] has been cancelled successfully.");
  EXPECT_EQ(boxes[1].text, u"You do not have the permission to void this Cover Note No. of [ A-000099 ]!");
  for (const auto& b : boxes) EXPECT_EQ(b.caption, u"Void Cover Note");
  // After the list the user starts the issue again: nothing was numbered or written.
  EXPECT_TRUE(issue.writes.empty());
  // The issue stops after the void list and before numbering, so no next number was asked for.
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.AutoNumber").empty());

  // An answer that is not True stops at once: the later numbers are not offered.
  PassingEntry();
  // The first answer is not True, so the loop ends at the first skipped number.
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"False;")));
  Issue();
  EXPECT_EQ(DialogsSince().size(), 1u);
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.CancelWithReason").empty());
  EXPECT_TRUE(Boxes().empty());

  // No gap (any other status, a failure too) goes on to the write.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckSequence", u"A-000001", u"", 97);
  PassingEntry();
  ui->Answer(ui::IDOK);
  Issue();
  // issue.calls records the fixture's steps in order, and the last one is the write with the
  // entry's number.
  EXPECT_EQ(issue.calls.back(), u"write A-000001");
}

TEST_F(IssueWorkflowTest, AReissueChecksTheSequenceOfItsNewNumberAndAsksForTheReason) {
  // A reissue replaces the existing note A-000050 with the next number, A-000001.
  PassingEntry();
  State().EntryMode = kModeReissue;
  State().IsExistingCoverNote = true;
  Record().CoverNoteNumber = u"A-000050";
  Record().ReadItem66 = u"ITEM66";
  State().NextCoverNoteNumber = u"A-000001";
  // The text after the ";" is the reason; it ends up in ReadItem116, with "R" in ReadItem115.
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;WRONG ADDRESS")));
  ui->Answer(ui::IDOK);
  Issue();
  std::vector<frontend::DialogCall> dialogs = DialogsSince();
  ASSERT_EQ(dialogs.size(), 1u);
  // The reason dialog gets "R;" and six fields joined with I: the number replaced, the insured
  // name, the item, a date, the vehicle and a date.
  EXPECT_EQ(dialogs[0].argument.ToDisplayText(),
            u"R;" + JoinText(std::vector<BStr>{u"A-000050", u"TAN AH KOW", u"ITEM66", u"14-Jun-2024", u"WXY1234",
                                               u"14-Jun-2024"},
                             I));
  // The sequence check runs on the new number, not on the note being replaced.
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.CheckSequence"), std::vector<BStr>{u"A-000001"});
  EXPECT_EQ(Record().ReadItem115, u"R");
  EXPECT_EQ(Record().ReadItem116, u"WRONG ADDRESS");
  ASSERT_EQ(Boxes().size(), 1u);
  // The confirmation names both the number generated and the number cancelled, each on its own
  // CRLF line.
  EXPECT_EQ(Boxes()[0].text,
            u"Cover Note [A-000001] will be generated.\r\nCover Note [A-000050] will be cancelled.\r\nProceed to issue "
            u"Cover Note for [; TAN AH KOW; 1,234.50] ?");
  ASSERT_EQ(issue.writes.size(), 1u);
  EXPECT_EQ(issue.writes[0].Number, u"A-000001");
  // Only the write carries the new number; the record keeps the number of the note replaced.
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000050");

  // Closing the reason dialog stops without a message.
  PassingEntry();
  State().EntryMode = kModeReissue;
  Record().CoverNoteNumber = u"A-000050";
  // No answer is queued for the reason dialog, so it returns as closed.
  Issue();
  EXPECT_EQ(DialogsSince().size(), 1u);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(issue.writes.empty());
}

TEST_F(IssueWorkflowTest, AnAgentsNumberTakenByAnotherUserIsReplacedByTheNextOne) {
  // AutoNumber for the agent and "0" answers A-000005 with status 1. The issue then tells the user
  // that A-000001 was taken and moves on to A-000005.
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001" + I + u"0", u"A-000005", 1);
  PassingEntry();
  ui->Answer(ui::IDOK);  // the message
  ui->Answer(ui::IDOK);  // the confirmation
  Issue();
  std::vector<ui::MessageBoxRecord> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Cover Note A-000001 has been issued by other user.\r\nNew cover note with the cover note "
                           u"number A-000005 will be issued.");
  EXPECT_EQ(boxes[0].caption, u"Cover Note");
  // The replacement message is an OK box with the information icon; the confirmation that follows
  // already names the new number.
  EXPECT_EQ(boxes[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
  EXPECT_EQ(boxes[1].text.rfind(u"Cover Note [A-000005] will be generated.", 0), 0u);
  ASSERT_EQ(issue.writes.size(), 1u);
  EXPECT_EQ(issue.writes[0].Number, u"A-000005");
  // The record itself takes the replacement number, not just the write.
  EXPECT_EQ(Record().CoverNoteNumber, u"A-000005");

  // No next number: the catalogue's message and no write.
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001" + I + u"0", u"", 0);
  PassingEntry();
  Issue();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], u"No next cover note number available!");
  EXPECT_TRUE(issue.writes.empty());
  // Without the message component: 429 to the command's handler, as the write raises it; no write.
  ClassRegistry::Instance().Unregister(client::CLSID_Message);
  PassingEntry();
  Issue();
  // The class is registered again before any ASSERT can return early, so later code finds the
  // message component.
  ClassRegistry::Instance().Register(client::MessageClass());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"429"), BStr::npos) << ToUtf8(BoxTexts()[0]);
  EXPECT_TRUE(issue.writes.empty());

  // Other agent types issue under the entry's number without asking.
  PassingEntry();
  // Agent type "B" skips AutoNumber, and the write uses the number already in the record.
  State().UserAgentType = u"B";
  Record().CoverNoteNumber = u"B-000777";
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.AutoNumber").empty());
  ASSERT_EQ(issue.writes.size(), 1u);
  EXPECT_EQ(issue.writes[0].Number, u"B-000777");
}

// The kept cases show which changes still count as the client read. A new address keeps it, and so
// does the same IC written with dashes. A new IC with the same old IC also keeps it. A new IC
// together with a new old IC, or a new name, drops the client: there is no client write, and the
// client code is cleared in both the record and the state.
TEST_F(IssueWorkflowTest, TheClientIsWrittenWithItsCodeOnlyWhileTheInsuredIsTheClientRead) {
  struct Case {
    const char* name;
    std::function<void(CoverNoteClient&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"same insured, new address", [](CoverNoteClient& c) { c.Address = u"1 JALAN BARU"; }, true},
      {"IC written with dashes", [](CoverNoteClient& c) { c.NRIC = u"800101-14-5555"; }, true},
      {"new IC, same old IC", [](CoverNoteClient& c) { c.NRIC = u"900101-14-5555"; }, true},
      {"new IC and old IC",
       [](CoverNoteClient& c) {
         c.NRIC = u"900101-14-5555";
         c.OldNRIC = u"A7654321";
       },
       false},
      {"new name", [](CoverNoteClient& c) { c.Name = u"TAN AH KAU"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassingEntry();
    CoverNoteClient& read = State().ReadClient;
    read.ClientId = u"K-17";
    read.ClientCode = u"CL0001";
    read.Name = u"TAN AH KOW";
    // Stored without dashes; the "IC written with dashes" case shows that the comparison ignores
    // them.
    read.NRIC = u"800101145555";
    read.OldNRIC = u"A1234567";
    State().Client = read;
    // The client on screen loses its id, yet the write's first field still shows K-17, so the id
    // comes from the client read.
    State().Client.ClientId.clear();
    State().Client.Field13 = u"F13";
    State().Client.InsOccDescription = u"CLERK";
    Record().ClientCode = u"CL0001";
    c.change(State().Client);
    ui->Answer(ui::IDOK);
    Issue();
    std::vector<BStr> writes = CallsOf(u"UlvoGlobal.Client.Write");
    if (!c.kept) {
      EXPECT_TRUE(writes.empty());
      EXPECT_EQ(Record().ClientCode, u"");
      EXPECT_EQ(State().Client.ClientCode, u"");
      continue;
    }
    // A kept client gives exactly one client write, whose input has three parts: the client code,
    // the fixture's user and the field record.
    ASSERT_EQ(writes.size(), 1u);
    std::vector<BStr> params = SplitText(writes[0], u"\uFFFB");
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], u"CL0001");
    EXPECT_EQ(params[1], u"agent01");
    // The field record has 26 fields. The test checks the id, the name, Field13, a fixed "P" and
    // the occupation at the positions below.
    std::vector<BStr> fields = SplitText(params[2], u"\uFFFE");
    ASSERT_EQ(fields.size(), 26u);
    EXPECT_EQ(fields[0], u"K-17");
    EXPECT_EQ(fields[1], u"TAN AH KOW");
    EXPECT_EQ(fields[13], u"F13");
    EXPECT_EQ(fields[19], u"P");
    EXPECT_EQ(fields[22], u"CLERK");
    EXPECT_EQ(Record().ClientCode, u"CL0001");
  }
}

TEST_F(IssueWorkflowTest, TheOnlinePaymentIsTakenOnceForTheEntryAndItsAmount) {
  // Paymode "W" is what makes the issue ask for the online payment.
  auto payEntry = [this] {
    PassingEntry();
    Record().Paymode = u"W";
  };
  // Collects the arguments of the payment dialogs opened since the last collection, ignoring every
  // other dialog.
  auto paymentDialogs = [this] {
    std::vector<BStr> arguments;
    for (const auto& d : DialogsSince())
      if (d.url == u"dlgOnlinePay.htm") arguments.push_back(d.argument.ToDisplayText());
    return arguments;
  };
  // Closed, "false" in any case, or another first item: no cover note, no reference.
  for (const Variant& answer : {Variant(), Variant(BStr(u"FALSE")), Variant(BStr(u"maybe;REF"))}) {
    payEntry();
    // An empty Variant stands for a closed dialog: no answer is queued, and the dialog returns
    // nothing.
    if (!answer.IsEmpty()) fe.AnswerDialog(u"dlgOnlinePay.htm", answer);
    Issue();
    // The amount is the entry's total premium with the grouping and the trailing zero dropped:
    // "1,234.50" is sent as 1234.5.
    EXPECT_EQ(paymentDialogs(), std::vector<BStr>{u"Online Payment;1234.5"});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(issue.writes.empty());
    EXPECT_EQ(Record().ReadItem132, u"");
  }
  // The dialog's features.
  EXPECT_EQ(DialogsSince()[0].features, u"status=no; dialogwidth=420px; dialogheight=280px; help: no; resizable: no; "
                                        u"scrollable: no; center: yes';");

  // "TRUE" is accepted; the user then cancels the confirmation.
  payEntry();
  // Only the first item is checked for true; everything after the first ";" is kept verbatim as
  // ReadItem132.
  fe.AnswerDialog(u"dlgOnlinePay.htm", Variant(BStr(u"TRUE;P-991\uFFFDVISA\uFFFD411111******")));
  ui->Answer(ui::IDCANCEL);
  Issue();
  EXPECT_EQ(paymentDialogs().size(), 1u);
  EXPECT_TRUE(issue.writes.empty());
  // The payment was taken before the confirmation, so cancelling there keeps the reference for a
  // retry.
  EXPECT_EQ(Record().ReadItem132, u"P-991\uFFFDVISA\uFFFD411111******");

  // The retry uses the payment held: no second charge, the reference goes to the write.
  ui->Answer(ui::IDOK);
  issue.onWrite = [](COVMain&, COVMain::IssueRun&) {};  // the server refuses: nothing else happens
  Issue();
  // The held payment matches the entry and its amount, so no dialog opens, and it survives a write
  // that the server refuses.
  EXPECT_TRUE(paymentDialogs().empty());
  ASSERT_EQ(issue.writes.size(), 1u);
  EXPECT_EQ(Record().ReadItem132, u"P-991\uFFFDVISA\uFFFD411111******");
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_TRUE(paymentDialogs().empty());
  EXPECT_EQ(issue.writes.size(), 2u);

  // A changed amount is a new payment.
  Record().TotalPremium = u"1,300.00";
  fe.AnswerDialog(u"dlgOnlinePay.htm", Variant(BStr(u"true;P-992")));
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(paymentDialogs(), std::vector<BStr>{u"Online Payment;1300"});
  EXPECT_EQ(Record().ReadItem132, u"P-992");

  // A new entry takes its own payment.
  modCoverNote::ResetEntryState(cx(), *fe.MainWindow(), nullptr);
  EXPECT_EQ(Record().ReadItem132, u"");
  EXPECT_EQ(State().OnlinePaidAmount, u"");

  // Nothing to pay (a reissue whose premium was paid with the note replaced): no dialog.
  payEntry();
  // The document's paid premium equals the entry's 1,234.50, so no dialog opens and the issue goes
  // straight to the write.
  State().DocumentTotalPremium = 1234.5;
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_TRUE(paymentDialogs().empty());
  EXPECT_EQ(issue.writes.size(), 1u);
}

// The ismOutcome hook sets the three flags that the ISM step leaves, and tariffOutcome sets what
// the NCD recalculation returns. Each case lists its queued answers in the order the boxes appear,
// the steps it expects after "sums insured", and the boxes after the first confirmation.
TEST_F(IssueWorkflowTest, TheISMConfirmationDecidesTheNCDTheQuestionAndTheSecondConfirmation) {
  struct Case {
    const char* name;
    const char16_t* type;
    bool confirmed, timeout, applied;
    std::vector<int> answers;  // confirmation, question, information, second confirmation
    std::vector<BStr> calls;
    std::vector<BStr> boxes;   // the boxes after the first confirmation
    bool printDisabled;
    // What the recalculation of the NCD confirmed tells the issue.
    premium_calc::Calculated recalculation = premium_calc::Calculated::Priced;
  };
  const BStr write = u"write A-000001";
  const BStr recalculated = u"Some premium factors was changed. This premium will be recalculated automatically.";
  const Case cases[] = {
      {"confirmed as entered", u"N", true, false, false, {ui::IDOK}, {u"ISM confirmation", write}, {}, false},
      {"confirmed with another NCD", u"N", true, false, true, {ui::IDOK}, {u"ISM confirmation", u"tariff", write}, {},
       false},
      {"failed, No", u"N", false, false, false, {ui::IDOK, ui::IDNO}, {u"ISM confirmation"}, {kISMQuestion}, true},
      {"failed, Cancel", u"N", false, false, false, {ui::IDOK, ui::IDCANCEL}, {u"ISM confirmation"},
       {kISMQuestion, u"Operation has been cancelled."}, true},
      {"timed out, Yes", u"N", false, true, false, {ui::IDOK, ui::IDYES, ui::IDOK, ui::IDOK},
       {u"ISM confirmation", u"tariff", write},
       {u"ISM Confirmation Timeout. Proceed issuance with 0% NCD?", recalculated, u"Cover Note [A-000001] will be generated."},
       false},
      {"failed, Yes, second confirmation cancelled", u"N", false, false, false,
       {ui::IDOK, ui::IDYES, ui::IDOK, ui::IDCANCEL, ui::IDOK}, {u"ISM confirmation", u"tariff"},
       {kISMQuestion, recalculated, u"Cover Note [A-000001] will be generated.", u"Transaction aborted"}, true},
      {"renewal timed out", u"R", false, true, false, {ui::IDOK, ui::IDNO}, {u"ISM confirmation"},
       {u"ISM Confirmation Timeout. Proceed issuance with ISM% NCD?"}, true},
      {"renewal failed", u"R", false, false, false, {ui::IDOK, ui::IDNO}, {u"ISM confirmation"}, {kISMQuestion}, true},
      // A recalculation that priced nothing ends the issue after its own message: nothing written.
      {"confirmed with another NCD, the recalculation refused", u"N", true, false, true, {ui::IDOK},
       {u"ISM confirmation", u"tariff"}, {}, false, premium_calc::Calculated::Refused},
      {"confirmed with another NCD, the recalculation declined by its loading unreported", u"N", true, false, true,
       {ui::IDOK}, {u"ISM confirmation", u"tariff"}, {u"Generation of cover note is declined!"}, false,
       premium_calc::Calculated::Unreported},
      {"timed out, Yes, the recalculation refused", u"N", false, true, false, {ui::IDOK, ui::IDYES, ui::IDOK},
       {u"ISM confirmation", u"tariff"}, {u"ISM Confirmation Timeout. Proceed issuance with 0% NCD?", recalculated},
       false, premium_calc::Calculated::Refused},
  };
  // The renewal cases use document VPR0000200; a renewal read with status 0 accepts it, as the
  // document check below also shows for "R".
  server.Answer(u"Cavrel.Renewal.Read", u"VPR0000200" + I + u"AG001" + I + u"0", u"", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PassingEntry();
    // The print button is enabled before each case, so the final check shows whether this case
    // disabled it.
    toolkit::modUIFSDK::EnableCmdButton(*fe.MainWindow(), u"cmdPrint");
    Record().TransactionType = c.type;
    if (BStr(c.type) == u"R") Record().DocumentNumber = u"VPR0000200";
    State().ISMConfirmationToSend = true;
    // The hook captures c by reference, which stays valid because c lives through the Issue call
    // of the same iteration.
    issue.ismOutcome = [&c](CoverNoteEntryState& s) {
      s.IsISMConfirmed = c.confirmed;
      s.ISMWaitAbandoned = c.timeout;
      s.IsISMNCDApplied = c.applied;
    };
    // Set to "OLD" so that the final check shows every case clears the reference, whether or not
    // anything was written.
    State().ISMConfirmRef = u"OLD";
    issue.tariffOutcome = c.recalculation;
    for (int answer : c.answers) ui->Answer(answer);
    Issue();
    // Every run starts with the "sums insured" step before the ISM confirmation.
    std::vector<BStr> calls = {u"sums insured"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(issue.calls, calls) << ToUtf8(JoinText(issue.calls, u", "));
    std::vector<ui::MessageBoxRecord> boxes = Boxes();
    // There is one box more than the case lists: the first confirmation, which is why the texts
    // are compared from index 1.
    ASSERT_EQ(boxes.size(), c.boxes.size() + 1) << ToUtf8(JoinText(BoxTexts(), u" | "));
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
      EXPECT_EQ(boxes[i + 1].text.rfind(c.boxes[i], 0), 0u) << ToUtf8(boxes[i + 1].text);
    if (!c.confirmed) {
      // When the ISM confirmation did not succeed, the question is a Yes/No/Cancel box with the
      // exclamation icon, captioned like the issue confirmation.
      EXPECT_EQ(boxes[1].caption, u"Print Cover Note");
      EXPECT_EQ(boxes[1].style, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(ButtonEnabled(u"cmdPrint"), !c.printDisabled);
    EXPECT_EQ(State().ISMConfirmRef, u"");
  }
}

TEST_F(IssueWorkflowTest, TheConfirmationNamesTheNumberTheCoverAndTheNoteReplaced) {
  struct Case {
    const char16_t* type;
    const char16_t* cover;
    std::int32_t issueType;
    const char16_t* replaced;
    const char16_t* text;
    const char16_t* title;
  };
  const BStr question = u"Proceed to issue Cover Note for [D1; TAN; 99.00] ?";
  // Issue type 2 gives the unnumbered line, with the loading wording for cover "03". Type 0 with
  // cover "03" gives the numbered loading line. A replaced number adds the cancellation line after
  // the generated one.
  const Case cases[] = {
      {u"N", u"01", 2, u"", u"New cover note will be generated.", u"Print Cover Note"},
      {u"N", u"03", 2, u"", u"New third party cover note with maximum loading imposed will be generated.",
       u"Print Cover Note"},
      {u"N", u"03", 0, u"", u"Third party cover note [A-9] with maximum loading has been imposed will be generated.",
       u"Print Cover Note"},
      {u"T", u"03", 1, u"", u"Cover Note [A-9] will be generated.", u"Print Cover Note"},
      {u"N", u"01", 1, u"A-8", u"Cover Note [A-9] will be generated.\r\nCover Note [A-8] will be cancelled.",
       u"Print Cover Note"},
  };
  PassingEntry();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    // The transcript is cleared for each case, so Boxes()[0] is always this case's confirmation.
    ui->ClearTranscript();
    Record().TransactionType = c.type;
    ui->Answer(ui::IDCANCEL);
    // Cancel makes ConfirmIssue return false; the text and style are still shown in full.
    EXPECT_FALSE(page_->ConfirmIssue(c.replaced, u"A-9", u"D1", u"TAN", u"99.00", c.cover, c.issueType));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, BStr(c.text) + u"\r\n" + question);
    EXPECT_EQ(Boxes()[0].caption, c.title);
    EXPECT_EQ(Boxes()[0].style, ui::MB_OKCANCEL | ui::MB_ICONQUESTION);
  }
  // Transaction type "O" is saved, not issued.
  ui->ClearTranscript();
  Record().TransactionType = u"O";
  ui->Answer(ui::IDOK);
  // OK returns true, and with type "O" both the question and the caption say save.
  EXPECT_TRUE(page_->ConfirmIssue(u"", u"A-9", u"D1", u"TAN", u"99.00", u"01", 0));
  EXPECT_EQ(Boxes()[0].text, u"Cover Note [A-9] will be generated.\r\nProceed to save Cover Note for [D1; TAN; 99.00] ?");
  EXPECT_EQ(Boxes()[0].caption, u"Save Cover Note");
}

TEST_F(IssueWorkflowTest, TheDocumentIsCheckedAgainstTheServerByTransactionType) {
  struct Case {
    const char16_t* type;
    std::int32_t status;
    bool existingNote;
    bool accepted;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"R", 0, false, true, u""},   {u"R", 2, false, true, u""},
      {u"R", 4, false, true, u""},   {u"R", 5, true, false, u"Invalid policy!"},
      {u"R", 98, false, false, u"An unknown error has occurred. Please consult your system administrator immediately."},
      {u"E", 0, false, true, u""},   {u"T", 5, true, true, u""},
      {u"D", 5, false, false, u"Invalid policy!"},
      {u"P", 99, false, false, u"An unknown error has occurred. Please consult your system administrator immediately."},
      {u"M", 97, false, true, u""},  {u"I", 97, false, true, u""},
  };
  PassingEntry();
  // The policy option becomes the second part of the ReadEx input; the renewal read has no such
  // part.
  State().PolicyReadOption = u"2";
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + std::to_string(c.status));
    ui->ClearTranscript();
    // The recorded calls are cleared for each case, so asked reflects only this case's read.
    server.calls.clear();
    State().IsExistingCoverNote = c.existingNote;
    bool renewal = BStr(c.type) == u"R";
    // A renewal sends the document, the agent and "0"; ReadEx also puts the policy option after
    // the document.
    BStr input = renewal ? u"VP1" + I + u"AG001" + I + u"0" : u"VP1" + I + u"2" + I + u"AG001" + I + u"0";
    server.Answer(renewal ? u"Cavrel.Renewal.Read" : u"Cavrel.Policy.ReadEx", input, u"", c.status);
    EXPECT_EQ(page_->CheckDocumentPolicy(u"VP1", c.type), c.accepted);
    bool asked = !server.calls.empty();
    EXPECT_EQ(asked, BStr(c.type) != u"M" && BStr(c.type) != u"I");
    if (BStr(c.message).empty()) {
      EXPECT_TRUE(Boxes().empty());
    } else {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, c.message);
      EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
    }
  }
  // The issue sends an empty policy option as "1".
  PassingEntry();
  Record().TransactionType = u"E";
  Record().DocumentNumber = u"VP1";
  Issue();
  // Type E makes the issue read the policy through ReadEx, and the recorded input carries "1"
  // where the option goes.
  EXPECT_EQ(CallsOf(u"Cavrel.Policy.ReadEx"), std::vector<BStr>{u"VP1" + I + u"1" + I + u"AG001" + I + u"0"});
}

TEST_F(IssueWorkflowTest, RemindersAskedOncePerEntryLetTheNextAttemptPass) {
  // The tab a reminder opens shows the entry; the user changes nothing and issues again.
  CoverNoteRecord entry;
  // Puts back the saved entry and clears the current page, as if the user returned from the tab
  // the reminder opened and changed nothing.
  auto again = [&] {
    Record() = entry;
    State().CurrentPage.clear();
  };
  // The e-mail reminder stops the first attempt only.
  PassingEntry();
  Record().Email.clear();
  entry = Record();
  // No answer is queued, so the e-mail reminder is the only box and the issue stops before the
  // write.
  Issue();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Email not entered.\r\nPlease click here to update the email."});
  EXPECT_TRUE(issue.writes.empty());
  again();
  ui->Answer(ui::IDOK);
  // The reminder was already shown for this entry, so the only answer needed is OK to the
  // confirmation.
  Issue();
  EXPECT_EQ(issue.writes.size(), 1u) << ToUtf8(JoinText(BoxTexts(), u" | "));

  // One named driver: Yes opens the Vehicle tab, and the next attempt is not asked.
  PassingEntry();
  // One named driver with the second row empty triggers the reminder for a second driver.
  Record().NamedDriverNames = {u"TAN AH KOW", u""};
  Record().NamedDriverICNos = {u"800101-14-5555", u""};
  entry = Record();
  ui->Answer(ui::IDYES);
  Issue();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.rfind(u"Please add the details of 2nd Named Driver.", 0), 0u);
  EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO);
  // Yes loads the Vehicle tab and stops the issue.
  EXPECT_EQ(TabsLoaded(), std::vector<BStr>{u"COVVeh.htm"});
  EXPECT_TRUE(issue.writes.empty());
  again();
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(issue.writes.size(), 1u);

  // No goes on at once; a company whose one driver is the company's own row is not asked.
  PassingEntry();
  Record().NamedDriverNames = {u"TAN AH KOW", u""};
  Record().NamedDriverICNos = {u"800101-14-5555", u""};
  // No lets the issue go on at once, and the OK goes to the confirmation.
  ui->Answer(ui::IDNO);
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(issue.writes.size(), 1u);
  PassingEntry();
  Record().InsuredType = u"C";
  Record().BusinessRegistration = u"123456-X";
  Record().NamedDriverNames = {u"COMPANY DRIVER", u""};
  Record().NamedDriverICNos = {u"", u""};
  // A company entry sends the duplicate check with the vehicle, the date, an IC, "-" and the
  // business registration; status 0 lets it through.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx",
                JoinText(std::vector<BStr>{u"WXY1234", u"14-Jun-2024", u"800101-14-5555", u"-", u"123456-X"}, I), u"", 0);
  ui->Answer(ui::IDOK);
  Issue();
  // The only box is the confirmation: the company's own driver row raises no reminder.
  EXPECT_EQ(Boxes().size(), 1u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(issue.writes.size(), 1u);
}

TEST_F(IssueWorkflowTest, AShortPeriodIsOfferedAsAnExtensionAndYesResetsTheEntry) {
  const BStr shortPeriod = u"Premium chargeable is calculated with Short Period.";
  PassingEntry();
  // An expiry that makes the period short triggers the short-period question.
  Record().ExpiryDate = u"13-Dec-2024";
  // No keeps the short period: the issue goes on to the confirmation and writes.
  ui->Answer(ui::IDNO);
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(BoxTexts()[0].rfind(shortPeriod, 0), 0u);
  EXPECT_EQ(Boxes()[0].style, ui::MB_YESNO | ui::MB_ICONEXCLAMATION);
  // The question box has Yes/No buttons with the exclamation icon.
  EXPECT_EQ(issue.writes.size(), 1u);

  PassingEntry();
  Record().ExpiryDate = u"13-Dec-2024";
  // Yes resets the entry so it can be entered again as an extension, so nothing is written.
  ui->Answer(ui::IDYES);
  ui->Answer(ui::IDOK);  // the reset's own question
  Issue();
  EXPECT_TRUE(issue.writes.empty());
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1], u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?");
  // The emptied name shows that the reset ran after its own question was answered OK.
  EXPECT_EQ(Record().Name, u"");

  // The placeholder vehicle of a new registration is not asked.
  PassingEntry();
  // "NEW" is the placeholder vehicle, so the short period is not offered, and the duplicate check
  // goes through CheckOpenCoverDuplicate.
  Record().VehicleNumber = u"NEW";
  Record().ExpiryDate = u"13-Dec-2024";
  // The open-cover duplicate check takes four entry values, one of them empty, joined with I;
  // status 0 lets the issue go on.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate", u"ENG1" + I + u"CHS1" + I + I + u"PC01", u"", 0);
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(issue.writes.size(), 1u);
}

TEST_F(IssueWorkflowTest, APolicyInForceIsExtendedAndARoadTaxNoteTransferredInANewEntry) {
  PassingEntry();
  // CheckDuplicateEx with status 1 finds a policy in force; Yes resets the entry and loads the
  // Cover tab instead of issuing.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 1);
  ui->Answer(ui::IDYES);
  Issue();
  EXPECT_TRUE(issue.writes.empty());
  EXPECT_EQ(TabsLoaded(), std::vector<BStr>{u"COVCover.htm"});
  EXPECT_EQ(Record().Name, u"");  // the entry was reset before the Cover tab read the policy
  // The Cover tab is no longer building once the issue returns.
  EXPECT_FALSE(State().CoverPageBuilding);

  PassingEntry();
  State().ExtensionDocumentNumber.clear();
  // Status 3 with Yes looks up the road-tax cover note for the vehicle, then loads the Cover tab;
  // nothing is written.
  server.Answer(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", DuplicateInput(u"WXY1234"), u"", 3);
  server.Answer(u"UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote", u"WXY1234", u"A-000321", 0);
  ui->Answer(ui::IDYES);
  Issue();
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote"), std::vector<BStr>{u"WXY1234"});
  EXPECT_EQ(TabsLoaded(), std::vector<BStr>{u"COVCover.htm"});
  EXPECT_TRUE(issue.writes.empty());

  // The read's own refusals.
  for (auto [status, text] : {std::pair{1, u"Record Not Found."},
                              std::pair{5, u"An unknown error has occurred. Please consult your system administrator "
                                           u"immediately."}}) {
    ui->ClearTranscript();
    // With status 1 or 5, the read returns empty even though the reply carries a number, and it
    // shows its own box captioned "Get Cover Note".
    server.Answer(u"UlvoGIUWR.CoverNote.GetRoadTaxPurposesCoverNote", u"X1", u"A-1", status);
    EXPECT_EQ(page_->ReadRoadTaxPurposesCoverNote(u"X1"), u"");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text);
    EXPECT_EQ(Boxes()[0].caption, u"Get Cover Note");
  }
}

TEST_F(IssueWorkflowTest, AnEmptyPlaceholderNamesNoVehicle) {
  // Without the new-registration placeholder an entry without a trailer is a registered vehicle.
  PassingEntry();
  // With the placeholder cleared, the registered vehicle is not taken for a new registration.
  State().PlaceholderVehicleNumber.clear();
  Record().ExpiryDate = u"13-Dec-2024";
  ui->Answer(ui::IDNO);  // the short period is offered
  ui->Answer(ui::IDOK);
  Issue();
  EXPECT_EQ(BoxTexts()[0].rfind(u"Premium chargeable is calculated with Short Period.", 0), 0u);
  // The registered vehicle goes through CheckDuplicateEx only; the open-cover check is never
  // called.
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.CheckDuplicateEx"), std::vector<BStr>{DuplicateInput(u"WXY1234")});
  EXPECT_TRUE(CallsOf(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate").empty());
  EXPECT_EQ(issue.writes.size(), 1u);
}

}  // namespace
}  // namespace pelmar::covernote::test
