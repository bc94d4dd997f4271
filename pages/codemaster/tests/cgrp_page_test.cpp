// The class-group, extended-cover, region and state page on its page file with the scripted
// server: each table's set-up and save inputs, the toolbar and GridDataChanged through a page's
// life, Back, the detail rows' add and remove, the search, a delete that raises.
#include "client/proxy/client_proxy.h"
#include "pages/codemaster/pages/cdm_cgrp.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

const BStr kD = u"DazoRodazaded.Maintenance.";
const BStr kC = u"Cavrel.Maintenance.";

// F joins one record's fields with U+FFFE and Rows joins records with U+FFFF. For example,
// Rows({F({a, b}), F({c, d})}) gives a, U+FFFE, b, U+FFFF, c, U+FFFE, d, which is the shape the
// scripted server's browse and read answers take.
BStr F(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }
BStr Rows(std::initializer_list<BStr> rows) { return JoinText(std::vector<BStr>(rows), u"\uFFFF"); }

class CGrpTest : public CodeMasterTest {
 protected:
  // Each Answer scripts the reply to one call name with one argument. The browse answers fill the
  // selection lists that the page builds when it loads, and the read answers supply the records
  // that later tests fetch by code.
  void SetUp() override {
    CodeMasterTest::SetUp();
    server.Answer(kD + u"BrowseClassType", u"", Rows({F({u"P", u"PRIVATE"}), F({u"C", u"COMMERCIAL"})}));
    server.Answer(kC + u"BrowseMotorTariffRegion", u"", Rows({F({u"W", u"West Malaysia"}), F({u"E", u"East Malaysia"})}));
    server.Answer(kD + u"BrowseRegion", u"", Rows({F({u"N", u"NORTH"}), F({u"S", u"SOUTH"})}));
    server.Answer(kD + u"BrowseClass", u"\uFFFB1", Rows({F({u"PC01", u"PRIVATE CAR"}), F({u"CV01", u"GOODS"})}));
    server.Answer(kC + u"BrowseMotorCover", u"", Rows({F({u"C", u"COMPREHENSIVE"}), F({u"T", u"THIRD PARTY"})}));
    server.Answer(kD + u"ReadClassGroup", u"PC", F({u"PC", u"Private Cars", u"P"}));
    server.Answer(kD + u"ReadRegion", u"W1", F({u"W1", u"peninsular", u"W"}));
    server.Answer(kD + u"ReadState", u"10", F({u"10", u"SELANGOR", u"S"}));
    // WS has three detail rows: each detail column lists one value per row, separated by U+FFFD,
    // so row 2 is CV01, C, 2, 200, 20, B.
    server.Answer(kC + u"ReadMotorExtendedCover", u"WS",
                  F({u"WS", u"WINDSCREEN", u"F", u"PC01\uFFFDCV01\uFFFDPC01", u"C\uFFFDC\uFFFDT", u"1\uFFFD2\uFFFD3",
                     u"100\uFFFD200\uFFFD300", u"10\uFFFD20\uFFFD30", u"A\uFFFDB\uFFFDC"}));
    // NR has all six detail columns empty, which the page treats as no rows. ONE has a single row
    // whose last column, the clause code, is empty.
    server.Answer(kC + u"ReadMotorExtendedCover", u"NR", F({u"NR", u"NO ROWS", u"X", u"", u"", u"", u"", u"", u""}));
    server.Answer(kC + u"ReadMotorExtendedCover", u"ONE",
                  F({u"ONE", u"ONE ROW", u"S", u"PC01", u"C", u"5", u"0", u"0", u""}));
  }
  // Clears what was seen during the load, so a test's BoxTexts and calls checks start after the
  // page is set up.
  void Open(const BStr& table) {
    OpenPage(table, u"CDMCGrp.htm");
    ClearSeen();
  }
  // Throws when another page, such as the menu after Back, is current, so a test that has left the
  // page fails with a message instead of dereferencing null.
  CDMCGrp& P() {
    auto page = std::dynamic_pointer_cast<CDMCGrp>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMCGrp is not shown");
    return *page;
  }
  void Read(BStrView code) {
    Enter(u"txtVarCode", code);
    Click(u"lnkGoBttn");
  }
  bool MenuShown() { return std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass()) != nullptr; }
  // Each entry is the row id plus its class name, for example "Row1 clsOddRow", so a test checks
  // both the renumbering and the alternating row style.
  std::vector<BStr> RowIds() {
    std::vector<BStr> ids;
    for (const auto& row : P().Grid()->BodyTable()->Rows()) ids.push_back(row->Id() + u" " + row->ClassName());
    return ids;
  }
  // Returns the first matching call, so a caller clears server.calls before the step it checks.
  // "(none)" makes an absent call show up in the failure message.
  BStr Sent(BStrView prefix) {
    for (const BStr& c : server.calls)
      if (c.starts_with(prefix)) return c;
    return u"(none)";
  }
};

