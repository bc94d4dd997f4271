// The page cycle of the code-table pages on CDMShare and CDMSourz: load, Go and read, the
// button states, the change check and Back, save, delete, select with the search dialog, the
// traps; the source page's fields, list and entry check.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// Reads answer kStamp1 and writes answer kStamp2, one second later, so a test can tell whether the
// page took its stamp from the write reply.
const BStr kStamp1 = u"14-Jun-2024 10:00:00 AM";
const BStr kStamp2 = u"14-Jun-2024 10:00:01 AM";
// Each recorded call is the name, '|', then the argument.
const BStr kRead = u"DazoRodazaded.Maintenance.ReadIndustry";
const BStr kWrite = u"DazoRodazaded.Maintenance.WriteIndustry";
const BStr kDelete = u"DazoRodazaded.Maintenance.DeleteIndustry";
const BStr kBrowse = u"DazoRodazaded.Maintenance.BrowseIndustry";

class IndustryTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    // A record is the stamp followed by the description. I09 is answered empty with status 1,
    // which the page reports as not found.
    server.Answer(kRead, u"I01", Fields({kStamp1, u"MANUFACTURING"}));
    server.Answer(kRead, u"I02", Fields({kStamp1, u"RETAIL"}));
    server.Answer(kRead, u"I09", u"", 1);
    OpenTable(u"Industry");
    ClearSeen();
  }
  void ReadCode(BStrView code) {
    Enter(u"txtCode", code);
    Click(u"lnkGo");
  }
  // Returns a copy of the recorded calls, so each call to Sent builds a new vector.
  std::vector<BStr> Sent() const {
    std::vector<BStr> sent;
    for (const BStr& c : server.calls) sent.push_back(c);
    return sent;
  }
};

TEST_F(IndustryTest, TheLoadSetsUpTheTableNamedByThePageParameter) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Industry");
  EXPECT_EQ(El(u"lblCodeLabel")->InnerText(), u"Industry Code:");
  std::vector<BStr> ids;
  for (const auto& b : fe.CommandButtons()) ids.push_back(b.id);
  // The four command buttons appear in this order: Back, Reset, Save, Delete.
  EXPECT_EQ(ids, (std::vector<BStr>{u"cmdBackBttn", u"cmdResetBttn", u"cmdSaveBttn", u"cmdDeleteBttn"}));
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  EXPECT_EQ(El(u"txtCode")->MaxLength(), 32);
  EXPECT_EQ(El(u"txtDescription")->MaxLength(), 127);
  // The code box, Go, Select and the description share tab index 1.
  for (auto id : {u"txtCode", u"lnkGo", u"lnkSelect", u"txtDescription"}) EXPECT_EQ(El(id)->TabIndex(), 1);
  EXPECT_EQ(El(u"lnkGo")->GetStyle().Get(u"cursor"), u"hand");
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtCode"));
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  EXPECT_EQ(Page().Table(), u"Industry");
}

TEST_F(IndustryTest, AnUnknownTableHasNoDetailNorLabelAndTheNeutralPrefix) {
  // An unknown table gets no title suffix and no label, yet its calls are still formed from the
  // table name under the DazoRodazaded prefix.
  OpenTable(u"Occupation");
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance");
  EXPECT_EQ(El(u"lblCodeLabel")->InnerText(), u"");
  server.calls.clear();
  ReadCode(u"X1");
  EXPECT_EQ(Sent(), std::vector<BStr>{u"DazoRodazaded.Maintenance.ReadOccupation|X1"});
}

