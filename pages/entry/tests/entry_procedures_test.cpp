// The shared entry procedures on an entry that is not the cover-note component: a small entry of
// its own (laid out as the amendment keeps its record) behind EntryHost, with the grids hosted on a
// page of the headless front end. The test links the entry library alone, without the cover-note
// pages.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/frontend.h"
#include "pages/entry/entry_procedures.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote::test {
namespace {

using toolkit::grids::GridElements;
using toolkit::grids::GridKind;
using toolkit::test::ErrorOf;

// The page: the Cover tab's class, cover and trailer, the NCD tab's boxes, the grids' containers.
constexpr char16_t kEntryPage[] =
    u"<html><body>"
    u"<span id=esExecuteCommand style=\"display:none\"></span>"
    u"<select id=cboClassCode><option value=PC01>Private car</option><option value=TR01>Trailer</option></select>"
    u"<select id=cboMotorCoverCode><option value=01>Comprehensive</option><option value=03>Third party</option>"
    u"</select>"
    u"<input id=txtTrailerNumber>"
    u"<input type=radio id=optExInsurerYes name=ex><input type=radio id=optExInsurerNo name=ex>"
    u"<input id=txtExInsurer><input id=txtExInsurerBranch><input id=txtExPolicyNo><input id=txtExVehNo>"
    u"<input id=txtExEffDate><input id=txtExExpDate><input id=txtNoNCDRemarks>"
    u"<select id=cboExNCD><option value=\"\"></option><option value=1>25%</option><option value=2>30%</option>"
    u"</select>"
    u"<div id=divClaimHeader></div><div id=divClaim></div><a id=lnkAccDelete>Delete</a>"
    u"<div id=divDriverHeader></div><div id=divDriver></div><a id=lnkDeleteNPerson>Delete</a>"
    u"</body></html>";

// An entry kept the way the amendment keeps its record: lists grouped by what they hold, its own
// names for the flags.
struct OwnRecord {
  // Transaction type "N" and class type "PRIVATE" are the defaults that the rating start date and
  // authorised driver code cases later overwrite.
  BStr TransactionType = u"N", EffectiveDate, OriginalExpiryDate, ClassType = u"PRIVATE", ClassCode, MotorCoverCode;
  std::int32_t DeclineCode = 0;
  struct {
    // Each cover list starts as one empty entry, which is the shape the add procedures fill in
    // place rather than append after.
    TextList ExtCode{u""}, ExtSumInsured{u""}, ExtPercentage{u""}, ExtPremium{u""}, ExtMinPremium{u""},
        ExtMethod{u""};
    std::vector<bool> UserInExtPrm{false};
  } ExtendedCovers;
  BStr TotalExtSumIns, TotalExtPrem;
  TextList ExtCoverCatalogue;
  struct {
    TextList NamedDriver{u""}, ICNo{u""}, DOB{u""}, LicenceDate{u""}, LicenceNo{u""}, Gender{u""}, Occupation{u""},
        Relationship{u""};
  } NamedDrivers;
  struct {
    // The claim lists start empty. A save with no claims turns them into one empty entry each.
    TextList ClaimDate, VehicleNo, Insurer, NatureOfLoss, Amount;
  } Claims;
  bool HasExInsurer = false;
  BStr ExInsurer, ExInsurerBranch, ExPolicyNo, ExVehNo, ExEffDate, ExExpDate, NoNCDRemarks, ExNCD, ExNCDText;
  BStr VehicleSumInsured, TrailerSumInsured, TotalSumInsured;
  // These flags start in the state InvalidateRating reverses: no table stale, every kept premium
  // part kept.
  bool ExtCoverTableStale = false, NCDTableStale = false, PremiumFactorsChanged = false,
       TariffFactorsChanged = false, KeepTariffPremium = true, KeepLoading = true, KeepExcess = true,
       KeepBasicPremium = true;
  BStr CurrentPage, PremiumTab;
};

// Implements EntryHost over OwnRecord, so the shared procedures read and write this record's lists
// through the references its accessors return.
class OwnEntry : public EntryHost {
 public:
  explicit OwnEntry(toolkit::ToolkitState& state) : state_(state) {}

