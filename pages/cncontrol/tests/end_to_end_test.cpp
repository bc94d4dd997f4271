// The stock pages against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component, opened from the administrator's menu or directly.
#include <filesystem>

#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/dialogs.h"
#include "frontend/frontend.h"
#include "pages/cncontrol/pages/cn_float.h"
#include "pages/cncontrol/pages/cnc_issue.h"
#include "pages/cncontrol/pages/cnc_seri.h"
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/pages/cn_subm_up.h"
#include "pages/cncontrol/report/cls_cn_submit.h"
#include "peers/insurer/cncontrol/cncontrol_handlers.h"
#include "platform/db/setup_databases.h"
#include "platform/files/textfile.h"
#include "platform/ui/headless_forms.h"
#include "platform/registry/store.h"
#include "platform/report/report.h"
#include "peers/insurer/cncontrol/submission_handlers.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"
#include "platform/ui/headless.h"
#include "services/common_functions/com_func.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::cncontrol {
namespace {

using client::testing::kFld;
using client::testing::kSep;

// Each test drives the real pages through the front end, and the peer handlers installed on the
// fixture's server answer every remote call. The shared state objects kept in the fields let a
// test read or change the server's stores directly, both to set up a case and to check what a page
// wrote.
class StockControlEndToEnd : public client::testing::ProxyFixture {
 protected:
  // Order matters here. The base fixture starts first so that `server` exists before any handler
  // is installed. The classes are registered before the front end can build a page that creates
  // them. The stock handlers take the front end's agents, the cover-note store and the series
  // handlers, so those three are installed first. The submission handlers share the same agents
  // and cover-note store, with the global-dialog handlers built inline.
  void SetUp() override {
    ProxyFixture::SetUp();
    std::vector<ClassInfo> infos = {client::ClientProxy::Class(), toolkit::RegistryComponentClass(),
                                    services::Security::Class(), services::clsGlbDlgs::Class(),
                                    services::ComFuncClass::Class()};
    // The page classes of the family join the common services, followed by the submission report
    // class under its cover-note-control registration.
    for (const ClassInfo& info : PageClassInfos()) infos.push_back(info);
    infos.push_back(CNSubmitClassInfo(CNSubmitRegistration::CoverNoteControl));
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      // The class ids are kept so that TearDown unregisters exactly what was registered here, and
      // the next test starts from the same process-wide registry.
      classes.push_back(info.clsid);
    }
    auto series = peers::InstallUIUtilityHandlers(*server);
    auto frontEnd = peers::InstallFrontEndHandlers(*server);
    coverNotes = peers::InstallCoverNoteHandlers(*server);
    stock = peers::InstallStockControlHandlers(*server, frontEnd->agents, coverNotes->store, series);
    submissions = peers::InstallSubmissionHandlers(*server, frontEnd->agents,
                                                   peers::InstallGlbDlgsHandlers(*server, peers::FixtureGlbDlgsData(),
                                                                                 frontEnd->agents),
                                                   nullptr, coverNotes->store);
    // Pages that look up the installation path find it under this key. The Temp folder beneath it
    // is created through ToLocalPath before any page runs.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
    ui->SetActiveWindow(1);
    LogIn(u"clerk01", u"secret");
    fe.AddPageFamily(u"cncontrol");
  }
  // The page is unloaded while its classes are still registered. Only then are the registrations
  // from SetUp removed, before the base fixture shuts the server down.
  void TearDown() override {
    fe.MainWindow()->UnloadPage();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ProxyFixture::TearDown();
  }
  // Opens a stock page from the administrator's menu group "Cover Note Control".
  void OpenFromMenu(std::u16string_view caption) {
    // BuildMenu answers "0" on success. The group is toggled only when the caption is not shown,
    // so a group that is already open is left as it is.
    ASSERT_EQ(fe.BuildMenu(u"ADMIN"), u"0");
    if (!fe.MenuShown(caption)) fe.ToggleMenuGroup(u"CNCONTROL");
    ASSERT_TRUE(fe.ChooseMenu(caption)) << ToUtf8(caption);
    // The transcript is cleared after the page settles, so any box raised while it opened does not
    // count in the test's own checks.
    fe.Settle();
    ui->ClearTranscript();
  }
  dom::ElementPtr El(std::u16string_view id) { return fe.MainDocument()->GetElementById(id); }
  void Enter(std::u16string_view id, std::u16string_view text) { dom::user::Enter(El(id), text); }
  // Collects, in order, just the texts of the message boxes the headless UI recorded.
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // Gives an empty text when no box was shown, so tests can compare without checking the size
  // first.
  std::u16string LastBox() const { return ui->Transcript().empty() ? u"" : ui->Transcript().back().text; }

