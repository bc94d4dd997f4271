/*
 * Dispatches the four system-parameter AppIDs by exact name over one SystemParameterState. Reads
 * and writes go to the record store, browses render each matching parameter as fields and rows,
 * and an update passes three checks in turn before the parameter store is changed. The check on
 * security codes calls MaySetSecurityParameters, which finds the user in the agent store and the
 * allowed roles in parameter 1122. InstallSystemParameterHandlers builds the state and registers
 * one handler per AppID, each capturing that same shared state, so whoever holds the returned
 * state can queue refusals that the handlers will see.
 */
#include "peers/insurer/codemaster/sysparam_handlers.h"

#include "client/text/delimited.h"
#include "peers/insurer/common/frontend_handlers.h"

namespace pelmar::peers {

namespace {

// Separates the code from the new value in an update's input.
constexpr char16_t kParamSeparator = u'\uFFFB';

// A code of the password and login parameters, a whole number from 1112 to 1120, or 1122, the
// roles that may change them.
bool IsSecurityParameter(const std::u16string& code) {
  // Codes of more than six characters are refused before the loop, so the number cannot overflow.
  // Leading zeros still count, so "01112" is a security code.
  if (code.empty() || code.size() > 6) return false;
  long number = 0;
  for (char16_t c : code) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  return (number >= 1112 && number <= 1120) || number == 1122;
}

}  // namespace

bool MaySetSecurityParameters(const SystemParameterStore& parameters, const AgentStore& agents,
                              const std::u16string& userId) {
  std::optional<LoginUser> user = agents.User(userId);
  std::optional<SystemParameter> roles = parameters.Find(u"1122");
  if (!user || user->role.empty() || !roles) return false;
  std::u16string list = roles->value;
  std::size_t start = 0;
  // Compares each ';'-item whole and case-sensitively with the role: with "ADMIN;SUPER" the role
  // "SUPER" matches and "SUP" does not. An empty item never matches, because an empty role was
  // refused above.
  for (;;) {
    std::size_t end = list.find(u';', start);
    if (list.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start) == user->role) return true;
    if (end == std::u16string::npos) return false;
    start = end + 1;
  }
}

HandlerResult RunSystemParameterOperation(SystemParameterState& state, const std::u16string& appId,
                                          const std::u16string& userId, const std::u16string& input) {
  if (appId == u"DazoRodazaded.Maintenance.ReadSystemParameter") return state.record->Read();
  if (appId == u"DazoRodazaded.Maintenance.WriteSystemParameter") return state.record->Write(input);
  if (appId == u"DazoRodazaded.Maintenance.BrowseSystemParameter") {
    std::u16string rows;
    for (const SystemParameter& parameter : state.parameters->Matching(input)) {
      // Rows are joined by the record separator with none before the first; when nothing matches,
      // the answer is 1 rather than an empty list.
      if (!rows.empty()) rows += client::RecordSeparator;
      rows += ParameterRecord().Render(parameter, client::FieldSeparator);
    }
    if (rows.empty()) return {1, u""};
    return {0, rows};
  }
  if (appId == u"DazoRodazaded.Maintenance.UpdateSystemParameter") {
    // Only the first U+FFFB splits, so the value may itself hold U+FFFB; an input without one
    // answers 1.
    std::size_t split = input.find(kParamSeparator);
    if (split == std::u16string::npos) return {1, u""};
    const std::u16string code = input.substr(0, split);
    const std::u16string value = input.substr(split + 1);
    // A value holding a field or row separator would shift the fields of every later read of it.
    if (value.find_first_of(u"\uFFFE\uFFFF") != std::u16string::npos)
      return {99, u"The value holds a separator"};
    // The role check runs before the queued refusals are looked at, so a refused user does not use
    // up a refusal queued by a test.
    if (IsSecurityParameter(code) && !MaySetSecurityParameters(*state.parameters, *state.agents, userId))
      return {kSecurityRefused, u"Only the roles of parameter 1122 may change the security parameters"};
    {
      // The lock guards only the refusal set. A code queued twice refuses its next two updates,
      // one per call.
      std::lock_guard lock(state.mutex);
      auto refused = state.refuseNextUpdate.find(code);
      if (refused != state.refuseNextUpdate.end()) {
        state.refuseNextUpdate.erase(refused);
        return {1, u""};
      }
    }
    // Update answering false, which per the header means an unknown code, gives 1.
    if (!state.parameters->Update(code, value)) return {1, u""};
    return {0, u""};
  }
  return {99, u"Unknown operation"};
}

std::shared_ptr<SystemParameterState> InstallSystemParameterHandlers(InsurerServer& server,
                                                                     std::shared_ptr<SystemParameterStore> parameters,
                                                                     std::shared_ptr<AgentStore> agents,
                                                                     std::shared_ptr<SystemParameterRecordStore> record) {
  auto state = std::make_shared<SystemParameterState>();
  state->parameters = std::move(parameters);
  state->agents = std::move(agents);
  state->record = record ? std::move(record) : std::make_shared<SystemParameterRecordStore>();
  for (const char16_t* appId :
       {u"DazoRodazaded.Maintenance.ReadSystemParameter", u"DazoRodazaded.Maintenance.WriteSystemParameter",
        u"DazoRodazaded.Maintenance.BrowseSystemParameter", u"DazoRodazaded.Maintenance.UpdateSystemParameter"}) {
    std::u16string id = appId;
    // Each handler captures the shared state and its own copy of the AppID, so it always
    // dispatches under that one name.
    server.SetHandler(id, [state, id](const std::u16string& userId, const std::u16string& input) {
      return RunSystemParameterOperation(*state, id, userId, input);
    });
  }
  return state;
}

}  // namespace pelmar::peers
