// The Vehicle, NCD, premium, Goods, driver-declarations and Assessment pages on their page files:
// each restores a record and gives it back, with the class rules and the field checks the user
// meets.
#include <gtest/gtest.h>

#include <filesystem>

#include "pages/proposal/pages/tab_pages.h"
#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/grids/premium_page_rules.h"
#include "platform/dom/user_input.h"
#include "platform/files/machine.h"

namespace pelmar::proposal::test {
namespace {

class TabPagesTest : public ProposalScreenTest {
 protected:
  // Calls the base SetUp first, so the server and the front end exist before any answer is given.
  // SetParameters({}) then registers the default system parameters that every test starts from.
  void SetUp() override {
    ProposalScreenTest::SetUp();
    SetParameters({});
    // Each answer is keyed by the method and its argument. So FindMotorClass returns one class
    // list for "0" and another for "2". CV1 and CV9, which the Goods cases use, appear only in the
    // list for "2".
    server.Answer(u"Cavrel.Find.FindMotorClass", u"0",
                  Records({{u"PC1", u"PRIVATE CAR", u"11", u"01"}, {u"TR1", u"TRAILER", u"12", u"02"},
                           {u"TP1", u"TRADE PLATE", u"13", u"03"}}));
    server.Answer(u"Cavrel.Find.FindMotorClass", u"2",
                  Records({{u"CV1", u"GOODS VEHICLE", u"31", u"05"}, {u"CV9", u"TANKER", u"32", u"05"}}));
    // The make list includes TPM. Its rows are what cboMake offers, so the vehicle tests can
    // choose PRO, PER and TPM on the page.
    server.Answer(u"Cavrel.Find.Browse", u"0",
                  Records({{u"PER", u"PERODUA"}, {u"PRO", u"PROTON"}, {u"TPM", u"TRADE PLATE MAKE"}}));
    server.Answer(u"Cavrel.Find.Browse", u"1", Records({{u"SAL", u"SALOON"}, {u"VAN", u"PANEL VAN"}}));
    // The unit list is answered for each class code the tests put in the record. MC1 is in this
    // list although neither class list contains it, so the unit box loads for the motorcycle case
    // too.
    for (const char16_t* cls : {u"PC1", u"TR1", u"TP1", u"MC1", u"CV1", u"CV9"})
      server.Answer(u"Cavrel.Find.BrowseUOM", cls, Records({{u"C", u"CC"}, {u"T", u"TONNE"}}));
    // The model lookup is keyed by the make code, then U+FFFB, then the model text. With no model
    // typed, the key ends at the separator. TPX and TPM are also the values given to parameters
    // 1029 and 1034 in SetParameters. The trade-plate case expects this make, and this model's
    // name, on the page.
    server.Answer(u"Cavrel.Find.FindVehicleModel", u"TPM\uFFFB",
                  Records({{u"TPA", u"OTHER PLATE", u"1", u"C", u"-", u"0"},
                           {u"TPX", u"TRADE PLATE MODEL", u"1", u"C", u"-", u"0"}}));
    // The only insurer the NCD page's insurer search can return. Its code and name are what the
    // dialog answer in the NCD test hands back.
    server.Answer(u"DazoRodazaded.Find.Browse", u"6", Records({{u"INS01", u"FIRST INSURER"}}));
    // The search dialogs read their rows from the installation's Temp folder.
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", u"C:\\Pelmar");
    // The directory is created through files::ToLocalPath, so the Windows-style path from the
    // registry value maps to a real folder the search dialogs can write into.
    std::filesystem::create_directories(files::ToLocalPath(u"C:\\Pelmar\\Temp"));
  }

  // Merges the given changes over the default parameter set, then answers the parameter browse
  // with one row per code. For example, {{1064, u"SD1"}} replaces SD9 and leaves every other
  // default as listed.
  void SetParameters(const std::map<std::int32_t, BStr>& changes) {
    std::map<std::int32_t, BStr> values = {
        {1001, u"TP"},   {1006, u"CO"},  {1007, u"AR"},  {1008, u"AN"},  {1009, u"99"},  {1011, u"CO"},
        {1021, u"AD"},   {1025, u"6"},   {1026, u"10"},  {1029, u"TPX"}, {1030, u"INSURED"},
        {1031, u"NEW"},  {1034, u"TPM"}, {1037, u"TP1"}, {1040, u"TR1"}, {1061, u"ND"},
        {1062, u"ANY AUTHORISED DRIVER"}, {1064, u"SD9"}, {1065, u"PU"}, {1066, u"CU"}, {1071, u"OV"},
        {1072, u"WR"},   {1097, u"16"},  {1098, u"17"},  {1156, u"CV9;CV8"}};
    // Plain map assignment: a code already present is overwritten, and a new code is added.
    for (const auto& [code, value] : changes) values[code] = value;
    std::vector<std::vector<BStr>> rows;
    // Each code is turned into its text through Variant and vb::CStr. Because std::map is ordered,
    // the rows go out sorted by code whatever order the changes came in.
    for (const auto& [code, value] : values) rows.push_back({vb::CStr(Variant(code)), value});
    server.Answer(u"DazoRodazaded.Find.Browse", u"2", Records(rows));
    // The component caches the parameter list. Clearing it makes the next read ask the server and
    // see the new answer. The component is null when SetUp calls this before any screen is open,
    // hence the check.
    if (component) component->Toolkit_.SystemParameterList.clear();
  }

  // The premium tab in use: the tariff one while the rated premium (parameter 1127) is not in
  // force yet.
  void UseTariffTab(bool tariff) {
    // The tests call this before Open. The parameter's date decides which premium page the screen
    // uses once it is opened.
    server.Answer(u"DazoRodazaded.Maintenance.ReadSystemParameterByCode", u"1127",
                  Records({{u"1127", u"Rated premium from", tariff ? u"01-Jul-2024" : u"01-Jan-2020"}}));
  }

