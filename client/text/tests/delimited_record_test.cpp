/*
 * Exercises CDelimitedString, a text split into fields by the field separator and fields into
 * items by the item separator. It is read through GetField, written through the CDelimitedField
 * reference that Field returns, and described by that reference's own span accessors. Writing pads
 * missing fields and items with separators, and every read and write sees the text only up to its
 * first NUL. A reference kept across later changes of its owner must find its field again by
 * number in the current text. Negative numbers and a null owner are refused with a ComError.
 */
#include "client/text/delimited_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "text_test_util.h"

namespace pelmar::client {
namespace {

using testing::D;

// One read: field i, taken whole through the one-argument GetField when j is -1, otherwise item j
// of that field.
struct ReadCase {
  const char* name;
  std::u16string text;
  std::int32_t i;
  std::int32_t j;  // -1: the whole field
  std::u16string expected;
};

TEST(TextDelimitedRecordRead, Cases) {
  const std::vector<ReadCase> cases = {
      {"middle field", D("a|b|c"), 1, -1, u"b"},
      {"past the last field", D("a|b|c"), 3, -1, u""},
      {"field 0 of the empty text", u"", 0, -1, u""},
      {"whole field with items", D("a|x^y|c"), 1, -1, D("x^y")},
      {"item of a field", D("a|x^y|c"), 1, 1, u"y"},
      {"item past the last item", D("a|x^y|c"), 1, 2, u""},
      {"item of a missing field", D("a|x^y|c"), 5, 0, u""},
      {"item 0 of a field without items", D("a|b"), 1, 0, u"b"},
      {"negative field", D("a|b"), -1, -1, u""},
      {"negative item", D("a|x^y"), 1, -2, u""},
      {"text cut at NUL", D("a|b0|c"), 2, -1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CDelimitedString record(c.text);
    // The -1 marker picks the overload, so no table case can pass -1 as an explicit item number;
    // the check after the loop covers that.
    if (c.j == -1) {
      EXPECT_EQ(record.GetField(c.i), c.expected);
    } else {
      EXPECT_EQ(record.GetField(c.i, c.j), c.expected);
    }
  }
  // An item reference with -2 must not be mistaken for a whole-field reference either.
  CDelimitedString record(D("a|x^y"));
  // An explicit -1 item counts as a negative item and reads as empty, while GetField(1) on this
  // same text gives the whole field x^y.
  EXPECT_EQ(record.GetField(1, -1), u"");
}

// Construction and assignment both drop everything from the first NUL on.
TEST(TextDelimitedRecordRead, TextStopsAtTheFirstNul) {
  CDelimitedString record(D("a|b0|c"));
  EXPECT_EQ(record.GetText(), D("a|b"));
  record = D("x0y");
  EXPECT_EQ(record.GetText(), u"x");
}

struct AssignCase {
  const char* name;
  std::u16string text;
  std::int32_t i;
  std::int32_t j;  // -1: the whole field
  std::u16string value;
  std::u16string expected;
};

// Missing places are filled with separators. Field 2 of "a" gets two field separators before X,
// and item 3 of field "b" gets three item separators, giving b^^^X.
TEST(TextDelimitedRecordAssign, Cases) {
  const std::vector<AssignCase> cases = {
      {"replace a field", D("a|b|c"), 1, -1, u"X", D("a|X|c")},
      {"empty a field", D("a|b|c"), 1, -1, u"", D("a||c")},
      {"replace the first field", D("a|b|c"), 0, -1, u"X", D("X|b|c")},
      {"replace the last field", D("a|b|c"), 2, -1, u"XY", D("a|b|XY")},
      {"field beyond the end", u"a", 2, -1, u"X", D("a||X")},
      {"field just behind the end", D("a|b"), 2, -1, u"X", D("a|b|X")},
      {"field 2 of the empty text", u"", 2, -1, u"X", D("||X")},
      {"field 0 of the empty text", u"", 0, -1, u"X", u"X"},
      {"field 1 of the empty text", u"", 1, -1, u"X", D("|X")},
      {"new item behind the last item", D("a|b|c"), 1, 1, u"X", D("a|b^X|c")},
      {"item of an empty field", D("a||c"), 1, 1, u"X", D("a|^X|c")},
      {"item of a field beyond the end", u"a", 2, 1, u"X", D("a||^X")},
      {"first item", D("x^y"), 0, 0, u"X", D("X^y")},
      {"last item", D("a|x^y|c"), 1, 1, u"Z", D("a|x^Z|c")},
      {"item well beyond the last item", D("a|b"), 1, 3, u"X", D("a|b^^^X")},
      {"item 2 of the empty text", u"", 0, 2, u"X", D("^^X")},
      {"value cut at NUL", D("a|b"), 1, -1, D("X0Y"), D("a|X")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDelimitedString record(c.text);
    if (c.j == -1) {
      record.Field(c.i) = c.value;
    } else {
      record.Field(c.i, c.j) = c.value;
    }
    EXPECT_EQ(record.GetText(), c.expected);
  }
}

TEST(TextDelimitedRecordAssign, AnsiValueIsWidened) {
  CDelimitedString record(D("a|b"));
  record.Field(1) = std::string_view("caf\xE9");
  EXPECT_EQ(record.GetText(), D("a|caf") + u"\u00E9");
}

TEST(TextDelimitedRecordReference, DescribesTheTextWhenMade) {
  CDelimitedString record(D("ab|x^yz|c"));
  const CDelimitedField item = record.Field(1, 1);
  EXPECT_EQ(item.Text(), u"yz");
  // In ab|x^yz|c, five characters (a, b, field separator, x, item separator) come before y, so
  // item 1 of field 1 starts at 5 and spans yz. FieldCount counts the whole text and SubFieldCount
  // the items of field 1.
  EXPECT_EQ(item.Start(), 5);
  EXPECT_EQ(item.Length(), 2);
  EXPECT_EQ(item.FieldCount(), 3);
  EXPECT_EQ(item.SubFieldCount(), 2);

  // A reference to a field past the end can still be made; it points at the end of the text and
  // has no items.
  const CDelimitedField missing = record.Field(4);
  EXPECT_EQ(missing.Start(), 9);  // the end of the text
  EXPECT_EQ(missing.SubFieldCount(), 0);
}

// A reference kept across changes of its owner must splice within the current text.
class TextDelimitedRecordStale : public ::testing::Test {
 protected:
  CDelimitedString record{D("alpha|beta|gamma")};
};

// The second assignment must replace what the first one wrote, so the reference has to measure its
// field again rather than reuse the length it had when made.
TEST_F(TextDelimitedRecordStale, SecondAssignmentReplacesTheSameField) {
  CDelimitedField field = record.Field(1);
  field = u"a much longer value";
  field = u"B";
  EXPECT_EQ(record.GetText(), D("alpha|B|gamma"));
  EXPECT_EQ(field.Text(), u"B");
}

TEST_F(TextDelimitedRecordStale, AssignmentAfterTheOwnerShrank) {
  CDelimitedField field = record.Field(2);
  // Once the owner is shrunk to one field, field 2 is missing again, so the assignment pads
  // exactly as a fresh reference would.
  record = u"x";
  field = u"Z";
  EXPECT_EQ(record.GetText(), D("x||Z"));
}

TEST_F(TextDelimitedRecordStale, ItemAssignmentAfterAnotherFieldGrew) {
  CDelimitedField item = record.Field(2, 1);
  // Field 0 grows here, moving field 2 to a later offset; the item must still land in field 2.
  record.Field(0) = u"a far longer first field";
  item = u"Z";
  EXPECT_EQ(record.GetText(), D("a far longer first field|beta|gamma^Z"));
}

TEST(TextDelimitedRecordAssign, NegativeNumbersLeaveTheOwnerUnchanged) {
  CDelimitedString record(D("a|b"));
  // The pair (0, -1) goes through the two-argument Field, so an explicit -1 item is refused there,
  // unlike the one-argument form.
  for (const auto& [i, j] : std::vector<std::pair<int, int>>{{-1, -1}, {-3, 0}, {0, -1}, {1, -5}}) {
    SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
    try {
      if (j == -1 && i < 0) {
        record.Field(i) = u"X";
      } else {
        record.Field(i, j) = u"X";
      }
      ADD_FAILURE() << "assignment accepted";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Error(), E_INVALIDARG);
    }
    EXPECT_EQ(record.GetText(), D("a|b"));
  }
}

TEST(TextDelimitedRecordReference, NullOwnerIsRefused) {
  try {
    CDelimitedField field(nullptr, 0);
    ADD_FAILURE() << "made a reference without an owner";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
  }
}

}  // namespace
}  // namespace pelmar::client
