// The extended-cover grid on a premium page: cover choice and its refusals, the method codes'
// field states, the amount checks, removal by rebuild and the read-back of the entry state.
#include "pages/toolkit/grids/ext_cover.h"

#include "pages/toolkit/grids/tests/grid_fixture.h"

namespace pelmar::toolkit::grids::test {
namespace {

// Code, description, percentage, default premium, minimum premium, method.
const std::vector<BStr> kCatalogue = {
    u"WS\uFFFEWindscreen\uFFFE0\uFFFE50\uFFFE0\uFFFEW",
    u"ND\uFFFEAdd Named Driver\uFFFE0\uFFFE20\uFFFE10\uFFFEF",
    u"AD\uFFFEAll Driver\uFFFE0\uFFFE100\uFFFE50\uFFFEF",
    u"NR\uFFFENCD Relief\uFFFE15\uFFFE0\uFFFE30\uFFFES",
    u"LP\uFFFELow default\uFFFE5\uFFFE50\uFFFE100\uFFFEE",
    u"HP\uFFFEHigh default\uFFFE5\uFFFE150\uFFFE100\uFFFEE",
    u"SR\uFFFEStrike, Riot & Civil Commotion\uFFFE\uFFFE\uFFFE\uFFFE",  // no amounts, no method
};

// Each test gets an extended-cover grid built from kCatalogue; the first lambda adds the empty row
// (no code, zero amounts, no method) that AddEmpty's click on lnkExtAdd produces.
class ExtCoverGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    grid = &ShowGrid<ExtCover>(
        GridKind::ExtCover, [](ExtCover& g) { g.Add(u"", u"0", u"0", u"0", u"", false); },
        [](ExtCover& g, const dom::ElementPtr& eec, const GridElements& e) {
          ASSERT_TRUE(g.BuildHeader(eec, e.headerContainer));
          ASSERT_TRUE(g.BuildUI(eec, e.bodyContainer, kCatalogue));
        });
  }
  // Row ids are "ExtendedCover" followed by the zero-based row index.
  static BStr RowId(int row) { return u"ExtendedCover" + ToText(row); }
  dom::ElementPtr F(int row, BStrView id) { return Cell(RowId(row), id); }
  BStr Value(int row, BStrView id) { return F(row, id)->Value(); }
  // Which of sum insured, percentage and premium are disabled, as "SI,PCT,PREM" of 0 and 1.
  BStr States(int row) {
    // A disabled field maps to "1", so a W row yields "0,1,0".
    auto bit = [&](const char16_t* id) { return F(row, id)->Disabled() ? BStr(u"1") : BStr(u"0"); };
    return bit(u"txtSumInsured") + u"," + bit(u"txtPercentage") + u"," + bit(u"txtPremium");
  }
  void AddEmpty() { dom::user::Click(ById(u"lnkExtAdd")); }
  void Choose(int row, BStrView code) { ASSERT_TRUE(dom::user::Choose(F(row, u"cboExtendedCoverType"), code)); }
  // The premium is typed through its entry aid, which writes the field and raises its change.
  void TypePremium(int row, BStrView text) {
    // SetValue raises no change of its own, so RaiseInputChanged stands in for the change the
    // entry aid would raise.
    F(row, u"txtPremium")->SetValue(text);
    RaiseInputChanged(F(row, u"txtPremium"));
  }
  // A click into the row's first cell (the fields of a display row are disabled and take none).
  void ClickRow(int row) { dom::user::Click(ById(RowId(row))->Cells().at(0)); }

  // Non-owning pointer to the grid that ShowGrid returns; it is set anew in each SetUp.
  ExtCover* grid = nullptr;
};