  // The screen of a category with the pages' own steps; the Proposer page records only, so the
  // record is the test's. The insured has a telephone and an e-mail (no reminders).
  ProposalRecord& Open(const BStr& category = BStr()) {
    // A default-constructed ProposalComponent carries the pages' real steps. Copying them over the
    // opened component's steps, except Proposer's, means that leaving a tab for Proposer runs that
    // page's own save, while Proposer keeps the recording step the fixture gave it.
    OpenScreen(category);
    ProposalComponent fresh;
    for (const auto& [tab, step] : fresh.Steps)
      if (tab != kTabProposer) component->Steps[tab] = step;
    ProposalState& s = component->State;
    // The entries are fields joined by U+FFFE: code, name and a flag. SD9 is also the default of
    // parameter 1064, which the motorcycle case expects to be stored.
    s.Lists.SecurityDevices = {u"SD1\uFFFEALARM\uFFFETrue", u"SD2\uFFFEGPS\uFFFEFalse", u"SD9\uFFFECHAIN LOCK\uFFFEFalse"};
    s.Lists.TariffRegions = {u"W\uFFFEWEST", u"E\uFFFEEAST"};
    // Pairs of years and percentage. The tariff test traces it: NCDYears "1" is saved back as
    // NCDPct "25".
    s.NCDTable = {u"0\uFFFE0", u"1\uFFFE25", u"2\uFFFE30"};
    // Six U+FFFE-separated fields per extension. OV and WR are also the values of parameters 1071
    // and 1072. The tariff test has WR dropped when OV is present.
    s.ExtCoverCatalogue = {u"OV\uFFFEOverturning\uFFFE0\uFFFE50\uFFFE0\uFFFEF",
                           u"WR\uFFFEWorking risk\uFFFE0\uFFFE30\uFFFE0\uFFFEF",
                           u"WS\uFFFEWindscreen\uFFFE0\uFFFE50\uFFFE0\uFFFEW"};
    ProposalRecord& r = component->Record;
    r.HouseTel = u"03-1111";
    r.Email = u"a@b.c";
    // Messages raised while opening the screen are cleared, so each test's BoxTexts holds only
    // what its own steps produced.
    ui->ClearTranscript();
    return r;
  }
  // Because these are ASSERTs inside a helper, a failure ends only this helper and not the calling
  // test. The second check confirms the frame really switched tabs rather than staying on the
  // previous one.
  void Show(const char16_t* tab) {
    ASSERT_TRUE(fe.ChooseTab(tab)) << ToUtf8(tab);
    ASSERT_EQ(component->State.CurrentTab, BStr(tab));
  }
  // Leaves the tab shown for the Proposer tab: the frame saves it into the record.
  void Leave() { ASSERT_TRUE(fe.ChooseTab(u"Proposer")); }

