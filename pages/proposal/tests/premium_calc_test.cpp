// The proposal's premium calculation: the two inputs of a record whose fields are all distinct,
// the rules that change them, the answers copied into the record and the statuses the user meets,
// on the frame's page files against the scripted server.
#include <gtest/gtest.h>

#include "pages/proposal/premium_calc.h"
#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

// F separates the fields of a call input or answer. D separates the items of one field, such as
// the extension lists.
constexpr char16_t F[] = u"\uFFFE";
constexpr char16_t D[] = u"\uFFFD";

BStr Join(const std::vector<BStr>& v, const BStr& sep) { return JoinText(v, sep); }

class PremiumCalcTest : public ProposalScreenTest {
 protected:
  void SetUp() override {
    ProposalScreenTest::SetUp();
    std::vector<std::vector<BStr>> rows;
    // The browse answer for "2" is built from these code/value rows. The map sorts its keys, so
    // the rows go in ascending code order: 1025 comes before 1026.
    for (const auto& [code, value] : std::map<int, BStr>{{1001, u"TP"}, {1006, u"CO"}, {1011, u"CO"}, {1026, u"10"},
                                                          {1025, u"6"}, {1030, u"INSURED"}, {1031, u"NEW"},
                                                          {1040, u"TR1"}, {1062, u"ANY AUTHORISED DRIVER"},
                                                          {1065, u"PU"}})
      rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    // The agent answer has fields joined by F. Its seventh field, "AGF6", reappears at tariff
    // position 44.
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"A0001",
                  u"A0001\uFFFEf1\uFFFEf2\uFFFEf3\uFFFEf4\uFFFEf5\uFFFEAGF6\uFFFBrest");
    // The tariff premium tab is the one in use.
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127",
                  Records({{u"1127", u"Rated premium from", u"01-Jul-2030"}}));
  }

  // Opens the screen for a category and copies every step of a fresh component, except the
  // Proposer step, into the open component. It then clears the box transcript and the server
  // calls, so that a test sees only its own.
  ProposalRecord& Open(const BStr& category = BStr()) {
    OpenScreen(category);
    ProposalComponent fresh;
    for (const auto& [tab, step] : fresh.Steps)
      if (tab != kTabProposer) component->Steps[tab] = step;
    ui->ClearTranscript();
    server.calls.clear();
    return component->Record;
  }

  // Every field the inputs read, each with a value of its own.
  void FillDistinct(ProposalRecord& r) {
    // Every field gets a value of its own, so each input position traces back to one field. The
    // user-typed flags are set, so the typed values are sent as they are.
    ProposalState& s = component->State;
    r.ClassCode = u"PC1";
    r.ScopeOfCover = u"CO";
    r.ScopeOfCoverKind = 0;
    r.Capacity = u"1,598.50";
    r.CapacityUOM = u"C";
    r.VehicleSumInsured = u"45,000.00";
    r.TrailerNo = u"TRL 1";
    r.TrailerSumInsured = u"2,500.00";
    r.EffectiveDate = u"01/07/2024";
    r.ExpiryDate = u"30/06/2025";
    r.NoOfClaims = u"2";
    r.DateOfBirth = u"15/03/1980";
    r.LicenceDate = u"10/10/2000";
    r.YearOfMake = u"2019";
    r.LoadingPct = u"12.50";
    r.NCDPct = u"25";
    r.InsuredType = u"P";
    r.TariffPremium = u"1,234.50";
    r.DriverNames = {u"ALI", u"", u"BOB"};
    r.SeatCapacity = u"5";
    r.ExtCodes = {u"OV", u"WR"};
    r.ExtMethods = {u"F", u"P"};
    r.ExtSumsInsured = {u"1,000.00", u"2000"};
    r.ExtPercentages = {u"5", u"7.5"};
    r.ExtPremiums = {u"50.00", u"150.00"};
    r.ExtMinPremiums = {u"10", u"20"};
    r.ServiceTaxPct = u"6.00";
    r.StampDuty = u"12.00";
    r.HazardInd = u"H";
    r.TariffRegion = u"W";
    r.UseCode = u"PU";
    r.ExcessAmt = u"400.00";
    r.TotalSumInsured = u"46,000.00";
    r.Gender = u"M";
    r.NRIC = u"800315-10-5555";
    r.OldIC = u"A123";
    r.BusRegNo = u"BR9";
    r.ModelCode = u"MOD1";
    r.GSTRegNo = u"GST9";
    r.TownArea = u"TA1";
    r.Nationality = u"MY";
    r.VehicleNo = u"WXY123";
    r.RiskLocation = u"RL2";
    r.StateCode = u"SGR";
    r.ClassPIAMCode = u"11";
    r.ClassPIAMCode2 = u"01";
    r.MakeCode = u"PRO";
    r.NCDYears = u"3";
    r.BasicPremium = u"1,100.00";
    r.LogbookNo = u"LB1";
    r.HouseTel = u"03-1111";
    r.Email = u"a@b.c";
    s.UserLoadingPct = s.UserTariffPremium = s.UserExcess = s.UserStampDuty = true;
    // The first extension premium counts as not typed and the second as typed. This shows up at
    // tariff position 24 and at rated position 26.
    s.ExtUserPremium = {false, true};
    // Each tariff region entry is a code and a name joined by F.
    s.Lists.TariffRegions = {u"W\uFFFEWEST", u"E\uFFFEEAST"};
  }

  BStr CallInput(const std::vector<BStr>& fields) { return Join(fields, F) + u"\uFFFB0"; }
  dom::Window& Frame() { return *fe.MainWindow(); }
  // Masking each box style with 0xF0 keeps its icon bits, one entry per box.
  std::vector<std::uint32_t> Icons() const {
    std::vector<std::uint32_t> icons;
    for (const auto& b : ui->Transcript()) icons.push_back(b.style & 0xF0);
    return icons;
  }
};

