#include "pages/toolkit/address_boxes.h"

#include <gtest/gtest.h>

#include "platform/automation/vb.h"

namespace pelmar::toolkit::test {
namespace {

using Boxes = std::vector<BStr>;

BStr TrimUpper(const BStr& box) { return vb::UCase(vb::Trim(box)); }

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
      {"an empty line kept in its place", u"A\r\n\r\nC", 3, {u"A", u"", u"C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressBoxes address(c.stored, c.boxes);
    EXPECT_EQ(address.Shown(), c.shown);
    EXPECT_FALSE(address.Changed(c.shown));
    // Nothing changed: the stored text itself goes back, whatever the page's own rule would make.
    EXPECT_EQ(address.WriteBack(c.shown, TrimUpper), c.stored);
  }
  EXPECT_EQ(AddressLines(u""), Boxes{});
  EXPECT_EQ(AddressLines(u"A\r\nB\nC"), (Boxes{u"A", u"B", u"C"}));
}

TEST(AddressBoxes, OnlyTheBoxesChangedGoThroughThePagesRule) {
  const BStr lower = u"lot 5, jalan ampang\r\ntaman u-thant\r\noff jalan tun razak\r\n50450\r\nkuala lumpur";
  struct Case {
    const char* name;
    BStr stored;
    Boxes boxes;
    BStr written;
  };
  const Case cases[] = {
      {"first line changed: the joined last box keeps its stored lines", kFiveLines,
       {u" lot 7, jalan ampang ", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK 50450 KUALA LUMPUR"},
       u"LOT 7, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR"},
      {"lines left as shown keep their case", lower,
       {u"lot 5, jalan ampang", u"", u"off jalan tun razak 50450 kuala lumpur"},
       u"lot 5, jalan ampang\r\noff jalan tun razak\r\n50450\r\nkuala lumpur"},
      {"the last box changed: the user's text as one line", kFiveLines,
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"50450 kuala lumpur"},
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\n50450 KUALA LUMPUR"},
      {"a new address: the rule alone", u"", {u" 12 jalan satu ", u"  ", u"taman baru"},
       u"12 JALAN SATU\r\nTAMAN BARU"},
      {"every box emptied", u"A\r\nB", {u"", u"", u""}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressBoxes address(c.stored, 3);
    EXPECT_TRUE(address.Changed(c.boxes));
    EXPECT_EQ(address.WriteBack(c.boxes, TrimUpper), c.written);
  }
  // A box the page did not pass counts as empty.
  AddressBoxes two(u"A\r\nB", 3);
  EXPECT_FALSE(two.Changed({u"A", u"B"}));
  EXPECT_TRUE(AddressBoxes(3).Changed({u"", u"X"}));
  EXPECT_FALSE(AddressBoxes(3).Changed({}));
}

}  // namespace
}  // namespace pelmar::toolkit::test
