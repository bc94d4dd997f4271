// The direct issue's write loop as one table: the server's statuses, the user's answers, what the
// next write carries and how the issue ends.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "frontend/frontend.h"
#include "pages/proposal/cover_note_record.h"
#include "pages/proposal/direct_issue.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "platform/files/machine.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::proposal::test {
namespace {

// The server as the write sees it: the queued answers of "UlvoGIUWR.CoverNote.Write" in order, the
// other operations from the scripted server.
struct QueuedWrites {
  // One scripted reply to a write: `status` is what `Execute` returns, and `result` is copied into
  // the caller's result text.
  struct Answer {
    std::int32_t status;
    BStr result;
  };
  // Consumed front first, one answer per write, so the first queued answer goes to the first write
  // and the second to the rewrite.
  std::deque<Answer> answers;
  // Recorded before an answer is taken, so a write that finds the queue empty still shows up in
  // the count.
  std::vector<std::vector<BStr>> inputs;  // each write's seven parameters
};

// Hands each "UlvoGIUWR.CoverNote.Write" call to the queue and passes every other appId to a
// `ScriptedProxy` over the fixture's scripted server.
class WriteProxy : public AutomationObject, public client::IClientProxy {
 public:
  WriteProxy(QueuedWrites& writes, toolkit::test::ScriptedServer& server) : writes_(writes), other_(server) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    if (appId != u"UlvoGIUWR.CoverNote.Write") return other_.Execute(appId, input, result);
    writes_.inputs.push_back(SplitText(input, u"\uFFFB"));
    // A write beyond the queued answers gets status 97 and leaves `result` untouched; the
    // input-count assertions then show the extra write.
    if (writes_.answers.empty()) return 97;
    auto answer = writes_.answers.front();
    writes_.answers.pop_front();
    result = answer.result;
    return answer.status;
  }

 private:
  QueuedWrites& writes_;
  toolkit::test::ScriptedProxy other_;
};

class DirectIssueTest : public ProposalTest {
 protected:
  // Registers a factory for `CLSID_ClientProxy`, so each proxy the code under test creates is a
  // `WriteProxy` over this fixture's `writes` and `server`. The frame page is shown so that
  // `MainWindow` exists for `Write`.
  void SetUp() override {
    ProposalTest::SetUp();
    ui->SetActiveWindow(1);
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    // Captures `this`, so every proxy created shares the one `writes` queue that each case
    // refills.
    proxy.create = [this] { return std::make_shared<WriteProxy>(writes, server); };
    ClassRegistry::Instance().Register(proxy);
    fe.AddPage(u"Frame.htm", u"<html><body></body></html>");
    fe.Show(u"Frame.htm");
    r.ProposalNo = u"P0100";
    r.InsuredName = u"TAN AH KOW";
    r.EffectiveDate = u"20/06/2024";
    r.EffectiveTime = u"12:01:00 AM";
    r.ExpiryDate = u"19/06/2025";
    r.TotalSumInsured = u"45000";
  }
  // Runs the write loop with the fixture's context and the frame's window; `run` is updated in
  // place with the number and referral the loop ends with.
  bool Write(direct_issue::WriteRun& run) { return direct_issue::WriteCoverNote(cx, *fe.MainWindow(), run); }

  QueuedWrites writes;
  frontend::FrontEnd fe;
};