TEST_F(PremiumCalcTest, TheInputsOfADistinctRecord) {
  ProposalRecord& r = Open();
  FillDistinct(r);
  // Amounts lose their grouping commas and trailing zeros: "1,598.50" becomes "1598.5" at position
  // 3, "45,000.00" becomes "45000" at 5. Dates become "01-Jul-2024" at 8 and 16. Positions 11 and
  // 12 are 44 and 24, which is 2024 less 1980 and less 2000. Dashes are dropped from the identity
  // number at 47.
  const std::vector<BStr> tariff = {
      u"PC1", u"CO", u"A0001", u"1598.5", u"C", u"45000", u"-1", u"2500", u"01-Jul-2024", u"30-Jun-2025",
      u"2", u"44", u"24", u"2019", u"12.50", u"25", u"01-Jul-2024", u"0", u"0", u"P",
      u"0", u"1234.5", u"3", u"5", BStr(u"F") + D + u"-1", BStr(u"OV") + D + u"WR", BStr(u"1,000.00") + D + u"2000",
      BStr(u"5") + D + u"7.5", BStr(u"50.00") + D + u"150.00", BStr(u"10") + D + u"20",
      u"", u"6.00", u"12.00", u"H", u"", u"L", u"W", u"0", u"0", u"0",
      u"0", u"PU", u"400", u"14/06/2024", u"AGF6", u"46000", u"M", u"800315105555", u"44", u"",
      u"5", u"MOD1", u"0", u"0", u"0", u"0", u"0", u"GST9", u"TA1", u"MY",
      u"WXY123", u"15/03/1980", u"RL2"};
  // The rated input keeps the dates in slash form. At position 26, "1" D "0" is the inverse of the
  // extension premium flags {false, true}.
  const std::vector<BStr> rated = {
      u"", u"P", u"SGR", u"M", u"PC1", u"CO", u"01/07/2024", u"30/06/2025", u"2", u"1",
      u"11", u"01", u"45000", u"2500", u"PRO", u"2019", u"1598.5", u"C", u"5", u"3",
      u"1100", u"1", BStr(u"OV") + D + u"WR", BStr(u"1,000.00") + D + u"2000", BStr(u"5") + D + u"7.5",
      BStr(u"50.00") + D + u"150.00", BStr(u"1") + D + u"0", u"0", u"6.00", u"12.00",
      u"MOD1", u"W"};
  // The expected lists must match the field counts, so the comparison loops cover every position.
  ASSERT_EQ(tariff.size(), premium_calc::kTariffInputFields);
  ASSERT_EQ(rated.size(), premium_calc::kRatedInputFields);
  std::vector<BStr> builtTariff = premium_calc::BuildTariffInput(*component);
  std::vector<BStr> builtRated = premium_calc::BuildRatedInput(*component);
  // at() makes a built input shorter than expected fail the test instead of reading past its end.
  for (std::size_t i = 0; i < tariff.size(); ++i) EXPECT_EQ(builtTariff.at(i), tariff[i]) << "tariff " << i;
  for (std::size_t i = 0; i < rated.size(); ++i) EXPECT_EQ(builtRated.at(i), rated[i]) << "rated " << i;
}

