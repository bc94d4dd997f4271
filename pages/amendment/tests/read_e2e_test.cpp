// The administrator's read and the main road of an amendment end to end, in the headless front
// end against the insurer-server stand-in over loopback through the real remote-call component: a
// cover note issued on the cover-note screen by agent01 is read on the amendment screen by clerk01,
// whose role allows amendment; agent01's session is refused whatever agent code the request
// carries; a referred note is amended, calculated, saved and read again.
#include <gtest/gtest.h>

#include "pages/amendment/amendment_state.h"
#include "pages/amendment/pages/page_classes.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"

namespace pelmar::amendment::test {
namespace {

class AmendmentReadEndToEnd : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
    peers::InstallUIUtilityHandlers(*server);  // the series check of the number typed
    peers::InstallAmendmentHandlers(*server, issue.coverNotes);
    adminRead = peers::InstallAmendmentReadHandler(*server, issue.stored, agents);
    fe->AddPageFamily(u"amendment");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    RoadFixture::TearDown();
  }
  // The session login leaves for a user of the amendment screen.
  void SessionOf(const std::u16string& userId, const std::u16string& password) {
    LogIn(userId, password);
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0001");
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentType", u"H");
  }
  AmendmentComponent& OpenAmendment(bool fromMenu = false) {
    if (fromMenu) {
      // As the administrator does: the entry of the cover-note group of the role's menu.
      fe->AddPage(u"Home.htm", u"<body></body>");
      fe->Show(u"Home.htm");
      EXPECT_EQ(fe->BuildMenu(u"ADMIN"), u"0");
      EXPECT_TRUE(fe->ToggleMenuGroup(u"COVER"));
      EXPECT_TRUE(fe->ChooseMenu(u"Cover Note Amendment"));
    } else {
      fe->Show(u"CNAAMain.htm");
    }
    fe->Settle();
    EXPECT_EQ(fe->CurrentPage(), u"CNAAMain.htm");
    screen = std::dynamic_pointer_cast<AmendmentComponent>(fe->CurrentPageClass()->Context());
    EXPECT_TRUE(screen);
    return *screen;
  }
  void Read(const std::u16string& number) {
    dom::DocumentPtr tab = fe->TabDocument();
    tab->GetElementById(u"txtCoverNoteNumber")->SetValue(number);
    dom::user::Click(tab->GetElementById(u"cmdReadCNoteNo"));
    fe->Settle();
  }
  std::string Boxes() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    return out;
  }

  bool Visible(std::u16string_view tab) const { return fe->Tab(tab) && fe->Tab(tab)->visible; }

  std::shared_ptr<peers::AdminReadState> adminRead;
  std::shared_ptr<AmendmentComponent> screen;
};

TEST_F(AmendmentReadEndToEnd, ANoteIssuedOnTheCoverNoteScreenIsReadForAmendment) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  ASSERT_TRUE(road_->Issue()) << Boxes();

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  ASSERT_EQ(fe->FocusedTab(), u"COVCover");
  ui->ClearTranscript();
  Read(u"A-000501");
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  EXPECT_EQ(r.Name, u"TAN AH KOW");
  EXPECT_EQ(r.CoverNoteNumber, u"A-000501");
  EXPECT_EQ(cx.State.OriginalCoverNoteNumber, u"A-000501");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtName")->Value(), u"TAN AH KOW");
  EXPECT_EQ(fe->Title(), u"Cover Note Amendment - Administrator : A-000501");
  // An issued note is no referred risk: Save stays off.
  const frontend::CmdButton* save = fe->CommandButton(u"cmdSave");
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->enabled);

  // A status the server gives: the note uploaded to the host empties the tab.
  adminRead->SetStatus(u"A-000501", 6);
  Read(u"A-000501");
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].text, u"Record has been uploaded to host. No amendment allowed.");
  EXPECT_EQ(r.Name, u"");
  adminRead->SetStatus(u"A-000501", 0);

  // agent01's session is refused, though the request names the same agent.
  SessionOf(u"agent01", u"secret");
  ui->ClearTranscript();
  Read(u"A-000501");
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].caption, u"Get Cover Note");
  EXPECT_EQ(r.Name, u"");
}

