// The renewal road in the headless front end against the insurer-server stand-in over loopback:
// the menu, a search, two rows ticked (a private car and a motorcycle), Print with both previews
// and their PDFs, then E-mail of one row; the class comes from the deliverable renewal_notices
// through the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "frontend/renewal_notice_page.h"
#include "pages/renewal/notices/notice_forms.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "peers/insurer/renewal/notice_handlers.h"
#include "platform/automation/clock.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/registry/classes.h"
#include "platform/report/report.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "services/security_rights/security.h"

namespace pelmar::renewal {
namespace {

namespace fs = std::filesystem;
using registry::Root;

class RenewalRoad : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    // The base fixture has to run first; the machine is then installed over it.
    test::InstallFreshMachine();
    client::testing::WriteSecuritySettings();
    StartListener();
    // The server's public key is read from the running server, so this step follows StartListener.
    Reg().SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server->Config().serverPublic);
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Use Local Table", u"0");
    // Port 9 on loopback is only a prefix for the address; the http association runs a script that
    // records the address instead of fetching it. The expected address in the test starts with
    // this same prefix.
    Reg().SetString(Root::LocalMachine, client::kUiKey, u"Https Url", u"http://127.0.0.1:9/reports/");
    for (const ClassInfo& info : {client::ClientProxy::Class(), client::MessageClass(),
                                  toolkit::RegistryComponentClass(), services::Security::Class()}) {
      ClassRegistry::Instance().Register(info);
      // Each clsid is kept here so that TearDown unregisters exactly the classes registered in
      // this step.
      classes.push_back(info.clsid);
    }
    // ASSERT in SetUp stops the test at once if the renewal_notices deliverable cannot be
    // registered.
    ASSERT_TRUE(test::RegisterDeliverable(RENEWAL_NOTICES_LIBRARY));
    registry::InstallClassResolver();

    peers::InstallToolkitHandlers(*server);
    peers::InstallFrontEndHandlers(*server);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallRenewalNoticeHandlers(*server);
    // The login needs the handlers installed above to be answering.
    LogIn(u"agent01", u"secret");

    // "http" opens with a script that writes the address it was given.
    opened = test::TestMachineRoot() / "opened.txt";
    const fs::path script = test::TestMachineRoot() / "opener.sh";
    // printf '%s' writes the argument with no trailing newline, so the file holds exactly the
    // address and can be compared byte for byte.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << opened.string() << "\"\n";
    // owner_all includes execute permission, which the shell needs to run the script.
    fs::permissions(script, fs::perms::owner_all);
    Reg().CreateKey(Root::ClassesRoot, u"http\\shell\\open\\command");
    // %1 is replaced by the address that is opened; the quotes keep it as a single argument.
    Reg().SetString(Root::ClassesRoot, u"http\\shell\\open\\command", u"",
                    u"\"" + FromUtf8(script.string()) + u"\" \"%1\"");

    fe = std::make_unique<frontend::FrontEnd>();
    // The front end is built last, after every class and handler it uses is in place.
    frontend::AddRenewalNoticePage(*fe);
  }
  void TearDown() override {
    // The opener runs detached, so TearDown waits for it before dropping the front end and
    // unregistering classes.
    shell::WaitForStartedProcesses();
    fe.reset();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ClassRegistry::Instance().Unregister(frontend::RenewalNoticePageClasses().front().clsid);
    ProxyFixture::TearDown();
  }

  // Returns null when no element has the id, which is how the test counts rows.
  dom::ElementPtr El(std::u16string_view id) { return fe->MainDocument()->GetElementById(id); }

  std::vector<Guid> classes;
  // Members are built in the order declared, so each clock, UI and preview exists before the
  // scoped holder that installs it.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(46370.5);  // 14 Dec 2026 noon
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  std::unique_ptr<frontend::FrontEnd> fe;
  fs::path opened;
};

