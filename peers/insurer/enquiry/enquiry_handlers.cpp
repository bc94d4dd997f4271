/*
 * Looks up a proposal's class group in a map keyed by agent "/" proposal number and guarded by a
 * mutex. Installing registers a handler that shares the state it returns, so a later change to
 * that map shows in the server's answers.
 */
#include "peers/insurer/enquiry/enquiry_handlers.h"

namespace pelmar::peers {

std::shared_ptr<EnquiryStandInState> FixtureEnquiryStandInState() {
  auto state = std::make_shared<EnquiryStandInState>();
  state->proposalClassGroups = {{u"AG001/A-000100", 0}, {u"AG001/A-000101", 1}, {u"AG001/A-000102", 2}};
  return state;
}

HandlerResult GetClassGroupByProposalNo(EnquiryStandInState& state, const std::u16string& reference) {
  std::lock_guard lock(state.mutex);
  auto it = state.proposalClassGroups.find(reference);
  // Class groups are 0 to 2, so kUnknownProposal (9) cannot be mistaken for one.
  if (it == state.proposalClassGroups.end()) return {kUnknownProposal, u""};
  return {it->second, u""};
}

std::shared_ptr<EnquiryStandInState> InstallEnquiryHandlers(InsurerServer& server,
                                                            std::shared_ptr<EnquiryStandInState> state) {
  server.SetHandler(u"Cavrel.Proposal.GetClassGroupByProposalNo",
                    [state](const std::u16string&, const std::u16string& input) {
                      return GetClassGroupByProposalNo(*state, input);
                    });
  return state;
}

}  // namespace pelmar::peers
