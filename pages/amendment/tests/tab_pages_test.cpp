// The amendment's Vehicle, NCD and premium tabs on the family's page files: what each leaves open
// after its load by transaction type, their handlers (including those a locked box still raises),
// and the Cover tab's transaction-type change that decides the premium tab.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/pages/cnaa_cov.h"
#include "pages/entry/entry_procedures.h"
#include "pages/amendment/pages/tab_pages.h"
#include "pages/amendment/tests/screen_fixture.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/registry_component.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"

namespace pelmar::amendment::test {
namespace {

class TabPagesTest : public AmendmentScreenTest {
 protected:
  void SetUp() override {
    AmendmentScreenTest::SetUp();
    Open();
  }
  // Looks up the id in the tab document now in view, so it only finds elements of the tab chosen
  // last. A missing id is recorded as a non-fatal failure that names the id, and the empty pointer
  // is still returned.
  dom::ElementPtr El(BStrView id) {
    dom::ElementPtr e = fe.TabDocument()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  BStr Value(BStrView id) { return El(id)->Value(); }
  // Reads one inline style property by name. A property the page never set comes back as an empty
  // string, which is why several checks compare display with "".
  BStr Style(BStrView id, BStrView name) { return El(id)->GetStyle().Get(name); }
  // A box counts as open only when it is neither read-only nor disabled. A box locked either way
  // reads as closed.
  bool IsOpen(BStrView id) { return !El(id)->ReadOnly() && !El(id)->Disabled(); }
  // The screen state that pages read when they load and that their handlers write. Cases set it
  // before a load and read its flags after an event.
  AmendmentEntryState& St() { return screen->State; }
  // The tab's page loaded anew. The frame saves the page in view at every switch, so the state a
  // case sets (setup) is set while a page in view holds none of it: the NCD tab's before the
  // Vehicle tab, the Vehicle tab's before the others.
  void Load(const BStr& tab, const std::function<void()>& setup = {}) {
    // Picks a tab that does not hold the target's state. Load(u"COVPrem") parks on COVVeh, and
    // Load(u"COVVeh") parks on COVNCD.
    BStr park = tab == u"COVVeh" ? u"COVNCD" : u"COVVeh";
    // An ASSERT inside this void helper returns only from Load, not from the test. A failed switch
    // is reported, and the case then goes on against whatever tab is in view.
    ASSERT_TRUE(fe.ChooseTab(park));
    // Lets the switch's loading work finish before the case's setup writes the state.
    fe.Settle();
    if (setup) setup();
    // Premium tabs are shown one at a time. A hidden target is first made the premium tab, because
    // ChooseTab on a hidden tab would fail the assertion below.
    if (!Visible(tab)) covernote::modCoverNote::SelectPremiumTab(*screen, tab, *fe.MainWindow());
    ASSERT_TRUE(fe.ChooseTab(tab)) << ToUtf8(tab);
    fe.Settle();
  }
  template <class T>
  std::shared_ptr<T> PageOf() {
    return std::dynamic_pointer_cast<T>(fe.CurrentTabPageClass());
  }
  // Texts of every message box shown since the transcript was last cleared, in the order they
  // appeared.
  std::vector<BStr> Boxes() {
    std::vector<BStr> texts;
    for (const auto& b : ui->Transcript()) texts.push_back(b.text);
    return texts;
  }
  // Answers the system-date lookup with the given day at a fixed morning time. For example,
  // "14-Jun-2024" is answered as "14-Jun-2024 10:00:00 AM", and code that reads today sees that
  // day.
  void SetServerDate(const BStr& date) {
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", date + u" 10:00:00 AM");
  }
  // Writes the installation-path registry value and creates the Temp folder under it. The tests
  // that open the search dialog call this first.
  void InstallationFolder() {
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  }
};

// ---- the Vehicle tab ----

TEST_F(TabPagesTest, TheVehicleTabLeavesOnlyTheYearOfMakeOpenWhateverTheType) {
  // Records, per type, whether the search buttons and the named-person links keep their place in
  // the layout. Their visibility is hidden in every case.
  struct Case {
    const char16_t* type;
    bool searchesInLayout, linksInLayout;
  };
  // For "E" both pairs are taken out of the layout. For "T" only the search buttons are, and the
  // links keep their place.
  const Case cases[] = {{u"N", true, true},  {u"R", true, true},  {u"O", true, true},
                        {u"E", false, false}, {u"T", false, true}, {u"D", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    // Load parks on the NCD tab, so the type is set while the Vehicle page is not in view. The
    // load then reads it fresh.
    Load(u"COVVeh", [&] { St().Record.TransactionType = c.type; });
    // The year of make is the only box that is neither read-only nor disabled, whatever the type.
    EXPECT_TRUE(IsOpen(u"txtYearMade"));
    for (auto id : {u"txtModel", u"txtBody", u"txtColor", u"txtCapacity", u"txtSeatingCapacity", u"txtEngineNumber",
                    u"txtChassisNumber", u"txtTrChassisNo", u"txtLogBookNumber", u"txtNoOfClaims",
                    u"txtMaintenanceFrom", u"txtMaintenanceTo", u"txtGoodsDescription", u"txtMPUW", u"txtMPLW"})
      EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);
    for (auto id : {u"cboVehicleMakeCode", u"cboVehicleUOMCode", u"cboSafetyFeature", u"cboLockType",
                    u"cboSecurityDevice", u"chkGSLock", u"optHazardYes", u"optHazardNo", u"optHRYes", u"optHRNo",
                    u"optCGYes", u"optCGNo", u"optCPYes", u"optCPNo"})
      EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
    // Visibility and display are checked apart: hidden keeps the space in the layout, while
    // display "none" removes it.
    for (auto id : {u"cmdSelectModel", u"cmdSelectBody", u"lnkAddNPerson", u"lnkDeleteNPerson"})
      EXPECT_EQ(Style(id, u"visibility"), u"hidden") << ToUtf8(id);
    for (auto id : {u"cmdSelectModel", u"cmdSelectBody"})
      EXPECT_EQ(Style(id, u"display") != u"none", c.searchesInLayout) << ToUtf8(id);
    for (auto id : {u"lnkAddNPerson", u"lnkDeleteNPerson"})
      EXPECT_EQ(Style(id, u"display") != u"none", c.linksInLayout) << ToUtf8(id);
    // Calculate stays disabled while the Vehicle tab is in view, for every type listed.
    EXPECT_FALSE(fe.CommandButton(u"cmdCalculate")->enabled);
  }
}

TEST_F(TabPagesTest, TheVehicleTabShowsTheCommercialPartsOnlyForACommercialVehicle) {
  for (bool commercial : {false, true}) {
    SCOPED_TRACE(commercial);
    Load(u"COVVeh", [&] {
      // Hazard is given a value, so only the class type decides whether the hazard label and
      // options show.
      St().Record.ClassType = commercial ? u"COMMERCIAL" : u"PRIVATE";
      St().Record.Hazard = u"1";
    });
    for (auto id : {u"lblHazard", u"optHazardYes", u"optHazardNo"})
      EXPECT_EQ(Style(id, u"visibility"), commercial ? u"visible" : u"hidden") << ToUtf8(id);
    // A commercial vehicle leaves the commercial table's display unset (""). A private one sets it
    // to "none".
    EXPECT_EQ(Style(u"tblCommVeh", u"display"), commercial ? u"" : u"none");
    // Both option counts are the same for either class, so these lists come from the page and not
    // from the class.
    EXPECT_EQ(El(u"cboLockType")->Options().size(), 5u);
    EXPECT_EQ(El(u"cboSafetyFeature")->Options().size(), 8u);
  }
}

TEST_F(TabPagesTest, TheUnitsAreReadAgainOnlyForAnotherClass) {
  // Two answers are keyed by class code: PC1 has two units and CV1 has one.
  server.Answer(u"Cavrel.Find.BrowseUOM", u"PC1", Records({{u"C", u"CC"}, {u"T", u"TONNES"}}));
  server.Answer(u"Cavrel.Find.BrowseUOM", u"CV1", Records({{u"T", u"TONNES"}}));
  // Counts the recorded calls whose method and argument, joined by "|", match the given class.
  auto reads = [this](const BStr& cls) {
    std::size_t n = 0;
    for (const BStr& call : server.calls) n += call == u"Cavrel.Find.BrowseUOM|" + cls;
    return n;
  };
  Load(u"COVVeh", [this] { St().Record.ClassCode = u"PC1"; });
  // A second load with the same class code leaves the count at 1 below, so the units are not read
  // again.
  Load(u"COVVeh");
  EXPECT_EQ(reads(u"PC1"), 1u);
  EXPECT_EQ(El(u"cboVehicleUOMCode")->Options().size(), 2u);
  // Changing the class causes exactly one read for CV1.
  Load(u"COVVeh", [this] { St().Record.ClassCode = u"CV1"; });
  EXPECT_EQ(reads(u"CV1"), 1u);
  // The unit list now holds only CV1's single unit. PC1's two units are replaced, not kept beside
  // it.
  EXPECT_EQ(St().UOMList, TextList{BStr(u"T\uFFFETONNES")});
}

TEST_F(TabPagesTest, TheVehicleTabsChecksRunOnItsLockedBoxes) {
  // Loaded once; every case works on the same page, one after the other.
  Load(u"COVVeh");
  struct Case {
    const char16_t* box;
    const char16_t* unit;
    const char16_t* typed;
    const char16_t* after;
    bool message;
  };
  // Worked cases: year 1900 or 2025 shows a message and empties the box, while 2024 stays.
  // Capacity 0 becomes "1" with unit C and "1.00" with unit T, and 1.5 in T shows as "1.50". A
  // seating capacity of 0 shows a message and empties the box.
  const Case cases[] = {
      {u"txtYearMade", u"", u"1900", u"", true},        {u"txtYearMade", u"", u"2025", u"", true},
      {u"txtYearMade", u"", u"2024", u"2024", false},   {u"txtCapacity", u"C", u"0", u"1", true},
      {u"txtCapacity", u"T", u"0", u"1.00", true},      {u"txtCapacity", u"C", u"150", u"150", false},
      {u"txtCapacity", u"T", u"1.5", u"1.50", false},   {u"txtSeatingCapacity", u"", u"0", u"", true},
      {u"txtSeatingCapacity", u"", u"5", u"5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.box) + u" " + c.typed));
    ui->ClearTranscript();
    // The unit is set before the box because the capacity's format depends on it.
    El(u"cboVehicleUOMCode")->SetValue(c.unit);
    El(c.box)->SetValue(c.typed);
    // The blur is raised directly on a box the load made read-only, and the check still runs.
    El(c.box)->FireEvent(u"blur");
    EXPECT_EQ(Value(c.box), c.after);
    EXPECT_EQ(!ui->Transcript().empty(), c.message);
  }
  // A capacity that is no number is reported; the box stays as typed.
  ui->ClearTranscript();
  El(u"txtCapacity")->SetValue(u"abc");
  El(u"txtCapacity")->FireEvent(u"blur");
  EXPECT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(Value(u"txtCapacity"), u"abc");
}

TEST_F(TabPagesTest, TheVehicleTabsRatingMarks) {
  Load(u"COVVeh");
  // The make's change empties the model's boxes.
  El(u"txtModel")->SetValue(u"SAGA");
  // Called directly, as the make's list is disabled after the load.
  PageOf<CNAAVeh>()->VehicleMake_OnChange();
  EXPECT_EQ(Value(u"txtModel"), u"");
  // The capacity is reset to zero along with the model.
  EXPECT_EQ(Value(u"txtCapacity"), u"0.00");
  struct Flags {
    // The expected values of the three state flags after one action.
    bool factors, keepBasic, keepTariff;
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    Flags after;
  };
  // The make's change sets the factors flag and keeps both premiums. The unit's change and a
  // capacity key drop both. A year key drops only the basic premium.
  const Case cases[] = {
      {"make", [this] { PageOf<CNAAVeh>()->VehicleMake_OnChange(); }, {true, true, true}},
      {"unit", [this] { El(u"cboVehicleUOMCode")->FireEvent(u"change"); }, {true, false, false}},
      {"capacity key", [this] { dom::user::Key(El(u"txtCapacity"), '1'); }, {true, false, false}},
      {"year key", [this] { dom::user::Key(El(u"txtYearMade"), '1'); }, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three flags are reset before each action, so a case sees only what its own action
    // changed.
    St().PremiumFactorsChanged = false;
    St().KeepBasicPremium = St().KeepTariffPremium = true;
    c.act();
    EXPECT_EQ(St().PremiumFactorsChanged, c.after.factors);
    EXPECT_EQ(St().KeepBasicPremium, c.after.keepBasic);
    EXPECT_EQ(St().KeepTariffPremium, c.after.keepTariff);
  }
}

TEST_F(TabPagesTest, TheModelSearchByTheServersAnswer) {
  InstallationFolder();
  // The search input: make code "01" and the typed model "SAGA", joined as the search sends them.
  const BStr input = BStr(u"01\uFFFB") + u"SAGA";
  // One model row: its code, name, capacity 1299, unit C, body and seat count.
  const BStr models = Records({{u"M7", u"SAGA 1.3", u"1299", u"C", u"SALOON", u"5"}});
  struct Case {
    std::int32_t error;
    bool dialog;
    const char16_t* model;
    const char16_t* box;
  };
  // Error 2 gives the refine message and error 5 the not-found message, and neither opens a
  // dialog. Error 0 opens the dialog, whose answer chooses M7.
  const Case cases[] = {{2, false, u"SAGA", u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton]."},
                        {5, false, u"SAGA", u"The vehicle models could not be found."},
                        {0, true, u"SAGA 1.3", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Loaded anew for each case, so a model chosen in one case is not there in the next.
    Load(u"COVVeh");
    server.Answer(u"Cavrel.Find.FindVehicleModel", input, models, c.error);
    // The page's make list is replaced by one option, so "01" can be selected.
    El(u"cboVehicleMakeCode")->SetInnerHTML(u"<option value=\"01\">PROTON</option>");
    El(u"cboVehicleMakeCode")->SetValue(u"01");
    El(u"txtModel")->SetValue(u"SAGA");
    // Counted before the click, so only a dialog this case opens makes the count grow.
    std::size_t dialogs = fe.Dialogs().size();
    // A ready answer for the search dialog. It is used only if the search gets as far as opening
    // it.
    fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"True;M7;SAGA 1.3")));
    ui->ClearTranscript();
    PageOf<CNAAVeh>()->cmdSelectModel_onclick();
    EXPECT_EQ(fe.Dialogs().size() > dialogs, c.dialog);
    EXPECT_EQ(Value(u"txtModel"), c.model);
    if (c.box) {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_NE(ui->Transcript()[0].text.find(c.box), std::u16string::npos) << ToUtf8(ui->Transcript()[0].text);
    } else {
      EXPECT_TRUE(ui->Transcript().empty());
      EXPECT_EQ(St().Record.ModelCode, u"M7");
      EXPECT_EQ(Value(u"txtBody"), u"SALOON");
      // The chosen model's capacity of 1299 is shown grouped and with two decimals.
      EXPECT_EQ(Value(u"txtCapacity"), u"1,299.00");
      EXPECT_EQ(Value(u"txtSeatingCapacity"), u"5");
    }
  }
}

// Enter in a filled model or body box, or on the search buttons, runs the search; the boxes are
// read-only after the load but still raise their keys.
TEST_F(TabPagesTest, EnterRunsTheSearches) {
  InstallationFolder();
  Load(u"COVVeh");
  // Set after the load, and read by the body search when it runs.
  St().VehicleBodyList = Records({{u"B1", u"SALOON"}});
  auto modelSearches = [this] {
    std::size_t n = 0;
    // Counts every model lookup, whatever its argument, across the whole test.
    for (const BStr& call : server.calls) n += call.starts_with(u"Cavrel.Find.FindVehicleModel|");
    return n;
  };
  struct Case {
    const char16_t* element;
    const char16_t* text;  // null: a button
    int key;
    std::size_t models, bodies;  // searches after the key
  };
  // Traced in order, with code 13 as Enter. A blank model and a non-Enter key search nothing.
  // "SAGA" with Enter makes one model search. An empty body searches nothing, and "SAL" makes the
  // first body search. Enter on the body button makes the second, and on the model button makes
  // the second model search. 'x' on a button does nothing.
  const Case cases[] = {{u"txtModel", u" ", 13, 0, 0},      {u"txtModel", u"SAGA", 'a', 0, 0},
                        {u"txtModel", u"SAGA", 13, 1, 0},   {u"txtBody", u"", 13, 1, 0},
                        {u"txtBody", u"SAL", 13, 1, 1},     {u"cmdSelectBody", nullptr, 13, 1, 2},
                        {u"cmdSelectModel", nullptr, 13, 2, 2}, {u"cmdSelectModel", nullptr, 'x', 2, 2}};
  // Body dialogs are counted from this point, so each case's bodies figure is a running total.
  std::size_t dialogsAtStart = fe.Dialogs().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.element) + u" " + BStr(c.text ? c.text : u"")));
    if (c.text) {
      El(c.element)->SetValue(c.text);
    } else {
      El(c.element)->SetStyle(u"visibility", u"visible");  // a user reaches only a shown button
    }
    // Every key gets a cancelling answer, so a search that opens the dialog returns without a
    // choice.
    fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(u"False;;")));
    dom::user::Key(El(c.element), c.key);
    EXPECT_EQ(modelSearches(), c.models);
    std::size_t bodies = 0;
    for (std::size_t i = dialogsAtStart; i < fe.Dialogs().size(); ++i)
      bodies += fe.Dialogs()[i].argument.ToDisplayText() == u"SearchBody";
    EXPECT_EQ(bodies, c.bodies);
  }
}

