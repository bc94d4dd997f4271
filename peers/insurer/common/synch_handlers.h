#pragma once
// The insurer server's synchronisation operations over fixture data whose rows follow the column
// order of the local schema (client/records/schema/local.sql):
//   "CavrelSynchServer.ServerSynch.ReferenceSync"   user id, last table name -> the next table's
//        name, the parameter separator, its rows, U+FFEF and its deleted keys ("" after the last)
//   "CavrelSynchServer.ServerSynch.CNoteSync"       user id, "" -> token, parameter separator, rows
//                                                  user id, token -> the acknowledgement is recorded
//   "CavrelSynchServer.ServerSynch.MasterPolicySync", "…RenewalSync", "…MotorCNoteSync",
//   "CavrelSynchServer.ServerSynch.ClaimSummarySync"   user id, cursor -> one page of records
//        (U+FFEF between records, U+FFFA between their parts), the cursor in the last field of each
//        main row; the empty text once every record was sent
//   "CavrelSynchServer.ServerSynch.LogError"        table, key, user id, message -> recorded
// Faults a real server can show are switched on in the fixture: an error number per AppID, a
// reference step that names the same table again or hands its tables round in a ring, pages
// whose main rows carry no cursor, pages that come round in a ring.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "peers/insurer/insurer_server.h"

namespace pelmar::peers {

inline constexpr std::u16string_view kReferenceSyncAppId = u"CavrelSynchServer.ServerSynch.ReferenceSync";
inline constexpr std::u16string_view kCNoteSyncAppId = u"CavrelSynchServer.ServerSynch.CNoteSync";
inline constexpr std::u16string_view kMasterPolicySyncAppId = u"CavrelSynchServer.ServerSynch.MasterPolicySync";
inline constexpr std::u16string_view kRenewalSyncAppId = u"CavrelSynchServer.ServerSynch.RenewalSync";
inline constexpr std::u16string_view kMotorCNoteSyncAppId = u"CavrelSynchServer.ServerSynch.MotorCNoteSync";
inline constexpr std::u16string_view kClaimSummarySyncAppId = u"CavrelSynchServer.ServerSynch.ClaimSummarySync";
inline constexpr std::u16string_view kLogErrorAppId = u"CavrelSynchServer.ServerSynch.LogError";

// One row: its fields in the column order of a local table.
using SynchRow = std::vector<std::u16string>;

// The column names of a table of the local schema, in order; empty for an unknown table.
std::vector<std::u16string> LocalColumns(std::u16string_view table);
// A row of a local table with the named columns filled and the others empty. The last column
// (TimeStamp) is the client's own and is left out, so the row has one field fewer than the table
// has columns. Throws std::invalid_argument for an unknown table or column.
SynchRow FixtureRow(std::u16string_view table,
                    std::initializer_list<std::pair<std::u16string_view, std::u16string>> values);

// One table of the reference step.
struct ReferenceBlock {
  std::u16string table;
  std::vector<SynchRow> rows;         // new or changed rows
  std::vector<SynchRow> deletedKeys;  // the key fields of deleted rows
};

// One record of a paged download: the main row (without its cursor) and the rows of parts 1 to 3
// (a vehicle part holds one row). An empty vector leaves its part empty.
struct DownloadRecord {
  SynchRow main;
  std::vector<SynchRow> parts[3];
};

struct SynchFixture {
  std::vector<ReferenceBlock> reference;
  std::u16string coverNoteToken = u"CN-ACK-0001";
  std::vector<SynchRow> coverNotes;  // rows of the local CoverNote table; four more fields go out with each
  std::map<std::u16string, std::vector<DownloadRecord>> downloads;  // by AppID
  std::size_t pageSize = 100;

  std::map<std::u16string, std::int32_t> failures;  // AppID -> the error number it answers
  bool repeatReferenceTable = false;                 // answers the table just named again
  bool referenceRing = false;                        // after the last table names the first again, round and round
  std::set<std::u16string> withoutCursor;            // AppIDs whose pages carry no cursor
  std::set<std::u16string> pageRing;                 // AppIDs that answer the first page again after the last
};

struct LoggedError {
  std::u16string table, key, userId, message;
};

// The handlers' shared state: the fixture and what the client reported.
class SynchStandIn {
 public:
  explicit SynchStandIn(SynchFixture fixture = {}) : fixture_(std::move(fixture)) {}

  // Changes the fixture between runs.
  template <class F>
  void Edit(F&& change) {
    std::lock_guard lock(mutex_);
    change(fixture_);
  }
  std::vector<LoggedError> LoggedErrors() const;
  std::vector<std::u16string> Acknowledgements() const;
  void ClearReports();

  HandlerResult ReferenceSync(const std::u16string& input) const;
  HandlerResult CNoteSync(const std::u16string& input);
  HandlerResult Download(const std::u16string& appId, const std::u16string& input) const;
  HandlerResult LogError(const std::u16string& input);

 private:
  mutable std::mutex mutex_;
  SynchFixture fixture_;
  std::vector<LoggedError> logged_;
  std::vector<std::u16string> acknowledgements_;
};

// Installs the seven handlers over the stand-in's state.
void InstallSynchHandlers(InsurerServer& server, std::shared_ptr<SynchStandIn> standIn);

}  // namespace pelmar::peers
