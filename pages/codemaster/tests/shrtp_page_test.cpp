// The short-period rate page on its page file with the scripted server: the save inputs, the
// checks in order, the toolbar and GridDataChanged through the page's life, Back.
#include "pages/codemaster/pages/cdm_shrtp.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// Prefix of every server operation on this page.
const BStr kD = u"DazoRodazaded.Maintenance.";

// Joins fields with U+FFFE; inside a field the grid's rows are joined with U+FFFD, as in the P
// answer below.
BStr F(std::initializer_list<BStr> fields) { return JoinText(std::vector<BStr>(fields), u"\uFFFE"); }
BStr Rows(std::initializer_list<BStr> rows) { return JoinText(std::vector<BStr>(rows), u"\uFFFF"); }

class ShrtPTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    // Three class types fill the class-type combo when the page loads.
    server.Answer(kD + u"BrowseClassType", u"", Rows({F({u"P", u"PRIVATE"}), F({u"C", u"COMMERCIAL"}), F({u"M", u"MOTORCYCLE"})}));
    // The class type, then the durations, units and rates columns, each holding three rows: (1, M,
    // 25), (3, M, 50), (6, M, 75).
    server.Answer(kD + u"ReadShortPeriod", u"P", F({u"P", u"1\uFFFD3\uFFFD6", u"M\uFFFDM\uFFFDM", u"25\uFFFD50\uFFFD75"}));
    // Status 1 makes C the not-found case.
    server.Answer(kD + u"ReadShortPeriod", u"C", u"", 1);
    OpenPage(u"ShortPeriod", u"CDMShrtP.htm");
    ClearSeen();
  }
  CDMShrtP& P() {
    auto page = std::dynamic_pointer_cast<CDMShrtP>(fe.CurrentPageClass());
    if (!page) throw std::runtime_error("CDMShrtP is not shown");
    return *page;
  }
  // Chooses the type as a user would, then clicks Go.
  void Read(BStrView type) {
    dom::user::Choose(El(u"cboClsTypeCode"), type);
    Click(u"lnkGoBttn");
  }
  // Selects the row, scripts OK for the confirmation, then deletes.
  void RemoveRow(BStrView rowId) {
    dom::user::Click(El(rowId));
    ui->Answer(ui::IDOK);
    Click(u"lnkDelete");
  }
  bool MenuShown() { return std::dynamic_pointer_cast<CDMMain>(fe.CurrentPageClass()) != nullptr; }
  // Returns the first matching call, or "(none)", so a failed `EXPECT_EQ` prints what was actually
  // sent.
  BStr Sent(BStrView prefix) {
    for (const BStr& c : server.calls)
      if (c.starts_with(prefix)) return c;
    return u"(none)";
  }
};