TEST_F(TabPagesTest, TheModelCheckOnLeavingOnlyForTheMakeOfParameter1034) {
  // Only make "99", the value of parameter 1034, leads to the model check below.
  St().Parameter1034 = u"99";
  // TRADE's answer carries the full row. SHORT's answer has only two fields.
  server.Answer(u"DazoRodazaded.Validation.VehicleModel", u"TRADE",
                BStr(u"99\uFFFET1\uFFFETRADE PLATE\uFFFE0\uFFFEC\uFFFE-\uFFFE0"));
  server.Answer(u"DazoRodazaded.Validation.VehicleModel", u"SHORT", BStr(u"99\uFFFET2"));
  struct Case {
    const char16_t* make;
    const char16_t* model;
    const char16_t* codeAfter;
    const char16_t* modelAfter;
  };
  // Traced: make 01 leaves "TRADE" untouched. Make 99 with TRADE sets code T1, rewrites the model
  // as "TRADE PLATE" and zeroes the capacity. SHORT's short answer and UNKNOWN, which has no
  // answer, leave the code empty and the text as typed.
  const Case cases[] = {{u"01", u"TRADE", u"", u"TRADE"},
                        {u"99", u"TRADE", u"T1", u"TRADE PLATE"},
                        {u"99", u"SHORT", u"", u"SHORT"},
                        {u"99", u"UNKNOWN", u"", u"UNKNOWN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.make) + u" " + c.model));
    // The model code is cleared before each load, so a T1 from an earlier case cannot stand.
    Load(u"COVVeh", [this] { St().Record.ModelCode.clear(); });
    // The make list holds the trade-plate make for this case only.
    El(u"cboVehicleMakeCode")->SetInnerHTML(BStr(u"<option value=\"") + c.make + u"\">X</option>");
    El(u"cboVehicleMakeCode")->SetValue(c.make);
    El(u"txtModel")->SetValue(c.model);
    El(u"txtModel")->FireEvent(u"blur");
    EXPECT_EQ(St().Record.ModelCode, c.codeAfter);
    EXPECT_EQ(Value(u"txtModel"), c.modelAfter);
    if (BStr(c.codeAfter) == u"T1") {
      EXPECT_EQ(Value(u"txtCapacity"), u"0.00");
    }
  }
}

TEST_F(TabPagesTest, TheNamedPersonLinksAndTheUnload) {
  Load(u"COVVeh");
  auto vehicle = PageOf<CNAAVeh>();
  // Both the Vehicle page and the driver grid must exist for the steps below.
  ASSERT_TRUE(vehicle && screen->DriverGrid());
  toolkit::grids::Driver& grid = *screen->DriverGrid();
  // The baseline row count; each check below is made against it.
  std::size_t rows = grid.BodyTable()->Rows().size();
  // Enter on the add link adds an editable row; another key adds nothing; both are cancelled. (The
  // locked tab hides the link; shown here as a type that lets persons be named would show it.)
  El(u"lnkAddNPerson")->SetStyle(u"visibility", u"visible");
  El(u"lnkAddNPerson")->SetStyle(u"display", u"");
  // Code 13 is Enter, which adds a row. The 'a' key below adds nothing.
  dom::user::Key(El(u"lnkAddNPerson"), 13);
  EXPECT_EQ(grid.BodyTable()->Rows().size(), rows + 1);
  dom::user::Key(El(u"lnkAddNPerson"), 'a');
  EXPECT_EQ(grid.BodyTable()->Rows().size(), rows + 1);
  // No to the removal keeps the row and still hides the delete link.
  El(u"lnkDeleteNPerson")->SetStyle(u"visibility", u"visible");
  // Queues No as the answer to the confirmation the delete link shows.
  ui->Answer(ui::IDNO);
  dom::user::Key(El(u"lnkDeleteNPerson"), 13);
  EXPECT_EQ(grid.BodyTable()->Rows().size(), rows + 1);
  EXPECT_EQ(Style(u"lnkDeleteNPerson", u"visibility"), u"hidden");
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().text, u"This action will remove the highlighted row.\r\nDo you wish to proceed?");
  EXPECT_EQ(ui->Transcript().back().caption, u"Remove row");
  // Hovering either link sets the hand cursor, even though the links are locked.
  for (auto id : {u"lnkAddNPerson", u"lnkDeleteNPerson"}) {
    El(id)->FireEvent(u"mouseover");
    EXPECT_EQ(Style(id, u"cursor"), u"hand") << ToUtf8(id);
  }
  // Leaving the tab lets go of the grid and of the page's delete link.
  dom::ElementPtr link = El(u"lnkDeleteNPerson");
  // While loaded, the screen holds this very element as the driver grid's delete link.
  EXPECT_EQ(screen->Elements(toolkit::grids::GridKind::Driver).deleteLink, link);
  // Called directly, as leaving the tab would call it.
  vehicle->DHTMLPage_Unload();
  EXPECT_FALSE(vehicle->PageLoaded);
  EXPECT_FALSE(screen->DriverGrid());
  EXPECT_FALSE(screen->Elements(toolkit::grids::GridKind::Driver).deleteLink);
}

