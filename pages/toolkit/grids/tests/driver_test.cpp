// The named-persons grid on the vehicle page: its rows of three kinds, the first-row rule, IC
// numbers, the driver's age and the licence date, removal and read-back.
#include "pages/toolkit/grids/driver.h"

#include "pages/toolkit/grids/tests/grid_fixture.h"

namespace pelmar::toolkit::grids::test {
namespace {

class DriverGridTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    grid = &ShowGrid<Driver>(
        GridKind::Driver, [](Driver& g) { g.Add(u"", u"", u"", u"", u"", u"", u""); },
        [](Driver& g, const dom::ElementPtr& eec, const GridElements& e) {
          // A fatal assertion inside this lambda ends only the lambda, so a failed build shows up
          // as a failure here while SetUp itself carries on.
          ASSERT_TRUE(g.BuildHeader(eec, e.headerContainer));
          ASSERT_TRUE(g.BuildUI(eec, e.bodyContainer));
        });
  }
  // Row ids are "rowDrv" followed by the zero-based row index, so row 2 is "rowDrv2"; F then finds
  // a field by its id within that row, and Value reads that field's current text.
  static BStr RowId(int row) { return u"rowDrv" + ToText(row); }
  dom::ElementPtr F(int row, BStrView id) { return Cell(RowId(row), id); }
  BStr Value(int row, BStrView id) { return F(row, id)->Value(); }
  // Gender, occupation and relationship are fixed to M, 01 and SELF, so the tests that use this
  // helper vary only the name, IC number, date of birth and licence date.
  void AddDriver(BStrView name, BStrView ic = u"", BStrView dob = u"", BStrView licence = u"") {
    grid->Add(BStr(name), BStr(ic), BStr(dob), BStr(licence), u"M", u"01", u"SELF");
  }
  // Clicking a field inside the row is how these tests select a row; the highlight and the delete
  // link follow from that click.
  void ClickRow(int row) { dom::user::Click(F(row, u"txtRelationship")); }

  // Non-owning pointer to the grid that ShowGrid returns by reference; it is set anew in each
  // SetUp.
  Driver* grid = nullptr;
};

