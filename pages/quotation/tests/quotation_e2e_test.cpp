// A quotation end to end in the headless front end against the insurer-server stand-in over
// loopback through the real remote-call component: entered, calculated, printed (which saves it
// and prints the slip with the number it was given), read back; once a proposal names it, it
// reads with the proposal's message and Save disabled.
#include <gtest/gtest.h>

#include "pages/quotation/mod_qtt.h"

#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/dialogs.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/proposal/pages/page_classes.h"
#include "pages/proposal/proposal_state.h"
#include "pages/quotation/pages/page_classes.h"
#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/address_table.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "peers/insurer/proposal/proposal_write.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::quotation::test {
namespace {

class QuotationEndToEnd : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::clsGlbDlgs::Class());
    classes.Register(services::Security::Class());  // the menu
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = covernote::road::InstallIssueHandlers(*server);
    proposals = std::make_shared<peers::ProposalStore>();
    quotations = std::make_shared<peers::QuotationStore>(peers::FixtureQuotations());
    peers::InstallQuotationHandlers(*server, quotations, proposals);
    covernote::road::WriteSession();
    const BStr recent = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Quotation List";
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Head", u"Item");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, recent, u"Max", u"5");
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"quotation");
    fe->AddDialogPages();
    fe->Show(u"QttMain.htm");
    fe->Settle();
    cx = std::dynamic_pointer_cast<QuotationComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(cx);
  }
  void TearDown() override {
    cx.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
    for (const ClassInfo& info : proposal::PageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(uiutility::CLSID_Validation);
    classes.Unregister(services::clsGlbDlgs::Class().clsid);
    classes.Unregister(services::Security::Class().clsid);
    PrintFixture::TearDown();
  }
  dom::ElementPtr El(const char16_t* id) { return fe->TabDocument()->GetElementById(id); }
  void Type(const char16_t* id, const BStr& text) {
    dom::ElementPtr e = El(id);
    ASSERT_TRUE(e) << ToUtf8(id);
    dom::user::Enter(e, text);
    fe->Settle();
  }
  void Choose(const char16_t* id, const BStr& value) {
    dom::ElementPtr e = El(id);
    ASSERT_TRUE(e) << ToUtf8(id);
    dom::user::Choose(e, value);
    fe->Settle();
  }
  // A private car quotation entered up to its sum insured on the Premium page.
  void EnterQuotation() {
    Type(u"txtName", u"tan ah kow");
    Type(u"txtVehNo", u"WQT88");
    Choose(u"selUOM", u"C");
    Type(u"txtVehCap", u"1598");
    Type(u"txtSeat", u"5");
    Type(u"txtYearMake", u"2020");
    Choose(u"cboNationality", El(u"cboNationality")->Options().back()->Value());
    ASSERT_TRUE(fe->ChooseTab(u"Premium"));
    Type(u"txtVehSI", u"50000");
  }
  // The same, calculated and saved.
  void EnterCalculateAndSave() {
    ASSERT_NO_FATAL_FAILURE(EnterQuotation());
    ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
    fe->Settle();
    ui->ClearTranscript();
    ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
    fe->Settle();
    ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"Quotation is saved."});
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  std::unique_ptr<frontend::FrontEnd> fe;
  covernote::road::IssueServer issue;
  std::shared_ptr<QuotationComponent> cx;
  std::shared_ptr<peers::ProposalStore> proposals;
  std::shared_ptr<peers::QuotationStore> quotations;
};