TEST_F(IndustryTest, AnEmptyPageParameterStopsTheSetUpInTheLoadTrap) {
  // With no table name, the set-up fails in the load trap. The title and command buttons are never
  // set, and the status still ends at Done.
  Values().CodeMasterPageParameter.clear();
  fe.Show(u"CDMShare.htm");
  fe.Settle();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: Subscript out of range", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(fe.Title(), u"");
  EXPECT_TRUE(fe.CommandButtons().empty());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

TEST_F(IndustryTest, GoReadsTheTrimmedCodeAndABlankCodeSendsNothing) {
  Enter(u"txtCode", u"   ");
  Click(u"lnkGo");
  // The message is built from the label, trailing colon included.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please enter an Industry Code:!"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Read"});
  EXPECT_TRUE(Sent().empty());

  // " I01 " is sent as I01. The page keeps the read stamp and the code that was read.
  ReadCode(u" I01 ");
  EXPECT_EQ(Sent(), std::vector<BStr>{kRead + u"|I01"});
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
  EXPECT_EQ(Page().TimeStamp(), kStamp1);
  EXPECT_EQ(Page().CodeOnScreen(), u"I01");

  // Enter in the code box and on the link reads too.
  server.calls.clear();
  // Enter (13), whether in the code box or on the Go link, reads just as a click does.
  Enter(u"txtCode", u"I02");
  Key(u"txtCode", 13);
  EXPECT_EQ(Value(u"txtDescription"), u"RETAIL");
  Enter(u"txtCode", u"I01");
  Key(u"lnkGo", 13);
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
  EXPECT_EQ(Sent(), (std::vector<BStr>{kRead + u"|I02", kRead + u"|I01"}));
}

TEST_F(IndustryTest, TheMotorCoverTableGoesUnderTheMotorPrefix) {
  OpenTable(u"MotorCover");
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Motor Cover");
  // MotorCover goes under the Cavrel prefix. The save sends the stamp from the read, and the page
  // then keeps kStamp2 from the write reply.
  server.Answer(u"Cavrel.Maintenance.ReadMotorCover", u"01", Fields({kStamp1, u"COMPREHENSIVE"}));
  server.Answer(u"Cavrel.Maintenance.WriteMotorCover", u"01\uFFFB" + Fields({kStamp1, u"COMPREHENSIVE COVER"}),
                Fields({kStamp2, u"COMPREHENSIVE COVER"}));
  server.calls.clear();
  ReadCode(u"01");
  Enter(u"txtDescription", u"COMPREHENSIVE COVER");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Sent(), (std::vector<BStr>{u"Cavrel.Maintenance.ReadMotorCover|01",
                                       u"Cavrel.Maintenance.WriteMotorCover|01\uFFFB" + Fields({kStamp1, u"COMPREHENSIVE COVER"})}));
  EXPECT_EQ(Page().TimeStamp(), kStamp2);
}

// The button states as the record on the screen changes.
TEST_F(IndustryTest, TheButtonsFollowTheRecordOnTheScreen) {
  // The write answers status 1 (stale stamp) and the delete answers status 99.
  server.Answer(kWrite, u"I01\uFFFB" + Fields({kStamp1, u"MANUFACTURING"}), u"", 1);
  server.Answer(kDelete, u"I02\uFFFB" + kStamp1, u"", 99);
  struct Step {
    const char* situation;
    std::function<void()> act;
    bool save, del, onScreen;
    BStr stamp;
  };
  // A key typed in the code box turns both buttons off, and Shift (16) after restoring the code
  // turns them back on. A stale save turns both off but keeps the record. A not-found read or a
  // reset clears the record and the stamp. A delete answered 99 leaves both buttons on.
  const Step steps[] = {
      {"after load", [] {}, true, false, false, u""},
      {"read found", [&] { ReadCode(u"I01"); }, true, true, true, kStamp1},
      {"code edited away", [&] { Key(u"txtCode", u'X'); }, false, false, true, kStamp1},
      {"code edited back", [&] { El(u"txtCode")->SetValue(u"I01"), Key(u"txtCode", 16); },
       true, true, true, kStamp1},
      {"save answered 1", [&] { Command(u"cmdSaveBttn"); }, false, false, true, kStamp1},
      {"read found nothing", [&] { ReadCode(u"I09"); }, true, false, false, u""},
      {"reset", [&] { ui->Answer(ui::IDOK), Command(u"cmdResetBttn"); }, true, false, false, u""},
      {"read found again", [&] { ReadCode(u"I02"); }, true, true, true, kStamp1},
      {"delete answered 99", [&] { ui->Answer(ui::IDOK), Command(u"cmdDeleteBttn"); }, true, true, true, kStamp1},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(SaveDelete(), std::make_pair(s.save, s.del)) << s.situation;
    EXPECT_EQ(Page().RecordOnScreen(), s.onScreen) << s.situation;
    EXPECT_EQ(Page().TimeStamp(), s.stamp) << s.situation;
  }
}