TEST_F(CGrpTest, EachTableSetsUpItsCaptionsListAndTitle) {
  struct Case {
    BStr table, title, codeCaption, selectCaption;
    std::vector<BStr> options;  // values after the empty first
    BStr addVisibility, colSpan;
  };
  // Only the extended cover shows lnkAdd, spans four columns and has a grid. Its nine
  // compute-method values come from none of the browse answers in SetUp, while the other three
  // lists are the rows answered there.
  const Case cases[] = {
      {u"ClassGroup", u"Class Group", u"Class Group Code: ", u"Class Type: ", {u"P", u"C"}, u"hidden", u"3"},
      {u"MotorExtendedCover", u"Motor Extended Cover", u"Motor Extended Cover Code: ", u"Compute Method: ",
       {u"S", u"P", u"Q", u"E", u"F", u"A", u"B", u"C", u"X"}, u"", u"4"},
      {u"Region", u"Region", u"Region Code: ", u"Motor Tariff Region: ", {u"W", u"E"}, u"hidden", u"3"},
      {u"State", u"State", u"State Code: ", u"Region: ", {u"N", u"S"}, u"hidden", u"3"},
  };
  for (const Case& c : cases) {
    // Each case opens a fresh page, so one table's set-up cannot leak into the next case.
    Open(c.table);
    EXPECT_EQ(fe.Title(), u"Code Master Maintenance : " + c.title);
    EXPECT_EQ(El(u"lblVarCode")->InnerText(), c.codeCaption);
    EXPECT_EQ(El(u"lblVarSelect")->InnerText(), c.selectCaption);
    std::vector<BStr> values;
    for (const auto& o : El(u"cboVarSelect")->Options()) values.push_back(o->Value());
    EXPECT_EQ(values, c.options) << ToUtf8(c.table);
    EXPECT_EQ(El(u"cboVarSelect")->Value(), u"");
    EXPECT_EQ(El(u"lnkAdd")->GetStyle().Visibility(), c.addVisibility) << ToUtf8(c.table);
    EXPECT_EQ(El(u"varColSpan")->GetAttribute(u"colSpan"), c.colSpan);
    // The pair is (Save on, Delete on): before any read, Save is on and Delete is off.
    EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
    EXPECT_EQ(P().Grid() != nullptr, c.table == u"MotorExtendedCover");
  }
  // The compute method's description follows the choice.
  dom::user::Choose(El(u"cboVarSelect"), u"Q");
  Open(u"MotorExtendedCover");
  // The value is set directly, and the click on the list is the event that the page answers by
  // showing the chosen method's description.
  El(u"cboVarSelect")->SetValue(u"F");
  Click(u"cboVarSelect");
  EXPECT_EQ(El(u"lblVarDetails")->InnerText(), u"Obtain fixed value from extended cover table setting.");
}

