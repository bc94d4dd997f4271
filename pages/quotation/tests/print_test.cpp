// The quotation slip: its print record from the quotation, its printer text byte for byte, and an
// amount too long for its column failing the print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pages/quotation/print_qt.h"
#include "pages/quotation/tests/quotation_testkit.h"
#include "pages/toolkit/tests/printer_rows.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"

namespace pelmar::quotation::test {
namespace {

class PrintTest : public QuotationTest {
 protected:
  void Priced() {
    SetParameters({{1007, u"AR"}});
    cx.State.ExtCoverCatalogue.push_back(u"AR\uFFFEAll riders\uFFFE0\uFFFE30\uFFFE15\uFFFEF");
    r.QuotationNo = u"Q0042";
    r.InsuredName = u"LEE TRADING SDN BHD";
    r.VehicleNo = u"WQT 88";
    r.EffectiveDate = u"15-Jun-2024";
    r.ExpiryDate = u"14-Jun-2025";
    r.VehicleSumInsured = u"85,000";
    r.TrailerSumInsured = u"3,000";
    r.TariffPremium = u"2,260.00";
    r.LoadingPct = u"10";
    r.LoadingAmt = u"226.00";
    r.NCDText = u"25";
    r.NCDAmt = u"621.50";
    r.ExtCodes = {u"WS", u"AR"};
    r.ExtPremiums = {u"150", u"999"};
    r.AllRiderPremium = u"30.00";
    r.TotalPremium = u"1,864.50";
    r.ServiceTaxAmt = u"111.87";
    r.StampDuty = u"10.00";
    r.PayableAmount = u"1,986.37";
    r.OTCAmount = u"1,234,567,890.12";
  }
  static std::string Ansi(const BStr& text) { return ToAnsi(text); }
};

TEST_F(PrintTest, TheSlipIsByteExact) {
  Priced();
  const QuotationPrintRecord p = BuildQuotationPrintRecord(cx);
  EXPECT_EQ(p.SumInsured, u"         88,000.00");
  EXPECT_EQ(p.PremiumWithLoading, u"          2,486.00");
  EXPECT_EQ(p.CoverDescriptions, (std::vector<BStr>{u"", u"Windscreen", u"All riders"}));
  // The all-riders cover prints the all-rider premium as stored, the others with two decimals.
  EXPECT_EQ(p.CoverPremiums, (std::vector<BStr>{u"", u"150.00", u"30.00"}));

  const std::string bytes = Ansi(PrintQt::BuildQuotationText(p));
  const std::string golden = std::string(QUOTATION_GOLDEN_DIR) + "/slip.txt";
  if (std::getenv("PELMAR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
  std::ifstream in(golden, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(bytes, expected.str());

  // Labels fitted to 45 and amounts ending in column 65.
  const std::string lines[] = {
      "SUM INSURED                                  :          88,000.00\r\n",
      "LESS NCD (25%)                               :             621.50\r\n",
      "Windscreen                                   :             150.00\r\n",
      "OTC                                          :   1,234,567,890.12\r\n",
      "LOADING 10%                                  : \x1B-\x01            226.00\x1B-\x00\r\n"};
  for (const std::string& line : lines) EXPECT_NE(bytes.find(line), std::string::npos) << line;
  EXPECT_NE(bytes.find("QUOTATION NO.       : \x1B-\x01Q0042\x1B-\x00\r\n\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 4), "\x12\x1B" "E\x1B");
}

// The insured's name of 100 characters (the longest stored) and a cover's description of 127: the
// slip prints 10 to the inch, and no row passes the paper's edge; the name goes on into the empty
// row below it, the description is cut at a word boundary in its field, and the slip keeps its rows.
TEST_F(PrintTest, LongestValuesKeepEveryRowInsideTheLine) {
  Priced();
  const QuotationPrintRecord shortRecord = BuildQuotationPrintRecord(cx);
  QuotationPrintRecord p = shortRecord;
  p.InsuredName =
      u"SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK ANTARABANGSA MALAYSIA TIMUR DAN BARAT SDN. BHD KLANG";
  p.CoverDescriptions[1] =
      u"LEGAL LIABILITY OF PASSENGERS FOR ACTS OF NEGLIGENCE INCLUDING STRIKE RIOT AND CIVIL COMMOTION WITH SPECIAL "
      u"PERILS AND FLOOD XY";
  const auto before = toolkit::testing::PrinterRows(PrintQt::BuildQuotationText(shortRecord));
  const auto after = toolkit::testing::PrinterRows(PrintQt::BuildQuotationText(p));
  for (const auto& row : after) EXPECT_LE(row.inches, toolkit::testing::kPrintLineInches + 1e-9) << ToUtf8(row.text);
  ASSERT_EQ(after.size(), before.size());
  std::vector<BStr> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i].text != before[i].text) changed.push_back(after[i].text);
  EXPECT_EQ(changed, (std::vector<BStr>{u"INSURED             : SYARIKAT PENGANGKUTAN DAN PERKHIDMATAN LOGISTIK",
                                        u"                      ANTARABANGSA MALAYSIA TIMUR DAN BARAT SDN. BHD KLANG",
                                        u"LEGAL LIABILITY OF PASSENGERS FOR ACTS OF    :             150.00"}));
}

TEST_F(PrintTest, NoCoversAndAmountsTooLong) {
  Priced();
  r.ExtCodes = {BStr()};
  r.ExtPremiums = {BStr()};
  const std::string bytes = Ansi(PrintQt::BuildQuotationText(BuildQuotationPrintRecord(cx)));
  // The blank line follows the NCD line directly.
  EXPECT_NE(bytes.find("621.50\r\n\r\n\r\nGROSS PREMIUM"), std::string::npos);

  // A 19-character amount fails the print record: nothing is printed.
  r.OTCAmount = u"12,345,678,901.1234";
  ASSERT_EQ(r.OTCAmount.size(), 19u);
  try {
    BuildQuotationPrintRecord(cx);
    ADD_FAILURE() << "a 19-character amount must fail";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), 5);
  }
}

}  // namespace
}  // namespace pelmar::quotation::test
