// The Proposer page on its page file: a record restored and saved again for a person and a
// company, the switch between them, and the reads of a proposal and a quotation by status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "pages/proposal/pages/proposer_page.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/address_boxes.h"
#include "platform/files/machine.h"

namespace pelmar::proposal::test {
namespace {

using toolkit::modStdFunc::Split;

// Widens the screen fixture with the answers the Proposer page's lists, reads and date checks
// take. The parameter read is answered again with a fuller list, and the motor classes with a
// trailer row beside the private car.
class ProposerPageTest : public ProposalScreenTest {
 protected:
  void SetUp() override {
    ProposalScreenTest::SetUp();
    // Parameters the tests below lean on: 1030's INSURED is the named driver the page puts in by
    // default, and 1098's 17 is the minimum driving age the date-of-birth message quotes.
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1001", u"TP"}, {u"1009", u"99"}, {u"1011", u"CO"}, {u"1025", u"6"}, {u"1026", u"10"},
                           {u"1030", u"INSURED"}, {u"1031", u"TBA"}, {u"1040", u"TR1"}, {u"1061", u"ND"},
                           {u"1062", u"ANY AUTHORISED DRIVER"}, {u"1065", u"PU"}, {u"1066", u"CU"}, {u"1097", u"16"},
                           {u"1098", u"17"}}));
    // The third column of a class row is what a save leaves as `ClassPIAMCode`: 11 for PC1.
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"PC1", u"PRIVATE CAR", u"11", u"01"}, {u"TR1", u"TRAILER", u"12", u"02"}}));
    // The scopes of cover for the scope list; ND is the named-driver scope the insured-type switch
    // test chooses.
    server.Answer(u"Cavrel.Find.Browse", u"3", Records({{u"CO", u"Comprehensive"}, {u"ND", u"Named driver"},
                                                        {u"TP", u"Third party"}}));
    // Each class's use list holds PU and CU. The insured-type switch expects CU shown for a
    // company and PU for a person.
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBPC1", Records({{u"PU", u"Private use"}, {u"CU", u"Company use"}}));
    server.Answer(u"Cavrel.Find.Browse", u"6\uFFFBTR1", Records({{u"PU", u"Private use"}, {u"CU", u"Company use"}}));
    // The states by code. A save turns the record's SEL into the `StateName` SELANGOR.
    server.Answer(u"DazoRodazaded.Find.Browse", u"3", Records({{u"SEL", u"SELANGOR"}, {u"KUL", u"KUALA LUMPUR"}}));
    // Occupation codes 11 and 12 with the names the occupation boxes show.
    server.Answer(u"DazoRodazaded.Find.Browse", u"0", Records({{u"11", u"CLERK"}, {u"12", u"TRADER"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"13", Records({{u"TA1", u"Town one"}}));
    server.Answer(u"DazoRodazaded.Find.Browse", u"14", Records({{u"RL1", u"Risk one"}}));
    server.Answer(u"UlvoGlobal.Client.Find", u"1", Records({{u"MYS", u"MALAYSIA"}}));
    // Parameter 1127's date, 01-Jul-2024, decides the premium tab. An effective date before it
    // shows "Premium", and one on or after it shows "RMTPremium".
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127",
                  Records({{u"1127", u"Rated premium from", u"01-Jul-2024"}}));
    // The recent-item lists the installation sets up.
    for (const char16_t* list : {u"Recent Proposal List", u"Recent Quotation List"}) {
      // Each recent-item list gets its Head and a Max of 5 under the installation's UI key.
      BStr key = BStr(u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\") + list;
      toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"Head", u"Item");
      toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, key, u"Max", u"5");
    }
  }

  // The frame with the Proposer page's own steps.
  void Open() {
    // The frame is shown and settled before its component and tab page class are taken, so both
    // exist when read.
    fe.Show(u"mpromain.htm");
    fe.Settle();
    component = std::dynamic_pointer_cast<ProposalComponent>(fe.CurrentPageClass()->Context());
    // A failed ASSERT inside this void helper ends only the helper; the calling test goes on with
    // a null pointer.
    ASSERT_TRUE(component);
    // The tab page class in use must be the Proposer page, the frame's first tab as opened here.
    proposer = std::dynamic_pointer_cast<Proposer>(fe.CurrentTabPageClass());
    ASSERT_TRUE(proposer);
  }
  // Each lookup goes to the tab document, not the frame's; `El` and `Val` do not check for a
  // missing element.
  dom::DocumentPtr Page() { return fe.TabDocument(); }
  dom::ElementPtr El(const char16_t* id) { return Page()->GetElementById(id); }
  BStr Val(const char16_t* id) { return El(id)->Value(); }

  // The server keeps the record as the save string lays it out; its read answers the same slots
  // with the risk location of the save's last slot in slot 182.
  void StoreForRead(const BStr& key, std::int32_t status) {
    // The record is serialized as it stands at this call. Tests therefore set the record, store
    // it, then change it, so a read that applied shows the stored values again.
    std::vector<BStr> f = Split(modProposal::BuildSaveString(*component), u"\uFFFE");
    f[182] = f[183];
    f.pop_back();
    // The read's key is the proposal key followed by the user, the agent code and "0", each after
    // the separator; `status` is the answer's status.
    server.Answer(u"Cavrel.Proposal.Read", key + u"\uFFFBagent01\uFFFBA0001\uFFFB0", JoinText(f, u"\uFFFE"), status);
  }
  // Only the number is typed. The read's key adds the agent code in front ("A0001/" + number), so
  // `StoreForRead` must be given that full key.
  void ReadByLink(const BStr& number) {
    El(u"txtProposalNo")->SetValue(number);
    El(u"lnkGo")->Click();
  }

  std::shared_ptr<Proposer> proposer;
};

