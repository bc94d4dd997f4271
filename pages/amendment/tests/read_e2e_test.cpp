// The administrator's read and the main road of an amendment end to end, in the headless front
// end against the insurer-server stand-in over loopback through the real remote-call component: a
// cover note issued on the cover-note screen by agent01 is read on the amendment screen by clerk01,
// whose role allows amendment; agent01's session is refused whatever agent code the request
// carries; a referred note is amended, calculated, saved and read again; a transfer of such a
// note is rated over it; a table of sequences holds every premium written to the stand-in's answer
// for the values written; a new number typed in lower case is read again as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "pages/amendment/admin_record.h"
#include "pages/amendment/amendment_state.h"
#include "pages/amendment/pages/page_classes.h"
#include "pages/amendment/tests/issued_note.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/covernote/covernote_issue_handlers.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "pages/toolkit/tests/address_table.h"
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
  // The road's note issued by agent01 on the cover-note screen: calculated, the write answering
  // for approval, the referral page approved (A-000501, status "R").
  void IssueReferredNote() {
    covernote::road::IssueEntry entry;
    ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
    ASSERT_TRUE(road_->Calculate()) << Boxes();
    issue.write->answers.push_back({9, u"RR000001"});
    issue.write->answers.push_back({0, u""});
    fe->AnswerDialog(u"COVRisk.htm", Variant(BStr(u"OK\uFFFDplease approve")));
    ASSERT_TRUE(road_->Issue()) << Boxes();
  }
  // The profile's amount the stand-in adds to this note's tariff premium on one premium tab
  // (peers/insurer premium_handlers.h; the note's factors other than its sum insured and covers stay
  // through these tests): its own rating of the last request of that tab, less the class's 500 +
  // 20 per thousand of the sum insured that request rated (the rated premium before its 1.1).
  double Profile(bool tariffTab) {
    const std::u16string appId = tariffTab ? u"Cavrel.Premium.ComputeV10" : u"Cavrel.Premium.Compute";
    const std::vector<peers::RequestRecord> requests = server->Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->appId != appId) continue;
      const std::vector<std::u16string> record = SplitText(SplitText(it->input, u"\uFFFB")[0], u"\uFFFE");
      const std::vector<std::u16string> items = SplitText(
          (tariffTab ? peers::ComputeTariff(issue.rates, it->input) : peers::ComputeRated(issue.rates, it->input))
              .returnValue,
          u"\uFFFE");
      const double sumInsured = vb::CDbl(Variant(BStr(record[tariffTab ? 5 : 12])));
      const double tariff = vb::CDbl(Variant(BStr(items[tariffTab ? 0 : 1]))) / (tariffTab ? 1 : 1.1);
      return std::round((tariff - 500 - sumInsured * 20 / 1000) * 100) / 100;
    }
    ADD_FAILURE() << "no " << ToUtf8(appId) << " request";
    return 0;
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

  // The stand-in's own answer to the read of a cover note as the document of a transfer or
  // extension.
  std::vector<std::u16string> StandInRead(const std::u16string& number) {
    std::lock_guard lock(issue.stored->mutex);
    peers::HandlerResult answer =
        peers::ReadCoverNoteForPrint(issue.stored->data, number + u"\uFFFB" + covernote::road::kAgentCode + u"\uFFFB1");
    EXPECT_EQ(answer.error, 0);
    return SplitText(answer.returnValue, u"\uFFFE");
  }
  // The inputs the server was sent for an operation, oldest first.
  std::vector<std::u16string> InputsOf(const std::u16string& appId) const {
    std::vector<std::u16string> out;
    for (const peers::RequestRecord& request : server->Requests())
      if (request.appId == appId) out.push_back(request.input);
    return out;
  }

  // The rows of the extended-cover grid on the tab shown, in order.
  std::vector<dom::ElementPtr> CoverRows() const {
    std::vector<dom::ElementPtr> rows;
    for (int n = 0; n < 40; ++n)
      if (auto r = fe->TabDocument()->GetElementById(u"ExtendedCover" + ToText(n))) rows.push_back(r);
    return rows;
  }
  // The extended covers of the note read.
  static std::vector<std::u16string> CoversOnNote(const AmendmentComponent& cx) {
    std::vector<std::u16string> out;
    for (const BStr& code : cx.State.Record.ExtendedCovers.ExtCode)
      if (!code.empty()) out.push_back(code);
    return out;
  }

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
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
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
  EXPECT_EQ(calculated, u"2,344.27");  // (500 + 50 x 20 + the note's profile 631.15) x 1.1

  // Saved as calculated (no recalculation of another premium), then read again on the Cover tab.
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].text, u"Record has been saved successfully.");
  EXPECT_EQ(fe->FocusedTab(), u"COVCover");
  auto stored = adminRead->RecordOf(u"A-000501");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at(32), u"50,000.00");
  EXPECT_EQ(stored->at(58), u"2,344.27");
  EXPECT_EQ(r.VehicleSumInsured, u"50,000.00");
  EXPECT_EQ(r.GrossPremium, u"2,344.27");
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
  EXPECT_EQ(adminRead->RecordOf(u"A-000501")->at(58), u"2,344.27");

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

