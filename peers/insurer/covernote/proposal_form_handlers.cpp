/*
 * Keeps one shared set of printed proposal numbers behind a mutex. One handler tells whether a
 * number is still unprinted, and the other records it as printed. Installing registers both
 * handlers, and they share the same state.
 */
#include "peers/insurer/covernote/proposal_form_handlers.h"

namespace pelmar::peers {
namespace {

constexpr std::int32_t kMalformed = 5;

}  // namespace

HandlerResult CheckProposalPrinted(ProposalFormState& state, const std::u16string& number) {
  // An empty number answers kMalformed without taking the lock.
  if (number.empty()) return {kMalformed, u""};
  std::lock_guard lock(state.mutex);
  // "True" means not yet printed; after UpdateProposalPrinted("P1"), checking "P1" answers
  // "False".
  return {0, state.printed.contains(number) ? u"False" : u"True"};
}

HandlerResult UpdateProposalPrinted(ProposalFormState& state, const std::u16string& number) {
  if (number.empty()) return {kMalformed, u""};
  std::lock_guard lock(state.mutex);
  // A duplicate number leaves the set unchanged and still answers 0.
  state.printed.insert(number);
  return {0, u""};
}

std::shared_ptr<ProposalFormState> InstallProposalFormHandlers(InsurerServer& server,
                                                               std::shared_ptr<ProposalFormState> state) {
  // Each lambda holds the shared_ptr, which keeps the state alive while the server holds the
  // handlers.
  server.SetHandler(u"UlvoGIUWR.CoverNote.CheckProposalPrinted",
                    [state](const std::u16string&, const std::u16string& in) { return CheckProposalPrinted(*state, in); });
  server.SetHandler(u"UlvoGIUWR.CoverNote.UpdateProposalPrinted",
                    [state](const std::u16string&, const std::u16string& in) { return UpdateProposalPrinted(*state, in); });
  return state;
}

}  // namespace pelmar::peers