// A person's record stored and read back through the page. The page is then saved to the record
// again, and each field must come back unchanged apart from those the page derives or normalizes.
TEST_F(ProposerPageTest, APersonRestoredAndSavedKeepsTheRecord) {
  Open();
  ProposalRecord& r = component->Record;
  r.InsuredType = u"P";
  r.InsuredName = u"TAN AH KOW";
  r.Address = u"1 JALAN A\r\nTAMAN B\r\nPETALING JAYA\r\nSELANGOR";
  r.PostCode = u"46000";
  r.City = u"PJ";
  r.StateCode = u"SEL";
  r.TownArea = u"TA1";
  r.Nationality = u"MYS";
  r.RiskLocation = u"RL1";
  r.NRIC = u"A1234567";  // an army number: not of the new form
  r.OldIC = u"B7654321";
  r.HouseTel = u"03-1234-5678";
  r.BusinessTel = u"0387654321";
  r.MobileTel = u"012-3456789";
  r.Email = u"tan@example.com";
  r.Gender = u"F";
  r.MaritalStatus = u"M";
  r.DateOfBirth = u"01-Jan-1980";
  r.LicenceNo = u"L123";
  r.LicenceDate = u"01-Feb-2000";
  r.LicenceClass = u"D";
  r.GarageCode = u"02";
  r.OccupationCode = u"11";
  r.Occupation = u"CLERK";
  r.ClassCode = u"PC1";
  r.UseCode = u"PU";
  r.ScopeOfCover = u"CO";
  r.VehicleNo = u"TBA";
  r.GSTRegistered = u"1";
  r.GSTRegNo = u"G123";
  r.VehicleForBusiness = u"0";
  r.Mortgagee = u"BANK A";
  r.OldPolicyNo = u"OP1";
  // Stored under the key the link read will ask for: agent code, then the number typed.
  StoreForRead(u"A0001/P0100", 0);
  ReadByLink(u"P0100");

  // On failure the first message's text is streamed, so the box that interrupted the read is seen.
  EXPECT_TRUE(BoxTexts().empty()) << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts()[0]));
  EXPECT_EQ(r.ProposalNo, u"P0100");
  // The person option is checked and the company's section is hidden by its style.
  EXPECT_TRUE(El(u"optPersonal")->Checked());
  EXPECT_EQ(El(u"actCompany")->GetStyle().Display(), u"none");
  EXPECT_EQ(Val(u"txtAdd4"), u"SELANGOR");
  // Dashes in stored telephone numbers are dropped on the way onto the page.
  EXPECT_EQ(Val(u"txtHouseTel"), u"0312345678");  // the read takes the dashes out
  EXPECT_EQ(Val(u"txtMobileTel"), u"0123456789");
  // An NRIC not of the new form ticks the army box. The old IC box then shows "-" and is
  // read-only, whatever old IC the record held (B7654321 here).
  EXPECT_TRUE(El(u"chkArmyIC")->Checked());
  EXPECT_EQ(Val(u"txtOldIC"), u"-");
  EXPECT_TRUE(El(u"txtOldIC")->ReadOnly());
  EXPECT_EQ(Val(u"txtOccupation"), u"CLERK");
  EXPECT_EQ(Val(u"cboGender"), u"F");
  EXPECT_EQ(Val(u"cboVehGar"), u"02");
  EXPECT_EQ(Val(u"cboRiskLoc"), u"RL1");
  // The vehicle awaits registration: no period.
  EXPECT_EQ(Val(u"txtVehNo"), u"TBA");
  // With vehicle number TBA the effective date is empty and disabled, Calculate is disabled and
  // Save stays enabled.
  EXPECT_TRUE(Val(u"txtEffDate").empty());
  EXPECT_TRUE(El(u"txtEffDate")->Disabled());
  EXPECT_EQ(El(u"lblCoverPeriod")->ClassName(), u"clsLabel");
  EXPECT_FALSE(fe.CommandButton(u"cmdMPCalcPremium")->enabled);
  EXPECT_TRUE(fe.CommandButton(u"cmdMPSave")->enabled);

  // A copy taken before the save, so each listed member can be compared with what the page wrote
  // back.
  ProposalRecord before = r;
  // Writes the Proposer page's boxes back into the component's record, as the frame does on
  // leaving the tab.
  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  for (auto member : {&ProposalRecord::InsuredType, &ProposalRecord::InsuredName, &ProposalRecord::Address,
                      &ProposalRecord::PostCode, &ProposalRecord::City, &ProposalRecord::StateCode,
                      &ProposalRecord::TownArea, &ProposalRecord::Nationality, &ProposalRecord::RiskLocation,
                      &ProposalRecord::NRIC, &ProposalRecord::HouseTel, &ProposalRecord::BusinessTel,
                      &ProposalRecord::MobileTel, &ProposalRecord::Email, &ProposalRecord::Gender,
                      &ProposalRecord::MaritalStatus, &ProposalRecord::DateOfBirth, &ProposalRecord::LicenceNo,
                      &ProposalRecord::LicenceClass, &ProposalRecord::GarageCode, &ProposalRecord::OccupationCode,
                      &ProposalRecord::Occupation, &ProposalRecord::ClassCode, &ProposalRecord::UseCode,
                      &ProposalRecord::ScopeOfCover, &ProposalRecord::VehicleNo, &ProposalRecord::GSTRegistered,
                      &ProposalRecord::GSTRegNo, &ProposalRecord::VehicleForBusiness, &ProposalRecord::Mortgagee,
                      &ProposalRecord::OldPolicyNo})
    EXPECT_EQ(r.*member, before.*member) << ToUtf8(before.*member);
  // Fields the save changes on purpose. The army case writes "-" as the old IC, and the licence
  // date's month is upper-cased (01-Feb-2000 becomes 01-FEB-2000).
  EXPECT_EQ(r.OldIC, u"-");
  EXPECT_EQ(r.LicenceDate, u"01-FEB-2000");
  // An FTZ indicator never set in the record is saved as "0" for a person.
  EXPECT_EQ(r.FTZInd, u"0");
  EXPECT_EQ(r.StateName, u"SELANGOR");
  EXPECT_EQ(r.ClassPIAMCode, u"11");
  EXPECT_TRUE(r.EffectiveDate.empty());
  // The save also fills the component's entered client, with the telephone in its dashless form.
  EXPECT_EQ(component->State.EnteredClient.Name, u"TAN AH KOW");
  EXPECT_EQ(component->State.EnteredClient.HouseTel, u"0312345678");
}