TEST_F(DirectIssueTest, TheWriteLoopByStatusAndAnswer) {
  const BStr kOk = u"OK\uFFFDApproved by the branch manager";
  const BStr cancelled = u"Operation has been cancelled.";
  const BStr waive =
      u"For waive the loading please seek approval from the authorised person\r\n\r\nIf YES, click YES to seek for "
      u"approval.\r\nIf NO, click NO to continue to issue the cover note with current loading charged.";
  struct Case {
    const char* name;
    std::int32_t status;
    int button;             // the answer to the question the status asks (0: none)
    const char16_t* risk;   // the referred-risk dialog's answer (nullptr: not opened)
    // True when the loop writes a second time and `Write` returns true; two recorded inputs are
    // then expected instead of one.
    bool writtenAgain;
    // What the next write carries (or the record keeps after a stop): ReferralStatus, ReferralReason,
    // WaiveLoadingReferral, HazardReferral, BlacklistReferral.
    std::vector<BStr> markers;
    // Text of the last message box expected; an empty value skips the box check.
    BStr lastBox;
  };
  const Case cases[] = {
      {"9 OK", 9, 0, u"OK\uFFFDApproved by the branch manager", true,
       {u"R", u"Approved by the branch manager", u"", u"", u""}, u""},
      {"9 Cancel", 9, 0, u"CANCEL\uFFFD", false, {u"", u"", u"", u"", u""}, cancelled},
      {"13 Yes", 13, ui::IDYES, nullptr, true, {u"R", u"Approval for waive loading only", u"L", u"", u""}, u""},
      {"13 No", 13, ui::IDNO, nullptr, true, {u"", u"", u"I", u"", u""}, u""},
      {"13 Cancel", 13, ui::IDCANCEL, nullptr, false, {u"", u"", u"", u"", u""}, cancelled},
      {"14 Yes then OK", 14, ui::IDYES, u"OK\uFFFDreason", true, {u"R", u"reason", u"R", u"", u""}, u""},
      {"14 No then closed", 14, ui::IDNO, u"", false, {u"", u"", u"", u"", u""}, cancelled},
      {"15 Yes", 15, ui::IDYES, nullptr, true, {u"R", u"", u"", u"R", u""}, u""},
      {"16 No", 16, ui::IDNO, nullptr, false, {u"", u"", u"", u"", u""}, cancelled},
      {"17 Yes", 17, ui::IDYES, nullptr, true, {u"R", u"", u"", u"R", u""}, u""},
      {"17 No", 17, ui::IDNO, nullptr, false, {u"", u"", u"", u"", u""}, cancelled},
      {"18 Yes", 18, ui::IDYES, nullptr, true, {u"R", u"", u"", u"R", u"R"}, u""},
      {"18 No", 18, ui::IDNO, nullptr, false, {u"", u"", u"", u"", u""}, cancelled},
      {"20", 20, 0, nullptr, false, {u"", u"", u"", u"", u""},
       u"Your agent code is currently barred by system. Cover note issuance is not allowed.\r\nPlease contact your "
       u"system administrator for assistance."},
      {"6", 6, 0, nullptr, false, {u"", u"", u"", u"", u""}, u"This Cover Note is for Non-Motor class only!"},
      {"1", 1, 0, nullptr, false, {u"", u"", u"", u"", u""}, u"Cover note already exist."},
      {"unknown", 42, 0, nullptr, false, {u"", u"", u"", u"", u""},
       u"An unknown error has occurred. Please consult your system administrator immediately."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with no markers on the record, so the markers checked come only from this
    // case's answers.
    for (BStr* marker : {&r.ReferralStatus, &r.ReferralReason, &r.WaiveLoadingReferral, &r.HazardReferral,
                         &r.BlacklistReferral})
      marker->clear();
    // The markers a refusal clears were set by earlier answers.
    const bool approval = c.status >= 15 && c.status <= 18;
    // Refusal cases start with markers already set, so an all-empty result proves the refusal
    // cleared them. For example, "16 No" starts with "R" in Hazard, WaiveLoading and
    // ReferralStatus and must end with all five empty.
    if (!c.writtenAgain && approval) r.HazardReferral = r.WaiveLoadingReferral = r.ReferralStatus = u"R";
    if (!c.writtenAgain && c.status == 18) r.BlacklistReferral = u"R";
    if (!c.writtenAgain && (c.status == 9 || c.status == 14)) r.WaiveLoadingReferral = u"L";
    // Resets both the answer queue and the recorded inputs.
    writes = {};
    // The first reply carries the case's status with the number, U+FFFB and the referral text
    // "RR000001". The second is status 0 with the number only, so a rewrite succeeds.
    writes.answers = {{c.status, u"A-000501\uFFFBRR000001"}, {0, u"A-000501"}};
    ui->ClearTranscript();
    // Queued before the call so the question the status raises finds its answer waiting.
    if (c.button) ui->Answer(c.button);
    // Counted first, so the difference below is the dialogs opened by this case only.
    std::size_t dialogs = fe.Dialogs().size();
    // An empty risk answer means an empty `Variant`, a dialog closed without an answer ("14 No
    // then closed"). Otherwise the dialog returns "OK" or "CANCEL", U+FFFD, and a reason.
    if (c.risk) fe.AnswerDialog(u"COVRisk.htm", *c.risk ? Variant(BStr(c.risk)) : Variant());
    // Fields in order: number, numbering kind, built record, referral; kind 0 writes the given
    // number "A-000501".
    direct_issue::WriteRun run{u"A-000501", 0, modProposal::BuildCoverNoteRecord(cx), u""};
    EXPECT_EQ(Write(run), c.writtenAgain);
    // `ASSERT` rather than `EXPECT`, so `back()` below is never taken on an empty list.
    ASSERT_EQ(writes.inputs.size(), c.writtenAgain ? 2u : 1u);
    // The referred-risk dialog gets the referral text of the answer.
    EXPECT_EQ(fe.Dialogs().size() - dialogs, c.risk ? 1u : 0u);
    if (c.risk) {
      EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"RR000001");
    }
    const std::vector<BStr>& last = writes.inputs.back();
    ASSERT_EQ(last.size(), 7u);
    EXPECT_EQ(last[0], u"agent01");
    EXPECT_EQ(last[1], u"A-000501");
    // Parameter 5 carries the numbering kind as text: "0" for the `run` built above.
    EXPECT_EQ(last[5], u"0");
    // Parameter 3 is the record with its fields joined by U+FFFE; the five markers sit at 124,
    // 125, 160, 161 and 169, in the order of `Case::markers`.
    std::vector<BStr> fields = SplitText(last[3], u"\uFFFE");
    ASSERT_EQ(fields.size(), 170u);
    if (c.writtenAgain) {
      // The second write carries the referral text returned and the markers the answers set.
      EXPECT_EQ(last[6], u"RR000001");
      EXPECT_EQ((std::vector<BStr>{fields[124], fields[125], fields[160], fields[161], fields[169]}), c.markers);
      EXPECT_EQ(run.number, u"A-000501");
    } else {
      EXPECT_EQ((std::vector<BStr>{r.ReferralStatus, r.ReferralReason, r.WaiveLoadingReferral, r.HazardReferral,
                                   r.BlacklistReferral}),
                c.markers);
    }
    if (!c.lastBox.empty()) {
      ASSERT_FALSE(Boxes().empty());
      EXPECT_EQ(Boxes().back().text, c.lastBox);
      // A cancellation is captioned "Invalid Data"; the other stop messages are captioned "Print
      // Cover Note".
      EXPECT_EQ(Boxes().back().caption, c.lastBox == cancelled ? u"Invalid Data" : u"Print Cover Note");
    }
    if (c.status == 13 || c.status == 14) {
      EXPECT_EQ(Boxes().front().text, waive);
    }
    // An approved status-9 referral goes through the dialog alone, with no message box.
    if (c.status == 9 && c.writtenAgain) {
      EXPECT_TRUE(Boxes().empty());
    }
  }
}

