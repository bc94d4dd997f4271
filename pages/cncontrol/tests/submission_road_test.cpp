// The submission road as the agency and the insurer's clerk take it, against the insurer-server
// stand-in over loopback HTTP through the real remote-call component, on a fresh installation: two
// cover notes issued by the agent on the cover-note screen, submitted with a cheque on the
// submission page, exported and previewed, then confirmed on the confirmation page by the clerk,
// an administrator, and previewed again.
#include <filesystem>

#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/cncontrol/report/cls_cn_submit.h"
#include "pages/covernote/tests/road_fixture.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/cncontrol/cncontrol_handlers.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/shell/shell.h"
#include "platform/ui/headless_forms.h"
#include "services/common_functions/com_func.h"

namespace pelmar::cncontrol {
namespace {

// Runs the whole road on the cover-note road fixture, from issuing cover notes to confirming their
// submission. SetUp registers the common-function class, every page class and the submission
// report class. It then installs the submission and stock handlers on the fixture's server over
// the same agents, dialogs and stored notes the issue uses, so the notes issued on the cover-note
// screen are the ones the submission lists. TearDown unloads the page first, then unregisters each
// class SetUp registered. Transcript gathers boxes and road failures for assertion messages.
class SubmissionRoad : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    // A fatal failure in the fixture's SetUp leaves nothing to build on, so the rest of SetUp is
    // skipped.
    if (HasFatalFailure()) return;
    std::vector<ClassInfo> infos = {services::ComFuncClass::Class()};
    for (const ClassInfo& info : PageClassInfos()) infos.push_back(info);
    infos.push_back(CNSubmitClassInfo(CNSubmitRegistration::CoverNoteControl));
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      // classes keeps each registered id so that TearDown removes exactly these.
      classes.push_back(info.clsid);
    }
    // The submissions over the notes the issue writes; the stock operations (the agent check) over
    // the same stock.
    submissions = peers::InstallSubmissionHandlers(*server, issue.frontEnd->agents, issue.dialogs, nullptr, issue.stored);
    peers::InstallStockControlHandlers(*server, issue.frontEnd->agents, issue.stored);
    // This makes the cncontrol pages reachable by name through the front end.
    fe->AddPageFamily(u"cncontrol");
  }
  void TearDown() override {
    if (fe) fe->MainWindow()->UnloadPage();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    RoadFixture::TearDown();
  }
  dom::ElementPtr El(std::u16string_view id) { return fe->MainDocument()->GetElementById(id); }
  void Enter(std::u16string_view id, std::u16string_view text) { dom::user::Enter(El(id), text); }
  // Used only as assertion text: every box text first, then every failure the road recorded.
  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    for (const auto& failure : road_->Failures()) out += "road: " + failure + "\n";
    return out;
  }

  std::vector<Guid> classes;
  std::shared_ptr<peers::SubmissionState> submissions;
};