// The header columns' widths add up to 100%: 1 + 18 + 13 + 13 + 13 + 10 + 18 + 14.
TEST_F(DriverGridTest, TablesAndTheThreeKindsOfRow) {
  auto header = ById(u"NpTbl");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->GetStyle().Get(u"tableLayout"), u"fixed");
  auto cells = header->THead()->Rows().at(0)->Cells();
  ASSERT_EQ(cells.size(), 8u);
  const char16_t* captions[] = {u"",       u"Named Person", u"IC No.",     u"Date of Birth",
                                u"License Date", u"Gender", u"Occupation", u"Relationship"};
  const char16_t* widths[] = {u"1%", u"18%", u"13%", u"13%", u"13%", u"10%", u"18%", u"14%"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(cells[i]->InnerText(), captions[i]);
    EXPECT_EQ(cells[i]->GetAttribute(u"width"), widths[i]);
  }
  // Only the header table carries an id ("NpTbl"); the body table has none, so it is reached
  // through BodyTable.
  EXPECT_EQ(grid->BodyTable()->Id(), u"");
  EXPECT_EQ(grid->BodyTable()->GetStyle().Get(u"tableLayout"), u"fixed");

  // Rows 0, 1 and 2 are one of each kind, made by Add, AddDisplayDriver and AddDisplayCompany in
  // that order.
  AddDriver(u"ALI", u"A1234567", u"01-Jan-1980", u"01-Jan-2000");
  grid->AddDisplayDriver(u"BOB", u"B7654321", u"02-Feb-1981", u"02-Feb-2001", u"M", u"02", u"SON");
  grid->AddDisplayCompany(u"ANY AUTHORISED DRIVER", u"123456-A", u"x", u"y", u"C", u"01", u"z");

  // Editable row.
  EXPECT_EQ(ById(RowId(0))->ClassName(), u"clsOddRow");
  // Fourteen is exactly the length of a dashed new IC number such as "800111-01-1123" (6 + 1 + 2 +
  // 1 + 4).
  EXPECT_EQ(F(0, u"txtICNo")->MaxLength(), 14);
  EXPECT_EQ(F(0, u"txtDrv")->TabIndex(), 1);
  EXPECT_TRUE(F(0, u"txtDOB")->HasBehavior(u"./Behaviors/DateEntry.htc"));
  // Each editable field writes a command into esExecuteCommand and clicks it: the command name,
  // the {#+#} separator, the id of the source element, the {#,#} separator and then the row index,
  // which is 0 here.
  const std::pair<const char16_t*, const char16_t*> commands[] = {{u"txtDrv", u"DriverNameChanged"},
                                                                  {u"txtICNo", u"DriverICChanged"},
                                                                  {u"txtLicenceDate", u"DriverLicenceDateChanged"},
                                                                  {u"txtDOB", u"DOBChanged"}};
  for (const auto& [id, command] : commands) {
    EXPECT_EQ(F(0, id)->GetAttribute(u"onInpChanged"),
              u"esExecuteCommand.innerText='" + BStr(command) +
                  u"{#+#}' + event.srcElement.id + '{#,#}0';esExecuteCommand.click();");
  }
  EXPECT_EQ(Value(0, u"txtGender"), u"M");
  // In this fixture the occupation list of an editable row holds three options.
  EXPECT_EQ(F(0, u"cboOccupation")->Options().size(), 3u);
  // The editable row has seven cells against the header's eight columns; its outer cells carry the
  // 5% edge paddings, left on cell 0 and right on cell 6.
  auto editableCells = ById(RowId(0))->Cells();
  ASSERT_EQ(editableCells.size(), 7u);
  EXPECT_EQ(editableCells[0]->GetAttribute(u"width"), u"15%");
  EXPECT_EQ(editableCells[0]->GetStyle().Get(u"paddingLeft"), u"5%");
  EXPECT_EQ(editableCells[5]->GetAttribute(u"width"), u"19%");
  EXPECT_EQ(editableCells[5]->GetStyle().Get(u"paddingRight"), u"");
  EXPECT_EQ(editableCells[6]->GetStyle().Get(u"paddingRight"), u"5%");

  // Read-only row: the name out of the tab order, disabled lists, no edit commands.
  EXPECT_TRUE(F(1, u"txtDrv")->ReadOnly());
  // A tab index of -1 keeps the read-only name out of keyboard tabbing.
  EXPECT_EQ(F(1, u"txtDrv")->TabIndex(), -1);
  EXPECT_TRUE(F(1, u"txtICNo")->ReadOnly());
  EXPECT_TRUE(F(1, u"txtGender")->Disabled());
  // The list is disabled but still shows the occupation it was given.
  EXPECT_EQ(Value(1, u"cboOccupation"), u"02");
  EXPECT_EQ(F(1, u"txtDOB")->GetAttribute(u"onInpChanged"), u"");
  // Read-only rows keep their click handler, so they can still be highlighted.
  EXPECT_NE(ById(RowId(1))->GetAttribute(u"onClicked"), u"");
  // Here the right padding sits on cell 4, whereas on the editable row it sits on cell 6, so the
  // two kinds of row do not share one cell layout.
  EXPECT_EQ(ById(RowId(1))->Cells()[4]->GetStyle().Get(u"paddingRight"), u"5%");

  // Company row: name, number and gender on grey, nothing else, no behaviour.
  EXPECT_EQ(Value(2, u"txtDrv"), u"ANY AUTHORISED DRIVER");
  EXPECT_EQ(Value(2, u"txtICNo"), u"123456-A");
  EXPECT_EQ(Value(2, u"txtGender"), u"C");
  EXPECT_EQ(Value(2, u"txtDOB"), u"");
  EXPECT_EQ(Value(2, u"txtRelationship"), u"");
  // Unlike the other two kinds, the company row's occupation list gets no options at all.
  EXPECT_TRUE(F(2, u"cboOccupation")->Options().empty());
  for (const char16_t* id : {u"txtDrv", u"txtICNo", u"txtDOB", u"txtLicenceDate", u"txtGender", u"cboOccupation",
                             u"txtRelationship"}) {
    EXPECT_EQ(F(2, id)->GetStyle().BackgroundColor(), u"buttonface");
  }
  EXPECT_TRUE(ById(RowId(2))->Behaviors().empty());
  // LastRow is the zero-based index of the last row, so three rows give 2; an empty grid gives -1.
  EXPECT_EQ(grid->LastRow(), 2);
}

