// The amendment's spelling of the extended-cover lookup answers from the cover-note data, as the
// cover-note spelling does.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "peers/insurer/amendment/amendment_handlers.h"

namespace pelmar::peers {
namespace {

TEST(AmendmentHandlers, BothSpellingsOfTheExtendedCoverLookupGiveOneDataSet) {
  auto state = std::make_shared<CoverNoteState>();
  state->data = FixtureCoverNoteData();
  auto handlers = AmendmentHandlers(state);
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].first, u"CavrelBS.Find.FindExtendedCoverDetails");
  for (const std::u16string input : {u"P01\uFFFBTP", u"C01\uFFFBCO", u"X\uFFFB01", u""}) {
    SCOPED_TRACE(ToUtf8(input));
    HandlerResult amendment = handlers[0].second(u"admin01", input);
    HandlerResult coverNote = FindExtendedCoverDetails(state->data, input);
    EXPECT_EQ(amendment.error, coverNote.error);
    EXPECT_EQ(amendment.returnValue, coverNote.returnValue);
  }
  EXPECT_FALSE(handlers[0].second(u"admin01", u"P01\uFFFBTP").returnValue.empty());
  // The data is read at the request: a change to the cover-note data is seen by both spellings.
  state->data = CoverNoteData{};
  EXPECT_EQ(handlers[0].second(u"admin01", u"P01\uFFFBTP").returnValue, u"");
}

// A cover note as the issue workflow files it, read by the administrator.
TEST(AmendmentHandlers, TheAdministratorsReadIsAViewOfTheCoverNoteStore) {
  auto notes = std::make_shared<CoverNoteStore>();
  notes->Add(u"A-000501", {0, CoverNoteFields({{2, u"14/06/2024 10:00:00 AM"}, {3, u"TAN AH KOW"}, {24, u"350.00"},
                                              {66, u"R"}, {67, u"N"}, {89, u"x89"}, {90, u"01-Jan-2000"},
                                              {93, u"M"}, {99, u"IC1"}, {100, u"OCC1"}, {101, u"DOB1"},
                                              {110, u"C0001"}, {113, u"SON"}, {114, u"RED"}, {117, u"DOB"},
                                              {136, u"True"}, {145, u"01-Jan-2023"}, {155, u"EX1"},
                                              {159, u"12.50"}, {163, u"5.00"}, {172, u"OCC"}, {205, u"KL"},
                                              {206, u"01"}})});
  auto agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
  InsurerServer server(InsurerConfig());
  auto state = InstallAmendmentReadHandler(server, notes, agents);

  HandlerResult read = ReadCoverNoteForAdmin(*state, u"clerk01", u"A-000501\uFFFBA0001\uFFFB0");
  ASSERT_EQ(read.error, 0);
  std::vector<std::u16string> f;
  for (std::size_t start = 0;;) {
    std::size_t at = read.returnValue.find(u'\uFFFE', start);
    f.push_back(read.returnValue.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) break;
    start = at + 1;
  }
  ASSERT_EQ(f.size(), kAdminRecordFieldCount);
  const std::pair<std::size_t, std::u16string> expected[] = {
      {3, u"TAN AH KOW"}, {24, u"350.00"}, {66, u"R"},   {89, u"x89"},   {93, u"01-Jan-2000"}, {96, u"M"},
      {102, u"IC1"},      {103, u"OCC1"},  {104, u"DOB1"}, {113, u"C0001"}, {116, u"SON"},     {117, u"RED"},
      {118, u"DOB"},      {132, u"True"},  {141, u"01-Jan-2023"}, {151, u"EX1"}, {154, u"12.50"}, {156, u"5.00"},
      {163, u"OCC"},      {177, u"KL"},    {178, u"01"},
      // Money the store holds empty is answered 0.
      {21, u"0"}, {173, u"0"}};
  for (const auto& [position, value] : expected) EXPECT_EQ(f[position], value) << "field " << position;

  // The envelope's user decides, not the agent code of the request.
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"agent01", u"A-000501\uFFFBA0001\uFFFB0").error, kAmendmentNotAllowed);
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"agent01", u"A-000501\uFFFBA0001\uFFFB0").returnValue, u"");
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"nobody", u"A-000501\uFFFBA0001\uFFFB0").error, kAmendmentNotAllowed);
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"clerk01", u"A-000501\uFFFBA0002\uFFFB0").error, 0);

  // Statuses on request, a number the store lacks, a malformed request.
  for (std::int32_t status = 1; status <= 7; ++status) {
    state->SetStatus(u"A-000501", status);
    HandlerResult r = ReadCoverNoteForAdmin(*state, u"clerk01", u"A-000501\uFFFBA0001\uFFFB0");
    EXPECT_EQ(r.error, status);
    EXPECT_EQ(r.returnValue, u"");
  }
  state->SetStatus(u"A-000501", 0);
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"clerk01", u"A-000501\uFFFBA0001\uFFFB0").error, 0);
  EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"clerk01", u"A-000999\uFFFBA0001\uFFFB0").error, 1);
  for (const std::u16string bad : {u"A-000501", u"A-000501\uFFFBA0001\uFFFB1", u"\uFFFBA0001\uFFFB0", u""})
    EXPECT_EQ(ReadCoverNoteForAdmin(*state, u"clerk01", bad).error, 5) << ToUtf8(bad);
}

}  // namespace
}  // namespace pelmar::peers

