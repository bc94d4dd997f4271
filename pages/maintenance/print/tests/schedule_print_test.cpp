// The policy schedule and certificate: the data file, the captions the print builds, the four
// pages of both layouts, and what a failing server answer does.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/text/delimited.h"
#include "pages/maintenance/print/schedule_report.h"
#include "pages/maintenance/print/tests/maintenance_print_fixture.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/files/machine.h"
#include "platform/report/fonts.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::maintenance::testing {
namespace {

const BStr kCrLf = u"\r\n";

class SchedulePrintTest : public MaintenancePrintFixture {
 protected:
  // One cover note of distinct values.
  static SchedulePrintValues Values(ScheduleKind kind = ScheduleKind::PrivateCar) {
    // ComputeScheduleSums runs for the kind at the end, so the sums differ by kind. The expected
    // private-car values add up as 1,200.50 + 120.05 = 1,320.55, less 330.14 = 990.41, plus 75.00
    // + 12.50 = 87.50 giving 1,077.91, plus 72.00 and 10.00 giving 1,159.91. The motorcycle adds
    // its 15.00 all-riders premium from 1,335.55 on.
    SchedulePrintValues v;
    v.Vehicle = u"PRIVATE CAR";
    v.EPolicyNo = u"A-000501";
    v.PolicyNo = u"P/26/000501";
    v.Name = u"TAN MEI LING";
    v.Address = u"12 JALAN MAWAR\r\nTAMAN BUNGA";
    v.Postal = u"47300";
    v.Town = u"PETALING JAYA";
    v.EffDate = u"14/12/2026";
    v.ExpDate = u"13/12/2027";
    v.IssueDate = u"12/12/2026";
    v.AgentCode = u"A0001";
    // A "P" insured with both numbers gives "800111011123/ A1234567".
    v.NRIC = ScheduleNRIC(u"P", u"800111-01-1123", u"A1234567", u"");
    v.EstValue = u"45,000.00";
    v.BasicPremium = u"1,200.50";
    v.LoadPct = u"10.00";
    v.LoadAmt = u"120.05";
    v.NCDPct = u"25.00";
    v.NCDAmt = u"330.14";
    v.STaxPct = u"6.00";
    v.STaxAmt = u"72.00";
    v.StampDuty = u"10.00";
    v.AdjustAmt = u"0.01";
    v.OTC = u"1,159.90";
    v.Designation = u"ENGINEER";
    v.VehModel = u"PERODUA MYVI 1.5 AV";
    v.VehNo = u"WXY1234";
    v.Seat = u"5";
    v.EngineNo = u"EN12345";
    v.ChassisNo = u"CH98765";
    v.CC = u"1,496.00";
    v.YearMake = u"2021";
    v.LogNo = u"LB-777";
    v.VehUse = u"PRIVATE USE";
    v.CoverType = u"COMPREHENSIVE";
    v.Excess = u"400.00";
    v.Branch = u"PETALING JAYA BRANCH";
    v.UserId = u"A0001";
    v.Clause = u"ENDT 25 WINDSCREEN  ENDT 101 PA";
    v.VehicleBM = u"KERETA PERSENDIRIAN";
    v.DesignationBM = u"JURUTERA";
    v.VehUseBM = u"KEGUNAAN PERSENDIRIAN";
    v.CoverTypeBM = u"KOMPREHENSIF";
    v.AllRiderAmt = u"15.00";
    v.RiskNo = u"0001";
    v.CertificateCode = u"CI01";
    // The certificate amount has the same text as the estimated value; the data file prints it as
    // "RM 45,000.00".
    v.CIAmt = v.EstValue;
    v.CertNo = u"A000501";
    v.NamedDrivers = u"TAN MEI LING\r\nLIM AH KOW";
    v.ClassCode = u"P01";
    v.CoverCode = u"01";
    // The third slot is empty in all three lists, so it counts in no sum and prints no cover line.
    v.ExtCoverCodes = {u"WS", u"SRCC", u""};
    v.ExtCoverPremiums = {u"75.00", u"12.50", u""};
    v.ExtCoverSumsInsured = {u"500.00", u"0", u""};
    v.AuthorisedDriverCode = u"AD01";
    v.HirePurchase = u"Maybank Berhad";
    ComputeScheduleSums(v, kind);
    return v;
  }