// ---- the NCD tab ----

TEST_F(TabPagesTest, TheNCDTabDecidesThePreviousInsurerAndLocksEverything) {
  struct Case {
    const char16_t* type;
    const char16_t* ncd;
    bool previous;
  };
  // NCD 0 and the types T, E and D give no previous insurer, even with a 25 NCD. N, R, B and F
  // with 25 do give one.
  const Case cases[] = {{u"N", u"25", true},  {u"R", u"25", true},  {u"B", u"25", true}, {u"F", u"25", true},
                        {u"N", u"0", false},  {u"T", u"25", false}, {u"E", u"25", false}, {u"D", u"25", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.type) + u" " + c.ncd));
    Load(u"COVNCD", [&] {
      St().Record.TransactionType = c.type;
      St().Record.NCDPercentage = c.ncd;
      // Set to the opposite of the expected answer, so the load must decide the value in every
      // case.
      St().Record.HasExInsurer = !c.previous;
      St().Record.ExEffDate = St().Record.ExExpDate = St().Record.ExVehNo = u"";
      // The policy number stays only when there is a previous insurer. Otherwise the load empties
      // it.
      St().Record.ExPolicyNo = u"P-1";
    });
    EXPECT_EQ(St().Record.HasExInsurer, c.previous);
    EXPECT_EQ(El(u"optExInsurerYes")->Checked(), c.previous);
    EXPECT_EQ(El(u"optExInsurerNo")->Checked(), !c.previous);
    EXPECT_EQ(Style(u"lnkSearchExInsurer", u"display"), c.previous ? u"" : u"none");
    EXPECT_EQ(Value(u"txtExPolicyNo"), c.previous ? u"P-1" : u"");
    // Nothing can be typed into or chosen after the load.
    for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExInsurer", u"txtExInsurerBranch", u"txtExPolicyNo",
                    u"txtExVehNo", u"txtNoNCDRemarks"})
      EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);
    for (auto id : {u"optExInsurerYes", u"optExInsurerNo", u"cboExNCD"}) EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
    for (auto id : {u"lnkAccAdd", u"lnkAccDelete", u"lnkSearchExInsurer"})
      EXPECT_EQ(Style(id, u"visibility"), u"hidden") << ToUtf8(id);
    // The length limits are the same for every type.
    EXPECT_EQ(El(u"txtExPolicyNo")->MaxLength(), 20);
    EXPECT_EQ(El(u"txtExVehNo")->MaxLength(), 16);
    EXPECT_EQ(El(u"txtNoNCDRemarks")->MaxLength(), 50);
  }
}