  // ---- the grids' host ----
  BStr InsuredName() const override { return u"TAN AH KOW"; }
  // The saved and current transaction type, effective date and class type come from the same
  // fields, so nothing separates a saved value from an edited one here.
  BStr SavedTransactionType() override { return r.TransactionType; }
  BStr SavedEffectiveDate() override { return r.EffectiveDate; }
  BStr SavedClassType() override { return r.ClassType; }
  BStr CompanyDriverName() override { return u"ANY AUTHORISED DRIVER"; }
  // Each entry is a code and a description joined by U+FFFE.
  std::vector<BStr> GenderList() override { return {u"M\uFFFEMale", u"F\uFFFEFemale"}; }
  std::vector<BStr> OccupationList() override { return {u"01\uFFFEClerk"}; }
  BStr MinDrivingAge() override { return minDrivingAge; }
  void SetMinDrivingAge(const BStr& age) override { minDrivingAge = age; }
  void SetNewICInUse(bool) override {}
  // -1 for the tracked row and its start, and the setters ignore what they are given, so no
  // extended cover row is tracked.
  std::int32_t TrackedExtCoverRow() override { return -1; }
  void SetTrackedExtCoverRow(std::int32_t) override {}
  std::int32_t TrackedExtCoverRowStart() override { return -1; }
  void SetTrackedExtCoverRowStart(std::int32_t) override {}
  toolkit::ToolkitState& Toolkit() override { return state_; }
  uiutility::IValidation& SharedValidation() override { return toolkit::modStdUI::SharedValidation(state_); }
  // The grids find their header, body and delete link through this. A page that has gone, or any
  // other grid kind, gives empty elements.
  GridElements Elements(GridKind kind) override {
    auto doc = page.lock();
    if (!doc) return {};
    if (kind == GridKind::Claim)
      return {doc->GetElementById(u"divClaimHeader"), doc->GetElementById(u"divClaim"),
              doc->GetElementById(u"lnkAccDelete")};
    if (kind == GridKind::Driver)
      return {doc->GetElementById(u"divDriverHeader"), doc->GetElementById(u"divDriver"),
              doc->GetElementById(u"lnkDeleteNPerson")};
    return {};
  }

  // ---- the entry ----
  BStr CurrentPage() override { return r.CurrentPage; }
  void SetPremiumTab(const BStr& tabId) override { r.PremiumTab = tabId; }
  BStr TransactionType() override { return r.TransactionType; }
  BStr EffectiveDate() override { return r.EffectiveDate; }
  BStr BaseExpiryDate() override { return r.OriginalExpiryDate; }
  BStr ClassType() override { return r.ClassType; }
  BStr ClassCode() override { return r.ClassCode; }
  BStr MotorCoverCode() override { return r.MotorCoverCode; }
  std::int32_t DeclineCode() override { return r.DeclineCode; }
  // Returns references into the record, so a procedure that changes these lists changes r itself.
  ExtendedCoverLists ExtendedCovers() override {
    auto& e = r.ExtendedCovers;
    return {e.ExtCode,   e.ExtSumInsured, e.ExtPercentage,    e.ExtPremium,    e.ExtMinPremium,
            e.ExtMethod, e.UserInExtPrm,  r.TotalExtSumIns, r.TotalExtPrem};
  }
  TextList& ExtCoverCatalogue() override { return r.ExtCoverCatalogue; }
  NamedDriverLists NamedDrivers() override {
    auto& d = r.NamedDrivers;
    return {d.NamedDriver, d.ICNo, d.DOB, d.LicenceDate, d.LicenceNo, d.Gender, d.Occupation, d.Relationship};
  }
  ClaimLists Claims() override {
    auto& c = r.Claims;
    return {c.ClaimDate, c.VehicleNo, c.Insurer, c.NatureOfLoss, c.Amount};
  }
  PreviousInsurance PreviousInsurer() override {
    return {r.HasExInsurer, r.ExInsurer, r.ExInsurerBranch, r.ExPolicyNo,   r.ExVehNo,
            r.ExEffDate,    r.ExExpDate, r.NoNCDRemarks,    r.ExNCD,        r.ExNCDText};
  }
  SumsInsured Sums() override { return {r.VehicleSumInsured, r.TrailerSumInsured, r.TotalSumInsured}; }
  // The order here must match RatingFlags' fields: stale tables, tariff and premium factors, then
  // the four keep flags.
  RatingFlags Rating() override {
    return {r.ExtCoverTableStale, r.NCDTableStale, r.TariffFactorsChanged, r.PremiumFactorsChanged,
            r.KeepTariffPremium,  r.KeepLoading,   r.KeepExcess,           r.KeepBasicPremium};
  }
  toolkit::grids::Driver* DriverGrid() override { return driverGrid.get(); }
  toolkit::grids::Claim* ClaimGrid() override { return claimGrid.get(); }
  // Records each driver count it is called with, so a test can check how often and with what the
  // save synchronised.
  void SyncNamedDriverCovers(std::int32_t driverCount) override { syncedWith.push_back(driverCount); }

