// The hand-over of a saved proposal to the cover-note screen, end to end in the headless front
// end against the insurer-server stand-in over loopback through the real remote-call component:
// Print Cover Note sets the four cookies and opens "COVMain.htm", which opens in issue mode and
// reads the stored proposal into its Cover tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <fstream>

#include "client/uiutility/formatting.h"
#include "frontend/dialogs.h"
#include "client/uiutility/validation.h"
#include "pages/covernote/component.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/covernote/tests/issue_road.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/main_page.h"
#include "pages/proposal/pages/page_classes.h"
#include "pages/proposal/premium_calc.h"
#include "pages/proposal/tests/proposal_road.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/tests/address_table.h"
#include "platform/automation/vb.h"
#include "peers/insurer/proposal/proposal_parameters.h"
#include "peers/insurer/proposal/proposal_write.h"
#include "peers/insurer/quotation/quotation_store.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "peers/insurer/covernote/covernote_write_handlers.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"
#include "platform/shell/shell.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::proposal::test {
namespace {

class HandOverEndToEnd : public covernote::testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    if (HasFatalFailure()) return;
    auto& classes = ClassRegistry::Instance();
    classes.Register(uiutility::Formatting::Class());
    classes.Register(uiutility::Validation::Class());
    classes.Register(services::clsGlbDlgs::Class());
    for (const ClassInfo& info : covernote::PageClassInfos()) classes.Register(info);
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    issue = covernote::road::InstallIssueHandlers(*server);
    peers::AddProposalParameters(*issue.frontEnd);
    covernote::road::WriteSession();
    fe = std::make_unique<frontend::FrontEnd>(clock);
    fe->AddPageFamily(u"covernote");
    fe->AddPageFamily(u"proposal");
    fe->AddDialogPages();
    fe->Cookies().Set(u"Proposal", u"PrivateCar");
    fe->Show(u"mpromain.htm");
    fe->Settle();
    ASSERT_EQ(fe->Title(), u"Motor Proposal - Private Car");
    proposal = std::dynamic_pointer_cast<ProposalComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(proposal);
  }
  void TearDown() override {
    proposal.reset();
    fe.reset();
    auto& classes = ClassRegistry::Instance();
    for (const ClassInfo& info : PageClassInfos()) classes.Unregister(info.clsid);
    for (const ClassInfo& info : covernote::PageClassInfos()) classes.Unregister(info.clsid);
    classes.Unregister(uiutility::CLSID_Formatting);
    classes.Unregister(uiutility::CLSID_Validation);
    classes.Unregister(services::clsGlbDlgs::Class().clsid);
    PrintFixture::TearDown();
  }
  std::size_t CallsOf(std::u16string_view appId, std::u16string_view input) const {
    std::size_t n = 0;
    for (const auto& r : server->Requests())
      if (r.appId == appId && r.input == input) ++n;
    return n;
  }

  // A private-car proposal over the Proposer, Vehicle, NCD and premium tabs, calculated and saved
  // against the stand-in (the write over the store the reads answer from).
  void EnterCalculateAndSave() {
    ASSERT_NO_FATAL_FAILURE(EnterAndCalculate());
    ProposalRecord& r = proposal->Record;
    ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
    fe->Settle();
    std::vector<BStr> boxes;
    for (const auto& b : ui->Transcript()) boxes.push_back(b.text);
    ASSERT_EQ(boxes, std::vector<BStr>{u"Proposal is saved."})
        << ToUtf8(JoinText({r.MakeCode, r.ModelCode, r.Model, r.BodyType, r.Capacity, r.CapacityUOM, r.SeatCapacity,
                            r.YearOfMake, r.EngineNo, r.ChassisNo, r.LogbookNo, r.SecurityDevice},
                           u"|"));
    ASSERT_FALSE(r.ProposalNo.empty());
    EXPECT_EQ(fe->Title(), u"Motor Proposal - Private Car : " + r.ProposalNo);
    ASSERT_TRUE(documents->proposals->Find(u"A0001/" + r.ProposalNo));
  }
  // The same proposal entered and calculated, not yet saved.
  void EnterAndCalculate() {
    // The proposal write and the reads over one store.
    documents = peers::InstallDocumentReadHandlers(*server);
    peers::InstallProposalWriteHandler(*server, documents->proposals);
    ASSERT_NO_FATAL_FAILURE(EnterOverTheTabsAndCalculate());
  }
  // The entry's fields set and shown, the tabs gone over and the premium calculated.
  void EnterOverTheTabsAndCalculate() {
    ProposalRecord& r = proposal->Record;
    ProposalState& s = proposal->State;
    r.InsuredType = u"P";
    r.InsuredName = u"LEE CHONG WEI";
    r.Address = u"8 JALAN BUKIT\r\nTAMAN JAYA";
    r.PostCode = u"50000";
    ASSERT_FALSE(s.Lists.Nationalities.empty());
    r.Nationality = SplitText(s.Lists.Nationalities.front(), u"\uFFFE").front();  // the stand-in's first
    r.VehicleNo = u"WPC 1234";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.DateOfBirth = u"01/01/1980";
    r.LicenceDate = u"01/01/2000";
    r.HouseTel = u"0312345678";
    r.Email = u"lee@example.com";
    r.GSTRegistered = u"0";
    r.VehicleForBusiness = u"0";
    // The cover starts on the server's day.
    double today = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    r.EffectiveDate = vb::Format(Variant::Date(today), u"dd/mm/yyyy");
    r.ExpiryDate = vb::Format(Variant::Date(vb::DateAdd(u"d", -1, vb::DateAdd(u"yyyy", 1, today))), u"dd/mm/yyyy");
    r.VehicleSumInsured = u"40000";
    r.Capacity = u"1300";
    r.YearOfMake = u"2020";
    r.NoOfClaims = u"0";
    r.MakeCode = u"01";
    r.ModelCode = u"P01SAGA";
    r.Model = u"SAGA 1.3";
    r.BodyType = u"SALOON";
    r.CapacityUOM = u"C";
    r.SeatCapacity = u"5";
    r.EngineNo = u"ENG123";
    r.ChassisNo = u"CHS456";
    r.LogbookNo = u"LB789";
    r.SecurityDevice = u"01";
    r.Gender = u"M";
    r.MaritalStatus = u"S";
    r.Occupation = u"CLERK";
    // The Proposer page shows what was entered; leaving it gives it to the record.
    modProposal::RestorePageFromRecord(*proposal, kTabProposer, fe->TabDocument(), *fe->MainWindow());
    fe->Settle();
    fe->ClearTranscript();
    ui->ClearTranscript();
    // Over the tabs: each page restores the record and gives it back when it is left.
    for (const char16_t* tab : {u"Vehicle", u"NCD"}) {
      ASSERT_TRUE(fe->ChooseTab(tab)) << ToUtf8(tab);
      fe->Settle();
    }
    // The premium tab in use for the cover's start.
    const BStr premiumTab = s.RatedPremiumTab ? u"RMTPremium" : u"Premium";
    ASSERT_TRUE(fe->ChooseTab(premiumTab));
    fe->Settle();
    ASSERT_EQ(s.CurrentTab, premiumTab);
    ASSERT_TRUE(fe->ChooseCommand(u"cmdMPCalcPremium"));
    fe->Settle();
    if (!s.RatedPremiumTab) {
      EXPECT_EQ(s.LastTariffStatus, 0);
    }
    EXPECT_FALSE(r.TotalPremium.empty());
    EXPECT_FALSE(s.RatedPremiumTab ? s.RatedRecalcNeeded : s.TariffRecalcNeeded);
    EXPECT_FALSE(s.ExtCoverChanged);
    for (const auto& b : ui->Transcript()) ADD_FAILURE() << ToUtf8(b.text);
    ui->ClearTranscript();
  }
  std::vector<std::filesystem::path> Spooled(const std::string& prefix) {
    shell::WaitForStartedProcesses();
    std::vector<std::filesystem::path> found;
    for (const auto& file : FilesIn(u"C:\\Spool"))
      if (file.filename().string().rfind(prefix, 0) == 0) found.push_back(file);
    return found;
  }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The quotation store beside the proposals, its read and write installed.
  std::shared_ptr<peers::QuotationStore> InstallQuotations() {
    auto store = std::make_shared<peers::QuotationStore>(peers::FixtureQuotations());
    peers::InstallQuotationHandlers(*server, store, documents->proposals);
    return store;
  }
  // A quotation of the entry as it stands, saved through the stand-in's own quotation write: the
  // stand-in's private-car layout with the entry's insured, vehicle and cover, its premium slots
  // empty as the stand-in's own quotations keep them. Gives the quotation's number.
  BStr SaveQuotationOfTheEntry(const std::shared_ptr<peers::QuotationStore>& store) {
    const ProposalRecord& r = proposal->Record;
    std::vector<std::u16string> f = store->Find(u"A0001/Q0001")->fields;
    auto date = [](const BStr& text) { return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy"); };
    f[1] = r.InsuredName;
    f[2] = r.VehicleNo;
    f[4] = r.InsuredType;
    f[5] = r.ClassCode;
    f[6] = r.ScopeOfCover;
    f[7] = date(r.EffectiveDate);
    f[8] = date(r.ExpiryDate);
    f[11] = r.MakeCode;
    f[12] = r.ModelCode;
    f[13] = r.YearOfMake;
    f[14] = r.Capacity;
    f[15] = r.CapacityUOM;
    f[16] = r.SeatCapacity;
    f[21] = r.VehicleSumInsured;
    f[59] = r.UseCode;
    f[60] = r.FTZInd;
    f[61] = r.TariffRegion;
    f[65] = r.Address;
    f[66] = r.PostCode;
    const BStr p = u"\uFFFB";
    peers::HandlerResult written =
        peers::QuotationWriteHandler(store)(u"agent01", p + u"agent01" + p + u"A0001" + p + JoinText(f, u"\uFFFE"));
    EXPECT_EQ(written.error, 0);
    const BStr key = SplitText(written.returnValue, p).front();
    EXPECT_EQ(key.rfind(u"A0001/", 0), 0u) << ToUtf8(key);
    return key.substr(6);
  }
  // The quotation read on the Proposer page by its number.
  void ReadQuotation(const BStr& number) {
    if (fe->FocusedTab() != u"Proposer") {
      ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
      fe->Settle();
    }
    ui->ClearTranscript();
    fe->TabDocument()->GetElementById(u"txtQuotationNo")->SetValue(number);
    fe->TabDocument()->GetElementById(u"lnkGo1")->Click();
    fe->Settle();
    ASSERT_EQ(proposal->Record.QuotationNo, number);
    ASSERT_EQ(BoxTexts(), std::vector<BStr>{});
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  covernote::road::IssueServer issue;
  std::shared_ptr<peers::DocumentReadStore> documents;
  std::shared_ptr<covernote::road::BoxAnswers> answers = std::make_shared<covernote::road::BoxAnswers>(ui);
  ui::ScopedUserInterface scopedAnswers{answers};
  std::unique_ptr<frontend::FrontEnd> fe;
  std::shared_ptr<ProposalComponent> proposal;
};

TEST_F(HandOverEndToEnd, TheCoverNoteScreenIssuesFromTheStoredProposal) {
  proposal->Record.ProposalNo = u"P0001";  // as the save left it
  proposal->Record.InsuredName = u"CHANGED SINCE THE SAVE";
  fe->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrintCN"));
  fe->Settle();
  EXPECT_EQ(fe->Scripts().at(0), u"SetCookie('CNote', '3')");
  EXPECT_EQ(fe->Scripts().at(1), u"SetCookie('CoverNoteNumber', 'P0001')");
  EXPECT_EQ(fe->Scripts().at(2), u"SetCookie('Cover Note', 'IssueCN')");
  EXPECT_EQ(fe->Scripts().at(3), u"SetCookie('FromProposal', '1')");
  EXPECT_EQ(fe->Scripts().at(4), u"NavigatePage('COVMain.htm')");

  ASSERT_EQ(fe->CurrentPage(), u"COVMain.htm");
  EXPECT_EQ(fe->Title(), u"Issue Cover Note");
  for (const char16_t* cookie : {u"CNote", u"CoverNoteNumber", u"Cover Note", u"FromProposal"})
    EXPECT_FALSE(fe->Cookies().Get(cookie).has_value()) << ToUtf8(cookie);
  auto screen = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(fe->CurrentPageClass()->Context());
  ASSERT_TRUE(screen);
  const covernote::CoverNoteEntryState& s = screen->Entry();
  EXPECT_EQ(s.EntryMode, u"IssueCN");
  EXPECT_EQ(s.FromProposal, u"1");
  EXPECT_EQ(CallsOf(u"Cavrel.Proposal.Read", u"A0001/P0001\uFFFBagent01\uFFFBA0001\uFFFB3"), 1u);
  // The stored proposal, not the entry as it stands, on the Cover tab as new business.
  EXPECT_EQ(s.Record.Name, u"WONG KAR WAI");
  EXPECT_EQ(s.Record.VehicleNumber, u"WPR 1");
  EXPECT_EQ(s.Record.TransactionType, u"N");
  EXPECT_EQ(fe->FocusedTab(), u"COVCover");
}

TEST_F(HandOverEndToEnd, TheFrameStartsFromTheStandInsListsAndParameters) {
  for (const char16_t* category : {u"PrivateCar", u"Motorcycle", u"CommercialVehicle"}) {
    SCOPED_TRACE(ToUtf8(category));
    fe->Cookies().Set(u"Proposal", category);
    fe->Show(u"mpromain.htm");
    fe->Settle();
    auto cx = std::dynamic_pointer_cast<ProposalComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(cx);
    const ProposalLists& l = cx->State.Lists;
    for (const std::vector<BStr>* list : {&l.Classes, &l.ScopesOfCover, &l.States, &l.Nationalities, &l.TownAreas,
                                          &l.RiskLocations, &l.Occupations, &l.SecurityDevices,
                                          &l.FixedLinePrefixes, &l.MobilePrefixes, &l.TariffRegions})
      EXPECT_FALSE(list->empty());
    EXPECT_GT(l.OccupationSearch.size(), 1u);
    EXPECT_GT(l.MortgageeSearch.size(), 1u);
    EXPECT_FALSE(cx->State.AgentTariffRegion.empty());
    const ProposalParameters& p = cx->State.Parameters;
    for (const BStr* value : {&p.DefaultScopeOfCover, &p.DefaultNamedDriver, &p.DefaultDriverName, &p.DefaultStampDuty,
                              &p.DefaultOccupation, &p.DefaultServiceTax, &p.NewRegistrationMarker, &p.PrivateUse,
                              &p.CompanyUse})
      EXPECT_FALSE(value->empty());
    EXPECT_FALSE(cx->Record.ClassCode.empty());
    EXPECT_FALSE(cx->Record.UseCode.empty());
    EXPECT_TRUE(ui->Transcript().empty());
  }
}

// A save whose answer is lost after the stand-in wrote the new proposal: the user is told that the
// server did not confirm it and to look in the enquiry; the next Save or Print Proposal asks
// before it writes a new proposal again and writes nothing when the user says no. The proposal
// read from the enquiry is then saved under its own number: one proposal in all.
TEST_F(HandOverEndToEnd, ASaveWhoseAnswerIsLostWritesNoSecondProposalUnasked) {
  ASSERT_NO_FATAL_FAILURE(EnterAndCalculate());
  ProposalRecord& r = proposal->Record;
  auto writes = [this] {
    std::size_t n = 0;
    for (const auto& request : server->Requests()) n += request.appId == u"Cavrel.Proposal.Write";
    return n;
  };
  pelmar::test::WireCutter& wire = CutTheWire();
  wire.CutReplyIf([this](int) { return server->Requests().back().appId == u"Cavrel.Proposal.Write"; },
                  pelmar::test::Cut::DropReply);
  const std::size_t before = writes();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  EXPECT_EQ(wire.CutsMade(), 1);
  ASSERT_EQ(writes(), before + 1);
  ASSERT_TRUE(documents->proposals->Find(u"A0001/P0100"));  // written, its answer lost
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"The server did not confirm whether the proposal has been saved.\r\n"
                                          u"Please check the proposal in the proposal enquiry before you save it "
                                          u"again."});
  EXPECT_EQ(r.ProposalNo, u"");
  EXPECT_EQ(fe->Title(), u"Motor Proposal - Private Car");

  // Save and Print Proposal ask first; "No" writes and prints nothing.
  const BStr question =
      u"The server did not confirm the last save of this proposal: it may have been saved already.\r\nHave you "
      u"checked the proposal enquiry? Click YES to save it as a new proposal, NO to stop.";
  for (const char16_t* command : {u"cmdMPSave", u"cmdMPPrint"}) {
    SCOPED_TRACE(ToUtf8(command));
    ui->ClearTranscript();
    ui->Answer(ui::IDNO);
    ASSERT_TRUE(fe->ChooseCommand(command));
    fe->Settle();
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{question});
    EXPECT_EQ(writes(), before + 1);
    EXPECT_FALSE(documents->proposals->Find(u"A0001/P0101"));
    EXPECT_TRUE(Spooled("Prop").empty());
  }

  // A quotation of this entry read into it, the entry completed and calculated again: Save still
  // asks first and "No" writes nothing.
  auto quotations = InstallQuotations();
  const BStr quotationNo = SaveQuotationOfTheEntry(quotations);
  ASSERT_NO_FATAL_FAILURE(ReadQuotation(quotationNo));
  ASSERT_NO_FATAL_FAILURE(EnterOverTheTabsAndCalculate());
  ui->ClearTranscript();
  ui->Answer(ui::IDNO);
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{question});
  EXPECT_EQ(writes(), before + 1);
  EXPECT_FALSE(documents->proposals->Find(u"A0001/P0101"));
  EXPECT_EQ(r.ProposalNo, u"");

  // The proposal found in the enquiry, read into the entry, is saved as itself without the question.
  if (fe->FocusedTab() != u"Proposer") {
    ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
  }
  fe->Settle();
  ui->ClearTranscript();
  fe->TabDocument()->GetElementById(u"txtProposalNo")->SetValue(u"P0100");
  fe->TabDocument()->GetElementById(u"lnkGo")->Click();
  fe->Settle();
  ASSERT_EQ(r.ProposalNo, u"P0100");
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  EXPECT_EQ(writes(), before + 2);
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_FALSE(documents->proposals->Find(u"A0001/P0101"));
}

