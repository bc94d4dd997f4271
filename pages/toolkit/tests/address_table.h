#pragma once
// The one table every page with address boxes is played against, and every printout that carries
// an address: stored addresses (five lines, a blank middle line, mixed case, blanks around a line, a
// line of exactly 25 characters) and what a user does to the boxes (nothing, tab through every box,
// change the first box, change the joined last box). After each save: every stored line that held
// text is written, in order, none merged; each line trimmed and in the page's case; no line longer
// than the page's field allows. Each family's road against the stand-in plays the table with its
// own page; the pages differ only in `AddressPage`.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "pages/toolkit/address_boxes.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit::testing {

struct StoredAddress {
  const char* name;
  BStr stored;
};

// Each holds at most 25 characters a line once trimmed, as every entry screen allows.
inline std::vector<StoredAddress> StoredAddresses() {
  return {
      {"five lines", u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nOFF JALAN TUN RAZAK\r\n50450\r\nKUALA LUMPUR"},
      {"a blank middle line", u"NO. 12, JALAN MAWAR 3\r\n\r\nPETALING JAYA"},
      {"mixed case", u"No. 12, Jalan Mawar 3\r\nTaman Bunga Raya\r\nSeksyen 7\r\nPetaling Jaya"},
      {"blanks around a line", u"NO. 12, JALAN MAWAR 3\r\n  TAMAN Q  \r\nPETALING JAYA"},
      {"a line of exactly 25 characters", u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI\r\nKUALA LUMPUR"},
      {"all at once", u"Lot 5, Jalan Ampang\r\n\r\n  LOT 1234, JALAN PERDANA 8 \r\nOff Jalan Tun Razak\r\n50450\r\nKuala Lumpur"},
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

// A page's boxes: how many, whether its line rule upper-cases, and its longest line (0: no limit).
struct AddressPage {
  std::size_t boxes;
  bool upper;
  std::size_t lineLimit;
};

// The lines a page's save writes after the action, the stored lines formed by the page's rule.
inline std::vector<BStr> ExpectedLines(const BStr& stored, BoxAction action, const AddressPage& page) {
  auto form = [&](const BStr& line) { return page.upper ? vb::UCase(vb::Trim(line)) : vb::Trim(line); };
  std::vector<BStr> out;
  std::vector<BStr> lines = AddressLines(stored);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (action == BoxAction::ChangeFirst && i == 0) {
      out.push_back(form(kNewFirstLine));
    } else if (action == BoxAction::ChangeLast && i + 1 >= page.boxes) {
      continue;  // the joined last box's lines: the user typed over them
    } else if (BStr line = form(lines[i]); !line.empty()) {
      out.push_back(line);
    }
  }
  if (action == BoxAction::ChangeLast) out.push_back(form(kNewLastLine));
  return out;
}

// Checks the address a save wrote.
inline void ExpectWritten(const BStr& written, const BStr& stored, BoxAction action, const AddressPage& page) {
  const std::vector<BStr> lines = AddressLines(written);
  EXPECT_EQ(lines, ExpectedLines(stored, action, page));
  for (const BStr& line : lines) {
    EXPECT_EQ(line, vb::Trim(line));
    if (page.upper) {
      EXPECT_EQ(line, vb::UCase(line));
    }
    if (page.lineLimit) {
      EXPECT_LE(line.size(), page.lineLimit) << ToUtf8(line);
    }
  }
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