  // Each call asks for the current tab's document, so elements are looked up afresh after every
  // Show or Leave.
  dom::DocumentPtr Page() { return fe.TabDocument(); }
  dom::ElementPtr El(BStrView id) { return Page()->GetElementById(id); }
  BStr Val(BStrView id) { return El(id)->Value(); }
  // A field of a row of one of the grids ("rowDrv0", "txtICNo").
  dom::ElementPtr Cell(const BStr& row, BStrView field) {
    dom::ElementPtr r = El(row);
    EXPECT_TRUE(r) << ToUtf8(row);
    return r ? r->All(field) : nullptr;
  }
  // Types a value as the user does: the box focused, the value, then left.
  void Type(BStrView id, BStrView value) {
    dom::ElementPtr box = El(id);
    box->Focus();
    box->SetValue(value);
    box->Blur();
    fe.Settle();
  }
  template <class T>
  std::shared_ptr<T> Shown() {
    // Yields null, with a failed expectation, when the tab's page object is not of type T.
    auto page = std::dynamic_pointer_cast<T>(fe.CurrentTabPageClass());
    EXPECT_TRUE(page);
    return page;
  }
};

// ---- Vehicle ----

TEST_F(TabPagesTest, TheVehiclePageRestoresTheRecordAndGivesItBack) {
  // Every field is set on the returned record before Show, because the page restores from the
  // record when it loads.
  ProposalRecord& r = Open();
  r.InsuredType = u"P";
  r.InsuredName = u"TAN AH KOW";
  r.NRIC = u"800101-14-5555";
  r.DateOfBirth = u"01-Jan-1980";
  r.LicenceNo = u"L123";
  r.LicenceDate = u"02-Feb-2000";
  r.Gender = u"M";
  // With the new identity card flag set, the insured's own row shows NRIC rather than OldIC. The
  // name test covers both cases.
  component->State.NewIdentityCard = true;
  r.MakeCode = u"PRO";
  r.ModelCode = u"SAGA";
  r.Model = u"SAGA 1.3";
  r.BodyType = u"SALOON";
  r.Colour = u"RED";
  r.Capacity = u"1300";
  r.CapacityUOM = u"C";
  r.SeatCapacity = u"5";
  r.YearOfMake = u"2015";
  r.EngineNo = u"ENG1";
  r.ChassisNo = u"CHS1";
  r.LogbookNo = u"LB1";
  r.NoOfClaims = u"1";
  r.SteeringLock = u"1";
  r.HasABS = u"0";
  r.LockType = u"2";
  r.Airbags = u"2";
  r.SecurityDevice = u"SD1";
  r.MaintenanceFrom = u"01-Jan-2024";
  r.MaintenanceTo = u"31-Dec-2024";
  // The first person bears the insured's name, so row 0 is treated as the insured's own. Its blank
  // identity, birth date and licence date are filled from the insured at load.
  r.DriverNames = {u"TAN AH KOW", u"LIM AH BENG"};
  r.DriverICNos = {u"", u"750505-10-1234"};
  r.DriverDOBs = {u"", u"05-May-1975"};
  r.DriverLicenceDates = {u"01-Jan-2001", u"01-Jan-1995"};
  r.DriverLicenceNos = {u"", u""};
  r.DriverGenders = {u"", u"M"};
  r.DriverOccupations = {u"", u""};
  r.DriverRelationships = {u"SELF", u"FRIEND"};
  Show(kTabVehicle);
  const std::pair<const char16_t*, const char16_t*> shown[] = {
      {u"cboMake", u"PRO"},         {u"txtModel", u"SAGA 1.3"},  {u"txtBody", u"SALOON"},
      {u"txtColour", u"RED"},       {u"txtCapacity", u"1,300"},  {u"cboUOM", u"C"},
      {u"txtSeatCap", u"5"},        {u"txtYearMake", u"2015"},   {u"txtEngineNo", u"ENG1"},
      {u"txtChassisNo", u"CHS1"},   {u"txtLogbookNo", u"LB1"},   {u"txtNoOfClaims", u"1"},
      {u"cboLockType", u"2"},       {u"txtAirbags", u"2"},       {u"cboSecurityDevice", u"SD1"},
      {u"txtMaintenanceFrom", u"01-Jan-2024"}, {u"txtMaintenanceTo", u"31-Dec-2024"}};
  // Capacity comes back grouped ("1300" shows as "1,300"). The other boxes show the record's text
  // as it is.
  for (const auto& [id, value] : shown) EXPECT_EQ(Val(id), BStr(value)) << ToUtf8(id);
  // SteeringLock "1" ticks its box and HasABS "0" leaves its box unticked. The save reverses this
  // mapping.
  EXPECT_TRUE(El(u"chkGSLock")->Checked());
  EXPECT_FALSE(El(u"chkABS")->Checked());
  EXPECT_TRUE(El(u"txtModel")->ReadOnly());
  EXPECT_EQ(El(u"lblMaintenanceFrom")->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(El(u"lblAirBags")->ClassName(), u"clsMandatoryLabel");
  // The delete link stays hidden until a row is picked. The handlers test clicks a row's cell
  // before deleting.
  EXPECT_EQ(El(u"lnkNPDelete")->GetStyle().Get(u"visibility"), u"hidden");
  // The insured's own row takes the insured's identity, birth date, licence date and gender.
  EXPECT_EQ(Cell(u"rowDrv0", u"txtICNo")->Value(), u"800101-14-5555");
  EXPECT_EQ(Cell(u"rowDrv0", u"txtDOB")->Value(), u"01-Jan-1980");
  EXPECT_EQ(Cell(u"rowDrv0", u"txtLicenceDate")->Value(), u"02-Feb-2000");
  EXPECT_EQ(Cell(u"rowDrv1", u"txtICNo")->Value(), u"750505-10-1234");
  // The record that is left gives them back to the insured.
  r.NRIC = r.DateOfBirth = r.LicenceDate = u"";
  Leave();
  EXPECT_EQ(r.MakeCode, u"PRO");
  EXPECT_EQ(r.Model, u"SAGA 1.3");
  // The record takes the page's formatted text, so Capacity returns as "1,300" and not "1300".
  EXPECT_EQ(r.Capacity, u"1,300");
  EXPECT_EQ(r.CapacityUOM, u"C");
  EXPECT_EQ(r.YearOfMake, u"2015");
  EXPECT_EQ(r.SteeringLock, u"1");
  EXPECT_EQ(r.HasABS, u"0");
  EXPECT_EQ(r.SecurityDevice, u"SD1");
  EXPECT_EQ(r.MaintenanceFrom, u"01-Jan-2024");
  EXPECT_EQ(r.DriverNames, (TextList{u"TAN AH KOW", u"LIM AH BENG"}));
  EXPECT_EQ(r.DriverICNos, (TextList{u"800101-14-5555", u"750505-10-1234"}));
  EXPECT_EQ(r.NRIC, u"800101-14-5555");
  EXPECT_EQ(r.DateOfBirth, u"01-Jan-1980");
  EXPECT_EQ(r.LicenceDate, u"02-Feb-2000");
  EXPECT_EQ(r.Gender, u"M");
  // Two named persons where the page counted one at its load: both premiums are calculated again.
  EXPECT_TRUE(component->State.TariffRecalcNeeded);
  EXPECT_TRUE(component->State.RatedRecalcNeeded);
}

// Each case restores one named person and checks whether the page treats that row as the insured's
// own. A row counts as the insured's own when it bears the insured's name, or is named INSURED
// (the text also given to parameter 1030). For such a row, NewIdentityCard decides whether NRIC or
// OldIC is shown.
TEST_F(TabPagesTest, TheInsuredsOwnRowByItsName) {
  struct Case {
    const char16_t* name;
    const char16_t* insuredType;
    bool newIC;
    const char16_t* shownIC;   // the row's identity number after the restore
    bool givenBack;            // the insured takes the row's values at the save
  };
  const Case cases[] = {
      {u"TAN AH KOW", u"P", true, u"800101-14-5555", true},
      {u"INSURED", u"P", true, u"800101-14-5555", true},
      {u"INSURED", u"P", false, u"A1234567", true},
      {u"LIM AH BENG", u"P", true, u"", false},
      // A company's rows are never the insured's own.
      {u"TAN AH KOW", u"C", true, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " " + ToUtf8(c.insuredType));
    // Open is called afresh in every iteration, so each case starts from a new screen and record.
    ProposalRecord& r = Open();
    r.InsuredType = c.insuredType;
    r.InsuredName = u"TAN AH KOW";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.DateOfBirth = u"01-Jan-1980";
    r.LicenceDate = u"02-Feb-2000";
    r.Gender = u"F";
    component->State.NewIdentityCard = c.newIC;
    r.DriverNames = {c.name};
    r.DriverICNos = {u""};
    r.DriverDOBs = {u""};
    r.DriverLicenceDates = {u"01-Jan-2001"};
    r.DriverGenders = {u""};
    Show(kTabVehicle);
    EXPECT_EQ(Cell(u"rowDrv0", u"txtICNo")->Value(), BStr(c.shownIC));
    // The row's values changed on the page go back to the insured at the save.
    Cell(u"rowDrv0", u"txtDOB")->SetValue(u"02-Jan-1980");
    // The birth date is reset right before the save, so the outcome depends only on what the save
    // copies from the row.
    r.DateOfBirth = u"01-Jan-1980";
    Leave();
    EXPECT_EQ(r.DateOfBirth, c.givenBack ? u"02-Jan-1980" : u"01-Jan-1980");
    // The row's own value is stored in DriverDOBs in every case, whether or not it also goes back
    // to the insured.
    EXPECT_EQ(r.DriverDOBs, TextList{u"02-Jan-1980"});
    // Showing a blank page unloads the tab, so the next case's Open and Show load the page from
    // scratch.
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheVehicleClassRules) {
  struct Case {
    const char16_t* category;
    const char16_t* classCode;
    const char16_t* trailerNo;
    // what the page shows after its load
    std::vector<std::pair<const char16_t*, const char16_t*>> values;
    std::vector<const char16_t*> readOnly;
    const char16_t* logbookLabel;
    bool makeDisabled;
    bool deviceDisabled;
  };
  // The trailer with a number gets dashes and zeros in locked boxes and a mandatory logbook label.
  // With "NEW", the same text as parameter 1031, the logbook label is plain. The trade plate fills
  // make, model and the other boxes and disables the make. The motorcycle shows SD9 with the
  // device list disabled, although the record holds SD1.
  const Case cases[] = {
      {u"PrivateCar", u"TR1", u"TRL1",
       {{u"txtEngineNo", u"-"}, {u"txtChassisNo", u"-"}, {u"txtSeatCap", u"0"}, {u"txtCapacity", u"0"}},
       {u"txtEngineNo", u"txtChassisNo", u"txtSeatCap", u"txtCapacity"}, u"clsMandatoryLabel", false, false},
      // A trailer awaiting its registration needs no logbook number.
      {u"PrivateCar", u"TR1", u"NEW", {{u"txtEngineNo", u"-"}}, {u"txtCapacity"}, u"clsLabel", false, false},
      {u"PrivateCar", u"TP1", u"",
       {{u"cboMake", u"TPM"}, {u"txtModel", u"TRADE PLATE MODEL"}, {u"txtBody", u"-"}, {u"txtEngineNo", u"-"},
        {u"txtChassisNo", u"-"}, {u"txtLogbookNo", u"-"}, {u"txtColour", u"-"}, {u"txtNoOfClaims", u"0"},
        {u"txtSeatCap", u"0"}, {u"txtYearMake", u"2024"}},
       {u"txtModel", u"txtBody", u"txtEngineNo", u"txtChassisNo", u"txtLogbookNo", u"txtNoOfClaims", u"txtYearMake",
        u"txtColour", u"txtSeatCap"},
       u"clsMandatoryLabel", true, false},
      {u"Motorcycle", u"MC1", u"", {{u"cboSecurityDevice", u"SD9"}}, {}, u"clsMandatoryLabel", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.classCode) + " " + ToUtf8(c.trailerNo));
    ProposalRecord& r = Open(c.category);
    r.ClassCode = c.classCode;
    r.TrailerNo = c.trailerNo;
    r.VehicleNo = u"WXY1234";
    r.SecurityDevice = u"SD1";
    Show(kTabVehicle);
    for (const auto& [id, value] : c.values) EXPECT_EQ(Val(id), BStr(value)) << ToUtf8(id);
    for (const char16_t* id : c.readOnly) EXPECT_TRUE(El(id)->ReadOnly()) << ToUtf8(id);
    EXPECT_EQ(El(u"lblLogbookNo")->ClassName(), BStr(c.logbookLabel));
    EXPECT_EQ(El(u"cboMake")->Disabled(), c.makeDisabled);
    EXPECT_EQ(El(u"cboSecurityDevice")->Disabled(), c.deviceDisabled);
    // Loading the page under any of these class rules raises no message box.
    EXPECT_TRUE(BoxTexts().empty());
    Leave();
    // A motorcycle stores the device of parameter 1064 whatever the list shows.
    if (BStr(c.category) == u"Motorcycle") {
      EXPECT_EQ(r.SecurityDevice, u"SD9");
    }
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheCapacityByItsUnitAndClass) {
  struct Case {
    const char16_t* classCode;
    const char16_t* unit;
    const char16_t* typed;
    const char16_t* shown;
    std::vector<BStr> boxes;
  };
  // The unit decides the format: in C, "1500" shows "1,500"; in T, "1.5" shows "1.50". A zero is
  // refused with the same message and replaced by one unit in that unit's format ("1" or "1.00").
  // Under TP1, a fraction is refused with its own message and left as typed.
  const Case cases[] = {
      {u"PC1", u"C", u"1500", u"1,500", {}},
      {u"PC1", u"T", u"1.5", u"1.50", {}},
      {u"PC1", u"T", u"0", u"1.00", {u"Capacity MUST be greater than 0."}},
      {u"PC1", u"C", u"0", u"1", {u"Capacity MUST be greater than 0."}},
      // A trade plate counts whole units: 1.5 is refused and kept for the user to correct.
      {u"TP1", u"C", u"1.5", u"1.5", {u"Invalid capacity value for Trade Plate class"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.classCode) + " " + ToUtf8(c.typed));
    ProposalRecord& r = Open();
    r.ClassCode = c.classCode;
    r.CapacityUOM = c.unit;
    r.Capacity = u"0";
    Show(kTabVehicle);
    // Some classes lock the capacity box at load. Unlocking it tests the check itself, and
    // clearing the transcript keeps only the messages from typing.
    El(u"txtCapacity")->SetReadOnly(false);
    ui->ClearTranscript();
    Type(u"txtCapacity", c.typed);
    EXPECT_EQ(Val(u"txtCapacity"), BStr(c.shown));
    EXPECT_EQ(BoxTexts(), c.boxes);
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheModelSearchByItsAnswer) {
  ProposalRecord& r = Open();
  Show(kTabVehicle);
  El(u"cboMake")->SetValue(u"PRO");
  // Too many models: the refine message and no dialog.
  server.Answer(u"Cavrel.Find.FindVehicleModel", u"PRO\uFFFB", u"", 2);
  El(u"lnkSearchModel")->Click();
  fe.Settle();
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton]."});
  // A failed search shows the error, not a list of its error text.
  ui->ClearTranscript();
  // With the number 5 and an error text, exactly one transcript entry appears. It starts with "5:
  // ", and DialogOpen stays false.
  server.Answer(u"Cavrel.Find.FindVehicleModel", u"PRO\uFFFB", u"Database unavailable", 5);
  El(u"lnkSearchModel")->Click();
  fe.Settle();
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.rfind(u"5: ", 0), 0u);
  EXPECT_EQ(component->State.DialogOpen, false);
  // A model chosen: its details into the record and the page; no seats for a model of 0 seats.
  ui->ClearTranscript();
  // The model typed in txtModel becomes part of the key after U+FFFB, so this answer matches only
  // once "SAGA" is in the box.
  server.Answer(u"Cavrel.Find.FindVehicleModel", u"PRO\uFFFBSAGA",
                Records({{u"SG13", u"SAGA 1.3", u"1300", u"C", u"SALOON", u"0"}}));
  El(u"txtModel")->SetValue(u"SAGA");
  // The dialog's result is given in advance as semicolon-separated text: a flag, the model code
  // and its name. The page reads the code into ModelCode and the name into txtModel.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;SG13;SAGA 1.3"));
  El(u"lnkSearchModel")->Click();
  fe.Settle();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(r.ModelCode, u"SG13");
  EXPECT_EQ(Val(u"txtModel"), u"SAGA 1.3");
  EXPECT_EQ(Val(u"txtCapacity"), u"1,300");
  EXPECT_EQ(Val(u"txtBody"), u"SALOON");
  // The answer's seat count is "0", so both the seat box and the record's SeatCapacity are left
  // empty rather than set to 0.
  EXPECT_EQ(Val(u"txtSeatCap"), u"");
  EXPECT_EQ(r.SeatCapacity, u"");
}

TEST_F(TabPagesTest, TheVehiclePagesHandlers) {
  ProposalRecord& r = Open();
  r.MakeCode = u"PRO";
  r.Model = u"SAGA 1.3";
  r.BodyType = u"SALOON";
  r.SeatCapacity = u"5";
  r.Capacity = u"1300";
  r.CapacityUOM = u"C";
  r.ScopeOfCover = u"ND";
  r.DriverNames = {u"LIM AH BENG"};
  Show(kTabVehicle);
  // Another make clears the model's details.
  component->State.RatedRecalcNeeded = false;
  ASSERT_TRUE(dom::user::Choose(El(u"cboMake"), u"PER"));
  EXPECT_EQ(r.MakeCode, u"PER");
  for (const char16_t* id : {u"txtModel", u"txtBody", u"txtSeatCap", u"cboUOM"}) EXPECT_EQ(Val(id), u"") << ToUtf8(id);
  // The unit box is emptied, yet the capacity box shows "0.00" and not an empty string.
  EXPECT_EQ(Val(u"txtCapacity"), u"0.00");
  EXPECT_TRUE(component->State.RatedRecalcNeeded);
  // The trade-plate make: the model typed is looked up and fills the page.
  server.Answer(u"DazoRodazaded.Validation.VehicleModel", u"TRADE PLATE MODEL",
                Records({{u"TPM", u"TPX", u"TRADE PLATE MODEL", u"1", u"C", u"-", u"0"}}));
  ASSERT_TRUE(dom::user::Choose(El(u"cboMake"), u"TPM"));
  El(u"txtModel")->SetReadOnly(false);
  Type(u"txtModel", u"TRADE PLATE MODEL");
  EXPECT_EQ(r.ModelCode, u"TPX");
  EXPECT_EQ(Val(u"txtCapacity"), u"1.00");
  EXPECT_EQ(Val(u"txtBody"), u"-");
  EXPECT_EQ(Val(u"txtSeatCap"), u"");
  // A named person added, then removed only on Yes; the delete link is hidden either way.
  El(u"lnkNPAdd")->Click();
  ASSERT_TRUE(El(u"rowDrv1"));
  // Each pass clicks a cell of row 1 to pick it, answers the confirmation, then deletes. IDNO
  // keeps the row and IDYES removes it. The link is hidden after both, and the same question is
  // asked twice, as BoxTexts shows.
  for (int answer : {ui::IDNO, ui::IDYES}) {
    dom::user::Click(Cell(u"rowDrv1", u"txtRelationship"));
    ui->Answer(answer);
    El(u"lnkNPDelete")->Click();
    fe.Settle();
    EXPECT_EQ(El(u"lnkNPDelete")->GetStyle().Get(u"visibility"), u"hidden");
    EXPECT_EQ(El(u"rowDrv1") != nullptr, answer == ui::IDNO);
  }
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"This action will remove the highlighted row.\r\nDo you wish to proceed?",
                                          u"This action will remove the highlighted row.\r\nDo you wish to proceed?"}));
}