  OwnRecord r;
  BStr minDrivingAge;
  // Weak, so the entry never keeps the front end's document alive. SetUp points it at the shown
  // page.
  std::weak_ptr<dom::Document> page;
  std::unique_ptr<toolkit::grids::Driver> driverGrid;
  std::unique_ptr<toolkit::grids::Claim> claimGrid;
  std::vector<std::int32_t> syncedWith;

 private:
  toolkit::ToolkitState& state_;
};

// Each test gets a headless front end showing the entry page, a fixed clock, and server answers
// for the parameter browse and the system time.
class EntryProceduresTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    SetUseLocalTable(u"0");
    // The tests depend on two of these answers. The cover code under 1001, "03", is the one the
    // sums test treats as third party. The first item under 1040, before the ";", is what
    // GetFirstParameter1040Class returns.
    server.Answer(u"DazoRodazaded.Find.Browse", u"2",
                  Records({{u"1001", u"03"}, {u"1040", u"TR01;TR02"}, {u"1030", u"INSURED"}, {u"1009", u"99"},
                           {u"1060", u"*;#"}, {u"1097", u"16"}, {u"1098", u"17"}}));
    server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"14-Jun-2024 10:00:00 AM");
    fe.AddPage(u"Entry.htm", kEntryPage);
    fe.Show(u"Entry.htm");
    // Must follow Show, since Page returns the main document that Show has just loaded.
    entry.page = Page();
  }

  dom::DocumentPtr Page() { return fe.MainDocument(); }
  dom::ElementPtr El(BStrView id) { return Page()->GetElementById(id); }
  // The grid is built on the page's own containers, using the hidden command span as its command
  // element. Building the header and body must both succeed.
  toolkit::grids::Driver& BuildDriverGrid() {
    entry.driverGrid = std::make_unique<toolkit::grids::Driver>(entry);
    GridElements e = entry.Elements(GridKind::Driver);
    EXPECT_TRUE(entry.driverGrid->BuildHeader(El(u"esExecuteCommand"), e.headerContainer));
    EXPECT_TRUE(entry.driverGrid->BuildUI(El(u"esExecuteCommand"), e.bodyContainer));
    return *entry.driverGrid;
  }
  toolkit::grids::Claim& BuildClaimGrid() {
    entry.claimGrid = std::make_unique<toolkit::grids::Claim>(entry);
    GridElements e = entry.Elements(GridKind::Claim);
    EXPECT_TRUE(entry.claimGrid->BuildHeader(El(u"esExecuteCommand"), e.headerContainer));
    EXPECT_TRUE(entry.claimGrid->BuildUI(El(u"esExecuteCommand"), e.bodyContainer));
    return *entry.claimGrid;
  }
  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }
  // A call's text starts with its application id and a "|", so only calls to exactly that id are
  // counted.
  std::size_t CallsOf(BStrView appId) const {
    std::size_t n = 0;
    for (const BStr& call : server.calls)
      if (call.starts_with(BStr(appId) + u"|")) ++n;
    return n;
  }

  // A manual clock fixed at the same moment the server's system time answer gives, so dates
  // computed from today agree with the server.
  ScopedClock clock{std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(10, 0, 0))};
  frontend::FrontEnd fe;
  // The entry uses the fixture's toolkit state, the same one the page services use.
  OwnEntry entry{state};
  // Declared after entry, so it binds to a record that has already been constructed.
  OwnRecord& r = entry.r;
};

