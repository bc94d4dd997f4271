/*
 * Registers the code-master handlers: postcode lookup, the issuing-bank operations, and Read,
 * Write, Delete and Browse for every code table in the store's rules. Each table's AppID is a
 * prefix, then the operation, then the table name. The prefix is chosen by table, and a few tables
 * are answered under both prefixes. AppIDs already answered as front-end list views are skipped.
 * Postal records are seeded from the toolkit fixture before the handlers are set. Every table
 * handler first asks the store for a queued failure for its own AppID and answers that instead of
 * running the operation. The store is returned so callers can share it.
 */
#include "peers/insurer/codemaster/codemaster_handlers.h"

#include "peers/insurer/common/frontend_handlers.h"
#include "peers/insurer/common/toolkit_handlers.h"
#include "platform/automation/vb.h"

namespace pelmar::peers {

// Only the two motor cover tables use the Cavrel prefix; for example, "Region" gives
// "DazoRodazaded.Maintenance.".
std::u16string CodeTablePrefix(const std::u16string& table) {
  return table == u"MotorCover" || table == u"MotorExtendedCover" ? u"Cavrel.Maintenance." : u"DazoRodazaded.Maintenance.";
}

// These five tables are also answered under the prefix that CodeTablePrefix does not choose.
bool AnsweredUnderBothPrefixes(const std::u16string& table) {
  for (const char16_t* grid : {u"ClassGroup", u"MotorExtendedCover", u"Region", u"State", u"ShortPeriod"})
    if (table == grid) return true;
  return false;
}

std::vector<CodeTableAppId> CodeTableAppIds(const CodeTableStore& store) {
  const std::pair<const char16_t*, CodeTableOperation> operations[] = {{u"Read", CodeTableOperation::Read},
                                                                       {u"Write", CodeTableOperation::Write},
                                                                       {u"Delete", CodeTableOperation::Delete},
                                                                       {u"Browse", CodeTableOperation::Browse}};
  std::vector<CodeTableAppId> ids;
  for (const CodeTableRule& rule : store.Rules()) {
    std::vector<std::u16string> prefixes{CodeTablePrefix(rule.table)};
    if (AnsweredUnderBothPrefixes(rule.table))
      prefixes.push_back(prefixes[0] == u"Cavrel.Maintenance." ? u"DazoRodazaded.Maintenance." : u"Cavrel.Maintenance.");
    for (const std::u16string& prefix : prefixes) {
      for (const auto& [name, operation] : operations) {
        // For example, DazoRodazaded.Maintenance. + Browse + Region gives
        // "DazoRodazaded.Maintenance.BrowseRegion".
        std::u16string appId = prefix + name + rule.table;
        // The browses that are the front end's lists have their handlers among its operations,
        // views of the same store.
        bool frontEnds = false;
        // An AppID that matches the key of any front-end list view is left to the front end's
        // handler, so each AppID is registered only once.
        for (const FrontEndListView& view : FrontEndListViews()) frontEnds = frontEnds || view.key == appId;
        if (frontEnds) continue;
        ids.push_back({appId, operation, rule.table});
      }
    }
  }
  return ids;
}

// The postcode is trimmed before lookup. A missing record, or one with fewer than four items,
// answers success with an empty value rather than an error. Otherwise items 1 and 3 are answered,
// joined by the field separator.
HandlerResult FindPostCodeDetails(const CodeTableStore& store, const std::u16string& postcode) {
  auto record = store.Record(u"Postal", vb::Trim(postcode));
  if (!record || record->size() < 4) return {0, u""};
  return {0, (*record)[1] + u"\uFFFE" + (*record)[3]};
}

std::shared_ptr<CodeTableStore> InstallCodeMasterHandlers(InsurerServer& server, std::shared_ptr<CodeTableStore> store,
                                                          std::shared_ptr<IssuingBankStore> banks) {
  // Null arguments get a new empty code-table store and a bank store built from the fixture banks.
  if (!store) store = std::make_shared<CodeTableStore>();
  if (!banks) banks = std::make_shared<IssuingBankStore>(FixtureIssuingBanks());
  for (const FixturePostCode& p : FixtureToolkitData().postcodes)
    if (!store->Record(u"Postal", p.postcode)) store->Put(u"Postal", {p.postcode, {p.town, p.town, p.stateCode}});
  server.SetHandler(u"DazoRodazaded.Find.FindPostCodeDetails", [store](const std::u16string&, const std::u16string& in) {
    return FindPostCodeDetails(*store, in);
  });
  server.SetHandler(u"DazoRodazaded.Maintenance.BrowseIssuingBank",
                    [banks](const std::u16string&, const std::u16string&) { return banks->Browse(); });
  server.SetHandler(u"DazoRodazaded.Maintenance.ReadIssuingBank",
                    [banks](const std::u16string&, const std::u16string& in) { return banks->Read(in); });
  server.SetHandler(u"DazoRodazaded.Maintenance.WriteIssuingBank",
                    [banks](const std::u16string&, const std::u16string& in) { return banks->Write(in); });
  for (const CodeTableAppId& id : CodeTableAppIds(*store)) {
    // The id is captured by value, so each handler keeps its own AppID, operation and table after
    // the loop moves on.
    server.SetHandler(id.appId, [store, id](const std::u16string&, const std::u16string& input) {
      if (auto failure = store->TakeFailure(id.appId)) return HandlerResult{*failure, u""};
      return store->Run(id.operation, id.table, input);
    });
  }
  return store;
}

}  // namespace pelmar::peers
