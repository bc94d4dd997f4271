#pragma once
// The longest values a printout's boxes of variable length are given (names, make and model, bank,
// mortgagee, hire-purchase owner, descriptions, remarks), each at the longest length the record can
// hold. printed_address.h's ExpectTextInsideItsBox checks, by the report runtime's own measures,
// that a box's text ends inside its box and covers no other item of its page.
#include <string>
#include <vector>

#include "pages/toolkit/tests/printed_address.h"
#include "platform/automation/ustring.h"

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

}  // namespace pelmar::toolkit::testing
