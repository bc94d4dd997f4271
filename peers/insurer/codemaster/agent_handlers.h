#pragma once
// The agent page's operations over the front end's agent store (the read is the front end's
// "DazoRodazaded.Maintenance.ReadAgent", 17 fields):
//   "DazoRodazaded.Maintenance.WriteAgent"   code U+FFFB 11 fields (stamp, name, address, telephone,
//        status, type, branch, source, GL source, group, status date) -> new stamp and the fields;
//        an empty stamp creates (1 for a code held), another must be the stored one (else 1); a
//        record of another width 99
//   "DazoRodazaded.Maintenance.DeleteAgent"  code U+FFFB stamp (1 missing or stale)
//   "DazoRodazaded.Maintenance.BrowseAgent"  name keyword (contained, ignoring case) -> code, name
//        rows; 1 none, 2 more than kAgentBrowseLimit
//   "DazoRodazaded.Maintenance.BrowseGLSource" -> code, description rows
//   "CavrelLoginServer.ServerLogin.GeneratePIN" code -> a new PIN, kept as the agent's PIN (read
//        field 10) with today's date (field 11); kPinRefused and "" for a caller without the
//        administrator's role, 1 and "" for an unknown agent
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::size_t kAgentBrowseLimit = 50;
inline constexpr std::int32_t kPinRefused = 5;

// The operations by AppID, sharing one set of stamps and PINs; InstallAgentHandlers sets them.
std::vector<std::pair<std::u16string, Handler>> AgentOperationHandlers(std::shared_ptr<FrontEndState> state);
void InstallAgentHandlers(InsurerServer& server, std::shared_ptr<FrontEndState> state);

}  // namespace pelmar::peers