  // Prints the values through the report of the kind; the preview's document.
  report::Document Print(const SchedulePrintValues& values, ScheduleKind kind, bool expectDone = true) {
    print->schedule = values;
    // The record count is taken first. A print that shows nothing adds no record, and Print then
    // returns an empty document, which callers test through pages.empty().
    const size_t before = preview.Records().size();
    const bool done = kind == ScheduleKind::PrivateCar ? PrintPolicySchedulePCEEx(*print) : PrintPolicyScheduleMCEEx(*print);
    EXPECT_EQ(done, expectDone);
    const auto records = preview.Records();
    if (records.size() == before) return {};
    return records.back().document;
  }

  // A label's caption as the print set it.
  BStr Caption(ScheduleKind kind, BStrView control) {
    // The report of a kind is made at its first print and then kept. Before any print of that kind
    // the pointer is null, and Caption gives "?".
    auto& report = kind == ScheduleKind::PrivateCar ? print->schedulePC : print->scheduleMC;
    return report ? report->Report().Sections(u"Section1").Controls(control).Caption() : BStr(u"?");
  }

  static std::string DataFile() { return Bytes(report::ReportDataFile(u"Schedule.txt")); }
  static std::vector<BStr> DataRow() {
    const std::string bytes = DataFile();
    const size_t lineEnd = bytes.find("\r\n");
    // This skips the header line and its CR LF and drops the final CR LF. For "H\r\nA\tB\t\r\n" (9
    // bytes, lineEnd 1) it takes substr(3, 4) = "A\tB\t", and splitting on tabs gives "A", "B" and
    // "".
    return toolkit::modStdFunc::Split(FromUtf8(bytes.substr(lineEnd + 2, bytes.size() - lineEnd - 4)), u"\t");
  }
};

TEST_F(SchedulePrintTest, TheDataFileOfAPrivateCarAndOfAMotorcycle) {
  // Both kinds run in one test. Each uses its own report, while the data file is the same path and
  // is rewritten by each print.
  for (ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle}) {
    const bool car = kind == ScheduleKind::PrivateCar;
    SchedulePrintValues v = Values(kind);
    // The sums of each vehicle type: the motorcycle's all-riders premium counts in its totals.
    EXPECT_EQ(v.TotPremLoad, car ? u"1,320.55" : u"1,335.55");
    EXPECT_EQ(v.SubTot1, car ? u"990.41" : u"1,005.41");
    EXPECT_EQ(v.SubTot2, u"87.50");
    EXPECT_EQ(v.SubTot3, car ? u"1,077.91" : u"1,092.91");
    EXPECT_EQ(v.AmtDue, car ? u"1,159.91" : u"1,174.91");
    EXPECT_EQ(v.TotPremRider, u"1,215.50");
    Print(v, kind);
    const std::string bytes = DataFile();
    ExpectMaintenanceGolden(bytes, car ? "schedule_pc.txt" : "schedule_mc.txt");
    // Two lines, each ended by CR LF; the row's last value is followed by a tab.
    ASSERT_GE(bytes.size(), 3u);
    // WriteDataFile adds CR LF after the row, and the row's last value is itself followed by a
    // tab.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\t\r\n");
    const size_t headerEnd = bytes.find("\r\n");
    const auto header = toolkit::modStdFunc::Split(FromUtf8(bytes.substr(0, headerEnd)), u"\t");
    ASSERT_EQ(header.size(), 54u);
    EXPECT_EQ(header.front(), u"VEHICLE");
    EXPECT_EQ(header.back(), u"CERTNO");
    const auto row = DataRow();
    ASSERT_EQ(row.size(), 55u);  // 54 values and the empty text after the last tab
    auto value = [&](BStrView column) {
      for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == column) return row[i];
      return BStr(u"?");
    };
    // The "-" of the policy number is dropped. The CR LF inside the address becomes one blank, and
    // each percentage is wrapped as "(10.00%)". ALLRIDERPCT is empty for both kinds.
    EXPECT_EQ(value(u"EPOLICYNO"), u"A000501");
    EXPECT_EQ(value(u"ADDRESS"), u"12 JALAN MAWAR TAMAN BUNGA");
    EXPECT_EQ(value(u"NRIC"), u"800111011123/ A1234567");
    EXPECT_EQ(value(u"LOADPCT"), u"(10.00%)");
    EXPECT_EQ(value(u"NCDPCT"), u"(25.00%)");
    EXPECT_EQ(value(u"STAXPCT"), u"(6.00%)");
    EXPECT_EQ(value(u"CIAMT"), u"RM 45,000.00");
    EXPECT_EQ(value(u"ALLRIDERPCT"), u"");
    EXPECT_EQ(value(u"CERTNO"), u"A000501");
  }
}

