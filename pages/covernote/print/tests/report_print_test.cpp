// The cover-note data report: its data file, the layout chosen, the captions and bound values it
// shows, and the privacy-clause page of the newer layouts.
#include <gtest/gtest.h>

#include <fstream>

#include "pages/covernote/print/covernote_report.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/files/machine.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::testing {
namespace {
namespace fs = std::filesystem;
using namespace modPrintCN;

constexpr std::u16string_view kDataFile = u"C:\\Program Files\\Torvane\\Pelmar\\Data\\CoverNote.txt";

class ReportPrintTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetSystemParameter(u"1047", u"1");
  }
  const report::PreviewRecord& PrintOne(const BStr& coverNote) {
    PrintCoverNote(*module, u"agent01", coverNote, u"A0001", kIssueComputerised);
    records_ = preview.Records();
    EXPECT_EQ(records_.size(), 1u) << (ui->Transcript().empty() ? "" : ToUtf8(ui->Transcript()[0].text));
    if (records_.empty()) records_.emplace_back();
    return records_.back();
  }
  static BStr TextOf(const report::Document& doc, BStrView control) {
    const report::PageItem* item = doc.Find(control);
    return item ? item->Text() : u"<not shown>";
  }
  std::vector<report::PreviewRecord> records_;
};

TEST_F(ReportPrintTest, TheDataFileIsByteExact) {
  // A fresh installation has no data file yet: the print makes it.
  ASSERT_FALSE(fs::exists(files::ToLocalPath(kDataFile)));
  PrintOne(u"A-000201");
  const std::string bytes = Bytes(files::ToLocalPath(kDataFile));
  ExpectGolden(bytes, "covernote_company.txt");
  // The header has the 38 names and no tab after the last; the row has 38 values, each followed by
  // a tab, and no line end.
  const size_t crlf = bytes.find("\r\n");
  const std::string header = bytes.substr(0, crlf), row = bytes.substr(crlf + 2);
  EXPECT_EQ(std::count(header.begin(), header.end(), '\t'), 37);
  EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 38);
  EXPECT_EQ(row.back(), '\t');
  EXPECT_NE(row.find("SYARIKAT ANGKUT \"\"JAYA\"\" SDN BHD\t"), std::string::npos);  // quotes doubled
  EXPECT_NE(row.find("\tGoods 'own' use\t"), std::string::npos);                     // quotes to apostrophes
  EXPECT_NE(row.find("\t123456-K\tNIL\tNIL\t"), std::string::npos);                  // company: no age, gender
}

TEST_F(ReportPrintTest, TheRenderedCoverNoteShowsItsCaptionsAndBoundValues) {
  const report::PreviewRecord& shown = PrintOne(u"A-000200");
  EXPECT_EQ(shown.report, u"frmCoverNotePA");  // a person who agreed to marketing contact
  const report::Document& doc = shown.document;
  const BStr crlf = u"\r\n";
  struct Expect {
    const char16_t* control;
    BStr text;
  } expected[] = {
      {u"lblCoverNoteNo", u"A000200"},
      {u"lblCompanyAdd", u"Level 5, Menara Sample Jalan Ampang"},
      {u"lblContact", u"TELEPHONE : 03-2100 0000 FACSIMILE : 03-2100 0001"},
      {u"lblAddress", u"12, JALAN MAWAR 3" + crlf + u"TAMAN BUNGA" + crlf + u"PETALING JAYA" + crlf + u"46000"},
      {u"lblNamedDriver", u"1. LIM AH SENG" + crlf + u"2. TAN MEI LING" + crlf},
      {u"lblOtherExtensions", u"Windscreen - RM 500.00" + crlf + u"Strike, Riot & Civil Commotion" + crlf},
      {u"lblJPJStatus", u"ACCEPTED BY JPJ"},
      {u"lblIssueDate", u"14-Dec-2026"},
      {u"lblAgencyCode", u"A0001"},
      {u"lblAgencyName", u"TAN AH KOW AGENCY"},
      {u"lblAllRider", u"Extra Loading"},
      {u"txtCOVERNOTENUM", u"<not shown>"},
      {u"txtHIREPURCHASECOMP", u"MAYBANK BERHAD"},
      {u"txtPOLICYHOLDERNAME", u"TAN MEI LING"},
      {u"txtREGNO", u"WXY1234"},
      {u"txtVEHICLEMAKE", u"PERODUA MYVI 1.5 AV"},
      {u"txtEFFTIME", u"10:15:00 AM"},
      {u"txtEFFDATE", u"14-Dec-2026"},
      {u"txtEXPIRYDATE", u"13-Dec-2027"},
      {u"txtCAPACITY", u"1,598.00 Cubic Centimetres"},
      {u"txtMOTORUSEDESC", u"Private use"},
      {u"txtScopeOfCover", u"Comprehensive"},
      {u"txtSUMINSURED", u"45,000.00"},
      {u"txtIDENTITYCARDNO", u"800111-01-1123/ A1234567"},
      {u"txtPREMIUM", u"1,050.00"},
      {u"txtNCDPCT", u"25.00%"},
      {u"txtOTCAMOUNT", u"1,190.00"},
      {u"txtGSTRATE", u"(6%)"},
      {u"txtPrivacyVehicle", u"WXY1234"},
      {u"txtPrivacyCoverNote", u"A000200"},
  };
  for (const auto& e : expected) EXPECT_EQ(TextOf(doc, e.control), e.text) << ToUtf8(e.control);
  // The dump a test or a person reads: every control with its page, place and text.
  const std::string dump = doc.Dump();
  EXPECT_NE(dump.find("1 secDetails.txtREGNO text 3595 "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" \"E-MOTOR INSURANCE CONFIRMATION / PENGESAHAN E-INSURANS KENDERAAN BERMOTOR\""),
            std::string::npos);
  std::ofstream(pelmar::test::TestMachineRoot() / "covernote_dump.txt") << dump;
}

