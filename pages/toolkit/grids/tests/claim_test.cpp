// The claims-experience grid on its page, and through it the mechanics all three grids share:
// the tables' markup, the command channel, highlighting, removal by rebuild, reading back.
#include "pages/toolkit/grids/claim.h"

#include "pages/toolkit/grids/tests/grid_fixture.h"

namespace pelmar::toolkit::grids::test {
namespace {

// The style expected of the grid's refusal boxes.
constexpr std::uint32_t kExclamation = ui::MB_OK | ui::MB_ICONEXCLAMATION;

// SetUp shows the claim grid through the fixture's ShowGrid. The first lambda is what the page's
// add link lnkAccAdd runs (an empty row, amount "0"). The second builds header and body, asserting
// that each build succeeds.
class ClaimGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    grid = &ShowGrid<Claim>(
        GridKind::Claim, [](Claim& g) { g.Add(u"", u"", u"", u"", u"0"); },
        [](Claim& g, const dom::ElementPtr& eec, const GridElements& e) {
          ASSERT_TRUE(g.BuildHeader(eec, e.headerContainer));
          ASSERT_TRUE(g.BuildUI(eec, e.bodyContainer));
        });
  }
  // Three filled rows numbered 0, 1 and 2. The lower-case vehicle and the one-decimal amount show
  // the rewriting done on Add.
  void AddThree() {
    grid->Add(u"01/02/2021", u"wxa1234", u"Insurer A", u"Front bumper", u"1500");
    grid->Add(u"05/06/2022", u"WXB 2", u"Insurer B", u"Windscreen", u"250.5");
    grid->Add(u"07/08/2023", u"WXC3", u"Insurer C", u"Theft", u"9000");
  }
  // A row's id is "ACCLOGROW" followed by its number; Cell finds the field inside that row.
  BStr Value(int row, BStrView id) { return Cell(u"ACCLOGROW" + ToText(row), id)->Value(); }
  // Clicks the vehicle field, so txtVEHNO is the source id the row's click script sends.
  void ClickRow(int row) { dom::user::Click(Cell(u"ACCLOGROW" + ToText(row), u"txtVEHNO")); }

  Claim* grid = nullptr;
};

TEST_F(ClaimGridTest, HeaderAndBodyTablesAsBuilt) {
  auto header = ById(u"ClaimHeaderTbl");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Parent()->Id(), u"divClaimHeader");
  // The container holds only the new table: PlaceTable emptied its earlier text.
  EXPECT_EQ(ById(u"divClaimHeader")->ChildNodes().size(), 1u);  // the old text is gone
  EXPECT_EQ(header->ClassName(), u"clsEmbrossBorder");
  EXPECT_EQ(header->GetAttribute(u"cellSpacing"), u"0");
  EXPECT_EQ(header->GetAttribute(u"width"), u"100%");
  auto rows = header->THead()->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Id(), u"Header");
  EXPECT_EQ(rows[0]->ClassName(), u"clsNormHeader");
  struct Col {
    const char16_t* caption;
    const char16_t* width;
    const char16_t* left;
    const char16_t* right;
  };
  // Header widths are expected in the cells' style. The first column carries the left padding and
  // the last the right padding.
  const Col cols[] = {{u"Accident Date", u"13%", u"5%", u""},
                      {u"Vehicle No", u"13%", u"", u""},
                      {u"Insurer", u"28%", u"", u""},
                      {u"Nature of Loss/Injury", u"28%", u"", u""},
                      {u"Claim(RM)", u"8%", u"", u"5%"}};
  auto cells = rows[0]->Cells();
  ASSERT_EQ(cells.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i]->InnerText(), cols[i].caption);
    EXPECT_EQ(cells[i]->GetStyle().Get(u"width"), cols[i].width);
    EXPECT_EQ(cells[i]->GetStyle().Get(u"paddingLeft"), cols[i].left);
    EXPECT_EQ(cells[i]->GetStyle().Get(u"paddingRight"), cols[i].right);
  }
  auto body = grid->BodyTable();
  EXPECT_EQ(body->Parent()->Id(), u"divClaim");
  // The body table gets no id, unlike the header table.
  EXPECT_EQ(body->Id(), u"");
  EXPECT_EQ(body->GetAttribute(u"rules"), u"rows");
  EXPECT_EQ(body->GetStyle().Get(u"borderCollapse"), u"collapse");
  EXPECT_EQ(body->GetAttribute(u"width"), u"100%");
  EXPECT_EQ(body->GetAttribute(u"cellSpacing"), u"0");
  // A built grid starts with no rows: LastRow is FirstRow() - 1, so this grid numbers from 0.
  EXPECT_EQ(grid->LastRow(), -1);
}