// The rules that change single positions: the new-registration period and year of make, the
// values the user did not type, the identity number and the driver counts.
TEST_F(PremiumCalcTest, TheRulesOfSinglePositions) {
  // Each case opens a category, applies one change and checks only the tariff and rated positions
  // in its maps.
  struct Case {
    const char* name;
    std::int32_t category;
    std::function<void(ProposalRecord&, ProposalState&)> change;
    std::map<std::size_t, BStr> tariff, rated;
  };
  const Case cases[] = {
      {"new registration, no period, no year of make", kPrivateCar,
       [](ProposalRecord& r, ProposalState&) {
         r.VehicleNo = u"new";
         r.ExpiryDate.clear();
         r.YearOfMake.clear();
       },
       {{8, u"14-Jun-2024"}, {9, u"13-Jun-2025"}, {16, u"14-Jun-2024"}, {13, u"2024"}, {50, u"0"}},
       {{6, u"14-Jun-2024"}, {7, u"13/06/2025"}, {15, u"2024"}}},
      {"new registration with its period", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.VehicleNo = u"NEW"; },
       {{8, u"01-Jul-2024"}, {9, u"30-Jun-2025"}}, {{6, u"01/07/2024"}, {7, u"30/06/2025"}}},
      {"commercial vehicle whose log book awaits registration", kCommercialVehicle,
       [](ProposalRecord& r, ProposalState&) {
         r.LogbookNo = u"NEW";
         r.YearOfMake.clear();
       },
       {{13, u"2024"}}, {{15, u"2024"}}},
      {"private car whose log book awaits registration", kPrivateCar,
       [](ProposalRecord& r, ProposalState&) {
         r.LogbookNo = u"NEW";
         r.YearOfMake.clear();
       },
       {{13, u""}, {50, u""}}, {{15, u""}}},
      {"nothing typed", kPrivateCar,
       [](ProposalRecord&, ProposalState& s) {
         s.UserLoadingPct = s.UserTariffPremium = s.UserExcess = s.UserStampDuty = false;
         s.ExtUserPremium = {false, false};
       },
       {{14, u"-1"}, {21, u"-1"}, {42, u"-1"}, {32, u"10.00"}, {24, BStr(u"F") + D + u"P"}},
       {{29, u"10.00"}, {26, BStr(u"1") + D + u"1"}}},
      {"typed excess left empty", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.ExcessAmt.clear(); },
       {{42, u""}}, {}},
      {"no named driver, no trailer, no licence date", kPrivateCar,
       [](ProposalRecord& r, ProposalState&) {
         r.DriverNames = {BStr()};
         r.TrailerNo = u"   ";
         r.LicenceDate.clear();
       },
       {{22, u"1"}, {6, u"0"}, {12, u"0"}}, {{8, u"0"}, {9, u"1"}}},
      {"no date of birth", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.DateOfBirth.clear(); },
       {{11, u"26"}, {48, u""}, {61, u""}}, {}},
      {"identity number NIL", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.NRIC = u"nil"; }, {{47, u"A123"}},
       {}},
      {"identity number a dash", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.NRIC = u"-"; },
       {{47, u"A123"}}, {}},
      {"company", kPrivateCar, [](ProposalRecord& r, ProposalState&) { r.InsuredType = u"C"; },
       {{47, u"BR9"}, {19, u"C"}}, {{1, u"C"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's category indexes this array, so its order must match the values of the category
    // constants.
    static const char16_t* kCookies[] = {u"PrivateCar", u"Motorcycle", u"CommercialVehicle"};
    ProposalRecord& r = Open(kCookies[c.category]);
    FillDistinct(r);
    c.change(r, component->State);
    std::vector<BStr> tariff = premium_calc::BuildTariffInput(*component);
    std::vector<BStr> rated = premium_calc::BuildRatedInput(*component);
    for (const auto& [pos, value] : c.tariff) EXPECT_EQ(tariff.at(pos), value) << "tariff " << pos;
    for (const auto& [pos, value] : c.rated) EXPECT_EQ(rated.at(pos), value) << "rated " << pos;
  }
}

TEST_F(PremiumCalcTest, TheAnswersIntoTheRecord) {
  ProposalRecord& r = Open();
  FillDistinct(r);
  // Each item of the 51-item tariff answer is 1000 plus its index, so the list below shows which
  // item fills which field. Items are formatted as currency: item 0 becomes "1,000.00".
  std::vector<BStr> t(51);
  for (int i = 0; i < 51; ++i) t[i] = vb::CStr(Variant(1000 + i));
  // The excess item "1,234.56" is stored rounded to "1,235". A non-zero excess on a private car
  // gets type "DC".
  t[9] = u"1,234.56";
  // An empty first sub-item keeps the current "50.00". The second, "77.5", is stored as "77.50".
  t[22] = BStr(u"") + D + u"77.5";
  t[40] = u"SR";
  // An empty item 49 shows no warning box.
  t[49] = u"";
  premium_calc::ApplyTariffPremiumResult(*component, Frame(), Join(t, F));
  const std::vector<std::pair<const BStr*, BStr>> tariff = {
      {&r.BasicTariffPremium, u"1,000.00"}, {&r.TrailerPremium, u"1,001.00"}, {&r.TariffPremium, u"1,002.00"},
      {&r.LoadingPct, u"1,003.00"},         {&r.LoadingAmt, u"1,004.00"},     {&r.NCDAmt, u"1,005.00"},
      {&r.BasicPremium, u"1,006.00"},       {&r.GrossPremium, u"1,007.00"},   {&r.RebateAmt, u"1,008.00"},
      {&r.ExcessAmt, u"1,235"},             {&r.ExcessType, u"DC"},           {&r.ServiceTaxPct, u"1,014.00"},
      {&r.ServiceTaxAmt, u"1,015.00"},      {&r.StampDuty, u"1,016.00"},      {&r.TotalPremium, u"1,017.00"},
      {&r.AllRiderPremium, u"1,021.00"},    {&r.TotalExtPremium, u"1,023.00"}, {&r.ExtraLoadingAmt, u"1,025.00"},
      {&r.OTCAmount, u"1,026.00"},          {&r.PremiumResult40, u"SR"},      {&r.GSTPct, u"1,041.00"},
      {&r.GSTAmt, u"1,042.00"},             {&r.PremiumResult43, u"1,043.00"}, {&r.PremiumResult48, u"1,048.00"},
      {&r.TotalExtSumInsured, u"3,000"}};
  for (const auto& [field, value] : tariff) EXPECT_EQ(*field, value);
  EXPECT_EQ(r.ExtPremiums, (TextList{u"50.00", u"77.50"}));
  EXPECT_TRUE(ui->Transcript().empty());

  // A motorcycle's excess is "MC"; none gives no type; the warning shows item 50.
  component->State.ProposalCategory = kMotorcycle;
  // A zero excess leaves the excess type empty. With item 49 set, a box shows "Warning! " followed
  // by item 50.
  t[9] = u"0";
  t[22] = u"";
  t[49] = u"1";
  t[50] = u"Vehicle is over 15 years";
  premium_calc::ApplyTariffPremiumResult(*component, Frame(), Join(t, F));
  EXPECT_EQ(r.ExcessType, u"");
  EXPECT_EQ(r.TotalExtSumInsured, u"0");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Warning! Vehicle is over 15 years"});
  t[9] = u"50";
  premium_calc::ApplyTariffPremiumResult(*component, Frame(), Join(t, F));
  EXPECT_EQ(r.ExcessType, u"MC");
  // A short answer raises 9.
  EXPECT_THROW(premium_calc::ApplyTariffPremiumResult(*component, Frame(), Join({u"1", u"2"}, F)), ComError);

  // Each item of the 27-item rated answer is "r" plus its index. Item 15 carries the extension
  // premiums, so "12.3" with an empty second part gives "12.30" and keeps "77.50".
  std::vector<BStr> a(27);
  for (int i = 0; i < 27; ++i) a[i] = u"r" + vb::CStr(Variant(i));
  a[15] = BStr(u"12.3") + D;
  a[26] = u"456.78";
  // With the excess not typed, item 26, "456.78", is stored as "457".
  component->State.UserExcess = false;
  premium_calc::ApplyRatedPremiumResult(*component, Frame(), Join(a, F));
  const std::vector<std::pair<const BStr*, BStr>> rated = {
      {&r.BasicTariffPremium, u"r1"}, {&r.TrailerPremium, u"r2"},     {&r.TariffPremium, u"r3"},
      {&r.RMTUseRate, u"r4"},         {&r.RMTSumInsuredRate, u"r12"}, {&r.RMTRate, u"r13"},
      {&r.BasicPremium, u"r14"},      {&r.TotalExtPremium, u"r16"},   {&r.TotalSumInsured, u"r17"},
      {&r.GrossPremium, u"r18"},      {&r.RMTResult19, u"r19"},       {&r.RMTResult20, u"r20"},
      {&r.ServiceTaxPct, u"r21"},     {&r.ServiceTaxAmt, u"r22"},     {&r.StampDuty, u"r24"},
      {&r.TotalPremium, u"r25"},      {&r.OTCAmount, u"0.00"},        {&r.ExcessAmt, u"457"},
      {&r.TotalExtSumInsured, u"3,000"}};
  for (const auto& [field, value] : rated) EXPECT_EQ(*field, value);
  EXPECT_EQ(r.ExtPremiums, (TextList{u"12.30", u"77.50"}));
  // Item 26 is the excess, never an over-the-counter amount (the answer has none). The answer has
  // no NCD item: with an NCD level rated, the NCD amount is the tariff premium less the premium
  // after the NCD; with none, nothing. Nor has it a loading: one an earlier tariff answer left is
  // cleared, and the NCD takes none of it.
  r.NCDYears = u"3";
  r.LoadingPct = u"10.00";
  r.LoadingAmt = u"154.00";
  // Item 3 is the tariff premium and item 14 the premium after the NCD, so the NCD amount is
  // 1540.00 - 949.72 = 590.28.
  a[3] = u"1540.00";
  a[14] = u"949.72";
  premium_calc::ApplyRatedPremiumResult(*component, Frame(), Join(a, F));
  EXPECT_EQ(r.NCDAmt, u"590.28");
  EXPECT_EQ(r.OTCAmount, u"0.00");
  EXPECT_EQ(r.LoadingPct, u"0");
  EXPECT_EQ(r.LoadingAmt, u"0");
  r.NCDYears = u"0";
  premium_calc::ApplyRatedPremiumResult(*component, Frame(), Join(a, F));
  EXPECT_EQ(r.NCDAmt, u"0.00");
  // A typed excess stays.
  component->State.UserExcess = true;
  r.ExcessAmt = u"100";
  premium_calc::ApplyRatedPremiumResult(*component, Frame(), Join(a, F));
  EXPECT_EQ(r.ExcessAmt, u"100");
}

TEST_F(PremiumCalcTest, TheTariffStatuses) {
  struct Case {
    std::int32_t status;
    bool coverNote;
    std::vector<BStr> boxes;
    std::uint32_t icon;
    bool applied, accepted;
  };
  // Statuses 0 to 2 are applied. A generated cover note accepts status 0 without copying the
  // answer in. Statuses 3 to 6 stop with a message, and any other status gives the unknown-error
  // information box.
  const BStr base = u"Unable to get the base premium for the specified capacity";
  const BStr trailer = u"Unable to get the trailer base premium for the specified capacity";
  const BStr unknown = u"An unknown error has occurred. Please consult your system administrator immediately.";
  const Case cases[] = {
      {0, false, {}, 0, true, true},
      {1, false, {}, 0, true, true},
      {2, false, {}, 0, true, true},
      {0, true, {}, 0, false, true},
      {3, false, {base}, ui::MB_ICONSTOP, false, false},
      {4, false, {trailer}, ui::MB_ICONSTOP, false, false},
      {5, false, {base + u" for calculation of extended coverage"}, ui::MB_ICONSTOP, false, false},
      {6, false, {trailer + u" for calculation of extended coverage"}, ui::MB_ICONSTOP, false, false},
      {7, false, {unknown}, ui::MB_ICONINFORMATION, false, false},
      {-1, false, {unknown}, ui::MB_ICONINFORMATION, false, false},
      {99, false, {unknown}, ui::MB_ICONINFORMATION, false, false},
  };
  // Every answer item is "1", so a gross premium of "1.00" shows that the answer was applied. Item
  // 9 is "0" and item 49 empty, so no excess or warning handling adds a box.
  std::vector<BStr> answer(51, u"1");
  answer[9] = u"0";
  answer[49] = u"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ProposalRecord& r = Open();
    FillDistinct(r);
    ProposalState& s = component->State;
    s.CoverNoteGenerated = c.coverNote;
    s.TariffRecalcNeeded = s.ExtCoverChanged = true;
    // The scripted server answers only this exact input, with the case's status.
    server.Answer(u"Cavrel.Premium.ComputeV10", CallInput(premium_calc::BuildTariffInput(*component)), Join(answer, F),
                  c.status);
    server.calls.clear();
    EXPECT_EQ(premium_calc::CalculateTariffPremium(*component, Frame()), c.accepted);
    // The decline box is shown by this separate call, with the caption checked below.
    premium_calc::ShowTariffDeclineMessage(*component, Frame());
    EXPECT_EQ(s.LastTariffStatus, c.status);
    EXPECT_EQ(r.GrossPremium == u"1.00", c.applied);
    // Both recalculation flags are cleared whatever the status.
    EXPECT_FALSE(s.TariffRecalcNeeded);
    EXPECT_FALSE(s.ExtCoverChanged);
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (!c.boxes.empty()) {
      EXPECT_EQ(Icons().front(), c.icon);
      EXPECT_EQ(ui->Transcript().front().caption, u"Decline Generation");
    }
    // A stop icon also moves the focus to the Vehicle tab.
    if (c.icon == ui::MB_ICONSTOP) {
      EXPECT_EQ(fe.FocusedTab(), u"Vehicle");
    }
  }
}

