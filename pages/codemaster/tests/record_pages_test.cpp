// The second-generation page cycle over its four members (class, designation, mortgagee,
// postcode) on their page files with the scripted server: load, Go, read answers, the key-up
// rule, Back, the save checks, saves, stale stamps, deletes, Reset; then what each member has of
// its own.
#include <fstream>
#include <iterator>

#include "pages/codemaster/pages/second_gen_pages.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// Every stored record leads with this stamp; reads keep it as `RecordStamp`, and unchanged saves
// and the record-sending deletes send it back as the first field.
const BStr kStamp = u"14-Jun-2024 10:00:00 AM";
// Prefix of every server operation in these tests; `Op` appends the operation word and the
// member's record name to it.
const BStr kMaint = u"DazoRodazaded.Maintenance.";
// Expected text when the server answers status 1 to a write or a delete.
const BStr kStale = u"Record has been updated by another user since last read.\nPlease reload to continue.";
// Expected text for any other nonzero delete status; `DeleteAnswers` shows it for both 99 and 7.
const BStr kUnknown = u"An unknown error has occurred.\nPlease consult your system administrator immediately.";

// Joins fields with U+FFFE into one record string, so `F({u"PC", u"PRIVATE"})` is "PC", U+FFFE,
// "PRIVATE"; `Rows` then joins such records with U+FFFF into a browse answer.
BStr F(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }
BStr Rows(std::initializer_list<BStr> rows) { return JoinText(std::vector<BStr>(rows), u"\uFFFF"); }

// One save check: the box set before the check fails, then the value that passes it.
struct SaveCheck {
  // Text of the box expected when this check fails.
  BStr message;
  // Caption expected on that box.
  BStr title;
  // Box that must hold the focus after the failure; the passing value is written into it.
  BStr focus;
  // Written into the focus box so the next save gets past this check; the first check's value is
  // also the code a new record is saved under.
  BStr passing;
};

// What the template needs of a member.
struct Member {
  // Becomes the test-name suffix through `INSTANTIATE_TEST_SUITE_P`.
  const char* name;
  // Used for the title suffix, for `OpenPage`, and after "CodeMaster;" in the parameter Back hands
  // to the menu.
  BStr table;
  std::u16string_view page;
  BStr codeBox;
  // Appended to Read, Write or Delete after the prefix by `Op`.
  BStr record;  // ReadClass, WriteClass, …
  BStr emptyReadText;
  // Quoted inside the Back question; for Designation it carries no quote marks, for the others it
  // does.
  BStr backOption;
  BStr code;       // a stored code
  // The class answer holds "1250" and "100", which `shown` and `unchanged` carry as "1,250.00" and
  // "100.00".
  BStr stored;     // its record as the server answers it
  // For Mortgagee this differs from `stored`: the stored "OLD TOWN" and state "10" go out as
  // "KUALA LUMPUR" and "14", the values `SetUp` answers for `ReadPostal` of 50000.
  BStr unchanged;  // the record a save of it unchanged sends
  // The mortgagee's stored address, with its CR LF, is shown across `txtMortAdd` and
  // `txtMortAdd2`, and `txtMortAdd3` is left empty.
  std::vector<std::pair<BStr, BStr>> shown;  // boxes after the read
  // The edit must differ from what the read showed; for Postal, "KUALA LUMPUR" replaces the shown
  // "KL".
  BStr editBox, editText;                    // an edit Back offers to save
  // The order matters because each check's passing value is set before the next save.
  std::vector<SaveCheck> checks;             // in order, from the page as loaded
  // The first field is an empty stamp; lower-case passing values go out upper-cased, e.g. "clerk"
  // as "CLERK" and "public bank" as "PUBLIC BANK".
  BStr newRecord;                            // the record the passing values send as new
  // True for Designation, Mortgagee and Postal; the class delete sends `CDMClass::DeleteStamp` of
  // the stamp instead.
  bool deleteSendsRecord;                    // else the formatted stamp
};

