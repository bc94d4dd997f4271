// The input records of the amendment's premium calculations: the five records of a cover note of
// distinct values on the ordinary, extension and transfer roads (golden), the derived values as
// tables (period, year made, vehicle age, identity number, loadings, kept figures, change codes),
// the completion of the extended covers and the conversions that stop a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pages/amendment/premium_records.h"
#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"

namespace pelmar::amendment::test {
namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::Split;

// Compares the text with the golden file of that name under AMENDMENT_GOLDEN_DIR. When
// PELMAR_UPDATE_GOLDEN is exactly "1", it writes the text over the file and returns without
// comparing, so every golden check passes in that mode. Both streams are binary so line endings
// are not translated.
void ExpectGolden(const std::string& name, const std::string& text) {
  std::filesystem::path file = std::filesystem::path(AMENDMENT_GOLDEN_DIR) / (name + ".txt");
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(file, std::ios::binary) << text;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  // An ASSERT in a helper returns only from the helper; the test goes on, and its own expectations
  // still run.
  ASSERT_TRUE(in) << "no golden file " << file;
  std::stringstream expected;
  // Reads the whole file through its buffer, so the comparison covers every byte and not just the
  // first line.
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), text) << "golden " << name;
}

// A record as one line per field: "<name> <position> = <text>", list items shown as " | ".
std::string Dump(const char* name, const BStr& record, std::size_t width) {
  // The header line prints the fields counted against the expected width, so a record of the wrong
  // width shows up as a diff in the golden text as well as in the width checks.
  std::vector<BStr> fields = Split(record, FieldSeparator());
  std::ostringstream out;
  out << name << " [" << fields.size() << " of " << width << "]\n";
  // Each list value holds its items joined by U+FFFD; they are shown as " | " so each field stays
  // on one line of the golden text.
  for (std::size_t i = 0; i < fields.size(); ++i)
    out << name << " " << i << " = " << ToUtf8(vb::Replace(fields[i], u"\uFFFD", u" | ")) << "\n";
  return out.str();
}

std::vector<BStr> FieldsOf(const BStr& record) { return Split(record, FieldSeparator()); }

class PremiumRecordsTest : public AmendmentTest {
 protected:
  // Fill gives r the "e" values and s.OriginalRecord the "o" values. A field taken from the wrong
  // record therefore changes the golden text.
  void SetUp() override {
    AmendmentTest::SetUp();
    SetParameters({{1007, u"AR"}});
    s.AgentCode = u"AG01";
    s.DefaultStampDuty = u"10.00";
    // The vehicle number that the number-exempt cases below match, in either case.
    s.OpenCoverVehicleNumber = u"NEW";
    // The catalogue entries are joined by U+FFFE. The extended-cover test reads the third item as
    // the percentage, the fifth as the minimum premium and the sixth as the method: AR gives 7.5
    // and 25, WS gives S and 50.
    s.ExtCoverCatalogue = {JoinText({u"AR", u"ALL RIDERS", u"7.5", u"55", u"25", u"P"}, u"\uFFFE"),
                           JoinText({u"WS", u"WINDSCREEN", u"15", u"0", u"50", u"S"}, u"\uFFFE")};
    Fill(r, "e");
    Fill(s.OriginalRecord, "o");
  }

