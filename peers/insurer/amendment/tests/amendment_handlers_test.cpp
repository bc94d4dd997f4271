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

}  // namespace
}  // namespace pelmar::peers
