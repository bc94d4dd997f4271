#pragma once
// The insurer server's document reads behind the cover-note screen's Cover tab, over fixture data:
//   "Cavrel.Policy.Read"    number U+FFFB agent U+FFFB "0"              -> status; number U+FFFB record
//   "Cavrel.Policy.ReadEx"  number U+FFFB option U+FFFB agent U+FFFB "0" (the option picks a risk)
//   "Cavrel.Renewal.Read"   number U+FFFB agent U+FFFB "0"              -> status; number U+FFFB record
//   "Cavrel.Proposal.Read"  agent/number U+FFFB user U+FFFB agent U+FFFB "3" -> status; the record
//   "UlvoGlobal.Client.Read" client code                                -> status; the client record
//   "UlvoGlobal.Client.Validate" name U+FFFB identity number  -> status; the clients whose old or new
//                                IC or business registration number is the number (records by U+FFFF)
// Each document carries the status the server answers for it, so every failure status of a reader
// can be produced; a number the data does not hold answers 1 and "", a malformed input 98. The
// policy answered with status 3 carries its risks (items by U+FFFE, fields by U+FFFD) as part 1.
// The mortgagee list ("DazoRodazaded.Find.Browse" "1") and the cover notes
// ("UlvoGIUWR.CoverNote.Read") come from the front end's and the cover-note print handlers.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/proposal/proposal_store.h"
#include "peers/insurer/stores/policy_store.h"

namespace pelmar::peers {


struct DocumentReadData {
  std::map<std::u16string, FixtureDocument> policies;   // by number, or number U+FFFB option
  std::map<std::u16string, FixtureDocument> renewals;   // by number
  std::map<std::u16string, FixtureDocument> proposals;  // by agent "/" number
  std::map<std::u16string, std::vector<std::u16string>> clients;  // by client code
};

// The stand-in's documents; handlers hold one store and read it under its lock. The policies and
// renewals are read from the shared policy store, the proposals from the proposal store
// (data.policies, data.renewals and data.proposals are what they were filled from).
struct DocumentReadStore {
  std::mutex mutex;
  DocumentReadData data;
  std::shared_ptr<PolicyStore> policies;
  std::shared_ptr<ProposalStore> proposals;
};

// A record of n fields, every one empty but those given (by field number).
std::vector<std::u16string> DocumentFields(std::size_t n, const std::map<int, std::u16string>& given);

// Policies of agent A0001: VPC0000100 (a private car, read 0), VPC0000101 (renewal blocked, 2),
// VPC0000102 (two risks, 3; with option "1" or "2" ReadEx reads that risk), VPC0000103 (cancelled
// on 01/03/2026, 4), VPC0000104 (endorsement pending, 5), VPC0000199 (server failure, 99).
// Renewals: VPR0000200 (0), VPR0000201 (renewed, 2), VPR0000202 (forced read only, 3, not yet
// renewed), VPR0000203 (no permission, 4), VPR0000204 (cancelled, 5). Proposals: those of the
// proposal store's fixture (FixtureProposals) and A0001's P0004 (SITI AMINAH BINTI YUSOF, a
// private car WPC 8831, paid online: pay mode "W", read 0). Clients (25-field client
// records): CL0001 (a person, IC 800111-01-1123, old IC A1234567), CL0002 (a company, 123456-K).
const DocumentReadData& FixtureDocumentReadData();

HandlerResult ReadPolicy(const DocumentReadData& data, const std::u16string& input, bool extended);
HandlerResult ReadRenewal(const DocumentReadData& data, const std::u16string& input);
HandlerResult ReadProposal(const DocumentReadData& data, const std::u16string& input);
HandlerResult ReadClient(const DocumentReadData& data, const std::u16string& input);
HandlerResult ValidateClient(const DocumentReadData& data, const std::u16string& input);

std::shared_ptr<DocumentReadStore> InstallDocumentReadHandlers(
    InsurerServer& server, const DocumentReadData& data = FixtureDocumentReadData());

}  // namespace pelmar::peers