// The address table (pages/toolkit/tests/address_table.h) on the Proposer page: a proposal
// entered, calculated and saved, then each stored address put in the stand-in's proposal store,
// read by its number, the boxes left, tabbed through or changed, and saved. The save is never
// refused, and writes every stored line that held text, in order, trimmed, in upper case, none
// over 25 characters.
TEST_F(HandOverEndToEnd, TheAddressTable) {
  using toolkit::testing::BoxAction;
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  const std::u16string number = proposal->Record.ProposalNo;
  const std::u16string key = u"A0001/" + number;
  // The slot of the address in the stand-in's record, as its write keeps it.
  const std::vector<std::u16string> fields = documents->proposals->Find(key)->fields;
  const auto at = std::find(fields.begin(), fields.end(), u"8 JALAN BUKIT\r\nTAMAN JAYA");
  ASSERT_NE(at, fields.end());
  const std::size_t slot = static_cast<std::size_t>(at - fields.begin());
  const auto& boxes = modProposal::kAddressBoxIds;
  for (const toolkit::testing::StoredAddress& row : toolkit::testing::StoredAddresses()) {
    const BStr& stored = row.stored;
    for (BoxAction action : toolkit::testing::kBoxActions) {
      SCOPED_TRACE(std::string(row.name) + ", " + toolkit::testing::ActionName(action));
      peers::FixtureDocument document = *documents->proposals->Find(key);
      document.fields[slot] = stored;
      documents->proposals->Put(key, document);
      ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
      fe->Settle();
      dom::DocumentPtr page = fe->TabDocument();
      ui->ClearTranscript();
      page->GetElementById(u"txtProposalNo")->SetValue(number);
      page->GetElementById(u"lnkGo")->Click();
      fe->Settle();
      ASSERT_EQ(proposal->Record.ProposalNo, number) << ToUtf8(JoinText(BoxTexts(), u"|"));
      const std::vector<BStr>& shown = row.fourBoxes;
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(vb::UCase(page->GetElementById(boxes[i])->Value()), vb::UCase(shown[i]));
      if (action == BoxAction::TabThrough) {
        for (const char16_t* box : boxes) dom::user::Focus(page->GetElementById(box));
        dom::user::Blur(page);
        fe->Settle();
      } else if (action != BoxAction::SaveUntouched) {
        dom::user::Enter(page->GetElementById(action == BoxAction::ChangeFirst ? boxes[0] : boxes[3]),
                         action == BoxAction::ChangeFirst ? toolkit::testing::kNewFirstLine
                                                          : toolkit::testing::kNewLastLine);
        fe->Settle();
      }
      ui->ClearTranscript();
      ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
      fe->Settle();
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
      toolkit::testing::ExpectWritten(documents->proposals->Find(key)->fields[slot], row, action,
                                      toolkit::testing::AddressPage::UpperCase4);
    }
  }
}

