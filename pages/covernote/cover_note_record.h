#pragma once
// The cover-note write record: the 205 fields, joined by U+FFFE, that the issue workflow sends as
// the fourth parameter of "UlvoGIUWR.CoverNote.Write". It is built in six sections, concatenated
// in this order: the cover note (fields 0 to 169), the ISM next-NCD values (170 to 173), the
// occupation (174 to 179), the loadings (180 to 189), the PDPA consent (190) and GST (191 to 204).
// Every section after the first starts with its U+FFFE.
//
// The first section also settles, in the entry state, the values it writes: the effective time,
// the period of an open cover (both dates from one reading of the server's date), the premium
// figures of a saved ("O") cover note, the rating factors of a tariff entry, the issuing agent and
// the authorised-driver code. The other five read the entry state only.
//
// An amount that is no number, or a licence date that is neither a date nor a whole number of
// years, raises the conversion error (13) to the caller; a parallel list shorter than its key list
// raises 9. Nothing is shown.
#include <cstddef>

#include "pages/covernote/component.h"
#include "platform/automation/ustring.h"

namespace pelmar::covernote::coverwrite {

inline constexpr std::size_t kCoverNoteWriteFields = 205;

BStr BuildCoverNoteRecord(CoverNoteComponent& cx);
BStr BuildISMFields(CoverNoteComponent& cx);
BStr BuildOccupationFields(CoverNoteComponent& cx);
BStr BuildLoadingFields(CoverNoteComponent& cx);
BStr BuildPDPAField(CoverNoteComponent& cx);
BStr BuildGSTFields(CoverNoteComponent& cx);
// The six sections concatenated: the whole record.
BStr BuildWriteRecord(CoverNoteComponent& cx);

// The text forms of the record: an amount in plain decimal form ("" stays ""); a date as
// "dd-MMM-yyyy" and a date-time as "dd-MMM-yyyy hh:mm:ss AM/PM" ("" and a text that is no date
// stay as they are).
BStr AmountField(const BStr& text);
BStr DateField(const BStr& text);
BStr DateTimeField(const BStr& text);

}  // namespace pelmar::covernote::coverwrite