// The column widths, 53 + 13 + 13 + 13 = 92%, together with the 4% padding at each edge, make up
// 100%. The body table shares the header's id and sits inside divExt.
TEST_F(ExtCoverGridTest, TablesAndRowMarkup) {
  auto header = ById(u"divExtHeader")->Children().at(0);
  EXPECT_EQ(header->Id(), u"ExCovTbl");
  EXPECT_EQ(header->ClassName(), u"clsEmbrossBorder");
  auto cells = header->THead()->Rows().at(0)->Cells();
  ASSERT_EQ(cells.size(), 4u);
  const char16_t* captions[] = {u"Extended Cover", u"Sum Insured", u"Percentage", u"Amount"};
  const char16_t* widths[] = {u"53%", u"13%", u"13%", u"13%"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cells[i]->InnerText(), captions[i]);
    EXPECT_EQ(cells[i]->GetAttribute(u"width"), widths[i]);
    EXPECT_TRUE(cells[i]->HasAttribute(u"noWrap"));
  }
  EXPECT_EQ(cells[0]->GetStyle().Get(u"paddingLeft"), u"4%");
  EXPECT_EQ(cells[3]->GetStyle().Get(u"paddingRight"), u"4%");
  EXPECT_EQ(grid->BodyTable()->Id(), u"ExCovTbl");
  EXPECT_EQ(grid->BodyTable()->Parent()->Id(), u"divExt");

  // Add takes the code, sum insured, percentage, premium, method and user-premium flag;
  // AddDisplayExtCover has no method argument and makes a display row.
  grid->Add(u"WS", u"1250", u"0", u"50", u"W", false);
  grid->AddDisplayExtCover(u"AD", u"0", u"0", u"100", true);
  // Editable row: the list filled from the catalogue, amounts formatted, four commands.
  auto select = F(0, u"cboExtendedCoverType");
  // The list holds one option per catalogue entry, seven in all, including SR, which has no
  // amounts.
  ASSERT_EQ(select->Options().size(), kCatalogue.size());
  EXPECT_EQ(select->Options()[1]->Value(), u"ND");
  EXPECT_EQ(select->Options()[1]->Text(), u"Add Named Driver");
  EXPECT_EQ(select->Value(), u"WS");
  // The sum insured is shown with thousands separators and no decimals, the premium with two
  // decimals.
  EXPECT_EQ(Value(0, u"txtSumInsured"), u"1,250");
  EXPECT_EQ(Value(0, u"txtPremium"), u"50.00");
  EXPECT_EQ(F(0, u"txtSumInsured")->GetStyle().Get(u"behavior"), u"url('Behaviors\\EntryCurSI.htc')");
  EXPECT_EQ(F(0, u"txtPremium")->GetStyle().Get(u"behavior"), u"url('Behaviors\\EntryCur.htc')");
  EXPECT_NE(select->GetAttribute(u"onInpChanged").find(u"cmdRefreshExtCover{#+#}"), BStr::npos);
  EXPECT_NE(F(0, u"txtPremium")->GetAttribute(u"onInpChanged").find(u"cmdCheckPrem{#+#}"), BStr::npos);
  EXPECT_NE(ById(RowId(0))->GetAttribute(u"onClicked").find(u"cmsHighliteRow{#+#}"), BStr::npos);
  EXPECT_EQ(ById(RowId(0))->Cells()[0]->GetStyle().Get(u"paddingLeft"), u"4%");
  // Display row: a disabled grey list, read-only inputs out of the tab order, no edit commands.
  auto shown = F(1, u"cboExtendedCoverType");
  EXPECT_TRUE(shown->Disabled());
  EXPECT_EQ(shown->GetStyle().BackgroundColor(), u"buttonface");
  EXPECT_EQ(shown->Value(), u"AD");
  EXPECT_EQ(shown->GetAttribute(u"onInpChanged"), u"");
  EXPECT_TRUE(F(1, u"txtSumInsured")->ReadOnly());
  EXPECT_EQ(F(1, u"txtSumInsured")->TabIndex(), -1);
  // On a display row the sum insured uses EntryCur rather than EntryCurSI.
  EXPECT_EQ(F(1, u"txtSumInsured")->GetStyle().Get(u"behavior"), u"url('Behaviors\\EntryCur.htc')");
  EXPECT_EQ(States(1), u"1,1,1");
  EXPECT_EQ(ById(RowId(1))->ClassName(), u"clsEvenRow");
  // The flags follow the last argument of each add, in row order.
  EXPECT_EQ(grid->UserPremiumFlags(), (std::vector<bool>{false, true}));
}

