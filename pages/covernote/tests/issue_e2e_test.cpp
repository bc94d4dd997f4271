// The write of an issue against the insurer-server stand-in over loopback HTTP, on a fresh
// installation: the cover-note screen writes the entry's record, the server files it under the
// agent's stock number, the cover note is read back and printed as printer text, and the screen is
// reset with the next number of the stock. Then the failures on the way: a refused write, a write
// whose answer is lost, a print whose read fails: nothing is written twice and no number is lost.
#include <algorithm>
#include <string>

#include "client/message/message.h"
#include "pages/covernote/pages/cov_main.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "frontend/frontend.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "platform/registry/store.h"
#include "platform/shell/shell.h"

namespace pelmar::covernote::testing {
namespace {

class IssueEndToEnd : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    const std::u16string key(toolkit::modStdUI::kUserIdKey);
    for (auto [name, value] : {std::pair{u"ReadOnly", u"0"}, std::pair{u"TransactionPassword", u"0"},
                               std::pair{u"CNPaymentInfo", u"0"}})
      Reg().SetString(registry::Root::LocalMachine, key, name, value);
    // The stand-in's cover notes: the stock, the print store and the write over both.
    notes = peers::InstallCoverNoteHandlers(*server);
    store = peers::InstallCoverNotePrintHandlers(*server);
    written = peers::InstallCoverNoteWriteHandlers(*server, notes, store);

    fe.AddPageFamily(u"covernote");
    fe.Cookies().Set(u"Cover Note", u"IssueCN");
    fe.Show(u"COVMain.htm");
    main = std::dynamic_pointer_cast<COVMain>(fe.CurrentPageClass());
    ASSERT_TRUE(main);
    ui->ClearTranscript();
  }
  void TearDown() override {
    main.reset();
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PrintFixture::TearDown();
  }

  CoverNoteEntryState& State() { return main->Component().Entry(); }
  // A private car of a person, new business, as the tabs leave it.
  void EnterCoverNote() {
    CoverNoteRecord& r = State().Record;
    r.TransactionType = u"N";
    r.Name = u"TAN AH KOW";
    r.Address = u"1 JALAN SATU\r\nTAMAN DUA";
    r.InsuredType = u"P";
    r.NRIC = u"800101-14-5555";
    r.ClassCode = u"P01";
    r.ClassGroup = u"PRIVATE";
    r.MotorCoverCode = u"CO";
    r.VehicleNumber = u"WXY1234";
    r.VehicleMakeCode = u"PRO";
    r.Model = u"SAGA";
    r.ChassisNumber = u"CH1";
    r.EngineNumber = u"EN1";
    r.Capacity = u"1,298";
    r.VehicleUOMCode = u"CC";
    r.VehicleSumInsured = u"50,000";
    r.GrossPremium = u"1,200.40";
    r.TotalPremium = u"1,324.55";
    r.ExpiryDate = u"13-Dec-2027";
  }
  // One run of the write as the save workflow hands it over.
  COVMain::IssueRun Run() {
    COVMain::IssueRun run;
    run.Number = State().NextCoverNoteNumber;
    run.IssueMode = 1;
    run.IssueType = 1;
    run.Record = main->BuildCoverNoteRecord() + main->BuildISMFields() + main->BuildOccupationFields() +
                 main->BuildLoadingFields() + main->BuildPDPAField() + main->BuildGSTFields();
    return run;
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  std::size_t Written() {
    std::lock_guard lock(written->mutex);
    return written->written.size();
  }
  std::string Spooled() {
    shell::WaitForStartedProcesses();
    std::string all;
    for (const auto& file : FilesIn(u"C:\\Spool")) all += Bytes(file);
    return all;
  }

  frontend::FrontEnd fe{clock};
  std::shared_ptr<COVMain> main;
  std::shared_ptr<peers::CoverNoteState> notes;
  std::shared_ptr<peers::CoverNoteStore> store;
  std::shared_ptr<peers::CoverNoteWriteState> written;
};

TEST_F(IssueEndToEnd, TheIssueIsWrittenPrintedAndTheScreenResetWithTheNextNumber) {
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000501");
  EnterCoverNote();
  auto run = Run();
  main->WriteCoverNote(run);

  ASSERT_EQ(Written(), 1u);
  EXPECT_EQ(written->written[0].number, u"A-000501");
  EXPECT_EQ(written->written[0].agent, u"A0001");
  EXPECT_EQ(written->written[0].fields[3], u"TAN AH KOW");
  EXPECT_EQ(written->written[0].fields[24], u"1324.55");
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Cover Note [A-000501] has been saved successfully."}));
  // Printed from the server's record as printer text.
  std::string printed = Spooled();
  EXPECT_NE(printed.find("TAN AH KOW"), std::string::npos);
  EXPECT_NE(printed.find("WXY1234"), std::string::npos);
  // The screen is a new entry under the next number of the agent's stock.
  EXPECT_EQ(State().Record.Name, u"");
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000502");
  EXPECT_TRUE(fe.CommandButton(u"cmdPrint")->enabled);
  EXPECT_EQ(notes->MarkOf(u"A-000501"), peers::StockMark::Used);
}

TEST_F(IssueEndToEnd, ARefusedWriteUsesNoNumber) {
  EnterCoverNote();
  written->answers.push_back({3, u""});
  auto run = Run();
  main->WriteCoverNote(run);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Float limit exceeded. Could not generate cover note!"}));
  EXPECT_EQ(Written(), 0u);
  EXPECT_EQ(notes->MarkOf(u"A-000501"), peers::StockMark::Unused);
  EXPECT_EQ(State().Record.Name, u"TAN AH KOW");
  // Issued again, the same number is written once.
  ui->ClearTranscript();
  main->WriteCoverNote(run);
  EXPECT_EQ(Written(), 1u);
  EXPECT_EQ(written->written[0].number, u"A-000501");
}

TEST_F(IssueEndToEnd, AWriteWhoseAnswerIsLostIsFoundOnTheServerAndPrintedOnce) {
  EnterCoverNote();
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.Write");
  auto run = Run();
  main->WriteCoverNote(run);
  EXPECT_EQ(Written(), 1u);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Cover Note [A-000501] has been saved successfully."}));
  EXPECT_NE(Spooled().find("TAN AH KOW"), std::string::npos);
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000502");
  // No number was skipped: the next number follows the one written.
  std::lock_guard lock(notes->mutex);
  EXPECT_EQ(notes->MarkOf(u"A-000502"), peers::StockMark::Unused);
}

TEST_F(IssueEndToEnd, APrintWhoseReadFailsLeavesTheCoverNoteWritten) {
  EnterCoverNote();
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.Read");
  auto run = Run();
  main->WriteCoverNote(run);
  EXPECT_EQ(Written(), 1u);
  auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);  // the print's own report, then the outcome
  EXPECT_EQ(texts[1], u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(State().Record.Name, u"");  // the screen was reset all the same
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000502");
  // A reprint reads the note the server holds.
  std::lock_guard lock(store->mutex);
  EXPECT_EQ(store->data.coverNotes.at(u"A-000501").fields[25], u"WXY1234");
}

}  // namespace
}  // namespace pelmar::covernote::testing
