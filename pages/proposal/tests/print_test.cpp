// The text proposal form: its print data from a record, and its printer text byte for byte on two
// pages and on three with the NCD entitlement letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "pages/proposal/print_workflow.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printer_rows.h"
#include "platform/automation/codepage.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::test {
namespace {

class PrintTextTest : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    SetParameters({{1012, u"XC"}});
    cx.State.Lists.ScopesOfCover = {u"CO\uFFFEComprehensive", u"TF\uFFFEThird Party, Fire and Theft"};
    cx.State.Lists.Occupations = {u"D01\uFFFEBusiness executive of a trading company", u"D02\uFFFEClerk"};
    cx.State.ExtCoverCatalogue = {u"WS\uFFFEWindscreen damage", u"AR\uFFFEAll riders", u"XC\uFFFEExcluded cover",
                                  u"FL\uFFFEFlood, windstorm and landslide"};
    cx.State.VehicleMakeText = u"11\uFFFEPROTON\uFFFF12\uFFFEPERODUA";
    r.InsuredName = u"  TAN AH KOW  ";
    r.Address = u"12 JALAN SATU\r\nTAMAN DUA\r\n\r\nKUALA LUMPUR";
    r.PostCode = u"50000";
    r.OldIC = u"A1234567";
    r.NRIC = u"800101-14-5555";
    r.DateOfBirth = u"01/01/1980";
    r.Nationality = u"MALAYSIAN";
    r.LicenceClass = u"D";
    r.LicenceNo = u"L-778899";
    r.Occupation = u"ENGINEER";
    r.HouseTel = u"03-12345678";
    r.EffectiveDate = u"20/06/2024";
    r.ExpiryDate = u"19/06/2025";
    r.ScopeOfCover = u"CO";
    r.VehicleSumInsured = u"45000";
    r.MakeCode = u"12";
    r.Model = u"MYVI 1.5";
    r.YearOfMake = u"2021";
    r.VehicleNo = u"WXY 1234";
    r.LogbookNo = u"RC-55";
    r.Capacity = u"1495";
    r.CapacityUOM = u"CC";
    r.EngineNo = u"ENG-1";
    r.ChassisNo = u"CHS-1";
    r.Colour = u"SILVER";
    r.SeatCapacity = u"5";
    r.Mortgagee = u"BANK SATU BERHAD";
    r.ClassCode = u"PC1";
    r.UseCode = u"PU";
    r.DriverNames = {u"TAN AH KOW", u"", u"MUHAMMAD FAIZAL BIN ABDUL RAHMAN SHAH"};
    r.DriverICNos = {u"800101-14-5555", u"", u"900202-10-6666"};
    r.DriverDOBs = {u"01/01/1980", u"", u""};
    r.DriverOccupations = {u"D01", u"", u"D02"};
    r.DriverRelationships = {u"SELF", u"", u"SON-IN-LAW"};
    r.ClaimDates = {u"03/03/2023", u"", u"04/04/2022"};
    r.ClaimVehicleNos = {u"WXY 1234", u"", u"WXY 1234"};
    r.ClaimInsurers = {u"GENERAL INSURANCE COMPANY OF MALAYSIA", u"", u"INS02"};
    r.ClaimNatures = {u"Windscreen", u"", u"Own damage"};
    r.ClaimAmounts = {u"1200", u"", u"15000.5"};
    r.ExtCodes = {u"WS", u"AR", u"XC", u"FL"};
    r.ExtPremiums = {u"150", u"30", u"5", u"1234.5"};
    r.HasPreviousInsurer = true;
    r.ExInsurer = u"INSURER TWO BERHAD";
    r.ExPolicyNo = u"POL-001";
    r.ExVehicleNo = u"WXY 1234";
    r.ExEffectiveDate = u"20/06/2023";
    r.ExExpiryDate = u"19/06/2024";
    r.NCDPct = u"25";
    r.NCDYears = u"0";
    r.PhysicalInfirmity = false;
    r.MentalDisease = true;
  }

  // The text as the printer gets it, compared with its golden file.
  void ExpectGolden(const std::string& bytes, const std::string& name) {
    const std::string golden = std::string(PROPOSAL_GOLDEN_DIR) + "/" + name;
    if (std::getenv("PELMAR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(bytes, expected.str()) << name;
  }
  std::string Text() {
    return ToAnsi(modPrintProp::BuildProposalText(print_workflow::FillPrintData(cx, r), u"NEW"));
  }
};

TEST_F(PrintTextTest, PrintDataOfTheRecord) {
  ProposalPrintData d = print_workflow::FillPrintData(cx, r);
  const std::pair<BStr, BStr> values[] = {
      {d.ProposerName, u"TAN AH KOW"}, {d.Age, u"44"}, {d.EffectiveDate, u"20-Jun-2024"},
      {d.EffectiveTime, u"12:01:00 AM"}, {d.ExpiryDate, u"19-Jun-2025"}, {d.CoverDescription, u"Comprehensive"},
      {d.SumInsuredText, u"45,000"}, {d.MakeDescription, u"PERODUA"}, {d.CapacityText, u"1495 CC"},
      {d.UseDescription, u"Private use"}, {d.PrevInsuredYes, u"X"}, {d.PrevInsuredNo, u""},
      {d.ExEffectiveDate, u"20-Jun-2023"}, {d.NCDPctText, u"25%"}, {d.InfirmityNo, u"X"}, {d.MentalYes, u"X"}};
  for (const auto& [value, expected] : values) EXPECT_EQ(value, expected);
  // Drivers: every entry, ages from the dates of birth, occupations by their description.
  EXPECT_TRUE(d.HasNamedDrivers);
  EXPECT_EQ(d.DriverNames.size(), 3u);
  EXPECT_EQ(d.DriverAges, (std::vector<BStr>{u"44", u"", u""}));
  EXPECT_EQ(d.DriverOccupations[2], u"Clerk");
  // Claims packed into the first slots; covers without the all-riders (1007) and 1012 covers.
  EXPECT_EQ(d.ClaimDates, (std::vector<BStr>{u"03-Mar-2023", u"04-Apr-2022", u"", u"", u""}));
  EXPECT_EQ(d.ClaimAmounts[1], u"15,000.50");
  EXPECT_EQ(d.ExtCoverNames, (std::vector<BStr>{u"Windscreen damage", u"Flood, windstorm and landslide"}));
  EXPECT_EQ(d.ExtCoverPremiums, (std::vector<BStr>{u"150.00", u"1,234.50"}));

  struct Case {
    const char* name;
    std::function<void(ProposalRecord&)> change;
    std::function<bool(const ProposalPrintData&)> holds;
  };
  const Case cases[] = {
      // Parameter 1001 lists the third-party scopes "TP;TF": the second one prints no amount either.
      {"third-party scope listed second", [](ProposalRecord& x) { x.ScopeOfCover = u"TF"; },
       [](const ProposalPrintData& p) { return p.SumInsuredText == u"THIRD PARTY"; }},
      {"no previous insurer", [](ProposalRecord& x) { x.HasPreviousInsurer = false; },
       [](const ProposalPrintData& p) {
         return p.PrevInsuredNo == u"X" && p.PrevInsuredYes.empty() && p.ExEffectiveDate.empty();
       }},
      {"first driver without a name", [](ProposalRecord& x) { x.DriverNames[0].clear(); },
       [](const ProposalPrintData& p) { return !p.HasNamedDrivers && p.DriverNames.empty(); }},
      {"first claim slot empty", [](ProposalRecord& x) { x.ClaimDates = {u"", u"03/03/2023"}; },
       [](const ProposalPrintData& p) { return p.ClaimDates[0].empty(); }},
      {"no covers", [](ProposalRecord& x) { x.ExtCodes = {u""}; },
       [](const ProposalPrintData& p) { return p.ExtCoverNames.empty(); }},
      {"no date of birth", [](ProposalRecord& x) { x.DateOfBirth.clear(); },
       [](const ProposalPrintData& p) { return p.Age.empty(); }},
  };
  for (const Case& c : cases) {
    ProposalRecord saved = r;
    c.change(r);
    EXPECT_TRUE(c.holds(print_workflow::FillPrintData(cx, r))) << c.name;
    r = saved;
  }
}

TEST_F(PrintTextTest, TwoPagesByteExact) {
  const std::string bytes = Text();
  ExpectGolden(bytes, "proposal_form.txt");
  // Reset codes, condensed pitch, "Page 1 of 2" after 120 blanks.
  EXPECT_EQ(bytes.substr(0, 9), "\x1B" "F\x1B-" + std::string(1, '\0') + "\x12\x0F\x12\x0F");
  EXPECT_NE(bytes.find(std::string(120, ' ') + "Page 1 of 2\r\n\r\n\r\n\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\x0C" + std::string(120, ' ') + "Page 2 of 2\r\n\r\n\r\n"), std::string::npos);
  // Values from column 25; two items on a line, the left one fitted to 60.
  const std::string nameLine = "1.   Name            :  TAN AH KOW";
  EXPECT_NE(bytes.find(nameLine + std::string(60 - nameLine.size() + 2, ' ') + "2.   IC No           :  800101-14-5555\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("3.   Address         :  12 JALAN SATU TAMAN DUA  KUALA LUMPUR\r\n"), std::string::npos);
  // Each driver takes the rows of its longest wrapped column: the first two for its occupation, the
  // second two for its name; identity, age and relationship print on a driver's first row only; the
  // empty entry is skipped.
  auto row = [](const std::string& lead, const std::string& name, const std::string& ic, const std::string& age,
                const std::string& occupation, const std::string& relation) {
    auto fit = [](std::string s, std::size_t w) { s.resize(w, ' '); return s; };
    return lead + fit(name, 30) + "  " + fit(ic, 30) + "  " + fit(age, 14) + "  " + fit(occupation, 25) + "  " +
           fit(relation, 25) + "\r\n";
  };
  EXPECT_NE(bytes.find(row("a.   ", "TAN AH KOW", "800101-14-5555", "44", "Business executive of a", "SELF") +
                       row("     ", "", "", "", "trading company", "") +
                       row("b.   ", "MUHAMMAD FAIZAL BIN ABDUL", "900202-10-6666", "", "Clerk", "SON-IN-LAW") +
                       row("     ", "RAHMAN SHAH", "", "", "", "")),
            std::string::npos);
  // The wrapped insurer: every claim row two lines, date, vehicle and amount on the first only.
  EXPECT_NE(bytes.find("a.   03-Mar-2023         WXY 1234        GENERAL INSURANCE       Windscreen" +
                       std::string(26, ' ') + std::string(14, ' ') + "1,200.00\r\n" + std::string(5 + 18 + 2 + 14 + 2, ' ') +
                       "COMPANY OF MALAYSIA   "),
            std::string::npos);
  // The yes mark under the "e" of "Yes"; the empty mark holds its column.
  const std::size_t yes = bytes.find("Yes          No\r\n");
  ASSERT_NE(yes, std::string::npos);
  EXPECT_NE(bytes.find("\r\n" + std::string(59, ' ') + "X" + std::string(12, ' ') + " \r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\t\tDisabled?" + std::string(54, ' ') + " " + std::string(12, ' ') + "X\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("NCD ENTITLEMENT"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x0C\x1B@");
}

// The named drivers' rows: a driver whose name or occupation wraps takes the rows of the longer of
// the two, every row of both printed, and its identity number, age and relationship once, on its
// first row, so that one driver never reads as two.
TEST_F(PrintTextTest, EachNamedDriverTakesTheRowsOfItsLongestColumn) {
  auto row = [](const std::string& lead, const std::string& name, const std::string& ic, const std::string& age,
                const std::string& occupation, const std::string& relation) {
    auto fit = [](std::string s, std::size_t w) { s.resize(w, ' '); return s; };
    return lead + fit(name, 30) + "  " + fit(ic, 30) + "  " + fit(age, 14) + "  " + fit(occupation, 25) + "  " +
           fit(relation, 25) + "\r\n";
  };
  const std::string heads = "Relationship" + std::string(13, ' ') + "\r\n";
  struct Case {
    const char* name;
    std::function<void(ProposalPrintData&)> change;
    std::string rows;  // the rows below the column heads
  } cases[] = {
      {"a short name and a short occupation: one row", [](ProposalPrintData& d) { d.DriverOccupations[0] = u"Clerk"; },
       row("a.   ", "TAN AH KOW", "800101-14-5555", "44", "Clerk", "SELF") +
           row("b.   ", "MUHAMMAD FAIZAL BIN ABDUL", "900202-10-6666", "", "Clerk", "SON-IN-LAW") +
           row("     ", "RAHMAN SHAH", "", "", "", "")},
      {"an occupation of 127 characters keeps its tail below a name of one row",
       [](ProposalPrintData& d) {
         d.DriverOccupations[0] =
             u"BUSINESS EXECUTIVE OF A TRADING COMPANY DEALING IN INDUSTRIAL MACHINERY SPARE PARTS AND HEAVY EQUIPMENT "
             u"FOR THE CONSTRUCTION SE";
       },
       row("a.   ", "TAN AH KOW", "800101-14-5555", "44", "BUSINESS EXECUTIVE OF A", "SELF") +
           row("     ", "", "", "", "TRADING COMPANY DEALING", "") +
           row("     ", "", "", "", "IN INDUSTRIAL MACHINERY", "") + row("     ", "", "", "", "SPARE PARTS AND HEAVY", "") +
           row("     ", "", "", "", "EQUIPMENT FOR THE", "") + row("     ", "", "", "", "CONSTRUCTION SE", "") +
           row("b.   ", "MUHAMMAD FAIZAL BIN ABDUL", "900202-10-6666", "", "Clerk", "SON-IN-LAW") +
           row("     ", "RAHMAN SHAH", "", "", "", "")},
      {"a name of 100 characters and an occupation of two rows",
       [](ProposalPrintData& d) {
         d.DriverNames[2] =
             u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA TIMUR DAN BARAT SDN. BHD KLANG";
         d.DriverOccupations[2] = u"Business executive of a trading company";
       },
       row("a.   ", "TAN AH KOW", "800101-14-5555", "44", "Business executive of a", "SELF") +
           row("     ", "", "", "", "trading company", "") +
           row("b.   ", "SYARIKAT PENGANGKUTAN DAN", "900202-10-6666", "", "Business executive of a", "SON-IN-LAW") +
           row("     ", "PERKHIDMATAN LOGISTIK", "", "", "trading company", "") +
           row("     ", "ANTARABANGSA MALAYSIA TIMUR", "", "", "", "") + row("     ", "DAN BARAT SDN. BHD KLANG", "", "", "", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProposalPrintData d = print_workflow::FillPrintData(cx, r);
    c.change(d);
    const std::string section = ToUtf8(modPrintProp::BuildDriverSection(d));
    const std::size_t start = section.find(heads);
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(section.substr(start + heads.size()), c.rows);
  }
}

// The printout table (pages/toolkit/tests/address_table.h): a proposal whose address has five
// lines prints every line's text on the proposal form and on the NCD letter (its four lines, the
// fifth before the postcode on the postcode's row).
TEST_F(PrintTextTest, AFiveLineAddressIsPrintedWholeOnTheFormAndTheLetter) {
  r.Address = toolkit::testing::kPrintedAddress;
  r.NCDYears = u"2";
  const std::string bytes = Text();
  const std::size_t letter = bytes.find("NCD ENTITLEMENT");
  ASSERT_NE(letter, std::string::npos);
  const std::size_t letterStart = bytes.rfind('\x0C', letter);
  ASSERT_NE(letterStart, std::string::npos);
  const std::string form = bytes.substr(0, letterStart), ncdLetter = bytes.substr(letterStart);
  for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress)) {
    EXPECT_NE(form.find(ToUtf8(line)), std::string::npos) << ToUtf8(line);
    EXPECT_NE(ncdLetter.find(ToUtf8(line)), std::string::npos) << ToUtf8(line);
  }
  EXPECT_NE(ncdLetter.find(std::string(100, ' ') + "50450\r\n" + std::string(100, ' ') + "KUALA LUMPUR 50000\r\n"),
            std::string::npos);
}

// The printed-address table (pages/toolkit/tests/printed_address.h) on the form and the letter,
// printed in condensed pitch: no address line runs past column 137, where a printer would wrap it
// onto the line below, and none is cut inside a word or glued to the next. The form's address runs
// on before the postcode on the postcode's row; the letter keeps its address block of four lines
// and the postcode, a fifth line and further before the postcode.
TEST_F(PrintTextTest, NoPrintedAddressLineRunsPastColumn137) {
  const std::string blanks(100, ' ');
  const std::string indent(24, ' ');
  const std::vector<std::string> formLines = {
      "3.   Address         :  LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA OFF JALAN TUN RAZAK UTARA BANDAR "
      "BARU SERI PETALING SEKSYEN 7\r\n" +
          indent + "KAWASAN PERUSAH 50450",
      "3.   Address         :  LOT 5, JALAN AMPANG TAMAN U-THANT BANDAR BARU OFF JALAN TUN RAZAK KAMPUNG BARU WILAYAH "
      "PERSEKUTUAN KUALA LUMPUR\r\n" +
          indent + "50450",
      "3.   Address         :  LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA OFF JALAN TUN RAZAK UTARA BANDAR "
      "BARU SERI PETALING SEKSYEN 7\r\n" +
          indent +
          "KAWASAN PERUSAH KAMPUNG BARU SUNGAI BESAR DAERAH PETALING, SELANGOR JALAN KUCHAI LAMA UTARA 2 BUKIT BINTANG "
          "50450",
      "3.   Address         :  NO. 12, JALAN MAWAR 3  PETALING JAYA\r\n" + indent + "46000",
  };
  const std::vector<std::vector<std::string>> letterLines = {
      {"LOT 1234, JALAN PERDANA 8", "TAMAN MELAWATI INDAH JAYA", "OFF JALAN TUN RAZAK UTARA",
       "BANDAR BARU SERI PETALING", "SEKSYEN 7 KAWASAN PERUSAH 50450"},
      {"LOT 5, JALAN AMPANG", "TAMAN U-THANT", "BANDAR BARU", "OFF JALAN TUN RAZAK", "KAMPUNG BARU WILAYAH 50450"},
      {"LOT 1234, JALAN PERDANA 8", "TAMAN MELAWATI INDAH JAYA", "OFF JALAN TUN RAZAK UTARA",
       "BANDAR BARU SERI PETALING", "SEKSYEN 7 KAWASAN PERUSAH 50450"},
      {"NO. 12, JALAN MAWAR 3", "PETALING JAYA", "46000"},
  };
  const auto table = toolkit::testing::PrintedAddresses();
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    r.Address = table[i].address;
    r.PostCode = table[i].postal;
    r.NCDYears = u"2";
    const std::string bytes = Text();
    EXPECT_NE(bytes.find("\r\n" + formLines[i] + "\r\n"), std::string::npos) << bytes.substr(bytes.find("3.   Address"), 160);
    for (size_t start = 0, end; start < formLines[i].size(); start = end + 2) {
      end = std::min(formLines[i].find("\r\n", start), formLines[i].size());
      EXPECT_LE(end - start, modPrintProp::kCondensedLineEnd);
    }
    std::string block;
    for (const std::string& line : letterLines[i]) {
      EXPECT_LE(blanks.size() + line.size(), modPrintProp::kCondensedLineEnd);
      block += blanks + line + "\r\n";
    }
    EXPECT_NE(bytes.find("\x0C" + block + "\r\nTo : "), std::string::npos);
  }
}

// Every value of variable length at its longest stored length (a name of 100 characters, a
// code-table description of 127): the form and the letter print condensed, and no row passes the
// paper's edge, the text keeps its number of rows, and only the rows of the long value change, each
// value cut at a word boundary (the proposal keeps it whole).
TEST_F(PrintTextTest, EveryRowEndsInsideTheCondensedLine) {
  const BStr name100 =
      u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA TIMUR DAN BARAT SDN. BHD KLANG";
  const BStr bank127 =
      u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM PERSIARAN PERBANDARAN SEKSYEN 14 PUSAT "
      u"KEWANGAN SELANGOR D";
  const BStr model127 =
      u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE WITH PANORAMIC SUNROOF AND NIGHT PACKAGE "
      u"EDITION 2026 SPECIAL X";
  const BStr make127 =
      u"MERCEDES-BENZ AMG HIGH PERFORMANCE DIVISION OF DAIMLER AG STUTTGART GERMANY IMPORTED BY CYCLE AND CARRIAGE "
      u"BINTANG BERHAD MALAY";
  const BStr use127 =
      u"PRIVATE USE ONLY INCLUDING SOCIAL DOMESTIC AND PLEASURE PURPOSES AND FOR THE BUSINESS OF THE INSURED "
      u"EXCLUDING HIRE OR REWARDS.";
  const BStr scope127 =
      u"COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND BODILY INJURY LIABILITY INCLUDING FLOOD AND "
      u"NATURAL DISASTERS";
  const BStr occupation127 =
      u"BUSINESS EXECUTIVE OF A TRADING COMPANY DEALING IN INDUSTRIAL MACHINERY SPARE PARTS AND HEAVY EQUIPMENT FOR "
      u"THE CONSTRUCTION SE";
  const BStr nationality127 =
      u"MALAYSIAN PERMANENT RESIDENT HOLDING A RED IDENTITY CARD ISSUED BY THE NATIONAL REGISTRATION DEPARTMENT OF "
      u"MALAYSIA PUTRAJAYA O";
  const BStr insurer127 =
      u"SYARIKAT INSURANS AM DAN TAKAFUL KENDERAAN BERMOTOR MALAYSIA TIMUR BERHAD (DAHULUNYA DIKENALI SEBAGAI INSURANS "
      u"KERETA SABAH) LT";
  const BStr cover127 =
      u"LEGAL LIABILITY OF PASSENGERS FOR ACTS OF NEGLIGENCE INCLUDING STRIKE RIOT AND CIVIL COMMOTION WITH SPECIAL "
      u"PERILS AND FLOOD XY";
  ProposalPrintData d;
  struct Case {
    const char* name;
    std::function<void()> lengthen;
    std::vector<BStr> rows;  // the rows, trimmed, that differ from the short proposal's
  } cases[] = {
      {"proposer", [&] { d.ProposerName = name100; },
       {u"1.   Name            :  SYARIKAT PENGANGKUTAN DAN             2.   IC No           :  800101-14-5555"}},
      {"nationality", [&] { d.Nationality = nationality127; },
       {u"5.   Age             :  44                                    6.   Nationality              :  MALAYSIAN "
        u"PERMANENT RESIDENT HOLDING A RED"}},
      {"occupation", [&] { d.Occupation = occupation127; },
       {u"7.   Occupation      :  BUSINESS EXECUTIVE OF A TRADING       8.   Driving License No.      :  L-778899"}},
      {"make", [&] { d.MakeDescription = make127; },
       {u"3.   Make               :  MERCEDES-BENZ AMG HIGH             4.   Model           :  MYVI 1.5"}},
      {"model", [&] { d.Model = model127; },
       {u"3.   Make               :  PERODUA                            4.   Model           :  MERCEDES-BENZ E250 CGI "
        u"AVANTGARDE COUPE 7G-TRONIC"}},
      {"mortgagee", [&] { d.Mortgagee = bank127; },
       {u"11.  Ownership Claim    :  MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM PERSIARAN "
        u"PERBANDARAN SEKSYEN 14 PUSAT"}},
      {"use", [&] { d.UseDescription = use127; },
       {u"12.  Purpose for which vehicle is used :  PRIVATE USE ONLY INCLUDING SOCIAL DOMESTIC AND PLEASURE PURPOSES "
        u"AND FOR THE BUSINESS OF THE"}},
      {"cover", [&] { d.CoverDescription = scope127; },
       {u"3.   Type of Cover                :  COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND BODILY "
        u"INJURY LIABILITY INCLUDING"}},
      {"previous insurer, on the form and in the letter", [&] { d.ExInsurer = insurer127; },
       {u"Previous Insurance Company                        :  SYARIKAT INSURANS AM DAN TAKAFUL KENDERAAN BERMOTOR "
        u"MALAYSIA TIMUR BERHAD",
        u"SYARIKAT INSURANS AM DAN TAKAFUL KENDERAAN BERMOTOR MALAYSIA TIMUR BERHAD (DAHULUNYA DIKENALI SEBAGAI "
        u"INSURANS KERETA(current Insurer)."}},
      {"extended cover", [&] { d.ExtCoverNames[0] = cover127; },
       {u"1.   LEGAL LIABILITY OF PASSENGERS FOR ACTS OF NEGLIGENCE INCLUDING STRIKE RIOT AND        150.00"}},
  };
  r.NCDYears = u"2";
  // Prints the short proposal, lengthens values and prints it again: no row runs past the line, none
  // comes or goes, and the rows that differ, trimmed, are `rows`.
  const auto expectChangedRows = [&](const std::function<void()>& lengthen, const std::vector<BStr>& rows) {
    d = print_workflow::FillPrintData(cx, r);
    const auto before = toolkit::testing::PrinterRows(modPrintProp::BuildProposalText(d, u"NEW"));
    lengthen();
    const auto after = toolkit::testing::PrinterRows(modPrintProp::BuildProposalText(d, u"NEW"));
    for (const auto& row : after)
      EXPECT_LE(row.inches, toolkit::testing::kPrintLineInches + 1e-9) << ToUtf8(row.text);
    ASSERT_EQ(after.size(), before.size());
    std::vector<BStr> changed;
    for (size_t i = 0; i < after.size(); ++i)
      if (after[i].text != before[i].text) changed.push_back(vb::Trim(after[i].text));
    EXPECT_EQ(changed, rows);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectChangedRows(c.lengthen, c.rows);
  }
  // Every value long at once: the make and the model share their row.
  {
    SCOPED_TRACE("every value at its longest at once");
    const std::vector<BStr> rows = {
        u"1.   Name            :  SYARIKAT PENGANGKUTAN DAN             2.   IC No           :  800101-14-5555",
        u"5.   Age             :  44                                    6.   Nationality              :  "
        u"MALAYSIAN PERMANENT RESIDENT HOLDING A RED",
        u"7.   Occupation      :  BUSINESS EXECUTIVE OF A TRADING       8.   Driving License No.      :  L-778899",
        u"3.   Make               :  MERCEDES-BENZ AMG HIGH             4.   Model           :  MERCEDES-BENZ "
        u"E250 CGI AVANTGARDE COUPE 7G-TRONIC",
        u"11.  Ownership Claim    :  MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM "
        u"PERSIARAN PERBANDARAN SEKSYEN 14 PUSAT",
        u"12.  Purpose for which vehicle is used :  PRIVATE USE ONLY INCLUDING SOCIAL DOMESTIC AND PLEASURE "
        u"PURPOSES AND FOR THE BUSINESS OF THE",
        u"3.   Type of Cover                :  COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND "
        u"BODILY INJURY LIABILITY INCLUDING",
        u"1.   LEGAL LIABILITY OF PASSENGERS FOR ACTS OF NEGLIGENCE INCLUDING STRIKE RIOT AND        150.00",
        u"Previous Insurance Company                        :  SYARIKAT INSURANS AM DAN TAKAFUL KENDERAAN "
        u"BERMOTOR MALAYSIA TIMUR BERHAD",
        u"SYARIKAT INSURANS AM DAN TAKAFUL KENDERAAN BERMOTOR MALAYSIA TIMUR BERHAD (DAHULUNYA DIKENALI SEBAGAI "
        u"INSURANS KERETA(current Insurer).",
    };
    expectChangedRows([&] { for (const Case& c : cases) c.lengthen(); }, rows);
  }
}

TEST_F(PrintTextTest, ThreePagesWithTheLetter) {
  r.NCDYears = u"2";
  const std::string bytes = Text();
  ExpectGolden(bytes, "proposal_form_letter.txt");
  const std::size_t letter = bytes.find("Page 2 of 2");
  ASSERT_NE(letter, std::string::npos);
  const std::size_t feed = bytes.find('\x0C', letter);
  ASSERT_NE(feed, std::string::npos);
  // The letter: the address at the right (the empty third line skipped), the date of the server.
  const std::string blanks(100, ' ');
  const std::string address = blanks + "12 JALAN SATU\r\n" + blanks + "TAMAN DUA\r\n" + blanks + "KUALA LUMPUR\r\n" +
                              blanks + "50000\r\n\r\n" + "To : \x1B" "EINSURER NAME BERHAD\x1B" "F";
  EXPECT_EQ(bytes.substr(feed + 1, address.size()), address);
  EXPECT_NE(bytes.find(std::string(78, ' ') + "Date : 14-Jun-2024\r\n\r\n     " + std::string(53, '_')),
            std::string::npos);
  EXPECT_NE(bytes.find("INSURER TWO BERHAD(current Insurer).\r\n\r\n\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("I intend to transfer or claim my 25% NCD entitlement to a vehicle\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\r\n\x0C\x1B@");

  // Which NCD years claim the letter.
  struct Case {
    BStr years;
    bool letter;
  } cases[] = {{u"0", false}, {u"1", true}, {u"", false}, {u"0.5", false}, {u"0.6", true}, {u"x", false},
               {u" 3 ", true}, {u"-1", false}};
  for (const Case& c : cases) {
    ProposalPrintData d;
    d.NCDYears = c.years;
    EXPECT_EQ(modPrintProp::LetterDue(d), c.letter) << ToUtf8(c.years);
  }
}

TEST(ProposalFormMarks, MarkIfEqual) {
  struct Case {
    std::int32_t a, b;
    BStr mark;
  } cases[] = {{1, 1, u"X"}, {1, 2, u""}, {0, 0, u"X"}, {-1, 1, u""}, {-1, -1, u"X"}};
  for (const Case& c : cases) EXPECT_EQ(modPrintProp::MarkIfEqual(c.a, c.b), c.mark) << c.a << " " << c.b;
}

TEST_F(PrintTextTest, EdgesOfTheLayout) {
  // A vehicle awaiting registration (1031, any case) prints no period, number or card number.
  r.VehicleNo = u"new";
  std::string bytes = Text();
  EXPECT_NE(bytes.find("From 12:01:00 AM   " + std::string(12, ' ') + "     To 12:00 midnight  " +
                       std::string(12, ' ') + "\r\n"),
            std::string::npos);
  EXPECT_EQ(bytes.find("RC-55"), std::string::npos);

  // No drivers: the column heads end the section; no claims: the heads and the empty line end it.
  r.DriverNames = {u""};
  r.ClaimDates = {u""};
  ProposalPrintData d = print_workflow::FillPrintData(cx, r);
  BStr drivers = modPrintProp::BuildDriverSection(d);
  EXPECT_EQ(drivers.substr(drivers.size() - 27), u"Relationship" + BStr(13, u' ') + u"\r\n");
  BStr claims = modPrintProp::BuildClaimSection(d);
  EXPECT_EQ(claims.substr(claims.size() - 16), u"from Insurer\r\n\r\n");

  // Ten covers: the numbers run on and those rows are one column wider; an amount wider than its
  // column is printed whole.
  d.ExtCoverNames.assign(10, u"Cover");
  d.ExtCoverPremiums.assign(10, u"1.00");
  d.ExtCoverPremiums[9] = u"123,456,789.00";
  BStr covers = modPrintProp::BuildExtCoverSection(d);
  EXPECT_NE(covers.find(u"9.   Cover"), BStr::npos);
  EXPECT_NE(covers.find(u"10.   Cover" + BStr(75, u' ') + u"  123,456,789.00\r\n"), BStr::npos);
}

TEST(ProposalFormTexts, TheInsurersLinesHaveTheWidthsOfTheForm) {
  const std::pair<const char16_t*, std::size_t> widths[] = {
      {u"ProposalReminder1", 123},   {u"ProposalReminder2", 118},      {u"ProposalReminder3", 124},
      {u"ProposalReminder4", 71},    {u"ProposalPeriodNote", 129},     {u"ProposalClaimsRequest1", 123},
      {u"ProposalClaimsRequest2", 116}, {u"ProposalDeclaration", 123}, {u"ProposalAgreement", 122},
      {u"ProposalOfficerDeclaration", 119}, {u"NCDLetterConfirmA1", 99}, {u"NCDLetterConfirmA2", 67},
      {u"NCDLetterConfirmB1", 119},  {u"NCDLetterConfirmC", 82},       {u"NCDLetterConfirmD", 86},
      {u"NCDLetterConfirmE1", 119},  {u"NCDLetterEnclosure", 115},     {u"NCDLetterNote1", 114},
      {u"NCDLetterOverseas", 84}};
  for (const auto& [name, width] : widths) EXPECT_EQ(print_resources::InsurerText(name).size(), width) << ToUtf8(name);
  // The officer's line leaves 30 underscores for the name.
  EXPECT_EQ(print_resources::InsurerText(u"ProposalOfficerDeclaration").substr(0, 33), u"I " + BStr(30, u'_') + u" ");
  for (const char16_t* name : {u"ProposalInsurerName", u"ProposalInsurerRegNo", u"ProposalOfficeLine1",
                               u"ProposalOfficeLine2", u"ProposalPhoneFax", u"ProposalPostalLine1", u"ProposalPostalLine2"})
    EXPECT_FALSE(print_resources::InsurerText(name).empty()) << ToUtf8(name);
}

}  // namespace
}  // namespace pelmar::proposal::test
