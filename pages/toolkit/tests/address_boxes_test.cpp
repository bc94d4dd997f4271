#include "pages/toolkit/address_boxes.h"

#include <gtest/gtest.h>

#include "platform/automation/vb.h"

namespace pelmar::toolkit::test {
namespace {

using Boxes = std::vector<BStr>;

// A mortgagee's address as the server may hold it: five lines, none over 25 characters.
const BStr kFiveLines = u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR";

TEST(AddressBoxes, EveryStoredLineIsShownTheFurtherOnesInTheLastBox) {
  struct Case {
    const char* name;
    BStr stored;
    std::size_t boxes;
    Boxes shown;
  };
  const Case cases[] = {
      {"none", u"", 3, {u"", u"", u""}},
      {"two lines", u"8, LEBUH CHULIA\r\nGEORGETOWN", 3, {u"8, LEBUH CHULIA", u"GEORGETOWN", u""}},
      {"three lines", u"A\r\nB\r\nC", 3, {u"A", u"B", u"C"}},
      {"five lines in three boxes", kFiveLines, 3,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK 50450 KUALA LUMPUR"}},
      {"five lines in four boxes", kFiveLines, 4,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450 KUALA LUMPUR"}},
      {"lone line feeds", u"A\nB\r\nC\nD", 3, {u"A", u"B", u"C D"}},
      {"an empty line shown in its place", u"A\r\n\r\nC", 3, {u"A", u"", u"C"}},
      {"joined lines trimmed, a blank one left out", u"A\r\nB\r\n  C \r\n \r\nd", 3, {u"A", u"B", u"C d"}},
      {"a single line shown as stored", u"  Taman Q  \r\nB", 3, {u"  Taman Q  ", u"B", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressBoxes address(c.stored, c.boxes);
    EXPECT_EQ(address.Shown(), c.shown);
    EXPECT_EQ(AddressInLines(c.stored, c.boxes), c.shown);
    EXPECT_FALSE(address.Changed(c.shown));
  }
  EXPECT_EQ(AddressLines(u""), Boxes{});
  EXPECT_EQ(AddressLines(u"A\r\nB\nC"), (Boxes{u"A", u"B", u"C"}));
}

// What a save writes: every line that holds text, in order, each by the page's rule, whether the
// boxes were left, tabbed through (and upper-cased by the page) or changed.
TEST(AddressBoxes, ASaveWritesEveryLineByThePagesRule) {
  const BStr mixed = u"Lot 5, Jalan Ampang\r\n\r\n  Taman U-Thant  \r\nOff Jalan Tun Razak\r\n50450 Kuala Lumpur";
  struct Case {
    const char* name;
    BStr stored;
    std::size_t count;
    Boxes boxes;  // empty: the boxes as shown
    AddressBoxes::LineRule rule;
    BStr written;
  };
  const Case cases[] = {
      {"untouched, upper-casing page", mixed, 4, {}, UpperAddressLine,
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450 KUALA LUMPUR"},
      {"untouched, page keeping case", mixed, 3, {}, TrimmedAddressLine,
       u"Lot 5, Jalan Ampang\r\nTaman U-Thant\r\nOff Jalan Tun Razak\r\n50450 Kuala Lumpur"},
      {"tabbed through, the boxes upper-cased on leave: no line merged", mixed, 3,
       {u"LOT 5, JALAN AMPANG", u"", u"  TAMAN U-THANT OFF JALAN TUN RAZAK 50450 KUALA LUMPUR "}, UpperAddressLine,
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450 KUALA LUMPUR"},
      {"a case typed into the joined box stays where the page keeps case", u"A\r\nB\r\nc\r\nd", 3,
       {u"A", u"B", u"C d"}, TrimmedAddressLine, u"A\r\nB\r\nC\r\nd"},
      {"first line changed: the joined last box keeps its lines", kFiveLines, 3,
       {u" lot 7, jalan ampang ", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK 50450 KUALA LUMPUR"}, UpperAddressLine,
       u"LOT 7, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR"},
      {"the last box changed: the user's text as one line", kFiveLines, 3,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"50450 kuala lumpur"}, UpperAddressLine,
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\n50450 KUALA LUMPUR"},
      {"a new address: the rule alone", u"", 3, {u" 12 jalan satu ", u"  ", u"taman baru"}, UpperAddressLine,
       u"12 JALAN SATU\r\nTAMAN BARU"},
      {"every box emptied", u"A\r\nB", 3, {u"", u"", u""}, UpperAddressLine, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressBoxes address(c.stored, c.count);
    const Boxes boxes = c.boxes.empty() ? address.Shown() : c.boxes;
    EXPECT_EQ(address.WriteBack(boxes, c.rule), c.written);
  }
  // Case and blanks around a box are no change; a box the page did not pass counts as empty.
  AddressBoxes two(u"A\r\nb", 3);
  EXPECT_FALSE(two.Changed({u" a", u"B  "}));
  EXPECT_TRUE(two.Changed({u"A", u"C"}));
  EXPECT_TRUE(AddressBoxes(3).Changed({u"", u"X"}));
  EXPECT_FALSE(AddressBoxes(3).Changed({}));
}

// A page saved twice from the same boxes (a tab saved, then the command's save) writes the same
// address: after the first save the boxes show the address written. A blank line and a joined box
// would otherwise read as changed boxes the second time, and the joined box become one line.
TEST(AddressBoxes, ASecondSaveFromTheSameBoxesWritesTheSame) {
  const BStr stored = u"Lot 5\r\n\r\n  Taman Q \r\nOff Jalan Tun Razak\r\n50450\r\nKuala Lumpur";
  const BStr written = u"LOT 5\r\nTAMAN Q\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR";
  Boxes boxes = AddressInLines(stored, 4);
  auto save = [&](const BStr& held) {
    return SaveAddressBoxes(
        held, 4, [&](std::size_t i) { return boxes[i]; }, [&](std::size_t i, const BStr& text) { boxes[i] = text; },
        UpperAddressLine);
  };
  const BStr first = save(stored);
  EXPECT_EQ(first, written);
  EXPECT_EQ(boxes, (Boxes{u"LOT 5", u"TAMAN Q", u"OFF JALAN TUN RAZAK", u"50450 KUALA LUMPUR"}));
  EXPECT_EQ(save(first), written);
}

TEST(AddressBoxes, TwoAddressesLookAlikeAndTheEntryScreensCheck) {
  EXPECT_TRUE(SameAddressShown(kFiveLines, u"lot 5, jalan ampang \r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450 KUALA LUMPUR", 4));
  EXPECT_FALSE(SameAddressShown(kFiveLines, u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT", 4));
  struct Case {
    BStr address;
    std::optional<BStr> fault;
  };
  const BStr tooLong = u"Each address field must not be more than 25 characters long!";
  const Case cases[] = {
      {u"1234567890123456789012345\r\nB", std::nullopt},
      {u"A2\r\nB\r\nC\r\nD\r\n" + BStr(30, u'X'), std::nullopt},  // beyond the fourth line: not checked
      {u"A2\r\n" + BStr(26, u'X'), tooLong},
      {u"A", u"Invalid address! Address must be at least 2 characters."},
      {u"A2\r\n\r\nC", u"Invalid address! You cannot skip and address line."},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(EntryAddressFault(cases[i].address), cases[i].fault);
  }
}

// An address as a save writes it when no box changed: every line that holds text, in order, by
// the rule, joined by CR LF, whatever breaks its lines and however many it has.
TEST(AddressBoxes, AnAddressWrittenByThePagesRule) {
  struct Case {
    const char* name;
    BStr stored;
    AddressBoxes::LineRule rule;
    BStr written;
  };
  const Case cases[] = {
      {"none", u"", UpperAddressLine, u""},
      {"five lines as they are", kFiveLines, UpperAddressLine, kFiveLines},
      {"lone line feeds, small letters, blanks", u" no. 12, jalan mawar 3 \ntaman q\r\n\n  \npetaling jaya",
       UpperAddressLine, u"NO. 12, JALAN MAWAR 3\r\nTAMAN Q\r\nPETALING JAYA"},
      {"the case kept", u" No. 12 \r\n\r\nTaman Q", TrimmedAddressLine, u"No. 12\r\nTaman Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddressWritten(c.stored, c.rule), c.written);
  }
}

}  // namespace
}  // namespace pelmar::toolkit::test