TEST_F(EntryProceduresTest, ExtendedCoversAreAddedFromTheCatalogueAndRemovedKeepingTheOthers) {
  // Catalogue records: code, description, percentage, default premium, minimum premium, method.
  r.ExtCoverCatalogue = {u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP",
                         u"PA\uFFFEPersonal\uFFFE0\uFFFE20\uFFFE25\uFFFEF", u"ND\uFFFENamed\uFFFE0\uFFFE10\uFFFE10\uFFFEF"};
  auto& e = r.ExtendedCovers;
  // The catalogue record is split by U+FFFE into code, description, percentage, default premium,
  // minimum and method. WS therefore gives percentage "15", premium "0", and a sum insured of "0".
  AddExtendedCover(entry, u"WS");  // the empty first entry takes it
  EXPECT_EQ(e.ExtCode, TextList{u"WS"});
  EXPECT_EQ(e.ExtPercentage, TextList{u"15"});
  EXPECT_EQ(e.ExtPremium, TextList{u"0"});
  EXPECT_EQ(e.ExtSumInsured, TextList{u"0"});
  EXPECT_EQ(e.ExtMethod, TextList{u""});  // method and minimum only with the full add
  // The full add also copies the method and the minimum, so PA gets "F" and "25", while the plain
  // add leaves those entries empty.
  AddExtendedCoverFull(entry, u"PA");
  AddExtendedCover(entry, u"ND");
  EXPECT_EQ(e.ExtCode, (TextList{u"WS", u"PA", u"ND"}));
  EXPECT_EQ(e.ExtPremium, (TextList{u"0", u"20", u"10"}));
  EXPECT_EQ(e.ExtMethod, (TextList{u"", u"F", u""}));
  EXPECT_EQ(e.ExtMinPremium, (TextList{u"", u"25", u""}));
  EXPECT_EQ(e.UserInExtPrm, (std::vector<bool>{false, false, false}));

  // Marking ND's premium as typed and changing it tests that removing PA shifts the flag and the
  // premium down with ND.
  e.UserInExtPrm[2] = true;
  e.ExtPremium[2] = u"12";
  RemoveExtendedCover(entry, u"PA");
  EXPECT_EQ(e.ExtCode, (TextList{u"WS", u"ND"}));
  EXPECT_EQ(e.ExtPremium, (TextList{u"0", u"12"}));
  EXPECT_EQ(e.ExtMinPremium, (TextList{u"", u""}));
  EXPECT_EQ(e.UserInExtPrm, (std::vector<bool>{false, true}));  // the flag stays with its cover
  // Removing the last two covers leaves the lists in their starting shape rather than empty.
  RemoveExtendedCover(entry, u"WS");
  RemoveExtendedCover(entry, u"ND");
  // None left: one empty entry in every list.
  for (const TextList* list : {&e.ExtCode, &e.ExtSumInsured, &e.ExtPercentage, &e.ExtPremium, &e.ExtMinPremium,
                               &e.ExtMethod})
    EXPECT_EQ(*list, TextList{u""});
  EXPECT_EQ(e.UserInExtPrm, std::vector<bool>{false});
}

// A read may give the cover lists other lengths than the codes: the add pads what it writes into
// instead of reading and writing past a list's end, and the empty first entry is the one filled
// even when entries follow it.
TEST_F(EntryProceduresTest, ACoverIsAddedIntoUnevenListsAtTheRightEntry) {
  r.ExtCoverCatalogue = {u"PA\uFFFEPersonal\uFFFE5\uFFFE20\uFFFE25\uFFFEF"};
  auto& e = r.ExtendedCovers;
  struct Case {
    const char* what;
    TextList codes, others;  // `others`: every list but the codes
    std::vector<bool> flags;
    std::size_t entry;  // where PA lands
  } cases[] = {
      {"all lists empty", {}, {}, {}, 0},
      {"codes empty, the others one entry", {}, {u""}, {false}, 0},
      {"one code, the others empty", {u"WS"}, {}, {}, 1},
      {"two codes, the others one entry", {u"WS", u"ND"}, {u"x"}, {true}, 2},
      {"empty first code, the others empty", {u""}, {}, {}, 0},
      {"empty first code followed by another", {u"", u"WS"}, {u"", u"y"}, {false, true}, 0},
  };
  // The same entry object is reused across cases, so each case overwrites every list before it
  // adds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    e.ExtCode = c.codes;
    for (TextList* list : {&e.ExtSumInsured, &e.ExtPercentage, &e.ExtPremium, &e.ExtMinPremium, &e.ExtMethod})
      *list = c.others;
    e.UserInExtPrm = c.flags;
    AddExtendedCoverFull(entry, u"PA");
    ASSERT_GT(e.ExtCode.size(), c.entry);
    EXPECT_EQ(e.ExtCode[c.entry], u"PA");
    for (const TextList* list : {&e.ExtSumInsured, &e.ExtPercentage, &e.ExtPremium, &e.ExtMinPremium, &e.ExtMethod})
      ASSERT_GT(list->size(), c.entry);
    EXPECT_EQ(e.ExtSumInsured[c.entry], u"0");
    EXPECT_EQ(e.ExtPercentage[c.entry], u"5");
    EXPECT_EQ(e.ExtPremium[c.entry], u"20");
    EXPECT_EQ(e.ExtMinPremium[c.entry], u"25");
    EXPECT_EQ(e.ExtMethod[c.entry], u"F");
    // The flag list may be longer than the codes, but never shorter, after an add.
    ASSERT_GE(e.UserInExtPrm.size(), e.ExtCode.size());
    EXPECT_FALSE(e.UserInExtPrm[c.entry]);
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      if (i != c.entry) EXPECT_EQ(e.ExtCode[i], c.codes[i]);  // the other covers stay
  }
}

