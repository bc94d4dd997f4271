// The Vehicle tab as the user sees it on its page file: the layout of the class and transaction
// type, the make, model, body and unit choices, the named persons of the Driver grid and the field
// checks with the premium flags they keep.
#include "pages/entry/page_access.h"
#include "platform/files/machine.h"
#include "pages/covernote/pages/cov_veh.h"
#include "pages/covernote/tests/tabs_testkit.h"

namespace pelmar::covernote::test {
namespace {

constexpr char16_t kFindModel[] = u"Cavrel.Find.FindVehicleModel";

class VehicleTabTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    if (HasFatalFailure()) return;
    Record().Name = u"TAN AH KOW";
    Record().InsuredType = u"P";
    Record().ClassGroup = u"PRIVATE";
    Record().ClassCode = u"PC01";
    Record().MotorCoverCode = u"01";
    Record().TransactionType = u"N";
    State().VehicleMakeList = {u"01\uFFFEPROTON", u"02\uFFFEPERODUA", u"TP\uFFFETRADE PLATE"};
    State().TradePlateVehicleMake = u"TP";
    // The search dialog's rows go to the selection file under the installation.
    files::CreateInstallationFolders();
    toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                    u"Installation Path", BStr(files::kDefaultInstallationPath));
    server.Answer(u"Cavrel.Find.BrowseUOM", u"PC01", Records({{u"C", u"CC"}, {u"D", u"DRIVERS"}, {u"P", u"PASSENGERS"}}));
  }
  // The models of PROTON that "saga" names: code, name, capacity, unit, body, seats.
  void AnswerSagaModels(const BStr& seats = u"5") {
    server.Answer(kFindModel, u"01\uFFFBsaga",
                  Records({{u"P01SAGA", u"SAGA 1.3", u"1299", u"C", u"SALOON", seats},
                           {u"P01SAGB", u"SAGA BLM", u"1332", u"C", u"SALOON", u"5"}}));
  }
  dom::ElementPtr NamedPersonField(int row, BStrView id) {
    auto r = Tab()->GetElementById(u"rowDrv" + ToText(row));
    EXPECT_TRUE(r) << row;
    return r ? r->All(id) : nullptr;
  }
  bool Shown(BStrView id) { return El(id)->Shown(); }
  void ClearFlags() {
    CoverNoteEntryState& s = State();
    s.PremiumFactorsChanged = s.RatedPremiumRecalcNeeded = false;
    s.TariffPremiumEdited = s.LoadingEdited = s.ExcessEdited = s.RatedPremiumFactorsChanged = true;
  }
};

TEST_F(VehicleTabTest, TheLoadBuildsThePageForTheTransactionTypeAndClass) {
  struct Case {
    const char16_t* type;
    const char16_t* classCode;
    bool vehicleFieldsOpen;  // engine number, make list
    bool modelBodyOpen;      // txtBody
    bool searchButtons;
  };
  const Case cases[] = {
      {u"N", u"PC01", true, true, true},
      {u"F", u"PC01", false, false, false},  // a fleet addition keeps the vehicle as read
      {u"F", u"TR01", false, true, true},    // a trailer may name its model and body
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.classCode));
    Record().TransactionType = c.type;
    Record().ClassCode = c.classCode;
    LoadTab(u"COVVeh");
    EXPECT_EQ(!El(u"txtEngineNumber")->ReadOnly(), c.vehicleFieldsOpen);
    EXPECT_EQ(!El(u"cboVehicleMakeCode")->Disabled(), c.vehicleFieldsOpen);
    EXPECT_EQ(!El(u"txtBody")->ReadOnly(), c.modelBodyOpen);
    EXPECT_TRUE(El(u"txtModel")->ReadOnly());  // the model changes through its search only
    EXPECT_EQ(Shown(u"cmdSelectModel"), c.searchButtons);
    EXPECT_EQ(Shown(u"cmdSelectBody"), c.searchButtons);
  }
  // A trailer has no engine, chassis or seats of its own; the server gave no units for its class,
  // so the list keeps what it had.
  EXPECT_EQ(Value(u"txtEngineNumber"), u"-");
  EXPECT_EQ(Value(u"txtCapacity"), u"0.00");
  EXPECT_EQ(El(u"lblTrailerChassisNo")->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(El(u"cboVehicleUOMCode")->Options().size(), 5u);
  // A private car's units come from the server; the Calculate button waits for the premium tab.
  Record().ClassCode = u"PC01";
  fe.ClearTranscript();
  LoadTab(u"COVVeh");
  EXPECT_EQ(El(u"cboVehicleUOMCode")->Options().size(), 3u);
  EXPECT_EQ(State().VehicleUOMList.size(), 3u);
  const auto& scripts = fe.Scripts();
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), u"EnableCmdButton('cmdCalculate', false)"), scripts.end());
}

