#pragma once
// Syncronise: brings the local code tables up to date with the server in one call. The local
// table list (SystemClientTable) goes to the server with its time stamps; each table the server
// marks as out of date is read from the server and rebuilt, and each table it no longer knows is
// removed. SystemClientTable itself is handled last.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/records/dbrecord.h"
#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/db/schema_layout.h"

namespace pelmar::uiutility {

class ISyncronise {
 public:
  virtual ~ISyncronise() = default;
  virtual HRESULT ClientTable(std::int32_t& Status) = 0;
};

inline constexpr std::u16string_view kAppIdCompare = u"Cavrel.Database.Compare";
inline constexpr std::u16string_view kAppIdReadTable = u"Cavrel.Database.ReadTable";

// Status of ClientTable: 0 when every row of the server's answer was handled.
// kSyncStatusNameSkipped when every row was handled but those whose table name is no plain name
// (letters, digits and "_", not starting with a digit) or names one of the agency's record tables
// (db::kAgencyRecordTables: never dropped nor rebuilt from the server), which were skipped.
inline constexpr std::int32_t kSyncStatusNameSkipped = -96;
// Otherwise the refresh stopped at the first failure, leaving that table and every later one
// (SystemClientTable among them) as they were, and Status tells why:
//   the server's error number   the Compare or ReadTable call failed;
inline constexpr std::int32_t kSyncStatusNoProxy = -97;  // the remote-call component is missing
//   E_INVALIDARG                a column name that is no plain name, or an unknown column type
//                               (ClientTable then also returns E_INVALIDARG);
//   another HRESULT             the local database failed, among them DB_E_INTEGRITYVIOLATION when
//                               the server's rows break the local schema's keys (two rows of one
//                               key, a key left empty). Each table is rebuilt in one transaction:
//                               a failed one keeps its old rows, and the failure is written to the
//                               event log (class "Syncronise", method "Syncronise::ClientTable - "
//                               and the table's name).

class Syncronise : public AutomationObject, public ISyncronise {
 public:
  Syncronise();
  ~Syncronise() override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  // The registration of the class (creation by class identifier or programmatic identifier).
  static ClassInfo Class();

  HRESULT ClientTable(std::int32_t& Status) override;

  struct Column {
    std::u16string name;
    std::int32_t type = 0;
    std::u16string size;
  };

  // The CREATE TABLE statement of a table from the server's column list. Raises E_INVALIDARG for
  // an unknown type code, and for a table or column name that is not a plain name.
  static std::u16string CreateLocalTable(std::u16string_view name, std::u16string_view columns);
  // The statements that make the table: the local schema's own (client/records/schema/local.sql:
  // its keys, NOT NULL columns and indexes) when the server's columns are that table's, by name and
  // in order, each of the type CreateLocalTable writes (its size aside); else CreateLocalTable's.
  // Raises as CreateLocalTable does.
  std::vector<std::u16string> CreateStatements(std::u16string_view name, std::u16string_view columns);
  // A plain name: a letter or "_", then letters, digits and "_", at most 128 characters.
  static bool IsPlainName(std::u16string_view name);

 private:
  // Rebuilds one table from its ReadTable answer inside one transaction.
  void RebuildTable(client::CDBRecord& record, std::u16string_view name, std::u16string_view columns,
                    std::u16string_view data);

  client::DBConnections holder_;
  std::optional<std::vector<db::SchemaTable>> localLayout_;  // the local schema's tables, read at first use
};

}  // namespace pelmar::uiutility