TEST_F(QuotationEndToEnd, EnterCalculatePrintAndReadBack) {
  ASSERT_EQ(fe->CurrentTabPage(), u"QttCover.htm");
  ASSERT_NO_FATAL_FAILURE(EnterQuotation());
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
  fe->Settle();
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
  EXPECT_EQ(cx->State.LastComputeStatus, 0);
  EXPECT_NE(cx->Record.TotalPremium, u"0");
  EXPECT_EQ(El(u"lblTotalPrem")->InnerText(), cx->Record.TotalPremium);

  // Print saves first, then prints the slip with the number the save gave.
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdPrint"));
  fe->Settle();
  shell::WaitForStartedProcesses();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Quotation is saved."});
  const BStr number = cx->Record.QuotationNo;
  EXPECT_EQ(number, u"Q0003");
  EXPECT_FALSE(cx->Record.QuotationDate.empty());
  const auto spooled = FilesIn(u"C:\\Spool");
  ASSERT_EQ(spooled.size(), 1u);
  EXPECT_EQ(spooled[0].filename().string().substr(0, 2), "Qt");
  const std::string slip = Bytes(spooled[0]);
  EXPECT_NE(slip.find("QUOTATION NO.       : \x1B-\x01Q0003\x1B-\x00"), std::string::npos);
  EXPECT_NE(slip.find("TAN AH KOW"), std::string::npos);
  ASSERT_TRUE(quotations->Find(u"A0001/Q0003"));

  // Saved again unchanged: the same number, the stored date still current.
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Quotation is saved."});
  EXPECT_EQ(cx->Record.QuotationNo, u"Q0003");

  // Reset and read it back.
  ui->AnswerScript(u"OK");
  ASSERT_TRUE(fe->ChooseCommand(u"cmdReset"));
  fe->Settle();
  EXPECT_EQ(cx->Record.InsuredName, u"");
  ui->ClearTranscript();
  Type(u"txtQuotationNo", u"Q0003");
  dom::user::Click(El(u"lnkGo"));
  fe->Settle();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(cx->Record.InsuredName, u"TAN AH KOW");
  EXPECT_EQ(El(u"txtName")->Value(), u"TAN AH KOW");
  EXPECT_EQ(cx->Record.VehicleSumInsured, u"50,000");
  EXPECT_TRUE(fe->CommandButton(u"cmdSave")->enabled);

  // A record whose data string cannot be built is not written: the error is shown.
  auto writes = [&] {
    std::size_t n = 0;
    for (const auto& request : server->Requests()) n += request.appId == u"Cavrel.Quotation.Write";
    return n;
  };
  const std::size_t before = writes();
  cx->Record.ExtCodes = {u"WS"};
  cx->Record.ExtPremiums = {u"not an amount"};
  cx->Record.ExtSumsInsured = cx->Record.ExtPercentages = cx->Record.ExtMethods = cx->Record.ExtMinPremiums = {u"0"};
  cx->Record.ExtMethods = {u"P"};  // as the stand-in's catalogue gives the windscreen
  cx->Record.ExtMinPremiums = {u"50"};
  cx->State.ExtUserPremiumFlags = {false};
  // The premium held taken as that of these values, so the save goes straight to the data string.
  cx->State.RatingInput.Keep(modQtt::RatingInputOf(*cx));
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 3), u"13:");
  EXPECT_EQ(writes(), before);

  // A saved proposal names the quotation: it reads with the message and Save disabled, and the
  // server refuses to write it.
  std::vector<std::u16string> proposal(peers::kProposalFieldCount);
  proposal[peers::kProposalQuotationSlot] = u"A0001/Q0003";
  proposals->Put(u"A0001/P0042", {0, u"", proposal});
  ui->ClearTranscript();
  dom::user::Click(El(u"lnkGo"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"A proposal has been generated for this quotation."});
  EXPECT_FALSE(fe->CommandButton(u"cmdSave")->enabled);
}

// The address table (pages/toolkit/tests/address_table.h) on the Cover page: a quotation entered,
// calculated and saved, then each stored address put in the stand-in's quotation store, read, the
// boxes left, tabbed through or changed, and saved. The save is never refused, and writes every
// stored line that held text, in order, trimmed, in upper case, none over 25 characters.
TEST_F(QuotationEndToEnd, TheAddressTable) {
  using toolkit::testing::BoxAction;
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  const std::u16string key = u"A0001/" + cx->Record.QuotationNo;
  auto storedAddress = [&] { return BStr(quotations->Find(key)->fields[kQdAddress]); };
  const char16_t* boxes[] = {u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4"};
  for (const toolkit::testing::StoredAddress& row : toolkit::testing::StoredAddresses()) {
    const BStr& stored = row.stored;
    for (BoxAction action : toolkit::testing::kBoxActions) {
      SCOPED_TRACE(std::string(row.name) + ", " + toolkit::testing::ActionName(action));
      auto q = quotations->Find(key);
      ASSERT_TRUE(q);
      q->fields[kQdAddress] = stored;
      quotations->Put(key, *q);
      ui->AnswerScript(u"OK");
      ASSERT_TRUE(fe->ChooseCommand(u"cmdReset"));
      fe->Settle();
      Type(u"txtQuotationNo", key.substr(6));
      dom::user::Click(El(u"lnkGo"));
      fe->Settle();
      const std::vector<BStr>& shown = row.fourBoxes;
      for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(El(boxes[i])->Value(), shown[i]);
      if (action == BoxAction::TabThrough) {
        for (const char16_t* box : boxes) dom::user::Focus(El(box));
        dom::user::Blur(fe->TabDocument());
        fe->Settle();
      } else if (action != BoxAction::SaveUntouched) {
        Type(action == BoxAction::ChangeFirst ? boxes[0] : boxes[3],
             action == BoxAction::ChangeFirst ? toolkit::testing::kNewFirstLine : toolkit::testing::kNewLastLine);
      }
      ui->ClearTranscript();
      ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
      fe->Settle();
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Quotation is saved."});
      toolkit::testing::ExpectWritten(storedAddress(), row, action, toolkit::testing::AddressPage::UpperCase4);
    }
  }
}

// A line over 25 characters left in the joined fourth box is refused at the save with the
// entry screens' message, the Cover tab shown, and nothing written.
TEST_F(QuotationEndToEnd, ALineOverTwentyFiveCharactersIsRefusedAtTheSave) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  const std::u16string key = u"A0001/" + cx->Record.QuotationNo;
  const std::u16string stored =
      u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  auto q = quotations->Find(key);
  q->fields[kQdAddress] = stored;
  quotations->Put(key, *q);
  ui->AnswerScript(u"OK");
  ASSERT_TRUE(fe->ChooseCommand(u"cmdReset"));
  fe->Settle();
  Type(u"txtQuotationNo", key.substr(6));
  dom::user::Click(El(u"lnkGo"));
  fe->Settle();
  // The joined box holds more than a line may; the user deletes its first word.
  ASSERT_EQ(El(u"txtAddress4")->Value(), u"OFF JALAN TUN RAZAK KUALA LUMPUR");
  El(u"txtAddress4")->SetValue(u"JALAN TUN RAZAK KUALA LUMPUR");
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Each address field must not be more than 25 characters long!"});
  EXPECT_EQ(BStr(quotations->Find(key)->fields[kQdAddress]), stored);
}

