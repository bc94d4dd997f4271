// The quotation data string: a record of distinct values written field by field, read back, and
// the cover lists' forms.
#include <gtest/gtest.h>

#include <map>

#include "pages/quotation/quotation_record.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"

namespace pelmar::quotation {
namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// Every member a value of its own, already in the form the data string writes.
QuotationRecord Distinct() {
  // Each member gets a value no other member has, so a value written at the wrong index shows up
  // as a mismatch against Golden(). The address keeps its CR LF pair, which checks that a line
  // break inside a field passes through the data string unchanged.
  QuotationRecord r;
  r.OTCAmount = u"1.64";
  r.QuotationDate = u"14-Dec-2026 10:30:05 AM";
  r.QuotationNo = u"Q0042";
  r.ClassType = u"PRIVATE";
  r.ClassCode = u"PC1";
  r.UseCode = u"PU";
  r.ScopeOfCover = u"ND";
  r.EffectiveDate = u"15-Dec-2026";
  r.ExpiryDate = u"14-Dec-2027";
  r.InsuredType = u"C";
  r.Capacity = u"1598";
  r.CapacityUOM = u"C";
  r.SeatCapacity = u"5";
  r.YearOfMake = u"2020";
  r.NoOfDrivers = u"4";
  r.TrailerFlag = u"1";
  r.HazardInd = u"1";
  r.DrivingExperience = u"7";
  r.NoOfClaims = u"2";
  // ScopeOfCoverKind is the one integer member. The read-back test expects 0 for it, so the data
  // string does not carry it.
  r.ScopeOfCoverKind = 1;
  r.VehicleSumInsured = u"85,000";
  r.TrailerSumInsured = u"3,000";
  r.TariffPremium = u"1,234.56";
  r.AllRiderPremium = u"27.00";
  r.Reserved1 = u"R1";
  r.Reserved2 = u"R2";
  r.LoadingPct = u"10";
  r.LoadingAmt = u"123.45";
  r.NCDText = u"25.00%";
  r.NCDAmt = u"308.64";
  r.NCDPct = u"25";
  r.Reserved3 = u"R3";
  r.Reserved4 = u"R4";
  r.TotalPremium = u"1,049.37";
  r.ServiceTaxPct = u"6.00";
  r.ServiceTaxAmt = u"62.96";
  r.StampDuty = u"10.00";
  r.PayableAmount = u"1,122.33";
  r.PremiumResult8 = u"8.08";
  r.ExcessType = u"DC";
  r.ExcessAmt = u"400";
  r.ExtraLoadingAmt = u"63.63";
  // Each cover list has two items. Golden() joins codes, sums insured, percentages and premiums
  // with U+FFFD into fields 55 to 58. No field holds the methods or minimum premiums, so a read
  // leaves them empty.
  r.ExtCodes = {u"AN", u"WS"};
  r.ExtMethods = {u"F", u"P"};
  r.ExtSumsInsured = {u"0", u"10,000"};
  r.ExtPercentages = {u"0.00", u"15.00"};
  r.ExtPremiums = {u"20.00", u"150.00"};
  r.ExtMinPremiums = {u"10", u"50"};
  r.TotalExtSumInsured = u"10,000";
  r.TotalExtPremium = u"170.00";
  r.InsuredName = u"LEE TRADING SDN BHD";
  r.VehicleNo = u"WQT 88";
  r.FTZInd = u"0";
  r.TariffRegion = u"W";
  r.Address = u"7 JALAN AMPANG\r\nKUALA LUMPUR";
  r.PostCode = u"50450";
  r.Town = u"KUALA LUMPUR";
  r.StateCode = u"KUL";
  // The value "40x" is written to field 81, but the read-back test expects it cleared, so it is
  // written and never read.
  r.PremiumResult40 = u"40x";
  r.GSTPct = u"0.00";
  r.GSTAmt = u"0.01";
  r.PremiumResult43 = u"43";
  r.PremiumResult44 = u"44";
  r.PremiumResult45 = u"45";
  r.PremiumResult46 = u"46";
  r.PremiumResult47 = u"47";
  r.PremiumResult48 = u"48";
  r.GSTRegistered = u"1";
  r.GSTRegNo = u"GST-77";
  r.GSTVehicleFlag = u"0";
  r.TownArea = u"TA1";
  r.Nationality = u"MAL";
  r.RiskLocation = u"RL9";
  return r;
}

// The data string of Distinct(), field by field; fields not listed are empty.
const std::map<int, BStr>& Golden() {
  // Built once as a function-local static. Indices 3, 9 to 12, 33 to 41 and 48 to 50 have no entry
  // and are expected empty. No field holds the quotation number "Q0042", which the read takes as a
  // separate argument.
  static const std::map<int, BStr> golden = {
      {0, u"14-Dec-2026 10:30:05 AM"}, {1, u"LEE TRADING SDN BHD"}, {2, u"WQT 88"}, {4, u"C"}, {5, u"PC1"},
      {6, u"ND"}, {7, u"15-Dec-2026"}, {8, u"14-Dec-2027"}, {13, u"2020"}, {14, u"1598"}, {15, u"C"}, {16, u"5"},
      {17, u"2"}, {18, u"1"}, {19, u"7"}, {20, u"4"}, {21, u"85,000"}, {22, u"3,000"}, {23, u"10,000"},
      {24, u"R1"}, {25, u"R2"}, {26, u"1,234.56"}, {27, u"27.00"}, {28, u"10"}, {29, u"123.45"}, {30, u"25"},
      {31, u"25.00%"}, {32, u"308.64"}, {42, u"R3"}, {43, u"R4"}, {44, u"170.00"}, {45, u"8.08"}, {46, u"400"},
      {47, u"1,049.37"}, {51, u"6.00"}, {52, u"62.96"}, {53, u"10.00"}, {54, u"1,122.33"},
      {55, u"AN\uFFFDWS"}, {56, u"0\uFFFD10,000"}, {57, u"0.00\uFFFD15.00"}, {58, u"20.00\uFFFD150.00"},
      {59, u"PU"}, {60, u"0"}, {61, u"W"}, {62, u"DC"}, {63, u"63.63"}, {64, u"1.64"},
      {65, u"7 JALAN AMPANG\r\nKUALA LUMPUR"}, {66, u"50450"}, {67, u"KUALA LUMPUR"}, {68, u"KUL"}, {69, u"0.00"},
      {70, u"0.01"}, {71, u"43"}, {72, u"44"}, {73, u"45"}, {74, u"46"}, {75, u"47"}, {76, u"48"}, {77, u"1"},
      {78, u"GST-77"}, {79, u"0"}, {80, u"TA1"}, {81, u"40x"}, {82, u"MAL"}, {83, u"RL9"}};
  return golden;
}

TEST(QuotationDataTest, ADistinctRecordIsWrittenFieldByField) {
  const std::vector<BStr> fields = Split(BuildQuotationData(Distinct()), FieldSeparator());
  // ASSERT rather than EXPECT, so a short split stops the test before the loop indexes past the
  // end of fields.
  ASSERT_EQ(fields.size(), 84u);
  for (int i = 0; i < 84; ++i) {
    auto it = Golden().find(i);
    // A missing key compares against an empty BStr, so every one of the 84 positions is checked,
    // not only the listed ones.
    EXPECT_EQ(fields[static_cast<std::size_t>(i)], it == Golden().end() ? BStr() : it->second) << "field " << i;
  }
}

TEST(QuotationDataTest, TheStringReadsBackIntoTheRecord) {
  const QuotationRecord before = Distinct();
  // The flags start as three trues. After the read they are expected to be one false per cover
  // code (two), so the read resizes and clears them rather than keeping what it was given.
  std::vector<bool> flags{true, true, true};
  const QuotationRecord r =
      ReadQuotationData(Split(BuildQuotationData(before), FieldSeparator()), u"Q0042", flags);

  QuotationRecord expected = before;
  expected.ClassType.clear();                  // found again from the class lists
  expected.TrailerFlag = u"0";                 // not stored
  expected.ScopeOfCoverKind = 0;               // not stored
  expected.PremiumResult40.clear();            // stored, not read
  expected.ExtMethods = {BStr(), BStr()};      // until the catalogue fills them
  expected.ExtMinPremiums = {BStr(), BStr()};
  EXPECT_EQ(r.QuotationNo, u"Q0042");
  EXPECT_EQ(flags, (std::vector<bool>{false, false}));
  // Compared through the data string and member by member where the string does not show it.
  EXPECT_EQ(BuildQuotationData(r), BuildQuotationData(expected));
  EXPECT_EQ(r.ClassType, expected.ClassType);
  EXPECT_EQ(r.TrailerFlag, expected.TrailerFlag);
  EXPECT_EQ(r.ScopeOfCoverKind, 0);
  EXPECT_EQ(r.PremiumResult40, BStr());
  EXPECT_EQ(r.ExtMethods, expected.ExtMethods);
  EXPECT_EQ(r.ExtMinPremiums, expected.ExtMinPremiums);
}

// Each case changes one member of Distinct() and checks the one field it lands in, so the other
// fields need not be restated.
TEST(QuotationDataTest, ValuesAreWrittenInTheirStoredForms) {
  struct Case {
    const char* name;
    void (*change)(QuotationRecord&);
    int field;
    BStr expected;
  };
  // Worked forms: "5/1/2027 14:03:09" is read day first and written as "05-Jan-2027 02:03:09 PM"
  // on a 12-hour clock. Sums insured lose their decimals with half rounding up (12500.5 becomes
  // 12,501). Percentages keep two decimals with a thousands separator (1234.5 becomes 1,234.50).
  const Case cases[] = {
      {"a new quotation has no date", [](QuotationRecord& r) { r.QuotationDate.clear(); }, 0, u""},
      {"the server's date and time", [](QuotationRecord& r) { r.QuotationDate = u"5/1/2027 14:03:09"; }, 0,
       u"05-Jan-2027 02:03:09 PM"},
      {"the period as dd-MMM-yyyy", [](QuotationRecord& r) { r.EffectiveDate = u"1/2/2027"; }, 7, u"01-Feb-2027"},
      {"no driving experience is 0", [](QuotationRecord& r) { r.DrivingExperience.clear(); }, 19, u"0"},
      {"sums insured without decimals", [](QuotationRecord& r) { r.ExtSumsInsured = {u"2500.4", u"12500.5"}; }, 56,
       u"2,500\uFFFD12,501"},
      {"percentages with two", [](QuotationRecord& r) { r.ExtPercentages = {u"0", u"1234.5"}; }, 57,
       u"0.00\uFFFD1,234.50"},
      {"no cover leaves the four lists empty",
       [](QuotationRecord& r) {
         // An empty first code while the other lists still hold "5": the written list fields come
         // out empty. Only field 56 is checked here.
         r.ExtCodes = {BStr()};
         r.ExtSumsInsured = r.ExtPercentages = r.ExtPremiums = {u"5"};
       },
       56, u""},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh Distinct(), so the changes of earlier cases do not carry over.
    QuotationRecord r = Distinct();
    c.change(r);
    const auto fields = Split(BuildQuotationData(r), FieldSeparator());
    EXPECT_EQ(fields.at(static_cast<std::size_t>(c.field)), c.expected) << c.name;
  }

  QuotationRecord bad = Distinct();
  // A premium that is not a number makes the build raise ComError rather than write the text as it
  // stands.
  bad.ExtPremiums = {u"20", u"abc"};
  EXPECT_THROW(BuildQuotationData(bad), ComError);
}

TEST(QuotationDataTest, AReadWithoutCoversAndShortAnswers) {
  // Eighty-four empty fields, the count the build writes, with only the insured name filled below.
  std::vector<BStr> fields(84);
  fields[kQdInsuredName] = u"TAN";
  std::vector<bool> flags;
  // An empty flags vector comes back as {false}, matching the single empty cover item the read
  // gives.
  QuotationRecord r = ReadQuotationData(fields, u"Q1", flags);
  for (const TextList* l :
       {&r.ExtCodes, &r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums})
    EXPECT_EQ(*l, TextList{BStr()});
  EXPECT_EQ(flags, std::vector<bool>{false});
  EXPECT_EQ(r.InsuredName, u"TAN");
  EXPECT_EQ(r.NoOfDrivers, BStr());  // a read fills what the answer has, no reset defaults

  // Cover lists shorter than the codes get empty items.
  fields[kQdExtCodes] = u"AN\uFFFDWS";
  fields[kQdExtPremiums] = u"20.00";
  r = ReadQuotationData(fields, u"Q1", flags);
  EXPECT_EQ(r.ExtPremiums, (TextList{u"20.00", BStr()}));
  EXPECT_EQ(r.ExtSumsInsured, (TextList{BStr(), BStr()}));

  // One field short of 84: the read raises ComError with Number 9 instead of reading with a
  // default.
  fields.resize(83);
  try {
    ReadQuotationData(fields, u"Q1", flags);
    ADD_FAILURE() << "a missing field must raise";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 9);
  }
}

TEST(QuotationDataTest, StripAgentPrefix) {
  const std::pair<BStr, BStr> cases[] = {
      {u"A0001/Q0001", u"Q0001"}, {u"A0001/Q/2024/7", u"Q/2024/7"}, {u"Q0001", u""}, {u"", u""}, {u"A/", u""}};
  for (const auto& [key, number] : cases) EXPECT_EQ(StripAgentPrefix(key), number) << ToUtf8(key);
}

}  // namespace
}  // namespace pelmar::quotation