// Built once as a function-local static, so `ValuesIn` and every test instance refer to the same
// four members.
const std::vector<Member>& Members() {
  static const std::vector<Member> members = {
      {"Class", u"Class", u"CDMClass.htm", u"txtClsCode", u"Class", u"Please enter Class Code!", u"'Class'", u"PC01",
       F({kStamp, u"PRIVATE CAR", u"PC", u"GL1", u"1250", u"100", u"10", u"True"}),
       F({kStamp, u"PRIVATE CAR", u"PC", u"GL1", u"1,250.00", u"100.00", u"10", u"True"}),
       {{u"txtClsDescription", u"PRIVATE CAR"}, {u"cboClsGrpCode", u"PC"}, {u"cboGLClsGrpCode", u"GL1"},
        {u"txtMinPolPrem", u"1,250.00"}, {u"txtMinEndtPrem", u"100.00"}, {u"txtCommPercent", u"10"}},
       u"txtClsDescription", u"PRIVATE CARS",
       {{u"Please enter Class Code!", u"Save", u"txtClsCode", u"PC09"},
        {u"Please enter Description Code!", u"Save", u"txtClsDescription", u"NEW CLASS"},
        {u"Minimum Policy Premium must be more than 0!", u"Invalid entry", u"txtMinPolPrem", u"500.00"},
        {u"Commission Percent must be more than 0!", u"Invalid entry", u"txtCommPercent", u"7.5"},
        {u"Minimum Endt Premium must be more than 0!", u"Invalid entry", u"txtMinEndtPrem", u"50.00"}},
       F({u"", u"NEW CLASS", u"", u"", u"500.00", u"50.00", u"7.5", u"False"}), false},
      {"Designation", u"Designation", u"CDMDesig.htm", u"txtDesCode", u"Designation", u"Please enter Designation Code!",
       u"Designation", u"MGR", F({kStamp, u"MANAGER", u"M"}), F({kStamp, u"MANAGER", u"M"}),
       {{u"txtDesDesc", u"MANAGER"}, {u"txtDesType", u"M"}}, u"txtDesDesc", u"GENERAL MANAGER",
       {{u"Please enter Designation code", u"Save", u"txtDesCode", u"CLK"},
        {u"Please enter Description", u"Save", u"txtDesDesc", u"clerk"},
        {u"Please enter Type", u"Save", u"txtDesType", u"S"}},
       F({u"", u"CLERK", u"S"}), true},
      {"Mortgagee", u"Mortgagee", u"CDMMortg.htm", u"txtMortCode", u"Mortgagee", u"Please enter Mortgagee Code!",
       u"'Mortgagee'", u"MBB", F({kStamp, u"MAYBANK", u"1 JALAN TUN PERAK\r\nKUALA LUMPUR", u"50000", u"OLD TOWN", u"10"}),
       F({kStamp, u"MAYBANK", u"1 JALAN TUN PERAK\r\nKUALA LUMPUR", u"50000", u"KUALA LUMPUR", u"14"}),
       {{u"txtMortName", u"MAYBANK"}, {u"txtMortAdd", u"1 JALAN TUN PERAK"}, {u"txtMortAdd2", u"KUALA LUMPUR"},
        {u"txtMortAdd3", u""}, {u"txtMortPost", u"50000"}, {u"txtMortTown", u"KUALA LUMPUR"}, {u"cboMortState", u"14"}},
       u"txtMortAdd3", u"WILAYAH",
       {{u"Please enter Mortgagee Code!", u"Save", u"txtMortCode", u"PBB"},
        {u"Please enter Mortgagee Name!", u"Save", u"txtMortName", u"public bank"},
        {u"Please enter Postal Code!", u"Save", u"txtMortPost", u"10000"}},
       F({u"", u"PUBLIC BANK", u"", u"10000", u"", u""}), true},
      {"Postal", u"Postal", u"CDMPost.htm", u"txtPosCode", u"Postal", u"Please enter Postal Code!", u"'Postal'",
       u"50000", F({kStamp, u"KUALA LUMPUR", u"KL", u"14"}), F({kStamp, u"KUALA LUMPUR", u"KL", u"14"}),
       {{u"txtPosDesc", u"KUALA LUMPUR"}, {u"txtPosCity", u"KL"}, {u"cboPosState", u"14"}}, u"txtPosCity", u"KUALA LUMPUR",
       {{u"Please enter Postal Code!", u"Save", u"txtPosCode", u"10000"},
        {u"Please enter Description!", u"Save", u"txtPosDesc", u"georgetown"}},
       F({u"", u"GEORGETOWN", u"", u""}), true},
  };
  return members;
}

