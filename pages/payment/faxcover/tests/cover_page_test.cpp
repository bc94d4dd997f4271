// The fax cover page on its page files against the insurer-server stand-in over loopback: the two
// reports as golden dumps and PDFs, the server's writes and the data file, the terms documents
// through a recording program at the Windows folder's "explorer.exe", Reset, clsCoverPage and the
// failures a user can meet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "pages/payment/faxcover/cover_page.h"
#include "pages/payment/faxcover/cover_page_pages.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/printed_values.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/payment/faxcover_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::payment::faxcover {
namespace {
namespace fs = std::filesystem;
using registry::Root;

// A missing file leaves the stream failed, which yields an empty string rather than an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Report -> section and control -> final text, one line per text item in page order.
std::string StructuredDump(const report::PreviewRecord& record) {
  std::string out = ToUtf8(record.report) + "\n";
  // Only text items are kept, so lines and shapes do not affect the golden files; each one is
  // written as "  section.control: text".
  for (const auto& page : record.document.pages)
    for (const auto& item : page.items)
      if (item.kind == report::PageItem::Kind::Text)
        out += "  " + ToUtf8(item.section) + "." + ToUtf8(item.control) + ": " + ToUtf8(item.Text()) + "\n";
  return out;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  const fs::path file = fs::path(FAXCOVER_GOLDEN_DIR) / name;
  // When PELMAR_UPDATE_GOLDEN is set, the golden file is rewritten with the actual text and no
  // comparison is made, so such a run never fails here.
  if (std::getenv("PELMAR_UPDATE_GOLDEN")) {
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  EXPECT_EQ(actual, ReadBytes(file)) << "golden " << name;
}

class CoverPageTest : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    pelmar::test::InstallFreshMachine();
    client::testing::WriteSecuritySettings();
    StartListener();
    Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(client::MessageClass());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(services::clsGlbDlgs::Class());
    for (const ClassInfo& info : CoverPageClassInfos()) classes.Register(info);

    peers::FrontEndData data = peers::FixtureFrontEndData();
    // Parameter 1146 names an English document different from the default, while an empty 1147
    // makes the Malay name fall back to MOTO_TnC_M.pdf, so both branches of FillSession are
    // exercised.
    data.systemParameters[u"1146"] = u"Motor_Terms_English.pdf";
    data.systemParameters[u"1147"] = u"";
    frontEndState = peers::InstallFrontEndHandlers(*server, data);
    writes = peers::InstallFaxCoverHandlers(*server);

    LogIn(u"agent01", u"secret");
    Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentUserID", u"agent01");
    Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0001");
    ui->SetActiveWindow(1);
    // This drops any module state a previous test left on this thread.
    ResetModule();
  }
  // Started programs are waited for first. The front end is destroyed before the module is reset,
  // and every class SetUp registered is unregistered so the next test registers afresh.
  void TearDown() override {
    shell::WaitForStartedProcesses();
    fe.reset();
    ResetModule();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : CoverPageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(services::CLSID_clsGlbDlgs);
    classes.Unregister(client::CLSID_ClientProxy);
    classes.Unregister(client::CLSID_Message);
    classes.Unregister(toolkit::RegistryComponentClass().clsid);
    ProxyFixture::TearDown();
  }

