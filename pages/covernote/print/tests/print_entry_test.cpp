// The print entry: read statuses, the print record filled from the read fields.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "pages/covernote/print/print_cn.h"
#include "pages/covernote/print/tests/print_fixture.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::testing {
namespace {
using namespace modPrintCN;

class PrintEntryTest : public PrintFixture {};

// Checks AnswerForReadStatus row by row. Each row gives a read status and whether the read record
// came back empty, then the expected answer. The same status can give different answers: status 2
// with a record gives the fixed cancelled text with an information icon, while status 2 with an
// empty record gives no text and instead catalogue message 1210039 with the insert "voided".
// Statuses 0, 7 and 9 go on to print, and 11 and -1 both fall to the unknown-error text.
TEST_F(PrintEntryTest, ReadStatusesMapToTheirMessages) {
  // A row holds the read status, whether the record is empty, whether the print goes on, a
  // catalogue message number and its insert (0 and empty when a fixed text is used), and the fixed
  // box text with its icon.
  struct Case {
    std::int32_t status;
    bool empty;
    bool print;
    std::int32_t catalogue;
    const char16_t* insert;
    const char16_t* text;
    std::uint32_t icon;
  } cases[] = {
      {0, false, true, 0, u"", u"", 0},
      {7, false, true, 0, u"", u"", 0},
      {9, false, true, 0, u"", u"", 0},
      {1, true, false, 0, u"", u"Record Not Found.", ui::MB_ICONEXCLAMATION},
      {2, false, false, 0, u"", u"This cover note has been cancelled.", ui::MB_ICONINFORMATION},
      {2, true, false, 1210039, u"voided", u"", 0},
      {3, true, false, 0, u"", u"", 0},
      {4, true, false, 0, u"", u"This cover note has been reported missing.", ui::MB_ICONEXCLAMATION},
      {5, true, false, 0, u"", u"This cover note belongs to another Class Type!", ui::MB_ICONEXCLAMATION},
      {6, true, false, 2010006, u"read this record", u"", 0},
      {8, true, false, 1210030, u"", u"", 0},
      {10, true, false, 0, u"", u"This cover note has been submitted for Referred Risk Approval", ui::MB_ICONEXCLAMATION},
      {11, true, false, 0, u"",
       u"An unknown error has occurred. Please consult your system administrator immediately.", ui::MB_ICONEXCLAMATION},
      {-1, true, false, 0, u"",
       u"An unknown error has occurred. Please consult your system administrator immediately.", ui::MB_ICONEXCLAMATION},
  };
  // Each expectation streams the status, so a failing row names the status it came from.
  for (const auto& c : cases) {
    const ReadStatusAnswer a = AnswerForReadStatus(c.status, c.empty);
    EXPECT_EQ(a.print, c.print) << c.status;
    EXPECT_EQ(a.catalogueMessage, c.catalogue) << c.status;
    EXPECT_EQ(a.catalogueInsert, c.insert) << c.status;
    EXPECT_EQ(a.text, c.text) << c.status;
    EXPECT_EQ(a.icon, c.icon) << c.status;
  }
}

// Each call shows exactly one box captioned "Get Cover Note" and leaves no spool file and no
// preview record. The second box shows the catalogue route: an empty record with status 2 gives
// the sentence built around the insert "voided".
TEST_F(PrintEntryTest, AnsweredStatusesShowTheirBoxAndPrintNothing) {
  PrintCoverNote(*module, u"agent01", u"A-000202", u"A0001", kIssueComputerised);  // cancelled, with its record
  PrintCoverNote(*module, u"agent01", u"A-000203", u"A0001", kIssueComputerised);  // cancelled, none: "voided"
  PrintCoverNote(*module, u"agent01", u"A-000204", u"A0001", kIssueComputerised);  // reported missing
  PrintCoverNote(*module, u"agent01", u"A-999999", u"A0001", kIssueComputerised);  // not found
  const auto boxes = ui->Transcript();
  // ASSERT rather than EXPECT, so the indexing below never reads past the transcript.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, u"This cover note has been cancelled.");
  EXPECT_EQ(boxes[1].text, u"This cover note has been voided.");
  EXPECT_EQ(boxes[2].text, u"This cover note has been reported missing.");
  EXPECT_EQ(boxes[3].text, u"Record Not Found.");
  for (const auto& box : boxes) EXPECT_EQ(box.caption, u"Get Cover Note");
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());
  EXPECT_TRUE(preview.Records().empty());
}