TEST_F(SchedulePrintTest, TheIdentityNumberColumn) {
  EXPECT_EQ(ScheduleNRIC(u"C", u"800111-01-1123", u"A1234567", u"123456-K"), u"123456-K");
  EXPECT_EQ(ScheduleNRIC(u"P", u"800111-01-1123", u"A1234567", u"123456-K"), u"800111011123/ A1234567");
  EXPECT_EQ(ScheduleNRIC(u"P", u"800111-01-1123", u"", u""), u"800111011123");
  EXPECT_EQ(ScheduleNRIC(u"P", u"", u"A1234567", u""), u"");
}

// A "\r\n" pair becomes a single blank, as do a lone "\n", a lone "\r" and a tab. Name therefore
// stays at index 3 and the clause at 42, and the last two columns stay at 52 and 53.
TEST_F(SchedulePrintTest, ATabOrLineBreakInAValueLeavesTheLaterColumnsInPlace) {
  SchedulePrintValues v = Values();
  v.Clause = u"ENDT 25\r\nENDT 101\nENDT 89\rENDT 7\tEND";
  v.Name = u"TAN\tMEI";
  Print(v, ScheduleKind::PrivateCar);
  const auto row = DataRow();
  ASSERT_EQ(row.size(), 55u);
  EXPECT_EQ(row[3], u"TAN MEI");
  EXPECT_EQ(row[42], u"ENDT 25 ENDT 101 ENDT 89 ENDT 7 END");
  EXPECT_EQ(row[52], u"RM 45,000.00");
  EXPECT_EQ(row[53], u"A000501");
}