// The address table (pages/toolkit/tests/address_table.h) on the Cover tab: a note issued, then
// each stored address put in the stand-in's amendment store as its write keeps it, read, the
// boxes (read-only on this tab: the user can leave them or tab through them) left or tabbed
// through, and saved. The save is never refused (no address message), and writes every stored
// line that held text, in order, trimmed, in upper case, none over 25 characters. The note names
// client CL0001, whose stored address is the same text and whose house telephone differs from the
// note's: the client is written too, with the note's address as the note's write has it (once the
// client's own text went back, its blanks around a line and all).
TEST_F(AmendmentReadEndToEnd, TheAddressTable) {
  using toolkit::testing::BoxAction;
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
  // The clients the screen reads, from here on.
  std::shared_ptr<peers::DocumentReadStore> documents = peers::InstallDocumentReadHandlers(*server);
  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  int sumInsured = 50000;
  for (const toolkit::testing::StoredAddress& row : toolkit::testing::StoredAddresses()) {
    const BStr& stored = row.stored;
    for (BoxAction action : {BoxAction::SaveUntouched, BoxAction::TabThrough}) {
      SCOPED_TRACE(std::string(row.name) + ", " + toolkit::testing::ActionName(action));
      std::vector<std::u16string> held = *adminRead->RecordOf(u"A-000501");
      held[4] = stored;
      held[113] = u"CL0001";
      adminRead->KeepWritten(u"A-000501", u"A-000501", held);
      {
        std::lock_guard lock(documents->mutex);
        documents->data.clients[u"CL0001"][9] = stored;
      }
      Read(u"A-000501");
      ASSERT_EQ(cx.State.Record.CoverNoteNumber, u"A-000501") << Boxes();
      dom::DocumentPtr cover = fe->TabDocument();
      const std::vector<BStr>& shown = row.fourBoxes;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(cover->GetElementById(kAddressBoxIds[i])->Value(), shown[i]);
      if (action == BoxAction::TabThrough) {
        for (const char16_t* box : kAddressBoxIds) dom::user::Focus(cover->GetElementById(box));
        dom::user::Blur(cover);
        fe->Settle();
      }
      // Another field changed, so the note has something to save.
      ASSERT_TRUE(fe->ChooseTab(cx.State.PremiumTab));
      fe->Settle();
      sumInsured += 1000;
      dom::user::Enter(fe->TabDocument()->GetElementById(u"txtVehicleSumInsured"), vb::CStr(Variant(sumInsured)));
      ASSERT_TRUE(fe->ChooseTab(u"COVCover"));
      fe->Settle();
      ui->ClearTranscript();
      ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
      fe->Settle();
      ASSERT_FALSE(ui->Transcript().empty());
      EXPECT_EQ(ui->Transcript().back().text, u"Record has been saved successfully.") << Boxes();
      for (const auto& box : ui->Transcript()) EXPECT_EQ(box.text.find(u"address"), std::u16string::npos) << Boxes();
      auto written = adminRead->RecordOf(u"A-000501");
      ASSERT_TRUE(written);
      toolkit::testing::ExpectWritten(written->at(4), row, action, toolkit::testing::AddressPage::UpperCase4);
      std::lock_guard lock(issue.checks->mutex);
      ASSERT_FALSE(issue.checks->clientWrites.empty());
      const peers::ClientWriteRecord& client = issue.checks->clientWrites.back();
      EXPECT_EQ(client.clientCode, u"CL0001");
      ASSERT_GT(client.fields.size(), 9u);
      EXPECT_EQ(client.fields[9],
                toolkit::testing::ExpectedAddress(row, action, toolkit::testing::AddressPage::UpperCase4));
      issue.checks->clientWrites.clear();
    }
  }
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

// A transfer made from a note issued on the cover-note screen: the amendment reads that note with
// "UlvoGIUWR.CoverNote.Read" into the original record, by the read's own layout, and the transfer's
// tariff premium is rated over it (the original's age, nationality and date of birth among the
// input). The stand-in's answer is the unit tests' fixture of such a document.
TEST_F(AmendmentReadEndToEnd, ATransferIsRatedOverTheNoteIssuedOnTheCoverNoteScreen) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  ASSERT_TRUE(road_->Issue()) << Boxes();

  const std::vector<std::u16string> issued = StandInRead(u"A-000501");
  ASSERT_EQ(issued.size(), adminrecord::kCoverNoteReadFieldCount);
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(IssuedNoteFile(), std::ios::binary) << EncodeIssuedNote(issued);
  EXPECT_EQ(EncodeIssuedNote(IssuedNoteRead()), EncodeIssuedNote(issued)) << "the fixture " << IssuedNoteFile();
  // What the original record must carry from the read's tail.
  for (std::size_t p : {111, 117}) ASSERT_FALSE(issued[p].empty()) << "field " << p;

  // The transfer, made from that note, waiting for approval.
  std::vector<std::u16string> transfer = issued;
  transfer[67] = u"T";
  transfer[68] = u"A-000501";
  transfer[124] = u"R";
  issue.stored->Add(u"A-000502", peers::FixturePrintedCoverNote{0, transfer});

  // The new premiums start after today: the tariff premium tab is in use.
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2099");
  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  ui->ClearTranscript();
  Read(u"A-000502");
  ASSERT_TRUE(ui->Transcript().empty()) << Boxes();
  ASSERT_EQ(cx.State.Record.TransactionType, u"T");
  const CoverNoteAmendmentRecord& o = cx.State.OriginalRecord;
  EXPECT_EQ(o.Name, u"TAN AH KOW");
  EXPECT_EQ(o.ClientCode, issued[110]);
  EXPECT_EQ(o.Nationality, issued[111]);
  EXPECT_EQ(o.DrivingLicenseClass, issued[112]);
  EXPECT_EQ(o.Color, issued[114]);
  EXPECT_EQ(o.DOB, issued[117]);
  EXPECT_EQ(o.ExcessCode, issued[155]);
  EXPECT_EQ(o.VehicleSumInsured, u"45,000.00");

  // Calculate on the tariff premium tab: the premium of the transfer, over the original.
  ASSERT_EQ(cx.State.PremiumTab, u"COVPrem");
  ASSERT_TRUE(fe->ChooseTab(u"COVPrem"));
  fe->Settle();
  server->ClearRequests();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
  fe->Settle();
  const std::vector<std::u16string> inputs = InputsOf(u"Cavrel.Premium.ComputeV10Ex");
  ASSERT_EQ(inputs.size(), 1u) << Boxes();
  const std::vector<std::u16string> original = SplitText(SplitText(inputs[0], u"\uFFFB")[0], u"\uFFFE");
  ASSERT_EQ(original.size(), 67u);
  EXPECT_EQ(original[49], u"46");  // born 1980, the note in force from 2026
  EXPECT_EQ(original[63], issued[111]);
  EXPECT_EQ(original[65], issued[117]);
  EXPECT_EQ(original[10], u"45000");
}