TEST_F(TabPagesTest, ThePreviousPolicysDefaults) {
  SetParameters({{1031, u"NEW"}, {1040, u"TRL;TRX"}});
  screen->Toolkit_.SystemParameterList.clear();
  struct Case {
    const char16_t* today;
    const char16_t* classCode;
    const char16_t* vehicle;
    const char16_t* trailer;
    const char16_t* from;
    const char16_t* to;
    const char16_t* vehicleNo;
    // A default member initializer, so a case uses "NEW" unless it gives its own value.
    const char16_t* parameter1031 = u"NEW";
  };
  // Worked: on 14-Jun-2024 the period runs from 14-Jun-2023 to 13-Jun-2024, a day before the year
  // is out. On 29-Feb-2024 the previous year has no 29 February, so it runs from 28-Feb-2023 to
  // 27-Feb-2024.
  const Case cases[] = {
      {u"14-Jun-2024", u"PC1", u"WXY 1", u"", u"14-Jun-2023", u"13-Jun-2024", u"WXY 1"},
      {u"29-Feb-2024", u"PC1", u"WXY 1", u"", u"28-Feb-2023", u"27-Feb-2024", u"WXY 1"},
      // A trailer class takes the trailer's number.
      {u"14-Jun-2024", u"TRL", u"WXY 1", u"TR 5", u"14-Jun-2023", u"13-Jun-2024", u"TR 5"},
      // The open-cover number of parameter 1031 takes no defaults.
      {u"14-Jun-2024", u"PC1", u"NEW", u"", u"", u"", u""},
      {u"14-Jun-2024", u"PC1", u"WXY 1", u"NEW", u"", u"", u""},
      // Without an open-cover number no vehicle is one: an empty trailer number takes the defaults.
      {u"14-Jun-2024", u"PC1", u"WXY 1", u"", u"14-Jun-2023", u"13-Jun-2024", u"WXY 1", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.today) + u" " + c.vehicle + u"/" + c.trailer + u" 1031=" + c.parameter1031));
    SetServerDate(c.today);
    // Taken before Load, so the setup writes through the same record that the checks then read.
    CoverNoteAmendmentRecord& r = St().Record;
    Load(u"COVNCD", [&] {
      r.TransactionType = u"N";
      r.NCDPercentage = u"25";
      r.ClassCode = c.classCode;
      r.VehicleNumber = c.vehicle;
      r.TrailerNumber = c.trailer;
      r.ExEffDate = r.ExExpDate = r.ExVehNo = u"";
      // An empty value here means there is no open-cover number.
      St().OpenCoverVehicleNumber = c.parameter1031;
    });
    EXPECT_EQ(r.ExEffDate, c.from);
    EXPECT_EQ(r.ExExpDate, c.to);
    EXPECT_EQ(r.ExVehNo, c.vehicleNo);
    EXPECT_EQ(Value(u"txtExEffDate"), c.from);
    EXPECT_EQ(Value(u"txtExVehNo"), c.vehicleNo);
  }
}

