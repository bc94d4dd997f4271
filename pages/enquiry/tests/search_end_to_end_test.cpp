// The search page, the NCD confirmation and the ISM enquiry against the insurer-server stand-in
// over loopback HTTP, through the real remote-call component, opened from the agent's menu.
#include <filesystem>

#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/ncd_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/enquiry/submission_list_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/ui/headless.h"
#include "services/security_rights/security.h"

namespace pelmar::enquiry {
namespace {

class EnquiryEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    std::vector<ClassInfo> infos = {client::ClientProxy::Class(), toolkit::RegistryComponentClass(),
                                    services::Security::Class(), client::MessageClass()};
    for (const ClassInfo& info : SearchPageClassInfos()) infos.push_back(info);
    // Each registered clsid is kept in classes so that TearDown unregisters exactly the set added
    // here.
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    auto frontEnd = peers::InstallFrontEndHandlers(*server);
    dialogs = peers::InstallGlbDlgsHandlers(*server, peers::FixtureGlbDlgsData(), frontEnd->agents);
    auto coverNotes = peers::InstallCoverNoteHandlers(*server);
    auto printed = peers::InstallCoverNotePrintHandlers(*server, peers::FixtureCoverNotePrintData(), coverNotes->store);
    // Maintenance handlers see the requests that the dialog handlers have recorded and the
    // fixture's ism data, which the enquiry search handlers also receive.
    peers::InstallMaintenanceHandlers(*server, printed, dialogs->Requests(), peers::FixtureGlbDlgsData().ism);
    peers::InstallEnquirySearchHandlers(*server, dialogs, printed, peers::FixtureGlbDlgsData().ism);
    // The returned submission state is kept in a field so that tests can fill its store and queue
    // errors on it.
    submissions = peers::InstallSubmissionHandlers(*server, frontEnd->agents, dialogs, nullptr, coverNotes->store);
    peers::InstallSubmissionListHandlers(*server, submissions);
    ui->SetActiveWindow(1);
    LogIn(u"agent01", u"secret");
    // What the front end stores at login through ComFuncClass.
    for (const auto& [name, value] : {std::pair<const char16_t*, const char16_t*>{u"_CurrentAgentCode", u"AG001"},
                                      {u"_CurrentAgentType", u"A"}})
      toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                      u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", name, value);
    // This is written before the menu is built, with the login values above, so the pages read it
    // when they open.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                                    u"Use Local Table", u"0");
    fe.AddPageFamily(u"enquiry");
    // BuildMenu reports success as the string "0"; if it fails, none of the tests can open a page
    // from the menu.
    ASSERT_EQ(fe.BuildMenu(u"AGENT"), u"0");
  }
  void TearDown() override {
    // The page is unloaded while its classes are still registered, and only then are the classes
    // removed and the proxy fixture shut down.
    fe.MainWindow()->UnloadPage();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
  }
  void OpenFromMenu(std::u16string_view caption, std::u16string_view group) {
    // The group is toggled only when the caption is hidden, because toggling a group that is
    // already open would hide the entry again.
    if (!fe.MenuShown(caption)) fe.ToggleMenuGroup(group);
    ASSERT_TRUE(fe.ChooseMenu(caption)) << ToUtf8(caption);
    // Settle lets the page finish loading and its server calls complete before the test reads from
    // it.
    fe.Settle();
  }
  dom::ElementPtr El(std::u16string_view id) { return fe.MainDocument()->GetElementById(id); }
  // ISM pages load into the tab document rather than the main one, so they are read through Tab
  // instead of El.
  dom::ElementPtr Tab(std::u16string_view id) { return fe.TabDocument()->GetElementById(id); }
  // The dereference assumes the current page class is an ENQMain, which holds only after a
  // search-page menu entry has been opened.
  ENQMain& Search() { return *std::dynamic_pointer_cast<ENQMain>(fe.CurrentPageClass()); }
  // This yields the text of the cell with the given id in each grid row and skips rows without
  // that cell, so the result can be shorter than the number of rows.
  std::vector<std::u16string> Column(const ENQMain& page, std::u16string_view id) {
    std::vector<std::u16string> texts;
    for (const auto& row : page.Grid()->Table()->Rows())
      if (auto cell = row->All(id)) texts.push_back(cell->InnerText());
    return texts;
  }
  void Click(const dom::ElementPtr& element) {
    dom::user::Click(element);
    fe.Settle();
  }
  // This lists the app ids of the requests recorded from index mark onward, leaving out those
  // whose id starts with the prefix below, because rfind at position 0 is a starts-with test. For
  // example, with mark 10 and 12 recorded requests, only indices 10 and 11 are checked.
  std::vector<std::u16string> AppIdsSince(std::size_t mark) const {
    std::vector<std::u16string> ids;
    const auto requests = server->Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
      if (requests[i].appId.rfind(u"DazoRodazaded.", 0) != 0) ids.push_back(requests[i].appId);
    return ids;
  }