TEST_F(PremiumCalcTest, TheRatedStatuses) {
  struct Case {
    std::int32_t status;
    BStr agentType;
    BStr box;
    bool applied, printEnabled;
  };
  // Statuses 0 and 8 are applied, and 8 also warns of a referred risk. Agent type "H" applies the
  // answer but leaves the cover-note print button disabled. Statuses 1 to 7 and 99 show a box. 42
  // and -3 neither apply nor show a box.
  const Case cases[] = {
      {0, u"A", u"", true, true},
      {8, u"A", u"This is a referred risk!", true, true},
      {0, u"H", u"", true, false},
      {1, u"A", u"Base premium for current class not configured.", false, false},
      {2, u"A", u"NCD for current class not configured.", false, false},
      {3, u"A", u"Vehicle capacity for current class not configured.", false, false},
      {4, u"A", u"Vehicle age for current class not configured.", false, false},
      {5, u"A", u"Sum insured for current class not configured.", false, false},
      {6, u"A", u"Delicned risk.", false, false},
      {7, u"A", u"Driver rate for current class not configured.", false, false},
      {99, u"A", u"An unknown error has occurred. Please consult your system administrator immediately.", false, false},
      {42, u"A", u"", false, false},
      {-3, u"A", u"", false, false},
  };
  // Every answer item is "9", and the rated answer is stored without currency formatting, so the
  // gross premium reads "9".
  std::vector<BStr> answer(27, u"9");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ProposalRecord& r = Open();
    FillDistinct(r);
    ProposalState& s = component->State;
    s.SessionAgentType = c.agentType;
    s.RatedRecalcNeeded = s.ExtCoverChanged = true;
    s.LastTariffStatus = 5;
    server.Answer(u"Cavrel.Premium.Compute", CallInput(premium_calc::BuildRatedInput(*component)), Join(answer, F),
                  c.status);
    EXPECT_EQ(premium_calc::CalculateRatedPremium(*component, Frame()), c.applied);
    EXPECT_EQ(r.GrossPremium == u"9", c.applied);
    EXPECT_EQ(fe.CommandButton(u"cmdMPPrintCN")->enabled, c.printEnabled);
    EXPECT_EQ(BoxTexts(), c.box.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.box});
    EXPECT_FALSE(s.RatedRecalcNeeded);
    EXPECT_FALSE(s.ExtCoverChanged);
    // The rated calculation leaves the tariff status alone.
    EXPECT_EQ(s.LastTariffStatus, 5);
  }
}