TEST_F(TabPagesTest, TheNCDTabsInsurerSearchAndRowRemoval) {
  InstallationFolder();
  // The insurer browse with argument "6" is answered with one insurer.
  server.Answer(u"DazoRodazaded.Find.Browse", u"6", Records({{u"I1", u"FIRST INSURANCE"}}));
  Load(u"COVNCD", [this] {
    St().Record.TransactionType = u"N";
    St().Record.NCDPercentage = u"25";
  });
  El(u"lnkSearchExInsurer")->SetStyle(u"visibility", u"visible");
  // The load puts a "[NONE]" entry with code 000 before the server's rows.
  EXPECT_EQ(St().InsurerList, BStr(u"000\uFFFE[NONE]\uFFFF") + Records({{u"I1", u"FIRST INSURANCE"}}));
  struct Case {
    const char16_t* answer;
    const char16_t* code;
    const char16_t* name;
  };
  // Only the "True" answer chooses an insurer. "False" and an empty answer leave the earlier
  // choice in place.
  const Case cases[] = {{u"True;I1;FIRST INSURANCE", u"I1", u"FIRST INSURANCE"}, {u"False;;", u"I1", u"FIRST INSURANCE"},
                        {u"", u"I1", u"FIRST INSURANCE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.answer));
    fe.AnswerDialog(u"dlgSrch.htm", Variant(BStr(c.answer)));
    dom::user::Key(El(u"lnkSearchExInsurer"), 13);
    EXPECT_EQ(St().Record.ExInsurerCode, c.code);
    EXPECT_EQ(Value(u"txtExInsurer"), c.name);
    // Every Enter opens the dialog with the "SearchInsurer" argument.
    EXPECT_EQ(fe.Dialogs().back().argument.ToDisplayText(), u"SearchInsurer");
  }
  ASSERT_TRUE(screen->ClaimGrid());
  std::size_t rows = screen->ClaimGrid()->BodyTable()->Rows().size();
  El(u"lnkAccDelete")->SetStyle(u"visibility", u"visible");
  ui->Answer(ui::IDNO);
  // A click, not a key, raises the claim row's removal.
  El(u"lnkAccDelete")->Click();
  EXPECT_EQ(screen->ClaimGrid()->BodyTable()->Rows().size(), rows);
  EXPECT_EQ(Style(u"lnkAccDelete", u"visibility"), u"hidden");
}

// ---- the tariff premium tab ----

TEST_F(TabPagesTest, TheTariffTabsKeepFlagsByTypeAndItsLock) {
  struct Case {
    const char16_t* type;
    const char16_t* trailer;
    bool keepTariff, keepStamp;
    const char16_t* tariffShown;
    const char16_t* stampShown;
    bool linksInLayout, shortCalShown;
  };
  const Case cases[] = {
      {u"P", u"NEW", true, true, u"0.00", u"0.00", true, false},   // the open-cover trailer
      {u"P", u"TR 1", true, true, u"120.00", u"0.00", true, false},  // tariff flag kept as it was
      {u"I", u"", false, true, u"120.00", u"15.00", true, false},
      {u"N", u"", false, false, u"120.00", u"15.00", true, false},
      {u"E", u"", false, false, u"120.00", u"15.00", false, true},
      {u"D", u"", false, false, u"0.00", u"15.00", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.type) + u" " + c.trailer));
    Load(u"COVPrem", [&] {
      CoverNoteAmendmentRecord& r = St().Record;
      r.TransactionType = c.type;
      r.TrailerNumber = c.trailer;
      r.TariffPremium = u"120";
      r.StampDuty = u"15";
      St().OpenCoverVehicleNumber = u"NEW";
      // Both flags start true, so any flag that ends false was cleared by the load.
      St().KeepTariffPremium = St().KeepStampDuty = true;
    });
    EXPECT_EQ(St().KeepTariffPremium, c.keepTariff);
    EXPECT_EQ(St().KeepStampDuty, c.keepStamp);
    EXPECT_EQ(Value(u"txtTariffPremium"), c.tariffShown);
    EXPECT_EQ(Value(u"txtStampDuty"), c.stampShown);
    EXPECT_EQ(St().PremiumTab, u"COVPrem");
    // Unlike the Vehicle tab, this tab enables Calculate in every case.
    EXPECT_TRUE(fe.CommandButton(u"cmdCalculate")->enabled);
    for (auto id : {u"lnkExtAdd", u"lnkExtDelete"}) {
      EXPECT_EQ(Style(id, u"visibility"), u"hidden") << ToUtf8(id);
      EXPECT_EQ(Style(id, u"display") != u"none", c.linksInLayout) << ToUtf8(id);
    }
    EXPECT_EQ(Style(u"chkShortCal", u"visibility"), c.shortCalShown ? u"visible" : u"hidden");
    // These stay disabled whatever the type.
    for (auto id : {u"cboNCDYear", u"cboRegion", u"chkShortCal", u"chkTrailerNP"})
      EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
    for (auto id : {u"txtVehicleSumInsured", u"txtTrailerSumInsured", u"txtTariffPremium", u"txtAllRiderPremium",
                    u"txtLoadPercentage", u"txtLoadAmount", u"txtNCDAmount", u"txtOtherCharges",
                    u"txtServiceTaxPercentage", u"txtStampDuty", u"txtExcessAmount1", u"txtTotalExtSumIns",
                    u"txtTotalExtPrem"})
      EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);
  }
}