// The main road of an amendment: a referred cover note issued by agent01 on the cover-note screen
// (the write answers for approval, the referral page approved), then clerk01 logs in, opens the
// amendment screen, chooses the note in the Enquiry dialog, switches tabs, changes the rated premium
// tab, calculates, saves, and the re-read shows the note as saved.
TEST_F(AmendmentReadEndToEnd, AReferredNoteIsAmendedSavedAndReadAgain) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  issue.write->answers.push_back({9, u"RR000001"});
  issue.write->answers.push_back({0, u""});
  fe->AnswerDialog(u"COVRisk.htm", Variant(BStr(u"OK\uFFFDplease approve")));
  ASSERT_TRUE(road_->Issue()) << Boxes();
  ASSERT_EQ(answers->Seen(u"Cover Note [A-000501] has been submitted for approval."), 1) << Boxes();

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment(/*fromMenu=*/true);
  ASSERT_EQ(fe->FocusedTab(), u"COVCover");
  ui->ClearTranscript();
  fe->AnswerDialog(u"dlgEnq.htm", Variant(BStr(u"A-000501")));
  ASSERT_TRUE(fe->ChooseCommand(u"cmdEnquiry"));
  fe->Settle();
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  EXPECT_EQ(r.CoverNoteNumber, u"A-000501");
  EXPECT_EQ(r.CNStatus, u"R");
  const frontend::CmdButton* save = fe->CommandButton(u"cmdSave");
  ASSERT_TRUE(save);
  ASSERT_TRUE(save->enabled);
  const BStr grossBefore = r.GrossPremium;

  for (const char16_t* tab : {u"COVVeh", u"COVNCD", u"COVCover"}) {
    ASSERT_TRUE(fe->ChooseTab(tab)) << ToUtf8(tab);
    fe->Settle();
    EXPECT_EQ(fe->FocusedTab(), tab);
  }
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  EXPECT_EQ(r.Name, u"TAN AH KOW");
  EXPECT_EQ(r.CoverNoteNumber, u"A-000501");
  // The rated premium tab is in use: its sum insured changed and calculated.
  ASSERT_TRUE(Visible(u"COVNPrem"));
  EXPECT_FALSE(Visible(u"COVPrem"));
  ASSERT_TRUE(fe->ChooseTab(u"COVNPrem"));
  fe->Settle();
  dom::DocumentPtr rated = fe->TabDocument();
  EXPECT_EQ(rated->GetElementById(u"lblGrossPremium")->InnerText(), grossBefore);
  dom::user::Enter(rated->GetElementById(u"txtVehicleSumInsured"), u"50000");
  ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
  fe->Settle();
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const BStr calculated = rated->GetElementById(u"lblGrossPremium")->InnerText();
  EXPECT_NE(calculated, grossBefore);
  EXPECT_EQ(calculated, u"1,650.00");

  // Saved as calculated (no recalculation of another premium), then read again on the Cover tab.
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].text, u"Record has been saved successfully.");
  EXPECT_EQ(fe->FocusedTab(), u"COVCover");
  auto stored = adminRead->RecordOf(u"A-000501");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at(32), u"50,000.00");
  EXPECT_EQ(stored->at(58), u"1,650.00");
  EXPECT_EQ(r.VehicleSumInsured, u"50,000.00");
  EXPECT_EQ(r.GrossPremium, u"1,650.00");
  EXPECT_EQ(r.Name, u"TAN AH KOW");
  EXPECT_EQ(r.CNStatus, u"R");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtCoverNoteNumber")->Value(), u"A-000501");
  EXPECT_TRUE(fe->CommandButton(u"cmdSave")->enabled);

  // The re-read answers the saved note with its new version: a second save (the read marks the
  // factors changed, so the rated premium is calculated again) goes through without a conflict.
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().text, u"Record has been saved successfully.") << Boxes();
  EXPECT_EQ(adminRead->RecordOf(u"A-000501")->at(58), u"1,650.00");

  // A recalculation whose status applies nothing stops the save: nothing is written.
  {
    std::lock_guard lock(issue.premium->mutex);
    issue.premium->ratedStatus = 1;
  }
  ASSERT_TRUE(fe->ChooseTab(u"COVNPrem"));
  fe->Settle();
  dom::user::Enter(fe->TabDocument()->GetElementById(u"txtVehicleSumInsured"), u"60000");
  ASSERT_TRUE(fe->ChooseTab(u"COVCover"));  // the Cover tab shown marks the factors changed
  fe->Settle();
  ASSERT_TRUE(cx.State.PremiumFactorsChanged);
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  for (const auto& box : ui->Transcript()) EXPECT_NE(box.text, u"Record has been saved successfully.");
  EXPECT_EQ(adminRead->RecordOf(u"A-000501")->at(32), u"50,000.00");
  EXPECT_TRUE(cx.State.PremiumFactorsChanged);
}

