// The raw printer texts: the pre-printed form and the e-Cover Note Receipt, started through the
// file association of "Print.bat" and found in the spool folder.
#include <gtest/gtest.h>

#include <fstream>

#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "platform/files/machine.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace {
namespace fs = std::filesystem;
using namespace modPrintCN;

constexpr std::u16string_view kInstall = u"C:\\Program Files\\Torvane\\Pelmar";

class RawPrintTest : public PrintFixture {
 protected:
  // Prints and gives the one print file the printer batch file copied into the spool folder, after
  // checking it is the file written in the installation folder.
  std::string PrintAndSpool(const BStr& coverNote, std::int32_t issueMode) {
    PrintCoverNote(*module, u"agent01", coverNote, u"A0001", issueMode);
    shell::WaitForStartedProcesses();
    const auto spooled = FilesIn(u"C:\\Spool");
    EXPECT_EQ(spooled.size(), 1u);
    if (spooled.size() != 1) return {};
    const std::string name = spooled[0].filename().string();
    EXPECT_EQ(name.substr(0, 2), "CN");
    const std::string bytes = Bytes(spooled[0]);
    EXPECT_EQ(bytes, Bytes(files::ToLocalPath(BStr(kInstall) + u"\\" + FromUtf8(name))));
    return bytes;
  }
};

TEST_F(RawPrintTest, PrivateCarFormWithOffsetsIsByteExact) {
  SetOffsets(u"3", u"2");
  const std::string bytes = PrintAndSpool(u"A-000200", kIssueComputerised);
  ExpectGolden(bytes, "raw_private_car_x3_y2.txt");
  // The form ends with the printer initialise and a line end.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1B@\r\n");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(entry.userAgentCode, u"A0001");  // printing sets the entry's agent code
}

