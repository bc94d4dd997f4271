// The listing of used cover notes: the answer read into the text table (a table of answers), and
// the View command of the report menu over a scripted server on a fresh installation: the request,
// the data file, the report as previewed, no record, a refused read and an answer that is no XML.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pages/admin/agency/rpt_main.h"
#include "pages/admin/agency/used_cn.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/dom/user_input.h"
#include "platform/report/fonts.h"
#include "platform/report/report_files.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::admin::agency::test {
namespace {

constexpr char16_t kHeader[] = u"Cover Note Number\tCover Note Status\tIssue Date\tProposer Name\tClass\tDuration\r\n";

BStr Note(const BStr& number, const BStr& status, const BStr& name = u"TAN AH KOW") {
  return u"<CoverNote><CoverNoteNumber>" + number + u"</CoverNoteNumber><Status>" + status +
         u"</Status><IssueDate>03-Jan-2005</IssueDate><InsuredName>" + name +
         u"</InsuredName><Class>PC</Class><EffectiveDate>03-Jan-2005</EffectiveDate><ExpiryDate>02-Jan-2006</ExpiryDate>"
         u"</CoverNote>";
}

TEST(UsedCoverNotesTable, AnswersBecomeRowsAndCaptions) {
  struct Case {
    BStr xml;
    BStr table;  // after the header line
    BStr agent;
  } cases[] = {
      {u"<R><AgentCode>ABC1234</AgentCode><AgentName>LIM AGENCY</AgentName><Date>15-Mar-2005</Date>" +
           Note(u"a-000501", u"A") + Note(u"A-000502", u"C") + u"</R>",
       u"A000501\tA\t03-Jan-2005\tTAN AH KOW\tPC\t03-Jan-2005 02-Jan-2006\r\nA000502\tC\tCANCELLED\t\t\t", u"ABC1234 - LIM AGENCY"},
      // The caption is set where the name arrives: a name before the code is shown without the code,
      // a code without a name gives no caption.
      {u"<R><AgentName>LIM AGENCY</AgentName><AgentCode>ABC1234</AgentCode></R>", u"", u"LIM AGENCY"},
      {u"<R><AgentCode>ABC1234</AgentCode></R>", u"", u""},
      {u"<R><AgentName>LIM</AgentName><AgentCode>X</AgentCode><AgentName>LIM</AgentName></R>", u"", u"X - LIM"},
      // Tabs and line ends inside a value become blanks: the columns stay in place.
      {u"<R>" + Note(u"A-1", u"A", u"TAN&#9;AH&#13;&#10;KOW") + u"</R>",
       u"A1\tA\t03-Jan-2005\tTAN AH  KOW\tPC\t03-Jan-2005 02-Jan-2006", u""},
      {u"<R><ClassIndicator>1</ClassIndicator><Date>d</Date></R>", u"", u""},
  };
  for (const Case& c : cases) {
    const UsedCoverNotesListing listing = ReadUsedCoverNotes(c.xml);
    EXPECT_EQ(listing.table, kHeader + c.table) << ToUtf8(c.xml);
    EXPECT_EQ(listing.agent, c.agent) << ToUtf8(c.xml);
  }
  EXPECT_THROW(ReadUsedCoverNotes(u"<R><CoverNote></R>"), ComError);
}

class UsedCoverNotesTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    pelmar::test::InstallFreshMachine();
    UseRealUtilityClasses();
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Register(info);
    SetUseLocalTable(u"0");
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"15-Mar-2005 10:30:00 AM");
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records({{u"1035", u"9"}, {u"1036", u"50"}}));
    server.Answer(kExecuteSqlAppId, kRoleSelect, u"");
    Session(u"_CurrentUserID", u"U01");
    Session(u"_CurrentAgentType", u"A");
    Session(u"_CurrentAgentCode", u"ABC1234");
    std::vector<BStr> user(14, u"x");
    user[13] = u"AGENT";
    server.Answer(kReadUserAppId, u"U01", JoinText(user, u"\uFFFE"));
    server.Answer(kExecuteSqlAppId,
                  u"SELECT ID, Name, DivID, OptID, RoleKey FROM uRpt WHERE (Active = 1) AND (RoleKey LIKE '%AGENT%')",
                  Records({{u"1", u"Used", u"divUsedCNotes", u"optUsedCNotes", u"AGENT"}}));
    fe.AddPageFamily(u"admin");
    fe.Show(u"RPTMain.htm");
    fe.Settle();
    ui->ClearTranscript();
  }
  void TearDown() override {
    fe.Show(u"GLMain.htm");
    for (const ClassInfo& info : AgencyPageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    PageServicesTest::TearDown();
  }
  static void Session(const BStr& name, const BStr& value) {
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, BStr(kUserId), name, value);
  }
  dom::ElementPtr El(BStrView id) { return fe.MainWindow()->GetDocument()->GetElementById(id); }
  void View(const BStr& book) {
    El(u"txtBookNumber")->SetValue(book);
    dom::user::Click(El(u"cmdView"));
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> boxes;
    for (const auto& box : ui->Transcript()) boxes.push_back(box.caption + u": " + box.text);
    ui->ClearTranscript();
    return boxes;
  }
  static std::string DataFile() {
    std::ifstream in(report::ReportDataFile(kUsedCNDataFile), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
  frontend::FrontEnd fe;
};

constexpr char16_t kRequest[] = u"U01\uFFFBABC1234\uFFFBA\uFFFB501\uFFFB550";

TEST_F(UsedCoverNotesTest, TheBooksNotesAreListedAndShown) {
  ASSERT_FALSE(std::filesystem::exists(report::ReportDataFile(kUsedCNDataFile)));
  server.Answer(kReadUsedCoverNoteAppId, kRequest,
                u"<UsedCoverNotes><AgentCode>ABC1234</AgentCode><AgentName>LIM AGENCY</AgentName>"
                u"<Date>15-Mar-2005</Date>" + Note(u"A-000501", u"A") + Note(u"A-000502", u"C") + u"</UsedCoverNotes>");
  View(u"A-5");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(DataFile(),
            "Cover Note Number\tCover Note Status\tIssue Date\tProposer Name\tClass\tDuration\r\n"
            "A000501\tA\t03-Jan-2005\tTAN AH KOW\tPC\t03-Jan-2005 02-Jan-2006\r\n"
            "A000502\tC\tCANCELLED\t\t\t");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const report::Document& doc = records[0].document;
  auto text = [&](BStrView control) {
    const report::PageItem* item = doc.Find(control);
    return item ? item->Text() : BStr(u"<none>");
  };
  EXPECT_EQ(text(u"lblCNBookNo"), u"COVER NOTE BOOK NO : A5");
  EXPECT_EQ(text(u"lblAgentName"), u"ABC1234 - LIM AGENCY");
  EXPECT_EQ(text(u"lblDate"), u"15-Mar-2005");
  EXPECT_EQ(text(u"lblTitle"), u"RECORD OF USED COVER NOTES");
  EXPECT_NE(text(u"lblnb1").find(u"Application for a fresh book"), BStr::npos);
  EXPECT_NE(text(u"lblnb2").find(u"together with this report."), BStr::npos);
  std::vector<BStr> numbers, issued;
  for (const report::PageItem* item : doc.FindAll(u"txtCoverNoteNo")) numbers.push_back(item->Text());
  for (const report::PageItem* item : doc.FindAll(u"txtIssueDate")) issued.push_back(item->Text());
  EXPECT_EQ(numbers, (std::vector<BStr>{u"A000501", u"A000502"}));
  EXPECT_EQ(issued, (std::vector<BStr>{u"03-Jan-2005", u"CANCELLED"}));
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");

  // An answer without notes: the header line alone, a report without rows.
  server.Answer(kReadUsedCoverNoteAppId, kRequest, u"<UsedCoverNotes><AgentCode>ABC1234</AgentCode></UsedCoverNotes>");
  View(u"A-5");
  EXPECT_EQ(DataFile(), "Cover Note Number\tCover Note Status\tIssue Date\tProposer Name\tClass\tDuration\r\n");
  const auto after = preview.Records();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(after[1].document.FindAll(u"txtCoverNoteNo").empty());
  // The kept report carries no caption of the listing before: this answer names no agent.
  const report::PageItem* agent = after[1].document.Find(u"lblAgentName");
  EXPECT_TRUE(agent == nullptr || agent->Text().empty());
}

TEST_F(UsedCoverNotesTest, ALongInsuredNameKeepsToItsOwnRow) {
  server.Answer(kReadUsedCoverNoteAppId, kRequest,
                u"<UsedCoverNotes><AgentCode>ABC1234</AgentCode><AgentName>LIM AGENCY</AgentName>" +
                    Note(u"A-000501", u"A", u"KEDAI JAHIT DAN PAKAIAN TRADISIONAL SRI MUTIARA ENTERPRISE SDN BHD") +
                    Note(u"A-000502", u"A") + u"</UsedCoverNotes>");
  View(u"A-5");
  const auto records = preview.Records();
  ASSERT_EQ(records.size(), 1u);
  const report::Document& doc = records[0].document;
  const auto names = doc.FindAll(u"txtInsuredName");
  const auto rules = doc.FindAll(u"lnRow");
  const auto numbers = doc.FindAll(u"txtCoverNoteNo");
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(rules.size(), 2u);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_GT(names[0]->lines.size(), 1u);
  // Every line of the name sits inside its box, above the row's rule, and the next row starts below it.
  const double lineHeight = report::fonts::MetricsOf(names[0]->font).lineHeight;
  EXPECT_GE(names[0]->height, lineHeight * static_cast<double>(names[0]->lines.size()));
  EXPECT_LE(names[0]->y + names[0]->height, rules[0]->y);
  EXPECT_GT(numbers[1]->y, rules[0]->y);
  EXPECT_EQ(names[1]->Text(), u"TAN AH KOW");
}

// The agency's name and an insured's name at their longest, one at a time and both at once: each
// stays inside its box and covers no other item; the agency's name grows and the page header's rows
// follow below it.
TEST_F(UsedCoverNotesTest, NoLongValueCoversAnotherItem) {
  namespace printed = toolkit::testing;
  struct Case {
    const char* box;
    BStrView control;
  } cases[] = {{"agency name", u"lblAgentName"}, {"insured name", u"txtInsuredName"}};
  for (const Case& c : cases) {
    for (const printed::PrintedValueCase& value : printed::LongestNames()) {
      SCOPED_TRACE(std::string(c.box) + ", " + value.name);
      const bool agency = c.control == u"lblAgentName";
      const BStr agent = agency ? value.value : BStr(u"LIM AGENCY");
      const BStr insured = agency ? BStr(u"TAN AH KOW") : value.value;
      server.Answer(kReadUsedCoverNoteAppId, kRequest,
                    u"<UsedCoverNotes><AgentCode>ABC1234</AgentCode><AgentName>" + agent + u"</AgentName>" +
                        Note(u"A-000501", u"A", insured) + Note(u"A-000502", u"A") + u"</UsedCoverNotes>");
      const size_t before = preview.Records().size();
      View(u"A-5");
      const auto records = preview.Records();
      ASSERT_EQ(records.size(), before + 1);
      const report::Document& doc = records.back().document;
      printed::ExpectTextInsideItsBox(doc, c.control);
      // The agency's name is shown after its code.
      printed::ExpectPrintedValue(doc.Find(c.control), agency ? u"ABC1234 - " + value.value : value.value,
                                  value.common);
    }
  }
  // Both names long at once.
  for (const printed::PrintedValueCase& value : printed::LongestNames()) {
    SCOPED_TRACE(std::string("every value at once, ") + value.name);
    server.Answer(kReadUsedCoverNoteAppId, kRequest,
                  u"<UsedCoverNotes><AgentCode>ABC1234</AgentCode><AgentName>" + value.value + u"</AgentName>" +
                      Note(u"A-000501", u"A", value.value) + Note(u"A-000502", u"A") + u"</UsedCoverNotes>");
    const size_t before = preview.Records().size();
    View(u"A-5");
    const auto records = preview.Records();
    ASSERT_EQ(records.size(), before + 1);
    const report::Document& doc = records.back().document;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.box);
      printed::ExpectTextInsideItsBox(doc, c.control);
      printed::ExpectPrintedValue(doc.Find(c.control),
                                  c.control == u"lblAgentName" ? u"ABC1234 - " + value.value : value.value, value.common);
    }
  }
}

