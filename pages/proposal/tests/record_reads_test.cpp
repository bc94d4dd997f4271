// The read layouts: a proposal as its save string lays it out read back, the quotation and client
// records, and the errors that end a read.
#include "pages/proposal/record_reads.h"
#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

using proposer::MapProposalRecord;
using proposer::MapQuotationRecord;
using toolkit::modStdFunc::Split;

// Splits a save or record string on U+FFFE, the separator between slots; the list entries inside
// one slot are separated by U+FFFD instead.
std::vector<BStr> Fields(const BStr& text) { return Split(text, u"\uFFFE"); }
// Builds a TextList from literals, so an expected list can be written inline.
TextList L(std::initializer_list<const char16_t*> items) { return TextList(items.begin(), items.end()); }

// The read answer of a stored save string: the same slots, the risk location (save slot 183) in
// slot 182, as the server answers it.
std::vector<BStr> AsReadAnswer(const BStr& saveString) {
  // The save string has 184 slots and the read answer 183, so copying slot 183 down and dropping
  // the last slot gives the layout MapProposalRecord reads.
  std::vector<BStr> f = Fields(saveString);
  // This overwrites the saved PremiumResult40, which has no slot in the read answer; the first
  // test below checks that it comes back empty.
  f[182] = f[183];
  f.pop_back();
  return f;
}

// A client record of 25 slots with the given ones filled.
BStr Client(const std::map<int, BStr>& given) {
  // Unfilled slots stay empty strings, and every index in given must be below 25.
  std::vector<BStr> f(25);
  for (const auto& [i, v] : given) f[static_cast<std::size_t>(i)] = v;
  return JoinText(f, u"\uFFFE");
}

// Each test fills r, and BuildSaveString(cx) writes what r holds, so r and cx work as one record
// and one context.
class RecordReadTest : public ProposalTest {
 protected:
  // A record with two named drivers, two claims, two covers and a value in every slot that could
  // move.
  void FillTwoDriverRecord() {
    // Every list has two distinct entries, so a slot read in the wrong order or from the wrong
    // list shows up as a mismatch.
    r.InsuredName = u"TAN AH KOW";
    r.InsuredType = u"P";
    r.NRIC = u"800111-01-1123";
    r.HouseTel = u"0312345678";
    r.MobileTel = u"0123456789";
    r.VehicleNo = u"WXY 1234";
    r.ClassCode = u"PC1";
    r.ScopeOfCover = u"CO";
    r.EffectiveDate = u"15-Jun-2024";
    r.ExpiryDate = u"14-Jun-2025";
    r.ClientCode = u"CL0001";
    r.QuotationNo = u"Q0009";
    r.DriverNames = L({u"TAN AH KOW", u"LIM MEI LING"});
    r.DriverICNos = L({u"800111-01-1123", u"820202-02-2222"});
    r.DriverOccupations = L({u"11", u"12"});
    r.DriverDOBs = L({u"11-Jan-1980", u"02-Feb-1982"});
    r.DriverRelationships = L({u"SELF", u"SPOUSE"});
    r.DriverLicenceNos = L({u"L1", u"L2"});
    r.DriverLicenceDates = L({u"01-Mar-2000", u"04-Apr-2002"});
    r.DriverGenders = L({u"M", u"F"});
    r.ClaimDates = L({u"01-Jan-2023", u"02-Feb-2023"});
    r.ClaimVehicleNos = L({u"WXY 1234", u"WXY 1234"});
    r.ClaimInsurers = L({u"INS1", u"INS2"});
    r.ClaimNatures = L({u"OD", u"TP"});
    r.ClaimAmounts = L({u"100", u"200"});
    r.ExtCodes = L({u"E1", u"E2"});
    r.ExtSumsInsured = L({u"1000", u"2000"});
    r.ExtPercentages = L({u"1", u"2"});
    r.ExtPremiums = L({u"10", u"20"});
    r.ExtMethods = L({u"P", u"P"});
    r.ExtMinPremiums = L({u"0", u"0"});
    r.UseCode = u"PU";
    r.TownArea = u"TA1";
    r.VehicleForBusiness = u"0";
    r.PremiumResult40 = u"40.00";
    r.PremiumResult48 = u"48.00";
    r.RiskLocation = u"RL7";
    r.HRInd = true;
  }
};