TEST_F(TabPagesTest, TheVehiclePagesListsFromTheLocalTables) {
  // Switches the screen to local tables, with its own small parameter set, before opening.
  SetUseLocalTable(u"1");
  localSystemParameters = Records({{u"1009", u"99"}, {u"1031", u"NEW"}, {u"1065", u"PU"}});
  Open();
  // Calls made while opening are cleared, so only calls made while showing the Vehicle tab are
  // checked. localBrowses is read before the show for the same reason.
  server.calls.clear();
  int browsed = localBrowses;
  Show(kTabVehicle);
  // The "Cavrel.Find.Browse" prefix also matches "Cavrel.Find.BrowseUOM", so the first loop
  // already covers unit lookups as well.
  for (const BStr& call : server.calls) EXPECT_FALSE(call.starts_with(u"Cavrel.Find.Browse")) << ToUtf8(call);
  for (const BStr& call : server.calls) EXPECT_FALSE(call.starts_with(u"Cavrel.Find.BrowseUOM")) << ToUtf8(call);
  // Makes, bodies and the occupations of the named persons.
  EXPECT_GE(localBrowses - browsed, 3);
  EXPECT_TRUE(BoxTexts().empty());
}

// ---- NCD ----

TEST_F(TabPagesTest, TheNCDPageStateFollowsTheNCDPercentage) {
  struct Case {
    const char16_t* ncd;
    const char16_t* classCode;
    const char16_t* vehicleNo;
    const char16_t* trailerNo;
    bool yes;
    const char16_t* effective;
    const char16_t* expiry;
    const char16_t* vehicle;
  };
  // The percentage decides the state: "0" and non-numeric text load "no" with empty boxes, and
  // "25" loads "yes". With "yes", the previous vehicle number defaults to the record's vehicle
  // number, or the trailer number for TR1, in upper case. "NEW" in the vehicle number leaves all
  // the defaults empty.
  const Case cases[] = {
      {u"0", u"PC1", u"wxy1234", u"", false, u"", u"", u""},
      // A percentage that is no number loads the "no" state instead of failing the load.
      {u"abc", u"PC1", u"WXY1234", u"", false, u"", u"", u""},
      {u"25", u"PC1", u"wxy1234", u"", true, u"14-Jun-2023", u"13-Jun-2024", u"WXY1234"},
      {u"25", u"TR1", u"WXY1234", u"trl9", true, u"14-Jun-2023", u"13-Jun-2024", u"TRL9"},
      // A vehicle awaiting its registration gets no defaults.
      {u"25", u"PC1", u"NEW", u"", true, u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ncd) + " " + ToUtf8(c.classCode) + " " + ToUtf8(c.vehicleNo));
    ProposalRecord& r = Open();
    r.NCDPct = c.ncd;
    r.ClassCode = c.classCode;
    r.VehicleNo = c.vehicleNo;
    r.TrailerNo = c.trailerNo;
    r.ExInsurer = u"OLD INSURER";
    Show(kTabNCD);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(El(u"optExInsurerYes")->Checked(), c.yes);
    EXPECT_EQ(El(u"optExInsurerNo")->Checked(), !c.yes);
    // The Yes option is disabled in every case: the percentage, not the user, sets it.
    EXPECT_TRUE(El(u"optExInsurerYes")->Disabled());
    EXPECT_EQ(El(u"lnkSearchExInsurer")->GetStyle().Get(u"display"), c.yes ? u"" : u"none");
    EXPECT_EQ(El(u"lblExInsurer")->ClassName(), c.yes ? u"clsMandatoryLabel" : u"clsLabel");
    EXPECT_EQ(El(u"txtExPolicyNo")->Disabled(), !c.yes);
    EXPECT_EQ(Val(u"txtExEffDate"), BStr(c.effective));
    EXPECT_EQ(Val(u"txtExExpDate"), BStr(c.expiry));
    EXPECT_EQ(Val(u"txtExVehNo"), BStr(c.vehicle));
    EXPECT_EQ(Val(u"txtExInsurer"), c.yes ? u"OLD INSURER" : u"");
    // HasPreviousInsurer is written into the record at load, before any save.
    EXPECT_EQ(r.HasPreviousInsurer, c.yes);
    // Leaving the tab saves the boxes; without claims the claims are one empty row.
    Leave();
    EXPECT_EQ(r.ExInsurer, c.yes ? u"OLD INSURER" : u"");
    // With no claims in the record, the save writes one empty row into each claim list rather than
    // leaving them empty.
    EXPECT_EQ(r.ClaimDates, TextList{BStr()});
    EXPECT_EQ(r.ClaimAmounts, TextList{BStr()});
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheNCDPagePeriodChecksAndClaims) {
  ProposalRecord& r = Open();
  r.NCDPct = u"25";
  r.ClaimDates = {u"01-Mar-2023"};
  r.ClaimVehicleNos = {u"WXY1234"};
  r.ClaimInsurers = {u"INS"};
  r.ClaimNatures = {u"OD"};
  r.ClaimAmounts = {u"1500"};
  Show(kTabNCD);
  // The record's claim appears in the first row of the claims grid, ACCLOGROW0.
  EXPECT_EQ(Cell(u"ACCLOGROW0", u"txtACCDATE")->Value(), u"01-Mar-2023");
  // 29 February: the expiry defaulted from it is 28 February of the next year.
  Type(u"txtExEffDate", u"29-Feb-2024");
  Type(u"txtExExpDate", u"");
  EXPECT_EQ(Val(u"txtExExpDate"), u"28-Feb-2025");
  EXPECT_TRUE(BoxTexts().empty());
  // An emptied effective date is refused and refilled.
  Type(u"txtExEffDate", u"");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Value must be date!"});
  EXPECT_EQ(Val(u"txtExEffDate"), u"14-Jun-2023");
  // Blanks are removed and the text is upper-cased: "wxy 12 34" becomes "WXY1234".
  Type(u"txtExVehNo", u"wxy 12 34");
  EXPECT_EQ(Val(u"txtExVehNo"), u"WXY1234");
  // The insurer search: the chosen insurer into the entry.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;INS01;FIRST INSURER"));
  El(u"lnkSearchExInsurer")->Click();
  fe.Settle();
  EXPECT_EQ(r.ExInsurerCode, u"INS01");
  EXPECT_EQ(Val(u"txtExInsurer"), u"FIRST INSURER");
  Leave();
  EXPECT_EQ(r.ExEffectiveDate, u"14-Jun-2023");
  EXPECT_EQ(r.ExVehicleNo, u"WXY1234");
  EXPECT_EQ(r.ExInsurer, u"FIRST INSURER");
  EXPECT_EQ(r.ClaimDates, TextList{u"01-Mar-2023"});
  // The claim amount is saved in the grid's format: "1500" becomes "1,500.00".
  EXPECT_EQ(r.ClaimAmounts, TextList{u"1,500.00"});
}

