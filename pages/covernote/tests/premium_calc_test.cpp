// The premium calculation: the records built from an entry whose fields are all distinct, the
// shared rules, the results stored into the entry and shown on the premium tab, the result codes,
// the checks and the driving-experience statement, against the insurer-server stand-in's premium
// operations run in-process.
#include <filesystem>
#include <fstream>

#include "pages/covernote/premium_calc.h"
#include "pages/covernote/tests/tabs_testkit.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/covernote/premium_handlers.h"
#include "platform/files/machine.h"

namespace pelmar::covernote::test {
namespace {

using namespace premium_calc;
using toolkit::modStdFunc::Split;

constexpr char16_t F = u'\uFFFE';
constexpr char16_t D = u'\uFFFD';
constexpr char16_t P = u'\uFFFB';

BStr Join(const std::vector<BStr>& items, char16_t separator) {
  BStr out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

// The remote-call component of the workstation, with the premium operations answered by the
// stand-in's handlers over its fixture rates.
class PremiumProxy : public AutomationObject, public client::IClientProxy {
 public:
  explicit PremiumProxy(toolkit::test::ScriptedServer& server) : scripted_(server) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    const peers::PremiumRates& rates = peers::FixturePremiumRates();
    peers::HandlerResult r{};
    if (appId == u"Cavrel.Premium.ComputeV10") {
      r = peers::ComputeTariff(rates, input);
    } else if (appId == u"Cavrel.Premium.ComputeV10Ex") {
      r = peers::ComputeTariffEndorsement(rates, input);
    } else if (appId == u"Cavrel.Premium.Compute") {
      r = peers::ComputeRated(rates, input);
    } else if (appId == u"Cavrel.Premium.ComputeEX") {
      r = peers::ComputeRatedEndorsement(rates, input);
    } else {
      return scripted_.Execute(appId, input, result);
    }
    calls.push_back(appId);
    result = r.returnValue;
    return r.error;
  }
  toolkit::test::ScriptedProxy scripted_;
  std::vector<BStr> calls;
};

class PremiumCalcTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    if (HasFatalFailure()) return;
    // ISM off: the tariff tab keeps the NCD level the entry holds.
    SetParameters({{u"1124", u"0"}});
    proxy = std::make_shared<PremiumProxy>(server);
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassInfo info;
    info.clsid = client::CLSID_ClientProxy;
    info.progId = BStr(client::kClientProxyProgId);
    info.create = [this] { return proxy; };
    ClassRegistry::Instance().Register(info);
    fe.MainWindow()->ExecScript(u"InsertCmdButton('cmdPrint','Print','')");
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar"));  // the installation's folder
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"LAGT", Join({u"LAGT", u"", u"", u"", u"", u"", u"L6"}, F));
    server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"SAGT", Join({u"SAGT", u"", u"", u"", u"", u"", u"S6"}, F));
  }

  // Every field the records read, distinct: texts carry the prefix ("L" live, "S" snapshot),
  // amounts and dates differ between the two.
  static void Fill(CoverNoteRecord& r, const BStr& p, bool live) {
    r.InsuredType = u"P";
    r.ClassCode = p + u"CLS";
    r.MotorCoverCode = p + u"MCV";
    r.Capacity = live ? u"1,598.00" : u"2,498.00";
    r.VehicleUOMCode = p + u"UOM";
    r.VehicleSumInsured = live ? u"50,000.00" : u"40,000.00";
    r.TrailerNumber = live ? u"LTRL" : u"";
    r.TrailerSumInsured = live ? u"1,234.50" : u"2,345.60";
    r.EffectiveDate = live ? u"01/03/2024" : u"";
    r.ExpiryDate = live ? u"28/02/2025" : u"";
    r.NoOfClaims = live ? u"3" : u"4";
    r.DOB = live ? u"15/05/1980" : u"15/05/1970";
    r.LicenseDate = live ? u"01/01/2000" : u"01/01/1990";
    r.YearMade = live ? u"2019" : u"2015";
    r.LoadPercentage = live ? u"12.5" : u"13.5";
    r.LoadAmount = live ? u"100.10" : u"200.20";
    r.NCDPercentText = live ? u"38.33" : u"45";
    r.NCDAmount = p + u"NCDAMT";
    r.NCDYear = p + u"NCDY";
    r.NextNCDEffDate = live ? u"01-Apr-2024" : u"";
    r.TariffPremium = live ? u"1,111.10" : u"2,222.20";
    r.BasicPremium = live ? u"3,333.30" : u"4,444.40";
    r.AllRiderPremium = live ? u"" : u"15.00";
    r.PremiumResultAmount1 = live ? u"" : u"901.00";
    r.PremiumResultAmount2 = live ? u"" : u"902.00";
    r.NamedDriverNames = {p + u"ALI", p + u"BOB"};
    r.NamedDriverGenders = {p + u"GEN1", p + u"GEN2"};
    r.NamedDriverDOBs = {live ? u"20/06/1990" : u"20/06/1985", u""};
    r.NamedDriverLicenceDates = {live ? u"01/01/2010" : u"01/01/2005", u""};
    r.SeatingCapacity = live ? u"5" : u"7";
    r.ExtCodes = {p + u"WS", p + u"PA"};
    r.ExtSumInsureds = {live ? u"1000" : u"1100", live ? u"2000" : u"2200"};
    r.ExtPercentages = {p + u"P1", p + u"P2"};
    r.ExtPremiums = {p + u"X1", p + u"X2"};
    r.ExtMinPremiums = {p + u"N1", p + u"N2"};
    r.ExtMethods = {p + u"M1", p + u"M2"};
    r.TotalExtPrem = live ? u"" : u"303.00";
    r.TotalSumInsured = live ? u"51,234.50" : u"42,345.60";
    r.GrossPremium = live ? u"" : u"5,000.00";
    r.SummaryAmount = live ? u"" : u"5,100.00";
    r.RatedResultAmount1 = p + u"RT19";
    r.RatedResultAmount2 = live ? u"" : u"19.90";
    r.OriginalEffectiveDate = live ? u"02/02/2024" : u"03/03/2023";
    r.ServiceTaxPercentage = p + u"STP";
    r.ServiceTaxAmount = live ? u"" : u"300.00";
    r.StampDuty = live ? u"11.50" : u"12.00";
    r.TotalPremium = live ? u"" : u"5,410.00";
    r.ExcessAmount1 = live ? u"2,500.00" : u"400.00";
    r.Hazard = p + u"HZ";
    r.TransactionType = u"N";
    r.Region = p + u"RGN";
    r.OtherCharges = p + u"OTH";
    r.TransferFee = live ? u"LTF" : u"10.00";
    r.ClassUse = p + u"USE";
    r.DateOfIssue = live ? u"14-Jun-2024" : u"01-Jan-2023";
    r.AgentCode = p + u"AGT";
    r.NRIC = live ? u"800101-14-5555" : u"700101-14-7777";
    r.OldNRIC = p + u"OLDIC";
    r.BusinessRegistration = p + u"BRN";
    r.ModelCode = p + u"MDL";
    r.Model = p + u"MODEL";
    r.VehicleMakeCode = p + u"MAKE";
    r.LoadVehAgePercentage = u"1.1";
    r.LoadInsAgePercentage = u"2.2";
    r.LoadClmExpPercentage = u"3.3";
    r.LoadHiPerfPercentage = u"4.4";
    r.LoadOthPct = u"5.5";
    r.GSTRegNo = p + u"GST";
    r.CboTown = p + u"TWN";
    r.Nationality = p + u"NAT";
    r.VehicleNumber = p + u"VEH";
    r.RiskLoc = p + u"RL";
    r.DocumentNumber = p + u"DOC";
    r.State = p + u"STA";
    r.Gender = p + u"GDR";
    r.PIAMClassCode = p + u"PCL";
    r.PIAMUseCode = p + u"PUS";
    r.ClassGroup = live ? u"PRIVATE" : u"COMMERCIAL";
    r.LogBookNumber = p + u"LOG";
    r.ExtraLoading = live ? u"" : u"55.00";
    r.RMTUseRate = u"S-R1";
    r.RMTStateRate = u"S-R2";
    r.RMTDriverRate = u"S-R3";
    r.RMTGenderRate = u"S-R4";
    r.RMTNCDYearRate = u"S-R5";
    r.RMTVehicleMakeRate = u"S-R6";
    r.RMTCapacityRate = u"S-R7";
    r.RMTVehicleAgeRate = u"S-R8";
    r.RMTSumInsuredRate = u"S-R9";
    r.RMTRate = u"S-R10";
  }

  void FillDistinctEntry() {
    CoverNoteEntryState& s = State();
    Fill(s.Record, u"L", true);
    Fill(s.AsRead, u"S", false);
    s.UserAgentCode = u"SESSAGT";
    s.LoadingEdited = true;
    s.TariffPremiumEdited = true;
    s.StampDutyTyped = true;
    s.ExcessEdited = true;
    s.RatedPremiumFactorsChanged = true;
    s.UserInExtPrms = {false, true};
    s.DefaultStampDuty = u"DEFSD";
    s.BasePolicyEffectiveDate = u"01/01/2024";
    s.BasePolicyExpiryDate = u"31/12/2024";
  }

  CalcPages Pages() { return CalcPages{*fe.MainWindow(), Tab()}; }

  std::vector<BStr> Fields(const BStr& record) { return Split(record, BStr(1, F)); }

  void ExpectRecord(const BStr& record, const std::vector<BStr>& expected) {
    std::vector<BStr> fields = Fields(record);
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(ToUtf8(fields[i]), ToUtf8(expected[i])) << "field " << i;
  }

  // A private car on the tariff tab that passes the checks.
  void FillRateableEntry() {
    CoverNoteRecord& r = Record();
    r.TransactionType = u"N";
    r.ClassCode = u"PC";
    r.ClassGroup = u"PRIVATE";
    r.InsuredType = u"C";
    r.MotorCoverCode = u"01";
    r.ScopeOfCover = 0;
    r.VehicleNumber = u"WXY 1234";
    r.Capacity = u"1,598";
    r.VehicleUOMCode = u"CC";
    r.SeatingCapacity = u"5";
    r.YearMade = u"2019";
    r.NoOfClaims = u"0";
    r.Region = u"W";
    r.VehicleSumInsured = u"50,000.00";
    r.EffectiveDate = u"14/06/2024";
    r.ExpiryDate = u"13/06/2025";
    r.DateOfIssue = u"14-Jun-2024";
    r.NCDPercentText = u"25";
    r.NCDYear = u"1";
    r.LoadPercentage = u"10";
    r.ServiceTaxPercentage = u"6";
    r.ExtCodes = {u"WS"};
    r.ExtSumInsureds = {u"1000"};
    r.ExtPercentages = {u"15"};
    r.ExtPremiums = {u"0"};
    r.ExtMinPremiums = {u"50"};
    r.ExtMethods = {u"P"};
    State().UserInExtPrms = {false};
    State().MotorCoverList = {u"01\uFFFECOMPREHENSIVE", u"03\uFFFETHIRD PARTY"};
  }

  std::shared_ptr<PremiumProxy> proxy;
};

