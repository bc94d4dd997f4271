// A paged download (pages of 500) of master-policy records, each with its vehicle, two extended
// covers and two drivers, from the insurer-server stand-in over loopback into an empty local
// database, against inserting the same rows directly with SQLite in one transaction, at 2,000 and
// at 20,000 records. Each size runs a few rounds; a round times the download and bare SQLite (in
// turn the one and the other first) on emptied tables, so that a change of machine load touches both alike. Target: the download
// stores records at least 0.6 times as fast as bare SQLite inserts them, at both sizes. A line per
// size states the ratio and whether it holds; the exit code is 1 when one misses.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "client/records/schema.h"
#include "client/synch/client_synch.h"
#include "peers/insurer/common/synch_handlers.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

// The download sizes; one small download in smoke mode.
const std::vector<int> kSizes = bench::Smoke() ? std::vector<int>{500} : std::vector<int>{2000, 20000};
// Number of rounds per size. Each round times one download and one bare insert.
const int kRounds = bench::Rounds(4);
constexpr std::size_t kPageSize = 500;
// The ratio tested is the bare seconds over the download seconds, which equals the download's
// records per second over bare SQLite's. For example, a 5 s download against 2 s bare gives 0.4,
// which misses.
constexpr double kTarget = 0.6;
constexpr std::u16string_view kTable = u"MotorMasterPolicy";
// The order matters: index 0 is the main table, then vehicle, extended cover and driver. This
// matches r.main and parts[0] to parts[2] in ThroughSqlite, and the same four tables are emptied
// each round.
constexpr const char16_t* kTables[] = {u"MotorMasterPolicy", u"MotorMasterPolicyVehicle",
                                       u"MotorMasterPolicyExtendedCover", u"MotorMasterPolicyDriver"};

// Keeps the seconds of every round, not only the totals, so that main can print the lowest and
// highest round ratios.
struct Figure {
  int records = 0;
  std::vector<double> synchSeconds, sqliteSeconds;
};
// Holds one entry per size, in kSizes order.
std::vector<Figure> g_figures;

std::unique_ptr<peers::InsurerServer> g_server;
// Shared with the server's handlers. The bench edits its fixture for each size and reads its
// logged errors after each download.
std::shared_ptr<peers::SynchStandIn> g_standIn;
std::unique_ptr<peers::HttpListener> g_listener;

// Gives each index a distinct policy number, which links the main row to its five child rows.
std::u16string Number(int i) { return u"MP/" + ToText(2005000000LL + i); }

std::vector<peers::DownloadRecord> Records(int count) {
  std::vector<peers::DownloadRecord> records;
  records.reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::u16string n = Number(i);
    peers::DownloadRecord r;
    // Only the policy number and the index-based fields differ between records. The IC suffix
    // stays at four digits: i of 9500 gives 1000 + 500 = 1500.
    r.main = peers::FixtureRow(kTable, {{u"PolicyNumber", n},
                                        {u"CoverNoteNumber", u"CN" + ToText(i)},
                                        {u"AgentCode", u"AG0001"},
                                        {u"ClassCode", u"PC"},
                                        {u"MotorCoverCode", u"COMP"},
                                        {u"InsuredName", u"Insured person number " + ToText(i)},
                                        {u"ICNumber", u"700101-01-" + ToText(1000 + i % 9000)},
                                        {u"EffectiveDate", u"01-Feb-2005"},
                                        {u"ExpiryDate", u"31-Jan-2006"},
                                        {u"SumInsured", u"35000"},
                                        {u"GrossPremium", u"1250.50"},
                                        {u"NCDPercentage", u"25"},
                                        {u"Status", u"A"}});
    // Exactly one vehicle row, which is why ThroughSqlite reads only parts[0][0].
    r.parts[0] = {peers::FixtureRow(u"MotorMasterPolicyVehicle", {{u"PolicyNumber", n},
                                                                 {u"VehicleNumber", u"WXY" + ToText(i)},
                                                                 {u"VehicleMakeCode", u"HON"},
                                                                 {u"ModelCode", u"CIVIC"},
                                                                 {u"VehicleBodyCode", u"SAL"},
                                                                 {u"YearMade", u"2003"},
                                                                 {u"Capacity", u"1600"},
                                                                 {u"VehicleUOMCode", u"CC"},
                                                                 {u"SeatCapacity", u"5"},
                                                                 {u"ChassisNumber", u"CH" + ToText(i)},
                                                                 {u"EngineNumber", u"EN" + ToText(i)}})};
    for (const char16_t* code : {u"WS", u"FL"}) {
      r.parts[1].push_back(peers::FixtureRow(u"MotorMasterPolicyExtendedCover", {{u"PolicyNumber", n},
                                                                                 {u"ExtendedCoverCode", code},
                                                                                 {u"SumInsured", u"500"},
                                                                                 {u"Premium", u"75.25"}}));
    }
    for (const char16_t* name : {u"First driver", u"Second driver"}) {
      r.parts[2].push_back(peers::FixtureRow(u"MotorMasterPolicyDriver", {{u"PolicyNumber", n},
                                                                          {u"DriverName", name},
                                                                          {u"ICNumber", u"800202-02-2222"},
                                                                          {u"DateOfBirth", u"02-Feb-1980"},
                                                                          {u"LicenseDate", u"03-Mar-2000"},
                                                                          {u"Relationship", u"Spouse"}}));
    }
    records.push_back(std::move(r));
  }
  return records;
}