// The premium written belongs to the values written, whatever the user did before Save: one table
// of sequences over a referred note issued on the cover-note screen, on either premium tab. After
// every step either nothing was written, or the note as written carries the stand-in's premium for
// its sum insured, loading, NCD and extended covers (peers/insurer premium_handlers.h, the road's
// private car rated as "PC": 500 + 20 per thousand and the note's profile (`Profile`), x 1.1 on the
// rated tab; on the tariff tab the loading written on top; less the NCD; plus each extended cover
// written: the premium typed for it, else its sum insured x its percentage, on the tariff tab at
// least the minimum of the stand-in's own catalogue; plus service tax and stamp duty).
TEST_F(AmendmentReadEndToEnd, ThePremiumWrittenBelongsToTheValuesWritten) {
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
  SessionOf(u"clerk01", u"Clerk001");
  const std::u16string number = u"A-000501";

  // ExtAdd: a row added to the premium tab's grid, the cover chosen and, when the step names one,
  // its premium typed; ExtRemove: the row of the cover highlighted and removed, the question
  // answered OK; CoverTab: the Cover tab shown and the premium tab shown again (the premium page
  // and its grid unloaded and built anew).
  enum class Act { SumInsured, Loading, Stamp, ReadApplied, ReadNothing, ExtAdd, ExtRemove, CoverTab, Calculate, Save };
  // Declined: the tariff's loading -9999; Stops: a status that applies nothing (rated 1, tariff 3);
  // Unknown: the server's 99; Failed: the reply never reaches the screen.
  enum class Answer { Accepted, Declined, Stops, Unknown, Failed };
  struct Step {
    Act act;
    std::u16string value = u"";
    Answer answer = Answer::Accepted;
    std::u16string premium = u"";  // ExtAdd: the premium typed for the cover
  };
  struct Row {
    const char* name;
    bool tariffTab;
    std::vector<Step> steps;
    std::optional<bool> written = std::nullopt;  // the row ends with the note written (nullopt: not asked)
  };
  const Step save{Act::Save}, calculate{Act::Calculate}, readNothing{Act::ReadNothing}, readApplied{Act::ReadApplied};
  const Step coverTab{Act::CoverTab};
  auto sum = [](const char16_t* value) { return Step{Act::SumInsured, value}; };
  auto calc = [](Answer answer) { return Step{Act::Calculate, u"", answer}; };
  auto add = [](const char16_t* cover, const char16_t* premium = u"") {
    return Step{Act::ExtAdd, cover, Answer::Accepted, premium};
  };
  auto remove = [](const char16_t* cover) { return Step{Act::ExtRemove, cover}; };
  const std::vector<Row> rows = {
      {"rated: calculated, saved", false, {sum(u"50000"), calculate, save}},
      {"rated: changed, saved without Calculate", false, {sum(u"52000"), save}},
      {"rated: calculated, changed again, saved", false, {sum(u"54000"), calculate, sum(u"56000"), save}},
      {"rated: declined (status 1), saved", false, {sum(u"58000"), calc(Answer::Stops), save}},
      {"rated: unknown error (99), saved", false, {sum(u"60000"), calc(Answer::Unknown), save}},
      {"rated: failed call, saved", false, {sum(u"62000"), calc(Answer::Failed), save}},
      {"rated: calculated, declined without a change, saved", false, {sum(u"64000"), calculate, calc(Answer::Stops), save}},
      {"rated: declined, calculated, saved", false, {sum(u"66000"), calc(Answer::Stops), calculate, save}},
      {"rated: read that applies nothing, saved", false, {sum(u"68000"), readNothing, save}},
      {"rated: calculated, read that applies nothing, saved", false, {sum(u"70000"), calculate, readNothing, save}},
      {"rated: read applied over a change, saved", false, {sum(u"72000"), readApplied, save}},
      {"rated: stamp duty changed, declined, saved", false, {Step{Act::Stamp, u"20"}, calc(Answer::Stops), save}},
      {"rated: failed, saved twice", false, {sum(u"74000"), calc(Answer::Failed), save, save}},
      {"tariff: calculated, saved", true, {sum(u"50000"), calculate, save}},
      {"tariff: declined (-9999), saved", true, {sum(u"52000"), calc(Answer::Declined), save}},
      {"tariff: calculated, changed, declined (-9999), saved", true,
       {calculate, sum(u"54000"), calc(Answer::Declined), save}},
      {"tariff: loading typed, capacity decline (3), saved", true,
       {calculate, Step{Act::Loading, u"15"}, calc(Answer::Stops), save}},
      {"tariff: changed, unknown error (99), saved", true, {sum(u"56000"), calc(Answer::Unknown), save}},
      {"tariff: changed, failed call, saved", true, {sum(u"58000"), calc(Answer::Failed), save}},
      {"tariff: read that applies nothing, saved", true, {sum(u"60000"), readNothing, save}},
      // An extended cover added or removed, then a calculation of each answer, then Save: the save
      // rates the covers written. Each of these rows reads the note as the first of them found it
      // (no extended cover): the covers of a note read are shown as written and stay. Only the rated
      // tab offers covers (the tariff tab is locked: no cover is added or removed there).
      {"rated: calculated, cover added with its premium typed, declined (status 1), saved", false,
       {sum(u"45000"), calculate, add(u"WS", u"200"), calc(Answer::Stops), save}, true},
      {"rated: cover added, calculated, saved", false, {add(u"PA"), calculate, save}, true},
      {"rated: two covers added, one removed, declined (status 1), saved", false,
       {add(u"PA"), add(u"AR"), remove(u"AR"), calc(Answer::Stops), save}, true},
      {"rated: cover added, unknown error (99), saved", false, {add(u"AR"), calc(Answer::Unknown), save}, true},
      {"rated: cover added with its premium typed, failed call, saved", false,
       {add(u"WS", u"150"), calc(Answer::Failed), save}, true},
      {"rated: cover added, declined, Cover tab and back, saved", false,
       {add(u"PA"), calc(Answer::Stops), coverTab, save}, true},
      {"rated: the only cover added and removed, failed call, saved", false,
       {add(u"PA"), remove(u"PA"), calc(Answer::Failed), save}, true},
  };

  auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
  // The stand-in's own catalogue of the covers of the note's class and motor cover.
  auto catalogue = [&](const std::u16string& classCode, const std::u16string& motorCover) {
    std::map<std::u16string, std::vector<std::u16string>> covers;
    peers::HandlerResult answer =
        peers::FindExtendedCoverDetails(issue.coverNotes->data, classCode + u"\uFFFB" + motorCover);
    for (const std::u16string& record : SplitText(answer.returnValue, u"\uFFFF")) {
      std::vector<std::u16string> f = SplitText(record, u"\uFFFE");
      if (f.size() >= 6) covers[f[0]] = f;
    }
    return covers;
  };
  std::u16string version;
  int writes = 0;
  std::vector<std::u16string> covers;            // the covers on the screen, in order
  std::map<std::u16string, std::u16string> typed;  // cover -> the premium typed for it in this row
  auto check = [&](const std::string& where, bool tariffTab) {
    std::optional<std::vector<std::u16string>> written = adminRead->RecordOf(number);
    ASSERT_TRUE(written) << where;
    const std::vector<std::u16string>& w = *written;
    if (w[1] == version) return;  // nothing written
    version = w[1];
    ++writes;
    const std::u16string chosen = JoinText(covers, u"\uFFFD");
    ASSERT_EQ(w[62], chosen) << where << ": the extended covers written are not the ones on the screen";
    double tariff = 500 + amount(w[32]) * 20 / 1000 + Profile(tariffTab);
    if (!tariffTab) tariff *= 1.1;
    const double loading = tariffTab ? tariff * amount(w[50]) / 100 : 0;
    double gross = (tariff + loading) * (1 - amount(w[53]) / 100);
    const auto coverCatalogue = catalogue(w[27], w[20]);
    const std::vector<std::u16string> sums = SplitText(w[63], u"\uFFFD"), percentages = SplitText(w[64], u"\uFFFD");
    for (std::size_t i = 0; i < covers.size(); ++i) {
      if (auto t = typed.find(covers[i]); t != typed.end()) {
        gross += amount(t->second);
        continue;
      }
      // The cover's minimum premium: sent on the tariff tab, the server's own on the rated tab.
      double minimum = 0;
      if (auto c = coverCatalogue.find(covers[i]); c != coverCatalogue.end()) minimum = amount(c->second[4]);
      gross += std::max(minimum, amount(i < sums.size() ? sums[i] : u"") *
                                     amount(i < percentages.size() ? percentages[i] : u"") / 100);
    }
    EXPECT_NEAR(amount(w[58]), gross, 0.005) << where << ": sum insured " << ToUtf8(w[32]) << ", loading "
                                             << ToUtf8(w[51]);
    EXPECT_NEAR(amount(w[24]), gross + gross * amount(w[21]) / 100 + amount(w[23]), 0.011)
        << where << ": total premium, sum insured " << ToUtf8(w[32]);
    // The printouts sum the tariff premium and loading less the NCD: the premium after the NCD.
    if (amount(w[51]) >= 0)
      EXPECT_NEAR(amount(w[48]) + amount(w[51]) - amount(w[54]), amount(w[55]), 0.005) << where << ": NCD amount";
  };
  auto choose = [&](std::u16string_view tab) {
    if (fe->FocusedTab() != tab) ASSERT_TRUE(fe->ChooseTab(tab));
    fe->Settle();
  };
  auto ask = [&](Answer answer, bool tariffTab) {
    std::lock_guard lock(issue.premium->mutex);
    issue.premium->ratedStatus.reset();
    issue.premium->tariffStatus.reset();
    std::optional<int>& status = tariffTab ? issue.premium->tariffStatus : issue.premium->ratedStatus;
    if (answer == Answer::Stops) status = tariffTab ? 3 : 1;
    if (answer == Answer::Unknown) status = 99;
    issue.premium->declined = answer == Answer::Declined;
  };

  std::optional<std::vector<std::u16string>> withoutCovers;  // the note as the first cover row found it
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (std::any_of(row.steps.begin(), row.steps.end(), [](const Step& s) { return s.act == Act::ExtAdd; })) {
      if (!withoutCovers) {
        withoutCovers = adminRead->RecordOf(number);
        ASSERT_TRUE(withoutCovers);
        ASSERT_EQ(withoutCovers->at(62), u"");
      } else {
        adminRead->KeepWritten(number, number, *withoutCovers);
      }
      version = withoutCovers->at(1);
    }
    ask(Answer::Accepted, row.tariffTab);
    issue.dialogs->Parameters()->SetValue(u"1127", row.tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    AmendmentComponent& cx = OpenAmendment();
    Read(number);
    ASSERT_EQ(cx.State.Record.CNStatus, u"R") << Boxes();
    const std::u16string premiumTab = row.tariffTab ? u"COVPrem" : u"COVNPrem";
    ASSERT_EQ(cx.State.PremiumTab, premiumTab);
    covers = CoversOnNote(cx);
    typed.clear();
    const int writesBefore = writes;
    check(std::string(row.name) + ", read", row.tariffTab);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const Step& step = row.steps[i];
      const std::string where = std::string(row.name) + ", step " + std::to_string(i + 1);
      switch (step.act) {
        case Act::SumInsured:
        case Act::Loading:
        case Act::Stamp: {
          choose(premiumTab);
          const char16_t* id = step.act == Act::SumInsured ? u"txtVehicleSumInsured"
                               : step.act == Act::Loading  ? u"txtLoadPercentage"
                                                           : u"txtStampDuty";
          dom::ElementPtr field = fe->TabDocument()->GetElementById(id);
          ASSERT_TRUE(field && field->Shown() && !field->Disabled()) << where;
          dom::user::Enter(field, step.value);
          dom::user::Blur(fe->TabDocument());
          break;
        }
        case Act::ReadApplied:
        case Act::ReadNothing:
          choose(u"COVCover");
          Read(step.act == Act::ReadApplied ? number : u"A-000599");
          if (step.act == Act::ReadApplied) {
            covers = CoversOnNote(cx);
            typed.clear();
          }
          break;
        case Act::ExtAdd: {
          choose(premiumTab);
          dom::user::Click(fe->TabDocument()->GetElementById(u"lnkExtAdd"));
          fe->Settle();
          std::vector<dom::ElementPtr> rows = CoverRows();
          ASSERT_FALSE(rows.empty()) << where;
          dom::ElementPtr type = rows.back()->All(u"cboExtendedCoverType");
          dom::user::Choose(type, step.value);
          fe->Settle();
          ASSERT_EQ(type->Value(), BStr(step.value)) << where << ": no such cover";
          if (!step.premium.empty()) {
            dom::ElementPtr premium = rows.back()->All(u"txtPremium");
            ASSERT_TRUE(premium && !premium->Disabled()) << where;
            dom::user::Enter(premium, step.premium);
            ASSERT_EQ(vb::CDbl(Variant(premium->Value())), vb::CDbl(Variant(BStr(step.premium)))) << where;
            dom::user::Blur(fe->TabDocument());
            fe->Settle();
            typed[step.value] = step.premium;
          }
          covers.push_back(step.value);
          break;
        }
        case Act::ExtRemove: {
          choose(premiumTab);
          dom::ElementPtr type;
          for (const dom::ElementPtr& r : CoverRows())
            if (dom::ElementPtr t = r->All(u"cboExtendedCoverType"); t && t->Value() == step.value) type = t;
          ASSERT_TRUE(type) << where << ": no row of " << ToUtf8(step.value);
          dom::user::Click(type);
          fe->Settle();
          answers->When(u"remove the highlighted row", ui::IDYES);
          dom::user::Click(fe->TabDocument()->GetElementById(u"lnkExtDelete"));
          fe->Settle();
          std::erase(covers, step.value);
          typed.erase(step.value);
          break;
        }
        case Act::CoverTab:
          choose(u"COVCover");
          choose(premiumTab);
          break;
        case Act::Calculate:
          choose(premiumTab);
          ask(step.answer, row.tariffTab);
          if (step.answer == Answer::Failed)
            server->BreakNextReplyOf(row.tariffTab ? u"Cavrel.Premium.ComputeV10" : u"Cavrel.Premium.Compute");
          ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate")) << where;
          fe->Settle();
          ask(Answer::Accepted, row.tariffTab);
          break;
        case Act::Save:
          fe->ChooseCommand(u"cmdSave");
          fe->Settle();
          break;
      }
      check(where, row.tariffTab);
    }
    if (row.written) EXPECT_EQ(writes > writesBefore, *row.written) << Boxes();
  }
  // Every row but those that end declined wrote.
  EXPECT_GE(writes, 12) << Boxes();
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2020");
}