// The printout table (pages/toolkit/tests/address_table.h): the banded cover note of a note whose
// address has five lines carries every line.
TEST_F(ReportPrintTest, AFiveLineAddressIsPrintedWhole) {
  {
    std::lock_guard lock(printStore->mutex);
    printStore->data.coverNotes.at(u"A-000200").fields.at(4) = toolkit::testing::kPrintedAddress;
  }
  const BStr shown = TextOf(PrintOne(u"A-000200").document, u"lblAddress");
  for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress))
    EXPECT_NE(shown.find(line), BStr::npos) << ToUtf8(line);
}

// The printed-address table (pages/toolkit/tests/printed_address.h): whatever the address, it stays
// inside the address row of the cover note's frame and covers neither the registration row below
// it nor anything else of the page.
TEST_F(ReportPrintTest, NoPrintedAddressCoversAnotherItem) {
  for (const auto& c : toolkit::testing::PrintedAddresses()) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard lock(printStore->mutex);
      printStore->data.coverNotes.at(u"A-000200").fields.at(4) = c.address;
      printStore->data.coverNotes.at(u"A-000200").fields.at(5) = c.postal;
    }
    PrintCoverNote(*module, u"agent01", u"A-000200", u"A0001", kIssueComputerised);
    const auto records = preview.Records();
    ASSERT_FALSE(records.empty());
    toolkit::testing::ExpectAddressInsideItsBox(records.back().document, u"lblAddress", 840);
  }
}

// The long-value table (pages/toolkit/tests/printed_values.h): the hire-purchase owner, the name
// and the make and type, each at a common long length and at the longest its record holds, one at a
// time and all at once, stay inside their rows of the cover note's frame and cover neither a row line nor another item. A
// common long value prints whole; the longest ends at a word.
TEST_F(ReportPrintTest, NoLongValueCoversAnotherItem) {
  using toolkit::testing::PrintedValueCase;
  struct Field {
    const char* name;
    size_t field;  // of the stand-in's cover-note record
    std::vector<PrintedValueCase> values;
    BStr control, suffix;  // what the print puts after the value
  };
  const Field fields[] = {
      {"hire-purchase owner", 31, toolkit::testing::LongestBanks(), u"txtHIREPURCHASECOMP", u""},
      {"insured name", 3, toolkit::testing::LongestNames(), u"txtPOLICYHOLDERNAME", u""},
      {"insured name on the privacy clause page", 3, toolkit::testing::LongestNames(), u"txtPrivacyName", u""},
      {"make and model", 37, toolkit::testing::LongestModels(), u"txtVEHICLEMAKE", u" SALOON"},
  };
  for (const Field& field : fields)
    for (const PrintedValueCase& value : field.values) {
      SCOPED_TRACE(std::string(field.name) + ", " + value.name);
      {
        std::lock_guard lock(printStore->mutex);
        auto& record = printStore->data.coverNotes.at(u"A-000200").fields;
        record.at(field.field) = value.value;
        record.at(39) = u"SALOON";
      }
      PrintCoverNote(*module, u"agent01", u"A-000200", u"A0001", kIssueComputerised);
      const auto records = preview.Records();
      ASSERT_FALSE(records.empty());
      const report::Document& doc = records.back().document;
      toolkit::testing::ExpectTextInsideItsBox(doc, field.control);
      const BStr whole = value.value + field.suffix;
      toolkit::testing::ExpectPrintedValue(doc.Find(field.control), whole, value.common);
    }
  // Every field long at once.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i ? "every value at its longest at once" : "every value at a common long length at once");
    {
      std::lock_guard lock(printStore->mutex);
      auto& record = printStore->data.coverNotes.at(u"A-000200").fields;
      for (const Field& field : fields) record.at(field.field) = field.values[i].value;
      record.at(39) = u"SALOON";
    }
    PrintCoverNote(*module, u"agent01", u"A-000200", u"A0001", kIssueComputerised);
    const auto records = preview.Records();
    ASSERT_FALSE(records.empty());
    const report::Document& doc = records.back().document;
    for (const Field& field : fields) {
      SCOPED_TRACE(field.name);
      toolkit::testing::ExpectTextInsideItsBox(doc, field.control);
      toolkit::testing::ExpectPrintedValue(doc.Find(field.control), field.values[i].value + field.suffix,
                                           field.values[i].common);
    }
  }
}

