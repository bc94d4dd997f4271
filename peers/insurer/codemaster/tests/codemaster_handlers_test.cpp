// The stand-in's code tables: stamps from the clock one second apart, reads, creates, changes with
// the stamp read, stale stamps, deletes, browses, refused shapes and widths, failures on request,
// and the AppIDs under the prefixes the pages send.
#include <gtest/gtest.h>

#include <algorithm>

#include "peers/insurer/codemaster/codemaster_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

constexpr char16_t kF[] = u"\uFFFE";
constexpr char16_t kP[] = u"\uFFFB";

class CodeTableStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> now = std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(22, 5, 9));
  ScopedClock scoped{now};
  CodeTableStore store;  // seeded at 10:05:09 PM, one second apart
  HandlerResult Run(CodeTableOperation op, const std::u16string& table, const std::u16string& input) {
    return store.Run(op, table, input);
  }
  std::u16string StampOf(const std::u16string& table, const std::u16string& code) {
    auto record = store.Record(table, code);
    return record ? (*record)[0] : u"(none)";
  }
};

TEST_F(CodeTableStoreTest, ReadsAnswerTheStampThenTheFieldsAndCodesIgnoreCase) {
  std::u16string stamp = StampOf(u"Industry", u"I01");
  EXPECT_EQ(stamp.substr(0, 12), u"14-Jun-2024 ");
  EXPECT_EQ(stamp.substr(stamp.size() - 2), u"PM");
  HandlerResult r = Run(CodeTableOperation::Read, u"Industry", u"i01");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.returnValue, stamp + kF + u"MANUFACTURING");
  EXPECT_EQ(Run(CodeTableOperation::Read, u"Industry", u"I99").error, kCodeTableNotFound);
  EXPECT_EQ(Run(CodeTableOperation::Read, u"Nothing", u"I01").error, kCodeTableBadInput);
}

TEST_F(CodeTableStoreTest, WritesCreateAndChangeWithTheStampReadAndStampEachWriteLater) {
  // Create: empty stamp; the answer is the new stamp and the fields as received.
  HandlerResult created = Run(CodeTableOperation::Write, u"Industry", std::u16string(u"I09") + kP + kF + u"MINING");
  ASSERT_EQ(created.error, 0);
  std::u16string first = StampOf(u"Industry", u"I09");
  EXPECT_EQ(created.returnValue, first + kF + u"MINING");
  // Creating an existing code, or changing with a stale or empty stamp, answers 1 and writes nothing.
  EXPECT_EQ(Run(CodeTableOperation::Write, u"Industry", std::u16string(u"I09") + kP + kF + u"X").error, kCodeTableNotFound);
  EXPECT_EQ(Run(CodeTableOperation::Write, u"Industry", std::u16string(u"I09") + kP + u"01-Jan-2024 10:00:00 AM" + kF + u"X").error,
            kCodeTableNotFound);
  EXPECT_EQ(Run(CodeTableOperation::Write, u"Industry", std::u16string(u"I88") + kP + first + kF + u"X").error, kCodeTableNotFound);
  EXPECT_EQ((*store.Record(u"Industry", u"I09"))[1], u"MINING");
  // Change with the stamp read: a new stamp, one second later even when the clock stands still.
  HandlerResult changed = Run(CodeTableOperation::Write, u"Industry", std::u16string(u"I09") + kP + first + kF + u"MINING AND QUARRYING");
  ASSERT_EQ(changed.error, 0);
  std::u16string second = StampOf(u"Industry", u"I09");
  EXPECT_NE(second, first);
  EXPECT_EQ(changed.returnValue, second + kF + u"MINING AND QUARRYING");
  EXPECT_EQ(vb::DateDiff(u"s", vb::CDate(Variant(first)), vb::CDate(Variant(second))), 1);
}

TEST_F(CodeTableStoreTest, RequestsOfTheWrongShapeOrWidthAreRefusedWith99) {
  const std::u16string cases[] = {
      u"I09",                                           // no record
      std::u16string(u"I09") + kP + kF + u"MIN" + kF + u"ING",  // a separator pasted into the description
      std::u16string(u"I09") + kP + u"",               // no fields
      std::u16string(u"") + kP + kF + u"MINING",       // no code
      std::u16string(u"I09") + kP + kF + u"MINING" + kP + u"X",
  };
  for (const auto& input : cases) EXPECT_EQ(Run(CodeTableOperation::Write, u"Industry", input).error, kCodeTableBadInput);
  EXPECT_FALSE(store.Record(u"Industry", u"I09"));
  EXPECT_EQ(Run(CodeTableOperation::Write, u"Source", std::u16string(u"S09") + kP + kF + u"D" + kF + u"T" + kF + u"SG1" + kF + u"1").error,
            kCodeTableBadInput);
  EXPECT_EQ(Run(CodeTableOperation::Write, u"Source",
                std::u16string(u"S09") + kP + kF + u"D" + kF + u"T" + kF + u"SG1" + kF + u"1" + kF + u"0").error, 0);
  EXPECT_EQ(Run(CodeTableOperation::Delete, u"Industry", u"I01").error, kCodeTableBadInput);
}

