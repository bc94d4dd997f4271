// The enquiry and the cover-note screen meeting over loopback, against the insurer-server stand-in
// through the real remote-call component, as the agent takes them from the menu:
//   - an ISM NCD enquiry sent from the cover-note screen's NCD tab is listed by the "Motor ISM
//     Enquiry" under its cover-note number, opens in Details, comes back with Main and goes with
//     Reset;
//   - Renew on the online NCD confirmation opens the cover-note screen in issue mode with the
//     renewal of the record shown read into its Cover tab by force, under the vehicle number that
//     record was found under: also after the box was edited and after a search that found nothing.
#include <algorithm>
#include <string>

#include "pages/covernote/component.h"
#include "pages/covernote/tests/road_fixture.h"
#include "pages/enquiry/component.h"
#include "pages/enquiry/ism/ism_pages.h"
#include "pages/enquiry/search/enq_main.h"
#include "pages/enquiry/search/search_classes.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/enquiry/search_handlers.h"
#include "peers/insurer/maintenance/maintenance_handlers.h"
#include "platform/dom/user_input.h"

namespace pelmar::enquiry {
namespace {

class CoverNoteLoopback : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const ClassInfo& info : SearchPageClassInfos()) ClassRegistry::Instance().Register(info);
    peers::InstallMaintenanceHandlers(*server, issue.stored, issue.dialogs->Requests(), issue.ism);
    peers::InstallEnquirySearchHandlers(*server, issue.dialogs, issue.stored, issue.ism);
    fe->AddPageFamily(u"enquiry");
  }
  void TearDown() override {
    for (const auto& c : kPageClasses) ClassRegistry::Instance().Unregister(*c.clsid);
    RoadFixture::TearDown();
  }

  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    for (const auto& line : fe->Transcript()) out += "front end: " + ToUtf8(line) + "\n";
    for (const auto& failure : road_->Failures()) out += "road: " + failure + "\n";
    return out;
  }
  void OpenFromMenu(std::u16string_view caption) {
    if (!fe->MenuShown(caption)) fe->ToggleMenuGroup(u"ENQUIRY");
    ASSERT_TRUE(fe->ChooseMenu(caption)) << ToUtf8(caption);
    fe->Settle();
  }
  dom::ElementPtr El(std::u16string_view id) { return fe->MainDocument()->GetElementById(id); }
  dom::ElementPtr Tab(std::u16string_view id) { return fe->TabDocument()->GetElementById(id); }
  void Click(const dom::ElementPtr& element) {
    ASSERT_TRUE(element);
    dom::user::Click(element);
    fe->Settle();
  }
  // The requests of an AppID the stand-in received since the mark, as sent.
  std::vector<std::u16string> InputsSince(std::size_t mark, std::u16string_view appId) const {
    std::vector<std::u16string> inputs;
    const auto requests = server->Requests();
    for (std::size_t i = mark; i < requests.size(); ++i)
      if (requests[i].appId == appId) inputs.push_back(requests[i].input);
    return inputs;
  }
  std::size_t Opened(std::u16string_view dialog) const {
    return std::count_if(fe->Dialogs().begin(), fe->Dialogs().end(),
                         [&](const frontend::DialogCall& call) { return call.url == dialog; });
  }
};

