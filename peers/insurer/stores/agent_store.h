#pragma once
// The stand-in's agents and users. An agent is kept whole, field by field as the agent page
// maintains it, with what the front end's operations answer of it; the users are the login users.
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
};

const FieldView<AgentRecord>& AgentPageRead();
const FieldView<AgentRecord>& CoverNoteAgentRead();

// Agents A0001 (Tan Ah Kow Agency, branch KL) and A0002 (Lim Bee Leng Insurance, branch PG, barred).
std::vector<AgentRecord> FixtureAgents();

// Thread-safe; records are handed out as copies.
class AgentStore {
 public:
  AgentStore() = default;
  AgentStore(const std::vector<AgentRecord>& agents, const std::vector<LoginUser>& users);

  std::optional<AgentRecord> Agent(const std::u16string& code) const;
  void PutAgent(AgentRecord agent);
  std::optional<LoginUser> User(const std::u16string& userId) const;
  std::vector<LoginUser> Users() const;
  void PutUser(LoginUser user);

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
