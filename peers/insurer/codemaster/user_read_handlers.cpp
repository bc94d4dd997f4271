/*
 * Builds the ReadUser answer from the shared agent store's login user and registers it on the
 * server. The handler holds the front-end state through a shared pointer, so each call reads the
 * store as it is at that moment.
 */
#include "peers/insurer/codemaster/user_read_handlers.h"

#include <optional>
#include <vector>

#include "peers/insurer/stores/code_table_store.h"

namespace pelmar::peers {

HandlerResult ReadUserRecord(FrontEndState& state, const std::u16string& userId) {
  std::optional<LoginUser> user = state.agents->User(userId);
  // A known user without a role also answers not found, so only security users get a record.
  if (!user || user->role.empty()) return {kCodeTableNotFound, u""};
  std::vector<std::u16string> fields(kUserRecordWidth);
  fields[1] = userId;
  fields[2] = user->agentCode.empty() ? u"STAFF" : u"AGENT";
  fields[3] = user->agentCode;
  fields[4] = user->branch;
  fields[5] = user->status;
  fields[13] = user->role;
  fields[19] = user->role == kAdministratorRole ? u"True" : u"False";
  std::u16string record;
  // A separator goes before every field but the first. Field 0 is empty, so the 20 fields give 19
  // separators and the text begins with U+FFFE, then the user id.
  for (std::size_t i = 0; i < fields.size(); ++i) record += (i ? u"\uFFFE" : u"") + fields[i];
  return {0, record};
}

void InstallReadUserHandler(InsurerServer& server, std::shared_ptr<FrontEndState> state) {
  server.SetHandler(u"DazoRodazaded.Maintenance.ReadUser",
                    [state](const std::u16string&, const std::u16string& input) { return ReadUserRecord(*state, input); });
}

}  // namespace pelmar::peers