TEST_F(ExtCoverGridTest, MethodCodesDecideWhichAmountsAreOpen) {
  struct Case {
    const char16_t* method;
    const char16_t* states;  // disabled: sum insured, percentage, premium
  };
  // S, P and Q open the percentage and premium; E and the unknown Z open all three; F, X, A, B and
  // C open only the premium; W opens the sum insured and premium; no method locks all three.
  const Case cases[] = {{u"S", u"1,0,0"}, {u"P", u"1,0,0"}, {u"Q", u"1,0,0"}, {u"E", u"0,0,0"},
                        {u"F", u"1,1,0"}, {u"X", u"1,1,0"}, {u"A", u"1,1,0"}, {u"B", u"1,1,0"},
                        {u"C", u"1,1,0"}, {u"W", u"0,1,0"}, {u"", u"1,1,1"}, {u"Z", u"0,0,0"}};
  // Rows pile up without ClearTable, so the case's index is also its row.
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.method));
    grid->Add(u"", u"0", u"0", u"0", c.method, false);
    EXPECT_EQ(States(row), c.states);
    EXPECT_TRUE(F(row, u"txtPremium")->ReadOnly());  // typed through its entry aid only
    ++row;
  }
}

TEST_F(ExtCoverGridTest, ChoosingACoverFillsItsFiguresAndMethod) {
  struct Case {
    const char16_t* code;
    const char16_t* percentage;
    const char16_t* premium;
    const char16_t* states;
    const char16_t* focused;
  };
  // The percentage and premium come from the catalogue, and the premium is the larger of the
  // default and the minimum: LP's default of 50 falls below its minimum of 100, so 100 is shown.
  // Focus goes to the first open field in the order sum insured, percentage, premium, with its
  // text selected.
  const Case cases[] = {
      {u"LP", u"5.00", u"100.00", u"0,0,0", u"txtSumInsured"},  // default below minimum: the minimum
      {u"HP", u"5.00", u"150.00", u"0,0,0", u"txtSumInsured"},
      {u"NR", u"15.00", u"30.00", u"1,0,0", u"txtPercentage"},
      {u"AD", u"0.00", u"100.00", u"1,1,0", u"txtPremium"},
      // Empty amounts count as 0; no method opens no amount, so the list keeps the focus.
      {u"SR", u"0.00", u"0.00", u"1,1,1", u"cboExtendedCoverType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.code));
    grid->ClearTable();
    AddEmpty();
    EXPECT_EQ(Doc()->ActiveElement(), F(0, u"cboExtendedCoverType"));
    Choose(0, c.code);
    EXPECT_EQ(Value(0, u"txtPercentage"), c.percentage);
    // Choosing a cover always resets the sum insured to 0.00.
    EXPECT_EQ(Value(0, u"txtSumInsured"), u"0.00");
    EXPECT_EQ(Value(0, u"txtPremium"), c.premium);
    EXPECT_EQ(States(0), c.states);
    EXPECT_EQ(Doc()->ActiveElement(), F(0, c.focused));
    if (BStr(c.focused) != u"cboExtendedCoverType") EXPECT_TRUE(Doc()->ActiveElement()->IsTextSelected());
  }
  EXPECT_TRUE(Boxes().empty());
  // Choosing covers leaves the grid asking for a recalculation.
  EXPECT_TRUE(grid->NeedRecalculate());
}

TEST_F(ExtCoverGridTest, RefusedCoversLeaveTheRowCleared) {
  struct Case {
    const char16_t* first;       // cover of the first row
    const char16_t* second;      // chosen in the second row
    const char16_t* transaction;
    const char16_t* message;     // "" when accepted
  };
  // A second WS is refused, and AD and ND each refuse the other. NR is refused on transaction E
  // but accepted on N.
  const Case cases[] = {
      {u"WS", u"WS", u"N", u"This Extended Cover had been selected!"},
      {u"AD", u"ND", u"N", u"All Driver has been selected!"},
      {u"ND", u"AD", u"N", u"Add Named Driver has been selected!"},
      {u"WS", u"NR", u"E", u"Not allowed to select NCD Relief extended coverage for Extension."},
      {u"WS", u"NR", u"N", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.first) + u"/" + c.second + u"/" + c.transaction));
    // The transaction type is set before the choice, which is what reads it.
    host.transactionType = c.transaction;
    grid->ClearTable();
    ui->ClearTranscript();
    AddEmpty();
    Choose(0, c.first);
    AddEmpty();
    Choose(1, c.second);
    auto boxes = Boxes();
    if (*c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, u"Extended Cover");
      EXPECT_EQ(boxes[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      // A refused choice clears the whole row back to an empty code with zero amounts, all fields
      // locked and the focus on the list; row 0 keeps its cover.
      EXPECT_EQ(Value(1, u"cboExtendedCoverType"), u"");
      EXPECT_EQ(Value(1, u"txtPremium"), u"0.00");
      EXPECT_EQ(Value(1, u"txtPercentage"), u"0.00");
      EXPECT_EQ(States(1), u"1,1,1");
      EXPECT_EQ(Doc()->ActiveElement(), F(1, u"cboExtendedCoverType"));
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Value(1, u"cboExtendedCoverType"), c.second);
    }
    EXPECT_EQ(Value(0, u"cboExtendedCoverType"), c.first);
  }
}

