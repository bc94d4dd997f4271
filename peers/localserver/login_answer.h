#pragma once
// The local server component's answer to "CavrelLoginServer.ServerLogin.VerifyUser" (input: user
// id, parameter separator, password): it verifies the user against the workstation's local [User]
// table. A registered user whose stored public key is the one that follows from id and password
// gets "0", separator, the answer text (user id, name, agent code, user type and the three flags,
// joined by the item separator); anyone else "1", separator, "User not verified"; a failure of the
// local database "99".
#include <string>

namespace pelmar::peers {

// The answer computed for one request input.
std::u16string AnswerLocalVerifyUser(const std::u16string& input);
// Installs the answer as the stand-in's handler of the VerifyUser AppID.
void InstallLocalLoginAnswer();

}  // namespace pelmar::peers
