// The agent page: its set-up and lists, the record to screen and screen to write, the entry and
// change checks, search by name, and Print PIN with the letter it prints.
#include <fstream>
#include <functional>
#include <iterator>

#include "pages/codemaster/pages/cdm_agent.h"
#include "pages/codemaster/pages/rpt_pin_letter.h"
#include "pages/codemaster/tests/codemaster_testkit.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/tests/address_table.h"
#include "pages/toolkit/tests/printed_address.h"
#include "pages/toolkit/tests/printed_values.h"
#include "platform/report/report_files.h"
#include "platform/shell/shell.h"

namespace pelmar::codemaster::test {
namespace {
namespace fs = std::filesystem;
using toolkit::modStdFunc::Split;

// F separates the fields of a record; R separates the rows of a browse answer, as in the branch
// and source lists.
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr kStamp = u"14-Jun-2024 09:00:00 AM";
// Calls() records each request as this operation name, a bar, and the parameter, which is what
// Written and the search test match on.
const BStr kRead = u"DazoRodazaded.Maintenance.ReadAgent";
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteAgent";
const BStr kBrowse = u"DazoRodazaded.Maintenance.BrowseAgent";
// An address of five lines, as an agent's may be stored: more lines than the page has boxes.
const BStr kFiveLines = u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR";

// An agent as the server reads it: seventeen fields.
struct AgentFields {
  // The default agent. Text builds the read answer: seventeen fields joined by U+FFFE, with the
  // PIN at 10, its date at 11, the GST number at 15 and self-bill at 16.
  BStr stamp = kStamp, name = u"TAN AGENCY", address = u"1 JALAN SATU\r\nTAMAN DUA\r\n50000 KL", telephone = u"03-1234",
       status = u"A", type = u"A", branch = u"KL", source = u"S1", glSource = u"G1", group = u"GRP", pin = u"",
       pinDate = u"", statusDate = u"2024-01-02", gst = u"GST123", selfBill = u"1";
  BStr Text() const {
    return JoinText({stamp, name, address, telephone, status, type, branch, source, glSource, group, pin, pinDate,
                     statusDate, u"X13", u"X14", gst, selfBill},
                    F);
  }
};

// If the file cannot be opened, the iterator range is empty and the result is an empty string, so
// a missing golden file fails the comparison, which names its path.
std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Compares with a golden file of tests/golden; PELMAR_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& bytes, const std::string& name) {
  // The path is under the test source directory, not the build directory. In update mode the file
  // is written and the function returns without comparing, so that run cannot fail here.
  const fs::path golden = fs::path(PELMAR_TEST_SOURCE_DIR) / "pages/codemaster/tests/golden" / name;
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  EXPECT_EQ(bytes, FileBytes(golden)) << "golden file " << golden;
}

class AgentTest : public CodeMasterTest {
 protected:
  // The server answers must be set before OpenPage, because the page's load browses branches,
  // sources and GL sources to fill its lists; the load test expects 2, 2 and 1 options. ClearSeen
  // then leaves each test only its own calls and boxes.
  void SetUp() override {
    CodeMasterTest::SetUp();
    // The letter's report and data environment are the component's: every test starts without.
    ResetThreadStates();
    // The text source of the report data files and the print command.
    pelmar::test::InstallFreshMachine();
    server.Answer(u"DazoRodazaded.Maintenance.BrowseBranch", u"", u"KL" + F + u"KUALA LUMPUR" + R + u"PG" + F + u"PENANG");
    server.Answer(u"DazoRodazaded.Maintenance.BrowseSource", u"", u"S1" + F + u"DIRECT" + R + u"S2" + F + u"BROKER");
    server.Answer(u"DazoRodazaded.Maintenance.BrowseGLSource", u"", u"G1" + F + u"GL ONE");
    OpenPage(u"Agent", u"CDMAgent.htm");
    ClearSeen();
  }
  // This throws once the front end has moved to another page, for example to CDMMain.htm after
  // Back.
  CDMAgent& Agent() {
    auto page = std::dynamic_pointer_cast<CDMAgent>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMAgent is not shown");
    return *page;
  }
  // The answer is keyed on the upper-cased code because the code box upper-cases itself when left.
  // A lower-case key would never match the request Go sends.
  void ReadAgent(const BStr& code, const AgentFields& a) {
    // Leaving the code box puts it into capitals before Go reads it.
    server.Answer(kRead, vb::UCase(code), a.Text());
    Enter(u"txtAgentCode", code);
    Click(u"lnkGo");
  }
  BStr Chosen(BStrView id) {
    auto list = El(id);
    int i = list->SelectedIndex();
    return i < 0 ? BStr(u"<none>") : list->Options()[i]->InnerText();
  }
  // The write the server received, without AppID.
  BStr Written() {
    for (const BStr& c : Calls())
      if (c.rfind(kWrite + u"|", 0) == 0) return c.substr(kWrite.size() + 1);
    return u"<no write>";
  }
  // The blanks around the typed values test the save's trimming. txtAddress2 is left empty, so the
  // written address has two lines. The agent type is chosen by index because HELPDESK (index 3)
  // and SECURITY OFFICER (index 6) share the value "H".
  void FillNewAgent() {
    Enter(u"txtAgentCode", u"a9");
    Enter(u"txtAgentName", u" new agency ");
    Enter(u"txtAddress", u"LINE ONE ");
    Enter(u"txtAddress3", u" LINE THREE");
    Enter(u"txtTelephone", u" 04-555 ");
    for (auto [id, value] : {std::pair{u"cboStatus", u"A"}, {u"cboBranch", u"PG"}, {u"cboSource", u"S2"},
                             {u"cboGLSource", u"G1"}})
      El(id)->SetValue(value);
    El(u"cboAgentType")->SetSelectedIndex(6);  // SECURITY OFFICER
    Enter(u"txtAgentGroup", u"G ");
  }
};

// The agent types contain "H" twice; a record's "H" therefore shows as HELPDESK, the first match.
TEST_F(AgentTest, TheLoadFillsTheListsAndInsertsBackAndResetOnly) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Agent");
  std::vector<BStr> ids;
  for (const auto& b : fe.CommandButtons()) ids.push_back(b.id);
  // Save, Delete and Print PIN are the front end's own on this page.
  EXPECT_EQ(ids, (std::vector<BStr>{u"cmdSaveBttn", u"cmdDeleteBttn", u"cmdPINLetterBttn", u"cmdBackBttn",
                                    u"cmdResetBttn"}));
  for (const auto& b : fe.CommandButtons()) EXPECT_TRUE(b.enabled) << ToUtf8(b.id);
  std::vector<BStr> types;
  for (const auto& o : El(u"cboAgentType")->Options()) types.push_back(o->Value() + u"=" + o->InnerText());
  EXPECT_EQ(types, (std::vector<BStr>{u"A=AGENT", u"D=BRANCH", u"Q=HEAD QUARTER", u"H=HELPDESK",
                                      u"M=MARKETING OFFICER", u"R=REGIONAL", u"H=SECURITY OFFICER", u"X=UNKNOWN"}));
  EXPECT_EQ(El(u"cboBranch")->Options().size(), 2u);
  EXPECT_EQ(El(u"cboSource")->Options().size(), 2u);
  EXPECT_EQ(El(u"cboGLSource")->Options().size(), 1u);
  for (auto id : {u"cboStatus", u"cboAgentType", u"cboBranch", u"cboSource", u"cboGLSource"})
    EXPECT_EQ(Chosen(id), u"<none>") << ToUtf8(id);
  EXPECT_EQ(Chosen(u"cboSelfBill"), u"");
  EXPECT_EQ(Value(u"txtStatusEffDate"), u"14-Jun-2024");
  ASSERT_EQ(El(u"txtStatusEffDate")->Behaviors().size(), 1u);
  EXPECT_EQ(El(u"txtStatusEffDate")->Behaviors()[0].second, u"Behaviors/EntryDate.htc");
  EXPECT_EQ(El(u"txtAgentCode")->MaxLength(), 32);
  EXPECT_EQ(El(u"txtGSTNo")->MaxLength(), 12);
  EXPECT_EQ(El(u"txtAgentCode")->GetStyle().Get(u"text-transform"), u"uppercase");
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtAgentCode"));
}

