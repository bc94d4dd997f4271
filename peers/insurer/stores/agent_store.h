#pragma once
// The stand-in's agents and users. An agent is kept whole, field by field as the agent page
// maintains it, with what the front end's operations answer of it; a user is kept with what login
// answers of it and its security record (role, branch, status), and the user search
// ("DazoRodazaded.Maintenance.BrowseUser") is a view of the users.
// Views of the agent read ("DazoRodazaded.Maintenance.ReadAgent"):
//   AgentPageRead()      17 fields: time stamp, name, address (lines by CR LF), telephone, status,
//                        agent type, branch code, source, general-ledger source, agent group, PIN,
//                        PIN creation date, status effective date, two further telephone numbers,
//                        GST number, self-billing indicator
//   CoverNoteAgentRead() the same first 7 fields, through the branch code (field 6) that the
//                        cover-note screen reads; its print reads the telephone (field 3)
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/record_view.h"

namespace pelmar::peers {

inline constexpr std::int32_t kUnknownAgent = 1;

// Answers of the login verification besides 0.
inline constexpr std::int32_t kLoginUnknownUser = 1;
inline constexpr std::int32_t kLoginWrongPassword = 2;
inline constexpr std::int32_t kLoginAgentInactive = 3;
inline constexpr std::int32_t kLoginPasswordExpired = 4;
inline constexpr std::int32_t kLoginNotOffline = 5;
inline constexpr std::int32_t kLoginOtherMachine = 7;
inline constexpr std::int32_t kLoginOnlyAgentsOffline = 10;
inline constexpr std::int32_t kLoginUserInactive = 11;
inline constexpr std::int32_t kLoginBlockedPasswords = 12;
inline constexpr std::int32_t kLoginBlockedInactivity = 13;

struct AgentRecord {
  std::u16string code;
  std::u16string timeStamp, name, address, telephone, status, agentType, branch, source, glSource, group, pin,
      pinCreated, statusEffective;
  std::u16string telephone2, telephone3;  // further numbers, joined to the telephone by a 15-field read
  std::u16string gstNumber, selfBilling;
  // What the front end's operations answer of the agent: the five issue modes (0/1 by U+FFFD) and
  // the barring record and remarks.
  std::u16string issueModes, barDetails, barRemarks;
};

struct LoginUser {
  std::u16string userId;
  std::u16string password;
  std::u16string name;
  std::u16string userType;      // "AGENT" for agents
  std::u16string agentCode;
  std::u16string date;          // the user's creation date
  std::u16string passwordDate;
  std::u16string accessType;
  std::int32_t refusal = 0;     // what the verification answers instead of 0 (3, 4, 11, 12, 13)
  bool offlineAllowed = true;
  bool readOnly = false;
  bool transactionPassword = false;
  bool cnPaymentInfo = false;
  // The security record of the user ("PelmarSecurity.User"); a user without a role has none.
  std::u16string role = {};
  std::u16string branch = {};
  std::u16string status = {};
};

const FieldView<AgentRecord>& AgentPageRead();
const FieldView<AgentRecord>& CoverNoteAgentRead();
// A row of the user search: user id, name.
const FieldView<LoginUser>& UserBrowseRow();

// Agents A0001 (Tan Ah Kow Agency, branch KL) and A0002 (Lim Bee Leng Insurance, branch PG, barred).
std::vector<AgentRecord> FixtureAgents();

// The users of the stand-in (tests and the demo): agent01 (agent A0001, branch KL) and agent02
// (A0002, PG) of the role AGENT and clerk01 (branch KL) of the administrator's role "ADMIN", all
// three active; agent03 to agent08 (A0003 to A0008, no security record), of whom agent03 may not
// work offline and agent04 to agent08 are refused (agent inactive, password expired, user inactive,
// blocked for passwords, blocked for inactivity); head01 (agent type "H") and manager01 ("M").
const std::vector<LoginUser>& FixtureLoginUsers();

// Thread-safe; records are handed out as copies.
class AgentStore {
 public:
  AgentStore() = default;
  AgentStore(const std::vector<AgentRecord>& agents, const std::vector<LoginUser>& users);

  std::optional<AgentRecord> Agent(const std::u16string& code) const;
  void PutAgent(AgentRecord agent);
  // Every agent, in code order.
  std::vector<AgentRecord> Agents() const;
  // Removes an agent; false when the store does not hold it.
  bool RemoveAgent(const std::u16string& code);
  std::optional<LoginUser> User(const std::u16string& userId) const;
  std::vector<LoginUser> Users() const;
  void PutUser(LoginUser user);
  // Removes a user; false when the store does not hold it.
  bool RemoveUser(const std::u16string& userId);

  // The agent read through a view: 0 and the agent's fields by U+FFFE; kUnknownAgent and "" for an
  // agent the store does not hold.
  HandlerResult ReadAgent(const std::u16string& code, const FieldView<AgentRecord>& view) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::u16string, AgentRecord> agents_;
  std::map<std::u16string, LoginUser> users_;
};

// The agent read over a store through one view.
Handler AgentReadHandler(std::shared_ptr<AgentStore> store, const FieldView<AgentRecord>& view = AgentPageRead());

}  // namespace pelmar::peers
