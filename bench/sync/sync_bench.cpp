// A paged download of 20,000 master-policy records, each with its vehicle, two extended covers and
// two drivers, from the insurer-server stand-in over loopback into a fresh local database, against
// inserting the same rows directly with SQLite in one transaction, in one run. Target: the
// download stores records at least 0.3 times as fast as bare SQLite inserts them. The last line
// states the ratio and the target; the exit code is 1 when the target is missed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "client/records/schema.h"
#include "client/synch/client_synch.h"
#include "peers/insurer/synch_handlers.h"
#include "platform/automation/codepage.h"
#include "platform/db/connection.h"
#include "platform/registry/store.h"

namespace {

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

constexpr int kRecords = 20000;
constexpr std::size_t kPageSize = 500;
constexpr double kTarget = 0.3;
constexpr std::u16string_view kTable = u"MotorMasterPolicy";

double g_synchSeconds = 0;
double g_sqliteSeconds = 0;

std::unique_ptr<peers::InsurerServer> g_server;
std::shared_ptr<peers::SynchStandIn> g_standIn;
std::unique_ptr<peers::HttpListener> g_listener;

std::u16string Number(int i) { return u"MP/" + ToText(2005000000LL + i); }

std::vector<peers::DownloadRecord> Records() {
  std::vector<peers::DownloadRecord> records;
  records.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    const std::u16string n = Number(i);
    peers::DownloadRecord r;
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
  char tmpl[] = "/tmp/pelmar_bench_sync_XXXXXX";
  const char* root = mkdtemp(tmpl);
  setenv("PELMAR_ROOT", root, 1);
  registry::SetCurrent(registry::Store::InMemory());
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kSecurityKeyPath);
  reg.SetString(Root::LocalMachine, kSecurityKeyPath, kPreLoginPassPhraseValue, u"CavrelLogIn");
  reg.SetBinary(Root::LocalMachine, kSecurityKeyPath, kMacPadValue, std::vector<std::uint8_t>(kMacPadSize, 0x5A));
  reg.CreateKey(Root::LocalMachine, kUiKey);
  reg.CreateKey(Root::LocalMachine, kUserIdKey);
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Initial Catalog", u"PelmarClient");
  reg.SetString(Root::LocalMachine, kPelmarKey, u"Integrated Security", u"SSPI");
  for (const char16_t* catalog : {u"PelmarClient", u"BareClient"}) {
    db::CreateDatabase(u"(local)", catalog);
    auto connection = db::Connection::Create();
    connection->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=" + std::u16string(catalog));
    CreateLocalSchema(*connection);
  }

  g_server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  peers::SynchFixture fixture;
  fixture.pageSize = kPageSize;
  fixture.downloads[std::u16string(kMasterPolicySyncAppId)] = Records();
  g_standIn = std::make_shared<peers::SynchStandIn>(std::move(fixture));
  peers::InstallSynchHandlers(*g_server, g_standIn);
  g_listener = std::make_unique<peers::HttpListener>(*g_server);
  reg.SetBinary(Root::LocalMachine, kPelmarKey, kServerPublicKeyValue, g_server->Config().serverPublic);
  reg.SetString(Root::LocalMachine, kUiKey, kProxyHttpUrlValue, g_listener->Url("/servlet/proxy"));

  // The session login leaves behind.
  std::string text = "benchuser";
  text += "BenchPass";
  text.push_back('\0');
  PrivateKey priv;
  PublicKey pub;
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), priv, pub);
  reg.SetBinary(Root::LocalMachine, kUserIdKey, u"", priv);
  reg.SetString(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue, u"benchuser");
  g_server->AddUser(u"benchuser", u"BenchPass");
  ClassRegistry::Instance().Register(ClientProxy::Class());
}