// Focus goes to the first empty field of the new row, taking the fields in column order.
TEST_F(DriverGridTest, TheCaretGoesToTheFirstEmptyField) {
  dom::user::Click(ById(u"lnkAddNPerson"));
  EXPECT_EQ(Doc()->ActiveElement(), F(0, u"txtDrv"));
  // The name and IC number are filled, so the date of birth is the first empty field; its text is
  // selected as well as focused.
  grid->Add(u"ALI", u"A1", u"", u"", u"M", u"01", u"SELF");
  EXPECT_EQ(Doc()->ActiveElement(), F(1, u"txtDOB"));
  EXPECT_TRUE(F(1, u"txtDOB")->IsTextSelected());
  // Every field up to the licence date is filled, so the empty gender in the fifth argument is the
  // one that takes the caret.
  grid->Add(u"ALI", u"A1", u"01-Jan-1980", u"01-Jan-2000", u"", u"01", u"SELF");
  EXPECT_EQ(Doc()->ActiveElement(), F(2, u"txtGender"));
}

// Only row 0 is subject to the rule: there, a name other than the insured's empties the IC number,
// licence date, relationship and gender.
TEST_F(DriverGridTest, FirstRowRule) {
  struct Case {
    int row;
    const char16_t* typed;
    const char16_t* name;  // the name afterwards
    bool othersCleared;
  };
  // The first two cases empty the other fields, the next two keep them, and the last shows that
  // the same foreign name leaves row 1's fields alone.
  const Case cases[] = {
      {0, u"", u"INSURED", true},             // empty: the parameter-1030 name
      {0, u"SOMEONE ELSE", u"SOMEONE ELSE", true},
      {0, u"TAN AH KOW", u"TAN AH KOW", false},  // the insured
      {0, u"INSURED", u"INSURED", false},
      {1, u"SOMEONE ELSE", u"SOMEONE ELSE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    // Each case starts again from two fresh rows, at indices 0 and 1.
    grid->ClearTable();
    AddDriver(u"ALI", u"A1234567", u"01-Jan-1980", u"01-Jan-2000");
    AddDriver(u"BOB", u"B1234567", u"01-Jan-1981", u"01-Jan-2001");
    dom::user::Enter(F(c.row, u"txtDrv"), c.typed);
    EXPECT_EQ(Value(c.row, u"txtDrv"), c.name);
    // The four checks share one flag, so a kept case expects every field still filled, for example
    // ALI's "A1234567".
    EXPECT_EQ(Value(c.row, u"txtICNo").empty(), c.othersCleared);
    EXPECT_EQ(Value(c.row, u"txtLicenceDate").empty(), c.othersCleared);
    EXPECT_EQ(Value(c.row, u"txtRelationship").empty(), c.othersCleared);
    EXPECT_EQ(Value(c.row, u"txtGender").empty(), c.othersCleared);
  }
}

TEST_F(DriverGridTest, IdentityCardNumbers) {
  struct Case {
    const char16_t* typed;
    const char16_t* ic;       // afterwards
    const char16_t* dob;      // afterwards ("-" unchanged)
    std::optional<bool> newIc;
    const char16_t* message;  // "" for none
  };
  // A 12-digit entry gains dashes after its 6th and 8th digits, and its first six digits set the
  // date of birth: "800111" gives 11-Jan-1980. An impossible date (month 13) leaves "0" and a
  // message. The old form sets newICInUse to false; any other text sets it to true without a
  // message.
  const Case cases[] = {
      {u"800111011123", u"800111-01-1123", u"11-Jan-1980", true, u""},
      {u"-800111-01-1123", u"800111-01-112", u"-", true, u""},  // cut at 14 as typed
      {u"801399011123", u"0", u"-", true, u"New IC number incorrect. Format [800111-01-1123]."},
      {u"A1234567", u"A1234567", u"-", false, u""},
      {u"nil", u"nil", u"-", true, u""},
      {u"ABCDEFGHIJ", u"ABCDEFGHIJ", u"-", true, u""},
      {u"800111*11123", u"800111*11123", u"-", true, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    grid->ClearTable();
    // Clearing the transcript and resetting the optional flag makes both the messages and
    // newICInUse come only from this case's entry; nullopt would show that the flag was never
    // written.
    ui->ClearTranscript();
    host.newICInUse.reset();
    AddDriver(u"ALI", u"", u"01-Feb-1970", u"");
    dom::user::Enter(F(0, u"txtICNo"), c.typed);
    EXPECT_EQ(Value(0, u"txtICNo"), c.ic);
    // A "-" in the dob column means the preset 01-Feb-1970 must survive the entry.
    EXPECT_EQ(Value(0, u"txtDOB"), BStr(c.dob) == u"-" ? BStr(u"01-Feb-1970") : BStr(c.dob));
    EXPECT_EQ(host.newICInUse, c.newIc);
    auto texts = BoxTexts();
    if (*c.message) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.message);
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
}

// SetValue gets around the field's 14-character cap, so the change handler itself sees 15
// characters; it empties the field, keeps the focus there and still marks the new IC form as in
// use.
TEST_F(DriverGridTest, AnOverlongICNumberIsRefused) {
  // The field holds at most 14 characters as typed; the entry state can give it more.
  AddDriver(u"ALI");
  F(0, u"txtICNo")->SetValue(u"ABCDEFGHIJKLMNO");
  RaiseInputChanged(F(0, u"txtICNo"));
  EXPECT_EQ(Value(0, u"txtICNo"), u"");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Invalid IC Number!");
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  EXPECT_EQ(Doc()->ActiveElement(), F(0, u"txtICNo"));
  EXPECT_EQ(host.newICInUse, true);
}

TEST_F(DriverGridTest, DateOfBirthChecks) {
  struct Case {
    const char16_t* classType;
    const char16_t* name;
    const char16_t* licence;
    const char16_t* typed;
    bool kept;
    const char16_t* message;
    const char16_t* title;
  };
  // For the PRIVATE class a birth in 2009 is too young, yet "ANY AUTHORISED DRIVER" is exempt and
  // MOTORCYCLE accepts a birth in 2008. In the licence cases the expected figures make the age 34
  // and the years of driving 24, so 24 + 17 = 41 > 34 refuses the date; a 2010 licence gives 14 +
  // 17 = 31 and is kept.
  const Case cases[] = {
      {u"PRIVATE", u"ALI", u"", u"01-Jan-2009", false, u"Age must be 17 or above.", u"Invalid Age"},
      {u"PRIVATE", u"ANY AUTHORISED DRIVER", u"", u"01-Jan-2009", true, u"", u""},
      {u"MOTORCYCLE", u"ALI", u"", u"01-Jan-2008", true, u"", u""},
      {u"PRIVATE", u"ALI", u"", u"01-Jan-1890", false, u"Minimum year of the date must greater than 1900!",
       u"Invalid Data"},
      {u"PRIVATE", u"ALI", u"", u"abc", false, u"Invalid Date!", u"Invalid Data"},
      {u"PRIVATE", u"ALI", u"01-Jan-2000", u"01-Jan-1990", false,
       u"Invalid driving license date. Years of Driving plus 17 (minimum driving age) must not exceed Driver's "
       u"age. \r\n[41 > 34]",
       u"Invalid Data"},
      {u"PRIVATE", u"ALI", u"01-Jan-2010", u"01-Jan-1990", true, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.name) + u" " + c.typed));
    // The class type is set before the row is added and the date is typed; it decides which
    // minimum age applies.
    host.classType = c.classType;
    grid->ClearTable();
    ui->ClearTranscript();
    grid->Add(c.name, u"", u"", c.licence, u"M", u"01", u"SELF");
    dom::user::Enter(F(0, u"txtDOB"), c.typed);
    // A refused date empties the field; a kept one stays exactly as typed, with no reformatting.
    EXPECT_EQ(Value(0, u"txtDOB"), c.kept ? BStr(c.typed) : BStr());
    auto boxes = Boxes();
    if (*c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, c.title);
      EXPECT_EQ(Doc()->ActiveElement(), F(0, u"txtDOB"));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(DriverGridTest, LicenceDateChecksStoreTheMinimumDrivingAge) {
  struct Case {
    const char16_t* dob;
    const char16_t* typed;
    const char16_t* shown;
    const char16_t* message;
  };
  // Unlike the date of birth, an unreadable licence date is emptied without a message. Accepted
  // dates are trimmed and reformatted to dd-Mon-yyyy, so " 1/1/2010 " becomes "01-Jan-2010". With
  // no date of birth there is nothing to compare against, so 2000 is accepted.
  const Case cases[] = {
      {u"01-Jan-1990", u"1/1/1890", u"", u"Minimum year of the date must greater than 1900!"},
      {u"01-Jan-1990", u"abc", u"", u""},
      {u"01-Jan-1990", u"01/01/2025", u"", u"License date MUST NOT be later than today's date."},
      {u"01-Jan-1990", u"1/1/2000", u"",
       u"Invalid driving license date. Years of Driving plus 17 (minimum driving age) must not exceed Driver's "
       u"age. \r\n[41 > 34]"},
      {u"01-Jan-1990", u" 1/1/2010 ", u"01-Jan-2010", u""},
      {u"", u"1/1/2000", u"01-Jan-2000", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    grid->ClearTable();
    ui->ClearTranscript();
    // The stored minimum is cleared, so each case begins without one.
    host.minDrivingAge = u"";
    grid->Add(u"ALI", u"", c.dob, u"", u"M", u"01", u"SELF");
    dom::user::Enter(F(0, u"txtLicenceDate"), c.typed);
    EXPECT_EQ(Value(0, u"txtLicenceDate"), c.shown);
    auto texts = BoxTexts();
    if (*c.message) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.message);
      EXPECT_EQ(Doc()->ActiveElement(), F(0, u"txtLicenceDate"));
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
  // The comparison stores the class type's minimum for the other checks.
  grid->ClearTable();
  grid->Add(u"ALI", u"", u"01-Jan-1990", u"", u"M", u"01", u"SELF");
  dom::user::Enter(F(0, u"txtLicenceDate"), u"1/1/2010");
  // The minimum is stored as text.
  EXPECT_EQ(host.minDrivingAge, u"17");
}

TEST_F(DriverGridTest, TheMinimumDrivingAgeInForce) {
  // Before any licence check the class type's minimum counts; after one, the stored value.
  grid->Add(u"ALI", u"", u"", u"01-Jan-2007", u"M", u"01", u"SELF");
  // A 2007 licence gives 17 years of driving; 17 + 17 = 34 does not exceed the age of 34, so the
  // date is kept.
  dom::user::Enter(F(0, u"txtDOB"), u"01-Jan-1990");  // 34 >= 17 + 17
  EXPECT_EQ(Value(0, u"txtDOB"), u"01-Jan-1990");
  host.minDrivingAge = u"18";
  // With the stored 18 in force, 17 + 18 = 35 > 34, so the field is emptied and the message ends
  // with those figures.
  dom::user::Enter(F(0, u"txtDOB"), u"01-Feb-1990");  // 34 < 17 + 18
  EXPECT_EQ(Value(0, u"txtDOB"), u"");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"[35 > 34]"), BStr::npos);
}

// Add itself checks the age, but only for a row named INSURED: its 2010 birth date is dropped with
// the usual message.
TEST_F(DriverGridTest, TheDefaultNamedPersonGetsNoTooYoungDateOfBirth) {
  grid->Add(u"INSURED", u"", u"01-Jan-2010", u"", u"M", u"01", u"SELF");
  EXPECT_EQ(Value(0, u"txtDOB"), u"");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], u"Age must be 17 or above.");
  grid->Add(u"ALI", u"", u"01-Jan-2010", u"", u"M", u"01", u"SELF");
  EXPECT_EQ(Value(1, u"txtDOB"), u"01-Jan-2010");  // other names are not checked here
}