TEST_F(ExtCoverGridTest, AmountChecks) {
  AddEmpty();
  // LP's premium figures make 100 the floor for the premium cases below.
  Choose(0, u"LP");  // method E: all three open, minimum premium 100
  struct Case {
    const char16_t* field;
    const char16_t* typed;
    const char16_t* after;
    const char16_t* message;  // "" for none; "*" for the field check's own message
  };
  // The sum insured is rounded to a whole number and is never left below 1: entering 0 or a
  // negative gives 1. A percentage that fails, or reaches 1000, goes to 0.00. A premium under the
  // minimum is raised to 100; one that is no number goes to 0.00.
  const Case cases[] = {
      {u"txtSumInsured", u"1250.4", u"1,250", u""},
      {u"txtSumInsured", u"0", u"1", u"Extended Sum Insured MUST be greater than 0."},
      {u"txtSumInsured", u"-5", u"1", u"*"},
      {u"txtPercentage", u"12.5", u"12.50", u""},
      {u"txtPercentage", u"1..2", u"0.00", u"*"},  // no amount, past the amount aid
      {u"txtPercentage", u"1000", u"0.00", u"Percentage MUST be less than 1000."},
      {u"txtPremium", u"120", u"120.00", u""},
      {u"txtPremium", u"80", u"100.00", u"Pemium MUST NOT be less than the Minimum: 100"},
      {u"txtPremium", u"x1", u"0.00", u"*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.field) + u" " + c.typed));
    ui->ClearTranscript();
    // The premium field is read-only, so it is written through TypePremium.
    if (BStr(c.field) == u"txtPremium") {
      TypePremium(0, c.typed);
    } else {
      dom::user::Enter(F(0, c.field), c.typed);
    }
    EXPECT_EQ(Value(0, c.field), c.after);
    auto boxes = Boxes();
    if (!*c.message) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    // A "*" case checks only that one box appeared and that the focus stayed on the field.
    if (BStr(c.message) != u"*") {
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, u"Invalid Data");
    }
    EXPECT_EQ(Doc()->ActiveElement(), F(0, c.field));
  }
  // Only an accepted premium marks the row's premium as the user's.
  EXPECT_TRUE(grid->UserPremiumFlags().at(0));
}

// A pasted non-number ends in a box whose text begins "13:" rather than one of the grid's field
// messages.
TEST_F(ExtCoverGridTest, ASumInsuredThatIsNoNumberIsAnErrorTheGridShows) {
  AddEmpty();
  Choose(0, u"WS");
  // Letters reach the field only by a paste: the amount aid swallows typed ones.
  dom::user::Focus(F(0, u"txtSumInsured"));
  F(0, u"txtSumInsured")->Select();
  dom::user::Paste(F(0, u"txtSumInsured"), u"abc");
  dom::user::Blur(Doc());
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.substr(0, 3), u"13:");
}