// A note whose address the server holds in five lines (the fifth "KUALA LUMPUR"): the Cover tab
// shows every line, the fourth and fifth sharing the fourth box (longer than a line may be typed),
// and a save after the sum insured changed writes the address as the server held it, with no
// refusal of the joined box's length.
TEST_F(AmendmentReadEndToEnd, ANoteWithAFiveLineAddressIsSavedWithItsAddressAsHeld) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  issue.write->answers.push_back({9, u"RR000001"});
  issue.write->answers.push_back({0, u""});
  fe->AnswerDialog(u"COVRisk.htm", Variant(BStr(u"OK\uFFFDplease approve")));
  ASSERT_TRUE(road_->Issue()) << Boxes();
  const std::u16string address =
      u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  std::vector<std::u16string> held = *adminRead->RecordOf(u"A-000501");
  held[4] = address;
  adminRead->KeepWritten(u"A-000501", u"A-000501", held);

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  Read(u"A-000501");
  ASSERT_EQ(cx.State.Record.CoverNoteNumber, u"A-000501") << Boxes();
  dom::DocumentPtr cover = fe->TabDocument();
  EXPECT_EQ(cover->GetElementById(u"txtAddress3")->Value(), u"SEKSYEN 7");
  EXPECT_EQ(cover->GetElementById(u"txtAddress4")->Value(), u"OFF JALAN TUN RAZAK KUALA LUMPUR");

  const BStr premiumTab = cx.State.PremiumTab;
  ASSERT_TRUE(fe->ChooseTab(premiumTab));
  fe->Settle();
  dom::user::Enter(fe->TabDocument()->GetElementById(u"txtVehicleSumInsured"), u"50000");
  ASSERT_TRUE(fe->ChooseTab(u"COVCover"));
  fe->Settle();
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().text, u"Record has been saved successfully.") << Boxes();
  for (const auto& box : ui->Transcript())
    EXPECT_EQ(box.text.find(u"Each address field"), std::u16string::npos) << Boxes();
  auto stored = adminRead->RecordOf(u"A-000501");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at(4), address);
  EXPECT_EQ(stored->at(32), u"50,000.00");
  EXPECT_EQ(cx.State.Record.Address, address);
}

