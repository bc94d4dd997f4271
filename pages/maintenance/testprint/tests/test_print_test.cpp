// The printer-alignment test print: the two samples through the real report procedures, the
// unregistered-vehicle parameter, the deliverable created late-bound, and the front end's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "frontend/frontend.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/maintenance/print/ism_slip_report.h"
#include "pages/maintenance/testprint/test_print_cn.h"
#include "pages/toolkit/std_func.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/registry/classes.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::maintenance::testing {
namespace {

// Builds on the print fixture's fake server, clock, message-box transcript and report preview.
class TestPrintTest : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    // Discarding the module makes each test build a fresh one, which rereads the system
    // parameters.
    ThreadState<TestPrintModule>::Reset();
  }
  void TearDown() override {
    ThreadState<TestPrintModule>::Reset();
    // Unregistering the class keeps a registration from leaking into the next test.
    ClassRegistry::Instance().Unregister(CLSID_TestPrintCNClass);
    PrintFixture::TearDown();
  }
  static void RegisterInProcess() { ClassRegistry::Instance().Register(TestPrintCNClass::Class()); }

  static std::string DataFile(BStrView name) { return Bytes(report::ReportDataFile(name)); }
  // The columns of a data file's row by name.
  static std::map<BStr, BStr> Row(BStrView name) {
    // The first line of the file holds the column names, and the second line holds the values.
    const BStr text = FromUtf8(DataFile(name));
    const auto lines = toolkit::modStdFunc::Split(text, u"\r\n");
    const auto names = toolkit::modStdFunc::Split(lines.at(0), u"\t");
    const auto values = toolkit::modStdFunc::Split(lines.at(1), u"\t");
    std::map<BStr, BStr> row;
    // Columns that have no value map to "?", so a short row shows up as a mismatch instead of a
    // missing key.
    for (size_t i = 0; i < names.size(); ++i) row[names[i]] = i < values.size() ? values[i] : u"?";
    return row;
  }
  static void Golden(const std::string& bytes, const std::string& name) {
    const std::filesystem::path golden =
        std::filesystem::path(PELMAR_TEST_SOURCE_DIR) / "pages/maintenance/testprint/tests/golden" / name;
    // When PELMAR_UPDATE_GOLDEN is "1", the golden file is rewritten rather than compared.
    if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::filesystem::create_directories(golden.parent_path());
      std::ofstream(golden, std::ios::binary) << bytes;
      return;
    }
    EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
  }
};