// Deleting row 0 rebuilds the table. Each remaining row keeps its kind, method states, values and
// user-premium flag, which move up with the rows to true, true and false.
TEST_F(ExtCoverGridTest, RemovalKeepsEachRowsKindMethodAndFlag) {
  grid->Add(u"LP", u"0", u"5", u"100", u"E", false);
  grid->Add(u"WS", u"1,250", u"0", u"50", u"W", true);
  grid->AddDisplayExtCover(u"AD", u"0", u"0", u"100", true);
  grid->Add(u"NR", u"0", u"15", u"30", u"S", false);
  ClickRow(0);
  ui->Answer(ui::IDYES);
  dom::user::Click(ById(u"lnkExtDelete"));
  ASSERT_EQ(grid->BodyTable()->Rows().size(), 3u);
  EXPECT_EQ(Value(0, u"cboExtendedCoverType"), u"WS");
  EXPECT_EQ(States(0), u"0,1,0");  // W: sum insured and premium open, percentage locked
  EXPECT_EQ(Value(0, u"txtSumInsured"), u"1,250");
  EXPECT_FALSE(F(0, u"cboExtendedCoverType")->Disabled());
  EXPECT_TRUE(F(1, u"cboExtendedCoverType")->Disabled());  // the display row stays one
  EXPECT_EQ(States(2), u"1,0,0");                           // S
  EXPECT_TRUE(grid->UserPremiumFlags().at(0));
  EXPECT_TRUE(grid->UserPremiumFlags().at(1));
  EXPECT_FALSE(grid->UserPremiumFlags().at(2));
  EXPECT_EQ(Visibility(u"lnkExtDelete"), u"hidden");
}