void Prepare() {
  bench::PrepareRemoteCallWorkstation("sync");
  auto& reg = registry::Current();
  // Points the client's connection at PelmarClient. The bare side writes to BareClient, so the two
  // never share tables.
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Initial Catalog", u"PelmarClient");
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Integrated Security", u"SSPI");
  // Both catalogs get the same local schema, so the bare inserts land in identical tables.
  for (const char16_t* catalog : {u"PelmarClient", u"BareClient"}) {
    db::CreateDatabase(u"(local)", catalog);
    auto connection = db::Connection::Create();
    connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog));
    CreateLocalSchema(*connection);
  }

  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  peers::SynchFixture fixture;
  fixture.pageSize = kPageSize;
  g_standIn = std::make_shared<peers::SynchStandIn>(std::move(fixture));
  peers::InstallSynchHandlers(*g_server, g_standIn);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));
  // Registers the proxy class so that CreateAs in ThroughSynch can make one.
  ClassRegistry::Instance().Register(ClientProxy::Class());
}

// The download as a run makes it: remote calls, envelope, page parsing, one transaction per
// page and a savepoint per record through the record library.
double ThroughSynch(bool& ok) {
  // The clock starts before ClientSynch is built, so proxy creation and the user lookup are
  // included in the time.
  const auto start = std::chrono::steady_clock::now();
  ClientSynch synch;
  synch.m_pProxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
  synch.GetCurrentUserId();
  // The bare side's stamp, 2005-01-05 21:07:03, is this same moment in stored form, so both sides
  // write the same values.
  synch.m_bstrSynchTime = u"05-Jan-2005 09:07:03 PM";
  const std::int32_t error = synch.DownloadPaged(kMasterPolicySyncAppId, kTable, SynchRecordKind::Policy);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // ok is only ever cleared, never set again, so one bad round marks the whole size as failed.
  if (error != 0 || !g_standIn->LoggedErrors().empty()) ok = false;
  return seconds;
}

