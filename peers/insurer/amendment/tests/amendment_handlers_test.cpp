// The amendment's spelling of the extended-cover lookup answers from the cover-note data, as the
// cover-note spelling does.
#include <gtest/gtest.h>

#include "peers/insurer/amendment/amendment_handlers.h"

namespace pelmar::peers {
namespace {

TEST(AmendmentHandlers, BothSpellingsOfTheExtendedCoverLookupGiveOneDataSet) {
  auto state = std::make_shared<CoverNoteState>();
  state->data = FixtureCoverNoteData();
  auto handlers = AmendmentHandlers(state);
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].first, u"CavrelBS.Find.FindExtendedCoverDetails");
  for (const std::u16string input : {u"P01\uFFFB03", u"C01\uFFFBCO", u"X\uFFFB01", u""}) {
    SCOPED_TRACE(ToUtf8(input));
    HandlerResult amendment = handlers[0].second(u"admin01", input);
    HandlerResult coverNote = FindExtendedCoverDetails(state->data, input);
    EXPECT_EQ(amendment.error, coverNote.error);
    EXPECT_EQ(amendment.returnValue, coverNote.returnValue);
  }
  EXPECT_FALSE(handlers[0].second(u"admin01", u"P01\uFFFB03").returnValue.empty());
  // The data is read at the request: a change to the cover-note data is seen by both spellings.
  state->data = CoverNoteData{};
  EXPECT_EQ(handlers[0].second(u"admin01", u"P01\uFFFB03").returnValue, u"");
}

// A cover note as the issue workflow files it, read by the administrator.
TEST(AmendmentHandlers, TheAdministratorsReadIsAViewOfTheCoverNoteStore) {
  auto notes = std::make_shared<CoverNoteStore>();
  notes->Add(u"A-000501", {0, CoverNoteFields({{2, u"14/06/2024 10:00:00 AM"}, {3, u"TAN AH KOW"}, {24, u"350.00"},
                                              {66, u"R"}, {67, u"N"}, {89, u"x89"}, {90, u"01-Jan-2000"},
                                              {93, u"M"}, {99, u"IC1"}, {100, u"DOB1"}, {101, u"OCC1"},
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
