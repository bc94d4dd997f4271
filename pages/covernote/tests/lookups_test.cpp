// Lookups, numbering, status checks, decline messages, the support log, the date helpers and the
// rating tables of the cover-note pages.
#include <filesystem>
#include <fstream>

#include "pages/covernote/tests/covernote_testkit.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/sql_text.h"
#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::covernote::test {
namespace {

using namespace modCoverNote;

// Adds nothing to CoverNoteTest; it only groups these tests.
class LookupsTest : public CoverNoteTest {};

TEST_F(LookupsTest, ACodeWithAnApostropheStaysOneLiteralInTheSqlText) {
  // The ISM insurer mapping reads the JPJ code of a PIAM code that came from outside.
  BStr sql = SelectJPJCodeByPIAMCode(u"O'B", false);
  // Each single quote in the code is doubled, so a value from outside stays one literal inside the
  // quotes; the true switch adds TOP 1.
  EXPECT_EQ(sql, u"SELECT JPJCode FROM Insurer WHERE PIAMCode = 'O''B'");
  // IsSqlValue accepts a quoted literal whose inner quotes are doubled, and rejects one with a
  // lone quote inside.
  EXPECT_TRUE(toolkit::IsSqlValue(u"'O''B'"));
  EXPECT_FALSE(toolkit::IsSqlValue(u"'O'B'"));
  EXPECT_EQ(SelectJPJCodeByPIAMCode(u"x' OR '1'='1", true),
            u"SELECT TOP 1 JPJCode FROM Insurer WHERE PIAMCode = 'x'' OR ''1''=''1'");
  EXPECT_EQ(SelectPIAMCodeByJPJCode(u"1'"), u"SELECT PIAMCode FROM Insurer WHERE JPJCode = '1'''");
  EXPECT_EQ(SelectPIAMMotorCover(u"01"), u"SELECT PIAMMotorCover FROM MotorCover WHERE MotorCoverCode = '01'");

  // ReadSqlField sends the statement to ExecuteSQLStmt and returns the field at the index given: 0
  // gives "14", 1 gives "JPJ NAME".
  server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", sql, u"14\uFFFEJPJ NAME\uFFFB15\uFFFEOTHER");
  EXPECT_EQ(ReadSqlField(sql, 0), u"14");
  EXPECT_EQ(ReadSqlField(sql, 1), u"JPJ NAME");
  // The server double records each call as the method, "|" and the input, which is also the key of
  // its answers.
  EXPECT_EQ(server.calls.back(), u"DazoRodazaded.Maintenance.ExecuteSQLStmt|" + sql);
  // Index 2 raises error 9 instead of reaching any later value of the reply.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { ReadSqlField(sql, 2); }).Number(), 9);
  // A failed or empty answer reads as empty.
  EXPECT_EQ(ReadSqlField(u"SELECT 1", 0), u"");
  server.Answer(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"SELECT 2", u"", 0);
  EXPECT_EQ(ReadSqlField(u"SELECT 2", 0), u"");
}

TEST_F(LookupsTest, AgentFieldSixAndTheInsurerList) {
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001", u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEF6");
  // Returns the item at index 6 of the agent reply, and empty for an agent with no answer.
  EXPECT_EQ(ReadAgentField6(u"AG001"), u"F6");
  EXPECT_EQ(ReadAgentField6(u"NONE"), u"");
  server.Answer(u"DazoRodazaded.Find.Browse", u"6", u"14\uFFFEBIG INSURANCE");
  // A "[NONE]" entry with code "000" comes first, followed by the browse reply.
  EXPECT_EQ(BrowseInsurersWithNone(), u"000\uFFFE[NONE]\uFFFF14\uFFFEBIG INSURANCE");
  server.answers.erase(u"DazoRodazaded.Find.Browse|6");
  // Without a browse answer, only the "[NONE]" entry and its trailing separator remain.
  EXPECT_EQ(BrowseInsurersWithNone(), u"000\uFFFE[NONE]\uFFFF");
}

TEST_F(LookupsTest, TheNextNumberIsGivenWithANonZeroStatus) {
  State().NextCoverNoteNumber = u"A-000005";
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"", 0);
  // Status 0 returns false and leaves the number held unchanged; status 1 returns true and stores
  // the reply.
  EXPECT_FALSE(GetNextCoverNoteNumber(cx()));
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000005");
  server.Answer(u"UlvoGIUWR.CoverNote.AutoNumber", u"AG001\uFFFB0", u"A-000006", 1);
  EXPECT_TRUE(GetNextCoverNoteNumber(cx()));
  EXPECT_EQ(State().NextCoverNoteNumber, u"A-000006");
}

