// The ISM slip text, the proposal form and the payment acknowledgement.
#include <gtest/gtest.h>

#include "pages/covernote/print/payment_report.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/proposal_form_report.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/files/machine.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace {
namespace fs = std::filesystem;
using namespace modPrintCN;

class OtherReportsTest : public PrintFixture {};

// The approval code is set only so that the test can show it never reaches the slip. The empty new
// registration number still takes its own row.
IsmSlipPrintRecord SlipFixture() {
  IsmSlipPrintRecord r;
  r.COVERNOTENO = u"A-000200";
  r.CONFIRMATIONTYPE = u"NCD CONFIRMATION";
  r.NCDCONFIRMATIONAPPCODE = u"APP-99";  // not printed
  r.POLICYEXPDATE = u"13/12/2026";
  r.CURNCDPCT = u"25.00";
  r.CURNCDEFFDATE = u"14/12/2025";
  r.NXTNCDPCT = u"30.00";
  r.NXTNCDEFFDATE = u"14/12/2026";
  r.INSURER = u"A VERY LONG NAME OF THE PREVIOUS INSURER OF THIS VEHICLE BERHAD";
  r.POLICYNO = u"P/2025/000123";
  r.VEHICLECLASS = u"PRIVATE CAR";
  r.VEHICLEREGNO = u"WXY1234";
  r.NEWVEHICLEREGNO = u"";
  r.IDNO1 = u"800111-01-1123";
  r.IDNO2 = u"A1234567";
  r.INSUREDNAME = u"TAN MEI LING";
  return r;
}

TEST_F(OtherReportsTest, IsmSlipTextIsByteExactAndOnlyPrintedInAutomaticIssue) {
  // Offsets of 2 across and 1 down, as in the golden file's name.
  SetOffsets(u"2", u"1");
  PrintIsmSlipRaw(SlipFixture(), kIssueAuto);
  // HandToPrinter starts the batch file that copies to the spool folder, so the copy must finish
  // before the folder is listed.
  shell::WaitForStartedProcesses();
  auto spooled = FilesIn(u"C:\\Spool");
  ASSERT_EQ(spooled.size(), 1u);
  const std::string bytes = Bytes(spooled[0]);
  ExpectGolden(bytes, "ism_slip_x2_y1.txt");
  EXPECT_EQ(bytes.find("APP-99"), std::string::npos);
  // The insurer's tail followed directly by CR LF shows that the whole 63-character name stayed on
  // its row.
  EXPECT_NE(bytes.find("OF THIS VEHICLE BERHAD\r\n"), std::string::npos);  // never cut
  // Removed so that the next listing holds only the second print's file.
  fs::remove(spooled[0]);
  // Any other issue mode hands over a file holding only a line end.
  PrintIsmSlipRaw(SlipFixture(), kIssueComputerised);
  shell::WaitForStartedProcesses();
  spooled = FilesIn(u"C:\\Spool");
  ASSERT_EQ(spooled.size(), 1u);
  EXPECT_EQ(Bytes(spooled[0]), "\r\n");
}

// The address and goods hold CR LF and the use holds double quotes, which exercises each
// replacement GetPrintDetails makes. A ticked box holds "X".
ProposalFormPrintData ProposalFixture() {
  ProposalFormPrintData d;
  d.PROPOSERNAME = u"SYARIKAT ANGKUT JAYA SDN BHD";
  d.AGENTNAME = u"A0001";
  d.COVERNOTENO = u"A-000201";
  d.ADDRESS = u"Lot 5\r\nKawasan Perindustrian\r\nShah Alam";
  d.POSTCODE = u"40000";
  d.NEWIC = u"123456-K";
  d.NATIONALITY = u"MALAYSIA";
  d.AGE = u"NIL";
  d.MAKEMODEL = u"HINO 300 SERIES";
  d.SUMINSURED = u"45,000.00";
  d.VEHNO = u"BKL 4321";
  d.VEHCARDNO = u"LB-9";
  d.CC = u"3,000.00";
  d.USEOFVEH = u"Goods \"own\" use";
  d.YRMANUFACT = u"2021";
  d.ENGNO = u"H-1";
  d.CHASSISNO = u"C-1";
  d.EFFDATE = u"15-Dec-2026";
  d.EXPIRYDATE = u"14-Dec-2027";
  d.NAME1 = u"AHMAD BIN ALI";
  d.NEWIC1 = u"750505-10-5555";
  d.AGE1 = u"51";
  d.RELATION1 = u"EMPLOYEE";
  d.TYPEOFGOODS = u"Building materials\r\nCement";
  d.Q7ANo = d.Q7BNo = d.Q7CYes = u"X";
  d.CompCover = u"X";
  d.OwnGoodsUse = u"X";
  d.TransferTran = u"X";
  return d;
}

