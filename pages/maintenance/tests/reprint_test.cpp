// The reprint commands against a scripted server with no installation: the rounding of the amount
// due, the issue mode, the refusals of a print from another note's data, the proposal-form values
// and the schedule values; the reports themselves fail here (no installation folder), which shows
// that a failed print is neither reported as a success nor marked printed.
#include "pages/maintenance/tests/cn_maint_testkit.h"

namespace pelmar::maintenance::test {
namespace {

// The amount is moved to the nearest multiple of 0.05, and the adjustment is the size of the move.
// A moved amount loses its commas and trailing zeros: 1,234.58 becomes 1234.60, shown as "1234.6"
// with adjustment 0.02. An amount already on a multiple keeps its text with adjustment "0.00".
// Text that is empty or not a number gives set false with every value empty.
TEST(RoundAmountDue, Table) {
  // set tells whether the amount was read as a number; adjustment and result are compared as text.
  struct Case {
    BStr amount;
    bool set;
    BStr adjustment, result;
  };
  const std::vector<Case> cases = {
      {u"1,234.56", true, u"0.01", u"1234.55"}, {u"1,234.58", true, u"0.02", u"1234.6"},
      {u"1,234.50", true, u"0.00", u"1,234.50"}, {u"1,234.55", true, u"0.00", u"1,234.55"},
      {u"10.01", true, u"0.01", u"10"},          {u"10.02", true, u"0.02", u"10"},
      {u"10.03", true, u"0.02", u"10.05"},       {u"10.04", true, u"0.01", u"10.05"},
      {u"10.07", true, u"0.02", u"10.05"},       {u"10.09", true, u"0.01", u"10.1"},
      // A negative amount keeps its sign and moves to the multiple of 0.05 nearest its size.
      {u"-187.97", true, u"0.02", u"-187.95"},   {u"-187.96", true, u"0.01", u"-187.95"},
      {u"-187.98", true, u"0.02", u"-188"},      {u"", false, u"", u""},
      {u"12.0x", false, u"", u""},
  };
  // Each failure is tagged with its input amount so the failing case can be found.
  for (const Case& c : cases) {
    const RoundedAmount r = CNMaintClass::RoundAmountDue(c.amount);
    EXPECT_EQ(r.set, c.set) << ToUtf8(c.amount);
    EXPECT_EQ(r.adjustment, c.adjustment) << ToUtf8(c.amount);
    EXPECT_EQ(r.amount, c.result) << ToUtf8(c.amount);
  }
}

// By default only the Manual issue mode is set. ReadNote leaves the server calls and boxes empty,
// so each test sees only what its print commands caused.
class ReprintTest : public CNMaintTest {
 protected:
  void SetUp() override {
    CNMaintTest::SetUp();
    SetIssueModes({u"1", u"0", u"0", u"0", u"0"});
  }
  // The values go to the registry names in order; a shorter list leaves the later names as they
  // were.
  void SetIssueModes(const std::vector<BStr>& values) {
    static const char16_t* kNames[] = {u"Cover Note Issue Manual", u"Cover Note Issue Auto",
                                       u"Cover Note Issue Computerised", u"Cover Note Issue DigiSign",
                                       u"Cover Note Issue ECNote"};
    auto registry = toolkit::CreateRegistryComponent();
    for (std::size_t i = 0; i < values.size(); ++i)
      registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(toolkit::modStdUI::kUiKey), kNames[i], values[i]);
  }
  // Reads A-000001 with the given fields through Go, then forgets the read's calls and boxes.
  void ReadNote(std::vector<BStr> fields = ReadFields()) {
    AnswerRead(u"A-000001", fields);
    Go(u"A-000001", u"PrintSpecific");
    server.calls.clear();
    ui->ClearTranscript();
  }
};

// The mode is the index of the last name whose value is "1"; with none set it is 0. For example
// {0,1,0,1,0} gives 3, and a "2" counts as not set.
TEST_F(ReprintTest, IssueModeLastSetWins) {
  const std::vector<std::pair<std::vector<BStr>, std::int32_t>> cases = {
      {{u"0", u"0", u"0", u"0", u"0"}, 0}, {{u"1", u"0", u"0", u"0", u"0"}, 0}, {{u"0", u"1", u"0", u"0", u"0"}, 1},
      {{u"1", u"1", u"1", u"0", u"0"}, 2}, {{u"0", u"1", u"0", u"1", u"0"}, 3}, {{u"1", u"1", u"1", u"1", u"1"}, 4},
      {{u"0", u"0", u"0", u"0", u"2"}, 0},
  };
  // The cases run in order on one fixture, each overwriting all five names.
  for (const auto& [values, mode] : cases) {
    SetIssueModes(values);
    EXPECT_EQ(maint.WorkOutIssueMode(), mode);
  }
  // A value that is no number fails the cover-note print to the script.
  SetIssueModes({u"0", u"yes"});
  BStr number = u"A-000001";
  try {
    // The error reaches the caller as a ComError instead of a box.
    maint.PrintCNote(number);
    FAIL() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  // No question was asked before the failure.
  EXPECT_TRUE(ui->Transcript().empty());
}

// Each of the four print commands shows the same refusal, makes no server call and leaves CertNo
// empty, in all three situations below.
TEST_F(ReprintTest, PrintsFromAnotherNotesDataAreRefused) {
  // The transcript and calls are cleared each round, so exactly four boxes and no calls are
  // expected.
  auto refusedEach = [&](const BStr& number) {
    BStr n = number, pc = u"PC";
    ui->ClearTranscript();
    server.calls.clear();
    maint.PrintPForm(n);
    maint.PrintSchedulePC(n, pc);
    maint.PrintISMSlip(n);
    maint.PrintCert(n);
    const std::vector<BStr> refusal(4, u"Please get a cover note first.");
    EXPECT_EQ(Module().print.schedule.CertNo, u"") << ToUtf8(number);
    EXPECT_EQ(BoxTexts(), refusal) << ToUtf8(number);
    EXPECT_TRUE(server.calls.empty());
  };
  refusedEach(u"A-000001");  // before any read
  ReadNote();
  refusedEach(u"A-000002");  // another number than the one read
  // A read that filled nothing leaves nothing to print from.
  AnswerRead(u"A-000001", {}, 1);
  Go(u"A-000001");
  refusedEach(u"A-000001");
}

// The typed number is padded and lower-case but still matches the note read. The certificate and
// schedule carry it without the dash, while the proposal-form question shows the note's own
// number.
TEST_F(ReprintTest, ANumberTypedOtherwiseIsPrintedAsTheNoteRead) {
  ReadNote();
  server.Answer(u"DazoRodazaded.Find.Browse", u"0", Records({{u"D1", u"DIRECTOR", u"PENGARAH"}}));
  server.Answer(u"DazoRodazaded.Agent.GetName", u"AG001", u"KL BRANCH");
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2026 10:00:00 AM");
  BStr typed = u" a-000001 ", pc = u"PC";
  maint.PrintCert(typed);
  EXPECT_EQ(Module().print.schedule.CertNo, u"A000001");
  // The certificate print asks no question, so no box appears.
  EXPECT_TRUE(BoxTexts().empty());
  // Answers the schedule's confirmation question.
  ui->AnswerScript(u"OK");
  maint.PrintSchedulePC(typed, pc);
  EXPECT_EQ(Module().print.schedule.EPolicyNo, u"A000001");
  EXPECT_EQ(Module().print.schedule.CertNo, u"A000001");
  ui->ClearTranscript();
  ui->AnswerScript(u"OK");
  maint.PrintPForm(typed);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], u"Proceed to print Proposal Form for A-000001?");
  // The number is passed by reference, yet the command does not rewrite it.
  EXPECT_EQ(typed, u" a-000001 ");  // the page's text is left as typed
}