TEST_F(TabPagesTest, ThePendingFocusCommandReachesOnlyItsPremiumTab) {
  struct Case {
    const char16_t* tab;
    const char16_t* command;
    const char16_t* box;  // null: the command stays
    bool message;
  };
  // A command has the form tab;action;message and acts only when its tab matches the loaded one.
  // COVPrem;FocusVehicleSumInsured;… on COVPrem zeroes and focuses the box, shows the message
  // under "Invalid Data", and clears the command. A command for another tab, or with another
  // action, stays pending and the sum shows 5,000.00.
  const Case cases[] = {
      {u"COVPrem", u"COVPrem;FocusVehicleSumInsured;Sum Insured MUST be greater than 0.", u"txtVehicleSumInsured", true},
      {u"COVPrem", u"COVPrem;FocusTrailerSumInsured;", u"txtTrailerSumInsured", false},
      {u"COVPrem", u"COVNPrem;FocusVehicleSumInsured;x", nullptr, false},
      {u"COVPrem", u"COVCover;ReadCoverNote;123", nullptr, false},
      {u"COVNPrem", u"COVNPrem;FocusVehicleSumInsured;too much", u"txtVehicleSumInsured", true},
      {u"COVNPrem", u"COVPrem;FocusVehicleSumInsured;x", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.tab) + u" " + c.command));
    Load(c.tab, [&] {
      St().Record.TransactionType = u"N";
      St().Record.VehicleSumInsured = St().Record.TrailerSumInsured = u"5000";
      St().PendingPageCommand = c.command;
      // Cleared in the setup, before the load, so any message counted is one the load itself
      // showed.
      ui->ClearTranscript();
    });
    EXPECT_EQ(St().PendingPageCommand, c.box ? BStr() : BStr(c.command));
    EXPECT_EQ(ui->Transcript().size(), c.message ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(Value(c.box), u"0.00");
      EXPECT_EQ(fe.TabDocument()->ActiveElement(), El(c.box));
      EXPECT_EQ(ui->Transcript().empty() ? BStr() : BStr(ui->Transcript()[0].caption),
                c.message ? u"Invalid Data" : u"");
    } else {
      EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"5,000.00");
    }
  }
  // The box so set is what the frame's save of the tab takes.
  Load(u"COVPrem", [this] { St().PendingPageCommand = u"COVPrem;FocusVehicleSumInsured;"; });
  // The save reads the zeroed box back into the record.
  modCNAmendAdm::SavePageState(*screen, u"COVPrem", fe.TabDocument());
  EXPECT_EQ(St().Record.VehicleSumInsured, u"0.00");
}

TEST_F(TabPagesTest, TheTariffTabsChecksOnLeaving) {
  Load(u"COVPrem", [this] { St().Record.TransactionType = u"N"; });
  // The loading.
  struct Loading {
    const char16_t* typed;
    const char16_t* after;
    bool keepLoading;
    const char16_t* message;
  };
  // Traced: 999.99 is rounded to 1000 and accepted. 12 stays as it is. 1000 itself is rejected.
  // "abc" becomes 0 with the numeric message. Both failures drop KeepLoading.
  const Loading loadings[] = {{u"999.99", u"1000", true, nullptr},
                              {u"12", u"12", true, nullptr},
                              {u"1000", u"1000", false, u"Percentage MUST be less than 1000."},
                              {u"abc", u"0", false, u"Value must be numerical. Please try again."}};
  for (const Loading& c : loadings) {
    SCOPED_TRACE(ToUtf8(c.typed));
    St().KeepLoading = true;
    ui->ClearTranscript();
    El(u"txtLoadPercentage")->SetValue(c.typed);
    El(u"txtLoadPercentage")->FireEvent(u"blur");
    EXPECT_EQ(Value(u"txtLoadPercentage"), c.after);
    EXPECT_EQ(St().KeepLoading, c.keepLoading);
    if (c.message) {
      ASSERT_EQ(ui->Transcript().size(), 1u);
      EXPECT_EQ(ui->Transcript()[0].text, c.message);
    } else {
      EXPECT_TRUE(ui->Transcript().empty());
    }
  }
  // The sums insured: exactly "0.00" is not checked, "0" is.
  struct Sum {
    std::int32_t scope;
    const char16_t* typed;
    const char16_t* message;
  };
  // With scope 0, only the exact text "0.00" passes as zero, while "0" and "0.0" are rejected and
  // reset to 0.00. With scope 1, a non-zero sum is rejected.
  const Sum sums[] = {{0, u"0.00", nullptr},
                      {0, u"0", u"Sum Insured MUST be greater than 0."},
                      {0, u"0.0", u"Sum Insured MUST be greater than 0."},
                      {0, u"5000", nullptr},
                      {1, u"5000", u"Sum Insured MUST be 0 for Third Party cover."},
                      {1, u"0.00", nullptr}};
  for (const Sum& c : sums) {
    for (auto box : {u"txtVehicleSumInsured", u"txtTrailerSumInsured"}) {
      SCOPED_TRACE(ToUtf8(BStr(box) + u" " + c.typed));
      // The scope is set before each blur, because the check reads it at that moment.
      St().Record.ScopeOfCover = c.scope;
      ui->ClearTranscript();
      El(box)->SetValue(c.typed);
      El(box)->FireEvent(u"blur");
      if (c.message) {
        ASSERT_EQ(ui->Transcript().size(), 1u);
        EXPECT_EQ(ui->Transcript()[0].text, c.message);
        EXPECT_EQ(Value(box), u"0.00");
      } else {
        EXPECT_TRUE(ui->Transcript().empty());
        EXPECT_EQ(Value(box), c.typed);
      }
    }
  }
  // The excess rewritten whole, the keys' flags.
  El(u"txtExcessAmount1")->SetValue(u"1234.6");
  El(u"txtExcessAmount1")->FireEvent(u"blur");
  EXPECT_EQ(Value(u"txtExcessAmount1"), u"1,235");
  St().KeepTariffPremium = St().KeepLoading = St().KeepExcess = true;
  // A key in the sum insured drops the tariff, loading and excess flags together.
  dom::user::Key(El(u"txtVehicleSumInsured"), '1');
  EXPECT_FALSE(St().KeepTariffPremium || St().KeepLoading || St().KeepExcess);
  dom::user::Key(El(u"txtExcessAmount1"), '1');
  EXPECT_TRUE(St().KeepExcess);
  // A blur on the stamp duty alone sets its flag.
  El(u"txtStampDuty")->FireEvent(u"blur");
  EXPECT_TRUE(St().KeepStampDuty);
}

TEST_F(TabPagesTest, TheTrailerWithoutPremium) {
  Load(u"COVPrem", [this] { St().Record.TransactionType = u"N"; });
  // SetChecked raises no click, so the handler is called directly.
  El(u"chkTrailerNP")->SetChecked(true);
  PageOf<CNAAPrm>()->chkTrailerNP_onclick();
  EXPECT_TRUE(St().KeepTariffPremium && St().KeepStampDuty);
  // The tariff is written as "0", not "0.00".
  EXPECT_EQ(Value(u"txtTariffPremium"), u"0");
  EXPECT_TRUE(El(u"txtStampDuty")->ReadOnly());
  El(u"chkTrailerNP")->SetChecked(false);
  PageOf<CNAAPrm>()->chkTrailerNP_onclick();
  EXPECT_FALSE(St().KeepTariffPremium || St().KeepStampDuty);
  // Unchecking restores the default stamp duty and opens the box again.
  EXPECT_EQ(Value(u"txtStampDuty"), St().DefaultStampDuty);
  EXPECT_TRUE(IsOpen(u"txtStampDuty"));
}

