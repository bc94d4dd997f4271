#pragma once
// "DazoRodazaded.Maintenance.ReadUser": the user record of a security user (a user with a role) of
// the front end's agent store, 20 fields joined by U+FFFE, as the code-master menu and the report and knock-off pages
// read it:
//   0 time stamp (empty)  1 user id  2 user type ("AGENT" for a user with an agent, else "STAFF")
//   3 agent code  4 branch  5 status  13 role key  19 manual-entry right ("True"/"False")
// the other fields empty. An unknown user answers kCodeTableNotFound (1).
#include <memory>
#include <string>

#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::size_t kUserRecordWidth = 20;

HandlerResult ReadUserRecord(FrontEndState& state, const std::u16string& userId);
void InstallReadUserHandler(InsurerServer& server, std::shared_ptr<FrontEndState> state);

}  // namespace pelmar::peers