// A rated note given an NCD on the amendment screen: the rated answer carries no NCD amount, so
// the note is written with the amount its own figures imply (the tariff premium and loading less
// the premium after the NCD), which the schedule and the cover note print; a level of none again
// writes none.
TEST_F(AmendmentReadEndToEnd, ARatedNCDIsWrittenAsTheAnswerImpliesIt) {
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
  SessionOf(u"clerk01", u"Clerk001");
  auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
  struct Row {
    const char16_t* level;
    double percentage;  // the stand-in's NCD: (500 + 45 x 20 + the profile) x 1.1 at the level's percentage
  };
  for (const Row& row : {Row{u"3", 38.33}, Row{u"0", 0}}) {
    SCOPED_TRACE(ToUtf8(row.level));
    AmendmentComponent& cx = OpenAmendment();
    Read(u"A-000501");
    ASSERT_EQ(cx.State.PremiumTab, u"COVNPrem") << Boxes();
    ASSERT_TRUE(fe->ChooseTab(u"COVNPrem"));
    fe->Settle();
    dom::ElementPtr level = fe->TabDocument()->GetElementById(u"cboNCDYear");
    ASSERT_TRUE(level && !level->Disabled());
    dom::user::Choose(level, row.level);
    ASSERT_EQ(level->Value(), BStr(row.level));
    ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
    fe->Settle();
    fe->ChooseCommand(u"cmdSave");
    fe->Settle();
    std::optional<std::vector<std::u16string>> written = adminRead->RecordOf(u"A-000501");
    ASSERT_TRUE(written) << Boxes();
    const std::vector<std::u16string>& w = *written;
    const double tariff = (500 + 45000 * 20 / 1000 + Profile(false)) * 1.1;
    EXPECT_NEAR(amount(w[48]), tariff, 0.005);
    EXPECT_NEAR(amount(w[54]), tariff * row.percentage / 100, 0.011)
        << "NCD amount written at " << ToUtf8(w[53]) << "%";
    EXPECT_NEAR(amount(w[48]) + amount(w[51]) - amount(w[54]), amount(w[55]), 0.005);
    EXPECT_EQ(amount(w[156]), 0) << "a rated answer has no over-the-counter amount";
  }
}