TEST_F(DirectIssueTest, ARecordNotBuiltIsNotWrittenAndANumberIsNeverLost) {
  // An empty record (third field) makes `Write` return false before any call reaches the proxy.
  direct_issue::WriteRun run{u"", 2, u"", u""};
  EXPECT_FALSE(Write(run));
  EXPECT_TRUE(writes.inputs.empty());

  // Numbering kind 2: the number the server gives; a reply without its referral item.
  writes.answers = {{0, u"A-000777"}};
  run = {u"", 2, modProposal::BuildCoverNoteRecord(cx), u"old"};
  EXPECT_TRUE(Write(run));
  EXPECT_EQ(run.number, u"A-000777");
  EXPECT_EQ(run.referral, u"");
  EXPECT_EQ(writes.inputs.back()[5], u"2");
  // Kind 0: an empty reply keeps the number written.
  writes.answers = {{0, u""}};
  run = {u"A-000501", 0, modProposal::BuildCoverNoteRecord(cx), u""};
  EXPECT_TRUE(Write(run));
  EXPECT_EQ(run.number, u"A-000501");
}

TEST_F(DirectIssueTest, ThePrintRecordOfTheIssuedNoteAndWhereItGoes) {
  // The covers named on the form: 1003 featured ("WS" = 500), 1005 ("FL" = 1000), and 1002's list,
  // whose first code in record order is "SP" = 2000.
  SetParameters({{1003, u"WS"}, {1005, u"FL"}, {1002, u"RS;SP"}});
  server.Answer(u"DazoRodazaded.Agent.GetName", u"A0001", u"Tan Agency");
  cx.State.Lists.ScopesOfCover = {u"CO\uFFFEComprehensive"};
  r.ScopeOfCover = u"CO";
  r.InsuredName = u" tan ah kow ";
  r.InsuredType = u"P";
  r.OldIC = u"a1234567";
  r.City = u"kuala lumpur";
  r.StateName = u"wilayah";
  r.Model = u"saga";
  r.BodyType = u"saloon";
  r.YearOfMake = u"2020";
  // The blank name " " is dropped; each name kept is followed by CRLF.
  r.DriverNames = {u"tan ah kow", u" ", u"lim"};
  r.ExtCodes = {u"WS", u"FL", u"SP", u"XX", u"RS", u"YY"};
  // Other covers are those outside the parameters: XX 300 + RS 700 + YY 0 = 1,000.00, so "RS"
  // counts here because "SP" took 1002's slot.
  r.ExtSumsInsured = {u"500", u"1000", u"2000", u"300", u"700", u"0"};
  // Premium 1,070.00 − stamp 10.00 − tax 60.00 = 1,000.00 on the form.
  r.TotalPremium = u"1,070.00";
  r.StampDuty = u"10.00";
  r.ServiceTaxAmt = u"60.00";
  r.VehicleSumInsured = u"45000";
  r.ExcessAmt = u"400";
  // A negative over-the-counter amount (−3) prints as 0.00.
  r.OTCAmount = u"-3";
  // With no house number, the phone printed is the business number.
  r.HouseTel = u"";
  r.BusinessTel = u"03-2222";
  covernote::CoverNotePrintRecord p;
  direct_issue::FillPrintRecord(cx, u"A-000501", p);
  const std::pair<BStr, BStr> values[] = {
      {p.CoverNoteNo, u"A-000501"}, {p.AgentName, u"TAN AGENCY"}, {p.AgentCode, u"A0001"},
      {p.InsuredName, u"TAN AH KOW"}, {p.OldIC, u"A1234567"}, {p.Town, u"KUALA LUMPUR, WILAYAH"},
      {p.MakeModel, u"SAGA SALOON"}, {p.YearMade, u"2020"}, {p.NamedDrivers, u"TAN AH KOW\r\nLIM\r\n"},
      // The premium less the stamp duty and the tax; the amount over the counter never below 0.
      {p.Premium, u"1,000.00"}, {p.OTCAmount, u"0.00"}, {p.SumInsured, u"45,000"}, {p.Excess, u"400"},
      // The covers the form names: 1003, 1005, the first of 1002's list, the others' total.
      {p.FeaturedCoverAmount, u"500.00"}, {p.SpecialCoverAmount1005, u"1,000.00"},
      {p.SpecialCoverAmount1002, u"2,000.00"}, {p.OtherCoversTotal, u"1,000.00"},
      {p.ScopeDescription, u"Comprehensive"}, {p.PhoneNo, u"03-2222"}, {p.EffectiveDate, u"20-Jun-2024"}};
  for (const auto& [value, expected] : values) EXPECT_EQ(value, expected);
  EXPECT_TRUE(p.FeaturedCoverFound);
  // No cover of the list and no other cover: their amounts are empty.
  r.ExtCodes = {u"WS"};
  r.ExtSumsInsured = {u"500"};
  direct_issue::FillPrintRecord(cx, u"A-000501", p);
  // The three amounts are joined, so one empty result proves each of them is empty.
  EXPECT_EQ(p.SpecialCoverAmount1002 + p.OtherCoversTotal + p.SpecialCoverAmount1005, u"");

  // Where the print goes: issue mode 3 keeps the record; 1047 "0" the printer text; else the report.
  pelmar::test::InstallFreshMachine();
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  // Counts files whose name starts with "CN" (`rfind` at 0 is a prefix test); the `error_code`
  // makes a missing folder count 0 rather than throw.
  auto printFiles = [] {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(files::ToLocalPath(report::InstallationFolder()), ec))
      n += e.path().filename().string().rfind("CN", 0) == 0;
    return n;
  };
  struct Case {
    std::int32_t mode;
    BStr parameter1047;
    std::size_t files, reports;
  } cases[] = {{3, u"0", 0, 0}, {1, u"0", 1, 0}, {2, u"1", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetParameters({{1003, u"WS"}, {1005, u"FL"}, {1002, u"RS;SP"}, {1047, c.parameter1047}});
    std::size_t filesBefore = printFiles(), reportsBefore = preview.Records().size();
    // The number ends in the mode, so the mode 3 case prints "A-000503", which the last check
    // finds kept.
    direct_issue::PrintIssuedCoverNote(cx, c.mode, u"A-00050" + vb::CStr(Variant(c.mode)));
    // Waits for started processes so that a file they write is there before counting.
    shell::WaitForStartedProcesses();
    EXPECT_EQ(printFiles() - filesBefore, c.files);
    EXPECT_EQ(preview.Records().size() - reportsBefore, c.reports);
  }
  EXPECT_EQ(direct_issue::KeptPrintRecord().CoverNoteNo, u"A-000503");
}

}  // namespace
}  // namespace pelmar::proposal::test
