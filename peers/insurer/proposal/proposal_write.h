#pragma once
// "Cavrel.Proposal.Write" over the stand-in's proposal store, which the proposal and cover-note
// readers answer from:
//   key U+FFFB save string (184 slots) U+FFFB user U+FFFB agent
//   -> 0 and agent "/" number U+FFFB stamp U+FFFE; 1 when the key's stored stamp is not the save
//      string's (slot 0: another user saved it in between); 19 when an extended cover's premium is
//      zero (slots 115 and 118); 98 for a malformed input, a key the store does not hold, or a
//      session user who is not of the agent written for or may not save (agent types "H", "M").
// A new proposal (empty key) takes the next number "P" and four digits from P0100 on that the store
// does not hold; every write gets a new stamp.
#include <memory>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/proposal/proposal_store.h"

namespace pelmar::peers {

inline constexpr std::int32_t kProposalModified = 1;
inline constexpr std::int32_t kProposalZeroExtPremium = 19;

Handler ProposalWriteHandler(std::shared_ptr<ProposalStore> store, SessionAgentOf users = FixtureSessionAgent);
void InstallProposalWriteHandler(InsurerServer& server, std::shared_ptr<ProposalStore> store,
                                 SessionAgentOf users = FixtureSessionAgent);

// "Cavrel.Find.FindVehicleModelSpec" model code -> sum insured U+FFFE capacity U+FFFE seats U+FFFE
// body of the fixture's models (P01SAGA, P02WIRA, D01MYVI); "" for a code it does not know.
HandlerResult FindVehicleModelSpec(const std::u16string& modelCode);
void InstallVehicleModelSpecHandler(InsurerServer& server);

}  // namespace pelmar::peers
