/*
 * Drives the agency handlers through Handle with a fixture in which agent A0001 has issued, voided
 * and cancelled cover notes and AG001 has one issued note. One test checks the used-cover-note
 * listing against exact XML for several ranges and for malformed requests. Another checks that
 * only accepted production updates are recorded and that GL postings are counted. The last checks
 * that a queued failure is answered once per AppID without the handler acting.
 */
#include "peers/insurer/admin/agency_handlers.h"

#include <gtest/gtest.h>

#include "platform/automation/ustring.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {
namespace {

// Joins request parameters with U+FFFB, the separator the handlers split on.
std::u16string Params(std::initializer_list<std::u16string> items) { return JoinText(items, u"\uFFFB"); }

class AgencyHandlersTest : public ::testing::Test {
 protected:
  // Each stock call is expected to return 0, so that the later expectations test the fixture
  // described below.
  AgencyHandlersTest() {
    AddFixtureStock(store->stock);
    // A0001 holds A-000501 to A-000520: 501 issued, 503 voided; AG001's A-000001 issued.
    EXPECT_EQ(store->stock.UseNumber(u"A0001", u"A-000501"), 0);
    store->Add(u"A-000501", {0, CoverNoteFields({{2, u"15-Mar-2005 10:30"}, {3, u"TAN & SONS <KL>"}, {27, u"PC"},
                                                  {28, u"15-Mar-2005"}, {29, u"14-Mar-2006"}})});
    EXPECT_EQ(store->stock.Void(u"A0001", u"A-000503", u"spoilt"), 0);
    EXPECT_EQ(store->stock.UseNumber(u"AG001", u"A-000001"), 0);
    // A-000505 issued, then cancelled (its read status 2).
    EXPECT_EQ(store->stock.UseNumber(u"A0001", u"A-000505"), 0);
    // Read status 2 on the stored note is what makes the listing show A-000505 as cancelled.
    store->Add(u"A-000505", {2, CoverNoteFields({{3, u"LIM"}})});
  }
  std::shared_ptr<CoverNoteStore> store = std::make_shared<CoverNoteStore>();
  AgencyHandlers handlers{store, std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers())};
};

TEST_F(AgencyHandlersTest, UsedCoverNotesOfARange) {
  // The listing is dated with the current day, so the expectation formats now the same way.
  const std::u16string today = vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy");
  const std::u16string head = u"<UsedCoverNotes><AgentCode>A0001</AgentCode><AgentName>";
  // An issued note carries the date part of its field 2, its insured name with &, < and > escaped,
  // and its class, effective date and expiry date from fields 27 to 29.
  const std::u16string issued =
      u"<CoverNote><CoverNoteNumber>A-000501</CoverNoteNumber><Status>I</Status><IssueDate>15-Mar-2005</IssueDate>"
      u"<InsuredName>TAN &amp; SONS &lt;KL&gt;</InsuredName><Class>PC</Class><EffectiveDate>15-Mar-2005"
      u"</EffectiveDate><ExpiryDate>14-Mar-2006</ExpiryDate></CoverNote>";
  // A voided note and a cancelled note both list as status C, with no details.
  const std::u16string voided = u"<CoverNote><CoverNoteNumber>A-000503</CoverNoteNumber><Status>C</Status></CoverNote>";
  const std::u16string cancelled =
      u"<CoverNote><CoverNoteNumber>A-000505</CoverNoteNumber><Status>C</Status></CoverNote>";
  // The agent name comes from the fixture list, so the expectation follows whatever name A0001
  // carries there.
  const std::u16string name = *[&] {
    auto a = FixtureAgents();
    return std::optional<std::u16string>(
        std::find_if(a.begin(), a.end(), [](const AgentRecord& r) { return r.code == u"A0001"; })->name);
  }();
  // Each request holds the user, agent code, series, first number and last number. Notes appear in
  // number order, and the range 502 to 503 yields only the voided 503.
  struct Case {
    std::u16string input;
    std::int32_t error;
    std::u16string answer;
  } cases[] = {
      {Params({u"agent01", u"A0001", u"A", u"501", u"550"}), 0,
       head + name + u"</AgentName><Date>" + today + u"</Date>" + issued + voided + cancelled + u"</UsedCoverNotes>"},
      {Params({u"agent01", u"A0001", u"A", u"502", u"503"}), 0,
       head + name + u"</AgentName><Date>" + today + u"</Date>" + voided + u"</UsedCoverNotes>"},
      // Unused numbers only, another agent's notes, another series: none.
      {Params({u"agent01", u"A0001", u"A", u"506", u"550"}), kNoUsedCoverNotes, u""},
      {Params({u"agent01", u"A0002", u"A", u"501", u"550"}), kNoUsedCoverNotes, u""},
      {Params({u"agent01", u"A0001", u"B", u"501", u"550"}), kNoUsedCoverNotes, u""},
      // Requests the listing cannot come from.
      {Params({u"agent01", u"A0001", u"A", u"550", u"501"}), kAgencyBadRequest, u""},
      {Params({u"agent01", u"A0001", u"A", u"5x1", u"550"}), kAgencyBadRequest, u""},
      {Params({u"agent01", u"A0001", u"A", u"-1", u"550"}), kAgencyBadRequest, u""},
      {Params({u"agent01", u"A0001", u"A", u"1", u"999999"}), kAgencyBadRequest, u""},
      {Params({u"agent01", u"A0001", u"", u"501", u"550"}), kAgencyBadRequest, u""},
      {Params({u"agent01", u"A0001", u"A", u"501"}), kAgencyBadRequest, u""},
  };
  // The converted input labels the case that failed.
  for (const Case& c : cases) {
    const HandlerResult r = handlers.Handle(kReadUsedCoverNoteAppId, c.input);
    EXPECT_EQ(r.error, c.error) << ToUtf8(c.input);
    EXPECT_EQ(r.returnValue, c.answer) << ToUtf8(c.input);
  }
}

