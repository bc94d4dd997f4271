// The named drivers and the extended covers that pay for them.
#include "pages/covernote/tests/covernote_testkit.h"

namespace pelmar::covernote::test {
namespace {

using namespace modCoverNote;

// The catalogue of the class: code, text, percentage, default premium, minimum premium, method.
const TextList kCatalogue = {u"ND\uFFFEAdditional driver\uFFFE0\uFFFE20\uFFFE10\uFFFEF",
                             u"AD\uFFFEAll drivers\uFFFE0\uFFFE50\uFFFE50\uFFFEF",
                             u"AR\uFFFEAll riders\uFFFE0\uFFFE15\uFFFE15\uFFFEF",
                             u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP"};

// Fixture whose set-up installs kCatalogue after the base set-up and the entry reset, so each test
// starts with the four catalogue rows from which added covers take their percentage, premium,
// minimum premium and method.
class DriverRulesTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    ResetEntryState(cx(), *fe.MainWindow(), nullptr);
    State().ExtCoverTable = kCatalogue;
  }
  // Keeps the eight named-driver columns parallel: every column except the names is resized to
  // names.size() and blanked. For example, Drivers({A, B}) gives each column two empty entries,
  // and ics, when given, fills the first ics.size() IC numbers.
  void Drivers(const TextList& names, const TextList& ics = {}) {
    Record().NamedDriverNames = names;
    for (TextList* c : {&Record().NamedDriverICNos, &Record().NamedDriverDOBs, &Record().NamedDriverLicenceDates,
                        &Record().NamedDriverLicenceNos, &Record().NamedDriverGenders,
                        &Record().NamedDriverOccupations, &Record().NamedDriverRelationships})
      c->assign(names.size(), BStr());
    for (std::size_t i = 0; i < ics.size(); ++i) Record().NamedDriverICNos[i] = ics[i];
  }
  // Blanks all six cover arrays to codes.size() entries and clears every user-entered-premium
  // flag. Passing {u""} gives the one-entry, empty-code shape that the tests also expect as "no
  // covers".
  void Covers(const TextList& codes) {
    for (TextList* a : {&Record().ExtCodes, &Record().ExtSumInsureds, &Record().ExtPercentages, &Record().ExtPremiums,
                        &Record().ExtMinPremiums, &Record().ExtMethods})
      a->assign(codes.size(), BStr());
    // Assigned after the loop, because the loop blanked ExtCodes along with the other arrays.
    Record().ExtCodes = codes;
    State().UserInExtPrms.assign(codes.size(), false);
  }
};

// Each case runs SyncNamedDriverCovers on a fresh driver list and cover list. It checks the
// drivers and cover codes that remain, that the side arrays still match ExtCodes in length, and
// that the premium factors are flagged as changed.
TEST_F(DriverRulesTest, SavingATabKeepsTheDriverCoversInStepWithTheNamedDrivers) {
  struct Case {
    const char* name;
    const char16_t* group;
    const char16_t* cover;
    const char16_t* insuredType;
    const char16_t* unit;
    TextList drivers;
    TextList covers;
    // Passed to SyncNamedDriverCovers as its driver count; it is zero where the only name is
    // empty.
    std::int32_t count;
    TextList wantDrivers;
    TextList wantCovers;
  };
  // Read from the expectations: a person with three drivers gains ND; with two drivers ND is
  // removed, AD is removed for a person in every case, and WS survives. A company that has a
  // company row keeps only that row, in upper case, and gets AD. Cover 03 and COMMERCIAL strip
  // both ND and AD. Unit P forces the company row for a company even with three drivers.
  const Case cases[] = {
      {"person, three drivers: the additional-driver cover comes", u"PRIVATE", u"01", u"P", u"C",
       {u"A", u"B", u"C"}, {u""}, 3, {u"A", u"B", u"C"}, {u"ND"}},
      {"person, two drivers: it goes, and all-drivers always goes", u"PRIVATE", u"01", u"P", u"C",
       {u"A", u"B"}, {u"ND", u"AD", u"WS"}, 2, {u"A", u"B"}, {u"WS"}},
      {"person: the company row is removed", u"PRIVATE", u"01", u"P", u"C",
       {u"A", u"company driver"}, {u""}, 2, {u"A"}, {u""}},
      {"company with its company row: that row alone, all-drivers chosen", u"PRIVATE", u"01", u"C", u"C",
       {u"A", u"COMPANY DRIVER", u"B"}, {u"ND"}, 3, {u"COMPANY DRIVER"}, {u"AD"}},
      {"company without a company row and three drivers", u"PRIVATE", u"01", u"C", u"C",
       {u"A", u"B", u"C"}, {u"AD"}, 3, {u"A", u"B", u"C"}, {u"ND"}},
      {"company without a company row and one driver", u"PRIVATE", u"01", u"C", u"C",
       {u"A"}, {u"ND", u"AD"}, 1, {u"A"}, {u""}},
      {"company without a company row and no driver keeps all-drivers", u"PRIVATE", u"01", u"C", u"C",
       {u""}, {u"ND", u"AD"}, 0, {u""}, {u"AD"}},
      {"a cover without named drivers loses both covers", u"PRIVATE", u"03", u"P", u"C",
       {u"A", u"B", u"C"}, {u"ND", u"WS", u"AD"}, 3, {u"A", u"B", u"C"}, {u"WS"}},
      {"a commercial vehicle loses both covers", u"COMMERCIAL", u"01", u"P", u"C",
       {u"A"}, {u"AD"}, 1, {u"A"}, {u""}},
      {"unit P and a company: the company row before any rule", u"PRIVATE", u"01", u"C", u"P",
       {u"A", u"B", u"C"}, {u"ND"}, 3, {u"COMPANY DRIVER"}, {u"AD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().ClassGroup = c.group;
    Record().MotorCoverCode = c.cover;
    Record().InsuredType = c.insuredType;
    Record().VehicleUOMCode = c.unit;
    // Set for every case because a company row copies the business registration into its IC
    // number.
    Record().BusinessRegistration = u"123456-X";
    Drivers(c.drivers);
    Covers(c.covers);
    State().PremiumFactorsChanged = false;
    SyncNamedDriverCovers(cx(), c.count);
    EXPECT_EQ(Record().NamedDriverNames, c.wantDrivers);
    EXPECT_EQ(Record().ExtCodes, c.wantCovers);
    EXPECT_EQ(State().UserInExtPrms.size(), Record().ExtCodes.size());
    EXPECT_EQ(Record().ExtPremiums.size(), Record().ExtCodes.size());
    EXPECT_TRUE(State().PremiumFactorsChanged);
  }
  // Syncing raises no message box in any case.
  EXPECT_TRUE(Boxes().empty());
}

// The company row is normalised. Its name is uppercased, its IC number becomes the business
// registration and its gender becomes C, and 01/02/1980 is rewritten as 01-Feb-1980, so day comes
// before month.
TEST_F(DriverRulesTest, TheCompanyRowTakesTheBusinessRegistrationAndGenderC) {
  Record().InsuredType = u"C";
  Record().BusinessRegistration = u"123456-X";
  Drivers({u"company driver"});
  Record().NamedDriverDOBs[0] = u"01/02/1980";
  SyncNamedDriverCovers(cx(), 1);
  EXPECT_EQ(Record().NamedDriverNames, TextList{u"COMPANY DRIVER"});
  EXPECT_EQ(Record().NamedDriverICNos, TextList{u"123456-X"});
  EXPECT_EQ(Record().NamedDriverGenders, TextList{u"C"});
  EXPECT_EQ(Record().NamedDriverDOBs, TextList{u"01-Feb-1980"});
  EXPECT_EQ(Record().ExtCodes, TextList{u"AD"});
  EXPECT_EQ(Record().ExtPremiums, TextList{u"50"});  // the catalogue's default premium
  EXPECT_EQ(Record().ExtSumInsureds, TextList{u"0"});
}

// Each case checks the one message box, or its absence, raised by CheckNamedDriverCovers. Per the
// table, a premium of 10 matches three drivers and 20 exceeds three. A premium of 10 falls short
// of four drivers unless the transaction type is E. Three drivers without ND also ask for removal.
TEST_F(DriverRulesTest, ThePremiumSaveTellsTheUserWhenDriversAndCoverDisagree) {
  struct Case {
    const char* name;
    TextList drivers;
    const char16_t* premium;  // of the additional-driver cover; nullptr: not chosen
    const char16_t* type;
    bool tabSwitch;
    const char16_t* message;
  };
  const Case cases[] = {
      {"pays for two more than three drivers hold", {u"A", u"B", u"C"}, u"20", u"N", true, u"include"},
      {"pays for fewer than four drivers need", {u"A", u"B", u"C", u"D"}, u"10", u"N", true, u"remove"},
      {"an extension counts one paid driver", {u"A", u"B", u"C", u"D"}, u"10", u"E", true, nullptr},
      {"three drivers without the cover", {u"A", u"B", u"C"}, nullptr, u"N", true, u"remove"},
      {"as many as paid", {u"A", u"B", u"C"}, u"10", u"N", true, nullptr},
      {"no message while calculating", {u"A", u"B", u"C"}, u"20", u"N", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared each case so that Boxes() reflects only this case's check.
    ui->ClearTranscript();
    Record().InsuredType = u"P";
    Record().TransactionType = c.type;
    State().ShowRuleMessages = c.tabSwitch;
    Drivers(c.drivers);
    Covers(c.premium ? TextList{u"ND"} : TextList{u""});
    // Covers() left the premium blank; only the chosen ND row gets the case's premium.
    if (c.premium) Record().ExtPremiums[0] = c.premium;
    CheckNamedDriverCovers(cx());
    if (!c.message) {
      EXPECT_TRUE(Boxes().empty());
      continue;
    }
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, u"Incomplete Data");
    // rfind with position 0 succeeds only when the text starts with "Please " followed by the
    // case's word.
    EXPECT_EQ(Boxes()[0].text.rfind(BStr(u"Please ") + c.message, 0), 0u);
  }
}

// A commercial class empties the named drivers and drops ND without a message, while WS is kept.
TEST_F(DriverRulesTest, ThePremiumSaveWithoutNamedDriversEmptiesTheList) {
  Record().ClassGroup = u"COMMERCIAL";
  Drivers({u"A", u"B"});
  Covers({u"ND", u"WS"});
  Record().ExtPremiums[0] = u"10";
  CheckNamedDriverCovers(cx());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Record().NamedDriverNames, TextList{u""});
  EXPECT_EQ(Record().ExtCodes, TextList{u"WS"});
  // Unit "D" keeps them.
  Drivers({u"A", u"B"});
  Record().VehicleUOMCode = u"D";
  CheckNamedDriverCovers(cx());
  EXPECT_EQ(Record().NamedDriverNames, (TextList{u"A", u"B"}));
}

// The premium save marks the tariff premium for calculation again only when its rules changed a
// named driver or an extended cover: a premium calculated and issued unchanged is not calculated
// again.
TEST_F(DriverRulesTest, ThePremiumSaveChangesThePremiumFactorsOnlyWhenItChangesSomething) {
  // A case is expected as unchanged only when the drivers and covers already match what the rules
  // leave.
  struct Case {
    const char* name;
    const char16_t* group;
    const char16_t* insuredType;
    TextList drivers;
    TextList covers;
    bool changed;
  };
  const Case cases[] = {
      {"a person's drivers and covers as the rules want them", u"PRIVATE", u"P", {u"A", u"B"}, {u"WS"}, false},
      {"a person with the all-drivers cover: it goes", u"PRIVATE", u"P", {u"A", u"B"}, {u"AD", u"WS"}, true},
      {"a commercial vehicle without drivers", u"COMMERCIAL", u"P", {u""}, {u"WS"}, false},
      {"a commercial vehicle with drivers: they go", u"COMMERCIAL", u"P", {u"A"}, {u"WS"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().ClassGroup = c.group;
    Record().MotorCoverCode = u"01";
    Record().InsuredType = c.insuredType;
    Record().VehicleUOMCode = u"C";
    Drivers(c.drivers);
    Covers(c.covers);
    State().PremiumFactorsChanged = false;
    CheckNamedDriverCovers(cx());
    EXPECT_EQ(State().PremiumFactorsChanged, c.changed);
  }
  // A motorcycle without the all-riders cover gets it, which is a change; with it, none.
  Record().ClassGroup = u"MOTORCYCLE";
  Covers({u""});
  State().PremiumFactorsChanged = false;
  // The false argument is passed in both calls. The first call adds AR, which counts as a change;
  // the second finds AR already there and leaves the flag clear.
  EnsureAllRidersCover(cx(), false);
  EXPECT_TRUE(State().PremiumFactorsChanged);
  State().PremiumFactorsChanged = false;
  EnsureAllRidersCover(cx(), false);
  EXPECT_FALSE(State().PremiumFactorsChanged);
}

// Each add, remove or delete must resize the six cover arrays and UserInExtPrms together.
TEST_F(DriverRulesTest, AddingAndRemovingCoversKeepsTheArraysParallel) {
  Covers({u""});
  AddExtendedCover(cx(), u"WS");  // the empty first entry takes it
  EXPECT_EQ(Record().ExtCodes, TextList{u"WS"});
  // WS's percentage of 15 comes from the catalogue. Its method stays empty because
  // AddExtendedCover, unlike AddExtendedCoverFull, is not expected to fill the method.
  EXPECT_EQ(Record().ExtPercentages, TextList{u"15"});
  EXPECT_EQ(Record().ExtMethods, TextList{u""});
  AddExtendedCoverFull(cx(), u"AR");
  EXPECT_EQ(Record().ExtCodes, (TextList{u"WS", u"AR"}));
  EXPECT_EQ(Record().ExtMethods, (TextList{u"", u"F"}));
  EXPECT_EQ(Record().ExtMinPremiums, (TextList{u"", u"15"}));
  AppendExtendedCover(cx(), u"XX");  // not in the catalogue: no premium or percentage
  // WS takes its catalogue default premium of 0 and AR takes 15, while XX, which is not in the
  // catalogue, stays blank.
  EXPECT_EQ(Record().ExtPremiums, (TextList{u"0", u"15", u""}));
  State().UserInExtPrms = {true, false, false};
  RemoveExtendedCover(cx(), u"WS");
  EXPECT_EQ(Record().ExtCodes, (TextList{u"AR", u"XX"}));
  // Removing WS at index 0 also drops its true flag, leaving the two false flags of AR and XX.
  EXPECT_EQ(State().UserInExtPrms, (std::vector<bool>{false, false}));
  DeleteExtendedCover(cx(), u"AR");
  DeleteExtendedCover(cx(), u"XX");
  // Deleting the last cover leaves one empty entry rather than an empty list, matching the shape
  // built by Covers({u""}).
  EXPECT_EQ(Record().ExtCodes, TextList{u""});
  EXPECT_EQ(Record().ExtMethods, TextList{u""});
  EXPECT_EQ(State().UserInExtPrms, std::vector<bool>{false});
}

TEST_F(DriverRulesTest, AMotorcycleAlwaysCarriesAllRiders) {
  Record().ClassGroup = u"MOTORCYCLE";
  Covers({u""});
  State().ShowRuleMessages = true;
  // With the true argument and ShowRuleMessages set, the compulsory-cover message is expected. The
  // second call finds AR already present, so the box count stays at 1.
  EnsureAllRidersCover(cx(), true);
  EXPECT_EQ(Record().ExtCodes, TextList{u"AR"});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"All Riders coverage is compulsory for Motorcycle class."});
  EnsureAllRidersCover(cx(), true);  // chosen already
  EXPECT_EQ(Record().ExtCodes, TextList{u"AR"});
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(DriverRulesTest, AuthorisedDriverCodesAndAutomaticCovers) {
  struct Case {
    const char16_t* group;
    bool cover;
    std::int32_t index;
    const char16_t* code;
  };
  // The code depends on the group, on whether the cover applies and on the index; for example,
  // PRIVATE with no cover and index 2 yields "2".
  for (const Case& c : {Case{u"PRIVATE", true, 0, u"3"}, Case{u"PRIVATE", false, 1, u"1"},
                        Case{u"PRIVATE", false, 2, u"2"}, Case{u"MOTORCYCLE", true, 0, u"5"},
                        Case{u"MOTORCYCLE", false, 3, u"4"}, Case{u"COMMERCIAL", true, 0, u"9"}}) {
    Record().ClassGroup = c.group;
    EXPECT_EQ(GetAuthorisedDriverCode(cx(), c.cover, c.index), c.code);
  }
  Record().ClassCode = u"PC01";
  EXPECT_EQ(GetAutoExtendedCovers(cx()), u"WS");  // "PA" is not in the catalogue
  EXPECT_EQ(State().AutoExtCoverCount, 1);
  Record().ClassCode = u"CV01";
  EXPECT_EQ(GetAutoExtendedCovers(cx()), u"");
  // After these parameter answers, with the toolkit's parameter list emptied, the same PC01 class
  // is expected to get no automatic cover.
  AnswerSystemParameters({{u"1154", u"0"}, {u"1155", u"PC01"}, {u"1152", u"WS"}});
  cx().Toolkit().SystemParameterList.clear();
  Record().ClassCode = u"PC01";
  EXPECT_EQ(GetAutoExtendedCovers(cx()), u"");
}

}  // namespace
}  // namespace pelmar::covernote::test