// 1091 lists WS and PA and 1092 lists SRCC, PA and LLP. A code of 1091 gets "(SI:RM...)", a code
// of 1092 only gets "(Value:RM...)" and "(Nilai:RM...)", and PA, in both lists, gets SI only.
// Amounts print with two decimals and thousands separators, so "1000" becomes "1,000.00". A sum
// insured of 0 or empty prints no bracket. An unknown code keeps an empty line with its RM and
// premium. When no line is printed, the columns show "-", "RM" and "0.00". The motorcycle's AR
// (1007) prints no line but still counts in SubTot2.
TEST_F(SchedulePrintTest, TheAdditionalCoverColumns) {
  struct Case {
    const char* what;
    ScheduleKind kind;
    std::vector<BStr> codes, premiums, sums;
    BStr english, malay, rm, amounts, subTot2;
  } cases[] = {
      {"in the SI list", ScheduleKind::PrivateCar, {u"WS"}, {u"75"}, {u"500"},
       u"Windscreen (SI:RM500.00)\r\n", u"Cermin Depan (SI:RM500.00)\r\n", u"RM\r\n", u"75.00\r\n", u"75.00"},
      {"in the value list", ScheduleKind::PrivateCar, {u"SRCC"}, {u"12.5"}, {u"1000"},
       u"Strike, Riot & Civil Commotion (Value:RM1,000.00)\r\n", u"Mogok, Rusuhan (Nilai:RM1,000.00)\r\n", u"RM\r\n",
       u"12.50\r\n", u"12.50"},
      {"in both lists: SI only", ScheduleKind::PrivateCar, {u"PA"}, {u"30"}, {u"10000"},
       u"Personal Accident (SI:RM10,000.00)\r\n", u"Kemalangan Diri (SI:RM10,000.00)\r\n", u"RM\r\n", u"30.00\r\n",
       u"30.00"},
      {"sum insured 0", ScheduleKind::PrivateCar, {u"WS", u"LLP"}, {u"75", u"20"}, {u"0", u""},
       u"Windscreen\r\nLegal Liability of Passengers\r\n", u"Cermin Depan\r\nLiabiliti Penumpang\r\n", u"RM\r\nRM\r\n",
       u"75.00\r\n20.00\r\n", u"95.00"},
      {"unknown code", ScheduleKind::PrivateCar, {u"ZZ"}, {u"5"}, {u"100"}, u"\r\n", u"\r\n", u"RM\r\n", u"5.00\r\n",
       u"5.00"},
      {"all codes empty", ScheduleKind::PrivateCar, {u"", u""}, {u"", u""}, {u"", u""}, u"-", u"-", u"RM", u"0.00",
       u"0.00"},
      {"the all-riders cover alone", ScheduleKind::Motorcycle, {u"AR"}, {u"15"}, {u"0"}, u"-", u"-", u"RM", u"0.00",
       u"15.00"},
      {"the all-riders cover among others", ScheduleKind::Motorcycle, {u"AR", u"PA"}, {u"15", u"30"}, {u"0", u"0"},
       u"Personal Accident\r\n", u"Kemalangan Diri\r\n", u"RM\r\n", u"30.00\r\n", u"45.00"},
  };
  for (const Case& c : cases) {
    SchedulePrintValues v = Values(c.kind);
    v.ExtCoverCodes = c.codes;
    v.ExtCoverPremiums = c.premiums;
    v.ExtCoverSumsInsured = c.sums;
    ComputeScheduleSums(v, c.kind);
    EXPECT_EQ(v.SubTot2, c.subTot2) << c.what;
    // Values sets class P01. A motorcycle case needs M01, the only other class the fixture's
    // lookup answers.
    if (c.kind == ScheduleKind::Motorcycle) v.ClassCode = u"M01";
    Print(v, c.kind);
    EXPECT_EQ(Caption(c.kind, u"lblAddCoverDetails"), c.english) << c.what;
    EXPECT_EQ(Caption(c.kind, u"lblAddCoverDetailsBM"), c.malay) << c.what;
    for (BStrView rm : {u"lblAddCoverRM", u"lblAddCoverRMBM"}) EXPECT_EQ(Caption(c.kind, rm), c.rm) << c.what;
    for (BStrView value : {u"lblAddCoverValue", u"lblAddCoverValueBM"}) EXPECT_EQ(Caption(c.kind, value), c.amounts) << c.what;
  }
}

// The printed number is the schedule count plus 1, and an empty count prints 1. Here a count of 3
// gives the REPRINT mark, while 2 and empty give none. The drivers split at CR LF and are
// numbered, with odd positions in the first column and even positions in the second: five drivers
// give "1. A 3. C 5. E" and "2. B 4. D".
TEST_F(SchedulePrintTest, NamedDriversPrintNumbersAndClauseLines) {
  struct Case {
    BStr drivers, count;
    BStr first, second, printed, mark;
  } cases[] = {
      {u"", u"", u"", u"", u"14-12-2026 12:00:00  1", u""},
      {u"TAN MEI LING", u"2", u"1. TAN MEI LING\r\n", u"", u"14-12-2026 12:00:00  3", u""},
      {u"A\r\nB\r\nC\r\nD\r\nE", u"3", u"1. A\r\n3. C\r\n5. E\r\n", u"2. B\r\n4. D\r\n", u"14-12-2026 12:00:00  4",
       u"REPRINT"},
  };
  for (const Case& c : cases) {
    SchedulePrintValues v = Values();
    v.NamedDrivers = c.drivers;
    v.ScheduleCount = c.count;
    const report::Document doc = Print(v, ScheduleKind::PrivateCar);
    ASSERT_EQ(doc.pages.size(), 4u);
    for (BStrView first : {u"lblNamedDriver1", u"lblNamedDriver1BM"}) EXPECT_EQ(Caption(ScheduleKind::PrivateCar, first), c.first);
    for (BStrView second : {u"lblNamedDriver2", u"lblNamedDriver2BM"}) EXPECT_EQ(Caption(ScheduleKind::PrivateCar, second), c.second);
    // Every page carries the print's date, time and number, its page number and its reprint mark.
    const BStr dateTimes[] = {u"lblPrintDateTime01", u"lblPrintDateTime02", u"lblPrintDateTime03", u"lblPrintDateTime04"};
    const BStr marks[] = {u"lblReprint", u"lblReprintBM", u"lblReprintCI", u"lblReprintCIBM"};
    for (int page = 1; page <= 4; ++page) {
      const report::PageItem* printed = doc.Find(dateTimes[page - 1]);
      ASSERT_NE(printed, nullptr);
      EXPECT_EQ(doc.PageOf(printed), page);
      EXPECT_EQ(printed->Text(), c.printed);
      const report::PageItem* mark = doc.Find(marks[page - 1]);
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(doc.PageOf(mark), page);
      EXPECT_EQ(mark->Text(), c.mark);
      EXPECT_EQ(doc.PageOf(doc.Find(u"lblPage" + ToText(page))), page);
    }
  }
  // The clause texts of the two codes, line by line at each "^"; the address in the layout on two lines.
  const report::Document doc = Print(Values(), ScheduleKind::PrivateCar);
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblPersonDesc"),
            u"(a) The Policyholder.\r\n(b) Any other person driving on the Policyholder's order or with his permission.");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblPersonDescBM").substr(0, 24), u"(a) Pemegang Polisi.\r\n(b");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblLimitDesc"),
            u"Use only for social, domestic and pleasure purposes\r\nand for the Policyholder's business.");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblLimitDescBM"), u"Kegunaan sosial, domestik dan keseronokan sahaja\r\ndan untuk perniagaan Pemegang Polisi.");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblAddress"), u"12 JALAN MAWAR\r\nTAMAN BUNGA\r\n47300 PETALING JAYA");
  // The hire-purchase text is upper-cased and prefixed with ": " on both captions.
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblHirePurchaseEng"), u": MAYBANK BERHAD");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblHirePurchaseBM"), u": MAYBANK BERHAD");
}