// One pass checks every row: each bad field is emptied, with no message box, and the call returns
// false. ALI's 1890 birth date goes but his licence stays, BOB's licence goes ([41 > 34]) and CHE
// is left alone.
TEST_F(DriverGridTest, WholeGridCheckEmptiesEveryBadFieldWithoutAMessage) {
  grid->Add(u"ALI", u"", u"01-Jan-1890", u"01-Jan-2000", u"M", u"01", u"SELF");
  grid->Add(u"BOB", u"", u"01-Jan-1990", u"01-Jan-2000", u"M", u"01", u"SELF");  // [41 > 34]
  grid->Add(u"CHE", u"", u"01-Jan-1980", u"01-Jan-2000", u"M", u"01", u"SELF");  // fine
  ui->ClearTranscript();
  EXPECT_FALSE(grid->CheckDOBDrivingLicense());
  EXPECT_EQ(Value(0, u"txtDOB"), u"");
  EXPECT_EQ(Value(0, u"txtLicenceDate"), u"01-Jan-2000");
  EXPECT_EQ(Value(1, u"txtLicenceDate"), u"");
  EXPECT_EQ(Value(2, u"txtLicenceDate"), u"01-Jan-2000");
  EXPECT_EQ(Doc()->ActiveElement(), F(1, u"txtLicenceDate"));  // the field cleared last
  EXPECT_TRUE(Boxes().empty());
  // The bad fields are empty now, so a second pass finds nothing left to refuse.
  EXPECT_TRUE(grid->CheckDOBDrivingLicense());
}