TEST_F(ClaimGridTest, RowsCarryTheirIdsParityClassesCellsAndCommandScripts) {
  AddThree();
  auto rows = grid->BodyTable()->Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Id(), u"ACCLOGROW0");
  // Classes follow position: 0 odd, 1 even, 2 odd.
  EXPECT_EQ(rows[0]->ClassName(), u"clsOddRow");
  EXPECT_EQ(rows[1]->ClassName(), u"clsEvenRow");
  EXPECT_EQ(rows[2]->ClassName(), u"clsOddRow");
  EXPECT_TRUE(rows[1]->HasBehavior(u"./Behaviors/DataEntry.htc"));
  // The row number 1 is written into the script when the row is added; the source id is taken from
  // the event at run time.
  EXPECT_EQ(rows[1]->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='cmdHighliteRow{#+#}' + event.srcElement.id + '{#,#}1';"
            u"esExecuteCommand.click();");
  EXPECT_EQ(Cell(u"ACCLOGROW1", u"txtACCDATE")->GetAttribute(u"onInpChanged"),
            u"esExecuteCommand.innerText='cmdUpdateUI{#+#}' + event.srcElement.id + '{#,#}1';"
            u"esExecuteCommand.click();");
  EXPECT_EQ(Cell(u"ACCLOGROW1", u"txtCLAIM")->GetAttribute(u"onInpChanged"),
            u"esExecuteCommand.innerText='cmdValidAmount{#+#}' + event.srcElement.id + '{#,#}1';"
            u"esExecuteCommand.click();");
  auto cells = rows[0]->Cells();
  ASSERT_EQ(cells.size(), 5u);
  // Body cells take their width as an attribute, not as a style like the header's.
  EXPECT_EQ(cells[0]->GetAttribute(u"width"), u"13%");
  EXPECT_EQ(cells[0]->GetStyle().Get(u"paddingLeft"), u"5%");
  EXPECT_EQ(cells[4]->GetAttribute(u"width"), u"8%");
  EXPECT_EQ(cells[4]->GetStyle().Get(u"paddingRight"), u"5%");
  auto date = Cell(u"ACCLOGROW0", u"txtACCDATE");
  EXPECT_EQ(date->GetStyle().Get(u"behavior"), u"url('Behaviors\\EntryDate.htc')");
  EXPECT_EQ(Cell(u"ACCLOGROW0", u"txtCLAIM")->GetStyle().Get(u"textAlign"), u"right");
  EXPECT_EQ(Cell(u"ACCLOGROW0", u"txtVEHNO")->GetStyle().Get(u"textTransform"), u"uppercase");
  // Values as written: the date in the accident-date pattern, the vehicle in upper case, amounts
  // with two decimals and grouping.
  EXPECT_EQ(Value(0, u"txtACCDATE"), u"01-Feb-2021");
  // "wxa1234" was written upper-case.
  EXPECT_EQ(Value(0, u"txtVEHNO"), u"WXA1234");
  EXPECT_EQ(Value(0, u"txtCLAIM"), u"1,500.00");
  // "250.5" is shown with two decimals.
  EXPECT_EQ(Value(1, u"txtCLAIM"), u"250.50");
  EXPECT_EQ(grid->LastRow(), 2);
}

