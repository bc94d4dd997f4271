// A cover note issued on the cover-note screen, then reprinted and cancelled on the maintenance
// screens, end to end in the headless front end against the insurer-server stand-in over loopback:
// the note's NCD enquired from ISM on the NCD tab and confirmed at the issue, the premium paid
// online; the reprint screen reads it and reprints the cover note with its receipt, the proposal
// form, the schedule and certificate (read again before each: the count advances, the fourth is
// the reprint) and the ISM slip of the confirmation; the maintenance screen cancels it and the
// read then answers the cancelled note.
#include <algorithm>
#include <string>

#include "pages/covernote/component.h"
#include "pages/maintenance/tests/road_maintenance_fixture.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"

namespace pelmar::maintenance::testing {
namespace {

class IssuedNoteMaintenance : public RoadMaintenanceFixture {
 protected:
  void SetUp() override {
    RoadMaintenanceFixture::SetUp();
    if (HasFatalFailure()) return;
    // The office asks ISM for the NCD of new business (system parameter 1124); the screen reads
    // its settings when it opens, so it is opened again.
    issue.frontEnd->parameters->SetValue(u"1124", u"1");
    IssueAutomaticallyPrinted();
    ASSERT_TRUE(road_->OpenFromMenu(u"AGENT"));
  }

  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (const auto& box : ui->Transcript()) texts.push_back(box.text);
    ui->ClearTranscript();
    return texts;
  }
  std::u16string Position(int i) { return El((u"lblPos" + ToText(i)).c_str())->InnerText(); }
};

TEST_F(IssuedNoteMaintenance, ANoteIssuedWithItsNCDConfirmedAndPaidOnlineIsReprintedAndCancelled) {
  // The proposal P0004 read into the entry; the previous insurer and vehicle on the NCD tab.
  covernote::road::IssueEntry entry;
  entry.documentNumber = u"P0004";
  entry.name = u"SITI AMINAH BINTI YUSOF";
  entry.newIc = u"850505-10-6262";
  entry.oldIc = u"A7654321";
  entry.gender = u"FEMALE";
  entry.vehicleNumber = covernote::road::kIsmVehicle;
  entry.exInsurerChoice = covernote::road::kIsmInsurerChoice;
  entry.exVehicleNumber = covernote::road::kIsmVehicle;
  entry.payMode = {};
  answers->When(u"Proceed to issue Cover Note", ui::IDOK);
  answers->When(u"Proceed to print payment acknowledgment receipt", ui::IDOK);
  covernote::road::Problems problems = road_->FillAll(entry);
  std::string listed;
  for (const auto& p : problems) listed += p + "\n";
  ASSERT_TRUE(problems.empty()) << listed << Transcript();
  auto& state = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(fe->CurrentPageClass()->Context())->Entry();
  ASSERT_TRUE(state.ISMResponseHeld) << Transcript();
  EXPECT_EQ(state.Record.NCDYear, u"3");
  ASSERT_TRUE(road_->Calculate()) << Transcript();
  fe->AnswerDialogWith(u"dlgOnlinePay.htm", [](const frontend::DialogCall& call) {
    // The gateway's details: reference, card type, the amount asked for, date, card number.
    const std::u16string asked = call.argument.ToDisplayText();
    return Variant(u"true;PAY-0501\uFFFDVISA\uFFFD" + asked.substr(asked.find(u';') + 1) +
                   u"\uFFFD14-Dec-2026\uFFFD4111222233334444");
  });
  ui->ClearTranscript();
  ASSERT_TRUE(road_->Issue()) << Transcript();
  const auto issued = ui->Transcript();
  ASSERT_TRUE(std::any_of(issued.begin(), issued.end(), [](const auto& box) {
    return box.text == u"Cover Note [A-000501] has been saved successfully.";
  })) << Transcript();

  // ISM was asked twice: the enquiry on the tab, the confirmation at the issue.
  const auto requests = issue.dialogs->WrittenRequests();
  ASSERT_EQ(requests.size(), 2u) << Transcript();
  EXPECT_EQ(requests[0][4], u"ENQ");
  EXPECT_NE(requests[1][4], u"ENQ");
  EXPECT_EQ(requests[1][17], u"A-000501");
  shell::WaitForStartedProcesses();
  const std::size_t printedAtIssue = FilesIn(u"C:\\Spool").size();

  // The reprint screen reads the note: paid online and approved.
  fe->Show(u"CNReprint.htm");
  ui->ClearTranscript();
  ASSERT_EQ(Go(u"A-000501"), u"") << Transcript();
  ASSERT_EQ(Position(1), u"0") << Transcript();
  EXPECT_NE(Position(2).find(u"SITI AMINAH BINTI YUSOF"), std::u16string::npos) << ToUtf8(Position(2));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Your Online Payment is Approved.\r\nYour Approval ID is: \r\nAPV-PAY-0501"});
  // The NCD confirmed: ISM's reference and the percentage of the level it confirmed.
  EXPECT_EQ(Position(16), u"CFA0502");
  EXPECT_EQ(Position(20), u"38.33");  // level 3
  answers->When(u"Proceed to print Cover Note", ui::IDOK);
  answers->When(u"Proceed to print Proposal Form", ui::IDOK);
  Press(u"cmdPrintCNote");
  auto texts = Texts();
  ASSERT_EQ(El(u"lblScriptError")->InnerText(), u"") << Transcript();
  ASSERT_GE(texts.size(), 2u) << Transcript();
  EXPECT_EQ(texts[0], u"\r\nProceed to print Cover Note A-000501?");
  EXPECT_EQ(texts[1].rfind(u"Proceed to print payment acknowledgment receipt for [A-000501;", 0), 0u) << ToUtf8(texts[1]);

  Press(u"cmdPrintPForm");
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Proceed to print Proposal Form for A-000501?",
                                                  u"Proposal Form printed successfully."}));

  // Four schedules, each after a fresh read: the count advances, the fourth is a reprint.
  const std::vector<std::pair<std::u16string, std::u16string>> schedules = {
      {u"Schedule & CI", u"e-Policy printed successfully and updated as printed in Pelmar."},
      {u"", u"e-Policy printed successfully."},
      {u"", u"e-Policy printed successfully."},
      {u"Schedule & CI - Reprint", u"e-Policy printed successfully."}};
  for (std::size_t i = 0; i < schedules.size(); ++i) {
    ASSERT_EQ(Go(u"A-000501"), u"");
    ui->ClearTranscript();
    answers->When(schedules[i].first.empty() ? u"Schedule & CI" : schedules[i].first, ui::IDOK);
    Press(u"cmdPrintSchedule");
    const auto boxes = ui->Transcript();
    ASSERT_EQ(boxes.size(), 2u) << i << "\n" << Transcript();
    EXPECT_EQ(boxes[0].caption, schedules[i].first) << i;
    EXPECT_EQ(boxes[1].text, schedules[i].second) << i;
    ui->ClearTranscript();
  }
  // The schedule's English and Malay pages name the vehicle's use and the cover, each in its language.
  const auto shown = preview.Records();
  const auto schedule = std::find_if(shown.rbegin(), shown.rend(),
                                     [](const auto& record) { return record.report == u"frmPrintSchedulePCE"; });
  ASSERT_NE(schedule, shown.rend());
  for (const auto& [box, text] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"txtVEHUSE1", u"PRIVATE USE"},
           {u"txtCOVERTYPE1", u"COMPREHENSIVE"},
           {u"txtVEHUSEBM2", u"KEGUNAAN PERSENDIRIAN"},
           {u"txtCOVERTYPEBM2", u"KOMPREHENSIF"}}) {
    const report::PageItem* item = schedule->document.Find(box);
    ASSERT_TRUE(item) << ToUtf8(box);
    EXPECT_EQ(item->Text(), text) << ToUtf8(box);
  }
  // The certificate pages say who may drive and the limitation as to use, in English and in Malay:
  // the clause texts of the codes the server read back with the note.
  EXPECT_EQ(CurrentCNMaintModule().record.AuthorisedDriverCode, u"1");
  EXPECT_EQ(CurrentCNMaintModule().record.CertificateCode, u"CI01");
  for (const auto& [label, start] : std::vector<std::pair<const char16_t*, const char16_t*>>{
           {u"lblPersonDesc", u"(a) The Policyholder.\r\n(b) Any other person"},
           {u"lblPersonDescBM", u"(a) Pemegang Polisi.\r\n(b) Mana-mana orang lain"},
           {u"lblLimitDesc", u"Use only for social, domestic and pleasure purposes"},
           {u"lblLimitDescBM", u"Kegunaan sosial, domestik dan keseronokan sahaja"}}) {
    const report::PageItem* item = schedule->document.Find(label);
    ASSERT_TRUE(item) << ToUtf8(label);
    EXPECT_EQ(item->Text().rfind(start, 0), 0u) << ToUtf8(label) << ": \"" << ToUtf8(item->Text()) << "\"";
  }
  ASSERT_EQ(Go(u"A-000501"), u"");
  EXPECT_EQ(Position(13), u"1");
  EXPECT_EQ(CurrentCNMaintModule().record.ScheduleCount, u"4");
  Texts();

  // The ISM slip of the confirmation written at the issue.
  Press(u"cmdPrintISMSlip");
  EXPECT_EQ(El(u"lblScriptError")->InnerText(), u"");
  EXPECT_TRUE(Texts().empty());
  // The office prints on the pre-printed form: the slip goes out as printer text.
  const auto& slip = CurrentCNMaintModule().ISMSlipTextRecord;
  EXPECT_EQ(slip.COVERNOTENO, u"A-000501");
  EXPECT_EQ(requests[1][4], u"CFO");  // a registered car
  EXPECT_EQ(slip.CONFIRMATIONTYPE, u"NCD Confirmation (Registered Car)");
  EXPECT_EQ(slip.INSUREDNAME, u"SITI AMINAH BINTI YUSOF");
  EXPECT_FALSE(slip.NXTNCDPCT.empty());
  // The policy the NCD was earned under, as ISM named it, and the vehicles as the request named
  // them (the previous one typed on the NCD tab, the note's own); the chassis is no registration.
  EXPECT_EQ(slip.POLICYNO, covernote::road::kIsmPreviousPolicy);
  EXPECT_EQ(requests[1][5], u"WPC8831");
  EXPECT_EQ(slip.VEHICLEREGNO, requests[1][5]);
  EXPECT_EQ(slip.NEWVEHICLEREGNO, requests[1][11]);
  EXPECT_EQ(requests[1][11], u"WPC8831");
  EXPECT_EQ(requests[1][12], u"CHS-88421");
  shell::WaitForStartedProcesses();
  EXPECT_GT(FilesIn(u"C:\\Spool").size(), printedAtIssue);

  // The maintenance screen cancels it; the read then answers the cancelled note.
  fe->Show(u"CNMaint.htm");
  ASSERT_EQ(Go(u"A-000501"), u"");
  Texts();
  El(u"txtReason")->SetValue(u"WRONG ENTRY");
  answers->When(u"cancel", ui::IDYES);
  Press(u"cmdCancel");
  EXPECT_EQ(Texts().back(), u"This cover note has been cancelled.");
  ASSERT_EQ(Go(u"A-000501"), u"");
  EXPECT_EQ(Position(1), u"2");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"This cover note has been cancelled."});
}

}  // namespace
}  // namespace pelmar::maintenance::testing
