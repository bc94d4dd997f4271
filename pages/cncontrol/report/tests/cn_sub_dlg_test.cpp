// CNSubDlg: the submission list previewed from a ReadSubmissionEx answer, through the real work
// table of the ODBC source "Submission" on the machine and the headless preview.
#include <filesystem>
#include <fstream>

#include "pages/cncontrol/report/cn_sub_dlg.h"
#include "pages/cncontrol/report/layout_files.h"
#include "pages/toolkit/print_resources/insurer_texts.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/db/connection.h"
#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::cncontrol::test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<BStr>;
constexpr char16_t kFS[] = u"\uFFFE";
constexpr char16_t I[] = u"\uFFFD";

BStr L(std::initializer_list<BStr> items) { return JoinText(items, I); }

// A ReadSubmissionEx answer with the fields given, 38 fields in all.
BStr ListRecord(const std::map<std::size_t, BStr>& given, std::size_t count = 38) {
  std::vector<BStr> fields(count);
  for (const auto& [n, value] : given)
    if (n < count) fields[n] = value;
  return JoinText(fields, kFS);
}

// Two private-car notes (one cancelled), one commercial note between them; a cheque and a payment
// without bank, cheque or date; two remark lines.
std::map<std::size_t, BStr> ChequeSubmission() {
  return {{1, u"12-Jun-2024"},
          {3, L({u"03-Jun-2024", u"04-Jun-2024", u"05-Jun-2024"})},
          {4, L({u"A-000101", u"A-000102", u"A-000103"})},
          {5, L({u"WAA1234", u"JCC9", u"WBB5678"})},
          {6, L({u"1,234.50", u"2000", u"800"})},
          {7, L({u"185.18", u"300", u"120"})},
          {8, L({u"1049.32", u"1700", u"680"})},
          {9, L({u"Q", u"C"})},
          {10, L({u"MAYBANK", u""})},
          {11, L({u"000123", u""})},
          {12, L({u"12-Jun-2024", u""})},
          {13, L({u"2749.32", u"(5)"})},
          {14, L({u"Handed in at the KL branch", u"Second line"})},
          {15, L({u"", u"", u"C"})},
          {16, L({u"0", u"0", u"0"})},
          {17, L({u"10", u"10", u"10"})},
          {18, u"APP-1"},
          {24, L({u"1234.50", u"2000", u"800"})},
          {29, u"AUT000001"},
          {30, u"clerk01"},
          {31, u"14-Jun-2024 10:00:00 AM"},
          {32, L({u"0", u"5", u"0"})},
          {33, L({u" 01 ", u"10", u"02"})},
          {34, L({u"N", u"T", u"X"})},
          {35, L({u"74.07", u"120", u"48"})},
          {36, L({u"11.11", u"18", u"7.20"})},
          {37, u"GST-0001"}};
}

// Report -> section.control: text, one line per text item in page order.
std::string StructuredDump(const report::PreviewRecord& record) {
  std::string out = ToUtf8(record.report) + "\n";
  for (const auto& page : record.document.pages)
    for (const auto& item : page.items)
      if (item.kind == report::PageItem::Kind::Text)
        out += "  " + ToUtf8(item.section) + "." + ToUtf8(item.control) + ": " + ToUtf8(item.Text()) + "\n";
  return out;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  const fs::path file = fs::path(CN_SUBMIT_GOLDEN_DIR) / name;
  if (std::getenv("PELMAR_UPDATE_GOLDEN")) {
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << file;
  std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(actual, expected) << "golden " << name;
}

class CNSubDlgTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    pelmar::test::InstallFreshMachine();
    server.Answer(u"DazoRodazaded.Agent.GetName", u"a0001", u"Tan Motor Agency");
  }
  void Preview(const BStr& data, std::int32_t cls = 0) {
    BStr number = u"sub000001", agent = u"a0001", text = data;
    CNSubDlg().PreviewSubmission(number, agent, text, cls);
  }
  // The rows of the work table now.
  std::int32_t WorkRows() {
    auto c = db::Connection::Create();
    c->Open(u"DSN=Submission");
    return c->Execute(u"SELECT COUNT(*) FROM Submission")->GetFields()[0].Value().ToLong();
  }
  std::vector<BStr> BoxTexts() const {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

TEST_F(CNSubDlgTest, TheListGroupsByClassSumsAndShowsThePaymentsAndRemarks) {
  ASSERT_EQ(WorkRows(), 0);
  Preview(ListRecord(ChequeSubmission()));
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? u"" : BoxTexts()[0]);
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const auto& record = records[0];
  EXPECT_EQ(record.report, u"rptSubmission");
  ExpectGolden(StructuredDump(record), "submission_cheque.txt");
  EXPECT_TRUE(fs::exists(record.pdf));
  EXPECT_EQ(WorkRows(), 0);
}

