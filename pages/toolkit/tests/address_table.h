#pragma once
// The one table every page with address boxes is played against, and every printout that carries
// an address: stored addresses (five lines, a blank middle line, mixed case, blanks around a line, a
// line of exactly 25 characters) and what a user does to the boxes (nothing, tab through every box,
// change the first box, change the joined last box). Each row gives, as literal text, the boxes
// that show it and the lines each kind of page writes after each action: every stored line that
// held text, in order, none merged; each line trimmed and in the page's case. Each family's road
// against the stand-in plays the table with its own page; the pages differ only in `AddressPage`.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "pages/toolkit/address_boxes.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::testing {

using Lines = std::vector<BStr>;

// The lines a page's save writes after each action: the boxes left as shown (or tabbed through),
// the first box changed to `kNewFirstLine`, the joined last box changed to `kNewLastLine`.
struct WrittenLines {
  Lines untouched;
  Lines firstChanged;
  Lines lastChanged;
};

// A stored address, the boxes that show it and what each kind of page writes back, all as literal
// text.
struct StoredAddress {
  const char* name;
  BStr stored;
  Lines threeBoxes;          // shown in three boxes (the agent, branch and mortgagee pages)
  Lines fourBoxes;           // shown in four boxes (the entry screens)
  WrittenLines keptCase3;    // three boxes, the case kept (the agent and branch pages)
  WrittenLines upperCase3;   // three boxes in upper case (the mortgagee page)
  WrittenLines upperCase4;   // four boxes in upper case (the entry screens)
};

