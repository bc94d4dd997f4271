// Inserts rows one by one and reads them back, through the record library and directly through
// SQLite, at 2,000 and at 20,000 rows. Each size runs a few rounds; a round times the record library
// and bare SQLite (in turn the one and the other first) on fresh tables of the same schema (the one the local database's
// CREATE TABLE gives), so that a change of machine load touches both alike. Target: the record
// library at most 1.05 times bare SQLite at both sizes. A line per size states the ratio and whether
// it holds; the exit code is 1 when one misses.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_rounds.h"
#include "client/records/dbrecord.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;

// The table sizes; one small table in smoke mode.
const std::vector<int> kSizes = bench::Smoke() ? std::vector<int>{500} : std::vector<int>{2000, 20000};
const int kRounds = bench::Rounds(4);
constexpr double kTarget = 1.05;
constexpr char16_t kTable[] =
    u"CREATE TABLE Bench (K NVARCHAR(20) NOT NULL PRIMARY KEY, Name NVARCHAR(100), Amount MONEY, Flag BIT, "
    u"Issued DATETIME, TimeStamp DATETIME)";

struct Figure {
  int rows = 0;
  std::vector<double> recordSeconds, sqliteSeconds;
};
std::vector<Figure> g_figures;

std::string Key(int i) { return "CN" + std::to_string(1000000 + i); }

std::u16string Connection(std::u16string_view catalog) {
  return u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog);
}

void Prepare() {
  char tmpl[] = "/tmp/pelmar_bench_db_XXXXXX";
  const char* root = mkdtemp(tmpl);
  setenv("PELMAR_ROOT", root, 1);
  registry::SetCurrent(registry::Store::InMemory());
  auto& store = registry::Current();
  const std::u16string key = u"Software\\Torvane\\Ulvo\\Pelmar";
  store.CreateKey(registry::Root::LocalMachine, key);
  store.SetString(registry::Root::LocalMachine, key, u"Data Source", u"(local)");
  store.SetString(registry::Root::LocalMachine, key, u"Initial Catalog", u"Bench");
  store.SetString(registry::Root::LocalMachine, key, u"Integrated Security", u"SSPI");
  db::CreateDatabase(u"(local)", u"Bench");
  db::CreateDatabase(u"(local)", u"BareBench");
}

// An empty Bench table in both databases, made through the database layer so that both have the
// same schema; not timed.
void FreshTables() {
  for (const char16_t* catalog : {u"Bench", u"BareBench"}) {
    auto connection = db::Connection::Create();
    connection->Open(Connection(catalog));
    connection->Execute(u"DROP TABLE IF EXISTS Bench", nullptr, db::adExecuteNoRecords);
    connection->Execute(kTable, nullptr, db::adExecuteNoRecords);
    connection->Execute(u"PRAGMA wal_checkpoint(TRUNCATE)", nullptr, db::adExecuteNoRecords);
  }
}

// The record library, as synchronisation writes and the lookups read.
double ThroughRecords(int rows) {
  const auto start = std::chrono::steady_clock::now();
  client::DBConnections holder;
  {
    client::CDBRecord record(&holder, client::kEditionDatabase, u"SELECT * FROM Bench WHERE 1 = 0");
    for (int i = 0; i < rows; ++i) {
      record.m_pRecordset->AddNew();
      record["K"] = Key(i);
      record["Name"] = "Insured person name";
      record["Amount"] = "1250.50";
      record["Flag"] = "1";
      record["Issued"] = "05-Mar-2004 02:07:09 PM";
      record["TimeStamp"] = "05-Mar-2004";
      record.m_pRecordset->Update();
    }
  }
  std::size_t characters = 0;
  {
    client::CDBRecord record(&holder, client::kEditionDatabase, u"SELECT * FROM Bench", db::adLockReadOnly);
    const int columns = record.m_pRecordset->GetFields().Count();
    while (!record.m_pRecordset->Eof()) {
      for (int j = 0; j < columns; ++j) characters += record.Get(j).size();
      record.m_pRecordset->MoveNext();
    }
  }
  benchmark::DoNotOptimize(characters);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rows with prepared statements on SQLite itself, with the same journal settings.
double ThroughSqlite(int rows, bool& ok) {
  const auto file = db::DatabaseFile(u"(local)", u"BareBench");
  const auto start = std::chrono::steady_clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO Bench (K, Name, Amount, Flag, Issued, TimeStamp) VALUES (?,?,?,?,?,?)", -1,
                     &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    const std::string key = Key(i);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, "Insured person name", -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 3, 1250.50);
    sqlite3_bind_int(insert, 4, 1);
    sqlite3_bind_text(insert, 5, "2004-03-05 14:07:09", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 6, "2004-03-05 00:00:00", -1, SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) ok = false;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  std::size_t characters = 0;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM Bench", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int j = 0; j < sqlite3_column_count(select); ++j) {
      const unsigned char* text = sqlite3_column_text(select, j);
      characters += text ? sqlite3_column_bytes(select, j) : 0;
    }
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  benchmark::DoNotOptimize(characters);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RecordsAgainstSqlite(benchmark::State& state, int rows) {
  for (auto _ : state) {
    Figure figure;
    figure.rows = rows;
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
      FreshTables();
      // Every other round runs bare SQLite first, so neither side always meets the warmer cache.
      if (round % 2 == 0) {
        figure.recordSeconds.push_back(ThroughRecords(rows));
        figure.sqliteSeconds.push_back(ThroughSqlite(rows, ok));
      } else {
        figure.sqliteSeconds.push_back(ThroughSqlite(rows, ok));
        figure.recordSeconds.push_back(ThroughRecords(rows));
      }
    }
    if (!ok) state.SkipWithError("insert failed");
    double records = 0, sqlite = 0;
    for (int round = 0; round < kRounds; ++round) {
      records += figure.recordSeconds[round];
      sqlite += figure.sqliteSeconds[round];
    }
    state.SetIterationTime(records + sqlite);
    state.counters["records_s"] = records / kRounds;
    state.counters["sqlite_s"] = sqlite / kRounds;
    g_figures.push_back(std::move(figure));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  for (int size : kSizes) {
    benchmark::RegisterBenchmark(("db/records_against_sqlite_insert_read/" + std::to_string(size)).c_str(),
                                 BM_RecordsAgainstSqlite, size)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  bool met = !g_figures.empty(), measured = met;
  for (const Figure& f : g_figures) {
    double records = 0, sqlite = 0;
    std::vector<double> ratios;
    for (std::size_t round = 0; round < f.recordSeconds.size(); ++round) {
      records += f.recordSeconds[round];
      sqlite += f.sqliteSeconds[round];
      ratios.push_back(f.recordSeconds[round] / f.sqliteSeconds[round]);
    }
    if (records <= 0 || sqlite <= 0) {
      std::printf("%d rows: not measured\n", f.rows);
      met = measured = false;
      continue;
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = records / sqlite;
    const bool holds = ratio <= kTarget;
    met = met && holds;
    std::printf(
        "%d rows: ratio %.2f (record library %.3f s, bare SQLite %.3f s over %d rounds; round ratios %.2f to %.2f); "
        "target: at most %.2f: %s\n",
        f.rows, ratio, records, sqlite, static_cast<int>(ratios.size()), ratios.front(), ratios.back(), kTarget,
        bench::Judged(holds));
  }
  return bench::ExitCode(measured, met);
}
