#pragma once
// The stand-in's operations behind the three system-parameter pages, over the one parameter store
// (the global dialogs' Parameters(), which the front end's list answers too) and the one record of
// the record page:
//   "DazoRodazaded.Maintenance.ReadSystemParameter"    "" -> 0 and the record; 1 none written yet
//   "DazoRodazaded.Maintenance.WriteSystemParameter"   record -> 0 and the record with its new
//                                                      stamp; 1 a stale stamp; 99 not 63 items
//   "DazoRodazaded.Maintenance.BrowseSystemParameter"  a code or part of one ("" every one) -> rows
//                                                      of code, description, value, stamp; 1 none
//   "DazoRodazaded.Maintenance.UpdateSystemParameter"  code U+FFFB value -> 0 stored with a new
//                                                      stamp; 1 an unknown code or a refusal queued
//                                                      by a test; kSecurityRefused (5) for 1112 to
//                                                      1120 and for 1122 itself from a user whose
//                                                      role is not among the ";"-items of 1122;
//                                                      99 for a value holding U+FFFE or U+FFFF
//
//   auto state = InstallSystemParameterHandlers(server, glbdlgs.Parameters(), agents);
#include <memory>
#include <set>
#include <string>

#include "peers/insurer/insurer_server.h"
#include "peers/insurer/stores/agent_store.h"
#include "peers/insurer/stores/parameter_store.h"

namespace pelmar::peers {

struct SystemParameterState {
  std::shared_ptr<SystemParameterStore> parameters;
  std::shared_ptr<SystemParameterRecordStore> record;
  std::shared_ptr<AgentStore> agents;
  // Codes whose next update is refused with 1 (a change by someone else in between).
  std::mutex mutex;
  std::multiset<std::u16string> refuseNextUpdate;
};

// Whether the user may change the security parameters: the user's role among the items of 1122.
bool MaySetSecurityParameters(const SystemParameterStore& parameters, const AgentStore& agents,
                              const std::u16string& userId);
HandlerResult RunSystemParameterOperation(SystemParameterState& state, const std::u16string& appId,
                                          const std::u16string& userId, const std::u16string& input);
std::shared_ptr<SystemParameterState> InstallSystemParameterHandlers(
    InsurerServer& server, std::shared_ptr<SystemParameterStore> parameters, std::shared_ptr<AgentStore> agents,
    std::shared_ptr<SystemParameterRecordStore> record = nullptr);

}  // namespace pelmar::peers