// A company on a trailer class with a five-line address. The read shows the company's boxes, and
// the save keeps the stored lines unless a box is changed.
TEST_F(ProposerPageTest, ACompanyRestoredAndSavedKeepsTheRecord) {
  Open();
  ProposalRecord& r = component->Record;
  r.InsuredType = u"C";
  r.InsuredName = u"ACME SDN BHD";
  // Five lines: joined, the fourth and fifth are longer than a line may be.
  const BStr stored = u"LOT 1\r\nJalan Perusahaan 2\r\nKAWASAN 3\r\nSEKSYEN 15 SHAH ALAM\r\nKUALA LUMPUR";
  r.Address = stored;
  r.BusRegNo = u"123456-X";
  r.BusinessTel = u"03-5555-1234";
  r.HouseTel = u"";
  r.MobileTel = u"019-1234567";
  r.Email = u"info@acme.example";
  r.OccupationCode = u"12";
  r.Occupation = u"TRADER";
  r.FTZInd = u"1";
  r.ClassCode = u"TR1";
  r.ScopeOfCover = u"CO";
  r.UseCode = u"CU";
  // A trailer class keeps "-" as its vehicle number; `TrailerNo` carries the trailer's own.
  r.VehicleNo = u"-";
  r.TrailerNo = u"TRL 1";
  r.EffectiveDate = u"15-Jun-2024";
  r.ExpiryDate = u"14-Jun-2025";
  r.GarageCode = u"";
  // A different key from the person test, so the two stored reads never share an answer.
  StoreForRead(u"A0001/P0200", 0);
  ReadByLink(u"P0200");

  EXPECT_TRUE(El(u"optCompany")->Checked());
  EXPECT_EQ(El(u"actPersonal")->GetStyle().Display(), u"none");
  // The company's telephone boxes also lose the stored dashes.
  EXPECT_EQ(Val(u"txtCompBusTel"), u"0355551234");
  EXPECT_EQ(Val(u"txtCompMobileTel"), u"0191234567");
  EXPECT_EQ(Val(u"txtOccupationB"), u"TRADER");
  // `FTZInd` "1" checks the FTZ yes option.
  EXPECT_TRUE(El(u"optFTZYes")->Checked());
  // A trailer class: no vehicle number of its own.
  EXPECT_EQ(Val(u"txtVehNo"), u"-");
  EXPECT_TRUE(El(u"txtVehNo")->ReadOnly());
  // The fourth box holds the fourth line and the ones after it.
  EXPECT_EQ(Val(u"txtAdd2"), u"Jalan Perusahaan 2");
  EXPECT_EQ(Val(u"txtAdd4"), u"SEKSYEN 15 SHAH ALAM KUALA LUMPUR");
  // An empty garage code shows as 03 in the garage list.
  EXPECT_EQ(Val(u"cboVehGar"), u"03");
  // Before the start date of parameter 1127 the tariff premium tab.
  EXPECT_EQ(Val(u"txtEffDate"), u"15-Jun-2024");
  EXPECT_TRUE(fe.Tab(u"Premium")->visible);
  EXPECT_FALSE(fe.Tab(u"RMTPremium")->visible);
  // The component's flag follows the tab shown: false while the tariff tab is in use.
  EXPECT_FALSE(component->State.RatedPremiumTab);

  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  EXPECT_EQ(r.InsuredType, u"C");
  EXPECT_EQ(r.BusRegNo, u"123456-X");
  EXPECT_EQ(r.BusinessTel, u"0355551234");
  EXPECT_EQ(r.MobileTel, u"0191234567");
  EXPECT_EQ(r.FTZInd, u"1");
  // A company's save writes service tax "0", marital status "C" and no gender, none of which the
  // record was given.
  EXPECT_EQ(r.ServiceTaxPct, u"0");
  EXPECT_EQ(r.MaritalStatus, u"C");
  EXPECT_TRUE(r.Gender.empty());
  // The boxes left as shown: every stored line, none merged, in upper case.
  EXPECT_EQ(r.Address, vb::UCase(stored));
  EXPECT_EQ(r.ClassCode, u"TR1");
  EXPECT_EQ(r.VehicleNo, u"-");
  EXPECT_EQ(r.Occupation, u"TRADER");
  // One box changed: that line alone takes the page's form.
  El(u"txtAdd3")->SetValue(u" kawasan baru ");
  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  EXPECT_EQ(r.Address, u"LOT 1\r\nJALAN PERUSAHAAN 2\r\nKAWASAN BARU\r\nSEKSYEN 15 SHAH ALAM\r\nKUALA LUMPUR");

  // From the start date the rated premium tab.
  El(u"txtEffDate")->SetValue(u"01-Jul-2024");
  // Leaving the box runs the date check. That check moves the premium tab and sets the expiry
  // date.
  El(u"txtEffDate")->Blur();
  EXPECT_TRUE(fe.Tab(u"RMTPremium")->visible);
  EXPECT_FALSE(fe.Tab(u"Premium")->visible);
  // The expiry is one year less a day after the effective date: 01-Jul-2024 gives 30-Jun-2025.
  EXPECT_EQ(Val(u"txtExpDate"), u"30-Jun-2025");
}