// The new row's date gets the focus and selection. The other four fields stay disabled, read-only
// and greyed until a date is accepted.
TEST_F(ClaimGridTest, TheAddLinksRowWaitsForItsDate) {
  dom::user::Click(ById(u"lnkAccAdd"));
  auto date = Cell(u"ACCLOGROW0", u"txtACCDATE");
  EXPECT_EQ(Doc()->ActiveElement(), date);
  EXPECT_TRUE(date->IsTextSelected());
  EXPECT_FALSE(date->Disabled());
  for (const char16_t* id : {u"txtVEHNO", u"txtINSURER", u"txtNATURE", u"txtCLAIM"}) {
    SCOPED_TRACE(ToUtf8(id));
    auto field = Cell(u"ACCLOGROW0", id);
    EXPECT_TRUE(field->Disabled());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_EQ(field->GetStyle().BackgroundColor(), u"buttonface");
  }
  EXPECT_EQ(Value(0, u"txtCLAIM"), u"0.00");
}

// The accident date as the user types it, through the row's own change command.
TEST_F(ClaimGridTest, AccidentDateChecks) {
  struct Case {
    const char16_t* typed;
    const char16_t* shown;       // the date afterwards
    const char16_t* message;     // "" for none
    const char16_t* title;
  };
  // A text that is no date, a date refused as later than today, and a padded valid date that is
  // trimmed and rewritten.
  const Case cases[] = {
      {u"abc", u"", u"Value must be date!", u"Invalid Format"},
      {u"20/06/2024", u"", u"Accident Date MUST NOT be later than today's date.", u"Invalid Data"},
      {u"  3/4/2023 ", u"03-Apr-2023", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    // Each case starts from one filled row, so that a refusal visibly empties it.
    grid->ClearTable();
    grid->Add(u"01/01/2020", u"OLD1", u"Old insurer", u"Old nature", u"100");
    // Only the boxes raised by this case's entry are counted.
    ui->ClearTranscript();
    dom::user::Enter(Cell(u"ACCLOGROW0", u"txtACCDATE"), c.typed);
    EXPECT_EQ(Value(0, u"txtACCDATE"), c.shown);
    auto boxes = Boxes();
    if (*c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, c.title);
      EXPECT_EQ(boxes[0].style, kExclamation);
      // A refused date also empties and locks the rest of its row.
      EXPECT_EQ(Value(0, u"txtVEHNO"), u"");
      EXPECT_EQ(Value(0, u"txtINSURER"), u"");
      EXPECT_EQ(Value(0, u"txtCLAIM"), u"0.00");
      EXPECT_TRUE(Cell(u"ACCLOGROW0", u"txtVEHNO")->Disabled());
      EXPECT_EQ(Doc()->ActiveElement(), Cell(u"ACCLOGROW0", u"txtACCDATE"));
    } else {
      // An accepted date keeps the row's values and moves the focus on to the vehicle field.
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Value(0, u"txtVEHNO"), u"OLD1");
      EXPECT_FALSE(Cell(u"ACCLOGROW0", u"txtVEHNO")->Disabled());
      EXPECT_EQ(Doc()->ActiveElement(), Cell(u"ACCLOGROW0", u"txtVEHNO"));
    }
  }
}