// The roads that fill the Proposer page's address boxes, alone and with a client look-up after
// them: a five-line address read from a quotation (lnkGo1) or from a proposal (lnkGo; a proposal
// read looks up no client); a client found by identity number into empty boxes. The look-up (the
// identity number of CL0001 typed, whose address has two lines) fills only empty boxes, so after
// a read the boxes keep the document's address. The page's save then holds the address the boxes
// show, every line of it, and the entry's check passes on it (a look-up after a quotation read
// once held the client's address under the quotation's boxes: the save wrote the joined fourth box
// as one line and refused the proposal with "Each address field must not be more than 25
// characters long!").
TEST_F(HandOverEndToEnd, TheAddressHeldIsTheOneTheBoxesShowOnEveryRoad) {
  const BStr fiveLines = u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  const std::vector<BStr> fiveLinesShown = {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"BANDAR BARU",
                                            u"OFF JALAN TUN RAZAK KUALA LUMPUR"};
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  // The saved proposal and a quotation of the entry, both with the five-line address.
  const BStr proposalNo = proposal->Record.ProposalNo;
  {
    const std::u16string key = u"A0001/" + proposalNo;
    peers::FixtureDocument document = *documents->proposals->Find(key);
    document.fields[3] = fiveLines;
    documents->proposals->Put(key, document);
  }
  auto quotations = InstallQuotations();
  const BStr quotationNo = SaveQuotationOfTheEntry(quotations);
  {
    const std::u16string key = u"A0001/" + quotationNo;
    peers::FixtureDocument document = *quotations->Find(key);
    document.fields[65] = fiveLines;
    quotations->Put(key, document);
  }
  enum class Fill { None, Quotation, Proposal };
  struct Road {
    const char* name;
    Fill fill;
    bool lookUp;
    std::vector<BStr> boxes;
    BStr held;
  };
  const Road roads[] = {
      {"a client found by identity number", Fill::None, true, {u"12, Jalan Mawar 3", u"Taman Mawar", u"", u""},
       u"12, JALAN MAWAR 3\r\nTAMAN MAWAR"},
      {"a quotation read", Fill::Quotation, false, fiveLinesShown, fiveLines},
      {"a quotation read, then a client found", Fill::Quotation, true, fiveLinesShown, fiveLines},
      {"a proposal read", Fill::Proposal, false, fiveLinesShown, fiveLines},
  };
  const auto& ids = modProposal::kAddressBoxIds;
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    answers->When(u"Are you sure you want to proceed?", ui::IDOK);
    ASSERT_TRUE(fe->ChooseCommand(u"cmdMPReset"));
    fe->Settle();
    if (fe->FocusedTab() != u"Proposer") {
      ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
      fe->Settle();
    }
    ui->ClearTranscript();
    auto el = [this](std::u16string_view id) { return fe->TabDocument()->GetElementById(id); };
    if (road.fill == Fill::Quotation) {
      el(u"txtQuotationNo")->SetValue(quotationNo);
      el(u"lnkGo1")->Click();
    } else if (road.fill == Fill::Proposal) {
      el(u"txtProposalNo")->SetValue(proposalNo);
      el(u"lnkGo")->Click();
    } else {
      dom::user::Click(el(u"optPersonal"));
      dom::user::Enter(el(u"txtInsuredName"), u"tan mei ling");
    }
    fe->Settle();
    ASSERT_EQ(BoxTexts(), std::vector<BStr>{});
    ASSERT_EQ(el(u"txtClientCode")->Value(), u"");
    if (road.lookUp) {
      ASSERT_TRUE(el(u"optPersonal")->Checked());
      dom::user::Enter(el(u"txtNRIC"), u"800111011123");
      fe->Settle();
      ASSERT_EQ(el(u"txtClientCode")->Value(), u"CL0001");
    }
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(el(ids[i])->Value(), road.boxes[i]) << i;
    // The page's save, as leaving the page does.
    modProposal::SaveProposerPage(*proposal, fe->TabDocument());
    EXPECT_EQ(proposal->Record.Address, road.held);
    EXPECT_EQ(toolkit::EntryAddressFault(proposal->Record.Address), std::nullopt);
    // The boxes then show the address written: the same lines, in upper case.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(el(ids[i])->Value(), vb::UCase(road.boxes[i])) << i;
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{});
  }
}