// The clicks do not change `r.InsuredType`. Each click is compared with the type still in the
// record, not with the option clicked before.
TEST_F(ProposerPageTest, TheInsuredTypeSwitchResetsTheNamedDriversOnlyWhenItDiffersFromTheRecord) {
  Open();
  ProposalRecord& r = component->Record;
  auto twoDrivers = [&] {
    r.DriverNames = {u"A", u"B"};
    r.DriverICNos = {u"1", u"2"};
  };
  // The record says company and company is clicked: the drivers stay as they were and the use list
  // shows CU.
  r.InsuredType = u"C";
  twoDrivers();
  El(u"optCompany")->Click();
  EXPECT_EQ(r.DriverNames, (TextList{u"A", u"B"}));
  EXPECT_EQ(Val(u"cboUse"), u"CU");
  // Person clicked while the record says company: the named drivers shrink to one empty entry and
  // the use becomes PU.
  El(u"optPersonal")->Click();
  EXPECT_EQ(r.DriverNames, TextList{BStr()});
  EXPECT_EQ(r.DriverICNos, TextList{BStr()});
  EXPECT_EQ(Val(u"cboUse"), u"PU");

  // A named-driver scope of a private car keeps the default named driver.
  twoDrivers();
  // With the named-driver scope the reset leaves parameter 1030's INSURED as the single named
  // driver.
  El(u"selSOC")->SetValue(u"ND");
  El(u"optPersonal")->Click();
  EXPECT_EQ(r.DriverNames, TextList{u"INSURED"});
  // The record now says person, so clicking person differs from nothing and the two drivers stay.
  r.InsuredType = u"P";
  twoDrivers();
  El(u"optPersonal")->Click();
  EXPECT_EQ(r.DriverNames, (TextList{u"A", u"B"}));
}

// Proposal reads by the status the server answers. Status 0 applies, and status 3 applies but
// marks the cover note issued with Save disabled. Statuses 1, 2 and 7 show their message and apply
// nothing.
TEST_F(ProposerPageTest, TheProposalReadByStatus) {
  struct Case {
    std::int32_t status;
    BStr box;           // the message, "" for none
    bool applied;       // the record is the one read
    bool saveEnabled;
    bool issued;
  };
  const Case cases[] = {
      {0, u"", true, true, false},
      {3, u"A cover note has been generated for this proposal.", true, false, true},
      {1, u"Record Not Found!", false, true, false},
      {2, u"Incorrect Proposal category!", false, true, false},
      {7, u"An unknown error has occurred. Please consult your system administrator immediately.", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Each case opens the frame again and works on the component that new frame gives.
    Open();
    ProposalRecord& r = component->Record;
    r.InsuredName = u"STORED";
    r.ClassCode = u"PC1";
    StoreForRead(u"A0001/P0300", c.status);
    r.InsuredName = u"ON SCREEN";
    // Both flags are set beforehand, so a read that applies the record is seen clearing them.
    component->State.TariffRecalcNeeded = component->State.ExtCoverChanged = true;
    // The grid's address is kept to prove that a read which applied nothing left the same grid in
    // place.
    const auto* grid = component->ExtCoverGrid.get();
    ui->ClearTranscript();
    // The spaces round the number typed are trimmed; the box afterwards shows "P0300".
    ReadByLink(u" P0300 ");
    EXPECT_EQ(BoxTexts(), c.box.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.box});
    // A read that applied nothing leaves the changes to be rated and the extended-cover grid.
    EXPECT_EQ(component->State.TariffRecalcNeeded, !c.applied);
    EXPECT_EQ(component->State.ExtCoverChanged, !c.applied);
    if (!c.applied) EXPECT_EQ(component->ExtCoverGrid.get(), grid);
    if (!c.box.empty()) {
      // Every message of a proposal read carries the caption "Get Proposal"; only the first is
      // checked here.
      EXPECT_EQ(ui->Transcript()[0].caption, u"Get Proposal");
    }
    EXPECT_EQ(r.InsuredName, c.applied ? u"STORED" : u"ON SCREEN");
    EXPECT_EQ(Val(u"txtProposalNo"), u"P0300");
    EXPECT_EQ(fe.CommandButton(u"cmdMPSave")->enabled, c.saveEnabled);
    // Print Proposal stays enabled whatever the status, while Save follows the case.
    EXPECT_TRUE(fe.CommandButton(u"cmdMPPrint")->enabled);
    EXPECT_EQ(component->State.CoverNoteGenerated, c.issued);
    // Only the issued case (status 3) keeps a snapshot string.
    EXPECT_EQ(!component->State.SnapshotString.empty(), c.issued);
  }
}