TEST_F(ClaimGridTest, AFilledDateUnlocksTheRowAndEmptyingItClearsTheRow) {
  dom::user::Click(ById(u"lnkAccAdd"));
  dom::user::Enter(Cell(u"ACCLOGROW0", u"txtACCDATE"), u"02/03/2022");
  auto vehicle = Cell(u"ACCLOGROW0", u"txtVEHNO");
  EXPECT_FALSE(vehicle->Disabled());
  // Unlocking clears the greyed background colour.
  EXPECT_EQ(vehicle->GetStyle().BackgroundColor(), u"");
  dom::user::Enter(vehicle, u"abc 123");
  dom::user::Enter(Cell(u"ACCLOGROW0", u"txtCLAIM"), u"700");
  EXPECT_EQ(Value(0, u"txtCLAIM"), u"700.00");
  // Emptying the date clears and locks the row with no message box.
  dom::user::Enter(Cell(u"ACCLOGROW0", u"txtACCDATE"), u"");
  EXPECT_EQ(Value(0, u"txtVEHNO"), u"");
  EXPECT_EQ(Value(0, u"txtCLAIM"), u"0.00");
  EXPECT_TRUE(vehicle->Disabled());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClaimGridTest, AClaimAmountThatIsNoAmountBecomesZero) {
  grid->Add(u"01/01/2020", u"V1", u"I", u"N", u"100");
  dom::user::Enter(Cell(u"ACCLOGROW0", u"txtCLAIM"), u"1.2.3");  // what the amount aid lets through
  EXPECT_EQ(Value(0, u"txtCLAIM"), u"0.00");
  ASSERT_EQ(Boxes().size(), 1u);  // the amount check's own message
  EXPECT_EQ(Doc()->ActiveElement(), Cell(u"ACCLOGROW0", u"txtCLAIM"));
}

TEST_F(ClaimGridTest, ClickingRowsMovesTheHighlightAndShowsTheDeleteLink) {
  AddThree();
  ClickRow(2);
  EXPECT_EQ(ById(u"ACCLOGROW2")->ClassName(), u"clsHighliteRow");
  EXPECT_EQ(Visibility(u"lnkAccDelete"), u"visible");
  EXPECT_EQ(grid->HighlightedRow(), 2);
  ClickRow(0);
  // Row 2 loses the highlight and gets its parity class back (position 2, odd).
  EXPECT_EQ(ById(u"ACCLOGROW2")->ClassName(), u"clsOddRow");
  EXPECT_EQ(ById(u"ACCLOGROW0")->ClassName(), u"clsHighliteRow");
  EXPECT_EQ(ById(u"ACCLOGROW1")->ClassName(), u"clsEvenRow");
  // The front end saw the row's script run with the clicked field as the source.
  EXPECT_EQ(ById(u"esExecuteCommand")->InnerText(), u"cmdHighliteRow{#+#}txtVEHNO{#,#}0");
}

TEST_F(ClaimGridTest, HighlightingADisplayRowHidesTheDeleteLink) {
  grid->AddDisplayClaim(u"01/01/2020", u"v1", u"I", u"N", u"100");
  grid->Add(u"01/01/2021", u"V2", u"I", u"N", u"100");
  auto date = Cell(u"ACCLOGROW0", u"txtACCDATE");
  // Display rows are read-only but still carry their command scripts.
  EXPECT_TRUE(date->ReadOnly());
  EXPECT_EQ(date->GetAttribute(u"onInpChanged").empty(), false);  // commands on display rows too
  ClickRow(1);
  EXPECT_EQ(Visibility(u"lnkAccDelete"), u"visible");
  ClickRow(0);
  // Highlighting a display row hides the delete link rather than showing it.
  EXPECT_EQ(Visibility(u"lnkAccDelete"), u"hidden");
  // AddDisplayClaim also writes the vehicle upper-case.
  EXPECT_EQ(Value(0, u"txtVEHNO"), u"V1");
}