TEST_F(LookupsTest, StatusChecksOfElectronicAndRoadTaxCoverNotes) {
  server.Answer(u"UlvoGIUWR.CoverNote.GetECNoteStatus", u"A-1\uFFFBWXY1", u"01");
  EXPECT_EQ(GetECNoteStatus(u"A-1", u"WXY1"), u"01");
  EXPECT_TRUE(Boxes().empty());
  server.Answer(u"UlvoGIUWR.CoverNote.GetECNoteStatus", u"A-2\uFFFBWXY2", u"02", 5);
  // The reply is returned even with status 5, but a box captioned "Get Cover Note" is shown as
  // well.
  EXPECT_EQ(GetECNoteStatus(u"A-2", u"WXY2"), u"02");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"Get Cover Note");
  server.Answer(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", u"A-3", u"ignored", 2);
  // The road-tax check returns the status and ignores the reply text.
  EXPECT_EQ(CheckRoadTaxCNStatus(u"A-3"), 2);
}

TEST_F(LookupsTest, DeclineMessagesByCode) {
  struct Case {
    std::int32_t code;
    const char16_t* text;
    std::uint32_t icon;
    bool vehicleTab;
  };
  // Codes 0 and 2 show nothing. Codes 3 to 6 show a stop box and focus the Vehicle tab. Any other
  // code, -1 included, shows the unknown-error text with the information icon and stays put.
  const Case cases[] = {
      {0, nullptr, 0, false},
      {2, nullptr, 0, false},
      {3, u"Unable to get the base premium for the specified capacity", ui::MB_ICONSTOP, true},
      {4, u"Unable to get the trailer base premium for the specified capacity", ui::MB_ICONSTOP, true},
      {5, u"Unable to get the base premium for the specified capacity for calculation of extended coverage",
       ui::MB_ICONSTOP, true},
      {6, u"Unable to get the trailer base premium for the specified capacity for calculation of extended coverage",
       ui::MB_ICONSTOP, true},
      {7, u"An unknown error has occurred. Please consult your system administrator immediately.",
       ui::MB_ICONINFORMATION, false},
      {-1, u"An unknown error has occurred. Please consult your system administrator immediately.",
       ui::MB_ICONINFORMATION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ui->ClearTranscript();
    fe.ClearTranscript();
    State().PremiumDeclineCode = c.code;
    State().CurrentPage.clear();  // no tab page to save when the Vehicle tab opens
    ShowCapacityDeclineMessage(cx(), *fe.MainWindow());
    if (!c.text) {
      EXPECT_TRUE(Boxes().empty());
    } else {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, c.text);
      EXPECT_EQ(Boxes()[0].caption, u"Decline Generation");
      // Masking the style with 0xF0 keeps only the icon flag, so the buttons don't affect the
      // comparison.
      EXPECT_EQ(Boxes()[0].style & 0xF0, c.icon);
    }
    // (The Vehicle tab's own load then runs its scripts.)
    std::vector<std::u16string> tabs;
    // Opening the Vehicle tab leaves a TabFocus script, so only the TabFocus scripts are
    // collected.
    for (const auto& script : fe.Scripts())
      if (script.starts_with(u"TabFocus")) tabs.push_back(script);
    EXPECT_EQ(tabs, c.vehicleTab ? std::vector<std::u16string>{u"TabFocus('COVVeh')"} : std::vector<std::u16string>{});
  }
}

TEST_F(LookupsTest, TreatingAChangeAsNewBusinessAsksThroughTheCatalogue) {
  ui->Answer(ui::IDCANCEL);
  // The box's text includes the field name given, and the function returns whichever button was
  // pressed.
  std::int32_t pressed = ConfirmTreatAsNew(u"Vehicle No.");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"Cover Note");
  EXPECT_NE(Boxes()[0].text.find(u"Change of Vehicle No. will treat as NEW business."), BStr::npos);
  EXPECT_EQ(pressed, ui::IDCANCEL);
}

TEST_F(LookupsTest, TheSupportLogHoldsTheLastEntryAlone) {
  // The log goes into the folder stored as the installation path.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", u"C:\\Pelmar");
  auto file = files::ToLocalPath(u"C:\\Pelmar\\PelmarSupport.txt");
  // Without the installation folder the write fails to the caller and makes nothing.
  BStr early = u"before the installation";
  // The folder doesn't exist yet, so the write fails with error 76 to the caller and creates
  // nothing.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { WriteSupportLog(early); }).Number(), 76);
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
  std::filesystem::create_directories(file.parent_path());
  BStr first = u"a long first calculation input with its answer";
  {
    // A umask of 022 would normally leave the file group- and world-readable; the mode check shows
    // the log sets 0600 itself.
    pelmar::test::ScopedUmask mask(022);
    WriteSupportLog(first);
  }
  EXPECT_EQ(pelmar::test::FileMode(file), 0600);  // a log: its owner's alone
  // WriteSupportLog rewrites its argument in place: a timestamp line and CRLF, then the text and
  // CRLF.
  EXPECT_EQ(first, u"14/06/2024 10:00:00 AM\r\na long first calculation input with its answer\r\n");
  BStr second = u"short";
  WriteSupportLog(second);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second write replaces the file, so only the last entry remains.
  EXPECT_EQ(bytes, "14/06/2024 10:00:00 AM\r\nshort\r\n");
}

