// The statement of account over a scripted server: the data file, the totals, the server's
// statuses, bad replies and the printed report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pages/renewal/statement/statement.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/automation/thread_state.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/msgbox.h"
#include "services/common_functions/tests/service_fixture.h"

namespace pelmar::statement {
namespace {

namespace fs = std::filesystem;
using services::testing::P;

// A missing file gives an empty string, because the stream fails and the iterator range is empty.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// With PELMAR_UPDATE_GOLDEN set to "1" the golden file is rewritten from the bytes and nothing is
// compared. Any other value, or none, compares byte for byte.
void ExpectGolden(const std::string& bytes, const std::string& name) {
  const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/renewal/statement/tests/golden" / name;
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  EXPECT_EQ(bytes, Bytes(golden)) << "golden file " << golden;
}

// Two lines: the first with a copied child in the description's place and an empty payment.
const BStr kTwoRecords =
    u"<Statement>"
    u"<TotalOutstanding><Gross>1500.00</Gross><Nett>1275.5</Nett></TotalOutstanding>"
    u"<TotalReceiptUnmatched>1234.5</TotalReceiptUnmatched>"
    u"<Record><Date>03/01/2020</Date><ReceiptNo>R0001</ReceiptNo><PolicyNo>P-100</PolicyNo>"
    u"<Remark>Ren</Remark><PaymentAmount></PaymentAmount><GrossAmount>1000</GrossAmount>"
    u"<NettAmount>850.25</NettAmount><RF>Y</RF></Record>"
    u"<Record><Date>15/01/2020</Date><ReceiptNo>R0002</ReceiptNo><PolicyNo>P-101</PolicyNo>"
    u"<Desc>Pay</Desc><PaymentAmount>2500.5</PaymentAmount><GrossAmount>500</GrossAmount>"
    u"<NettAmount>425.25</NettAmount><RF></RF></Record>"
    u"</Statement>";

// Includes the CR LF that ShowStatement always writes after the header.
const char kHeader[] = "TRANSDATE\tREFERENCENO\tDOCUMENTNO\tDESC\tPAYMENT\tGROSS\tNETT\tRF\r\n";

class StatementTest : public services::testing::ServiceTest {
 protected:
  // Resetting the thread state gives each test a fresh module, and so a report that has not yet
  // been loaded. The default name reply is status 0 with a fixed name.
  void SetUp() override {
    ServiceTest::SetUp();
    test::InstallFreshMachine();
    ClassRegistry::Instance().Register(Statement::Class());
    registered.push_back(CLSID_Statement);
    ThreadState<StatementModule>::Reset();
    server.On(BStr(kAgentNameAppId), {0, u"AGENCY ONE SDN BHD"});
  }
  // Waits for started processes before dropping the module, since a print may still be running.
  void TearDown() override {
    shell::WaitForStartedProcesses();
    ThreadState<StatementModule>::Reset();
    ServiceTest::TearDown();
  }

  // The page's call: the class made by its programmatic identifier, called late-bound.
  void Display(const BStr& reply, std::int32_t status = 0, BStr agent = u"A0001", BStr from = u"01/01/2020",
               BStr to = u"31/01/2020") {
    // The reply is registered before the call, so each Display can script its own status and text.
    // The class is created anew by its programmatic identifier and invoked by name.
    server.On(BStr(kStatementAppId), {status, reply});
    auto statement = ClassRegistry::Instance().Create(kStatementProgId);
    Arguments args{Variant(agent), Variant(from), Variant(to)};
    Invoke(statement, u"DisplayStatementAccount", args);
  }
  static std::string DataFile() { return Bytes(report::ReportDataFile(u"Statement.txt")); }
  // Goes through CurrentModule, so it is the same report the last Display filled.
  rptStatement& Report() { return CurrentModule().Report(); }
  BStr Caption(BStrView section, BStrView control) {
    return Report().Report().Sections(section).Controls(control).Caption();
  }