namespace pelmar::peers {
namespace {

std::vector<std::u16string> SplitAt(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> out;
  for (std::size_t start = 0;;) {
    std::size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) return out;
    start = at + 1;
  }
}

std::u16string Joined(const std::vector<std::u16string>& fields, char16_t separator) {
  std::u16string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out.push_back(separator);
    out += fields[i];
  }
  return out;
}

struct AdminWriteFixture {
  AdminWriteFixture() {
    notes->Add(u"A-000501", {0, CoverNoteFields({{3, u"TAN AH KOW"}, {66, u"R"}, {67, u"N"}, {205, u"KL"}})});
    notes->Add(u"A-000502", {0, CoverNoteFields({{3, u"LIM"}, {66, u"R"}})});
    AddFixtureStock(notes->stock);
    state = InstallAmendmentReadHandler(server, notes, agents);
  }
  // The note as the store keeps it (every other read answers from it); empty when it holds none.
  std::vector<std::u16string> Stored(const std::u16string& number) {
    std::lock_guard lock(notes->mutex);
    auto it = notes->data.coverNotes.find(number);
    return it == notes->data.coverNotes.end() ? std::vector<std::u16string>{} : it->second.fields;
  }
  std::vector<std::u16string> Read(const std::u16string& number) {
    HandlerResult r = ReadCoverNoteForAdmin(*state, u"clerk01", number + u"\uFFFBA0001\uFFFB0");
    return r.error == 0 ? SplitAt(r.returnValue, u'\uFFFE') : std::vector<std::u16string>{};
  }
  // The write of a record read, with the name and the amount at position 154 (read field 159) changed.
  std::u16string Input(const std::vector<std::u16string>& read, const std::u16string& from, const std::u16string& to) {
    std::vector<std::u16string> record(read.begin(), read.begin() + kAdminWriteFieldCount);
    record[3] = u"TAN AH KOW BIN ALI";
    record[154] = u"7.50";
    return u"clerk01\uFFFB" + from + u"\uFFFB" + to + u"\uFFFB" + Joined(record, u'\uFFFE');
  }

  std::shared_ptr<CoverNoteStore> notes = std::make_shared<CoverNoteStore>();
  std::shared_ptr<AgentStore> agents = std::make_shared<AgentStore>(FixtureAgents(), FixtureLoginUsers());
  InsurerServer server{InsurerConfig()};
  std::shared_ptr<AdminReadState> state;
};

// The statuses by rule and on request; on 0 the re-read answers what was written, with the fields
// the write does not carry kept.
// A status the store holds empty: a note written for approval is a referred risk, any other issued.
TEST(AmendmentHandlers, TheStatusOfANoteWrittenForApproval) {
  struct Case {
    const char16_t* status;
    const char16_t* approval;
    const char16_t* shown;
  };
  const Case cases[] = {{u"", u"R", u"R"}, {u"", u"", u"I"}, {u"", u"L", u"I"}, {u"C", u"R", u"C"}};
  for (const Case& c : cases) {
    std::vector<std::u16string> read(207);
    read[66] = c.status;
    read[124] = c.approval;
    EXPECT_EQ(AdminRecordOfReadFields(read)[66], c.shown) << ToUtf8(c.status) << "/" << ToUtf8(c.approval);
  }
}