  // The class ids registered in SetUp, which TearDown removes.
  std::vector<Guid> classes;
  // The server-side state returned by the installers. Tests read and change its stores to check
  // the pages' writes or to stage cases.
  std::shared_ptr<peers::StockControlState> stock;
  std::shared_ptr<peers::SubmissionState> submissions;
  std::shared_ptr<peers::CoverNoteState> coverNotes;
  // Members are built in declaration order: the UI comes first, then the scope that takes it, then
  // the clock. The front end is built last, after both are in place, and destroyed before them.
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  // The manual clock is fixed at 10:00:00, which is why a confirmation shows "10:00:00 AM" as its
  // time.
  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
};

TEST_F(StockControlEndToEnd, TheMenuGroupOpensEveryStockPage) {
  ASSERT_EQ(fe.BuildMenu(u"ADMIN"), u"0");
  fe.ToggleMenuGroup(u"CNCONTROL");
  // Each caption is paired with the page it must load. CurrentPageClass must also be non-null, so
  // a registered class backs every page.
  const std::vector<std::pair<const char16_t*, const char16_t*>> entries = {
      {u"Series", u"CNCSeri.htm"}, {u"Float Control", u"CNFloat.htm"}, {u"Transfer", u"CNCTrfer.htm"},
      {u"Issuance", u"CNCIssue.htm"}, {u"Submission Confirmation", u"CNReplen.htm"},
      {u"Submission Upload", u"CNSubmUp.htm"}};
  for (const auto& [caption, page] : entries) {
    ASSERT_TRUE(fe.ChooseMenu(caption)) << ToUtf8(caption);
    EXPECT_EQ(fe.CurrentPage(), page);
    EXPECT_TRUE(fe.CurrentPageClass());
  }
  // Agents see no stock control.
  ASSERT_EQ(fe.BuildMenu(u"AGENT"), u"0");
  // FindMenu gives null because the AGENT menu has no stock group.
  EXPECT_EQ(fe.FindMenu(u"CNCONTROL"), nullptr);
}

// A lower-case "n" is typed, but the store is later read under "N". The search of the unknown code
// raises exactly one box and leaves the form ready for a new record.
TEST_F(StockControlEndToEnd, ASeriesIsCreatedChangedUnderItsStampAndRefusedAfterAnotherUsersWrite) {
  OpenFromMenu(u"Series");
  Enter(u"txtSeries", u"n");
  dom::user::Click(El(u"imgGo"));
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Record Not Found."});
  Enter(u"txtDesc", u"New motor series");
  // The first save creates the record: its message differs from the later update's, and Delete
  // becomes enabled.
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Record has been generated successfully.");
  EXPECT_TRUE(fe.CommandButton(u"cmdDelete")->enabled);
  auto stored = stock->store->Series(u"N");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->description, u"New motor series");
  // A newly created series starts with a single-space last number.
  EXPECT_EQ(stored->lastNumber, u" ");
  Enter(u"txtDesc", u"Renamed");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Record has been saved successfully.");
  EXPECT_EQ(stock->store->Series(u"N")->description, u"Renamed");
  // Another user writes the series meanwhile.
  std::u16string answer;
  // The stamp read from the store is the one the page holds. The direct write therefore succeeds
  // and moves the stamp on, which leaves the page's stamp stale.
  const std::u16string stamp = stock->store->Series(u"N")->timeStamp;
  // The argument is the code, kSep, then six fields joined with kFld. Call returns 0 when the
  // server accepts.
  ASSERT_EQ(Call(u"UlvoGIUWR.CoverNote.WriteSeries",
                 u"N" + kSep + JoinText({stamp, u"Theirs", u"O", u"0", u" ", u"0"}, kFld), answer),
            0);
  Enter(u"txtDesc", u"Mine");
  // The stale save is refused: the store keeps the other user's description, and Delete is
  // disabled.
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Record was updated by another user since last read. Please reload record to continue.");
  EXPECT_EQ(stock->store->Series(u"N")->description, u"Theirs");
  EXPECT_FALSE(fe.CommandButton(u"cmdDelete")->enabled);
  // The search lists the new series with the others.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(std::u16string(u"True;N;Theirs")));
  dom::user::Click(El(u"imgSelect"));
  EXPECT_EQ(El(u"txtDesc")->Value(), u"Theirs");
  EXPECT_EQ(El(u"cboClassInd")->Value(), u"O");
  // The series created on the page is one the cover-note screen's number check knows.
  ASSERT_EQ(Call(u"UlvoGIUWR.CoverNote.VerifyCNoteSeries", u"N-000001", answer), 0);
  EXPECT_EQ(answer, u"N");
}

