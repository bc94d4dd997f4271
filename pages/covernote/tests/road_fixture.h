#pragma once
// The issue road on a printing workstation: `PrintFixture` (fresh installation, the insurer-server
// stand-in on loopback, the real remote-call component) with every operation of an issue on the
// stand-in and its own system parameters, the session of agent01, the headless front
// end with the cover-note pages and the dialog pages, message boxes answered by `BoxAnswers`, and
// the screen opened from the menu.
#include <memory>

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "frontend/frontend.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::covernote::testing {

class RoadFixture : public PrintFixture {
 protected:
  // How the office prints cover notes (chosen before the stand-in starts).
  virtual road::PrintKind Kind() const { return road::PrintKind::PrePrintedForm; }
  // How many numbers the agent's stock holds (from A-000501).
  virtual int Numbers() const { return 20; }
  void SetUp() override {
    PrintFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::Security::Class());    // the menu
    classes.Register(services::clsGlbDlgs::Class());  // the search dialog's rows
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = road::InstallIssueHandlers(*server, Kind(), Numbers());
    // The stand-in's own parameters where the road sets none of its own: among them the trailer
    // classes (1040), which a policy or renewal read splits, and the minimum driving ages (1097,
    // 1098), which the named drivers' grid holds a driver's age to.
    for (const auto& [code, value] : peers::ProposalParameters())
      if (!issue.dialogs->Parameters()->Find(code)) issue.dialogs->Parameters()->SetValue(code, value);
    road::WriteSession();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"covernote");
    fe->AddDialogPages();
    road_ = std::make_unique<road::IssueRoad>(*fe, *answers);
    ASSERT_TRUE(road_->OpenFromMenu(u"AGENT"));
    ASSERT_EQ(fe->Title(), u"Issue Cover Note");
  }
  void TearDown() override {
    road_.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(uiutility::CLSID_Validation);
    classes.Unregister(services::CLSID_Security);
    classes.Unregister(services::clsGlbDlgs::Class().clsid);
    PrintFixture::TearDown();
  }

  road::IssueServer issue;
  std::shared_ptr<road::BoxAnswers> answers = std::make_shared<road::BoxAnswers>(ui);
  ui::ScopedUserInterface scopedAnswers{answers};
  std::unique_ptr<frontend::FrontEnd> fe;
  std::unique_ptr<road::IssueRoad> road_;
};

}  // namespace pelmar::covernote::testing