TEST_F(TestPrintTest, TheCoverNoteSampleTwiceDiffersOnlyInDateAndTime) {
  RegisterInProcess();
  ObjectPtr testPrint = CreateObject(kTestPrintProgId);
  Invoke(testPrint, u"TestPrintCNoteCmd");
  const std::string first = DataFile(u"CoverNote.txt");
  Golden(first, "covernote_sample.txt");
  auto row = Row(u"CoverNote.txt");
  // The report drops the hyphen, so T-9999999 becomes T9999999.
  EXPECT_EQ(row[u"COVERNOTENUM"], u"T9999999");
  // The fixture clock stands at 14-Dec-2026, which gives an expiry one year on, less a day.
  EXPECT_EQ(row[u"EFFDATE"], u"14-Dec-2026");
  EXPECT_EQ(row[u"EXPIRYDATE"], u"13-Dec-2027");
  EXPECT_EQ(row[u"YEARMADE"], u"2026");
  EXPECT_EQ(row[u"MOTORUSEDESC"], u"General cartage");  // the use "GA" of class "PC", from the server
  // The capacity is followed by a space and then, presumably, its unit.
  EXPECT_EQ(row[u"CAPACITY"].substr(0, 5), u"1.00 ");
  EXPECT_EQ(row[u"GENDER"], u"NIL");
  // The new IC number is joined to the old one with "/ ".
  EXPECT_EQ(row[u"IDENTITYCARDNO"], u"999999-99-9999/ A9999999");
  EXPECT_EQ(row[u"HANDPHONE"], u"9999999999");  // a placeholder of nines only
  EXPECT_EQ(row[u"NCDPCT"], u"%");
  auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].report, u"frmCoverNotePA");

  // The next day (same year): the same file but for the dates and the time.
  clock->Set(clock->Now() + 1);
  // A fresh module is not made here; the same report object and state print again.
  Invoke(testPrint, u"TestPrintCNoteCmd");
  auto again = Row(u"CoverNote.txt");
  EXPECT_EQ(again[u"EFFDATE"], u"15-Dec-2026");
  // Every column other than the three date and time columns must match the first print.
  for (auto& [column, value] : again) {
    if (column != u"EFFDATE" && column != u"EFFTIME" && column != u"EXPIRYDATE") {
      EXPECT_EQ(value, row[column]) << ToUtf8(column);
    }
  }
  EXPECT_EQ(preview.Records().size(), 2u);
  // No message box appears on either print.
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(TestPrintTest, TheUnregisteredVehicleParameterBlanksTheSample) {
  RegisterInProcess();
  struct Case {
    BStr parameter;
    bool blanked, trailerBlanked;
  } cases[] = {{u"NEWREG", false, false}, {u"VEH9999", true, false}, {u"TRL9999", true, true}};
  for (const Case& c : cases) {
    // Parameter 1031 holds a vehicle number. NEWREG leaves the sample intact. VEH9999 matches the
    // sample's vehicle, which blanks the dates, the time and REGNO. TRL9999 also blanks TRAILERNO.
    SetSystemParameter(u"1031", c.parameter);
    ThreadState<TestPrintModule>::Reset();  // the parameter list is read once per module
    Invoke(CreateObject(kTestPrintProgId), u"TestPrintCNoteCmd");
    auto row = Row(u"CoverNote.txt");
    for (BStrView column : {u"EFFDATE", u"EFFTIME", u"EXPIRYDATE"})
      EXPECT_EQ(row[BStr(column)].empty(), c.blanked) << ToUtf8(c.parameter) << " " << ToUtf8(column);
    EXPECT_EQ(row[u"REGNO"], c.blanked ? u"" : u"VEH9999") << ToUtf8(c.parameter);
    EXPECT_EQ(row[u"TRAILERNO"], c.trailerBlanked ? u"" : u"TRL9999") << ToUtf8(c.parameter);
  }
}

TEST_F(TestPrintTest, TheISMSampleSlip) {
  RegisterInProcess();
  ObjectPtr testPrint = CreateObject(kTestPrintProgId);
  Invoke(testPrint, u"TestPrintISMCmd");
  const std::string bytes = DataFile(u"ISM.txt");
  Golden(bytes, "ism_sample.txt");
  // The data file ends with a tab.
  EXPECT_EQ(bytes.back(), '\t');
  // The approval code is printed with a note appended.
  EXPECT_NE(bytes.find("\t999999999999A999 (*Required for Cancel NCD Confirmation)\t"), std::string::npos);
  TestPrintModule& module = CurrentTestPrintModule();
  auto& header = *module.slip.ismSlip;
  // The report header also shows the number without its hyphen.
  EXPECT_EQ(header.Report().Sections(u"secReportHeader").Controls(u"lblCoverNoteNo").Caption(), u"T999999");
  EXPECT_EQ(header.Report().Sections(u"secPageHeader").Controls(u"lblStatus").Caption(),
            u" \r\nNote: Data from member not updated for more than 5 working days");
  Invoke(testPrint, u"TestPrintISMCmd");
  // The ISM sample takes no date from the server, so a second print writes identical bytes.
  EXPECT_EQ(DataFile(u"ISM.txt"), bytes);
  EXPECT_EQ(preview.Records().size(), 2u);
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());  // the user prints from the preview
}