TEST_F(PremiumCalcTest, TariffRecordFromADistinctEntry) {
  FillDistinctEntry();
  BStr record = BuildTariffCalcRecord(cx());
  ExpectRecord(record, {
      u"LCLS", u"LMCV", u"SESSAGT", u"1598", u"LUOM", u"50000", u"1", u"1234.5", u"01-Mar-2024", u"28-Feb-2025",
      u"3", u"44", u"24", u"2019", u"12.5", u"38.33", u"01-Apr-2024", u"0", u"0", u"P",
      u"0", u"1111.1", u"2", u"5", u"LM1\uFFFD-1", u"LWS\uFFFDLPA", u"1000\uFFFD2000", u"LP1\uFFFDLP2", u"LX1\uFFFDLX2",
      u"LN1\uFFFDLN2",
      u"02-Feb-2024", u"LSTP", u"11.50", u"LHZ", u"0", u"N", u"LRGN", u"0", u"0", u"LOTH",
      u"LTF", u"LUSE", u"2500", u"14-Jun-2024", u"L6", u"51234.5", u"LGEN1", u"800101145555", u"34", u"14",
      u"5", u"LMDL", u"1.1", u"2.2", u"3.3", u"4.4", u"5.5", u"LGST", u"LTWN", u"LNAT",
      u"LVEH", u"15/05/1980", u"LRL"});
}