// The road from a quotation to a proposal as the agent takes it: the quotation opened from the menu,
// entered, calculated and saved; the proposal screen opened, the quotation read into it by its
// number, what a proposal needs beyond a quotation entered on its pages, calculated and saved; the
// quotation then reads with the proposal's message and Save disabled.
// The stand-in's named-driver scopes (parameter 1061) are among the scopes of cover it lists: a
// private car under such a scope takes its number of named drivers, under another none.
TEST_F(QuotationEndToEnd, TheStandInsNamedDriverScopeIsOneOfItsScopes) {
  ASSERT_EQ(fe->CurrentTabPage(), u"QttCover.htm");
  std::vector<BStr> named, others;
  for (const dom::ElementPtr& option : El(u"selSOC")->Options()) {
    if (option->Value().empty()) continue;
    (toolkit::modStdUI::IsNamedDriverCover(cx->Toolkit(), option->Value()) ? named : others).push_back(option->Value());
  }
  ASSERT_FALSE(named.empty());
  ASSERT_FALSE(others.empty());
  for (const BStr& scope : {others.front(), named.front()}) {
    SCOPED_TRACE(ToUtf8(scope));
    Choose(u"selSOC", scope);
    bool namedDrivers = scope == named.front();
    EXPECT_EQ(El(u"txtNoDrivers")->Value(), namedDrivers ? u"1" : u"0");
    EXPECT_EQ(El(u"txtNoDrivers")->ReadOnly(), !namedDrivers);
  }
}