TEST_F(ReportPrintTest, TheTallDetailsSectionRunsOntoAPrivacyClausePage) {
  const report::Document& doc = PrintOne(u"A-000200").document;
  ASSERT_EQ(doc.pages.size(), 2u);
  // The first page holds the cover note; the privacy clauses and the identity footer the second.
  EXPECT_EQ(doc.PageOf(doc.Find(u"lblAgencyPhone")), 1);
  EXPECT_EQ(doc.PageOf(doc.Find(u"lblNoticeTextBM")), 1);
  EXPECT_EQ(doc.PageOf(doc.Find(u"lblPrivacyHeading")), 2);
  EXPECT_EQ(doc.PageOf(doc.Find(u"lblIdentity6")), 2);
  for (const auto& page : doc.pages)
    for (const auto& item : page.items) {
      EXPECT_GE(item.y, 283) << ToUtf8(item.control);
      EXPECT_LE(item.y + item.height, 16838 - 283) << ToUtf8(item.control);
    }
}

TEST_F(ReportPrintTest, LayoutsFollowInsuredTypeAndConsent) {
  struct Case {
    const char16_t* type;
    const char16_t* flag;
    CoverNoteLayout layout;
  } cases[] = {
      {u"P", u"", CoverNoteLayout::Generic},         {u"C", u"", CoverNoteLayout::Generic},
      {u"C", u"N", CoverNoteLayout::Company},        {u"C", u"Y", CoverNoteLayout::Company},
      {u"P", u"N", CoverNoteLayout::PersonalDeclined}, {u"P", u"Y", CoverNoteLayout::PersonalAgreed},
      {u"X", u"Y", CoverNoteLayout::Generic},        // neither P nor C: the generic layout, not nothing
  };
  for (const auto& c : cases) {
    CoverNotePrintRecord r;
    r.InsuredType = c.type;
    r.PrintFlag = c.flag;
    EXPECT_EQ(LayoutForRecord(r), c.layout) << ToUtf8(c.type) << ToUtf8(c.flag);
  }
  // Every layout reads, with the section heights of the forms.
  EXPECT_EQ(CoverNoteReportLayout(CoverNoteLayout::Generic).sections.at(3).height, 12205);
  EXPECT_EQ(CoverNoteReportLayout(CoverNoteLayout::Company).sections.at(3).height, 27510);
  EXPECT_EQ(CoverNoteReportLayout(CoverNoteLayout::PersonalDeclined).sections.at(3).height, 27645);
  EXPECT_EQ(CoverNoteReportLayout(CoverNoteLayout::PersonalAgreed).sections.at(3).height, 28110);
  EXPECT_EQ(CoverNoteReportLayout(CoverNoteLayout::Generic).sections.at(0).height, 2780);
}

TEST_F(ReportPrintTest, CompanyLayoutWithoutBranchNumbersShowsTheGeneralOnes) {
  Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0002");
  const report::PreviewRecord& shown = PrintOne(u"A-000201");
  EXPECT_EQ(shown.report, u"frmCoverNoteCA_x86");
  const report::Document& doc = shown.document;
  EXPECT_EQ(TextOf(doc, u"lblContact"), u"TELEPHONE : 00-0000 0000 FACSIMILE : 00-0000 0001");
  EXPECT_EQ(TextOf(doc, u"lblOtherExtensions"), u" - RM 0.00");  // no extended covers
  EXPECT_EQ(TextOf(doc, u"lblNamedDriver"), u"");
  EXPECT_EQ(TextOf(doc, u"txtIDENTITYCARDNO"), u"123456-K");
  EXPECT_EQ(TextOf(doc, u"lblJPJStatus"), u"");  // no status for this cover note
}

}  // namespace
}  // namespace pelmar::covernote::testing
