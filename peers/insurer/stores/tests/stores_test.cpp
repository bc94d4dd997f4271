#include <gtest/gtest.h>

#include "client/text/delimited.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/covernote_store.h"
#include "peers/insurer/stores/ncd_request_store.h"
#include "peers/insurer/stores/parameter_store.h"
#include "peers/insurer/stores/policy_store.h"

namespace pelmar::peers {
namespace {

const std::u16string F(client::FieldSeparator);
const std::u16string P(client::ParamSeparator);
const std::u16string R(client::RecordSeparator);

std::vector<std::u16string> FieldsOf(const HandlerResult& r) { return SplitText(r.returnValue, F); }

// One agent store answers the agent read at the cover-note screen's width and at the agent page's:
// the same agent, field 3 its telephone and field 6 its branch code in both.
TEST(AgentStore, OneStoreAnswersTheAgentReadAtTwoWidths) {
  auto store = std::make_shared<AgentStore>(FixtureAgents(), std::vector<LoginUser>{});
  const std::vector<std::u16string> page = FieldsOf(store->ReadAgent(u"A0001", AgentPageRead()));
  const std::vector<std::u16string> cover = FieldsOf(store->ReadAgent(u"A0001", CoverNoteAgentRead()));
  ASSERT_EQ(page.size(), 17u);
  ASSERT_EQ(cover.size(), 7u);
  EXPECT_EQ(page[1], u"Tan Ah Kow Agency");
  EXPECT_EQ(page[2], u"23, Jalan Telawi 3\r\nBangsar Baru\r\nKuala Lumpur");
  EXPECT_EQ(page[3], u"03-2282 1234");
  EXPECT_EQ(page[6], u"KL");
  EXPECT_EQ(page[12], u"01-Mar-2020");
  EXPECT_EQ(std::vector<std::u16string>(page.begin(), page.begin() + 7), cover);
  // A field added to the store changes the wider view only.
  AgentRecord changed = *store->Agent(u"A0002");
  changed.gstNumber = u"GST-9";
  store->PutAgent(changed);
  EXPECT_EQ(FieldsOf(store->ReadAgent(u"A0002", AgentPageRead()))[15], u"GST-9");
  EXPECT_EQ(FieldsOf(store->ReadAgent(u"A0002", CoverNoteAgentRead())).size(), 7u);
  EXPECT_EQ(store->ReadAgent(u"A9999", AgentPageRead()).error, kUnknownAgent);

  // Installed, each view answers the AppID over the same store.
  Handler pageRead = AgentReadHandler(store), coverRead = AgentReadHandler(store, CoverNoteAgentRead());
  EXPECT_EQ(pageRead(u"agent01", u"A0001").returnValue, store->ReadAgent(u"A0001", AgentPageRead()).returnValue);
  EXPECT_EQ(coverRead(u"agent01", u"A0001").returnValue, JoinText(cover, F));
}

// The parameter reads are views of one parameter: its value, its record, a row of the list.
TEST(SystemParameterStore, EachReadIsAViewOfOneParameter) {
  SystemParameterStore store({{u"1123", u"5"}, {u"1001", u"C"}}, {{u"1123", u"Seconds to wait for ISM"}});
  EXPECT_EQ(store.Read(u"1123", ParameterValue(), 1).returnValue, u"5");
  EXPECT_EQ(store.Read(u"1123", ParameterRecord(), 1).returnValue,
            u"1123" + F + u"Seconds to wait for ISM" + F + u"5" + F + kFixtureParameterStamp);
  EXPECT_EQ(store.Read(u"1001", ParameterRecord(), 1).returnValue, u"1001" + F + F + u"C" + F + kFixtureParameterStamp);
  EXPECT_EQ(store.Read(u"9999", ParameterValue(), 7).error, 7);
  store.SetValue(u"1123", u"9");
  EXPECT_EQ(store.List(ParameterListRow()), u"1001" + F + u"C" + R + u"1123" + F + u"9");
  EXPECT_EQ(store.Find(u"1123")->description, u"Seconds to wait for ISM");
}

// A policy kept at a wider layout than the cover-note screen reads answers each read at its own
// width; risks and empty records are answered as they are.
TEST(PolicyStore, OnePolicyAnswersEachReadAtItsWidth) {
  std::vector<std::u16string> record(129);
  record[2] = u"TAN MEI LING";
  record[126] = u"ENQUIRY ONLY";
  DocumentMap policies = {{u"VPC1", {0, u"VPC1", record}},
                          {u"VPC2", {3, u"VPC2", {u"1\uFFFDWFL 1", u"2\uFFFDWFL 2"}}},
                          {u"VPC3", {5, u"VPC3", {}}}};
  PolicyStore store(policies, {{u"VPR1", {0, u"VPR1", std::vector<std::u16string>(5, u"x")}}});
  const std::u16string read = u"VPC1" + P + u"A0001" + P + u"0";
  auto fieldsOf = [](const HandlerResult& r) { return SplitText(SplitText(r.returnValue, P).at(1), F); };
  EXPECT_EQ(fieldsOf(store.ReadPolicy(read, false)).size(), kPolicyFieldCount);
  std::vector<std::u16string> wide = fieldsOf(store.ReadPolicy(read, false, 129));
  ASSERT_EQ(wide.size(), 129u);
  EXPECT_EQ(wide[2], u"TAN MEI LING");
  EXPECT_EQ(wide[126], u"ENQUIRY ONLY");
  EXPECT_EQ(fieldsOf(store.ReadPolicy(u"VPC2" + P + u"A0001" + P + u"0", false)).size(), 2u);
  EXPECT_EQ(store.ReadPolicy(u"VPC3" + P + u"A0001" + P + u"0", false).returnValue, u"VPC3" + P);
  EXPECT_EQ(store.ReadPolicy(u"VPC9" + P + u"A0001" + P + u"0", false).error, 1);
  EXPECT_EQ(store.ReadPolicy(u"VPC1" + P + u"0", false).error, 98);
  // A renewal stored narrower than its read is padded to the read's width.
  EXPECT_EQ(fieldsOf(store.ReadRenewal(u"VPR1" + P + u"A0001" + P + u"0")).size(), kRenewalFieldCount);
}

// Requests are numbered across kinds, kept whole with their reference, and polled one by one.
TEST(NcdRequestStore, KeepsEachRequestWholeUnderItsReference) {
  NcdRequestStore store;
  std::vector<std::u16string> fields(18);
  fields[0] = u"A-000100";
  const std::u16string first = store.Keep(u"CCL", NcdRequestKind::Cancellation, 0, fields);
  const std::u16string second = store.Keep(u"ISM", NcdRequestKind::IsmRequest, 2, fields);
  EXPECT_EQ(first, u"CCL000001");
  EXPECT_EQ(second, u"ISM000002");
  std::optional<NcdRequest> kept = store.Find(second);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->fields.size(), 18u);
  EXPECT_EQ(kept->fields[0], u"A-000100");
  EXPECT_EQ(kept->fields[3], second);
  EXPECT_EQ(kept->answeredBy, 2u);
  EXPECT_EQ(store.Poll(second), 1);
  EXPECT_EQ(store.Poll(second), 2);
  EXPECT_EQ(store.Polls(first), 0);
  EXPECT_EQ(store.Poll(u"ISM999999"), 0);
  EXPECT_FALSE(store.Find(u"ISM999999"));
  EXPECT_EQ(store.Written().size(), 2u);
}

// Stock control adds ranges and moves unused numbers between agents; the cover-note entry draws
// from, voids and uses the numbers; a number is in one agent's stock at most.
TEST(CoverNoteStock, RangesAreAddedMovedAndCountedWhileEntryUsesThem) {
  CoverNoteStock stock;
  EXPECT_EQ(stock.AddRange(u"A0001", u"A", 501, 505), 5u);
  EXPECT_EQ(stock.AddRange(u"A0002", u"A", 504, 507), 2u);  // 504 and 505 stay with A0001
  EXPECT_EQ(stock.OwnerOf(u"A-000505"), u"A0001");
  EXPECT_EQ(stock.Numbers(u"A0002"), (std::vector<std::u16string>{u"A-000506", u"A-000507"}));
  struct {
    const char16_t* agent;
    const char16_t* series;
    std::int32_t from, to;
  } refused[] = {{u"", u"A", 1, 2}, {u"A0001", u"", 1, 2}, {u"A0001", u"A", 3, 2}, {u"A0001", u"A", -1, 2},
                 {u"A0001", u"A", 999999, 1000000}};
  for (const auto& r : refused) EXPECT_EQ(stock.AddRange(r.agent, r.series, r.from, r.to), 0u) << r.from;
  EXPECT_EQ(StockNumber(u"KL", 999999), u"KL-999999");

  EXPECT_EQ(stock.UseNumber(u"A0001", u"A-000502"), 0);
  EXPECT_EQ(stock.Void(u"A0001", u"A-000503", u"TORN"), 0);
  EXPECT_EQ(stock.UnusedCount(u"A0001", u"A"), 3u);
  EXPECT_EQ(stock.UnusedBefore(u"A-000505"), (std::vector<std::u16string>{u"A-000501", u"A-000504"}));
  // Only the unused numbers move, to the end of the receiving stock; used and voided stay.
  EXPECT_EQ(stock.Transfer(u"A0001", u"A0002", u"A", 501, 504), 2u);
  EXPECT_EQ(stock.Numbers(u"A0001"), (std::vector<std::u16string>{u"A-000502", u"A-000503", u"A-000505"}));
  EXPECT_EQ(stock.Numbers(u"A0002"),
            (std::vector<std::u16string>{u"A-000506", u"A-000507", u"A-000501", u"A-000504"}));
  EXPECT_EQ(stock.FirstUnused(u"A0001"), u"A-000505");
  EXPECT_EQ(stock.FirstUnused(u"A0002"), u"A-000506");
  EXPECT_EQ(stock.UnusedCount(u"A0002"), 4u);
  EXPECT_EQ(stock.UnusedCount(u"A0002", u"B"), 0u);
  EXPECT_EQ(stock.Transfer(u"A0001", u"A0001", u"A", 505, 505), 0u);
  EXPECT_EQ(stock.Transfer(u"A0003", u"A0001", u"A", 501, 510), 0u);  // holds none of them

  // A moved number is the receiving agent's to use or void.
  EXPECT_EQ(stock.UseNumber(u"A0001", u"A-000501"), 2);
  EXPECT_EQ(stock.Void(u"A0001", u"A-000501", u"LOST"), 1);
  EXPECT_EQ(stock.UseNumber(u"A0002", u"A-000501"), 0);
  EXPECT_EQ(stock.UseNumber(u"A0002", u"A-000501"), 1);
  EXPECT_EQ(stock.UseNumber(u"A0001", u"A-000503"), 2);  // voided
  EXPECT_EQ(stock.Void(u"A0001", u"A-000503", u"AGAIN"), 3);
  EXPECT_EQ(stock.VoidReason(u"A-000503"), u"TORN");
  EXPECT_EQ(stock.Void(u"A0001", u"Z-000001", u"LOST"), 2);
  EXPECT_EQ(stock.MarkOf(u"A-000501"), StockMark::Used);
  EXPECT_EQ(stock.MarkOf(u"A-000503"), StockMark::Void);
  EXPECT_FALSE(stock.FirstUnused(u"NOBODY"));
  EXPECT_TRUE(stock.UnusedBefore(u"Z-000001").empty());
}

// The series check answers the longest series a number begins with; a series stock control adds
// is known from then on.
TEST(CoverNoteSeriesStore, FindsTheLongestSeriesAndLearnsNewOnes) {
  CoverNoteSeriesStore series(FixtureCoverNoteSeries());
  EXPECT_EQ(series.Find(u"KL-1")->code, u"KL");
  EXPECT_EQ(series.Find(u"A-000001")->code, u"A");
  EXPECT_FALSE(series.Find(u"K-1"));
  series.Add({u"K", u"Klang", u"M"});
  series.Add({u"", u"nothing", u""});
  EXPECT_EQ(series.Find(u"K-1")->seriesClass, u"M");
  EXPECT_EQ(series.Find(u"KL-1")->code, u"KL");
  EXPECT_EQ(series.All().size(), 4u);
}

}  // namespace
}  // namespace pelmar::peers
