// The cover note's printer texts (the pre-printed form, the e-Cover Note Receipt, the ISM slip)
// with every value of variable length at its longest stored length, one at a time and all at once:
// no row passes the paper's edge for its pitch, the text keeps its number of rows, and only the rows
// of the long values change.
#include <gtest/gtest.h>

#include <functional>

#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/toolkit/tests/printer_rows.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::testing {
namespace {
using namespace modPrintCN;
using toolkit::testing::kPrintLineInches;
using toolkit::testing::PrinterRows;

// The longest values the local database and the code tables keep: a name of 100 characters
// (insured, driver), a code-table description of 127 (model, bank, class use, class, cover), a body
// description of 100, five address lines of 25 and the further lines a read may bring.
const BStr kName100 =
    u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA TIMUR DAN BARAT SDN. BHD KLANG";
// The same bank name serves as the hire-purchase owner on the form and as the insurer on the ISM
// slip.
const BStr kBank127 =
    u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM PERSIARAN PERBANDARAN SEKSYEN 14 PUSAT "
    u"KEWANGAN SELANGOR D";
const BStr kModel127 =
    u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE WITH PANORAMIC SUNROOF AND NIGHT PACKAGE "
    u"EDITION 2026 SPECIAL X";
const BStr kBody100 =
    u"COUPE TWO DOOR HARDTOP WITH FOLDING REAR SEATS AND EXTENDED LUGGAGE COMPARTMENT FOR LONG DISTANCE TR";
const BStr kUse127 =
    u"PRIVATE USE ONLY INCLUDING SOCIAL DOMESTIC AND PLEASURE PURPOSES AND FOR THE BUSINESS OF THE INSURED "
    u"EXCLUDING HIRE OR REWARDS.";
const BStr kClass127 =
    u"PRIVATE MOTOR CAR INCLUDING ESTATE CARS MULTI PURPOSE VEHICLES AND FOUR WHEEL DRIVE VEHICLES NOT USED FOR "
    u"HIRE OR REWARDS CLASS";
const BStr kScope127 =
    u"COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND BODILY INJURY LIABILITY INCLUDING FLOOD AND "
    u"NATURAL DISASTERS";
const BStr kDriver100 =
    u"MUHAMMAD HAFIZUDDIN BIN ABDUL RAHMAN AL-HAJ SHARIFUDDIN KAMARULZAMAN BIN MOHD NOOR ISKANDAR SHAH JRS";
// An e-mail address of 60 characters (the local table's column).
const BStr kEmail60 = u"muhammad.hafizuddin.abdulrahman@pengangkutan-logistik.com.my";
// Address lines are joined by "\r\n"; kTenLines repeats these five lines and adds five more.
const BStr kFiveLines =
    u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
    u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH";
const BStr kTenLines =
    u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
    u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH\r\nKAMPUNG BARU SUNGAI BESAR\r\n"
    u"DAERAH PETALING, SELANGOR\r\nJALAN KUCHAI LAMA UTARA 2\r\nBUKIT BINTANG CITY CENTRE\r\n"
    u"PERSIARAN KEWAJIPAN USJ 1";

// A case names itself, gives a change that lengthens one or more values of the record, and lists
// the rows expected to change.
struct RowCase {
  const char* name;
  std::function<void()> lengthen;
  std::vector<BStr> rows;  // the rows, trimmed, that differ from the short record's
};

// ShortRecord gives the baseline, and ExpectRows compares a lengthened text with it row by row.
class PrinterTextRowsTest : public PrintFixture {
 protected:
  // Every row fits its pitch, the rows are as many as the short record's, and the rows that
  // differ from the short record's are exactly the expected ones (trimmed), in order.
  static void ExpectRows(const BStr& shortText, const BStr& longText, const std::vector<BStr>& expected) {
    // PrinterRows splits a printer text into rows, each with its text and its printed width in
    // inches.
    const auto before = PrinterRows(shortText), after = PrinterRows(longText);
    // The 1e-9 margin allows for floating-point error in the width sums; every row is checked, not
    // only the changed ones.
    for (const auto& row : after) EXPECT_LE(row.inches, kPrintLineInches + 1e-9) << ToUtf8(row.text);
    // ASSERT, because the loop below indexes before[i] for each row of after.
    ASSERT_EQ(after.size(), before.size());
    std::vector<BStr> changed;
    // Rows are compared by position, so a value that pushed later rows down would show every later
    // row as changed, and the equal count and the exact list both catch that.
    for (size_t i = 0; i < after.size(); ++i)
      if (after[i].text != before[i].text) changed.push_back(vb::Trim(after[i].text));
    EXPECT_EQ(changed, expected);
  }

