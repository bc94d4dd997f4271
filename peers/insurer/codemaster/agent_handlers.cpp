/*
 * Registers the agent page's handlers under their AppIDs, working on the front end's agent store.
 * Write and Delete guard each record with a time stamp: a write with an empty stamp creates a
 * record, and any other write or delete must send the stored stamp. Every successful write gets a
 * fresh stamp from NextStamp. All handlers from one AgentOperationHandlers call share one
 * AgentOperations. Its mutex serialises the check-then-write of writes, deletes and PIN
 * generation, and its counters keep stamps rising and PINs varying. Browse and the GL source list
 * take no lock.
 */
#include "peers/insurer/codemaster/agent_handlers.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "peers/insurer/stores/agent_store.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

namespace {

// kParam separates request parameters, kField separates fields within a record, and kRecord
// separates rows of a list answer.
constexpr char16_t kField[] = u"\uFFFE";
constexpr char16_t kParam[] = u"\uFFFB";
constexpr char16_t kRecord[] = u"\uFFFF";
constexpr std::int32_t kNotFound = 1;
constexpr std::int32_t kBadRequest = 99;
// A written record is exactly this many fields, starting with the stamp, matching the eleven that
// Write copies.
constexpr std::size_t kWrittenWidth = 11;

// Splits on every occurrence of the separator and always returns at least one piece. Empty text
// gives one empty piece, and adjacent or trailing separators give empty pieces. For example, "A"
// U+FFFB "" yields {"A", ""}.
std::vector<std::u16string> Pieces(const std::u16string& text, std::u16string_view separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::u16string::npos ? std::u16string::npos : at - start));
    if (at == std::u16string::npos) return pieces;
    start = at + separator.size();
  }
}

// Codes and browse keywords are compared in upper case, so "a0001" and "A0001" name the same
// agent.
std::u16string Upper(std::u16string_view text) { return vb::UCase(text); }

// The agents' stamps and the PINs handed out, shared by the handlers of one installation.
struct AgentOperations {
  std::mutex mutex;
  // Holds the last stamp handed out as a date serial in days; 0 means none has been issued yet.
  double lastStamp = 0;
  unsigned pinCounter = 0;

  // Returns now, or one second (1/86400 of a day) past the previous stamp if that is later. Two
  // writes within the same second therefore get different stamps, and a stamp sent back after a
  // later write never matches. Callers hold the mutex. The format is dd-MMM-yyyy hh:mm:ss AM/PM.
  std::u16string NextStamp() {
    double now = vb::Now();
    lastStamp = lastStamp == 0 ? now : std::max(now, lastStamp + 1.0 / 86400.0);
    const Variant value = Variant::Date(lastStamp);
    return vb::Format(value, u"dd-MMM-yyyy") + u" " + vb::Format(value, u"hh:mm:ss AM/PM");
  }
};

// Input is code, kParam, then the record's fields. Fewer or more than two parameters, an empty
// code, or a record that is not exactly kWrittenWidth fields wide answers 99 before any lookup.
HandlerResult Write(AgentStore& agents, AgentOperations& ops, const std::u16string& input) {
  std::vector<std::u16string> parts = Pieces(input, kParam);
  if (parts.size() != 2 || parts[0].empty()) return {kBadRequest, u""};
  std::vector<std::u16string> f = Pieces(parts[1], kField);
  if (f.size() != kWrittenWidth) return {kBadRequest, u""};
  const std::u16string code = Upper(parts[0]);
  // The stamp check and the store update happen under one lock, so two writers with the same stamp
  // cannot both succeed.
  std::lock_guard lock(ops.mutex);
  std::optional<AgentRecord> held = agents.Agent(code);
  // An empty stamp means create, which fails with 1 if the code is already held. A non-empty stamp
  // must equal the held record's stamp, and a missing record also answers 1.
  if (f[0].empty() ? held.has_value() : (!held || held->timeStamp != f[0])) return {kNotFound, u""};
  // On update, members not carried in the eleven fields, such as the PIN and issue modes, are kept
  // from the held record.
  AgentRecord agent = held.value_or(AgentRecord{});
  agent.code = code;
  agent.timeStamp = ops.NextStamp();
  agent.name = f[1];
  agent.address = f[2];
  agent.telephone = f[3];
  agent.status = f[4];
  agent.agentType = f[5];
  agent.branch = f[6];
  agent.source = f[7];
  agent.glSource = f[8];
  agent.group = f[9];
  agent.statusEffective = f[10];
  // A new agent gets five issue-mode items, each "1"; an existing agent's modes are left alone.
  if (agent.issueModes.empty()) agent.issueModes = u"1\uFFFD1\uFFFD1\uFFFD1\uFFFD1";
  agents.PutAgent(agent);
  // The answer echoes the sent fields with the new stamp in place of the old, so the page can
  // write again without re-reading.
  f[0] = agent.timeStamp;
  std::u16string answer;
  for (std::size_t i = 0; i < f.size(); ++i) answer += (i ? kField : u"") + f[i];
  return {0, answer};
}