  // Distinct values of their kind: texts carry the prefix and the field's name, amounts and dates
  // differ between the two records.
  static void Fill(CoverNoteAmendmentRecord& x, const std::string& p) {
    BStr k = FromUtf8(p);
    // Dates, amounts and counts depend on e, so the two records differ there; texts differ by the
    // prefix k alone.
    bool e = p == "e";
    x.DocumentNumber = k + u"-DOC";
    x.InsuredType = u"P";
    x.State = k + u"-STATE";
    x.Gender = e ? u"M" : u"F";
    // Dashed on purpose: the extension record sends this number with its dashes removed, as
    // "800101145555".
    x.NRIC = e ? u"800101-14-5555" : u"700202-10-6666";
    x.OldNRIC = k + u"-OLDIC";
    x.BusinessRegistration = k + u"-BR";
    x.ClassType = u"PRIVATE";
    x.ClassCode = k + u"-CLASS";
    x.ClassUse = k + u"-USE";
    x.MotorCoverCode = k + u"-COVER";
    x.RatingEffectiveDate = e ? u"01-Mar-2024" : u"01-Feb-2023";
    x.EffectiveDate = e ? u"14-Jun-2024" : u"14-Jun-2023";
    x.ExpiryDate = e ? u"13-Jun-2025" : u"13-Jun-2024";
    x.DateOfIssue = e ? u"12-Jun-2024" : u"12-Jun-2023";
    x.TransactionType = e ? u"N" : u"T";
    x.VehicleNumber = k + u"-VEH";
    x.TrailerNumber = k + u"-TRL";
    x.LogBookNumber = k + u"-LOG";
    x.PIAMClassCode = k + u"-PIAMC";
    x.PIAMUseCode = k + u"-PIAMU";
    x.VehicleMakeCode = k + u"-MAKE";
    x.Model = k + u"-MODEL";
    x.ModelCode = k + u"-MODELCODE";
    // Grouped with a comma; an amount that is not a number, such as "1.5L", stops the record
    // instead.
    x.Capacity = e ? u"1,598.00" : u"1,298.50";
    x.VehicleUOMCode = k + u"-UOM";
    x.SeatingCapacity = e ? u"5" : u"4";
    x.YearMade = e ? u"2019" : u"2015";
    // The empty middle driver checks that an empty list item keeps its place among the U+FFFD
    // separators.
    x.NamedDrivers.NamedDriver = {k + u"-D1", BStr(), k + u"-D3"};
    x.NamedDrivers.DOB = {e ? u"05-May-1990" : u"06-Jun-1980", BStr(), BStr()};
    x.NamedDrivers.LicenceDate = {e ? u"07-Jul-2010" : u"08-Aug-2000", BStr(), BStr()};
    x.VehicleSumInsured = e ? u"45,000.00" : u"38,500.50";
    x.TrailerSumInsured = e ? u"1,234.50" : u"2,000.25";
    x.TariffPremium = e ? u"1,100.10" : u"1,200.20";
    x.AdminField46 = e ? u"46.46" : u"146.46";
    x.AdminField47 = e ? u"47.47" : u"147.47";
    x.BasicPremium = e ? u"900.90" : u"800.80";
    x.AdminField59 = e ? u"59.59" : u"159.59";
    x.TotalSumInsured = e ? u"46,234.50" : u"40,500.75";
    x.AllRiderPremium = e ? u"25.00" : u"35.00";
    x.LoadPercentage = e ? u"10" : u"20";
    x.LoadAmount = e ? u"110.01" : u"220.02";
    x.NCDYear = e ? u"3" : u"2";
    x.NCDAmount = e ? u"300.30" : u"200.20";
    x.NCDPercentage = e ? u"30" : u"25";
    x.GrossPremium = e ? u"1,500.15" : u"1,400.14";
    x.ServiceTaxPercentage = e ? u"6" : u"5";
    x.ServiceTaxAmount = e ? u"90.09" : u"70.07";
    x.TransferFee = e ? u"10.00" : u"15.00";
    x.StampDuty = e ? u"10.00" : u"11.00";
    x.TotalPremium = e ? u"1,600.16" : u"1,481.21";
    x.ExcessAmount1 = e ? u"400.00" : u"500.00";
    x.TotalExtPrem = e ? u"75.00" : u"85.00";
    x.ExtendedCovers.ExtCode = {u"AR", u"WS"};
    x.ExtendedCovers.ExtSumInsured = {e ? u"0" : u"10", e ? u"1,000.00" : u"800.00"};
    x.ExtendedCovers.ExtPercentage = {e ? u"1" : u"2", e ? u"3" : u"4"};
    x.ExtendedCovers.ExtPremium = {e ? u"25.00" : u"35.00", e ? u"50.00" : u"50.50"};
    x.ExtendedCovers.ExtMinPremium = {e ? u"5" : u"6", e ? u"7" : u"8"};
    x.ExtendedCovers.ExtMethod = {u"P", BStr()};
    x.RMTUseRate = k + u"-RUSE";
    x.RMTStateRate = k + u"-RSTATE";
    x.RMTDriverRate = k + u"-RDRV";
    x.RMTGenderRate = k + u"-RGEN";
    x.RMTNCDYearRate = k + u"-RNCD";
    x.RMTVehicleMakeRate = k + u"-RMAKE";
    x.RMTCapacityRate = k + u"-RCAP";
    x.RMTVehicleAgeRate = k + u"-RAGE";
    x.RMTSumInsuredRate = k + u"-RSI";
    x.RMTRate = k + u"-RRATE";
    x.AdminField70 = k + u"-F70";
    x.AdminField71 = e ? u"71.71" : u"171.71";
    x.NoOfClaims = e ? u"1" : u"2";
    x.LicenseDate = e ? u"01-Jan-2004" : u"01-Jan-1999";
    x.Nationality = k + u"-NAT";
    x.DOB = e ? u"15-Aug-1975" : u"16-Sep-1965";
    x.Region = k + u"-REGION";
    x.OtherCharges = e ? u"3.00" : u"4.00";
    x.ExtraLoadingAmount = e ? u"12.00" : u"13.00";
    x.GSTRegNo = k + u"-GST";
    x.TownCode = k + u"-TOWN";
    x.RiskLoc = k + u"-RISK";
    x.LoadVehAgePercentage = e ? u"1.1" : u"2.1";
    x.LoadInsAgePercentage = e ? u"1.2" : u"2.2";
    x.LoadClmExpPercentage = e ? u"1.3" : u"2.3";
    x.LoadHiPerfPercentage = e ? u"1.4" : u"2.4";
    x.LoadOthPct = e ? u"1.5" : u"2.5";
  }
};