// ---- premium pages ----

TEST_F(TabPagesTest, ThePremiumPagesSharedRules) {
  struct Case {
    const char16_t* tab;
    const char16_t* scope;
    std::int32_t kind;
    const char16_t* box;
    const char16_t* typed;
    const char16_t* shown;
    std::vector<BStr> boxes;
  };
  // Third-party cover (TP, kind 1) and CO accept zero. A negative value is refused and reset to 0.
  // TF with kind 1 forces 0 with its message on both premium pages. The load percentage stops
  // below 1000: "999.99" shows "1000" silently, while "1000" is refused. Excess amounts are
  // rounded to whole units ("1500.4" to "1,500"). Non-numeric text is reset to 0 or 0.00 with one
  // toolkit message.
  const Case cases[] = {
      {kTabPremium, u"TP", 1, u"txtVehSum", u"0", u"0", {}},
      {kTabPremium, u"CO", 0, u"txtVehSum", u"0", u"0", {}},
      {kTabPremium, u"CO", 0, u"txtVehSum", u"35000", u"35,000", {}},
      {kTabPremium, u"CO", 0, u"txtVehSum", u"-5", u"0", {u"Sum Insured MUST be greater than 0."}},
      {kTabPremium, u"TF", 1, u"txtVehSum", u"35000", u"0", {u"Sum Insured MUST be 0 for Third Party cover."}},
      {kTabRatedPremium, u"TF", 1, u"txtVehicleSumInsured", u"35000", u"0",
       {u"Sum Insured MUST be 0 for Third Party cover."}},
      {kTabPremium, u"CO", 0, u"txtLoadPct", u"999.99", u"1000", {}},
      {kTabPremium, u"CO", 0, u"txtLoadPct", u"1000", u"1000.00", {u"Percentage MUST be less than 1000."}},
      {kTabPremium, u"CO", 0, u"txtLoadPct", u"abc", u"0", {u"abc"}},
      {kTabPremium, u"CO", 0, u"txtExcessAmt", u"1500.4", u"1,500", {}},
      {kTabRatedPremium, u"CO", 0, u"txtExcessAmount1", u"1500.4", u"1,500", {}},
      {kTabPremium, u"CO", 0, u"txtTariffPrem", u"12x", u"0.00", {u"12x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tab) + " " + ToUtf8(c.box) + " " + ToUtf8(c.typed));
    // The date answer decides whether the screen uses the tariff page or the rated page, so it
    // must match the tab the case shows.
    UseTariffTab(BStr(c.tab) == kTabPremium);
    ProposalRecord& r = Open();
    r.ScopeOfCover = c.scope;
    r.ScopeOfCoverKind = c.kind;
    Show(c.tab);
    ui->ClearTranscript();
    // The check itself is under test, whatever state the scope gives the box.
    El(c.box)->SetReadOnly(false);
    El(c.box)->SetDisabled(false);
    Type(c.box, c.typed);
    EXPECT_EQ(Val(c.box), BStr(c.shown));
    std::vector<BStr> texts = BoxTexts();
    // The toolkit's own checks word their messages themselves: only that one came is checked.
    if (!c.boxes.empty() && (c.boxes[0] == u"abc" || c.boxes[0] == u"12x")) {
      EXPECT_EQ(texts.size(), 1u);
    } else {
      EXPECT_EQ(texts, c.boxes);
    }
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, ThePendingPremiumActionIsCarriedOutByItsPageAndClearedByEither) {
  namespace rules = toolkit::modPremiumPage;
  struct Case {
    const char16_t* tab;
    BStr pending;
    const char16_t* zeroed;
    std::vector<BStr> boxes;
    bool payModeMandatory;
  };
  // PendingAction builds a request from a page, a focus target and a text. The named page carries
  // it out on load. The vehicle or trailer sum is zeroed, with the text shown only when it is not
  // empty, and the payment target makes the pay-mode label mandatory. A request naming the other
  // page does nothing, and every case leaves the pending action empty.
  const Case cases[] = {
      {kTabPremium, rules::PendingAction(kTabPremium, rules::kFocusVehicleSumInsured, u"Sum insured needed"),
       u"txtVehSum", {u"Sum insured needed"}, false},
      {kTabPremium, rules::PendingAction(kTabPremium, rules::kFocusTrailerSumInsured, u""), u"txtTrailerSum", {}, false},
      {kTabRatedPremium, rules::PendingAction(kTabRatedPremium, rules::kFocusPaymentInfo, u""), nullptr, {}, true},
      // A request for the other premium page is dropped.
      {kTabPremium, rules::PendingAction(kTabRatedPremium, rules::kFocusVehicleSumInsured, u"Other"), nullptr, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.pending));
    UseTariffTab(BStr(c.tab) == kTabPremium);
    ProposalRecord& r = Open();
    r.VehicleSumInsured = u"30000";
    r.TrailerSumInsured = u"5000";
    r.TrailerNo = u"T1";
    // The request is stored before Show because the page reads it while loading.
    component->State.PendingPremiumAction = c.pending;
    Show(c.tab);
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (c.zeroed) {
      EXPECT_EQ(Val(c.zeroed), u"0");
    }
    // The two premium pages name their pay-mode label differently.
    const char16_t* label = BStr(c.tab) == kTabPremium ? u"lblPayMode" : u"lblPayMode_RMT";
    EXPECT_EQ(El(label)->ClassName() == u"clsMandatoryLabel", c.payModeMandatory);
    EXPECT_TRUE(component->State.PendingPremiumAction.empty());
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheTariffPageRestoresAndSavesItsAmountsAndDropsTheWorkingRiskOnce) {
  UseTariffTab(true);
  ProposalRecord& r = Open();
  r.ScopeOfCover = u"CO";
  r.VehicleSumInsured = u"35000";
  r.TrailerSumInsured = u"0";
  r.GrossPremium = u"1234.5";
  r.ServiceTaxPct = u"6";
  r.StampDuty = u"10";
  r.TariffPremium = u"1000";
  r.LoadingPct = u"10";
  r.ExtraLoadingAmt = u"50";
  r.NCDYears = u"1";
  r.ExcessAmt = u"500";
  r.PayMode = u"Q";
  r.TariffRegion = u"E";
  // OV and WR together. The save keeps OV, drops WR and warns once.
  r.ExtCodes = {u"OV", u"WR"};
  r.ExtSumsInsured = {u"0", u"0"};
  r.ExtPercentages = {u"0", u"0"};
  r.ExtPremiums = {u"50", u"30"};
  r.ExtMethods = {u"F", u"F"};
  r.ExtMinPremiums = {u"0", u"0"};
  // Both extensions are marked as not priced by the user.
  component->State.ExtUserPremium = {false, false};
  Show(kTabPremium);
  EXPECT_EQ(Val(u"txtVehSum"), u"35,000");
  // The gross premium is shown as text in a cell, not in a box, hence InnerText. "1234.5" becomes
  // "1,234.50".
  EXPECT_EQ(El(u"txtGrossPrem")->InnerText(), u"1,234.50");
  EXPECT_EQ(Val(u"txtStamp"), u"10.00");
  // The label reads "Extra Loading", and its box shows ExtraLoadingAmt as "50.00".
  EXPECT_EQ(El(u"lblAllRider")->InnerText(), u"Extra Loading");
  EXPECT_EQ(Val(u"txtAllRiderPrem"), u"50.00");
  // The NCD selector holds the years ("1"), not the percentage. The percentage is looked up in
  // NCDTable at the save.
  EXPECT_EQ(Val(u"selNCDPct"), u"1");
  EXPECT_EQ(Val(u"txtExcessAmt"), u"500");
  EXPECT_EQ(Val(u"cboPayMode"), u"Q");
  EXPECT_EQ(Val(u"selRegion"), u"E");
  EXPECT_FALSE(El(u"txtLoadPct")->ReadOnly());
  EXPECT_TRUE(BoxTexts().empty());
  Leave();
  // NCDTable maps one year to 25, so NCDPct becomes "25", and a non-zero percentage sets
  // HasPreviousInsurer.
  EXPECT_EQ(r.NCDPct, u"25");
  EXPECT_TRUE(r.HasPreviousInsurer);
  EXPECT_EQ(r.ExcessType, u"DC");
  // Vehicle sum 35000 plus trailer sum 0 gives the total in two-decimal grouped form.
  EXPECT_EQ(r.TotalSumInsured, u"35,000.00");
  EXPECT_EQ(r.GrossPremium, u"1,234.50");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Third Party Working Risk is already auto provided cover if \r\n"
                                          u"insured for Overturning cover!"});
  EXPECT_EQ(r.ExtCodes, TextList{u"OV"});
  // Shown and left again: the warning does not come back.
  ui->ClearTranscript();
  // WR is already gone from ExtCodes, so this second save has nothing to drop and nothing to warn
  // about.
  Show(kTabPremium);
  Leave();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(r.ExtCodes, TextList{u"OV"});
}

TEST_F(TabPagesTest, TheRatedPagesFirstStampDutyBlurSetsItsFlags) {
  ProposalRecord& r = Open();
  r.StampDuty = u"10";
  r.RMTUseRate = u"1.1";
  r.RMTRate = u"95";
  Show(kTabRatedPremium);
  ProposalState& s = component->State;
  // All three flags are cleared after the load, so only the blurs below can set them.
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = s.UserStampDuty = false;
  EXPECT_EQ(Val(u"txtStampDuty"), u"10.00");
  EXPECT_EQ(Val(u"txtRMTUseRate"), u"1.1");
  // The first blur after the load counts as a change, the value unchanged.
  Type(u"txtStampDuty", u"10.00");
  EXPECT_TRUE(s.TariffRecalcNeeded);
  EXPECT_TRUE(s.RatedRecalcNeeded);
  EXPECT_TRUE(s.UserStampDuty);
  s.TariffRecalcNeeded = s.RatedRecalcNeeded = s.UserStampDuty = false;
  // A second blur with the same value leaves UserStampDuty unset. Only the first blur after the
  // load counts as a change.
  Type(u"txtStampDuty", u"10.00");
  EXPECT_FALSE(s.UserStampDuty);
  // The value is set without a blur. The save still takes it, because it reads the box directly.
  El(u"txtRMTUseRate")->SetValue(u"1.2");
  Leave();
  EXPECT_EQ(r.RMTUseRate, u"1.2");
  EXPECT_EQ(r.RMTRate, u"95");
  EXPECT_EQ(r.StampDuty, u"10.00");
}

// ---- Goods and driver declarations ----

TEST_F(TabPagesTest, TheGoodsPageRoundTripAndItsRules) {
  struct Case {
    const char16_t* classCode;
    const char16_t* capacity;
    bool hazardFixed;
    std::vector<BStr> boxes;
  };
  // Only the capacity differs between the two CV1 cases: with "3", the laden-weight blur brings
  // the capacity message, and with "5.89" it does not. CV9, listed in the value of parameter 1156,
  // loads with the hazard answer fixed at yes and disabled.
  const Case cases[] = {
      {u"CV1", u"3", false, {u"The Vehicle Capacity should be 5.89 Tonage"}},
      {u"CV1", u"5.89", false, {}},
      {u"CV9", u"5.89", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.classCode) + " " + ToUtf8(c.capacity));
    ProposalRecord& r = Open(u"CommercialVehicle");
    r.ClassCode = c.classCode;
    r.Capacity = c.capacity;
    r.HazardInd = u"0";
    r.GoodsToxic = true;
    r.GoodsDescription = u"PAINT";
    r.MaxLadenWeight = u"10";
    r.MaxUnladenWeight = u"4";
    r.AirconSumInsured = u"2500";
    r.NoOfPassengers = u"2";
    // Given in lower case; the save returns it upper-cased.
    r.TrailerNo = u"trl1";
    r.HRInd = true;
    r.HasModification = true;
    r.ModificationRemarks = u"CRANE";
    Show(kTabGoods);
    EXPECT_EQ(Val(u"txtMPLW"), u"10.00");
    EXPECT_EQ(Val(u"txtMPUW"), u"4.00");
    EXPECT_EQ(Val(u"txtAirconSumInsured"), u"2,500");
    EXPECT_EQ(Val(u"txtModificationRemarks"), u"CRANE");
    EXPECT_TRUE(El(u"chkGoodsToxic")->Checked());
    EXPECT_TRUE(El(u"optHRYes")->Checked());
    EXPECT_TRUE(El(u"optCGNo")->Checked());
    EXPECT_EQ(El(u"optHazardYes")->Checked(), c.hazardFixed);
    EXPECT_EQ(El(u"optHazardYes")->Disabled(), c.hazardFixed);
    Type(u"txtMPLW", u"10.00");
    EXPECT_EQ(BoxTexts(), c.boxes);
    // An emptied passenger count is refilled with "0", and that is what the save stores.
    Type(u"txtNoOfPassengers", u"");
    EXPECT_EQ(Val(u"txtNoOfPassengers"), u"0");
    Leave();
    EXPECT_EQ(r.HazardInd, c.hazardFixed ? u"1" : u"0");
    EXPECT_EQ(r.TrailerNo, u"TRL1");
    EXPECT_TRUE(r.HRInd);
    EXPECT_FALSE(r.CGInd);
    EXPECT_TRUE(r.GoodsToxic);
    EXPECT_EQ(r.MaxLadenWeight, u"10.00");
    EXPECT_EQ(r.ModificationRemarks, u"CRANE");
    EXPECT_EQ(r.NoOfPassengers, u"0");
    fe.Show(u"about:blank");
    fe.Settle();
  }
}