TEST_F(StockControlEndToEnd, AFloatSaveWhoseReplyIsLostLeavesTheNextSaveStale) {
  OpenFromMenu(u"Float Control");
  Enter(u"txtAgtCode", u"a0001");
  dom::user::Click(El(u"imgGo"));
  EXPECT_EQ(El(u"lblAgtName")->InnerText(), u"TAN AH KOW AGENCY");
  // The read shows the stored motor float of 100, and the first change to 120 saves normally.
  EXPECT_EQ(El(u"txtMtrCNFloat")->Value(), u"100");
  Enter(u"txtMtrCNFloat", u"120");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Record updated.");
  // An error asked for: the page says so and keeps Save.
  stock->QueueError(u"UlvoGIUWR.CoverNote.WriteFloat", 2);
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"An error occurred while trying to save record.");
  // The server writes, but its reply never arrives: the page shows nothing and keeps its stamp,
  // so the next save is refused as stale.
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.WriteFloat");
  ui->ClearTranscript();
  Enter(u"txtMtrCNFloat", u"130");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(stock->store->Float(u"A0001").motorFloat, u"130");
  // Because the page still holds the stamp from before the lost reply, the save of 140 is refused
  // and the store keeps 130.
  Enter(u"txtMtrCNFloat", u"140");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Record was updated by another user since last read. Please reload record to continue.");
  EXPECT_EQ(stock->store->Float(u"A0001").motorFloat, u"130");
}

TEST_F(StockControlEndToEnd, AnInactiveAgentVerifiesAndAnEmptySeriesListDisablesIssuance) {
  // Deleting every series empties the list the issuance page loads when shown.
  for (const auto& series : stock->store->AllSeries()) stock->store->DeleteSeries(series.code);
  fe.Show(u"CNCIssue.htm");
  // With no series, showing the page raises exactly one box and disables Save.
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"There is currently no record of cover notes for issuance."});
  EXPECT_FALSE(fe.CommandButton(u"cmdSave")->enabled);
  ui->ClearTranscript();
  // The inactive agent a0009 passes verification with no box and its name shown. Only the unknown
  // code a9999 is refused here.
  Enter(u"txtAgent", u"a0009");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(El(u"lblAgtName")->InnerText(), u"CHONG IDLE AGENCY");
  Enter(u"txtAgent", u"a9999");
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Invalid Agent Code!"});
}