// The printout table (pages/toolkit/tests/address_table.h): the schedule and certificate of a note
// whose address has five lines carry every line's text, in English and in Malay, on both layouts.
TEST_F(SchedulePrintTest, AFiveLineAddressIsPrintedWhole) {
  for (ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle}) {
    // The trace shows the kind as its enum value: 0 for a private car, 1 for a motorcycle.
    SCOPED_TRACE(static_cast<int>(kind));
    SchedulePrintValues v = Values(kind);
    v.Address = toolkit::testing::kPrintedAddress;
    Print(v, kind);
    for (BStrView control : {u"lblAddress", u"lblAddressBM"})
      for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress))
        EXPECT_NE(Caption(kind, control).find(line), BStr::npos) << ToUtf8(control) << ": " << ToUtf8(line);
  }
}

// The printed-address table (pages/toolkit/tests/printed_address.h): whatever the address, on both
// layouts, in English and in Malay, it stays inside its box and covers neither the policy period
// below it nor anything else of its page.
TEST_F(SchedulePrintTest, NoPrintedAddressCoversAnotherItem) {
  for (ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle})
    for (const auto& c : toolkit::testing::PrintedAddresses()) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + ": " + c.name);
      SchedulePrintValues v = Values(kind);
      v.Address = c.address;
      v.Postal = c.postal;
      v.Town = c.town;
      const report::Document doc = Print(v, kind);
      for (BStrView control : {u"lblAddress", u"lblAddressBM"})
        toolkit::testing::ExpectAddressInsideItsBox(doc, control, 700);
    }
}

