#pragma once
// The input records of the amendment's premium calculations, each a table of its fields by
// position (fields joined by U+FFFE, list items by U+FFFD, counted from 0):
//   "Cavrel.Premium.ComputeV10"    tariff record (63) U+FFFB "0"
//   "Cavrel.Premium.ComputeV10Ex"  tariff record over OriginalRecord (67) U+FFFB tariff record of the
//                                  amended cover (49) U+FFFB rating start U+FFFB change code
//   "Cavrel.Premium.Compute"       rated record (44) U+FFFB "0"
//   "Cavrel.Premium.ComputeEx"     rated record over OriginalRecord (51) U+FFFB rated record (44)
//                                  U+FFFB rating start U+FFFB change code
// Amounts go without the digit grouping ("1,234.50" is sent as "1234.5"); a text that is no
// amount, a date that is no date or a loading that is no number raises 13 before anything is sent.
// A number-exempt vehicle without a year made has the vehicle age 0.
#include <cstddef>

#include "pages/amendment/amendment_state.h"
#include "pages/entry/entry_procedures.h"

namespace pelmar::amendment::premium {

inline constexpr std::size_t kTariffInputFields = 63;
inline constexpr std::size_t kTariffExInputFields = 49;
inline constexpr std::size_t kTariffOriginalInputFields = 67;
inline constexpr std::size_t kRatedInputFields = 44;
inline constexpr std::size_t kRatedOriginalInputFields = 51;

// The tariff record of the amended cover; first completes the extended covers from the catalogue
// (the all-riders cover of parameter 1007: minimum premium and percentage; another cover without
// a method: method and minimum premium). The completions stay in the state.
BStr BuildTariffInput(AmendmentComponent& cx);
// The amended cover's record of an extension, transfer or endorsement.
BStr BuildTariffExInput(AmendmentComponent& cx);
// The referenced document's record; sets OriginalRecord.TransferFee to "0.00" unless the document
// is a transfer.
BStr BuildTariffOriginalInput(AmendmentComponent& cx);
BStr BuildRatedInput(AmendmentComponent& cx);
BStr BuildRatedOriginalInput(AmendmentComponent& cx);

// The change code of a tariff ComputeV10Ex call: "3" for an endorsement, else "2" for a
// short-period calculation, else "0" for an extension and "1" for a transfer.
BStr TariffChangeCode(const AmendmentEntryState& s);
// The change code of a rated ComputeEx call: "0" for an extension, "1" for a transfer.
BStr RatedChangeCode(const AmendmentEntryState& s);

// A record's vehicle is number-exempt when its vehicle number, or the log book number of a
// commercial vehicle, is the open-cover vehicle number (ignoring case).
bool IsNumberExempt(const AmendmentEntryState& s, const CoverNoteAmendmentRecord& r);

// The amount forms of the records: "" stays "" (PlainAmount), or "" raises too (RequiredAmount).
using covernote::premium_calc::PlainAmount;
using covernote::premium_calc::RequiredAmount;

}  // namespace pelmar::amendment::premium
