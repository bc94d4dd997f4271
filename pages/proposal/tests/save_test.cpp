// Save Proposal on a frame page against the scripted server: each check that ends the save, with
// its message, title and tab, then the write with its answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "frontend/frontend.h"
#include "pages/proposal/premium_calc.h"
#include "pages/proposal/print_workflow.h"
#include "pages/proposal/save_workflow.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/registry_component.h"
#include "platform/files/machine.h"
#include "platform/report/report.h"
#include "platform/testsupport/testsupport.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::proposal::test {
namespace {

class SaveTest : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    ui->SetActiveWindow(1);
    SetParameters({{1060, u"#"}, {1069, u"NR"}, {1071, u"OV"}, {1074, u"CB"}});
    BStr key = u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Recent Proposal List";
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"Head", u"Item");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"Max", u"5");
    fe.AddPage(u"Frame.htm", u"<html><body></body></html>");
    fe.Show(u"Frame.htm");
    Passing();
  }
  // A private-car proposal that passes every check of the save.
  void Passing() {
    StartEntry(kPrivateCar);
    // What the reset keeps: the tab shown, the premium tab in use and the last tariff status.
    cx.State.CurrentTab = kTabBase;
    cx.State.RatedPremiumTab = false;
    // The rated premium starts after the effective date below: the tariff tab is the one in use.
    cx.State.NewPremiumDate = u"01/01/2025";
    cx.State.LastTariffStatus = 0;
    cx.State.Lists.FixedLinePrefixes = {u"031\uFFFEKL"};
    cx.State.Lists.MobilePrefixes = {u"012\uFFFEM1"};
    r.ScopeOfCover = u"CO";
    r.InsuredName = u"TAN AH KOW";
    r.Address = u"1234567890123456789012345\r\nJALAN DUA\nTAMAN TIGA\r\nKUALA LUMPUR\r\n" + BStr(30, u'X');
    r.PostCode = u"50000";
    r.Nationality = u"MYS";
    r.VehicleNo = u"WXY1234";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.DateOfBirth = u"01/01/1980";
    r.LicenceDate = u"01/01/2000";
    r.Occupation = u"CLERK";
    r.HouseTel = u"031234567";
    r.MobileTel = u"0123456789";
    r.Email = u"tan@example.com";
    r.GSTRegistered = u"0";
    r.VehicleForBusiness = u"0";
    for (BStr* f : {&r.MakeCode, &r.ModelCode, &r.Model, &r.BodyType, &r.CapacityUOM, &r.EngineNo, &r.ChassisNo,
                    &r.LogbookNo, &r.SecurityDevice})
      *f = u"X";
    r.Capacity = u"1300";
    r.SeatCapacity = u"5";
    r.YearOfMake = u"2020";
    r.NoOfClaims = u"0";
    r.EffectiveDate = u"14/06/2024";
    r.ExpiryDate = u"13/06/2025";
    r.VehicleSumInsured = u"40000";
    r.TariffRegion = u"W";
    ui->ClearTranscript();
    fe.ClearTranscript();
  }
  BStr TabFocused() {
    BStr tab;
    for (const auto& script : fe.Scripts())
      if (script.rfind(u"TabFocus('", 0) == 0) tab = script.substr(10, script.size() - 12);
    return tab;
  }
  // The write the scripted server answers for the record as it stands.
  void AnswerWrite(const BStr& key, const BStr& answer, std::int32_t status) {
    BStr input = key + u"\uFFFB" + modProposal::BuildSaveString(cx) + u"\uFFFBagent01\uFFFBA0001";
    server.Answer(u"Cavrel.Proposal.Write", input, answer, status);
  }
  // The premium held is taken as that of the proposal as the test made it; a flag a test raises
  // still asks for the calculation.
  bool Save() {
    premium_calc::KeepRatingInput(cx, cx.State.RatedPremiumTab);
    return save_workflow::SaveProposal(cx, *fe.MainWindow());
  }
  bool Print() {
    premium_calc::KeepRatingInput(cx, cx.State.RatedPremiumTab);
    return print_workflow::PrintProposal(cx, *fe.MainWindow());
  }
  // The files of a Windows folder whose names begin with the prefix.
  static std::vector<std::filesystem::path> FilesOf(const BStr& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(files::ToLocalPath(folder), ec))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
  }
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::size_t Writes() const {
    std::size_t n = 0;
    for (const BStr& call : server.calls) n += call.rfind(u"Cavrel.Proposal.Write|", 0) == 0;
    return n;
  }

  frontend::FrontEnd fe;
};