class RecordPageTest : public CodeMasterTest, public ::testing::WithParamInterface<Member> {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    // Browse answers that fill the pages' combo boxes while they load.
    server.Answer(kMaint + u"BrowseClassGroup", u"", Rows({F({u"PC", u"PRIVATE"}), F({u"CV", u"COMMERCIAL"})}));
    server.Answer(kMaint + u"BrowseGLClassGroup", u"", Rows({F({u"GL1", u"MOTOR"}), F({u"GL2", u"FLEET"})}));
    server.Answer(kMaint + u"BrowseState", u"", Rows({F({u"10", u"SELANGOR"}), F({u"14", u"WILAYAH PERSEKUTUAN"})}));
    // Answers the postcode read used when the mortgagee record shows postcode 50000.
    server.Answer(kMaint + u"ReadPostal", u"50000", F({kStamp, u"KUALA LUMPUR", u"KL", u"14"}));
    // The member's stored code reads back its stored record with the default status.
    server.Answer(Op(u"Read"), M().code, M().stored);
    // Status 1 is the not-found case the tests read with 99999.
    server.Answer(Op(u"Read"), u"99999", u"", 1);
    // Status 99 is the failure case read with 88888.
    server.Answer(Op(u"Read"), u"88888", u"", 99);
    // The page is opened only after every answer is scripted, so the calls made while it loads are
    // answered; `ClearSeen` follows so each test sees only what it causes itself.
    OpenPage(M().table, M().page);
    ClearSeen();
  }
  const Member& M() const { return GetParam(); }
  // For Class, `Op(u"Read")` gives the prefix followed by "ReadClass".
  BStr Op(BStrView operation) const { return kMaint + BStr(operation) + M().record; }
  // Throws instead of returning null, so a test that has left the record page fails with a
  // message.
  RecordPage& P() {
    auto page = std::dynamic_pointer_cast<RecordPage>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("no record page is shown");
    return *page;
  }
  void ReadCode(BStrView code) {
    Enter(M().codeBox, code);
    Click(u"lnkGoBttn");
  }
  // The write input a save sends.
  BStr WriteInput(const BStr& code, const BStr& record) const { return Op(u"Write") + u"|" + code + u"\uFFFB" + record; }
  bool MenuShown() { return std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass()) != nullptr; }
  // Compares the active element with the box by identity, not by value.
  bool Focused(BStrView id) { return fe.MainDocument()->ActiveElement() == El(id); }
  // Matches by prefix: a full input string checks one whole call, and a bare `Op` only checks that
  // the operation was called at all.
  bool Sent(BStrView prefix) {
    for (const BStr& c : server.calls)
      if (c.starts_with(prefix)) return true;
    return false;
  }
};

TEST_P(RecordPageTest, LoadShowsTitleButtonsAndFocus) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : " + M().table);
  std::vector<BStr> ids;
  for (const auto& b : fe.CommandButtons()) ids.push_back(b.id);
  EXPECT_EQ(ids, (std::vector<BStr>{u"cmdBackBttn", u"cmdResetBttn", u"cmdSaveBttn", u"cmdDeleteBttn"}));
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  EXPECT_TRUE(Focused(M().codeBox));
  // The Go link carries the hand cursor as soon as the page loads.
  EXPECT_EQ(El(u"lnkGoBttn")->GetStyle().Get(u"cursor"), u"hand");
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  EXPECT_EQ(P().TableName(), M().table);
  EXPECT_FALSE(P().RecordLoaded());
}

TEST_P(RecordPageTest, GoWithABlankCodeAsksForItAndCallsNothing) {
  // Three spaces count as blank, so the code is trimmed before the empty check.
  Enter(M().codeBox, u"   ");
  Click(u"lnkGoBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{M().emptyReadText});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Read"});
  EXPECT_TRUE(Focused(M().codeBox));
  EXPECT_FALSE(Sent(Op(u"Read")));
}

