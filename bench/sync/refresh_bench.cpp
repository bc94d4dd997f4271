// The code-table refresh (Syncronise::ClientTable) of one table of 20,000, 80,000 and 200,000 rows
// (Mortgagee: code, name and an empty time stamp, 22 characters a row) from the insurer-server stand-in over loopback into the
// local database, against the same rows split from the same answer text and inserted with SQLite
// itself into a table made anew, in one transaction. Each size runs a few rounds; a round times
// both (in turn the one and the other first). Targets: the refresh takes time in proportion to its
// rows (its time per row at the largest size at most 1.5 times that at the smallest), and stores
// rows at least 0.2 times as fast as bare SQLite at every size. A line per size states the figures
// and whether they hold; the exit code is 1 when one misses.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "client/proxy/client_proxy.h"
#include "client/records/schema.h"
#include "client/text/delimited.h"
#include "client/uiutility/syncronise.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/db/schema_layout.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;
using registry::Root;

const std::vector<int> kSizes = bench::Smoke() ? std::vector<int>{500} : std::vector<int>{20000, 80000, 200000};
const int kRounds = bench::Rounds(3);
constexpr double kLinearTarget = 1.5;
constexpr double kBareTarget = 0.2;
constexpr char16_t kTable[] = u"Mortgagee";
constexpr char16_t kStamp[] = u"01-Jun-2024 09:00:00 AM";
constexpr char16_t kOdbcKey[] = u"SOFTWARE\\ODBC\\ODBC.INI\\PelmarClient";

struct Figure {
  int rows = 0;
  double refreshSeconds = 0, sqliteSeconds = 0;
};
std::vector<Figure> g_figures;

std::unique_ptr<peers::InsurerServer> g_server;
std::unique_ptr<peers::HttpListener> g_listener;

peers::CodeTableData Data(int rows) {
  peers::CodeTable table{kTable, kStamp, {{u"MortgageeCode", 202, 10}, {u"Name", 202, 100}, {u"TimeStamp", 135, 0}}, {}};
  table.rows.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    table.rows.push_back({u"M" + ToText(1000000LL + i), u"Bank " + ToText(1000000LL + i), u""});
  }
  return {{std::move(table)}, kStamp};
}

std::shared_ptr<db::Connection> Open(const char16_t* catalog) {
  auto connection = db::Connection::Create();
  connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog));
  return connection;
}

void Prepare() {
  bench::PrepareRemoteCallWorkstation("sync_refresh");
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kOdbcKey);
  reg.SetString(Root::LocalMachine, kOdbcKey, u"Server", u"(local)");
  reg.SetString(Root::LocalMachine, kOdbcKey, u"Database", u"PelmarClient");
  for (const char16_t* catalog : {u"PelmarClient", u"BareClient"}) {
    db::CreateDatabase(u"(local)", catalog);
    client::CreateLocalSchema(*Open(catalog));
  }
  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  bench::ConnectToServer(*g_server, g_listener->Url("/servlet/proxy"));
  ClassRegistry::Instance().Register(client::ClientProxy::Class());
}

// The refresh as the front end starts it: the table list to the server, the table read and
// rebuilt. The local list holds the table with an older stamp, so the server marks it.
double ThroughRefresh(int rows, bool& ok) {
  {
    auto local = Open(u"PelmarClient");
    local->Execute(u"DELETE FROM SystemClientTable", nullptr, db::adExecuteNoRecords);
    local->Execute(u"INSERT INTO SystemClientTable (SystemClientTableCode, TimeStamp) VALUES ('Mortgagee', "
                   u"'2020-01-01 00:00:00')",
                   nullptr, db::adExecuteNoRecords);
  }
  std::int32_t status = -1;
  const double seconds = bench::Seconds([&] {
    uiutility::Syncronise refresh;
    refresh.ClientTable(status);
  });
  auto rs = Open(u"PelmarClient")->Execute(u"SELECT COUNT(*) FROM Mortgagee");
  if (status != 0 || rs->GetFields()[0].Value().ToLong() != rows) ok = false;
  return seconds;
}