TEST_F(ClaimGridTest, DeleteLinkRemovesTheHighlightedRowOnYesOnly) {
  AddThree();
  ClickRow(1);
  // The next message box is answered No.
  ui->Answer(ui::IDNO);
  dom::user::Click(ById(u"lnkAccDelete"));
  EXPECT_EQ(grid->BodyTable()->Rows().size(), 3u);
  // The link is hidden even though No kept the row.
  EXPECT_EQ(Visibility(u"lnkAccDelete"), u"hidden");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"This action will remove the highlighted row.\r\nDo you wish to proceed?");
  EXPECT_EQ(boxes[0].caption, u"Remove row");

  ui->Answer(ui::IDYES);
  dom::user::Click(ById(u"lnkAccDelete"));
  auto rows = grid->BodyTable()->Rows();
  // Removal rebuilds the table: the remaining rows are renumbered 0 and 1 and their parity classes
  // recomputed, so Insurer C is now row 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Id(), u"ACCLOGROW0");
  EXPECT_EQ(rows[1]->Id(), u"ACCLOGROW1");
  EXPECT_EQ(rows[0]->ClassName(), u"clsOddRow");
  EXPECT_EQ(rows[1]->ClassName(), u"clsEvenRow");
  EXPECT_EQ(Value(0, u"txtINSURER"), u"Insurer A");
  EXPECT_EQ(Value(1, u"txtINSURER"), u"Insurer C");
  EXPECT_EQ(Value(1, u"txtCLAIM"), u"9,000.00");
  EXPECT_EQ(grid->LastRow(), 1);
  // After removal the highlight goes back to row 0.
  EXPECT_EQ(grid->HighlightedRow(), 0);
  // Fresh command scripts: the old third row now answers as row 1.
  EXPECT_NE(rows[1]->GetAttribute(u"onClicked").find(u"{#,#}1'"), BStr::npos);
  // The rebuilt row's fresh script highlights it under its new number.
  ClickRow(1);
  EXPECT_EQ(ById(u"ACCLOGROW1")->ClassName(), u"clsHighliteRow");
}

// With no click the highlighted row is 0, so each RemoveRow takes the current first row.
TEST_F(ClaimGridTest, RemoveWithoutHighlightTakesTheFirstRowAndEmptiesTheTableFromTheTop) {
  AddThree();
  grid->RemoveRow();
  EXPECT_EQ(Value(0, u"txtINSURER"), u"Insurer B");
  grid->RemoveRow();
  grid->RemoveRow();
  EXPECT_TRUE(grid->BodyTable()->Rows().empty());
  EXPECT_EQ(grid->LastRow(), -1);
  // On an empty table RemoveRow changes nothing and raises nothing.
  grid->RemoveRow();  // nothing left: nothing happens
  EXPECT_EQ(grid->LastRow(), -1);
}

TEST_F(ClaimGridTest, ClearTableStartsTheNumberingAgain) {
  grid->ClearTable();  // empty: nothing changes
  EXPECT_EQ(grid->LastRow(), -1);
  AddThree();
  ClickRow(2);
  grid->ClearTable();
  EXPECT_TRUE(grid->BodyTable()->Rows().empty());
  // Clearing also resets the highlight to 0.
  EXPECT_EQ(grid->HighlightedRow(), 0);
  grid->Add(u"01/01/2020", u"V", u"I", u"N", u"1");
  // Numbering and parity start again from row 0.
  EXPECT_EQ(grid->BodyTable()->Rows()[0]->Id(), u"ACCLOGROW0");
  EXPECT_EQ(grid->BodyTable()->Rows()[0]->ClassName(), u"clsOddRow");
}

// Of four rows, the blanked date ("   " trims to empty) and the empty added row are not counted,
// leaving 2.
TEST_F(ClaimGridTest, ReadBackSkipsRowsWithoutADate) {
  AddThree();
  grid->Add(u"", u"", u"", u"", u"0");
  Cell(u"ACCLOGROW1", u"txtACCDATE")->SetValue(u"   ");
  ASSERT_EQ(grid->GetNoOfClaims(), 2);
  // Each output array is sized to the count.
  std::vector<BStr> date(2), vehicle(2), insurer(2), nature(2), amount(2);
  grid->GetClaims(date, vehicle, insurer, nature, amount);
  EXPECT_EQ(date, (std::vector<BStr>{u"01-Feb-2021", u"07-Aug-2023"}));
  EXPECT_EQ(vehicle, (std::vector<BStr>{u"WXA1234", u"WXC3"}));
  EXPECT_EQ(insurer[1], u"Insurer C");
  EXPECT_EQ(amount, (std::vector<BStr>{u"1,500.00", u"9,000.00"}));
  std::vector<BStr> small(1);
  // Arrays shorter than the count raise 9 when a value is stored past their end.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { grid->GetClaims(small, small, small, small, small); }).Number(), 9);
  // Rows are found by their ids: a row whose id no longer names an index is not read.
  ById(u"ACCLOGROW0")->SetId(u"ACCLOGROW00");
  // "ACCLOGROW00" no longer matches prefix plus number; the lower-case "acclogrow0" matches again
  // because ids are compared ignoring case.
  EXPECT_EQ(grid->GetNoOfClaims(), 1);
  ById(u"ACCLOGROW00")->SetId(u"acclogrow0");
  EXPECT_EQ(grid->GetNoOfClaims(), 2);
}