TEST_F(SubmissionRoad, TwoIssuedNotesAreSubmittedExportedConfirmedAndPreviewed) {
  // The agent issues two cover notes on the cover-note screen, one after the other.
  struct Note {
    const char16_t* name;
    const char16_t* vehicle;
  };
  const Note notes[] = {{u"TAN AH KOW", u"WKL1001"}, {u"LIM BEE LENG", u"JHB2002"}};
  std::vector<std::u16string> issued;
  // premiums sums the total shown for each note; the cheque amount is later derived from it.
  double premiums = 0;
  for (const Note& note : notes) {
    SCOPED_TRACE(ToUtf8(note.vehicle));
    covernote::road::IssueEntry typed;
    typed.name = note.name;
    typed.vehicleNumber = note.vehicle;
    // The number shown before issuing is the one the success box must name.
    const std::u16string number = road_->Shown(u"txtCoverNoteNumber");
    covernote::road::Problems problems = road_->FillAll(typed);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(road_->Calculate()) << Transcript();
    const std::u16string total = road_->Shown(u"lblTotalPremium");
    // A total that is empty or 0.00 means the calculation produced no premium.
    ASSERT_FALSE(total.empty() || total == u"0.00") << Transcript();
    ui->ClearTranscript();
    ASSERT_TRUE(road_->Issue()) << Transcript();
    ASSERT_FALSE(ui->Transcript().empty());
    EXPECT_EQ(ui->Transcript().back().text, u"Cover Note [" + number + u"] has been saved successfully.");
    issued.push_back(number);
    // CDbl turns the shown total text into a number so it can be added to the sum.
    premiums += vb::CDbl(Variant(total));
  }
  // Processes started during issuing are awaited before the submission page opens.
  shell::WaitForStartedProcesses();
  ASSERT_EQ(issued, (std::vector<std::u16string>{u"A-000501", u"A-000502"}));

  // The agent's submission page: listed, submitted with a cheque, exported, previewed.
  auto forms = std::make_shared<ui::HeadlessForms>();
  // Until scopedForms ends, forms such as the export's save dialog are answered by forms.
  ui::ScopedFormHost scopedForms(forms);
  fe->Show(u"CNSubmit.htm");
  fe->Settle();
  Enter(u"txtAgent", u"a0001");
  dom::user::Click(El(u"cmdList"));
  EXPECT_EQ(El(u"lblScriptError")->InnerText(), u"");
  // hidNotes holds the listed note numbers in issue order, joined by the separator character.
  EXPECT_EQ(El(u"hidNotes")->Value(), JoinText(issued, u"\uFFFD"));
  // The cheque amount is the summed premium formatted with two decimals; the confirmation totals
  // are checked against this same text later.
  const std::u16string amount = vb::FormatNumber(Variant(premiums), 2);
  for (const auto& [id, text] : std::vector<std::pair<const char16_t*, std::u16string>>{
           {u"txtPayMode", u"Q"}, {u"txtBank", u"MAYBANK"}, {u"txtChequeNo", u"555"},
           {u"txtChequeDate", u"14-Dec-2026"}, {u"txtAmount", amount}, {u"txtField", u"F07"}})
    Enter(id, text);
  dom::user::Click(El(u"cmdSubmit"));
  const std::u16string number = El(u"lblSubmissionNo")->InnerText();
  EXPECT_EQ(number, u"SUB000003");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Exports"));
  // The save path is queued before the click, because the export asks for it while it runs.
  forms->AnswerSave(u"C:\\Exports\\SUB000003.txt");
  dom::user::Click(El(u"cmdExport"));
  EXPECT_EQ(El(u"lblExportPath")->InnerText(), u"C:\\Exports\\SUB000003.txt");
  const auto exported = files::ReadUnicodeText(files::ToLocalPath(u"C:\\Exports\\SUB000003.txt"));
  const auto lines = SplitText(exported, u"\r\n");
  ASSERT_EQ(lines.size(), issued.size());  // one line a note
  for (std::size_t i = 0; i < issued.size(); ++i) {
    // Each line starts with its note number followed by the cheque date, and names that note's
    // vehicle.
    EXPECT_EQ(lines[i].find(issued[i] + u",14-Dec-2026,"), 0u) << ToUtf8(lines[i]);
    EXPECT_NE(lines[i].find(notes[i].vehicle), std::u16string::npos) << ToUtf8(lines[i]);
  }
  // The preview count is taken here so the later checks count only new records.
  const std::size_t previews = preview.Records().size();
  dom::user::Click(El(u"cmdPreview"));
  ASSERT_EQ(preview.Records().size(), previews + 1) << ToUtf8(El(u"lblScriptError")->InnerText());

  // The insurer's clerk, an administrator, confirms it from the menu.
  LogIn(u"clerk01", u"secret");
  auto registry = toolkit::CreateRegistryComponent();
  const BStr session = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, session, u"_CurrentUserID", u"clerk01");
  // The session names the clerk and leaves the agent code empty.
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, session, u"_CurrentAgentCode", u"");
  ASSERT_EQ(fe->BuildMenu(u"ADMIN"), u"0");
  // The group is toggled only when the entry is hidden, since toggling an open group would close
  // it.
  if (!fe->MenuShown(u"Submission Confirmation")) fe->ToggleMenuGroup(u"CNCONTROL");
  ASSERT_TRUE(fe->ChooseMenu(u"Submission Confirmation"));
  fe->Settle();
  ui->ClearTranscript();
  Enter(u"txtAgtCode", u"A0001");
  Enter(u"txtSubmitNum", number);
  dom::user::Click(El(u"lnkGo"));
  EXPECT_TRUE(ui->Transcript().empty()) << Transcript();
  // The page class is reached through the front end so its two tables can be read.
  auto page = std::dynamic_pointer_cast<CNReplen>(fe->CurrentPageClass());
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 2u);
  EXPECT_EQ(page->Tables()->PayTable().BodyTable()->Rows().at(0)->All(u"PayMode")->InnerText(), u"CHEQUE");
  fe->ChooseCommand(u"cmdConfirm");
  // Confirming sets the authorisation number and the clerk's id, and turns the Confirm button off.
  EXPECT_EQ(El(u"lblAuthNum")->InnerText(), u"AUT000001");
  EXPECT_EQ(El(u"lblAuthBy")->InnerText(), u"clerk01");
  EXPECT_FALSE(fe->CommandButton(u"cmdConfirm")->enabled);
  // Print adds a second preview record after the one from the submission page.
  fe->ChooseCommand(u"cmdPrint");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), previews + 2);
  EXPECT_EQ(records.back().document.Find(u"lblAuthNum")->Text(), u"AUT000001");
  // The totals paid are the payable amounts; the premium is the gross, before stamp duty and tax.
  const report::Document& list = records.back().document;
  EXPECT_EQ(list.Find(u"fnPayable")->Text(), amount);
  EXPECT_EQ(list.Find(u"fnNett")->Text(), amount);
  // The three parts are summed and formatted with two decimals, so they compare as shown on the
  // page; for example, a sum of 100.5 reads 100.50.
  EXPECT_EQ(vb::FormatNumber(Variant(vb::CDbl(Variant(list.Find(u"fnPremium")->Text())) +
                                     vb::CDbl(Variant(list.Find(u"fnServiceTax")->Text())) +
                                     vb::CDbl(Variant(list.Find(u"fnStampDuty")->Text()))),
                             2),
            amount);
  EXPECT_NE(list.Find(u"fnPremium")->Text(), amount);
  // The list carries one cover-note number field for each of the two notes.
  EXPECT_EQ(records.back().document.FindAll(u"txtCOVERNOTENUMBER").size(), 2u);
}

}  // namespace
}  // namespace pelmar::cncontrol
