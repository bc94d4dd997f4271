// The named-driver and extended-cover rules of a proposal: the covers follow the number of named
// drivers, the drivers are checked against the covers paid, a motorcycle carries all riders.
#include <gtest/gtest.h>

#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

// Expected when fewer named drivers are listed than the covers pay for (three drivers, two paid
// beyond the two free).
constexpr char16_t kInclude[] =
    u"Please include the specified named driver at the Vehicle tab or remove the associated extended coverage at "
    u"Premium tab!";
// Expected when more named drivers are listed than paid for, or some are listed with no driver
// cover at all.
constexpr char16_t kRemove[] =
    u"Please remove the specified named driver at the Vehicle tab or add the associated extended coverage at "
    u"Premium tab!";

class DriverRulesTest : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // Catalogue records: code, description, percentage, default premium, minimum premium, method.
    cx.State.ExtCoverCatalogue = {u"AN\uFFFEAdd named\uFFFE0\uFFFE20\uFFFE10\uFFFEF",
                                  u"AD\uFFFEAll drivers\uFFFE0\uFFFE50\uFFFE25\uFFFEF",
                                  u"AR\uFFFEAll riders\uFFFE0\uFFFE30\uFFFE15\uFFFEF",
                                  u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP"};
  }
  // Sizes every parallel driver list to the names with empty values, so all driver lists stay the
  // same length as `DriverNames`.
  void SetDrivers(const TextList& names) {
    for (TextList* l : {&r.DriverICNos, &r.DriverDOBs, &r.DriverLicenceDates, &r.DriverLicenceNos, &r.DriverGenders,
                        &r.DriverOccupations, &r.DriverRelationships})
      l->assign(names.size(), BStr());
    r.DriverNames = names;
  }
  // Sizes every parallel cover list to the codes with "0" and marks no premium as user-entered,
  // keeping all cover lists in step.
  void SetCovers(const TextList& codes, const TextList& premiums) {
    r.ExtCodes = codes;
    r.ExtPremiums = premiums;
    for (TextList* l : {&r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtMinPremiums})
      l->assign(codes.size(), u"0");
    cx.State.ExtUserPremium.assign(codes.size(), false);
  }
};