TEST_F(VehicleTabTest, ListsCaptionsAndTheCommercialDetailsFollowTheClass) {
  State().SecurityDeviceList = {u"01\uFFFEALARM\uFFFE1", u"09\uFFFEDISC LOCK\uFFFE0"};
  SetParameters({{u"1156", u"CV01;CV09"}});
  struct Case {
    const char16_t* group;
    const char16_t* classCode;
    const char16_t* storedHazard;
    const char16_t* hazardShown;
    bool hazardLocked;
    bool commercialShown;
    const char16_t* device;
    bool deviceLocked;
  };
  const Case cases[] = {
      {u"PRIVATE", u"PC01", u"0", u"2", false, false, u"01", false},
      {u"COMMERCIAL", u"CV02", u"0", u"2", false, true, u"01", false},  // a stored "no" shows NO again
      {u"COMMERCIAL", u"CV02", u"", u"0", false, true, u"01", false},
      {u"COMMERCIAL", u"CV01", u"0", u"1", true, true, u"01", false},  // always hazardous
      {u"MOTORCYCLE", u"MC01", u"", u"0", false, false, u"09", true},   // the device of 1064
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.classCode) + " " + ToUtf8(c.storedHazard));
    Record().ClassGroup = c.group;
    Record().ClassCode = c.classCode;
    Record().Hazard = c.storedHazard;
    Record().SecurityDevice = u"01";
    LoadTab(u"COVVeh");
    EXPECT_EQ(Value(u"cboHazard"), c.hazardShown);
    EXPECT_EQ(El(u"cboHazard")->Disabled(), c.hazardLocked);
    EXPECT_EQ(Shown(u"cboHazard"), c.commercialShown);
    EXPECT_EQ(Shown(u"tblCommVeh"), c.commercialShown);
    EXPECT_EQ(Value(u"cboSecurityDevice"), c.device);
    EXPECT_EQ(El(u"cboSecurityDevice")->Disabled(), c.deviceLocked);
    EXPECT_EQ(El(u"lblSafetyFeatures")->ClassName(), BStr(c.group) == u"PRIVATE" ? u"clsMandatoryLabel" : u"clsLabel");
    EXPECT_EQ(El(u"lblNoOfClaims")->ClassName(), u"clsMandatoryLabel");
    // The fixed lists: nothing stored is "None".
    EXPECT_EQ(Value(u"cboLockType"), u"0");
    EXPECT_EQ(Value(u"cboSafetyFeature"), u"99");
    EXPECT_FALSE(Shown(u"cboLockType"));
    // Leaving the tab stores the answer as "1", "0" or "".
    SaveTab(u"COVVeh");
    EXPECT_EQ(Record().Hazard, BStr(c.hazardShown) == u"1" ? u"1" : BStr(c.hazardShown) == u"2" ? u"0" : u"");
  }
  // The logbook is optional only for a vehicle not registered yet.
  Record().VehicleNumber = u"NEWREG";
  LoadTab(u"COVVeh");
  EXPECT_EQ(El(u"lblLogbookNo")->ClassName(), u"clsLabel");
}