TEST_F(ShrtPTest, LoadReadAndSaveInputs) {
  EXPECT_EQ(fe.Title(), u"Code Master Maintenance : Short Period");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, false));
  // The units list is filled when the page loads, each entry joining code and name with U+FFFE.
  EXPECT_EQ(Values().DurationUOMList, (std::vector<BStr>{u"D\uFFFEDAY", u"M\uFFFEMONTH"}));
  Read(u"P");
  EXPECT_EQ(P().Grid()->GetNoOfDet(), 3);
  EXPECT_EQ(El(u"Row3")->All(u"lblRate")->Value(), u"75");
  EXPECT_EQ(El(u"Row3")->All(u"lblDuraUOM")->Value(), u"M");
  EXPECT_EQ(SaveDelete(), std::make_pair(true, true));
  // A loaded list saved as read.
  Command(u"cmdSaveBttn");
  // A list saved as read sends exactly the record the read answered.
  EXPECT_EQ(Sent(kD + u"Write"), kD + u"WriteShortPeriod|P\uFFFB" + F({u"P", u"1\uFFFD3\uFFFD6", u"M\uFFFDM\uFFFDM", u"25\uFFFD50\uFFFD75"}));
  // All rows removed: the class type, U+FFFB, the loaded class type and one U+FFFE.
  for (int i = 0; i < 3; ++i) RemoveRow(u"Row1");
  EXPECT_EQ(P().Grid()->GetNoOfDet(), 0);
  EXPECT_TRUE(P().Grid()->BodyTable()->Rows().empty());
  server.calls.clear();
  Command(u"cmdSaveBttn");
  // With no rows, only the loaded class type and one empty field follow U+FFFB.
  EXPECT_EQ(Sent(kD + u"Write"), kD + u"WriteShortPeriod|P\uFFFBP\uFFFE");
  // A class type without rates: not found, the grid keeps its rows, and the save is a new list.
  OpenPage(u"ShortPeriod", u"CDMShrtP.htm");
  Click(u"lnkAdd");
  // A unit is set so the added row differs from a fresh row before C is read.
  El(u"Row1")->All(u"lblDuraUOM")->SetValue(u"D");
  ClearSeen();
  Read(u"C");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Record not found."});
  EXPECT_EQ(P().Grid()->GetNoOfDet(), 1);
  // With nothing loaded, the first field is empty; the added row sends duration 0, unit D and rate
  // 0.
  server.Answer(kD + u"WriteShortPeriod", u"C\uFFFB" + F({u"", u"0", u"D", u"0"}), u"");
  ClearSeen();
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Sent(kD + u"Write"), kD + u"WriteShortPeriod|C\uFFFB" + F({u"", u"0", u"D", u"0"}));
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back(), u"Record has been generated successfully.");
}

TEST_F(ShrtPTest, TheChecksInOrder) {
  // Go with no class type chosen asks for one and reads nothing.
  Click(u"lnkGoBttn");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please select Class Type!"});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Read"});
  // A new row unchanged fails the unit check; then the class type; then duplicates.
  Click(u"lnkAdd");
  // Steps run in order on one page, each building on the one before; every save must show its
  // single box and make no call.
  const std::pair<std::function<void()>, std::vector<BStr>> steps[] = {
      {[] {}, {u"Please select Duration UOM!"}},
      {[&] { El(u"Row1")->All(u"lblDuraUOM")->SetValue(u"M"); }, {u"Please select a Class Type!"}},
      {[&] {
         // Type M is chosen and a second row gets unit M, matching Row1's duration 0 and unit M.
         El(u"cboClsTypeCode")->SetValue(u"M");
         Click(u"lnkAdd");
         El(u"Row2")->All(u"lblDuraUOM")->SetValue(u"M");
       },
       {u"Duplicate Key Fields Found!"}},
  };
  for (const auto& [act, boxes] : steps) {
    act();
    ClearSeen();
    Command(u"cmdSaveBttn");
    EXPECT_EQ(BoxTexts(), boxes);
    EXPECT_TRUE(server.calls.empty());
  }
  // After the duplicate message, the focus is on the second row's duration.
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), El(u"Row2")->All(u"lblDuration"));
  // The same duration with another unit is accepted.
  El(u"Row2")->All(u"lblDuraUOM")->SetValue(u"D");
  ClearSeen();
  Command(u"cmdSaveBttn");
  // Nothing was read, so the first field is empty; the two rows send durations 0 and 0, units M
  // and D, rates 0 and 0.
  EXPECT_EQ(Sent(kD + u"Write"), kD + u"WriteShortPeriod|M\uFFFB" + F({u"", u"0\uFFFD0", u"M\uFFFDD", u"0\uFFFD0"}));
}