// The save inputs, golden, for each table: new and loaded records, the extended cover with no
// rows and with one row whose clause code is empty.
TEST_F(CGrpTest, SaveInputs) {
  struct Case {
    const char* what;
    BStr table;
    std::function<void()> screen;
    BStr sent;
  };
  // A write is the operation, '|', the code, U+FFFB, then the record. A new record sends an empty
  // first field where a loaded one repeats its code. The code is trimmed and upper-cased (" cv "
  // becomes CV). Class-group descriptions keep their case, while region and state ones are
  // upper-cased. Amounts gain two decimals (100 becomes 100.00), and with no rows only one empty
  // detail field follows the header fields.
  const Case cases[] = {
      {"new class group keeps the description's case", u"ClassGroup",
       [&] { Enter(u"txtVarCode", u" cv "), Enter(u"txtVarDesc", u" Commercial "), dom::user::Choose(El(u"cboVarSelect"), u"C"); },
       kD + u"WriteClassGroup|CV\uFFFB" + F({u"", u"Commercial", u"C"})},
      {"loaded class group", u"ClassGroup", [&] { Read(u"PC"); }, kD + u"WriteClassGroup|PC\uFFFB" + F({u"PC", u"Private Cars", u"P"})},
      {"loaded region upper-cased", u"Region", [&] { Read(u"W1"); }, kD + u"WriteRegion|W1\uFFFB" + F({u"W1", u"PENINSULAR", u"W"})},
      {"new state", u"State",
       [&] { Enter(u"txtVarCode", u"13"), Enter(u"txtVarDesc", u"sarawak"), dom::user::Choose(El(u"cboVarSelect"), u"S"); },
       kD + u"WriteState|13\uFFFB" + F({u"", u"SARAWAK", u"S"})},
      {"extended cover without rows", u"MotorExtendedCover", [&] { Read(u"NR"); },
       kC + u"WriteMotorExtendedCover|NR\uFFFB" + F({u"NR", u"NO ROWS", u"X", u""})},
      {"extended cover, one row with an empty clause", u"MotorExtendedCover", [&] { Read(u"ONE"); },
       kC + u"WriteMotorExtendedCover|ONE\uFFFB" + F({u"ONE", u"ONE ROW", u"S", u"PC01", u"C", u"5", u"0.00", u"0.00", u""})},
      {"extended cover, three rows", u"MotorExtendedCover", [&] { Read(u"WS"); },
       kC + u"WriteMotorExtendedCover|WS\uFFFB" +
           F({u"WS", u"WINDSCREEN", u"F", u"PC01\uFFFDCV01\uFFFDPC01", u"C\uFFFDC\uFFFDT", u"1\uFFFD2\uFFFD3",
              u"100.00\uFFFD200.00\uFFFD300.00", u"10.00\uFFFD20.00\uFFFD30.00", u"A\uFFFDB\uFFFDC"})},
  };
  for (const Case& c : cases) {
    Open(c.table);
    c.screen();
    // Without this, Sent's first match could be a write left over from an earlier case.
    server.calls.clear();
    Command(u"cmdSaveBttn");
    // Only the extended cover is written under kC; the other three tables go under kD.
    EXPECT_EQ(Sent(BStr(c.table == u"MotorExtendedCover" ? kC : kD) + u"Write"), c.sent) << c.what;
  }
  // One row with an empty clause comes back as one row.
  Open(u"MotorExtendedCover");
  Read(u"ONE");
  // The row with an empty clause is kept, not dropped. The details label follows the loaded method
  // S, the first kComputeMethods entry.
  EXPECT_EQ(RowIds(), std::vector<BStr>{u"Row1 clsOddRow"});
  EXPECT_EQ(El(u"Row1")->All(u"CMClauseCode")->Value(), u"");
  EXPECT_EQ(El(u"lblVarDetails")->InnerText(), BStr(kComputeMethods[0].description));
}

TEST_F(CGrpTest, EmptyCodeAndEntryChecks) {
  Open(u"MotorExtendedCover");
  Click(u"lnkGoBttn");
  // Go with an empty code warns under the Read caption and sends nothing.
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please enter a MotorExtendedCover Code!"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Read"});
  // The steps build on one another. Each save stops at the next missing piece, in the order code,
  // description, method, class, cover. The last step gives row 2 the same class and cover as row
  // 1, which the duplicate-key check refuses. No step reaches the server.
  const std::pair<std::function<void()>, BStr> steps[] = {
      {[] {}, u"Please enter MotorExtendedCover Code!"},
      {[&] { El(u"txtVarCode")->SetValue(u"NEW"); }, u"Please enter Description Code!"},
      {[&] { El(u"txtVarDesc")->SetValue(u"NEW COVER"); }, u"Please select an option!"},
      {[&] { El(u"cboVarSelect")->SetValue(u"F"), Click(u"lnkAdd"); }, u"Please select a Class!"},
      {[&] { El(u"Row1")->All(u"CMClassCode")->SetValue(u"PC01"); }, u"Please select a Cover!"},
      {[&] { El(u"Row1")->All(u"CMCoverCode")->SetValue(u"C"), Click(u"lnkAdd"),
             El(u"Row2")->All(u"CMClassCode")->SetValue(u"PC01"), El(u"Row2")->All(u"CMCoverCode")->SetValue(u"C"); },
       u"Duplicate Key Fields Found!"},
  };
  for (const auto& [act, message] : steps) {
    act();
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), std::vector<BStr>{message});
    EXPECT_TRUE(server.calls.empty());
  }
  // The code box: blanks inside refused, else trimmed and upper-cased.
  ClearSeen();
  // A code with an inner blank is refused and left as typed.
  Enter(u"txtVarCode", u"a b");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Code cannot contain spaces!"});
  EXPECT_EQ(Value(u"txtVarCode"), u"a b");
  // The value is set without keystrokes, so the trim and upper-casing shown next happen only when
  // focus leaves the document.
  El(u"txtVarCode")->SetValue(u" ws ");
  dom::user::Blur(fe.MainDocument());
  EXPECT_EQ(Value(u"txtVarCode"), u"WS");
}