TEST_F(UsedCoverNotesTest, RefusalsAndBrokenAnswersShowNoReport) {
  struct Case {
    std::int32_t status;
    BStr answer;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {1, u"", {u"Used Cover Notes Listing: No record found."}},
      {7, u"", {u"Used Cover Notes Listing: " }},
      {0, u"<UsedCoverNotes><CoverNote>", {}},
  };
  for (const Case& c : cases) {
    server.Answer(kReadUsedCoverNoteAppId, kRequest, c.answer, c.status);
    View(u"A-5");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.boxes.size()) << c.status;
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].substr(0, c.boxes[0].size()), c.boxes[0]) << c.status;
    }
    EXPECT_TRUE(preview.Records().empty());
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
  // A book part that is no number, or whose serials pass the largest whole number (the first serial,
  // or the last one only): the error is shown and nothing is asked.
  for (const char16_t* book : {u"A-X5", u"A-99999999", u"A-21474837", u"A-21474836"}) {
    server.calls.clear();
    View(book);
    EXPECT_EQ(Boxes().size(), 1u) << ToUtf8(book);
    for (const BStr& call : server.calls) EXPECT_EQ(call.find(kReadUsedCoverNoteAppId), BStr::npos) << ToUtf8(call);
  }
}

}  // namespace
}  // namespace pelmar::admin::agency::test