TEST_F(RenewalRoad, MenuSearchTickPrintAndEmail) {
  ASSERT_EQ(fe->BuildMenu(u"AGENT"), u"0");
  ASSERT_TRUE(fe->ChooseMenu(u"Statements"));
  ASSERT_TRUE(fe->ChooseMenu(u"Renewal Notice"));
  ASSERT_EQ(fe->CurrentPage(), u"RenNotice.htm");

  // Every row of the agent, then a search by insured that finds nothing.
  dom::user::Enter(El(u"txtAgentCode"), u"A0001");
  dom::user::Click(El(u"cmdSearch"));
  // Rows 1 to 11 exist and row 12 does not, so the agent search returned exactly eleven rows.
  ASSERT_EQ(El(u"lblMessage")->InnerText(), u"");
  ASSERT_NE(El(u"chkRow11"), nullptr);
  EXPECT_EQ(El(u"chkRow12"), nullptr);

  // Tick the private car of series 1 (row 1) and the motorcycle (row 8); Print.
  dom::user::Click(El(u"chkRow1"));
  dom::user::Click(El(u"chkRow8"));
  // One Close answer is queued for each preview, because two ticked rows give two previews.
  preview.Answer(report::PreviewAction::Close);
  preview.Answer(report::PreviewAction::Close);
  dom::user::Click(El(u"cmdPrint"));
  EXPECT_EQ(El(u"lblMessage")->InnerText(), u"");
  // The message after << is only evaluated when the transcript is not empty, so front() is valid
  // whenever it runs.
  EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(ui->Transcript().front().text);
  const auto previews = preview.Records();
  ASSERT_EQ(previews.size(), 2u);
  // The previews come in row order: row 1 (private car) first, then row 8 (motorcycle).
  EXPECT_EQ(previews[0].report, u"frmNewRenNotice1");
  EXPECT_EQ(previews[0].document.Find(u"lblInsured")->Text(), u"TAN AH KOW");
  EXPECT_EQ(previews[1].report, u"frmMotorcycleRenNotice2");
  EXPECT_EQ(previews[1].document.Find(u"lblInsured")->Text(), u"NOR AZIZAH");
  for (const auto& p : previews) {
    ASSERT_TRUE(fs::exists(p.pdf));
    std::ifstream in(p.pdf, std::ios::binary);
    const std::string pdf(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  }

  // E-mail the first ticked row: the page's five items, parameter 1111 as the sender.
  dom::user::Click(El(u"chkRow8"));
  dom::user::Click(El(u"cmdEmail"));
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Email sent. Please check your email.");
  // The opener runs detached, so the test waits for it before reading the recorded address.
  shell::WaitForStartedProcesses();
  std::ifstream in(opened, std::ios::binary);
  const std::string address(std::istreambuf_iterator<char>(in), {});
  using toolkit::RPTMain::EncodeParameter;
  // The six parameters appear in a fixed order. Param03 is the sender address that parameter 1111
  // supplies, and Param05 is the insured's address, not the agent's.
  EXPECT_EQ(address, ToUtf8(u"http://127.0.0.1:9/reports/SendEmailFromClient.ASP?Param01=" + EncodeParameter(u"A0001") +
                            u"&Param02=" + EncodeParameter(u"111001") + u"&Param03=" +
                            EncodeParameter(u"renewals@agency.example") + u"&Param04=" +
                            EncodeParameter(u"31/12/2024") + u"&Param05=" + EncodeParameter(u"insured@example.com") +
                            u"&Param06=" + EncodeParameter(u"TAN AH KOW")));

  // A search that finds nothing.
  dom::user::Choose(El(u"selSearchBy"), u"I");
  dom::user::Enter(El(u"txtSearch"), u"nobody");
  // The search by insured ("I") for "nobody" shows the message and removes the rows of the earlier
  // search.
  dom::user::Click(El(u"cmdSearch"));
  EXPECT_EQ(El(u"lblMessage")->InnerText(), u"No record found.");
  EXPECT_EQ(El(u"chkRow1"), nullptr);
}

}  // namespace
}  // namespace pelmar::renewal