TEST_F(PremiumCalcTest, ChecksBeforeTheServerIsAsked) {
  struct Case {
    const char* name;
    bool rated;
    std::function<void(ProposalRecord&)> change;
    BStr box, tab;
  };
  // A missing capacity, year of make, tariff region or claims count stops the calculation under
  // "Incomplete Data". The tab shown is Vehicle, or the premium tab in use: RMTPremium for rated,
  // Premium for tariff.
  const Case cases[] = {
      {"no capacity", false, [](ProposalRecord& r) { r.Capacity = u"  "; }, u"Data on [Vehicle] is incomplete!",
       u"Vehicle"},
      {"no year of make", true, [](ProposalRecord& r) { r.YearOfMake.clear(); }, u"Data on [Vehicle] is incomplete!",
       u"Vehicle"},
      {"no tariff region, tariff", false, [](ProposalRecord& r) { r.TariffRegion = u" "; },
       u"Data on [Premium] is incomplete!", u"Premium"},
      {"no tariff region, rated", true, [](ProposalRecord& r) { r.TariffRegion.clear(); },
       u"Data on [Premium] is incomplete!", u"RMTPremium"},
      {"no number of claims", false, [](ProposalRecord& r) { r.NoOfClaims.clear(); },
       u"Data on [Vehicle] is incomplete!", u"Vehicle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProposalRecord& r = Open();
    FillDistinct(r);
    component->State.RatedPremiumTab = c.rated;
    c.change(r);
    bool ok = c.rated ? premium_calc::CalculateRatedPremium(*component, Frame())
                      : premium_calc::CalculateTariffPremium(*component, Frame());
    EXPECT_FALSE(ok);
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{c.box});
    EXPECT_EQ(ui->Transcript().front().caption, u"Incomplete Data");
    EXPECT_EQ(component->State.CurrentTab, c.tab);
    // None of the server calls made may be a premium computation.
    for (const BStr& call : server.calls) EXPECT_EQ(call.find(u"Cavrel.Premium"), BStr::npos) << ToUtf8(call);
  }
}