TEST_F(RawPrintTest, CompanyFormClampsColumnsLeftOfTheMargin) {
  // X = 1: the trailer and hire-purchase columns (-2) would need -1 blanks; they start at column 0.
  SetOffsets(u"1", u"0");
  const std::string bytes = PrintAndSpool(u"A-000201", kIssueAuto);
  ExpectGolden(bytes, "raw_company_x1_y0.txt");
  EXPECT_NE(bytes.find("\r\nTrailer No  TR 88"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nTrailer SI  RM ******12,000.00"), std::string::npos);
}

TEST_F(RawPrintTest, ElectronicReceiptIsByteExact) {
  SetOffsets(u"0", u"1");
  const std::string bytes = PrintAndSpool(u"A-000200", kIssueECNote);
  ExpectGolden(bytes, "raw_receipt_x0_y1.txt");
  EXPECT_NE(bytes.find("New cover note\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("New business/renewal for registered car\x1B@\r\n"), std::string::npos);
}

TEST_F(RawPrintTest, ReceiptTables) {
  const std::pair<const char16_t*, const char16_t*> types[] = {
      {u"0", u"New cover note"}, {u"1", u"Transfer"}, {u"2", u"Update existing records"}, {u"3", u"Cancel"},
      {u"4", u"Reinstatement"},  {u"5", u"Fraud"},    {u"6", u"Transfer and Updating Existing Records"},
      {u"7", u""},               {u"", u""}};
  for (const auto& [code, text] : types) EXPECT_EQ(GetDocumentTypeText(code), text) << ToUtf8(code);
  const std::tuple<const char16_t*, const char16_t*, const char16_t*> reasons[] = {
      {u"0", u"0", u"New car registration"}, {u"0", u"1", u"New business/renewal for registered car"},
      {u"2", u"0", u"Replace existing record"}, {u"2", u"1", u"Extension of policy"},
      {u"3", u"0", u"Vehicle sold"}, {u"3", u"1", u"Vehicle stolen"}, {u"3", u"2", u"Total loss of vehicle"},
      {u"3", u"3", u"Cancelled by owner"}, {u"3", u"4", u"Cancelled by insurer"},
      {u"5", u"0", u"Cover note not exist"}, {u"5", u"1", u"Stolen cover note"},
      {u"5", u"2", u"Period of insurance mismatch"}, {u"5", u"3", u"Vehicle info mismatch"},
      {u"1", u"0", u""}, {u"0", u"2", u""}, {u"4", u"0", u""}, {u"3", u"", u""}};
  for (const auto& [type, reason, text] : reasons) EXPECT_EQ(GetReasonText(type, reason), text);
}

TEST_F(RawPrintTest, ReceiptDocumentTypeAndReasonFollowTheTransaction) {
  SetOffsets(u"0", u"0");
  CoverNotePrintRecord r;
  r.InsuredType = u"C";
  r.BusinessRegNo = u"123456-K";
  auto tail = [&](const BStr& vehicle) {
    const BStr text = BuildECoverNoteReceiptText(*module, r, vehicle);
    return ToUtf8(text.substr(text.find(u"Document Type")));
  };
  r.IsNew = true;
  EXPECT_NE(tail(u"newreg").find(": New cover note\r\n"), std::string::npos);
  EXPECT_NE(tail(u"newreg").find(": New car registration"), std::string::npos);  // the unregistered number
  EXPECT_NE(tail(u"WXY1").find(": New business/renewal for registered car"), std::string::npos);
  r.IsNew = false;
  r.IsTransfer = true;
  EXPECT_NE(tail(u"WXY1").find(": Transfer\r\n"), std::string::npos);
  EXPECT_EQ(tail(u"WXY1").substr(tail(u"WXY1").size() - 2), ": ");  // transfer: no reason
  r.IsTransfer = false;
  EXPECT_EQ(tail(u"WXY1").substr(tail(u"WXY1").size() - 2), ": ");  // none of N, R, E, T
  const BStr text = BuildECoverNoteReceiptText(*module, r, u"");
  EXPECT_NE(text.find(u"Bus. Reg. No.     : 123456-K"), BStr::npos);
  EXPECT_EQ(text.find(u"New IC"), BStr::npos);
}

TEST_F(RawPrintTest, AFormThatCannotBeBuiltIsNotPrinted) {
  SetOffsets(u"0", u"0");
  module->record.FeaturedCoverFound = true;
  module->record.FeaturedCoverAmount = u"not an amount";
  module->record.ExtCoverCodes = {u"WS"};
  PrintCoverNoteRaw(*module, kIssueComputerised);
  shell::WaitForStartedProcesses();
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"Type mismatch");
  // Offsets that are no numbers stop the print with the conversion error.
  SetOffsets(u"", u"0");
  EXPECT_EQ(pelmar::test::ErrorOf([] { ReadPrintOffsets(); }), VbErrorHr(13));
}

// The printout table (pages/toolkit/tests/address_table.h): a note whose address has five lines,
// printed on the pre-printed form (also the maintenance reprint's), carries every line's text, the
// fifth before the postcode on the postcode's row.
TEST_F(RawPrintTest, AFiveLineAddressIsPrintedWhole) {
  {
    std::lock_guard lock(printStore->mutex);
    printStore->data.coverNotes.at(u"A-000200").fields.at(4) = toolkit::testing::kPrintedAddress;
  }
  SetOffsets(u"0", u"0");
  const std::string bytes = PrintAndSpool(u"A-000200", kIssueComputerised);
  for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress))
    EXPECT_NE(bytes.find(ToUtf8(line)), std::string::npos) << ToUtf8(line);
  EXPECT_NE(bytes.find("OFF JALAN TUN RAZAK 50450\r\n          KUALA LUMPUR 46000\r\n"), std::string::npos);
}

// The printed-address table (pages/toolkit/tests/printed_address.h) on the pre-printed form: two
// address lines a row from column 10, a fifth line and further before the postcode, each row ending
// at column 61 at the latest and cut only at a word boundary, so that no printer wraps it and the
// vehicle row stays on its line of the form.
TEST_F(RawPrintTest, NoPrintedAddressRowRunsPastColumn61) {
  SetOffsets(u"0", u"0");
  const BStr pad(10, u' ');
  const std::vector<std::vector<BStr>> rows = {
      {pad + u"LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA", pad + u"OFF JALAN TUN RAZAK UTARA BANDAR BARU SERI PETALING",
       pad + u"SEKSYEN 7 KAWASAN PERUSAH 50450"},
      {pad + u"LOT 5, JALAN AMPANG TAMAN U-THANT", pad + u"BANDAR BARU OFF JALAN TUN RAZAK",
       pad + u"KAMPUNG BARU WILAYAH PERSEKUTUAN KUALA LUMPUR 50450"},
      {pad + u"LOT 1234, JALAN PERDANA 8 TAMAN MELAWATI INDAH JAYA", pad + u"OFF JALAN TUN RAZAK UTARA BANDAR BARU SERI PETALING",
       pad + u"SEKSYEN 7 KAWASAN PERUSAH KAMPUNG BARU SUNGAI 50450"},
      {pad + u"NO. 12, JALAN MAWAR 3 ", pad + u"PETALING JAYA ", pad + u"46000"},
  };
  auto lines = [&](const BStr& address, const BStr& postal) {
    CoverNotePrintRecord r;
    r.InsuredName = u"TAN MEI LING";
    r.Address = address;
    r.Postal = postal;
    r.VehicleNo = u"WXY1234";
    return toolkit::modStdFunc::Split(BuildPrePrintedFormText(*module, r), u"\r\n");
  };
  auto lineOf = [](const std::vector<BStr>& text, BStrView start) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i].find(start) != BStr::npos) return i;
    return text.size();
  };
  const std::vector<BStr> shortForm = lines(u"12 JALAN MAWAR", u"47300");
  const size_t vehicleRow = lineOf(shortForm, pad + u"WXY1234");
  ASSERT_LT(vehicleRow, shortForm.size());
  const auto table = toolkit::testing::PrintedAddresses();
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    const std::vector<BStr> form = lines(table[i].address, table[i].postal);
    const size_t name = lineOf(form, pad + u"TAN MEI LING");
    ASSERT_LT(name + 5, form.size());
    EXPECT_EQ((std::vector<BStr>{form[name + 2], form[name + 3], form[name + 4]}), rows[i]);
    for (size_t row = name + 2; row < name + 5; ++row) EXPECT_LE(form[row].size(), kAddressRowEnd) << ToUtf8(form[row]);
    EXPECT_EQ(lineOf(form, pad + u"WXY1234"), vehicleRow);
  }
}