TEST_F(OtherReportsTest, ProposalFormDataFileIsByteExactAndTheFormRunsOverFourPages) {
  // Starting at true lets EXPECT_FALSE prove that PrintPFormEx cleared the flag.
  bool failed = true;
  ProposalFormReport().PrintPFormEx(ProposalFixture(), failed, module->deProposalForm);
  EXPECT_FALSE(failed);
  const std::string bytes = Bytes(report::ReportDataFile(u"ProposalForm.txt"));
  ExpectGolden(bytes, "proposal_form.txt");
  EXPECT_NE(bytes.find("\tLot 5 Kawasan Perindustrian Shah Alam\t"), std::string::npos);
  EXPECT_NE(bytes.find("\tGoods 'own' use\t"), std::string::npos);
  EXPECT_NE(bytes.find("\tBuilding materials Cement\t"), std::string::npos);
  // The last value's tab is followed by the CR LF that WriteDataFile appends.
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\t\r\n");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const report::Document& doc = records[0].document;
  ASSERT_EQ(doc.pages.size(), 4u);
  // Both languages, each value once in each part; the English part on the first pages.
  EXPECT_EQ(doc.Find(u"txtPROPOSERNAME")->Text(), u"SYARIKAT ANGKUT JAYA SDN BHD");
  EXPECT_EQ(doc.Find(u"txtPROPOSERNAMEBM")->Text(), u"SYARIKAT ANGKUT JAYA SDN BHD");
  EXPECT_EQ(doc.PageOf(doc.Find(u"txtPROPOSERNAME")), 1);
  // The Malay copy of a value lands on page 3, after the two English pages.
  EXPECT_EQ(doc.PageOf(doc.Find(u"txtPROPOSERNAMEBM")), 3);
  EXPECT_EQ(doc.Find(u"txtCompCoverBM")->Text(), u"X");
  EXPECT_EQ(doc.Find(u"txtTPCover")->Text(), u"");
  // The control's name is streamed into the failure message, so a failure names the item that
  // passes the limit.
  for (const auto& page : doc.pages)
    for (const auto& item : page.items) EXPECT_LE(item.y + item.height, 16838 - 283) << ToUtf8(item.control);
}

TEST_F(OtherReportsTest, AFailedProposalPrintSetsTheFlagAndTheNextClearsIt) {
  bool failed = false;
  ProposalFormReport form;
  // No data source: the print fails with the driver manager's error, shown with its number.
  auto& store = registry::Current();
  store.DeleteKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText");
  form.PrintPFormEx(ProposalFixture(), failed, module->deProposalForm);
  EXPECT_TRUE(failed);
  // Exactly one message box, holding the error number, CR LF and the description.
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_NE(ui->Transcript()[0].text.find(u"Data source name not found"), BStr::npos);
  // Restoring the machine and its security settings brings the data source back, so the same form
  // object prints again and clears the flag left true.
  pelmar::test::InstallFreshMachine();
  client::testing::WriteSecuritySettings();
  form.PrintPFormEx(ProposalFixture(), failed, module->deProposalForm);
  EXPECT_FALSE(failed);
}