// A stored record whose slot 47 holds no truth value is refused whole. One message beginning "13:"
// is shown and the entry keeps what was on screen.
TEST_F(ProposerPageTest, AProposalWhoseFlagIsNoTruthValueLeavesTheEntryAsItWas) {
  Open();
  ProposalRecord& r = component->Record;
  r.InsuredName = u"STORED";
  // Laid out as `StoreForRead` does, with slot 47 replaced before the answer is set; the answer is
  // given with no status.
  std::vector<BStr> f = Split(modProposal::BuildSaveString(*component), u"\uFFFE");
  f[182] = f[183];
  f.pop_back();
  f[47] = u"perhaps";
  server.Answer(u"Cavrel.Proposal.Read", u"A0001/P0400\uFFFBagent01\uFFFBA0001\uFFFB0", JoinText(f, u"\uFFFE"));
  r.InsuredName = u"ON SCREEN";
  ui->ClearTranscript();
  ReadByLink(u"P0400");
  EXPECT_EQ(r.InsuredName, u"ON SCREEN");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 3), u"13:");
}

TEST_F(ProposerPageTest, TheQuotationReadByStatus) {
  // An 84-slot quotation of the class given.
  auto quotation = [](const BStr& classCode, const BStr& proposalKey) {
    // An 84-slot quotation where only a few slots are filled. Slot 1 becomes the insured name,
    // slot 2 the vehicle number, slot 3 a proposal key and slot 5 the class checked against the
    // category.
    std::vector<BStr> f(84);
    f[1] = u"QUOTED";
    f[2] = u"WQT 1";
    f[3] = proposalKey;
    f[4] = u"P";
    f[5] = classCode;
    f[6] = u"CO";
    f[7] = u"15-Jun-2024";
    f[8] = u"14-Jun-2025";
    f[18] = u"0";
    return JoinText(f, u"\uFFFE");
  };
  struct Case {
    std::int32_t status;
    BStr answer;
    std::vector<BStr> boxes;
    BStr insuredName;
    BStr quotationBox;
  };
  // Unlike the proposal read's key, the quotation read's key ends at the agent code, with no
  // trailing "0".
  const BStr key = u"A0001/Q0001\uFFFBagent01\uFFFBA0001";
  // Status 0 applies a PC1 quotation but refuses class MC9 as the wrong category. Status 2, with a
  // proposal key in slot 3, shows its message and reads that proposal instead, emptying the
  // quotation box.
  const Case cases[] = {
      {0, quotation(u"PC1", u""), {}, u"QUOTED", u"Q0001"},
      {0, quotation(u"MC9", u""), {u"Incorrect Proposal category!"}, u"ON SCREEN", u"Q0001"},
      {1, u"", {u"Record Not Found!"}, u"ON SCREEN", u"Q0001"},
      {2, quotation(u"PC1", u"A0001/P/0500"), {u"A proposal has been generated for this quotation."}, u"FROM PROPOSAL",
       u""},
      {5, u"", {u"An unknown error has occurred. Please consult your system administrator immediately."}, u"ON SCREEN",
       u"Q0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Open();
    ProposalRecord& r = component->Record;
    r.InsuredName = u"FROM PROPOSAL";
    r.ClassCode = u"PC1";
    // The proposal the status-2 quotation names is stored first, so its read can apply "FROM
    // PROPOSAL".
    StoreForRead(u"A0001/P/0500", 0);
    server.Answer(u"Cavrel.Quotation.Read", key, c.answer, c.status);
    r.InsuredName = u"ON SCREEN";
    component->State.TariffRecalcNeeded = component->State.ExtCoverChanged = true;
    // The last save's answer was lost: the server may hold this entry as a proposal already.
    component->State.WriteUnconfirmed = true;
    ui->ClearTranscript();
    El(u"txtQuotationNo")->SetValue(u"Q0001");
    El(u"lnkGo1")->Click();
    EXPECT_EQ(BoxTexts(), c.boxes);
    // A quotation read into the entry keeps the mark (the next Save and Print Proposal ask first);
    // only the proposal read in its place clears it.
    EXPECT_EQ(component->State.WriteUnconfirmed, c.insuredName != u"FROM PROPOSAL");
    // Anything other than the on-screen name means a record was applied, from the quotation or
    // from its proposal.
    const bool applied = c.insuredName != u"ON SCREEN";
    EXPECT_EQ(component->State.TariffRecalcNeeded, !applied);
    EXPECT_EQ(component->State.ExtCoverChanged, !applied);
    // Every message of a quotation read carries the caption "Get Quotation".
    for (const auto& b : ui->Transcript()) EXPECT_EQ(b.caption, u"Get Quotation");
    EXPECT_EQ(r.InsuredName, c.insuredName);
    EXPECT_EQ(Val(u"txtQuotationNo"), c.quotationBox);
    if (c.insuredName == u"QUOTED") {
      // An applied quotation leaves its number in the record, INSURED as the named driver and its
      // vehicle number on the page.
      EXPECT_EQ(r.QuotationNo, u"Q0001");
      EXPECT_EQ(r.DriverNames, TextList{u"INSURED"});
      EXPECT_EQ(Val(u"txtVehNo"), u"WQT 1");
    }
    if (c.insuredName == u"FROM PROPOSAL") {
      // The proposal number keeps what follows the agent code: "A0001/P/0500" shows as "P/0500".
      EXPECT_EQ(r.ProposalNo, u"P/0500");
      EXPECT_EQ(Val(u"txtProposalNo"), u"P/0500");
    }
  }
}

}  // namespace
}  // namespace pelmar::proposal::test

