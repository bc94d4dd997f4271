/*
 * Tests Find against the CodeTablesTest database, filled in SetUp with a few rows per table:
 * Browse of every source, FindMotorClass driven by class-group lists held in system parameters,
 * BrowseUOM through MotorTariffRate, GetClassGroup, behaviour once the data source is gone, and
 * late-bound calls. Expected lists are built with Rows, so their order shows each query's sort.
 * Browse and BrowseUOM write an empty string when nothing is found, while FindMotorClass leaves
 * its output untouched.
 */
#include "client/uiutility/find.h"

#include <gtest/gtest.h>

#include "client/uiutility/lookup.h"
#include "client/uiutility/tests/code_tables_fixture.h"

namespace pelmar::uiutility {
namespace {

using test::Rows;

class FindTest : public test::CodeTablesTest {
 protected:
  // Rows go in out of order (D2 before D1, M1 named Bank B) so the expected lists show each
  // source's sort key. PV1's group is stored as lower-case pv and XX1's as empty text;
  // MotorTariffRate links CV1 to two units, PC1 to one and MC1 to none.
  void SetUp() override {
    CodeTablesTest::SetUp();
    Exec(u"INSERT INTO Designation (DesignationCode, Description) VALUES ('D2', 'Zeta'), ('D1', 'Alpha')");
    Exec(u"INSERT INTO Mortgagee (MortgageeCode, Name) VALUES ('M1', 'Bank B'), ('M2', 'Bank A')");
    Exec(u"INSERT INTO VehicleMake (VehicleMakeCode, Description) VALUES ('PR', 'Proton')");
    Exec(u"INSERT INTO VehicleBody (VehicleBodyCode, Description) VALUES ('S', 'Saloon'), ('H', 'Hatchback')");
    Exec(u"INSERT INTO VehicleUOM (VehicleUOMCode, Description) VALUES ('CC', 'Cubic capacity'), "
         u"('T', 'Tonnage'), ('P', 'Passengers')");
    Exec(u"INSERT INTO MotorCover (MotorCoverCode, Description) VALUES ('01', 'Comprehensive')");
    Exec(u"INSERT INTO State (StateCode, Description) VALUES ('14', 'Wilayah'), ('01', 'Johor')");
    Exec(u"INSERT INTO Class (ClassCode, Description, ClassGroupCode) VALUES ('PC1', 'Private car', 'PC'), "
         u"('PV1', 'Private van', 'pv'), ('MC1', 'Motorcycle', 'MC'), ('CV1', 'Lorry', 'CV'), "
         u"('XX1', 'Ungrouped', '')");
    Exec(u"INSERT INTO MotorClass (MotorClassCode, PIAMMotorClassCode, PIAMMotorUseCode) VALUES "
         u"('PC1', 'P1', 'U1'), ('PV1', 'P2', 'U2'), ('MC1', 'P3', 'U3'), ('CV1', 'P4', 'U4'), ('XX1', 'P5', 'U5')");
    Exec(u"INSERT INTO MotorTariffRate (MotorClassCode, VehicleUOMCode, Rate) VALUES ('PC1', 'CC', 1), "
         u"('CV1', 'T', 2), ('CV1', 'P', 3)");
  }