// Toolbar and GridDataChanged through the extended-cover page's life.
TEST_F(CGrpTest, ToolbarAndGridDataChangedAcrossThePage) {
  Open(u"MotorExtendedCover");
  // The delete answer is keyed by the record as the page sends it after reading WS, with the
  // amounts already shown to two decimals.
  server.Answer(kC + u"DeleteMotorExtendedCover", u"WS\uFFFB" + F({u"WS", u"WINDSCREEN", u"F", u"PC01\uFFFDCV01\uFFFDPC01",
                                                                  u"C\uFFFDC\uFFFDT", u"1\uFFFD2\uFFFD3",
                                                                  u"100.00\uFFFD200.00\uFFFD300.00",
                                                                  u"10.00\uFFFD20.00\uFFFD30.00", u"A\uFFFDB\uFFFDC"}),
                u"");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::pair<bool, bool> buttons;
    bool gridChanged;
    std::size_t rows;
  };
  // Adding a row flags a grid change without enabling Delete, and a read clears the flag. A key
  // typed in the code box turns both buttons off. Restoring the code and pressing Shift (16) turns
  // them back on. Removing a row flags a change, while reset and delete leave no rows and clear
  // the flag.
  const Step steps[] = {
      {"load", [] {}, {true, false}, false, 0},
      {"add", [&] { Click(u"lnkAdd"); }, {true, false}, true, 1},
      {"read", [&] { Read(u"WS"); }, {true, true}, false, 3},
      {"key typed", [&] { Key(u"txtVarCode", u'X'); }, {false, false}, false, 3},
      {"code back", [&] { El(u"txtVarCode")->SetValue(u"WS"), Key(u"txtVarCode", 16); }, {true, true}, false, 3},
      {"remove row 2", [&] {
         dom::user::Click(El(u"Row2"));
         // The OK is queued before the click that raises the confirmation box.
         ui->Answer(ui::IDOK);
         Click(u"lnkDelete");
       }, {true, true}, true, 2},
      {"clear", [&] { ui->Answer(ui::IDOK), Command(u"cmdResetBttn"); }, {true, false}, false, 0},
      {"read again", [&] { Read(u"WS"); }, {true, true}, false, 3},
      {"delete", [&] { ui->Answer(ui::IDOK), Command(u"cmdDeleteBttn"); }, {true, false}, false, 0},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(SaveDelete(), s.buttons) << s.what;
    EXPECT_EQ(Values().GridDataChanged, s.gridChanged) << s.what;
    EXPECT_EQ(P().Grid()->GetNoOfDet(), static_cast<std::int32_t>(s.rows)) << s.what;
  }
}

TEST_F(CGrpTest, RemovingRowsRebuildsExactlyTheRowsKept) {
  Open(u"MotorExtendedCover");
  Read(u"WS");
  dom::user::Click(El(u"Row2"));
  ui->Answer(ui::IDOK);
  Click(u"lnkDelete");
  EXPECT_EQ(BoxTexts().back(), u"Warning. This action will delete the highlighted row.\nAre you sure you want to proceed?");
  // After row 2 goes, the old row 3 becomes Row2 with its clause C and the even style. Its percent
  // input's onInpChanged handler is rebuilt with the new row number 2.
  EXPECT_EQ(RowIds(), (std::vector<BStr>{u"Row1 clsOddRow", u"Row2 clsEvenRow"}));
  EXPECT_EQ(El(u"Row2")->All(u"CMClauseCode")->Value(), u"C");
  EXPECT_NE(El(u"Row2")->All(u"CMPercent")->GetAttribute(u"onInpChanged").find(u"{#,#}2'"), BStr::npos);
  // Down to no rows: the grid is empty, and the record goes with an empty detail part.
  for (int i = 0; i < 2; ++i) {
    dom::user::Click(El(u"Row1"));
    ui->Answer(ui::IDOK);
    Click(u"lnkDelete");
  }
  EXPECT_TRUE(RowIds().empty());
  ClearSeen();
  Command(u"cmdSaveBttn");
  // With every row removed, the write carries one empty detail field after code, description and
  // method.
  EXPECT_EQ(Sent(kC + u"Write"), kC + u"WriteMotorExtendedCover|WS\uFFFB" + F({u"WS", u"WINDSCREEN", u"F", u""}));
  // Cancel keeps the row.
  Click(u"lnkAdd");
  dom::user::Click(El(u"Row1"));
  ui->Answer(ui::IDCANCEL);
  Click(u"lnkDelete");
  EXPECT_EQ(RowIds().size(), 1u);
}

