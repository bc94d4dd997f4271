// The agency services end to end in the headless front end against the insurer-server stand-in
// over loopback: the report menu opened from the menu offers the reports of the user's role, its
// listings and charts open through the "http" association (the real opener, pelmar_open_url) and
// reach the report server stand-in, which logs the parameters it decoded; the used cover notes of
// the book the cover-note screen issued from are listed from the stand-in's stock; the premiums
// are posted to the general ledger.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "pages/admin/agency/gl_main.h"
#include "pages/admin/agency/rpt_main.h"
#include "pages/covernote/tests/road_fixture.h"
#include "pages/toolkit/server_calls.h"
#include "peers/insurer/admin/agency_handlers.h"
#include "peers/insurer/codemaster/user_read_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/stores/covernote_store.h"
#include "peers/reportserver/report_server.h"
#include "platform/dom/user_input.h"
#include "platform/registry/store.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::admin::agency::test {
namespace {

namespace fs = std::filesystem;

// A text as the client's report-parameter encoder writes it (every character of these is 16 or above).
std::string Encoded(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += hex[c / 16];
    out += hex[c % 16];
  }
  return std::string(out.rbegin(), out.rend());
}

// Catalogue message 1319999.
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred.\nPlease consult your system administrator immediately.";

class AgencyEndToEnd : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Register(info);
    agency = peers::InstallAgencyHandlers(*server, issue.stored, issue.frontEnd->agents);
    issue.dialogs->SetTableView(u"uRpt", [] { return peers::AgencyReportRows(); });
    peers::InstallReadUserHandler(*server, issue.frontEnd);
    fe->AddPageFamily(u"admin");
    Reg().SetString(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey), u"Https Url",
                    listener.BaseUrl());
    Reg().CreateKey(registry::Root::ClassesRoot, u"http\\shell\\open\\command");
    Reg().SetString(registry::Root::ClassesRoot, u"http\\shell\\open\\command", u"",
                    u"\"" + FromUtf8(PELMAR_OPEN_URL_PROGRAM) + u"\" \"%1\"");
    fe->OpenWindowsThroughShell(true);
  }
  void TearDown() override {
    shell::WaitForStartedProcesses();
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    RoadFixture::TearDown();
  }

  // The entry chosen from the role's menu, its group opened first.
  bool Open(std::u16string_view key) {
    if (fe->BuildMenu(u"AGENT") != u"0") return false;
    const frontend::MenuEntry* entry = fe->FindMenu(key);
    if (!entry) return false;
    if (!fe->MenuShown(key)) fe->ChooseMenu(entry->parent);
    const bool chosen = fe->ChooseMenu(key);
    fe->Settle();
    ui->ClearTranscript();
    return chosen;
  }
  dom::ElementPtr El(std::u16string_view id) { return fe->MainDocument()->GetElementById(id); }
  void Press(std::u16string_view id) {
    dom::user::Click(El(id));
    fe->Settle();
    shell::WaitForStartedProcesses();  // the opener runs detached: wait for its request
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> boxes;
    for (const auto& box : ui->Transcript()) boxes.push_back(box.caption + u": " + box.text);
    ui->ClearTranscript();
    return boxes;
  }
  std::string Log() const {
    std::string out;
    for (const auto& line : reports.Log()) out += line + "\n";
    for (const auto& line : fe->Transcript()) out += "front end: " + ToUtf8(line) + "\n";
    return out;
  }
  static std::string DataFile() {
    std::ifstream in(report::ReportDataFile(kUsedCNDataFile), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Compares with a golden file of agency/tests/golden; PELMAR_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectGoldenListing(const std::string& bytes, const std::string& name) {
    const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/admin/agency/tests/golden" / name;
    if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      fs::create_directories(golden.parent_path());
      std::ofstream(golden, std::ios::binary) << bytes;
      return;
    }
    EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
  }

  std::shared_ptr<peers::AgencyHandlers> agency;
  peers::ReportServer reports{peers::FixtureReportData("smtp://127.0.0.1:1")};
  peers::ReportServerListener listener{reports};
};