// The long-value table (pages/toolkit/tests/printed_values.h): every box of variable length, on
// both layouts, on every page it prints on, given the longest value its record holds and a common
// long one, one field at a time and then all at once, keeps its text inside itself and covers no
// other item (the centre watermark lies behind the texts by design). A common long value prints
// whole; the longest ends at a word.
TEST_F(SchedulePrintTest, NoLongValueCoversAnotherItem) {
  using toolkit::testing::PrintedValueCase;
  struct Field {
    const char* name;
    // Captureless lambdas convert to this plain function pointer. Profession, use and cover set
    // the English and Malay values to the same text, so the private car's "BM2" box on page 2 and
    // the motorcycle's English box on page 2 both show it.
    void (*set)(SchedulePrintValues&, const BStr&);
    std::vector<PrintedValueCase> values;
    BStr prefix;  // what the print puts before the value
    std::vector<BStr> pc, mc;
  };
  const std::vector<BStr> watermark = {u"imgCentre1", u"imgCentre2"};
  const Field fields[] = {
      {"insured name", [](SchedulePrintValues& v, const BStr& x) { v.Name = x; }, toolkit::testing::LongestNames(), u"",
       {u"txtNAME1", u"txtNAME2", u"txtNAMEC3", u"txtNAMEC4"}, {u"txtNAME1", u"txtNAME2", u"txtNAMEC3", u"txtNAMEC4"}},
      {"make and model", [](SchedulePrintValues& v, const BStr& x) { v.VehModel = x; }, toolkit::testing::LongestModels(),
       u"", {u"txtVEHMODEL1", u"txtVEHMODEL2"}, {u"txtVEHMODEL1", u"txtVEHMODEL2"}},
      {"financial interest", [](SchedulePrintValues& v, const BStr& x) { v.HirePurchase = x; },
       toolkit::testing::LongestBanks(), u": ", {u"lblHirePurchaseEng", u"lblHirePurchaseBM"},
       {u"lblHirePurchaseEng", u"lblHirePurchaseBM"}},
      {"profession", [](SchedulePrintValues& v, const BStr& x) { v.Designation = v.DesignationBM = x; },
       toolkit::testing::LongestDescriptions(), u"",
       {u"txtDESIGNATION1", u"txtDESIGNATIONBM2"}, {u"txtDESIGNATION1", u"txtDESIGNATION2"}},
      {"use", [](SchedulePrintValues& v, const BStr& x) { v.VehUse = v.VehUseBM = x; },
       toolkit::testing::LongestDescriptions(), u"",
       {u"txtVEHUSE1", u"txtVEHUSEBM2"}, {u"txtVEHUSE1", u"txtVEHUSE2"}},
      {"cover", [](SchedulePrintValues& v, const BStr& x) { v.CoverType = v.CoverTypeBM = x; },
       toolkit::testing::LongestDescriptions(), u"",
       {u"txtCOVERTYPE1", u"txtCOVERTYPEBM2", u"txtCOVERTYPEC3", u"txtCOVERTYPEC4"},
       {u"txtCOVERTYPE1", u"txtCOVERTYPE2", u"txtCOVERTYPEC3", u"txtCOVERTYPEC4"}},
  };
  for (ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle})
    for (const Field& field : fields)
      for (const PrintedValueCase& value : field.values) {
        SCOPED_TRACE(std::string(kind == ScheduleKind::PrivateCar ? "private car: " : "motorcycle: ") + field.name +
                     ", " + value.name);
        SchedulePrintValues v = Values(kind);
        field.set(v, value.value);
        const report::Document doc = Print(v, kind);
        for (const BStr& control : kind == ScheduleKind::PrivateCar ? field.pc : field.mc) {
          SCOPED_TRACE(ToUtf8(control));
          toolkit::testing::ExpectTextInsideItsBox(doc, control, 0, watermark);
          const BStr whole = field.prefix + value.value;
          // A common long value must print whole; the longest must end at a word.
          toolkit::testing::ExpectPrintedValue(doc.Find(control), whole, value.common);
        }
      }
  // Every field long at once: boxes that move or shrink together are seen together.
  for (ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle})
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(std::string(kind == ScheduleKind::PrivateCar ? "private car: " : "motorcycle: ") +
                   (i ? "every value at its longest at once" : "every value at a common long length at once"));
      SchedulePrintValues v = Values(kind);
      // std::min keeps a table with a single case on its only value in both passes.
      for (const Field& field : fields) field.set(v, field.values[std::min(i, field.values.size() - 1)].value);
      const report::Document doc = Print(v, kind);
      for (const Field& field : fields) {
        const PrintedValueCase& value = field.values[std::min(i, field.values.size() - 1)];
        for (const BStr& control : kind == ScheduleKind::PrivateCar ? field.pc : field.mc) {
          SCOPED_TRACE(ToUtf8(control));
          toolkit::testing::ExpectTextInsideItsBox(doc, control, 0, watermark);
          toolkit::testing::ExpectPrintedValue(doc.Find(control), field.prefix + value.value, value.common);
        }
      }
    }
}