namespace pelmar::proposal::test {
namespace {

// Each check as the user leaves the box: the messages it shows, what the box holds afterwards and
// where the focus is.
TEST_F(ProposerPageTest, TheInsuredsFieldChecks) {
  // Each case gives the box, the value typed, the messages expected and the box's value
  // afterwards. `focus` and `other` are checked only when set.
  struct Case {
    const char* name;
    std::function<void()> given;
    const char16_t* box;
    BStr value;
    std::vector<BStr> boxes;
    BStr after;
    const char16_t* focus;  // nullptr: not looked at
    const char16_t* other = nullptr;  // a second box and its value afterwards
    BStr otherValue = {};
  };
  auto none = [] {};
  auto oldDash = [this] { El(u"txtOldIC")->SetValue(u"-"); };
  auto newDash = [this] { El(u"txtNRIC")->SetValue(u"-"); };
  auto motorcycle = [this] { component->State.MotorcycleClassName = u"MOTORCYCLE"; };
  // Each licence case uses an effective date of 15-Jun-2024, the date the age and years of driving
  // are measured to.
  auto licence = [this](const char16_t* date) {
    return [this, date] {
      component->Record.EffectiveDate = u"15-Jun-2024";
      El(u"txtLicenseDate")->SetValue(date);
    };
  };
  // The server's minimum driving age for private cars replaced, a licence from 2012.
  auto minimumAge = [this, licence](const char16_t* value) {
    return [this, licence, value] {
      licence(u"01-Jan-2012")();
      BStr& list = component->Toolkit().SystemParameterList;
      // Rewrites parameter 1098's entry in the component's cached list directly, so the check
      // reads the new minimum without another server read.
      list = vb::Replace(list, u"1098\uFFFE17", u"1098\uFFFE" + std::u16string(value));
    };
  };
  auto army = [this] { El(u"chkArmyIC")->Click(); };
  // The message both a wrong fixed-line prefix and a wrong mobile prefix show.
  const BStr prefixMessage =
      u"Invalid phone number prefix!\r\ne.g. : 003 for House and Business Phone, 012 for Mobile Phone";
  // Licence 2012 to effective date 2024 is 12 years, plus 17 gives 29. Born 1996, the age is 28,
  // so 29 > 28 refuses and empties the licence box. A 2013 licence gives 11 + 17 = 28, which is
  // not above 28 and passes.
  const Case cases[] = {
      {"new number with its dashes", none, u"txtNRIC", u"800111011123", {}, u"800111-01-1123", nullptr, u"txtDOB",
       u"11-Jan-1980"},
      {"new number of no date", none, u"txtNRIC", u"801399011123",
       {u"New IC number incorrect. Format [800111-01-1123]."}, u"", nullptr},
      // Month 13 passes the date test read month first (13 January), but is no birth date.
      {"new number of month 13", none, u"txtNRIC", u"801311011123",
       {u"New IC number incorrect. Format [800111-01-1123]."}, u"", nullptr, u"txtDOB", u""},
      {"nil beside an old dash", oldDash, u"txtNRIC", u"nil", {u"New IC number incorrect. Format [111111-01-1111]."},
       u"", nullptr},
      {"army number: anything", army, u"txtNRIC", u"ARMY/77", {}, u"ARMY/77", nullptr, u"txtOldIC", u"-"},
      {"old number too long", none, u"txtOldIC", u"A123456789", {u"Old IC number incorrect. Format [A1234567]."}, u"",
       nullptr},
      {"old dash beside a new dash", newDash, u"txtOldIC", u"na", {u"Old IC number incorrect. Format [A1234567]."},
       u"", nullptr},
      {"old number kept", none, u"txtOldIC", u"a1234567", {}, u"a1234567", nullptr},
      {"sixteen on a private car", none, u"txtDOB", u"01-Jan-2008", {u"Age must be 17 or above."}, u"", u"txtDOB"},
      {"sixteen on a motorcycle", motorcycle, u"txtDOB", u"01-Jan-2008", {}, u"01-Jan-2008", nullptr},
      {"born before 1900", none, u"txtDOB", u"01-Jan-1899", {u"Minimum year of the date must greater than 1900!"}, u"",
       u"txtDOB"},
      {"licence too old for the age", licence(u"01-Jan-2012"), u"txtDOB", u"01-Jan-1996",
       {u"Invalid driving license date. Years of Driving plus 17 (minimum driving age) must not exceed Driver's age. "
        u"\r\n[29 > 28]"},
       u"01-Jan-1996", u"txtLicenseDate", u"txtLicenseDate", u""},
      // A minimum no whole number holds cannot be checked against: the date is refused.
      {"minimum driving age beyond a whole number", minimumAge(u"-08888888888"), u"txtDOB", u"01-Jan-1996",
       {u"Invalid driving license date. Years of Driving plus -08888888888 (minimum driving age) must not exceed "
        u"Driver's age."},
       u"01-Jan-1996", u"txtLicenseDate", u"txtLicenseDate", u""},
      {"licence a year later", licence(u"01-Jan-2013"), u"txtDOB", u"01-Jan-1996", {}, u"01-Jan-1996", nullptr,
       u"txtLicenseDate", u"01-Jan-2013"},
      {"licence after today", none, u"txtLicenseDate", u"01-Jan-2025",
       {u"License date MUST NOT be later than today's date."}, u"", u"txtLicenseDate"},
      {"telephone too short", none, u"txtHouseTel", u"1234567", {u"Invalid phone number!"}, u"", nullptr},
      {"telephone of no prefix", none, u"txtBusTel", u"0991234567", {prefixMessage}, u"", nullptr},
      {"telephone of its prefix", none, u"txtBusTel", u"0031234567", {}, u"0031234567", nullptr},
      {"mobile of a fixed prefix", none, u"txtMobileTel", u"0031234567", {prefixMessage}, u"", nullptr},
      {"postcode too short", none, u"txtPostCode", u"4600", {u"Invalid postcode"}, u"", u"txtPostCode"},
      {"no postcode", none, u"txtPostCode", u"", {}, u"", nullptr, u"txtCity", u""},
      {"address of one character", none, u"txtAdd", u"A",
       {u"Invalid address!\r\nAddress must be at least 2 characters long."}, u"A", nullptr},
  };
  // The prefix lists are set on each freshly opened component before the case's own setup runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    component->State.Lists.FixedLinePrefixes = {u"003\uFFFEKL"};
    component->State.Lists.MobilePrefixes = {u"012\uFFFEMobile"};
    c.given();
    ui->ClearTranscript();
    El(c.box)->SetValue(c.value);
    // The check runs on leaving the box, as the user would trigger it.
    El(c.box)->Blur();
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(Val(c.box), c.after);
    if (c.focus) {
      EXPECT_EQ(Page()->ActiveElement()->Id(), c.focus);
    }
    if (c.other) {
      EXPECT_EQ(Val(c.other), c.otherValue);
    }
  }
}

// A new insured whose name and new IC match one client. The page's empty boxes take the client's
// values, and boxes already typed keep theirs.
TEST_F(ProposerPageTest, ANewInsuredIsLookedUpAmongTheClients) {
  // A 25-slot client row: code, name, new IC (slot 3), an address of newline-separated lines (slot
  // 9), house telephone (slot 14) and type (slot 19).
  auto client = [](const BStr& code, const BStr& name) {
    std::vector<BStr> f(25);
    f[0] = code;
    f[1] = name;
    f[3] = u"800111-01-1123";
    f[9] = u"1 JALAN\nTAMAN";
    f[14] = u"03-1234-5678";
    f[19] = u"P";
    return JoinText(f, u"\uFFFE");
  };
  Open();
  El(u"txtInsuredName")->SetValue(u"O'BRIEN");
  El(u"txtHouseTel")->SetValue(u"0399999999");
  // The name goes into the lookup with its apostrophe doubled, followed by the IC in its dashed
  // form.
  server.Answer(u"UlvoGlobal.Client.Validate", u"O''BRIEN\uFFFB800111-01-1123", client(u"CL1", u"O'BRIEN"));
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1", client(u"CL1", u"O'BRIEN"));
  El(u"txtNRIC")->SetValue(u"800111011123");
  El(u"txtNRIC")->Blur();
  // One client: the still-empty fields take its values.
  EXPECT_EQ(Val(u"txtClientCode"), u"CL1");
  EXPECT_EQ(Val(u"txtHouseTel"), u"0399999999");
  // The client's address lines go one to a box, split at the newlines.
  EXPECT_EQ(Val(u"txtAdd"), u"1 JALAN");
  EXPECT_EQ(Val(u"txtAdd2"), u"TAMAN");
  EXPECT_EQ(component->State.StoredClient.ClientCode, u"CL1");
  // The record takes the client's telephone without its dashes, while the house telephone box
  // keeps what was typed.
  EXPECT_EQ(component->Record.HouseTel, u"0312345678");

  // With a client code on the page nobody is looked up.
  server.calls.clear();
  El(u"txtNRIC")->SetValue(u"800111011123");
  El(u"txtNRIC")->Blur();
  // The IC is left again with a client code on the page, and no Validate call may be made.
  for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"Validate"), BStr::npos);
}