// A quotation saved by the stand-in's own quotation write, read into the entry and the entry
// completed: Save writes one proposal that names the quotation
// (the quotation's empty amount slots once stopped the premium tab with a type mismatch).
TEST_F(HandOverEndToEnd, AQuotationReadIntoTheEntryIsSavedAsAProposal) {
  ASSERT_NO_FATAL_FAILURE(EnterAndCalculate());
  ProposalRecord& r = proposal->Record;
  auto quotations = InstallQuotations();
  const BStr quotationNo = SaveQuotationOfTheEntry(quotations);
  ASSERT_NO_FATAL_FAILURE(ReadQuotation(quotationNo));
  ASSERT_NO_FATAL_FAILURE(EnterOverTheTabsAndCalculate());
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  ASSERT_FALSE(r.ProposalNo.empty());
  EXPECT_EQ(r.QuotationNo, quotationNo);
  std::optional<peers::FixtureDocument> stored = documents->proposals->Find(u"A0001/" + r.ProposalNo);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->fields.at(peers::kProposalQuotationSlot), u"A0001/" + quotationNo);
  // The quotation now names its proposal.
  BStr input = u"A0001/" + quotationNo + u"\uFFFBagent01\uFFFBA0001";
  EXPECT_EQ(quotations->Read(input).error, 2);
}

// The stand-in's own proposals read on the Proposer page by their number: every flag slot the
// read converts holds a truth value, and the scope of cover is one of the stand-in's list.
TEST_F(HandOverEndToEnd, TheStandInsProposalsReadOnTheProposerPage) {
  struct Case {
    const char16_t* number;
    std::vector<BStr> boxes;
    BStr name, vehicle;
    bool coverNote;
  } cases[] = {
      {u"P0001", {}, u"WONG KAR WAI", u"WPR 1", false},
      {u"P0002", {u"Incorrect Proposal category!"}, u"", u"", false},
      {u"P0003", {u"A cover note has been generated for this proposal."}, u"ALREADY ISSUED", u"WPR 3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.number));
    fe->Cookies().Set(u"Proposal", u"PrivateCar");
    fe->Show(u"mpromain.htm");
    fe->Settle();
    auto cx = std::dynamic_pointer_cast<ProposalComponent>(fe->CurrentPageClass()->Context());
    ASSERT_TRUE(cx);
    ui->ClearTranscript();
    dom::DocumentPtr page = fe->TabDocument();
    page->GetElementById(u"txtProposalNo")->SetValue(c.number);
    page->GetElementById(u"lnkGo")->Click();
    fe->Settle();
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(cx->Record.InsuredName, c.name);
    EXPECT_EQ(cx->Record.VehicleNo, c.vehicle);
    EXPECT_EQ(cx->State.CoverNoteGenerated, c.coverNote);
    if (c.name.empty()) continue;
    EXPECT_EQ(cx->Record.ProposalNo, c.number);
    EXPECT_EQ(page->GetElementById(u"txtInsuredName")->Value(), c.name);
    // The scope of cover read is one the page's list offers, and shown.
    EXPECT_EQ(page->GetElementById(u"selSOC")->Value(), cx->Record.ScopeOfCover);
    EXPECT_FALSE(cx->Record.ScopeOfCover.empty());
    // What was read lays out as a save writes it.
    ui->ClearTranscript();
    EXPECT_FALSE(modProposal::BuildSaveString(*cx).empty());
    EXPECT_TRUE(BoxTexts().empty());
  }
}

// The named-driver scopes of the stand-in (parameter 1061) are among the scopes of cover it
// lists, so the named-driver rules are reached: on the Vehicle tab of a private car a named
// driver may be added under such a scope only.
TEST_F(HandOverEndToEnd, TheStandInsNamedDriverScopeIsOneOfItsScopes) {
  const ProposalLists& l = proposal->State.Lists;
  BStr named, other;
  for (const BStr& row : l.ScopesOfCover) {
    BStr code = SplitText(row, u"\uFFFE").front();
    (toolkit::modStdUI::IsNamedDriverCover(proposal->Toolkit(), code) ? named : other) = code;
  }
  ASSERT_FALSE(named.empty());
  ASSERT_FALSE(other.empty());
  // The contact reminders would send the Vehicle tab back to the Proposer.
  fe->TabDocument()->GetElementById(u"txtHouseTel")->SetValue(u"0312345678");
  fe->TabDocument()->GetElementById(u"txtEmail")->SetValue(u"tan@example.com");
  for (const BStr& scope : {other, named}) {
    SCOPED_TRACE(ToUtf8(scope));
    if (fe->FocusedTab() != u"Proposer") {
      ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
    }
    fe->Settle();
    dom::ElementPtr list = fe->TabDocument()->GetElementById(u"selSOC");
    dom::user::Choose(list, scope);
    fe->Settle();
    ASSERT_EQ(list->Value(), scope);
    ASSERT_TRUE(fe->ChooseTab(u"Vehicle"));
    fe->Settle();
    EXPECT_EQ(proposal->Record.ScopeOfCover, scope);
    ASSERT_EQ(fe->CurrentTabPage(), u"mproveh.htm");
    dom::ElementPtr add = fe->TabDocument()->GetElementById(u"lnkNPAdd");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->GetStyle().Visibility(), scope == named ? u"" : u"hidden");
  }
}

TEST_F(HandOverEndToEnd, TheVehicleAndNCDPagesWorkOnTheStandInsLists) {
  dom::DocumentPtr proposer = fe->TabDocument();
  proposer->GetElementById(u"txtHouseTel")->SetValue(u"0312345678");
  proposer->GetElementById(u"txtEmail")->SetValue(u"tan@example.com");
  ASSERT_TRUE(fe->ChooseTab(u"Vehicle"));
  dom::DocumentPtr vehicle = fe->TabDocument();
  auto values = [](const dom::ElementPtr& list) {
    std::vector<BStr> out;
    for (const dom::ElementPtr& option : list->Options()) out.push_back(option->Value());
    return out;
  };
  // The issue road's makes and security devices.
  EXPECT_EQ(values(vehicle->GetElementById(u"cboMake")), (std::vector<BStr>{u"01", u"02"}));
  EXPECT_EQ(values(vehicle->GetElementById(u"cboSecurityDevice")), (std::vector<BStr>{u"01", u"02"}));
  // The stand-in's flag says which device needs its maintenance period.
  for (const auto& [device, label] : {std::pair{u"02", u"clsMandatoryLabel"}, std::pair{u"01", u"clsLabel"}}) {
    dom::ElementPtr list = vehicle->GetElementById(u"cboSecurityDevice");
    list->SetValue(device);
    list->FireEvent(u"change");
    EXPECT_EQ(vehicle->GetElementById(u"lblMaintenanceFrom")->ClassName(), BStr(label));
  }
  // The NCD page's insurer search over the stand-in's insurers, "[NONE]" first.
  ASSERT_TRUE(fe->ChooseTab(u"NCD"));
  EXPECT_EQ(proposal->Record.SecurityDevice, u"01");
  EXPECT_NE(proposal->State.InsurerList.find(u"000\uFFFE[NONE]\uFFFFINS01"), BStr::npos);
  fe->AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"INS02"));
  fe->TabDocument()->GetElementById(u"lnkSearchExInsurer")->Click();
  fe->Settle();
  EXPECT_EQ(proposal->Record.ExInsurerCode, u"INS02");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtExInsurer")->Value(), u"BETA ASSURANCE");
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(HandOverEndToEnd, AnUnsavedProposalStaysOnTheFrame) {
  fe->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrintCN"));
  fe->Settle();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Valid proposal number is not found. Not allowed to continue.");
  EXPECT_EQ(fe->CurrentPage(), u"mpromain.htm");
  EXPECT_FALSE(fe->Cookies().Get(u"CNote").has_value());
  EXPECT_EQ(CallsOf(u"Cavrel.Proposal.Read", u"A0001/P0001\uFFFBagent01\uFFFBA0001\uFFFB3"), 0u);
}

