#pragma once
// The premium calculation of proposal entry: the tariff input of 63 positions for
// "Cavrel.Premium.ComputeV10", the rated input of 32 for "Cavrel.Premium.Compute", the checks run
// before either, and the answers copied back into the record. Free functions over the component
// and the frame page's window (the tab page shown is the document in its "UIF_ID_UserEx").
//
// Server operations used:
//   "Cavrel.Premium.ComputeV10"  63 fields U+FFFB "0"   the tariff answer (items by number)
//   "Cavrel.Premium.Compute"     32 fields U+FFFB "0"   the rated answer
//   "DazoRodazaded.Maintenance.ReadAgent" agent        field 6 of the agent (tariff position 44)
#include <cstdint>
#include <vector>

#include "pages/proposal/proposal_state.h"
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal::premium_calc {

inline constexpr std::size_t kTariffInputFields = 63;
inline constexpr std::size_t kRatedInputFields = 32;
// LastTariffStatus while a tariff call is under way.
inline constexpr std::int32_t kCallUnderWay = 99;

// The input fields, in position order; the server call sends them joined by U+FFFE, then U+FFFB
// and "0". Both apply the new-registration rule of the period and the year of make.
std::vector<BStr> BuildTariffInput(ProposalComponent& cx);
std::vector<BStr> BuildRatedInput(ProposalComponent& cx);

// Capacity, year of make, tariff region and number of claims present; else the incomplete-data
// prompt on the tab that holds the first missing one.
bool CheckCalculationInputs(ProposalComponent& cx, dom::Window& frame);
// The vehicle (and for a commercial vehicle with a trailer, the trailer) sum insured pass the
// validation class; else the message on the premium tab in use (shown there now, or left as the
// pending premium action for its next load).
bool CheckSumsInsured(ProposalComponent& cx, dom::Window& frame);
// The entries as currency values added and rounded to whole units; an empty entry (the lists'
// "none") adds nothing.
Currency SumExtSumsInsured(const TextList& sums);

// The answers into the record; the premium tab shown is drawn again from the record. A missing
// item raises 9; an empty item stays empty.
void ApplyTariffPremiumResult(ProposalComponent& cx, dom::Window& frame, const BStr& answer);
void ApplyRatedPremiumResult(ProposalComponent& cx, dom::Window& frame, const BStr& answer);

// The calculations. Each gives true only when its answer was applied to the record (tariff status
// 0 to 2 on a proposal without a cover note, rated status 0 or 8); a failed check, a decline, an
// unknown status or an error give false. Errors are shown, never passed on.
bool CalculateTariffPremium(ProposalComponent& cx, dom::Window& frame);
bool CalculateRatedPremium(ProposalComponent& cx, dom::Window& frame);

// ---- the rating input of the premium held ----
// The input the calculation of the kind (rated or tariff) would send for the values held now, its
// operation's name first, built with the flags that calculation sets before it builds (the
// entry's flags left as they were). Conversion errors reach the caller.
BStr RatingInputOf(ProposalComponent& cx, bool rated);
// Keeps that input as the one the premium held belongs to: a calculation applied its answer, or a
// proposal or quotation was read with its premium.
void KeepRatingInput(ProposalComponent& cx, bool rated);
// True when the premium held may not be written or printed for the values held: nothing kept, or
// the input built now differs from the one kept outside what changes without the user (the years
// counted to the server's year and today's date sent with the tariff input).
bool RatingInputChanged(ProposalComponent& cx, bool rated);

// The message of the last tariff status (title "Decline Generation"); nothing for 0 to 2.
void ShowTariffDeclineMessage(ProposalComponent& cx, dom::Window& frame);
// The message of a rated status; "" for 0, 8 and a status the table does not hold.
BStr RatedDeclineMessage(std::int32_t status);

}  // namespace pelmar::proposal::premium_calc