  // The screen as the user opens it.
  void OpenScreen() {
    // Each call makes a new front end on the manual clock; Settle runs after Show so the frame
    // load and the tab page are done before the test acts.
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"payment");
    fe->Show(u"CoverPageMain.htm");
    fe->Settle();
  }
  void Click(BStrView id) {
    // The lookup is in the tab page's document, so only elements of the Printing tab can be
    // clicked.
    auto element = fe->TabDocument()->GetElementById(id);
    ASSERT_TRUE(element) << ToUtf8(id);
    dom::user::Click(element);
  }
  // These are the bytes of the data file that WriteCoverPageFile replaces, read raw so the CR LF
  // and TABs are checked exactly.
  std::string DataFileBytes() const { return ReadBytes(report::ReportDataFile(kDataFileName)); }
  std::u16string DocumentFolder() const {
    std::u16string url = listener->Url("/servlet/proxy");
    // The URL is cut after its last slash, so "…/servlet/proxy" gives "…/servlet/", which is the
    // folder FillSession is expected to store.
    return url.substr(0, url.rfind(u'/') + 1);
  }
  // A program at "C:\Windows\explorer.exe" that writes its arguments, one a line, beside itself.
  fs::path InstallRecordingExplorer() {
    const fs::path program = files::ToLocalPath(kExplorerPath);
    fs::create_directories(program.parent_path());
    // The script appends each argument on its own line to "<program>.args", so several starts add
    // to one file.
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.args\"\n";
    // Owner execute permission lets the shell start the script.
    fs::permissions(program, fs::perms::owner_all);
    return fs::path(program.string() + ".args");
  }

  // The fixed clock makes the printed-by time predictable.
  std::shared_ptr<ManualClock> clock =
      std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(15, 5, 9));
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  // The headless preview keeps each shown report as a record with its laid-out pages and a PDF
  // path, in the order shown.
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  std::shared_ptr<peers::FrontEndState> frontEndState;
  std::shared_ptr<peers::CoverPageState> writes;
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(CoverPageTest, FrameLoadShowsTheScreenAndFillsTheSession) {
  OpenScreen();
  EXPECT_EQ(fe->Title(), u"Cover Page Printing");
  ASSERT_EQ(fe->CommandButtons().size(), 1u);
  EXPECT_EQ(fe->CommandButtons()[0].id, u"cmdReset");
  EXPECT_EQ(fe->CommandButtons()[0].caption, u"Reset");
  ASSERT_EQ(fe->Tabs().size(), 1u);
  EXPECT_EQ(fe->Tabs()[0].id, u"CPPrint");
  EXPECT_EQ(fe->CurrentTabPage(), u"CoverPagePrinting.htm");
  // SetUpPage set scroll="no" on the frame's body.
  EXPECT_EQ(fe->MainDocument()->Body()->GetAttribute(u"scroll"), u"no");
  const CoverPageSession& s = CurrentModule().session;
  EXPECT_EQ(s.AgentCode, u"A0001");
  EXPECT_EQ(s.AgentName, u"Tan Ah Kow Agency");
  EXPECT_EQ(s.LoginId, u"agent01");
  EXPECT_EQ(s.DocumentFolder, DocumentFolder());
  EXPECT_EQ(s.EnglishDocument, u"Motor_Terms_English.pdf");
  // The Malay name is the compiled-in default because parameter 1147 is empty in SetUp.
  EXPECT_EQ(s.MalayDocument, u"MOTO_TnC_M.pdf");
  // An empty transcript means no message box appeared while loading.
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(CoverPageTest, EnglishAndMalayPagesAsTheUserPrintsThem) {
  OpenScreen();
  Click(u"btnPrintE");
  Click(u"btnPrintM");
  EXPECT_TRUE(ui->Transcript().empty());
  auto records = preview.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].report, u"frmCovPgEng");
  EXPECT_EQ(records[1].report, u"frmCovPgBM");
  for (const auto& r : records) {
    ASSERT_EQ(r.document.pages.size(), 1u) << ToUtf8(r.report);
    // A PDF over 1000 bytes shows the page was actually rendered.
    EXPECT_TRUE(fs::file_size(r.pdf) > 1000) << r.pdf;
  }
  ExpectGolden(StructuredDump(records[0]), "cover_page_english.txt");
  ExpectGolden(StructuredDump(records[1]), "cover_page_malay.txt");

  auto text = [](const report::PreviewRecord& r, BStrView control) {
    auto item = r.document.Find(control);
    return item ? item->Text() : BStr(u"<none>");
  };
  EXPECT_EQ(text(records[0], u"lblRefNo"), u"Reference No. : CP0000001");
  EXPECT_EQ(text(records[1], u"lblRefNo"), u"No. Rujukan : CP0000002");
  EXPECT_EQ(text(records[0], u"lblPrintByDtTm"), u"agent01, 14/Jun/2024 03:05:09 PM");
  EXPECT_EQ(text(records[1], u"lblPrintByDtTm"), u"agent01, 14/Jun/2024 03:05:09 PM");
  // Text1 shows the agent name and Text2 the agent code from the data row.
  EXPECT_EQ(text(records[1], u"Text1"), u"Tan Ah Kow Agency");
  EXPECT_EQ(text(records[1], u"Text2"), u"A0001");
}