// Every tab of the note read, over loopback: each shows what the read gave, the lists the tabs
// read themselves (units, insurers) come from the server, the locked tabs leave open only what the
// amendment lets change, and a tour of the tabs changes nothing of the note.
TEST_F(AmendmentReadEndToEnd, EveryTabShowsTheNoteReadAndTheTourChangesNothing) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  ASSERT_TRUE(road_->Issue()) << Boxes();

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  Read(u"A-000501");
  ASSERT_EQ(cx.State.Record.CoverNoteNumber, u"A-000501") << Boxes();
  const CoverNoteAmendmentRecord before = cx.State.Record;
  ASSERT_FALSE(before.VehicleMakeCode.empty());
  ASSERT_FALSE(before.VehicleUOMCode.empty());
  ui->ClearTranscript();
  auto el = [this](const char16_t* id) {
    dom::ElementPtr e = fe->TabDocument()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  };
  auto amount = [](const BStr& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(text)); };

  ASSERT_TRUE(fe->ChooseTab(u"COVVeh"));
  fe->Settle();
  ASSERT_EQ(fe->FocusedTab(), u"COVVeh");
  EXPECT_EQ(el(u"cboVehicleMakeCode")->Value(), before.VehicleMakeCode);
  EXPECT_EQ(el(u"txtModel")->Value(), u"SAGA 1.3");
  // The unit is among the units the server gave for the class.
  EXPECT_EQ(el(u"cboVehicleUOMCode")->Value(), before.VehicleUOMCode);
  EXPECT_EQ(el(u"txtYearMade")->Value(), u"2020");
  EXPECT_FALSE(el(u"txtYearMade")->ReadOnly());
  EXPECT_TRUE(el(u"txtEngineNumber")->ReadOnly());
  EXPECT_TRUE(el(u"cboVehicleMakeCode")->Disabled());

  ASSERT_TRUE(fe->ChooseTab(u"COVNCD"));
  fe->Settle();
  ASSERT_EQ(fe->FocusedTab(), u"COVNCD");
  const BStr none = u"000\uFFFE[NONE]\uFFFF";
  EXPECT_EQ(cx.State.InsurerList.substr(0, none.size()), none);
  EXPECT_NE(cx.State.InsurerList.find(u"ALPHA INSURANCE"), BStr::npos);
  EXPECT_TRUE(el(u"optExInsurerYes")->Disabled());
  EXPECT_TRUE(el(u"cboExNCD")->Disabled());

  const BStr premiumTab = cx.State.PremiumTab;
  ASSERT_TRUE(premiumTab == u"COVPrem" || premiumTab == u"COVNPrem") << ToUtf8(premiumTab);
  ASSERT_TRUE(fe->ChooseTab(premiumTab));
  fe->Settle();
  ASSERT_EQ(fe->FocusedTab(), premiumTab);
  EXPECT_GT(amount(before.TotalPremium), 0.0);
  EXPECT_DOUBLE_EQ(amount(el(u"lblTotalPremium")->InnerText()), amount(before.TotalPremium));
  EXPECT_DOUBLE_EQ(amount(el(u"txtVehicleSumInsured")->Value()), 45000.0);

  ASSERT_TRUE(fe->ChooseTab(u"COVCover"));
  fe->Settle();
  ASSERT_EQ(fe->FocusedTab(), u"COVCover");
  EXPECT_EQ(el(u"txtName")->Value(), u"TAN AH KOW");
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();

  const CoverNoteAmendmentRecord& after = cx.State.Record;
  EXPECT_EQ(after.CoverNoteNumber, before.CoverNoteNumber);
  EXPECT_EQ(after.Name, before.Name);
  EXPECT_EQ(after.VehicleNumber, before.VehicleNumber);
  EXPECT_EQ(after.VehicleMakeCode, before.VehicleMakeCode);
  EXPECT_EQ(after.Model, before.Model);
  EXPECT_EQ(after.VehicleUOMCode, before.VehicleUOMCode);
  EXPECT_EQ(after.YearMade, before.YearMade);
  EXPECT_EQ(after.ClassCode, before.ClassCode);
  EXPECT_EQ(after.MotorCoverCode, before.MotorCoverCode);
  EXPECT_EQ(after.NamedDrivers.NamedDriver, before.NamedDrivers.NamedDriver);
  EXPECT_EQ(after.ExtendedCovers.ExtCode, before.ExtendedCovers.ExtCode);
  for (auto field : {&CoverNoteAmendmentRecord::VehicleSumInsured, &CoverNoteAmendmentRecord::GrossPremium,
                     &CoverNoteAmendmentRecord::StampDuty, &CoverNoteAmendmentRecord::TotalPremium,
                     &CoverNoteAmendmentRecord::Capacity})
    EXPECT_DOUBLE_EQ(amount(after.*field), amount(before.*field));
}

}  // namespace
}  // namespace pelmar::amendment::test
