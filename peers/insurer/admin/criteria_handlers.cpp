/*
 * Registers the read and the three save operations of one CriteriaStore, creating the store when
 * none is given and returning it. Before calling the store method, each handler takes a failure
 * queued in the store under its AppID and, if there is one, answers it with empty text instead.
 */
#include "peers/insurer/admin/criteria_handlers.h"

namespace pelmar::peers {

std::shared_ptr<CriteriaStore> InstallCriteriaHandlers(InsurerServer& server, std::shared_ptr<CriteriaStore> store) {
  if (!store) store = std::make_shared<CriteriaStore>();
  using Operation = HandlerResult (CriteriaStore::*)(const std::u16string&);
  const std::pair<const char16_t*, Operation> operations[] = {
      {kCriteriaSaveMainAppId, &CriteriaStore::SaveMain},
      {kCriteriaSaveFactorAppId, &CriteriaStore::SaveFactor},
      {kCriteriaSaveScoreAppId, &CriteriaStore::SaveScore}};
  server.SetHandler(kCriteriaReadAppId, [store](const std::u16string&, const std::u16string& input) {
    if (auto failure = store->TakeFailure(kCriteriaReadAppId)) return HandlerResult{*failure, u""};
    return store->Read(input);
  });
  for (const auto& entry : operations) {
    const std::u16string id(entry.first);
    const auto operation = entry.second;
    // The id is captured by value for each entry, and the member pointer lets the three saves
    // share one handler body.
    server.SetHandler(id, [store, id, operation](const std::u16string&, const std::u16string& input) {
      if (auto failure = store->TakeFailure(id)) return HandlerResult{*failure, u""};
      return ((*store).*operation)(input);
    });
  }
  return store;
}

}  // namespace pelmar::peers