TEST_F(AgencyEndToEnd, TheRolesReportsOpenTheirListingsAndChartsOnTheReportServer) {
  ASSERT_TRUE(Open(u"REPORTS")) << Log();
  ASSERT_EQ(fe->Title(), u"Report");
  auto page = std::dynamic_pointer_cast<RPTMain>(fe->CurrentPageClass());
  ASSERT_TRUE(page);
  // The AGENT role's active reports only; the first of them chosen.
  const std::set<std::u16string> offered = {u"divProAgent", u"divDailyCollection", u"divRenewal", u"divUsedCNotes"};
  for (const ReportEntry& r : ReportTable())
    EXPECT_EQ(El(r.container)->Shown(), offered.count(r.container) == 1) << ToUtf8(r.container);
  ASSERT_TRUE(page->SelectedReport());
  EXPECT_EQ(std::u16string(page->SelectedReport()->option), u"optProAgent");
  EXPECT_TRUE(El(u"optProAgent")->Checked());
  EXPECT_EQ(El(u"txtAgentCode")->Value(), u"A0001");

  // Production by agent, January to March.
  ASSERT_TRUE(dom::user::Choose(El(u"dtpFromMth1"), u"1"));
  ASSERT_TRUE(dom::user::Choose(El(u"dtpToMth1"), u"3"));
  Press(u"cmdView");
  EXPECT_TRUE(Boxes().empty());
  auto log = reports.Log();
  ASSERT_EQ(log.size(), 1u) << Log();
  EXPECT_NE(log[0].find("-> report 1 from 01-Jan-2026 to 31-Mar-2026 Param09=0 Param02=A0001 Param07=agent01 "
                        "Param08= Param11= Param10= rows=3"),
            std::string::npos)
      << log[0];
  auto windows = fe->OpenedWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0].automation);
  EXPECT_FALSE(windows[0].addressBar);
  EXPECT_EQ(ToUtf8(windows[0].address), ToUtf8(listener.BaseUrl()) + "ReportListing.asp?Param01=1&Param02=" +
                                            Encoded("A0001") + "&Param03=01-Jan-2026&Param04=31-Mar-2026&Param07=" +
                                            Encoded("agent01") + "&Param08=&Param09=0");

  // Production by agent as a line chart: the server's figures refreshed first; a refused refresh
  // opens no chart.
  Press(u"cmdGraph");  // the chart types offered
  Press(u"VerticalL");
  Press(u"cmdGraph2");
  log = reports.Log();
  ASSERT_EQ(log.size(), 2u) << Log();
  EXPECT_NE(log[1].find("-> chart PA=A0001 PB=A0001 PC=JAN PD=MAR PE=2026 PF=2026 PG=Line PH=AProduction PI=2026"),
            std::string::npos)
      << log[1];
  const auto updates = agency->ProductionUpdates();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].second, u"2026\uFFFB1\uFFFB2026\uFFFB3\uFFFBA0001");
  agency->QueueFailure(peers::kUpdateProductionAppId, 4);
  Press(u"cmdGraph2");
  EXPECT_EQ(reports.Log().size(), 2u) << Log();
  EXPECT_EQ(fe->OpenedWindows().size(), 2u);

  // The daily collection's chart of a date typed, through the page window's open, in the
  // chart type still chosen (only a listing puts it back to bars).
  Press(u"optDailyCollection");
  EXPECT_EQ(El(u"dtpTransactDate")->Value(), u"14-Dec-2026");
  dom::user::Enter(El(u"dtpTransactDate"), u"15-Mar-2026");
  Press(u"cmdGraph");
  log = reports.Log();
  ASSERT_EQ(log.size(), 3u) << Log();
  EXPECT_NE(log[2].find("-> chart PA=A0001 PB=A0001 PC= PD=MAR PE=15MAR2026 PF=2026 PG=Line PH=DCollection "
                        "PI=15MAR2026"),
            std::string::npos)
      << log[2];
  windows = fe->OpenedWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_FALSE(windows[2].automation);
  EXPECT_EQ(windows[2].features, kChartFeatures);

  // The renewal listing: the agent's branch (field 6 of its record) and the month's first day
  // in the key text.
  Press(u"optRenewal");
  Press(u"cmdView");
  log = reports.Log();
  ASSERT_EQ(log.size(), 4u) << Log();
  EXPECT_NE(log[3].find("-> report 7 from 01-Dec-2026 to 31-Dec-2026 Param09=0 Param02=A0001 Param07=agent01"),
            std::string::npos)
      << log[3];
  EXPECT_NE(log[3].find("Param10=KL|2026-12-01| rows=0"), std::string::npos) << log[3];
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(AgencyEndToEnd, TheBookOfANoteIssuedOnTheCoverNoteScreenIsListed) {
  // A-000501 issued on the cover-note screen; A-000503 of the same book voided.
  ASSERT_TRUE(road_->FillAll(covernote::road::IssueEntry{}).empty()) << Log();
  ASSERT_TRUE(road_->Calculate()) << Log();
  answers->When(u"Proceed to issue Cover Note", ui::IDOK);
  ASSERT_TRUE(road_->Issue()) << Log();
  ASSERT_EQ(issue.stored->stock.MarkOf(u"A-000501"), peers::StockMark::Used);
  ASSERT_EQ(issue.stored->stock.Void(covernote::road::kAgentCode, u"A-000503", u"SPOILT"), 0);

  // A fresh installation: no listing was ever written.
  ASSERT_FALSE(fs::exists(report::ReportDataFile(kUsedCNDataFile)));
  ASSERT_TRUE(Open(u"REPORTS"));
  const std::size_t printedBefore = preview.Records().size();
  Press(u"optUsedCNotes");
  dom::user::Enter(El(u"txtBookNumber"), u"A-5");
  Press(u"cmdView");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(DataFile(),
            "Cover Note Number\tCover Note Status\tIssue Date\tProposer Name\tClass\tDuration\r\n"
            "A000501\tI\t14-Dec-2026\tTAN AH KOW\tP01\t14-Dec-2026 13-Dec-2027\r\n"
            "A000503\tC\tCANCELLED\t\t\t");
  auto records = preview.Records();
  ASSERT_EQ(records.size(), printedBefore + 1);
  const report::Document& listing = records.back().document;
  ExpectGoldenListing(listing.Dump(), "used_cn_book_a5.txt");
  EXPECT_EQ(listing.Find(u"lblCNBookNo")->Text(), u"COVER NOTE BOOK NO : A5");
  EXPECT_EQ(listing.Find(u"lblAgentName")->Text(), u"A0001 - Tan Ah Kow Agency");
  EXPECT_EQ(agency->Postings(), 0);

  // A book without a used note; a read the server refuses.
  struct Case {
    std::u16string book;
    std::int32_t failure;
    std::u16string box;
  } cases[] = {
      {u"A-6", 0, u"Used Cover Notes Listing: No record found."},
      {u"A-5", 9, std::u16string(u"Used Cover Notes Listing: ") + kUnknownError},
  };
  for (const Case& c : cases) {
    if (c.failure) agency->QueueFailure(peers::kReadUsedCoverNoteAppId, c.failure);
    dom::user::Enter(El(u"txtBookNumber"), c.book);
    Press(u"cmdView");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << ToUtf8(c.book);
    EXPECT_EQ(boxes[0], c.box);
    EXPECT_EQ(preview.Records().size(), printedBefore + 1);  // no other report
  }
  EXPECT_TRUE(reports.Log().empty());  // the listing is made here, not on the report server
}

TEST_F(AgencyEndToEnd, PremiumsArePostedToTheGeneralLedger) {
  ASSERT_TRUE(Open(u"GLPOSTING"));
  ASSERT_EQ(fe->Title(), u"GL Posting");
  Press(u"cmdPosting");
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"GL Posting: Premium Posting Done."});
  EXPECT_EQ(agency->Postings(), 1);
  // Refused: said, and nothing posted.
  agency->QueueFailure(peers::kGlPostingAppId, 5);
  Press(u"cmdPosting");
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::u16string(u"GL Posting: ") + kUnknownError);
  EXPECT_EQ(agency->Postings(), 1);
}

}  // namespace
}  // namespace pelmar::admin::agency::test
