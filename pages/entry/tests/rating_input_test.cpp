// The kept rating input's comparison of one value with another: numbers by their value to the
// fourth decimal (cents count; grouping commas and trailing zeros do not), an empty value apart
// from zero, dates by their day.
#include <gtest/gtest.h>

#include "pages/entry/rating_input.h"

namespace pelmar::covernote::premium_calc {
namespace {

// An input of one kind: the operation's name, then one field (items joined by U+FFFD).
BStr InputOf(const BStr& field) { return u"Cavrel.Premium.ComputeV10\uFFFBA\uFFFE" + field + u"\uFFFEZ"; }

TEST(KeptRatingInput, ValuesAreComparedAsTheyRate) {
  struct Row {
    const char16_t* kept;
    const char16_t* built;
    bool same;
  };
  const Row rows[] = {
      // Cents count.
      {u"10.00", u"10.50", false},
      {u"2,100.15", u"2,100.65", false},
      {u"38.33", u"38", false},
      {u"12.5", u"12", false},
      {u"45000.01", u"45000", false},
      {u"0.01", u"0", false},
      {u"-1", u"-1.5", false},
      // Grouping commas do not.
      {u"45,000", u"45000", true},
      {u"1,650.00", u"1650", true},
      {u"1,000,000.01", u"1000000.01", true},
      {u"45,000", u"45,001", false},
      // Trailing zeros do not.
      {u"10", u"10.00", true},
      {u"25.10", u"25.1", true},
      {u"1650.0000", u"1,650", true},
      {u"-1", u"-1.00", true},
      {u"0.00", u"0", true},
      // An empty value is not zero: an emptied box asks for the calculation.
      {u"", u"0", false},
      {u"", u"0.00", false},
      {u"0", u"", false},
      {u"", u"", true},
      // Texts as they are; dates by their day.
      {u"PC01", u"PC01", true},
      {u"PC01", u"pc01", false},
      {u"05/03/2024", u"05-Mar-2024", true},
      {u"05/03/2024", u"06/03/2024", false},
      // Each item of a list alike.
      {u"1,000.00\uFFFD12,000", u"1000\uFFFD12000.00", true},
      {u"1000\uFFFD12000.50", u"1000\uFFFD12000", false},
      {u"1000\uFFFD", u"1000\uFFFD0", false},
  };
  for (const Row& row : rows) {
    KeptRatingInput kept;
    kept.Keep(InputOf(row.kept));
    EXPECT_EQ(kept.Matches(InputOf(row.built)), row.same)
        << "kept \"" << ToUtf8(row.kept) << "\", built \"" << ToUtf8(row.built) << "\"";
    EXPECT_EQ(kept.WantsCalculation([&] { return InputOf(row.built); }), !row.same)
        << "kept \"" << ToUtf8(row.kept) << "\", built \"" << ToUtf8(row.built) << "\"";
  }
}

}  // namespace
}  // namespace pelmar::covernote::premium_calc