TEST_F(CodeTableStoreTest, DeletesNeedTheCurrentStamp) {
  std::u16string stamp = StampOf(u"Industry", u"I01");
  EXPECT_EQ(Run(CodeTableOperation::Delete, u"Industry", std::u16string(u"I01") + kP + u"01-Jan-2024 10:00:00 AM").error,
            kCodeTableNotFound);
  EXPECT_EQ(Run(CodeTableOperation::Delete, u"Industry", std::u16string(u"I99") + kP + stamp).error, kCodeTableNotFound);
  EXPECT_EQ(Run(CodeTableOperation::Delete, u"Industry", std::u16string(u"I01") + kP + stamp).error, 0);
  EXPECT_FALSE(store.Record(u"Industry", u"I01"));
}

TEST_F(CodeTableStoreTest, BrowsesAnswerCodeAndFieldsWithoutStampAndOneWhenEmpty) {
  HandlerResult r = Run(CodeTableOperation::Browse, u"SourceGroup", u"");
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.returnValue, std::u16string(u"SG1") + kF + u"DIRECT\uFFFFSG2" + kF + u"BROKER\uFFFFSG3" + kF + u"BANCASSURANCE");
  CodeTableStore empty(CodeMasterTableRules(), {});
  EXPECT_EQ(empty.Run(CodeTableOperation::Browse, u"SourceGroup", u"").error, kCodeTableNotFound);
}

TEST_F(CodeTableStoreTest, ATableWithoutStampsTakesEveryWrite) {
  CodeTableStore plain({{u"State", 2, false}}, {{u"State", {{u"01", {u"JOHOR"}}}}});
  EXPECT_EQ(plain.Run(CodeTableOperation::Read, u"State", u"01").returnValue, std::u16string(kF) + u"JOHOR");
  EXPECT_EQ(plain.Run(CodeTableOperation::Write, u"State", std::u16string(u"01") + kP + u"x" + kF + u"JOHOR DT").returnValue,
            std::u16string(kF) + u"JOHOR DT");
  EXPECT_EQ(plain.Run(CodeTableOperation::Browse, u"State", u"").returnValue, std::u16string(u"01") + kF + u"JOHOR DT");
}

TEST_F(CodeTableStoreTest, TheHandlersAnswerUnderThePrefixesThePagesSendAndFailOnRequest) {
  auto shared = std::make_shared<CodeTableStore>();
  std::vector<std::u16string> ids;
  for (const auto& id : CodeTableAppIds(*shared)) ids.push_back(id.appId);
  auto has = [&](const std::u16string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // 20 tables, the grid tables ClassGroup, Region, MotorExtendedCover and ShortPeriod under both
  // prefixes, the BrowseClassType of the front end's lists left out.
  EXPECT_EQ(ids.size(), (20u + 4) * 4 - 1);
  EXPECT_TRUE(has(u"Cavrel.Maintenance.WriteRegion"));
  EXPECT_TRUE(has(u"DazoRodazaded.Maintenance.ReadMotorExtendedCover"));
  EXPECT_TRUE(has(u"Cavrel.Maintenance.ReadMotorCover"));
  EXPECT_FALSE(has(u"DazoRodazaded.Maintenance.ReadMotorCover"));
  EXPECT_TRUE(has(u"DazoRodazaded.Maintenance.DeleteSource"));
  EXPECT_TRUE(has(u"DazoRodazaded.Maintenance.WriteClassType"));
  EXPECT_FALSE(has(u"DazoRodazaded.Maintenance.BrowseClassType"));  // the front end's list answers it
  shared->FailNext(u"DazoRodazaded.Maintenance.ReadIndustry", 99);
  EXPECT_EQ(shared->TakeFailure(u"DazoRodazaded.Maintenance.ReadIndustry"), 99);
  EXPECT_EQ(shared->TakeFailure(u"DazoRodazaded.Maintenance.ReadIndustry"), std::nullopt);
}

}  // namespace
}  // namespace pelmar::peers
