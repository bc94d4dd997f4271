#pragma once
// The insurer server's operations behind the policy enquiry, over the shared policy store:
//   "Cavrel.Policy.ReadByCoverNote"  cover-note number U+FFFB agent U+FFFB "0" -> the status of the
//                                    policy the note belongs to; the cover-note number U+FFFB the
//                                    policy's record with field 26 the policy number; 1 and "" for
//                                    a note no policy holds
//   "Cavrel.Policy.ReadEH"           policy U+FFFB risk U+FFFB endorsement date U+FFFB agent U+FFFB
//                                    "0" -> the endorsement's status; its record alone (129
//                                    fields); 1 and "" for an endorsement not kept
//   "Cavrel.Policy.FindEH"           text U+FFFB agent U+FFFB "0" (policy number) / "1" (vehicle
//                                    number) -> the history records (7 fields: policy, premium,
//                                    effective date, expiry date, vehicle, risk, transaction date)
//                                    by U+FFFF; 1 and "" for none; 2 and "" over historyLimit
// Every request is recorded as it was sent (the search page doubles apostrophes, the history tab
// does not); matching undoes the doubling. Names compare ignoring case. A malformed input 98.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/policy_store.h"

namespace pelmar::peers {

struct PolicyEnquiryData {
  // The policies the store gains (by number, or number U+FFFB risk).
  std::map<std::u16string, FixtureDocument> policies;
  // Cover-note number -> the policy number it belongs to.
  std::map<std::u16string, std::u16string> coverNotePolicies;
  // Policy U+FFFB risk U+FFFB endorsement date ("dd-MMM-yyyy") -> the endorsement.
  std::map<std::u16string, FixtureDocument> endorsements;
  // The endorsement history records (7 fields each) in the order they are answered.
  std::vector<std::vector<std::u16string>> history;
  std::size_t historyLimit = 50;
};

struct PolicyEnquiryStandIn {
  std::mutex mutex;
  PolicyEnquiryData data;
  std::shared_ptr<PolicyStore> policies;
  // "AppID|input" of every request, as sent.
  std::vector<std::u16string> requests;
};

// Agent A0001's policy VPC0000110 of TAN AH KOW (a private car P01, cover CO, vehicle WQA 1100,
// two named persons, the covers WS and SRCC, every enquiry element filled), issued on cover note
// A-000110; its history: two endorsements of risk 1 (transaction dates 15-Jan-2026 and
// 10-Jun-2026, the second readable with ReadEH) and one of the same vehicle's earlier policy
// VPC0000090.
PolicyEnquiryData FixturePolicyEnquiryData();

HandlerResult ReadPolicyByCoverNote(PolicyEnquiryStandIn& state, const std::u16string& input);
HandlerResult ReadEndorsement(PolicyEnquiryStandIn& state, const std::u16string& input);
HandlerResult FindEndorsementHistory(PolicyEnquiryStandIn& state, const std::u16string& input);

// Puts the data's policies into the store and installs the three operations.
std::shared_ptr<PolicyEnquiryStandIn> InstallPolicyEnquiryHandlers(InsurerServer& server,
                                                                   std::shared_ptr<PolicyStore> policies,
                                                                   PolicyEnquiryData data = FixturePolicyEnquiryData());

}  // namespace pelmar::peers