// Names and relationships come back trimmed; a name of spaces only counts as no name; read-only
// rows are read back as well.
TEST_F(DriverGridTest, ReadBackSkipsUnnamedRows) {
  grid->Add(u" ALI ", u"A1234567", u"01-Jan-1980", u"01-Jan-2000", u"M", u"01", u"SELF ");
  grid->Add(u"BOB", u"", u"", u"", u"", u"", u"");
  // The name is blanked after the Add, so the row is still counted by GetNoOfDriversRow (3) but
  // not by GetNoOfDrivers (2).
  F(1, u"txtDrv")->SetValue(u"  ");
  grid->AddDisplayDriver(u"CHE", u"C1", u"01-Jan-1985", u"01-Jan-2005", u"F", u"99", u"WIFE");
  EXPECT_EQ(grid->GetNoOfDriversRow(), 3);
  ASSERT_EQ(grid->GetNoOfDrivers(), 2);
  // Each output vector is sized to the two named drivers. licNo starts as "x" to show that
  // read-back overwrites it with empty text.
  std::vector<BStr> name(2), ic(2), dob(2), lic(2), licNo(2, u"x"), gender(2), occ(2), rel(2);
  grid->GetNamedDrivers(name, ic, dob, lic, licNo, gender, occ, rel);
  EXPECT_EQ(name, (std::vector<BStr>{u"ALI", u"CHE"}));
  EXPECT_EQ(ic, (std::vector<BStr>{u"A1234567", u"C1"}));
  EXPECT_EQ(licNo, (std::vector<BStr>{u"", u""}));
  EXPECT_EQ(gender, (std::vector<BStr>{u"M", u"F"}));
  EXPECT_EQ(occ, (std::vector<BStr>{u"01", u""}));  // parameter 1009 shows blank on a read-only row
  EXPECT_EQ(rel, (std::vector<BStr>{u"SELF", u"WIFE"}));
}