TEST_F(TabPagesTest, TheGoodsPagesTrailerAndModification) {
  ProposalRecord& r = Open(u"CommercialVehicle");
  r.HasModification = true;
  r.ModificationRemarks = u"CRANE";
  r.VehicleNo = u"WXY1234";
  Show(kTabGoods);
  // A blank typed into the trailer number is swallowed.
  dom::user::Type(El(u"txtTrailerNo"), u"T 1");
  EXPECT_EQ(Val(u"txtTrailerNo"), u"T1");
  // A trailer awaiting its registration behind a registered vehicle is refused.
  Type(u"txtTrailerNo", u"new");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Issuance of new registration for prime mover and trailer in 1 cover note is not allowed!"});
  EXPECT_EQ(Val(u"txtTrailerNo"), u"");
  // Unticking the modification erases and locks its remarks.
  EXPECT_FALSE(El(u"txtModificationRemarks")->Disabled());
  // Unticking empties and disables the remarks and turns their label plain. The save then stores
  // no modification and empty remarks.
  El(u"chkModification")->Click();
  EXPECT_EQ(Val(u"txtModificationRemarks"), u"");
  EXPECT_TRUE(El(u"txtModificationRemarks")->Disabled());
  EXPECT_EQ(El(u"lblModificationRem")->ClassName(), u"clsLabel");
  Leave();
  EXPECT_FALSE(r.HasModification);
  EXPECT_EQ(r.ModificationRemarks, u"");
}