TEST_F(PremiumRecordsTest, RecordsOfDistinctValuesAreGolden) {
  // The second cover is marked as having a premium the user typed, so the golden text records how
  // such a cover is sent.
  s.UserInExtPrm = {false, true};
  s.KeepLoading = true;
  s.KeepExcess = true;
  s.KeepStampDuty = true;
  std::string text;
  text += Dump("tariff", premium::BuildTariffInput(cx), premium::kTariffInputFields);
  text += Dump("rated", premium::BuildRatedInput(cx), premium::kRatedInputFields);
  // The three records dumped after this point are built from an entry record that is a transfer;
  // the first two use "N".
  r.TransactionType = u"T";
  text += Dump("tariff-ex", premium::BuildTariffExInput(cx), premium::kTariffExInputFields);
  text += Dump("tariff-original", premium::BuildTariffOriginalInput(cx), premium::kTariffOriginalInputFields);
  text += Dump("rated-original", premium::BuildRatedOriginalInput(cx), premium::kRatedOriginalInputFields);
  ExpectGolden("premium_inputs", text);

  // The widths, whatever the values.
  EXPECT_EQ(FieldsOf(premium::BuildTariffInput(cx)).size(), premium::kTariffInputFields);
  // The widths are checked again with the record as a transfer, so a width that depends on the
  // transaction type is also caught.
  EXPECT_EQ(FieldsOf(premium::BuildTariffExInput(cx)).size(), premium::kTariffExInputFields);
  EXPECT_EQ(FieldsOf(premium::BuildTariffOriginalInput(cx)).size(), premium::kTariffOriginalInputFields);
  EXPECT_EQ(FieldsOf(premium::BuildRatedInput(cx)).size(), premium::kRatedInputFields);
  EXPECT_EQ(FieldsOf(premium::BuildRatedOriginalInput(cx)).size(), premium::kRatedOriginalInputFields);
}