// Issuance, the history sorted, a transfer, the floats, and the cover-note write of the numbers moved.
TEST_F(StockControlEndToEnd, IssueSortTransferAndTheStockTheCoverNoteScreenUses) {
  OpenFromMenu(u"Issuance");
  // Fills the issuance form for agent A0001 in series A and saves. Each call takes the issue date
  // and the range of numbers.
  auto issue = [&](std::u16string_view date, std::u16string_view from, std::u16string_view to) {
    Enter(u"txtIssueDate", date);
    Enter(u"txtAgent", u"a0001");
    EXPECT_TRUE(dom::user::Choose(El(u"sltCVSeries"), u"A"));
    Enter(u"txtNumFrom", from);
    Enter(u"txtNumTo", to);
    Enter(u"txtValidDate", u"31-Dec-2024");
    fe.ChooseCommand(u"cmdSave");
  };
  // This issues ten numbers, 000521 to 000530. The second issue carries an earlier date yet gets
  // ISS000002, so codes follow the order of saving, not the date.
  issue(u"14-Jun-2024", u"000521", u"000530");
  EXPECT_EQ(LastBox(), u"Cover notes have been generated successfully.");
  EXPECT_EQ(fe.Title(), u"Cover Note Issuance to Agent : ISS000001");
  issue(u"10-Jun-2024", u"000401", u"000410");
  EXPECT_EQ(fe.Title(), u"Cover Note Issuance to Agent : ISS000002");
  // The cover-note store names numbers as series, dash, six digits. Number 525 falls in the first
  // range, so A0001 owns it.
  EXPECT_EQ(coverNotes->store->stock.OwnerOf(u"A-000525"), u"A0001");

  fe.ChooseCommand(u"cmdViewHist");
  // The history grid of the issuance page, reached through its class once the history is shown.
  auto* grid = std::dynamic_pointer_cast<CNCIssue>(fe.CurrentPageClass())->History();
  // Reads the issuance code of each body row, top to bottom.
  auto codes = [&] {
    std::vector<std::u16string> texts;
    for (const auto& row : grid->BodyTable()->Rows()) texts.push_back(row->All(u"CoverNoteIssuanceCode")->InnerText());
    return texts;
  };
  // Gives the visibility and image source of a column's header triangle, which tells which column
  // sorts and in which direction.
  auto arrow = [&](int column) {
    auto image = grid->HeaderTable()->All(u"imgTriangle" + ToText(column));
    return image->GetStyle().Visibility() + u" " + image->GetAttribute(u"src");
  };
  // Before any sort, rows come in the order they were saved.
  EXPECT_EQ(codes(), (std::vector<std::u16string>{u"ISS000001", u"ISS000002"}));
  // Sorting on the date puts ISS000002 (the earlier date) first, with an up arrow on column 1.
  dom::user::Click(grid->HeaderTable()->All(u"ttlCNDate"));
  EXPECT_EQ(codes(), (std::vector<std::u16string>{u"ISS000002", u"ISS000001"}));
  EXPECT_EQ(arrow(1), u"visible Images/triangleup.gif");
  // Sorting on the from number puts 000521 above 000401, shows a down arrow on column 3, and hides
  // the date's arrow.
  dom::user::Click(grid->HeaderTable()->All(u"ttlCNFrom"));
  EXPECT_EQ(codes(), (std::vector<std::u16string>{u"ISS000001", u"ISS000002"}));
  EXPECT_EQ(arrow(3), u"visible Images/triangledown.gif");
  EXPECT_EQ(arrow(1).substr(0, 6), u"hidden");
  // Back on the date column, the order and the up arrow match the first date sort.
  dom::user::Click(grid->HeaderTable()->All(u"ttlCNDate"));
  EXPECT_EQ(codes(), (std::vector<std::u16string>{u"ISS000002", u"ISS000001"}));
  EXPECT_EQ(arrow(1), u"visible Images/triangleup.gif");
  // The numbers lost their leading zeros in the redraw.
  EXPECT_EQ(grid->BodyTable()->Rows()[0]->All(u"CNFrom")->InnerText(), u"401");

  OpenFromMenu(u"Transfer");
  // Codes typed with blanks: the codes named are the codes sent.
  Enter(u"txtAgtCodeFrom", u"a0001 ");
  Enter(u"txtAgtCodeTo", u" a0002");
  // The field itself is trimmed and upper-cased, and the receiving agent's name is filled from the
  // trimmed code.
  EXPECT_EQ(El(u"txtAgtCodeFrom")->Value(), u"A0001");
  EXPECT_EQ(El(u"lblAgtNameTo")->InnerText(), u"LIM BEE LENG INSURANCE");
  EXPECT_TRUE(dom::user::Choose(El(u"cboSeries"), u"A"));
  // The range 000525 to 000530 holds six numbers, the six given away and received below.
  Enter(u"txtCNNumFrom", u"000525");
  Enter(u"txtCNNumTo", u"000530");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Cover notes transferred successfully.");
  EXPECT_EQ(fe.Title(), u"Cover Note Transfer : TRF000001");
  // The same numbers again: no longer the giver's.
  fe.ChooseCommand(u"cmdSave");
  // The repeated transfer fails with the generic box only.
  EXPECT_EQ(LastBox(), u"An unknown error has occurred. Please consult your system administrator immediately.");

  OpenFromMenu(u"Float Control");
  // Each call re-reads through imgGo, so the label reflects the store after the transfer. A0001
  // holds 20 + 20 − 6 = 34, and A0002 holds 20 + 6 = 26.
  auto stockOf = [&](std::u16string_view agent) {
    Enter(u"txtAgtCode", agent);
    dom::user::Click(El(u"imgGo"));
    return El(u"lblMtrCNStock")->InnerText();
  };
  EXPECT_EQ(stockOf(u"A0001"), u"34");  // 20 held, 20 issued, 6 given away
  EXPECT_EQ(stockOf(u"A0002"), u"26");  // 20 of series B, 6 received

  // The cover-note write takes A-000525 from A0002's stock, not from A0001's.
  EXPECT_EQ(coverNotes->UseNumber(u"A0001", u"A-000525"), 2);
  EXPECT_EQ(coverNotes->UseNumber(u"A0002", u"A-000525"), 0);
}

