// One cover note issued end to end as a user does it, against the insurer-server stand-in over
// loopback HTTP through the real remote-call component, on a fresh installation: the screen
// opened from the menu, the tabs filled, the premium calculated, the note issued, written,
// printed, and the screen reset for the next entry.
#include <algorithm>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "covernote/component.h"
#include "covernote/pages/page_classes.h"
#include "covernote/print/tests/print_fixture.h"
#include "covernote/tests/issue_road.h"
#include "frontend/frontend.h"
#include "peers/insurer/covernote_print_handlers.h"
#include "services/security_rights/security.h"

namespace pelmar::covernote::testing {
namespace {

class IssueEndToEnd : public PrintFixture {
 protected:
  // The order matters here. The base fixture is set up first. The utility, security and page
  // classes are registered before the FrontEnd is made, so the pages can create them. The issue
  // handlers go onto the server before the menu is opened.
  void SetUp() override {
    PrintFixture::SetUp();
    // If the base set-up failed fatally, the rest would use a fixture that is not ready, so set-up
    // stops here.
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::Security::Class());  // the menu
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = road::InstallIssueHandlers(*server);
    road::WriteSession();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"covernote");
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    // An ASSERT in SetUp ends the test before its body runs when the screen cannot be opened from
    // the menu.
    ASSERT_TRUE(road_->OpenFromMenu(u"AGENT"));
    // Boxes raised while the screen opened are dropped, so each test sees only its own.
    ui->ClearTranscript();
  }
  // Teardown runs in reverse order of set-up. road_ holds references into fe, so road_ goes first.
  // The classes are unregistered before the base fixture is torn down.
  void TearDown() override {
    road_.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(uiutility::CLSID_Validation);
    classes.Unregister(services::CLSID_Security);
    PrintFixture::TearDown();
  }

  // Reads the entry state from the context of the current page class. This only works while the
  // cover-note page is the one shown, because its context must be a CoverNoteComponent.
  CoverNoteEntryState& State() {
    return std::dynamic_pointer_cast<CoverNoteComponent>(fe->CurrentPageClass()->Context())->Entry();
  }
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& box : ui->Transcript()) texts.push_back(box.text);
    return texts;
  }
  // Message boxes are listed first, then the front end's own lines. This text is used only in
  // failure messages and printouts.
  std::string Transcript() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    for (const auto& line : fe->Transcript()) out += "fe: " + ToUtf8(line) + "\n";
    return out;
  }

  road::IssueServer issue;
  // Members are initialised before SetUp runs. answers is declared before scopedAnswers, so it
  // exists when scopedAnswers installs it as the user interface for the fixture's whole life.
  std::shared_ptr<road::BoxAnswers> answers = std::make_shared<road::BoxAnswers>(ui);
  ui::ScopedUserInterface scopedAnswers{answers};
  std::unique_ptr<frontend::FrontEnd> fe;
  std::unique_ptr<road::IssueRoad> road_;
};

// Fills every tab with the defaults of road::IssueEntry, calculates, checks the premium tab and
// the entry state, then issues. It prints what the issue produced instead of asserting on it.
TEST_F(IssueEndToEnd, TheTabsFilledAndThePremiumCalculated) {
  EXPECT_EQ(fe->Title(), u"Issue Cover Note");
  road::IssueEntry entry;
  road::Problems problems = road_->FillAll(entry);
  // gtest streams the message only when the expectation fails, so the immediately-called lambda
  // builds the problem list and transcript only in that case.
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all + Transcript();
  }();
  ASSERT_TRUE(road_->Calculate());
  EXPECT_EQ(fe->FocusedTab(), road_->PremiumTab()) << Transcript();
  EXPECT_FALSE(road_->Shown(u"lblTotalPremium").empty()) << Transcript();
  // entry is left as constructed, so the expected vehicle and name are the defaults that
  // IssueEntry carries.
  EXPECT_EQ(State().Record.VehicleNumber, u"BKR 2024");
  EXPECT_EQ(State().Record.Name, u"TAN AH KOW");
  // Both transcripts are cleared so the printout that follows holds only what Issue raised.
  ui->ClearTranscript();
  fe->ClearTranscript();
  EXPECT_TRUE(road_->Issue());
  std::printf("%s\n", Transcript().c_str());
  for (const auto& n : road_->Notes()) std::printf("note: %s\n", n.c_str());
  for (const auto& r : server->Requests()) std::printf("req %s\n", ToUtf8(r.appId).c_str());
  // Only the requests whose application id starts with Cavrel.Premium have their input printed.
  for (const auto& r : server->Requests())
    if (r.appId.starts_with(u"Cavrel.Premium")) std::printf("%s: %s\n", ToUtf8(r.appId).c_str(), ToUtf8(r.input).c_str());
  std::printf("gross %s total %s\n", ToUtf8(State().Record.GrossPremium).c_str(),
              ToUtf8(State().Record.TotalPremium).c_str());
}

}  // namespace
}  // namespace pelmar::covernote::testing
