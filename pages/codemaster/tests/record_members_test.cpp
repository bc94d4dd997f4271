// What each second-generation page has of its own: the class page's blur rules, record, delete
// stamp and search; the designation's delete input, type check and search; the mortgagee's
// address lines and its town and state from the postcode; the postcode page without a search.
#include <fstream>
#include <iterator>

#include "pages/codemaster/pages/second_gen_pages.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// The stamp in the answered reads. It already has the layout DeleteStamp produces, so it is sent
// back unchanged.
const BStr kStamp = u"14-Jun-2024 10:00:00 AM";
// AppID prefix of every call these pages make; the server records each call as "<AppID>|<input>".
const BStr kMaint = u"DazoRodazaded.Maintenance.";

// Joins the fields of one record with U+FFFE.
BStr F(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }
// Joins the records of a browse result with U+FFFF.
BStr Rows(std::initializer_list<BStr> rows) { return JoinText(std::vector<BStr>(rows), u"\uFFFF"); }

class MemberTest : public CodeMasterTest {
 protected:
  // Answers the browses that fill the group and state lists, three postcode reads and two class
  // records. The third postcode answer has a single field, for the short-answer case. In a class
  // record the fifth field is the minimum policy premium, the seventh the commission and the
  // eighth the fleet flag, with "1" reading as checked.
  void SetUp() override {
    CodeMasterTest::SetUp();
    server.Answer(kMaint + u"BrowseClassGroup", u"", Rows({F({u"PC", u"PRIVATE"}), F({u"CV", u"COMMERCIAL"})}));
    server.Answer(kMaint + u"BrowseGLClassGroup", u"", Rows({F({u"GL1", u"MOTOR"})}));
    server.Answer(kMaint + u"BrowseState", u"", Rows({F({u"10", u"SELANGOR"}), F({u"14", u"WILAYAH PERSEKUTUAN"})}));
    server.Answer(kMaint + u"ReadPostal", u"50000", F({kStamp, u"KUALA LUMPUR", u"KL", u"14"}));
    server.Answer(kMaint + u"ReadPostal", u"40000", F({kStamp, u"SHAH ALAM", u"SA", u"10"}));
    server.Answer(kMaint + u"ReadPostal", u"11111", u"TOWN ONLY");
    server.Answer(kMaint + u"ReadClass", u"PC01",
                  F({kStamp, u"PRIVATE CAR", u"PC", u"GL1", u"1250", u"100", u"10", u"False"}));
    server.Answer(kMaint + u"ReadClass", u"CV01",
                  F({kStamp, u"GOODS VEHICLE", u"CV", u"GL1", u"900", u"50", u"12.5", u"1"}));
  }
  // Throws rather than dereferencing null when the shown page is no record page, so a test that
  // ended on the menu fails with a message.
  RecordPage& P() {
    auto page = std::dynamic_pointer_cast<RecordPage>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("no record page is shown");
    return *page;
  }
  // The user puts a text in a box and leaves it (a text the box's entry aid would refuse too).
  void Leave(BStrView id, BStrView text) {
    // Focus first so the blur has a box to leave; the value is set directly, not typed.
    dom::user::Focus(El(id));
    El(id)->SetValue(text);
    // Taking focus off the box on the document runs the box's blur rule.
    dom::user::Blur(fe.MainDocument());
    fe.Settle();
  }
  // True when a refusing blur rule put focus back on the box.
  bool Focused(BStrView id) { return fe.MainDocument()->ActiveElement() == El(id); }
  // The menu's class being current means Back left the record page.
  bool MenuShown() { return std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass()) != nullptr; }
  // The code typed, then the Go link reads the record.
  void Read(BStrView box, BStrView code) {
    Enter(box, code);
    Click(u"lnkGoBttn");
  }
};

// ---- class ----