TEST_F(StockControlEndToEnd, AnInactiveAgentGetsNoNumbersAndABrokenHistoryIsReported) {
  OpenFromMenu(u"Issuance");
  // The inactive agent passes verification but is refused when saving, and nothing is issued.
  Enter(u"txtAgent", u"a0009");
  EXPECT_TRUE(dom::user::Choose(El(u"sltCVSeries"), u"A"));
  Enter(u"txtNumFrom", u"000700");
  Enter(u"txtNumTo", u"000701");
  Enter(u"txtValidDate", u"31-Dec-2024");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"The current agent status is not active. Operation aborted.");
  // A history of four fields a record.
  Enter(u"txtAgent", u"a0001");
  Enter(u"txtNumFrom", u"000700");
  Enter(u"txtNumTo", u"000701");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"Cover notes have been generated successfully.");
  // Setting historyFieldCount to 4 makes the server's history rows carry four fields. The page
  // then reports a single box containing "9: " instead of drawing the grid.
  stock->historyFieldCount = 4;
  ui->ClearTranscript();
  fe.ChooseCommand(u"cmdViewHist");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"9: "), std::u16string::npos);
  // A generate whose reply is lost: the range is the agent's, the page shows nothing.
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.Generate");
  ui->ClearTranscript();
  Enter(u"txtNumTo", u"000801");  // the last number first: the range stays in order
  Enter(u"txtNumFrom", u"000800");
  fe.ChooseCommand(u"cmdSave");
  EXPECT_TRUE(BoxTexts().empty());
  // The generate ran on the server even though the page saw no reply, so 000801 now belongs to
  // A0001.
  EXPECT_EQ(coverNotes->store->stock.OwnerOf(u"A-000801"), u"A0001");
  // Sent again: the numbers are in a stock already.
  fe.ChooseCommand(u"cmdSave");
  EXPECT_EQ(LastBox(), u"An unknown error has occurred. Please consult your system administrator immediately.");
}

TEST_F(StockControlEndToEnd, ASubmissionIsReadConfirmedOnceAndAnOnlinePaymentWaitsForTheAgent) {
  // The session values the front end writes at login.
  auto registry = toolkit::CreateRegistryComponent();
  // Both values go under the UserId key. The authoriser shown after confirming, clerk01, is the
  // user id stored here.
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentUserID",
                        u"clerk01");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentAgentCode",
                        u"");
  OpenFromMenu(u"Submission Confirmation");
  auto page = std::dynamic_pointer_cast<CNReplen>(fe.CurrentPageClass());
  ASSERT_TRUE(page);
  // The streamed message reads the first box only when the assertion fails, and then the list is
  // not empty.
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  Enter(u"txtAgtCode", u"a0001");
  // A lower-case agent code and submission number are typed, and lnkGo reads the submission.
  Enter(u"txtSubmitNum", u"sub000001");
  dom::user::Click(El(u"lnkGo"));
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  // SUB000001 draws two cover-note rows, with the premium formatted with a thousands separator and
  // two decimals, and a cheque payment.
  auto cnRows = page->Tables()->CNTable().BodyTable()->Rows();
  ASSERT_EQ(cnRows.size(), 2u);
  EXPECT_EQ(cnRows[0]->All(u"TotalPremium")->InnerText(), u"1,234.50");
  EXPECT_EQ(page->Tables()->PayTable().BodyTable()->Rows().at(0)->All(u"PayMode")->InnerText(), u"CHEQUE");
  EXPECT_TRUE(fe.CommandButton(u"cmdConfirm")->enabled);
  // Confirming fills the authorisation number, the authoriser and the clock's time. It disables
  // Confirm, enables Print and shows the no-amendment box.
  fe.ChooseCommand(u"cmdConfirm");
  EXPECT_EQ(El(u"lblAuthNum")->InnerText(), u"AUT000001");
  EXPECT_EQ(El(u"lblAuthBy")->InnerText(), u"clerk01");
  EXPECT_EQ(El(u"lblAuthDate")->InnerText(), u"14-Jun-2024 10:00:00 AM");
  EXPECT_FALSE(fe.CommandButton(u"cmdConfirm")->enabled);
  EXPECT_TRUE(fe.CommandButton(u"cmdPrint")->enabled);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Record has been updated. No amendment allowed."});
  // Paid online: refused until the agent has confirmed its payment.
  ui->ClearTranscript();
  // SUB000002 is paid online and its confirmation status is not yet set.
  Enter(u"txtSubmitNum", u"SUB000002");
  dom::user::Click(El(u"lnkGo"));
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{
                            u"Pending online payment confirmation from agent. You are not allowed to authorize this "
                            u"submission."});
  // The refused read leaves the previous submission's two rows on show. Once the status is "1",
  // the read draws SUB000002's single row and its online payment.
  EXPECT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 2u);
  submissions->store->SetConfirmationStatus(u"SUB000002", u"1");
  ui->ClearTranscript();
  dom::user::Click(El(u"lnkGo"));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 1u);
  EXPECT_EQ(page->Tables()->PayTable().BodyTable()->Rows().at(0)->All(u"PayMode")->InnerText(), u"ONLINE PAYMENT");
  // The authorisation search of the enquiry dialog finds the confirmed submission and reads it.
  fe.AddDialogPages();
  fe.AnswerDialogWith(u"dlgEnq.htm", frontend::SearchAndChooseScript(u"2", u"AUT000001", u"SUB000001"));
  ui->ClearTranscript();
  fe.ChooseCommand(u"cmdEnquiry");
  EXPECT_EQ(El(u"txtSubmitNum")->Value(), u"SUB000001");
  EXPECT_EQ(El(u"txtAgtCode")->Value(), u"A0001");
  EXPECT_EQ(El(u"lblAuthNum")->InnerText(), u"AUT000001");
  EXPECT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 2u);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Record has been updated. No amendment allowed."});
  // The report of the submission on show, through the machine's work table.
  auto& store = registry::Current();
  store.CreateKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\Submission");
  store.SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\Submission", u"Server", u"(local)");
  store.SetString(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\Submission", u"Database",
                  u"Submission");
  db::SetUpDatabases(std::filesystem::path(PELMAR_INSTALL_DIR) / "databases");
  // The headless preview captures each report shown, and exactly one must appear.
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  fe.ChooseCommand(u"cmdPrint");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u) << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts().back()));
  EXPECT_EQ(records[0].document.Find(u"lblSubmissionNo")->Text(), u"SUB000001");
  EXPECT_EQ(records[0].document.Find(u"lblAuthNum")->Text(), u"AUT000001");
  EXPECT_EQ(records[0].document.Find(u"lblRemarks")->Text(), u"Handed in at the KL branch\r\nSecond line");
  EXPECT_EQ(records[0].document.Find(u"fnNett")->Text(), u"1,049.32");  // the cancelled note adds nothing
}