TEST_F(VehicleTabTest, WhileTheUserIsSentBackToTheCoverTabTheLoadBuildsNothing) {
  for (auto tab : {u"COVVeh", u"COVPrem", u"COVNPrem", u"COVOPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    LoadTab(tab);
    // The page loads again while the reminder of the Cover tab sends the user back.
    State().ReturnToCoverTab = true;
    State().CurrentPage = u"COVCover";
    State().PremiumPageLoaded = false;
    fe.CurrentTabPageClass()->DHTMLPage_Load();
    fe.Settle();
    EXPECT_EQ(fe.CurrentTabPage(), u"COVCover.htm");
    EXPECT_FALSE(State().DriverGrid);
    EXPECT_FALSE(State().ExtCoverGrid);
    EXPECT_FALSE(State().PremiumPageLoaded);
    EXPECT_FALSE(State().ReturnToCoverTab);
  }
}

TEST_F(VehicleTabTest, ANamedPersonWithAnImpossibleDateIsReportedAtLoad) {
  Record().NamedDriverNames = {u"LIM AH SENG"};
  Record().NamedDriverICNos = {u""};
  Record().NamedDriverDOBs = {u"01-01-1890"};
  Record().NamedDriverLicenceDates = {u""};
  Record().NamedDriverLicenceNos = {u""};
  Record().NamedDriverGenders = {u"M"};
  Record().NamedDriverOccupations = {u""};
  Record().NamedDriverRelationships = {u""};
  LoadTab(u"COVVeh");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Invalid DOB/Driving license date. Data reset to blank. Please key in valid data.");
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  EXPECT_EQ(NamedPersonField(0, u"txtDOB")->Value(), u"");
  EXPECT_EQ(fe.CurrentTabPage(), u"COVVeh.htm");  // the page goes on
}

TEST_F(VehicleTabTest, TheMakeEmptiesTheModelAndMarksOnlyTheRatedPremium) {
  LoadTab(u"COVVeh");
  Put(u"txtModel", u"SAGA 1.3");
  Put(u"txtBody", u"SALOON");
  Put(u"txtSeatingCapacity", u"5");
  ClearFlags();
  Record().ModelCode = u"P01SAGA";
  Choose(u"cboVehicleMakeCode", u"02");
  EXPECT_EQ(Record().VehicleMakeCode, u"02");
  for (auto id : {u"txtModel", u"txtBody", u"txtSeatingCapacity", u"cboVehicleUOMCode"}) EXPECT_EQ(Value(id), u"") << ToUtf8(id);
  EXPECT_EQ(Value(u"txtCapacity"), u"0.00");
  EXPECT_TRUE(State().RatedPremiumRecalcNeeded);
  EXPECT_TRUE(State().RatedPremiumFactorsChanged);
  EXPECT_FALSE(State().PremiumFactorsChanged);
  EXPECT_EQ(Record().ModelCode, u"P01SAGA");  // the model code waits for the model search
}

TEST_F(VehicleTabTest, TheModelSearchFillsTheModelsDetailsFromTheChosenRow) {
  LoadTab(u"COVVeh");
  Choose(u"cboVehicleMakeCode", u"01");
  Put(u"txtModel", u"saga");
  AnswerSagaModels();
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;P01SAGA;SAGA 1.3"));
  Click(u"cmdSelectModel");
  ASSERT_EQ(fe.Dialogs().size(), 1u);
  EXPECT_EQ(fe.Dialogs()[0].url, u"dlgSrch.htm");
  EXPECT_EQ(Record().ModelCode, u"P01SAGA");
  EXPECT_EQ(Value(u"txtModel"), u"SAGA 1.3");
  EXPECT_EQ(Value(u"txtCapacity"), u"1,299.00");
  EXPECT_EQ(Value(u"cboVehicleUOMCode"), u"C");
  EXPECT_EQ(Value(u"txtBody"), u"SALOON");
  EXPECT_EQ(Value(u"txtSeatingCapacity"), u"5");
  EXPECT_EQ(Tab()->ActiveElement(), El(u"txtBody"));
  EXPECT_EQ(Record().Model, u"SAGA 1.3");

  // A closed dialog, or a row not chosen, changes nothing.
  for (auto answer : {u"", u"False;;"}) {
    if (BStr(answer).empty()) fe.AnswerDialog(u"dlgSrch.htm", Variant());
    else fe.AnswerDialog(u"dlgSrch.htm", Variant(answer));
    Put(u"txtModel", u"saga");
    Click(u"cmdSelectModel");
    EXPECT_EQ(Record().ModelCode, u"P01SAGA");
    EXPECT_EQ(Value(u"txtBody"), u"SALOON");
  }
  // A model without seats shows none, except for a trailer.
  for (auto [classCode, shown] : {std::pair{u"PC01", u""}, std::pair{u"TR01", u"0"}}) {
    Record().ClassCode = classCode;
    AnswerSagaModels(u"0");
    fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;P01SAGA;SAGA 1.3"));
    Put(u"txtModel", u"saga");
    Click(u"cmdSelectModel");
    EXPECT_EQ(Value(u"txtSeatingCapacity"), shown) << ToUtf8(classCode);
  }
  // Enter on a model text searches; on an empty one it does not.
  server.calls.clear();
  dom::user::Key(El(u"txtModel"), 13);
  EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(VehicleTabTest, AModelSearchThatFailsSaysSoInsteadOfOfferingAnEmptyList) {
  LoadTab(u"COVVeh");
  Choose(u"cboVehicleMakeCode", u"01");
  struct Case {
    std::int32_t error;
    const char16_t* caption;
    bool dialog;
  };
  const Case cases[] = {{2, u"Select Model", false}, {97, u"PelmarCoverNote", false}, {0, nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ui->ClearTranscript();
    std::size_t dialogs = fe.Dialogs().size();
    // An empty model text is sent as it stands.
    server.Answer(kFindModel, u"01\uFFFB", u"", c.error);
    Click(u"cmdSelectModel");
    EXPECT_EQ(fe.Dialogs().size() > dialogs, c.dialog);
    if (c.caption) {
      ASSERT_EQ(Boxes().size(), 1u);
      if (c.error == 2)
        EXPECT_EQ(Boxes()[0].text, u"Please refine your select constrains. Tips: use [Iswara 1.3] instead of [Proton].");
      else
        EXPECT_NE(Boxes()[0].text.find(u"97"), BStr::npos);
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
  }
  EXPECT_EQ(server.calls.back(), BStr(kFindModel) + u"|01\uFFFB");
}

TEST_F(VehicleTabTest, TheBodySearchAndTheTradePlateModelCheck) {
  State().VehicleBodyList = u"S\uFFFESALOON\uFFFFV\uFFFEVAN";
  LoadTab(u"COVVeh");
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;V;VAN"));
  Click(u"cmdSelectBody");
  EXPECT_EQ(Value(u"txtBody"), u"VAN");
  EXPECT_EQ(fe.Dialogs().back().argument.ToBStr(), u"SearchBody");

  // Leaving the model of another make asks nothing.
  server.calls.clear();
  Choose(u"cboVehicleMakeCode", u"01");
  dom::user::Focus(El(u"txtModel"));
  dom::user::Blur(Tab());
  EXPECT_TRUE(server.calls.empty());
  // The trade-plate make: the server's model fills the fields; no seats leave the box empty.
  server.Answer(u"DazoRodazaded.Validation.VehicleModel", u"",
                Records({{u"TP", u"TP000", u"TRADE PLATE", u"1", u"D", u"-", u"0"}}));
  Choose(u"cboVehicleMakeCode", u"TP");
  dom::user::Focus(El(u"txtModel"));
  dom::user::Blur(Tab());
  EXPECT_EQ(Record().ModelCode, u"TP000");
  EXPECT_EQ(Value(u"txtModel"), u"TRADE PLATE");
  EXPECT_EQ(Value(u"txtCapacity"), u"1.00");
  EXPECT_EQ(Value(u"cboVehicleUOMCode"), u"D");
  EXPECT_EQ(Value(u"txtSeatingCapacity"), u"");
}

TEST_F(VehicleTabTest, ATradePlateClassGetsItsFixedVehicle) {
  SetParameters({{u"1037", u"TP01"}, {u"1029", u"TP000"}});
  Record().ClassCode = u"TP01";
  Record().VehicleUOMCode = u"C";
  Record().ModelCode = u"";
  server.Answer(kFindModel, u"TP\uFFFB-", Records({{u"TP000", u"TRADE PLATE", u"0", u"D", u"-", u"0"}}));
  LoadTab(u"COVVeh");
  EXPECT_EQ(Value(u"cboVehicleMakeCode"), u"TP");
  EXPECT_TRUE(El(u"cboVehicleMakeCode")->Disabled());
  EXPECT_EQ(Value(u"txtModel"), u"TRADE PLATE");
  EXPECT_EQ(Value(u"txtEngineNumber"), u"-");
  EXPECT_EQ(Value(u"txtYearMade"), u"2024");
  EXPECT_EQ(Value(u"txtCapacity"), u"1");
  EXPECT_TRUE(El(u"txtCapacity")->ReadOnly());
  EXPECT_EQ(Record().ModelCode, u"TP000");
  // A whole number of units only: 1.5 is refused with the catalogue's message, 2 passes.
  page::EnableField(Tab(), u"txtCapacity");
  Enter(u"txtCapacity", u"1.5");
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, u"Invalid capacity value for Trade Plate class");
  EXPECT_EQ(Tab()->ActiveElement(), El(u"txtCapacity"));
  ui->ClearTranscript();
  Enter(u"txtCapacity", u"2");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(VehicleTabTest, TheUnitDecidesTheNamedPersonsAndTheCapacity) {
  Record().BusinessRegistration = u"123456-X";
  struct Case {
    const char16_t* insuredType;
    const char16_t* unit;
    std::int32_t rows;
    const char16_t* firstName;
    bool capacityLocked;
    bool linksShown;
  };
  const Case cases[] = {
      {u"C", u"P", 1, u"COMPANY DRIVER", true, false},  // passengers: the company's own row only
      {u"P", u"P", 0, u"", true, false},
      {u"P", u"D", 1, u"", false, true},  // drivers: one empty row to name them
      {u"P", u"C", 0, u"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.insuredType) + " " + ToUtf8(c.unit));
    Record().InsuredType = c.insuredType;
    LoadTab(u"COVVeh");
    State().DriverGrid->Add(u"LIM AH SENG", u"", u"", u"", u"M", u"", u"");
    ClearFlags();
    Choose(u"cboVehicleUOMCode", c.unit);
    EXPECT_EQ(DriverRows(), c.rows);
    if (c.rows) { EXPECT_EQ(NamedPersonField(0, u"txtDrv")->Value(), c.firstName); }
    EXPECT_EQ(El(u"txtCapacity")->ReadOnly(), c.capacityLocked);
    EXPECT_EQ(El(u"lnkAddNPerson")->GetStyle().Get(u"visibility") != u"hidden", c.linksShown);
    // The unit is a premium factor of both tabs.
    EXPECT_TRUE(State().PremiumFactorsChanged);
    EXPECT_TRUE(State().RatedPremiumRecalcNeeded);
    EXPECT_FALSE(State().TariffPremiumEdited || State().LoadingEdited || State().ExcessEdited ||
                 State().RatedPremiumFactorsChanged);
  }
  // Leaving the list writes the capacity whole for drivers, cubic capacity and passengers.
  for (auto [unit, shown] : {std::pair{u"C", u"1,500"}, std::pair{u"T", u"1,500.00"}}) {
    Put(u"cboVehicleUOMCode", unit);
    page::EnableField(Tab(), u"txtCapacity");
    Put(u"txtCapacity", u"1500");
    dom::user::Focus(El(u"cboVehicleUOMCode"));
    dom::user::Blur(Tab());
    EXPECT_EQ(Value(u"txtCapacity"), shown);
  }
  // A capacity that is no number stays as typed.
  Put(u"txtCapacity", u"");
  dom::user::Focus(El(u"cboVehicleUOMCode"));
  dom::user::Blur(Tab());
  EXPECT_EQ(Value(u"txtCapacity"), u"");
}

TEST_F(VehicleTabTest, NamedPersonsAreAddedAndRemovedThroughTheGridsLinks) {
  LoadTab(u"COVVeh");
  ASSERT_EQ(DriverRows(), 1);  // the private car's default named driver
  Click(u"lnkAddNPerson");
  EXPECT_EQ(DriverRows(), 2);
  dom::user::Key(El(u"lnkAddNPerson"), 13);  // Enter adds as a click does
  EXPECT_EQ(DriverRows(), 3);
  dom::user::Enter(NamedPersonField(1, u"txtDrv"), u"LIM AH SENG");
  // The delete link shows once a row is highlighted; No keeps the row and hides the link.
  EXPECT_FALSE(Shown(u"lnkDeleteNPerson"));
  dom::user::Click(NamedPersonField(1, u"txtRelationship"));
  ASSERT_TRUE(Shown(u"lnkDeleteNPerson"));
  ui->Answer(ui::IDNO);
  Click(u"lnkDeleteNPerson");
  EXPECT_EQ(Boxes().back().text, u"This action will remove the highlighted row.\r\nDo you wish to proceed?");
  EXPECT_EQ(Boxes().back().caption, u"Remove row");
  EXPECT_EQ(DriverRows(), 3);
  EXPECT_FALSE(Shown(u"lnkDeleteNPerson"));
  // Yes removes the highlighted row.
  dom::user::Click(NamedPersonField(1, u"txtRelationship"));
  ui->Answer(ui::IDYES);
  Click(u"lnkDeleteNPerson");
  EXPECT_EQ(DriverRows(), 2);
  EXPECT_EQ(NamedPersonField(0, u"txtDrv")->Value(), u"INSURED");
  EXPECT_FALSE(Shown(u"lnkDeleteNPerson"));
  // A key on the delete link counts the named persons again.
  State().NamedDriverCount = 9;
  dom::user::Click(NamedPersonField(0, u"txtRelationship"));
  dom::user::Key(El(u"lnkDeleteNPerson"), u'x');
  EXPECT_EQ(State().NamedDriverCount, 1);
  // A saved row count differing from the one at load is a new premium.
  ClearFlags();
  SaveTab(u"COVVeh");
  EXPECT_TRUE(State().PremiumFactorsChanged);
}

TEST_F(VehicleTabTest, FieldChecksRefuseWhatTheValidationRefuses) {
  LoadTab(u"COVVeh");
  Put(u"cboVehicleUOMCode", u"C");
  // A capacity of 0 is refused and becomes 1 (whole for cubic capacity).
  Enter(u"txtCapacity", u"0");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"Invalid Data");
  EXPECT_EQ(Value(u"txtCapacity"), u"1");
  Put(u"cboVehicleUOMCode", u"T");
  Enter(u"txtCapacity", u"0");
  EXPECT_EQ(Value(u"txtCapacity"), u"1.00");
  // Seats of 0 are refused and emptied.
  ui->ClearTranscript();
  Enter(u"txtSeatingCapacity", u"0");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Value(u"txtSeatingCapacity"), u"");
  // A year after the current one is refused before the validation is asked.
  ui->ClearTranscript();
  Enter(u"txtYearMade", u"2025");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Year Made must be more than 1900 and less or equal to 2024");
  EXPECT_EQ(Value(u"txtYearMade"), u"");
  ui->ClearTranscript();
  Enter(u"txtYearMade", u"2015");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Value(u"txtYearMade"), u"2015");
  // An empty claims count is 0.
  Enter(u"txtNoOfClaims", u"");
  EXPECT_EQ(Value(u"txtNoOfClaims"), u"0");
}

TEST_F(VehicleTabTest, TypingMarksThePremiumsTheFieldIsAFactorOf) {
  struct Case {
    const char16_t* field;
    bool tariff;
    bool rated;
  };
  const Case cases[] = {{u"txtCapacity", true, true}, {u"txtYearMade", false, true}, {u"txtNoOfClaims", true, false}};
  LoadTab(u"COVVeh");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.field));
    ClearFlags();
    dom::user::Focus(El(c.field));
    dom::user::Key(El(c.field), u'1');
    EXPECT_EQ(State().PremiumFactorsChanged, c.tariff);
    EXPECT_EQ(State().RatedPremiumRecalcNeeded, c.rated);
    EXPECT_EQ(State().TariffPremiumEdited, !c.tariff);
    EXPECT_EQ(State().RatedPremiumFactorsChanged, !c.rated);
  }
  // The hazardous-goods answer is a tariff factor.
  Record().ClassGroup = u"COMMERCIAL";
  Record().ClassCode = u"CV02";
  LoadTab(u"COVVeh");
  ClearFlags();
  Choose(u"cboHazard", u"1");
  EXPECT_TRUE(State().PremiumFactorsChanged);
  EXPECT_FALSE(State().RatedPremiumRecalcNeeded);
  // The commercial answers are pairs.
  Click(u"optHRYes");
  Click(u"optHRNo");
  EXPECT_FALSE(El(u"optHRYes")->Checked());
  EXPECT_TRUE(El(u"optHRNo")->Checked());
}

