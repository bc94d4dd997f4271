// Backup and restore of a 50 MB local database on the administration catalog, against SQLite
// doing the same work bare: the backup against an online backup of the same file; the restore
// (check, build from the layout beside the catalog, check, copy in) against an integrity_check of
// the same file, its rows copied into a new file made by the layout's statement, an
// integrity_check of that file and an online backup of it over the catalog. Both in one
// run, in rounds, each side first in turn. Target: within 1.2 times for each. The last lines state
// the ratios and the target; the exit code is 1 when one is missed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_rounds.h"
#include "bench/bench_workstation.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;
namespace fs = std::filesystem;

const int kRounds = bench::Rounds(4);
const int kPolicies = bench::Size(200000, 5000);
constexpr double kTarget = 1.2;
constexpr char16_t kMaster[] = u"Provider=SQLOLEDB.1;User ID=sa;Initial Catalog=Master;Data Source=(local)";

std::shared_ptr<db::Connection> g_master;
fs::path g_catalog, g_backup, g_bare;
double g_backupSystem = 0, g_backupBare = 0, g_restoreSystem = 0, g_restoreBare = 0;

void Prepare() {
  bench::PrepareWorkstation("backup");
  db::CreateDatabase(u"(local)", u"Master");
  g_catalog = db::CreateDatabase(u"(local)", u"PelmarClient");
  fs::create_directories(files::ToLocalPath(u"C:\\Backup"));
  g_backup = files::ToLocalPath(u"C:\\Backup\\Pelmar.bak");
  g_bare = files::ToLocalPath(u"C:\\Backup\\bare.bak");
  sqlite3* db = nullptr;
  sqlite3_open(g_catalog.c_str(), &db);
  const std::string fill = "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT, Address TEXT);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(kPolicies) +
                           ") INSERT INTO Policy SELECT 'P' || i, 'INSURED ' || i, printf('%.200c', 'A') FROM n;";
  sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  g_master = db::Connection::Create();
  g_master->Open(kMaster);
  // The restore checks the backup against the catalog's layout, as the restore page passes it.
  g_master->SetRestoreSchema("CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT, Address TEXT);");
  std::printf("local database: %.1f MB\n", static_cast<double>(fs::file_size(g_catalog)) / 1e6);
}

void OnlineBackup(const fs::path& from, const fs::path& to) {
  sqlite3 *src = nullptr, *dst = nullptr;
  sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_open(to.c_str(), &dst);
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  sqlite3_close(dst);
  sqlite3_close(src);
}

void IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void SystemBackup() { g_master->Execute(u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\Backup\\Pelmar.bak' WITH INIT"); }
void BareBackup() {
  fs::remove(g_bare);
  OnlineBackup(g_catalog, g_bare);
}
void SystemRestore() {
  g_master->Execute(
      u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\Pelmar.bak' WITH MOVE 'Pelmar_dat' TO "
      u"'C:\\MSSQL\\DATA\\PelmarClient_Data.mdf', MOVE 'Pelmar_log' TO 'C:\\MSSQL\\DATA\\PelmarClient_Log.ldf'");
}
void BareRestore() {
  IntegrityCheck(g_bare);
  const fs::path built = g_catalog.string() + ".bare";
  fs::remove(built);
  sqlite3* db = nullptr;
  sqlite3_open(built.c_str(), &db);
  const std::string copy = "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; ATTACH '" + g_bare.string() +
                           "' AS src; BEGIN; CREATE TABLE Policy (PolicyNumber TEXT COLLATE NOCASE PRIMARY KEY, "
                           "Insured TEXT COLLATE NOCASE, Address TEXT COLLATE NOCASE); INSERT INTO Policy "
                           "(PolicyNumber, Insured, Address) SELECT PolicyNumber, Insured, Address FROM src.Policy; "
                           "COMMIT; DETACH src;";
  sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  IntegrityCheck(built);
  OnlineBackup(built, g_catalog);
  fs::remove(built);
}

void BackupAndRestore(benchmark::State& state) {
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const bool systemFirst = round % 2 == 0;
      auto inTurn = [systemFirst](auto system, auto bare, double& systemSeconds, double& bareSeconds) {
        if (!systemFirst) bareSeconds += bench::Seconds(bare);
        systemSeconds += bench::Seconds(system);
        if (systemFirst) bareSeconds += bench::Seconds(bare);
      };
      inTurn(SystemBackup, BareBackup, g_backupSystem, g_backupBare);
      inTurn(SystemRestore, BareRestore, g_restoreSystem, g_restoreBare);
    }
    state.SetIterationTime(g_backupSystem + g_backupBare + g_restoreSystem + g_restoreBare);
  }
}
BENCHMARK(BackupAndRestore)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double backup = g_backupSystem / g_backupBare;
  const double restore = g_restoreSystem / g_restoreBare;
  std::printf("backup: system %.1f ms, bare %.1f ms; ratio %.2f (target <= %.1f): %s\n", 1000 * g_backupSystem / kRounds,
              1000 * g_backupBare / kRounds, backup, kTarget, bench::Judged(backup <= kTarget));
  std::printf("restore: system %.1f ms, bare %.1f ms; ratio %.2f (target <= %.1f): %s\n",
              1000 * g_restoreSystem / kRounds, 1000 * g_restoreBare / kRounds, restore, kTarget,
              bench::Judged(restore <= kTarget));
  g_master.reset();
  return bench::ExitCode(bench::Measured(g_backupSystem, g_backupBare) && bench::Measured(g_restoreSystem, g_restoreBare),
                         backup <= kTarget && restore <= kTarget);
}
