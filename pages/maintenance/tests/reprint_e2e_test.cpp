// The reprint screen's road over loopback, against the insurer-server stand-in: an online-paid
// cover note read, reprinted (cover note and receipt, proposal form, schedule and certificate
// four times, ISM slip), then cancelled on the maintenance screen and read again.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "client/uiutility/formatting.h"
#include "pages/maintenance/cn_maint_class.h"
#include "pages/maintenance/print/tests/maintenance_print_fixture.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/dom.h"
#include "frontend/frontend.h"

namespace pelmar::maintenance::testing {
namespace {

// The number check of the series "A" (the stand-in's series answer is not asked for here).
class SeriesA : public uiutility::Formatting {
 public:
  // Status 0 only for an eight-character value that begins with "A-", so "A-000215" passes; "B-1"
  // gets 2. The prefix compare is case-sensitive, so "a-000215" also gets 2.
  HRESULT CheckIsCoverNoteNumber(const BStr& value, BStr& message, BStr& title, std::int32_t& status) override {
    status = value.size() == 8 && value.rfind(u"A-", 0) == 0 ? 0 : 2;
    // The comma expression sets both the message and the title, and only when the status is
    // non-zero. The page test expects this message, alone, after typing "B-1".
    if (status) message = u"Format of Cover Note No. is incorrect.", title = u"Invalid Format";
    return S_OK;
  }
};

// Each test reads cover note "A-000215" through CNMaintClass, against handlers installed on the
// fixture's server. Message-box texts come from the fixture's ui transcript, and printed reports
// come from its preview records.
class ReprintRoadTest : public MaintenancePrintFixture {
 protected:
  void SetUp() override {
    MaintenancePrintFixture::SetUp();
    // Clears the module state a previous test may have left, so `CurrentCNMaintModule()` starts
    // with no note read.
    ThreadState<CNMaintModule>::Reset();
    // Keeps Formatting's class entry but swaps its factory for SeriesA. The entry is unregistered
    // first so that this registration replaces whatever is there.
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesA>(); };
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    // Installation order matters: the print handlers take the cover-note store, and the
    // maintenance handlers take what the print handlers return.
    coverNotes = peers::InstallCoverNoteHandlers(*server);
    auto printed = peers::InstallCoverNotePrintHandlers(*server, peers::FixtureCoverNotePrintData(), coverNotes->store);
    peers::InstallMaintenanceHandlers(*server, printed, std::make_shared<peers::NcdRequestStore>(),
                                      peers::FixtureGlbDlgsData().ism);
    auto registry = toolkit::CreateRegistryComponent();
    const BStr ui(toolkit::modStdUI::kUiKey);
    // Sets only "Cover Note Issue Auto" to "1". `name` is a pointer, so it is compared through a
    // u16string_view rather than by address.
    for (const char16_t* name : {u"Cover Note Issue Manual", u"Cover Note Issue Auto", u"Cover Note Issue Computerised",
                                 u"Cover Note Issue DigiSign", u"Cover Note Issue ECNote"})
      registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, ui, name, name == std::u16string_view(u"Cover Note Issue Auto") ? u"1" : u"0");
    // The INPUT element that Go fills with the number before each read.
    box = fe.MainDocument()->CreateElement(u"INPUT");
  }
  // Optional previews are copied before the base teardown. The formatting entry and module state
  // are then undone in reverse of SetUp.
  void TearDown() override {
    // PELMAR_KEEP_PREVIEWS=<folder> keeps the previews shown, for a look at them.
    if (const char* keep = std::getenv("PELMAR_KEEP_PREVIEWS"))
      for (const auto& record : preview.Records())
        std::filesystem::copy_file(record.pdf, std::filesystem::path(keep) / record.pdf.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    box.reset();
    ThreadState<CNMaintModule>::Reset();
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Formatting);
    MaintenancePrintFixture::TearDown();
  }
  // Calls lnkGo_onClick as the page's Go link would, then splits its answer on U+FFFF. Before
  // cancelling, field 0 is "0"; afterwards it is "2". Field 12 turns from "0" to "1" once a
  // schedule is printed.
  std::vector<BStr> Go(const BStr& number, const BStr& screen) {
    box->SetValue(number);
    Variant element{ObjectPtr(box)};
    Variant s{screen};
    return toolkit::modStdFunc::Split(maint.lnkGo_onClick(element, s), u"\uFFFF");
  }
  // Returns the texts of the boxes shown since the last clear, then clears them, so each call sees
  // only new messages.
  std::vector<BStr> Texts() {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(BStr(b.text));
    ui->ClearTranscript();
    return texts;
  }