TEST_F(RecordReadTest, AProposalSavedWithTwoNamedDriversReadsBackWithEveryListInOrder) {
  FillTwoDriverRecord();
  // An empty result means the build failed, and nothing after it would mean anything.
  BStr saved = modProposal::BuildSaveString(cx);
  ASSERT_FALSE(saved.empty());
  // The client read is answered with a failure, so the proposal has to be mapped without any
  // client data.
  server.Answer(u"UlvoGlobal.Client.Read", u"CL0001", u"", 1);
  // The proposal number is passed in separately rather than taken from a slot, and it comes back
  // as given.
  ProposalRecord back = MapProposalRecord(cx, AsReadAnswer(saved), u"P0100");

  EXPECT_EQ(back.ProposalNo, u"P0100");
  EXPECT_EQ(back.DriverNames, L({u"TAN AH KOW", u"LIM MEI LING"}));
  EXPECT_EQ(back.DriverICNos, L({u"800111-01-1123", u"820202-02-2222"}));
  EXPECT_EQ(back.DriverOccupations, L({u"11", u"12"}));
  EXPECT_EQ(back.DriverDOBs, L({u"11-Jan-1980", u"02-Feb-1982"}));
  EXPECT_EQ(back.DriverRelationships, L({u"SELF", u"SPOUSE"}));
  EXPECT_EQ(back.DriverLicenceNos, L({u"L1", u"L2"}));
  EXPECT_EQ(back.DriverLicenceDates, L({u"01-Mar-2000", u"04-Apr-2002"}));
  EXPECT_EQ(back.DriverGenders, L({u"M", u"F"}));
  EXPECT_EQ(back.ClaimDates, L({u"01-Jan-2023", u"02-Feb-2023"}));
  EXPECT_EQ(back.ClaimInsurers, L({u"INS1", u"INS2"}));
  EXPECT_EQ(back.ClaimNatures, L({u"OD", u"TP"}));
  // Amounts are written with two decimals: "100" comes back as "100.00". Sums insured get
  // thousands separators and no decimals, so "1000" comes back as "1,000".
  EXPECT_EQ(back.ClaimAmounts, L({u"100.00", u"200.00"}));
  EXPECT_EQ(back.ExtCodes, L({u"E1", u"E2"}));
  EXPECT_EQ(back.ExtSumsInsured, L({u"1,000", u"2,000"}));
  EXPECT_EQ(back.ExtPercentages, L({u"1.00", u"2.00"}));
  EXPECT_EQ(back.ExtPremiums, L({u"10.00", u"20.00"}));
  // Method and minimum premium wait for the premium page; one typed-premium flag per cover.
  EXPECT_TRUE(back.ExtMethods.empty());
  EXPECT_TRUE(back.ExtMinPremiums.empty());
  // Two covers give two flags, both false, because neither premium was typed by the user.
  EXPECT_EQ(cx.State.ExtUserPremium, std::vector<bool>({false, false}));

  // Nothing moved: the members either side of the slots the save and the read lay out differently.
  EXPECT_EQ(back.RiskLocation, u"RL7");
  EXPECT_EQ(back.TownArea, u"TA1");
  EXPECT_EQ(back.VehicleForBusiness, u"0");
  EXPECT_EQ(back.PremiumResult48, u"48.00");
  // Empty because AsReadAnswer replaced this slot with the risk location.
  EXPECT_TRUE(back.PremiumResult40.empty());
  // The agent prefix is removed on the read, so "A0001/Q0009" becomes "Q0009".
  EXPECT_EQ(back.QuotationNo, u"Q0009");  // saved as A0001/Q0009
  // Only the date part of "15-Jun-2024 …" is kept.
  EXPECT_EQ(back.EffectiveDate, u"15-Jun-2024");  // saved with its time
  EXPECT_EQ(back.ExpiryDate, u"14-Jun-2025");
  EXPECT_EQ(back.InsuredName, u"TAN AH KOW");
  EXPECT_EQ(back.VehicleNo, u"WXY 1234");
  EXPECT_EQ(back.ClassCode, u"PC1");
  EXPECT_EQ(back.ClientCode, u"CL0001");
  EXPECT_EQ(back.UseCode, u"PU");
  EXPECT_EQ(back.HouseTel, u"0312345678");
  EXPECT_EQ(back.MobileTel, u"0123456789");
  EXPECT_TRUE(back.HRInd);
  // CGInd was never set, so this also shows the flag slots next to HRInd did not shift.
  EXPECT_FALSE(back.CGInd);
  // A failed client read leaves both copies empty.
  EXPECT_TRUE(cx.State.StoredClient.ClientCode.empty());
  EXPECT_TRUE(cx.State.EnteredClient.Name.empty());
}