  // Every value here is short enough to stay in its own field. HPOwner is set, so the
  // hire-purchase row prints in both the short and the long text and a longer owner changes only
  // that row.
  CoverNotePrintRecord ShortRecord() {
    CoverNotePrintRecord r;
    r.CoverNoteNo = u"A-000200";
    r.InsuredName = u"TAN MEI LING";
    r.HPOwner = u"BANK SATU BERHAD";  // the form's hire-purchase row printed, a fine feed less
    r.InsuredType = u"I";
    r.NewIC = u"800101-14-5555";
    r.Address = u"NO 1, JALAN DUA\r\nTAMAN TIGA";
    r.Postal = u"47300";
    r.VehicleNo = u"WXY1234";
    r.MakeModel = u"PROTON WIRA 1.6 SALOON";
    r.EngineNo = u"ENG123";
    r.ChassisNo = u"CHS456";
    r.SumInsured = u"45,000.00";
    r.Excess = u"0.00";
    r.Premium = u"1,234.50";
    r.StampDuty = u"10.00";
    r.ServiceTax = u"0.00";
    r.NamedDrivers = u"TAN MEI LING\r\nLIM AH KOW";
    r.ClassDescription = u"PRIVATE CAR";
    r.ScopeDescription = u"COMPREHENSIVE";
    r.IssueDate = u"14/12/2026";
    r.AgentCode = u"A0001";
    return r;
  }
};

// Each case lengthens values on the pre-printed form and checks that they wrap or cut without
// adding rows. For example, the insured name of 100 breaks after "MALAYSIA" and the rest, "TIMUR
// DAN BARAT SDN. BHD KLANG", takes the free row below, so exactly two rows change.
TEST_F(PrinterTextRowsTest, PrePrintedFormKeepsEveryRowOnItsLine) {
  CoverNotePrintRecord r;
  // The lambdas capture r by reference, so each one changes the record the loop has just reset.
  const std::vector<RowCase> cases = {
      {"insured name of 100, on into the free row below",
       [&] { r.InsuredName = kName100; },
       {u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA", u"TIMUR DAN BARAT SDN. BHD KLANG"}},
      {"hire-purchase owner of 127, cut at a word",
       [&] { r.HPOwner = kBank127; },
       {u"HP Owner  MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM"}},
      {"the bank the issue tried, whole",
       [&] { r.HPOwner = u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM"; },
       {u"HP Owner  MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM"}},
      {"model of 127 and body of 100, on into the trailer row",
       [&] { r.MakeModel = kModel127 + u" " + kBody100; },
       {u"WXY1234                       MERCEDES-BENZ E250 CGI AVANTGARDE COUPE",
        u"7G-TRONIC PLUS AMG LINE WITH PANORAMIC"}},
      {"the make and model the issue tried, whole over two rows",
       [&] { r.MakeModel = u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE"; },
       {u"WXY1234                       MERCEDES-BENZ E250 CGI AVANTGARDE COUPE", u"7G-TRONIC PLUS AMG LINE"}},
      {"model beside a trailer number",
       [&] {
         // The same model as the case above, now beside a trailer number. Its second part shares
         // the trailer row, and the "Trailer SI" row changes as well.
         r.MakeModel = u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE";
         r.TrailerNo = u"TR 88";
       },
       {u"WXY1234                       MERCEDES-BENZ E250 CGI AVANTGARDE COUPE",
        u"Trailer No  TR 88                       7G-TRONIC PLUS AMG LINE",
        u"Trailer SI  RM ***************"}},
      {"five lines of 25, the fifth before the postcode",
       [&] { r.Address = kFiveLines; },
       {u"LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA", u"OFF JALAN TUN RAZAK UTARA BANDAR BARU SERI PETALING",
        u"SEKSYEN 7 KAWASAN PERUSAH 47300"}},
      {"ten lines of 25, the fifth and further cut at a word before the postcode",
       [&] { r.Address = kTenLines; },
       {u"LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA", u"OFF JALAN TUN RAZAK UTARA BANDAR BARU SERI PETALING",
        u"SEKSYEN 7 KAWASAN PERUSAH KAMPUNG BARU SUNGAI 47300"}},
      {"class use of 127, on into the free row below",
       [&] {
         // Class L01 with use 09 picks up kUse127 from the list added below, and the description
         // wraps over two rows.
         r.ClassCode = u"L01";
         r.ClassUseCode = u"09";
       },
       {u"PRIVATE USE ONLY INCLUDING SOCIAL", u"DOMESTIC AND PLEASURE PURPOSES AND FOR"}},
      {"two drivers of 100, the first in its field, the second to the edge",
       [&] { r.NamedDrivers = kDriver100 + u"\r\n" + kDriver100; },
       {u"MUHAMMAD", u"MUHAMMAD HAFIZUDDIN BIN ABDUL RAHMAN AL-HAJ SHARIFUDDIN"}},
      {"an e-mail of 20, in its field", [&] { r.Email = u"ahkow@example.com.my"; }, {u"ahkow@example.com.my"}},
      {"an e-mail of 24, whole on the free row below, never cut",
       [&] { r.Email = u"tan.ahkow@example.com.my"; }, {u"tan.ahkow@example.com.my"}},
      {"an e-mail of 60 beside the telephone numbers, whole on the free row below",
       [&] {
         // The phone numbers take the row, so the 60-character e-mail moves whole to the row
         // below.
         r.Email = kEmail60;
         r.PhoneNo = u"03-12345678";
         r.HandPhone = u"012-3456789";
       },
       {u"03-12345678         012-3456789", kEmail60}},
      {"every value of variable length at its longest at once",
       [&] {
         r.InsuredName = kName100;
         r.HPOwner = kBank127;
         r.MakeModel = kModel127 + u" " + kBody100;
         r.TrailerNo = u"TR 88";
         r.Address = kTenLines;
         r.ClassCode = u"L01";
         r.ClassUseCode = u"09";
         r.NamedDrivers = kDriver100 + u"\r\n" + kDriver100;
         r.Email = kEmail60;
       },
       {u"HP Owner  MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM",
        u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA", u"TIMUR DAN BARAT SDN. BHD KLANG",
        u"LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA", u"OFF JALAN TUN RAZAK UTARA BANDAR BARU SERI PETALING",
        u"SEKSYEN 7 KAWASAN PERUSAH KAMPUNG BARU SUNGAI 47300",
        u"WXY1234                       MERCEDES-BENZ E250 CGI AVANTGARDE COUPE",
        u"Trailer No  TR 88                       7G-TRONIC PLUS AMG LINE WITH PANORAMIC",
        u"PRIVATE USE ONLY INCLUDING SOCIAL", u"DOMESTIC AND PLEASURE PURPOSES AND FOR", u"Trailer SI  RM ***************",
        u"MUHAMMAD", u"MUHAMMAD HAFIZUDDIN BIN ABDUL RAHMAN AL-HAJ SHARIFUDDIN", kEmail60}},
  };
  // Zero offsets make the expected row texts independent of the registry settings.
  SetOffsets(u"0", u"0");
  {
    // The class-use table of a class whose use has a description of the longest.
    std::lock_guard lock(frontEnd->mutex);
    // The key is the browse name, the separator and the class code; the value is use code 09 and
    // its long description.
    frontEnd->data.lists[u"Cavrel.Find.Browse:6" + std::u16string(client::ParamSeparator) + u"L01"] =
        u"09" + std::u16string(client::FieldSeparator) + kUse127;
  }
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is reset for each case, so no case's changes carry into the next.
    r = ShortRecord();
    // The short text is built before the change, since the change alters r in place.
    const BStr shortText = BuildPrePrintedFormText(*module, r);
    c.lengthen();
    ExpectRows(shortText, BuildPrePrintedFormText(*module, r), c.rows);
  }
  // With the X offset the rows start further right and still end at the edge.
  SetOffsets(u"6", u"0");
  // Only the row count and the widths are checked here; the row texts are not compared with the
  // offset.
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    r = ShortRecord();
    const auto shortRows = PrinterRows(BuildPrePrintedFormText(*module, r));
    c.lengthen();
    const auto rows = PrinterRows(BuildPrePrintedFormText(*module, r));
    EXPECT_EQ(rows.size(), shortRows.size());
    for (const auto& row : rows) EXPECT_LE(row.inches, kPrintLineInches + 1e-9) << ToUtf8(row.text);
  }
}

// On the receipt each long value is cut to a single row rather than wrapped. For example, the
// insured name of 100 ends at "ANTARABANGSA", so each case changes only its own rows.
TEST_F(PrinterTextRowsTest, ReceiptKeepsEveryRowInsideThePaper) {
  CoverNotePrintRecord r;
  const std::vector<RowCase> cases = {
      {"insured name of 100", [&] { r.InsuredName = kName100; },
       {u"Insured           : SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA"}},
      {"class of 127", [&] { r.ClassDescription = kClass127; },
       {u"Class             : PRIVATE MOTOR CAR INCLUDING ESTATE CARS MULTI PURPOSE VEHICLES AND"}},
      {"cover of 127", [&] { r.ScopeDescription = kScope127; },
       {u"Cover Type        : COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND"}},
      {"every value of variable length at its longest at once",
       [&] {
         r.InsuredName = kName100;
         r.ClassDescription = kClass127;
         r.ScopeDescription = kScope127;
       },
       {u"Insured           : SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA",
        u"Class             : PRIVATE MOTOR CAR INCLUDING ESTATE CARS MULTI PURPOSE VEHICLES AND",
        u"Cover Type        : COMPREHENSIVE COVER WITH EXTENDED THIRD PARTY PROPERTY DAMAGE AND"}},
  };
  SetOffsets(u"0", u"0");
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    r = ShortRecord();
    // The receipt takes the vehicle number as its own argument, given from the record here.
    const BStr shortText = BuildECoverNoteReceiptText(*module, r, r.VehicleNo);
    c.lengthen();
    ExpectRows(shortText, BuildECoverNoteReceiptText(*module, r, r.VehicleNo), c.rows);
  }
}

// The ISM slip is built from its record alone; BuildIsmSlipText takes no module.
TEST_F(PrinterTextRowsTest, IsmSlipKeepsEveryRowInsideTheForm) {
  IsmSlipPrintRecord r;
  // Returns a fresh short slip each time, so every case starts from the same values.
  auto shortSlip = [] {
    IsmSlipPrintRecord s;
    s.COVERNOTENO = u"A-000200";
    s.CONFIRMATIONTYPE = u"NCD CONFIRMATION";
    s.INSURER = u"ETIQA INSURANCE BERHAD";
    s.POLICYNO = u"P-2024-000123";
    s.VEHICLECLASS = u"PRIVATE CAR";
    s.VEHICLEREGNO = u"WXY1234";
    s.IDNO1 = u"800101-14-5555";
    s.INSUREDNAME = u"TAN MEI LING";
    return s;
  };
  // The changes are paired by index with the expected rows below, so the two lists must keep the
  // same order.
  const std::vector<std::pair<const char*, std::function<void()>>> lengthen = {
      {"insured name of 100", [&] { r.INSUREDNAME = kName100; }},
      {"insurer of 127", [&] { r.INSURER = kBank127; }},
      {"class of 127", [&] { r.VEHICLECLASS = kClass127; }},
      {"every value of variable length at its longest at once",
       [&] {
         r.INSUREDNAME = kName100;
         r.INSURER = kBank127;
         r.VEHICLECLASS = kClass127;
       }},
  };
  // In the combined case the rows come in the order they print on the slip (insurer, class, then
  // name), not the order the lambda sets them.
  const std::vector<BStr> expected[] = {
      {u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA"},
      {u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM"},
      {u"PRIVATE MOTOR CAR INCLUDING ESTATE CARS MULTI PURPOSE VEHICLES AND"},
      {u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM",
       u"PRIVATE MOTOR CAR INCLUDING ESTATE CARS MULTI PURPOSE VEHICLES AND",
       u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA"},
  };
  SetOffsets(u"0", u"0");
  for (size_t i = 0; i < lengthen.size(); ++i) {
    SCOPED_TRACE(lengthen[i].first);
    // Reset before building the short text, so the earlier case's long values are gone.
    r = shortSlip();
    const BStr shortText = BuildIsmSlipText(r);
    lengthen[i].second();
    // Both texts come from the same record object, which the change has altered in place.
    ExpectRows(shortText, BuildIsmSlipText(r), expected[i]);
  }
}

}  // namespace
}  // namespace pelmar::covernote::testing