// A company row ignores clicks and keeps clsEvenRow while the highlight stays on row 0. Deleting
// row 0 rebuilds the grid with the company row as a read-only driver row that keeps its values,
// loses the grey background and can now be highlighted, but cannot be deleted.
TEST_F(DriverGridTest, CompanyRowIgnoresClicksAndComesBackAsAReadOnlyDriverRow) {
  AddDriver(u"ALI", u"A1234567");
  grid->AddDisplayCompany(u"ANY AUTHORISED DRIVER", u"123456-A", u"", u"", u"C", u"", u"");
  ClickRow(1);
  EXPECT_EQ(ById(RowId(1))->ClassName(), u"clsEvenRow");
  EXPECT_EQ(grid->HighlightedRow(), 0);

  ClickRow(0);
  EXPECT_EQ(Visibility(u"lnkDeleteNPerson"), u"visible");
  // The answer is queued before the click so that the confirmation the delete link raises gets
  // YES.
  ui->Answer(ui::IDYES);
  dom::user::Click(ById(u"lnkDeleteNPerson"));
  ASSERT_EQ(grid->GetNoOfDriversRow(), 1);
  EXPECT_EQ(Value(0, u"txtDrv"), u"ANY AUTHORISED DRIVER");
  EXPECT_EQ(Value(0, u"txtICNo"), u"123456-A");
  EXPECT_EQ(Value(0, u"txtGender"), u"C");
  EXPECT_TRUE(F(0, u"txtDrv")->ReadOnly());
  EXPECT_EQ(F(0, u"txtDrv")->GetStyle().BackgroundColor(), u"");
  ClickRow(0);
  EXPECT_EQ(ById(RowId(0))->ClassName(), u"clsHighliteRow");
  EXPECT_EQ(Visibility(u"lnkDeleteNPerson"), u"hidden");
}