// The stored lists hold ALI, Bob and CHE, while the grid holds two different drivers. This shows
// which source each tab uses.
TEST_F(EntryProceduresTest, ANamedDriverIsRemovedFromTheStoredListsOrFromTheVehicleTabsGrid) {
  auto& d = r.NamedDrivers;
  d.NamedDriver = {u"ALI", u"Bob", u"CHE"};
  d.ICNo = {u"A1", u"B2", u"C3"};
  d.Gender = {u"M", u"M", u"F"};
  for (TextList* list : {&d.DOB, &d.LicenceDate, &d.LicenceNo, &d.Occupation, &d.Relationship})
    list->assign(3, BStr());
  toolkit::grids::Driver& grid = BuildDriverGrid();
  grid.Add(u"DAN", u"D4", u"", u"", u"M", u"01", u"SON");
  grid.Add(u"EVE", u"E5", u"", u"", u"F", u"01", u"WIFE");

  // Off the Vehicle tab the stored lists are the source, whatever the grid holds.
  r.CurrentPage = u"COVNCD";
  // "BOB" removes "Bob", so the name match ignores case.
  RemoveNamedDriver(entry, u"BOB");
  EXPECT_EQ(d.NamedDriver, (TextList{u"ALI", u"CHE"}));
  EXPECT_EQ(d.ICNo, (TextList{u"A1", u"C3"}));
  EXPECT_EQ(d.Gender, (TextList{u"M", u"F"}));

  // On the Vehicle tab the grid's rows are, unsaved as they are; the source carries one entry
  // more than the rows, so the lists end with an empty one.
  r.CurrentPage = u"COVVeh";
  // On the Vehicle tab the grid's rows DAN and EVE are the source. Removing "dan" leaves EVE, and
  // the stored ALI and CHE are gone.
  RemoveNamedDriver(entry, u"dan");
  EXPECT_EQ(d.NamedDriver, (TextList{u"EVE", u""}));
  EXPECT_EQ(d.ICNo, (TextList{u"E5", u""}));
  EXPECT_EQ(d.Relationship, (TextList{u"WIFE", u""}));

  // The only driver removed: one empty entry.
  r.CurrentPage = u"COVNCD";
  // Resets every list before setting up a record with a single driver.
  d = {};
  d.NamedDriver = {u"ALI"};
  for (TextList* list : {&d.ICNo, &d.DOB, &d.LicenceDate, &d.LicenceNo, &d.Gender, &d.Occupation, &d.Relationship})
    list->assign(1, u"x");
  RemoveNamedDriver(entry, u"ali");
  EXPECT_EQ(d.NamedDriver, TextList{u""});
  EXPECT_EQ(d.Relationship, TextList{u""});
}