  report::HeadlessPreview preview;
  report::ScopedPreviewHost scopedPreview{preview};
};

TEST_F(StatementTest, DataFileIsWrittenByteForByteOnAFreshInstallation) {
  // The file must not exist yet, which shows that replacing it also creates it.
  ASSERT_FALSE(fs::exists(report::ReportDataFile(u"Statement.txt")));  // nothing to delete first
  Display(kTwoRecords);
  // The empty payment prints as 0.00 and Remark stands in the description's column. The last line
  // ends in a tab for the empty RF and has no line end.
  EXPECT_EQ(DataFile(), std::string(kHeader) +
                            "03/01/2020\tR0001\tP-100\tRen\t0.00\t1,000.00\t850.25\tY\r\n"
                            "15/01/2020\tR0002\tP-101\tPay\t2,500.50\t500.00\t425.25\t");
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(preview.Records().size(), 1u);

  // The query went as the page passed it; the name was asked for the same agent.
  ASSERT_GE(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0].appId, kStatementAppId);
  EXPECT_EQ(server.calls[0].input, u"A0001" + P + u"01/01/2020" + P + u"31/01/2020");
  EXPECT_EQ(server.calls[1].appId, kAgentNameAppId);
  EXPECT_EQ(server.calls[1].input, u"A0001");
}

// The long-value table (pages/toolkit/tests/printed_values.h): the agency's name the server gives,
// at a common long length and at the longest a name holds, stays inside its box above the agency
// code and covers nothing; the common one prints whole, the longest ends at a word.
TEST_F(StatementTest, NoLongValueCoversAnotherItem) {
  // Each case replaces the name reply before Display, so the report prints that value. Each
  // Display adds exactly one preview record.
  for (const toolkit::testing::PrintedValueCase& value : toolkit::testing::LongestNames()) {
    SCOPED_TRACE(value.name);
    server.On(BStr(kAgentNameAppId), {0, value.value});
    const size_t before = preview.Records().size();
    Display(kTwoRecords);
    const auto records = preview.Records();
    ASSERT_EQ(records.size(), before + 1);
    toolkit::testing::ExpectTextInsideItsBox(records.back().document, u"lblAgentName");
    toolkit::testing::ExpectPrintedValue(records.back().document.Find(u"lblAgentName"), value.value, value.common);
  }
}

TEST_F(StatementTest, DataFileShapes) {
  struct Case {
    const char* name;
    BStr reply;
    std::string lines;
  } cases[] = {
      {"no record: the header and its line end only", u"<S><TotalReceiptUnmatched>0</TotalReceiptUnmatched></S>", ""},
      {"a record without Date starts its own line with an empty first column",
       u"<S><Record><Date>01/01/2020</Date><A>1</A></Record><Record><A>2</A><GrossAmount>3</GrossAmount></Record></S>",
       "01/01/2020\t1\r\n\t2\t3.00"},
      {"tab, CR and LF inside a value are blanks",
       u"<S><Record><Date>01/01/2020</Date><Desc>two&#13;\nlines\tand tab</Desc></Record></S>",
       "01/01/2020\ttwo  lines and tab"},
      {"names in other case are copied, not summed; other root children ignored",
       u"<S><Other>x</Other><record><Date>1</Date></record><Record><Date>d</Date><grossamount>7</grossamount></Record></S>",
       "d\t7"},
      {"a record without children is an empty line", u"<S><Record/><Record><Date>d</Date></Record></S>", "\r\nd"},
  };
  // The same module and report serve every case. The data file is replaced each time, so it holds
  // only that case's lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Display(c.reply);
    EXPECT_EQ(DataFile(), kHeader + c.lines);
    EXPECT_TRUE(Boxes().empty());
  }
  // One preview per case shows that none of these shapes raised.
  EXPECT_EQ(preview.Records().size(), std::size(cases));
}

TEST_F(StatementTest, QuotedValuesReadBackAsTheyCame) {
  // The text source takes a field that begins with a double quote up to the closing one.
  Display(u"<S><Record><Date>\"01/01/2020</Date><R>R1</R><P>P\"\"1</P><D>\"SPECIAL\" RATE</D>"
          u"<PaymentAmount>1</PaymentAmount><GrossAmount>2</GrossAmount><NettAmount>3</NettAmount><RF>Y</RF></Record></S>");
  ASSERT_TRUE(Boxes().empty());
  // "\"01/01/2020" starts with a quote, so it is wrapped and its quote doubled, giving
  // "\"\"\"01/01/2020\"". "P\"\"1" holds two quotes in a row, so all of its quotes are doubled
  // inside new outer quotes. The child R is copied as text like any unknown name.
  EXPECT_EQ(DataFile(), std::string(kHeader) +
                            "\"\"\"01/01/2020\"\tR1\t\"P\"\"\"\"1\"\t\"\"\"SPECIAL\"\" RATE\"\t1.00\t2.00\t3.00\tY");
  const auto& data = Report().Report().Data();
  // The header line is not a row. The single record reads back as one row with its values exactly
  // as they came.
  ASSERT_EQ(data.rows.size(), 1u);
  EXPECT_EQ(data.rows[0], (std::vector<BStr>{u"\"01/01/2020", u"R1", u"P\"\"1", u"\"SPECIAL\" RATE", u"1.00", u"2.00",
                                             u"3.00", u"Y"}));
}

