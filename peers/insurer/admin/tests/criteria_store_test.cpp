// The stand-in's criteria store: reads per level, saves that replace a level's list, refusals of
// requests that are not well formed, and queued statuses.
#include "peers/insurer/admin/criteria_store.h"

#include <gtest/gtest.h>

namespace pelmar::peers {
namespace {

// Short aliases for the field, record and parameter separators the store splits on.
const std::u16string F = u"\uFFFE";
const std::u16string R = u"\uFFFF";
const std::u16string P = u"\uFFFB";

TEST(CriteriaStore, ReadsAndSavesEachLevel) {
  CriteriaStore store;
  // SetClassGroups skips validation; the read at level 0 ignores both keys, so they are left
  // empty.
  store.SetClassGroups({{u"A01", u"Private", u"10"}});
  EXPECT_EQ(store.Read(P + P + u"0").returnValue, u"A01" + F + u"Private" + F + u"10");

  // The two records replace the one set before; the third field is stored as sent, even "-3".
  EXPECT_EQ(store.SaveMain(u"A01" + F + u"Private cars" + F + u"12" + R + u"A02" + F + u"Goods" + F + u"-3").error, 0);
  ASSERT_EQ(store.ClassGroups().size(), 2u);
  EXPECT_EQ(store.ClassGroups()[1][2], u"-3");

  EXPECT_EQ(store.SaveFactor(u"A02" + P + u"F1" + F + u"Age" + F + u"50" + F + u"5" + F + u"1").error, 0);
  EXPECT_EQ(store.Read(u"A02" + P + P + u"1").returnValue, u"F1" + F + u"Age" + F + u"50" + F + u"5" + F + u"1");
  // An unknown class group reads as status 0 with an empty answer, not as a refusal.
  EXPECT_EQ(store.Read(u"ZZZ" + P + P + u"1").error, 0);
  EXPECT_EQ(store.Read(u"ZZZ" + P + P + u"1").returnValue, u"");

  // Each score record has six fields: operator, value, description and score, then an empty remark
  // and an empty recommendation.
  EXPECT_EQ(store.SaveScore(u"A02" + P + u"F1" + P + u"2" + F + u"5" + F + u"Low" + F + u"1" + F + F + R + u"2" + F + u"5" +
                            F + u"Dup" + F + u"2" + F + F).error,
            0);  // duplicates are the client's to check
  EXPECT_EQ(store.Scores(u"A02", u"F1").size(), 2u);
  EXPECT_EQ(store.Read(u"A02" + P + u"F9" + P + u"2").returnValue, u"");
  // A save replaces the whole list: an empty one empties it.
  EXPECT_EQ(store.SaveScore(u"A02" + P + u"F1" + P).error, 0);
  EXPECT_TRUE(store.Scores(u"A02", u"F1").empty());
}

TEST(CriteriaStore, RefusesRequestsThatAreNotWellFormed) {
  CriteriaStore store;
  // This factor is set beforehand and must survive every refused save.
  store.SetFactors(u"A01", {{u"F1", u"Age", u"10", u"3", u"1"}});
  const std::u16string factor = F + u"Age" + F;
  // In order: a class group with two fields, an empty class-group code, a factor save without its
  // class-group separator, weight 20, risk score 6, activated 2, operator 6, and an empty factor
  // code.
  const std::pair<HandlerResult (CriteriaStore::*)(const std::u16string&), std::u16string> bad[] = {
      {&CriteriaStore::SaveMain, u"A01" + F + u"Private"},
      {&CriteriaStore::SaveMain, F + u"No code" + F + u"1"},
      {&CriteriaStore::SaveFactor, u"F1" + factor + u"10" + F + u"3" + F + u"1"},
      {&CriteriaStore::SaveFactor, u"A01" + P + u"F1" + factor + u"20" + F + u"3" + F + u"1"},
      {&CriteriaStore::SaveFactor, u"A01" + P + u"F1" + factor + u"10" + F + u"6" + F + u"1"},
      {&CriteriaStore::SaveFactor, u"A01" + P + u"F1" + factor + u"10" + F + u"3" + F + u"2"},
      {&CriteriaStore::SaveScore, u"A01" + P + u"F1" + P + u"6" + F + u"5" + F + F + u"1" + F + F},
      {&CriteriaStore::SaveScore, u"A01" + P + P + u"1" + F + u"5" + F + F + u"1" + F + F},
  };
  // Two parameters instead of three, then level 3: both are refused.
  EXPECT_EQ(store.Read(u"A01" + P + u"1").error, 1);
  EXPECT_EQ(store.Read(P + P + u"3").error, 1);
  for (const auto& [operation, input] : bad) EXPECT_EQ((store.*operation)(input).error, 1) << std::string(input.begin(), input.end());
  EXPECT_EQ(store.Factors(u"A01").size(), 1u);
  // The refused saves stored nothing, so the class groups stay empty.
  EXPECT_TRUE(store.ClassGroups().empty());
}

TEST(CriteriaStore, QueuedStatusesAreTakenInOrder) {
  CriteriaStore store;
  // Two statuses for one AppID come back in the order they were queued, while another AppID has
  // none.
  store.QueueStatus(kCriteriaSaveMainAppId, 1);
  store.QueueStatus(kCriteriaSaveMainAppId, 99);
  EXPECT_EQ(store.TakeFailure(kCriteriaSaveMainAppId), 1);
  EXPECT_EQ(store.TakeFailure(kCriteriaReadAppId), std::nullopt);
  EXPECT_EQ(store.TakeFailure(kCriteriaSaveMainAppId), 99);
  EXPECT_EQ(store.TakeFailure(kCriteriaSaveMainAppId), std::nullopt);
}

}  // namespace
}  // namespace pelmar::peers