// The tab's boxes and the claim grid are filled first. The saved record and the driver count
// passed to the sync are then checked.
TEST_F(EntryProceduresTest, TheNCDTabIsSavedIntoTheEntryWithTheFamilysOwnDriverRule) {
  El(u"optExInsurerYes")->SetChecked(true);
  El(u"txtExInsurer")->SetValue(u"BIG INSURANCE");
  El(u"txtExPolicyNo")->SetValue(u"P-77");
  El(u"txtExVehNo")->SetValue(u"WXY1234");
  El(u"txtExEffDate")->SetValue(u"01-Jan-2023");
  El(u"txtExExpDate")->SetValue(u"31-Dec-2023");
  // Value "2" is the option whose text is "30%", which the save copies into ExNCDText.
  El(u"cboExNCD")->SetValue(u"2");
  toolkit::grids::Claim& grid = BuildClaimGrid();
  grid.Add(u"01-Feb-2021", u"WXA1", u"Insurer A", u"Front bumper", u"1500");
  grid.Add(u"05-Jun-2022", u"WXB2", u"Insurer B", u"Windscreen", u"250");
  // Two names held, so the sync is called with 2.
  r.NamedDrivers.NamedDriver = {u"ALI", u"BOB"};

  SaveNCDTab(entry, Page());
  EXPECT_TRUE(r.HasExInsurer);
  EXPECT_EQ(r.ExInsurer, u"BIG INSURANCE");
  EXPECT_EQ(r.ExInsurerBranch, u"");
  EXPECT_EQ(r.ExPolicyNo, u"P-77");
  EXPECT_EQ(r.ExVehNo, u"WXY1234");
  EXPECT_EQ(r.ExEffDate, u"01-Jan-2023");
  EXPECT_EQ(r.ExExpDate, u"31-Dec-2023");
  EXPECT_EQ(r.ExNCD, u"2");
  EXPECT_EQ(r.ExNCDText, u"30%");
  EXPECT_EQ(entry.syncedWith, std::vector<std::int32_t>{2});
  EXPECT_EQ(r.Claims.ClaimDate, (TextList{u"01-Feb-2021", u"05-Jun-2022"}));
  // The grid shows its amounts formatted, and the save copies that text, so 1500 becomes
  // "1,500.00".
  EXPECT_EQ(r.Claims.Amount, (TextList{u"1,500.00", u"250.00"}));  // as the grid shows them
  EXPECT_EQ(r.Claims.Insurer, (TextList{u"Insurer A", u"Insurer B"}));

  // No level chosen keeps the text; no drivers held counts 0; no claims is one empty entry each.
  El(u"cboExNCD")->SetValue(u"");
  El(u"optExInsurerNo")->SetChecked(true);
  // A single empty name counts as no drivers, so the sync receives 0.
  r.NamedDrivers.NamedDriver = {u""};
  grid.ClearTable();
  SaveNCDTab(entry, Page());
  EXPECT_FALSE(r.HasExInsurer);
  EXPECT_EQ(r.ExNCD, u"");
  EXPECT_EQ(r.ExNCDText, u"30%");
  EXPECT_EQ(entry.syncedWith, (std::vector<std::int32_t>{2, 0}));
  for (const TextList* list : {&r.Claims.ClaimDate, &r.Claims.VehicleNo, &r.Claims.Insurer, &r.Claims.NatureOfLoss,
                               &r.Claims.Amount})
    EXPECT_EQ(*list, TextList{u""});

  // Without a claims grid the fields and the rule are done, then 91 reaches the caller.
  entry.claimGrid.reset();
  El(u"txtExInsurer")->SetValue(u"OTHER");
  EXPECT_EQ(ErrorOf([&] { SaveNCDTab(entry, Page()); }).Number(), 91);
  EXPECT_EQ(r.ExInsurer, u"OTHER");
  EXPECT_EQ(entry.syncedWith.size(), 3u);
}