// The backstop behind the recalculation flags: a sum insured that reaches the note by a road no flag
// covers (written into the box without a key, a blur or a change, so nothing marks the factors)
// after the premium was calculated is still rated before the save writes it, on either premium
// tab: the recalculation is announced and the note written carries the stand-in's premium for the
// sum insured written.
TEST_F(AmendmentReadEndToEnd, AFactorNoFlagMarkedIsRatedBeforeTheSave) {
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
  SessionOf(u"clerk01", u"Clerk001");
  auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
  for (const bool tariffTab : {false, true}) {
    SCOPED_TRACE(tariffTab ? "tariff tab" : "rated tab");
    issue.dialogs->Parameters()->SetValue(u"1127", tariffTab ? u"01/Jan/2099" : u"01/Jan/2020");
    AmendmentComponent& cx = OpenAmendment();
    Read(u"A-000501");
    const std::u16string premiumTab = tariffTab ? u"COVPrem" : u"COVNPrem";
    ASSERT_EQ(cx.State.PremiumTab, premiumTab);
    ASSERT_TRUE(fe->ChooseTab(premiumTab));
    fe->Settle();
    ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
    fe->Settle();
    const std::u16string sum = tariffTab ? u"53000" : u"52000";
    fe->TabDocument()->GetElementById(u"txtVehicleSumInsured")->SetValue(sum);
    const AmendmentEntryState& s = cx.State;
    ASSERT_FALSE(s.PremiumFactorsChanged || s.RatedRecalculate || s.TariffFactorsChanged || s.TariffRecalculate);
    ui->ClearTranscript();
    ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
    fe->Settle();
    ASSERT_EQ(ui->Transcript().size(), 2u) << Boxes();
    EXPECT_EQ(ui->Transcript()[0].text,
              u"Some premium factors was changed. This premium will be recalculated automatically.");
    EXPECT_EQ(ui->Transcript()[1].text, u"Record has been saved successfully.");
    std::optional<std::vector<std::u16string>> written = adminRead->RecordOf(u"A-000501");
    ASSERT_TRUE(written);
    const std::vector<std::u16string>& w = *written;
    EXPECT_EQ(amount(w[32]), amount(sum));
    double tariff = 500 + amount(w[32]) * 20 / 1000 + Profile(tariffTab);
    if (!tariffTab) tariff *= 1.1;
    const double loading = tariffTab ? tariff * amount(w[50]) / 100 : 0;
    const double gross = (tariff + loading) * (1 - amount(w[53]) / 100);
    EXPECT_NEAR(amount(w[58]), gross, 0.005);
    EXPECT_NEAR(amount(w[24]), gross + gross * amount(w[21]) / 100 + amount(w[23]), 0.011);
  }
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2020");
}