TEST_F(PremiumRecordsTest, ExtendedCoversAreCompletedFromTheCatalogueAndStay) {
  // WS appears twice and XX is not in the catalogue, so one run covers a repeated code and an
  // unknown code.
  r.ExtendedCovers.ExtCode = {u"AR", u"WS", u"WS", u"XX"};
  r.ExtendedCovers.ExtSumInsured = {BStr(), BStr(), BStr(), BStr()};
  r.ExtendedCovers.ExtPremium = {BStr(), BStr(), BStr(), BStr()};
  r.ExtendedCovers.ExtPercentage = {u"1", u"2", u"3", u"4"};
  r.ExtendedCovers.ExtMinPremium = {u"5", u"6", u"7", u"8"};
  r.ExtendedCovers.ExtMethod = {u"Q", BStr(), u"K", BStr()};
  // Only the third cover, the second WS, has a typed premium.
  s.UserInExtPrm = {false, false, true, false};
  std::vector<BStr> f = FieldsOf(premium::BuildTariffInput(cx));
  // The all-riders cover takes the minimum premium and percentage, keeps its method; an ordinary
  // cover without a method takes method and minimum; a typed premium is sent as "-1"; a code the
  // catalogue lacks keeps its values.
  EXPECT_EQ(f[24], u"Q\uFFFDS\uFFFD-1\uFFFD");
  // Percentages: only AR takes 7.5 from the catalogue. The WS rows keep 2 and 3 rather than taking
  // 15, and XX keeps 4.
  EXPECT_EQ(f[27], u"7.5\uFFFD2\uFFFD3\uFFFD4");
  // Minimums: AR gets 25 and the first WS gets 50 from the catalogue. The typed WS keeps 7, and XX
  // keeps 8.
  EXPECT_EQ(f[29], u"25\uFFFD50\uFFFD7\uFFFD8");
  // The completion is written back into r, not only into the record sent. The typed cover keeps K
  // here, although its method slot was sent as "-1".
  EXPECT_EQ(r.ExtendedCovers.ExtMethod, (TextList{u"Q", u"S", u"K", BStr()}));
  EXPECT_EQ(r.ExtendedCovers.ExtMinPremium, (TextList{u"25", u"50", u"7", u"8"}));
  EXPECT_EQ(r.ExtendedCovers.ExtPercentage, (TextList{u"7.5", u"2", u"3", u"4"}));
}

