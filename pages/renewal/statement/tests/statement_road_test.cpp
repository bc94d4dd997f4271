// The statement road in the headless front end against the insurer-server stand-in over loopback:
// the menu, the agent and the dates typed, Show, the preview and Print; the class comes from the
// deliverable statement_print through the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "frontend/statement_page.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/renewal/statement_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/registry/classes.h"
#include "platform/report/report.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "services/security_rights/security.h"

namespace pelmar::statement {
namespace {

namespace fs = std::filesystem;
using registry::Root;

class StatementRoad : public client::testing::ProxyFixture {
 protected:
  // Sets up a fresh machine with security settings and a running listener. The server's public key
  // goes into the registry, and the client classes are registered. The statement class comes from
  // its deliverable through the class resolver. After that come the server handlers, a login and a
  // front end holding the statement page.
  void SetUp() override {
    ProxyFixture::SetUp();
    test::InstallFreshMachine();
    client::testing::WriteSecuritySettings();
    StartListener();
    Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    for (const ClassInfo& info : {client::ClientProxy::Class(), client::MessageClass(),
                                  toolkit::RegistryComponentClass(), services::Security::Class()}) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    ASSERT_TRUE(test::RegisterDeliverable(STATEMENT_PRINT_LIBRARY));
    registry::InstallClassResolver();

    peers::InstallToolkitHandlers(*server);
    peers::InstallFrontEndHandlers(*server);
    statements = peers::InstallStatementHandlers(*server);
    LogIn(u"agent01", u"secret");

    fe = std::make_unique<frontend::FrontEnd>();
    frontend::AddStatementPage(*fe);
  }
  // Waits for started processes before tearing anything down. The statement page's class is
  // unregistered on its own, since it is not in classes.
  void TearDown() override {
    shell::WaitForStartedProcesses();
    fe.reset();
    // The loaded component keeps its report's data connection while it is loaded: the next test's
    // machine is another one, so it starts without it.
    ResetThreadStates();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ClassRegistry::Instance().Unregister(frontend::StatementPageClasses().front().clsid);
    ProxyFixture::TearDown();
  }

  void OpenFromMenu() {
    // "0" is BuildMenu's success result for the AGENT menu. Each step is asserted so that a wrong
    // page is reported where it happens.
    ASSERT_EQ(fe->BuildMenu(u"AGENT"), u"0");
    ASSERT_NE(fe->FindMenu(u"Statement of Account"), nullptr);
    ASSERT_TRUE(fe->ChooseMenu(u"Statements"));
    ASSERT_TRUE(fe->ChooseMenu(u"Statement of Account"));
    ASSERT_EQ(fe->CurrentPage(), u"StmtAcc.htm");
  }
  // Types into the three text boxes and clicks cmdShow. The page then creates the statement class
  // and asks for the statement.
  void Show(std::u16string_view agent, std::u16string_view from, std::u16string_view to) {
    auto doc = fe->MainDocument();
    dom::user::Enter(doc->GetElementById(u"txtAgentCode"), agent);
    dom::user::Enter(doc->GetElementById(u"txtDateFrom"), from);
    dom::user::Enter(doc->GetElementById(u"txtDateTo"), to);
    dom::user::Click(doc->GetElementById(u"cmdShow"));
  }
  // The error_code overload makes a missing spool folder give an empty list instead of throwing.
  static std::vector<fs::path> Spooled() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec))
      if (e.path().extension() == ".pdf") out.push_back(e.path());
    return out;
  }

  std::vector<Guid> classes;
  std::shared_ptr<peers::StatementState> statements;
  // The clock is fixed so the printed date and time caption is predictable.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(46370.5);  // 14 Dec 2026 noon
  // Members initialise in declaration order, so the clock, UI and preview exist before the scoped
  // objects that install them.
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(StatementRoad, MenuAgentDatesShowPreviewPrint) {
  OpenFromMenu();
  // The answer is set before Show because the preview is modal and is answered the moment it
  // opens.
  preview.Answer(report::PreviewAction::Print);
  Show(u"A0001", u"01/01/2020", u"31/01/2020");

  // An empty lblError means the page script raised nothing. The empty transcript means no message
  // box appeared.
  EXPECT_EQ(fe->MainDocument()->GetElementById(u"lblError")->InnerText(), u"");
  EXPECT_TRUE(ui->Transcript().empty());
  ASSERT_EQ(preview.Records().size(), 1u);
  const auto record = preview.Records().front();
  EXPECT_EQ(record.action, report::PreviewAction::Print);
  const std::string dump = record.document.Dump();
  for (const char* shown : {"\"STATEMENT OF ACCOUNT\"", "lblAgentCode text", "\"A0001\"",
                            "\"01/01/2020 to 31/01/2020\"", "\"14-Dec-2026 12:00:00 PM\"", "\"1,234.50\"",
                            "\"4,430.50\""})
    EXPECT_NE(dump.find(shown), std::string::npos) << shown << "\n" << dump;
  // The agent's name came from the server.
  EXPECT_NE(dump.find("lblAgentName"), std::string::npos);

  std::ifstream in(report::ReportDataFile(u"Statement.txt"), std::ios::binary);
  const std::string data(std::istreambuf_iterator<char>(in), {});
  // Three January lines plus the header give three LF characters: one after the header and one
  // between each pair of data lines, none after the last.
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 3) << data;  // header and three January lines
  EXPECT_NE(data.find("\tEndt AD\t"), std::string::npos) << "the line break of a description is a blank";

  shell::WaitForStartedProcesses();
  // The spooled PDF is counted only after the processes started by the print have finished.
  EXPECT_EQ(Spooled().size(), 1u);
}