TEST_F(MemberTest, ClassBlurRules) {
  // A new class page shows premiums as "0.00" and commission as "0". Codes are trimmed and
  // upper-cased unless they hold an inner space, which is refused and left as typed. Premiums are
  // grouped with two decimals only when numeric. A numeric commission stays as typed, while
  // letters or an empty box reset it to "0" with a message. No blur rule calls the server.
  OpenPage(u"Class", u"CDMClass.htm");
  EXPECT_EQ(Value(u"txtMinPolPrem"), u"0.00");
  EXPECT_EQ(Value(u"txtCommPercent"), u"0");
  EXPECT_EQ(El(u"txtMinPolPrem")->Behaviors().size(), 1u);
  struct Case {
    const char* what;
    BStr box, typed, shown;
    std::vector<BStr> boxes;  // message, title
    bool focusBack;
    BStr fix = u"";  // what the user then leaves in the box refused
  };
  const Case cases[] = {
      {"code trimmed and upper-cased", u"txtClsCode", u"  pc01 ", u"PC01", {}, false},
      {"code with an inner blank", u"txtClsCode", u" pc 01", u" pc 01", {u"Class Code cannot contain spaces!", u"Invalid entry"}, true, u"PC01"},
      {"description", u"txtClsDescription", u"  private car ", u"PRIVATE CAR", {}, false},
      {"premium grouped", u"txtMinPolPrem", u"1250.5", u"1,250.50", {}, false},
      {"premium typed grouped", u"txtMinEndtPrem", u"1,250.5", u"1,250.50", {}, false},
      {"premium no number", u"txtMinPolPrem", u"12a", u"12a", {}, false},
      {"commission number", u"txtCommPercent", u" 7.5", u" 7.5", {}, false},
      {"commission letters", u"txtCommPercent", u"ten", u"0", {u"Value must be numerical.", u"Invalid Data"}, true, u"5"},
      {"commission empty", u"txtCommPercent", u"", u"0", {u"Value must be numerical.", u"Invalid Data"}, true, u"5"},
  };
  for (const Case& c : cases) {
    ClearSeen();
    Leave(c.box, c.typed);
    EXPECT_EQ(Value(c.box), c.shown) << c.what;
    std::vector<BStr> seen;
    // Each box adds its text and then its caption, so an empty vector means no box was shown.
    for (const auto& b : ui->Transcript()) seen.insert(seen.end(), {b.text, b.caption});
    EXPECT_EQ(seen, c.boxes) << c.what;
    if (c.focusBack) {
      EXPECT_TRUE(Focused(c.box)) << c.what;
    }
    EXPECT_TRUE(server.calls.empty()) << c.what;
    // A refused box still holds focus; leaving it with an accepted text ends that state before the
    // next case.
    if (c.focusBack) Leave(c.box, c.fix);
  }
}

// CV01 reads with its fleet flag "1" checked and its commission as stored. Toggling only the fleet
// box is no change, so Back reaches the menu without asking. On PC01, with a premium changed, Save
// sends every field as shown: premiums grouped with two decimals, commission as is, and the fleet
// flag as "True".
TEST_F(MemberTest, ClassRecordSentAsShownWithTheFleetFlagAndFleetAloneIsNoChange) {
  OpenPage(u"Class", u"CDMClass.htm");
  Read(u"txtClsCode", u"CV01");
  EXPECT_TRUE(El(u"chkHasFleet")->Checked());
  EXPECT_EQ(Value(u"txtCommPercent"), u"12.5");
  // The fleet box alone: Back leaves without the question.
  Click(u"chkHasFleet");
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(MenuShown());

  OpenPage(u"Class", u"CDMClass.htm");
  Read(u"txtClsCode", u"PC01");
  EXPECT_FALSE(El(u"chkHasFleet")->Checked());
  Leave(u"txtMinPolPrem", u"2000");
  Click(u"chkHasFleet");
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_FALSE(server.calls.empty());
  EXPECT_EQ(server.calls[0], kMaint + u"WriteClass|PC01\uFFFB" +
                                 F({kStamp, u"PRIVATE CAR", u"PC", u"GL1", u"2,000.00", u"100.00", u"10", u"True"}));
}