  std::vector<Guid> classes;
  std::shared_ptr<peers::GlbDlgsHandlers> dialogs;
  std::shared_ptr<peers::SubmissionState> submissions;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  // The headless UI stays installed for the fixture's whole lifetime, and it records the message
  // boxes and answers the prompts.
  ui::ScopedUserInterface scopedUi{ui};
  // The clock is fixed at 14 Jun 2024 10:00, so results that depend on dates stay the same from
  // run to run.
  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  // The front end is declared last, so it is built after the UI and clock it uses and destroyed
  // before them.
  frontend::FrontEnd fe;
};

// Each ENQUIRY entry must land on ENQMain.htm with its own EnquiryMode in the shared state, while
// Cover Note Enquiry lives in the COVER group and gives mode 1.
TEST_F(EnquiryEndToEnd, EachMenuEntryOpensItsMode) {
  const std::pair<const char16_t*, std::int32_t> entries[] = {
      {u"Renewal List Enquiry", 0}, {u"Cover Note Cancellation", 2}, {u"Proposal Enquiry", 3},
      {u"Submission Enquiry", 4},   {u"Motor Endorsement Enquiry", 6}, {u"Online Payment Submission", 8}};
  for (const auto& [caption, mode] : entries) {
    SCOPED_TRACE(ToUtf8(caption));
    OpenFromMenu(caption, u"ENQUIRY");
    EXPECT_EQ(fe.CurrentPage(), u"ENQMain.htm");
    EXPECT_EQ(SharedEnquiryState(*fe.MainWindow()).EnquiryMode, mode);
  }
  OpenFromMenu(u"Cover Note Enquiry", u"COVER");
  EXPECT_EQ(SharedEnquiryState(*fe.MainWindow()).EnquiryMode, 1);
  EXPECT_EQ(fe.Title(), u"Cover Note Enquiry");
}

// A renewal search for "TAN" with search option "4" lists two policies. Next Page then sends
// exactly one Renewal FindEx request and the page ends up with no records.
TEST_F(EnquiryEndToEnd, RenewalsPageAndCoverNotesShowTheirStatus) {
  OpenFromMenu(u"Renewal List Enquiry", u"ENQUIRY");
  El(u"txtSearch")->SetValue(u"TAN");
  dom::user::Choose(El(u"selSearch"), u"4");
  Click(El(u"lnkSearch"));
  EXPECT_EQ(Search().g_RecCount, 2);
  EXPECT_EQ(Column(Search(), u"lblPolicyNo"), (std::vector<std::u16string>{u"A-000100", u"A-000103"}));
  EXPECT_EQ(Column(Search(), u"lblEffDate")[0], u"01-Jan-2024");
  const std::size_t mark = server->Requests().size();
  Click(El(u"lnkNextPage"));
  EXPECT_EQ(AppIdsSince(mark), std::vector<std::u16string>{u"Cavrel.Renewal.FindEx"});
  EXPECT_EQ(Search().g_RecCount, 0);

  // A cover-note search with option "2" and the prefix "A-0001" lists six notes, whose fourth to
  // sixth rows show three different status texts.
  OpenFromMenu(u"Cover Note Enquiry", u"COVER");
  El(u"txtSearch")->SetValue(u"A-0001");
  dom::user::Choose(El(u"selSearch"), u"2");
  Click(El(u"lnkSearch"));
  ASSERT_EQ(Search().g_RecCount, 6);
  const auto status = Column(Search(), u"lblStatus");
  EXPECT_EQ(status[3], u"Cancelled");
  EXPECT_EQ(status[4], u"Issued");
  EXPECT_EQ(status[5], u"Issued (Open)");
  // The fifth row's effective date is shown as an empty cell.
  EXPECT_EQ(Column(Search(), u"lblEffDate")[4], u"") << "TBA";
}

