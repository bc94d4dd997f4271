// The stand-in's proposal store: the read's statuses over the fixture, the width of its record,
// and a proposal put into the store read back.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/proposal/proposal_store.h"

namespace pelmar::peers {
namespace {

const std::u16string P(client::ParamSeparator);

std::u16string Input(const std::u16string& key) { return key + P + u"agent01" + P + u"A0001" + P + u"3"; }

TEST(ProposalStore, ReadStatusesOverTheFixture) {
  ProposalStore store(FixtureProposals());
  struct Case {
    std::u16string key;
    std::int32_t status;
    std::size_t fields;
  } cases[] = {{u"A0001/P0001", 0, kProposalFieldCount},
               {u"A0001/P0002", 2, 0},
               {u"A0001/P0003", 3, kProposalFieldCount},
               {u"A0002/P0001", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key));
    HandlerResult r = store.Read(Input(c.key));
    EXPECT_EQ(r.error, c.status);
    EXPECT_EQ(r.returnValue.empty() ? 0u : SplitText(r.returnValue, client::FieldSeparator).size(), c.fields);
  }
  EXPECT_EQ(SplitText(store.Read(Input(u"A0001/P0001")).returnValue, client::FieldSeparator)[2], u"WONG KAR WAI");
  EXPECT_EQ(store.Read(u"A0001/P0001").error, 98);
  EXPECT_EQ(store.Read(Input(u"A0001/P0001") + P + u"x").error, 98);
}

TEST(ProposalStore, AProposalPutIsReadAtTheWidthOfTheRead) {
  ProposalStore store;
  std::vector<std::u16string> longer(190, u"x");
  store.Put(u"A0009/P0100", {0, u"", longer});
  store.Put(u"A0009/P0101", {0, u"", {u"a", u"b"}});
  EXPECT_EQ(SplitText(store.Read(Input(u"A0009/P0100")).returnValue, client::FieldSeparator).size(), kProposalFieldCount);
  EXPECT_EQ(SplitText(store.Read(Input(u"A0009/P0101")).returnValue, client::FieldSeparator).size(), kProposalFieldCount);
  ASSERT_TRUE(store.Find(u"A0009/P0101"));
  EXPECT_EQ(store.Find(u"A0009/P0101")->fields.size(), 2u);
  EXPECT_FALSE(store.Find(u"A0009/P0102"));
}

}  // namespace
}  // namespace pelmar::peers

#include "peers/insurer/covernote/covernote_handlers.h"
#include "peers/insurer/proposal/proposal_parameters.h"

namespace pelmar::peers {
namespace {

TEST(ProposalParameters, AddedWhereTheFrontEndLacksThem) {
  FrontEndData data = FixtureFrontEndData();
  data.systemParameters[u"1061"] = u"ND";
  AddProposalParameters(data);
  EXPECT_EQ(data.systemParameters.at(u"1061"), u"ND");  // the front end's own value stays
  for (const char16_t* code : {u"1007", u"1008", u"1009", u"1011", u"1021", u"1025", u"1026", u"1030", u"1031",
                               u"1062", u"1065", u"1066", u"1127"})
    EXPECT_FALSE(data.systemParameters[code].empty()) << ToUtf8(code);
}

// The covers the stand-in names as insured for a sum (parameters 1003, 1005 and 1074: an issue
// refuses each of them without a sum insured above 0) are covers whose premium is a percentage of
// their sum insured, so the grid opens their sum insured box: a fixed-premium cover named there
// could never be issued.
TEST(ProposalParameters, TheCoversInsuredForASumCarryOne) {
  const CoverNoteData& data = FixtureCoverNoteData();
  for (const char16_t* parameter : {u"1003", u"1005", u"1074"}) {
    auto named = ProposalParameters().find(parameter);
    if (named == ProposalParameters().end() || named->second.empty()) continue;
    for (const auto& [motorCover, offered] : data.extendedCovers)
      for (const FixtureExtendedCover& cover : offered)
        if (cover.code == named->second)
          EXPECT_EQ(cover.method, u"P") << ToUtf8(parameter) << " names " << ToUtf8(cover.code) << ", offered under "
                                        << ToUtf8(motorCover) << " at a fixed premium";
  }
}
}  // namespace
}  // namespace pelmar::peers