TEST_F(CGrpTest, BackAsksWithTheTitle) {
  struct Case {
    std::function<void()> act;
    int answer;
    bool asks, leaves;
  };
  // Nothing read leaves silently. An edited description asks: Cancel stays and No leaves unsaved.
  // Typing another code over the read record does not ask, since the change check covers only the
  // record that was read.
  const Case cases[] = {
      {[] {}, ui::IDNO, false, true},
      {[&] { Read(u"PC"), Enter(u"txtVarDesc", u"Private"); }, ui::IDCANCEL, true, false},
      {[&] { Read(u"PC"), Enter(u"txtVarDesc", u"Private"); }, ui::IDNO, true, true},
      {[&] { Read(u"PC"), El(u"txtVarCode")->SetValue(u"PX"); }, ui::IDNO, false, true},
  };
  for (const Case& c : cases) {
    Open(u"ClassGroup");
    c.act();
    ClearSeen();
    // An answer is queued only when a box is expected, so an unexpected box would find none.
    if (c.asks) ui->Answer(c.answer);
    Command(u"cmdBackBttn");
    if (c.asks)
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Class Group'?"});
    else
      EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(MenuShown(), c.leaves);
  }
}

TEST_F(CGrpTest, BackStillAsksAfterARefusedSave) {
  Open(u"ClassGroup");
  Read(u"PC");
  Enter(u"txtVarDesc", u"Private Vehicles");
  // Status 1 on the write is the refusal for a record changed since it was read; the edit stays
  // unsaved, so Back must still ask.
  server.Answer(kD + u"WriteClassGroup", u"PC\uFFFB" + F({u"PC", u"Private Vehicles", u"P"}), u"", 1);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(BoxTexts().back(), u"Record has been updated by another user since last read.\nPlease reload to continue.");
  ClearSeen();
  ui->Answer(ui::IDCANCEL);
  Command(u"cmdBackBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Class Group'?"});
  EXPECT_FALSE(MenuShown());
}

TEST_F(CGrpTest, SearchOneRowReadsSeveralOpenTheDialog) {
  Open(u"Region");
  // The typed "w" is searched as W. A single match is read straight away, without a dialog.
  server.Answer(kD + u"BrowseRegion", u"W", F({u"W1", u"PENINSULAR"}));
  Enter(u"txtVarCode", u"w");
  Click(u"lnkSearchBttn");
  EXPECT_TRUE(fe.Dialogs().empty());
  EXPECT_EQ(Value(u"txtVarDesc"), u"PENINSULAR");
  // After the read the code is W1, and two matches open the search dialog. An answer beginning
  // False chooses nothing, so the code stays W1.
  server.Answer(kD + u"BrowseRegion", u"W1", Rows({F({u"W1", u"A"}), F({u"W2", u"B"})}));
  fe.AnswerDialogWith(u"dlgSrch.htm", [](const frontend::DialogCall&) { return Variant(u"False;W2"); });
  Click(u"lnkSearchBttn");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].argument.ToBStr(), u"SearchRegionCode");
  EXPECT_EQ(Value(u"txtVarCode"), u"W1");
}

TEST_F(CGrpTest, ADeleteThatRaisesIsShownAndTheStatusIsDone) {
  Open(u"State");
  Read(u"10");
  // Unregistering the client proxy makes the delete fail inside the page. The trap shows a second
  // box after the confirmation and still sets the status back to Done.
  ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
  ClearSeen();
  ui->Answer(ui::IDOK);
  Command(u"cmdDeleteBttn");
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_NE(BoxTexts()[1].find(u"["), BStr::npos) << ToUtf8(BoxTexts()[1]);
  EXPECT_EQ(fe.MainWindow()->Status(), u"Done");
}

}  // namespace
}  // namespace pelmar::codemaster::test