TEST_F(CNSubDlgTest, AnOnlinePaymentShowsItsApprovalIdAndAnEmptyAmountTotalsZero) {
  auto fields = ChequeSubmission();
  fields[9] = u"W";
  fields[10] = fields[11] = fields[12] = fields[13] = u"";
  Preview(ListRecord(fields));
  Preview(ListRecord(fields), 1);  // another class: the other approval id, and no cover-note rows
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 2u);
  auto text = [&](std::size_t n, BStrView control) { return records[n].document.Find(control)->Text(); };
  EXPECT_EQ(text(0, u"lblRemarks"), u"ONLINE PAYMENT\r\nApproval ID: APP-1");
  EXPECT_EQ(text(0, u"lblTotalPaymentAmt"), u"0.00");
  EXPECT_EQ(text(1, u"lblRemarks"), u"ONLINE PAYMENT\r\nApproval ID: ");
  EXPECT_TRUE(records[1].document.FindAll(u"txtCOVERNOTENUMBER").empty());
  EXPECT_EQ(text(1, u"fnNett"), u"0.00");
}

// The header's and footer's values at their longest: the agency's name, the authorising user (the
// local user table's 20 characters), the agency's GST registration number (the work table's 30),
// the commercial vehicles' note the list prints over their group, a bank and a remark, one at a time
// and all at once. Each stays inside its box and covers no other item; the agency's name grows and
// pushes the header's rows below it.
TEST_F(CNSubDlgTest, NoLongValueCoversAnotherItem) {
  namespace printed = toolkit::testing;
  struct Case {
    const char* box;
    BStrView control;
    std::vector<printed::PrintedValueCase> values;
  } cases[] = {
      {"agency name", u"lblAgentName", printed::LongestNames()},
      {"authorised by",
       u"lblAuthBy",
       {{"user id of 20 characters", u"WAN_MUHAMMADWAZIR_W1", true},
        {"user id of 20 of the widest capitals", u"WWWWWWWWWWWWWWWWWWWW", true}}},
      {"GST registration no",
       u"lblGSTRegNo",
       {{"number of 30 characters", u"GST-001234567890 W10-1808-3100", true},
        {"number of 30 of the widest capitals", u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true}}},
      {"commercial vehicle note",
       u"txtNotes",
       {{"the note",
         u"Please ensure the proposal form is duly signed and stamped. The proposal form and the registration card "
         u"must be duly attached to avoid policies to be cancelled by the company.",
         true}}},
      {"bank", u"lblBank", printed::LongestBanks()},
      {"remark", u"lblRemarks", printed::LongestDescriptions()},
  };
  // A case's value put where the list takes it.
  auto lengthen = [](const Case& c, const BStr& value, std::map<std::size_t, BStr>& fields, BStr& agent) {
    if (c.control == u"lblAgentName") agent = value;
    if (c.control == u"lblAuthBy") fields[30] = value;
    if (c.control == u"lblGSTRegNo") fields[37] = value;
    if (c.control == u"lblBank") {  // one cheque
      fields[9] = u"Q";
      fields[10] = value;
      fields[11] = u"000123";
      fields[12] = u"12-Jun-2024";
      fields[13] = u"2749.32";
    }
    if (c.control == u"lblRemarks") fields[14] = value;
  };
  auto expectShown = [](const report::Document& doc, const Case& c, const printed::PrintedValueCase& value) {
    printed::ExpectTextInsideItsBox(doc, c.control);
    // The box that holds text (the commercial group's note; the private cars' is empty).
    const report::PageItem* item = nullptr;
    for (const report::PageItem* shown : doc.FindAll(c.control))
      if (!shown->Text().empty()) item = shown;
    printed::ExpectPrintedValue(item, value.value, value.common);
  };
  auto show = [&](const std::map<std::size_t, BStr>& fields, const BStr& agent) {
    server.Answer(u"DazoRodazaded.Agent.GetName", u"a0001", agent);
    const size_t before = preview.Records().size();
    Preview(ListRecord(fields));
    const auto records = preview.Records();
    EXPECT_EQ(records.size(), before + 1);
    return records.back().document;
  };
  for (const Case& c : cases) {
    for (const printed::PrintedValueCase& value : c.values) {
      SCOPED_TRACE(std::string(c.box) + ", " + value.name);
      auto fields = ChequeSubmission();
      BStr agent = u"TAN MOTOR AGENCY";
      lengthen(c, value.value, fields, agent);
      expectShown(show(fields, agent), c, value);
    }
  }
  // Every value long at once (the last of each box's values).
  {
    SCOPED_TRACE("every value at its longest at once");
    auto fields = ChequeSubmission();
    BStr agent = u"TAN MOTOR AGENCY";
    for (const Case& c : cases) lengthen(c, c.values.back().value, fields, agent);
    const report::Document doc = show(fields, agent);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.box);
      expectShown(doc, c, c.values.back());
    }
  }
}