TEST_F(StockControlEndToEnd, LostRepliesOfTheReadAndTheConfirmationLeaveNothingHalfShown) {
  auto registry = toolkit::CreateRegistryComponent();
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentUserID",
                        u"clerk01");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentAgentCode",
                        u"");
  OpenFromMenu(u"Submission Confirmation");
  auto page = std::dynamic_pointer_cast<CNReplen>(fe.CurrentPageClass());
  ASSERT_TRUE(page);
  Enter(u"txtAgtCode", u"A0001");
  Enter(u"txtSubmitNum", u"SUB000001");
  // The read's reply is lost: the error box, nothing drawn, both commands disabled.
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.ReadSubmissionBE");
  ui->ClearTranscript();
  dom::user::Click(El(u"lnkGo"));
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9:", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(El(u"divTable")->GetStyle().Display(), u"none");
  EXPECT_TRUE(page->Tables()->CNTable().BodyTable()->Rows().empty());
  EXPECT_FALSE(fe.CommandButton(u"cmdConfirm")->enabled);
  EXPECT_FALSE(fe.CommandButton(u"cmdPrint")->enabled);
  // Read again; the confirmation's reply is lost after the server confirmed: no box, Confirm
  // disabled, the page as read; the next read shows the authorisation.
  ui->ClearTranscript();
  // Only the next reply was broken, so this read succeeds and draws both rows.
  dom::user::Click(El(u"lnkGo"));
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 2u);
  // The server confirms, but the page gets no reply. It shows no box and disables Confirm, while
  // the store already holds AUT000001.
  server->BreakNextReplyOf(u"UlvoGIUWR.CoverNote.ConfirmSubmission");
  fe.ChooseCommand(u"cmdConfirm");
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  EXPECT_FALSE(fe.CommandButton(u"cmdConfirm")->enabled);
  EXPECT_EQ(El(u"lblAuthNum")->InnerText(), u"");
  EXPECT_EQ(submissions->store->FindNumber(u"SUB000001")->authNumber, u"AUT000001");
  // A fresh read shows the authorisation the server kept, with Print enabled.
  dom::user::Click(El(u"lnkGo"));
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"Record has been updated. No amendment allowed."});
  EXPECT_EQ(El(u"lblAuthNum")->InnerText(), u"AUT000001");
  EXPECT_FALSE(fe.CommandButton(u"cmdConfirm")->enabled);
  EXPECT_TRUE(fe.CommandButton(u"cmdPrint")->enabled);
}