// Any error of a print, not only an automation error, is shown as its number, a line break and
// its description (as the other print boxes show theirs), and nothing is printed.
TEST_F(PrintEntryTest, EveryErrorOfAPrintIsShownAsNumberAndDescription) {
  // MotorCoverList throws a plain std::runtime_error, not an automation error, so the test covers
  // the general catch path.
  class FailingEntry : public TestEntry {
   public:
    std::vector<BStr> MotorCoverList() const override { throw std::runtime_error("the cover list is gone"); }
  } failing;
  PrintModule failingModule(toolkitState, failing);
  // PrintCoverNote must catch the exception itself. The box text is E_FAIL's number as text, then
  // "\r\n", then the exception's message.
  EXPECT_NO_THROW(PrintCoverNote(failingModule, u"agent01", u"A-000200", u"A0001", kIssueComputerised));
  const auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, ToText(static_cast<std::int32_t>(E_FAIL)) + u"\r\nthe cover list is gone");
  EXPECT_TRUE(FilesIn(u"C:\\Spool").empty());
  EXPECT_TRUE(preview.Records().empty());
}

// Fills the module's record from the stored fields of A-000200 in the print fixture data, then
// reads the record back from module->record.
TEST_F(PrintEntryTest, TheRecordIsFilledFromTheReadFields) {
  const auto& fields = peers::FixtureCoverNotePrintData().coverNotes.at(u"A-000200").fields;
  FillPrintRecord(*module, u"A-000200", fields);
  const CoverNotePrintRecord& r = module->record;
  EXPECT_EQ(r.InsuredName, u"TAN MEI LING");
  EXPECT_EQ(r.OldIC, u"A1234567");
  EXPECT_EQ(r.EffectiveTime, u"10:15:00 AM");
  EXPECT_EQ(r.EffectiveDate, u"14-Dec-2026");
  EXPECT_EQ(r.ExpiryDate, u"13-Dec-2027");
  EXPECT_EQ(r.ClassDescription, u"Private Car");
  EXPECT_EQ(r.ScopeDescription, u"Comprehensive");
  EXPECT_EQ(r.NamedDrivers, u"LIM AH SENG\r\nTAN MEI LING");
  EXPECT_TRUE(r.FeaturedCoverFound);
  EXPECT_EQ(r.FeaturedCoverAmount, u"500");
  EXPECT_EQ(r.Premium, u"1,050.00");  // 1,120.00 less stamp duty 10.00 and service tax 60.00
  EXPECT_EQ(r.OTCAmount, u"1,190.00");
  EXPECT_EQ(r.PhoneNo, u"03-7788 1234");  // the home number is empty: the office number
  EXPECT_TRUE(r.IsNew);
  EXPECT_EQ(r.GSTRate, u"(6%)");
  EXPECT_EQ(r.AgentName, u"TAN AH KOW AGENCY");

  // A commercial class never gets named drivers; an amount that is no number stops the fill.
  auto other = fields;
  // Field 27 set to "C01" makes the fill leave NamedDrivers empty even though the driver fields
  // are unchanged.
  other[27] = u"C01";
  FillPrintRecord(*module, u"A-000200", other);
  EXPECT_EQ(module->record.NamedDrivers, u"");
  // An empty field 60 cannot be converted to a number, so the fill fails with VB error 13 (type
  // mismatch).
  other[60] = u"";
  EXPECT_EQ(pelmar::test::ErrorOf([&] { FillPrintRecord(*module, u"A-000200", other); }), VbErrorHr(13));
  // With field 60 back to "0", text in field 49 still gives S_OK, so the fill never converts that
  // field.
  other[60] = u"0";
  other[49] = u"not checked";  // nothing prints field 49
  EXPECT_EQ(pelmar::test::ErrorOf([&] { FillPrintRecord(*module, u"A-000200", other); }), S_OK);
  // With the fields resized to 100, the fill fails with VB error 9 (subscript out of range).
  other.resize(100);
  EXPECT_EQ(pelmar::test::ErrorOf([&] { FillPrintRecord(*module, u"A-000200", other); }), VbErrorHr(9));
}

}  // namespace
}  // namespace pelmar::covernote::testing