// A stamp that parses as a date is rewritten in the layout of kStamp, on a 12-hour clock with AM
// or PM. "1/2/2024" comes out with day 01 of February, so the first number is read as the day. A
// text that is no date, and the empty text, pass unchanged.
TEST_F(MemberTest, ClassDeleteStamp) {
  const std::pair<BStr, BStr> cases[] = {
      {kStamp, kStamp},
      {u"2024-06-14 15:30:05", u"14-Jun-2024 03:30:05 PM"},
      {u"1/2/2024 9:05:00", u"01-Feb-2024 09:05:00 AM"},
      {u"stamp-7", u"stamp-7"},  // no date: sent as it came
      {u"", u""},
  };
  for (const auto& [stamp, sent] : cases) EXPECT_EQ(CDMClass::DeleteStamp(stamp), sent) << ToUtf8(stamp);

  // A full delete then sends the stored stamp, given in the other layout, reformatted.
  OpenPage(u"Class", u"CDMClass.htm");
  server.Answer(kMaint + u"ReadClass", u"MC01",
                F({u"2024-06-14 15:30:05", u"MOTORCYCLE", u"PC", u"GL1", u"50", u"10", u"5", u"False"}));
  server.Answer(kMaint + u"DeleteClass", u"MC01\uFFFB14-Jun-2024 03:30:05 PM", u"");
  Read(u"txtClsCode", u"MC01");
  ClearSeen();
  // The delete asks for confirmation; the queued OK lets it call DeleteClass.
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(server.calls, std::vector<BStr>{kMaint + u"DeleteClass|MC01\uFFFB14-Jun-2024 03:30:05 PM"});
  EXPECT_EQ(BoxTexts().back(), u"Record has been deleted successfully.");
}

// The search file as the dialog finds it (the test answers the dialog, so the file stays).
class ClassSearchTest : public MemberTest {
 protected:
  bool WithDialogPages() const override { return false; }
  void SetUp() override {
    MemberTest::SetUp();
    OpenPage(u"Class", u"CDMClass.htm");
    ClearSeen();
  }
  // The raw bytes of mySelect.txt in the installation's Temp folder; a missing file gives an empty
  // string.
  std::string FileBytes() {
    std::ifstream in(files::ToLocalPath(BStr(kInstallationPath) + u"\\Temp\\mySelect.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Little-endian UTF-16 without a byte order mark, low byte first: u'A' (0x0041) gives 0x41 then
  // 0x00.
  static std::string Utf16(const BStr& text) {
    std::string bytes;
    for (char16_t c : text) bytes.insert(bytes.end(), {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)});
    return bytes;
  }
};

TEST_F(ClassSearchTest, OneRowIsReadAtOnceSeveralGoToTheDialog) {
  server.Answer(kMaint + u"BrowseClass", u"PC\uFFFB0", F({u"PC01", u"PRIVATE CAR"}));
  Enter(u"txtClsCode", u"pc");
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(fe.Dialogs().empty());
  EXPECT_EQ(Value(u"txtClsCode"), u"PC01");
  EXPECT_EQ(Value(u"txtClsDescription"), u"PRIVATE CAR");
  EXPECT_EQ(server.calls, (std::vector<BStr>{kMaint + u"BrowseClass|PC\uFFFB0", kMaint + u"ReadClass|PC01"}));

  const BStr two = Rows({F({u"CV01", u"GOODS VEHICLE"}), F({u"PC01", u"PRIVATE CAR"})});
  server.Answer(kMaint + u"BrowseClass", u"\uFFFB0", two);
  std::string seenByDialog;
  fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) {
    seenByDialog = FileBytes();
    return Variant(u"True;CV01;GOODS VEHICLE");
  });
  Enter(u"txtClsCode", u"");
  Click(u"lnkSearchBttn");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchClassCode");
  EXPECT_EQ(fe.Dialogs()[0].features, kSearchDialogFeatures);
  EXPECT_EQ(seenByDialog, Utf16(two));
  EXPECT_EQ(Value(u"txtClsCode"), u"CV01");
  EXPECT_TRUE(El(u"chkHasFleet")->Checked());

  // The file holds exactly the last browse, shorter than the one before.
  server.Answer(kMaint + u"BrowseClass", u"CV01\uFFFB0", u"");
  fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) {
    seenByDialog = FileBytes();
    return Variant(u"False");
  });
  Click(u"lnkSearchBttn");
  EXPECT_EQ(fe.Dialogs().size(), 2u);
  EXPECT_EQ(seenByDialog, "");
  EXPECT_EQ(Value(u"txtClsCode"), u"CV01");
}