TEST_F(IndustryTest, ANewRecordIsGeneratedThenSaved) {
  const BStr first = Fields({u"", u"MINING"});
  const BStr second = Fields({kStamp1, u"MINING AND QUARRYING"});
  // The first save sends an empty stamp and the trimmed "MINING" and is reported as generated. The
  // second sends kStamp1 from that reply and is reported as saved, leaving kStamp2.
  server.Answer(kWrite, u"I09\uFFFB" + first, Fields({kStamp1, u"MINING"}));
  server.Answer(kWrite, u"I09\uFFFB" + second, Fields({kStamp2, u"MINING AND QUARRYING"}));
  ReadCode(u"I09");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record not found."});
  Enter(u"txtDescription", u" MINING ");
  Command(u"cmdSaveBttn");
  Enter(u"txtDescription", u"MINING AND QUARRYING");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Record not found.", u"Record has been generated successfully.",
                                           u"Record has been saved successfully."}));
  EXPECT_EQ(Page().TimeStamp(), kStamp2);
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  // Back right after the save: the answer equals the screen, nothing is asked.
  ui->ClearTranscript();
  Command(u"cmdBackBttn");
  fe.Settle();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_TRUE(El(u"optIndustry")->Checked());
}

TEST_F(IndustryTest, TheEntryCheckStopsASaveWithoutCodeOrDescription) {
  // One case has an empty code and the other a blank description; both stop before any call.
  for (auto [code, description] : {std::pair{u"", u"MINING"}, std::pair{u"I09", u"   "}}) {
    ui->ClearTranscript();
    server.calls.clear();
    Enter(u"txtCode", code);
    Enter(u"txtDescription", description);
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"});
    EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Save"});
    EXPECT_TRUE(Sent().empty());
  }
}

TEST_F(IndustryTest, AStaleStampOnSaveOrDeleteLeavesOnlyResetReadAndBack) {
  // A stale answer to either save or delete turns both buttons off. The read in between turns them
  // back on and replaces the edited description with MANUFACTURING. Each stale box takes the
  // caption of the command that raised it.
  server.Answer(kWrite, u"I01\uFFFB" + Fields({kStamp1, u"MANUFACTURE"}), u"", 1);
  server.Answer(kDelete, u"I01\uFFFB" + kStamp1, u"", 1);
  ReadCode(u"I01");
  Enter(u"txtDescription", u"MANUFACTURE");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(SaveDelete(), std::make_pair(false, false));
  ReadCode(u"I01");
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(SaveDelete(), std::make_pair(false, false));
  const BStr stale = u"Record has been updated by another user since last read.\nPlease reload to continue.";
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{stale, u"Warning. This action will delete the record.\nAre you sure you want to proceed?", stale}));
  EXPECT_EQ(BoxCaptions(), (std::vector<BStr>{u"Save", u"Delete", u"Delete"}));
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
}

TEST_F(IndustryTest, DeleteAsksFirstAndResetsTheScreenWhenDone) {
  server.Answer(kDelete, u"I01\uFFFB" + kStamp1, u"");
  ReadCode(u"I01");
  // Cancel sends nothing; only the OK sends the delete with the stamp from the read.
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(Sent(), std::vector<BStr>{kRead + u"|I01"});
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(Sent().back(), kDelete + u"|I01\uFFFB" + kStamp1);
  EXPECT_EQ(BoxTexts().back(), u"Record has been deleted successfully.");
  EXPECT_EQ(Value(u"txtCode"), u"");
  EXPECT_EQ(Value(u"txtDescription"), u"");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  // A completed delete clears the screen and empties the last record.
  EXPECT_EQ(Page().LastRecord(), u"");
}