TEST_F(RawPrintTest, AmountsLongerThanTheirFieldPrintWhole) {
  SetOffsets(u"0", u"0");
  CoverNotePrintRecord r;
  r.SumInsured = u"123,456,789,012.00";  // 18 characters: more than the 15 of the field
  r.Premium = u"1,000.00";
  const BStr text = BuildPrePrintedFormText(*module, r);
  EXPECT_NE(text.find(u"RM 123,456,789,012.00            RM"), BStr::npos);
}

TEST_F(RawPrintTest, PrintFileNamesStayFreeWhenAllNumbersAreTaken) {
  const fs::path folder = pelmar::test::TestMachineRoot() / "names";
  fs::create_directories(folder);
  for (int n = 1; n <= 1000; ++n) std::ofstream(folder / ("CN" + std::to_string(n) + ".txt")) << "x";
  const fs::path file = CreatePrintFile(folder);
  EXPECT_EQ(file.parent_path(), folder);
  EXPECT_EQ(file.filename().string().substr(0, 2), "CN");
  EXPECT_TRUE(fs::is_empty(file));  // a new file, not one of the thousand
  fs::remove(folder / "CN7.txt");
  EXPECT_EQ(CreatePrintFile(folder).filename(), "CN7.txt");  // the one free number is found
}

}  // namespace
}  // namespace pelmar::covernote::testing