// The main road: a private-car proposal entered over its tabs, calculated, saved and printed
// against the stand-in (a print that fails after its write leaves a proposal the next save
// writes), then handed over; the cover-note screen reads the proposal the save wrote and issues
// the cover note from it.
TEST_F(HandOverEndToEnd, EnterCalculateSaveAndHandOver) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  std::vector<BStr> boxes;
  BStr number = r.ProposalNo;

  // Print Proposal with the installation folder gone: written again (the stand-in takes the stamp
  // the save gave), then the print fails; the next save is accepted.
  const BStr pelmarKey = u"Software\\Torvane\\Ulvo\\Pelmar";
  auto registry = toolkit::CreateRegistryComponent();
  BStr installed;
  registry->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE, pelmarKey, u"Installation Path", installed);
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, pelmarKey, u"Installation Path", u"C:\\NoSuchFolder\\");
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrint"));
  fe->Settle();
  boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], u"Proposal is saved.");
  EXPECT_EQ(r.ProposalNo, number);
  EXPECT_TRUE(Spooled("Prop").empty());
  registry->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, pelmarKey, u"Installation Path", installed);
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPSave"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});

  // Print Proposal: saved once more and printed; its file reaches the spool folder.
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrint"));
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  auto printed = Spooled("Prop");
  ASSERT_EQ(printed.size(), 1u);
  const std::string form = Bytes(printed[0]);
  EXPECT_NE(form.find("1.   Name            :  LEE CHONG WEI"), std::string::npos);
  EXPECT_NE(form.find("1.   Registration No    :  WPC 1234"), std::string::npos);
  EXPECT_NE(form.find("Page 2 of 2"), std::string::npos);
  EXPECT_EQ(r.ProposalNo, number);

  // Print Cover Note: the cover-note screen reads the proposal the save wrote.
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrintCN"));
  fe->Settle();
  ASSERT_EQ(fe->CurrentPage(), u"COVMain.htm");
  auto screen = std::dynamic_pointer_cast<covernote::CoverNoteComponent>(fe->CurrentPageClass()->Context());
  ASSERT_TRUE(screen);
  EXPECT_EQ(CallsOf(u"Cavrel.Proposal.Read", u"A0001/" + number + u"\uFFFBagent01\uFFFBA0001\uFFFB3"), 1u);
  EXPECT_EQ(screen->Entry().Record.Name, u"LEE CHONG WEI");
  EXPECT_EQ(screen->Entry().Record.VehicleNumber, u"WPC 1234");

  // The user completes the screen's tabs, calculates and issues: the note is written and printed.
  covernote::road::IssueRoad road(*fe, *answers);
  covernote::road::IssueEntry entry;
  entry.name = u"LEE CHONG WEI";
  entry.vehicleNumber = u"WPC 1234";
  entry.newIc = u"800101-14-5555";
  entry.oldIc = u"A1234567";
  covernote::road::Problems problems = road.FillAll(entry);
  for (const auto& p : problems) ADD_FAILURE() << p;
  ASSERT_TRUE(road.Calculate());
  ui->ClearTranscript();
  ASSERT_TRUE(road.Issue());
  for (const auto& f : road.Failures()) ADD_FAILURE() << f;
  boxes = BoxTexts();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), u"Cover Note [A-000501] has been saved successfully.");
  std::vector<peers::WrittenCoverNote> written;
  {
    std::lock_guard lock(issue.write->mutex);
    written = issue.write->written;
  }
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].number, u"A-000501");
  EXPECT_NE(std::find(written[0].fields.begin(), written[0].fields.end(), u"LEE CHONG WEI"), written[0].fields.end());
  // The proposal the note was issued from, by its key.
  EXPECT_NE(std::find(written[0].fields.begin(), written[0].fields.end(), u"A0001/" + number), written[0].fields.end());
  EXPECT_EQ(Spooled("CN").size(), 1u);
}

// The same road as a user takes it: every value typed or chosen on the pages, the commands pressed.
TEST_F(HandOverEndToEnd, TheMainRoadAsAUserTakesIt) {
  auto proposals = road::InstallProposalHandlers(*server, issue);
  road::ProposalRoad proposalRoad(*fe, *answers);
  ASSERT_TRUE(proposalRoad.Open(u"PrivateCar"));
  const road::ProposalEntry entry;
  auto report = [&](const road::Problems& problems) {
    for (const auto& p : problems) ADD_FAILURE() << p;
    for (const auto& b : ui->Transcript()) ADD_FAILURE() << "box: " << ToUtf8(b.text);
    ui->ClearTranscript();
  };
  report(proposalRoad.FillAll(entry));
  ASSERT_TRUE(proposalRoad.Calculate());
  const BStr total = proposalRoad.TotalPremium();
  EXPECT_FALSE(total.empty() || total == u"0.00") << ToUtf8(total);
  report({});

  ASSERT_TRUE(proposalRoad.Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  ui->ClearTranscript();
  ASSERT_TRUE(proposalRoad.PrintProposal());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  ui->ClearTranscript();
  auto printed = Spooled("Prop");
  ASSERT_EQ(printed.size(), 1u);
  const std::string form = Bytes(printed[0]);
  EXPECT_NE(form.find("1.   Name            :  LEE CHONG WEI"), std::string::npos);
  EXPECT_NE(form.find("3.   Make               :  PROTON"), std::string::npos);
  const std::u16string title = fe->Title();
  ASSERT_EQ(title.rfind(u"Motor Proposal - Private Car : P", 0), 0u) << ToUtf8(title);
  const BStr number = title.substr(title.find(u": ") + 2);
  ASSERT_TRUE(proposals->Find(u"A0001/" + number));

  ASSERT_TRUE(proposalRoad.PrintCoverNote());
  ASSERT_EQ(fe->CurrentPage(), u"COVMain.htm");
  covernote::road::IssueRoad issueRoad(*fe, *answers);
  EXPECT_EQ(issueRoad.Shown(u"txtName"), u"LEE CHONG WEI");
  report(issueRoad.FillAll(road::CoverNoteEntryOf(entry)));
  // What the hand-over filled is left as it was: the proposal's address, log book and sum insured.
  auto amount = [](const std::u16string& text) { return text.empty() ? -1.0 : vb::CDbl(Variant(text)); };
  std::map<std::u16string, std::u16string> kept(issueRoad.Kept().begin(), issueRoad.Kept().end());
  EXPECT_EQ(kept[u"txtAddress"], entry.address1);
  EXPECT_EQ(kept[u"txtLogBookNumber"], entry.logBookNumber);
  EXPECT_EQ(amount(kept[u"txtVehicleSumInsured"]), 40000.0);
  ASSERT_TRUE(issueRoad.Calculate());
  ui->ClearTranscript();
  ASSERT_TRUE(issueRoad.Issue());
  for (const auto& f : issueRoad.Failures()) ADD_FAILURE() << f;
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), u"Cover Note [A-000501] has been saved successfully.");
  std::lock_guard lock(issue.write->mutex);
  ASSERT_EQ(issue.write->written.size(), 1u);
  const auto& fields = issue.write->written[0].fields;
  EXPECT_NE(std::find(fields.begin(), fields.end(), u"A0001/" + number), fields.end());
  // The note is the proposal's: its address, log book and sum insured as the proposal saved them.
  ASSERT_GT(fields.size(), 40u);
  EXPECT_NE(fields[4].find(u"8 JALAN BUKIT"), std::u16string::npos) << ToUtf8(fields[4]);
  EXPECT_EQ(fields[40], u"LB789");
  EXPECT_EQ(amount(fields[32]), 40000.0) << ToUtf8(fields[32]);
}