TEST_F(VehicleTabTest, TheSecurityDeviceDecidesWhetherItsMaintenanceDatesAreMandatory) {
  State().SecurityDeviceList = {u"01\uFFFEALARM\uFFFE1", u"02\uFFFEIMMOBILISER\uFFFE0"};
  LoadTab(u"COVVeh");
  Put(u"txtMaintenanceFrom", u"01-Jul-2024");
  for (auto [device, label] : {std::pair{u"01", u"clsMandatoryLabel"}, std::pair{u"02", u"clsLabel"}}) {
    Choose(u"cboSecurityDevice", device);
    EXPECT_EQ(El(u"lblMaintenanceFrom")->ClassName(), label) << ToUtf8(device);
    EXPECT_EQ(El(u"lblMaintenanceTo")->ClassName(), label);
    EXPECT_EQ(Value(u"txtMaintenanceFrom"), u"");
  }
}

TEST_F(VehicleTabTest, AChangedChassisNumberDropsTheNCDRequestHeldForIt) {
  LoadTab(u"COVVeh");
  State().NCDRequestSent = true;
  State().NCDRequestDataChanged = false;
  State().NCDRequestRecord[12] = u"PM2XYZ";
  Enter(u"txtChassisNumber", u"PM2XYZ");
  EXPECT_TRUE(State().NCDRequestSent);
  Enter(u"txtChassisNumber", u"PM2ABC");
  EXPECT_FALSE(State().NCDRequestSent);
}

}  // namespace
}  // namespace pelmar::covernote::test
