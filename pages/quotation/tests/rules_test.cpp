// modQtt's rules on the record: the reset, the named-driver covers, completeness, the catalogue and
// the units of measure.
#include <gtest/gtest.h>

#include "pages/quotation/tests/quotation_testkit.h"

namespace pelmar::quotation::test {
namespace {

using RulesTest = QuotationTest;

TEST_F(RulesTest, ResetGivesANewQuotation) {
  // These members and flags are set away from their reset values, so the reset has something to
  // clear. StateCode and PremiumResult40 are expected to survive it.
  r.QuotationNo = u"Q0001";
  r.StateCode = u"KUL";
  r.PremiumResult40 = u"x40";
  r.InsuredName = u"TAN";
  SetCovers({u"WS"}, {u"150"});
  cx.State.PremiumFactorsChanged = cx.State.ExtCoverChanged = true;
  cx.State.LastComputeStatus = 3;
  modQtt::ResetQuotation(cx);

  // Expected values come from the testkit: PC1 is the first entry of PrivateClasses, PU is
  // parameter 1065, and ND, 10 and W are the session defaults. The effective date is the server's
  // date-time string as given, while the expiry a year less a day is written as 13/06/2025.
  const std::pair<const char*, std::pair<BStr, BStr>> members[] = {
      {"number", {r.QuotationNo, u""}},          {"date", {r.QuotationDate, u""}},
      {"class type", {r.ClassType, u"PRIVATE"}}, {"class: first private class", {r.ClassCode, u"PC1"}},
      {"use: 1065", {r.UseCode, u"PU"}},         {"scope: default", {r.ScopeOfCover, u"ND"}},
      {"effective: server date", {r.EffectiveDate, u"14-Jun-2024 10:00:00 AM"}},
      {"expiry: a year less a day", {r.ExpiryDate, u"13/06/2025"}},
      {"insured", {r.InsuredType, u"P"}},        {"drivers", {r.NoOfDrivers, u"1"}},
      {"capacity", {r.Capacity, u"0"}},          {"unit", {r.CapacityUOM, u""}},
      {"stamp duty: default", {r.StampDuty, u"10"}}, {"region: default", {r.TariffRegion, u"W"}},
      {"NCD text", {r.NCDText, u"0"}},           {"excess type", {r.ExcessType, u""}},
      {"name", {r.InsuredName, u""}},            {"GST registered", {r.GSTRegistered, u""}},
      {"state kept", {r.StateCode, u"KUL"}},     {"result 40 kept", {r.PremiumResult40, u"x40"}},
  };
  for (const auto& [name, values] : members) EXPECT_EQ(values.first, values.second) << name;
  // The reset leaves one empty cover item with one false flag, clears both change flags, and sets
  // the last calculation status to 0.
  EXPECT_EQ(r.ExtCodes, TextList{BStr()});
  EXPECT_EQ(cx.State.ExtUserPremiumFlags, std::vector<bool>{false});
  EXPECT_FALSE(cx.State.PremiumFactorsChanged);
  EXPECT_FALSE(cx.State.ExtCoverChanged);
  EXPECT_EQ(cx.State.LastComputeStatus, 0);
}

// The driver-cover rules and the drivers synchronised with the covers, as one table.
TEST_F(RulesTest, DriverCoversAndDrivers) {
  // Apply passes the typed driver count to ApplyDriverCoverRules. Sync lets SyncDriversWithCovers
  // derive NoOfDrivers from the covers.
  enum class Rule { Apply, Sync };
  struct Case {
    const char* name;
    BStr classType, scope, insured;
    Rule rule;
    int drivers;  // Apply: the number typed; Sync: NoOfDrivers before
    TextList codesBefore, premiumsBefore;
    BStr driversAfter;
    TextList codesAfter;
  };
  // AN and AD are parameters 1008 and 1021, and only ND and NX (parameter 1061) allow named
  // drivers, so scope CO sets 0 drivers and clears the covers. The personal sync rows fit drivers
  // = 2 + premium/10 rounded: 20 gives 4, and 35 gives 3.5 rounded to 4, so 6. A premium of 4
  // rounds to 0 and leaves the drivers as they were. The company row with AN gives 1 + 2 = 3.
  const Case cases[] = {
      {"personal, 4 drivers: add named", u"PRIVATE", u"ND", u"P", Rule::Apply, 4, {u"WS", u"AD"}, {u"150", u"50"},
       u"4", {u"WS", u"AN"}},
      {"personal, back to 2: add named removed", u"PRIVATE", u"ND", u"P", Rule::Apply, 2, {u"AN", u"WS"},
       {u"20", u"150"}, u"2", {u"WS"}},
      {"personal, 3 into no cover: the first item used", u"PRIVATE", u"NX", u"P", Rule::Apply, 3, {u""}, {u""}, u"3",
       {u"AN"}},
      {"company, 2 drivers: both removed", u"PRIVATE", u"ND", u"C", Rule::Apply, 2, {u"AN", u"AD"}, {u"20", u"50"},
       u"2", {u""}},
      {"company, 0 drivers: all drivers kept", u"PRIVATE", u"ND", u"C", Rule::Apply, 0, {u"AD"}, {u"50"}, u"0",
       {u"AD"}},
      {"company, 3 drivers: named in, all out", u"PRIVATE", u"ND", u"C", Rule::Apply, 3, {u"AD"}, {u"50"}, u"3",
       {u"AN"}},
      {"commercial: no drivers, no driver covers", u"COMMERCIAL", u"ND", u"P", Rule::Apply, 4,
       {u"AN", u"WS", u"AD"}, {u"20", u"150", u"50"}, u"0", {u"WS"}},
      {"no named-driver scope", u"PRIVATE", u"CO", u"P", Rule::Apply, 4, {u"AN"}, {u"20"}, u"0", {u""}},
      {"premium 20 gives 4 drivers", u"PRIVATE", u"ND", u"P", Rule::Sync, 1, {u"AN"}, {u"20.00"}, u"4", {u"AN"}},
      {"premium 35 rounds to 4: 6 drivers", u"PRIVATE", u"ND", u"P", Rule::Sync, 1, {u"AN"}, {u"35"}, u"6",
       {u"AN"}},
      {"premium 4 pays none: drivers kept", u"PRIVATE", u"ND", u"P", Rule::Sync, 2, {u"AN"}, {u"4"}, u"2", {u"AN"}},
      {"no add named, 5 drivers: 1", u"PRIVATE", u"ND", u"P", Rule::Sync, 5, {u"WS"}, {u"150"}, u"1", {u"WS"}},
      {"personal: all drivers removed", u"PRIVATE", u"ND", u"P", Rule::Sync, 1, {u"AD", u"WS"}, {u"50", u"150"},
       u"1", {u"WS"}},
      {"company with all drivers: 0", u"PRIVATE", u"ND", u"C", Rule::Sync, 2, {u"AD"}, {u"50"}, u"0", {u"AD"}},
      {"company with add named: x + 2", u"PRIVATE", u"ND", u"C", Rule::Sync, 1, {u"AN"}, {u"10"}, u"3", {u"AN"}},
      {"commercial sync: 0 and covers gone", u"COMMERCIAL", u"ND", u"C", Rule::Sync, 3, {u"AN", u"AD"},
       {u"20", u"50"}, u"0", {u""}},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset so no cover or driver count leaks from the row before.
    modQtt::ResetQuotation(cx);
    r.ClassType = c.classType;
    r.ScopeOfCover = c.scope;
    r.InsuredType = c.insured;
    SetCovers(c.codesBefore, c.premiumsBefore);
    if (c.rule == Rule::Apply) {
      r.NoOfDrivers = vb::CStr(Variant(c.drivers));
      modQtt::ApplyDriverCoverRules(cx, c.drivers);
    } else {
      r.NoOfDrivers = vb::CStr(Variant(c.drivers));
      modQtt::SyncDriversWithCovers(cx);
    }
    EXPECT_EQ(r.NoOfDrivers, c.driversAfter) << c.name;
    EXPECT_EQ(r.ExtCodes, c.codesAfter) << c.name;
    // The lists stay parallel.
    for (const TextList* l : {&r.ExtMethods, &r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMinPremiums})
      EXPECT_EQ(l->size(), r.ExtCodes.size()) << c.name;
    EXPECT_EQ(cx.State.ExtUserPremiumFlags.size(), r.ExtCodes.size()) << c.name;
  }
  // Checked once after the loop: none of the rows may raise a message box.
  EXPECT_TRUE(BoxTexts().empty());

  // An added cover takes the catalogue's default premium and percentage.
  modQtt::ResetQuotation(cx);
  SetCovers({u"WS"}, {u"150"});
  modQtt::ApplyDriverCoverRules(cx, 3);
  // The added AN cover takes its default premium 20 and percentage 0 from the testkit catalogue
  // entry, while WS keeps the 150 it had.
  EXPECT_EQ(r.ExtPremiums, (TextList{u"150", u"20"}));
  EXPECT_EQ(r.ExtPercentages, (TextList{u"0", u"0"}));
  EXPECT_EQ(r.ExtSumsInsured, (TextList{u"0", u"0"}));

  // An empty cover parameter names no cover: nothing is added for it.
  SetParameters({{1008, u""}});
  modQtt::ResetQuotation(cx);
  modQtt::ApplyDriverCoverRules(cx, 4);
  EXPECT_EQ(r.ExtCodes, TextList{BStr()});
}

TEST_F(RulesTest, CoverCompleteness) {
  struct Case {
    const char* name;
    void (*change)(QuotationRecord&);
    bool complete;
    BStr box;
  };
  // TR1 and TP1 are the classes named by parameters 1040 and 1037. A capacity of 0 passes for
  // them, while for PC1 it fails the capacity validation.
  const Case cases[] = {
      {"all there", [](QuotationRecord&) {}, true, u""},
      {"no nationality", [](QuotationRecord& q) { q.Nationality.clear(); }, false, u"Data on [Cover] is incomplete!"},
      {"no seats", [](QuotationRecord& q) { q.SeatCapacity.clear(); }, false, u"Data on [Cover] is incomplete!"},
      {"capacity 0: the validation's text", [](QuotationRecord& q) { q.Capacity = u"0"; }, false, u"*"},
      {"a trailer class needs no capacity check",
       [](QuotationRecord& q) {
         q.ClassCode = u"TR1";
         q.Capacity = u"0";
       },
       true, u""},
      {"a trade-plate class neither",
       [](QuotationRecord& q) {
         q.ClassCode = u"TP1";
         q.Capacity = u"0";
       },
       true, u""},
  };
  for (const Case& c : cases) {
    // Every member the check looks at is filled before the case's change, so each row fails only
    // on what it changes.
    modQtt::ResetQuotation(cx);
    r.Nationality = u"MAL";
    r.InsuredName = u"TAN";
    r.VehicleNo = u"WQT 88";
    r.Capacity = u"1,598";
    r.YearOfMake = u"2020";
    r.SeatCapacity = u"5";
    c.change(r);
    // Both transcripts are cleared so that the boxes and the TabFocus scripts seen belong to this
    // case alone.
    ui->ClearTranscript();
    fe.ClearTranscript();
    EXPECT_EQ(modQtt::CheckCoverComplete(cx, Window()), c.complete) << c.name;
    auto boxes = ui->Transcript();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(boxes.empty()) << c.name;
    // "*" marks the capacity row, whose text comes from the validation itself, so only the caption
    // and not the text is compared.
    if (c.box == u"*") {
      EXPECT_EQ(boxes[0].caption, u"Invalid Data") << c.name;
    } else {
      EXPECT_EQ(boxes.back().text, c.box) << c.name;
      EXPECT_EQ(boxes.back().caption, u"Incomplete Data") << c.name;
      EXPECT_EQ(TabsFocused(), std::vector<BStr>{u"Cover"}) << c.name;
    }
  }
}

TEST_F(RulesTest, CatalogueAndUnitsOfMeasure) {
  r.ClassCode = u"PC1";
  r.ScopeOfCover = u"CO";
  SetCovers({u"WS"}, {u"150"});
  r.TotalExtPremium = u"150.00";
  // The catalogue is asked for by class and scope joined with U+FFFB. Each record holds code,
  // description, percentage, default premium, minimum premium and method.
  server.Answer(u"Cavrel.Find.FindExtendedCoverDetails", u"PC1\uFFFBCO",
                Records({{u"WS", u"Windscreen", u"15", u"0", u"50", u"P"}, {u"AN", u"Add", u"0", u"20", u"10", u"F"}}));
  // Loading replaces the catalogue with the two records, and also resets the covers to one empty
  // item and TotalExtPremium to "0".
  modQtt::LoadExtCoverCatalogue(cx);
  EXPECT_EQ(cx.State.ExtCoverCatalogue.size(), 2u);
  EXPECT_EQ(r.ExtCodes, TextList{BStr()});
  EXPECT_EQ(r.TotalExtPremium, u"0");

  server.Answer(u"Cavrel.Find.BrowseUOM", u"CV1", Records({{u"T", u"Tonnes"}, {u"K", u"Kilograms"}}));
  modQtt::LoadUOMList(cx, u"CV1");
  // Each unit of measure is kept as its code and description joined with U+FFFE, in the order the
  // server gave them.
  EXPECT_EQ(cx.Session.UnitsOfMeasure, (std::vector<BStr>{u"T\uFFFETonnes", u"K\uFFFEKilograms"}));
}

}  // namespace
}  // namespace pelmar::quotation::test
