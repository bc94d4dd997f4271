// The Vehicle, NCD and premium tabs saved into and restored from the entry state on the family's
// page files, and the extended-cover grid rebuilt from the record.
#include "pages/covernote/tests/tabs_testkit.h"

namespace pelmar::covernote::test {
namespace {

using modCoverNote::RebuildExtendedCoverGrid;

// ---- the Vehicle tab ----

TEST_F(TabsTest, AVehicleSaveAndRestoreKeepsWhatTheUserEntered) {
  Record().Name = u"TAN AH KOW";
  // Each entry is code, name and flag separated by U+FFFE; device 01 carries flag 1, the one that
  // makes its maintenance period mandatory further down.
  State().SecurityDeviceList = {u"01\uFFFEALARM\uFFFE1", u"02\uFFFEIMMOBILISER\uFFFE0"};
  LoadTab(u"COVVeh");
  EXPECT_EQ(DriverRows(), 1);  // the private car's default named driver
  Choose(u"cboVehicleMakeCode", u"01");
  Put(u"txtModel", u"saga");  // the model search's choice
  Put(u"cboVehicleUOMCode", u"C");  // as restored: a chosen unit would replace the named persons
  Enter(u"txtCapacity", u"1298");  // written whole for cubic capacity when left
  Enter(u"txtSeatingCapacity", u"5");
  Enter(u"txtYearMade", u"2015");
  Enter(u"txtEngineNumber", u"ab12");
  Enter(u"txtChassisNumber", u"pm2xyz");
  Enter(u"txtLogBookNumber", u"lb1");
  Enter(u"txtVehColor", u"red");
  El(u"chkGSLock")->SetChecked(true);  // the hidden lists keep what the page gives them
  Put(u"cboLockType", u"2");
  Choose(u"cboSecurityDevice", u"01");
  Enter(u"txtMaintenanceFrom", u"1/7/2024");
  Enter(u"txtMaintenanceTo", u"30/6/2025");
  Put(u"cboSafetyFeature", u"01");
  Enter(u"txtNoOfClaims", u"1");
  // The commercial details of a private car are hidden; the page keeps what they hold.
  Put(u"cboHazard", u"2");
  Put(u"txtGoodsDescription", u"furniture");
  Put(u"txtMPUW", u"3000");
  Put(u"txtMPLW", u"1500");
  El(u"optHRYes")->SetChecked(true);
  El(u"optCGNo")->SetChecked(true);
  // A second row is added to the grid directly, taking the count of named persons from one to two
  // on save.
  State().DriverGrid->Add(u"LIM AH SENG", u"850505-05-5555", u"05-May-1985", u"01-Jan-2005", u"M", u"02", u"FRIEND");
  // Both flags are cleared first so the checks after the save show that the save itself set them.
  State().PremiumFactorsChanged = State().RatedPremiumRecalcNeeded = false;
  SaveTab(u"COVVeh");

  const CoverNoteRecord& r = Record();
  EXPECT_EQ(r.VehicleMakeCode, u"01");
  EXPECT_EQ(r.Model, u"saga");
  // The typed "1298" is stored with grouping, "1,298", as the page showed it when the field was
  // left.
  EXPECT_EQ(r.Capacity, u"1,298");
  EXPECT_EQ(r.VehicleUOMCode, u"C");
  // The identifying numbers and the colour are stored upper-cased: "ab12" becomes "AB12".
  EXPECT_EQ(r.EngineNumber, u"AB12");
  EXPECT_EQ(r.ChassisNumber, u"PM2XYZ");
  EXPECT_EQ(r.LogBookNumber, u"LB1");
  EXPECT_EQ(r.VehColor, u"RED");
  EXPECT_EQ(r.GSLock, u"1");
  EXPECT_EQ(r.LockType, u"2");
  EXPECT_EQ(r.SecurityDevice, u"01");
  // "1/7/2024" is read day first and stored as "01-Jul-2024".
  EXPECT_EQ(r.MaintenanceFrom, u"01-Jul-2024");
  EXPECT_EQ(r.MaintenanceTo, u"30-Jun-2025");
  EXPECT_EQ(r.SafetyFeature, u"01");
  EXPECT_EQ(r.Hazard, u"0");  // the page's second option is "no"
  EXPECT_EQ(r.HRYes, u"1");
  EXPECT_EQ(r.CGYes, u"0");
  EXPECT_EQ(r.CPYes, u"0");
  // The default row is stored as "INSURED", followed by the row added to the grid.
  EXPECT_EQ(r.NamedDriverNames, (TextList{u"INSURED", u"LIM AH SENG"}));
  EXPECT_EQ(r.NamedDriverOccupations[1], u"02");
  EXPECT_EQ(r.NamedDriverRelationships[1], u"FRIEND");
  // Neither row was given a licence number, so each keeps an empty element rather than being
  // dropped.
  EXPECT_EQ(r.NamedDriverLicenceNos, (TextList{u"", u""}));
  // One named driver more: the premium is calculated again.
  EXPECT_EQ(State().NamedDriverCount, 2);
  EXPECT_TRUE(State().PremiumFactorsChanged);
  EXPECT_TRUE(State().RatedPremiumRecalcNeeded);

  // Restoring from the record just saved must give back what was entered, in the record's formats.
  LoadTab(u"COVVeh");
  EXPECT_EQ(Value(u"cboVehicleMakeCode"), u"01");
  EXPECT_EQ(Value(u"txtCapacity"), u"1,298");
  EXPECT_EQ(Value(u"txtEngineNumber"), u"AB12");
  EXPECT_EQ(Value(u"txtMaintenanceFrom"), u"01-Jul-2024");
  EXPECT_EQ(Value(u"cboHazard"), u"2");  // "no" again
  EXPECT_EQ(Value(u"cboLockType"), u"2");
  EXPECT_EQ(Value(u"txtMPLW"), u"1500");
  EXPECT_TRUE(El(u"chkGSLock")->Checked());
  EXPECT_TRUE(El(u"optHRYes")->Checked());
  EXPECT_FALSE(El(u"optHRNo")->Checked());
  EXPECT_TRUE(El(u"optCGNo")->Checked());
  EXPECT_TRUE(El(u"optCPNo")->Checked());
  // The device is flagged in the list: its maintenance period is mandatory.
  EXPECT_EQ(El(u"lblMaintenanceFrom")->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(El(u"lblMaintenanceTo")->ClassName(), u"clsMandatoryLabel");
  EXPECT_EQ(DriverRows(), 2);
  // After a restore the delete link is hidden.
  EXPECT_EQ(El(u"lnkDeleteNPerson")->GetStyle().Get(u"visibility"), u"hidden");

  // A second save of the same page changes nothing.
  CoverNoteRecord before = Record();
  // The flag is cleared again; a save with an unchanged count leaves the counts and lists as they
  // were.
  State().PremiumFactorsChanged = false;
  SaveTab(u"COVVeh");
  EXPECT_EQ(Record().NamedDriverNames, before.NamedDriverNames);
  EXPECT_EQ(Record().Capacity, u"1,298");  // as the page shows it
  EXPECT_EQ(State().NamedDriverCount, 2);
}

// Cubic capacity, drivers, passengers and no unit show a whole number with grouping, rounded
// (1499.6 becomes 1,500); tonnage shows two decimals; an empty capacity stays empty.
TEST_F(TabsTest, TheCapacityIsShownWholeForDriversCubicCapacityAndPassengers) {
  struct Case {
    const char16_t* capacity;
    const char16_t* unit;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"1500", u"C", u"1,500"}, {u"1500", u"D", u"1,500"},  {u"1500", u"P", u"1,500"}, {u"1500", u"", u"1,500"},
      {u"1500", u"T", u"1,500.00"}, {u"2.5", u"T", u"2.50"}, {u"1499.6", u"C", u"1,500"}, {u"", u"T", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.capacity) + " " + ToUtf8(c.unit));
    Record().Capacity = c.capacity;
    Record().VehicleUOMCode = c.unit;
    LoadTab(u"COVVeh");
    EXPECT_EQ(Value(u"txtCapacity"), c.shown);
  }
}

// A private insured's row counts as the insured's own when its name matches the insured or reads
// "INSURED"; a company with unit D has every row copied, a company with unit C none.
TEST_F(TabsTest, TheInsuredsOwnRowGoesBackIntoTheCoverTab) {
  struct Case {
    const char16_t* insuredType;
    const char16_t* unit;
    const char16_t* rowName;
    const char16_t* rowIc;
    const char16_t* nric;     // after the save
    const char16_t* oldNric;  // after the save
    bool copied;              // licence date, date of birth and gender taken
  };
  // The IC number is sorted by its form: "800101145555" goes to NRIC, "A7654321" to OldNRIC, and
  // "nil" to neither, leaving OldNRIC at "A1".
  const Case cases[] = {
      {u"P", u"C", u"TAN AH KOW", u"800101145555", u"800101145555", u"A1", true},  // a new IC number
      {u"P", u"C", u"INSURED", u"A7654321", u"", u"A7654321", true},               // an old one
      {u"P", u"C", u"TAN AH KOW", u"nil", u"", u"A1", true},                        // neither
      {u"P", u"C", u"SOMEONE ELSE", u"800101145555", u"", u"A1", false},
      {u"C", u"D", u"SOMEONE ELSE", u"800101145555", u"800101145555", u"A1", true},  // every row of a company's drivers
      {u"C", u"C", u"TAN AH KOW", u"800101145555", u"", u"A1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.insuredType) + " " + ToUtf8(c.rowName) + " " + ToUtf8(c.rowIc));
    Record().Name = u"TAN AH KOW";
    Record().InsuredType = c.insuredType;
    Record().VehicleUOMCode = c.unit;
    // NRIC, licence date, date of birth and gender are emptied first, so any non-empty value after
    // the save was written by it.
    Record().NRIC.clear();
    Record().OldNRIC = u"A1";
    Record().LicenseDate = Record().DOB = Record().Gender = u"";
    // Both lists are reset to the single empty element a save leaves with no rows, so the load
    // starts again from the default row alone.
    for (TextList* list : {&Record().NamedDriverNames, &Record().NamedDriverICNos}) list->assign(1, BStr());
    State().TransactionTypeLocked = false;
    LoadTab(u"COVVeh");
    // The added row carries a date of birth of 01-Jan-1980, a licence date of 01-Jan-2000 and
    // gender F, the values the checks expect when copied.
    State().DriverGrid->Add(c.rowName, c.rowIc, u"01-Jan-1980", u"01-Jan-2000", u"F", u"", u"");
    SaveTab(u"COVVeh");
    EXPECT_EQ(Record().NRIC, c.nric);
    EXPECT_EQ(Record().OldNRIC, c.oldNric);
    EXPECT_EQ(Record().LicenseDate, c.copied ? u"01-Jan-2000" : u"");
    EXPECT_EQ(Record().DOB, c.copied ? u"01-Jan-1980" : u"");
    EXPECT_EQ(Record().Gender, c.copied ? u"F" : u"");
  }
}

// Only new business ("N") moves the count: 2 down to 1 sets the recalculation flag, 1 to 1 does
// not; for T, E and D neither the flag nor the stored count changes.
TEST_F(TabsTest, TheNamedDriverCountMovesThePremiumFlagsOutsideTransfersExtensionsAndEndorsements) {
  struct Case {
    const char16_t* type;
    int countBefore;
    bool flagsSet;
    int countAfter;
  };
  const Case cases[] = {{u"N", 1, false, 1}, {u"N", 2, true, 1}, {u"T", 2, false, 2}, {u"E", 2, false, 2},
                        {u"D", 2, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + std::to_string(c.countBefore));
    Record().TransactionType = c.type;
    LoadTab(u"COVVeh");  // the default named driver's row
    State().NamedDriverCount = c.countBefore;
    // Cleared so only this save's effect on the flags is seen.
    State().RatedPremiumRecalcNeeded = State().RatedPremiumFactorsChanged = false;
    SaveTab(u"COVVeh");
    EXPECT_EQ(State().RatedPremiumRecalcNeeded, c.flagsSet);
    EXPECT_EQ(State().NamedDriverCount, c.countAfter);
  }
}

TEST_F(TabsTest, RemovingEveryNamedPersonLeavesOneEmptyElementInEachList) {
  LoadTab(u"COVVeh");
  ASSERT_EQ(DriverRows(), 1);
  // An empty grid is saved; each list then holds one empty element, not none, and the count drops
  // to zero.
  State().DriverGrid->ClearTable();
  SaveTab(u"COVVeh");
  for (const TextList* list : {&Record().NamedDriverNames, &Record().NamedDriverICNos, &Record().NamedDriverRelationships})
    EXPECT_EQ(*list, TextList{u""});
  EXPECT_EQ(State().NamedDriverCount, 0);
  EXPECT_TRUE(State().RatedPremiumRecalcNeeded);
  // The page comes back with the default named driver and the insured's licence date.
  Record().LicenseDate = u"01-Mar-2001";
  // The licence date is set before the reload so the default row it brings back picks it up.
  LoadTab(u"COVVeh");
  EXPECT_EQ(DriverRows(), 1);
  EXPECT_EQ(Record().NamedDriverNames, TextList{u"INSURED"});
  EXPECT_EQ(Record().NamedDriverLicenceDates, TextList{u"01-Mar-2001"});
}

TEST_F(TabsTest, ACompanyWithPassengerSeatsShowsItsNamedRowsReadOnly) {
  Record().InsuredType = u"C";
  Record().VehicleUOMCode = u"P";
  Record().NamedDriverNames = {u"COMPANY DRIVER"};
  Record().NamedDriverICNos = {u"123456-X"};
  Record().NamedDriverDOBs = {u"01-Jan-1980"};
  Record().NamedDriverLicenceDates = {u"01-Jan-2000"};
  Record().NamedDriverLicenceNos = {u""};
  Record().NamedDriverGenders = {u"C"};
  Record().NamedDriverOccupations = {u"01"};
  Record().NamedDriverRelationships = {u"OWNER"};
  LoadTab(u"COVVeh");
  ASSERT_EQ(DriverRows(), 1);
  // at(0) throws on an empty table, which the ASSERT just above rules out.
  auto row = State().DriverGrid->BodyTable()->Rows().at(0);
  EXPECT_EQ(row->All(u"txtDrv")->Value(), u"COMPANY DRIVER");
  EXPECT_TRUE(row->All(u"txtDrv")->ReadOnly());
}

// ---- the NCD tab ----

TEST_F(TabsTest, AnNCDSaveAndRestoreKeepsThePreviousInsurerAndTheClaims) {
  // The chassis number shows on the NCD tab as the current chassis number after the restore below.
  Record().ChassisNumber = u"PM2XYZ";
  LoadTab(u"COVNCD");
  EXPECT_EQ(El(u"cboExNCD")->Options().size(), kNCDTable.size());
  Click(u"optExInsurerYes");
  // Written directly because the field is disabled and filled only by the insurer search.
  El(u"txtExInsurer")->SetValue(u"ALPHA INSURANCE");  // as the insurer search writes it
  Enter(u"txtExInsurerBranch", u"KL");
  Enter(u"txtExPolicyNo", u"P-1");
  Enter(u"txtExVehNo", u"WXY1234");
  Enter(u"txtExEffDate", u"15-Jul-2023");
  Enter(u"txtExExpDate", u"14-Jul-2024");
  Enter(u"txtNoNCDRemarks", u"none");
  // Level 3 stores the table's text 38.33 in ExNCDText alongside the code.
  Choose(u"cboExNCD", u"3");
  State().ClaimGrid->Add(u"01-Feb-2024", u"WXY1234", u"ALPHA", u"WINDSCREEN", u"800");
  State().ClaimGrid->Add(u"02-Mar-2024", u"WXY1234", u"ALPHA", u"THEFT", u"1200");
  SaveTab(u"COVNCD");
  EXPECT_TRUE(Record().ExInsurerYes);
  EXPECT_EQ(Record().ExInsurer, u"ALPHA INSURANCE");
  EXPECT_EQ(Record().ExVehNo, u"WXY1234");
  EXPECT_EQ(Record().ExNCD, u"3");
  EXPECT_EQ(Record().ExNCDText, u"38.33");
  EXPECT_EQ(Record().ClaimDates, (TextList{u"01-Feb-2024", u"02-Mar-2024"}));
  EXPECT_EQ(Record().ClaimAmounts, (TextList{u"800.00", u"1,200.00"}));  // as the grid shows them

  // No level chosen keeps the text of the last level chosen.
  El(u"cboExNCD")->SetValue(u"");
  // With no level chosen, ExNCD is emptied but ExNCDText keeps 38.33 from the last choice.
  SaveTab(u"COVNCD");
  EXPECT_EQ(Record().ExNCD, u"");
  EXPECT_EQ(Record().ExNCDText, u"38.33");
  Choose(u"cboExNCD", u"3");
  // Level 3 is chosen again so the restore below shows it.
  SaveTab(u"COVNCD");

  LoadTab(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerYes")->Checked());
  EXPECT_EQ(Value(u"txtExPolicyNo"), u"P-1");
  EXPECT_EQ(Value(u"txtNoNCDRemarks"), u"NONE");  // upper-cased as it was left
  EXPECT_EQ(Value(u"cboExNCD"), u"3");
  EXPECT_EQ(Value(u"txtCurrChsNo"), u"PM2XYZ");
  EXPECT_EQ(State().ClaimGrid->GetNoOfClaims(), 2);
  // After a restore the claims' delete link is hidden.
  EXPECT_EQ(El(u"lnkAccDelete")->GetStyle().Get(u"visibility"), u"hidden");
  EXPECT_TRUE(El(u"txtExInsurer")->Disabled());  // only the insurer search fills it
  EXPECT_FALSE(El(u"txtExPolicyNo")->Disabled());
}

TEST_F(TabsTest, WithoutAPreviousInsurerTheNCDRestoreWritesOnlyTheEmptyLevel) {
  LoadTab(u"COVNCD");
  Click(u"optExInsurerNo");
  // The section is locked now; what the page holds anyway is saved as it stands.
  EXPECT_TRUE(El(u"txtNoNCDRemarks")->Disabled());
  // Written directly because the section is disabled; the save still takes what the fields hold.
  El(u"txtNoNCDRemarks")->SetValue(u"first car");
  El(u"cboExNCD")->SetValue(u"2");
  SaveTab(u"COVNCD");
  EXPECT_FALSE(Record().ExInsurerYes);
  EXPECT_EQ(Record().NoNCDRemarks, u"first car");  // saved as the page shows it
  // No claim rows leaves one empty element in the claim lists.
  EXPECT_EQ(Record().ClaimDates, TextList{u""});
  LoadTab(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerNo")->Checked());
  // A restore without a previous insurer writes only the empty level; the remarks stored above are
  // not shown.
  EXPECT_EQ(Value(u"cboExNCD"), u"");
  EXPECT_EQ(Value(u"txtNoNCDRemarks"), u"");  // the stored remarks are not written back
  EXPECT_EQ(State().ClaimGrid->GetNoOfClaims(), 0);
}

TEST_F(TabsTest, AnExtensionLocksTheNCDTabButNotItsClaims) {
  Record().TransactionType = u"E";
  Record().ExInsurerYes = true;
  Record().ClaimDates = {u"01-Feb-2024"};
  Record().ClaimVehicleNos = {u"WXY1234"};
  Record().ClaimInsurers = {u"ALPHA"};
  Record().ClaimNaturesOfLoss = {u"THEFT"};
  Record().ClaimAmounts = {u"100"};
  LoadTab(u"COVNCD");
  // Every previous-insurer field is locked for an extension, by disabling or read-only.
  for (auto id : {u"txtExInsurer", u"txtNoNCDRemarks", u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo",
                  u"txtExExpDate", u"txtExEffDate", u"optExInsurerNo", u"optExInsurerYes", u"cboExNCD", u"txtCurrChsNo"})
    EXPECT_TRUE(El(id)->Disabled() || El(id)->ReadOnly()) << ToUtf8(id);
  ASSERT_EQ(State().ClaimGrid->GetNoOfClaims(), 1);
  // The claim row's date field remains editable.
  EXPECT_FALSE(State().ClaimGrid->BodyTable()->Rows().at(0)->All(u"txtACCDATE")->ReadOnly());
}

// ---- the premium tabs ----

TEST_F(TabsTest, TheTariffRestoreShowsAmountsWithTheirDecimalsAndGrouping) {
  struct Case {
    // A pointer to member lets the same table set the record before the load and check the element
    // after it.
    BStr CoverNoteRecord::*member;
    const char16_t* value;
    const char16_t* element;
    const char16_t* shown;
  };
  // Sums insured and the excess show whole with grouping, premiums and amounts two decimals
  // (99.999 gives 100.00), the vehicle-age loading a whole percentage (12.6 gives 13).
  const Case cases[] = {
      {&CoverNoteRecord::VehicleSumInsured, u"35000", u"txtVehicleSumInsured", u"35,000"},
      {&CoverNoteRecord::TrailerSumInsured, u"0", u"txtTrailerSumInsured", u"0"},
      {&CoverNoteRecord::TariffPremium, u"1234.5", u"txtTariffPremium", u"1,234.50"},
      {&CoverNoteRecord::LoadVehAgePercentage, u"12.6", u"txtLoadVehAgePercentage", u"13"},
      {&CoverNoteRecord::LoadVehAgeAmount, u"99.999", u"txtLoadVehAgeAmount", u"100.00"},
      {&CoverNoteRecord::LoadOthAmt, u"0.5", u"txtLoadOthAmt", u"0.50"},
      {&CoverNoteRecord::LoadMaxPct, u"20", u"txtLoadMaxPct", u"20"},
      {&CoverNoteRecord::LoadPercentage, u"25", u"txtLoadPercentage", u"25"},
      {&CoverNoteRecord::LoadAmount, u"2500", u"txtLoadAmount", u"2,500.00"},
      {&CoverNoteRecord::NCDAmount, u"-12.5", u"txtNCDAmount", u"-12.50"},
      {&CoverNoteRecord::ExcessAmount1, u"400", u"txtExcessAmount1", u"400"},
      {&CoverNoteRecord::TotalExtSumIns, u"1500", u"txtTotalExtSumIns", u"1,500"},
      {&CoverNoteRecord::TotalExtPrem, u"75", u"txtTotalExtPrem", u"75.00"},
      {&CoverNoteRecord::ServiceTaxPercentage, u"6", u"txtServiceTaxPercentage", u"6.00"},
      {&CoverNoteRecord::ServiceTaxAmount, u"0.5", u"lblServiceTaxAmount", u"0.50"},
      {&CoverNoteRecord::TransferFee, u"10", u"txtTransferFee", u"10.00"},
      {&CoverNoteRecord::StampDuty, u"10", u"txtStampDuty", u"10.00"},
      {&CoverNoteRecord::TotalPremium, u"1234567.891", u"lblTotalPremium", u"1,234,567.89"},
      {&CoverNoteRecord::OTCAmount, u"0", u"lblOTCAmount", u"0.00"},
      {&CoverNoteRecord::OtherCharges, u"3", u"txtOtherCharges", u"3.00"},
      {&CoverNoteRecord::GrossPremium, u"1000", u"lblGrossPremium", u"1,000.00"},
      {&CoverNoteRecord::GSTGrossPremiumPercentage, u"", u"txtGSTGrossPremiumPercentage", u"0.00"},
      {&CoverNoteRecord::GSTOthChargeAmount, u"1.2", u"lblGSTOthChargeAmount", u"1.20"},
      {&CoverNoteRecord::AllRiderPremium, u"55", u"txtAllRiderPremium", u"55.00"},
  };
  SetParameters({{u"1124", u"0"}});  // ISM off: the stored NCD amount stays
  Record().TransactionType = u"N";
  // ExcApp "1" with new business and an excess of 400 shows the excess row and checks its box.
  Record().ExcApp = u"1";
  for (const Case& c : cases) Record().*c.member = c.value;
  LoadTab(u"COVPrem");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.element));
    auto element = El(c.element);
    // Input elements are compared by value, labels by their inner text.
    EXPECT_EQ(element->Is(u"INPUT") ? element->Value() : element->InnerText(), c.shown);
  }
  // The load writes "0" back into the record for an empty GST percentage, shown as 0.00.
  EXPECT_EQ(Record().GSTGrossPremiumPercentage, u"0");  // an empty GST member becomes "0"
  EXPECT_EQ(El(u"lblAllRider")->InnerText(), u"All Rider Premium");
  EXPECT_EQ(El(u"rowExcApp")->GetStyle().Get(u"display"), u"");
  EXPECT_TRUE(El(u"chkExcApp")->Checked());
  EXPECT_EQ(El(u"lnkExtDelete")->GetStyle().Get(u"visibility"), u"hidden");
}

TEST_F(TabsTest, TheTariffRestoreFollowsTheTransactionTypeExtraLoadingExcessAndShortPeriod) {
  struct Case {
    const char16_t* type;
    const char16_t* extraLoading;
    const char16_t* excess;
    bool shortPeriodForced;
    const char16_t* tariffShown;
    const char16_t* grossShown;
    const char16_t* allRiderLabel;
    const char16_t* allRiderShown;
    const char16_t* excessRow;
  };
  // An endorsement shows a tariff of 0.00 and the transaction's own gross premium; a transfer with
  // an extra loading relabels the rider field as the loading; the excess row shows only in the two
  // cases with an excess of 400.
  const Case cases[] = {
      {u"N", u"0", u"400", false, u"900.00", u"1,000.00", u"All Rider Premium", u"55.00", u""},
      {u"D", u"0", u"400", false, u"0.00", u"200.00", u"All Rider Premium", u"55.00", u""},  // an endorsement
      {u"T", u"12.5", u"0", true, u"900.00", u"200.00", u"Extra Loading", u"12.50", u"none"},
      {u"E", u"0", u"0.4", false, u"900.00", u"200.00", u"All Rider Premium", u"55.00", u"none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    Record().TransactionType = c.type;
    Record().TariffPremium = u"900";
    Record().GrossPremium = u"1000";
    Record().TransactionGrossPremium = u"200";
    Record().AllRiderPremium = u"55";
    Record().ExtraLoading = c.extraLoading;
    Record().ExcessAmount1 = c.excess;
    Record().ExcApp = u"0";
    // ShortCal is "P" in every case, so only a forced short period checks the box, and it then
    // also disables it.
    Record().ShortCal = u"P";
    State().ShortPeriodForced = c.shortPeriodForced;
    LoadTab(u"COVPrem");
    EXPECT_EQ(Value(u"txtTariffPremium"), c.tariffShown);
    // The displayed tariff of 0.00 for an endorsement leaves the stored premium untouched.
    EXPECT_EQ(Record().TariffPremium, u"900");
    EXPECT_EQ(El(u"lblGrossPremium")->InnerText(), c.grossShown);
    EXPECT_EQ(El(u"lblAllRider")->InnerText(), c.allRiderLabel);
    EXPECT_EQ(Value(u"txtAllRiderPremium"), c.allRiderShown);
    EXPECT_EQ(El(u"rowExcApp")->GetStyle().Get(u"display"), c.excessRow);
    EXPECT_EQ(El(u"chkShortCal")->Checked(), c.shortPeriodForced);
    EXPECT_EQ(El(u"chkShortCal")->Disabled(), c.shortPeriodForced);
  }
}

TEST_F(TabsTest, ATariffSaveAndRestoreKeepsThePremiumAsTyped) {
  SetParameters({{u"1124", u"0"}});  // ISM off: the NCD level can be chosen
  Record().TransactionType = u"N";
  Record().ClassCode = u"CV01";  // no automatic covers
  LoadTab(u"COVPrem");
  EXPECT_EQ(El(u"cboNCDYear")->Options().size(), kNCDTable.size());
  Enter(u"txtVehicleSumInsured", u"35000");
  Enter(u"txtTrailerSumInsured", u"5000");
  Choose(u"cboNCDYear", u"3");
  // The calculation's results.
  Put(u"txtTariffPremium", u"1,234.50");
  // These fields and labels are set as a calculation would leave them; the save reads labels by
  // their inner text.
  Put(u"txtLoadVehAgePercentage", u"10");
  Put(u"txtLoadVehAgeAmount", u"123.45");
  Put(u"txtNCDAmount", u"473.16");
  Put(u"txtServiceTaxPercentage", u"6");
  El(u"lblServiceTaxAmount")->SetInnerText(u"45.67");
  El(u"lblGrossPremium")->SetInnerText(u"761.34");
  El(u"lblTotalPremium")->SetInnerText(u"817.01");
  Put(u"txtExcessAmount1", u"0");
  El(u"chkExcApp")->SetChecked(true);
  Choose(u"cboRegion", u"E");
  Choose(u"cboPaymode", u"Q");
  Enter(u"txtPayReference", u"CHQ 1234");
  El(u"chkShortCal")->SetChecked(true);  // boxes this transaction type does not show
  El(u"chkTrailerNP")->SetChecked(true);
  // A user-added cover row with method E, not read-only.
  State().ExtCoverGrid->Add(u"LP", u"0", u"5", u"50", u"E", false);
  SaveTab(u"COVPrem");

  const CoverNoteRecord& r = Record();
  // The vehicle's 35000 and the trailer's 5000 are summed and stored as 40,000.00.
  EXPECT_EQ(r.TotalSumInsured, u"40,000.00");
  EXPECT_EQ(r.TariffPremium, u"1,234.50");
  EXPECT_EQ(r.NCDYear, u"3");
  EXPECT_EQ(r.NCDPercentText, u"38.33");
  EXPECT_TRUE(r.ExInsurerYes);  // new business with an NCD had a previous insurer
  EXPECT_EQ(r.ServiceTaxAmount, u"45.67");
  EXPECT_EQ(r.GrossPremium, u"761.34");
  EXPECT_EQ(r.ExcessCode, u"");  // no excess: the box does not count
  // The box was checked, but with an excess of 0 the save stores ExcApp as "0".
  EXPECT_EQ(r.ExcApp, u"0");
  EXPECT_EQ(r.Region, u"E");
  EXPECT_EQ(r.Paymode, u"Q");
  // The checked short-period box is stored as "S" and the trailer box as "1", though this
  // transaction type does not show them.
  EXPECT_EQ(r.ShortCal, u"S");
  EXPECT_EQ(r.TrailerNP, u"1");
  EXPECT_EQ(r.ExtCodes, TextList{u"LP"});
  EXPECT_EQ(r.ExtMethods, TextList{u"E"});

  LoadTab(u"COVPrem");
  EXPECT_EQ(Value(u"txtVehicleSumInsured"), u"35,000");
  EXPECT_EQ(Value(u"txtTariffPremium"), u"1,234.50");
  EXPECT_EQ(Value(u"txtLoadVehAgeAmount"), u"123.45");
  EXPECT_EQ(Value(u"cboNCDYear"), u"3");
  EXPECT_EQ(Value(u"cboRegion"), u"E");
  EXPECT_EQ(Value(u"cboPaymode"), u"Q");
  EXPECT_EQ(Value(u"txtPayReference"), u"CHQ 1234");
  EXPECT_EQ(El(u"lblTotalPremium")->InnerText(), u"817.01");
  // After the restore the excess row is hidden and its box unchecked, following the stored "0".
  EXPECT_EQ(El(u"rowExcApp")->GetStyle().Get(u"display"), u"none");
  EXPECT_FALSE(El(u"chkExcApp")->Checked());
  EXPECT_TRUE(El(u"chkShortCal")->Checked());
  EXPECT_TRUE(El(u"chkTrailerNP")->Checked());
  EXPECT_EQ(ExtCoverRows(), (std::vector<std::pair<BStr, bool>>{{u"LP", false}}));
}

TEST_F(TabsTest, TheTariffSaveSetsThePreviousInsurerOnlyForNewBusinessWithAnNCD) {
  struct Case {
    const char16_t* type;
    const char16_t* level;
    bool exInsurer;
  };
  // N, B and F with a non-zero level set the previous insurer; N at level 0 and R at level 3 leave
  // it unset.
  const Case cases[] = {{u"N", u"1", true}, {u"B", u"5", true}, {u"F", u"2", true},
                        {u"N", u"0", false}, {u"R", u"3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + ToUtf8(c.level));
    Record().TransactionType = c.type;
    Record().ExInsurerYes = false;
    Record().ClassCode = u"CV01";
    LoadTab(u"COVPrem");
    Put(u"cboNCDYear", c.level);  // as restored (the level's own change is the page's rule)
    SaveTab(u"COVPrem");
    EXPECT_EQ(Record().ExInsurerYes, c.exInsurer);
  }
}

TEST_F(TabsTest, TheTariffSaveRemovesTheCoversTheRulesForbid) {
  struct Case {
    const char16_t* type;
    std::vector<const char16_t*> covers;
    std::vector<BStr> kept;
    const char16_t* message;
  };
  // New business keeps Overturning and drops Third Party Working Risk; a transfer drops NCD
  // Relief; new business keeps NCD Relief; an empty choice keeps the one empty code.
  const Case cases[] = {
      {u"N", {u"OV", u"TW", u"LP"}, {u"OV", u"LP"}, u"Third Party Working Risk is already auto provided cover if \r\n"
                                                      u"insured for Overturning cover!"},
      {u"T", {u"NR", u"LP"}, {u"LP"},
       u"NCD Relief extended coverage is not allowed for \r\n"
       u"Transfer/Road Tax Purposes/Master Fleet (RoadTax)/Master Fleet (Inclusion)."},
      {u"N", {u"NR", u"LP"}, {u"NR", u"LP"}, nullptr},
      {u"N", {}, {u""}, nullptr},  // nothing chosen: no rule names the empty code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + std::to_string(c.covers.size()));
    ui->ClearTranscript();
    Record().TransactionType = c.type;
    Record().ClassCode = u"CV01";
    // Reset to one empty code so the load starts without the previous case's covers.
    Record().ExtCodes = {u""};
    LoadTab(u"COVPrem");
    for (const char16_t* code : c.covers) State().ExtCoverGrid->Add(code, u"0", u"0", u"10", u"F", false);
    SaveTab(u"COVPrem");
    EXPECT_EQ(Record().ExtCodes, c.kept);
    std::vector<BStr> rows;
    for (const auto& row : ExtCoverRows()) rows.push_back(row.first);
    // A removed cover also leaves the grid; with nothing chosen the grid has no rows though the
    // record keeps one empty code.
    EXPECT_EQ(rows.size(), c.covers.empty() ? 0u : c.kept.size());
    // When a rule fires, exactly one box is shown, with the Extended Cover caption and an
    // exclamation icon.
    if (c.message) {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, c.message);
      EXPECT_EQ(Boxes()[0].caption, u"Extended Cover");
      EXPECT_EQ(Boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    } else {
      EXPECT_TRUE(BoxTexts().empty());
    }
  }
}

TEST_F(TabsTest, WithoutACoverRowTheSaveKeepsTheRecalculationFlag) {
  Record().ClassCode = u"CV01";
  LoadTab(u"COVPrem");
  State().ExtCoverFactorsChanged = true;
  SaveTab(u"COVPrem");
  EXPECT_EQ(Record().ExtCodes, TextList{u""});
  // With no cover row the save still stores one empty code and one false user-premium flag, and
  // leaves the recalculation flag set.
  EXPECT_EQ(State().UserInExtPrms, std::vector<bool>{false});
  EXPECT_TRUE(State().ExtCoverFactorsChanged);
}

TEST_F(TabsTest, ARatedSaveAndRestoreKeepsTheBasicPremiumAndRatingFactors) {
  Record().TransactionType = u"E";
  Record().ClassCode = u"CV01";
  Record().GrossPremium = u"5";
  // An extension on the rated premium tab: the gross premium label is saved as the transaction's
  // own gross premium, and GrossPremium keeps its "5".
  LoadTab(u"COVNPrem");
  EXPECT_EQ(Value(u"txtRMTRate"), u"100");  // the reset's rating factors, unformatted
  Enter(u"txtVehicleSumInsured", u"35000");
  Enter(u"txtBasicPremium", u"1200");
  Choose(u"cboNCDYear", u"2");
  Enter(u"txtRMTUseRate", u"97.5");
  Enter(u"txtRMTDriverRate", u"110");
  El(u"lblTransferFee")->SetInnerText(u"10");
  El(u"lblGrossPremium")->SetInnerText(u"300");
  SaveTab(u"COVNPrem");
  EXPECT_EQ(Record().BasicPremium, u"1200");
  EXPECT_EQ(Record().NCDYear, u"2");
  // Level 2 on this tab stores the text "30", without decimals.
  EXPECT_EQ(Record().NCDPercentText, u"30");
  EXPECT_EQ(Record().RMTUseRate, u"97.5");
  EXPECT_EQ(Record().TransferFee, u"10");
  EXPECT_EQ(Record().TransactionGrossPremium, u"300");  // an extension's own gross premium
  EXPECT_EQ(Record().GrossPremium, u"5");

  LoadTab(u"COVNPrem");
  // The basic premium comes back with two decimals and grouping; the rating factors come back as
  // typed.
  EXPECT_EQ(Value(u"txtBasicPremium"), u"1,200.00");
  EXPECT_EQ(Value(u"txtRMTUseRate"), u"97.5");
  EXPECT_EQ(Value(u"txtRMTDriverRate"), u"110");
  EXPECT_EQ(Value(u"cboNCDYear"), u"2");
  EXPECT_EQ(El(u"lblTransferFee")->InnerText(), u"10.00");
  EXPECT_EQ(El(u"lblGrossPremium")->InnerText(), u"300.00");
}

TEST_F(TabsTest, AnOtherPremiumSaveAndRestoreKeepsTheAgentsFigures) {
  Record().TransactionType = u"O";
  // Figures typed on this tab are stored as typed and restored formatted: 1500 shows as 1,500.00;
  // the percentage and the remark come back unchanged.
  LoadTab(u"COVOPrem");
  Enter(u"txtGrossPremium", u"1500");
  Enter(u"txtServiceTaxPercentage", u"6");
  Enter(u"txtServiceTaxAmount", u"90");
  Enter(u"txtTotalPremium", u"1600");
  Enter(u"txtRemark", u"fleet rate");
  Choose(u"cboPaymode", u"C");
  SaveTab(u"COVOPrem");
  EXPECT_EQ(Record().GrossPremium, u"1500");
  EXPECT_EQ(Record().Remark, u"fleet rate");
  LoadTab(u"COVOPrem");
  EXPECT_EQ(Value(u"txtGrossPremium"), u"1,500.00");
  EXPECT_EQ(Value(u"txtServiceTaxPercentage"), u"6");
  EXPECT_EQ(Value(u"txtServiceTaxAmount"), u"90.00");
  EXPECT_EQ(Value(u"txtTotalPremium"), u"1,600.00");
  EXPECT_EQ(Value(u"txtRemark"), u"fleet rate");
  EXPECT_EQ(Value(u"cboPaymode"), u"C");
}

// ---- the extended-cover rebuild ----

using Rows = std::vector<std::pair<BStr, bool>>;

TEST_F(TabsTest, TheRebuildShowsChosenCoversEditableOrReadOnlyByTransactionType) {
  struct Case {
    const char16_t* type;
    std::vector<bool> fromPolicy;
    Rows rows;
  };
  // New business draws every cover editable; an extension keeps read-only the covers flagged as
  // from the policy; with no transaction type nothing is drawn.
  const Case cases[] = {
      {u"N", {}, {{u"LP", false}, {u"ND", false}, {u"AD", false}}},
      {u"E", {true, true, false}, {{u"LP", true}, {u"ND", true}, {u"AD", false}}},  // the policy's covers stay
      {u"E", {}, {{u"LP", false}, {u"ND", false}, {u"AD", false}}},
      {u"", {}, {}},  // no transaction type: nothing is drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type) + " " + std::to_string(c.fromPolicy.size()));
    Record().ClassCode = u"CV01";  // a class without automatic covers
    Record().ExtCodes = {u""};
    // The load first builds the grid from an empty choice; the record is then changed and the
    // rebuild called directly.
    LoadTab(u"COVPrem");
    Record().TransactionType = c.type;
    Record().ExtCodes = {u"LP", u"ND", u"AD"};
    Record().ExtSumInsureds = {u"0", u"0", u"0"};
    Record().ExtPercentages = {u"5", u"0", u"0"};
    Record().ExtPremiums = {u"50", u"20", u"100"};
    Record().ExtMethods = {u"", u"", u""};
    Record().ExtMinPremiums = {u"", u"", u""};
    State().UserInExtPrms = {false, true, false};
    State().ExtFromPolicy = c.fromPolicy;
    RebuildExtendedCoverGrid(cx());
    EXPECT_EQ(ExtCoverRows(), c.rows);
    // The policy flags are sized to the three covers in every case, even when nothing is drawn.
    EXPECT_EQ(State().ExtFromPolicy.size(), 3u);
    if (c.rows.empty()) continue;
    // Methods and minimum premiums come from the catalogue for the editable rows.
    EXPECT_EQ(Record().ExtMethods[2], u"F");
    // The third cover's method F and minimum premium 50 come from the catalogue, though the record
    // held empty strings for both.
    EXPECT_EQ(Record().ExtMinPremiums[2], u"50");
  }
}

TEST_F(TabsTest, TheAutomaticCoversOfTheClassComeFirstAndReadOnly) {
  Record().TransactionType = u"N";
  Record().ClassCode = u"PC01";  // WS and PA are automatic
  LoadTab(u"COVPrem");           // nothing chosen: the automatic covers come in
  EXPECT_EQ(ExtCoverRows(), (Rows{{u"WS", true}, {u"PA", true}}));
  EXPECT_EQ(Record().ExtCodes, (TextList{u"WS", u"PA"}));
  EXPECT_EQ(Record().ExtPremiums, (TextList{u"50", u"30"}));  // the catalogue's defaults
  // The automatic covers are remembered as one text joined by ";".
  EXPECT_EQ(State().LastAutoExtCovers, u"WS;PA");
  EXPECT_EQ(State().AutoExtCoverCount, 2);

  // A cover the user adds after them stays editable.
  State().ExtCoverGrid->Add(u"LP", u"0", u"5", u"50", u"E", false);
  // The save and reload keep the user's LP after the two automatic covers.
  SaveTab(u"COVPrem");
  LoadTab(u"COVPrem");
  EXPECT_EQ(ExtCoverRows(), (Rows{{u"WS", true}, {u"PA", true}, {u"LP", false}}));

  // Another class's automatic list drops every chosen cover, the user's too.
  Record().ClassCode = u"PC02";
  // The parameter list is emptied so the rebuild reads parameters again; the copy answered has the
  // 1152 row's value set to "PA".
  cx().Toolkit().SystemParameterList.clear();
  std::vector<std::vector<BStr>> parameters = kSystemParameters;
  for (auto& p : parameters)
    if (p[0] == u"1152") p[1] = u"PA";
  AnswerSystemParameters(parameters);
  RebuildExtendedCoverGrid(cx());
  // The user's LP and the automatic WS are both gone; only PA remains, read-only.
  EXPECT_EQ(ExtCoverRows(), (Rows{{u"PA", true}}));
  EXPECT_EQ(Record().ExtCodes, TextList{u"PA"});

  // A class without automatic covers after one with them: nothing is left.
  Record().ClassCode = u"CV01";
  // Moving to a class without automatic covers empties the grid, leaves one empty code and clears
  // the remembered list.
  RebuildExtendedCoverGrid(cx());
  EXPECT_EQ(ExtCoverRows(), Rows{});
  EXPECT_EQ(Record().ExtCodes, TextList{u""});
  EXPECT_EQ(State().LastAutoExtCovers, u"");
}

TEST_F(TabsTest, AnEmptyCatalogueLeavesTheGridEmptyAndTheCoversAlone) {
  Record().TransactionType = u"N";
  Record().ClassCode = u"CV01";
  LoadTab(u"COVPrem");
  State().ExtCoverGrid->Add(u"LP", u"0", u"5", u"50", u"E", false);
  SaveTab(u"COVPrem");
  // With the catalogue emptied, the rebuild draws no rows yet leaves the record's chosen LP as it
  // was and shows no box.
  State().ExtCoverTable.clear();
  RebuildExtendedCoverGrid(cx());
  EXPECT_EQ(ExtCoverRows(), Rows{});
  EXPECT_EQ(Record().ExtCodes, TextList{u"LP"});
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TabsTest, WithoutItsGridAPageRestoresItsFieldsButCannotBeSaved) {
  LoadTab(u"COVPrem");
  State().ExtCoverGrid.reset();
  // With the grid gone, the rebuild raises an error, number 91, which ErrorOf catches.
  EXPECT_EQ(toolkit::test::ErrorOf([&] { RebuildExtendedCoverGrid(cx()); }).Number(), 91);
  // The main page shows a failed save and stops its command.
  EXPECT_FALSE(modCoverNote::SavePageState(cx(), u"COVPrem", Tab()));
  // The failed save shows exactly one box.
  EXPECT_EQ(Boxes().size(), 1u);

  Record().Model = u"SAGA";
  LoadTab(u"COVVeh");
  State().DriverGrid.reset();
  // The restore still fills the fields although the driver grid is gone.
  modCoverNote::RestorePageState(cx(), u"COVVeh", Tab());
  EXPECT_EQ(Value(u"txtModel"), u"SAGA");
  // The named persons are not lost to a page without rows.
  EXPECT_FALSE(modCoverNote::SavePageState(cx(), u"COVVeh", Tab()));
  // The record keeps the default "INSURED" row from the load, since the failed save wrote no
  // lists.
  EXPECT_EQ(Record().NamedDriverNames, TextList{u"INSURED"});
}

}  // namespace
}  // namespace pelmar::covernote::test