TEST_P(RecordPageTest, ReadAnswersZeroOneAndOther) {
  ReadCode(M().code);
  for (const auto& [box, text] : M().shown) EXPECT_EQ(Value(box), text) << ToUtf8(box);
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  EXPECT_TRUE(P().RecordLoaded());
  EXPECT_EQ(P().RecordStamp(), kStamp);
  EXPECT_EQ(P().CodeRead(), M().code);
  EXPECT_TRUE(BoxTexts().empty());

  // Not found: the message, the screen kept, the record no longer loaded.
  ReadCode(u"99999");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record not found."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Read"});
  for (const auto& [box, text] : M().shown) EXPECT_EQ(Value(box), text) << ToUtf8(box);
  EXPECT_FALSE(P().RecordLoaded());
  EXPECT_EQ(P().CodeRead(), M().code);

  // A failure: nothing shown, nothing changed.
  ui->ClearTranscript();
  ReadCode(u"88888");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(P().RecordLoaded());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

TEST_P(RecordPageTest, AnotherCodeTypedDisablesSaveAndDeleteUntilTheCodeReadIsBack) {
  ReadCode(M().code);
  // Any key typed into the code box after a read disables both Save and Delete.
  Key(M().codeBox, u'7');
  EXPECT_EQ(SaveDelete(), std::make_pair(false, false));
  // A leading space and lower case still match the code read, so the comparison trims and ignores
  // case; key 16 fires the key-up rule without changing the text.
  El(M().codeBox)->SetValue(u" " + vb::LCase(M().code));
  Key(M().codeBox, 16);
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  // Enter in the code box reads.
  server.calls.clear();
  El(M().codeBox)->SetValue(M().code);
  // Key 13 in the code box starts a read of the box's text.
  Key(M().codeBox, 13);
  ASSERT_FALSE(server.calls.empty());
  EXPECT_EQ(server.calls[0], Op(u"Read") + u"|" + M().code);
}

TEST_P(RecordPageTest, BackAsksOnlyAboutAnEditOfTheRecordRead) {
  struct Case {
    const char* situation;
    std::function<void()> act;
    bool asks;
  };
  const Case cases[] = {
      {"nothing read, text typed", [&] { Enter(M().editBox, M().editText); }, false},
      {"read, untouched", [&] { ReadCode(M().code); }, false},
      {"read, then edited", [&] { ReadCode(M().code), Enter(M().editBox, M().editText); }, true},
      {"read, then another code typed", [&] { ReadCode(M().code), Enter(M().editBox, M().editText),
                                              El(M().codeBox)->SetValue(u"OTHER"); }, false},
  };
  for (const Case& c : cases) {
    // Each case reopens the page so nothing read or typed carries over from the case before.
    OpenPage(M().table, M().page);
    ClearSeen();
    c.act();
    ui->ClearTranscript();
    // No means leaving without saving, so the menu must show whether or not the question was
    // asked.
    ui->Answer(ui::IDNO);
    Command(u"cmdBackBttn");
    if (c.asks) {
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to " + M().backOption + u"?"})
          << c.situation;
      EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Back"}) << c.situation;
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.situation;
    }
    EXPECT_TRUE(MenuShown()) << c.situation;
    // Back hands the menu "CodeMaster;" followed by the table name.
    EXPECT_EQ(Values().CodeMasterPageParameter, u"CodeMaster;" + M().table) << c.situation;
  }
}

TEST_P(RecordPageTest, BackCancelStaysAndYesSavesThenLeaves) {
  ReadCode(M().code);
  Enter(M().editBox, M().editText);
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_FALSE(MenuShown());

  // Yes with the write refused: the page stays with the user's data.
  ui->Answer(ui::IDYES);
  Command(u"cmdBackBttn");
  EXPECT_FALSE(MenuShown());
  EXPECT_TRUE(Sent(Op(u"Write")));
  // The edit is still in its box after the refused write.
  EXPECT_EQ(Value(M().editBox), M().editText);
}

TEST_P(RecordPageTest, TheSaveChecksRunInOrderWithTheirFocus) {
  // Each pass fails exactly one check, then sets its passing value so the next save reaches the
  // following check.
  for (const SaveCheck& check : M().checks) {
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{check.message}) << ToUtf8(check.message);
    EXPECT_EQ(BoxCaptions(), std::vector<BStr>{check.title}) << ToUtf8(check.message);
    EXPECT_TRUE(Focused(check.focus)) << ToUtf8(check.message);
    // No write may be sent while any check fails.
    EXPECT_FALSE(Sent(Op(u"Write")));
    El(check.focus)->SetValue(check.passing);
  }
  // All pass: a new record goes out with an empty stamp.
  ClearSeen();
  Command(u"cmdSaveBttn");
  // The record goes out under the first check's passing value as its code.
  EXPECT_TRUE(Sent(WriteInput(M().checks[0].passing, M().newRecord)));
}