// Answering NO leaves both rows and hides the delete link again.
TEST_F(DriverGridTest, DeleteLinkAnsweredNoKeepsTheRows) {
  AddDriver(u"ALI");
  AddDriver(u"BOB");
  ClickRow(1);
  ui->Answer(ui::IDNO);
  dom::user::Click(ById(u"lnkDeleteNPerson"));
  EXPECT_EQ(grid->GetNoOfDriversRow(), 2);
  EXPECT_EQ(Visibility(u"lnkDeleteNPerson"), u"hidden");
}

TEST_F(DriverGridTest, RemovingWhileRowsRemainEmptiesTheGrid) {
  // What the vehicle page does when the unit of measure changes.
  AddDriver(u"ALI");
  AddDriver(u"BOB");
  grid->AddDisplayDriver(u"CHE", u"", u"", u"", u"F", u"02", u"");
  ClickRow(1);
  // RemoveRow takes out the highlighted row 1; CHE moves up to index 1 and stays read-only.
  grid->RemoveRow();
  EXPECT_EQ(Value(0, u"txtDrv"), u"ALI");
  EXPECT_EQ(Value(1, u"txtDrv"), u"CHE");
  EXPECT_TRUE(F(1, u"txtDrv")->ReadOnly());
  // The guard allows at most nine more calls, so a RemoveRow that no longer shrinks the grid
  // cannot hang the test.
  int guard = 0;
  while (grid->GetNoOfDriversRow() != 0 && ++guard < 10) grid->RemoveRow();
  EXPECT_EQ(grid->GetNoOfDriversRow(), 0);
  EXPECT_EQ(grid->LastRow(), -1);
}

// IsNewNRIC accepts twelve digits, with or without dashes after the 6th and 8th and with
// surrounding spaces; eleven digits or a stray letter fail. "A1234567" is taken as the old form,
// and the other texts match neither form.
TEST(DriverTextTests, IdentityCardForms) {
  struct Case {
    const char16_t* text;
    bool isNew;
    bool isOld;
  };
  const Case cases[] = {{u"800111011123", true, false}, {u" 800111-01-1123 ", true, false},
                        {u"800111x01-1123", false, false}, {u"80011101112", false, false},
                        {u"A1234567", false, true},        {u"nil", false, false},
                        {u"NA", false, false},             {u"-", false, false},
                        {u"", false, false},               {u"ABCDEFGHI", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(Driver::IsNewNRIC(c.text), c.isNew);
    EXPECT_EQ(Driver::IsOldNRIC(c.text), c.isOld);
  }
}

}  // namespace
}  // namespace pelmar::toolkit::grids::test