// With the logged-in agent as AG001, the 01 to 02 Jun range keeps SUB100001 and SUB100002.
// SUB100003 falls after the range and SUB100004 belongs to AG002.
TEST_F(EnquiryEndToEnd, SubmissionsByDateRangeFromTheSubmissionStore) {
  // The agent's submissions as the submission operations keep them: a motor one paid online and a
  // non-motor one paid by cheque in the range, one after it; another agent's in the range.
  auto put = [&](std::u16string agent, std::u16string number, std::u16string date, std::u16string kind,
                 std::u16string mode) {
    peers::Submission s;
    s.agent = std::move(agent);
    s.number = std::move(number);
    s.date = std::move(date);
    s.kind = std::move(kind);
    // The third payment field is set only for mode Q and approvalId only for mode W, so only
    // online payments carry an approval id.
    s.payments = {{mode, u"", mode == u"Q" ? u"000777" : u"", u"", u"150", u""}};
    s.approvalId = mode == u"W" ? u"APP-" + s.number : u"";
    submissions->store->Put(s);
  };
  put(u"AG001", u"SUB100001", u"01-Jun-2024", u"M", u"W");
  put(u"AG001", u"SUB100002", u"02-Jun-2024", u"N", u"Q");
  put(u"AG001", u"SUB100003", u"03-Jun-2024", u"M", u"Q");
  put(u"AG002", u"SUB100004", u"01-Jun-2024", u"M", u"Q");
  OpenFromMenu(u"Submission Enquiry", u"ENQUIRY");
  El(u"txtDateFr")->SetValue(u"01-Jun-2024");
  El(u"txtDateTo")->SetValue(u"02-Jun-2024");
  Click(El(u"lnkSearch"));
  EXPECT_EQ(Search().g_RecCount, 2);
  EXPECT_EQ(Column(Search(), u"lblSubmitNo"), (std::vector<std::u16string>{u"SUB100001", u"SUB100002"}));
  // The stored amount "150" is shown with two decimals as "150.00".
  EXPECT_EQ(Column(Search(), u"lblSubmitAmt")[1], u"150.00");
  // SubmissionAgentCodes ends up holding the listed rows' kind values in row order, M then N.
  EXPECT_EQ(SharedEnquiryState(*fe.MainWindow()).SubmissionAgentCodes, (std::vector<std::u16string>{u"M", u"N"}));
  // Error 99 is queued on the list call, and the next search must show exactly one generic message
  // and list nothing. The third search lists two again, so the queued error affects only one call.
  submissions->QueueError(u"UlvoGIUWR.CoverNote.BrowseSubmissionList", 99);
  ui->ClearTranscript();
  Click(El(u"lnkSearch"));
  EXPECT_EQ(Search().g_RecCount, 0);
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text,
            u"An unknown error has occurred. Please consult your system administrator immediately.");
  // The page is usable after: the same search lists them again.
  Click(El(u"lnkSearch"));
  EXPECT_EQ(Search().g_RecCount, 2);

  // Online payment submissions: only the one paid online, with its payment id.
  OpenFromMenu(u"Online Payment Submission", u"ENQUIRY");
  El(u"txtDateFr")->SetValue(u"01-Jun-2024");
  El(u"txtDateTo")->SetValue(u"03-Jun-2024");
  Click(El(u"lnkSearch"));
  ASSERT_EQ(Search().g_RecCount, 1);
  EXPECT_EQ(Column(Search(), u"lblSubmitNo"), std::vector<std::u16string>{u"SUB100001"});
  EXPECT_EQ(Column(Search(), u"lblPaymentId"), std::vector<std::u16string>{u"APP-SUB100001"});
}

