#pragma once
// The cover-note record of a proposal: the 170 fields (0 to 169, joined by U+FFFE, lists inside a
// field by U+FFFD) the direct issue sends to "UlvoGIUWR.CoverNote.Write", built from the proposal
// record. Building settles the record as the issue sends it: the neutral rates of a tariff
// premium, the effective date and time, the driver plan code.
#include <vector>

#include "pages/proposal/proposal_state.h"

namespace pelmar::proposal::modProposal {

inline constexpr std::size_t kCoverNoteRecordFields = 170;

// The safety-feature code of the anti-lock brakes ("1" fitted) and the number of airbags.
BStr GetSafetyFeatureCode(const BStr& hasABS, const BStr& airbags);
// The fields; an error (a date or amount that does not convert) is raised to the caller.
std::vector<BStr> BuildCoverNoteFields(ProposalComponent& cx);
// The joined record; after an error, shown, "".
BStr BuildCoverNoteRecord(ProposalComponent& cx);

}  // namespace pelmar::proposal::modProposal