TEST_F(EntryProceduresTest, RatingFlagsTheCatalogueOfTheCoverPageAndTheSumsInsured) {
  // Marks every table and factor as changed and drops every kept premium part.
  InvalidateRating(entry);
  EXPECT_TRUE(r.ExtCoverTableStale && r.NCDTableStale && r.PremiumFactorsChanged && r.TariffFactorsChanged);
  EXPECT_FALSE(r.KeepTariffPremium || r.KeepLoading || r.KeepExcess || r.KeepBasicPremium);

  // The catalogue is asked for with the page's class and cover, only when the record has both.
  r.ExtendedCovers.ExtCode = {u"WS"};
  r.TotalExtPrem = u"50";
  // The record has no class or cover code, so no call is made and the covers stay as they are.
  LoadExtendedCoverTable(entry, Page(), true);
  EXPECT_EQ(CallsOf(u"Cavrel.Find.FindExtendedCoverDetails"), 0u);
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u"WS"});
  r.ClassCode = u"PC01";
  r.MotorCoverCode = u"01";
  // The parameter is class and cover joined by U+FFFB. The reply's records are joined by U+FFFF
  // and their fields by U+FFFE, giving a catalogue of two.
  server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"PC01\uFFFB01",
                u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP\uFFFFPA\uFFFEPersonal\uFFFE0\uFFFE20\uFFFE20\uFFFEF");
  // Passing false keeps the existing covers. The catalogue is replaced and the stale flag cleared.
  LoadExtendedCoverTable(entry, Page(), false);
  EXPECT_EQ(r.ExtCoverCatalogue.size(), 2u);
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u"WS"});
  EXPECT_FALSE(r.ExtCoverTableStale);
  // The call now goes out with the page's cover "03", which has no answer. The catalogue comes
  // back empty and, with true, the covers reset to one empty entry and both totals to "0".
  El(u"cboMotorCoverCode")->SetValue(u"03");  // a failed call: the catalogue is what came back
  LoadExtendedCoverTable(entry, Page(), true);
  EXPECT_EQ(CallsOf(u"Cavrel.Find.FindExtendedCoverDetails"), 2u);
  EXPECT_TRUE(r.ExtCoverCatalogue.empty());
  EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{u""});
  EXPECT_EQ(r.ExtendedCovers.UserInExtPrm, std::vector<bool>{false});
  EXPECT_EQ(r.TotalExtPrem, u"0");
  EXPECT_EQ(r.TotalExtSumIns, u"0");

  // The third-party cover (parameter 1001) insures no sum; without a trailer the trailer none.
  r.VehicleSumInsured = u"40000";
  r.TrailerSumInsured = u"5000";
  El(u"txtTrailerNumber")->SetValue(u"TR99");
  El(u"cboMotorCoverCode")->SetValue(u"01");
  UpdateTotalSumInsured(entry, Page());
  // With a trailer number, vehicle 40000 plus trailer 5000 totals 45,000.00.
  EXPECT_EQ(r.TotalSumInsured, u"45,000.00");
  El(u"txtTrailerNumber")->SetValue(u"");
  // An empty trailer number zeroes the trailer sum, so the total is the vehicle's 40000 alone.
  UpdateTotalSumInsured(entry, Page());
  EXPECT_EQ(r.TrailerSumInsured, u"0");
  EXPECT_EQ(r.TotalSumInsured, u"40,000.00");
  El(u"cboMotorCoverCode")->SetValue(u"03");
  // Cover "03" matches the 1001 answer, so the vehicle sum is zeroed too and the total is "0.00".
  UpdateTotalSumInsured(entry, Page());
  EXPECT_EQ(r.VehicleSumInsured, u"0");
  EXPECT_EQ(r.TotalSumInsured, u"0.00");
}

TEST_F(EntryProceduresTest, ThePremiumTabAndTheDeclineMessagesOnTheScreensWindow) {
  r.CurrentPage = u"COVCover";
  // Switching from the Cover tab hides the other two premium tab buttons before showing the chosen
  // one.
  SelectPremiumTab(entry, u"COVNPrem", *fe.MainWindow());
  EXPECT_EQ(r.PremiumTab, u"COVNPrem");
  EXPECT_EQ(fe.Scripts(), (std::vector<std::u16string>{u"ShowTabButton('COVPrem', false)",
                                                        u"ShowTabButton('COVOPrem', false)",
                                                        u"ShowTabButton('COVNPrem', true)"}));
  fe.ClearTranscript();
  r.CurrentPage = u"COVPrem";
  SelectPremiumTab(entry, u"COVPrem", *fe.MainWindow());  // the page shown: nothing at all
  EXPECT_EQ(r.PremiumTab, u"COVNPrem");
  // A tab id outside the three premium tabs is stored as the premium tab, but no button script
  // runs.
  SelectPremiumTab(entry, u"COVVeh", *fe.MainWindow());  // not a premium tab: only recorded
  EXPECT_EQ(r.PremiumTab, u"COVVeh");
  EXPECT_TRUE(fe.Scripts().empty());

  struct Case {
    std::int32_t code;
    const char16_t* text;
    std::uint32_t icon;
    bool vehicleTab;
  };
  // Code 1 shows no message. Codes 4 and 5 stop and send focus to the Vehicle tab. An unknown code
  // informs without moving focus.
  const Case cases[] = {
      {1, nullptr, 0, false},
      {4, u"Unable to get the trailer base premium for the specified capacity", ui::MB_ICONSTOP, true},
      {5, u"Unable to get the base premium for the specified capacity for calculation of extended coverage",
       ui::MB_ICONSTOP, true},
      {-2, u"An unknown error has occurred. Please consult your system administrator immediately.",
       ui::MB_ICONINFORMATION, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ui->ClearTranscript();
    fe.ClearTranscript();
    r.DeclineCode = c.code;
    ShowCapacityDeclineMessage(entry, *fe.MainWindow());
    if (!c.text) {
      EXPECT_TRUE(Boxes().empty());
    } else {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].text, c.text);
      EXPECT_EQ(Boxes()[0].caption, u"Decline Generation");
      // Masking with 0xF0 keeps only the icon bits of the message box style.
      EXPECT_EQ(Boxes()[0].style & 0xF0, c.icon);
    }
    EXPECT_EQ(fe.Scripts(), c.vehicleTab ? std::vector<std::u16string>{u"TabFocus('COVVeh')"}
                                         : std::vector<std::u16string>{});
  }
}