// Matches the keyword anywhere in the upper-cased name, in store order. An empty keyword matches
// every agent, so it answers either the full list or 2.
HandlerResult Browse(const AgentStore& agents, const std::u16string& keyword) {
  const std::u16string key = Upper(keyword);
  std::vector<std::pair<std::u16string, std::u16string>> rows;
  for (const AgentRecord& agent : agents.Agents())
    if (Upper(agent.name).find(key) != std::u16string::npos) rows.emplace_back(agent.code, agent.name);
  if (rows.empty()) return {kNotFound, u""};
  // Too many matches answer 2 with no rows, rather than a truncated list.
  if (rows.size() > kAgentBrowseLimit) return {2, u""};
  std::u16string list;
  for (std::size_t i = 0; i < rows.size(); ++i) list += (i ? kRecord : u"") + rows[i].first + kField + rows[i].second;
  return {0, list};
}

}  // namespace

std::vector<std::pair<std::u16string, Handler>> AgentOperationHandlers(std::shared_ptr<FrontEndState> state) {
  // One AgentOperations per call, captured by every handler that needs it, so stamps and PIN
  // counters are shared only among these handlers.
  auto ops = std::make_shared<AgentOperations>();
  std::vector<std::pair<std::u16string, Handler>> handlers;
  auto set = [&handlers](std::u16string appId, Handler handler) { handlers.emplace_back(std::move(appId), std::move(handler)); };
  set(u"DazoRodazaded.Maintenance.WriteAgent", [state, ops](const std::u16string&, const std::u16string& in) {
    return Write(*state->agents, *ops, in);
  });
  set(u"DazoRodazaded.Maintenance.DeleteAgent", [state, ops](const std::u16string&, const std::u16string& in) {
    // Delete needs exactly code and stamp. A stale stamp, an unknown code, or a failed removal all
    // answer 1.
    std::vector<std::u16string> parts = Pieces(in, kParam);
    if (parts.size() != 2) return HandlerResult{kBadRequest, u""};
    std::lock_guard lock(ops->mutex);
    std::optional<AgentRecord> held = state->agents->Agent(Upper(parts[0]));
    if (!held || held->timeStamp != parts[1] || !state->agents->RemoveAgent(held->code)) return HandlerResult{kNotFound, u""};
    return HandlerResult{0, u""};
  });
  set(u"DazoRodazaded.Maintenance.BrowseAgent",
      [state](const std::u16string&, const std::u16string& in) { return Browse(*state->agents, in); });
  set(u"DazoRodazaded.Maintenance.BrowseGLSource", [](const std::u16string&, const std::u16string&) {
    // "GL1" is the general-ledger source of the agents the stand-in holds.
    return HandlerResult{0, std::u16string(u"G01") + kField + u"GENERAL LEDGER - AGENCY" + kRecord + u"G02" + kField +
                                u"GENERAL LEDGER - DIRECT" + kRecord + u"GL1" + kField + u"GENERAL LEDGER - MOTOR"};
  });
  set(u"CavrelLoginServer.ServerLogin.GeneratePIN",
      [state, ops](const std::u16string& userId, const std::u16string& in) {
        // The role check uses the logged-in userId passed to the handler, not anything in the
        // input, so an agent cannot generate PINs by naming an administrator.
        std::optional<LoginUser> caller = state->agents->User(userId);
        if (!caller || caller->role != kAdministratorRole) return HandlerResult{kPinRefused, u""};
        std::lock_guard lock(ops->mutex);
        std::optional<AgentRecord> agent = state->agents->Agent(Upper(in));
        if (!agent) return HandlerResult{kNotFound, u""};
        // Six digits that differ from PIN to PIN.
        unsigned n = (++ops->pinCounter * 7919u + static_cast<unsigned>(vb::Now() * 86400.0)) % 900000u + 100000u;
        agent->pin = ToText(static_cast<long long>(n));
        // The PIN's creation date holds only the day, without a time.
        agent->pinCreated = vb::Format(Variant::Date(vb::Now()), u"dd-MMM-yyyy");
        state->agents->PutAgent(*agent);
        return HandlerResult{0, agent->pin};
      });
  return handlers;
}

void InstallAgentHandlers(InsurerServer& server, std::shared_ptr<FrontEndState> state) {
  // Registers the handlers in the order AgentOperationHandlers lists them.
  for (auto& [appId, handler] : AgentOperationHandlers(std::move(state))) server.SetHandler(appId, std::move(handler));
}

}  // namespace pelmar::peers