TEST_F(SaveTest, EachCheckEndsTheSaveWithItsMessageTitleAndTab) {
  struct Case {
    const char* name;
    std::function<void(ProposalRecord&, ProposalState&)> change;
    std::vector<BStr> boxes;
    BStr title, tab;
  };
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  const BStr changed = u"Some premium factors was changed. This premium will be recalculated automatically.";
  const Case cases[] = {
      {"page check", [](ProposalRecord& r, ProposalState&) { r.InsuredName.clear(); },
       {u"Data on [Proposer] is incomplete!"}, u"Incomplete Data", u"Proposer"},
      {"address line of 26", [](ProposalRecord& r, ProposalState&) { r.Address = u"AB\r\n" + BStr(26, u'C'); },
       {u"Each address field must not be more than 25 characters long!"}, u"Invalid Data", u"Proposer"},
      {"address of 1", [](ProposalRecord& r, ProposalState&) { r.Address = u"A\r\nJALAN"; },
       {u"Invalid address! Address must be at least 2 characters."}, u"Invalid Data", u"Proposer"},
      {"second line skipped", [](ProposalRecord& r, ProposalState&) { r.Address = u"AB\r\n\r\nTAMAN"; },
       {u"Invalid address! You cannot skip and address line."}, u"Invalid Data", u"Proposer"},
      {"third line skipped", [](ProposalRecord& r, ProposalState&) { r.Address = u"AB\nCD\n\nKL"; },
       {u"Invalid address! You cannot skip and address line."}, u"Invalid Data", u"Proposer"},
      {"vehicle and trailer awaiting registration",
       [](ProposalRecord& r, ProposalState&) {
         r.VehicleNo = u"new";
         r.TrailerNo = u"NEW";
       },
       {u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!"}, u"Invalid Data",
       u"Proposer"},
      {"refused identity character", [](ProposalRecord& r, ProposalState&) { r.NRIC = u"800101#14"; }, {}, u"",
       u"Proposer"},
      {"short phone", [](ProposalRecord& r, ProposalState&) { r.MobileTel = u"0123"; }, {u"Invalid phone number!"},
       u"Invalid Data", u"Proposer"},
      {"too many named drivers",
       [](ProposalRecord& r, ProposalState&) { r.DriverNames = {u"A", u"B", u"C"}; },
       {u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
        u"Premium tab!"},
       u"Incomplete Data", u"Vehicle"},
      {"too many named drivers on the Premium tab",
       [](ProposalRecord& r, ProposalState& s) {
         r.DriverNames = {u"A", u"B", u"C"};
         s.CurrentTab = kTabPremium;
       },
       {}, u"", u"Vehicle"},
      {"effective date passed", [](ProposalRecord& r, ProposalState&) { r.EffectiveDate = u"13/06/2024"; },
       {u"Effective date MUST NOT be earlier than Issue date."}, u"Invalid Data", u"Proposer"},
      {"no sum insured", [](ProposalRecord& r, ProposalState&) { r.VehicleSumInsured = u"0"; }, {}, u"", u"Premium"},
      {"changed factor declined",
       [](ProposalRecord&, ProposalState& s) { s.TariffRecalcNeeded = true; },
       {changed, u"Unable to get the base premium for the specified capacity"}, u"Save Proposal", u"Vehicle"},
      {"earlier decline", [](ProposalRecord&, ProposalState& s) { s.LastTariffStatus = 4; },
       {u"Unable to get the trailer base premium for the specified capacity"}, u"Decline Generation", u"Vehicle"},
      {"earlier failed call", [](ProposalRecord&, ProposalState& s) { s.LastTariffStatus = -2; }, {unknown},
       u"Decline Generation", u""},
      {"changed rated factor declined",
       [](ProposalRecord&, ProposalState& s) {
         s.RatedPremiumTab = true;
         s.NewPremiumDate = u"01/06/2024";
         s.ExtCoverChanged = true;
       },
       {changed, u"Base premium for current class not configured."}, u"Save Proposal", u""},
      {"NCD relief without NCD",
       [](ProposalRecord& r, ProposalState&) {
         r.ExtCodes = {u"NR"};
         r.NCDAmt = u"0.00";
       },
       {u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.\r\nPlease enter NCD % or remove the "
        u"extended coverage at Premium tab!"},
       u"Extended Cover", u"Premium"},
      {"crane boom without overturning", [](ProposalRecord& r, ProposalState&) { r.ExtCodes = {u"CB"}; },
       {u"M/Crane-Inc/Accd Damage To Boom extended coverage is only allowed if \r\npolicy is extended to Overturning "
        u"coverage!"},
       u"Extended Cover", u"Premium"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Passing();
    c.change(r, cx.State);
    std::vector<BStr> answer(51, u"1");
    answer[49] = u"";
    server.Answer(u"Cavrel.Premium.ComputeV10",
                  JoinText(premium_calc::BuildTariffInput(cx), u"\uFFFE") + u"\uFFFB0", JoinText(answer, u"\uFFFE"), 3);
    server.Answer(u"Cavrel.Premium.Compute", JoinText(premium_calc::BuildRatedInput(cx), u"\uFFFE") + u"\uFFFB0", u"",
                  1);
    server.calls.clear();
    BStr numberBefore = r.ProposalNo;
    EXPECT_FALSE(Save());
    EXPECT_EQ(Writes(), 0u);
    if (c.boxes.empty() && c.title.empty() && std::string(c.name) == "refused identity character") {
      ASSERT_EQ(Boxes().size(), 1u);  // the toolkit's own message
    } else {
      EXPECT_EQ(BoxTexts(), c.boxes);
    }
    if (!c.title.empty() && !Boxes().empty()) {
      EXPECT_EQ(Boxes().front().caption, c.title);
    }
    EXPECT_EQ(TabFocused(), c.tab);
    EXPECT_EQ(r.ProposalNo, numberBefore);
  }
}

TEST_F(SaveTest, AWriteAndItsAnswers) {
  struct Case {
    std::int32_t status;
    BStr box;
  };
  const Case refused[] = {
      {1, u"Current record has been modified by another user!"},
      {19, u"System detected zero premium in extended cover section. Please re-enter extended cover details by "
           u"removing all extended covers, add details and click Calculate."},
      {7, u"An unknown error has occurred. Please consult your system administrator immediately."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.status);
    Passing();
    r.RecordStamp = u"OLD";
    AnswerWrite(u"", u"", c.status);
    EXPECT_FALSE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box});
    EXPECT_EQ(Boxes()[0].caption, u"Save Proposal");
    EXPECT_EQ(r.ProposalNo, u"");
    EXPECT_EQ(r.RecordStamp, u"OLD");
  }

  // Written: the number without its agent code, the stamp, the title and the recent list.
  Passing();
  AnswerWrite(u"", u"A0001/P0100\uFFFBST1\uFFFEx", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  EXPECT_EQ(Boxes()[0].caption, u"Save Proposal");
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_EQ(r.RecordStamp, u"ST1");
  EXPECT_EQ(toolkit::modMIDCache::ReadRecentItems(0).front(), u"P0100");
  bool titled = false;
  for (const auto& script : fe.Scripts()) titled |= script.find(u"Motor Proposal - Private Car : P0100") != BStr::npos;
  EXPECT_TRUE(titled);

  // The next save sends the key with the number and the stamp in the record string.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0100", u"A0001/P0100\uFFFBST2", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(r.RecordStamp, u"ST2");
}

// The issue date is the server's date: a proposal effective today is saved at any hour of the day
// (the checks' day numbers round a time from midday on up to the next day), and one effective the
// day before is refused at any hour.
TEST_F(SaveTest, AnEffectiveDateOfTodayIsSavedAtAnyHour) {
  for (const char16_t* now : {u"14-Jun-2024 12:00:00 AM", u"14-Jun-2024 11:59:59 AM", u"14-Jun-2024 12:00:00 PM",
                              u"14-Jun-2024 12:00:01 PM", u"14-Jun-2024 03:00:00 PM", u"14-Jun-2024 11:59:59 PM"}) {
    SCOPED_TRACE(ToUtf8(now));
    Passing();
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", now);
    AnswerWrite(u"", u"A0001/P0100\uFFFBST1\uFFFEx", 0);
    EXPECT_TRUE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
    Passing();
    r.EffectiveDate = u"13/06/2024";
    EXPECT_FALSE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Effective date MUST NOT be earlier than Issue date."});
  }
}

// A write whose answer never came back (the remote call's 95, 97 and 98) may have been carried
// out: the user is told so, the record keeps no number, and the next write of that new proposal
// asks first. "Yes" writes it; an answered write, a reset, or a proposal with its number (whose
// write cannot make a second one) asks nothing.
TEST_F(SaveTest, AWriteWhoseAnswerIsLostIsNotRepeatedUnasked) {
  const BStr unconfirmed =
      u"The server did not confirm whether the proposal has been saved.\r\nPlease check the proposal in the "
      u"proposal enquiry before you save it again.";
  const BStr question =
      u"The server did not confirm the last save of this proposal: it may have been saved already.\r\nHave you "
      u"checked the proposal enquiry? Click YES to save it as a new proposal, NO to stop.";
  for (std::int32_t lost : {95, 97, 98}) {
    SCOPED_TRACE(lost);
    Passing();
    AnswerWrite(u"", u"", lost);
    EXPECT_FALSE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{unconfirmed});
    EXPECT_EQ(Boxes()[0].caption, u"Save Proposal");
    EXPECT_EQ(r.ProposalNo, u"");

    // Asked again: "No" writes nothing, "Yes" writes the proposal as a new one.
    ui->ClearTranscript();
    server.calls.clear();
    ui->Answer(ui::IDNO);
    EXPECT_FALSE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{question});
    EXPECT_EQ(Boxes()[0].style & (ui::MB_TYPEMASK | ui::MB_DEFMASK), ui::MB_YESNO | ui::MB_DEFBUTTON2);
    EXPECT_EQ(Writes(), 0u);
    ui->ClearTranscript();
    ui->Answer(ui::IDYES);
    AnswerWrite(u"", u"A0001/P0101\uFFFBST1", 0);
    EXPECT_TRUE(Save());
    EXPECT_EQ(BoxTexts(), (std::vector<BStr>{question, u"Proposal is saved."}));
    EXPECT_EQ(r.ProposalNo, u"P0101");
    // Answered: the next save writes under the number without asking.
    ui->ClearTranscript();
    AnswerWrite(u"A0001/P0101", u"A0001/P0101\uFFFBST2", 0);
    EXPECT_TRUE(Save());
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  }

  // A new entry after a lost answer asks nothing.
  Passing();
  AnswerWrite(u"", u"", 97);
  EXPECT_FALSE(Save());
  modProposal::ResetProposal(cx);
  Passing();
  ui->ClearTranscript();
  AnswerWrite(u"", u"A0001/P0102\uFFFBST1", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});

  // A proposal with its number is written again under that number: told, never asked.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0102", u"", 97);
  EXPECT_FALSE(Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{unconfirmed});
  EXPECT_EQ(r.ProposalNo, u"P0102");
  EXPECT_EQ(r.RecordStamp, u"ST1");
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0102", u"A0001/P0102\uFFFBST2", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
}