// The rating period, year made and vehicle age of a number-exempt vehicle.
TEST_F(PremiumRecordsTest, NumberExemptVehicleRatedFromTheServersDate) {
  struct Case {
    const char16_t* vehicle;
    const char16_t* classType;
    const char16_t* logBook;
    const char16_t* yearMade;
    const char16_t* expiry;
    const char16_t* start;  // tariff field 8 / rated field 6
    const char16_t* end;
    const char16_t* year;   // tariff field 13
    const char16_t* age;    // tariff field 50
  };
  // Example: "NEW" with year made 2020 gives a start of 14-Jun-2024 and an age of 2024 - 2020 = 4.
  // With no year made, the year falls back to 2024 and the age is 0.
  const Case cases[] = {
      {u"NEW", u"PRIVATE", u"", u"", u"", u"14-Jun-2024", u"13-Jun-2025", u"2024", u"0"},
      {u"NEW", u"PRIVATE", u"", u"2020", u"", u"14-Jun-2024", u"13-Jun-2025", u"2020", u"4"},
      // the entry record compares the period's vehicle number exactly, the exemption ignoring case
      {u"new", u"PRIVATE", u"", u"", u"", u"", u"", u"2024", u"0"},
      {u"WXY1", u"COMMERCIAL", u"new", u"", u"", u"", u"", u"2024", u"0"},
      {u"WXY1", u"PRIVATE", u"new", u"2019", u"", u"", u"", u"2019", u"5"},
      {u"NEW", u"PRIVATE", u"", u"", u"30-Jun-2025", u"14-Jun-2024", u"30-Jun-2025", u"2024", u"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.vehicle) + u"/" + c.classType + u"/" + c.yearMade + u"/" + c.expiry));
    r.VehicleNumber = c.vehicle;
    r.ClassType = c.classType;
    r.LogBookNumber = c.logBook;
    r.YearMade = c.yearMade;
    // The effective date is cleared unless an expiry is given, so the period start has to come
    // from the exemption path and not from the record.
    r.EffectiveDate = c.expiry[0] ? u"14-Jun-2024" : u"";
    r.ExpiryDate = c.expiry;
    std::vector<BStr> t = FieldsOf(premium::BuildTariffInput(cx));
    std::vector<BStr> rated = FieldsOf(premium::BuildRatedInput(cx));
    // The start goes to both tariff field 8 and tariff field 16.
    EXPECT_EQ(t[8], c.start);
    EXPECT_EQ(t[16], c.start);
    EXPECT_EQ(t[9], c.end);
    EXPECT_EQ(t[13], c.year);
    EXPECT_EQ(t[50], c.age);
    EXPECT_EQ(rated[6], c.start);
    EXPECT_EQ(rated[15], c.year);
    EXPECT_EQ(rated[43], c.age);
  }
  // Over OriginalRecord the period's comparison ignores case.
  s.OriginalRecord.VehicleNumber = u"new";
  // The original's date and year made are cleared, so its period and year of 2024 can only come
  // from the lower-case "new" being matched.
  s.OriginalRecord.EffectiveDate = BStr();
  s.OriginalRecord.YearMade = BStr();
  std::vector<BStr> o = FieldsOf(premium::BuildRatedOriginalInput(cx));
  EXPECT_EQ(o[6], u"14-Jun-2024");
  EXPECT_EQ(o[7], u"13-Jun-2025");
  EXPECT_EQ(o[15], u"2024");
  EXPECT_EQ(FieldsOf(premium::BuildTariffOriginalInput(cx))[56], u"0");
}

// Field 37 carries the business registration for insured type "C". For "P" it carries the NRIC
// without dashes, but falls back to the old IC when the NRIC is "-", empty, "na" or "Nil".
TEST_F(PremiumRecordsTest, IdentityNumberOfTheExtensionRecord) {
  struct Case {
    const char16_t* type;
    const char16_t* nric;
    const char16_t* sent;
  };
  const Case cases[] = {
      {u"C", u"800101-14-5555", u"e-BR"}, {u"P", u"800101-14-5555", u"800101145555"}, {u"P", u"-", u"e-OLDIC"},
      {u"P", u"", u"e-OLDIC"},           {u"P", u"na", u"e-OLDIC"},                  {u"P", u"Nil", u"e-OLDIC"},
  };
  for (const Case& c : cases) {
    r.InsuredType = c.type;
    r.NRIC = c.nric;
    EXPECT_EQ(FieldsOf(premium::BuildTariffExInput(cx))[37], c.sent) << ToUtf8(c.type) << "/" << ToUtf8(c.nric);
  }
}

// The kept figures and the loadings: what the user typed or the document gave is sent while it is
// kept; otherwise the server works it out.
TEST_F(PremiumRecordsTest, KeptFiguresAndLoadings) {
  // "-1" asks the server to work a figure out. The ex16, ex19 and rated21 fields are flags that
  // are "1" or "0" according to which figures are kept.
  struct Case {
    bool keepLoading, keepTariff, keepExcess, keepStamp, keepBasic;
    const char16_t* loading;
    const char16_t* f14;
    const char16_t* f21;
    const char16_t* f32;
    const char16_t* f42;
    const char16_t* f52;
    const char16_t* ex16;
    const char16_t* ex19;
    const char16_t* rated21;
    const char16_t* rated29;
  };
  const Case cases[] = {
      {false, false, false, false, false, u"10", u"-1", u"-1", u"10.00", u"-1", u"0", u"1", u"1", u"1", u"10.00"},
      {true, true, true, true, true, u"10", u"10", u"1100.1", u"10.00", u"400", u"1.1", u"0", u"0", u"0", u"10.00"},
      {true, false, false, false, false, u"-5", u"-5", u"-1", u"10.00", u"-1", u"0", u"0", u"1", u"1", u"10.00"},
  };
  // A kept stamp duty sends this 12.00. An unkept one sends "10.00", the DefaultStampDuty set in
  // SetUp.
  r.StampDuty = u"12.00";
  for (const Case& c : cases) {
    s.KeepLoading = c.keepLoading;
    s.KeepTariffPremium = c.keepTariff;
    s.KeepExcess = c.keepExcess;
    s.KeepStampDuty = c.keepStamp;
    s.KeepBasicPremium = c.keepBasic;
    r.LoadPercentage = c.loading;
    std::vector<BStr> t = FieldsOf(premium::BuildTariffInput(cx));
    std::vector<BStr> ex = FieldsOf(premium::BuildTariffExInput(cx));
    std::vector<BStr> rated = FieldsOf(premium::BuildRatedInput(cx));
    EXPECT_EQ(t[14], c.f14);
    EXPECT_EQ(t[21], c.f21);
    EXPECT_EQ(t[32], c.keepStamp ? BStr(u"12.00") : BStr(c.f32));
    EXPECT_EQ(t[42], c.f42);
    // Only whether each field is "0" is compared. With every flag set, fields 52 to 56 carry the
    // record's loadings, such as 1.1. In the first and third rows they are all "0".
    for (std::size_t i = 52; i <= 56; ++i) EXPECT_EQ(t[i] == u"0", BStr(c.f52) == u"0") << i;
    EXPECT_EQ(ex[16], c.ex16);
    EXPECT_EQ(ex[19], c.ex19);
    EXPECT_EQ(rated[21], c.rated21);
    EXPECT_EQ(rated[29], c.keepStamp ? BStr(u"12.00") : BStr(c.rated29));
  }
}

// From the cases: D gives 3 and an empty rated code. E gives 2 with ShortCalChecked, otherwise 0,
// and a rated code of 0. T gives 1, or 2 with ShortCalChecked, and a rated code of 1.
TEST_F(PremiumRecordsTest, ChangeCodesAndTransferFee) {
  struct Case {
    const char16_t* type;
    bool shortCal;
    const char16_t* tariff;
    const char16_t* rated;
  };
  const Case cases[] = {
      {u"D", true, u"3", u""}, {u"D", false, u"3", u""}, {u"E", true, u"2", u"0"},
      {u"E", false, u"0", u"0"}, {u"T", false, u"1", u"1"}, {u"T", true, u"2", u"1"},
  };
  for (const Case& c : cases) {
    r.TransactionType = c.type;
    s.ShortCalChecked = c.shortCal;
    EXPECT_EQ(premium::TariffChangeCode(s), c.tariff) << ToUtf8(c.type);
    EXPECT_EQ(premium::RatedChangeCode(s), c.rated) << ToUtf8(c.type);
  }
  // The document's transfer fee is sent only when the document is a transfer.
  s.OriginalRecord.TransactionType = u"E";
  // For a document of type "E", the fee is sent as "0.00" and the original's TransferFee, 15.00
  // from Fill, is overwritten with "0.00" as well.
  EXPECT_EQ(FieldsOf(premium::BuildTariffOriginalInput(cx))[38], u"0.00");
  EXPECT_EQ(s.OriginalRecord.TransferFee, u"0.00");
  s.OriginalRecord.TransactionType = u"T";
  s.OriginalRecord.TransferFee = u"15.00";
  EXPECT_EQ(FieldsOf(premium::BuildTariffOriginalInput(cx))[38], u"15.00");
}

// Amounts go without grouping; an amount that is no number (or an empty one the rated record
// needs), and a loading that is no number while it is read, stop the record.
TEST_F(PremiumRecordsTest, AmountsAndConversionsThatStopARecord) {
  // Grouping and trailing zeros are dropped: "1,234.50" becomes "1234.5" and "500.00" becomes
  // "500".
  EXPECT_EQ(premium::PlainAmount(u"1,234.50"), u"1234.5");
  EXPECT_EQ(premium::PlainAmount(u"500.00"), u"500");
  EXPECT_EQ(premium::PlainAmount(u""), u"");
  // An empty amount passes through PlainAmount but is refused by RequiredAmount.
  EXPECT_THROW(premium::RequiredAmount(u""), ComError);

  // An empty trailer sum insured is sent empty on the tariff record, but the rated record requires
  // it and throws.
  r.TrailerSumInsured = BStr();
  EXPECT_EQ(FieldsOf(premium::BuildTariffInput(cx))[7], u"");
  EXPECT_THROW(premium::BuildRatedInput(cx), ComError);
  // Each stopping case restores a valid value, so the next throw can only come from the case that
  // follows.
  r.TrailerSumInsured = u"0";

  // "1.5L" is not a number, so both records stop.
  r.Capacity = u"1.5L";
  EXPECT_THROW(premium::BuildTariffInput(cx), ComError);
  EXPECT_THROW(premium::BuildRatedInput(cx), ComError);
  r.Capacity = u"1,500";

  // An empty loading is refused only while it is kept and therefore read from the record.
  s.KeepLoading = true;
  r.LoadPercentage = BStr();
  EXPECT_THROW(premium::BuildTariffInput(cx), ComError);
}

}  // namespace
}  // namespace pelmar::amendment::test