// The direct issue over loopback: the proposal saved, the issue choices (numbering kind 1, print),
// a referral answered OK in the referred-risk dialog, written again with the referral; submitted
// for approval, so nothing is printed; the entry then prints the proposal as it was issued.
TEST_F(HandOverEndToEnd, ADirectIssueWithAReferralAnswered) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  ProposalState& s = proposal->State;
  const BStr number = r.ProposalNo;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  {
    std::lock_guard lock(issue.write->mutex);
    issue.write->answers.push_back({9, u"RR000002"});
  }
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;1;A-000501;true")));
  BStr reasons;
  fe->AnswerDialogWith(u"COVRisk.htm", [&reasons](const frontend::DialogCall& call) {
    auto doc = call.window->GetDocument();
    reasons = doc->GetElementById(u"txtReason")->Value();
    dom::user::Type(doc->GetElementById(u"txtRemarks"), u"approved by branch");
    dom::user::Click(doc->GetElementById(u"btnOK"));
    return Variant();
  });
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  fe->Settle();
  std::vector<BStr> boxes = BoxTexts();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), u"Cover Note [A-000501] will be generated.\r\nProceed to issue Cover Note for [" + number +
                               u"; LEE CHONG WEI; " + r.TotalPremium + u"] ?");
  EXPECT_EQ(boxes.back(), u"Cover Note [A-000501] has been submitted for approval.");
  EXPECT_FALSE(reasons.empty());
  std::vector<peers::WrittenCoverNote> written;
  std::vector<std::vector<BStr>> requests;
  {
    std::lock_guard lock(issue.write->mutex);
    written = issue.write->written;
    requests = issue.write->requests;
  }
  // Two writes: the referral, then the note with "R" and the reason typed; kind 1, number A-000501.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1][5], u"1");
  EXPECT_EQ(requests[1][6], u"RR000002");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].number, u"A-000501");
  ASSERT_EQ(written[0].fields.size(), 170u);
  EXPECT_EQ(written[0].fields[124], u"R");
  EXPECT_EQ(written[0].fields[125], u"approved by branch");
  EXPECT_EQ(written[0].fields[68], u"A0001/" + number);
  // Submitted for approval: no printout.
  EXPECT_TRUE(Spooled("CN").empty());
  EXPECT_EQ(r.CoverNoteNo, u"A-000501");
  EXPECT_TRUE(s.CoverNoteGenerated);
  EXPECT_FALSE(fe->CommandButton(u"cmdMPSave")->enabled);
  EXPECT_FALSE(fe->CommandButton(u"cmdMPPrintCN")->enabled);

  // Print Proposal now prints the proposal as issued, whatever the entry holds since.
  r.InsuredName = u"CHANGED AFTER THE ISSUE";
  ui->ClearTranscript();
  ASSERT_TRUE(fe->ChooseCommand(u"cmdMPPrint"));
  fe->Settle();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], u"Cover Note has been generated for this Proposal.\r\nProposal will only be printed with "
                           u"the last saved values.");
  auto printed = Spooled("Prop");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(Bytes(printed[0]).find("LEE CHONG WEI"), std::string::npos);
  EXPECT_EQ(Bytes(printed[0]).find("CHANGED AFTER THE ISSUE"), std::string::npos);
}

// An issue paid online and cancelled at its confirmation, then issued again: the payment is taken
// once; the note written with the server's number (kind 2) carries it, and its acknowledgement is
// printed.
TEST_F(HandOverEndToEnd, ADirectIssuePaidOnlineIsPaidOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  r.PayMode = u"W";
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  const BStr payment = u"PAY-1\uFFFDVISA\uFFFD" + r.TotalPremium + u"\uFFFD14-Dec-2026\uFFFD4111222233334444";
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;2;;false")));
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;2;;false")));
  fe->AnswerDialog(u"dlgOnlinePay.htm", Variant(u"true;" + payment));
  fe->ClearTranscript();
  ui->ClearTranscript();
  ui->Answer(ui::IDCANCEL);  // the confirmation, the first time
  main->IssueCoverNoteDirect();
  {
    std::lock_guard lock(issue.write->mutex);
    EXPECT_TRUE(issue.write->requests.empty());
  }
  main->IssueCoverNoteDirect();
  fe->Settle();
  std::size_t payments = 0;
  for (const auto& d : fe->Dialogs()) {
    if (d.url != u"dlgOnlinePay.htm") continue;
    ++payments;
    EXPECT_EQ(d.argument.ToBStr(), u"Online Payment;" + r.TotalPremium);
    EXPECT_EQ(d.features, u"status=no; dialogwidth=420px; dialogheight=280px; help: no; resizable: no; scrollable: no; "
                          u"center: yes';");
  }
  EXPECT_EQ(payments, 1u);
  for (const auto& d : fe->Dialogs())
    if (d.url == u"dlgPrnCN.htm") {
      EXPECT_EQ(d.argument.ToBStr(), u"PrintCN;A0001;0");
      EXPECT_EQ(d.features,
                u"status=no; dialogwidth=400px; dialogheight=280px; help: no; resizable: no; center: yes';");
    }
  std::vector<peers::WrittenCoverNote> written;
  {
    std::lock_guard lock(issue.write->mutex);
    written = issue.write->written;
  }
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].number, u"A-000501");
  EXPECT_EQ(written[0].fields[108], u"W");
  EXPECT_EQ(written[0].fields[132], payment);
  std::vector<BStr> boxes = BoxTexts();
  ASSERT_GE(boxes.size(), 3u);
  EXPECT_EQ(boxes[boxes.size() - 3], u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(boxes.back(), u"Your Online Payment is in process.\r\nPlease check its status later.");
  // The acknowledgement at the printer; the note itself was not to be printed.
  EXPECT_EQ(Spooled("CN").size(), 0u);
  std::size_t pdfs = 0;
  for (const auto& file : FilesIn(u"C:\\Spool")) pdfs += file.extension() == ".pdf";
  EXPECT_EQ(pdfs, 1u);
}

// Where the direct issue stops before any write, and the server's numbering of choice "3".
TEST_F(HandOverEndToEnd, TheDirectIssueStopsBeforeTheWriteAndChoiceThree) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  auto requests = [&] {
    std::lock_guard lock(issue.write->mutex);
    return issue.write->requests.size();
  };
  const BStr number = r.ProposalNo;
  // No proposal number.
  r.ProposalNo.clear();
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please get a Proposal first."});
  r.ProposalNo = number;
  // The issue choices closed; the online payment refused.
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant());
  main->IssueCoverNoteDirect();
  r.PayMode = u"W";
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;2;;true")));
  fe->AnswerDialog(u"dlgOnlinePay.htm", Variant(BStr(u"FALSE")));
  main->IssueCoverNoteDirect();
  EXPECT_EQ(requests(), 0u);
  r.PayMode = u"C";
  // Choice "3": written with "'" and numbered by the server; nothing printed, the record kept.
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;3;;true")));
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  fe->Settle();
  {
    std::lock_guard lock(issue.write->mutex);
    ASSERT_EQ(issue.write->requests.size(), 1u);
    EXPECT_EQ(issue.write->requests[0][1], u"'");
    EXPECT_EQ(issue.write->requests[0][5], u"2");
    ASSERT_EQ(issue.write->written.size(), 1u);
    EXPECT_EQ(issue.write->written[0].number, u"A-000501");
  }
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), u"Cover Note [A-000501] has been generated successfully.");
  EXPECT_TRUE(Spooled("CN").empty());
  EXPECT_EQ(r.CoverNoteNo, u"A-000501");
}

// A proposal with NCD goes to the cover-note screen for its ISM enquiry: handed over with the
// four cookies, so the screen reads the proposal.
TEST_F(HandOverEndToEnd, ADirectIssueWithNCDIsHandedOver) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  const BStr number = r.ProposalNo;
  r.NCDPct = u"25";
  r.NCDAmt = u"100.00";
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  fe->Settle();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], u"Please proceed issuance from cover note issuance module with ISM enquiry/confirmation for "
                           u"NCD more than 0%.");
  ASSERT_EQ(fe->CurrentPage(), u"COVMain.htm");
  EXPECT_EQ(CallsOf(u"Cavrel.Proposal.Read", u"A0001/" + number + u"\uFFFBagent01\uFFFBA0001\uFFFB3"), 1u);
  std::lock_guard lock(issue.write->mutex);
  EXPECT_TRUE(issue.write->requests.empty());
}

