// Inserts and reads back 50,000 rows through the record library and directly through SQLite, in
// one run, and compares the two. Target: the record library within 2 times bare SQLite. The last
// line states the ratio and the target; the exit code is 1 when the target is missed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "client/records/dbrecord.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;

constexpr int kRows = 50000;
constexpr double kTarget = 2.0;
constexpr char kTable[] =
    "CREATE TABLE Bench (K NVARCHAR(20) NOT NULL PRIMARY KEY, Name NVARCHAR(100), Amount MONEY, Flag BIT, "
    "Issued DATETIME, TimeStamp DATETIME)";

double g_recordSeconds = 0;
double g_sqliteSeconds = 0;

std::string Key(int i) { return "CN" + std::to_string(1000000 + i); }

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
  auto connection = db::Connection::Create();
  connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Bench");
  connection->Execute(FromUtf8(kTable), nullptr, db::adExecuteNoRecords);
}

// The record library, as synchronisation writes and the lookups read.
void ThroughRecords(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    client::DBConnections holder;
    {
      client::CDBRecord record(&holder, client::kEditionDatabase, u"SELECT * FROM Bench WHERE 1 = 0");
      for (int i = 0; i < kRows; ++i) {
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
    g_recordSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_recordSeconds);
  }
}

// The same rows with prepared statements on SQLite itself, with the same journal settings.
void ThroughSqlite(benchmark::State& state) {
  const auto file = db::DatabaseFile(u"(local)", u"BareBench");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Bench (K, Name, Amount, Flag, Issued, TimeStamp) VALUES (?,?,?,?,?,?)", -1,
                       &insert, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const std::string key = Key(i);
      sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, "Insured person name", -1, SQLITE_STATIC);
      sqlite3_bind_double(insert, 3, 1250.50);
      sqlite3_bind_int(insert, 4, 1);
      sqlite3_bind_text(insert, 5, "2004-03-05 14:07:09", -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 6, "2004-03-05 00:00:00", -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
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
    g_sqliteSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(g_sqliteSeconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::RegisterBenchmark("db/records_insert_read_50000", ThroughRecords)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("db/sqlite_insert_read_50000", ThroughSqlite)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  if (g_sqliteSeconds <= 0 || g_recordSeconds <= 0) {
    std::printf("ratio: not measured (target: record library within %.1f times bare SQLite)\n", kTarget);
    return 1;
  }
  const double ratio = g_recordSeconds / g_sqliteSeconds;
  const bool met = ratio <= kTarget;
  std::printf("ratio %.2f (record library %.3f s, bare SQLite %.3f s for %d rows); target: within %.1f times: %s\n",
              ratio, g_recordSeconds, g_sqliteSeconds, kRows, kTarget, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