  std::shared_ptr<peers::CoverNoteState> coverNotes;
  frontend::FrontEnd fe;
  dom::ElementPtr box;
  CNMaintClass maint;
};

// The read answers 25 fields and, for the online payment, an approval box.
TEST_F(ReprintRoadTest, ReadReprintEachDocumentCancelAndReadAgain) {
  const BStr number = u"A-000215";
  std::vector<BStr> row = Go(number, u"PrintSpecific");
  ASSERT_EQ(row.size(), 25u);
  EXPECT_EQ(row[0], u"0");
  EXPECT_EQ(row[1], u" Tan Mei Ling ");
  EXPECT_EQ(row[12], u"0");
  EXPECT_EQ(Texts(), std::vector<BStr>{u"Your Online Payment is Approved.\r\nYour Approval ID is: \r\nAPV-0215"});

  // The cover note and, for the online payment, the receipt.
  BStr n = number;
  // Two scripted answers: one for the cover-note prompt and one for the receipt prompt that
  // follows it.
  ui->AnswerScript(u"OK, OK");
  maint.PrintCNote(n);
  std::vector<BStr> texts = Texts();
  // On failure, the last text is printed to show which box came instead.
  ASSERT_EQ(texts.size(), 2u) << ToUtf8(texts.back());
  EXPECT_EQ(texts[0], u"\r\nProceed to print Cover Note A-000215?");
  EXPECT_EQ(texts[1].rfind(u"Proceed to print payment acknowledgment receipt for [A-000215;  Tan Mei Ling ] ?", 0), 0u);

  ui->AnswerScript(u"OK");
  maint.PrintPForm(n);
  EXPECT_EQ(Texts(), (std::vector<BStr>{u"Proceed to print Proposal Form for A-000215?",
                                         u"Proposal Form printed successfully."}));

  // Four schedules, each after a fresh read: the count advances, the fourth is a reprint.
  const std::vector<std::pair<BStr, BStr>> schedules = {
      {u"Schedule & CI", u"e-Policy printed successfully and updated as printed in Pelmar."},
      {u"", u"e-Policy printed successfully."},
      {u"", u"e-Policy printed successfully."},
      {u"Schedule & CI - Reprint", u"e-Policy printed successfully."}};
  // Each pass re-reads the note first, so the schedule count the print sees has advanced. The
  // first caption marks the first print, and the fourth is the reprint.
  for (std::size_t i = 0; i < schedules.size(); ++i) {
    row = Go(number, u"PrintSpecific");
    ASSERT_EQ(row[0], u"0");
    // Drops the read's own boxes so that exactly the print's two boxes are counted.
    ui->ClearTranscript();
    ui->AnswerScript(u"OK");
    BStr pc = u"PC";
    maint.PrintSchedulePC(n, pc);
    const auto boxes = ui->Transcript();
    ASSERT_EQ(boxes.size(), 2u) << i << " " << ToUtf8(boxes.back().text);
    EXPECT_EQ(BStr(boxes[0].caption), schedules[i].first) << i;
    EXPECT_EQ(BStr(boxes[1].text), schedules[i].second) << i;
    ui->ClearTranscript();
  }
  // The vehicle's use on both pages, each in its language.
  const auto shown = preview.Records();
  ASSERT_FALSE(shown.empty());
  ASSERT_EQ(shown.back().report, u"frmPrintSchedulePCE");
  ASSERT_TRUE(shown.back().document.Find(u"txtVEHUSE1") && shown.back().document.Find(u"txtVEHUSEBM2"));
  EXPECT_EQ(shown.back().document.Find(u"txtVEHUSE1")->Text(), u"PRIVATE USE");
  EXPECT_EQ(shown.back().document.Find(u"txtVEHUSEBM2")->Text(), u"KEGUNAAN PERSENDIRIAN");
  // After four prints, the re-read shows the printed flag and a ScheduleCount of "4".
  row = Go(number, u"PrintSpecific");
  EXPECT_EQ(row[12], u"1");
  EXPECT_EQ(CurrentCNMaintModule().record.ScheduleCount, u"4");
  // Discards the read's messages.
  Texts();

  // The ISM slip: a report of the (empty) confirmation.
  maint.PrintISMSlip(n);
  EXPECT_TRUE(Texts().empty());

  // The maintenance screen cancels it; the read then answers the cancelled note.
  Go(number, u"CNMaint");
  Texts();
  ui->AnswerScript(u"Yes");
  // The reason and "C" are joined by U+FFFB into the cancel data.
  BStr data = BStr(u"WRONG ENTRY") + u"\uFFFB" + u"C";
  EXPECT_EQ(maint.CancelCoverNote(n, data), 0);
  EXPECT_EQ(Texts().back(), u"This cover note has been cancelled.");
  row = Go(number, u"CNMaint");
  // The re-read reports status "2" with the same holder name.
  EXPECT_EQ(row[0], u"2");
  EXPECT_EQ(row[1], u" Tan Mei Ling ");
  EXPECT_EQ(Texts(), std::vector<BStr>{u"This cover note has been cancelled."});
}