// The outcome of an issue by its choices: printed for kinds 0 and 1 only without a referral, for
// kind 2 when asked; the closing message of each.
TEST_F(HandOverEndToEnd, TheDirectIssuesOutcomeByChoice) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  struct Case {
    const char16_t* choice;
    const char16_t* vehicle;
    BStr message;
    std::size_t printed;
  } cases[] = {
      {u"true;1;A-000501;true", u"WPC 2001", u"Cover notes have been generated successfully.", 1},
      {u"true;0;A-000502;false", u"WPC 2002", u"Cover notes have been saved successfully.", 0},
      {u"true;2;;false", u"WPC 2003", u"Cover Note [A-000503] has been saved successfully.", 0},
      {u"true;2;;true", u"WPC 2004", u"Cover Note [A-000504] has been generated successfully.", 1},
  };
  std::size_t spooled = Spooled("CN").size();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.choice));
    r.VehicleNo = c.vehicle;
    fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(c.choice)));
    ui->ClearTranscript();
    main->IssueCoverNoteDirect();
    fe->Settle();
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), c.message);
    std::size_t now = Spooled("CN").size();
    EXPECT_EQ(now - spooled, c.printed);
    spooled = now;
  }
}

// A short period: Yes resets the screens for an extension (the reset asks first), nothing written.
// The issue is given from the rated premium tab, which the reset leaves without an error.
TEST_F(HandOverEndToEnd, ADirectIssueOfAShortPeriodOffersTheExtension) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  double start = vb::CDate(Variant(r.EffectiveDate));
  r.ExpiryDate = vb::Format(Variant::Date(vb::DateAdd(u"m", 6, start)), u"dd/mm/yyyy");
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  ui->ClearTranscript();
  ui->Answer(ui::IDYES);
  ui->Answer(ui::IDOK);
  main->IssueCoverNoteDirect();
  fe->Settle();
  // The reset from the rated premium tab shown shows no error: the tab builds the new cover grid.
  std::vector<BStr> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u) << ToUtf8(boxes.back());
  EXPECT_EQ(boxes[0].rfind(u"Premium chargeable is calculated with Short Period.", 0), 0u);
  EXPECT_EQ(boxes[1], u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?");
  EXPECT_EQ(r.InsuredName, u"");
  std::lock_guard lock(issue.write->mutex);
  EXPECT_TRUE(issue.write->requests.empty());
}

// Where the direct issue stops on the proposal's covers, its duplicates and its payment, each
// before the issue choices are asked and with nothing written: the crane cover's sum insured, the
// duplicate checks' answers (an open-cover vehicle by its engine and chassis), the pay mode the
// office requires, and the special perils of a prime mover with a trailer.
TEST_F(HandOverEndToEnd, WhereTheDirectIssueStopsBeforeItsChoices) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  ProposalState& s = proposal->State;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  const BStr premiumTab = s.RatedPremiumTab ? u"RMTPremium" : u"Premium";
  ASSERT_EQ(s.CurrentTab, premiumTab);
  // The duplicate checks answer what the case asks; the inputs they were given are kept.
  std::atomic<std::int32_t> duplicate{0}, openCoverDuplicate{0};
  std::mutex inputsMutex;
  std::vector<std::u16string> duplicateInputs, openCoverInputs;
  server->SetHandler(u"UlvoGIUWR.CoverNote.CheckDuplicateEx", [&](const std::u16string&, const std::u16string& in) {
    std::lock_guard lock(inputsMutex);
    duplicateInputs.push_back(in);
    return peers::HandlerResult{duplicate.load(), u""};
  });
  server->SetHandler(u"UlvoGIUWR.CoverNote.CheckOpenCoverDuplicate",
                     [&](const std::u16string&, const std::u16string& in) {
                       std::lock_guard lock(inputsMutex);
                       openCoverInputs.push_back(in);
                       return peers::HandlerResult{openCoverDuplicate.load(), u""};
                     });
  auto covers = [&r](std::vector<BStr> codes, std::vector<BStr> sums) {
    const std::size_t n = codes.size();
    r.ExtCodes = std::move(codes);
    r.ExtSumsInsured = std::move(sums);
    r.ExtMethods.assign(n, u"F");
    r.ExtPercentages.assign(n, u"0");
    r.ExtPremiums.assign(n, u"50.00");
    r.ExtMinPremiums.assign(n, u"0");
  };
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  const BStr crane = u"M/Crane-Inc/Accd Damage To Boom extended coverage is only allowed if \r\npolicy is extended to "
                     u"Overturning coverage!";
  const BStr perils = u"SRCC & Inc Special Perils are not allowed for this class if \r\nthere is trailer attached "
                      u"with prime mover!";
  const BStr vehicle = r.VehicleNo;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<BStr> boxes;  // what the issue shows
    BStr tab;                 // the tab shown after it ("" the one it was given on)
    bool choicesAsked;        // the checks passed: "dlgPrnCN.htm" opened (and closed unanswered)
  };
  const Case cases[] = {
      // The named drivers against their covers: checked for a company too (the save checks persons only).
      {"a company's named drivers without their cover",
       [&] {
         r.InsuredType = u"C";
         r.BusRegNo = u"123456-X";
         r.DriverNames = {u"ALI", u"ABU", u"AHMAD"};
       },
       {u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
        u"Premium tab!"},
       u"Vehicle", false},
      // A short period answered No goes on as a new business.
      {"short period, No",
       [&] {
         r.ExpiryDate = vb::Format(Variant::Date(vb::DateAdd(u"m", 6, vb::CDate(Variant(r.EffectiveDate)))),
                                   u"dd/mm/yyyy");
         ui->Answer(ui::IDNO);
       },
       {u"Premium chargeable is calculated with Short Period.\r\nDo you want to do extension?\r\n\r\nIf YES, click "
        u"YES to clear all data from the screens and issue the cover note with transaction type Extension.\r\nIf "
        u"NO, click NO to continue to issue the cover note with transaction type New Business."},
       u"", true},
      // The crane cover's sum insured, rounded to a whole number, must be above 0.
      {"crane cover without a sum insured", [&] { covers({u"OV", u"CBD"}, {u"1000", u"0.4"}); },
       {u"Extended Sum Insured MUST be greater than 0."}, u"Premium", false},
      {"crane cover whose sum rounds to 1", [&] { covers({u"OV", u"CBD"}, {u"1000", u"0.6"}); }, {}, u"", true},
      // A sum that passes goes on to the cover rules: the crane cover needs overturning.
      {"crane cover without overturning", [&] { covers({u"CBD"}, {u"5000"}); }, {crane}, u"Premium", false},
      // The duplicate checks' answers.
      {"duplicate 1", [&] { duplicate = 1; },
       {u"Policy with the vehicle number and overlapped POI is in force.\r\nPlease proceed with extension of the "
        u"policy at cover note screen."},
       u"", false},
      {"duplicate 2", [&] { duplicate = 2; },
       {u"Cover note with the same vehicle number and overlapped POI has been issued!"}, u"", false},
      {"duplicate 3", [&] { duplicate = 3; },
       {u"Road Tax Purposes cover note has been issued for this vehicle number.\r\nPlease proceed with issuance of "
        u"the Transfer Of Road Tax Purposes cover note at cover note screen."},
       u"", false},
      {"duplicate 7", [&] { duplicate = 7; }, {unknown}, u"", false},
      // A vehicle awaiting registration is checked by its engine and chassis instead.
      {"open cover 1",
       [&] {
         duplicate = 2;
         r.VehicleNo = u"NEWREG";
         openCoverDuplicate = 1;
       },
       {u"New registration car (Open Cover) cover note with the same chassis number or engine number has been "
        u"issued!"},
       u"", false},
      {"open cover 5",
       [&] {
         r.VehicleNo = u"NEWREG";
         openCoverDuplicate = 5;
       },
       {unknown}, u"", false},
      {"open cover 0",
       [&] {
         duplicate = 2;
         r.VehicleNo = u"NEWREG";
       },
       {}, u"", true},
      // The pay mode the office requires, asked for on the premium tab in use.
      {"pay mode required",
       [&] {
         s.CNPaymentInfoInd = u"1";
         r.PayMode.clear();
       },
       {u"Data on [Premium] is incomplete!"}, premiumTab, false},
      {"pay mode given",
       [&] {
         s.CNPaymentInfoInd = u"1";
         r.PayMode = u"C";
       },
       {}, u"", true},
      // SRCC and special perils: not for a prime mover with a trailer.
      {"special perils with a trailer",
       [&] {
         r.ClassCode = u"PM01";
         r.TrailerNo = u"TRL 1";
         covers({u"89"}, {u""});
       },
       {perils}, u"Premium", false},
      {"special perils without a trailer",
       [&] {
         r.ClassCode = u"PM01";
         r.TrailerNo = u" ";
         covers({u"89"}, {u""});
       },
       {}, u"", true},
      {"special perils of another class",
       [&] {
         r.TrailerNo = u"TRL 1";
         covers({u"89"}, {u""});
       },
       {}, u"", true},
  };
  const ProposalRecord entered = r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r = entered;
    s.CNPaymentInfoInd = u"0";
    s.TariffRecalcNeeded = s.RatedRecalcNeeded = s.ExtCoverChanged = false;
    duplicate = 0;
    openCoverDuplicate = 0;
    {
      std::lock_guard lock(inputsMutex);
      duplicateInputs.clear();
      openCoverInputs.clear();
    }
    c.change();
    // The premium held is taken as that of the proposal as the case made it.
    premium_calc::KeepRatingInput(*proposal, s.RatedPremiumTab);
    if (c.choicesAsked) fe->AnswerDialog(u"dlgPrnCN.htm", Variant());  // closed: the issue ends there
    const std::size_t dialogs = fe->Dialogs().size();
    ui->ClearTranscript();
    main->IssueCoverNoteDirect();
    fe->Settle();
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(ui->PendingAnswers(), 0u);
    EXPECT_EQ(s.CurrentTab, c.tab.empty() ? premiumTab : c.tab);
    bool asked = false;
    for (std::size_t i = dialogs; i < fe->Dialogs().size(); ++i) asked |= fe->Dialogs()[i].url == u"dlgPrnCN.htm";
    EXPECT_EQ(asked, c.choicesAsked);
    if (s.CNPaymentInfoInd == u"1" && r.PayMode.empty()) {
      // Asked for on the tab shown: its pay-mode label is marked.
      dom::ElementPtr label =
          fe->TabDocument()->GetElementById(premiumTab == u"RMTPremium" ? u"lblPayMode_RMT" : u"lblPayMode");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->ClassName(), u"clsMandatoryLabel");
      EXPECT_EQ(s.PendingPremiumAction, u"");
    }
    {
      std::lock_guard lock(issue.write->mutex);
      EXPECT_TRUE(issue.write->requests.empty());
    }
    if (s.CurrentTab != premiumTab) {
      ASSERT_TRUE(fe->ChooseTab(premiumTab));
      fe->Settle();
    }
  }
  r = entered;

  // What the duplicate checks were given: the vehicle, the cover's start and the identity numbers;
  // for a vehicle awaiting registration, the engine, chassis, trailer chassis and class.
  r.VehicleNo = u"NEWREG";
  openCoverDuplicate = 1;
  main->IssueCoverNoteDirect();
  r.VehicleNo = vehicle;
  duplicate = 2;
  main->IssueCoverNoteDirect();
  fe->Settle();
  {
    std::lock_guard lock(inputsMutex);
    ASSERT_FALSE(openCoverInputs.empty());
    EXPECT_EQ(openCoverInputs.back(), JoinText({u"ENG123", u"CHS456", r.TrailerChassisNo, r.ClassCode}, u"\uFFFB"));
    ASSERT_FALSE(duplicateInputs.empty());
    EXPECT_EQ(duplicateInputs.back(),
              JoinText({vehicle, r.EffectiveDate, u"800101-14-5555", u"A1234567", r.BusRegNo}, u"\uFFFB"));
  }
  r = entered;
}