TEST_F(DriverRulesTest, CoversFollowTheNumberOfNamedDrivers) {
  struct Case {
    const char* name;
    std::int32_t category;
    BStr scope, insuredType;
    TextList drivers;
    TextList coversBefore;
    TextList driversAfter;
    TextList coversAfter;
  };
  const Case cases[] = {
      {"personal, three drivers: add named", kPrivateCar, u"ND", u"P", {u"A", u"B", u"C"}, {u"AD"},
       {u"A", u"B", u"C"}, {u"AN"}},
      {"personal, two drivers: no add named", kPrivateCar, u"ND", u"P", {u"A", u"B"}, {u"WS", u"AN"},
       {u"A", u"B"}, {u"WS"}},
      {"personal, default driver removed", kPrivateCar, u"ND", u"P", {u"A", u"any authorised driver"}, {u""},
       {u"A"}, {u""}},
      {"company with the default driver: all drivers", kPrivateCar, u"ND", u"C",
       {u"A", u"ANY AUTHORISED DRIVER", u"B"}, {u"AN"}, {u"ANY AUTHORISED DRIVER"}, {u"AD"}},
      {"company, two drivers", kPrivateCar, u"ND", u"C", {u"A", u"B"}, {u"AN", u"AD", u"WS"}, {u"A", u"B"},
       {u"WS"}},
      {"company, no driver keeps all drivers", kPrivateCar, u"ND", u"C", {u""}, {u"AD"}, {u""}, {u"AD"}},
      {"company, three drivers", kPrivateCar, u"ND", u"C", {u"A", u"B", u"C"}, {u"AD"}, {u"A", u"B", u"C"},
       {u"AN"}},
      {"not a named-driver scope", kPrivateCar, u"CO", u"P", {u"A", u"B", u"C"}, {u"AN", u"WS", u"AD"},
       {u"A", u"B", u"C"}, {u"WS"}},
      {"motorcycle", kMotorcycle, u"ND", u"P", {u"A", u"B", u"C"}, {u"AN"}, {u"A", u"B", u"C"}, {u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEntry(c.category);
    r.ScopeOfCover = c.scope;
    r.InsuredType = c.insuredType;
    r.BusRegNo = u"BR-77";
    SetDrivers(c.drivers);
    SetCovers(c.coversBefore, TextList(c.coversBefore.size(), u"10"));
    // Cleared first so the check below proves the sync itself asks for a tariff recalculation.
    cx.State.TariffRecalcNeeded = false;
    // A single empty name counts as zero drivers, as in the "no driver" case: {""} gives 0,
    // {"A","B","C"} gives 3.
    std::int32_t n = c.drivers.size() == 1 && c.drivers[0].empty() ? 0 : static_cast<std::int32_t>(c.drivers.size());
    cx.SyncNamedDriverCovers(n);
    EXPECT_EQ(r.DriverNames, c.driversAfter);
    EXPECT_EQ(r.ExtCodes, c.coversAfter);
    EXPECT_EQ(r.ExtPremiums.size(), r.ExtCodes.size());
    EXPECT_EQ(cx.State.ExtUserPremium.size(), r.ExtCodes.size());
    EXPECT_TRUE(cx.State.TariffRecalcNeeded);
  }
  // The company's default driver takes its registration number and gender "C".
  StartEntry(kPrivateCar);
  r.InsuredType = u"C";
  r.BusRegNo = u"BR-77";
  SetDrivers({u"ANY AUTHORISED DRIVER"});
  cx.SyncNamedDriverCovers(1);
  EXPECT_EQ(r.DriverICNos, TextList{u"BR-77"});
  EXPECT_EQ(r.DriverGenders, TextList{u"C"});
  // The AD cover added takes the catalogue's default premium of 50.
  EXPECT_EQ(r.ExtPremiums, TextList{u"50"});  // the catalogue's default premium
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DriverRulesTest, NamedDriversCheckedAgainstTheCoverPaid) {
  struct Case {
    const char* name;
    BStr insuredType;
    std::size_t drivers;
    TextList covers;
    BStr message;
    std::size_t driversAfter;
    TextList coversAfter;
  };
  // The add-named-driver cover at premium 20 pays for two drivers beyond the two free ones.
  const Case cases[] = {
      {"four drivers, two paid", u"P", 4, {u"AN"}, u"", 4, {u"AN"}},
      {"three drivers, two paid", u"P", 3, {u"AN"}, kInclude, 3, {u"AN"}},
      {"five drivers, two paid", u"P", 5, {u"AN"}, kRemove, 5, {u"AN"}},
      {"three drivers, none paid", u"P", 3, {u"WS"}, kRemove, 3, {u"WS"}},
      {"personal loses all drivers", u"P", 2, {u"AD", u"WS"}, u"", 2, {u"WS"}},
      {"company with all drivers", u"C", 2, {u"AD"}, u"", 1, {u"AD"}},
      {"company, three drivers, none paid", u"C", 3, {u"WS"}, kRemove, 1, {u"WS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEntry(kPrivateCar);
    ui->ClearTranscript();
    cx.State.ShowRuleMessages = true;
    r.InsuredType = c.insuredType;
    TextList names;
    // Names "D0", "D1", …, one per driver the case asks for.
    for (std::size_t i = 0; i < c.drivers; ++i) names.push_back(u"D" + vb::CStr(Variant(int(i))));
    SetDrivers(names);
    SetCovers(c.covers, TextList(c.covers.size(), u"20"));
    modProposal::CheckNamedDriverCovers(cx);
    // At most one rule message per check, or none when the drivers match what is paid.
    EXPECT_EQ(BoxTexts(), c.message.empty() ? std::vector<BStr>{} : std::vector<BStr>{c.message});
    EXPECT_EQ(r.DriverNames.size(), c.driversAfter);
    EXPECT_EQ(r.ExtCodes, c.coversAfter);
  }
  // Save and Print Proposal show no rule message.
  StartEntry(kPrivateCar);
  ui->ClearTranscript();
  cx.State.ShowRuleMessages = false;
  SetDrivers({u"A", u"B", u"C", u"D", u"E"});
  SetCovers({u"AN"}, {u"20"});
  modProposal::CheckNamedDriverCovers(cx);
  EXPECT_TRUE(Boxes().empty());
  // Outside a named-driver scope the drivers and both covers go.
  r.ScopeOfCover = u"CO";
  SetCovers({u"AN", u"WS", u"AD"}, {u"20", u"1", u"2"});
  modProposal::CheckNamedDriverCovers(cx);
  // The names reset to a single empty entry, the same form `SetDrivers({u""})` uses for no driver.
  EXPECT_EQ(r.DriverNames, TextList{BStr()});
  EXPECT_EQ(r.ExtCodes, TextList{u"WS"});
}

TEST_F(DriverRulesTest, AMotorcycleCarriesAllRiders) {
  StartEntry(kMotorcycle);
  ui->ClearTranscript();
  cx.State.ShowRuleMessages = true;
  // AR is added with the catalogue's method "F" and minimum 15, and the compulsory-cover message
  // is shown once.
  modProposal::EnsureAllRidersCover(cx, true);
  EXPECT_EQ(r.ExtCodes, TextList{u"AR"});
  EXPECT_EQ(r.ExtMethods, TextList{u"F"});
  EXPECT_EQ(r.ExtMinPremiums, TextList{u"15"});
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"All Riders coverage is compulsory for Motorcycle class."});
  // The second call finds AR present: no duplicate cover and still only one box.
  modProposal::EnsureAllRidersCover(cx, true);  // present: nothing more
  EXPECT_EQ(r.ExtCodes, TextList{u"AR"});
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
}  // namespace pelmar::proposal::test

#include "frontend/frontend.h"
#include "pages/toolkit/grids/ext_cover.h"

namespace pelmar::proposal::test {
namespace {

TEST_F(DriverRulesTest, TheCoverGridIsDrawnAgainFromTheRecord) {
  frontend::FrontEnd fe;
  fe.AddPage(u"Premium.htm",
             u"<html><body><span id=esExecuteCommand style=\"display:none\"></span><div id=divExtCoverHeader></div>"
             u"<div id=divExtCover></div><a id=lnkExtDelete>Delete</a></body></html>");
  fe.Show(u"Premium.htm");
  dom::DocumentPtr page = fe.MainDocument();
  cx.LoadedPage = page;
  // The grid is moved out so the rebuild finds none and throws `ComError`, then put back.
  auto grid = std::move(cx.ExtCoverGrid);
  EXPECT_THROW(modProposal::RebuildExtCoverGrid(cx), ComError) << "no grid";
  ASSERT_TRUE(grid);
  cx.ExtCoverGrid = std::move(grid);
  // Header and rows are built against the page's elements before any rebuild, since the rebuild
  // works on a built grid.
  ASSERT_TRUE(cx.ExtCoverGrid->BuildHeader(page->GetElementById(u"esExecuteCommand"),
                                           page->GetElementById(u"divExtCoverHeader")));
  ASSERT_TRUE(cx.ExtCoverGrid->BuildUI(page->GetElementById(u"esExecuteCommand"), page->GetElementById(u"divExtCover"),
                                       cx.State.ExtCoverCatalogue));
  SetCovers({u"WS", u"AN"}, {u"150", u"20"});
  // Blanked so the rebuild refills them from the catalogue: WS gives "P" and 50, AN gives "F" and
  // 10.
  r.ExtMethods = {u"", u""};
  r.ExtMinPremiums = {u"", u""};
  cx.State.ExtDetailsStale = true;
  modProposal::RebuildExtCoverGrid(cx);
  EXPECT_EQ(cx.ExtCoverGrid->GetNoOfExtCover(), 2);
  EXPECT_EQ(r.ExtMethods, (TextList{u"P", u"F"}));
  EXPECT_EQ(r.ExtMinPremiums, (TextList{u"50", u"10"}));
  EXPECT_FALSE(cx.State.ExtDetailsStale);
  // No cover: an empty grid, the flag as it was.
  SetCovers({u""}, {u""});
  cx.State.ExtDetailsStale = true;
  modProposal::RebuildExtCoverGrid(cx);
  EXPECT_EQ(cx.ExtCoverGrid->GetNoOfExtCover(), 0);
  EXPECT_TRUE(cx.State.ExtDetailsStale);
}

}  // namespace
}  // namespace pelmar::proposal::test
