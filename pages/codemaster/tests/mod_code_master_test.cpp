// modCodeMaster: the code-table AppIDs, the messages of the four calls, the blank test, the
// command buttons and the way back to the menu.
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

using modCodeMaster::Operation;

// For each table the four calls go out in order as "<prefix><Operation><table>|<input>", with the
// input passed untouched. The prefix depends only on the motor flag: the last check gives Industry
// the motor prefix once the flag is true.
TEST_F(CodeMasterTest, EveryTableCallGoesToPrefixOperationAndTableWithTheInputAsGiven) {
  const BStr code = u"I01", record = Fields({u"", u"MANUFACTURING"}), stamp = u"01-Jan-2024 10:00:00 AM";
  const BStr tables[] = {u"AgentType", u"ClassType", u"Industry", u"MotorCover", u"SourceGroup",
                         u"VehicleBody", u"VehicleMake", u"VehicleUOM", u"Source"};
  for (const BStr& table : tables) {
    bool motor = table == u"MotorCover";
    BStr prefix = motor ? u"Cavrel.Maintenance." : u"DazoRodazaded.Maintenance.";
    BStr result;
    // Clearing the recorded calls keeps the expectation to this table's four calls.
    server.calls.clear();
    modCodeMaster::ReadTable(table, code, result, motor);
    // The write input is the code and the record joined by U+FFFB; the delete input joins the code
    // and the stamp the same way.
    modCodeMaster::WriteTable(table, code + u"\uFFFB" + record, result, true, motor, false);
    modCodeMaster::DeleteTable(table, code + u"\uFFFB" + stamp, motor);
    modCodeMaster::BrowseTable(table, u"", result, false, motor);
    std::vector<BStr> expected = {prefix + u"Read" + table + u"|I01",
                                  prefix + u"Write" + table + u"|I01\uFFFB" + record,
                                  prefix + u"Delete" + table + u"|I01\uFFFB" + stamp,
                                  prefix + u"Browse" + table + u"|"};
    EXPECT_EQ(server.calls, expected) << ToUtf8(table);
    EXPECT_EQ(modCodeMaster::TableAppId(Operation::Read, table, motor), prefix + u"Read" + table);
  }
  EXPECT_EQ(modCodeMaster::TableAppId(Operation::Browse, u"Industry", true), u"Cavrel.Maintenance.BrowseIndustry");
}

// MessageFor maps an operation, a status and three flags to a catalogue number, a caption and an
// optional extra, or to nothing. A read shows a message only on status 1. A write on status 0
// shows only with success set, using 1010002 plus "Record" for a new record and 1010003 otherwise;
// a write on status 1 shows 1210003 whatever the flags. A delete shows for 0, 1 and 99 but not 97.
// A browse shows only on status 1 with notFound set.
TEST_F(CodeMasterTest, EachStatusSelectsItsMessageOrNone) {
  using M = modCodeMaster::TableMessage;
  struct Case {
    Operation op;
    std::int32_t status;
    bool newRecord, success, notFound;
    std::optional<M> message;
  };
  const Case cases[] = {
      {Operation::Read, 0, false, false, false, std::nullopt},
      {Operation::Read, 1, false, false, false, M{1210002, u"Read", {}}},
      {Operation::Read, 99, false, false, false, std::nullopt},
      {Operation::Read, 97, false, false, false, std::nullopt},
      {Operation::Write, 0, true, true, false, M{1010002, u"Save", u"Record"}},
      {Operation::Write, 0, false, true, false, M{1010003, u"Save", {}}},
      {Operation::Write, 0, true, false, false, std::nullopt},
      {Operation::Write, 1, false, false, false, M{1210003, u"Save", {}}},
      {Operation::Write, 1, true, true, false, M{1210003, u"Save", {}}},
      {Operation::Write, 99, false, true, false, std::nullopt},
      {Operation::Delete, 0, false, false, false, M{1010004, u"Delete", {}}},
      {Operation::Delete, 1, false, false, false, M{1210003, u"Delete", {}}},
      {Operation::Delete, 99, false, false, false, M{1319999, u"Delete", {}}},
      {Operation::Delete, 97, false, false, false, std::nullopt},
      {Operation::Browse, 1, false, false, true, M{1010001, u"Select", {}}},
      {Operation::Browse, 1, false, false, false, std::nullopt},
      {Operation::Browse, 0, false, false, true, std::nullopt},
      {Operation::Browse, 99, false, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modCodeMaster::MessageFor(c.op, c.status, c.newRecord, c.success, c.notFound), c.message)
        << static_cast<int>(c.op) << " status " << c.status;
  }
}