TEST_F(RecordReadTest, EmptyListSlotsAndTheSlotsTheReadReshapes) {
  // 183 slots is the read-answer size, and every slot starts empty.
  std::vector<BStr> f(183);
  // Each of these slots must hold a truth value, because an empty flag ends the read with error 13
  // (see the test after this one).
  for (int flag : {47, 56, 57, 58, 59, 60, 61, 68, 69, 70, 71, 72, 73, 75, 77, 79, 81, 82}) f[flag] = u"0";
  // Slots 166 to 168 hold HRInd, CGInd and CPInd, which the save writes as "True"/"False".
  for (int flag : {166, 167, 168}) f[flag] = u"False";
  // "True" is accepted here as well as "0", and PhysicalInfirmity below comes back true.
  f[69] = u"True";
  // Dashes are removed on the read: "03-1234-5678" becomes "0312345678".
  f[15] = u"03-1234-5678";
  // The time is dropped and the date keeps its own format: "15/06/2024".
  f[30] = u"15/06/2024 10:00:00 AM";
  f[52] = u"";
  // Only the text up to the first slash is removed, so "A0001/Q/2024/7" keeps "Q/2024/7".
  f[145] = u"A0001/Q/2024/7";
  // "2024-06-01" is reformatted as "01-Jun-2024". The empty slot 157 leaves MaintenanceTo empty.
  f[156] = u"2024-06-01";
  // Three driver names separated by U+FFFD.
  f[109] = u"ONE\uFFFDTWO\uFFFDTHREE";
  f[140] = u"CL9";
  // An empty answer with no failure flag means the client code does not exist.
  server.Answer(u"UlvoGlobal.Client.Read", u"CL9", u"");
  ProposalRecord back = MapProposalRecord(cx, f, u"P1");
  EXPECT_EQ(back.HouseTel, u"0312345678");
  EXPECT_EQ(back.EffectiveDate, u"15/06/2024");
  EXPECT_TRUE(back.ExEffectiveDate.empty());
  EXPECT_EQ(back.QuotationNo, u"Q/2024/7");
  EXPECT_EQ(back.MaintenanceFrom, u"01-Jun-2024");
  EXPECT_TRUE(back.MaintenanceTo.empty());
  EXPECT_TRUE(back.PhysicalInfirmity);
  // The steering lock, lock type and ABS slots are empty yet come back as "0". The empty airbag
  // slot stays empty.
  EXPECT_EQ(back.SteeringLock, u"0");
  EXPECT_EQ(back.LockType, u"0");
  EXPECT_EQ(back.HasABS, u"0");
  EXPECT_TRUE(back.Airbags.empty());
  // Three names: the other named-driver lists get three empty entries; claims and covers one.
  EXPECT_EQ(back.DriverICNos, TextList(3));
  EXPECT_EQ(back.DriverGenders, TextList(3));
  EXPECT_EQ(back.ClaimDates, TextList(1));
  EXPECT_EQ(back.ClaimAmounts, TextList(1));
  for (const TextList* list : {&back.ExtCodes, &back.ExtMethods, &back.ExtSumsInsured, &back.ExtPercentages,
                               &back.ExtPremiums, &back.ExtMinPremiums})
    EXPECT_EQ(*list, TextList(1));
  // One flag is kept even for the single empty cover entry.
  EXPECT_EQ(cx.State.ExtUserPremium, std::vector<bool>({false}));
  // An empty answer of the client read is no client.
  EXPECT_TRUE(cx.State.StoredClient.ClientCode.empty());

  // With no names at all, the driver lists still get one empty entry, so they are never empty.
  f[109].clear();
  back = MapProposalRecord(cx, f, u"P1");
  EXPECT_EQ(back.DriverNames, TextList(1));
  EXPECT_EQ(back.DriverICNos, TextList(1));
}