TEST_F(AgencyHandlersTest, ProductionUpdatesAndPostings) {
  // The month must be 1 to 12 and the year four digits; a December-to-November span and an empty
  // agent code are both accepted.
  struct Case {
    std::u16string appId, input;
    std::int32_t error;
  } cases[] = {
      {kUpdateProductionAppId, Params({u"2005", u"1", u"2005", u"3", u"A0001"}), 0},
      {kUpdateProductionAppId, Params({u"2004", u"12", u"2005", u"11", u""}), 0},
      {kUpdateProductionAppId, Params({u"2005", u"13", u"2005", u"3", u"A0001"}), kAgencyBadRequest},
      {kUpdateProductionAppId, Params({u"2005", u"0", u"2005", u"3", u"A0001"}), kAgencyBadRequest},
      {kUpdateProductionAppId, Params({u"05", u"1", u"2005", u"3", u"A0001"}), kAgencyBadRequest},
      {kUpdateProductionAppId, Params({u"2005", u"1", u"2005", u"3"}), kAgencyBadRequest},
      {kUpdateBusinessProductionAppId, u"A0001", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(handlers.Handle(c.appId, c.input).error, c.error) << ToUtf8(c.input);
  const auto updates = handlers.ProductionUpdates();
  // Three requests were accepted: two production updates and one business production update, each
  // kept as its AppID and input in the order handled.
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].second, cases[0].input);
  EXPECT_EQ(updates[2], std::make_pair(std::u16string(kUpdateBusinessProductionAppId), std::u16string(u"A0001")));

  // Each GL posting is counted, whatever its input.
  EXPECT_EQ(handlers.Handle(kGlPostingAppId, u"").error, 0);
  EXPECT_EQ(handlers.Handle(kGlPostingAppId, u"").error, 0);
  EXPECT_EQ(handlers.Postings(), 2);
}

TEST_F(AgencyHandlersTest, AQueuedFailureIsAnsweredOnceWithoutActing) {
  // Failures are queued per AppID, so the three queues do not affect each other.
  handlers.QueueFailure(kGlPostingAppId, 7);
  handlers.QueueFailure(kUpdateProductionAppId, 5);
  handlers.QueueFailure(kReadUsedCoverNoteAppId, 9);
  EXPECT_EQ(handlers.Handle(kGlPostingAppId, u"").error, 7);
  // The posting that failed was not counted.
  EXPECT_EQ(handlers.Postings(), 0);
  EXPECT_EQ(handlers.Handle(kGlPostingAppId, u"").error, 0);
  EXPECT_EQ(handlers.Postings(), 1);
  EXPECT_EQ(handlers.Handle(kUpdateProductionAppId, Params({u"2005", u"1", u"2005", u"3", u"A0001"})).error, 5);
  // The update that failed was not recorded either.
  EXPECT_TRUE(handlers.ProductionUpdates().empty());
  const auto listing = Params({u"agent01", u"A0001", u"A", u"501", u"550"});
  EXPECT_EQ(handlers.Handle(kReadUsedCoverNoteAppId, listing).error, 9);
  // The queued 9 has been used, so the same listing now succeeds.
  EXPECT_EQ(handlers.Handle(kReadUsedCoverNoteAppId, listing).error, 0);
}

}  // namespace
}  // namespace pelmar::peers