// The ISM enquiry opens in a tab and lists two vehicles for A-000100. Clicking the first row's
// reference opens the detail page with most labels filled in.
TEST_F(EnquiryEndToEnd, IsmEnquiryListsDetailsAndRepeats) {
  OpenFromMenu(u"Motor ISM Enquiry", u"ENQUIRY");
  ASSERT_EQ(fe.CurrentTabPage(), u"ENQMain.htm");
  Tab(u"txtSearch")->SetValue(u"A-000100");
  Click(Tab(u"lnkSearch"));
  auto* main = dynamic_cast<ENQMain*>(fe.CurrentTabPageClass().get());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->g_RecCount, 2);
  EXPECT_EQ(Column(*main, u"lblVehicleNo"), (std::vector<std::u16string>{u"WXY1234", u"JHB9"}));
  EXPECT_EQ(Column(*main, u"lblNCDEffDate")[0], u"15-Jul-2024");

  Click(main->Grid()->Table()->Rows().at(0)->All(u"lblRefNo"));
  ASSERT_EQ(fe.CurrentTabPage(), u"ISMDetails.htm");
  int filled = 0;
  for (const auto& label : kISMDetailLabels)
    if (!Tab(label.id)->InnerText().empty()) ++filled;
  EXPECT_GT(filled, 5);
  EXPECT_EQ(Tab(u"lblVehicleNo")->InnerText(), u"WXY1234");
  EXPECT_EQ(Tab(u"lblPreVehicleNo")->InnerText(), u"WXY1234");
  EXPECT_EQ(Tab(u"lblNxtNCDEffDate")->InnerText(), u"15-Jul-2024");

  const std::size_t mark = server->Requests().size();
  // Going back to the list tab re-reads the records in this order, first all NCD requests and then
  // the one by reference number, and it keeps the search text.
  ASSERT_TRUE(fe.ChooseTab(u"ENQMain"));
  EXPECT_EQ(AppIdsSince(mark), (std::vector<std::u16string>{u"UlvoGIUWR.CoverNote.ReadAllNCDRequest",
                                                            u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo"}));
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"A-000100");
  // The OK answer is queued before cmdReset so that a prompt raised by the reset is accepted,
  // after which the search box is cleared and divEnquiry is hidden.
  ui->Answer(ui::IDOK);
  fe.ChooseCommand(u"cmdReset");
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"");
  EXPECT_EQ(Tab(u"divEnquiry")->GetStyle().Display(), u"none");
}

TEST_F(EnquiryEndToEnd, NCDConfirmationRenewsTheShownRecord) {
  fe.Cookies().Set(u"AgentBarred", u"0");  // as the front end sets it
  OpenFromMenu(u"Online NCD Confirmation", u"ENQUIRY");
  ASSERT_EQ(fe.CurrentPage(), u"NCDMain.htm");
  // The lower-case vehicle number "wrn200" still finds policy VPR0000200.
  El(u"txtVehNo")->SetValue(u"wrn200");
  Click(El(u"lnkGo"));
  EXPECT_EQ(El(u"lblPolicyNo")->InnerText(), u"VPR0000200");
  EXPECT_EQ(El(u"lblEffDate")->InnerText(), u"15-Jan-2024");
  EXPECT_EQ(El(u"lblNCD")->InnerText(), u"25 %");
  // A failed lookup shows only "Record Not Found." and leaves the earlier record in place, as the
  // renew scripts below still carry VPR0000200 and wrn200.
  El(u"txtVehNo")->SetValue(u"NONE1");
  ui->ClearTranscript();
  Click(El(u"lnkGo"));
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Record Not Found.");
  // Recording the script count first means only the scripts emitted by the renew click are
  // compared, five of them and ending with navigation to COVMain.htm.
  const std::size_t mark = fe.Scripts().size();
  dom::user::Click(El(u"lnkRenew"));
  const std::vector<std::u16string> scripts(fe.Scripts().begin() + static_cast<std::ptrdiff_t>(mark),
                                            fe.Scripts().end());
  EXPECT_EQ(scripts, (std::vector<std::u16string>{u"SetCookie('Cover Note', 'IssueCN')", u"SetCookie('CNote', '2')",
                                                  u"SetCookie('PolicyNumber', 'VPR0000200')",
                                                  u"SetCookie('VehicleNumber', 'wrn200')",
                                                  u"NavigatePage('COVMain.htm')"}));
  EXPECT_EQ(fe.Cookies().Get(u"VehicleNumber"), std::optional<std::u16string>(u"wrn200"));
}

}  // namespace
}  // namespace pelmar::enquiry