// Pairs a statement with its next parameter index, since SQLite parameters start at 1. An empty
// value binds NULL instead of an empty text.
struct Bound {
  sqlite3_stmt* stmt = nullptr;
  int next = 1;
  void Text(const std::u16string& value) {
    if (value.empty()) {
      sqlite3_bind_null(stmt, next++);
    } else {
      const std::string utf8 = ToUtf8(value);
      // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is destroyed at the end of this
      // block.
      sqlite3_bind_text(stmt, next++, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
  }
  bool Run() {
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    // Resetting lets the prepared statement be reused for the next row. next returns to 1 because
    // each row rebinds every parameter.
    sqlite3_reset(stmt);
    next = 1;
    return ok;
  }
};

// Builds one placeholder per local column; for example, columns A and B give "INSERT INTO T (A,B)
// VALUES (?,?)". The insert lambda binds each row value and then the stamp, so it relies on the
// column list having one more entry than a row has values.
std::string InsertText(std::u16string_view table) {
  const auto columns = peers::LocalColumns(table);
  std::string names, marks;
  for (const auto& c : columns) {
    if (!names.empty()) {
      names += ',';
      marks += ',';
    }
    names += ToUtf8(c);
    marks += '?';
  }
  return "INSERT INTO " + ToUtf8(table) + " (" + names + ") VALUES (" + marks + ")";
}

// The same rows with prepared statements on SQLite itself, in one transaction, with the same
// journal settings and the same row values (dates in the stored form).
double ThroughSqlite(const std::vector<peers::DownloadRecord>& records, bool& ok) {
  const auto file = db::DatabaseFile(u"(local)", u"BareClient");
  const std::u16string stamp = u"2005-01-05 21:07:03";
  // Turns the four fixed display dates into their stored form and passes any other text through
  // unchanged.
  auto dateOf = [](const std::u16string& text) -> std::u16string {
    if (text == u"01-Feb-2005") return u"2005-02-01 00:00:00";
    if (text == u"31-Jan-2006") return u"2006-01-31 00:00:00";
    if (text == u"02-Feb-1980") return u"1980-02-02 00:00:00";
    if (text == u"03-Mar-2000") return u"2000-03-03 00:00:00";
    return text;
  };
  const auto start = std::chrono::steady_clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // All rows go through a single transaction, opened here and committed after the loop, with WAL
  // journaling and NORMAL synchronous.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
  Bound tables[4];
  // Each table's statement is prepared once and reused for all of its rows.
  for (int t = 0; t < 4; ++t) sqlite3_prepare_v2(db, InsertText(kTables[t]).c_str(), -1, &tables[t].stmt, nullptr);
  auto insert = [&](Bound& b, const peers::SynchRow& row) {
    for (const auto& v : row) b.Text(dateOf(v));
    b.Text(stamp);
    // Run comes before the && so that every row is attempted even after an earlier failure.
    ok = b.Run() && ok;
  };
  for (const auto& r : records) {
    insert(tables[0], r.main);
    insert(tables[1], r.parts[0][0]);
    for (const auto& row : r.parts[1]) insert(tables[2], row);
    for (const auto& row : r.parts[2]) insert(tables[3], row);
  }
  // The commit must come before finalizing and closing, or the inserted rows would be lost with
  // the open transaction.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  for (auto& b : tables) sqlite3_finalize(b.stmt);
  sqlite3_close(db);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both databases emptied of the download's rows and checkpointed; not timed.
void EmptyTables() {
  // Runs untimed before every round, so both sides always insert into empty tables.
  for (const char16_t* catalog : {u"PelmarClient", u"BareClient"}) {
    auto connection = db::Connection::Create();
    connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog));
    for (const char16_t* table : kTables) {
      connection->Execute(u"DELETE FROM " + std::u16string(table), nullptr, db::adExecuteNoRecords);
    }
    // The TRUNCATE checkpoint empties the WAL file, so each round starts from files of the same
    // state.
    connection->Execute(u"PRAGMA wal_checkpoint(TRUNCATE)", nullptr, db::adExecuteNoRecords);
  }
}

void BM_SynchAgainstSqlite(benchmark::State& state, int count) {
  // The records are built once per size, outside any timing, and the same vector feeds both sides.
  const auto records = Records(count);
  // Files the records under the master-policy app id that ThroughSynch downloads.
  g_standIn->Edit([&](peers::SynchFixture& fixture) {
    fixture.downloads[std::u16string(kMasterPolicySyncAppId)] = records;
  });
  for (auto _ : state) {
    Figure figure;
    figure.records = count;
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
      EmptyTables();
      g_standIn->ClearReports();
      // Every other round runs bare SQLite first, so neither side always meets the warmer cache.
      if (round % 2 == 0) {
        figure.synchSeconds.push_back(ThroughSynch(ok));
        figure.sqliteSeconds.push_back(ThroughSqlite(records, ok));
      } else {
        figure.sqliteSeconds.push_back(ThroughSqlite(records, ok));
        figure.synchSeconds.push_back(ThroughSynch(ok));
      }
    }
    if (!ok) state.SkipWithError("records were not stored");
    double synch = 0, sqlite = 0;
    for (int round = 0; round < kRounds; ++round) {
      synch += figure.synchSeconds[round];
      sqlite += figure.sqliteSeconds[round];
    }
    state.SetIterationTime(synch + sqlite);
    // Records per second over all rounds. For example, 2,000 records times 4 rounds in 8 s gives
    // 1,000.
    state.counters["synch_records_per_s"] = count * kRounds / synch;
    state.counters["sqlite_records_per_s"] = count * kRounds / sqlite;
    g_figures.push_back(std::move(figure));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  for (int size : kSizes) {
    benchmark::RegisterBenchmark(("sync/paged_download_against_sqlite_insert/" + std::to_string(size)).c_str(),
                                 BM_SynchAgainstSqlite, size)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_listener.reset();
  g_server.reset();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  // Both flags start false when there are no figures, so an empty run is never judged as met.
  bool met = !g_figures.empty(), measured = met;
  for (const Figure& f : g_figures) {
    double synch = 0, sqlite = 0;
    std::vector<double> ratios;
    for (std::size_t round = 0; round < f.synchSeconds.size(); ++round) {
      synch += f.synchSeconds[round];
      sqlite += f.sqliteSeconds[round];
      // The per-round ratios are sorted afterwards, so front and back give the lowest and highest.
      ratios.push_back(f.sqliteSeconds[round] / f.synchSeconds[round]);
    }
    // A size with a zero total on either side is reported and skipped, and it clears both flags.
    if (synch <= 0 || sqlite <= 0) {
      std::printf("%d records: not measured\n", f.records);
      met = measured = false;
      continue;
    }
    std::sort(ratios.begin(), ratios.end());
    const double rounds = static_cast<double>(f.synchSeconds.size());
    // Uses the totals, not the mean of the round ratios. For example, 10 s of download against 5 s
    // of bare SQLite gives 0.5.
    const double ratio = sqlite / synch;  // records per second of the download over those of bare SQLite
    const bool holds = ratio >= kTarget;
    met = met && holds;
    // The figure of 5 child rows matches Records: one vehicle, two covers and two drivers.
    std::printf(
        "%d records (5 child rows each): ratio %.2f of bare SQLite (download %.0f records/s, bare SQLite %.0f "
        "records/s over %d rounds; round ratios %.2f to %.2f); target: at least %.1f: %s\n",
        f.records, ratio, f.records * rounds / synch, f.records * rounds / sqlite, static_cast<int>(rounds),
        ratios.front(), ratios.back(), kTarget, bench::Judged(holds));
  }
  return bench::ExitCode(measured, met);
}
