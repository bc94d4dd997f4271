#pragma once
// A printer text as an ESC/P printer lays it on the paper: its rows (a carriage return starts one:
// CR LF, or the CR after a fine paper feed), each with the characters it prints and its width in
// inches at the pitch in force for each character (character 18 and ESC "P" 10 to the inch, ESC "M"
// 12, ESC "g" 15, character 15 condensed, 137 on the 8-inch line; ESC "W" 1 doubles the width). A
// row wider than the line is wrapped by the printer and pushes every later row down; the longest
// stored values are printed through it in each printer text's table test.
#include <string>
#include <vector>

#include "platform/automation/ustring.h"

namespace pelmar::toolkit::testing {

inline constexpr double kPrintLineInches = 8.0;

struct PrinterRow {
  BStr text;  // the printed characters, control codes left out
  double inches = 0;
};

inline std::vector<PrinterRow> PrinterRows(BStrView text) {
  std::vector<PrinterRow> rows(1);
  double pitch = 10;  // characters to the inch
  bool condensed = false, wide = false;
  auto charInches = [&] { return (condensed ? 8.0 / 137 : 1.0 / pitch) * (wide ? 2 : 1); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 27 && i + 1 < text.size()) {
      const char16_t command = text[++i];
      switch (command) {
        case u'@': pitch = 10, condensed = false, wide = false; break;
        case u'P': pitch = 10; break;
        case u'M': pitch = 12; break;
        case u'g': pitch = 15; break;
        case u'W':
          if (i + 1 < text.size()) wide = text[++i] == 1 || text[i] == u'1';
          break;
        case u'-':
        case u'J':
          ++i;  // a parameter
          break;
        default: break;  // bold, line spacing: no parameter, no width
      }
      continue;
    }
    if (c == 15) condensed = true;
    else if (c == 18) condensed = false;
    else if (c == u'\r') rows.emplace_back();
    else if (c == u'\t') {
      // Tab stops every eight characters of the pitch in force.
      const double step = 8 * charInches();
      rows.back().inches = (static_cast<int>(rows.back().inches / step + 1e-9) + 1) * step;
      rows.back().text += u' ';
    } else if (c >= 32) {
      rows.back().text += c;
      rows.back().inches += charInches();
    }
  }
  return rows;
}

}  // namespace pelmar::toolkit::testing
