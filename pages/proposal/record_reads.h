#pragma once
// The stored documents read into proposal entry: a proposal read answer, a quotation read answer
// and a client record, each laid out as one table of slots (fields joined by U+FFFE, counted from
// 0; list slots joined by U+FFFD). A read builds a brand-new record: members no slot fills stay
// empty. A slot missing from the answer raises 9; a flag slot that is no truth value raises 13.
#include <vector>

#include "pages/proposal/proposal_state.h"

namespace pelmar::proposal::proposer {

// The proposal read answer as a new record (ProposalNo := number), then the client of slot 140
// read ("UlvoGlobal.Client.Read") into StoredClient and EnteredClient; a failed client read leaves
// both as they were.
ProposalRecord MapProposalRecord(ProposalComponent& cx, const std::vector<BStr>& fields, const BStr& number);

// The quotation record (84 slots) as a new proposal record (QuotationNo := number): one named
// person (parameter 1030), empty claims, the default occupation (1009), "-" as vehicle number and
// the quotation's as trailer number for a trailer class.
ProposalRecord MapQuotationRecord(ProposalComponent& cx, const std::vector<BStr>& fields, const BStr& number);

// A client record text into StoredClient and the insured members of the component's record, all
// but the address: the record's address is the one the Proposer page's boxes show, held by what
// fills them.
void StoreClient(ProposalComponent& cx, const BStr& clientRecord);

// The client record (25 slots) as the server holds it; `proposalReadForm` is the proposal
// read's form (nationality and postcode upper-cased), else StoreClient's (business registration
// number and city upper-cased).
ClientRecord ParseClient(const std::vector<BStr>& fields, bool proposalReadForm);

}  // namespace pelmar::proposal::proposer
