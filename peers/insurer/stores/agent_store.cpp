/*
 * Keeps agents and login users in two maps, keyed by agent code and by user id, behind one mutex.
 * Static FieldView tables describe which AgentRecord or LoginUser member sits at each position of
 * a read. Each view is built once and returned by reference; CoverNoteAgentRead derives from
 * AgentPageRead. ReadAgent copies an agent out through Agent and renders it through a view, joined
 * by client::FieldSeparator. AgentReadHandler wraps that for the server, holding the store by
 * shared_ptr.
 */
#include "peers/insurer/stores/agent_store.h"

#include "client/text/delimited.h"

namespace pelmar::peers {

// Width 17 with positions 0 to 16, each bound to one member. The code itself and the issue-mode
// and barring members are not part of this read.
const FieldView<AgentRecord>& AgentPageRead() {
  static const FieldView<AgentRecord> view{
      17,
      {{0, &AgentRecord::timeStamp}, {1, &AgentRecord::name}, {2, &AgentRecord::address},
       {3, &AgentRecord::telephone}, {4, &AgentRecord::status}, {5, &AgentRecord::agentType},
       {6, &AgentRecord::branch}, {7, &AgentRecord::source}, {8, &AgentRecord::glSource},
       {9, &AgentRecord::group}, {10, &AgentRecord::pin}, {11, &AgentRecord::pinCreated},
       {12, &AgentRecord::statusEffective}, {13, &AgentRecord::telephone2}, {14, &AgentRecord::telephone3},
       {15, &AgentRecord::gstNumber}, {16, &AgentRecord::selfBilling}}};
  return view;
}

const FieldView<AgentRecord>& CoverNoteAgentRead() {
  // Built once on first use by an immediately invoked lambda. It copies the page view, sets the
  // width to 7 and drops every position from 7 up, leaving time stamp through branch (0 to 6).
  static const FieldView<AgentRecord> view = [] {
    FieldView<AgentRecord> v = AgentPageRead();
    v.width = 7;
    std::erase_if(v.fields, [](const auto& f) { return f.first >= 7; });
    return v;
  }();
  return view;
}

// Width 2: user id at position 0, name at 1.
const FieldView<LoginUser>& UserBrowseRow() {
  static const FieldView<LoginUser> view{2, {{0, &LoginUser::userId}, {1, &LoginUser::name}}};
  return view;
}

// Each entry follows LoginUser's member order: id, password, name, user type, agent code, creation
// date, password date, access type, refusal, then the four flags. Only the first three entries
// give role, branch and status; the rest keep them empty. A non-zero refusal is what verification
// answers instead of 0.
const std::vector<LoginUser>& FixtureLoginUsers() {
  static const std::vector<LoginUser> users = {
      {u"agent01", u"Secret01", u"Tan Ah Kow", u"AGENT", u"A0001", u"01-Mar-2020", u"01-Jan-2026", u"A", 0, true,
       false, true, true, u"AGENT", u"KL", u"ACTIVE"},
      {u"agent02", u"Secret02", u"Lim Bee Leng", u"AGENT", u"A0002", u"15-Jun-2021", u"01-Jan-2026", u"A", 0, true,
       false, false, false, u"AGENT", u"PG", u"ACTIVE"},
      {u"clerk01", u"Clerk001", u"Siti Aminah", u"STAFF", u"", u"02-Feb-2019", u"01-Jan-2026", u"S", 0, true, true,
       false, false, u"ADMIN", u"KL", u"ACTIVE"},
      {u"agent03", u"Secret03", u"Raju Kumar", u"AGENT", u"A0003", u"10-Oct-2022", u"01-Jan-2026", u"A", 0, false,
       false, false, false},
      {u"agent04", u"Secret04", u"Wong Mei Ling", u"AGENT", u"A0004", u"10-Oct-2022", u"01-Jan-2026", u"A",
       kLoginAgentInactive, true, false, false, false},
      {u"agent05", u"Secret05", u"Chong Wei", u"AGENT", u"A0005", u"10-Oct-2022", u"01-Jan-2024", u"A",
       kLoginPasswordExpired, true, false, false, false},
      {u"agent06", u"Secret06", u"Ahmad Fauzi", u"AGENT", u"A0006", u"10-Oct-2022", u"01-Jan-2026", u"A",
       kLoginUserInactive, true, false, false, false},
      {u"agent07", u"Secret07", u"Ng Kok Leong", u"AGENT", u"A0007", u"10-Oct-2022", u"01-Jan-2026", u"A",
       kLoginBlockedPasswords, true, false, false, false},
      {u"agent08", u"Secret08", u"Devi Rani", u"AGENT", u"A0008", u"10-Oct-2022", u"01-Jan-2026", u"A",
       kLoginBlockedInactivity, true, false, false, false},
      // A head-office user (agent type "H") and a manager (agent type "M"): they read the documents
      // of every agent.
      {u"head01", u"Head0001", u"Head Office Desk", u"STAFF", u"HQ001", u"01-Jan-2020", u"01-Jan-2026", u"H", 0, true,
       false, false, false},
      {u"manager01", u"Manager01", u"Regional Manager", u"STAFF", u"HQ002", u"01-Jan-2020", u"01-Jan-2026", u"M", 0,
       true, false, false, false},
  };
  return users;
}

std::vector<AgentRecord> FixtureAgents() {
  // The item and field separators used to pack issueModes and barDetails into single texts.
  const std::u16string I(client::ItemSeparator), F(client::FieldSeparator);
  AgentRecord a;
  a.code = u"A0001";
  a.timeStamp = u"01-Mar-2020 09:00:00 AM";
  a.name = u"Tan Ah Kow Agency";
  a.address = u"23, Jalan Telawi 3\r\nBangsar Baru\r\nKuala Lumpur";
  a.telephone = u"03-2282 1234";
  a.status = u"A";
  a.agentType = u"A";
  a.branch = u"KL";
  a.source = u"AG";
  a.glSource = u"GL1";
  a.group = u"CENTRAL";
  a.statusEffective = u"01-Mar-2020";
  a.selfBilling = u"0";
  // Five 0/1 issue modes joined by the item separator.
  a.issueModes = u"1" + I + u"1" + I + u"1" + I + u"0" + I + u"0";
  // Agent code, barring flag, then a third field that is empty here and holds a date for the
  // second agent.
  a.barDetails = u"A0001" + F + u"N" + F;
  AgentRecord b;
  b.code = u"A0002";
  b.timeStamp = u"15-Jun-2021 09:00:00 AM";
  b.name = u"Lim Bee Leng Insurance";
  b.address = u"8, Lebuh Chulia\r\nGeorgetown";
  b.telephone = u"04-261 8899";
  b.status = u"A";
  b.agentType = u"A";
  b.branch = u"PG";
  b.source = u"AG";
  b.glSource = u"GL1";
  b.group = u"NORTH";
  b.statusEffective = u"15-Jun-2021";
  b.gstNumber = u"001234567890";
  b.selfBilling = u"1";
  b.issueModes = u"0" + I + u"1" + I + u"0" + I + u"0" + I + u"1";
  b.barDetails = u"A0002" + F + u"Y" + F + u"15-May-2024";
  b.barRemarks = u"Premium outstanding above 60 days";
  return {a, b};
}

// A later entry with the same code or user id replaces an earlier one. No lock is taken, since the
// object is still under construction.
AgentStore::AgentStore(const std::vector<AgentRecord>& agents, const std::vector<LoginUser>& users) {
  for (const AgentRecord& agent : agents) agents_[agent.code] = agent;
  for (const LoginUser& user : users) users_[user.userId] = user;
}

// Returns a copy, so no caller holds a reference into the map once the lock is released.
std::optional<AgentRecord> AgentStore::Agent(const std::u16string& code) const {
  std::lock_guard lock(mutex_);
  auto it = agents_.find(code);
  if (it == agents_.end()) return std::nullopt;
  return it->second;
}

// Inserts or replaces by agent.code; an empty code is stored like any other key.
void AgentStore::PutAgent(AgentRecord agent) {
  std::lock_guard lock(mutex_);
  agents_[agent.code] = std::move(agent);
}

// std::map iteration gives the agents in code order.
std::vector<AgentRecord> AgentStore::Agents() const {
  std::lock_guard lock(mutex_);
  std::vector<AgentRecord> out;
  for (const auto& [code, agent] : agents_) out.push_back(agent);
  return out;
}

// For a map, erase returns 0 or 1, so the result reports whether the code was held.
bool AgentStore::RemoveAgent(const std::u16string& code) {
  std::lock_guard lock(mutex_);
  return agents_.erase(code) > 0;
}

std::optional<LoginUser> AgentStore::User(const std::u16string& userId) const {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

std::vector<LoginUser> AgentStore::Users() const {
  std::lock_guard lock(mutex_);
  std::vector<LoginUser> out;
  for (const auto& [id, user] : users_) out.push_back(user);
  return out;
}

void AgentStore::PutUser(LoginUser user) {
  std::lock_guard lock(mutex_);
  users_[user.userId] = std::move(user);
}

bool AgentStore::RemoveUser(const std::u16string& userId) {
  std::lock_guard lock(mutex_);
  return users_.erase(userId) > 0;
}

// Agent takes the lock and copies, so Render works on the copy without mutex_ held, and a
// concurrent PutAgent cannot change what is rendered.
HandlerResult AgentStore::ReadAgent(const std::u16string& code, const FieldView<AgentRecord>& view) const {
  std::optional<AgentRecord> agent = Agent(code);
  if (!agent) return {kUnknownAgent, u""};
  return {0, view.Render(*agent, client::FieldSeparator)};
}

// The view is captured by copy and the store by shared_ptr. The whole input is used as the agent
// code, with no splitting or trimming.
Handler AgentReadHandler(std::shared_ptr<AgentStore> store, const FieldView<AgentRecord>& view) {
  return [store, view](const std::u16string&, const std::u16string& input) { return store->ReadAgent(input, view); };
}

}  // namespace pelmar::peers
