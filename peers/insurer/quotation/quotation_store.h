#pragma once
// The stand-in's stored quotations, by agent code "/" number: the status the read answers and the
// quotation record (84 fields). The proposal screen's Proposer page reads them:
//   "Cavrel.Quotation.Read"  agent/number U+FFFB user U+FFFB agent
//                            -> status (0 read; 2 a proposal exists, field 3 its key agent/number);
//                            the record at kQuotationFieldCount (84) fields
// A key the store does not hold answers 1 and "", a malformed input 98; a key of another agent
// than the session user's is answered as one the store does not hold, except to agent types "H"
// and "M".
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
  HandlerResult Read(const std::u16string& input) const;

 private:
  mutable std::mutex mutex_;
  DocumentMap quotations_;
};

// "Cavrel.Quotation.Read" over the store, for the session users `users` knows.
Handler QuotationReadHandler(std::shared_ptr<QuotationStore> store, SessionAgentOf users = FixtureSessionAgent);
void InstallQuotationReadHandler(InsurerServer& server, std::shared_ptr<QuotationStore> store,
                                 SessionAgentOf users = FixtureSessionAgent);

}  // namespace pelmar::peers