TEST_F(RecordReadTest, AFlagThatIsNoTruthValueOrAMissingSlotEndsTheRead) {
  // "0" in every slot is a valid read, so each case below breaks only the slot it changes.
  std::vector<BStr> f(183, u"0");
  struct Case {
    int slot;
    BStr value;
    std::int32_t error;
  } cases[] = {{47, u"", 13}, {82, u"maybe", 13}, {168, u"", 13}};
  for (const Case& c : cases) {
    std::vector<BStr> g = f;
    g[static_cast<std::size_t>(c.slot)] = c.value;
    try {
      MapProposalRecord(cx, g, u"P1");
      // The read was expected to throw before reaching this line.
      ADD_FAILURE() << "slot " << c.slot << " was read";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), c.error) << c.slot;
    }
  }
  // 182 slots: the read needs every slot of its layout and throws rather than read past the end.
  f.pop_back();
  EXPECT_THROW(MapProposalRecord(cx, f, u"P1"), ComError);
}

TEST_F(RecordReadTest, TheProposalsClientIsKeptAsTheServerHoldsItAndAsTheProposalEntersIt) {
  std::vector<BStr> f(183, u"0");
  // The maintenance slots must hold dates, and "0" is not one, so they are cleared.
  for (std::size_t date : {156, 157}) f[date].clear();  // the maintenance period: dates, "0" is none
  f[2] = u"tan ah kow";
  f[3] = u"1 jalan\r\ntaman";
  f[5] = u"pj";
  f[15] = u"03-111";
  f[140] = u"CL1";
  f[141] = u"MY";
  // Client slots: 0 code, 1 name, 2 old IC, 4 business registration, 8 nationality, 9 address, 10
  // city, 11 postcode, 14 house telephone, 19 insured type.
  server.Answer(u"UlvoGlobal.Client.Read", u"CL1",
                Client({{0, u"CL1"}, {1, u"tan"}, {2, u"a123"}, {4, u"br-1"}, {8, u"my"}, {9, u"addr"},
                        {10, u"town"}, {11, u"46000a"}, {13, u"x13"}, {14, u"03-222"}, {19, u"P"}, {20, u"f20"}}));
  MapProposalRecord(cx, f, u"P1");
  const ClientRecord& s = cx.State.StoredClient;
  // The stored copy is built from the client read. Name, old IC, address, postcode and Code13 are
  // upper-cased; business registration and city stay as given; dashes are stripped from the
  // telephone.
  EXPECT_EQ(s.ClientCode, u"CL1");
  EXPECT_EQ(s.Name, u"TAN");
  EXPECT_EQ(s.OldIC, u"A123");
  EXPECT_EQ(s.BusRegNo, u"br-1");
  EXPECT_EQ(s.Nationality, u"MY");
  EXPECT_EQ(s.Address, u"ADDR");
  EXPECT_EQ(s.City, u"town");
  EXPECT_EQ(s.PostCode, u"46000A");
  EXPECT_EQ(s.Code13, u"X13");
  EXPECT_EQ(s.HouseTel, u"03222");
  EXPECT_EQ(s.InsuredType, u"P");
  EXPECT_EQ(s.ClientField20, u"f20");
  const ClientRecord& e = cx.State.EnteredClient;
  // The entered copy comes from the proposal's own slots, upper-cased and with dashes stripped. It
  // takes only Code13 from the server's copy, and leaves insured type, field 20 and the entered
  // code empty.
  EXPECT_EQ(e.ClientCode, u"CL1");
  EXPECT_EQ(e.Name, u"TAN AH KOW");
  EXPECT_EQ(e.Address, u"1 JALAN\r\nTAMAN");
  EXPECT_EQ(e.City, u"PJ");
  EXPECT_EQ(e.HouseTel, u"03111");
  EXPECT_EQ(e.Nationality, u"MY");
  EXPECT_EQ(e.Code13, u"X13");
  EXPECT_TRUE(e.InsuredType.empty());
  EXPECT_TRUE(e.ClientField20.empty());
  EXPECT_TRUE(e.EnteredClientCode.empty());
}