// Each holds at most 25 characters a line once trimmed, as every entry screen allows.
inline std::vector<StoredAddress> StoredAddresses() {
  return {
      {"five lines",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR",
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK 50450 KUALA LUMPUR"},
       {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450 KUALA LUMPUR"},
       {{u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"no. 7, jalan baru", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"50480 Kuala Lumpur"}},
       {{u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"50480 KUALA LUMPUR"}},
       {{u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"LOT 5, JALAN AMPANG", u"TAMAN U-THANT", u"OFF JALAN TUN RAZAK", u"50480 KUALA LUMPUR"}}},
      {"a blank middle line",
       u"NO. 12, JALAN MAWAR 3\r\n\r\nPETALING JAYA",
       {u"NO. 12, JALAN MAWAR 3", u"", u"PETALING JAYA"},
       {u"NO. 12, JALAN MAWAR 3", u"", u"PETALING JAYA", u""},
       {{u"NO. 12, JALAN MAWAR 3", u"PETALING JAYA"},
        {u"no. 7, jalan baru", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"50480 Kuala Lumpur"}},
       {{u"NO. 12, JALAN MAWAR 3", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"50480 KUALA LUMPUR"}},
       {{u"NO. 12, JALAN MAWAR 3", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"PETALING JAYA", u"50480 KUALA LUMPUR"}}},
      {"mixed case",
       u"No. 12, Jalan Mawar 3\r\nTaman Bunga Raya\r\nSeksyen 7\r\nPetaling Jaya",
       {u"No. 12, Jalan Mawar 3", u"Taman Bunga Raya", u"Seksyen 7 Petaling Jaya"},
       {u"No. 12, Jalan Mawar 3", u"Taman Bunga Raya", u"Seksyen 7", u"Petaling Jaya"},
       {{u"No. 12, Jalan Mawar 3", u"Taman Bunga Raya", u"Seksyen 7", u"Petaling Jaya"},
        {u"no. 7, jalan baru", u"Taman Bunga Raya", u"Seksyen 7", u"Petaling Jaya"},
        {u"No. 12, Jalan Mawar 3", u"Taman Bunga Raya", u"50480 Kuala Lumpur"}},
       {{u"NO. 12, JALAN MAWAR 3", u"TAMAN BUNGA RAYA", u"SEKSYEN 7", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"TAMAN BUNGA RAYA", u"SEKSYEN 7", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"TAMAN BUNGA RAYA", u"50480 KUALA LUMPUR"}},
       {{u"NO. 12, JALAN MAWAR 3", u"TAMAN BUNGA RAYA", u"SEKSYEN 7", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"TAMAN BUNGA RAYA", u"SEKSYEN 7", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"TAMAN BUNGA RAYA", u"SEKSYEN 7", u"50480 KUALA LUMPUR"}}},
      {"blanks around a line",
       u"NO. 12, JALAN MAWAR 3\r\n  TAMAN Q  \r\nPETALING JAYA",
       {u"NO. 12, JALAN MAWAR 3", u"  TAMAN Q  ", u"PETALING JAYA"},
       {u"NO. 12, JALAN MAWAR 3", u"  TAMAN Q  ", u"PETALING JAYA", u""},
       {{u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"PETALING JAYA"},
        {u"no. 7, jalan baru", u"TAMAN Q", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"50480 Kuala Lumpur"}},
       {{u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"TAMAN Q", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"50480 KUALA LUMPUR"}},
       {{u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"PETALING JAYA"},
        {u"NO. 7, JALAN BARU", u"TAMAN Q", u"PETALING JAYA"},
        {u"NO. 12, JALAN MAWAR 3", u"TAMAN Q", u"PETALING JAYA", u"50480 KUALA LUMPUR"}}},
      {"a line of exactly 25 characters",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI\r\nKUALA LUMPUR",
       {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
       {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR", u""},
       {{u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"no. 7, jalan baru", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"50480 Kuala Lumpur"}},
       {{u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"50480 KUALA LUMPUR"}},
       {{u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"TAMAN MELAWATI", u"KUALA LUMPUR"},
        {u"LOT 1234, JALAN PERDANA 8", u"TAMAN MELAWATI", u"KUALA LUMPUR", u"50480 KUALA LUMPUR"}}},
      {"all at once",
       u"Lot 5, Jalan Ampang\r\n\r\n  LOT 1234, JALAN PERDANA 8 \r\nOff Jalan Tun Razak\r\n50450\r\nKuala Lumpur",
       {u"Lot 5, Jalan Ampang", u"", u"LOT 1234, JALAN PERDANA 8 Off Jalan Tun Razak 50450 Kuala Lumpur"},
       {u"Lot 5, Jalan Ampang", u"", u"  LOT 1234, JALAN PERDANA 8 ", u"Off Jalan Tun Razak 50450 Kuala Lumpur"},
       {{u"Lot 5, Jalan Ampang", u"LOT 1234, JALAN PERDANA 8", u"Off Jalan Tun Razak", u"50450", u"Kuala Lumpur"},
        {u"no. 7, jalan baru", u"LOT 1234, JALAN PERDANA 8", u"Off Jalan Tun Razak", u"50450", u"Kuala Lumpur"},
        {u"Lot 5, Jalan Ampang", u"50480 Kuala Lumpur"}},
       {{u"LOT 5, JALAN AMPANG", u"LOT 1234, JALAN PERDANA 8", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"LOT 1234, JALAN PERDANA 8", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"LOT 5, JALAN AMPANG", u"50480 KUALA LUMPUR"}},
       {{u"LOT 5, JALAN AMPANG", u"LOT 1234, JALAN PERDANA 8", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"NO. 7, JALAN BARU", u"LOT 1234, JALAN PERDANA 8", u"OFF JALAN TUN RAZAK", u"50450", u"KUALA LUMPUR"},
        {u"LOT 5, JALAN AMPANG", u"LOT 1234, JALAN PERDANA 8", u"50480 KUALA LUMPUR"}}},
  };
}

enum class BoxAction { SaveUntouched, TabThrough, ChangeFirst, ChangeLast };
inline constexpr BoxAction kBoxActions[] = {BoxAction::SaveUntouched, BoxAction::TabThrough, BoxAction::ChangeFirst,
                                            BoxAction::ChangeLast};
inline const char* ActionName(BoxAction a) {
  switch (a) {
    case BoxAction::SaveUntouched: return "save untouched";
    case BoxAction::TabThrough: return "tab through every box";
    case BoxAction::ChangeFirst: return "change the first box";
    case BoxAction::ChangeLast: return "change the joined last box";
  }
  return "";
}
// What the user types for a change.
inline const BStr kNewFirstLine = u" no. 7, jalan baru ";
inline const BStr kNewLastLine = u"50480 Kuala Lumpur";

// The kinds of page the table plays.
enum class AddressPage {
  KeptCase3,   // three boxes, the case kept
  UpperCase3,  // three boxes in upper case
  UpperCase4,  // four boxes in upper case
};

// The boxes a page shows of a stored address.
inline const Lines& ShownBoxes(const StoredAddress& row, AddressPage page) {
  return page == AddressPage::UpperCase4 ? row.fourBoxes : row.threeBoxes;
}

// The lines a page's save writes after the action.
inline const Lines& ExpectedLines(const StoredAddress& row, BoxAction action, AddressPage page) {
  const WrittenLines& w = page == AddressPage::KeptCase3    ? row.keptCase3
                          : page == AddressPage::UpperCase3 ? row.upperCase3
                                                            : row.upperCase4;
  switch (action) {
    case BoxAction::ChangeFirst: return w.firstChanged;
    case BoxAction::ChangeLast: return w.lastChanged;
    default: return w.untouched;
  }
}

// The address text a save writes: the expected lines joined by CR LF.
inline BStr ExpectedAddress(const StoredAddress& row, BoxAction action, AddressPage page) {
  return JoinText(ExpectedLines(row, action, page), u"\r\n");
}

// Checks the address a save wrote.
inline void ExpectWritten(const BStr& written, const StoredAddress& row, BoxAction action, AddressPage page) {
  EXPECT_EQ(written, ExpectedAddress(row, action, page));
}

// The address every printout is given: five lines, the fifth "KUALA LUMPUR".
inline const BStr kPrintedAddress =
    u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR";

// The text of every line of an address that holds text, trimmed: what a printout must carry.
inline std::vector<BStr> PrintedLineTexts(const BStr& address) {
  std::vector<BStr> texts;
  for (const BStr& line : AddressLines(address))
    if (BStr text = vb::Trim(line); !text.empty()) texts.push_back(text);
  return texts;
}

}  // namespace pelmar::toolkit::testing
