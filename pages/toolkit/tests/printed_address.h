#pragma once
// The addresses every printout is given in its address box, and the check that the printed address
// stays inside its box and covers no other item of its page, by the report runtime's own measures
// (the drawn text's bottom, the places of the page's items).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/report/document.h"

namespace pelmar::toolkit::testing {

struct PrintedAddressCase {
  const char* name;
  BStr address;  // the stored lines
  BStr postal, town;
};

// Five lines of 25 characters and the postcode line; seven lines; ten lines of 25 characters (more
// than a read usually brings); a blank middle line.
inline std::vector<PrintedAddressCase> PrintedAddresses() {
  return {
      {"five lines of 25 characters",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
       u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH",
       u"50450", u"KUALA LUMPUR"},
      {"seven lines",
       u"LOT 5, JALAN AMPANG\r\nTAMAN U-THANT\r\nBANDAR BARU\r\nOFF JALAN TUN RAZAK\r\nKAMPUNG BARU\r\n"
       u"WILAYAH PERSEKUTUAN\r\nKUALA LUMPUR",
       u"50450", u"KUALA LUMPUR"},
      {"ten lines of 25 characters",
       u"LOT 1234, JALAN PERDANA 8\r\nTAMAN MELAWATI INDAH JAYA\r\nOFF JALAN TUN RAZAK UTARA\r\n"
       u"BANDAR BARU SERI PETALING\r\nSEKSYEN 7 KAWASAN PERUSAH\r\nKAMPUNG BARU SUNGAI BESAR\r\n"
       u"DAERAH PETALING, SELANGOR\r\nJALAN KUCHAI LAMA UTARA 2\r\nBUKIT BINTANG CITY CENTRE\r\n"
       u"PERSIARAN KEWAJIPAN USJ 1",
       u"50450", u"KUALA LUMPUR"},
      {"a blank middle line", u"NO. 12, JALAN MAWAR 3\r\n\r\nPETALING JAYA", u"46000", u"PETALING JAYA"},
  };
}

// Whether the open rectangles [l1, r1] x [t1, b1] and [l2, r2] x [t2, b2] share a point inside both.
inline bool Overlap(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
  return l1 < r2 && l2 < r1 && t1 < b2 && t2 < b1;
}

// Every item of `control` in the document: the last line of its text ends above its box's bottom,
// and no other item of its page lies in the text's place (a text's or picture's box, a line, a
// box's edges or a filled box). A layout whose items stand at fixed places (a frame around the
// address that does not stretch) gives `designedHeight`: the box keeps it, so nothing is pushed.
// `behind` names the items drawn behind the texts by design (a watermark picture), which a text
// may lie over.
inline void ExpectTextInsideItsBox(const report::Document& doc, BStrView control, int designedHeight = 0,
                                   const std::vector<BStr>& behind = {}) {
  const auto items = doc.FindAll(control);
  ASSERT_FALSE(items.empty()) << ToUtf8(control) << " is not printed";
  for (const report::PageItem* address : items) {
    if (designedHeight) {
      EXPECT_EQ(address->height, designedHeight) << ToUtf8(control) << ": the box grew";
    }
    const double bottom = report::TextBottom(*address);
    EXPECT_LE(bottom, address->y + address->height) << ToUtf8(control) << ": the text runs out of its box";
    const double left = address->x, top = address->y, right = address->x + address->width;
    const report::Page& page = doc.pages.at(static_cast<size_t>(doc.PageOf(address) - 1));
    for (const report::PageItem& other : page.items) {
      if (&other == address) continue;
      if (std::find(behind.begin(), behind.end(), other.control) != behind.end()) continue;
      const double x0 = std::min(other.x, other.x + other.width), x1 = std::max(other.x, other.x + other.width);
      const double y0 = std::min(other.y, other.y + other.height), y1 = std::max(other.y, other.y + other.height);
      bool touched = false;
      switch (other.kind) {
        case report::PageItem::Kind::Text:
        case report::PageItem::Kind::Picture: touched = Overlap(left, top, right, bottom, x0, y0, x1, y1); break;
        case report::PageItem::Kind::Line:
          // A line is a thin box along its run (the lines of the layouts run straight across or down).
          touched = Overlap(left, top, right, bottom, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
          break;
        case report::PageItem::Kind::Box:
          if (other.fill != report::Fill::None) {
            touched = Overlap(left, top, right, bottom, x0, y0, x1, y1);
          } else {
            touched = Overlap(left, top, right, bottom, x0 - 1, y0 - 1, x1 + 1, y0 + 1) ||
                      Overlap(left, top, right, bottom, x0 - 1, y1 - 1, x1 + 1, y1 + 1) ||
                      Overlap(left, top, right, bottom, x0 - 1, y0 - 1, x0 + 1, y1 + 1) ||
                      Overlap(left, top, right, bottom, x1 - 1, y0 - 1, x1 + 1, y1 + 1);
          }
          break;
      }
      EXPECT_FALSE(touched) << ToUtf8(control) << " (text " << left << "," << top << " to " << right << ","
                            << bottom << ") covers " << ToUtf8(other.control) << " at " << other.x << ","
                            << other.y << " " << other.width << "x" << other.height << " \"" << ToUtf8(other.Text())
                            << "\"";
    }
  }
}

// The address's box (the same rule as every box of variable length).
inline void ExpectAddressInsideItsBox(const report::Document& doc, BStrView control, int designedHeight = 0) {
  ExpectTextInsideItsBox(doc, control, designedHeight);
}

}  // namespace pelmar::toolkit::testing