TEST_F(StatementRoad, StatusesAndBadRepliesOnThePage) {
  OpenFromMenu();
  struct Case {
    const char16_t* agent;
    const char16_t* box;
  } cases[] = {
      {u"A0001", u"Record not found."},  // nothing in March
      {u"S0095", u"An unknown error has occurred.\nPlease consult your system administrator immediately."},
      {u"S0BAD", u"91 - Object variable or With block variable not set"},
      {u"S0EMPTY", nullptr},  // an empty amount prints 0.00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.agent));
    // Counts are taken before each case, so every check compares the change that case made.
    const size_t boxes = ui->Transcript().size();
    const size_t previews = preview.Records().size();
    // A0001 is asked for March, which gives status 1. The other agents use January to March, and
    // what each reply holds depends on the server's handlers.
    Show(c.agent, std::u16string(c.agent) == u"A0001" ? u"01/03/2020" : u"01/01/2020", u"31/03/2020");
    if (c.box) {
      ASSERT_EQ(ui->Transcript().size(), boxes + 1);
      EXPECT_EQ(ui->Transcript().back().text, c.box);
      EXPECT_EQ(preview.Records().size(), previews);
    } else {
      EXPECT_EQ(ui->Transcript().size(), boxes);
      ASSERT_EQ(preview.Records().size(), previews + 1);
      EXPECT_NE(preview.Records().back().document.Dump().find("txtGross text"), std::string::npos);
    }
  }
  // No case prints, so nothing reaches the spool folder.
  EXPECT_TRUE(Spooled().empty());
}

TEST_F(StatementRoad, RemoteCallMissingIsAnErrorOfThePageScript) {
  OpenFromMenu();
  // Without the proxy class the remote call fails inside DisplayStatementAccount, which traps
  // nothing. The error surfaces in the page's lblError instead of a box or a preview.
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  Show(u"A0001", u"01/01/2020", u"31/01/2020");
  EXPECT_NE(fe->MainDocument()->GetElementById(u"lblError")->InnerText(), u"");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_TRUE(preview.Records().empty());
}

}  // namespace
}  // namespace pelmar::statement