TEST_F(IndustryTest, ResetAsksAndClearsTheScreen) {
  ReadCode(u"I01");
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdResetBttn");
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Warning. This action will clear all data from the screen.\nAre you sure you want to proceed?"});
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_EQ(Value(u"txtCode"), u"");
  EXPECT_EQ(Value(u"txtDescription"), u"");
  EXPECT_FALSE(Page().RecordOnScreen());
  EXPECT_EQ(Page().CodeOnScreen(), u"");
}

TEST_F(IndustryTest, TheChangeCheckReportsOnlyAnEditedStoredRecord) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool changed;
  };
  // The change check is true only while the read record is still keyed, compared without case (i01
  // matches I01), and its description differs once trimmed. Added trailing blanks, a not-found
  // read and an emptied screen all count as unchanged.
  const Case cases[] = {
      {"nothing read", [] {}, false},
      {"another code typed after a read", [&] { ReadCode(u"I01"), Enter(u"txtCode", u"I02"), Enter(u"txtDescription", u"X"); }, false},
      {"the same code in another case", [&] { ReadCode(u"I01"), Enter(u"txtCode", u"i01"), Enter(u"txtDescription", u"X"); }, true},
      {"unchanged read", [&] { ReadCode(u"I01"); }, false},
      {"edited description", [&] { ReadCode(u"I01"), Enter(u"txtDescription", u"MANUFACTURE"); }, true},
      {"blanks added to the description", [&] { ReadCode(u"I01"), Enter(u"txtDescription", u"MANUFACTURING  "); }, false},
      {"a new code read as not found, then typed", [&] { ReadCode(u"I09"), Enter(u"txtDescription", u"MINING"); }, false},
      {"everything emptied", [&] { ReadCode(u"I01"), Enter(u"txtCode", u""), Enter(u"txtDescription", u""); }, false},
  };
  for (const Case& c : cases) {
    // Each case reopens the table, so no read from an earlier case stays on the page.
    OpenTable(u"Industry");
    c.act();
    EXPECT_EQ(Page().ChangeCheck(), c.changed) << c.name;
  }
}

TEST_F(IndustryTest, BackAsksAboutChangesAndYesSavesFirst) {
  server.Answer(kWrite, u"I01\uFFFB" + Fields({kStamp1, u"MANUFACTURE"}), Fields({kStamp2, u"MANUFACTURE"}));
  // Cancel stays.
  ReadCode(u"I01");
  Enter(u"txtDescription", u"MANUFACTURE");
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(fe.CurrentPage(), u"CDMShare.htm");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Industry'?"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Back"});
  // Yes saves, then goes back.
  ui->Answer(ui::IDYES);
  Command(u"cmdBackBttn");
  fe.Settle();
  const BStr write = kWrite + u"|I01\uFFFB" + Fields({kStamp1, u"MANUFACTURE"});
  EXPECT_NE(std::find(Sent().begin(), Sent().end(), write), Sent().end());
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
  EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;Industry");
}

TEST_F(IndustryTest, BackWithNoGoesBackUnsavedAndAFailedSaveStays) {
  // Status 99 on the write makes Yes stay on the page, while No leaves without saving.
  server.Answer(kWrite, u"I01\uFFFB" + Fields({kStamp1, u"MANUFACTURE"}), u"", 99);
  ReadCode(u"I01");
  Enter(u"txtDescription", u"MANUFACTURE");
  ui->Answer(ui::IDYES);
  Command(u"cmdBackBttn");
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMShare.htm");
  ui->Answer(ui::IDNO);
  Command(u"cmdBackBttn");
  fe.Settle();
  EXPECT_EQ(fe.CurrentPage(), u"CDMMain.htm");
}

TEST_F(IndustryTest, ASaveAnswered99EmptiesTheLastRecordSoBackAsksEvenUnedited) {
  // Status 99 on a write shows nothing but empties the last record, so even an unedited screen now
  // differs and Back asks.
  server.Answer(kWrite, u"I01\uFFFB" + Fields({kStamp1, u"MANUFACTURING"}), u"", 99);
  ReadCode(u"I01");
  Command(u"cmdSaveBttn");
  EXPECT_TRUE(BoxTexts().empty());  // 99 on a write shows nothing
  EXPECT_EQ(Page().LastRecord(), u"");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Industry'?"});
}