// The command channel: what the command element's text runs.
TEST_F(ClaimGridTest, CommandTexts) {
  AddThree();
  // Empty text holds no command; an unknown name or a wrong case is ignored silently.
  SendCommand(u"");
  SendCommand(u"cmsHighliteRow{#+#}txtVEHNO{#,#}1");  // another grid's command
  SendCommand(u"cmdhighliterow{#+#}txtVEHNO{#,#}1");  // names are exact
  EXPECT_EQ(ById(u"ACCLOGROW1")->ClassName(), u"clsEvenRow");
  EXPECT_TRUE(Boxes().empty());

  // Two commands run in order: row 1 is highlighted, then the highlight moves to row 2 (empty
  // source id) and row 1 returns to its parity class.
  SendCommand(u"cmdHighliteRow{#+#}txtVEHNO{#,#}1{#.#}cmdHighliteRow{#+#}{#,#}2");
  EXPECT_EQ(ById(u"ACCLOGROW1")->ClassName(), u"clsEvenRow");
  EXPECT_EQ(ById(u"ACCLOGROW2")->ClassName(), u"clsHighliteRow");

  // A known command without a row index is an error the page shows.
  SendCommand(u"cmdUpdateUI");
  // With no arguments the row index is missing (9); "x" is no number (13). Each box's text starts
  // with the error number and a colon.
  SendCommand(u"cmdUpdateUI{#+#}txtACCDATE{#,#}x");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text.substr(0, 2), u"9:");
  EXPECT_EQ(boxes[1].text.substr(0, 3), u"13:");
  EXPECT_EQ(boxes[1].style, kExclamation);
}

// A grid never built ignores Add. BuildUI with no command element answers false; BuildHeader with
// no container raises 424. Neither sets its built flag.
TEST_F(ClaimGridTest, NothingIsAddedBeforeTheBodyIsBuilt) {
  Claim fresh(host);
  fresh.Add(u"", u"", u"", u"", u"0");
  EXPECT_EQ(fresh.LastRow(), -1);
  EXPECT_FALSE(fresh.BuildUI(nullptr, ById(u"divClaim")));
  EXPECT_FALSE(fresh.IsUIBuilt());
  EXPECT_EQ(toolkit::test::ErrorOf([&] { fresh.BuildHeader(ById(u"esExecuteCommand"), nullptr); }).Number(), 424);
  EXPECT_FALSE(fresh.IsHeaderBuilt());
}

TEST_F(ClaimGridTest, AGridThatEndedNoLongerAnswersTheCommandElement) {
  AddThree();
  {
    Claim other(host);
    // A second grid binds the same command element, its body in a detached DIV, and ends at the
    // closing brace.
    ASSERT_TRUE(other.BuildUI(ById(u"esExecuteCommand"), Doc()->CreateElement(u"DIV")));
    other.Add(u"01/01/2020", u"V", u"I", u"N", u"1");
  }
  // The ended grid's handler does nothing, so the page grid alone answers, and no error box
  // appears.
  ClickRow(1);
  EXPECT_EQ(ById(u"ACCLOGROW1")->ClassName(), u"clsHighliteRow");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ClaimGridTest, AnAmountThatIsNoNumberFailsTheAdd) {
  // An amount that is no number raises 13 from Add.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { grid->Add(u"", u"", u"", u"", u"abc"); }).Number(), 13);
}

}  // namespace
}  // namespace pelmar::toolkit::grids::test