// With these two fields changed, the cover-note print ends with a receipt question after the
// missing-note box.
TEST_F(ReprintTest, ReceiptOnlyForTheNoteRead) {
  std::vector<BStr> fields = ReadFields();
  fields[108] = u"W";
  fields[133] = u"X";
  ReadNote(fields);
  // The reprint read answers "missing"; the receipt question follows for the note read, and is
  // refused for another number.
  AnswerRead(u"A-000001", {}, 4);
  AnswerRead(u"A-000002", {}, 4);
  // The answers are consumed in order: confirm the print, acknowledge the missing note, cancel the
  // receipt.
  ui->AnswerScript(u"OK, OK, Cancel");
  BStr read = u"A-000001";
  maint.PrintCNote(read);
  std::vector<BStr> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"\r\nProceed to print Cover Note A-000001?");
  EXPECT_EQ(texts[1], u"This cover note has been reported missing.");
  // Only the first 54 characters are compared, stopping inside the bracketed number.
  EXPECT_EQ(vb::Left(texts[2], 54), u"Proceed to print payment acknowledgment receipt for [A");
  ui->ClearTranscript();
  BStr other = u"A-000002";
  ui->AnswerScript(u"OK");
  maint.PrintCNote(other);
  texts = BoxTexts();
  ASSERT_EQ(texts.size(), 3u);
  // For another number the first two boxes repeat, and the receipt step is refused.
  EXPECT_EQ(texts[2], u"Please get a cover note first.");
}