  // Built with the fixture, before SetUp creates the data source; MissingDataSource builds its own
  // Find after taking the source away.
  Find find_;
};

// Occupation comes back by code, Mortgagee by name (M2, Bank A, first) and VehicleBody by
// description; the two no-record sources still write an empty string over the seed.
TEST_F(FindTest, BrowseEverySource) {
  struct {
    MotorUIFindSourceConstants source;
    MotorUIFindResultConstants result;
    std::u16string rows;
  } cases[] = {
      {mufSourceOccupation, mufResultSuccess, Rows({{u"D1", u"Alpha"}, {u"D2", u"Zeta"}})},
      {mufSourceMortgagee, mufResultSuccess, Rows({{u"M2", u"Bank A"}, {u"M1", u"Bank B"}})},
      {mufSourceVehicleMake, mufResultSuccess, Rows({{u"PR", u"Proton"}})},
      // The body list has one field per row.
      {mufSourceVehicleBody, mufResultSuccess, Rows({{u"Hatchback"}, {u"Saloon"}})},
      {mufSourceVehicleUOM, mufResultSuccess,
       Rows({{u"CC", u"Cubic capacity"}, {u"P", u"Passengers"}, {u"T", u"Tonnage"}})},
      {mufSourceScopeOfCover, mufResultSuccess, Rows({{u"01", u"Comprehensive"}})},
      {mufSourceSystemParameter, mufResultNoRecord, u""},
      {mufSourceMotorClass, mufResultSuccess,
       Rows({{u"CV1", u"Lorry", u"P4", u"U4"},
             {u"MC1", u"Motorcycle", u"P3", u"U3"},
             {u"PC1", u"Private car", u"P1", u"U1"},
             {u"PV1", u"Private van", u"P2", u"U2"},
             {u"XX1", u"Ungrouped", u"P5", u"U5"}})},
      {mufSourceStateClass, mufResultSuccess, Rows({{u"01", u"Johor"}, {u"14", u"Wilayah"}})},
      {mufSourceMotorTariffRegion, mufResultNoRecord, u""},
  };
  for (const auto& c : cases) {
    // Both outputs start at values no case expects, so every check proves the method wrote them.
    NullableBStr results = u"previous";
    MotorUIFindResultConstants result = mufResultExceedLimit;
    ASSERT_EQ(find_.Browse(results, c.source, result), S_OK) << c.source;
    EXPECT_EQ(result, c.result) << c.source;
    EXPECT_EQ(results, NullableBStr(c.rows)) << c.source;
  }
}

TEST_F(FindTest, BrowseOutsideTheSourcesIsUnexpected) {
  // -1 and 10 lie outside the source constants; E_UNEXPECTED comes with results set to null.
  for (std::int32_t source : {-1, 10}) {
    NullableBStr results = u"previous";
    MotorUIFindResultConstants result = mufResultSuccess;
    EXPECT_EQ(find_.Browse(results, static_cast<MotorUIFindSourceConstants>(source), result), E_UNEXPECTED);
    EXPECT_EQ(results, std::nullopt);
  }
  // Late bound the same failure reaches the caller as the error.
  auto object = std::make_shared<Find>();
  // Called late bound with only the results and source arguments, Browse's E_UNEXPECTED arrives as
  // a thrown ComError.
  Arguments args{Variant(u"x"), Variant(std::int32_t{10})};
  try {
    Invoke(object, u"Browse", args);
    ADD_FAILURE() << "no error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_UNEXPECTED);
  }
}

// mufClassPrivateCar reads its group list from parameter 1013, split at ";". For "PC;" the items
// are PC and the empty code, which matches XX1's empty ClassGroupCode, so two rows come back.
TEST_F(FindTest, FindMotorClassByGroupList) {
  struct {
    const char16_t* list;  // value of 1013
    std::u16string rows;   // empty: no record
  } cases[] = {
      {u"PC", Rows({{u"PC1", u"Private car", u"P1", u"U1"}})},
      // Group codes compare as the local tables compare text: without regard to case.
      {u"PC;PV", Rows({{u"PC1", u"Private car", u"P1", u"U1"}, {u"PV1", u"Private van", u"P2", u"U2"}})},
      // A list ending in ";" adds a condition on the empty code.
      {u"PC;", Rows({{u"PC1", u"Private car", u"P1", u"U1"}, {u"XX1", u"Ungrouped", u"P5", u"U5"}})},
      {u"ZZ", u""},
      // A group code is a value, never SQL.
      {u"PC' OR '1'='1", u""},
      {u"x') OR ('1'='1", u""},
  };
  for (const auto& c : cases) {
    SetParameter(u"1013", c.list);
    NullableBStr results = u"previous";
    MotorUIFindResultConstants result = mufResultExceedLimit;
    ASSERT_EQ(find_.FindMotorClass(results, mufClassPrivateCar, result), S_OK);
    // On no record FindMotorClass keeps the seeded results, unlike Browse, which writes an empty
    // string.
    if (c.rows.empty()) {
      EXPECT_EQ(result, mufResultNoRecord) << ToUtf8(c.list);
      EXPECT_EQ(results, NullableBStr(u"previous"));
    } else {
      EXPECT_EQ(result, mufResultSuccess) << ToUtf8(c.list);
      EXPECT_EQ(results, NullableBStr(c.rows)) << ToUtf8(c.list);
    }
  }
}

// With only 1014 and 1015 set, the motorcycle and commercial lists find rows, the private-car list
// finds none, and source 3, outside the constants, also gives no record, all with S_OK.
TEST_F(FindTest, FindMotorClassWithoutItsParameter) {
  SetParameter(u"1014", u"MC");
  SetParameter(u"1015", u"CV");
  struct {
    std::int32_t source;
    MotorUIFindResultConstants result;
  } cases[] = {{mufClassMotorcycle, mufResultSuccess},
               {mufClassCommercialVehicle, mufResultSuccess},
               {mufClassPrivateCar, mufResultNoRecord},  // 1013 is not there
               {3, mufResultNoRecord}};
  for (const auto& c : cases) {
    NullableBStr results = u"previous";
    MotorUIFindResultConstants result = mufResultExceedLimit;
    ASSERT_EQ(find_.FindMotorClass(results, static_cast<MotorUIFindClassConstants>(c.source), result), S_OK);
    EXPECT_EQ(result, c.result) << c.source;
    if (c.result == mufResultNoRecord) {
      EXPECT_EQ(results, NullableBStr(u"previous"));
    }
  }
}

// A class's units come through MotorTariffRate ordered by code: CV1 gives P then T, MC1 has no
// rate rows and gets an empty string with no record, and the quoted code matches nothing.
TEST_F(FindTest, BrowseUOMOfAClass) {
  struct {
    const char16_t* classCode;
    std::u16string rows;
  } cases[] = {{u"CV1", Rows({{u"P", u"Passengers"}, {u"T", u"Tonnage"}})},
               {u"PC1", Rows({{u"CC", u"Cubic capacity"}})},
               {u"MC1", u""},
               {u"X' OR 'a'='a", u""}};
  for (const auto& c : cases) {
    NullableBStr results = u"previous";
    BStr code = c.classCode;
    MotorUIFindResultConstants result = mufResultExceedLimit;
    ASSERT_EQ(find_.BrowseUOM(results, code, result), S_OK);
    EXPECT_EQ(result, c.rows.empty() ? mufResultNoRecord : mufResultSuccess) << ToUtf8(c.classCode);
    EXPECT_EQ(results, NullableBStr(c.rows)) << ToUtf8(c.classCode);
  }
}

// Group 0 goes with the 1013 list, 1 with 1014 and 2 with 1015. No record-read event is logged
// when every class exists.
TEST_F(FindTest, ClassGroups) {
  SetParameter(u"1013", u"PC;PR");
  SetParameter(u"1014", u"MC");
  SetParameter(u"1015", u"CV;PV");
  struct {
    const char16_t* classCode;
    std::int32_t group;
  } cases[] = {{u"PC1", 0}, {u"MC1", 1}, {u"CV1", 2},
               // Stored as "pv": the letters match without regard to case.
               {u"PV1", 2},
               // A group code listed nowhere is a private car.
               {u"XX1", 0}};
  for (const auto& c : cases) {
    BStr code = c.classCode;
    std::int32_t group = -5;
    EXPECT_EQ(find_.GetClassGroup(code, group), S_OK);
    EXPECT_EQ(group, c.group) << ToUtf8(c.classCode);
  }
  EXPECT_TRUE(EventsWithMethod(u"CDBRecord").empty());
}

// For a class with no row the group reads as empty text and each comparison logs one category 16
// event. First case: 2 + 1 + 2 items, none empty, so 5 comparisons and group 0. "PC;" matches on
// its empty second item after 2 comparisons. "PC" fails, then "PV;" matches on its empty item at
// the third comparison, giving group 1. Empty lists have no items at all.
TEST_F(FindTest, ClassGroupOfAnUnknownClass) {
  struct {
    const char16_t* l1013;
    const char16_t* l1014;
    const char16_t* l1015;
    std::int32_t group;
    std::size_t comparisons;  // one record-class event each
  } cases[] = {
      {u"PC;PR", u"MC", u"CV;LV", 0, 5},
      // An empty item matches the empty text of the missing row.
      {u"PC;", u"MC", u"CV", 0, 2},
      {u"PC", u"PV;", u"CV", 1, 3},
      {u"", u"", u"", 0, 0},
  };
  for (const auto& c : cases) {
    SetParameter(u"1013", c.l1013);
    SetParameter(u"1014", c.l1014);
    SetParameter(u"1015", c.l1015);
    // The event log keeps entries from earlier cases, so only the growth is counted.
    const std::size_t before = EventsWithMethod(u"CDBRecord::CDBRecordGet - ClassGroupCode").size();
    BStr code = u"NOPE";
    std::int32_t group = -5;
    find_.GetClassGroup(code, group);
    EXPECT_EQ(group, c.group) << ToUtf8(c.l1013) << " / " << ToUtf8(c.l1014);
    const auto events = EventsWithMethod(u"CDBRecord::CDBRecordGet - ClassGroupCode");
    EXPECT_EQ(events.size() - before, c.comparisons) << ToUtf8(c.l1013) << " / " << ToUtf8(c.l1014);
    for (const auto& e : events) EXPECT_EQ(e.category, 16);
  }
}

TEST_F(FindTest, AQuoteInAClassCodeIsJustText) {
  SetParameter(u"1014", u"MC");
  // The quote stays inside the bound value: no class has this code, and its empty group matches no
  // item of "MC", so the answer is group 0.
  BStr code = u"X' OR ClassGroupCode = 'MC";
  std::int32_t group = -5;
  find_.GetClassGroup(code, group);
  EXPECT_EQ(group, 0);
}

TEST_F(FindTest, MissingDataSource) {
  SetParameter(u"1013", u"PC");
  // With the data source key deleted, Browse fails and nulls results, while GetClassGroup and
  // FindMotorClass still return S_OK and report through their outputs and the event log.
  RemoveDataSource();
  Find find;
  NullableBStr results = u"previous";
  MotorUIFindResultConstants result = mufResultExceedLimit;
  EXPECT_TRUE(Failed(find.Browse(results, mufSourceVehicleMake, result)));
  EXPECT_EQ(results, std::nullopt);

  // The lookup's own failures stay inside it: 99 and the empty parameter, each with its event.
  BStr code = u"PC1";
  std::int32_t group = 0;
  EXPECT_EQ(find.GetClassGroup(code, group), S_OK);
  EXPECT_EQ(group, CLookup::kLookupFailed);
  // Matched on the method string; strings[0] names the component.
  auto lookupEvents = EventsWithMethod(u": GetClassGroup");
  ASSERT_EQ(lookupEvents.size(), 1u);
  EXPECT_EQ(lookupEvents[0].category, 0);
  EXPECT_EQ(lookupEvents[0].strings[0], u"\r\nComponent   \t: CLookup");

  results = u"previous";
  EXPECT_EQ(find.FindMotorClass(results, mufClassPrivateCar, result), S_OK);
  EXPECT_EQ(result, mufResultNoRecord);
  EXPECT_EQ(results, NullableBStr(u"previous"));
  EXPECT_EQ(EventsWithMethod(u": FindSystemParameter").size(), 1u);
}

TEST_F(FindTest, LateBoundLists) {
  auto object = std::make_shared<Find>();
  // The empty first argument receives the rows; the call's return value is the result code as a
  // 32-bit integer.
  Arguments args{Variant(), Variant(std::int32_t{mufSourceVehicleMake})};
  EXPECT_EQ(Invoke(object, u"Browse", args), Variant(std::int32_t{mufResultSuccess}));
  EXPECT_EQ(args[0], Variant(Rows({{u"PR", u"Proton"}})));
  EXPECT_TRUE(object->Supports(IID_IFind));
}

}  // namespace
}  // namespace pelmar::uiutility