TEST_F(PremiumCalcTest, ARefusedSumInsuredIsShownOnThePremiumTab) {
  // On the Vehicle tab: the premium tab in use loads, shows the message and empties the box.
  ProposalRecord& r = Open();
  FillDistinct(r);
  // The calculation starts from the Vehicle tab, so the premium tab has to load before its message
  // appears.
  ASSERT_TRUE(fe.ChooseTab(u"Vehicle"));
  r.VehicleSumInsured = u"0";
  ui->ClearTranscript();
  EXPECT_FALSE(premium_calc::CalculateTariffPremium(*component, Frame()));
  // Settle lets the deferred premium-tab load run. Only then do the box, the tab switch and the
  // cleared pending action show.
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Sum Insured MUST be greater than 0."});
  EXPECT_EQ(component->State.CurrentTab, u"Premium");
  EXPECT_EQ(component->State.PendingPremiumAction, u"");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtVehSum")->Value(), u"0");

  // On the premium tab itself: shown at once. A third-party cover with a trailer sum insured on a
  // commercial vehicle is checked too.
  ProposalRecord& cv = Open(u"CommercialVehicle");
  // ClassCode "CV1" with a trailer sum insured of zero is refused on the premium tab without
  // waiting.
  FillDistinct(cv);
  cv.ClassCode = u"CV1";
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  cv.TrailerSumInsured = u"0";
  ui->ClearTranscript();
  EXPECT_FALSE(premium_calc::CalculateTariffPremium(*component, Frame()));
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Sum Insured MUST be greater than 0."});
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtTrailerSum")->Value(), u"0");
}