// Each case reads over the screen of the case before, without a reset. Self-bill "Y" shows NO
// while "1" shows YES, and only the record with a PIN date shows the date panel. An unknown type
// such as "Z" selects nothing.
TEST_F(AgentTest, ARecordReachesTheScreen) {
  struct Case {
    const char* name;
    AgentFields record;
    BStr type, selfBill, line1, line2, line3, pinShown, pinDate;
  };
  AgentFields helpdesk;
  helpdesk.type = u"H";
  helpdesk.selfBill = u"Y";
  helpdesk.pin = u"P-1";
  helpdesk.pinDate = u"2024-03-05";
  AgentFields fiveLines;
  fiveLines.address = kFiveLines;
  fiveLines.selfBill = u"1";
  AgentFields noAddress;
  noAddress.address = u"";
  noAddress.type = u"Z";
  const Case cases[] = {
      {"helpdesk with PIN date", helpdesk, u"HELPDESK", u"NO", u"1 JALAN SATU", u"TAMAN DUA", u"50000 KL", u"",
       u"05-Mar-2024"},
      {"five address lines: the third and further in the third box", fiveLines, u"AGENT", u"YES",
       u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK 50450 KUALA LUMPUR", u"none", u""},
      {"no address, unknown type", noAddress, u"<none>", u"YES", u"", u"", u"", u"none", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAgent(u"a1", c.record);
    EXPECT_EQ(Value(u"txtAgentName"), c.record.name);
    EXPECT_EQ(Chosen(u"cboAgentType"), c.type);
    EXPECT_EQ(Chosen(u"cboSelfBill"), c.selfBill);
    EXPECT_EQ(Value(u"txtAddress"), c.line1);
    EXPECT_EQ(Value(u"txtAddress2"), c.line2);
    EXPECT_EQ(Value(u"txtAddress3"), c.line3);
    EXPECT_EQ(El(u"divPinCreationDate")->GetStyle().Get(u"display"), c.pinShown);
    if (!c.pinDate.empty()) {
      EXPECT_EQ(El(u"lblPinCreationDate")->InnerText(), c.pinDate);
    }
    EXPECT_EQ(Chosen(u"cboBranch"), u"KUALA LUMPUR");
    EXPECT_EQ(Value(u"txtStatusEffDate"), u"02-Jan-2024");
    EXPECT_EQ(Value(u"txtGSTNo"), u"GST123");
    EXPECT_EQ(Agent().Pin(), c.record.pin);
    EXPECT_EQ(Agent().CodeOnScreen(), u"A1");
    EXPECT_TRUE(Agent().RecordOnScreen());
  }
}

// A four-field answer fills the name and telephone before the missing fifth field raises 9. The
// trap's box starts with that number, and the screen does not count as a loaded record.
TEST_F(AgentTest, AShortRecordStopsInTheTrapWithTheFieldsFilledSoFar) {
  server.Answer(kRead, u"A2", JoinText({kStamp, u"SHORT AGENCY", u"", u"03-9"}, F));
  Enter(u"txtAgentCode", u"A2");
  Click(u"lnkGo");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: Subscript out of range", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(Value(u"txtAgentName"), u"SHORT AGENCY");
  EXPECT_EQ(Value(u"txtTelephone"), u"03-9");
  EXPECT_FALSE(Agent().RecordOnScreen());
}

// Status 1 on the read leaves an empty new-agent screen. The first write carries an empty stamp in
// field 0, a trimmed upper-cased name, and the two address lines joined by CR LF. The group keeps
// its trailing blank and the status date keeps the loaded default. Field 0 of the answer becomes
// the new stamp, and the message says "generated" for the empty-stamp save and "saved" for the
// next one.
TEST_F(AgentTest, TheScreenBecomesTheElevenFieldWrite) {
  server.Answer(kRead, u"A9", u"", 1);
  ClearSeen();
  Enter(u"txtAgentCode", u"a9");
  Click(u"lnkGo");
  FillNewAgent();
  server.Answer(kWrite, u"A9\uFFFB" + JoinText({u"", u"NEW AGENCY", u"LINE ONE\r\nLINE THREE", u"04-555", u"A", u"H",
                                                 u"PG", u"S2", u"G1", u"G ", u"14-Jun-2024"},
                                                F),
                u"STAMP2" + F + u"NEW AGENCY");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_NE(Written(), u"<no write>");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been generated successfully."});
  EXPECT_EQ(Agent().TimeStamp(), u"STAMP2");
  EXPECT_EQ(Agent().CodeOnScreen(), u"A9");
  // Saved again: the stored agent's message.
  server.Answer(kWrite, u"A9\uFFFB" + JoinText({u"STAMP2", u"NEW AGENCY", u"LINE ONE\r\nLINE THREE", u"04-555", u"A",
                                                 u"H", u"PG", u"S2", u"G1", u"G ", u"14-Jun-2024"},
                                                F),
                u"STAMP3");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
}

// Each case refills every field and then blanks one of them with SetValue, which leaves no box.
// The check must refuse before any server call, so Calls() stays empty.
TEST_F(AgentTest, TheEntryCheckRefusesEachMissingField) {
  const std::pair<const char16_t*, const char16_t*> blanks[] = {
      {u"txtAgentCode", u" "}, {u"txtAgentName", u"  "}, {u"txtAddress", u" "}, {u"txtTelephone", u""},
      {u"cboStatus", u""},     {u"cboBranch", u""},      {u"txtAgentGroup", u""}, {u"txtStatusEffDate", u""},
  };
  for (auto [id, blank] : blanks) {
    SCOPED_TRACE(ToUtf8(id));
    FillNewAgent();
    El(id)->SetValue(blank);
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
    EXPECT_TRUE(Calls().empty());
  }
}

// IDCANCEL answers the save question, so the page stays. The save answered IDOK has no server
// answer prepared, and Back must still ask afterwards. Only the save whose write matches
// WrittenFields, and which gets a stamp back, clears the changed state.
TEST_F(AgentTest, BackAsksOnlyAfterAnEdit) {
  AgentFields a;
  ReadAgent(u"A1", a);
  ClearSeen();
  // Straight back after the display.
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");

  OpenPage(u"Agent", u"CDMAgent.htm");
  ReadAgent(u"A1", a);
  Enter(u"txtTelephone", u"03-9999");
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Agent'?"});
  EXPECT_EQ(fe.CurrentPage(), u"CDMAgent.htm");

  // A save the server answers 99 leaves the edit unsaved: Back still asks.
  ui->Answer(ui::IDOK);
  Command(u"cmdSaveBttn");
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Agent'?"});

  // After a successful save Back goes straight back.
  server.Answer(kWrite, u"A1\uFFFB" + JoinText(Agent().WrittenFields(), F), u"STAMP9");
  Command(u"cmdSaveBttn");
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

// A stored address of more lines than the page has boxes goes back as stored when its boxes are
// left as shown; a changed box gives its own line and the boxes left as shown their stored lines.
TEST_F(AgentTest, AnAddressOfFiveLinesIsWrittenBackAsStored) {
  struct Case {
    const char* name;
    const char16_t* box;
    const char16_t* typed;
    BStr address;  // field 2 of the write
  };
  const Case cases[] = {
      {"the telephone changed", u"txtTelephone", u"03-2222 1111", kFiveLines},
      {"the first line changed", u"txtAddress", u" lot 7, jalan ampang ",
       u"lot 7, jalan ampang\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR"},
      {"the third box changed", u"txtAddress3", u"50450 KUALA LUMPUR",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\n50450 KUALA LUMPUR"},
  };
  AgentFields a;
  a.address = kFiveLines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAgent(u"A1", a);
    Enter(c.box, c.typed);
    ClearSeen();
    Command(u"cmdSaveBttn");
    // The write's parameter is the code, U+FFFB, then the eleven fields; fields[2] is the address.
    std::vector<BStr> input = Split(Written(), u"\uFFFB");
    ASSERT_EQ(input.size(), 2u) << ToUtf8(Written());
    std::vector<BStr> fields = Split(input[1], F);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[2], c.address);
  }
  // Right after a read Back asks nothing.
  ReadAgent(u"A1", a);
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

// An empty name is refused before any browse request. Enter (key 13) in the name box starts the
// search. Status 1 and status 2 each give their own box and no dialog. One row is read at once;
// several rows open dlgSrch.htm with mode "SearchAgent".
TEST_F(AgentTest, SearchByName) {
  // An empty keyword sends nothing.
  Click(u"lnkSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please refine your search by entering keyword(s) in Agent Name!"});
  EXPECT_TRUE(Calls().empty());

  struct Case {
    const char16_t* keyword;
    BStr answer;
    std::int32_t status;
    std::vector<BStr> boxes;
    std::size_t dialogs;
  };
  const Case cases[] = {
      {u"NONE", u"", 1, {u"No record found."}, 0},
      {u"MANY", u"", 2, {u"Search result exceeded display limit. Please refine your search by entering more keywords."}, 0},
      {u"TAN", u"A1" + F + u"TAN AGENCY", 0, {}, 0},
      {u"LIM", u"A3" + F + u"LIM ONE" + R + u"A4" + F + u"LIM TWO", 0, {}, 1},
  };
  AgentFields a;
  server.Answer(kRead, u"A1", a.Text());
  // The dialog answer is "x;a4". The read is sent with "a4" exactly as returned, while the code
  // box shows "A4".
  fe.AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall&) { return Variant(BStr(u"x;a4")); });
  server.Answer(kRead, u"a4", a.Text());
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.keyword));
    server.Answer(kBrowse, c.keyword, c.answer, c.status);
    ClearSeen();
    const std::size_t before = fe.Dialogs().size();
    Enter(u"txtAgentName", c.keyword);
    Key(u"txtAgentName", 13);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(fe.Dialogs().size() - before, c.dialogs);
  }
  // One found is read at once; several through the dialog, whose code comes back in capitals.
  EXPECT_EQ(Value(u"txtAgentCode"), u"A4");
  ASSERT_FALSE(fe.Dialogs().empty());
  EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"SearchAgent");
  EXPECT_EQ(Calls().back(), kRead + u"|a4");
}

