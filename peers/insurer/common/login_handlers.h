#pragma once
// The insurer server's login operations over fixture users:
//   "CavrelLoginServer.ServerLogin.VerifyUser"   UserId, password -> 0 and the user's answer text
//   "CavrelLoginServer.ServerLogin.GetUser"      UserId, password, machine id -> 0, the answer text,
//                                                the parameter separator and the user record
//   "CavrelSynchServer.ServerSynch.CheckConnection"  -> 0
// The server holds each fixture user's public key as login derives it from id and password.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"

namespace pelmar::peers {

// The answers of the verification and the fixture users (FixtureLoginUsers()) are those of the
// agent store (peers/insurer/stores/agent_store.h).

// The verification's answer text of a user: user id, name, agent code, user type and the read-only,
// transaction-password and payment flags ("1" or "0"), joined by the item separator.
std::u16string LoginAnswerText(const LoginUser& user);
// The user record GetUser sends: date, name, user type, agent code, password date and access
// type, joined by the field separator.
std::u16string LoginUserRecord(const LoginUser& user);

// Teaches the server the users (their public keys) and installs the three handlers. The server
// remembers the machine each user registered for offline work. The users are kept in an agent
// store (LoginUser in peers/insurer/stores/agent_store.h); the second form answers over a store
// shared with other operations, its users as they are when it is installed.
void InstallLoginHandlers(InsurerServer& server, const std::vector<LoginUser>& users = FixtureLoginUsers());
void InstallLoginHandlers(InsurerServer& server, std::shared_ptr<AgentStore> store);

}  // namespace pelmar::peers