// The dialog answer is split on semicolons. No answer, an empty answer or a first item of False
// ends quietly. "True" without a code raises 9, and a first item that is no Boolean raises 13,
// both reported by the trap. Only the browse reaches the server, and the status ends at "Done".
TEST_F(ClassSearchTest, DialogAnswersWithoutItemOneOrBooleanAreReported) {
  server.Answer(kMaint + u"BrowseClass", u"\uFFFB0", u"");
  struct Case {
    Variant answer;
    BStr boxStart;  // "" no box
  };
  const Case cases[] = {{Variant(), u""},
                        {Variant(u""), u""},
                        {Variant(u"False;PC01"), u""},
                        {Variant(u"True"), u"9: "},
                        {Variant(u"maybe;PC01"), u"13: "}};
  for (const Case& c : cases) {
    ClearSeen();
    fe.AnswerDialogWith(u"dlgSrch.htm", [&](const frontend::DialogCall&) { return c.answer; });
    Click(u"lnkSearchBttn");
    if (c.boxStart.empty()) {
      EXPECT_TRUE(BoxTexts().empty());
    } else {
      ASSERT_EQ(BoxTexts().size(), 1u);
      EXPECT_EQ(BoxTexts()[0].rfind(c.boxStart, 0), 0u) << ToUtf8(BoxTexts()[0]);
    }
    EXPECT_EQ(server.calls, std::vector<BStr>{kMaint + u"BrowseClass|\uFFFB0"});
    EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
  }
}

// The blur left "abc" in the premium box, so Save fails converting it: the trap reports 13 before
// any call.
TEST_F(MemberTest, ClassPremiumThatIsNoNumberEndsTheSaveInTheTrap) {
  OpenPage(u"Class", u"CDMClass.htm");
  Enter(u"txtClsCode", u"PC09");
  Enter(u"txtClsDescription", u"X");
  Leave(u"txtMinPolPrem", u"abc");
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"13: Type mismatch", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

// ---- designation ----

TEST_F(MemberTest, DesignationTypeBlurDeleteInputAndSearch) {
  // The type box refuses an inner space, keeping its message, focus and text, and upper-cases a
  // trimmed letter. A read upper-cases the code but shows the stored type "m" as it came. The
  // delete input is built from the screen, so the edited description goes upper-cased while the
  // type stays "m".
  OpenPage(u"Designation", u"CDMDesig.htm");
  Leave(u"txtDesType", u"s m");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Code cannot contain spaces!"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Invalid entry"});
  EXPECT_TRUE(Focused(u"txtDesType"));
  EXPECT_EQ(Value(u"txtDesType"), u"s m");
  Leave(u"txtDesType", u" s ");
  EXPECT_EQ(Value(u"txtDesType"), u"S");

  server.Answer(kMaint + u"ReadDesignation", u"MGR", F({kStamp, u"MANAGER", u"m"}));
  Read(u"txtDesCode", u"mgr");
  EXPECT_EQ(Value(u"txtDesCode"), u"MGR");
  EXPECT_EQ(Value(u"txtDesType"), u"m");
  El(u"txtDesDesc")->SetValue(u"Senior manager");
  ClearSeen();
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  EXPECT_EQ(server.calls, std::vector<BStr>{kMaint + u"DeleteDesignation|MGR\uFFFB" + F({kStamp, u"SENIOR MANAGER", u"m"})});

  // The search browses with the code box's content, then opens the dialog with "SearchDesignCode".
  server.Answer(kMaint + u"BrowseDesignation", u"MGR", Rows({F({u"MGR", u"MANAGER"}), F({u"MGR2", u"MANAGER 2"})}));
  fe.AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall&) { return Variant(u"False"); });
  server.calls.clear();
  Click(u"lnkSearchBttn");
  EXPECT_EQ(server.calls, std::vector<BStr>{kMaint + u"BrowseDesignation|MGR"});
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchDesignCode");
}

// ---- mortgagee ----

TEST(MortgageeAddress, Join) {
  // Each line is trimmed and upper-cased, empty lines are dropped, and the rest are joined with CR
  // LF; inner double spaces stay.
  const std::pair<std::vector<BStr>, BStr> joins[] = {
      {{u"  a ", u"", u"c"}, u"A\r\nC"},
      {{u"", u"", u"c"}, u"C"},
      {{u"", u"  ", u""}, u""},
      {{u"1 jalan", u"taman  jaya", u"kl"}, u"1 JALAN\r\nTAMAN  JAYA\r\nKL"},
  };
  for (const auto& [lines, field] : joins) EXPECT_EQ(CDMMortg::JoinAddress(lines), field) << ToUtf8(field);
}