class PinLetterTest : public AgentTest {
 protected:
  // This waits for the print command's processes to finish, then lists the PDFs in the spool
  // folder. A spool folder that does not exist gives an empty list.
  std::vector<fs::path> Spooled() {
    shell::WaitForStartedProcesses();
    std::vector<fs::path> pdfs;
    fs::path spool = files::ToLocalPath(u"C:\\Spool");
    if (fs::exists(spool))
      for (const auto& f : fs::directory_iterator(spool))
        if (f.path().extension() == ".pdf") pdfs.push_back(f.path());
    return pdfs;
  }
  // PIN requests are the calls whose text starts with the generate-PIN operation name.
  std::vector<BStr> PinRequests() {
    std::vector<BStr> r;
    for (const BStr& c : Calls())
      if (c.rfind(BStr(kGeneratePinAppId), 0) == 0) r.push_back(c);
    return r;
  }
};

// The header ends in CR LF but the data line does not. The address fills seven columns, and lines
// past the seventh are joined into the seventh with blanks. A TAB, or a lone CR or LF, inside a
// value becomes a blank. So every line has exactly nine TABs, even with no address.
TEST_F(PinLetterTest, TheDataFileIsOneHeaderAndOneDataLineOfTenColumns) {
  const std::string header = "Date\tAgent\tAgentPIN\tAddress1\tAddress2\tAddress3\tAddress4\tAddress5\tAddress6\tAddress7\r\n";
  struct Case {
    const char* name;
    BStr record;
    std::string line;
  };
  const Case cases[] = {
      {"two-line address", u"14-Jun-2024" + F + u"Tan Agency" + F + u"9876" + F + u"L1\r\nL2",
       "14-Jun-2024\tTan Agency\t9876\tL1\tL2\t\t\t\t\t"},
      {"nine-line address: the eighth and ninth joined into the seventh",
       u"14-Jun-2024" + F + u"T" + F + u"1" + F + u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9",
       "14-Jun-2024\tT\t1\t1\t2\t3\t4\t5\t6\t7 8 9"},
      {"a TAB in the name, a lone LF in a line", u"14-Jun-2024" + F + u"TAN\tAGENCY" + F + u"P\r" + F + u"A\nB\r\nC",
       "14-Jun-2024\tTAN AGENCY\tP \tA B\tC\t\t\t\t\t"},
      {"no address", u"14-Jun-2024" + F + u"T" + F + u"1" + F, "14-Jun-2024\tT\t1\t\t\t\t\t\t\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    report::ReplaceReportDataFile(kPinLetterDataFile, rptPINLetter::DataFileText(c.record));
    EXPECT_EQ(FileBytes(report::ReportDataFile(kPinLetterDataFile)), header + c.line);
  }
}

// The printed-address table (pages/toolkit/tests/printed_address.h) on the PIN letter: one line a
// box, the lines past the seventh joined into it; a long line grows downward and pushes the letter
// below, so no address line covers another item.
TEST_F(PinLetterTest, NoPrintedAddressCoversAnotherItem) {
  // Each address of the table is read, printed with an answered PIN, and rendered again. Each of
  // the seven address boxes must hold its text without covering another item.
  for (const auto& c : toolkit::testing::PrintedAddresses()) {
    SCOPED_TRACE(c.name);
    AgentFields a;
    a.name = u"TAN AGENCY";
    a.address = c.address;
    ReadAgent(u"a1", a);
    server.Answer(BStr(kGeneratePinAppId), u"A1", u"PIN-4711");
    Command(u"cmdPINLetterBttn");
    const report::Document doc = PinLetterReport().Report().Render();
    for (const char16_t* control : {u"txtAddress1", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtAddress5",
                                    u"txtAddress6", u"txtAddress7"})
      toolkit::testing::ExpectAddressInsideItsBox(doc, control);
  }
}

// The long-value table (pages/toolkit/tests/printed_values.h) on the PIN letter: the agency's name
// above the address and after "Dear" grows downward and pushes the letter below; it covers nothing.
// The last rows give the name and the longest address of the printed-address table at once.
TEST_F(PinLetterTest, NoLongValueCoversAnotherItem) {
  const BStr shortAddress = u"NO. 12, JALAN MAWAR 3\r\nPETALING JAYA";
  // Entry 2 of the printed-address table is the ten-line address, named in the trace of those
  // rows.
  const BStr tenLines = toolkit::testing::PrintedAddresses()[2].address;
  for (const BStr& address : {shortAddress, tenLines})
    for (const toolkit::testing::PrintedValueCase& value : toolkit::testing::LongestNames()) {
      SCOPED_TRACE(std::string(value.name) + (address == tenLines ? ", with an address of ten lines" : ""));
      AgentFields a;
      a.name = value.value;
      a.address = address;
      ReadAgent(u"a1", a);
      server.Answer(BStr(kGeneratePinAppId), u"A1", u"PIN-4711");
      Command(u"cmdPINLetterBttn");
      const report::Document doc = PinLetterReport().Report().Render();
      for (const char16_t* control : {u"txtAgentName", u"Text3"}) {
        SCOPED_TRACE(ToUtf8(control));
        toolkit::testing::ExpectTextInsideItsBox(doc, control);
        toolkit::testing::ExpectPrintedValue(doc.Find(control), value.value, value.common);
      }
      for (const char16_t* control : {u"txtAddress1", u"txtAddress2", u"txtAddress3", u"txtAddress4", u"txtAddress5",
                                      u"txtAddress6", u"txtAddress7"})
        toolkit::testing::ExpectAddressInsideItsBox(doc, control);
    }
}

// The record has no PIN, so the first print requests one. The empty middle line of "1 JALAN SATU",
// "", "KL" is skipped, which puts "KL" in txtAddress2. The data file is gone after the print. The
// second print sends no request and adds a second PDF.
TEST_F(PinLetterTest, PrintPinRequestsAPinOnceAndPrintsTheLetter) {
  AgentFields a;
  a.name = u"TAN AGENCY";
  a.address = u"1 JALAN SATU\r\n\r\nKL";
  ReadAgent(u"a1", a);
  server.Answer(BStr(kGeneratePinAppId), u"A1", u"PIN-4711");
  ClearSeen();
  Command(u"cmdPINLetterBttn");
  EXPECT_TRUE(BoxTexts().empty()) << ToUtf8(BoxTexts().empty() ? BStr() : BoxTexts()[0]);
  EXPECT_EQ(PinRequests(), std::vector<BStr>{BStr(kGeneratePinAppId) + u"|A1"});
  EXPECT_EQ(Agent().Pin(), u"PIN-4711");
  EXPECT_EQ(Spooled().size(), 1u);
  // The PIN is on disk no longer than the print takes.
  EXPECT_FALSE(fs::exists(report::ReportDataFile(kPinLetterDataFile)));
  const report::Document doc = PinLetterReport().Report().Render();
  EXPECT_EQ(doc.Find(u"fldAgentPIN")->Text(), u"PIN-4711");
  EXPECT_EQ(doc.Find(u"txtAgentName")->Text(), u"TAN AGENCY");
  EXPECT_EQ(doc.Find(u"Text3")->Text(), u"TAN AGENCY");
  EXPECT_EQ(doc.Find(u"Text2")->Text(), u"14-Jun-2024");
  EXPECT_EQ(doc.Find(u"txtAddress2")->Text(), u"KL");
  EXPECT_EQ(doc.Find(u"lblRegStep1")->Text(), u"Go to www.insurer.example and click on the 'Tamborn' icon.");
  ExpectGolden(doc.Dump(), "pin_letter.dump");

  // A second Print PIN reuses the PIN.
  ClearSeen();
  Command(u"cmdPINLetterBttn");
  EXPECT_TRUE(PinRequests().empty());
  EXPECT_EQ(Spooled().size(), 2u);
}

// The printout table (pages/toolkit/tests/address_table.h): the PIN letter of an agent whose
// address has five lines carries every line's text.
TEST_F(PinLetterTest, AFiveLineAddressIsPrintedWhole) {
  AgentFields a;
  a.name = u"TAN AGENCY";
  a.address = toolkit::testing::kPrintedAddress;
  ReadAgent(u"a1", a);
  server.Answer(BStr(kGeneratePinAppId), u"A1", u"PIN-4711");
  Command(u"cmdPINLetterBttn");
  ASSERT_EQ(Spooled().size(), 1u);
  const std::string dump = PinLetterReport().Report().Render().Dump();
  for (const BStr& line : toolkit::testing::PrintedLineTexts(toolkit::testing::kPrintedAddress))
    EXPECT_NE(dump.find(ToUtf8(line)), std::string::npos) << ToUtf8(line);
}

// A PIN already in the record is printed without a request. A refused request, either a non-zero
// status or an empty reply, shows one box captioned "Print PIN", keeps the PIN empty, and leaves
// the spool at the single PDF of the first print.
TEST_F(PinLetterTest, APinInTheRecordIsUsedAndARefusedRequestPrintsNothing) {
  AgentFields withPin;
  withPin.pin = u"OLD-1";
  ReadAgent(u"A1", withPin);
  ClearSeen();
  Command(u"cmdPINLetterBttn");
  EXPECT_TRUE(PinRequests().empty());
  EXPECT_EQ(Spooled().size(), 1u);

  struct Case {
    const char* name;
    BStr reply;
    std::int32_t status;
  };
  const Case refused[] = {{"non-zero status", u"Access denied", 5}, {"empty reply", u"", 0}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    ui->Answer(ui::IDOK);
    Command(u"cmdResetBttn");
    Enter(u"txtAgentCode", u"A2");
    Enter(u"txtAgentName", u"SOMEONE");
    server.Answer(BStr(kGeneratePinAppId), u"A2", c.reply, c.status);
    ClearSeen();
    Command(u"cmdPINLetterBttn");
    EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Print PIN"});
    EXPECT_EQ(Agent().Pin(), u"");
    EXPECT_EQ(Spooled().size(), 1u);
  }
}

// The PIN held belongs to the agent it came with: once the page is on another agent, Print PIN asks
// the server for that agent's own PIN and its letter carries it.
TEST_F(PinLetterTest, APinHeldIsNeverPrintedForAnotherAgent) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<BStr> requests;
    BStr printed;
  };
  const BStr request = BStr(kGeneratePinAppId) + u"|A7";
  // Every case first reads A1 with PIN 111111. Only typing the same code again, with blanks and in
  // lower case, keeps the held PIN. A read that finds nothing, another code typed, or another code
  // set without leaving the box each request A7's own PIN.
  const Case cases[] = {
      {"a read that finds nothing",
       [&] {
         server.Answer(kRead, u"A7", u"", 1);
         Enter(u"txtAgentCode", u"a7");
         Click(u"lnkGo");
       },
       {request}, u"222222"},
      {"another code typed", [&] { Enter(u"txtAgentCode", u"a7 "); }, {request}, u"222222"},
      {"another code in the box, not left", [&] { El(u"txtAgentCode")->SetValue(u"A7"); }, {request}, u"222222"},
      {"the same code typed again", [&] { Enter(u"txtAgentCode", u" a1"); }, {}, u"111111"},
  };
  AgentFields withPin;
  withPin.pin = u"111111";
  withPin.address = kFiveLines;
  server.Answer(BStr(kGeneratePinAppId), u"A7", u"222222");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAgent(u"A1", withPin);
    c.change();
    ClearSeen();
    Command(u"cmdPINLetterBttn");
    EXPECT_EQ(PinRequests(), c.requests);
    EXPECT_EQ(Agent().Pin(), c.printed);
    const report::Document doc = PinLetterReport().Report().Render();
    EXPECT_EQ(doc.Find(u"fldAgentPIN")->Text(), c.printed);
  }
  // The letter's address block has every stored line.
  const report::Document doc = PinLetterReport().Report().Render();
  EXPECT_EQ(doc.Find(u"txtAddress3")->Text(), u"OFF JALAN TUN RAZAK");
  EXPECT_EQ(doc.Find(u"txtAddress5")->Text(), u"KUALA LUMPUR");
}

TEST_F(PinLetterTest, APrintFailureIsShownKeepsTheRequestedPinAndLeavesNoDataFile) {
  // Removing the text data source's registry key makes the report's data connection fail. The
  // driver's message reaches the one box. The PIN already obtained is kept, nothing is spooled,
  // and no data file is left behind.
  registry::Current().DeleteKey(registry::Root::LocalMachine, u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarText");
  Enter(u"txtAgentCode", u"A5");
  Enter(u"txtAgentName", u"FIVE");
  server.Answer(BStr(kGeneratePinAppId), u"A5", u"PIN-5");
  ClearSeen();
  Command(u"cmdPINLetterBttn");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"Data source name not found"), BStr::npos) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(Agent().Pin(), u"PIN-5");
  EXPECT_TRUE(Spooled().empty());
  EXPECT_FALSE(fs::exists(report::ReportDataFile(kPinLetterDataFile)));
}

}  // namespace
}  // namespace pelmar::codemaster::test