TEST_F(StockControlEndToEnd, TheAuthorisationSearchFindsSubmissionsByDate) {
  auto registry = toolkit::CreateRegistryComponent();
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentUserID",
                        u"clerk01");
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentAgentCode",
                        u"");
  OpenFromMenu(u"Submission Confirmation");
  fe.AddDialogPages();
  // The dates of the enquiry dialog: each range lists the submissions handed in on its days.
  struct Case {
    std::u16string from, to;
    std::vector<std::u16string> numbers;
  };
  // Dates are day/month/year, and an empty bound leaves that side open. One open range lists both
  // submissions, each bounded range lists one, and the range in July lists none.
  const Case cases[] = {
      {u"", u"", {u"SUB000001", u"SUB000002"}},
      {u"13/06/2024", u"", {u"SUB000002"}},
      {u"", u"12/06/2024", {u"SUB000001"}},
      {u"01/07/2024", u"31/07/2024", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> listed;
    std::u16string error;
    // The callback runs a type "3" search with empty text, then records LastError and the first
    // column of each row. It returns an empty Variant, so nothing is chosen.
    fe.AnswerDialogWith(u"dlgEnq.htm", [&](const frontend::DialogCall& call) {
      if (auto enquiry = frontend::DialogPage<frontend::EnquiryDialog>(call)) {
        enquiry->Search(u"3", u"", c.from, c.to);
        error = enquiry->LastError();
        for (const auto& row : enquiry->Rows()) listed.push_back(row.at(0));
      }
      return Variant();
    });
    fe.ChooseCommand(u"cmdEnquiry");
    EXPECT_EQ(listed, c.numbers) << ToUtf8(c.from) << " " << ToUtf8(c.to);
    // LastError is "0" when rows are found and "1" when none are.
    EXPECT_EQ(error, c.numbers.empty() ? u"1" : u"0") << ToUtf8(c.from) << " " << ToUtf8(c.to);
  }
  // A submission chosen from the dates is read.
  ui->ClearTranscript();
  fe.AnswerDialogWith(u"dlgEnq.htm", [](const frontend::DialogCall& call) {
    if (auto enquiry = frontend::DialogPage<frontend::EnquiryDialog>(call)) {
      enquiry->Search(u"3", u"", u"", u"12/06/2024");
      // A row is chosen only if FindRow finds the number, since a negative index means absent.
      if (enquiry->FindRow(u"SUB000001") >= 0) enquiry->ChooseRow(enquiry->FindRow(u"SUB000001"));
    }
    return Variant();
  });
  fe.ChooseCommand(u"cmdEnquiry");
  EXPECT_EQ(El(u"txtSubmitNum")->Value(), u"SUB000001");
  EXPECT_EQ(El(u"txtAgtCode")->Value(), u"A0001");
  auto page = std::dynamic_pointer_cast<CNReplen>(fe.CurrentPageClass());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->Tables()->CNTable().BodyTable()->Rows().size(), 2u);
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
}

TEST_F(StockControlEndToEnd, AConfirmedSubmissionIsUploadedIntoAFolderAndLeavesTheList) {
  auto fixture = submissions->store->FindNumber(u"SUB000001");
  ASSERT_TRUE(fixture);
  // The submission is confirmed directly in the store under its current stamp, and Confirm returns
  // 0 when it accepts.
  ASSERT_EQ(submissions->store->Confirm(u"A0001", u"SUB000001", fixture->stamp, u"clerk01", u"14-Jun-2024"), 0);
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload"));
  OpenFromMenu(u"Submission Upload");
  auto page = std::dynamic_pointer_cast<CNSubmUp>(fe.CurrentPageClass());
  ASSERT_TRUE(page);
  // Browsing by "I" with an agent code lists that agent's confirmed submissions awaiting upload,
  // here just SUB000001.
  ASSERT_TRUE(dom::user::Choose(El(u"cboBrowseBy"), u"I"));
  Enter(u"txtAgentCode", u"a0001");
  dom::user::Click(El(u"imgGo"));
  fe.Settle();
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  auto rows = page->Table()->BodyTable()->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->All(u"SubmissionNum")->InnerText(), u"SUB000001");
  dom::user::Click(rows[0]->All(u"Check"));
  El(u"txtPath")->SetValue(u"c:\\upload");
  fe.ChooseCommand(u"cmdUpload");
  fe.Settle();
  ASSERT_EQ(BoxTexts().size(), 1u);
  // The box must begin with the success text, and may go on after it.
  EXPECT_EQ(BoxTexts()[0].rfind(u"Cover Note Submissions uploaded successfully.", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(rows[0]->All(u"UploadStatus")->InnerText(), u"Completed");
  EXPECT_TRUE(rows[0]->All(u"Check")->Disabled());
  EXPECT_FALSE(rows[0]->All(u"Check")->Checked());
  const auto notes = files::ReadAnsiText(files::ToLocalPath(u"C:\\Upload\\A0001-SUB000001-MTCNOTE.TXT"));
  // Splitting on CRLF gives one piece more than there are notes: two notes give three pieces, the
  // last one empty.
  EXPECT_EQ(SplitText(notes, u"\r\n").size(), fixture->coverNotes.size() + 1);  // the last line ends too
  EXPECT_TRUE(std::filesystem::exists(files::ToLocalPath(u"C:\\Upload\\A0001-SUB000001-MTCNEXT.TXT")));
  // Listed again, it is gone.
  ui->ClearTranscript();
  // Listed again, the uploaded submission no longer appears, and the page shows a single box.
  dom::user::Click(El(u"imgGo"));
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"No record available for uploading."});
}