// ---- the rated and "O" premium tabs ----

TEST_F(TabPagesTest, TheRatedTabOpensTheSumsInsuredByTypeAndCover) {
  SetParameters({});
  screen->Toolkit_.SystemParameterList.clear();
  struct Case {
    const char16_t* type;
    const char16_t* cover;
    const char16_t* trailer;
    bool vehicleOpen, trailerOpen;
    const char16_t* addDisplay;  // null: as the page file has it
  };
  // Traced: N with cover CO opens the vehicle sum, and the trailer sum only when there is a
  // trailer number. R with TP, E and T close both sums. B and D open both. E alone takes the add
  // link out of the layout.
  const Case cases[] = {
      {u"N", u"CO", u"TR 1", true, true, u""},    {u"N", u"CO", u"", true, false, u""},
      {u"R", u"TP", u"TR 1", false, false, u""},  {u"E", u"CO", u"TR 1", false, false, u"none"},
      {u"T", u"CO", u"TR 1", false, false, u""},  {u"B", u"CO", u"TR 1", true, true, nullptr},
      {u"D", u"CO", u"TR 1", true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(BStr(c.type) + u" " + c.cover + u" " + c.trailer));
    Load(u"COVNPrem", [&] {
      CoverNoteAmendmentRecord& r = St().Record;
      r.TransactionType = c.type;
      r.MotorCoverCode = c.cover;
      r.TrailerNumber = c.trailer;
    });
    EXPECT_EQ(IsOpen(u"txtVehicleSumInsured"), c.vehicleOpen);
    EXPECT_EQ(IsOpen(u"txtTrailerSumInsured"), c.trailerOpen);
    if (c.addDisplay) {
      EXPECT_EQ(Style(u"lnkExtAdd", u"display"), c.addDisplay);
    }
    EXPECT_TRUE(IsOpen(u"cboNCDYear"));
    // The NCD year comes first in the tab order. The stamp duty is left out of the tab order.
    EXPECT_EQ(El(u"cboNCDYear")->TabIndex(), 1);
    EXPECT_EQ(El(u"txtStampDuty")->TabIndex(), -1);
    for (auto id : {u"txtTotalExtSumIns", u"txtTotalExtPrem", u"txtRMTRate"}) EXPECT_TRUE(El(id)->ReadOnly());
    EXPECT_EQ(St().PremiumTab, u"COVNPrem");
    EXPECT_TRUE(fe.CommandButton(u"cmdCalculate")->enabled);
  }
}