TEST_F(IndustryTest, DeleteAnswered99LeavesBothButtonsOn) {
  server.Answer(kDelete, u"I01\uFFFB" + kStamp1, u"", 99);
  ReadCode(u"I01");
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  // Status 99 on a delete shows the unknown-error box and keeps the record and both buttons.
  EXPECT_EQ(BoxTexts().back(), u"An unknown error has occurred.\nPlease consult your system administrator immediately.");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
}

TEST_F(IndustryTest, ARecordShorterThanTheScreenIsReportedByTheTrap) {
  // The answer holds only a stamp, fewer fields than the screen needs. The stamp is stored before
  // the trap reports the error, and a later read still works.
  server.Answer(kRead, u"I03", kStamp1);
  ReadCode(u"I03");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(Page().TimeStamp(), kStamp1);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  // The page stays usable.
  ReadCode(u"I01");
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
}

TEST_F(IndustryTest, SelectReadsTheOnlyRecordAtOnce) {
  // A browse with one row is read at once, so the calls are the browse and then the read of I02.
  server.Answer(kBrowse, u"", Fields({u"I02", u"RETAIL"}));
  Click(u"lnkSelect");
  EXPECT_EQ(Value(u"txtCode"), u"I02");
  EXPECT_EQ(Value(u"txtDescription"), u"RETAIL");
  EXPECT_TRUE(fe.Dialogs().empty());
  EXPECT_EQ(Sent(), (std::vector<BStr>{kBrowse + u"|", kRead + u"|I02"}));
}

TEST_F(IndustryTest, SelectChoosesAmongSeveralInTheSearchDialog) {
  // Two rows open the search dialog with the table's search name. The scripted choice of I02 is
  // then read into the screen.
  server.Answer(kBrowse, u"", Fields({u"I01", u"MANUFACTURING"}) + u"\uFFFF" + Fields({u"I02", u"RETAIL"}));
  fe.AnswerDialogWith(u"dlgSrch.htm", frontend::ChooseRowScript(u"I02"));
  Click(u"lnkSelect");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchIndustry");
  EXPECT_EQ(fe.Dialogs()[0].features, kSearchDialogFeatures);
  EXPECT_EQ(Value(u"txtCode"), u"I02");
  EXPECT_EQ(Value(u"txtDescription"), u"RETAIL");
}

TEST_F(IndustryTest, AnEmptyListAnsweredAsFoundOpensTheDialogWithAnEmptyFile) {
  // An empty list answered with the default status still opens the dialog, with no rows and no
  // box.
  server.Answer(kBrowse, u"", u"");
  fe.AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall& call) {
    auto dialog = frontend::DialogPage(call);
    EXPECT_TRUE(dialog && dialog->Rows().empty());
    return Variant(u"False");
  });
  Click(u"lnkSelect");
  EXPECT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(IndustryTest, SelectWithNothingFoundShowsTheMessageAndNoDialog) {
  // Status 1 on the browse shows "No record found." and opens no dialog.
  server.Answer(kBrowse, u"", u"", 1);
  Click(u"lnkSelect");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"No record found."});
  EXPECT_TRUE(fe.Dialogs().empty());
}

TEST_F(IndustryTest, TheDialogsAnswerFalseNothingOrNoItemOne) {
  // Status 99 opens the dialog with an empty list. A False, an empty Variant or an empty string
  // changes nothing. "True" without an item one raises one box. In every case the code stays I05
  // and only the browse is sent.
  server.Answer(kBrowse, u"", u"", 99);  // a failed browse opens the dialog with an empty list
  struct Case {
    Variant answer;
    std::size_t boxes;
  };
  const Case cases[] = {{Variant(u"False"), 0}, {Variant(), 0}, {Variant(u""), 0}, {Variant(u"True"), 1}};
  for (const Case& c : cases) {
    ui->ClearTranscript();
    server.calls.clear();
    fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) { return c.answer; });
    Enter(u"txtCode", u"I05");
    Click(u"lnkSelect");
    EXPECT_EQ(BoxTexts().size(), c.boxes);
    EXPECT_EQ(Sent(), std::vector<BStr>{kBrowse + u"|"});
    EXPECT_EQ(Value(u"txtCode"), u"I05");
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

