#pragma once
// The longest values a printout's boxes of variable length are given (names, make and model, bank,
// mortgagee, hire-purchase owner, descriptions, remarks), each at the longest length the record can
// hold. printed_address.h's ExpectTextInsideItsBox checks, by the report runtime's own measures,
// that a box's text ends inside its box and covers no other item of its page; ExpectCaptionsApart
// checks that a form's fixed captions keep a visible space between one another.
#include <algorithm>
#include <string>
#include <vector>

#include "pages/toolkit/tests/printed_address.h"
#include "platform/automation/ustring.h"
#include "platform/report/fonts.h"
#include "platform/report/layout.h"

namespace pelmar::toolkit::testing {

// An insured's, agent's or driver's name: 100 characters (the local tables' name columns).
inline const BStr kLongestName =
    u"SYARIKAT PENGANGKUTAN DAN PERNIAGAAN KENDERAAN BERMOTOR SERI PETALING JAYA UTARA SDN BHD CAWANGAN 17";
// A make and model: 127 characters (the longest the cover note's checks take).
inline const BStr kLongestModel =
    u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE 2.0 TURBO PETROL AUTOMATIC WITH PANORAMIC "
    u"ROOF AND NIGHT PACK 2";
// A bank, mortgagee or hire-purchase owner: 100 characters (the mortgagee table's name).
inline const BStr kLongestBank =
    u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM SEKSYEN 9 PERSIARAN PERBANDARAN";
// A code table's description (cover, use, body, occupation) or a remark: 100 characters.
inline const BStr kLongestDescription =
    u"COMPREHENSIVE COVER INCLUDING WINDSCREEN, FLOOD, STRIKE RIOT AND CIVIL COMMOTION AND LEGAL LIABILITY";
// The make and model, bank and name that were seen running into their neighbours: 63, 68 and 60
// characters, common lengths that must print whole.
inline const BStr kCommonLongModel = u"MERCEDES-BENZ E250 CGI AVANTGARDE COUPE 7G-TRONIC PLUS AMG LINE";
inline const BStr kCommonLongBank = u"MALAYAN BANKING BERHAD (ISLAMIC BANKING DIVISION) CAWANGAN SHAH ALAM";
inline const BStr kCommonLongName = u"DATO' SRI MUHAMMAD HAFIZUDDIN BIN ABDUL RAHMAN AL-HAJ KAMARU";

// A value of one kind at one length, for the tables of every printout.
struct PrintedValueCase {
  const char* name;
  BStr value;
  bool common;  // a common length: it prints whole
};

inline std::vector<PrintedValueCase> LongestNames() {
  return {{"name of 60 characters", kCommonLongName, true}, {"name of 100 characters", kLongestName, false}};
}
inline std::vector<PrintedValueCase> LongestDescriptions() {
  return {{"description of 100 characters", kLongestDescription, false}};
}
inline std::vector<PrintedValueCase> LongestModels() {
  return {{"model of 63 characters", kCommonLongModel, true}, {"model of 127 characters", kLongestModel, false}};
}
inline std::vector<PrintedValueCase> LongestBanks() {
  return {{"bank of 68 characters", kCommonLongBank, true}, {"bank of 100 characters", kLongestBank, false}};
}

// The text a box shows, its lines joined with one blank: the whole value when it was printed whole.
inline BStr ShownText(const report::PageItem& item) {
  BStr out;
  for (const BStr& line : item.lines) out += (out.empty() ? u"" : u" ") + line;
  return out;
}

// A box given `whole` (the value with what the print adds to it): a value of a common length prints
// whole; a longer one prints whole or as far as the box holds, ending at a word.
inline void ExpectPrintedValue(const report::PageItem* item, const BStr& whole, bool common) {
  ASSERT_NE(item, nullptr);
  const BStr shown = ShownText(*item);
  if (common) {
    EXPECT_EQ(shown, whole);
    return;
  }
  ASSERT_EQ(whole.substr(0, shown.size()), shown);
  EXPECT_TRUE(shown.size() == whole.size() || whole[shown.size()] == u' ') << ToUtf8(shown);
}

// The labels of a layout that carry wording of their own (a caption written in the layout, not one
// set at print time): the form's fixed captions.
inline std::vector<BStr> FixedCaptions(const report::ReportLayout& layout) {
  std::vector<BStr> names;
  for (const report::SectionLayout& section : layout.sections)
    for (const report::ControlLayout& control : section.controls)
      if (control.kind == report::ControlKind::Label && control.caption.find_first_not_of(u' ') != BStr::npos)
        names.push_back(control.name);
  return names;
}

// A word of a text (a run of characters that are not blanks) where it is drawn, by the report
// runtime's measures. Across: the advance of its characters from where its line starts (the line
// set left, right or centred in its box as it is drawn). Down: its ink, from the height of the
// capitals above the baseline (the font's ascent less its descent) to the descent below it.
struct DrawnWord {
  BStr text;
  double left = 0, right = 0, top = 0, bottom = 0;
  double blank = 0;  // the width of a blank of its font
};

inline std::vector<DrawnWord> DrawnWords(const report::PageItem& item) {
  std::vector<DrawnWord> words;
  if (item.kind != report::PageItem::Kind::Text) return words;
  const report::fonts::Metrics m = report::fonts::MetricsOf(item.font);
  const double blank = report::fonts::TextWidth(item.font, u" ");
  double baseline = item.y + m.ascent;
  for (const BStr& line : item.lines) {
    const double width = report::fonts::TextWidth(item.font, line);
    double x = item.x;
    if (item.align == report::Align::Right) x = item.x + item.width - width;
    else if (item.align == report::Align::Center) x = item.x + (item.width - width) / 2;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == u' ') {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < line.size() && line[j] != u' ') ++j;
      DrawnWord word;
      word.text = line.substr(i, j - i);
      word.left = x + report::fonts::TextWidth(item.font, BStrView(line).substr(0, i));
      word.right = x + report::fonts::TextWidth(item.font, BStrView(line).substr(0, j));
      word.top = baseline - (m.ascent - m.descent);
      word.bottom = baseline + m.descent;
      word.blank = blank;
      words.push_back(std::move(word));
      i = j;
    }
    baseline += m.lineHeight;
  }
  return words;
}

