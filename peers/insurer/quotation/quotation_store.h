#pragma once
// The stand-in's stored quotations, by agent code "/" number: the status the read answers and the
// quotation record (84 fields). The quotation screen writes and reads them, the proposal screen's
// Proposer page reads them:
//   "Cavrel.Quotation.Read"  agent/number U+FFFB user U+FFFB agent
//                            -> status (0 read; 2 a proposal exists, field 3 its key agent/number);
//                            the record at kQuotationFieldCount (84) fields
//   "Cavrel.Quotation.Write" agent/number ("" for a new one) U+FFFB user U+FFFB agent U+FFFB the
//                            record (84 fields)
//                            -> 0 and agent/number U+FFFB the quotation date (U+FFFE list); a new
//                            quotation is numbered "Q" and four digits, one past the agent's
//                            highest; 1 a stale record (its field 0 is not the stored date) or a
//                            key the store does not hold; 2 a saved proposal names the quotation
//                            (slot 145 of the proposal record)
// A key the store does not hold answers 1 and "", a malformed input 98; a key of another agent
// than the session user's is answered as one the store does not hold, except to agent types "H"
// and "M". A proposal of the linked proposal store that names a quotation makes its read answer 2
// with the proposal's key in field 3.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/proposal/proposal_store.h"
#include "peers/insurer/stores/policy_store.h"

namespace pelmar::peers {

inline constexpr std::size_t kQuotationFieldCount = 84;

// Quotations of agent A0001: Q0001 (a private car, PC1, read 0) and Q0002 (turned into proposal
// A0001/P0001, 2).
const DocumentMap& FixtureQuotations();

// Thread-safe.
class QuotationStore {
 public:
  QuotationStore() = default;
  explicit QuotationStore(DocumentMap quotations);

  void Put(const std::u16string& key, FixtureDocument document);
  std::optional<FixtureDocument> Find(const std::u16string& key) const;
  HandlerResult Read(const std::u16string& input) const;
  // The write of a record; `now` is the stored date ("dd-MMM-yyyy hh:mm:ss AM/PM").
  HandlerResult Write(const std::u16string& input, const std::u16string& now);
  // The proposals whose slot 145 names a quotation.
  void LinkProposals(std::shared_ptr<const ProposalStore> proposals);

 private:
  std::optional<std::u16string> ProposalOf(const std::u16string& key) const;

  mutable std::mutex mutex_;
  DocumentMap quotations_;
  std::shared_ptr<const ProposalStore> proposals_;
};

inline constexpr std::size_t kProposalQuotationSlot = 145;

// "Cavrel.Quotation.Read" over the store, for the session users `users` knows.
Handler QuotationReadHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users = FixtureSessionAgent);
void InstallQuotationReadHandler(InsurerServer& server, std::shared_ptr<QuotationStore> store,
                                 SessionAgentOf users = FixtureSessionAgent);
// "Cavrel.Quotation.Write" over the store: a key of another agent than the session user's, or a
// new quotation under another agent code, answers 1, except to agent types "H" and "M".
Handler QuotationWriteHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users = FixtureSessionAgent);
// The read and the write over one store, linked to the proposals.
void InstallQuotationHandlers(InsurerServer& server, std::shared_ptr<QuotationStore> store,
                              std::shared_ptr<const ProposalStore> proposals, SessionAgentOf users = FixtureSessionAgent);

}  // namespace pelmar::peers
