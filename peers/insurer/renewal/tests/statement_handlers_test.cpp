// The stand-in's statement of account: the agent's transactions of the range, the totals, and the
// replies given on request.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/renewal/statement_handlers.h"
#include "platform/xml/dom_document.h"

namespace pelmar::peers {
namespace {

// Builds the three-part input StatementAccount splits, joined with client::ParamSeparator.
std::u16string Query(std::u16string_view agent, std::u16string_view from, std::u16string_view to) {
  const std::u16string P(client::ParamSeparator);
  return std::u16string(agent) + P + std::u16string(from) + P + std::u16string(to);
}

// Collects the text of every Date element in document order. A load failure is recorded as a test
// failure, but the function still returns what it gathered.
std::vector<std::u16string> Dates(const std::u16string& xml) {
  xml::DomDocument document;
  EXPECT_TRUE(document.LoadXml(xml));
  std::vector<std::u16string> dates;
  for (const auto& date : document.GetElementsByTagName(u"Date")) dates.push_back(date.Text());
  return dates;
}

// Each case checks the status. For status 0 it also checks the dates in order; otherwise the text
// must be empty. The first case shows that both bounds are inclusive and that A0001's February
// record is left out.
TEST(StatementHandlers, AgentRangeAndStatuses) {
  StatementState state;
  state.data = FixtureStatementData();
  struct Case {
    const char* name;
    std::u16string input;
    std::int32_t status;
    std::vector<std::u16string> dates;
  } cases[] = {
      {"January of A0001, both days included", Query(u"A0001", u"03/01/2020", u"21/01/2020"), 0,
       {u"03/01/2020", u"10/01/2020", u"21/01/2020"}},
      {"the other agent", Query(u"A0002", u"01/01/2020", u"31/12/2020"), 0, {u"15/01/2020"}},
      {"nothing in the range", Query(u"A0001", u"01/03/2020", u"31/03/2020"), 1, {}},
      {"unknown agent", Query(u"Z9999", u"01/01/2020", u"31/12/2020"), 1, {}},
      {"a date that is no date", Query(u"A0001", u"x", u"31/12/2020"), 5, {}},
      {"two parts", u"A0001" + std::u16string(client::ParamSeparator) + u"01/01/2020", 5, {}},
      {"95 on request", Query(u"S0095", u"01/01/2020", u"31/01/2020"), 95, {}},
      {"99 on request", Query(u"S0099", u"01/01/2020", u"31/01/2020"), 99, {}},
  };
  // One state serves every case, since StatementAccount only reads the data.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reply = StatementAccount(state, c.input);
    EXPECT_EQ(reply.error, c.status);
    if (c.status == 0) EXPECT_EQ(Dates(reply.returnValue), c.dates);
    else EXPECT_EQ(reply.returnValue, u"");
  }
}

TEST(StatementHandlers, ReplyShapes) {
  StatementState state;
  state.data = FixtureStatementData();
  // The generated entry is added only in this test, so the status cases never see it.
  state.data.generatedRecords[u"S5000"] = 5000;

  const auto a0001 = StatementAccount(state, Query(u"A0001", u"01/01/2020", u"31/01/2020")).returnValue;
  xml::DomDocument document;
  ASSERT_TRUE(document.LoadXml(a0001));
  // Item 0 of Gross is the one inside TotalOutstanding, because the totals are written before any
  // record.
  EXPECT_EQ(document.GetElementsByTagName(u"Gross").Item(0).Text(), u"4430.50");
  EXPECT_EQ(document.GetElementsByTagName(u"TotalReceiptUnmatched").Item(0).Text(), u"1234.5");
  // The first January record of A0001 has an empty payment, so its element reads back as empty
  // text.
  EXPECT_EQ(document.GetElementsByTagName(u"PaymentAmount").Item(0).Text(), u"");
  // Item 2 is the third January record, whose LF survives escaping and parsing.
  EXPECT_EQ(document.GetElementsByTagName(u"Desc").Item(2).Text(), u"Endt\nAD");

  const auto bad = StatementAccount(state, Query(u"S0BAD", u"01/01/2020", u"31/01/2020"));
  EXPECT_EQ(bad.error, 0);
  // Status 0 with a body LoadXml rejects. The same document object is then reused for the next
  // load.
  EXPECT_FALSE(document.LoadXml(bad.returnValue));

  const auto empty = StatementAccount(state, Query(u"S0EMPTY", u"01/01/2020", u"31/01/2020"));
  ASSERT_TRUE(document.LoadXml(empty.returnValue));
  // S0EMPTY takes the range path, and its only record has an empty gross amount.
  EXPECT_EQ(document.GetElementsByTagName(u"GrossAmount").Item(0).Text(), u"");

  const auto generated = StatementAccount(state, Query(u"S5000", u"01/01/2020", u"31/01/2020"));
  ASSERT_TRUE(document.LoadXml(generated.returnValue));
  // The range plays no part for a generated statement, so all 5000 records are present.
  EXPECT_EQ(document.GetElementsByTagName(u"Record").Length(), 5000);
}

}  // namespace
}  // namespace pelmar::peers