TEST_F(QuotationEndToEnd, AProposalStartedFromTheQuotationIsSaved) {
  fe->AddPage(u"Home.htm", u"<body></body>");
  fe->Show(u"Home.htm");
  ASSERT_EQ(fe->BuildMenu(u"AGENT"), u"0");
  ASSERT_TRUE(fe->ToggleMenuGroup(u"COVER"));
  ASSERT_TRUE(fe->ChooseMenu(u"Motor Quotation"));
  fe->Settle();
  ASSERT_EQ(fe->CurrentPage(), u"QttMain.htm");
  cx = std::dynamic_pointer_cast<QuotationComponent>(fe->CurrentPageClass()->Context());
  ASSERT_TRUE(cx);

  Type(u"txtName", u"lee chong wei");
  Type(u"txtVehNo", u"WPC1234");
  Choose(u"selUOM", u"C");
  Type(u"txtVehCap", u"1300");
  Type(u"txtSeat", u"5");
  Type(u"txtYearMake", u"2020");
  Choose(u"cboNationality", El(u"cboNationality")->Options().back()->Value());
  ASSERT_TRUE(fe->ChooseTab(u"Premium"));
  Type(u"txtVehSI", u"40000");
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdCalculate"));
  fe->Settle();
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"Quotation is saved."});
  const BStr quotation = cx->Record.QuotationNo;
  ASSERT_FALSE(quotation.empty());
  cx.reset();

  // The proposal screen over the stand-in's proposal store, which the quotation read looks at.
  peers::AddProposalParameters(*issue.frontEnd);
  peers::InstallProposalReadHandler(*server, proposals);
  peers::InstallProposalWriteHandler(*server, proposals);
  for (const ClassInfo& info : proposal::PageClassInfos()) ClassRegistry::Instance().Register(info);
  fe->AddPageFamily(u"proposal");
  ASSERT_TRUE(fe->ChooseMenu(u"Private Car Proposal"));
  ASSERT_EQ(fe->CurrentPage(), u"mpromain.htm");
  EXPECT_EQ(fe->Title(), u"Motor Proposal - Private Car");
  auto px = std::dynamic_pointer_cast<proposal::ProposalComponent>(fe->CurrentPageClass()->Context());
  ASSERT_TRUE(px);
  ui->ClearTranscript();
  Type(u"txtQuotationNo", quotation);
  dom::user::Click(El(u"lnkGo1"));
  fe->Settle();
  ASSERT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts()[0]);
  proposal::ProposalRecord& r = px->Record;
  EXPECT_EQ(r.QuotationNo, quotation);
  EXPECT_EQ(r.InsuredName, u"LEE CHONG WEI");
  EXPECT_EQ(r.VehicleNo, u"WPC1234");
  EXPECT_EQ(El(u"txtInsuredName")->Value(), u"LEE CHONG WEI");

  // What a proposal asks beyond a quotation: the insured's particulars and contacts.
  Type(u"txtAdd", u"8 jalan bukit");
  Type(u"txtAdd2", u"taman jaya");
  Type(u"txtPostCode", u"50000");
  Choose(u"cboGender", u"M");
  Choose(u"cboMaritalStat", u"S");
  Type(u"txtOldIC", u"A1234567");
  Type(u"txtNRIC", u"800101-14-5555");
  Type(u"txtDOB", u"01/01/1980");
  Type(u"txtLicenseDate", u"01/01/2000");
  Type(u"txtHouseTel", u"0312345678");
  Type(u"txtEmail", u"lee@example.com");
  Choose(u"cboVehGar", u"03");
  dom::user::Click(El(u"optVehBizNo"));
  fe->Settle();
  for (const auto& b : ui->Transcript()) ADD_FAILURE() << "Proposer: " << ToUtf8(b.text);
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseTab(u"Vehicle"));
  fe->Settle();
  // The model chosen in the model search of its make (the search text put into the read-only box,
  // as the cover-note road does).
  Choose(u"cboMake", u"01");
  El(u"txtModel")->SetValue(u"SAGA");
  fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"P01SAGA"));
  ASSERT_TRUE(dom::user::Click(El(u"lnkSearchModel")));
  fe->Settle();
  EXPECT_EQ(px->Record.ModelCode, u"P01SAGA");
  Type(u"txtEngineNo", u"eng123");
  Type(u"txtChassisNo", u"chs456");
  Type(u"txtLogbookNo", u"lb789");
  Choose(u"cboSecurityDevice", u"01");
  Type(u"txtNoOfClaims", u"0");
  for (const auto& b : ui->Transcript()) ADD_FAILURE() << "Vehicle: " << ToUtf8(b.text);
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseTab(u"NCD"));
  fe->Settle();
  const BStr premiumTab = px->State.RatedPremiumTab ? u"RMTPremium" : u"Premium";
  ASSERT_TRUE(fe->ChooseTab(premiumTab));
  fe->Settle();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPCalcPremium"));
  fe->Settle();
  for (const auto& b : ui->Transcript()) ADD_FAILURE() << "Calculate: " << ToUtf8(b.text);
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  ASSERT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  const BStr proposalKey = u"A0001/" + r.ProposalNo;
  std::optional<peers::FixtureDocument> stored = proposals->Find(proposalKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->fields.at(peers::kProposalQuotationSlot), u"A0001/" + quotation);
  px.reset();

  // The quotation now reads with the proposal's message; it may no longer be saved.
  fe->Show(u"QttMain.htm");
  fe->Settle();
  cx = std::dynamic_pointer_cast<QuotationComponent>(fe->CurrentPageClass()->Context());
  ASSERT_TRUE(cx);
  ui->ClearTranscript();
  Type(u"txtQuotationNo", quotation);
  dom::user::Click(El(u"lnkGo"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"A proposal has been generated for this quotation."});
  EXPECT_EQ(cx->Record.InsuredName, u"LEE CHONG WEI");
  EXPECT_FALSE(fe->CommandButton(u"cmdSave")->enabled);
}

}  // namespace
}  // namespace pelmar::quotation::test