TEST_F(PremiumCalcTest, EndorsementRecordsFromADistinctEntry) {
  FillDistinctEntry();
  Record().TransactionType = u"D";
  State().TariffPremiumEdited = false;  // an endorsement always sends the premium it holds
  State().LoadingEdited = false;
  ExpectRecord(BuildEndorsementCalcRecord(cx()), {
      u"", u"P", u"LCLS", u"LMCV", u"SESSAGT", u"01-Mar-2024", u"28-Feb-2025", u"2", u"1", u"50000",
      u"1234.5", u"2019", u"1598", u"LUOM", u"5", u"12.5", u"1", u"38.33", u"1111.1", u"0",
      u"LWS\uFFFDLPA", u"1000\uFFFD2000", u"LP1\uFFFDLP2", u"LX1\uFFFDLX2", u"1\uFFFD0", u"0", u"LSTP", u"11.50", u"3", u"44",
      u"24", u"LHZ", u"LRGN", u"LOTH", u"0", u"0", u"LUSE", u"800101145555", u"14-Jun-2024", u"LDOC",
      u"LMAKE", u"LMDL", u"LMODEL", u"LGST", u"LTWN", u"LNAT", u"LVEH", u"15/05/1980", u"LRL"});
  EXPECT_TRUE(State().TariffPremiumEdited);

  ExpectRecord(BuildEndorsementBaseRecord(cx()), {
      u"", u"P", u"SCLS", u"SMCV", u"SESSAGT", u"01-Jan-2024", u"31-Dec-2024", u"03-Mar-2023", u"2", u"0",
      u"40000", u"2345.6", u"2015", u"2498", u"SUOM", u"7", u"13.5", u"200.2", u"15", u"45",
      u"SNCDAMT", u"901", u"902", u"2222.2", u"4444.4", u"SWS\uFFFDSPA", u"1100\uFFFD2200", u"SP1\uFFFDSP2",
      u"SX1\uFFFDSX2", u"303",
      u"42345.6", u"5000", u"5100", u"0.00", u"SRT19", u"19.9", u"SSTP", u"300.00", u"10.00", u"12.00",
      u"5410", u"400", u"SRGN", u"0", u"SUSE", u"55", u"N", u"01-Jan-2023", u"S6", u"54",
      u"SGEN1", u"4", u"34", u"700101147777", u"39", u"19", u"9", u"LDOC", u"SMAKE", u"SMDL",
      u"SMODEL", u"SGST", u"STWN", u"SNAT", u"SVEH", u"15/05/1970", u"SRL"});
}

TEST_F(PremiumCalcTest, RatedRecordsFromADistinctEntry) {
  FillDistinctEntry();
  ExpectRecord(BuildRatedCalcRecord(cx()), {
      u"", u"P", u"LSTA", u"LGDR", u"LCLS", u"LMCV", u"01-Mar-2024", u"28-Feb-2025", u"2", u"1",
      u"LPCL", u"LPUS", u"50000", u"1234.5", u"LMAKE", u"2019", u"1598", u"LUOM", u"5", u"LNCDY",
      u"3333.3", u"0", u"LWS\uFFFDLPA", u"1000\uFFFD2000", u"LP1\uFFFDLP2", u"LX1\uFFFDLX2", u"1\uFFFD0", u"0", u"LSTP",
      u"11.50",
      u"LMDL", u"LRGN", u"N", u"14-Jun-2024", u"L6", u"51234.5", u"44", u"38.33", u"3", u"24",
      u"800101-14-5555", u"34", u"14", u"5"});
  ExpectRecord(BuildRatedBaseRecord(cx()), {
      u"", u"P", u"SSTA", u"SGDR", u"SCLS", u"SMCV", u"01-Jan-2024", u"31-Dec-2024", u"2", u"0",
      u"SPCL", u"SPUS", u"40000", u"2345.6", u"SMAKE", u"2015", u"2498", u"SUOM", u"7", u"SNCDY",
      u"901", u"902", u"2222.2", u"S-R1", u"S-R2", u"S-R3", u"S-R4", u"S-R5", u"S-R6", u"S-R7",
      u"S-R8", u"S-R9", u"S-R10", u"4444.4", u"SWS\uFFFDSPA", u"1100\uFFFD2200", u"SP1\uFFFDSP2", u"SX1\uFFFDSX2",
      u"303", u"42345.6",
      u"5000", u"SRT19", u"19.9", u"SSTP", u"300", u"10", u"12", u"5410", u"400", u"03-Mar-2023",
      u"SMDL", u"SRGN"});
}

