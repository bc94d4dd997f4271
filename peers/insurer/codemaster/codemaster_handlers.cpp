#include "peers/insurer/codemaster/codemaster_handlers.h"

#include "peers/insurer/common/frontend_handlers.h"

namespace pelmar::peers {

std::u16string CodeTablePrefix(const std::u16string& table) {
  return table == u"MotorCover" ? u"Cavrel.Maintenance." : u"DazoRodazaded.Maintenance.";
}

std::vector<CodeTableAppId> CodeTableAppIds(const CodeTableStore& store) {
  const std::pair<const char16_t*, CodeTableOperation> operations[] = {{u"Read", CodeTableOperation::Read},
                                                                       {u"Write", CodeTableOperation::Write},
                                                                       {u"Delete", CodeTableOperation::Delete},
                                                                       {u"Browse", CodeTableOperation::Browse}};
  std::vector<CodeTableAppId> ids;
  for (const CodeTableRule& rule : store.Rules()) {
    for (const auto& [name, operation] : operations) {
      std::u16string appId = CodeTablePrefix(rule.table) + name + rule.table;
      // The browses that are the front end's lists have their handlers among its operations,
      // views of the same store.
      bool frontEnds = false;
      for (const FrontEndListView& view : FrontEndListViews()) frontEnds = frontEnds || view.key == appId;
      if (frontEnds) continue;
      ids.push_back({appId, operation, rule.table});
    }
  }
  return ids;
}

std::shared_ptr<CodeTableStore> InstallCodeMasterHandlers(InsurerServer& server, std::shared_ptr<CodeTableStore> store) {
  if (!store) store = std::make_shared<CodeTableStore>();
  for (const CodeTableAppId& id : CodeTableAppIds(*store)) {
    server.SetHandler(id.appId, [store, id](const std::u16string&, const std::u16string& input) {
      if (auto failure = store->TakeFailure(id.appId)) return HandlerResult{*failure, u""};
      return store->Run(id.operation, id.table, input);
    });
  }
  return store;
}

}  // namespace pelmar::peers