TEST_F(TabPagesTest, TheDriverDeclarationsLabelRule) {
  const char16_t* const boxes[] = {u"chkInsuranceRefusal", u"chkTrafficOffence", u"chkLicenceSuspended", u"chkClaim"};
  const char16_t* const texts[] = {u"txtInsuranceRefusedDes", u"txtTrafficOffenceDes", u"txtLicenceSuspendDes",
                                   u"txtClaimDes"};
  ProposalRecord& r = Open(u"CommercialVehicle");
  // CommercialVehicle is the category with this tab. Nothing is set in the record, so the page
  // shows its defaults for a new proposal.
  Show(kTabDriver);
  // A new proposal: a local licence, nothing declared, the descriptions locked.
  EXPECT_TRUE(El(u"optHasLocalLicenceYes")->Checked());
  EXPECT_EQ(El(u"lblDetails")->ClassName(), u"clsLabel");
  for (const char16_t* id : texts) EXPECT_TRUE(El(id)->Disabled()) << ToUtf8(id);
  // Each box alone: ticked it opens its description and the label is mandatory; unticked with
  // another box ticked the label stays mandatory; unticked alone the label is plain again.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(ToUtf8(boxes[i]));
    int other = (i + 1) % 4;
    El(boxes[i])->Click();
    EXPECT_FALSE(El(texts[i])->Disabled());
    EXPECT_EQ(El(u"lblDetails")->ClassName(), u"clsMandatoryLabel");
    El(texts[i])->SetValue(u"WHY");
    El(boxes[other])->Click();
    El(boxes[i])->Click();
    EXPECT_EQ(Val(texts[i]), u"");
    EXPECT_TRUE(El(texts[i])->Disabled());
    EXPECT_EQ(El(u"lblDetails")->ClassName(), u"clsMandatoryLabel");
    El(boxes[other])->Click();
    EXPECT_EQ(El(u"lblDetails")->ClassName(), u"clsLabel");
  }
  // The record round trip.
  El(u"optHasLocalLicenceNo")->Click();
  El(u"chkMentalDisease")->Click();
  El(u"chkClaim")->Click();
  El(u"txtClaimDes")->SetValue(u"ONE CLAIM");
  Leave();
  EXPECT_FALSE(r.HasLocalLicence);
  EXPECT_TRUE(r.MentalDisease);
  EXPECT_TRUE(r.PreviousClaim);
  EXPECT_EQ(r.ClaimDes, u"ONE CLAIM");
  EXPECT_FALSE(r.TrafficOffence);
  // A description placed in the record while its declaration stays unticked. It is shown again,
  // but in a disabled box.
  r.TrafficOffenceDes = u"KEPT";
  Show(kTabDriver);
  EXPECT_TRUE(El(u"optHasLocalLicenceNo")->Checked());
  EXPECT_EQ(Val(u"txtClaimDes"), u"ONE CLAIM");
  // A description stored with an unticked declaration is shown in its locked box.
  EXPECT_EQ(Val(u"txtTrafficOffenceDes"), u"KEPT");
  EXPECT_TRUE(El(u"txtTrafficOffenceDes")->Disabled());
}

TEST_F(TabPagesTest, TheAssessmentPageRestoresNothingAndSavesNothing) {
  fe.Settle();
  // The RiskAssessment value is written under the UI key before Open, so the screen sees it when
  // the tab is shown.
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                                  u"RiskAssessment", u"1");
  ProposalRecord& r = Open();
  r.Model = u"KEPT";
  Show(kTabAssess);
  // An empty display style means the report section is visible.
  EXPECT_EQ(El(u"divReport")->GetStyle().Get(u"display"), u"");
  Leave();
  // Model is left as it was: leaving this tab writes nothing into the record.
  EXPECT_EQ(r.Model, u"KEPT");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::proposal::test
