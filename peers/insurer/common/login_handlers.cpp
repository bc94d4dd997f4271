/*
 * Installs login handlers on an InsurerServer that check a user id and password against an
 * AgentStore and, for offline work, tie each user to one machine. Both login handlers capture the
 * same shared LoginState and hold its mutex for the whole call. Each one runs Verify before
 * building an answer. GetUser then checks offline permission, user type and the machine binding,
 * and appends the user record to the answer text. Users are taught to the server once, when the
 * handlers are installed.
 */
#include "peers/insurer/common/login_handlers.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "client/text/delimited.h"

namespace pelmar::peers {

namespace {

constexpr std::u16string_view kVerifyUser = u"CavrelLoginServer.ServerLogin.VerifyUser";
constexpr std::u16string_view kGetUser = u"CavrelLoginServer.ServerLogin.GetUser";

// Each handler holds the mutex for its whole call, so a machine lookup and the registration that
// follows happen as one step.
struct LoginState {
  std::mutex mutex;
  std::shared_ptr<AgentStore> users;
  std::map<std::u16string, std::u16string> machines;  // user id -> registered machine id
};

// 0 and the user, or the verification's refusal.
std::int32_t Verify(LoginState& state, const std::u16string& input, std::optional<LoginUser>& found) {
  // The user id and password are fields 0 and 1 of the input, split by the parameter separator.
  const std::u16string userId = client::GetField(input, client::ParamSeparator, 0);
  const std::u16string password = client::GetField(input, client::ParamSeparator, 1);
  std::optional<LoginUser> user = state.users->User(userId);
  if (!user) return kLoginUnknownUser;
  if (user->password != password) return kLoginWrongPassword;
  // A user is filled in even when its refusal is nonzero, but both handlers discard it whenever
  // the result is not 0.
  found = user;
  return user->refusal;
}

}  // namespace

// With readOnly true and the other flags false, the answer ends in "1", "0", "0", in that order,
// joined by the item separator.
std::u16string LoginAnswerText(const LoginUser& user) {
  auto flag = [](bool b) { return std::u16string(b ? u"1" : u"0"); };
  return JoinText({user.userId, user.name, user.agentCode, user.userType, flag(user.readOnly),
                           flag(user.transactionPassword), flag(user.cnPaymentInfo)},
                          client::ItemSeparator);
}

std::u16string LoginUserRecord(const LoginUser& user) {
  return JoinText({user.date, user.name, user.userType, user.agentCode, user.passwordDate, user.accessType},
                          client::FieldSeparator);
}

void InstallLoginHandlers(InsurerServer& server, const std::vector<LoginUser>& users) {
  // The new store has no agent records, so these handlers are its only users.
  InstallLoginHandlers(server, std::make_shared<AgentStore>(std::vector<AgentRecord>{}, users));
}

void InstallLoginHandlers(InsurerServer& server, std::shared_ptr<AgentStore> store) {
  auto state = std::make_shared<LoginState>();
  state->users = std::move(store);
  // This registration runs once, so users added to the store later are not known to the server.
  for (const LoginUser& user : state->users->Users()) server.AddUser(user.userId, user.password);

  // The lambda's copy of the shared_ptr keeps the state alive for as long as the server keeps the
  // handler.
  server.SetHandler(std::u16string(kVerifyUser), [state](const std::u16string&, const std::u16string& input) {
    std::lock_guard lock(state->mutex);
    std::optional<LoginUser> user;
    std::int32_t error = Verify(*state, input, user);
    if (error != 0) return HandlerResult{error, u"Login refused"};
    return HandlerResult{0, LoginAnswerText(*user)};
  });

  server.SetHandler(std::u16string(kGetUser), [state](const std::u16string&, const std::u16string& input) {
    std::lock_guard lock(state->mutex);
    std::optional<LoginUser> user;
    std::int32_t error = Verify(*state, input, user);
    if (error != 0) return HandlerResult{error, u"Login refused"};
    // Permission is checked before type, so a non-agent without offline permission gets
    // kLoginNotOffline.
    if (!user->offlineAllowed) return HandlerResult{kLoginNotOffline, u"Offline work not allowed"};
    if (user->userType != u"AGENT") return HandlerResult{kLoginOnlyAgentsOffline, u"Only agents work offline"};
    // Field 2 is the machine id. The first successful call records it. Later calls succeed only
    // from that same machine. Refused calls leave the record unchanged.
    const std::u16string machine = client::GetField(input, client::ParamSeparator, 2);
    auto registered = state->machines.find(user->userId);
    if (registered != state->machines.end() && registered->second != machine) {
      return HandlerResult{kLoginOtherMachine, u"Registered on another machine"};
    }
    state->machines[user->userId] = machine;
    std::u16string answer = LoginAnswerText(*user);
    answer += client::ParamSeparator;
    answer += LoginUserRecord(*user);
    return HandlerResult{0, answer};
  });

  // The connection check needs no state and always answers 0 with empty text.
  server.SetHandler(std::u16string(kCheckConnectionAppId),
                    [](const std::u16string&, const std::u16string&) { return HandlerResult{0, u""}; });
}

}  // namespace pelmar::peers
