#pragma once
// The stand-in's operations behind the code-master pages: Read, Write, Delete and Browse of every
// table of the store's rules, each under the prefix its page sends ("Cavrel.Maintenance." for
// "MotorCover" and "MotorExtendedCover", "DazoRodazaded.Maintenance." for the others; the grid
// tables under both), over one CodeTableStore; the browses
// that are the front end's lists (FrontEndListViews()) are left to its handlers over the same store.
// The postcodes of the toolkit's fixture are put in the table "Postal" (description and city the
// town), and "DazoRodazaded.Find.FindPostCodeDetails" answers from that table: town (the
// description) U+FFFE state for a postcode it holds (compared trimmed), "" for another.
// The card-issuing bank page's operations are answered from an IssuingBankStore:
// "…BrowseIssuingBank", "…ReadIssuingBank" (the generic read of the table "IssuingBank") and
// "…WriteIssuingBank".
//
//   InstallCodeMasterHandlers(server, store);
#include <memory>
#include <string>

#include "peers/insurer/codemaster/issuing_bank_store.h"
#include "peers/insurer/stores/code_table_store.h"
#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

// The prefix of a table's AppIDs.
std::u16string CodeTablePrefix(const std::u16string& table);
// The grid tables (class groups, extended covers, regions, states, short periods) are answered
// under the other prefix too: one table, two names.
bool AnsweredUnderBothPrefixes(const std::u16string& table);
// Every AppID the handlers answer, with its operation and table.
struct CodeTableAppId {
  std::u16string appId;
  CodeTableOperation operation;
  std::u16string table;
};
std::vector<CodeTableAppId> CodeTableAppIds(const CodeTableStore& store);

// The banks: the store given, or one of FixtureIssuingBanks().
std::shared_ptr<CodeTableStore> InstallCodeMasterHandlers(InsurerServer& server,
                                                          std::shared_ptr<CodeTableStore> store = nullptr,
                                                          std::shared_ptr<IssuingBankStore> banks = nullptr);
HandlerResult FindPostCodeDetails(const CodeTableStore& store, const std::u16string& postcode);

}  // namespace pelmar::peers
