// The stand-in's policy enquiry operations: a policy by its cover note, an endorsement, the
// endorsement history by policy and by vehicle.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/enquiry/policy_enquiry_handlers.h"

namespace pelmar::peers {
namespace {

// Joins the given parameters with the client's parameter separator, which is the input form every
// handler here reads. For example, In({a, b, c}) gives a, separator, b, separator, c.
std::u16string In(std::initializer_list<std::u16string> parts) {
  return JoinText(std::vector<std::u16string>(parts), client::ParamSeparator);
}

class PolicyEnquiryHandlersTest : public ::testing::Test {
 protected:
  // SetUp runs after the member initializer below has already loaded state->data, so the policies
  // are there to put into the store.
  void SetUp() override {
    state->policies = std::make_shared<PolicyStore>();
    for (const auto& [key, document] : state->data.policies) state->policies->PutPolicy(key, document);
  }
  std::shared_ptr<PolicyEnquiryStandIn> state = [] {
    auto s = std::make_shared<PolicyEnquiryStandIn>();
    s->data = FixturePolicyEnquiryData();
    return s;
  }();
};

// The reply is the key as sent, then the policy's fields. The lower-case "a-000110" still finds
// the note, and field 26 then carries the policy number.
TEST_F(PolicyEnquiryHandlersTest, APolicyByItsCoverNoteCarriesThePolicyNumberInField26) {
  HandlerResult r = ReadPolicyByCoverNote(*state, In({u"a-000110", u"AG001", u"0"}));
  EXPECT_EQ(r.error, 0);
  const auto parts = SplitText(r.returnValue, client::ParamSeparator);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], u"a-000110");
  const auto fields = SplitText(parts[1], client::FieldSeparator);
  ASSERT_EQ(fields.size(), kPolicyFieldCount);
  EXPECT_EQ(fields[26], u"VPC0000110");
  EXPECT_EQ(fields[2], u"TAN AH KOW");
  EXPECT_EQ(fields[128], u"01");

  // A policy read keeps the cover-note number there.
  HandlerResult read = state->policies->ReadPolicy(In({u"VPC0000110", u"AG001", u"0"}), false);
  // Read by its policy number, the same document shows the cover note in field 26. So what field
  // 26 holds depends on which key the read used.
  EXPECT_EQ(SplitText(SplitText(read.returnValue, client::ParamSeparator)[1], client::FieldSeparator)[26], u"A-000110");

  // An unknown cover note gives error 1. A bare number with no further parameters gives error 98.
  EXPECT_EQ(ReadPolicyByCoverNote(*state, In({u"A-000999", u"AG001", u"0"})).error, 1);
  EXPECT_EQ(ReadPolicyByCoverNote(*state, u"A-000110").error, 98);
}

// Each case gives the input, the expected error, and the field count of the reply. A count of zero
// means the reply is expected to be empty.
TEST_F(PolicyEnquiryHandlersTest, Endorsements) {
  struct Case {
    std::u16string input;
    std::int32_t error;
    std::size_t fields;
  } cases[] = {
      {In({u"VPC0000110", u"1", u"10-Jun-2026", u"AG001", u"0"}), 0, kPolicyFieldCount},
      {In({u"vpc0000110", u"1", u"10-JUN-2026", u"AG001", u"0"}), 0, kPolicyFieldCount},
      {In({u"VPC0000110", u"2", u"10-Jun-2026", u"AG001", u"0"}), 1, 0},
      {In({u"VPC0000110", u"1", u"10-Jun-2026"}), 98, 0},
  };
  // The second case shows that the policy number and the date match regardless of case.
  // Endorsement 2 is not found, and dropping the last two parameters gives error 98.
  for (const auto& c : cases) {
    HandlerResult r = ReadEndorsement(*state, c.input);
    EXPECT_EQ(r.error, c.error);
    // An empty reply is counted as zero fields without being split.
    EXPECT_EQ(r.returnValue.empty() ? 0 : SplitText(r.returnValue, client::FieldSeparator).size(), c.fields);
  }
}

// The added record holds an apostrophe in its policy and its vehicle. Search code 0 finds it by
// policy and code 1 by vehicle, whether the key arrives doubled or raw.
TEST_F(PolicyEnquiryHandlersTest, HistoryByPolicyOrVehicleAsSentAndMatchedUndoubled) {
  state->data.history.push_back({u"VP'01", u"1", u"01/01/2020", u"31/12/2020", u"W'1", u"1", u"01/01/2020"});
  struct Case {
    std::u16string input;
    std::int32_t error;
    std::size_t records;
  } cases[] = {
      {In({u"VPC0000110", u"AG001", u"0"}), 0, 2},
      {In({u"wqa 1100", u"AG001", u"1"}), 0, 3},
      {In({u"VP''01", u"AG001", u"0"}), 0, 1},   // the search page's form
      {In({u"VP'01", u"AG001", u"0"}), 0, 1},    // the history tab's form
      {In({u"W''1", u"AG001", u"1"}), 0, 1},
      {In({u"NONE", u"AG001", u"0"}), 1, 0},
      {In({u"VPC0000110", u"AG001", u"2"}), 98, 0},
  };
  for (const auto& c : cases) {
    HandlerResult r = FindEndorsementHistory(*state, c.input);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.input);
    EXPECT_EQ(r.returnValue.empty() ? 0 : SplitText(r.returnValue, client::RecordSeparator).size(), c.records);
  }
  // The fourth request sent (index 2) is logged with its AppID and its input exactly as sent, with
  // the apostrophes still doubled.
  EXPECT_EQ(state->requests[2], u"Cavrel.Policy.FindEH|" + In({u"VP''01", u"AG001", u"0"})) << "recorded as sent";
  // With the limit at 1, a policy with two history records gives error 2. A policy with one record
  // still answers, here with seven fields.
  state->data.historyLimit = 1;
  EXPECT_EQ(FindEndorsementHistory(*state, In({u"VPC0000110", u"AG001", u"0"})).error, 2);
  EXPECT_EQ(SplitText(FindEndorsementHistory(*state, In({u"VPC0000090", u"AG001", u"0"})).returnValue,
                      client::FieldSeparator)
                .size(),
            7u);
}

}  // namespace
}  // namespace pelmar::peers