// The fields are given padded, lower-case and non-boolean values; the form's marks still come out
// as "X" or empty, never as the field text.
TEST_F(ReprintTest, ProposalFormValuesAndAFailedPrint) {
  std::vector<BStr> fields = ReadFields();
  fields[27] = u" pt ";
  fields[122] = u"HC ";
  fields[20] = u"03";
  fields[67] = u" T";
  fields[85] = u"f";
  fields[167] = u"True";
  fields[168] = u"0";
  fields[169] = u"maybe";
  fields[117] = u"";
  ReadNote(fields);
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2026 10:00:00 AM");
  BStr number = u"A-000001";
  ui->AnswerScript(u"OK");
  maint.PrintPForm(number);
  const covernote::ProposalFormPrintData& p = Module().ProposalFormPrintRecord;
  EXPECT_EQ(p.PROPOSERNAME, u"TAN AH KOW");
  EXPECT_EQ(p.AGE, u"NIL");
  EXPECT_EQ(p.Q7AYes, u"X");
  EXPECT_EQ(p.Q7ANo, u"");
  EXPECT_EQ(p.Q7BNo, u"X");
  EXPECT_EQ(p.Q7CNo, u"X");
  EXPECT_EQ(p.Q8HireCarHr, u"X");
  EXPECT_EQ(p.Q8OtherBus, u"");
  EXPECT_EQ(p.TPCover, u"X");
  EXPECT_EQ(p.CompCover, u"");
  EXPECT_EQ(p.TaxiUse, u"X");
  EXPECT_EQ(p.TransferTran, u"X");
  EXPECT_EQ(p.Female, u"X");
  EXPECT_EQ(p.Male, u"");
  // A commercial class: no named drivers, so AGE1 "NIL" and no second driver.
  EXPECT_EQ(p.NAME1, u"");
  EXPECT_EQ(p.AGE1, u"NIL");
  EXPECT_EQ(p.NAME2, u"");
  // The report failed (no installation): its own box, no success message, nothing marked.
  EXPECT_TRUE(Module().proposalPrintFailed);
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted"), 0u);
  for (const BStr& text : BoxTexts()) EXPECT_NE(text, u"Proposal Form printed successfully.");
}

// The default read has two named drivers. Emptying the second driver's fields on a new read must
// empty NAME2 and AGE2 rather than keep them from the earlier print.
TEST_F(ReprintTest, ProposalFormSecondDriverEmptiedWithOneDriver) {
  ReadNote();
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2026 10:00:00 AM");
  BStr number = u"A-000001";
  ui->AnswerScript(u"OK");
  maint.PrintPForm(number);
  EXPECT_EQ(Module().ProposalFormPrintRecord.NAME2, u"SITI");
  EXPECT_EQ(Module().ProposalFormPrintRecord.AGE2, u"51");
  std::vector<BStr> fields = ReadFields();
  fields[61] = u"ALI BIN ABU";
  fields[99] = fields[101] = fields[113] = u"";
  ReadNote(fields);
  ui->AnswerScript(u"OK");
  maint.PrintPForm(number);
  EXPECT_EQ(Module().ProposalFormPrintRecord.NAME1, u"ALI BIN ABU");
  EXPECT_EQ(Module().ProposalFormPrintRecord.NAME2, u"");
  EXPECT_EQ(Module().ProposalFormPrintRecord.AGE2, u"");
}

