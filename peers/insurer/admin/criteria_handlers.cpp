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
  for (const auto& [appId, operation] : operations) {
    std::u16string id = appId;
    server.SetHandler(id, [store, id, operation](const std::u16string&, const std::u16string& input) {
      if (auto failure = store->TakeFailure(id)) return HandlerResult{*failure, u""};
      return ((*store).*operation)(input);
    });
  }
  return store;
}

}  // namespace pelmar::peers