// Print Proposal's checks where they differ from the save: the named drivers are checked for a
// company as well and leave the Vehicle tab alone when it is shown; the recalculation is told
// under the print's title. A refused check writes and prints nothing.
TEST_F(SaveTest, PrintProposalChecksWhereTheyDifferFromTheSave) {
  pelmar::test::InstallFreshMachine();
  struct Case {
    const char* name;
    std::function<void(ProposalRecord&, ProposalState&)> change;
    std::vector<BStr> boxes;
    BStr title, tab;
  };
  const BStr tooMany =
      u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
      u"Premium tab!";
  const Case cases[] = {
      {"too many named drivers",
       [](ProposalRecord& r, ProposalState&) { r.DriverNames = {u"A", u"B", u"C"}; }, {tooMany}, u"Incomplete Data",
       u"Vehicle"},
      {"too many named drivers of a company",
       [](ProposalRecord& r, ProposalState&) {
         r.DriverNames = {u"A", u"B", u"C"};
         r.InsuredType = u"C";
         r.BusRegNo = u"123456-X";
         r.OccupationCode = u"D01";
       },
       {tooMany}, u"Incomplete Data", u"Vehicle"},
      {"too many named drivers on the Vehicle tab",
       [](ProposalRecord& r, ProposalState& s) {
         r.DriverNames = {u"A", u"B", u"C"};
         s.CurrentTab = kTabVehicle;
       },
       {tooMany}, u"Incomplete Data", u""},
      {"changed factor declined", [](ProposalRecord&, ProposalState& s) { s.TariffRecalcNeeded = true; },
       {u"Some premium factors was changed. This premium will be recalculated automatically.",
        u"Unable to get the base premium for the specified capacity"},
       u"Print Proposal", u"Vehicle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Passing();
    c.change(r, cx.State);
    std::vector<BStr> answer(51, u"1");
    server.Answer(u"Cavrel.Premium.ComputeV10",
                  JoinText(premium_calc::BuildTariffInput(cx), u"\uFFFE") + u"\uFFFB0", JoinText(answer, u"\uFFFE"), 3);
    server.calls.clear();
    EXPECT_FALSE(Print());
    EXPECT_EQ(Writes(), 0u);
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (!Boxes().empty()) {
      EXPECT_EQ(Boxes().front().caption, c.title);
    }
    EXPECT_EQ(TabFocused(), c.tab);
    EXPECT_TRUE(FilesOf(report::InstallationFolder(), "Prop").empty());
  }
}

// The insured is still the client read when the names agree and, for a person, the new identity
// numbers agree whenever either side has one (the old numbers only when neither has), all without
// regard to case: the server keeps the client as it was typed, the entry upper-cases.
TEST_F(SaveTest, TheClientWrittenOnlyWhileTheInsuredIsTheClientRead) {
  struct Case {
    const char* name;
    std::function<void(ClientRecord& stored, ClientRecord& entered)> change;
    bool written;
  };
  const Case cases[] = {
      {"same client", [](ClientRecord&, ClientRecord&) {}, true},
      {"identity number written without dashes", [](ClientRecord&, ClientRecord& e) { e.NRIC = u"800101145555"; },
       true},
      {"stored in mixed case",
       [](ClientRecord& st, ClientRecord&) {
         st.Name = u"Tan Ah Kow";
         st.OldIC = u"a1234567";
       },
       true},
      {"new number changed, old number kept", [](ClientRecord&, ClientRecord& e) { e.NRIC = u"999"; }, false},
      {"a new number where the client had none, old number kept",
       [](ClientRecord& st, ClientRecord&) { st.NRIC.clear(); }, false},
      {"the client's new number taken away, old number kept", [](ClientRecord&, ClientRecord& e) { e.NRIC.clear(); },
       false},
      {"no new number on either side, the same old number in other case",
       [](ClientRecord& st, ClientRecord& e) {
         st.NRIC.clear();
         e.NRIC.clear();
         st.OldIC = u"a1234567";
       },
       true},
      {"no new number on either side, another old number",
       [](ClientRecord& st, ClientRecord& e) {
         st.NRIC.clear();
         e.NRIC.clear();
         e.OldIC = u"B1";
       },
       false},
      {"both numbers changed",
       [](ClientRecord&, ClientRecord& e) {
         e.NRIC = u"999";
         e.OldIC = u"B1";
       },
       false},
      {"name changed", [](ClientRecord&, ClientRecord& e) { e.Name = u"LIM"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Passing();
    ClientRecord client;
    client.ClientCode = u"C001";
    client.Name = u"TAN AH KOW";
    client.NRIC = u"800101-14-5555";
    client.OldIC = u"A1234567";
    client.Address = u"1 JALAN";
    ClientRecord stored = client;
    client.EnteredClientCode = u"C001";
    c.change(stored, client);
    cx.State.StoredClient = stored;
    cx.State.EnteredClient = client;
    r.ClientCode = u"C001";
    server.Answer(u"UlvoGlobal.Client.Write",
                  BStr(u"C001\uFFFBagent01\uFFFB") + save_workflow::BuildClientWriteRecord(cx), u"", 3);
    // The record string is built after the client code was dropped.
    if (!c.written) r.ClientCode.clear();
    AnswerWrite(u"", u"A0001/P0200\uFFFBST", 0);
    r.ClientCode = u"C001";
    server.calls.clear();
    EXPECT_TRUE(Save());
    bool clientWritten = false;
    for (const BStr& call : server.calls) clientWritten |= call.rfind(u"UlvoGlobal.Client.Write|", 0) == 0;
    EXPECT_EQ(clientWritten, c.written);
    EXPECT_EQ(r.ClientCode, c.written ? u"C001" : u"");
    // A failed client write is told; the proposal is written all the same.
    EXPECT_EQ(BoxTexts().size(), c.written ? 2u : 1u);
    EXPECT_EQ(r.ProposalNo, u"P0200");
  }
  std::vector<BStr> fields = SplitText(save_workflow::BuildClientWriteRecord(cx), u"\uFFFE");
  ASSERT_EQ(fields.size(), 26u);
  EXPECT_EQ(fields[0], u"C001");
  EXPECT_EQ(fields[1], u"LIM");
  EXPECT_EQ(fields[3], u"800101-14-5555");
  EXPECT_EQ(fields[9], u"1 JALAN");
  EXPECT_EQ(fields[22], u"");
}

// A record whose string cannot be built (an amount that is no number, as a garbled read leaves
// it) ends Save and Print Proposal after the error is shown: neither the client nor the proposal
// is written, nothing is printed and the record keeps its number and stamp.
TEST_F(SaveTest, ARecordThatCannotBeBuiltWritesNothing) {
  pelmar::test::InstallFreshMachine();
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  ClientRecord client;
  client.ClientCode = u"C001";
  client.Name = u"TAN AH KOW";
  client.NRIC = u"800101-14-5555";
  client.OldIC = u"A1234567";
  cx.State.StoredClient = client;
  client.EnteredClientCode = u"C001";
  cx.State.EnteredClient = client;
  r.ClientCode = u"C001";
  r.RebateAmt = u"ABC";
  server.Answer(u"UlvoGlobal.Client.Write",
                BStr(u"C001\uFFFBagent01\uFFFB") + save_workflow::BuildClientWriteRecord(cx), u"", 0);
  for (bool print : {false, true}) {
    SCOPED_TRACE(print ? "Print Proposal" : "Save Proposal");
    ui->ClearTranscript();
    server.calls.clear();
    EXPECT_FALSE(print ? Print() : Save());
    EXPECT_EQ(std::count_if(server.calls.begin(), server.calls.end(),
                            [](const BStr& call) { return call.rfind(u"UlvoGlobal.Client.Write|", 0) == 0; }),
              0);
    EXPECT_EQ(Writes(), 0u);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(u"13"), BStr::npos) << ToUtf8(BoxTexts()[0]);
    EXPECT_EQ(r.ProposalNo, u"");
    EXPECT_EQ(r.ClientCode, u"C001");
    EXPECT_TRUE(FilesOf(report::InstallationFolder(), "Prop").empty());
  }
}

TEST_F(SaveTest, PrintProposalWritesTheProposalThenPrintsItsForm) {
  pelmar::test::InstallFreshMachine();
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  // A client Save Proposal would write: Print Proposal writes the proposal alone.
  cx.State.StoredClient.ClientCode = u"C001";
  cx.State.EnteredClient.EnteredClientCode = u"C001";
  r.ClientCode = u"C001";
  AnswerWrite(u"", u"A0001/P0100\uFFFBST1", 0);
  server.calls.clear();
  EXPECT_TRUE(Print());
  shell::WaitForStartedProcesses();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  EXPECT_EQ(Boxes()[0].caption, u"Save Proposal");
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_EQ(r.RecordStamp, u"ST1");
  EXPECT_EQ(toolkit::modMIDCache::ReadRecentItems(0).front(), u"P0100");
  for (const BStr& call : server.calls) EXPECT_NE(call.rfind(u"UlvoGlobal.Client.Write|", 0), 0u);
  // The print file stays in the installation folder; "Print.bat" copied it to the spool folder.
  auto printed = FilesOf(report::InstallationFolder(), "Prop");
  ASSERT_EQ(printed.size(), 1u);
  const std::string text = Bytes(printed[0]);
  EXPECT_NE(text.find("1.   Name            :  TAN AH KOW"), std::string::npos);
  EXPECT_NE(text.find("3.   Make               :  PROTON"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), "\x0C\x1B@\r\n");
  auto spooled = FilesOf(u"C:\\Spool", "Prop");
  ASSERT_EQ(spooled.size(), 1u);
  EXPECT_EQ(Bytes(spooled[0]), text);

  // Printed again: a new file, the next save's key and stamp.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0100", u"A0001/P0100\uFFFBST2", 0);
  EXPECT_TRUE(Print());
  EXPECT_EQ(FilesOf(report::InstallationFolder(), "Prop").size(), 2u);
  EXPECT_EQ(r.RecordStamp, u"ST2");

  // A refused write prints nothing.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0100", u"", 1);
  EXPECT_FALSE(Print());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Current record has been modified by another user!"});
  EXPECT_EQ(FilesOf(report::InstallationFolder(), "Prop").size(), 2u);
}

TEST_F(SaveTest, APrintFailingAfterTheWriteLeavesTheProposalSavedForTheNextSave) {
  pelmar::test::InstallFreshMachine();
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  // The installation folder is gone: no print file can be made.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\NoSuchFolder\\");
  AnswerWrite(u"", u"A0001/P0100\uFFFBST1", 0);
  EXPECT_FALSE(Print());
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[0], u"Proposal is saved.");
  // Saved and unprinted, with its number, stamp, title and recent item.
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_EQ(r.RecordStamp, u"ST1");
  EXPECT_EQ(toolkit::modMIDCache::ReadRecentItems(0).front(), u"P0100");
  // The next save sends the number and the stamp the write gave.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0100", u"A0001/P0100\uFFFBST2", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  EXPECT_EQ(r.RecordStamp, u"ST2");
}

// A written proposal whose write answers nothing keeps the number it was written under, and is
// printed with it; Save Proposal takes the answer's first item as it stands.
TEST_F(SaveTest, AnEmptyWriteAnswerOfPrintProposalKeepsTheNumber) {
  pelmar::test::InstallFreshMachine();
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  r.ProposalNo = u"P0100";
  r.RecordStamp = u"ST1";
  AnswerWrite(u"A0001/P0100", u"", 0);
  EXPECT_TRUE(Print());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Proposal is saved."});
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_EQ(toolkit::modMIDCache::ReadRecentItems(0).front(), u"P0100");
  EXPECT_EQ(FilesOf(report::InstallationFolder(), "Prop").size(), 1u);
  // The next write still names the proposal.
  ui->ClearTranscript();
  AnswerWrite(u"A0001/P0100", u"A0001/P0100\uFFFBST2", 0);
  EXPECT_TRUE(Save());
  EXPECT_EQ(r.ProposalNo, u"P0100");
  EXPECT_EQ(r.RecordStamp, u"ST2");
}

TEST_F(SaveTest, PrintProposalOfAProposalWithItsCoverNote) {
  pelmar::test::InstallFreshMachine();
  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  cx.State.CoverNoteGenerated = true;
  cx.State.SnapshotRecord = r;
  cx.State.SnapshotRecord.DriverNames = {u"LIM AH LEK"};
  // Changed since the read: no driver, another name, a check that would fail.
  r.InsuredName = u"CHANGED SINCE THE READ";
  r.DriverNames = {u""};
  r.Address = u"A";
  struct Case {
    std::int32_t category;
    int answer;
    bool printed;
  } cases[] = {{kPrivateCar, ui::IDCANCEL, false}, {kPrivateCar, ui::IDOK, true}, {kCommercialVehicle, ui::IDOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category * 10 + c.answer);
    cx.State.ProposalCategory = c.category;
    ui->ClearTranscript();
    ui->Answer(c.answer);
    server.calls.clear();
    std::size_t files = FilesOf(report::InstallationFolder(), "Prop").size();
    std::size_t reports = preview.Records().size();
    EXPECT_EQ(Print(), c.printed);
    EXPECT_EQ(Boxes()[0].text, u"Cover Note has been generated for this Proposal.\r\nProposal will only be printed "
                               u"with the last saved values.");
    EXPECT_EQ(Boxes()[0].caption, u"Print Proposal");
    EXPECT_EQ(Writes(), 0u);
    if (!c.printed) {
      EXPECT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(FilesOf(report::InstallationFolder(), "Prop").size(), files);
    } else if (c.category == kPrivateCar) {
      // Every value from the proposal as read with its cover note, its drivers included.
      auto printed = FilesOf(report::InstallationFolder(), "Prop");
      ASSERT_EQ(printed.size(), files + 1);
      std::string text;
      for (const auto& file : printed) text += Bytes(file);
      EXPECT_NE(text.find("TAN AH KOW"), std::string::npos);
      EXPECT_NE(text.find("a.   LIM AH LEK"), std::string::npos);
      EXPECT_EQ(text.find("CHANGED SINCE THE READ"), std::string::npos);
    } else {
      // The commercial form: its data file's row from the same copy.
      EXPECT_GT(preview.Records().size(), reports);
      std::string data = Bytes(report::ReportDataFile(u"ProposalForm.txt"));
      std::size_t row = data.find("\r\n");
      ASSERT_NE(row, std::string::npos);
      EXPECT_EQ(data.substr(0, 13), "PROPOSERNAME\t");
      EXPECT_EQ(data.substr(row + 2, 11), "TAN AH KOW\t");
      EXPECT_EQ(data.find("CHANGED SINCE THE READ"), std::string::npos);
    }
  }
}

// The copy kept with a cover note prints its texts as they stand, blanks included, in the proposer's
// and the vehicle's sections and in the NCD letter; only the claims' vehicle numbers, insurers and
// natures are trimmed. The record under entry prints the same texts trimmed.
TEST_F(SaveTest, TheCopyKeptWithItsCoverNotePrintsItsTextsAsTheyStand) {
  pelmar::test::InstallFreshMachine();
  cx.State.VehicleMakeText = u"X\uFFFEPROTON";
  r.InsuredName = u"  SYARIKAT ANGKUT JAYA SDN BHD";
  r.VehicleNo = u"  VAN 9 s27 ";
  r.NCDYears = u"2";  // the NCD letter follows the form
  r.ClaimDates = {u"03/03/2023"};
  r.ClaimVehicleNos = {u" WXY 1 "};
  r.ClaimInsurers = {u" INS02 "};
  r.ClaimNatures = {u" Windscreen "};
  r.ClaimAmounts = {u"100"};
  const std::string name = "1.   Name            :  ";
  const std::string vehicle = "1.   Registration No    :  ";
  struct Case {
    const char* name;
    bool coverNote;
    std::string proposer, registration, letter;
  } cases[] = {
      {"the copy kept with its cover note", true, name + "  SYARIKAT ANGKUT JAYA SDN BHD  ",
       vehicle + "  VAN 9 s27 ", "Vehicle No :   VAN 9 s27 \r\n"},
      {"the record under entry", false, name + "SYARIKAT ANGKUT JAYA SDN BHD  ", vehicle + "VAN 9 s27",
       "Vehicle No : VAN 9 s27\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& file : FilesOf(report::InstallationFolder(), "Prop")) std::filesystem::remove(file);
    cx.State.CoverNoteGenerated = c.coverNote;
    cx.State.SnapshotRecord = r;
    ui->ClearTranscript();
    if (c.coverNote) {
      ui->Answer(ui::IDOK);
    } else {
      AnswerWrite(r.ProposalNo.empty() ? BStr() : u"A0001/" + r.ProposalNo, u"A0001/P0100\uFFFBST1", 0);
    }
    ASSERT_TRUE(Print()) << (BoxTexts().empty() ? std::string() : ToUtf8(BoxTexts().back()));
    auto printed = FilesOf(report::InstallationFolder(), "Prop");
    ASSERT_EQ(printed.size(), 1u);
    const std::string text = Bytes(printed[0]);
    EXPECT_NE(text.find(c.proposer), std::string::npos);
    EXPECT_NE(text.find(c.registration), std::string::npos);
    EXPECT_NE(text.find(c.letter), std::string::npos);
    auto fit = [](std::string value, std::size_t width) {
      value.resize(width, ' ');
      return value;
    };
    EXPECT_NE(text.find("a.   " + fit("03-Mar-2023", 18) + "  " + fit("WXY 1", 14) + "  " + fit("INS02", 22) + "  " +
                        fit("Windscreen", 34) + "  "),
              std::string::npos);
  }
}

}  // namespace
}  // namespace pelmar::proposal::test