TEST_F(RecordReadTest, AQuotationBecomesAProposalWithOneNamedPersonAndNoClaims) {
  // Parameter 1040 names the class whose vehicle number is a trailer number.
  SetParameters({{1040, u"TR1"}});
  // 84 slots is the quotation layout.
  std::vector<BStr> f(84);
  f[1] = u"QUOTED NAME";
  f[2] = u"TRL 9";
  f[4] = u"C";
  f[5] = u"TR1";
  f[6] = u"TP";
  // Slot 18 is a flag, read here as GoodsChemical. Emptying it later ends the read.
  f[18] = u"1";
  f[59] = u"CU1";
  f[65] = u"ADDR";
  f[80] = u"TA2";
  f[82] = u"MY";
  f[83] = u"RL3";
  // A quotation has no proposal number, so the given number becomes the QuotationNo.
  ProposalRecord q = MapQuotationRecord(cx, f, u"Q0001");
  EXPECT_EQ(q.QuotationNo, u"Q0001");
  EXPECT_TRUE(q.ProposalNo.empty());
  // The class matches parameter 1040, so slot 2 goes to TrailerNo and the vehicle number reads
  // "-".
  EXPECT_EQ(q.VehicleNo, u"-");
  EXPECT_EQ(q.TrailerNo, u"TRL 9");
  EXPECT_EQ(q.InsuredType, u"C");
  EXPECT_EQ(q.UseCode, u"CU1");
  EXPECT_TRUE(q.GoodsChemical);
  EXPECT_EQ(q.Address, u"ADDR");
  EXPECT_EQ(q.TownArea, u"TA2");
  EXPECT_EQ(q.Nationality, u"MY");
  EXPECT_EQ(q.RiskLocation, u"RL3");
  // The quotation carries no drivers or claims. Drivers get the one named person and empty
  // entries; claims and covers get one empty entry.
  EXPECT_EQ(q.DriverNames, L({u"INSURED"}));
  EXPECT_EQ(q.DriverICNos, TextList(1));
  EXPECT_EQ(q.ClaimDates, TextList(1));
  EXPECT_EQ(q.ExtMethods, TextList(1));
  EXPECT_EQ(q.OccupationCode, u"99");
  EXPECT_EQ(q.NoOfPassengers, u"0");
  EXPECT_EQ(q.MaxLadenWeight, u"0");
  // An amount slot left empty reads as the quotation screen's "0"; a sent amount stays as sent.
  for (const BStr* amount : {&q.VehicleSumInsured, &q.TariffPremium, &q.BasicPremium, &q.RMTRate, &q.GrossPremium,
                             &q.StampDuty, &q.TotalPremium, &q.TotalExtPremium, &q.ExcessAmt, &q.OTCAmount, &q.GSTAmt})
    EXPECT_EQ(*amount, u"0");
  // An empty rate is kept empty, unlike an empty amount.
  EXPECT_EQ(q.RMTUseRate, u"");  // a rate is no amount: as sent

  // PC1 is not the trailer class, so slot 2 becomes the vehicle number.
  f[5] = u"PC1";
  f[54] = u"1,234.50";
  f[53] = u"10.00";
  // Cover codes and sums are each one slot, with U+FFFD between entries.
  f[55] = u"E1\uFFFDE2";
  f[56] = u"100\uFFFD200";
  q = MapQuotationRecord(cx, f, u"Q0001");
  EXPECT_EQ(q.VehicleNo, u"TRL 9");
  EXPECT_TRUE(q.TrailerNo.empty());
  EXPECT_EQ(q.ExtCodes, L({u"E1", u"E2"}));
  EXPECT_EQ(q.ExtSumsInsured, L({u"100", u"200"}));
  // One typed-premium flag per cover read.
  EXPECT_EQ(cx.State.ExtUserPremium.size(), 2u);
  EXPECT_EQ(q.TotalPremium, u"1,234.50");
  EXPECT_EQ(q.StampDuty, u"10.00");
  // Sums insured with cents come in whole units, as the proposal shows, rates and writes them.
  f[21] = u"53000.50";
  f[22] = u"4,999.49";
  q = MapQuotationRecord(cx, f, u"Q0001");
  EXPECT_EQ(q.VehicleSumInsured, u"53,001");
  EXPECT_EQ(q.TrailerSumInsured, u"4,999");

  f[18].clear();
  // The flag slot is empty, so the quotation read fails the same way a proposal read does.
  EXPECT_THROW(MapQuotationRecord(cx, f, u"Q0001"), ComError);
}

