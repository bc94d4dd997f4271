#pragma once
// The insurer server's operations behind the enquiry result tables:
//   "Cavrel.Proposal.GetClassGroupByProposalNo"   agent "/" proposal number -> the error number is
//                                                 the proposal's class group (0 private car, 1
//                                                 motorcycle, 2 commercial vehicle);
//                                                 kUnknownProposal for a proposal not stored; the
//                                                 result text is empty
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::int32_t kUnknownProposal = 9;

struct EnquiryStandInState {
  std::mutex mutex;
  std::map<std::u16string, std::int32_t> proposalClassGroups;  // agent "/" number -> class group
};

// AG001's proposals A-000100 (private car), A-000101 (motorcycle) and A-000102 (commercial
// vehicle), as the global dialogs' proposal search lists them.
std::shared_ptr<EnquiryStandInState> FixtureEnquiryStandInState();

HandlerResult GetClassGroupByProposalNo(EnquiryStandInState& state, const std::u16string& reference);

std::shared_ptr<EnquiryStandInState> InstallEnquiryHandlers(
    InsurerServer& server, std::shared_ptr<EnquiryStandInState> state = FixtureEnquiryStandInState());

}  // namespace pelmar::peers