TEST_F(PremiumCalcTest, TheSharedRules) {
  // Amounts lose grouping and trailing zeros; identity numbers by insured type.
  EXPECT_EQ(PlainAmount(u"50,000.00"), u"50000");
  EXPECT_EQ(PlainAmount(u"1,234.50"), u"1234.5");
  EXPECT_EQ(PlainAmount(u"0.00"), u"0");
  EXPECT_EQ(PlainAmount(u""), u"");
  struct IdCase {
    const char16_t *type, *nric, *expected;
  } ids[] = {{u"C", u"800101-14-5555", u"BRN"}, {u"P", u"800101-14-5555", u"800101145555"}, {u"P", u"nil", u"OLD"},
             {u"P", u"Na", u"OLD"},             {u"P", u"-", u"OLD"},                      {u"P", u"", u"OLD"}};
  for (const auto& c : ids) EXPECT_EQ(IdentityNumber(c.type, c.nric, u"OLD", u"BRN"), c.expected) << ToUtf8(c.nric);

  // A placeholder vehicle without dates is rated from the server's date for a year less a day;
  // from 29 February the year ends on 28 February; its year made is the server's year.
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"29-Feb-2024 09:00:00 AM");
  FillDistinctEntry();
  Record().VehicleNumber = u"newreg";
  Record().EffectiveDate.clear();
  std::vector<BStr> f = Fields(BuildTariffCalcRecord(cx()));
  EXPECT_EQ(f[8], u"29-Feb-2024");
  EXPECT_EQ(f[9], u"28-Feb-2025");
  Record().YearMade.clear();
  EXPECT_EQ(Fields(BuildEndorsementCalcRecord(cx()))[11], u"2024");
  // An installation without the placeholder (parameter 1031 empty) has no unregistered vehicle:
  // an empty vehicle number is rated on the dates given.
  State().PlaceholderVehicleNumber.clear();
  Record().VehicleNumber.clear();
  Record().YearMade = u"2019";
  Record().ExpiryDate = u"31/12/2024";
  f = Fields(BuildTariffCalcRecord(cx()));
  EXPECT_EQ(f[8], u"");
  EXPECT_EQ(f[9], u"31-Dec-2024");
  State().PlaceholderVehicleNumber = u"NEWREG";
  // Import: the base document's expiry ends the period; a company sends its registration and, with
  // no date of birth, age 26; no named driver: one row, no driver figures; loading left to the
  // server: "-1" and five "0".
  Record().VehicleNumber = u"LVEH";
  Record().EffectiveDate = u"01/03/2024";
  Record().YearMade = u"2019";
  Record().TransactionType = u"I";
  Record().InsuredType = u"C";
  Record().DOB.clear();
  Record().NamedDriverNames = {u""};
  Record().NamedDriverGenders = {u""};
  Record().NamedDriverDOBs = {u""};
  Record().NamedDriverLicenceDates = {u""};
  State().LoadingEdited = false;
  f = Fields(BuildTariffCalcRecord(cx()));
  EXPECT_EQ(f[9], u"31-Dec-2024");
  EXPECT_EQ(f[47], u"LBRN");
  EXPECT_EQ(f[11], u"26");
  EXPECT_EQ(f[22], u"1");
  EXPECT_EQ(f[46] + f[48] + f[49], u"");
  EXPECT_EQ(f[14], u"-1");
  EXPECT_EQ(f[52] + f[53] + f[54] + f[55] + f[56], u"00000");
  // A snapshot with only an empty named-driver row counts none; the rated record then rates the
  // first driver 26 years old with 0 years of driving.
  State().AsRead.NamedDriverNames = {u""};
  EXPECT_EQ(Fields(BuildEndorsementBaseRecord(cx()))[8], u"0");
  f = Fields(BuildRatedCalcRecord(cx()));
  EXPECT_EQ(f[41], u"26");
  EXPECT_EQ(f[42], u"0");
  // The rated record needs its amounts.
  Record().BasicPremium.clear();
  EXPECT_EQ(toolkit::test::ErrorOf([&] { BuildRatedCalcRecord(cx()); }).Number(), 13);

  // The start of a change: the day after the base expiry for an extension, the effective date for
  // an endorsement or transfer, none otherwise.
  Record().TransactionType = u"E";
  EXPECT_EQ(GetRatingStartDate(cx()), u"01-Jan-2025");
  Record().TransactionType = u"D";
  EXPECT_EQ(GetRatingStartDate(cx()), u"01-Mar-2024");
  Record().TransactionType = u"N";
  EXPECT_EQ(GetRatingStartDate(cx()), u"");
}