TEST_F(RecordReadTest, StoringAClientFillsTheInsuredOfTheRecord) {
  // This field is not among the client slots, so it must survive StoreClient.
  r.VehicleNo = u"KEEP 1";
  proposer::StoreClient(cx, Client({{0, u"CL5"}, {1, u"acme sdn bhd"}, {4, u"br-9"}, {8, u"my"}, {10, u"kl"},
                                    {11, u"50000"}, {15, u"03-9-9"}, {18, u"77"}, {19, u"C"}, {20, u"x"},
                                    {21, u"y"}, {22, u"1"}, {23, u"G1"}, {24, u"TA"}}));
  // StoreClient upper-cases the business registration ("br-9" becomes "BR-9") but keeps the
  // nationality as given.
  EXPECT_EQ(cx.State.StoredClient.BusRegNo, u"BR-9");
  EXPECT_EQ(cx.State.StoredClient.Nationality, u"my");
  EXPECT_EQ(r.InsuredName, u"ACME SDN BHD");
  EXPECT_EQ(r.BusRegNo, u"BR-9");
  EXPECT_EQ(r.City, u"KL");
  // The record's business telephone comes from client slot 15, with dashes stripped: "03-9-9"
  // becomes "0399".
  EXPECT_EQ(r.BusinessTel, u"0399");
  // Client slot 18 fills both the occupation code and ClientExtra1.
  EXPECT_EQ(r.OccupationCode, u"77");
  EXPECT_EQ(r.ClientExtra1, u"77");
  EXPECT_EQ(r.ClientExtra2, u"x");
  EXPECT_EQ(r.ClientExtra3, u"y");
  EXPECT_EQ(r.InsuredType, u"C");
  EXPECT_EQ(r.GSTRegNo, u"G1");
  EXPECT_EQ(r.TownArea, u"TA");
  EXPECT_EQ(r.VehicleNo, u"KEEP 1");
}

}  // namespace
}  // namespace pelmar::proposal::test