// The boxes of a stored address: every line shown, the third and further in the third box; "" empties
// all three. Read so, the page finds no change.
TEST_F(MemberTest, MortgageeAddressReachesTheBoxes) {
  OpenPage(u"Mortgagee", u"CDMMortg.htm");
  const std::pair<BStr, std::vector<BStr>> splits[] = {
      {u"", {u"", u"", u""}},
      {u"ONE", {u"ONE", u"", u""}},
      {u"ONE\r\nTWO", {u"ONE", u"TWO", u""}},
      {u"ONE\r\nTWO\r\nTHREE", {u"ONE", u"TWO", u"THREE"}},
      {u"ONE\r\nTWO\r\nTHREE\r\nFOUR", {u"ONE", u"TWO", u"THREE FOUR"}},
  };
  for (const auto& [field, boxes] : splits) {
    SCOPED_TRACE(ToUtf8(field));
    // Setting every box to "old" first proves each read overwrites all three, empty ones included.
    for (auto id : {u"txtMortAdd", u"txtMortAdd2", u"txtMortAdd3"}) El(id)->SetValue(u"old");
    server.Answer(kMaint + u"ReadMortgagee", u"MBB", F({kStamp, u"MAYBANK", field, u"50000", u"KUALA LUMPUR", u"14"}));
    Read(u"txtMortCode", u"MBB");
    EXPECT_EQ((std::vector<BStr>{Value(u"txtMortAdd"), Value(u"txtMortAdd2"), Value(u"txtMortAdd3")}), boxes);
    P().CheckDataChanged();
    EXPECT_FALSE(P().DataChanged());
  }
}