TEST_F(PremiumCalcTest, RiskTypesAndTheDrivingExperienceStatement) {
  struct Case {
    const char16_t *cls, *type, *expected;
  } cases[] = {{u"PC", u"N", u"RVP"}, {u"PC", u"I", u"RVA"}, {u"PB", u"M", u"RVG"}, {u"GC", u"N", u"RVG"},
               {u"XW", u"R", u"RVS"}, {u"XW", u"M", u"RVN"}, {u"", u"N", u"RVM"},  {u"", u"I", u"RVQ"},
               {u"CT", u"M", u"RVR"}, {u"ZZ", u"N", u""}};
  for (const auto& c : cases) EXPECT_EQ(RiskTypeCode(c.cls, c.type), c.expected) << ToUtf8(c.cls);

  std::vector<BStr> covers = {u"01\uFFFECOMPREHENSIVE", u"O'B\uFFFEOTHER"};
  EXPECT_EQ(SelectDriverExperienceLoading(u"RVP", u"01", u"14-Jun-2024", covers),
            u"SELECT TOP 1 DrvExpInd FROM MotorExcLoad WHERE RiskTypeCd = 'RVP'AND MotorCoverCode = '01'AND EffDt <= "
            u"'14-Jun-2024' AND DrvExpInd = 1 ");
  EXPECT_EQ(SelectDriverExperienceLoading(u"", u"O'B", u"14/06/2024", covers),
            u"SELECT TOP 1 DrvExpInd FROM MotorExcLoad WHERE RiskTypeCd = ''AND MotorCoverCode = 'O''B'AND EffDt <= "
            u"'14-Jun-2024' AND DrvExpInd = 1 ");
  // A cover the list does not hold, a date that is none, a risk type of no table: nothing to send.
  EXPECT_EQ(SelectDriverExperienceLoading(u"RVP", u"01' OR '1'='1", u"14-Jun-2024", covers), u"");
  EXPECT_EQ(SelectDriverExperienceLoading(u"RVP", u"01", u"14-Jun-2024' --", covers), u"");
  EXPECT_EQ(SelectDriverExperienceLoading(u"R'P", u"01", u"14-Jun-2024", covers), u"");
}

TEST_F(PremiumCalcTest, ChecksStopTheCalculationAtTheirTab) {
  LoadTab(u"COVVeh");
  FillRateableEntry();
  // The entry is set here, not typed: the tab a check opens does not save the page shown over it.
  auto check = [&] {
    State().CurrentPage.clear();
    return CheckCalculationData(cx(), Pages());
  };
  State().PremiumTab = u"COVPrem";
  // A missing year made: the Vehicle tab.
  Record().YearMade = u" ";
  EXPECT_FALSE(check());
  EXPECT_EQ(BoxTexts().back(), u"Data on [Vehicle] is incomplete!");
  Record().YearMade = u"2019";
  // A private person without a licence date where the risk type carries a driving-experience
  // loading.
  Record().InsuredType = u"P";
  Record().NamedDriverLicenceDates = {u""};
  server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt",
                SelectDriverExperienceLoading(u"RVP", u"01", u"14-Jun-2024", State().MotorCoverList), u"1");
  EXPECT_FALSE(check());
  EXPECT_EQ(BoxTexts().back(), u"Driver 'License Date' on [Vehicle] is blank!");
  Record().InsuredType = u"C";
  // No region: the premium tab in use.
  Record().Region = u"";
  State().IsRatedPremiumTab = true;
  EXPECT_FALSE(check());
  EXPECT_EQ(BoxTexts().back(), u"Data on [Premium] is incomplete!");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVNPrem.htm");
  Record().Region = u"W";
  EXPECT_TRUE(check());

  // An invalid sum insured away from the premium tab: the premium tab is told what to focus.
  // The premium tab's load honours the request at once: its message, the field set to 0, the
  // request emptied.
  LoadTab(u"COVVeh");
  State().PremiumTab = u"COVPrem";  // the tariff tab in use
  Record().VehicleSumInsured = u"0";
  ui->ClearTranscript();
  EXPECT_FALSE(CheckSumsInsured(cx(), Pages()));
  EXPECT_EQ(fe.CurrentTabPage(), u"COVPrem.htm");
  EXPECT_EQ(State().CoverTabCommand, u"");
  EXPECT_EQ(Boxes().at(0).caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"0");
  // On the premium tab the field is set to 0 and shown the message.
  LoadTab(u"COVPrem");
  ui->ClearTranscript();
  EXPECT_FALSE(CheckSumsInsured(cx(), Pages()));
  EXPECT_EQ(Boxes().at(0).caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"0");
}

