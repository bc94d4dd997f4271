// One store of code tables behind the front end's lists and the code-master operations, through
// the server: what the code-master operations write is what the lists show next; the states are
// those of the postcodes; a list set in the front end's data seeds its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "client/proxy/tests/proxy_fixture.h"
#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"

namespace pelmar::peers {
namespace {

using client::testing::kFld;
using client::testing::kRec;
constexpr char16_t kP[] = u"\uFFFB";

class OneCodeTableStore : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    frontEnd = InstallFrontEndHandlers(*server, FixtureFrontEndData(), nullptr, nullptr, store);
    InstallCodeMasterHandlers(*server, store);
    InstallToolkitHandlers(*server);
    LogIn(u"clerk01", u"Clerk001");
  }
  HandlerResult Ask(const std::u16string& appId, const std::u16string& input) {
    HandlerResult r;
    r.error = Call(appId, input, r.returnValue);
    return r;
  }
  static std::vector<std::u16string> Codes(const std::u16string& list) {
    std::vector<std::u16string> codes;
    for (const std::u16string& row : SplitText(list, kRec)) codes.push_back(SplitText(row, kFld)[0]);
    return codes;
  }

  std::shared_ptr<CodeTableStore> store = std::make_shared<CodeTableStore>(CodeTableRules());
  std::shared_ptr<FrontEndState> frontEnd;
};

TEST_F(OneCodeTableStore, TheFrontEndsListsAndTheCodeMasterBrowsesAnswerOneStore) {
  EXPECT_EQ(frontEnd->codeTables, store);
  // Each list is its table's browse, with the rows the lists had.
  struct Case {
    std::u16string appId, input, table, expected;
  };
  const Case cases[] = {
      {u"DazoRodazaded.Maintenance.BrowseClassType", u"", u"ClassType",
       u"C" + kFld + u"COMMERCIAL" + kRec + u"M" + kFld + u"MOTORCYCLE" + kRec + u"P" + kFld + u"PRIVATE"},
      {u"DazoRodazaded.Maintenance.BrowseBranch", u"", u"Branch", u"KL" + kFld + u"Kuala Lumpur" + kRec + u"PG" + kFld + u"Penang"},
      {u"DazoRodazaded.Maintenance.BrowseClass", u"", u"Class",
       u"CV01" + kFld + u"Goods vehicle" + kRec + u"MC01" + kFld + u"Motorcycle" + kRec + u"PC01" + kFld + u"Private car"},
      {u"Cavrel.Find.Browse", u"0", u"VehicleMake",
       u"HON" + kFld + u"HONDA" + kRec + u"PER" + kFld + u"PERODUA" + kRec + u"PRO" + kFld + u"PROTON"},
      {u"Cavrel.Find.Browse", u"1", u"VehicleBody",
       u"LOR" + kFld + u"LORRY" + kRec + u"MPV" + kFld + u"MULTI PURPOSE" + kRec + u"SAL" + kFld + u"SALOON"},
      {u"Cavrel.Find.Browse", u"2", u"VehicleUOM",
       u"CC" + kFld + u"CUBIC CAPACITY" + kRec + u"S" + kFld + u"SEATS" + kRec + u"T" + kFld + u"TONNAGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.appId + u" " + c.input));
    HandlerResult r = Ask(c.appId, c.input);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.returnValue, c.expected);
    // A record written through the code-master operation is in the list next.
    const std::u16string prefix = CodeTablePrefix(c.table);
    // The class record has further fields, which its list does not show.
    const std::u16string rest = c.table == u"Class" ? std::u16string(6, kFld[0]) : std::u16string();
    HandlerResult written = Ask(prefix + u"Write" + c.table, u"ZZ9" + std::u16string(kP) + kFld + u"NEW ROW" + rest);
    ASSERT_EQ(written.error, 0);
    EXPECT_EQ(Ask(c.appId, c.input).returnValue, c.expected + kRec + u"ZZ9" + kFld + u"NEW ROW");
    const std::u16string stamp = SplitText(written.returnValue, kFld)[0];
    EXPECT_EQ(Ask(prefix + u"Delete" + c.table, u"ZZ9" + std::u16string(kP) + stamp).error, 0);
    EXPECT_EQ(Ask(c.appId, c.input).returnValue, c.expected);
  }
  // The code-master browse of a viewed table has one handler, the front end's, which fails on
  // request like the code-master operations and answers 1 for an empty table; a Find list of an
  // empty table is empty.
  std::vector<std::u16string> ids;
  for (const auto& id : CodeTableAppIds(*store)) ids.push_back(id.appId);
  for (const char16_t* browse : {u"BrowseClassType", u"BrowseBranch", u"BrowseState", u"BrowseClass"})
    EXPECT_EQ(std::count(ids.begin(), ids.end(), std::u16string(u"DazoRodazaded.Maintenance.") + browse), 0) << ToUtf8(browse);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), u"DazoRodazaded.Maintenance.WriteState"), 1);
  store->FailNext(u"DazoRodazaded.Maintenance.BrowseBranch", 99);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseBranch", u"").error, 99);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseBranch", u"").error, 0);
  ASSERT_TRUE(store->Replace(u"VehicleMake", {}));
  ASSERT_TRUE(store->Replace(u"Class", {}));
  EXPECT_EQ(Ask(u"Cavrel.Find.Browse", u"0").error, 0);
  EXPECT_EQ(Ask(u"Cavrel.Find.Browse", u"0").returnValue, u"");
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseClass", u"").error, kCodeTableNotFound);
}

