// The stand-in's quotation store and the document reads' agent rule: statuses over the fixture,
// the width of the record, and who may read another agent's proposal or quotation.
#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/quotation/quotation_store.h"

namespace pelmar::peers {
namespace {

// Holds the parameter separator as a one-character string for joining request parts.
const std::u16string P(client::ParamSeparator);

TEST(QuotationStore, ReadStatusesOverTheFixture) {
  // No proposal store is linked, so Q0002's status 2 comes from the stored document itself.
  Handler read = QuotationReadHandler(std::make_shared<QuotationStore>(FixtureQuotations()));
  // Each case gives a session user, a key, the expected status and the expected field count, where
  // 0 means an empty answer.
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
    // An empty answer counts as 0 fields rather than being split.
    EXPECT_EQ(r.returnValue.empty() ? 0u : SplitText(r.returnValue, client::FieldSeparator).size(), c.fields);
  }
  EXPECT_EQ(SplitText(read(u"agent01", u"A0001/Q0002" + P + u"agent01" + P + u"A0001").returnValue,
                      client::FieldSeparator)[3],
            u"A0001/P0001");
  // A key alone is one parameter instead of three, so it is refused with 98.
  EXPECT_EQ(read(u"agent01", u"A0001/Q0001").error, 98);
}

TEST(QuotationStore, WriteNumbersStoresAndRefusesStaleOrProposedQuotations) {
  auto store = std::make_shared<QuotationStore>(FixtureQuotations());
  auto proposals = std::make_shared<ProposalStore>();
  store->LinkProposals(proposals);
  const std::u16string now = u"14-Dec-2026 10:30:00 AM";
  std::vector<std::u16string> record(kQuotationFieldCount);
  record[1] = u"TAN";
  // A non-empty field 3 shows that Write clears it.
  record[3] = u"ignored";
  auto write = [&](const std::u16string& key, const std::vector<std::u16string>& fields) {
    return store->Write(key + P + u"agent01" + P + u"A0001" + P + JoinText(fields, client::FieldSeparator), now);
  };

  // A new quotation: one past the agent's highest number, stored with the date.
  HandlerResult r = write(u"", record);
  // Q0001 and Q0002 exist, so the new key is Q0003; the next new one becomes Q0004.
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.returnValue, u"A0001/Q0003" + P + now);
  auto stored = store->Find(u"A0001/Q0003");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->fields[0], now);
  EXPECT_EQ(stored->fields[1], u"TAN");
  EXPECT_EQ(stored->fields[3], u"");
  EXPECT_EQ(write(u"", record).returnValue.substr(0, 11), u"A0001/Q0004");

  // The cases run in order on Q0003. The first echoes the stored date and stores `now` again,
  // which is why the second case's older date is stale.
  struct Case {
    const char* name;
    std::u16string key, date;
    std::int32_t status;
  } cases[] = {{"the date as stored", u"A0001/Q0003", now, 0},
               {"a stale date", u"A0001/Q0003", u"13-Dec-2026 09:00:00 AM", 1},
               {"a key the store does not hold", u"A0001/Q0999", u"", 1}};
  for (const Case& c : cases) {
    record[0] = c.date;
    EXPECT_EQ(write(c.key, record).error, c.status) << c.name;
  }
  record[0] = now;
  // Three parameters with no record are refused with 98, as is a record of 10 fields on the next
  // line.
  EXPECT_EQ(store->Write(u"A0001/Q0003" + P + u"agent01" + P + u"A0001", now).error, 98);
  EXPECT_EQ(write(u"A0001/Q0003", std::vector<std::u16string>(10)).error, 98);

  // Once a saved proposal names it, the quotation reads 2 with the proposal and is not written.
  std::vector<std::u16string> proposal(kProposalFieldCount);
  // The store holds the same shared pointer, so a proposal put after linking still freezes Q0003.
  proposal[kProposalQuotationSlot] = u"A0001/Q0003";
  proposals->Put(u"A0001/P0042", {0, u"", proposal});
  EXPECT_EQ(write(u"A0001/Q0003", record).error, 2);
  r = store->Read(u"A0001/Q0003" + P + u"agent01" + P + u"A0001");
  EXPECT_EQ(r.error, 2);
  EXPECT_EQ(SplitText(r.returnValue, client::FieldSeparator)[3], u"A0001/P0042");
}

TEST(QuotationWriteHandler, OnlyTheSessionAgentsQuotations) {
  Handler write = QuotationWriteHandler(std::make_shared<QuotationStore>(FixtureQuotations()));
  const std::u16string data = JoinText(std::vector<std::u16string>(kQuotationFieldCount), client::FieldSeparator);
  EXPECT_EQ(write(u"agent01", u"" + P + u"agent01" + P + u"A0001" + P + data).error, 0);
  EXPECT_EQ(write(u"agent02", u"" + P + u"agent02" + P + u"A0001" + P + data).error, 1);
  EXPECT_EQ(write(u"agent02", u"A0001/Q0001" + P + u"agent02" + P + u"A0002" + P + data).error, 1);
  EXPECT_EQ(write(u"agent01", u"A0001/Q0001" + P + u"agent01" + P + u"A0001" + P + data).error, 0);
}

// The request's own agent parameter, A0002, does not decide access; only the session user does.
TEST(ProposalReadHandler, AnotherAgentsProposalOnlyToHeadOfficeAndManagers) {
  Handler read = ProposalReadHandler(std::make_shared<ProposalStore>(FixtureProposals()));
  const std::u16string tail = P + u"x" + P + u"A0002" + P + u"0";
  EXPECT_EQ(read(u"agent01", u"A0001/P0001" + tail).error, 0);
  EXPECT_EQ(read(u"agent02", u"A0001/P0001" + tail).error, 1);
  EXPECT_EQ(read(u"head01", u"A0001/P0001" + tail).error, 0);
  EXPECT_EQ(read(u"manager01", u"A0001/P0001" + tail).error, 0);
}

// Maps a 184-field save string to the read layout: read slot 182 takes save field 183, while slots
// 109 and 181 keep their own indices.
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
