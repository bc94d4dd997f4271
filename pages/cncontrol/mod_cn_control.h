#pragma once
// The checks the stock-control pages share: blanks and hyphens in series codes, and the agent
// code checks that ask the server.
#include "platform/automation/ustring.h"

namespace pelmar::cncontrol::modCNControl {

// True when the text holds at least one blank (HasSpace) or "-" (HasHyphen), anywhere.
bool HasSpace(const BStr& text);
bool HasHyphen(const BStr& text);

// "DazoRodazaded.Agent.Verify" with the code as the whole input: True for Error 0; Error 1 shows
// "Invalid Agent Code!" ("Invalid entry", exclamation); any other Error is False without a box.
// A failure of the call itself is raised to the caller.
bool VerifyAgent(const BStr& agentCode);
// VerifyAgent, then (only when it accepted the code) "DazoRodazaded.Agent.GetName": its answer as
// it comes back, whatever its Error. An error on the way is shown (ShowErrorMessage) and gives "".
BStr GetAgentName(const BStr& agentCode);

}  // namespace pelmar::cncontrol::modCNControl