TEST_F(CoverNoteLoopback, TheIsmEnquirySentFromTheNCDTabIsListedUnderItsCoverNote) {
  // The office asks ISM for the NCD (system parameter 1124); the screen reads it when it opens.
  issue.frontEnd->parameters->SetValue(u"1124", u"1");
  ASSERT_TRUE(road_->OpenFromMenu(u"AGENT"));
  covernote::road::IssueEntry entry;
  entry.name = u"SITI AMINAH BINTI YUSOF";
  entry.newIc = u"850505-10-6262";
  entry.gender = u"FEMALE";
  entry.vehicleNumber = covernote::road::kIsmVehicle;
  entry.exInsurerChoice = covernote::road::kIsmInsurerChoice;
  entry.exVehicleNumber = covernote::road::kIsmVehicle;
  covernote::road::Problems problems = road_->FillCoverTab(entry);
  for (auto more : {road_->FillVehicleTab(entry), road_->FillNCDTab(entry)})
    problems.insert(problems.end(), more.begin(), more.end());
  std::string listed;
  for (const auto& p : problems) listed += p + "\n";
  ASSERT_TRUE(problems.empty()) << listed << Transcript();
  auto& state = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(fe->CurrentPageClass()->Context())->Entry();
  ASSERT_TRUE(state.ISMResponseHeld) << Transcript();
  // The request store holds the stand-in's two fixture enquiries of A-000100, then this one.
  const auto written = issue.dialogs->WrittenRequests();
  ASSERT_EQ(written.size(), 3u) << Transcript();
  EXPECT_EQ(written.back()[4], u"ENQ");
  const std::u16string coverNote = state.Record.CoverNoteNumber;
  ASSERT_EQ(coverNote, u"A-000501");
  const std::u16string reference = state.ISMRequestRef;
  ASSERT_FALSE(reference.empty());

  // The agent opens the ISM enquiry from the menu and lists the requests of the note.
  OpenFromMenu(u"Motor ISM Enquiry");
  ASSERT_EQ(fe->CurrentTabPage(), u"ENQMain.htm") << Transcript();
  Tab(u"txtSearch")->SetValue(coverNote);
  const std::size_t listedAt = server->Requests().size();
  ASSERT_NO_FATAL_FAILURE(Click(Tab(u"lnkSearch")));
  EXPECT_EQ(InputsSince(listedAt, u"UlvoGIUWR.CoverNote.ReadAllNCDRequest"), std::vector<std::u16string>{coverNote});
  auto* main = dynamic_cast<ENQMain*>(fe->CurrentTabPageClass().get());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->g_RecCount, 1) << Transcript();
  auto row = main->Grid()->Table()->Rows().at(0);
  EXPECT_EQ(row->All(u"lblCoverNoteNo")->InnerText(), coverNote);
  EXPECT_EQ(row->All(u"lblRefNo")->InnerText(), reference);
  EXPECT_EQ(row->All(u"lblDocType")->InnerText(), u"ENQ");
  EXPECT_EQ(row->All(u"lblNCDEffDate")->InnerText(), u"01-Jan-2026");
  // The NCD percentage of the level ISM answered (3), from the read by reference.
  EXPECT_EQ(InputsSince(listedAt, u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo"),
            std::vector<std::u16string>{reference + u"\uFFFE0"});
  EXPECT_EQ(row->All(u"lblNCDPercent")->InnerText(), u"38.33");

  // Details: its 26 labels from the request by reference.
  ASSERT_NO_FATAL_FAILURE(Click(row->All(u"lblRefNo")));
  ASSERT_EQ(fe->CurrentTabPage(), u"ISMDetails.htm") << Transcript();
  for (const auto& label : kISMDetailLabels) EXPECT_TRUE(Tab(label.id)) << ToUtf8(label.id);
  EXPECT_EQ(Tab(u"lblReferenceNo")->InnerText(), reference);
  EXPECT_EQ(Tab(u"lblID1")->InnerText(), u"850505106262");
  EXPECT_EQ(Tab(u"lblNxtNCDEffDate")->InnerText(), u"01-Jan-2026");

  // Back on Main the list comes back by itself; Reset empties it.
  const std::size_t backAt = server->Requests().size();
  ASSERT_TRUE(fe->ChooseTab(u"ENQMain"));
  EXPECT_EQ(InputsSince(backAt, u"UlvoGIUWR.CoverNote.ReadAllNCDRequest"), std::vector<std::u16string>{coverNote});
  main = dynamic_cast<ENQMain*>(fe->CurrentTabPageClass().get());
  ASSERT_TRUE(main);
  EXPECT_EQ(main->g_RecCount, 1);
  EXPECT_EQ(Tab(u"txtSearch")->Value(), coverNote);
  answers->When(u"", ui::IDOK);
  fe->ChooseCommand(u"cmdReset");
  EXPECT_EQ(Tab(u"txtSearch")->Value(), u"");
  EXPECT_EQ(Tab(u"divEnquiry")->GetStyle().Display(), u"none");
}