// The long-value table (pages/toolkit/tests/printed_values.h): the agency's name from the stand-in's
// agent store, at a common long length and at the longest a name holds, grows downward on both
// pages, whole, and pushes the rows below it, so it covers nothing.
TEST_F(CoverPageTest, NoLongValueCoversAnotherItem) {
  for (const toolkit::testing::PrintedValueCase& value : toolkit::testing::LongestNames()) {
    SCOPED_TRACE(value.name);
    peers::AgentRecord agent = frontEndState->agents->Agent(u"A0001").value();
    agent.name = value.value;
    frontEndState->agents->PutAgent(agent);
    // Records accumulate across iterations, so only the two new ones are checked.
    const size_t before = preview.Records().size();
    OpenScreen();
    Click(u"btnPrintE");
    Click(u"btnPrintM");
    const auto records = preview.Records();
    ASSERT_EQ(records.size(), before + 2);
    for (size_t i = before; i < records.size(); ++i) {
      SCOPED_TRACE(ToUtf8(records[i].report));
      toolkit::testing::ExpectTextInsideItsBox(records[i].document, u"Text1");
      // The shown text must equal the whole name, so nothing was cut off.
      EXPECT_EQ(toolkit::testing::ShownText(*records[i].document.Find(u"Text1")), value.value);
    }
  }
}

// Each print does its own server write and replaces the data file, so after two English prints the
// file holds only the second reference.
TEST_F(CoverPageTest, PrintingTwiceWritesTwiceAndTheFileHoldsTheLast) {
  OpenScreen();
  Click(u"btnPrintE");
  Click(u"btnPrintE");
  auto w = writes->Writes();
  ASSERT_EQ(w.size(), 2u);
  for (const auto& write : w) {
    EXPECT_EQ(write.kind, u"PAI English");
    EXPECT_EQ(write.loginId, u"agent01");
    EXPECT_EQ(write.agentCode, u"A0001");
    EXPECT_EQ(write.agentName, u"Tan Ah Kow Agency");
  }
  // The two writes get different references, so a print never reuses the previous number.
  EXPECT_NE(w[0].reference, w[1].reference);
  EXPECT_EQ(DataFileBytes(),
            "AGENTCODE\tAGENTNAME\tLOGINID\tSERIALNO\t\r\n"
            "A0001\tTan Ah Kow Agency\tagent01\tReference No. : CP0000002\t");
  ASSERT_EQ(preview.Records().size(), 2u);
  EXPECT_EQ(preview.Records()[1].document.Find(u"lblRefNo")->Text(), u"Reference No. : CP0000002");
  Click(u"btnPrintM");
  // Switching language makes the next write Malay, and the file then holds the Malay label with
  // the next reference.
  EXPECT_EQ(writes->Writes().back().kind, u"PAI Malay");
  EXPECT_EQ(DataFileBytes(),
            "AGENTCODE\tAGENTNAME\tLOGINID\tSERIALNO\t\r\n"
            "A0001\tTan Ah Kow Agency\tagent01\tNo. Rujukan : CP0000003\t");
}