TEST_F(PremiumCalcTest, TariffCalculationAppliesTheStandInsFigures) {
  FillRateableEntry();
  LoadTab(u"COVPrem");
  ui->ClearTranscript();
  CalculatePremium(cx(), Pages());
  ASSERT_EQ(proxy->calls, std::vector<BStr>{u"Cavrel.Premium.ComputeV10"}) << ToUtf8(Join(BoxTexts(), u'|'));
  // 500 + 50 x 20 = 1,500, + the entry's profile 489.30 (premium_handlers.h; 50.70 of it the start
  // on 14 June) = 1,989.30; loading 10% = 198.93; NCD 25% of 2,188.23 = 547.06; basic 1,641.17;
  // windscreen 15% of 1,000 = 150; gross 1,791.17; service tax 6% = 107.47; stamp duty 10.
  CoverNoteRecord& r = Record();
  EXPECT_EQ(State().PremiumDeclineCode, 0);
  EXPECT_EQ(r.TariffPremium, u"1,989.30");
  EXPECT_EQ(r.LoadAmount, u"198.93");
  EXPECT_EQ(r.NCDAmount, u"547.06");
  EXPECT_EQ(r.BasicPremium, u"1,641.17");
  EXPECT_EQ(r.ExtPremiums, TextList{u"150.00"});
  EXPECT_EQ(r.GrossPremium, u"1,791.17");
  EXPECT_EQ(r.ServiceTaxAmount, u"107.47");
  EXPECT_EQ(r.TotalPremium, u"1,908.64");
  EXPECT_EQ(r.ExcessAmount1, u"400");
  EXPECT_EQ(r.ExcessCode, u"DC");
  EXPECT_EQ(r.TotalExtSumIns, u"1,000");
  EXPECT_EQ(r.ShortCal, u"P");
  EXPECT_FALSE(State().PremiumFactorsChanged);
  // The premium tab shows the figures.
  EXPECT_EQ(Value(u"txtNCDAmount"), u"547.06");
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(Join(BoxTexts(), u'|'));
  // The support log holds the call.
  std::ifstream log(files::ToLocalPath(u"C:\\Pelmar\\PelmarSupport.txt"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("ComputeV10 : \r\nsCalcInStr : \r\nPC"), std::string::npos);
  EXPECT_NE(text.find("strOption : \r\n0\r\nComputeV10 Result : \r\nsCalcOutStr : \r\n1989.30"), std::string::npos);

  // A short period, a declined risk and a warned one.
  r.ExpiryDate = u"12/06/2025";
  r.ClassCode = u"WX";
  ui->ClearTranscript();
  CalculateTariffPremium(cx(), Pages());
  EXPECT_EQ(r.ShortCal, u"S");
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Warning! This is a decline risk.", u"Warning! Vehicle is over 15 years"}));
  r.ClassCode = u"DX";
  ui->ClearTranscript();
  CalculateTariffPremium(cx(), Pages());
  EXPECT_EQ(r.LoadAmount, u"-9,999.00");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Generation of cover note is declined!"});
}

TEST_F(PremiumCalcTest, TariffResultCodesAndTheIssuedNote) {
  FillRateableEntry();
  LoadTab(u"COVPrem");
  // 1 and 2 are applied like 0 and show nothing; 3 keeps the figures and leaves the decline to
  // the dispatch's message.
  // These classes have no rate of their own: the premium is the entry's profile, which counts the
  // class's text too.
  struct ResultClass {
    const char16_t* cls;
    int code;
    const char16_t* premium;
  };
  for (auto [cls, code, premium] : {ResultClass{u"RC1", 1, u"504.20"}, ResultClass{u"RC2", 2, u"504.50"}}) {
    Record().ClassCode = cls;
    Record().TariffPremium.clear();
    ui->ClearTranscript();
    CalculateTariffPremium(cx(), Pages());
    EXPECT_EQ(State().PremiumDeclineCode, code);
    EXPECT_EQ(Record().TariffPremium, premium);
    EXPECT_TRUE(BoxTexts().empty());
  }
  Record().ClassCode = u"RC3";
  Record().TariffPremium = u"7,777.00";
  LoadTab(u"COVPrem");
  CalculatePremium(cx(), Pages());
  EXPECT_EQ(State().PremiumDeclineCode, 3);
  EXPECT_EQ(Record().TariffPremium, u"7,777.00");
  EXPECT_EQ(BoxTexts().back(), u"Unable to get the base premium for the specified capacity");
  // An issued cover note is calculated but keeps its figures.
  Record().ClassCode = u"PC";
  State().IsCoverNoteIssued = true;
  LoadTab(u"COVPrem");
  CalculateTariffPremium(cx(), Pages());
  EXPECT_EQ(State().PremiumDeclineCode, 0);
  EXPECT_EQ(Record().TariffPremium, u"7,777.00");
  // Transaction type "O" does nothing at all.
  proxy->calls.clear();
  Record().TransactionType = u"O";
  CalculateTariffPremium(cx(), Pages());
  CalculateRatedPremium(cx(), Pages());
  EXPECT_TRUE(proxy->calls.empty());
}

TEST_F(PremiumCalcTest, RatedResultCodes) {
  FillRateableEntry();
  Record().BasicPremium = u"0";
  Record().TrailerSumInsured = u"0";
  State().IsRatedPremiumTab = true;
  struct Case {
    const char16_t* cls;
    const char16_t* message;  // "" none
    bool applied;
  } cases[] = {
      {u"PC", u"", true},
      {u"RC1", u"Base premium for current class not configured.", false},
      {u"RC2", u"NCD for current class not configured.", false},
      {u"RC3", u"Vehicle capacity for current class not configured.", false},
      {u"RC4", u"Vehicle age for current class not configured.", false},
      {u"RC5", u"Sum insured for current class not configured.", false},
      {u"RC6", u"Delicned risk.", false},
      {u"RC7", u"Driver rate for current class not configured.", false},
      {u"RC8", u"This is a referred risk!", true},
      {u"RC99", u"An unknown error has occurred. Please consult your system administrator immediately.", false},
  };
  for (const auto& c : cases) {
    Record().ClassCode = c.cls;
    Record().BasicPremium = u"0";
    Record().RMTStateRate = u"7.77";
    LoadTab(u"COVNPrem");
    ui->ClearTranscript();
    CalculatePremium(cx(), Pages());
    BStr shown = Boxes().empty() ? BStr() : Boxes().front().text;
    EXPECT_EQ(shown, c.message) << ToUtf8(c.cls);
    EXPECT_EQ(Record().RMTStateRate, c.applied ? u"1.10" : u"7.77") << ToUtf8(c.cls);
    // The print button is enabled again after a result that counts.
    EXPECT_EQ(fe.CommandButton(u"cmdPrint")->enabled, c.applied) << ToUtf8(c.cls);
  }
  // (500 + 50 x 20 + the rated record's profile 405.70) x 1.1 = 2,096.27 as the server gave it; NCD
  // 25% (524.07) leaves 1,572.20.
  LoadTab(u"COVNPrem");
  Record().ClassCode = u"PC";
  CalculateRatedPremium(cx(), Pages());
  EXPECT_EQ(Record().TariffPremium, u"2096.27");
  EXPECT_EQ(Record().BasicPremium, u"1572.20");
  EXPECT_EQ(Record().ExtPremiums, TextList{u"150.00"});
  EXPECT_FALSE(State().RatedPremiumRecalcNeeded);
}

TEST_F(PremiumCalcTest, ChangesGoToTheEndorsementOperations) {
  FillRateableEntry();
  State().AsRead = Record();
  State().AsRead.GrossPremium = u"1,000.00";
  State().BasePolicyEffectiveDate = u"01/01/2024";
  State().BasePolicyExpiryDate = u"31/12/2024";
  LoadTab(u"COVPrem");
  Record().TransactionType = u"E";
  Record().ExInsurerYes = true;
  CalculateTariffPremium(cx(), Pages());
  ASSERT_EQ(proxy->calls.back(), u"Cavrel.Premium.ComputeV10Ex");
  // The change costs the new gross premium less the base's.
  EXPECT_EQ(Record().TransactionGrossPremium, u"784.74");
  EXPECT_EQ(Record().GrossPremium, u"1,784.74");
  // An extension carrying an NCD gets the insurer's own name as previous insurer.
  EXPECT_EQ(Record().ExInsurer, u"HALVARD INSURANCE VOZADA");
  EXPECT_EQ(Record().ExInsurerCode, u"008");
  EXPECT_EQ(Record().ExEffDate, u"01/01/2024");

  LoadTab(u"COVNPrem");
  Record().BasicPremium = u"0";
  Record().TrailerSumInsured = u"0";
  Record().TransactionType = u"T";
  CalculateRatedPremium(cx(), Pages());
  ASSERT_EQ(proxy->calls.back(), u"Cavrel.Premium.ComputeEX");
  // Charged: 1,722.70 - 1,000 = 722.70, with 6% service tax (43.36) and the default stamp duty of 10.
  EXPECT_EQ(Record().TotalPremium, u"776.06");
  EXPECT_EQ(Record().RMTStateRate, u"1.10");
}

TEST_F(PremiumCalcTest, ZeroPremiumCoversAreReportedOnce) {
  FillRateableEntry();
  State().CurrentPage.clear();  // no tab page to save
  Record().ExtCodes = {u"ND", u"AD", u"AR"};
  Record().ExtSumInsureds = {u"", u"", u""};
  Record().ExtPercentages = {u"0", u"0", u"0"};
  Record().ExtPremiums = {u"0", u"0", u"0"};
  Record().ExtMinPremiums = {u"0", u"0", u"0"};
  Record().ExtMethods = {u"F", u"F", u"F"};
  State().UserInExtPrms = {true, true, true};
  ui->ClearTranscript();
  CalculateTariffPremium(cx(), CalcPages{*fe.MainWindow(), nullptr});
  std::size_t warnings = 0;
  for (const auto& text : BoxTexts()) warnings += text.starts_with(u"System detected zero premium") ? 1 : 0;
  EXPECT_EQ(warnings, 2u) << ToUtf8(Join(BoxTexts(), u'|'));
}

TEST_F(PremiumCalcTest, ResultItemsGoToTheirFields) {
  State().CurrentPage.clear();  // no premium tab shown: the entry alone changes
  CalcPages pages{*fe.MainWindow(), nullptr};
  CoverNoteRecord& r = Record();
  r.ExtCodes = {u"A", u"B", u"C"};
  r.ExtPremiums = {u"1", u"2", u"3"};
  r.ExtSumInsureds = {u"1,000", u"", u"500"};
  r.NoOfClaims = u"02";
  r.EffectiveDate = u"01/03/2024";
  r.ExpiryDate = u"28/02/2025";
  r.ClassGroup = u"MOTORCYCLE";
  // Item n of the tariff result is 1000 + n.
  std::vector<BStr> items;
  for (int n = 0; n <= 50; ++n) items.push_back(ToText(1000 + n));
  items[22] = u"120.5\uFFFD\uFFFD30";
  items[38] = u"2";
  items[39] = items[49] = items[50] = u"";
  items[40] = u"SR";
  ApplyTariffResult(cx(), pages, Join(items, F));
  struct Expect {
    BStr CoverNoteRecord::*field;
    const char16_t* value;
  } expected[] = {
      {&CoverNoteRecord::PremiumResultAmount1, u"1,000.00"}, {&CoverNoteRecord::PremiumResultAmount2, u"1,001.00"},
      {&CoverNoteRecord::TariffPremium, u"1,002.00"},        {&CoverNoteRecord::LoadPercentage, u"1,003.00"},
      {&CoverNoteRecord::LoadAmount, u"1,004.00"},           {&CoverNoteRecord::NCDAmount, u"1,005.00"},
      {&CoverNoteRecord::BasicPremium, u"1,006.00"},         {&CoverNoteRecord::GrossPremium, u"1,007.00"},
      {&CoverNoteRecord::SummaryAmount, u"1,008.00"},        {&CoverNoteRecord::ExcessAmount1, u"1,009"},
      {&CoverNoteRecord::ExcessCode, u"MC"},                 {&CoverNoteRecord::ServiceTaxPercentage, u"1,014.00"},
      {&CoverNoteRecord::ServiceTaxAmount, u"1,015.00"},     {&CoverNoteRecord::StampDuty, u"1,016.00"},
      {&CoverNoteRecord::TotalPremium, u"1,017.00"},         {&CoverNoteRecord::AllRiderPremium, u"1,021.00"},
      {&CoverNoteRecord::TotalExtPrem, u"1,023.00"},         {&CoverNoteRecord::ExtraLoading, u"1,025.00"},
      {&CoverNoteRecord::OTCAmount, u"1,026.00"},            {&CoverNoteRecord::LoadVehAgePercentage, u"1,027.00"},
      {&CoverNoteRecord::LoadVehAgeAmount, u"1,028.00"},     {&CoverNoteRecord::LoadInsAgePercentage, u"1,029.00"},
      {&CoverNoteRecord::LoadInsAgeAmount, u"1,030.00"},     {&CoverNoteRecord::LoadClmExpPercentage, u"1,031.00"},
      {&CoverNoteRecord::LoadClmExpAmount, u"1,032.00"},     {&CoverNoteRecord::LoadHiPerfPercentage, u"1,033.00"},
      {&CoverNoteRecord::LoadHiPerfAmount, u"1,034.00"},     {&CoverNoteRecord::LoadOthPct, u"1,035.00"},
      {&CoverNoteRecord::LoadOthAmt, u"1,036.00"},           {&CoverNoteRecord::LoadMaxPct, u"1,037.00"},
      {&CoverNoteRecord::NoOfClaims, u"02"},                 {&CoverNoteRecord::PremiumResultCode, u"SR"},
      {&CoverNoteRecord::GSTGrossPremiumPercentage, u"1,041.00"}, {&CoverNoteRecord::GSTGrossPremiumAmount, u"1,042.00"},
      {&CoverNoteRecord::GSTResultAmount1, u"1,043.00"},     {&CoverNoteRecord::GSTResultAmount2, u"1,044.00"},
      {&CoverNoteRecord::GSTTransferFeePercentage, u"1,045.00"}, {&CoverNoteRecord::GSTTransferFeeAmount, u"1,046.00"},
      {&CoverNoteRecord::GSTOthChargePercentage, u"1,047.00"}, {&CoverNoteRecord::GSTOthChargeAmount, u"1,048.00"},
      {&CoverNoteRecord::TotalExtSumIns, u"1,500"},          {&CoverNoteRecord::ShortCal, u"P"},
  };
  for (const auto& e : expected) EXPECT_EQ(r.*e.field, e.value) << ToUtf8(e.value);
  EXPECT_EQ(r.ExtPremiums, (TextList{u"120.50", u"2", u"30.00"}));
  EXPECT_TRUE(BoxTexts().empty());
  // A result without its warning flag (item 49) raises 9; item 50 is read only after a flag.
  items.pop_back();
  EXPECT_EQ(toolkit::test::ErrorOf([&] { ApplyTariffResult(cx(), pages, Join(items, F)); }).Number(), 0);
  items.pop_back();
  EXPECT_EQ(toolkit::test::ErrorOf([&] { ApplyTariffResult(cx(), pages, Join(items, F)); }).Number(), 9);

  // The rated result as it comes; the excess only when it was not typed.
  std::vector<BStr> rated;
  for (int n = 0; n <= 26; ++n) rated.push_back(ToText(2000 + n));
  rated[14] = u"1250";
  rated[15] = u"\uFFFD7";
  State().ExcessEdited = true;
  r.ExcessAmount1 = u"TYPED";
  ApplyRatedResult(cx(), pages, Join(rated, F));
  EXPECT_EQ(r.BasicPremium, u"1250");
  EXPECT_EQ(r.RMTUseRate + u"|" + r.RMTRate + u"|" + r.RatedResultAmount1 + u"|" + r.TotalPremium, u"2004|2013|2019|2025");
  EXPECT_EQ(r.ExcessAmount1, u"TYPED");
  EXPECT_EQ(r.ExtPremiums, (TextList{u"120.50", u"7.00", u"30.00"}));
  // The answer has no NCD amount, no loading and no over-the-counter amount: the NCD is the tariff
  // premium (3) less the premium after the NCD (14) where an NCD was rated, else none; a loading
  // or an over-the-counter amount read with a document or left by a tariff calculation does not
  // outlive the calculation, nor enter the NCD.
  struct NCDCase {
    const char16_t *percentage, *loading, *ncd;
  };
  for (const NCDCase& c : {NCDCase{u"38.33", u"0.00", u"753.00"}, NCDCase{u"25", u"154.00", u"753.00"},
                           NCDCase{u"0", u"154.00", u"0.00"}}) {
    r.NCDPercentText = c.percentage;
    r.LoadPercentage = r.LoadOthPct = u"10";
    r.LoadAmount = r.LoadOthAmt = c.loading;
    r.NCDAmount = u"123.45";
    r.OTCAmount = u"400.00";
    ApplyRatedResult(cx(), pages, Join(rated, F));
    EXPECT_EQ(r.NCDAmount, c.ncd) << ToUtf8(c.percentage);
    EXPECT_EQ(r.OTCAmount, u"0.00");
    EXPECT_EQ(r.LoadPercentage + u"|" + r.LoadAmount + u"|" + r.LoadOthPct + u"|" + r.LoadOthAmt, u"0|0|0|0");
  }

  // A rated change: rates from the calculated record, charges from the charged one.
  std::vector<BStr> charged;
  for (int n = 0; n <= 26; ++n) charged.push_back(ToText(3000 + n));
  ApplyRatedEndorsementResult(cx(), pages, Join(rated, F), Join(charged, F));
  EXPECT_EQ(r.RMTStateRate + u"|" + r.ServiceTaxAmount + u"|" + r.TransactionSumInsured + u"|" + r.TotalSumInsured,
            u"2005|3022|3017|2017");

  // A tariff change: an endorsement's covers from the calculated record, a transfer's from the
  // charged one.
  std::vector<BStr> calc(35, u"1"), chg(25, u"2");
  calc[9] = u"11";
  chg[9] = u"22";
  r.TransactionType = u"D";
  ApplyEndorsementResult(cx(), pages, Join(calc, F), Join(chg, F));
  EXPECT_EQ(r.ExtPremiums.front(), u"11.00");
  r.TransactionType = u"T";
  ApplyEndorsementResult(cx(), pages, Join(calc, F), Join(chg, F));
  EXPECT_EQ(r.ExtPremiums.front(), u"22.00");
  EXPECT_EQ(r.TransactionGrossPremium, u"2.00");
  // Item 33 of the calculated record flags its warning, item 34 the text.
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Warning! 1", u"Warning! 1"}));
}

}  // namespace
}  // namespace pelmar::covernote::test