// The same answer text split with a plain loop and its rows inserted with a prepared statement
// into the table made anew from the local schema, in one transaction.
double ThroughSqlite(const std::u16string& answer, int rows, bool& ok) {
  std::string create;
  for (const auto& table : db::SchemaTables(client::LocalSchemaSql()))
    if (table.name == "Mortgagee") create = table.statements.at(0);
  const auto file = db::DatabaseFile(u"(local)", u"BareClient");
  int stored = 0;
  const double seconds = bench::Seconds([&] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN; DROP TABLE Mortgagee", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Mortgagee (MortgageeCode, Name, TimeStamp) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    const std::u16string_view data = std::u16string_view(answer).substr(answer.find(client::ParamSeparator) + 1);
    for (std::size_t start = 0; start < data.size();) {
      const std::size_t end = std::min(data.find(client::RecordSeparator, start), data.size());
      const std::u16string_view row = data.substr(start, end - start);
      const std::size_t first = row.find(client::FieldSeparator);
      const std::string code = ToUtf8(row.substr(0, first));
      const std::string name = ToUtf8(row.substr(first + 1, row.find(client::FieldSeparator, first + 1) - first - 1));
      sqlite3_bind_text(insert, 1, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_null(insert, 3);
      if (sqlite3_step(insert) == SQLITE_DONE) ++stored;
      sqlite3_reset(insert);
      start = end + 1;
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  if (stored != rows) ok = false;
  return seconds;
}

void BM_RefreshAgainstSqlite(benchmark::State& state, int rows) {
  const peers::CodeTableData data = Data(rows);
  peers::InstallUIUtilityHandlers(*g_server, data);
  const std::u16string answer = peers::ReadTable(data, u"\xFFFB\xFFFB" + std::u16string(kTable)).returnValue;
  for (auto _ : state) {
    Figure figure;
    figure.rows = rows;
    bool ok = true;
    // Every other round runs bare SQLite first, so neither side always meets the warmer cache.
    for (int round = 0; round < kRounds; ++round) {
      if (round % 2 == 0) {
        figure.refreshSeconds += ThroughRefresh(rows, ok);
        figure.sqliteSeconds += ThroughSqlite(answer, rows, ok);
      } else {
        figure.sqliteSeconds += ThroughSqlite(answer, rows, ok);
        figure.refreshSeconds += ThroughRefresh(rows, ok);
      }
    }
    if (!ok) state.SkipWithError("rows were not stored");
    state.SetIterationTime(figure.refreshSeconds + figure.sqliteSeconds);
    state.counters["refresh_rows_per_s"] = rows * kRounds / figure.refreshSeconds;
    state.counters["sqlite_rows_per_s"] = rows * kRounds / figure.sqliteSeconds;
    g_figures.push_back(figure);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  for (int rows : kSizes) {
    benchmark::RegisterBenchmark(("sync/code_table_refresh_against_sqlite_insert/" + std::to_string(rows)).c_str(),
                                 BM_RefreshAgainstSqlite, rows)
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
  bool met = !g_figures.empty(), measured = met;
  for (const Figure& f : g_figures) measured = measured && bench::Measured(f.refreshSeconds, f.sqliteSeconds);
  if (!measured) {
    std::printf("not measured\n");
    return bench::ExitCode(false, false);
  }
  const double smallestPerRow = g_figures.front().refreshSeconds / (g_figures.front().rows * kRounds);
  for (const Figure& f : g_figures) {
    const double perRow = f.refreshSeconds / (f.rows * kRounds);
    const double growth = perRow / smallestPerRow;
    const double ratio = f.sqliteSeconds / f.refreshSeconds;  // rows per second of the refresh over bare SQLite's
    const bool holds = growth <= kLinearTarget && ratio >= kBareTarget;
    met = met && holds;
    std::printf(
        "%d rows: refresh %.3f s a round (%.2f us a row, %.2f times that at %d rows), bare SQLite %.3f s a round; "
        "ratio %.2f of bare SQLite; targets: at most %.1f times the time a row, at least %.1f of bare SQLite: %s\n",
        f.rows, f.refreshSeconds / kRounds, perRow * 1e6, growth, g_figures.front().rows, f.sqliteSeconds / kRounds,
        ratio, kLinearTarget, kBareTarget, bench::Judged(holds));
  }
  return bench::ExitCode(measured, met);
}