TEST_F(TestPrintTest, FailingLookupsLeaveTheirTextsEmptyAndTheSampleStillPrints) {
  RegisterInProcess();
  // Both lookups answer with error 1 and no data.
  server->SetHandler(u"Cavrel.Find.Browse",
                     [](const std::u16string&, const std::u16string&) { return peers::HandlerResult{1, u""}; });
  server->SetHandler(u"DazoRodazaded.Maintenance.ReadBranchFromAgent",
                     [](const std::u16string&, const std::u16string&) { return peers::HandlerResult{1, u""}; });
  Invoke(CreateObject(kTestPrintProgId), u"TestPrintCNoteCmd");
  auto row = Row(u"CoverNote.txt");
  // The failed use lookup leaves its description empty, while the rest of the sample still prints.
  EXPECT_EQ(row[u"MOTORUSEDESC"], u"");
  EXPECT_EQ(row[u"COVERNOTENUM"], u"T9999999");
  EXPECT_EQ(preview.Records().size(), 1u);
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(TestPrintTest, AReportErrorIsShownAndTheCommandEndsNormally) {
  RegisterInProcess();
  // A directory placed at the data file's path makes writing the file fail.
  std::filesystem::create_directories(report::ReportDataFile(u"ISM.txt") / "held");
  // The report error is shown in a message box and does not surface as an error from the call.
  EXPECT_EQ(test::ErrorOf([] { Invoke(CreateObject(kTestPrintProgId), u"TestPrintISMCmd"); }), S_OK);
  ASSERT_EQ(ui->Transcript().size(), 1u);
  // The shown error text is split over more than one line.
  EXPECT_NE(ui->Transcript()[0].text.find(u"\r\n"), std::u16string::npos);
  EXPECT_TRUE(preview.Records().empty());
}

TEST_F(TestPrintTest, TheDeliverableIsCreatedLateBound) {
  // Loads the deliverable library itself and resolves the class from its ProgID, with no
  // in-process registration.
  ASSERT_TRUE(test::RegisterDeliverable(TESTPRINT_LIBRARY));
  registry::InstallClassResolver();
  ObjectPtr testPrint = CreateObject(u"PelmarUITestPrintCN.TestPrintCNClass");
  ASSERT_TRUE(testPrint);
  EXPECT_TRUE(testPrint->Supports(IID__TestPrintCNClass));
  const MemberTable* members = testPrint->Members();
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->DispIdOf(u"TestPrintCNoteCmd"), kTestPrintFirstDispId);
  // Name lookup ignores case.
  EXPECT_EQ(members->DispIdOf(u"testprintismcmd"), kTestPrintFirstDispId + 1);
  Invoke(testPrint, u"TestPrintISMCmd");
  EXPECT_EQ(preview.Records().size(), 1u);
  EXPECT_EQ(DataFile(u"ISM.txt").substr(0, 11), "COVERNOTENO");
}

TEST_F(TestPrintTest, TheFrontEndPageRunsBothCommands) {
  RegisterInProcess();
  const auto menus = peers::FixtureFrontEndData().menus;
  EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [](const auto& m) { return m.page == u"TestPrint.htm"; }));
  frontend::FrontEnd fe(clock);
  fe.AddDialogPages();
  fe.AddPageFamily(u"maintenance");
  fe.Show(u"TestPrint.htm");
  // The preview is set to answer Print, which the first record then shows as its action.
  preview.Answer(report::PreviewAction::Print);
  ASSERT_TRUE(fe.MainDocument()->GetElementById(u"cmdTestPrintCN"));
  fe.MainDocument()->GetElementById(u"cmdTestPrintCN")->Click();
  fe.MainDocument()->GetElementById(u"cmdTestPrintISM")->Click();
  fe.Settle();
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].report, u"frmCoverNotePA");
  EXPECT_EQ(records[0].action, report::PreviewAction::Print);
  EXPECT_EQ(records[1].report, u"frmISMSlip");
  EXPECT_EQ(fe.MainDocument()->GetElementById(u"lblScriptError")->InnerText(), u"");
  // Without the class the script's call fails and says so.
  ClassRegistry::Instance().Unregister(CLSID_TestPrintCNClass);
  // With the class gone, the page script's object creation fails and the error label is filled;
  // nothing more reaches the preview.
  fe.MainDocument()->GetElementById(u"cmdTestPrintISM")->Click();
  EXPECT_NE(fe.MainDocument()->GetElementById(u"lblScriptError")->InnerText(), u"");
  EXPECT_EQ(preview.Records().size(), 2u);
}

}  // namespace
}  // namespace pelmar::maintenance::testing