TEST_F(CoverNoteLoopback, RenewOpensTheScreenWithTheShownRenewalReadByForce) {
  struct Case {
    const char* name;
    std::u16string vehicle;   // typed and found
    std::u16string after;     // then typed (and searched when `search`)
    bool search;
    std::u16string policy, insured, readVehicle;
  };
  // WRN202's renewal is one the server lets read only by force: read without the question.
  const Case cases[] = {
      {"found", u"WRN200", u"", false, u"VPR0000200", u"LIM AH SENG", u"WRN 200"},
      {"found, read only by force", u"WRN202", u"", false, u"VPR0000202", u"FORCED READ", u"WRN 202"},
      {"the box edited after", u"WRN200", u"ABC9", false, u"VPR0000200", u"LIM AH SENG", u"WRN 200"},
      {"a search that found nothing after", u"WRN202", u"ZZZ9", true, u"VPR0000202", u"FORCED READ", u"WRN 202"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe->Cookies().Set(u"AgentBarred", u"0");  // as the front end sets it
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu(u"Online NCD Confirmation"));
    ASSERT_EQ(fe->CurrentPage(), u"NCDMain.htm");
    El(u"txtVehNo")->SetValue(c.vehicle);
    ASSERT_NO_FATAL_FAILURE(Click(El(u"lnkGo")));
    ASSERT_EQ(El(u"lblPolicyNo")->InnerText(), c.policy) << Transcript();
    El(u"txtVehNo")->SetValue(c.after.empty() ? c.vehicle : c.after);
    ui->ClearTranscript();
    if (c.search) {
      ASSERT_NO_FATAL_FAILURE(Click(El(u"lnkGo")));
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text, u"Record Not Found.");
    }
    const std::size_t mark = server->Requests().size();
    const std::size_t questions = Opened(u"dlgPrnCN.htm");
    const std::size_t scriptsAt = fe->Scripts().size();
    ASSERT_NO_FATAL_FAILURE(Click(El(u"lnkRenew")));
    // Handed over: the shown record's policy under the vehicle number it was found under.
    ASSERT_GE(fe->Scripts().size(), scriptsAt + 5) << Transcript();
    const std::vector<std::u16string> handedOver(fe->Scripts().begin() + static_cast<std::ptrdiff_t>(scriptsAt),
                                                 fe->Scripts().begin() + static_cast<std::ptrdiff_t>(scriptsAt + 5));
    EXPECT_EQ(handedOver, (std::vector<std::u16string>{u"SetCookie('Cover Note', 'IssueCN')", u"SetCookie('CNote', '2')",
                                                       u"SetCookie('PolicyNumber', '" + c.policy + u"')",
                                                       u"SetCookie('VehicleNumber', '" + c.vehicle + u"')",
                                                       u"NavigatePage('COVMain.htm')"}));
    ASSERT_EQ(fe->CurrentPage(), u"COVMain.htm") << Transcript();
    auto screen = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Entry().EntryMode, u"IssueCN");
    EXPECT_EQ(fe->FocusedTab(), u"COVCover");
    // The renewal read once, of the shown record's policy, and no question asked about it.
    EXPECT_EQ(InputsSince(mark, u"Cavrel.Renewal.Read"),
              std::vector<std::u16string>{c.policy + u"\uFFFB" + covernote::road::kAgentCode + u"\uFFFB0"});
    EXPECT_EQ(Opened(u"dlgPrnCN.htm"), questions);
    EXPECT_EQ(road_->Shown(u"txtName"), c.insured) << Transcript();
    EXPECT_EQ(road_->Shown(u"txtVehicleNumber"), c.readVehicle);
    EXPECT_EQ(screen->Entry().Record.VehicleNumber, c.readVehicle);
    for (auto cookie : {u"Cover Note", u"CNote", u"PolicyNumber", u"VehicleNumber"})
      EXPECT_FALSE(fe->Cookies().Get(cookie)) << ToUtf8(cookie);
  }
}

}  // namespace
}  // namespace pelmar::enquiry