TEST_F(ShrtPTest, ToolbarAndGridDataChangedAcrossThePage) {
  // The delete sends the list as loaded for P, so this answer matches it.
  server.Answer(kD + u"DeleteShortPeriod", u"P\uFFFB" + F({u"P", u"1\uFFFD3\uFFFD6", u"M\uFFFDM\uFFFDM", u"25\uFFFD50\uFFFD75"}), u"");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::pair<bool, bool> buttons;
    bool gridChanged;
    std::int32_t rows;
  };
  // The steps share one page and depend on order: adding marks the grid changed, reading clears
  // the mark, and choosing another type disables both buttons until the type read is chosen again.
  const Step steps[] = {
      {"load", [] {}, {true, false}, false, 0},
      {"add", [&] { Click(u"lnkAdd"); }, {true, false}, true, 1},
      {"read", [&] { Read(u"P"); }, {true, true}, false, 3},
      {"another type chosen", [&] { dom::user::Choose(El(u"cboClsTypeCode"), u"M"); }, {false, false}, false, 3},
      {"the type read again", [&] { dom::user::Choose(El(u"cboClsTypeCode"), u"P"); }, {true, true}, false, 3},
      {"edit", [&] { dom::user::Enter(El(u"Row1")->All(u"lblRate"), u"30"); }, {true, true}, true, 3},
      {"remove", [&] { RemoveRow(u"Row2"); }, {true, true}, true, 2},
      {"clear", [&] { ui->Answer(ui::IDOK), Command(u"cmdResetBttn"); }, {true, false}, false, 0},
      {"read again", [&] { Read(u"P"); }, {true, true}, false, 3},
      {"delete", [&] { ui->Answer(ui::IDOK), Command(u"cmdDeleteBttn"); }, {true, false}, false, 0},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(SaveDelete(), s.buttons) << s.what;
    EXPECT_EQ(Values().GridDataChanged, s.gridChanged) << s.what;
    EXPECT_EQ(P().Grid()->GetNoOfDet(), s.rows) << s.what;
  }
}

// A class-type list whose row is short fails the load (9): the page stays open with its grid,
// so adding a row, reading and saving still work instead of calling through a missing grid.
TEST_F(ShrtPTest, AShortClassTypeRowFailsTheLoadButKeepsTheGrid) {
  // The second class-type row is a bare "C" with no name field.
  server.Answer(kD + u"BrowseClassType", u"", Rows({F({u"P", u"PRIVATE"}), u"C"}));
  OpenPage(u"ShortPeriod", u"CDMShrtP.htm");
  // The grid exists even though the load failed.
  ASSERT_NE(P().Grid(), nullptr);
  ClearSeen();
  Click(u"lnkAdd");
  EXPECT_EQ(P().Grid()->GetNoOfDet(), 1);
  El(u"cboClsTypeCode")->SetValue(u"P");
  Click(u"lnkGoBttn");
  EXPECT_EQ(P().Grid()->GetNoOfDet(), 3);
  Command(u"cmdSaveBttn");
  EXPECT_EQ(Sent(kD + u"Write"), kD + u"WriteShortPeriod|P\uFFFB" + F({u"P", u"1\uFFFD3\uFFFD6", u"M\uFFFDM\uFFFDM", u"25\uFFFD50\uFFFD75"}));
}

TEST_F(ShrtPTest, BackOutcomes) {
  struct Case {
    std::function<void()> act;
    int answer;
    bool asks, leaves;
  };
  // An answer of 0 stands where no question is expected.
  const Case cases[] = {
      {[&] { Read(u"P"); }, 0, false, true},
      {[&] { Read(u"P"), RemoveRow(u"Row1"); }, ui::IDCANCEL, true, false},
      {[&] { Read(u"P"), RemoveRow(u"Row1"); }, ui::IDNO, true, true},
      {[&] { Read(u"P"), RemoveRow(u"Row1"), dom::user::Choose(El(u"cboClsTypeCode"), u"M"); }, 0, false, true},
  };
  for (const Case& c : cases) {
    OpenPage(u"ShortPeriod", u"CDMShrtP.htm");
    c.act();
    ClearSeen();
    // An answer is scripted only when the question is expected.
    if (c.asks) ui->Answer(c.answer);
    Command(u"cmdBackBttn");
    if (c.asks)
      EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Do you want to save the changes made to 'Short Period'?"});
    else
      EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(MenuShown(), c.leaves);
  }
}

}  // namespace
}  // namespace pelmar::codemaster::test