TEST_F(LookupsTest, CompactDatesAndYearsOfDriving) {
  // Eight digits as day, month and year become the dd-Mon-yyyy form.
  EXPECT_EQ(FormatCompactDate(cx(), u"05032024", false), u"05-Mar-2024");
  // With the switch on, this input gives the fixed last date.
  EXPECT_EQ(FormatCompactDate(cx(), u" 5032024", true), u"31-Dec-9999");
  EXPECT_EQ(FormatCompactDate(cx(), u"", false), u"");
  // An empty input or a seven-character input gives an empty result.
  EXPECT_EQ(FormatCompactDate(cx(), u"0503202", false), u"");
  // Month 13 raises error 9 to the caller.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { FormatCompactDate(cx(), u"05132024", false); }).Number(), 9);
  // Gives the first of January three years before the fixture clock's year.
  EXPECT_EQ(GetJanFirstYearsAgo(3), u"01-Jan-2021");
  EXPECT_EQ(GetFirstParameter1040Class(cx()), u"TR01");
}

TEST_F(LookupsTest, TheNCDTableAndTheExtendedCoverCatalogue) {
  modCoverNote::ResetEntryState(cx(), *fe.MainWindow(), nullptr);
  auto cover = LoadTab(u"COVCover");
  // FindNCD for class PC01 answers three levels; the lowest and highest codes come out as 0 and 5,
  // the first and last codes of the reply.
  server.Answer(u"Cavrel.Find.FindNCD", u"PC01", u"0\uFFFE0\uFFFF1\uFFFE25\uFFFF5\uFFFE55");
  Record().NCDYear = u"1";
  LoadNCDTable(cx(), cover, false);
  EXPECT_EQ(State().NCDTable.size(), 3u);
  EXPECT_EQ(State().LowestNCDCode, u"0");
  EXPECT_EQ(State().HighestNCDCode, u"5");
  // With the switch off, the record's NCD level is kept.
  EXPECT_EQ(Record().NCDYear, u"1");
  // An empty answer empties the table and keeps the bounds; the reset switch clears the level.
  Choose(u"cboClassCode", u"PC02");
  LoadNCDTable(cx(), cover, true);
  EXPECT_TRUE(State().NCDTable.empty());
  EXPECT_EQ(State().HighestNCDCode, u"5");
  EXPECT_EQ(Record().NCDYear, u"0");

  // A reply whose first record is empty has no level code: subscript out of range, for the caller.
  server.Answer(u"Cavrel.Find.FindNCD", u"PC02", u"\uFFFF1\uFFFE25");
  // Error 9 reaches the caller; the answer is then removed so that later reads of PC02 are empty
  // again.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { LoadNCDTable(cx(), cover, false); }).Number(), 9);
  server.answers.erase(u"Cavrel.Find.FindNCD|PC02");

  // The extended-cover read takes the class and the cover code and answers two rows.
  server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"PC02\uFFFB01",
                u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP\uFFFFPA\uFFFEPersonal\uFFFE0\uFFFE20\uFFFE20\uFFFEF");
  Record().ExtCodes = {u"WS"};
  LoadExtendedCoverTable(cx(), cover, false);
  EXPECT_EQ(State().ExtCoverTable.size(), 2u);
  EXPECT_EQ(Record().ExtCodes, TextList{u"WS"});
  LoadExtendedCoverTable(cx(), cover, true);
  // With the switch on, the chosen extension codes are reset to a single empty code and the table
  // is marked as current.
  EXPECT_EQ(Record().ExtCodes, TextList{u""});
  EXPECT_FALSE(State().ExtCoverTableStale);
  // With no class or cover in the record nothing changes, not even with the switch on.
  Record().ExtCodes = {u"WS"};
  Record().MotorCoverCode.clear();
  State().ExtCoverTable.clear();
  // Without a cover code the read is skipped, so neither the table nor the codes change, even with
  // the switch on.
  LoadExtendedCoverTable(cx(), cover, true);
  EXPECT_EQ(Record().ExtCodes, TextList{u"WS"});
  EXPECT_TRUE(State().ExtCoverTable.empty());
}

}  // namespace
}  // namespace pelmar::covernote::test
