// The stand-in's quotation store and the document reads' agent rule: statuses over the fixture,
// the width of the record, and who may read another agent's proposal or quotation.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/quotation/quotation_store.h"

namespace pelmar::peers {
namespace {

const std::u16string P(client::ParamSeparator);

TEST(QuotationStore, ReadStatusesOverTheFixture) {
  Handler read = QuotationReadHandler(std::make_shared<QuotationStore>(FixtureQuotations()));
  struct Case {
    std::u16string user, key;
    std::int32_t status;
    std::size_t fields;
  } cases[] = {{u"agent01", u"A0001/Q0001", 0, kQuotationFieldCount},
               {u"agent01", u"A0001/Q0002", 2, kQuotationFieldCount},
               {u"agent01", u"A0001/Q0009", 1, 0},
               {u"agent02", u"A0001/Q0001", 1, 0},  // another agent's
               {u"head01", u"A0001/Q0001", 0, kQuotationFieldCount},
               {u"manager01", u"A0001/Q0001", 0, kQuotationFieldCount},
               {u"clerk01", u"A0001/Q0001", 1, 0},
               {u"nobody", u"A0001/Q0001", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.user + u" " + c.key));
    // The agent part the request carries does not decide: the session's user does.
    HandlerResult r = read(c.user, c.key + P + c.user + P + u"A0001");
    EXPECT_EQ(r.error, c.status);
    EXPECT_EQ(r.returnValue.empty() ? 0u : SplitText(r.returnValue, client::FieldSeparator).size(), c.fields);
  }
  EXPECT_EQ(SplitText(read(u"agent01", u"A0001/Q0002" + P + u"agent01" + P + u"A0001").returnValue,
                      client::FieldSeparator)[3],
            u"A0001/P0001");
  EXPECT_EQ(read(u"agent01", u"A0001/Q0001").error, 98);
}

TEST(ProposalReadHandler, AnotherAgentsProposalOnlyToHeadOfficeAndManagers) {
  Handler read = ProposalReadHandler(std::make_shared<ProposalStore>(FixtureProposals()));
  const std::u16string tail = P + u"x" + P + u"A0002" + P + u"0";
  EXPECT_EQ(read(u"agent01", u"A0001/P0001" + tail).error, 0);
  EXPECT_EQ(read(u"agent02", u"A0001/P0001" + tail).error, 1);
  EXPECT_EQ(read(u"head01", u"A0001/P0001" + tail).error, 0);
  EXPECT_EQ(read(u"manager01", u"A0001/P0001" + tail).error, 0);
}

TEST(ProposalStore, ASaveStringIsReadWithTheRiskLocationInItsReadSlot) {
  std::vector<std::u16string> save(184);
  for (std::size_t i = 0; i < save.size(); ++i) save[i] = u"s" + FromUtf8(std::to_string(i));
  std::vector<std::u16string> read = ReadLayoutOfSaveString(JoinText(save, client::FieldSeparator));
  ASSERT_EQ(read.size(), kProposalFieldCount);
  EXPECT_EQ(read[181], u"s181");
  EXPECT_EQ(read[182], u"s183");
  EXPECT_EQ(read[109], u"s109");
}

}  // namespace
}  // namespace pelmar::peers