// Issued from the Proposer tab: the page shows the issued number at once.
TEST_F(HandOverEndToEnd, ADirectIssueFromTheProposerTabShowsTheNumber) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  ASSERT_TRUE(fe->ChooseTab(u"Proposer"));
  fe->Settle();
  ASSERT_EQ(proposal->State.CurrentTab, u"Proposer");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtCNoteNo")->Value(), u"");
  fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(u"true;2;;false")));
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  fe->Settle();
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), u"Cover Note [A-000501] has been saved successfully.");
  EXPECT_EQ(proposal->Record.CoverNoteNo, u"A-000501");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtCNoteNo")->Value(), u"A-000501");
}

// The confirmation by numbering kind, scope and print choice; Cancel writes nothing.
TEST_F(HandOverEndToEnd, TheDirectIssuesConfirmation) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  const BStr subject = u"[" + r.ProposalNo + u"; LEE CHONG WEI; " + r.TotalPremium + u"] ?";
  const BStr scope = r.ScopeOfCover;
  // The third-party scope of system parameter 1001.
  const BStr thirdParty = toolkit::modStdUI::GetSysParameterValue(proposal->Toolkit(), 1001);
  ASSERT_FALSE(thirdParty.empty());
  ASSERT_NE(scope, thirdParty);
  struct Case {
    const char16_t* choice;
    bool thirdParty;  // the scope of parameter 1001, else as entered
    BStr text;
    const char16_t* caption;
  } cases[] = {
      {u"true;2;;true", false, u"New cover note will be generated.\r\nProceed to issue Cover Note for " + subject,
       u"Print Cover Note"},
      {u"true;4;;false", true,
       u"New third party cover note with maximum loading imposed will be generated.\r\nProceed to save Cover Note "
       u"for " + subject,
       u"Save Cover Note"},
      {u"true;0;A-000510;true", true,
       u"Third party cover note [A-000510] with maximum loading has been imposed will be generated.\r\nProceed to "
       u"issue Cover Note for " + subject,
       u"Print Cover Note"},
      {u"true;1;A-000511;false", false,
       u"Cover Note [A-000511] will be generated.\r\nProceed to save Cover Note for " + subject, u"Save Cover Note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.choice));
    r.ScopeOfCover = c.thirdParty ? thirdParty : scope;
    // The premium held is taken as that of the scope set (the confirmation quotes it).
    premium_calc::KeepRatingInput(*proposal, proposal->State.RatedPremiumTab);
    fe->AnswerDialog(u"dlgPrnCN.htm", Variant(BStr(c.choice)));
    ui->ClearTranscript();
    ui->Answer(ui::IDCANCEL);
    main->IssueCoverNoteDirect();
    fe->Settle();
    ASSERT_EQ(ui->Transcript().size(), 1u) << ToUtf8(ui->Transcript().front().text);
    EXPECT_EQ(ui->Transcript().front().text, c.text);
    EXPECT_EQ(ui->Transcript().front().caption, c.caption);
  }
  std::lock_guard lock(issue.write->mutex);
  EXPECT_TRUE(issue.write->requests.empty());
}

// The pay mode asked for from another tab: the premium tab in use is shown and marks its pay-mode
// label when it loads; the request is used up.
TEST_F(HandOverEndToEnd, ThePayModeIsAskedForOnThePremiumTabInUse) {
  ASSERT_NO_FATAL_FAILURE(EnterCalculateAndSave());
  ProposalRecord& r = proposal->Record;
  ProposalState& s = proposal->State;
  auto main = std::dynamic_pointer_cast<Main>(fe->CurrentPageClass());
  ASSERT_TRUE(main);
  const BStr premiumTab = s.RatedPremiumTab ? u"RMTPremium" : u"Premium";
  ASSERT_TRUE(fe->ChooseTab(u"Vehicle"));
  fe->Settle();
  s.CNPaymentInfoInd = u"1";
  r.PayMode.clear();
  ui->ClearTranscript();
  main->IssueCoverNoteDirect();
  fe->Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data on [Premium] is incomplete!"});
  ASSERT_EQ(s.CurrentTab, premiumTab);
  dom::ElementPtr label =
      fe->TabDocument()->GetElementById(premiumTab == u"RMTPremium" ? u"lblPayMode_RMT" : u"lblPayMode");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(s.PendingPremiumAction, u"");
  for (const auto& d : fe->Dialogs()) EXPECT_NE(d.url, u"dlgPrnCN.htm");
  std::lock_guard lock(issue.write->mutex);
  EXPECT_TRUE(issue.write->requests.empty());
}

}  // namespace
}  // namespace pelmar::proposal::test