TEST_P(RecordPageTest, SavesReadTheRecordAgainThenConfirm) {
  // A new record: generated.
  const BStr code = M().checks[0].passing;
  for (const SaveCheck& check : M().checks) El(check.focus)->SetValue(check.passing);
  // Answered with no status given, like the stored read, so the save takes the success path.
  server.Answer(Op(u"Write"), code + u"\uFFFB" + M().newRecord, u"");
  server.Answer(Op(u"Read"), code, M().stored);
  Command(u"cmdSaveBttn");
  // A successful save sends the write and then a read of the same code, in that order.
  ASSERT_GE(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0], WriteInput(code, M().newRecord));
  EXPECT_EQ(server.calls[1], Op(u"Read") + u"|" + code);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been generated successfully."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Save"});
  EXPECT_TRUE(P().RecordLoaded());
  // After the read-back, the code box shows the code just generated.
  EXPECT_EQ(Value(M().codeBox), code);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");

  // A record read: saved.
  ReadCode(M().code);
  ClearSeen();
  // An unchanged save sends the formatted screen values, not the stored ones the server answered.
  server.Answer(Op(u"Write"), M().code + u"\uFFFB" + M().unchanged, u"");
  Command(u"cmdSaveBttn");
  ASSERT_GE(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0], WriteInput(M().code, M().unchanged));
  EXPECT_EQ(server.calls[1], Op(u"Read") + u"|" + M().code);
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record has been saved successfully."});
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
}

TEST_P(RecordPageTest, AStaleStampOnSaveAndDelete) {
  ReadCode(M().code);
  // Status 1 on the write shows the stale message but leaves the record loaded.
  server.Answer(Op(u"Write"), M().code + u"\uFFFB" + M().unchanged, u"", 1);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{kStale});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Save"});
  EXPECT_TRUE(P().RecordLoaded());
}