// The download as a run makes it: remote calls, envelope, page parsing, one transaction per
// record through the record library.
void ThroughSynch(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ClientSynch synch;
    synch.m_pProxy = CreateAs<IClientProxy>(CLSID_ClientProxy);
    synch.GetCurrentUserId();
    synch.m_bstrSynchTime = u"05-Jan-2005 09:07:03 PM";
    const std::int32_t error = synch.DownloadPaged(kMasterPolicySyncAppId, kTable, SynchRecordKind::Policy);
    g_synchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (error != 0) state.SkipWithError("the download failed");
    if (!g_standIn->LoggedErrors().empty()) state.SkipWithError("records were not stored");
    state.SetIterationTime(g_synchSeconds);
    state.counters["records_per_s"] = kRecords / g_synchSeconds;
  }
}

struct Bound {
  sqlite3_stmt* stmt = nullptr;
  int next = 1;
  void Text(const std::u16string& value) {
    if (value.empty()) {
      sqlite3_bind_null(stmt, next++);
    } else {
      const std::string utf8 = ToUtf8(value);
      sqlite3_bind_text(stmt, next++, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
  }
  bool Run() {
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    next = 1;
    return ok;
  }
};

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
void ThroughSqlite(benchmark::State& state) {
  const auto file = db::DatabaseFile(u"(local)", u"BareClient");
  const auto records = Records();
  const std::u16string stamp = u"2005-01-05 21:07:03";
  auto dateOf = [](const std::u16string& text) -> std::u16string {
    if (text == u"01-Feb-2005") return u"2005-02-01 00:00:00";
    if (text == u"31-Jan-2006") return u"2006-01-31 00:00:00";
    if (text == u"02-Feb-1980") return u"1980-02-02 00:00:00";
    if (text == u"03-Mar-2000") return u"2000-03-03 00:00:00";
    return text;
  };
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
    Bound tables[4];
    const std::u16string names[4] = {u"MotorMasterPolicy", u"MotorMasterPolicyVehicle",
                                     u"MotorMasterPolicyExtendedCover", u"MotorMasterPolicyDriver"};
    for (int t = 0; t < 4; ++t) sqlite3_prepare_v2(db, InsertText(names[t]).c_str(), -1, &tables[t].stmt, nullptr);
    bool ok = true;
    auto insert = [&](Bound& b, const peers::SynchRow& row) {
      for (const auto& v : row) b.Text(dateOf(v));
      b.Text(stamp);
      ok = b.Run() && ok;
    };
    for (const auto& r : records) {
      insert(tables[0], r.main);
      insert(tables[1], r.parts[0][0]);
      for (const auto& row : r.parts[1]) insert(tables[2], row);
      for (const auto& row : r.parts[2]) insert(tables[3], row);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    for (auto& b : tables) sqlite3_finalize(b.stmt);
    sqlite3_close(db);
    g_sqliteSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("insert failed");
    state.SetIterationTime(g_sqliteSeconds);
    state.counters["records_per_s"] = kRecords / g_sqliteSeconds;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::RegisterBenchmark("sync/paged_download_20000_policies", ThroughSynch)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sync/sqlite_insert_20000_policies", ThroughSqlite)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_listener.reset();
  g_server.reset();
  std::error_code ec;
  std::filesystem::remove_all(getenv("PELMAR_ROOT"), ec);
  if (g_sqliteSeconds <= 0 || g_synchSeconds <= 0) {
    std::printf("ratio: not measured (target: at least %.1f of bare SQLite's records per second)\n", kTarget);
    return 1;
  }
  const double synchRate = kRecords / g_synchSeconds;
  const double sqliteRate = kRecords / g_sqliteSeconds;
  const double ratio = synchRate / sqliteRate;
  const bool met = ratio >= kTarget;
  std::printf("paged download %.0f records/s, bare SQLite %.0f records/s\n", synchRate, sqliteRate);
  std::printf("ratio %.2f of bare SQLite (%d records with 5 child rows each); target: at least %.1f: %s\n", ratio,
              kRecords, kTarget, met ? "met" : "MISSED");
  return met ? 0 : 1;
}