// The search file as the dialog finds it (the test answers the dialog, so the file stays).
class SearchFileTest : public IndustryTest {
 protected:
  bool WithDialogPages() const override { return false; }
};

TEST_F(SearchFileTest, TheListIsWrittenAsUtf16WithoutMarkReplacingAnyEarlierFile) {
  // É is included so a character above 0x7F shows up in the bytes that are written.
  const BStr list = Fields({u"I01", u"MANUFACTURING \u00C9"}) + u"\uFFFF" + Fields({u"I02", u"RETAIL"});
  server.Answer(kBrowse, u"", list);
  auto file = files::ToLocalPath(BStr(kInstallationPath) + u"\\Temp\\mySelect.txt");
  { std::ofstream(file, std::ios::binary) << "an earlier, longer file's content that must go"; }
  std::string bytes;
  fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Variant(u"True;I01;MANUFACTURING");
  });
  Click(u"lnkSelect");
  // Each UTF-16 unit is written low byte first with no byte-order mark, so É (U+00C9) becomes the
  // bytes C9 00.
  std::string expected;
  for (char16_t c : list) {
    expected.push_back(static_cast<char>(c & 0xFF));
    expected.push_back(static_cast<char>(c >> 8));
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(Value(u"txtDescription"), u"MANUFACTURING");
}

// ---- the source page ----

const BStr kReadSource = u"DazoRodazaded.Maintenance.ReadSource";
const BStr kWriteSource = u"DazoRodazaded.Maintenance.WriteSource";

class SourceTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    server.Answer(u"DazoRodazaded.Maintenance.BrowseSourceGroup", u"",
                  Fields({u"SG1", u"DIRECT"}) + u"\uFFFF" + Fields({u"SG2", u"BROKER"}));
    // A source record is the stamp, description, type, group, commission flag and rebate flag.
    // S02's commission "X" is not "1".
    server.Answer(kReadSource, u"S01", Fields({kStamp1, u"WALK IN", u"DIRECT", u"SG2", u"1", u"0"}));
    server.Answer(kReadSource, u"S02", Fields({kStamp1, u"AGENCY", u"AGT", u"SG1", u"X", u"1"}));
    OpenPage(u"Source", u"CDMSourz.htm");
    ClearSeen();
  }
  void ReadCode(BStrView code) {
    Enter(u"txtSourceCode", code);
    Click(u"lnkGo");
  }
};

TEST_F(SourceTest, TheLoadFillsTheGroupListAndChoosesNone) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Source");
  auto options = El(u"cboSourceGroup")->Options();
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->Value(), u"SG1");
  EXPECT_EQ(options[0]->Text(), u"DIRECT");
  EXPECT_EQ(Value(u"cboSourceGroup"), u"");
  EXPECT_EQ(El(u"cboSourceGroup")->TabIndex(), 2);
  EXPECT_EQ(El(u"chkCommission")->TabIndex(), 3);
  EXPECT_EQ(El(u"chkRebate")->TabIndex(), 4);
  EXPECT_EQ(El(u"txtType")->MaxLength(), 127);
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
}

TEST_F(SourceTest, AFailedGroupBrowseLeavesThePagesListWithoutMessage) {
  // A failed group browse shows no message, leaves the one option the page already has, and still
  // sets up the four buttons.
  server.Answer(u"DazoRodazaded.Maintenance.BrowseSourceGroup", u"", u"", 99);
  OpenPage(u"Source", u"CDMSourz.htm");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(El(u"cboSourceGroup")->Options().size(), 1u);  // as the page has it
  EXPECT_EQ(fe.CommandButtons().size(), 4u);
}