// Checks the schedule's printed values from the default read, with the directors' browse and the
// agent name answered.
TEST_F(ReprintTest, ScheduleValuesAndAFailedPrint) {
  ReadNote();
  server.Answer(u"DazoRodazaded.Find.Browse", u"0", Records({{u"D1", u"DIRECTOR", u"PENGARAH"}}));
  server.Answer(u"DazoRodazaded.Agent.GetName", u"AG001", u"KL BRANCH");
  BStr number = u"A-000001", pc = u"PC";
  ui->AnswerScript(u"OK");
  maint.PrintSchedulePC(number, pc);
  const SchedulePrintValues& v = Module().print.schedule;
  EXPECT_EQ(BStr(ui->Transcript()[0].caption), u"Schedule & CI");
  EXPECT_EQ(v.Vehicle, u"PRIVATE CAR");
  EXPECT_EQ(v.VehicleBM, u"KERETA PERSENDIRIAN");
  EXPECT_EQ(v.CoverType, u"COMPREHENSIVE");
  EXPECT_EQ(v.CoverTypeBM, u"KOMPREHENSIF");
  EXPECT_EQ(v.EPolicyNo, u"A000001");
  EXPECT_EQ(v.CertNo, u"A000001");
  EXPECT_EQ(v.RiskNo, u"0001");
  EXPECT_EQ(v.EstValue, u"50,000.00");
  EXPECT_EQ(v.CIAmt, u"50,000.00");
  EXPECT_EQ(v.EffDate, u"14/06/2026");
  EXPECT_EQ(v.Address, u"12 JALAN AMPANG TAMAN MELAWATI");
  EXPECT_EQ(v.NamedDrivers, u"ALI BIN ABU\r\nSITI");
  EXPECT_EQ(v.Branch, u"KL BRANCH");
  EXPECT_EQ(v.UserId, u"AG001");
  // 1,000.00 basic + 125.00 extended covers + 60.00 tax + 10.00 duty = 1,195.00.
  EXPECT_EQ(v.AmtDue, u"1,195.00");
  // 1,195.00 is already a multiple of 0.05, so there is no adjustment and OTC equals the amount
  // due.
  EXPECT_EQ(v.AdjustAmt, u"0.00");
  EXPECT_EQ(v.OTC, u"1,195.00");
  // The report failed: not marked printed, no success message.
  EXPECT_EQ(CallsOf(u"UlvoGIUWR.CoverNote.UpdatePrintSCI"), 0u);
  for (const BStr& text : BoxTexts()) EXPECT_EQ(text.find(u"e-Policy printed"), BStr::npos);
}

// An empty count gives the plain title and "3" the reprint title; "1", "2" and a non-number give
// an empty caption.
TEST_F(ReprintTest, ScheduleTitleByCount) {
  const std::vector<std::pair<BStr, BStr>> cases = {
      {u"", u"Schedule & CI"}, {u"1", u""}, {u"2", u""}, {u"3", u"Schedule & CI - Reprint"}, {u"x", u""}};
  for (const auto& [count, title] : cases) {
    std::vector<BStr> fields = ReadFields();
    fields[175] = count;
    ReadNote(fields);
    BStr number = u"A-000001", pc = u"PC";
    // Cancelling the question makes sure the title is the only thing checked and no server call
    // follows.
    ui->AnswerScript(u"Cancel");
    maint.PrintSchedulePC(number, pc);
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(BStr(ui->Transcript()[0].caption), title) << ToUtf8(count);
    EXPECT_TRUE(server.calls.empty());
  }
}

// The number is typed in lower case, and the slip record still carries it upper-cased with its
// dash.
TEST_F(ReprintTest, ISMSlipErrorIsShownAndTheCommandEnds) {
  ReadNote();
  // Parameter 1047 "0" sends the slip as printer text; the offsets are missing, so the print's
  // error is shown by its description.
  server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1047", u"0"}}));
  // Emptying the cached list keeps it from masking the parameter answered above.
  Module().toolkit.SystemParameterList.clear();
  BStr number = u"a-000001";
  maint.PrintISMSlip(number);
  const covernote::modPrintCN::IsmSlipPrintRecord& t = Module().ISMSlipTextRecord;
  EXPECT_EQ(t.COVERNOTENO, u"A-000001");
  EXPECT_EQ(t.POLICYEXPDATE, u"30/06/2026");
  EXPECT_EQ(t.CONFIRMATIONTYPE, u"NCD Confirmation (Registered Car)");
  EXPECT_EQ(t.INSUREDNAME, u"TAN AH KOW");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  // The print's error appears in a plain OK box, the only box the command shows.
  EXPECT_EQ(ui->Transcript()[0].style, static_cast<std::uint32_t>(ui::MB_OK));
}

}  // namespace
}  // namespace pelmar::maintenance::test
