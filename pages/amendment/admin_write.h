#pragma once
// What the amendment's save sends: the administrator's write ("UlvoGIUWR.CoverNote.WriteAdmin":
// user U+FFFB number as read U+FFFB number now U+FFFB the 168-field record, at the positions of the
// administrator's read), the insured's client write ("UlvoGlobal.Client.Write": client code U+FFFB
// user U+FFFB the 23-field client record), and the address check of the save.
//
// Amounts of the write go with two decimals and the grouping ("1,234.50"); "" stays "". A text
// that is no number there (or an empty total premium) raises 13 before anything is sent.
#include <cstddef>
#include <optional>

#include "pages/amendment/amendment_state.h"

namespace pelmar::amendment::adminwrite {

inline constexpr std::size_t kWriteAdminFieldCount = 168;
inline constexpr std::size_t kClientWriteFieldCount = 23;

// The record; for type "O" it first zeroes the premium fields and empties the extended covers in
// the state (fields 48, 54 and 57 carry the values held before), and while the tariff premium is
// in force it puts the rated factors back to their neutral values.
BStr BuildWriteAdminRecord(AmendmentComponent& cx);
// The four parameters of the write around a record.
BStr WriteAdminInput(const AmendmentEntryState& s, const BStr& record);

// True when the insured's client is to be written: a client code, that of the client read (the
// record sent carries the identity as read, so a client whose read failed, or another code typed on
// the Cover tab, is never written), and a changed address (one not shown alike), identity number
// (by insured type), phone or e-mail. A changed name alone is not.
bool ClientChanged(const AmendmentEntryState& s);
// The three parameters of the client write: identity fields as read, contact fields as written;
// an address shown alike goes as the client's stored one.
BStr ClientWriteInput(const AmendmentEntryState& s);

}  // namespace pelmar::amendment::adminwrite