TEST(AmendmentHandlers, TheAdministratorsWriteAndTheReRead) {
  struct Case {
    const char* name;
    std::u16string user, from, to;
    std::int32_t requested;  // for the number read
    bool stale;              // a write came between the read and this one
    std::int32_t status;
  };
  const Case cases[] = {
      {"written", u"clerk01", u"A-000501", u"A-000501", 0, false, 0},
      {"an agent", u"agent01", u"A-000501", u"A-000501", 0, false, kAmendmentNotAllowed},
      {"unknown number", u"clerk01", u"A-000999", u"A-000999", 0, false, 1},
      {"another write between", u"clerk01", u"A-000501", u"A-000501", 0, true, 2},
      {"submitted", u"clerk01", u"A-000501", u"A-000501", 4, false, 4},
      {"loading", u"clerk01", u"A-000501", u"A-000501", 9, false, 9},
      {"new number of no stock", u"clerk01", u"A-000501", u"Z-000001", 0, false, 7},
      {"new number of another note", u"clerk01", u"A-000501", u"A-000502", 0, false, 8},
      {"renumbered", u"clerk01", u"A-000501", u"A-000503", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdminWriteFixture f;
    std::vector<std::u16string> read = f.Read(u"A-000501");
    ASSERT_EQ(read.size(), kAdminRecordFieldCount);
    if (c.stale) {
      ASSERT_EQ(WriteCoverNoteForAdmin(*f.state, u"clerk01", f.Input(read, u"A-000501", u"A-000501")).error, 0);
    }
    if (c.requested) f.state->SetWriteStatus(c.from, c.requested);
    std::u16string input = f.Input(read, c.from, c.to);
    EXPECT_EQ(WriteCoverNoteForAdmin(*f.state, c.user, input).error, c.status);
    std::vector<std::u16string> now = f.Read(c.to);
    if (c.status == 0) {
      ASSERT_EQ(now.size(), kAdminRecordFieldCount);
      EXPECT_EQ(now[3], u"TAN AH KOW BIN ALI");
      EXPECT_EQ(now[177], u"KL");  // beyond the write: kept
      EXPECT_NE(now[1], read[1]);  // a new version
      EXPECT_EQ(f.Read(c.from).empty(), c.from != c.to);
      // The note itself is amended under the number now: what the write carries at its read
      // positions, the rest kept, its own field 1.
      const std::vector<std::u16string> stored = f.Stored(c.to);
      ASSERT_EQ(stored.size(), kCoverNoteReadFieldCount);
      EXPECT_EQ(stored[3], u"TAN AH KOW BIN ALI");
      EXPECT_EQ(stored[159], u"7.50");
      EXPECT_EQ(stored[205], u"KL");
      EXPECT_EQ(stored[1], u"");
      EXPECT_EQ(f.Stored(c.from).empty(), c.from != c.to);
    } else if (!c.stale && c.to == c.from && c.status != 1) {
      EXPECT_EQ(now[3], u"TAN AH KOW");
      EXPECT_EQ(f.Stored(c.from)[3], u"TAN AH KOW");
      EXPECT_EQ(f.Stored(c.from)[159], u"");
    }
  }
  // A request of another shape.
  AdminWriteFixture f;
  for (const std::u16string& input : std::vector<std::u16string>{u"", u"clerk01\uFFFBA-000501\uFFFBA-000501\uFFFBx\uFFFEy",
                                     u"clerk01\uFFFB\uFFFBA-000501\uFFFB" + std::u16string(167, u'\uFFFE')})
    EXPECT_EQ(WriteCoverNoteForAdmin(*f.state, u"clerk01", input).error, kMalformedAdminWrite);
}

// Writes of one read arriving together (the server serves each request on its own thread): one
// is written, every other is told another write came first, so none is lost unseen.
TEST(AmendmentHandlers, WritesOfOneReadArrivingTogetherWriteOnce) {
  constexpr int kWriters = 8;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    AdminWriteFixture f;
    std::vector<std::u16string> read = f.Read(u"A-000501");
    ASSERT_EQ(read.size(), kAdminRecordFieldCount);
    const std::u16string input = f.Input(read, u"A-000501", u"A-000501");
    std::atomic<int> ready{0};
    std::vector<std::int32_t> statuses(kWriters, -1);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
      writers.emplace_back([&, i] {
        ++ready;
        while (ready < kWriters) std::this_thread::yield();
        statuses[i] = WriteCoverNoteForAdmin(*f.state, u"clerk01", input).error;
      });
    for (std::thread& t : writers) t.join();
    int written = 0;
    for (std::int32_t status : statuses) {
      EXPECT_TRUE(status == 0 || status == 2) << status;
      if (status == 0) ++written;
    }
    EXPECT_EQ(written, 1);
  }
}

}  // namespace
}  // namespace pelmar::peers