TEST_F(TabPagesTest, TheRatedTabsFlags) {
  Load(u"COVNPrem", [this] { St().Record.TransactionType = u"N"; });
  struct Flags {
    bool factors, keepBasic, keepExcess, keepStamp;
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    Flags after;
  };
  // The flag values restored before each action.
  const Flags start{false, true, true, false};
  // A change of the NCD year drops the basic premium and excess flags. A sum key drops only the
  // basic premium. Tariff and excess keys set only the factors flag. A stamp duty blur keeps the
  // stamp duty, while a service tax blur leaves it as it was.
  const Case cases[] = {
      {"NCD", [this] { El(u"cboNCDYear")->FireEvent(u"change"); }, {true, false, false, false}},
      {"sum key", [this] { dom::user::Key(El(u"txtVehicleSumInsured"), '1'); }, {true, false, true, false}},
      {"tariff key", [this] { dom::user::Key(El(u"txtTariffPremium"), '1'); }, {true, true, true, false}},
      {"excess key", [this] { dom::user::Key(El(u"txtExcessAmount1"), '1'); }, {true, true, true, false}},
      {"stamp duty", [this] { El(u"txtStampDuty")->FireEvent(u"blur"); }, {true, true, true, true}},
      {"service tax", [this] { El(u"txtServiceTaxPercentage")->FireEvent(u"blur"); }, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St().PremiumFactorsChanged = start.factors;
    St().KeepBasicPremium = start.keepBasic;
    St().KeepExcess = start.keepExcess;
    St().KeepStampDuty = start.keepStamp;
    c.act();
    EXPECT_EQ(St().PremiumFactorsChanged, c.after.factors);
    EXPECT_EQ(St().KeepBasicPremium, c.after.keepBasic);
    EXPECT_EQ(St().KeepExcess, c.after.keepExcess);
    EXPECT_EQ(St().KeepStampDuty, c.after.keepStamp);
  }
  // Typing a basic premium keeps it; a sum insured typed afterwards drops it again.
  St().KeepBasicPremium = false;
  dom::user::Key(El(u"txtBasicPremium"), '1');
  EXPECT_TRUE(St().KeepBasicPremium);
  dom::user::Key(El(u"txtTrailerSumInsured"), '1');
  EXPECT_FALSE(St().KeepBasicPremium);
  // An added row; No to the removal hides the delete link all the same.
  ASSERT_TRUE(screen->ExtCoverGrid);
  std::size_t rows = screen->ExtCoverGrid->BodyTable()->Rows().size();
  // Enter on the add link adds one row to the extra-cover grid.
  dom::user::Key(El(u"lnkExtAdd"), 13);
  EXPECT_EQ(screen->ExtCoverGrid->BodyTable()->Rows().size(), rows + 1);
  El(u"lnkExtDelete")->SetStyle(u"visibility", u"visible");
  ui->Answer(ui::IDNO);
  El(u"lnkExtDelete")->Click();
  EXPECT_EQ(screen->ExtCoverGrid->BodyTable()->Rows().size(), rows + 1);
  EXPECT_EQ(Style(u"lnkExtDelete", u"visibility"), u"hidden");
  // The region list is the page file's own.
  ASSERT_EQ(El(u"cboRegion")->Options().size(), 3u);
  EXPECT_EQ(El(u"cboRegion")->Options()[1]->Value(), u"W");
}

TEST_F(TabPagesTest, TheOtherPremiumTabLeavesItsFiveBoxesOpenAndCalculateDisabled) {
  Load(u"COVOPrem", [this] {
    St().Record.TransactionType = u"O";
    St().Record.GrossPremium = u"100";
    St().Record.ServiceTaxPercentage = u"6";
    St().Record.Remark = u"BY HAND";
  });
  for (auto id : {u"txtGrossPremium", u"txtServiceTaxPercentage", u"txtServiceTaxAmount", u"txtTotalPremium", u"txtRemark"})
    EXPECT_TRUE(IsOpen(id)) << ToUtf8(id);
  // The gross premium is shown with two decimals, while the percentage and remark show as stored.
  EXPECT_EQ(Value(u"txtGrossPremium"), u"100.00");
  EXPECT_EQ(Value(u"txtServiceTaxPercentage"), u"6");
  EXPECT_EQ(Value(u"txtRemark"), u"BY HAND");
  EXPECT_FALSE(fe.CommandButton(u"cmdCalculate")->enabled);
  EXPECT_EQ(St().PremiumTab, u"COVOPrem");
  // Typing sets no flag.
  St().PremiumFactorsChanged = false;
  // Typing in the "O" tab leaves the factors flag untouched.
  dom::user::Key(El(u"txtGrossPremium"), '1');
  EXPECT_FALSE(St().PremiumFactorsChanged);
}

// ---- the Cover tab's transaction type ----

TEST_F(TabPagesTest, TheTransactionTypeChange) {
  // Parameter 1040 lists CV1 and CV2. Type P below moves the class to CV1.
  SetParameters({{1040, u"CV1;CV2"}});
  screen->Toolkit_.SystemParameterList.clear();
  // No Load here: the tab that Open leaves in view is the Cover page.
  auto cover = PageOf<CNAACov>();
  ASSERT_TRUE(cover);
  // The list holds the two types a read may bring beside the ten the page offers.
  El(u"cboTransactionType")->SetInnerHTML(El(u"cboTransactionType")->InnerHTML() +
                                          u"<option value=P>P</option><option value=O>O</option>");
  struct Case {
    const char16_t* type;
    const char16_t* behaviour;
    int length;
    const char16_t* classCode;  // null: the class stays
    const char16_t* premiumTab;
    bool save;
  };
  // Traced: N gives the date behaviour, a limit of 42 and the "Date" label. Every other type gives
  // the number behaviour, a limit of 2 and the years label. O moves the premium tab to COVOPrem,
  // sets OtherPremiumInForce and shows Save.
  const Case cases[] = {
      {u"N", u"Behaviors/EntryDate.htc", 42, nullptr, u"COVPrem", false},
      {u"R", u"Behaviors/EntryNumber.htc", 2, nullptr, u"COVPrem", false},
      {u"P", u"Behaviors/EntryNumber.htc", 2, u"CV1", u"COVPrem", false},
      {u"O", u"Behaviors/EntryNumber.htc", 2, nullptr, u"COVOPrem", true},
      {u"T", u"Behaviors/EntryNumber.htc", 2, nullptr, u"COVPrem", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    // Reset in each case, so both the emptied box and the class change are seen per case.
    St().Record.ClassCode = u"PC1";
    El(u"txtLicenseDate")->SetValue(u"12");
    El(u"cboTransactionType")->SetValue(c.type);
    cover->cboTransactionType_onchange();
    EXPECT_EQ(Value(u"txtLicenseDate"), u"");
    const auto& behaviours = El(u"txtLicenseDate")->Behaviors();
    // Exactly one behaviour is attached, so the change replaces the old behaviour rather than
    // adding another.
    ASSERT_EQ(behaviours.size(), 1u);
    EXPECT_EQ(behaviours[0].second, c.behaviour);
    EXPECT_EQ(El(u"txtLicenseDate")->MaxLength(), c.length);
    EXPECT_EQ(El(u"lblLicense")->InnerText(),
              c.length == 42 ? u"License No./ Date:" : u"License No./ Years of Driving:");
    if (c.classCode) {
      EXPECT_TRUE(El(u"optCommercialCover")->Checked());
      EXPECT_EQ(St().Record.ClassCode, c.classCode);
    }
    EXPECT_EQ(St().PremiumTab, c.premiumTab);
    EXPECT_EQ(Visible(c.premiumTab), true);
    EXPECT_EQ(St().OtherPremiumInForce, c.save);
    if (c.save) {
      EXPECT_TRUE(fe.CommandButton(u"cmdSave")->visible);
    }
  }
}

TEST_F(TabPagesTest, ThePremiumTabByTheServersDate) {
  auto cover = PageOf<CNAACov>();
  ASSERT_TRUE(cover);
  struct Case {
    const char16_t* today;
    const char16_t* tab;
    bool rated;
  };
  // A server date before NewPremiumDate gives the tariff tab. That date or later gives the rated
  // tab. The last case shows that the choice also goes back.
  const Case cases[] = {{u"31-Dec-2019", u"COVPrem", false},
                        {u"01-Jan-2020", u"COVNPrem", true},
                        {u"02-Jan-2020", u"COVNPrem", true},
                        {u"31-Dec-2019", u"COVPrem", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.today));
    SetServerDate(c.today);
    St().NewPremiumDate = u"01-Jan-2020";
    St().Record.EffectiveDate = u"01-Jan-2030";
    El(u"cboTransactionType")->SetValue(u"N");
    cover->SelectPremiumTabByDate();
    EXPECT_EQ(St().PremiumTab, c.tab);
    EXPECT_EQ(St().RatedPremiumInForce, c.rated);
    EXPECT_TRUE(Visible(c.tab));
  }
}

// A locked box still raises its blur: the trailer number marks the factors changed only when it
// changed. A user's click on a disabled option raises nothing.
TEST_F(TabPagesTest, LockedBoxesStillRunTheirRulesDisabledOptionsDoNothing) {
  // A commercial vehicle's trailer number: enabled by its class group, read-only by the lock.
  Load(u"COVCover", [this] {
    St().Record.ClassType = u"COMMERCIAL";
    St().Record.ClassCode = u"CV1";
  });
  // The box is read-only but enabled, so it still takes focus and raises its blur.
  ASSERT_TRUE(El(u"txtTrailerNumber")->ReadOnly());
  ASSERT_FALSE(El(u"txtTrailerNumber")->Disabled());
  St().PremiumFactorsChanged = false;
  dom::user::Focus(El(u"txtTrailerNumber"));
  // A blur with the value unchanged leaves the flag false.
  dom::user::Blur(fe.TabDocument());
  EXPECT_FALSE(St().PremiumFactorsChanged);
  El(u"txtTrailerNumber")->SetValue(u"TR 9");
  dom::user::Focus(El(u"txtTrailerNumber"));
  dom::user::Blur(fe.TabDocument());
  EXPECT_TRUE(St().PremiumFactorsChanged);

  ASSERT_TRUE(El(u"optPrivateCover")->Disabled());
  // Both are set so that any handler run by the click would show in them.
  St().Record.NamedDrivers.NamedDriver = {u"KEPT"};
  St().KeepLoading = true;
  // The click on a disabled option returns false, and none of the values below change.
  EXPECT_FALSE(dom::user::Click(El(u"optPrivateCover")));
  EXPECT_FALSE(El(u"optPrivateCover")->Checked());
  EXPECT_TRUE(El(u"optCommercialCover")->Checked());
  EXPECT_TRUE(St().KeepLoading);
  EXPECT_EQ(St().Record.NamedDrivers.NamedDriver, TextList{u"KEPT"});
}

}  // namespace
}  // namespace pelmar::amendment::test