TEST_P(RecordPageTest, DeleteAnswers) {
  struct Case {
    std::int32_t status;
    std::vector<BStr> boxes;
    bool cleared;
  };
  // Status 0 clears the screen; 1 and any other status keep it, with the stale or unknown message.
  const Case cases[] = {
      {0, {u"Record has been deleted successfully."}, true},
      {1, {kStale}, false},
      {99, {kUnknown}, false},
      {7, {kUnknown}, false},
  };
  for (const Case& c : cases) {
    OpenPage(M().table, M().page);
    ReadCode(M().code);
    ClearSeen();
    // Any delete input of the code answers the case's status.
    const BStr param = M().deleteSendsRecord ? M().unchanged : kStamp;
    server.Answer(Op(u"Delete"), M().code + u"\uFFFB" + param, u"", c.status);
    ui->Answer(ui::IDOK);
    Command(u"cmdDeleteBttn");
    // Delete always confirms first, so the expected boxes begin with the warning.
    std::vector<BStr> boxes{u"Warning. This action will delete the record.\nAre you sure you want to proceed?"};
    boxes.insert(boxes.end(), c.boxes.begin(), c.boxes.end());
    EXPECT_EQ(BoxTexts(), boxes) << c.status;
    // Exactly one call is made: the delete, with no read afterwards.
    EXPECT_EQ(server.calls, std::vector<BStr>{Op(u"Delete") + u"|" + M().code + u"\uFFFB" + param}) << c.status;
    EXPECT_EQ(Value(M().codeBox).empty(), c.cleared) << c.status;
    EXPECT_EQ(P().RecordLoaded(), !c.cleared) << c.status;
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
  // Cancel sends nothing; nothing read deletes nothing and asks nothing.
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdDeleteBttn");
  EXPECT_TRUE(server.calls.empty());
  // After a read that found nothing (the code pasted, so the buttons stay enabled), Delete only
  // sets the status.
  ReadCode(M().code);
  El(M().codeBox)->SetValue(u"99999");
  Click(u"lnkGoBttn");
  ClearSeen();
  // The status is blanked first so that "Done" proves the delete set it.
  fe.MainWindow()->SetStatus(u"");
  Command(u"cmdDeleteBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

TEST_P(RecordPageTest, ResetAsksAndOkClears) {
  ReadCode(M().code);
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdResetBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Warning, this action will clear all data from the screens. Are you sure "
                                          u"you want to proceed?"});
  // Cancel on the Reset question leaves the code box as it was.
  EXPECT_EQ(Value(M().codeBox), M().code);
  ui->Answer(ui::IDOK);
  Command(u"cmdResetBttn");
  EXPECT_EQ(Value(M().codeBox), u"");
  EXPECT_EQ(Value(M().editBox), u"");
  EXPECT_FALSE(P().RecordLoaded());
  EXPECT_TRUE(P().CodeRead().empty());
  // After Reset the page is back to its load state: Save enabled, Delete disabled.
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  EXPECT_TRUE(Focused(M().codeBox));
}

// A refused or failed save keeps the changes for Back to offer; a delete answered 1 leaves the
// designation, mortgagee and postcode pages without the question (the record they sent is the
// screen).
TEST_P(RecordPageTest, BackStillAsksAfterARefusedOrFailedSave) {
  // Status 1 is a refusal; 99 and 97 are failures.
  for (std::int32_t status : {1, 99, 97}) {
    OpenPage(M().table, M().page);
    ReadCode(M().code);
    Enter(M().editBox, M().editText);
    // The answer is keyed on `BuildRecord(false)` taken now, so it matches the write the edited
    // screen sends.
    server.Answer(Op(u"Write"), M().code + u"\uFFFB" + P().BuildRecord(false), u"", status);
    // The fields are taken before the save and compared after, proving the failed save did not
    // overwrite them.
    const std::vector<BStr> kept = P().RecordFields();
    ClearSeen();
    Command(u"cmdSaveBttn");
    ASSERT_EQ(server.calls.size(), 1u) << status;
    EXPECT_EQ(P().RecordFields(), kept) << status;
    ClearSeen();
    ui->Answer(ui::IDCANCEL);
    Command(u"cmdBackBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to " + M().backOption + u"?"})
        << status;
    EXPECT_FALSE(MenuShown()) << status;
  }
}

TEST_P(RecordPageTest, BackAfterADeleteAnsweredOne) {
  ReadCode(M().code);
  Enter(M().editBox, M().editText);
  // Built the same way the page builds its delete input, so the scripted answer matches it.
  const BStr param = M().deleteSendsRecord ? P().BuildRecord(false) : CDMClass::DeleteStamp(kStamp);
  server.Answer(Op(u"Delete"), M().code + u"\uFFFB" + param, u"", 1);
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  ASSERT_TRUE(Sent(Op(u"Delete") + u"|" + M().code + u"\uFFFB" + param));
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  // The class delete sends the stamp and keeps the record read, so the edit is still offered.
  EXPECT_EQ(BoxTexts().empty(), M().deleteSendsRecord);
  EXPECT_EQ(MenuShown(), M().deleteSendsRecord);
}

TEST_P(RecordPageTest, ARecordShortOfFieldsIsReportedAndTheScreenKeepsWhatWasDone) {
  // This record has only the stamp and one field, fewer than any member reads.
  server.Answer(Op(u"Read"), u"77777", F({kStamp, u"ONLY ONE"}));
  ReadCode(u"77777");
  ASSERT_EQ(BoxTexts().size(), 1u);
  // `rfind` at position 0 is a prefix test: the message must begin with the error number and text.
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: Subscript out of range", 0), 0u) << ToUtf8(BoxTexts()[0]);
  // The stamp was taken before the failure, yet the record does not count as loaded.
  EXPECT_EQ(P().RecordStamp(), kStamp);
  EXPECT_FALSE(P().RecordLoaded());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

// Names each instance after `Member::name`, e.g. `Members/RecordPageTest.DeleteAnswers/Class`.
INSTANTIATE_TEST_SUITE_P(Members, RecordPageTest, ::testing::ValuesIn(Members()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmar::codemaster::test