TEST_F(CoverPageTest, TabsAndLineBreaksInTheNameAndLoginIdBecomeOneBlankEach) {
  // The agent as the stand-in's agent store keeps it, its name with a TAB and a line break.
  peers::AgentRecord agent = *frontEndState->agents->Agent(u"A0001");
  agent.name = u"Tan Ah Kow\tAgency\r\nKL";
  frontEndState->agents->PutAgent(agent);
  OpenScreen();
  Click(u"btnPrintE");
  ASSERT_EQ(writes->Writes().size(), 1u);
  EXPECT_EQ(writes->Writes()[0].agentName, u"Tan Ah Kow\tAgency\r\nKL");  // the server keeps its own text
  // In the file the TAB and the CR LF pair each become one blank: "Tan Ah Kow\tAgency\r\nKL" turns
  // into "Tan Ah Kow Agency KL".
  EXPECT_EQ(DataFileBytes(),
            "AGENTCODE\tAGENTNAME\tLOGINID\tSERIALNO\t\r\n"
            "A0001\tTan Ah Kow Agency KL\tagent01\tReference No. : CP0000001\t");
  // The login id travels the same way (the session's, as the frame page filled it).
  CurrentModule().session.LoginId = u"agent\t01\r";
  EXPECT_EQ(modCoverPage::BuildCoverPageRow(u"Reference No. : CP0000001"),
            u"A0001\tTan Ah Kow Agency KL\tagent 01 \tReference No. : CP0000001\t");
}

// WriteCoverPage swallows the failed write, so no box appears and the report still prints with the
// label alone.
TEST_F(CoverPageTest, AFailedWritePrintsTheEmptyReference) {
  OpenScreen();
  writes->FailNext();
  Click(u"btnPrintE");
  EXPECT_TRUE(ui->Transcript().empty());
  ASSERT_EQ(preview.Records().size(), 1u);
  // Only the label prefix remains, with nothing after "Reference No. : ".
  EXPECT_EQ(preview.Records()[0].document.Find(u"lblRefNo")->Text(), u"Reference No. : ");
}

// Waiting after each click keeps the two lines in the args file in click order.
TEST_F(CoverPageTest, TermsDocumentsOpenThroughTheProgramWithOneArgument) {
  const fs::path args = InstallRecordingExplorer();
  OpenScreen();
  Click(u"btnPrintTCE");
  shell::WaitForStartedProcesses();
  Click(u"btnPrintTCM");
  shell::WaitForStartedProcesses();
  EXPECT_TRUE(ui->Transcript().empty());
  // One line per start shows that each address reached the program as a single argument.
  EXPECT_EQ(ReadBytes(args), ToUtf8(DocumentFolder()) + "Motor_Terms_English.pdf\n" + ToUtf8(DocumentFolder()) +
                                 "MOTO_TnC_M.pdf\n");
}

// Without the recording program the start fails, and Guarded shows the number and description in
// one box with the application title.
TEST_F(CoverPageTest, TermsDocumentWithoutTheProgramShowsTheError) {
  OpenScreen();
  Click(u"btnPrintTCE");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"CavrelUICoverPage");
  EXPECT_EQ(ui->Transcript()[0].text, u"-2147467259The system cannot find the file specified.");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK);
}

// Reset must keep the same tab document with unchanged markup, and must cause no server write, no
// box and no print.
TEST_F(CoverPageTest, ResetLeavesThePrintingTabAsItWas) {
  OpenScreen();
  auto before = fe->TabDocument();
  ASSERT_TRUE(before);
  const BStr markup = before->Body()->InnerHTML();
  const auto callsBefore = writes->Writes().size();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdReset"));
  fe->Settle();
  EXPECT_EQ(fe->TabDocument(), before);
  EXPECT_EQ(fe->TabDocument()->Body()->InnerHTML(), markup);
  EXPECT_EQ(writes->Writes().size(), callsBefore);
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_TRUE(preview.Records().empty());
}

// The object is created straight from the class registry, with no page loaded.
TEST_F(CoverPageTest, ClassPrintCoverPageEngSucceedsAndPrintsNothing) {
  auto object = CreateObject(CLSID_clsCoverPage);
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->Supports(IID__clsCoverPage));
  Arguments none;
  // Invoke goes through the member table, so this also checks that the method is exposed by name.
  EXPECT_NO_THROW(Invoke(object, u"PrintCoverPageEng", none));
  EXPECT_TRUE(preview.Records().empty());
  EXPECT_TRUE(writes->Writes().empty());
}