// A client's address of five lines in mixed case, held with the boxes in upper case: the page saved
// with the new-address box ticked (no address), then cleared, refills the boxes and holds the
// client's address again, so the boxes count as unchanged and the save writes its five lines, not
// the joined fourth box (longer than a line may be) as one.
TEST_F(ProposerPageTest, TheNewAddressBoxClearedGivesTheClientsAddressBackWhole) {
  // The client's address is five mixed-case lines. Joined, the fourth and fifth fill the fourth
  // box.
  std::vector<BStr> f(25);
  f[0] = u"CL1";
  f[1] = u"TAN AH KOW";
  f[3] = u"800111-01-1123";
  f[9] = u"No. 12, Jalan Mawar 3\nTaman Bunga Raya\nSeksyen 7\nOff Jalan Tun Razak\nKuala Lumpur";
  f[19] = u"P";
  const BStr client = JoinText(f, u"\uFFFE");
  Open();
  El(u"txtInsuredName")->SetValue(u"TAN AH KOW");
  server.Answer(u"UlvoGlobal.Client.Validate", u"TAN AH KOW\uFFFB800111-01-1123", client);
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1", client);
  El(u"txtNRIC")->SetValue(u"800111011123");
  El(u"txtNRIC")->Blur();
  ASSERT_EQ(Val(u"txtClientCode"), u"CL1");
  // What the save must write: the client's five lines, upper-cased and joined by CR LF.
  const BStr written = u"NO. 12, JALAN MAWAR 3\r\nTAMAN BUNGA RAYA\r\nSEKSYEN 7\r\nOFF JALAN TUN RAZAK\r\nKUALA LUMPUR";
  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  EXPECT_EQ(component->Record.Address, written);

  // Ticking the new-address box empties the address boxes, and a save then writes no address.
  El(u"chkNewAdd")->Click();
  EXPECT_EQ(Val(u"txtAdd"), u"");
  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  EXPECT_EQ(component->Record.Address, u"");
  El(u"chkNewAdd")->Click();
  // Unticking refills the boxes, with the fourth holding the fourth and fifth lines joined.
  EXPECT_EQ(vb::UCase(Val(u"txtAdd4")), u"OFF JALAN TUN RAZAK KUALA LUMPUR");
  modProposal::SavePageToRecord(*component, kTabProposer, Page());
  EXPECT_EQ(component->Record.Address, written);
  // The five lines written also pass the toolkit's address check, unlike a single overlong joined
  // line.
  EXPECT_EQ(toolkit::EntryAddressFault(component->Record.Address), std::nullopt);
}

}  // namespace
}  // namespace pelmar::proposal::test

