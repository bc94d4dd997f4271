#pragma once
// The stand-in's operations behind the code-master pages: Read, Write, Delete and Browse of every
// table of the store's rules, each under the prefix its page sends ("Cavrel.Maintenance." for
// "MotorCover", "DazoRodazaded.Maintenance." for the others), over one CodeTableStore; the browses
// that are the front end's lists (FrontEndListViews()) are left to its handlers over the same store.
//
//   InstallCodeMasterHandlers(server, store);
#include <memory>
#include <string>

#include "peers/insurer/stores/code_table_store.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

// The prefix of a table's AppIDs.
std::u16string CodeTablePrefix(const std::u16string& table);
// Every AppID the handlers answer, with its operation and table.
struct CodeTableAppId {
  std::u16string appId;
  CodeTableOperation operation;
  std::u16string table;
};
std::vector<CodeTableAppId> CodeTableAppIds(const CodeTableStore& store);

std::shared_ptr<CodeTableStore> InstallCodeMasterHandlers(InsurerServer& server,
                                                          std::shared_ptr<CodeTableStore> store = nullptr);

}  // namespace pelmar::peers