// The number is typed in lower case only for the print. The e-policy and certificate numbers come
// out upper-cased without the hyphen, and the flag lands on the note as read.
TEST_F(ReprintRoadTest, ANumberTypedInLowerCaseIsPrintedAndMarkedAsTheNoteRead) {
  const BStr number = u"A-000215";
  ASSERT_EQ(Go(number, u"PrintSpecific").at(0), u"0");
  Texts();
  BStr typed = u"a-000215", pc = u"PC";
  ui->AnswerScript(u"OK");
  maint.PrintSchedulePC(typed, pc);
  EXPECT_EQ(CurrentCNMaintModule().print.schedule.EPolicyNo, u"A000215");
  EXPECT_EQ(CurrentCNMaintModule().print.schedule.CertNo, u"A000215");
  EXPECT_EQ(Texts().back(), u"e-Policy printed successfully and updated as printed in Pelmar.");
  const std::vector<BStr> row = Go(number, u"PrintSpecific");
  EXPECT_EQ(row.at(12), u"1");  // marked printed under the note's own number
  EXPECT_EQ(CurrentCNMaintModule().record.ScheduleCount, u"1");
}

// Drives the real pages instead of calling CNMaintClass directly. CNMaintClass is registered so
// the pages can create it, and both pages must appear in the fixture's menus.
TEST_F(ReprintRoadTest, TheTwoPagesReadReprintAndCancel) {
  ClassRegistry::Instance().Register(CNMaintClass::Class());
  const auto menus = peers::FixtureFrontEndData().menus;
  for (const char16_t* page : {u"CNMaint.htm", u"CNReprint.htm"})
    EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [&](const auto& m) { return m.page == page; }));
  frontend::FrontEnd page(clock);
  page.AddDialogPages();
  page.AddPageFamily(u"maintenance");
  page.Show(u"CNReprint.htm");
  auto el = [&](const char16_t* id) { return page.MainDocument()->GetElementById(id); };
  ASSERT_TRUE(el(u"cmdGo"));
  el(u"txtCoverNoteNo")->SetValue(u"A-000215");
  el(u"cmdGo")->Click();
  // Settle lets the read's work finish before the labels are checked.
  page.Settle();
  EXPECT_EQ(el(u"lblScriptError")->InnerText(), u"");
  EXPECT_EQ(el(u"lblPos1")->InnerText(), u"0");
  EXPECT_EQ(el(u"lblPos4")->InnerText(), u"WXY1234");
  EXPECT_EQ(CurrentCNMaintModule().ScreenMode, u"PrintSpecific");
  ui->ClearTranscript();
  ui->AnswerScript(u"OK");
  el(u"cmdPrintPForm")->Click();
  page.Settle();
  EXPECT_EQ(Texts(), (std::vector<BStr>{u"Proceed to print Proposal Form for A-000215?",
                                         u"Proposal Form printed successfully."}));
  // A refused number: its message, the box emptied, the labels as they were.
  el(u"txtCoverNoteNo")->SetValue(u"B-1");
  el(u"cmdGo")->Click();
  EXPECT_EQ(Texts(), std::vector<BStr>{u"Format of Cover Note No. is incorrect."});
  EXPECT_EQ(el(u"txtCoverNoteNo")->Value(), u"");
  EXPECT_EQ(el(u"lblPos4")->InnerText(), u"WXY1234");

  // On the maintenance page, Go reads the note. The cancel takes its reason from txtReason and is
  // confirmed by the scripted "Yes".
  page.Show(u"CNMaint.htm");
  el(u"txtCoverNoteNo")->SetValue(u"A-000215");
  el(u"cmdGo")->Click();
  Texts();
  el(u"txtReason")->SetValue(u"WRONG ENTRY");
  ui->AnswerScript(u"Yes");
  el(u"cmdCancel")->Click();
  EXPECT_EQ(Texts().back(), u"This cover note has been cancelled.");
  el(u"cmdGo")->Click();
  EXPECT_EQ(el(u"lblPos1")->InnerText(), u"2");
  EXPECT_EQ(el(u"lblScriptError")->InnerText(), u"");
  // Removes the registration added at the start, which TearDown does not undo.
  ClassRegistry::Instance().Unregister(CLSID_CNMaintClass);
}

}  // namespace
}  // namespace pelmar::maintenance::testing