// Several payments, the earlier ones with long banks that wrap: each payment's cheque number, date
// and amount stand on the first row of its own bank, the bank's further rows hold nothing beside
// them, and no text of the payment block covers another item.
TEST_F(CNSubDlgTest, EachPaymentStandsOnItsOwnBanksRow) {
  namespace printed = toolkit::testing;
  struct Payment {
    BStr bank, cheque, dated, amount, printedAmount;
  };
  struct Case {
    const char* name;
    std::vector<Payment> payments;
    BStr total;
  } cases[] = {
      {"banks of 68 and 100 characters, then a short one",
       {{u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM", u"000123", u"12-Jun-2024",
         u"1000", u"1,000.00"},
        {u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM SEKSYEN 9 PERSIARAN PERBANDARAN",
         u"000124", u"13-Jun-2024", u"1500.5", u"1,500.50"},
        {u"CIMB BANK BERHAD", u"000125", u"14-Jun-2024", u"249.32", u"249.32"}},
       u"2,749.82"},
      {"banks of 100 and 68 characters, then a payment without bank, cheque and date",
       {{u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM SEKSYEN 9 PERSIARAN PERBANDARAN",
         u"100001", u"01-Jul-2024", u"2000", u"2,000.00"},
        {u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM", u"100002", u"02-Jul-2024",
         u"700", u"700.00"},
        {u"", u"", u"", u"(5)", u"(5.00)"}},
       u"2,695.00"},
      {"the largest amount a payment takes, each on one line",
       {{u"CIMB BANK BERHAD", u"000126", u"15-Jun-2024", u"999999999.99", u"999,999,999.99"}}, u"999,999,999.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fields = ChequeSubmission();
    std::vector<BStr> modes, banks, cheques, dates, amounts;
    for (const Payment& p : c.payments) {
      modes.push_back(u"Q");
      banks.push_back(p.bank);
      cheques.push_back(p.cheque);
      dates.push_back(p.dated);
      amounts.push_back(p.amount);
    }
    fields[9] = JoinText(modes, I);
    fields[10] = JoinText(banks, I);
    fields[11] = JoinText(cheques, I);
    fields[12] = JoinText(dates, I);
    fields[13] = JoinText(amounts, I);
    const size_t before = preview.Records().size();
    Preview(ListRecord(fields));
    const auto records = preview.Records();
    ASSERT_EQ(records.size(), before + 1);
    const report::Document& doc = records.back().document;
    const report::PageItem* bank = doc.Find(u"lblBank");
    const report::PageItem* cheque = doc.Find(u"lblChequeNo");
    const report::PageItem* dated = doc.Find(u"lblChequeDate");
    const report::PageItem* amount = doc.Find(u"lblChequeAmount");
    ASSERT_TRUE(bank && cheque && dated && amount);
    // The top of a row of a box, by the runtime's own line height.
    auto rowTop = [](const report::PageItem& item, size_t row) {
      return item.y + static_cast<double>(row) * report::fonts::MetricsOf(item.font).lineHeight;
    };
    // The row of each payment: where its amount stands in the amount column.
    std::vector<size_t> rows;
    for (const Payment& p : c.payments) {
      const size_t from = rows.empty() ? 0 : rows.back() + 1;
      size_t row = from;
      while (row < amount->lines.size() && amount->lines[row] != p.printedAmount) ++row;
      ASSERT_LT(row, amount->lines.size()) << ToUtf8(p.printedAmount) << " is not printed";
      rows.push_back(row);
    }
    for (size_t k = 0; k < c.payments.size(); ++k) {
      const Payment& p = c.payments[k];
      SCOPED_TRACE("payment " + std::to_string(k + 1));
      const size_t row = rows[k], end = k + 1 < rows.size() ? rows[k + 1] : bank->lines.size();
      // The bank's rows, from the payment's own to the next payment's, read as one text.
      BStr shownBank;
      for (size_t r = row; r < end && r < bank->lines.size(); ++r)
        if (!bank->lines[r].empty() && bank->lines[r] != u" ") shownBank += (shownBank.empty() ? u"" : u" ") + bank->lines[r];
      EXPECT_EQ(ToUtf8(shownBank), ToUtf8(p.bank));
      ASSERT_LT(row, cheque->lines.size());
      ASSERT_LT(row, dated->lines.size());
      EXPECT_EQ(ToUtf8(cheque->lines[row]), ToUtf8(p.cheque.empty() ? BStr(u" ") : p.cheque));
      EXPECT_EQ(ToUtf8(dated->lines[row]), ToUtf8(p.dated.empty() ? BStr(u" ") : p.dated));
      for (const report::PageItem* beside : {cheque, dated, amount}) {
        EXPECT_DOUBLE_EQ(rowTop(*beside, row), rowTop(*bank, row)) << ToUtf8(beside->control);
        for (size_t r = row + 1; r < end && r < beside->lines.size(); ++r)
          EXPECT_EQ(ToUtf8(beside->lines[r]), "") << ToUtf8(beside->control) << " row " << r;
      }
    }
    EXPECT_EQ(ToUtf8(doc.Find(u"lblTotalPaymentAmt")->Text()), ToUtf8(c.total));
    for (BStrView control : {u"lblBank", u"lblChequeNo", u"lblChequeDate", u"lblChequeAmount", u"lblTotalPaymentAmt"})
      printed::ExpectTextInsideItsBox(doc, control);
  }
}

// The list's own captions (headings, column titles, totals' names) keep a visible space between
// one another on every page.
TEST_F(CNSubDlgTest, NoFixedCaptionTouchesAnother) {
  Preview(ListRecord(ChequeSubmission()));
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const auto captions = toolkit::testing::FixedCaptions(
      report::ParseLayout(LayoutFile("submission.rpt"), print_resources::InsurerTexts()));
  ASSERT_FALSE(captions.empty());
  toolkit::testing::ExpectCaptionsApart(records[0].document, captions);
}

TEST_F(CNSubDlgTest, AFailedPreviewSaysNumberAndDescriptionAndTheNextStartsEmpty) {
  struct Case {
    const char16_t* what;
    BStr data;
    BStr box;
  };
  auto unequal = ChequeSubmission();
  unequal[5] = u"WAA1234";  // one vehicle for three notes
  auto badAmount = ChequeSubmission();
  badAmount[8] = L({u"1049.32", u"lots", u"680"});
  const Case cases[] = {
      {u"short record", ListRecord(ChequeSubmission(), 30), u"9Subscript out of range"},
      {u"lists of different lengths", ListRecord(unequal), u"9Subscript out of range"},
      {u"an amount that is no number", ListRecord(badAmount), u"13Type mismatch"},
  };
  for (const Case& c : cases) {
    ui->ClearTranscript();
    Preview(c.data);
    EXPECT_EQ(BoxTexts(), Texts{c.box}) << ToUtf8(c.what);
    EXPECT_EQ(ui->Transcript().at(0).caption, u"");
    EXPECT_EQ(ui->Transcript().at(0).style, static_cast<std::uint32_t>(ui::MB_OK));
    EXPECT_EQ(WorkRows(), 0) << ToUtf8(c.what);  // nothing of a failed fill stays
  }
  EXPECT_TRUE(preview.Records().empty());
  // A failure after the fill leaves the rows; the next preview empties the table first.
  auto noPayments = ChequeSubmission();
  noPayments[13] = L({u"x", u""});
  Preview(ListRecord(noPayments));
  EXPECT_EQ(WorkRows(), 3);
  ui->ClearTranscript();
  Preview(ListRecord(ChequeSubmission()));
  EXPECT_TRUE(BoxTexts().empty());
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].document.FindAll(u"txtCOVERNOTENUMBER").size(), 3u);
  EXPECT_EQ(WorkRows(), 0);
}

TEST(TransactionTypeTest, CodesAndTheirTexts) {
  const std::pair<const char16_t*, const char16_t*> table[] = {
      {u"N", u"NB01"}, {u"B", u"NB1NA"}, {u"R", u"R"},   {u"T", u"TR"}, {u"E", u"EXT"}, {u"D", u"END"},
      {u"S", u"RTP"},  {u"F", u"TRTP"},  {u"M", u"FRTP"}, {u"I", u"FI"}, {u"n", u""},   {u"", u""}};
  for (const auto& [code, text] : table) EXPECT_EQ(TransactionTypeText(code), text) << ToUtf8(code);
}

}  // namespace
}  // namespace pelmar::cncontrol::test