// The report is kept between prints, so this checks that named drivers and cover lines from the
// first print do not carry over into the second. "NONE" has no clause row at the server, so both
// clause texts are empty.
TEST_F(SchedulePrintTest, ASecondPrintOfAnotherCoverNoteStartsItsColumnsEmpty) {
  SchedulePrintValues first = Values();
  first.NamedDrivers = u"A\r\nB\r\nC";
  Print(first, ScheduleKind::PrivateCar);
  SchedulePrintValues second = Values();
  second.NamedDrivers = u"";
  second.ExtCoverCodes = {u"LLP"};
  second.ExtCoverPremiums = {u"20"};
  second.ExtCoverSumsInsured = {u"0"};
  second.AuthorisedDriverCode = u"NONE";
  const report::Document doc = Print(second, ScheduleKind::PrivateCar);
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblNamedDriver1"), u"");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblNamedDriver2"), u"");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblAddCoverDetails"), u"Legal Liability of Passengers\r\n");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblAddCoverValue"), u"20.00\r\n");
  // A clause code the server has no row for leaves both texts empty.
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblPersonDesc"), u"");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblPersonDescBM"), u"");
}

TEST_F(SchedulePrintTest, EachPrintGoesToThePrinterThenToThePreview) {
  // A full print writes one spool file and shows no message box.
  const report::Document doc = Print(Values(), ScheduleKind::PrivateCar);
  EXPECT_EQ(doc.pages.size(), 4u);
  EXPECT_EQ(FilesIn(u"C:\\Spool").size(), 1u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SchedulePrintTest, TheFourPagesOfBothLayouts) {
  SchedulePrintValues v = Values();
  v.ScheduleCount = u"4";
  const report::Document car = Print(v, ScheduleKind::PrivateCar);
  ASSERT_EQ(car.pages.size(), 4u);
  ExpectMaintenanceGolden(TextDump(car), "schedule_pc_dump.txt");
  SchedulePrintValues m = Values(ScheduleKind::Motorcycle);
  m.ScheduleCount = u"4";
  const report::Document motorcycle = Print(m, ScheduleKind::Motorcycle);
  ASSERT_EQ(motorcycle.pages.size(), 4u);
  ExpectMaintenanceGolden(TextDump(motorcycle), "schedule_mc_dump.txt");

  // Pages in order: the schedule in English and in Malay, the certificate in English and in Malay.
  struct Title {
    BStr text;
    int page;
  };
  // Titles are compared by exact text, including the trailing blank of "Certificate of Insurance
  // ".
  for (const report::Document* doc : {&car, &motorcycle}) {
    for (const Title& t : {Title{u"THE SCHEDULE", 1}, Title{u"JADUAL", 2}, Title{u"Certificate of Insurance ", 3},
                           Title{u"Sijil Insurans", 4}}) {
      bool found = false;
      for (const auto& item : doc->pages[t.page - 1].items) found = found || item.Text() == t.text;
      EXPECT_TRUE(found) << ToUtf8(t.text);
    }
    EXPECT_EQ(doc->PageOf(doc->Find(u"txtCERTNOF3")), 3);
    EXPECT_EQ(doc->PageOf(doc->Find(u"txtCERTNOF4")), 4);
    EXPECT_EQ(Shown(*doc, u"txtCIAMT3"), u"RM 45,000.00");
  }
  // The private car's Malay page shows the Malay texts, the motorcycle's the English ones.
  EXPECT_EQ(Shown(car, u"txtDESIGNATIONBM2"), u"JURUTERA");
  EXPECT_EQ(Shown(car, u"txtVEHUSEBM2"), u"KEGUNAAN PERSENDIRIAN");
  EXPECT_EQ(Shown(car, u"txtCOVERTYPEBM2"), u"KOMPREHENSIF");
  EXPECT_EQ(Shown(motorcycle, u"txtDESIGNATION2"), u"ENGINEER");
  EXPECT_EQ(Shown(motorcycle, u"txtVEHUSE2"), u"PRIVATE USE");
  EXPECT_EQ(Shown(motorcycle, u"txtCOVERTYPE2"), u"COMPREHENSIVE");
  // The motorcycle has the all-riders lines and no service tax.
  EXPECT_NE(car.Find(u"txtSTAXAMT1"), nullptr);
  EXPECT_EQ(motorcycle.Find(u"txtSTAXAMT1"), nullptr);
  EXPECT_EQ(motorcycle.Find(u"txtSTAXAMT2"), nullptr);
  EXPECT_EQ(car.Find(u"txtALLRIDERAMT1"), nullptr);
  EXPECT_EQ(Shown(motorcycle, u"txtALLRIDERAMT1"), u"15.00");
  EXPECT_EQ(Shown(motorcycle, u"txtTOTPREMRIDER2"), u"1,215.50");
}

// Every fixed caption of both schedule pages shows whole in its own box: a caption that wraps to
// more lines than its box holds runs over the row below it (the Malay captions are the long ones).
TEST_F(SchedulePrintTest, EveryCaptionOfTheSchedulePagesFitsItsBox) {
  // Only controls named "Label..." are checked, that is the fixed captions. A box fits when the
  // font's line height times its wrapped line count stays within its height plus 0.5.
  for (const ScheduleKind kind : {ScheduleKind::PrivateCar, ScheduleKind::Motorcycle}) {
    const report::Document doc = Print(Values(kind), kind);
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t page = 0; page < 2; ++page) {
      for (const report::PageItem& item : doc.pages[page].items) {
        if (item.kind != report::PageItem::Kind::Text || !item.control.starts_with(u"Label")) continue;
        const double lineHeight = report::fonts::MetricsOf(item.font).lineHeight;
        EXPECT_LE(lineHeight * static_cast<double>(item.lines.size()), item.height + 0.5)
            << "page " << page + 1 << " " << ToUtf8(item.control) << " \"" << ToUtf8(item.Text()) << "\"";
      }
    }
  }
}