// A save where no premium factor changed does not rate the note again: the note renumbered on the
// Cover tab and saved, then renumbered again and saved, on either premium tab, is written each time
// with the premium read, no recalculation announced and no calculation asked of the server.
TEST_F(AmendmentReadEndToEnd, ASaveWithoutAChangedFactorWritesThePremiumRead) {
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());
  SessionOf(u"clerk01", u"Clerk001");

  struct Row {
    const char* name;
    const char16_t* date1127;
    std::vector<std::u16string> numbers;  // read the first, renumbered to each of the others and saved
  };
  const Row rows[] = {
      {"rated tab", u"01/Jan/2020", {u"A-000501", u"A-000503", u"A-000504"}},
      {"tariff tab", u"01/Jan/2099", {u"A-000504", u"A-000505", u"A-000506"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    issue.dialogs->Parameters()->SetValue(u"1127", row.date1127);
    AmendmentComponent& cx = OpenAmendment();
    Read(row.numbers[0]);
    ASSERT_EQ(cx.State.Record.CNStatus, u"R") << Boxes();
    const std::vector<std::u16string> read = *adminRead->RecordOf(row.numbers[0]);
    for (std::size_t i = 1; i < row.numbers.size(); ++i) {
      const std::size_t calculations =
          InputsOf(u"Cavrel.Premium.Compute").size() + InputsOf(u"Cavrel.Premium.ComputeV10").size();
      ui->ClearTranscript();
      fe->TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(row.numbers[i]);
      ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
      fe->Settle();
      ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
      EXPECT_EQ(ui->Transcript()[0].text, u"Record has been saved successfully.");
      EXPECT_EQ(InputsOf(u"Cavrel.Premium.Compute").size() + InputsOf(u"Cavrel.Premium.ComputeV10").size(),
                calculations);
      std::optional<std::vector<std::u16string>> written = adminRead->RecordOf(row.numbers[i]);
      ASSERT_TRUE(written) << Boxes();
      auto amount = [](const std::u16string& text) { return text.empty() ? 0.0 : vb::CDbl(Variant(BStr(text))); };
      for (std::size_t field : {24u, 32u, 48u, 54u, 55u, 56u, 58u})
        EXPECT_EQ(amount((*written)[field]), amount(read[field])) << "save " << i << ", field " << field;
      EXPECT_EQ((*written)[62], read[62]) << "save " << i;
      EXPECT_EQ(cx.State.Record.CoverNoteNumber, row.numbers[i]);
      EXPECT_FALSE(cx.State.PremiumFactorsChanged || cx.State.RatedRecalculate || cx.State.TariffFactorsChanged ||
                   cx.State.TariffRecalculate);
    }
  }
  issue.dialogs->Parameters()->SetValue(u"1127", u"01/Jan/2020");
}

// A new number typed in lower case: the note is written under the number in upper case and read
// again under that number.
TEST_F(AmendmentReadEndToEnd, ANewNumberTypedInLowerCaseIsReadAgainAsWritten) {
  ASSERT_NO_FATAL_FAILURE(IssueReferredNote());

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  Read(u"A-000501");
  ASSERT_EQ(cx.State.Record.CNStatus, u"R") << Boxes();
  ui->ClearTranscript();
  fe->TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(u"a-000503");
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(answers->Seen(u"Record has been saved successfully."), 1) << Boxes();
  EXPECT_EQ(ui->Transcript().back().text, u"Record has been saved successfully.") << Boxes();
  ASSERT_TRUE(adminRead->RecordOf(u"A-000503"));
  EXPECT_FALSE(adminRead->RecordOf(u"A-000501"));
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtCoverNoteNumber")->Value(), u"A-000503");
  EXPECT_EQ(fe->Title(), u"Cover Note Amendment - Administrator : A-000503");
  EXPECT_EQ(cx.State.Record.CoverNoteNumber, u"A-000503");
  EXPECT_EQ(cx.State.OriginalCoverNoteNumber, u"A-000503");
  EXPECT_EQ(cx.State.Record.Name, u"TAN AH KOW");
}

}  // namespace
}  // namespace pelmar::amendment::test