TEST_F(PremiumCalcTest, CalculateOnTheFrame) {
  ProposalRecord& r = Open();
  FillDistinct(r);
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  ProposalComponent& cx = *component;
  std::vector<BStr> answer(51, u"2");
  answer[9] = u"0";
  answer[49] = u"";
  // The command saves the page shown first, so the input is the one of the record as saved.
  modProposal::SavePageToRecord(cx, kTabPremium, fe.TabDocument());
  // Status 3 is a stop status, so the command shows the base-premium box and moves to the Vehicle
  // tab.
  server.Answer(u"Cavrel.Premium.ComputeV10", CallInput(premium_calc::BuildTariffInput(cx)), Join(answer, F), 3);
  ui->ClearTranscript();
  Command(u"cmdMPCalcPremium");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Unable to get the base premium for the specified capacity"});
  EXPECT_EQ(cx.State.CurrentTab, u"Vehicle");

  // The failure left the Vehicle tab shown, so the premium tab is chosen and saved again to
  // rebuild the same input.
  ASSERT_TRUE(fe.ChooseTab(u"Premium"));
  modProposal::SavePageToRecord(cx, kTabPremium, fe.TabDocument());
  server.Answer(u"Cavrel.Premium.ComputeV10", CallInput(premium_calc::BuildTariffInput(cx)), Join(answer, F), 0);
  ui->ClearTranscript();
  Command(u"cmdMPCalcPremium");
  EXPECT_TRUE(ui->Transcript().empty()) << ToUtf8(Join(BoxTexts(), u"|"));
  // Answer item "2" is stored as currency, "2.00".
  EXPECT_EQ(cx.Record.TotalPremium, u"2.00");
  // The premium page shown is drawn again from the record.
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"txtTotalPrem")->InnerText(), u"2.00");
}

TEST_F(PremiumCalcTest, SumOfExtendedSumsInsured) {
  // Amounts are read with their grouping commas and the total is rounded. 1000.40 + 2000.20 =
  // 3000.60, which gives 3001. Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2. An empty
  // item counts as 0, and non-numeric text raises ComError.
  EXPECT_EQ(premium_calc::SumExtSumsInsured({u"1,000.40", u"2000.20"}), vb::CCur(Variant(3001)));
  EXPECT_EQ(premium_calc::SumExtSumsInsured({u"0.5"}), vb::CCur(Variant(0)));
  EXPECT_EQ(premium_calc::SumExtSumsInsured({u"1.5"}), vb::CCur(Variant(2)));
  EXPECT_EQ(premium_calc::SumExtSumsInsured({u""}), vb::CCur(Variant(0)));
  EXPECT_THROW(premium_calc::SumExtSumsInsured({u"abc"}), ComError);
}

}  // namespace
}  // namespace pelmar::proposal::test