// The named captions of each page keep apart: no word of one lies in or touches the place of a
// word of another. Two words whose ink shares a height stand at least half a blank of the smaller
// font apart (less reads as one word; a number set before its paragraph keeps about that much).
inline void ExpectCaptionsApart(const report::Document& doc, const std::vector<BStr>& captions) {
  for (const report::Page& page : doc.pages) {
    std::vector<std::pair<const report::PageItem*, std::vector<DrawnWord>>> drawn;
    for (const report::PageItem& item : page.items)
      if (std::find(captions.begin(), captions.end(), item.control) != captions.end())
        drawn.emplace_back(&item, DrawnWords(item));
    for (size_t a = 0; a < drawn.size(); ++a)
      for (size_t b = a + 1; b < drawn.size(); ++b)
        for (const DrawnWord& one : drawn[a].second)
          for (const DrawnWord& other : drawn[b].second) {
            if (one.top >= other.bottom || other.top >= one.bottom) continue;
            const double gap = std::max(other.left - one.right, one.left - other.right);
            EXPECT_GE(gap, std::min(one.blank, other.blank) / 2)
                << ToUtf8(drawn[a].first->control) << " \"" << ToUtf8(one.text) << "\" (" << one.left << " to "
                << one.right << ") and " << ToUtf8(drawn[b].first->control) << " \"" << ToUtf8(other.text) << "\" ("
                << other.left << " to " << other.right << ") at " << one.top << " on page " << doc.PageOf(drawn[a].first);
          }
  }
}

}  // namespace pelmar::toolkit::testing