TEST_F(EntryProceduresTest, CodesDatesAndLookupsOfTheEntry) {
  struct DriverCase {
    const char16_t* classType;
    bool cover;
    std::int32_t index;
    const char16_t* code;
  };
  // The code depends on the class type, whether the cover is asked for, and the index: PRIVATE
  // with the cover gives "3", while with index 1 and no cover it gives "1".
  for (const DriverCase& c : {DriverCase{u"PRIVATE", true, 0, u"3"}, DriverCase{u"PRIVATE", false, 1, u"1"},
                              DriverCase{u"PRIVATE", false, 2, u"2"}, DriverCase{u"MOTORCYCLE", true, 0, u"5"},
                              DriverCase{u"MOTORCYCLE", false, 5, u"4"}, DriverCase{u"COMMERCIAL", true, 0, u"9"}}) {
    r.ClassType = c.classType;
    EXPECT_EQ(GetAuthorisedDriverCode(entry, c.cover, c.index), c.code) << ToUtf8(r.ClassType) << c.index;
  }

  // The effective date is written day first. For an extension ("E"), the start is the day after
  // the original expiry, which crosses into the next year here.
  r.EffectiveDate = u"1/3/2024";
  r.OriginalExpiryDate = u"31-Dec-2024";
  r.TransactionType = u"E";
  EXPECT_EQ(premium_calc::GetRatingStartDate(entry), u"01-Jan-2025");
  // For transaction types D and T the start is the effective date itself, formatted as
  // dd-mmm-yyyy.
  for (const char16_t* type : {u"D", u"T"}) {
    r.TransactionType = type;
    EXPECT_EQ(premium_calc::GetRatingStartDate(entry), u"01-Mar-2024");
  }
  // Any other transaction type, such as "N", has no rating start date.
  r.TransactionType = u"N";
  EXPECT_EQ(premium_calc::GetRatingStartDate(entry), u"");
  // An extension without the expiry of what it extends fails the date addition, for the caller.
  r.TransactionType = u"E";
  r.OriginalExpiryDate.clear();
  EXPECT_NE(ErrorOf([&] { premium_calc::GetRatingStartDate(entry); }).Number(), 0);
  // Empty names are not counted, so four entries with two blank give 2.
  EXPECT_EQ(premium_calc::CountNonEmpty({u"ALI", u"", u"CHE", u""}), 2);

  EXPECT_EQ(GetFirstParameter1040Class(entry), u"TR01");
  // Counted from the year of the fixed clock, three years back, always on the first of January.
  EXPECT_EQ(GetJanFirstYearsAgo(3), u"01-Jan-2021");
  // The reply's fields are split by U+FFFE, and index 6 from 0 is "F6".
  server.Answer(u"DazoRodazaded.Maintenance.ReadAgent", u"AG001", u"AG001\uFFFEA\uFFFE2\uFFFE3\uFFFE4\uFFFE5\uFFFEF6");
  EXPECT_EQ(ReadAgentField6(u"AG001"), u"F6");
  // An agent the server has no answer for gives "".
  EXPECT_EQ(ReadAgentField6(u"NONE"), u"");
  server.Answer(u"DazoRodazaded.Find.Browse", u"6", u"14\uFFFEBIG INSURANCE");
  // A "[NONE]" record with code "000" is put in front of the browse result, joined to it by
  // U+FFFF.
  EXPECT_EQ(BrowseInsurersWithNone(), u"000\uFFFE[NONE]\uFFFF14\uFFFEBIG INSURANCE");
}

}  // namespace
}  // namespace pelmar::covernote::modCoverNote::test
