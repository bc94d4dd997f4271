#pragma once
// The amendment's save ("cmdSave" of CNAAMain): the page in view into the state, the sums insured
// and the address checked, the premium recalculated when a rating factor changed, the insured's
// client written when contact or identity details changed, the cover note written with
// "UlvoGIUWR.CoverNote.WriteAdmin" and, on success, read again through the Cover tab.
//
// A save writes only after a recalculation it ran applied its reply (tariff status 0 or 2, rated 0
// or 8); otherwise it stops with the factors still marked changed, and a status that no message
// has reported (tariff 1, a rated status without a message) is reported as the unknown error.
// Under the tariff premium a loading of -9999 (the tariff's decline of the note) stops the save:
// the declined figures are shown, never written. A cover-note number that
// differs from the one read must pass the series check before anything is written, and the record
// is built before the client write, so a record that cannot be built writes nothing. A failed client
// write is shown; the cover note is still written.
#include <cstdint>

#include "pages/amendment/premium_calc.h"

namespace pelmar::amendment::save {

// What a save ended with: Written (status 0), Refused (another WriteAdmin status), Stopped (a
// check or the recalculation stopped it before anything was sent).
enum class Result { Written, Refused, Stopped };

Result SaveAmendment(AmendmentComponent& cx, const premium::CalcPages& pages);

}  // namespace pelmar::amendment::save