// Deleting the text source's ODBC entry makes opening the report data fail after the file has been
// written.
TEST_F(CoverPageTest, WithoutTheTextSourceThePrintShowsItsErrorAndNoPreview) {
  OpenScreen();
  Reg().DeleteKey(Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText");
  Click(u"btnPrintE");
  const auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 1u);
  const auto& box = boxes[0];
  EXPECT_EQ(box.caption, u"CavrelUICoverPage");
  EXPECT_EQ(box.style, ui::MB_OK);
  // The box text starts with the error number and contains the driver's message.
  EXPECT_EQ(box.text.rfind(u"-2147467259", 0), 0u) << ToUtf8(box.text);
  EXPECT_NE(box.text.find(u"Data source name not found"), BStr::npos) << ToUtf8(box.text);
  EXPECT_TRUE(preview.Records().empty());
  // The data file was written whole before the source was opened; the screen goes on working.
  EXPECT_EQ(DataFileBytes(),
            "AGENTCODE\tAGENTNAME\tLOGINID\tSERIALNO\t\r\n"
            "A0001\tTan Ah Kow Agency\tagent01\tReference No. : CP0000001\t");
  // With a fresh machine and security settings the source is back, and the next print must produce
  // a preview.
  pelmar::test::InstallFreshMachine();
  client::testing::WriteSecuritySettings();
  Reg().SetString(Root::LocalMachine, client::kUserIdKey, u"_CurrentUserID", u"agent01");
  Click(u"btnPrintE");
  EXPECT_EQ(preview.Records().size(), 1u);
}

// Removing the Data folder under the installation folder makes the print fail before any preview,
// with one box.
TEST_F(CoverPageTest, WithoutTheDataFolderThePrintShowsItsError) {
  OpenScreen();
  fs::remove_all(files::ToLocalPath(report::InstallationFolder() + u"\\Data"));
  Click(u"btnPrintM");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"CavrelUICoverPage");
  EXPECT_TRUE(preview.Records().empty());
}

// The test starts from a home page and walks the AGENT menu to the screen; Security's class is
// registered only for this test and removed after the click.
TEST_F(CoverPageTest, FromTheMenuToAPrintedPage) {
  ClassRegistry::Instance().Register(services::Security::Class());
  fe = std::make_unique<frontend::FrontEnd>(clock);
  fe->AddPageFamily(u"payment");
  fe->AddPage(u"Home.htm", u"<body></body>");
  fe->Show(u"Home.htm");
  ASSERT_EQ(fe->BuildMenu(u"AGENT"), u"0");
  ASSERT_TRUE(fe->ChooseMenu(u"Payment"));
  ASSERT_TRUE(fe->ChooseMenu(u"Cover Page Printing"));
  EXPECT_EQ(fe->CurrentPage(), u"CoverPageMain.htm");
  EXPECT_EQ(fe->Title(), u"Cover Page Printing");
  ASSERT_EQ(fe->CurrentTabPage(), u"CoverPagePrinting.htm");
  Click(u"btnPrintE");
  ClassRegistry::Instance().Unregister(services::Security::Class().clsid);
  EXPECT_TRUE(ui->Transcript().empty());
  ASSERT_EQ(preview.Records().size(), 1u);
  EXPECT_EQ(preview.Records()[0].document.Find(u"lblRefNo")->Text(), u"Reference No. : CP0000001");
  EXPECT_EQ(preview.Records()[0].document.Find(u"Text1")->Text(), u"Tan Ah Kow Agency");
}

// No fixture is used; the report is built straight from the compiled-in Malay layout. Flipping
// whatever bold state the layout has keeps the check independent of it, and unknown section or
// control names must not throw.
TEST(CoverPageReportTest, SetControlBoldFindsTheControlAsTheCaptionSetterDoes) {
  CoverPageReport form(CoverPageLanguage::Malay);
  auto control = form.Report().Sections(u"Section2").Controls(u"lblRefNo");
  const bool before = control.Bold();
  form.SetControlBold(u"Section2", u"lblRefNo", !before);
  EXPECT_EQ(form.Report().Sections(u"Section2").Controls(u"lblRefNo").Bold(), !before);
  EXPECT_NO_THROW(form.SetControlBold(u"Section9", u"lblRefNo", true));
  EXPECT_NO_THROW(form.SetControlBold(u"Section2", u"lblNone", true));
}

}  // namespace
}  // namespace pelmar::payment::faxcover
