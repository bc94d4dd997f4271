#pragma once
// The insurer server's record of the proposal forms printed after a commercial vehicle's cover
// note was issued:
//   "UlvoGIUWR.CoverNote.CheckProposalPrinted"   cover-note number -> "True" while the note's form
//                                                is still to be printed, "False" once it has been
//   "UlvoGIUWR.CoverNote.UpdateProposalPrinted"  cover-note number -> records the form as printed;
//                                                the result text is empty
// An empty number is answered with status 5 and an empty text.
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

struct ProposalFormState {
  std::mutex mutex;
  std::set<std::u16string> printed;  // cover-note numbers whose proposal form has been printed
};

HandlerResult CheckProposalPrinted(ProposalFormState& state, const std::u16string& number);
HandlerResult UpdateProposalPrinted(ProposalFormState& state, const std::u16string& number);

// Installs both handlers over the state (a new one, no form printed yet, when none is given).
std::shared_ptr<ProposalFormState> InstallProposalFormHandlers(
    InsurerServer& server, std::shared_ptr<ProposalFormState> state = std::make_shared<ProposalFormState>());

}  // namespace pelmar::peers