TEST_F(OneCodeTableStore, AStateWrittenOnTheCodeMasterIsInTheCoverNoteScreensStateList) {
  const std::u16string seeded = u"01" + kFld + u"JOHOR" + kRec + u"07" + kFld + u"PULAU PINANG" + kRec + u"10" + kFld +
                                u"SELANGOR" + kRec + u"14" + kFld + u"WILAYAH PERSEKUTUAN";
  EXPECT_EQ(Ask(u"DazoRodazaded.Find.Browse", u"3").returnValue, seeded);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseState", u"").returnValue, seeded);
  // Every postcode's state is in the list.
  const std::vector<std::u16string> codes = Codes(seeded);
  for (const std::u16string postcode : {u"50450", u"10200", u"79000"}) {
    const std::u16string state = SplitText(Ask(u"DazoRodazaded.Find.FindPostCodeDetails", postcode).returnValue, kFld)[1];
    EXPECT_NE(std::find(codes.begin(), codes.end(), state), codes.end()) << ToUtf8(postcode);
  }
  // The state table carries no stamp: a new state, then a description changed on the state read.
  ASSERT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteState", u"13" + std::u16string(kP) + kFld + u"SARAWAK").error, 0);
  ASSERT_EQ(Ask(u"DazoRodazaded.Maintenance.WriteState", u"07" + std::u16string(kP) + u"07" + kFld + u"PENANG").error, 0);
  const std::u16string changed = u"01" + kFld + u"JOHOR" + kRec + u"07" + kFld + u"PENANG" + kRec + u"10" + kFld +
                                 u"SELANGOR" + kRec + u"13" + kFld + u"SARAWAK" + kRec + u"14" + kFld +
                                 u"WILAYAH PERSEKUTUAN";
  EXPECT_EQ(Ask(u"DazoRodazaded.Find.Browse", u"3").returnValue, changed);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.BrowseState", u"").returnValue, changed);
  EXPECT_EQ(Ask(u"DazoRodazaded.Maintenance.DeleteState", u"13" + std::u16string(kP)).error, 0);
  EXPECT_EQ(Codes(Ask(u"DazoRodazaded.Find.Browse", u"3").returnValue),
            (std::vector<std::u16string>{u"01", u"07", u"10", u"14"}));
}

TEST(FrontEndListViews, AListSetInTheFrontEndsDataSeedsItsTable) {
  InsurerServer server(InsurerConfig());
  FrontEndData data = FixtureFrontEndData();
  data.lists[u"Cavrel.Find.Browse:2"] = u"KG" + kFld + u"Kilogrammes" + kRec + u"CC" + kFld + u"Cubic Centimetres";
  auto state = InstallFrontEndHandlers(server, data);
  EXPECT_EQ(state->data.lists.count(u"Cavrel.Find.Browse:2"), 0u);
  EXPECT_EQ(state->codeTables->Count(u"VehicleUOM"), 2u);
  EXPECT_TRUE(state->codeTables->Record(u"VehicleUOM", u"kg"));
  // A list whose rows do not fit the table is refused, not half taken.
  data.lists[u"Find.Browse:3"] = u"01" + kFld + u"JOHOR" + kFld + u"SOUTH" + kFld + u"extra";
  auto shared = std::make_shared<CodeTableStore>(CodeTableRules());
  EXPECT_THROW(InstallFrontEndHandlers(server, data, nullptr, nullptr, shared), std::invalid_argument);
  EXPECT_EQ(shared->Count(u"State"), 4u);
}

}  // namespace
}  // namespace pelmar::peers