TEST_F(SchedulePrintTest, AClauseAnswerThatIsNoClauseDocumentStopsThePrint) {
  for (const BStr code : {u"AD02", u"AD03"}) {  // not XML; no Malay text
    SchedulePrintValues v = Values();
    v.AuthorisedDriverCode = code;
    ui->Transcript();
    // The boxes are counted first so that only the box this print adds is checked. The error box
    // starts with the number 91 and CR LF, no preview record is made, and across both codes
    // nothing reaches the spool.
    const size_t boxes = BoxTexts().size();
    const report::Document doc = Print(v, ScheduleKind::PrivateCar, false);
    EXPECT_TRUE(doc.pages.empty()) << ToUtf8(code);
    const auto texts = BoxTexts();
    ASSERT_EQ(texts.size(), boxes + 1);
    EXPECT_EQ(texts.back().substr(0, 4), u"91\r\n") << ToUtf8(texts.back());
  }
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());
}

TEST_F(SchedulePrintTest, ACodeIsOneLiteralOfTheClauseStatement) {
  // Each single quote inside the code is doubled, so the whole code stays one quoted literal.
  // "O'K" then matches its own row, whose text is "Named persons only.".
  EXPECT_EQ(SelectAuthorisedDriverClause(u"AD01"),
            u"SELECT Content From MotorAuthorisedDriver WHERE MotorAuthorisedDriverCode = 'AD01'");
  EXPECT_EQ(SelectCertificateClause(u"X' OR 'a' = 'a"),
            u"SELECT Content FROM MotorCertificate WHERE MotorCertificateCode = 'X'' OR ''a'' = ''a'");
  SchedulePrintValues v = Values();
  v.AuthorisedDriverCode = u"O'K";
  const report::Document doc = Print(v, ScheduleKind::PrivateCar);
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblPersonDesc"), u"Named persons only.");
}

TEST_F(SchedulePrintTest, FailingLookupsGiveEmptyTexts) {
  SchedulePrintValues v = Values();
  // Class X99 makes the lookup answer 1. WS keeps its "(SI:RM500.00)" after an empty name, and
  // SRCC, with sum insured "0", leaves only a line break. Both premiums still print, and no
  // message box appears, so a failed lookup is not treated as an error.
  v.ClassCode = u"X99";  // the extended-cover lookup fails
  const report::Document doc = Print(v, ScheduleKind::PrivateCar);
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblAddCoverDetails"), u" (SI:RM500.00)\r\n\r\n");
  EXPECT_EQ(Caption(ScheduleKind::PrivateCar, u"lblAddCoverValue"), u"75.00\r\n12.50\r\n");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::maintenance::testing