namespace pelmar::proposal::test {
namespace {

// The searches and enquiries of the Proposer page: the dialog each opens, and what its answer
// does; a closed dialog or a row not chosen changes nothing, "[NONE]" empties.
TEST_F(ProposerPageTest, TheSearchLinksByTheirAnswers) {
  // The dialogs run with the installation path set and its Temp folder present on the test's
  // machine.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\Pelmar");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  struct Case {
    const char16_t* link;
    const char16_t* url;
    BStr argument;
    const char16_t* answer;
    const char16_t* box;
    const char16_t* shown;
    BStr call;  // the read the answer leads to, or none
  };
  // The separators the expected arguments and read keys are built with.
  const BStr P = u"\uFFFB", D = u"\uFFFD";
  // A search answers "True;code;text" or "False", and an enquiry answers a bare code or nothing.
  // Only an answer that names a proposal, quotation or client leads to a read; a bare code is
  // trimmed first.
  const Case cases[] = {
      {u"lnkSearch", u"dlgSrch.htm", u"SearchProposalNo", u"True;P0009;TAN", u"txtProposalNo", u"P0009",
       u"Cavrel.Proposal.Read|A0001/P0009" + P + u"agent01" + P + u"A0001" + P + u"0"},
      {u"lnkSearch", u"dlgSrch.htm", u"SearchProposalNo", u"False", u"txtProposalNo", u"", BStr()},
      {u"lnkSearch1", u"dlgEnq.htm", u"Quotation Enquiry" + D + u"A0001" + D + u"agent01", u"Q0007",
       u"txtQuotationNo", u"Q0007", u"Cavrel.Quotation.Read|A0001/Q0007" + P + u"agent01" + P + u"A0001"},
      {u"lnkSearch1", u"dlgEnq.htm", u"Quotation Enquiry" + D + u"A0001" + D + u"agent01", u"", u"txtQuotationNo",
       u"", BStr()},
      {u"lnkSearch2", u"dlgEnq.htm", u"Client Enquiry" + D + u"A0001" + D + u"agent01", u" C0001 ", u"txtClientCode",
       u"C0001", u"UlvoGlobal.Client.Read|C0001"},
      {u"lnkSearchOcc", u"dlgSrch.htm", u"SearchOccupation", u"True;11;CLERK", u"txtOccupation", u"CLERK", BStr()},
      {u"lnkSearchOcc", u"dlgSrch.htm", u"SearchOccupation", u"True;99;[NONE]", u"txtOccupation", u"", BStr()},
      {u"lnkSearchOcc1", u"dlgSrch.htm", u"SearchOccupation", u"True;12;TRADER", u"txtOccupationB", u"TRADER", BStr()},
      {u"lnkSearchMort", u"dlgSrch.htm", u"SearchMortgagee", u"True;MBB;MAYBANK", u"txtMortgagee", u"MAYBANK", BStr()},
      {u"lnkSearchMort", u"dlgSrch.htm", u"SearchMortgagee", u"False", u"txtMortgagee", u"", BStr()},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.link) + " " + ToUtf8(c.answer));
    // The box is emptied first, so what it shows afterwards comes from this case's answer alone.
    El(c.box)->SetValue(u"");
    server.calls.clear();
    ui->ClearTranscript();
    // The answer is queued before the click, since the dialog is answered as soon as it opens.
    fe.AnswerDialog(c.url, Variant(BStr(c.answer)));
    std::size_t before = fe.Dialogs().size();
    El(c.link)->Click();
    fe.Settle();
    // Each click opens exactly one dialog, with the case's page and argument.
    ASSERT_EQ(fe.Dialogs().size(), before + 1);
    EXPECT_EQ(fe.Dialogs().back().url, BStr(c.url));
    EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), c.argument);
    EXPECT_EQ(Val(c.box), BStr(c.shown));
    EXPECT_FALSE(component->State.DialogOpen);
    // Server calls are recorded as "name|argument", matching the `call` strings above.
    bool called = std::find(server.calls.begin(), server.calls.end(), c.call) != server.calls.end();
    EXPECT_EQ(called, !c.call.empty());
  }
  // The codes the occupation and mortgagee searches leave in the record.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;11;CLERK")));
  El(u"lnkSearchOcc")->Click();
  EXPECT_EQ(component->Record.OccupationCode, u"11");
  // "[NONE]" empties the occupation box, yet the record keeps the code answered with it, 99.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;99;[NONE]")));
  El(u"lnkSearchOcc")->Click();
  EXPECT_EQ(component->Record.OccupationCode, u"99");
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;MBB;MAYBANK")));
  El(u"lnkSearchMort")->Click();
  EXPECT_EQ(component->Record.MortgageeCode, u"MBB");
  // A mortgagee answered as "[NONE]" with an empty code leaves no code in the record, and the box
  // then shows "[NONE]" itself.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;;[NONE]")));
  El(u"lnkSearchMort")->Click();
  EXPECT_EQ(component->Record.MortgageeCode, u"");
  EXPECT_EQ(Val(u"txtMortgagee"), u"[NONE]");
}

}  // namespace
}  // namespace pelmar::proposal::test
