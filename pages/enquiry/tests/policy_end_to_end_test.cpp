// The policy enquiry against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component, the global dialogs and the stand-in dialog pages in the headless front
// end: the menu, the policy search, each tab, the history, a history row's endorsement and the
// way back to the endorsement search.
#include <gtest/gtest.h>

#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/enquiry/policy_enquiry_handlers.h"
#include "platform/dom/user_input.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::enquiry {
namespace {

// Drives the policy enquiry end to end through a headless FrontEnd. SetUp registers the client,
// registry, dialog, security, formatting, validation and policy page classes, and installs the
// server handlers with one extra policy search row. It then logs in, writes the agent code and
// type under kUserIdKey, and builds the front end with the enquiry and dialog pages. Each test
// acts through menus, commands, tabs and clicks. It checks tab labels, the message boxes the
// headless UI recorded, and the requests logged in standIn. TearDown releases the front end first,
// then the classes this fixture registered, then the proxy fixture.
constexpr std::u16string_view kUserIdKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";

class PolicyEnquiryEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    std::vector<ClassInfo> infos = {client::ClientProxy::Class(),     client::MessageClass(),
                                    toolkit::RegistryComponentClass(), services::clsGlbDlgs::Class(),
                                    services::Security::Class(),      uiutility::Formatting::Class(),
                                    uiutility::Validation::Class()};
    // The policy page classes join the same list, so they are registered here and unregistered in
    // TearDown like the service classes.
    for (const ClassInfo& info : PolicyPageClassInfos()) infos.push_back(info);
    for (const ClassInfo& info : infos) {
      // Each clsid is kept in classes, so TearDown unregisters exactly what this fixture added and
      // nothing else.
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    // The policy search of the dialog finds the enquiry's policy too.
    peers::GlbDlgsData dialogs = peers::FixtureGlbDlgsData();
    peers::SearchRow row;
    row.agentCode = u"AG001";
    // columns maps a column index to its shown text: 0 is the policy number, 1 the vehicle number
    // and 4 the name. record carries the same values plus an identity number, joined with U+FFFE.
    row.columns = {{0, u"VPC0000110"}, {1, u"WQA 1100"}, {4, u"TAN AH KOW"}};
    row.record = JoinText({u"VPC0000110", u"WQA 1100", u"TAN AH KOW", u"800111-01-1123"}, u"\uFFFE");
    // Appended to the fixture's policy-find rows, so the dialog's policy search finds the
    // enquiry's policy along with the fixture data.
    dialogs.searches[u"Cavrel.Policy.Find"].push_back(row);
    peers::InstallGlbDlgsHandlers(*server, dialogs);
    peers::InstallFrontEndHandlers(*server);
    peers::InstallUIUtilityHandlers(*server);
    peers::InstallCoverNoteHandlers(*server);
    auto documents = peers::InstallDocumentReadHandlers(*server);
    // The enquiry handlers answer from the policies the document-read handlers hold. The returned
    // object is kept so Requests can read what the server received.
    standIn = peers::InstallPolicyEnquiryHandlers(*server, documents->policies);
    auto registry = toolkit::CreateRegistryComponent();
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table",
                          u"0");
    LogIn(u"clerk01", u"Secret01");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentCode", u"AG001");
    registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserIdKey), u"_CurrentAgentType", u"A");
    ui->SetActiveWindow(1);
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"enquiry");
    fe->AddDialogPages();
  }
  void TearDown() override {
    fe.reset();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
  }
  // Looks the id up in the document of the UIF_ID_UserEx frame, where the tab pages' labels are
  // found. If the frame, its document or the element is missing, the expectation fails and null is
  // returned.
  dom::ElementPtr InTab(BStrView id) {
    auto frame = fe->MainWindow()->Frame(u"UIF_ID_UserEx");
    auto e = frame && frame->GetDocument() ? frame->GetDocument()->GetElementById(id) : nullptr;
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  // Returns empty text when the element is missing, so a failed lookup also shows up as a
  // mismatched value.
  BStr Text(BStrView id) {
    auto e = InTab(id);
    return e ? e->InnerText() : BStr();
  }
  // Collects, in document order, the inner text of the cell with this id in each row of each table
  // under divEnquiry. Rows without such a cell are skipped, so the length counts only matching
  // rows.
  std::vector<BStr> Column(BStrView id) {
    std::vector<BStr> texts;
    for (const auto& table : InTab(u"divEnquiry")->GetElementsByTagName(u"table"))
      for (const auto& row : table->Rows())
        if (auto cell = row->All(id)) texts.push_back(cell->InnerText());
    return texts;
  }
  // The logged requests have the form "AppID|input". This keeps those starting with appId plus
  // '|', strips that prefix and returns the inputs in arrival order. The mutex is taken because
  // the handlers append to the same vector.
  std::vector<std::u16string> Requests(std::u16string_view appId) {
    std::vector<std::u16string> out;
    std::lock_guard lock(standIn->mutex);
    for (const auto& r : standIn->requests)
      if (r.starts_with(std::u16string(appId) + u"|")) out.push_back(r.substr(appId.size() + 1));
    return out;
  }
  // Each recorded box text is followed by a newline, so two boxes compare as "A\nB\n" and no box
  // compares as the empty string.
  BStr Boxes() const {
    BStr all;
    for (const auto& b : ui->Transcript()) all += b.text + u"\n";
    return all;
  }
  // Joins request fields with U+FFFB. For example, In({u"A-000110", u"AG001", u"0"}) gives three
  // fields with two U+FFFB between them, the shape the handlers log.
  static std::u16string In(std::initializer_list<std::u16string> parts) {
    return JoinText(std::vector<std::u16string>(parts), u"\uFFFB");
  }

  std::vector<Guid> classes;
  std::shared_ptr<peers::PolicyEnquiryStandIn> standIn;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  // Created at the end of SetUp, after login and the registry values; reset first in TearDown.
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(PolicyEnquiryEndToEnd, FromTheMenuThroughEveryTabToAnEndorsementAndBackToTheSearch) {
  ASSERT_EQ(fe->BuildMenu(u"AGENT"), u"0");
  ASSERT_TRUE(fe->ChooseMenu(u"Cover Note"));
  ASSERT_TRUE(fe->ChooseMenu(u"Policy Enquiry"));
  fe->Settle();
  ASSERT_EQ(fe->CurrentPage(), u"POLMain.htm");
  EXPECT_EQ(fe->FocusedTab(), u"POLCover");

  // The search dialog finds the policy by its number; the Cover tab reads it.
  fe->AnswerDialogWith(u"dlgEnq.htm", frontend::SearchAndChooseScript(u"2", u"VPC0000110", u"VPC0000110"));
  // Opening the enquiry command runs the script queued for dlgEnq.htm, and the Cover tab reads the
  // chosen policy. An empty Boxes() means no message box came up.
  ASSERT_TRUE(fe->ChooseCommand(u"cmdEnquiry"));
  fe->Settle();
  EXPECT_EQ(Boxes(), u"");
  EXPECT_EQ(fe->Title(), u"Policy Enquiry : VPC0000110");
  EXPECT_EQ(Text(u"lblName"), u"TAN AH KOW");
  EXPECT_EQ(Text(u"lblState"), u"SELANGOR");
  EXPECT_EQ(Text(u"lblTown"), u"PETALING JAYA");
  EXPECT_EQ(Text(u"lblRiskLoc"), u"URBAN");
  EXPECT_EQ(Text(u"lblUse"), u"Private use");
  EXPECT_EQ(Text(u"lblDocLabel3"), u"Cover Note No:");
  EXPECT_EQ(Text(u"lblDocNo"), u"A-000110");
  EXPECT_EQ(Text(u"lblVehNo"), u"WQA 1100");

  ASSERT_TRUE(fe->ChooseTab(u"POLVeh"));
  EXPECT_EQ(Text(u"lblMake"), u"PROTON");
  EXPECT_EQ(Text(u"lblUOM"), u"CUBIC CAPACITY");
  EXPECT_EQ(Text(u"lblVehCap"), u"1,299.00");
  EXPECT_EQ(Text(u"lblSecurityDevice"), u"Immobiliser");
  // One text per driver row that has a txtDrvOcc cell; the second row's occupation is empty.
  EXPECT_EQ(Column(u"txtDrvOcc"), (std::vector<BStr>{u"Clerk", u""})) << "D03 is parameter 1009";

  ASSERT_TRUE(fe->ChooseTab(u"POLPrem"));
  EXPECT_EQ(Text(u"lblVehSum"), u"55,000.00");
  EXPECT_EQ(Text(u"lblGSTRate"), u"6.00 %");
  EXPECT_EQ(Text(u"lblRenNCDPct"), u"30 %");
  EXPECT_EQ(Column(u"txtExtendedCoverDes"), (std::vector<BStr>{u"1. Windscreen", u"2. Strike, Riot & Civil Commotion"}));

  ASSERT_TRUE(fe->ChooseTab(u"POLHistEnq"));
  // Entering the History tab sends exactly one history find, carrying policy number, agent code
  // and 0.
  EXPECT_EQ(Requests(u"Cavrel.Policy.FindEH"), std::vector<std::u16string>{In({u"VPC0000110", u"AG001", u"0"})});
  // Rows keep the server's order, not date order. lblCurrent marks only the third row as current,
  // and lblTotal counts all three.
  EXPECT_EQ(Column(u"lblTransDate"), (std::vector<BStr>{u"15-Jan-2026", u"10-Jun-2026", u"20-Dec-2025"}));
  EXPECT_EQ(Column(u"lblCurrent"), (std::vector<BStr>{u"0", u"0", u"1"}));
  EXPECT_EQ(Text(u"lblTotal"), u"3");
  EXPECT_FALSE(fe->CommandButton(u"cmdEnquiry")->enabled);

  // The endorsement of 10-Jun-2026.
  dom::user::Click(InTab(u"divEnquiry")->GetElementsByTagName(u"table")[0]->Rows()[1]->All(u"lblPolicyNo"));
  // Clicking the policy number in row index 1, the 10-Jun-2026 entry, reloads PolMain.htm in its
  // endorsement view. The view then reads with risk 1 and that date.
  fe->Settle();
  EXPECT_EQ(fe->CurrentPage(), u"PolMain.htm");
  EXPECT_EQ(Requests(u"Cavrel.Policy.ReadEH"),
            std::vector<std::u16string>{In({u"VPC0000110", u"1", u"10-Jun-2026", u"AG001", u"0"})});
  EXPECT_EQ(fe->Title(), u"Motor Endorsement Enquiry : VPC0000110");
  EXPECT_EQ(Text(u"lblName"), u"TAN AH KOW");
  // In the endorsement view the number box is read-only and both frame commands are disabled.
  EXPECT_TRUE(InTab(u"txtPolicyNoOrCNoteNo")->ReadOnly());
  EXPECT_FALSE(fe->CommandButton(u"cmdEnquiry")->enabled);
  EXPECT_FALSE(fe->CommandButton(u"cmdReset")->enabled);
  ASSERT_TRUE(fe->ChooseTab(u"POLPrem"));
  // The Premium tab now shows the endorsement record's sum, not the 55,000.00 from the policy read
  // before.
  EXPECT_EQ(Text(u"lblVehSum"), u"60,000.00") << "the endorsement's sum";

  // A command that still reaches the frame goes back to the endorsement search in mode 6.
  fe->MainDocument()->GetElementById(u"UIF_ID_Msg")->SetInnerHTML(u"cmdEnquiry");
  // Writing cmdEnquiry into UIF_ID_Msg delivers the command to the frame although its button is
  // disabled. In the endorsement view this navigates to EnqMain.htm and sets the Enquiry cookie to
  // 6.
  fe->Settle();
  EXPECT_EQ(fe->CurrentPage(), u"EnqMain.htm");
  EXPECT_EQ(fe->Cookies().Get(u"Enquiry"), std::optional<std::u16string>(u"6"));
  EXPECT_EQ(Boxes(), u"");
}

TEST_F(PolicyEnquiryEndToEnd, APolicyByItsCoverNoteAndAnUnknownNumber) {
  fe->Show(u"POLMain.htm");
  fe->Settle();
  auto go = [&](const BStr& number) {
    InTab(u"txtPolicyNoOrCNoteNo")->SetValue(number);
    dom::user::Click(InTab(u"cmdGo"));
    fe->Settle();
  };
  // A cover-note number goes to ReadByCoverNote. The box keeps the typed number, lblDocNo shows
  // the policy number, and LastSearchKey keeps the typed key.
  go(u"A-000110");
  EXPECT_EQ(Requests(u"Cavrel.Policy.ReadByCoverNote"), std::vector<std::u16string>{In({u"A-000110", u"AG001", u"0"})});
  EXPECT_EQ(fe->Title(), u"Policy Enquiry : VPC0000110");
  EXPECT_EQ(InTab(u"txtPolicyNoOrCNoteNo")->Value(), u"A-000110");
  EXPECT_EQ(Text(u"lblDocLabel3"), u"Policy No:");
  EXPECT_EQ(Text(u"lblDocNo"), u"VPC0000110");
  EXPECT_EQ(SharedEnquiryState(*fe->MainWindow()).PolicyEnquiry.LastSearchKey, u"A-000110");

  go(u"VPC0000999");
  // An unknown number raises one Record Not Found box, empties the name and drops the number from
  // the title.
  EXPECT_EQ(Boxes(), u"Record Not Found.\n");
  EXPECT_EQ(Text(u"lblName"), u"");
  EXPECT_EQ(fe->Title(), u"Policy Enquiry");

  // The policy the server answers with status 2 is shown once the user confirms its vehicle.
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(u"True;WBL 101"));
  // Status 2: the dialog answers True with vehicle WBL 101, and the policy is shown.
  go(u"VPC0000101");
  EXPECT_EQ(fe->Title(), u"Policy Enquiry : VPC0000101");
  EXPECT_EQ(Text(u"lblName"), u"BLOCKED RENEWAL");
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(u"True;WXY 9"));
  // The same policy confirmed with another vehicle counts as not found. A second box is added and
  // the name is cleared.
  go(u"VPC0000101");
  EXPECT_EQ(Boxes(), u"Record Not Found.\nRecord Not Found.\n");
  EXPECT_EQ(Text(u"lblName"), u"");
}

}  // namespace
}  // namespace pelmar::enquiry