TEST_F(StatementTest, Totals) {
  struct Case {
    const char* name;
    BStr reply;
    double gross, nett, unmatched;
    const char16_t *payment, *grossTotal, *nettTotal, *unmatchedLabel;
  } cases[] = {
      {"the two-record reply", kTwoRecords, 1500, 1275.5, 1234.5, u"2,500.50", u"1,500.00", u"1,275.50", u"1,234.50"},
      {"empty values count 0",
       u"<S><TotalOutstanding><Gross/><Nett></Nett></TotalOutstanding><TotalReceiptUnmatched/>"
       u"<Record><Date>d</Date><PaymentAmount/><GrossAmount/><NettAmount/></Record></S>",
       0, 0, 0, u"0.00", u"0.00", u"0.00", u"0.00"},
      {"unmatched rounded to two decimals in the member",
       u"<S><TotalReceiptUnmatched>10.456</TotalReceiptUnmatched></S>", 0, 0, 10.46, u"0.00", u"0.00", u"0.00",
       u"10.46"},
      {"other case and other children ignored",
       u"<S><TotalOutstanding><GROSS>9</GROSS><Tax>5</Tax><Nett>2</Nett></TotalOutstanding>"
       u"<totalreceiptunmatched>4</totalreceiptunmatched></S>",
       0, 2, 0, u"0.00", u"0.00", u"0.00", u"0.00"},
      {"running totals over records, negative amounts",
       u"<S><Record><PaymentAmount>-100</PaymentAmount><GrossAmount>1,000.10</GrossAmount></Record>"
       u"<Record><PaymentAmount>40.5</PaymentAmount><NettAmount>0.005</NettAmount></Record></S>",
       0, 0, 0, u"-59.50", u"1,000.10", u"0.01", u"0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Display(c.reply);
    EXPECT_TRUE(Boxes().empty());
    auto& r = Report();
    EXPECT_DOUBLE_EQ(r.g_dblTotalOutstandingGross, c.gross);
    EXPECT_DOUBLE_EQ(r.g_dblTotalOutstandingNett, c.nett);
    EXPECT_DOUBLE_EQ(r.g_dblTotalReceiptUnmatched, c.unmatched);
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalPayment"), c.payment);
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalGross"), c.grossTotal);
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalNett"), c.nettTotal);
    // The outstanding captions are checked through FormatStatementAmount of the expected members,
    // so they follow the same formatting.
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalOutstandingGross"), FormatStatementAmount(c.gross));
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalOutstandingNett"), FormatStatementAmount(c.nett));
    EXPECT_EQ(Caption(u"secRptFooter", u"lblTotalReceiptUnmatched"), c.unmatchedLabel);
  }
}

TEST_F(StatementTest, ServerStatuses) {
  struct Case {
    std::int32_t status;
    size_t previews;
    const char16_t* box;
    std::uint32_t style;
  } cases[] = {
      {0, 1, nullptr, 0},
      {1, 0, u"Record not found.", ui::MB_OK | ui::MB_ICONEXCLAMATION},
      {95, 0, u"An unknown error has occurred.\nPlease consult your system administrator immediately.",
       ui::MB_OK | ui::MB_ICONSTOP},
      {99, 0, u"An unknown error has occurred.\nPlease consult your system administrator immediately.",
       ui::MB_OK | ui::MB_ICONSTOP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const size_t before = preview.Records().size();
    const size_t boxesBefore = Boxes().size();
    // Nonzero statuses get an empty reply, which is never read because no report is built.
    Display(c.status == 0 ? kTwoRecords : BStr(), c.status);
    EXPECT_EQ(preview.Records().size() - before, c.previews);
    if (!c.box) {
      EXPECT_EQ(Boxes().size(), boxesBefore);
      continue;
    }
    ASSERT_EQ(Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(Boxes().back().text, c.box);
    // Catalogue boxes carry the statement title. Status 1 boxes use the exclamation icon and other
    // statuses the stop icon, as shown by the message class.
    EXPECT_EQ(Boxes().back().caption, u"Statement Of Account");
    EXPECT_EQ(Boxes().back().style, c.style);
  }
  // Only status 0 asks for the agent's name.
  int nameCalls = 0;
  for (const auto& call : server.calls) nameCalls += call.appId == kAgentNameAppId;
  EXPECT_EQ(nameCalls, 1);
}

TEST_F(StatementTest, BadRepliesShowOneBoxAndNoPreview) {
  struct Case {
    const char* name;
    BStr reply;
    const char16_t* box;
  } cases[] = {
      {"no XML", u"Server busy", u"91 - Object variable or With block variable not set"},
      {"empty reply", u"", u"91 - Object variable or With block variable not set"},
      {"amount that is no number", u"<S><Record><Date>d</Date><GrossAmount>1O0</GrossAmount></Record></S>",
       u"13 - Type mismatch"},
      {"outstanding that is no number", u"<S><TotalOutstanding><Nett>abc</Nett></TotalOutstanding></S>",
       u"13 - Type mismatch"},
      {"unmatched that is no number", u"<S><TotalReceiptUnmatched>n/a</TotalReceiptUnmatched></S>",
       u"13 - Type mismatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Boxes().size();
    Display(c.reply);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Boxes().back().text, c.box);
    // Errors caught by ShowStatement use the application title and a plain OK box, unlike the
    // catalogue messages.
    EXPECT_EQ(Boxes().back().caption, kApplicationTitle);
    EXPECT_EQ(Boxes().back().style, static_cast<std::uint32_t>(ui::MB_OK));
  }
  EXPECT_TRUE(preview.Records().empty());
}

TEST_F(StatementTest, TextSourceFailingShowsItsError) {
  // Deleting the text data source's registry key makes opening the data file fail after it has
  // been written. The error number and description appear in the box and no preview opens.
  registry::Current().DeleteKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText");
  Display(kTwoRecords);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes().back().caption, kApplicationTitle);
  EXPECT_TRUE(Boxes().back().text.starts_with(u"-2147467259 - ")) << ToUtf8(Boxes().back().text);
  EXPECT_TRUE(preview.Records().empty());
}

TEST_F(StatementTest, RemoteCallMissingReachesThePageScript) {
  // DisplayStatementAccount catches nothing, so the failed remote call comes back from Invoke as a
  // failure code and no box is shown.
  RemoveProxy();
  auto statement = ClassRegistry::Instance().Create(kStatementProgId);
  Arguments args{Variant(u"A0001"), Variant(u"01/01/2020"), Variant(u"31/01/2020")};
  EXPECT_NE(test::ErrorOf([&] { Invoke(statement, u"DisplayStatementAccount", args); }), S_OK);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(preview.Records().empty());
}

TEST_F(StatementTest, GetAgentNameIsTheReplyWhateverTheStatus) {
  auto statement = ClassRegistry::Instance().Create(kStatementProgId);
  Arguments args{Variant(u"A0002")};
  EXPECT_EQ(Invoke(statement, u"GetAgentName", args).ToBStr(), u"AGENCY ONE SDN BHD");
  // Status 1 still returns the server's text as the name.
  server.On(BStr(kAgentNameAppId), {1, u"no such agent"});
  EXPECT_EQ(Invoke(statement, u"GetAgentName", args).ToBStr(), u"no such agent");

  // A failed lookup still prints, with the text that came back.
  Display(kTwoRecords);
  EXPECT_EQ(Caption(u"secRptHeader", u"lblAgentName"), u"no such agent");
  EXPECT_EQ(preview.Records().size(), 1u);
}

TEST_F(StatementTest, ReportDumpAndPrint) {
  // Print is chosen in advance, so the preview prints and records the PDF it made.
  preview.Answer(report::PreviewAction::Print);
  Display(kTwoRecords);
  ASSERT_TRUE(Boxes().empty()) << ToUtf8(Boxes().front().text);
  ASSERT_EQ(preview.Records().size(), 1u);
  const auto record = preview.Records().front();
  EXPECT_EQ(record.report, u"rptStatement");
  EXPECT_EQ(Caption(u"secRptHeader", u"lblStatementDate"), u"01/01/2020 to 31/01/2020");
  EXPECT_EQ(Caption(u"secRptHeader", u"lblAgentCode"), u"A0001");
  // The caption is formed from two format calls on the current date and time: date as dd-MMM-yyyy,
  // time as hh:mm:ss AM/PM.
  EXPECT_EQ(Caption(u"secRptHeader", u"lblDate"), u"15-Jun-2024 12:00:00 PM");  // the local time: no server time
  // The dump is compared with the stored golden file, which can be rewritten by setting
  // PELMAR_UPDATE_GOLDEN to 1.
  ExpectGolden(record.document.Dump(), "statement_two_records.dump");
  EXPECT_TRUE(fs::exists(record.pdf));

  shell::WaitForStartedProcesses();
  int pdfs = 0;
  std::error_code ec;
  // PDFs in the spool folder are counted only after the started processes finish. A missing folder
  // counts as none.
  for (const auto& e : fs::directory_iterator(files::ToLocalPath(u"C:\\Spool"), ec))
    pdfs += e.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
}

}  // namespace
}  // namespace pelmar::statement