TEST_F(ExtCoverGridTest, DeleteLinkFollowsTheRowKindAndTheNCDReliefException) {
  grid->Add(u"WS", u"0", u"0", u"50", u"W", false);
  grid->AddDisplayExtCover(u"AD", u"0", u"0", u"100", false);
  grid->AddDisplayExtCover(u"NR", u"0", u"15", u"30", false);
  struct Case {
    const char16_t* transaction;
    int row;
    const char16_t* visibility;
  };
  // Editable rows show the delete link. Display rows hide it, except the display NR row on
  // transaction E. Every clicked row is highlighted.
  const Case cases[] = {{u"N", 0, u"visible"}, {u"N", 1, u"hidden"}, {u"N", 2, u"hidden"},
                        {u"E", 1, u"hidden"},  {u"E", 2, u"visible"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    host.transactionType = c.transaction;
    ClickRow(c.row);
    EXPECT_EQ(Visibility(u"lnkExtDelete"), c.visibility);
    EXPECT_EQ(ById(RowId(c.row))->ClassName(), u"clsHighliteRow");
  }
}

TEST_F(ExtCoverGridTest, ReadBackForTheEntryState) {
  grid->Add(u"WS", u"1,250", u"0", u"50", u"W", false);
  grid->Add(u"", u"0", u"0", u"0", u"", false);
  grid->Add(u"LP", u"0", u"5", u"1,250.50", u"E", true);
  // Reset clears the recalculation flag, so the read-back below reports false.
  grid->Reset();
  // The row with no code is skipped, leaving two covers.
  ASSERT_EQ(grid->GetNoOfExtCover(), 2);
  std::vector<BStr> code(2), method(2), pct(2), prem(2), minPrem(2), si(2);
  std::vector<bool> user{true, true, true, true, true, true};
  bool recalculate = true;
  grid->GetExtCover(code, method, pct, prem, minPrem, si, user, recalculate);
  EXPECT_EQ(code, (std::vector<BStr>{u"WS", u"LP"}));
  EXPECT_EQ(method, (std::vector<BStr>{u"W", u"E"}));
  EXPECT_EQ(pct, (std::vector<BStr>{u"0.00", u"5.00"}));
  // Amounts come back without separators or trailing zeros ("1,250.50" becomes "1250.5"), whereas
  // the percentage keeps "0.00"; the minimum premium comes from the catalogue.
  EXPECT_EQ(prem, (std::vector<BStr>{u"50", u"1250.5"}));
  EXPECT_EQ(minPrem, (std::vector<BStr>{u"0", u"100"}));
  EXPECT_EQ(si, (std::vector<BStr>{u"1250", u"0"}));
  EXPECT_EQ(user, (std::vector<bool>{false, true, true}));  // the whole flag array, filled by position
  EXPECT_FALSE(recalculate);

  // Editing an amount sets the recalculation flag again until the next Reset.
  dom::user::Enter(F(0, u"txtSumInsured"), u"2000");
  grid->GetExtCover(code, method, pct, prem, minPrem, si, user, recalculate);
  EXPECT_TRUE(recalculate);
  grid->Reset();
  grid->GetExtCover(code, method, pct, prem, minPrem, si, user, recalculate);
  EXPECT_FALSE(recalculate);

  // A code vector of one entry for two covers makes GetExtCover raise the error numbered 9.
  std::vector<BStr> small(1);
  EXPECT_EQ(toolkit::test::ErrorOf([&] { grid->GetExtCover(small, method, pct, prem, minPrem, si, user, recalculate); })
                .Number(),
            9);
}

TEST_F(ExtCoverGridTest, CatalogueLookupAndWindscreenDefault) {
  BStr method = u"m", minPremium = u"n", defaultPremium = u"d", percentage = u"p";
  // An unknown code leaves all four outputs untouched, so they still spell "mndp".
  ExtCover::GetExtCoverDetails(u"ZZ", kCatalogue, method, minPremium, defaultPremium, percentage);
  EXPECT_EQ(method + minPremium + defaultPremium + percentage, u"mndp");
  ExtCover::GetExtCoverDetails(u"AD", kCatalogue, method, minPremium, defaultPremium, percentage);
  // The outputs come in the order method, minimum, default, percentage, which is the catalogue's
  // column order reversed.
  EXPECT_EQ(method + u"|" + minPremium + u"|" + defaultPremium + u"|" + percentage, u"F|50|100|0");
  EXPECT_EQ(toolkit::test::ErrorOf([&] {
              // An entry with too few fields raises the error numbered 9.
              ExtCover::GetExtCoverDetails(u"AB", {u"AB\uFFFEshort\uFFFE1"}, method, minPremium, defaultPremium,
                                           percentage);
            }).Number(),
            9);

  grid->Add(u"LP", u"0", u"5", u"100", u"E", false);
  grid->Add(u"WS", u"0", u"0", u"50", u"W", false);
  // This returns false until a row holds NR.
  EXPECT_FALSE(grid->CheckNCDReliefExtendedCoverage(u"", 0));
  // Only the WS row takes the default, and it is written as given, without formatting.
  grid->AutoDefaultWindscreenSI(u"WS", u"800");
  EXPECT_EQ(Value(1, u"txtSumInsured"), u"800");
  EXPECT_EQ(Value(0, u"txtSumInsured"), u"0");
  grid->Add(u"NR", u"0", u"15", u"30", u"S", false);
  EXPECT_TRUE(grid->CheckNCDReliefExtendedCoverage(u"", 0));
}

// With no body container BuildUI raises 424 and leaves the grid unbuilt. Add then adds nothing, so
// LastRow stays -1. A null command element makes BuildHeader raise 424 in the same way.
TEST_F(ExtCoverGridTest, BuildFailuresAreRaisedToThePage) {
  ExtCover fresh(host);
  EXPECT_EQ(toolkit::test::ErrorOf([&] { fresh.BuildUI(ById(u"esExecuteCommand"), nullptr, kCatalogue); }).Number(),
            424);
  EXPECT_FALSE(fresh.IsUIBuilt());
  fresh.Add(u"WS", u"0", u"0", u"50", u"W", false);  // nothing before the body is built
  EXPECT_EQ(fresh.LastRow(), -1);
  EXPECT_EQ(toolkit::test::ErrorOf([&] { fresh.BuildHeader(nullptr, ById(u"divExtHeader")); }).Number(), 424);
  EXPECT_FALSE(fresh.IsHeaderBuilt());
}

// The host's row markers stay at -1 through an add and a choice.
TEST_F(ExtCoverGridTest, TheRowMarkersBelongToTheHost) {
  EXPECT_EQ(host.TrackedExtCoverRow(), -1);
  EXPECT_EQ(host.TrackedExtCoverRowStart(), -1);
  AddEmpty();
  Choose(0, u"WS");
  EXPECT_EQ(host.TrackedExtCoverRow(), -1);  // the grid leaves them to the page family
}

}  // namespace
}  // namespace pelmar::toolkit::grids::test