// A stored address of five lines goes back as stored after another field changed; a changed box
// gives its own line, the boxes left as shown their stored lines; Back right after a read asks
// nothing.
TEST_F(MemberTest, MortgageeAddressOfFiveLinesIsWrittenBackAsStored) {
  OpenPage(u"Mortgagee", u"CDMMortg.htm");
  const BStr address = u"MENARA MAYBANK\r\n100 JALAN TUN PERAK\r\nPUSAT BANDAR\r\n50050\r\nKUALA LUMPUR";
  server.Answer(kMaint + u"ReadMortgagee", u"MBB", F({kStamp, u"MAYBANK", address, u"50000", u"KUALA LUMPUR", u"14"}));
  struct Case {
    const char* name;
    const char16_t* box;
    const char16_t* typed;
    BStr nameWritten, written;
  };
  const Case cases[] = {
      {"the name changed", u"txtMortName", u"maybank berhad", u"MAYBANK BERHAD", address},
      {"the second line changed", u"txtMortAdd2", u" 1 jalan tun perak ", u"MAYBANK",
       u"MENARA MAYBANK\r\n1 JALAN TUN PERAK\r\nPUSAT BANDAR\r\n50050\r\nKUALA LUMPUR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading again before each case discards the previous case's edit.
    Read(u"txtMortCode", u"MBB");
    // Lines three to five share the third box, joined by single spaces.
    EXPECT_EQ(Value(u"txtMortAdd3"), u"PUSAT BANDAR 50050 KUALA LUMPUR");
    Enter(c.box, c.typed);
    ClearSeen();
    Command(u"cmdSaveBttn");
    ASSERT_FALSE(server.calls.empty());
    EXPECT_EQ(server.calls[0], kMaint + u"WriteMortgagee|MBB\uFFFB" +
                                   F({kStamp, c.nameWritten, c.written, u"50000", u"KUALA LUMPUR", u"14"}));
  }
  Read(u"txtMortCode", u"MBB");
  ClearSeen();
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(MenuShown());
}

TEST_F(MemberTest, MortgageeTownAndStateFollowThePostcode) {
  OpenPage(u"Mortgagee", u"CDMMortg.htm");
  EXPECT_EQ(El(u"txtMortPost")->TabIndex(), 8);
  EXPECT_EQ(El(u"cboMortState")->TabIndex(), 10);
  // Leaving the postcode box: the postal table's description and state.
  Leave(u"txtMortPost", u"40000");
  // The postal answer's second field gives the town and its fourth the state code.
  EXPECT_EQ(Value(u"txtMortTown"), u"SHAH ALAM");
  EXPECT_EQ(Value(u"cboMortState"), u"10");
  // An unknown postcode (empty answer) keeps the screen, silently.
  ClearSeen();
  Leave(u"txtMortPost", u"99999");
  EXPECT_EQ(Value(u"txtMortTown"), u"SHAH ALAM");
  EXPECT_EQ(Value(u"cboMortState"), u"10");
  EXPECT_TRUE(BoxTexts().empty());
  // An answer short of the state field: reported, the town already set, status "Done".
  Leave(u"txtMortPost", u"11111");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");

  // A read: four address lines fill the three boxes; town and state from the postcode 50000, kept
  // as the record's, so Back finds no change.
  server.Answer(kMaint + u"ReadMortgagee", u"MBB",
                F({kStamp, u"MAYBANK", u"L1\r\nL2\r\nL3\r\nL4", u"50000", u"OLD TOWN", u"10"}));
  // The read runs the postcode lookup as well: the record's own town and state give way to those
  // of postcode 50000. RecordFields holds the same values, so the change check compares against
  // what is shown.
  Read(u"txtMortCode", u"MBB");
  EXPECT_EQ(Value(u"txtMortAdd"), u"L1");
  EXPECT_EQ(Value(u"txtMortAdd2"), u"L2");
  EXPECT_EQ(Value(u"txtMortAdd3"), u"L3 L4");
  EXPECT_EQ(Value(u"txtMortTown"), u"KUALA LUMPUR");
  EXPECT_EQ(Value(u"cboMortState"), u"14");
  EXPECT_EQ(P().RecordFields()[4], u"KUALA LUMPUR");
  EXPECT_EQ(P().RecordFields()[5], u"14");
  P().CheckDataChanged();
  // Every stored line is shown, the fourth with the third: no change.
  EXPECT_FALSE(P().DataChanged());

  server.Answer(kMaint + u"ReadMortgagee", u"PBB",
                F({kStamp, u"PUBLIC BANK", u"MENARA PUBLIC\r\nJALAN AMPANG", u"12345", u"AMPANG", u"10"}));
  Read(u"txtMortCode", u"PBB");
  // Postcode 12345 is not in the postal table: town and state keep what the screen showed.
  EXPECT_EQ(Value(u"txtMortTown"), u"KUALA LUMPUR");
  EXPECT_EQ(Value(u"cboMortState"), u"14");
  ClearSeen();
  // Back asks nothing, so the town and state kept from the screen do not count as a change.
  Command(u"cmdBackBttn");
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(MenuShown());
}

// A new record is written with an empty stamp and an upper-cased code. Address boxes upper-case
// typed text but leave the trimming to the join, which also drops the empty second box. Town and
// state in the written record are those of the answered postcode 50000.
TEST_F(MemberTest, MortgageeSaveJoinsTheAddressLines) {
  OpenPage(u"Mortgagee", u"CDMMortg.htm");
  Enter(u"txtMortCode", u"hlb");
  Enter(u"txtMortName", u"hong leong");
  Enter(u"txtMortAdd", u"  a ");
  Enter(u"txtMortAdd3", u"c");
  EXPECT_EQ(Value(u"txtMortAdd"), u"  A ");  // upper-cased, not trimmed
  Enter(u"txtMortPost", u"50000");
  ClearSeen();
  Command(u"cmdSaveBttn");
  ASSERT_FALSE(server.calls.empty());
  EXPECT_EQ(server.calls[0],
            kMaint + u"WriteMortgagee|HLB\uFFFB" + F({u"", u"HONG LEONG", u"A\r\nC", u"50000", u"KUALA LUMPUR", u"14"}));
}

// ---- postcode ----

TEST_F(MemberTest, PostcodeHasNoSearchAndReadsItsState) {
  // The postcode page has no search link and starts with no state chosen. The read fills the
  // description, city and state, and the city box trims and upper-cases typed text, unlike the
  // mortgagee's address boxes.
  OpenPage(u"Postal", u"CDMPost.htm");
  EXPECT_FALSE(fe.MainDocument()->GetElementById(u"lnkSearchBttn"));
  EXPECT_EQ(El(u"cboPosState")->Value(), u"");
  server.Answer(kMaint + u"ReadPostal", u"40000", F({kStamp, u"SHAH ALAM", u"SA", u"10"}));
  Read(u"txtPosCode", u"40000");
  EXPECT_EQ(Value(u"txtPosDesc"), u"SHAH ALAM");
  EXPECT_EQ(Value(u"txtPosCity"), u"SA");
  EXPECT_EQ(Value(u"cboPosState"), u"10");
  Enter(u"txtPosCity", u" shah alam ");
  EXPECT_EQ(Value(u"txtPosCity"), u"SHAH ALAM");
}

}  // namespace
}  // namespace pelmar::codemaster::test
