// The stand-in's system-parameter operations: the record's stamps and refusals, the parameter
// list by part of a code, and the updates with their stamps and the security refusal.
#include <gtest/gtest.h>

#include "peers/insurer/codemaster/sysparam_handlers.h"
#include "peers/insurer/common/frontend_handlers.h"
#include "platform/automation/clock.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

const std::u16string F = u"\uFFFE";
const std::u16string R = u"\uFFFF";

std::u16string Items(int count, const std::u16string& first = u"A") {
  std::u16string items = first;
  for (int i = 1; i < count; ++i) items += u"\uFFFDI" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
  return items;
}

class SystemParameterHandlersTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualClock> now = std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(9, 0, 0));
  ScopedClock scoped{now};
  SystemParameterState state;
  void SetUp() override {
    state.parameters = std::make_shared<SystemParameterStore>(FixtureSystemParameters());
    state.agents = std::make_shared<AgentStore>(std::vector<AgentRecord>{}, FixtureLoginUsers());
    state.record = std::make_shared<SystemParameterRecordStore>();
  }
  HandlerResult Run(const std::u16string& operation, const std::u16string& input, const std::u16string& user = u"clerk01") {
    return RunSystemParameterOperation(state, u"DazoRodazaded.Maintenance." + operation, user, input);
  }
};

TEST_F(SystemParameterHandlersTest, TheRecordIsCreatedThenChangedWithTheStampRead) {
  EXPECT_EQ(Run(u"ReadSystemParameter", u"").error, 1);
  struct Case {
    std::u16string stamp;  // "*" the stamp kept now
    std::u16string items;
    std::int32_t error;
  };
  const Case cases[] = {
      {u"", Items(62), 99},                 // one item short
      {u"", Items(63) + u"\uFFFD", 99},     // a separator pasted into an item
      {u"", Items(62) + u"\uFFFEX", 99},
      {u"OLD", Items(63), 1},               // a stamp while none is kept
      {u"", Items(63), 0},                  // created
      {u"", Items(63, u"B"), 1},            // a second creation in between
      {u"01-Jan-2024 09:00:00 AM", Items(63, u"C"), 1},
      {u"*", Items(63, u"D"), 0},           // changed with the stamp read
  };
  std::u16string kept;
  for (const Case& c : cases) {
    const std::u16string stamp = c.stamp == u"*" ? kept.substr(0, kept.find(F)) : c.stamp;
    HandlerResult r = Run(u"WriteSystemParameter", stamp + F + c.items);
    EXPECT_EQ(r.error, c.error) << c.error;
    if (c.error == 0) {
      EXPECT_EQ(r.returnValue.substr(r.returnValue.find(F) + 1), c.items);
      EXPECT_NE(r.returnValue.substr(0, r.returnValue.find(F)), stamp);
      kept = r.returnValue;
    }
    EXPECT_EQ(state.record->Record(), kept);
  }
  EXPECT_EQ(Run(u"ReadSystemParameter", u"").returnValue, kept);
  // Two saves in the same second still get different stamps.
  EXPECT_EQ(kept.substr(0, kept.find(F)), u"14-Jun-2024 09:00:01 AM");
}

TEST_F(SystemParameterHandlersTest, TheListByPartOfACode) {
  HandlerResult all = Run(u"BrowseSystemParameter", u"");
  EXPECT_EQ(all.error, 0);
  EXPECT_EQ(all.returnValue.substr(0, all.returnValue.find(R)),
            u"1001" + F + u"Third-party cover codes" + F + u"TP" + F + kFixtureParameterStamp);
  HandlerResult part = Run(u"BrowseSystemParameter", u"112");
  std::vector<std::u16string> codes;
  for (std::size_t start = 0; start <= part.returnValue.size();) {
    codes.push_back(part.returnValue.substr(start, 4));
    std::size_t next = part.returnValue.find(R, start);
    if (next == std::u16string::npos) break;
    start = next + 1;
  }
  EXPECT_EQ(codes, (std::vector<std::u16string>{u"1112", u"1120", u"1122", u"1123"}));
  EXPECT_EQ(Run(u"BrowseSystemParameter", u"9999").error, 1);
}

TEST_F(SystemParameterHandlersTest, UpdatesAndTheSecurityParameters) {
  struct Case {
    const char16_t* user;
    const char16_t* code;
    std::int32_t error;
  };
  const Case cases[] = {
      {u"agent01", u"1111", 0}, {u"agent01", u"1115", kSecurityRefused}, {u"agent01", u"1120", kSecurityRefused},
      {u"agent01", u"1112", kSecurityRefused}, {u"agent01", u"1121", 1}, {u"agent01", u"1123", 0},
      {u"clerk01", u"1120", 0}, {u"nobody", u"1120", kSecurityRefused}, {u"clerk01", u"9999", 1},
      // 1122 admits the users who may change the others: a user it does not admit cannot add himself.
      {u"agent01", u"1122", kSecurityRefused}, {u"agent01", u"01122", kSecurityRefused},
      {u"clerk01", u"1122", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user, c.user + 7) + " " + std::string(c.code, c.code + 4));
    auto before = state.parameters->Find(c.code);
    now->AdvanceMs(1000);
    EXPECT_EQ(Run(u"UpdateSystemParameter", std::u16string(c.code) + u"\uFFFB NEW ", c.user).error, c.error);
    auto after = state.parameters->Find(c.code);
    if (c.error == 0) {
      EXPECT_EQ(after->value, u" NEW ");
      EXPECT_NE(after->stamp, before->stamp);
    } else if (before) {
      EXPECT_EQ(after->value, before->value);
      EXPECT_EQ(after->stamp, before->stamp);
    }
  }
  // A value holding a field or row separator is not stored: every read of it would be shifted.
  for (const std::u16string value : {u"A\uFFFEB", u"A\uFFFFB"}) {
    EXPECT_EQ(Run(u"UpdateSystemParameter", u"1123\uFFFB" + value, u"clerk01").error, 99);
    EXPECT_EQ(state.parameters->Find(u"1123")->value, u" NEW ");
  }
  EXPECT_EQ(Run(u"UpdateSystemParameter", u"1123\uFFFBA;B", u"clerk01").error, 0);
  // A refusal queued for a code answers 1 once.
  state.refuseNextUpdate.insert(u"1123");
  EXPECT_EQ(Run(u"UpdateSystemParameter", u"1123\uFFFBX").error, 1);
  EXPECT_EQ(Run(u"UpdateSystemParameter", u"1123\uFFFBX").error, 0);
}

}  // namespace
}  // namespace pelmar::peers