TEST_F(OtherReportsTest, PaymentAcknowledgementPrintsAtOnceAndLeavesNoCardDigits) {
  // U+FFFD separates the payment items: type, reference, amount, card type and card number.
  const BStr I(u"\uFFFD");
  PaymentReport report;
  // The lowercase cover-note number and the mixed-case name come out uppercase in the rendered
  // document, and 1190.5 comes out as 1,190.50.
  report.PrintPaymentAck(u"a-000200", u"Tan Mei Ling", u"W" + I + u"REF1" + I + u"1190.5" + I + u"VISA" + I +
                                                          u"4111222233334444",
                         module->dePayment);
  shell::WaitForStartedProcesses();
  // Printed without a preview: the PDF went to the print command (the spool folder).
  EXPECT_TRUE(preview.Records().empty());
  int pdfs = 0;
  for (const auto& f : FilesIn(u"C:\\Spool")) pdfs += f.extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
  // The data file held the masked number only, and is gone after the print.
  EXPECT_FALSE(fs::exists(report::ReportDataFile(u"Payment.txt")));
  const report::Document doc = report.Report().Render();
  EXPECT_EQ(doc.Find(u"txtCoverNoteNumber")->Text(), u"A-000200");
  EXPECT_EQ(doc.Find(u"txtInsuredName")->Text(), u"TAN MEI LING");
  EXPECT_EQ(doc.Find(u"txtAmount")->Text(), u"1,190.50");
  EXPECT_EQ(doc.Find(u"txtCreditCardNumber")->Text(), u"4111222233******");
  // Fewer than five items: an error for the caller, nothing printed.
  EXPECT_EQ(pelmar::test::ErrorOf([&] { report.PrintPaymentAck(u"A", u"B", u"W" + I + u"R", module->dePayment); }),
            VbErrorHr(9));
}

// The long-value table (pages/toolkit/tests/printed_values.h): the insured's name on the payment
// acknowledgement grows and pushes the amount and card rows down; it covers nothing.
TEST_F(OtherReportsTest, PaymentAcknowledgementNoLongValueCoversAnotherItem) {
  const BStr I(u"\uFFFD");
  // Each longest-name case gets a fresh report, and SCOPED_TRACE names the case in any failure.
  for (const toolkit::testing::PrintedValueCase& value : toolkit::testing::LongestNames()) {
    SCOPED_TRACE(value.name);
    PaymentReport report;
    report.PrintPaymentAck(u"A-000200", value.value,
                           u"W" + I + u"REF1" + I + u"1190.5" + I + u"VISA" + I + u"4111222233334444",
                           module->dePayment);
    shell::WaitForStartedProcesses();
    const report::Document doc = report.Report().Render();
    toolkit::testing::ExpectTextInsideItsBox(doc, u"txtInsuredName");
    toolkit::testing::ExpectPrintedValue(doc.Find(u"txtInsuredName"), value.value, value.common);
    EXPECT_EQ(doc.Find(u"txtAmount")->Text(), u"1,190.50");
  }
}

TEST_F(OtherReportsTest, PaymentDataFileIsByteExact) {
  // Writes the data file directly, a header line and one row with the masked number, without
  // printing.
  PaymentReport::WriteDataFile(PaymentReport::GetDataFileHeader() + u"\r\nA-000200\tTAN MEI LING\t1190.5\t" +
                               MaskCardNumber(u"4111222233334444"));
  ExpectGolden(Bytes(report::ReportDataFile(u"Payment.txt")), "payment.txt");
  struct Case {
    const char16_t* number;
    const char16_t* mask;
  } cases[] = {{u"4111222233334444", u"4111222233******"},
               {u"411122223333", u"41112222******"},  // short: never more than all but the last four
               {u"1234", u"******"},
               {u"", u"******"}};
  for (const auto& c : cases) EXPECT_EQ(MaskCardNumber(c.number), c.mask);
}

}  // namespace
}  // namespace pelmar::covernote::testing