// A flag box is ticked only by "1": S01 ticks commission, and S02 ticks rebate but not its "X"
// commission.
TEST_F(SourceTest, TheRecordFillsTheFieldsAndTheFlagsTickOnlyOnOne) {
  ReadCode(u"S01");
  EXPECT_EQ(Value(u"txtDescription"), u"WALK IN");
  EXPECT_EQ(Value(u"txtType"), u"DIRECT");
  EXPECT_EQ(Value(u"cboSourceGroup"), u"SG2");
  EXPECT_TRUE(El(u"chkCommission")->Checked());
  EXPECT_FALSE(El(u"chkRebate")->Checked());
  ReadCode(u"S02");
  EXPECT_FALSE(El(u"chkCommission")->Checked());
  EXPECT_TRUE(El(u"chkRebate")->Checked());
  // Saved again, the flag that was not "1" goes as "0"; and the change check sees the difference.
  EXPECT_TRUE(Page().ChangeCheck());
  const BStr record = Fields({kStamp1, u"AGENCY", u"AGT", u"SG1", u"0", u"1"});
  server.Answer(kWriteSource, u"S02\uFFFB" + record, Fields({kStamp2, u"AGENCY", u"AGT", u"SG1", u"0", u"1"}));
  Command(u"cmdSaveBttn");
  EXPECT_EQ(server.calls.back(), kWriteSource + u"|S02\uFFFB" + record);
  EXPECT_EQ(BoxTexts().back(), u"Record has been saved successfully.");
}

TEST_F(SourceTest, TheEntryCheckAsksForCodeDescriptionTypeAndGroup) {
  struct Case {
    BStr code, description, type, group;
  };
  // Each case leaves exactly one required field empty or blank: code, description, type or group.
  const Case cases[] = {{u"", u"D", u"T", u"SG1"}, {u"S09", u" ", u"T", u"SG1"}, {u"S09", u"D", u"  ", u"SG1"}, {u"S09", u"D", u"T", u""}};
  for (const Case& c : cases) {
    ui->ClearTranscript();
    server.calls.clear();
    Enter(u"txtSourceCode", c.code);
    Enter(u"txtDescription", c.description);
    Enter(u"txtType", c.type);
    if (c.group.empty())
      El(u"cboSourceGroup")->SetValue(u"");
    else
      dom::user::Choose(El(u"cboSourceGroup"), c.group);
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Data entry not complete!"}) << ToUtf8(c.code + c.group);
    EXPECT_TRUE(server.calls.empty());
  }
  // The flags may stay unticked.
  const BStr record = Fields({u"", u"D", u"T", u"SG1", u"0", u"0"});
  server.Answer(kWriteSource, u"S09\uFFFB" + record, Fields({kStamp1, u"D", u"T", u"SG1", u"0", u"0"}));
  dom::user::Choose(El(u"cboSourceGroup"), u"SG1");
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts().back(), u"Record has been generated successfully.");
}

TEST_F(SourceTest, GoBackResetAndSearchNameTheSourceTable) {
  // A blank code warns with the Source label. Reset then clears the type, the group and the flags
  // and puts focus back on the code box.
  Enter(u"txtSourceCode", u" ");
  Click(u"lnkGo");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please enter a Source Code!"});
  ReadCode(u"S01");
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_EQ(Value(u"txtType"), u"");
  EXPECT_EQ(Value(u"cboSourceGroup"), u"");
  EXPECT_FALSE(El(u"chkCommission")->Checked());
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"txtSourceCode"));
  // An empty browse still opens the dialog under SearchSource. An edited type then makes Back ask
  // about 'Source'.
  server.Answer(u"DazoRodazaded.Maintenance.BrowseSource", u"", u"");
  fe.AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall&) { return Variant(u"False"); });
  Click(u"lnkSelect");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchSource");
  ReadCode(u"S01");
  Enter(u"txtType", u"OTHER");
  ui->ClearTranscript();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Source'?"});
}

}  // namespace
}  // namespace pelmar::codemaster::test
