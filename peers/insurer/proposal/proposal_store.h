#pragma once
// The stand-in's stored proposals, by agent code "/" number: the status the read answers and the
// record in the order of the read layout. The proposal write fills it; the Proposer page and the
// cover-note screen's Cover tab read it:
//   "Cavrel.Proposal.Read"  agent/number U+FFFB user U+FFFB agent U+FFFB category
//                           -> status (0 read, 2 invalid class, 3 cover note generated); the record
//                           at kProposalFieldCount (183) fields
// A proposal without fields answers an empty record; a key the store does not hold 1 and "", a
// malformed input 98. A key of another agent than the session user's is answered (as one the store
// does not hold) only to a user of agent type "H" or "M".
// A proposal kept as the save string lays it out (184 slots) is answered at the read's 183: the
// risk location of the save's slot 183 in slot 182.
#include <cstddef>
#include <functional>
#include <vector>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/policy_store.h"

namespace pelmar::peers {

inline constexpr std::size_t kProposalFieldCount = 183;

// The read over a map of proposals (the store's, or a test's own).
HandlerResult ReadProposalOf(const DocumentMap& proposals, const std::u16string& input,
                             std::size_t width = kProposalFieldCount);

// The slots of the read layout that hold truth values ("0"/"1" or "False"/"True"): the previous
// insurer, the goods, the driver declarations and three indicators. A reader converts them, so a
// stored proposal fills every one.
const std::vector<int>& ProposalFlagSlots();

// Proposals of agent A0001: P0001 (WONG KAR WAI, WPR 1, read 0), P0002 (invalid class, 2), P0003
// (ALREADY ISSUED, WPR 3, cover note generated, 3). Their records hold the insured, cover, vehicle
// and period the cover-note screen reads.
const DocumentMap& FixtureProposals();

// Thread-safe.
class ProposalStore {
 public:
  ProposalStore() = default;
  explicit ProposalStore(DocumentMap proposals);

  void Put(const std::u16string& key, FixtureDocument document);
  std::optional<FixtureDocument> Find(const std::u16string& key) const;
  // The key of a proposal whose record holds `value` in `slot` (a quotation's key in slot 145).
  std::optional<std::u16string> KeyNaming(std::size_t slot, const std::u16string& value) const;
  HandlerResult Read(const std::u16string& input, std::size_t width = kProposalFieldCount) const;

 private:
  mutable std::mutex mutex_;
  DocumentMap proposals_;
};

// The session user's agent code and agent type, "" when the user is unknown.
struct SessionAgent {
  std::u16string agentCode;
  std::u16string agentType;
};
using SessionAgentOf = std::function<SessionAgent(const std::u16string& userId)>;
// The fixture users' (FixtureLoginUsers).
SessionAgent FixtureSessionAgent(const std::u16string& userId);
// Whether the session user may read a document whose key ("agent/number") it names: its own
// agent's, or any for agent types "H" and "M".
bool MayReadDocumentOf(const SessionAgent& user, const std::u16string& key);

// The read record of a save string: its slots, the risk location (slot 183) moved to slot 182.
std::vector<std::u16string> ReadLayoutOfSaveString(const std::u16string& saveString);

// "Cavrel.Proposal.Read" over the store, for the session users `users` knows.
Handler ProposalReadHandler(std::shared_ptr<ProposalStore> store, SessionAgentOf users = FixtureSessionAgent);
void InstallProposalReadHandler(InsurerServer& server, std::shared_ptr<ProposalStore> store,
                                SessionAgentOf users = FixtureSessionAgent);

}  // namespace pelmar::peers