// The message each answered status selects reaches the user: the catalogue text as the box text
// and the operation title as the caption. Each call returns the server's status unchanged.
TEST_F(CodeMasterTest, TheCallsShowTheCatalogueTextsUnderTheirTitles) {
  server.Answer(u"DazoRodazaded.Maintenance.ReadIndustry", u"X", u"", 1);
  server.Answer(u"DazoRodazaded.Maintenance.WriteIndustry", u"N", u"S1\uFFFED", 0);
  server.Answer(u"DazoRodazaded.Maintenance.DeleteIndustry", u"X", u"", 99);
  server.Answer(u"DazoRodazaded.Maintenance.BrowseIndustry", u"", u"", 1);
  // The read empties a result left over from earlier before calling, as the next check shows.
  BStr result = u"left over";
  EXPECT_EQ(modCodeMaster::ReadTable(u"Industry", u"X", result, false), 1);
  EXPECT_EQ(result, u"");  // emptied before the call
  EXPECT_EQ(modCodeMaster::WriteTable(u"Industry", u"N", result, true, false, true), 0);
  EXPECT_EQ(result, u"S1\uFFFED");
  EXPECT_EQ(modCodeMaster::DeleteTable(u"Industry", u"X", false), 99);
  EXPECT_EQ(modCodeMaster::BrowseTable(u"Industry", u"", result, true, false), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Record not found.", u"Record has been generated successfully.",
                                           u"An unknown error has occurred.\nPlease consult your system administrator immediately.",
                                           u"No record found."}));
  EXPECT_EQ(BoxCaptions(), (std::vector<BStr>{u"Read", u"Save", u"Delete", u"Select"}));
}

// A space anywhere counts, leading, inner or trailing; the empty code has none.
TEST_F(CodeMasterTest, HasSpaceFindsABlankAnywhere) {
  const std::pair<BStr, bool> cases[] = {{u"", false},    {u"I01", false},  {u" I01", true},
                                         {u"I 01", true}, {u"I01 ", true},  {u" ", true}};
  for (const auto& [code, expected] : cases) EXPECT_EQ(modCodeMaster::HasSpace(code), expected) << ToUtf8(code);
}

// Each case starts from a freshly shown page with no command buttons, then inserts either the full
// toolbar or only Back and Reset. Reload renames Reset and drops Delete, pin appends Print PIN
// last, and the Back-and-Reset insertion takes no pin flag.
TEST_F(CodeMasterTest, TheButtonsGoInTheirOrderWithResetOrReloadAndThePinLetterWhenAsked) {
  struct Case {
    bool reload, pin, backResetOnly;
    std::vector<std::pair<BStr, BStr>> buttons;
  };
  const Case cases[] = {
      {false, false, false, {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reset"}, {u"cmdSaveBttn", u"Save"}, {u"cmdDeleteBttn", u"Delete"}}},
      {true, false, false, {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reload"}, {u"cmdSaveBttn", u"Save"}}},
      {false, true, false,
       {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reset"}, {u"cmdSaveBttn", u"Save"}, {u"cmdDeleteBttn", u"Delete"},
        {u"cmdPINLetterBttn", u"Print PIN"}}},
      {true, true, false,
       {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reload"}, {u"cmdSaveBttn", u"Save"}, {u"cmdPINLetterBttn", u"Print PIN"}}},
      {false, false, true, {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reset"}}},
      {true, false, true, {{u"cmdBackBttn", u"Back"}, {u"cmdResetBttn", u"Reload"}}},
  };
  for (const Case& c : cases) {
    fe.Show(u"CDMShare.htm");  // a fresh toolbar (the page's own load fails without a parameter)
    ui->ClearTranscript();
    auto before = fe.CommandButtons().size();
    EXPECT_EQ(before, 0u);
    if (c.backResetOnly)
      modCodeMaster::InsertBackResetButtons(*fe.MainWindow(), c.reload);
    else
      modCodeMaster::InsertToolbarButtons(*fe.MainWindow(), c.reload, c.pin);
    std::vector<std::pair<BStr, BStr>> shown;
    for (const auto& b : fe.CommandButtons()) shown.emplace_back(b.id, b.caption);
    EXPECT_EQ(shown, c.buttons) << c.reload << c.pin << c.backResetOnly;
  }
}

// ReturnToMenu writes "CodeMaster;<table>" into the page parameter at once, before the navigation
// settles. The menu's load then checks that table's option.
TEST_F(CodeMasterTest, ReturnToMenuLeavesTheTableInThePageParameterAndShowsTheMenu) {
  OpenPage(u"Source", u"CDMSourz.htm");
  modCodeMaster::ReturnToMenu(*fe.MainWindow(), u"Source");
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;Source");
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(El(u"optSource")->Checked());
}

// The table is the second semicolon item and later items are ignored. A text without a second item
// raises VB error 9.
TEST_F(CodeMasterTest, ThePageParameterGivesItsSecondItem) {
  EXPECT_EQ(modCodeMaster::PageParameterTable(u"CodeMaster;Industry"), u"Industry");
  EXPECT_EQ(modCodeMaster::PageParameterTable(u"CodeMaster;Industry;x"), u"Industry");
  EXPECT_EQ(pelmar::test::ErrorOf([] { modCodeMaster::PageParameterTable(u""); }), VbErrorHr(9));
  EXPECT_EQ(pelmar::test::ErrorOf([] { modCodeMaster::PageParameterTable(u"CodeMaster"); }), VbErrorHr(9));
}

}  // namespace
}  // namespace pelmar::codemaster::test