// The upload's answer lost on the wire: the page reads the submission's state again before it
// reports, so an upload the server carried out is shown completed (and not retried), one it never
// received stays ticked as failed, and one whose state cannot be read either is reported unknown.
TEST_F(StockControlEndToEnd, AnUploadWhoseAnswerIsLostIsReportedByTheSubmissionsState) {
  const std::u16string kUpload = u"UlvoGIUWR.CoverNote.UploadSubmission";
  // uploadCut applies to the upload exchange and rereadCut to the state read that follows.
  // uploaded is the flag expected in the store, box the expected start of the message, and status
  // the row's text.
  struct Case {
    const char* what;
    test::Cut uploadCut, rereadCut;
    bool uploaded;
    const char16_t* box;
    const char16_t* status;
  } cases[] = {
      {"reply dropped after the server acted", test::Cut::DropReply, test::Cut::None, true,
       u"Cover Note Submissions uploaded successfully.", u"Completed"},
      {"reply cut in half", test::Cut::HalfReply, test::Cut::None, true, u"Cover Note Submissions uploaded successfully.",
       u"Completed"},
      {"request dropped", test::Cut::DropRequest, test::Cut::None, false, u"1 out of 1 submission uploading have failed!",
       u"Error Occurred"},
      {"the state unreadable too", test::Cut::DropReply, test::Cut::DropRequest, true,
       u"An unknown error has occurred. Please consult your system administrator immediately.", u"Unknown Error"},
  };
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Upload"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fixture = submissions->store->FindNumber(u"SUB000001");
    ASSERT_TRUE(fixture);
    // Each case starts from a submission that is confirmed but not uploaded. A previous upload's
    // flag is cleared; on the first pass the submission is confirmed.
    if (fixture->uploaded) {  // back to a confirmed submission not uploaded
      peers::Submission again = *fixture;
      again.uploaded = false;
      submissions->store->Put(again);
    } else if (fixture->authNumber.empty()) {
      ASSERT_EQ(submissions->store->Confirm(u"A0001", u"SUB000001", fixture->stamp, u"clerk01", u"14-Jun-2024"), 0);
    }
    StartListener();
    OpenFromMenu(u"Submission Upload");
    auto page = std::dynamic_pointer_cast<CNSubmUp>(fe.CurrentPageClass());
    ASSERT_TRUE(page);
    ASSERT_TRUE(dom::user::Choose(El(u"cboBrowseBy"), u"I"));
    Enter(u"txtAgentCode", u"a0001");
    dom::user::Click(El(u"imgGo"));
    fe.Settle();
    auto rows = page->Table()->BodyTable()->Rows();
    ASSERT_EQ(rows.size(), 1u);
    dom::user::Click(rows[0]->All(u"Check"));
    El(u"txtPath")->SetValue(u"c:\\upload");
    // Exchange 1 is the upload and exchange 2 is the re-read of the submission's state that
    // follows it.
    test::WireCutter& wire = CutTheWire();
    wire.CutExchange(1, c.uploadCut);
    wire.CutExchange(2, c.rereadCut);
    // Requests are cleared so that the first entry is this upload's first call.
    server->ClearRequests();
    fe.ChooseCommand(u"cmdUpload");
    fe.Settle();
    ASSERT_GE(server->Requests().size(), 1u);
    // When the request is dropped, the first request the server records is the browse read rather
    // than the upload.
    EXPECT_EQ(server->Requests()[0].appId, c.uploadCut == test::Cut::DropRequest ? u"UlvoGIUWR.CoverNote.BrowseSubmission" : kUpload);
    EXPECT_EQ(submissions->store->FindNumber(u"SUB000001")->uploaded, c.uploaded);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind(c.box, 0), 0u) << ToUtf8(BoxTexts()[0]);
    EXPECT_EQ(rows[0]->All(u"UploadStatus")->InnerText(), c.status);
    // Completed: the tick gone for good; otherwise kept for another try.
    const bool completed = std::u16string(c.status) == u"Completed";
    // A completed row is disabled and unticked. Every other status keeps the tick enabled for
    // another try.
    EXPECT_EQ(rows[0]->All(u"Check")->Disabled(), completed);
    EXPECT_EQ(rows[0]->All(u"Check")->Checked(), !completed);
    // Unloading at the end of each case lets the next case open a fresh page.
    fe.MainWindow()->UnloadPage();
  }
}

}  // namespace
}  // namespace pelmar::cncontrol
