// BACKUP DATABASE and RESTORE DATABASE on the administration catalog of the local server: the
// statement shapes, a backup then a restore, and the failures that leave the catalog and the
// previous backup file as they were.
#include "platform/db/admin_statements.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/automation/error.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/db/sql_server.h"
#include "platform/files/machine.h"

// A backup's last steps made to fail on purpose: the permissions of the finished copy, or its
// rename over the previous backup file (only for the copies written beside it).
namespace {
std::atomic<bool> g_failChmod{false}, g_failRename{false};
bool IsPartFile(const char* path) {
  const std::string p = path ? path : "";
  return p.size() > 5 && p.compare(p.size() - 5, 5, ".part") == 0;
}
}  // namespace

extern "C" int chmod(const char* path, mode_t mode) {
  if (g_failChmod && IsPartFile(path)) {
    errno = EIO;
    return -1;
  }
  static const auto real = reinterpret_cast<int (*)(const char*, mode_t)>(dlsym(RTLD_NEXT, "chmod"));
  return real(path, mode);
}

// Whether the target's write-ahead log was still beside it when the last copy was renamed over it.
std::atomic<int> g_walAtRename{-1};

extern "C" int rename(const char* from, const char* to) {
  if (g_failRename && IsPartFile(from)) {
    errno = EIO;
    return -1;
  }
  if (IsPartFile(from) && to) g_walAtRename = ::access((std::string(to) + "-wal").c_str(), F_OK) == 0 ? 1 : 0;
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

// A disk with no room left, as the file system tells it.
std::atomic<bool> g_noRoom{false};

extern "C" int statvfs(const char* path, struct statvfs* out) {
  static const auto real = reinterpret_cast<int (*)(const char*, struct statvfs*)>(dlsym(RTLD_NEXT, "statvfs"));
  const int rc = real(path, out);
  if (rc == 0 && g_noRoom) out->f_bavail = 0;
  return rc;
}

namespace pelmar::db {
namespace {
namespace fs = std::filesystem;

constexpr char16_t kMaster[] = u"Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Initial Catalog=Master;"
                               u"Data Source=(local)";
constexpr char16_t kClient[] = u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient";
constexpr char16_t kBackup[] =
    u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\Backup\\Pelmar.bak' WITH INIT";
constexpr char16_t kRestore[] =
    u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\Pelmar.bak' WITH MOVE 'Pelmar_dat' TO "
    u"'C:\\MSSQL\\DATA\\PelmarClient_Data.mdf', MOVE 'Pelmar_log' TO 'C:\\MSSQL\\DATA\\PelmarClient_Log.ldf'";
// The client catalog's layout, as its schema text would give it to the restore.
constexpr char kSchema[] =
    "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT);\nCREATE TABLE State (StateCode TEXT);\n";

HRESULT ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ComError& e) {
    return e.Error();
  }
  return S_OK;
}

class AdminStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDatabase(u"(local)", u"Master");
    CreateDatabase(u"(local)", u"PelmarClient");
    client = Connection::Create();
    client->Open(kClient);
    client->Execute(u"CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT)");
    client->Execute(u"CREATE TABLE State (StateCode TEXT)");
    client->Execute(u"INSERT INTO Policy VALUES ('P1', 'Tan'), ('P2', 'Lim')");
    fs::create_directories(files::ToLocalPath(u"C:\\Backup"));
    master = Connection::Create();
    master->Open(kMaster);
    master->SetRestoreSchema(kSchema);
  }
  // Schema and rows of the client's catalog, in one text.
  std::string Dump() {
    std::string text;
    auto rs = client->Execute(u"SELECT type || ':' || name || ':' || IFNULL(sql, '') FROM sqlite_master ORDER BY name");
    for (; !rs->Eof(); rs->MoveNext()) text += ToUtf8(rs->GetFields().Item(0).Value().ToBStr()) + "\n";
    rs = client->Execute(u"SELECT PolicyNumber || '=' || Insured FROM Policy ORDER BY PolicyNumber");
    for (; !rs->Eof(); rs->MoveNext()) text += ToUtf8(rs->GetFields().Item(0).Value().ToBStr()) + "\n";
    return text;
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path BackupFile() { return files::ToLocalPath(u"C:\\Backup\\Pelmar.bak"); }

  std::shared_ptr<Connection> client, master;
};

TEST_F(AdminStatementsTest, BackupThenRestoreBringsTheRowsBack) {
  const std::string before = Dump();
  master->Execute(kBackup);
  struct stat st {};
  ASSERT_EQ(::stat(BackupFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The backup carries this version's mark in its header ("PLMR" at offset 68).
  EXPECT_EQ(Bytes(BackupFile()).substr(68, 4), "PLMR");
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Written after the backup')");
  client->Execute(u"UPDATE Policy SET Insured = 'Changed' WHERE PolicyNumber = 'P1'");
  master->Execute(kRestore);
  EXPECT_EQ(Dump(), before);
  // Only the backup file is in the folder: the copy was renamed over it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(BackupFile().parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(AdminStatementsTest, OnlyTheTwoShapesOnTheAdministrationCatalog) {
  const char16_t* refused[] = {
      u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\Backup\\x.bak'",
      u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\Backup\\x.bak' WITH INIT; DROP TABLE Policy",
      u"BACKUP DATABASE [PelmarClient] TO DISK = 'C:\\Backup\\x.bak' WITH INIT",
      u"BACKUP DATABASE Pelmar-Client TO DISK = 'C:\\Backup\\x.bak' WITH INIT",
      u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\Backup\\x.bak WITH INIT",
      u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\x.bak' WITH MOVE 'Other' TO 'a', MOVE 'Pelmar_log' TO 'b'",
      u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\x.bak' WITH MOVE 'Pelmar_dat' TO 'a'",
      u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\x.bak' WITH MOVE 'Pelmar_dat' TO '', MOVE "
      u"'Pelmar_log' TO 'b'",
      u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\x.bak' WITH MOVE 'Pelmar_dat' TO 'a', MOVE "
      u"'Pelmar_dat' TO 'b'",
  };
  for (const char16_t* sql : refused) EXPECT_EQ(ErrorOf([&] { master->Execute(sql); }), DB_E_ERRORSINCOMMAND) << ToUtf8(sql);
  // Not on the client's own catalog.
  EXPECT_EQ(ErrorOf([&] { client->Execute(kBackup); }), DB_E_ERRORSINCOMMAND);
  EXPECT_FALSE(fs::exists(BackupFile()));
  // Quotes doubled inside the file name, keywords in any case, the logical names in either order.
  fs::create_directories(files::ToLocalPath(u"C:\\O'Brien"));
  master->Execute(u"backup database PelmarClient to disk = 'C:\\O''Brien\\p.bak' with init");
  EXPECT_TRUE(fs::exists(files::ToLocalPath(u"C:\\O'Brien\\p.bak")));
  EXPECT_EQ(ErrorOf([&] {
              master->Execute(u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\O''Brien\\p.bak' WITH MOVE 'pelmar_log' "
                              u"TO 'b', MOVE 'PELMAR_DAT' TO 'a'");
            }),
            S_OK);
  EXPECT_TRUE(IsAdministrationStatement(u"  restore  DATABASE x"));
  EXPECT_FALSE(IsAdministrationStatement(u"BACKUPDATABASE x"));
  EXPECT_FALSE(IsAdministrationStatement(u"SELECT 'BACKUP DATABASE'"));
}

TEST_F(AdminStatementsTest, FailedRestoresLeaveTheCatalogAsItWas) {
  master->Execute(kBackup);
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Kept')");
  const std::string before = Dump();
  const std::string good = Bytes(BackupFile());

  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"missing file", [&] { fs::remove(BackupFile()); }},
      {"a text file", [&] { std::ofstream(BackupFile(), std::ios::binary) << "not a backup"; }},
      {"damaged", [&] {
         std::string bytes = good;
         for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0x5A);
         std::ofstream(BackupFile(), std::ios::binary) << bytes;
       }},
      {"cut short", [&] { std::ofstream(BackupFile(), std::ios::binary) << good.substr(0, good.size() / 2); }},
      {"a database without the tables", [&] {
         fs::remove(BackupFile());
         sqlite3* db = nullptr;
         sqlite3_open(BackupFile().c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE Other (x); INSERT INTO Other VALUES (1)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    std::ofstream(BackupFile(), std::ios::binary) << good;
    c.prepare();
    EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << c.what;
    EXPECT_FALSE(master->Errors().empty()) << c.what;
    EXPECT_EQ(Dump(), before) << c.what;
  }

  // Another connection in the middle of a write: the restore does not wait and changes nothing.
  std::ofstream(BackupFile(), std::ios::binary) << good;
  auto other = Connection::Create();
  other->Open(kClient);
  other->Execute(u"BEGIN IMMEDIATE");
  other->Execute(u"INSERT INTO Policy VALUES ('P4', 'In a transaction')");
  EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK);
  EXPECT_NE(master->Errors().at(0).Description.find(u"in use"), std::u16string::npos);
  other->Execute(u"COMMIT");
  other->Execute(u"DELETE FROM Policy WHERE PolicyNumber = 'P4'");
  EXPECT_EQ(Dump(), before);
}

TEST_F(AdminStatementsTest, AFailedBackupKeepsThePreviousFile) {
  master->Execute(kBackup);
  const std::string previous = Bytes(BackupFile());
  // The catalog's file no longer holds a database: the copy fails partway.
  client->Close();
  std::ofstream(DatabaseFile(u"(local)", u"PelmarClient"), std::ios::binary) << std::string(8192, 'x');
  EXPECT_NE(ErrorOf([&] { master->Execute(kBackup); }), S_OK);
  EXPECT_EQ(Bytes(BackupFile()), previous);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(BackupFile().parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
  // A missing folder, an unknown catalog.
  EXPECT_NE(ErrorOf([&] { master->Execute(u"BACKUP DATABASE PelmarClient TO DISK = 'C:\\None\\x.bak' WITH INIT"); }),
            S_OK);
  EXPECT_NE(ErrorOf([&] { master->Execute(u"BACKUP DATABASE Nobody TO DISK = 'C:\\Backup\\x.bak' WITH INIT"); }), S_OK);
  EXPECT_FALSE(fs::exists(files::ToLocalPath(u"C:\\Backup\\x.bak")));
}

// A database made by SQL text at a file, replacing any file there.
void MakeDatabase(const fs::path& file, const char* sql) {
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::u16string FirstError(Connection& c) { return c.Errors().empty() ? u"" : c.Errors().front().Description; }

TEST_F(AdminStatementsTest, ABackupMustHoldEveryTableAndColumnOfTheLocalLayout) {
  master->Execute(kBackup);
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Kept')");
  const std::string before = Dump();
  struct Case {
    const char* what;
    const char* sql;
  } cases[] = {
      {"a column missing", "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY); CREATE TABLE State (StateCode TEXT);"},
      {"columns in another order",
       "CREATE TABLE Policy (Insured TEXT, PolicyNumber TEXT PRIMARY KEY); CREATE TABLE State (StateCode TEXT);"},
      {"a column of another type",
       "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured INTEGER); CREATE TABLE State (StateCode TEXT);"},
      {"a column renamed",
       "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insurer TEXT); CREATE TABLE State (StateCode TEXT);"},
      {"a column more",
       "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT, Note TEXT); CREATE TABLE State (StateCode "
       "TEXT);"},
      {"a column of another affinity",
       "CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured REAL); CREATE TABLE State (StateCode TEXT);"},
      {"none of the tables, one of another shape", "CREATE TABLE State (StateCode TEXT, Name TEXT);"},
      {"an empty database", ""},
  };
  for (const Case& c : cases) {
    MakeDatabase(BackupFile(), c.sql);
    EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << c.what;
    EXPECT_NE(FirstError(*master).find(u"incorrectly formed"), std::u16string::npos) << c.what;
    EXPECT_EQ(Dump(), before) << c.what;
  }
  // Names compare without regard to case, types by the affinity SQLite keeps, tables the layout does
  // not name are no matter. A table of the layout may be missing only from a file marked as this
  // version's backup (the server's code-table refresh removes the tables it no longer lists): it is
  // made empty. A file without the mark must hold them all.
  struct Accepted {
    const char* sql;
    bool marked;
    const char16_t* agents;  // the rows of State afterwards
  } accepted[] = {
      {"CREATE TABLE POLICY (policynumber text PRIMARY KEY, INSURED Text); CREATE TABLE state (STATECODE TEXT);"
       "CREATE TABLE Extra (x); INSERT INTO POLICY VALUES ('Q1', 'Other'); INSERT INTO state VALUES ('A1');",
       false, u"1"},
      {"CREATE TABLE Policy (PolicyNumber NVARCHAR(20) PRIMARY KEY, Insured VARCHAR (100)); CREATE TABLE State "
       "(StateCode CHARACTER(5)); INSERT INTO Policy VALUES ('Q1', 'Other');",
       false, u"0"},
      {"CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT); INSERT INTO Policy VALUES ('Q1', 'Other');"
       "PRAGMA application_id = 1347177810;",
       true, u"0"},
  };
  for (const Accepted& c : accepted) {
    client->Execute(u"INSERT INTO State VALUES ('Written after the backup')");
    MakeDatabase(BackupFile(), c.sql);
    EXPECT_EQ(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << c.sql << " " << ToUtf8(FirstError(*master));
    auto rs = client->Execute(u"SELECT PolicyNumber FROM Policy");
    ASSERT_FALSE(rs->Eof()) << c.sql;
    EXPECT_EQ(rs->GetFields().Item(0).Value().ToBStr(), u"Q1") << c.sql;
    EXPECT_EQ(client->Execute(u"SELECT COUNT(*) FROM State")->GetFields().Item(0).Value().ToBStr(), c.agents) << c.sql;
  }
  // The table made for the marked file is the layout's own.
  EXPECT_EQ(ToUtf8(client->Execute(u"SELECT sql FROM sqlite_master WHERE name = 'State'")
                       ->GetFields().Item(0).Value().ToBStr()),
            "CREATE TABLE State (StateCode TEXT COLLATE NOCASE)");
  // The same file without the mark, or with another application's id, is refused.
  client->Execute(u"INSERT INTO Policy VALUES ('Q2', 'Kept')");
  const std::string kept = Dump();
  for (const char* id : {"0", "1347177811"}) {
    MakeDatabase(BackupFile(), (std::string("CREATE TABLE Policy (PolicyNumber TEXT PRIMARY KEY, Insured TEXT); "
                                            "PRAGMA application_id = ") + id + ";").c_str());
    EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << id;
    EXPECT_NE(FirstError(*master).find(u"incorrectly formed"), std::u16string::npos) << id;
    EXPECT_EQ(Dump(), kept) << id;
  }
  // Without a layout to check against nothing is restored.
  master->SetRestoreSchema("");
  EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK);
  EXPECT_NE(FirstError(*master).find(u"terminating abnormally"), std::u16string::npos);
}

// With one of the agency's record tables in the layout (CoverNote), a marked file must hold it with
// its columns; a code table (State) it gives other columns comes in as the file declares it, when
// its names are plain and its types words with at most a size, and nothing else of the file does
// (the catalog's Policy, which this layout does not name, is not in the restored database).
TEST_F(AdminStatementsTest, AMarkedFilesCodeTableComesAsItIsDeclaredAndItsRecordTablesAsTheLayoutHasThem) {
  master->SetRestoreSchema(
      "CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY, Insured TEXT);\n"
      "CREATE TABLE State (StateCode TEXT PRIMARY KEY, Description TEXT);\n");
  client->Execute(u"CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY, Insured TEXT)");
  client->Execute(u"INSERT INTO CoverNote VALUES ('A-1', 'Kept')");
  const auto definitions = [&] {
    std::string text;
    auto rs = client->Execute(u"SELECT name || ': ' || IFNULL(sql, '') FROM sqlite_master ORDER BY name");
    for (; !rs->Eof(); rs->MoveNext()) text += ToUtf8(rs->GetFields().Item(0).Value().ToBStr()) + "\n";
    return text;
  };
  const std::string mark = "PRAGMA application_id = 1347177810;";
  const std::string coverNote = "CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY, Insured TEXT);"
                                "INSERT INTO CoverNote VALUES ('B-1', 'Backed up');";
  struct Case {
    const char* what;
    std::string sql;
    const char* refusal;      // the message's second line; null: restored
    const char* definitions;  // restored: what the catalog defines afterwards
  } cases[] = {
      {"State with a column more and one of another type",
       coverNote + "CREATE TABLE State (StateCode NVARCHAR(10), Rate NUMERIC(10, 2), Region INT);"
                   "INSERT INTO State VALUES ('01', 1.5, 7);" + mark,
       nullptr,
       "CoverNote: CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Insured TEXT "
       "COLLATE NOCASE)\n"
       "State: CREATE TABLE [State] ([StateCode] NVARCHAR(10) COLLATE NOCASE, [Rate] NUMERIC(10, 2), [Region] INT)\n"
       "sqlite_autoindex_CoverNote_1: \n"},
      {"State without a declared type", coverNote + "CREATE TABLE State (StateCode, Description TEXT);" + mark, nullptr,
       "CoverNote: CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Insured TEXT "
       "COLLATE NOCASE)\n"
       "State: CREATE TABLE [State] ([StateCode], [Description] TEXT COLLATE NOCASE)\n"
       "sqlite_autoindex_CoverNote_1: \n"},
      {"State with a type that declares a second column",
       coverNote + "CREATE TABLE State (StateCode [NVARCHAR(10), Evil INT]);" + mark,
       "Table State has a column of an unknown form.", nullptr},
      {"State with a column name that is no plain name",
       coverNote + "CREATE TABLE State (\"State Code\" TEXT);" + mark, "Table State has a column of an unknown form.",
       nullptr},
      {"CoverNote missing", "CREATE TABLE State (StateCode TEXT PRIMARY KEY, Description TEXT);" + mark,
       "Table CoverNote is missing.", nullptr},
      {"CoverNote with a column more",
       "CREATE TABLE CoverNote (CoverNoteNumber TEXT NOT NULL PRIMARY KEY, Insured TEXT, Agent TEXT);" + mark,
       "Table CoverNote has other columns.", nullptr},
      {"CoverNote with a note number missing",
       "CREATE TABLE CoverNote (CoverNoteNumber TEXT, Insured TEXT); INSERT INTO CoverNote VALUES (NULL, 'x');" + mark,
       "Table CoverNote has rows that break its key.", nullptr},
  };
  for (const Case& c : cases) {
    MakeDatabase(BackupFile(), c.sql.c_str());
    const std::string before = definitions();
    const HRESULT hr = ErrorOf([&] { master->Execute(kRestore); });
    if (c.refusal) {
      EXPECT_NE(hr, S_OK) << c.what;
      EXPECT_EQ(ToUtf8(FirstError(*master)),
                std::string("The media family on device 'C:\\Backup\\Pelmar.bak' is incorrectly formed. SQL Server "
                            "cannot process this media family.\n") +
                    c.refusal + "\nRESTORE DATABASE is terminating abnormally.")
          << c.what;
      EXPECT_EQ(definitions(), before) << c.what;
      EXPECT_EQ(client->Execute(u"SELECT Insured FROM CoverNote")->GetFields().Item(0).Value().ToBStr(), u"Kept")
          << c.what;
    } else {
      EXPECT_EQ(hr, S_OK) << c.what << " " << ToUtf8(FirstError(*master));
      EXPECT_EQ(definitions(), c.definitions) << c.what;
      EXPECT_EQ(client->Execute(u"SELECT Insured FROM CoverNote")->GetFields().Item(0).Value().ToBStr(), u"Backed up")
          << c.what;
      client->Execute(u"UPDATE CoverNote SET CoverNoteNumber = 'A-1', Insured = 'Kept'");
    }
  }
}

TEST_F(AdminStatementsTest, AnEmptyCatalogRefusesAForeignFile) {
  CreateDatabase(u"(local)", u"Fresh");
  const fs::path fresh = DatabaseFile(u"(local)", u"Fresh");
  const std::string empty = Bytes(fresh);
  MakeDatabase(BackupFile(), "CREATE TABLE Other (x); INSERT INTO Other VALUES (1);");
  const std::u16string restoreFresh =
      u"RESTORE DATABASE Fresh FROM DISK = 'C:\\Backup\\Pelmar.bak' WITH MOVE 'Pelmar_dat' TO 'a', MOVE 'Pelmar_log' "
      u"TO 'b'";
  EXPECT_NE(ErrorOf([&] { master->Execute(restoreFresh); }), S_OK);
  EXPECT_NE(FirstError(*master).find(u"incorrectly formed"), std::u16string::npos);
  EXPECT_EQ(Bytes(fresh), empty);
  // A backup of the client's layout it takes.
  master->Execute(kBackup);
  master->Execute(restoreFresh);
  auto fromFresh = Connection::Create();
  fromFresh->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Fresh");
  auto rs = fromFresh->Execute(u"SELECT COUNT(*) FROM Policy");
  EXPECT_EQ(rs->GetFields().Item(0).Value().ToBStr(), u"2");
}

TEST_F(AdminStatementsTest, ACatalogThatNoLongerReadsIsReplacedByTheCheckedBackup) {
  const fs::path catalog = DatabaseFile(u"(local)", u"PelmarClient");
  master->Execute(kBackup);
  const std::string backedUp = Dump();
  struct stat made {};
  ASSERT_EQ(::stat(catalog.c_str(), &made), 0);
  struct Case {
    const char* what;
    std::size_t at;  // where the damage starts
    std::size_t length;
    bool staleLog;  // the old file's write-ahead log is left beside it
  } cases[] = {
      {"its header", 0, 100, false},
      {"its table list", 100, 3996, false},
      {"its header, a write-ahead log left beside it", 0, 100, true},
  };
  for (const Case& c : cases) {
    client->Execute(u"INSERT INTO Policy VALUES ('P9', 'Written after the backup')");
    client->Close();
    if (c.staleLog) {
      // A connection that ended without playing its log into the file.
      sqlite3* db = nullptr;
      sqlite3_open(catalog.c_str(), &db);
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_exec(db, "PRAGMA journal_mode=WAL; INSERT INTO Policy VALUES ('P8', 'Only in the log')", nullptr,
                   nullptr, nullptr);
      sqlite3_close(db);
      ASSERT_TRUE(fs::exists(catalog.string() + "-wal")) << c.what;
    }
    std::string bytes = Bytes(catalog);
    ASSERT_GE(bytes.size(), c.at + c.length);
    for (std::size_t i = c.at; i < c.at + c.length; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0x3F));
    std::ofstream(catalog, std::ios::binary | std::ios::trunc) << bytes;

    // While another connection has the file open it stays as it is.
    {
      auto other = Connection::Create();
      other->Open(kClient);
      EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << c.what;
      EXPECT_NE(FirstError(*master).find(u"in use"), std::u16string::npos) << c.what;
      EXPECT_EQ(Bytes(catalog), bytes) << c.what;
    }
    g_walAtRename = -1;
    master->Execute(kRestore);
    // The old log was gone before the checked copy took the file's name: a stop between the two
    // steps cannot play it into the copy.
    EXPECT_EQ(g_walAtRename, 0) << c.what;
    client->Open(kClient);
    EXPECT_EQ(Dump(), backedUp) << c.what;
    struct stat now {};
    ASSERT_EQ(::stat(catalog.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, made.st_mode & 07777) << c.what;
    // Nothing but the catalogs and the live connection's log beside them.
    for (const auto& e : fs::directory_iterator(catalog.parent_path()))
      EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
  }
}

// The checked copy cannot take the damaged file's name (a file held open, a permission): the
// restore fails and the file and its write-ahead log are as they were, its index beside them.
TEST_F(AdminStatementsTest, AFailedRenameOverADamagedCatalogChangesNothing) {
  const fs::path catalog = DatabaseFile(u"(local)", u"PelmarClient");
  master->Execute(kBackup);
  client->Close();
  sqlite3* db = nullptr;
  sqlite3_open(catalog.c_str(), &db);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; INSERT INTO Policy VALUES ('P8', 'Only in the log')", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
  std::string bytes = Bytes(catalog);
  for (std::size_t i = 0; i < 100; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0x3F));
  std::ofstream(catalog, std::ios::binary | std::ios::trunc) << bytes;
  // Every file of the catalog's folder with its bytes.
  const auto folder = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(catalog.parent_path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("master", 0) == 0) continue;
      // The index beside the log is SQLite's own, written again by every connection that opens the
      // log (the restore's too, finding the file damaged): it must be there, its bytes are no matter.
      files[name] = name.ends_with("-shm") ? "" : Bytes(e.path());
    }
    return files;
  };
  const auto before = folder();
  ASSERT_EQ(before.count("pelmarclient.db-wal"), 1u);
  ASSERT_EQ(before.count("pelmarclient.db-shm"), 1u);
  g_failRename = true;
  EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK);
  g_failRename = false;
  EXPECT_NE(FirstError(*master).find(u"RESTORE DATABASE is terminating abnormally."), std::u16string::npos);
  // The names of the files whose bytes differ, or that came or went.
  const auto changedFiles = [&](const std::map<std::string, std::string>& now) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before)
      if (!now.count(name) || now.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : now)
      if (!before.count(name)) names.push_back(name);
    return names;
  };
  EXPECT_EQ(changedFiles(folder()), std::vector<std::string>{});
  // Once the rename goes through, the copy is there without the old companions.
  master->Execute(kRestore);
  EXPECT_FALSE(fs::exists(catalog.string() + "-wal"));
  client->Open(kClient);
  EXPECT_EQ(client->Execute(u"SELECT COUNT(*) FROM Policy")->GetFields().Item(0).Value().ToBStr(), u"2");
}

TEST_F(AdminStatementsTest, AReadableCatalogIsRestoredWhileAnotherProcessReads) {
  master->Execute(kBackup);
  const std::string backedUp = Dump();
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Written after the backup')");
  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const std::string file = DatabaseFile(u"(local)", u"PelmarClient").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    char go = 0;
    int rows = -1;
    const bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, "BEGIN; SELECT COUNT(*) FROM Policy", [](void* n, int, char** v, char**) {
                      *static_cast<int*>(n) = std::atoi(v[0]);
                      return 0;
                    }, &rows, nullptr) == SQLITE_OK;
    (void)!::write(toParent[1], ok && rows == 3 ? "r" : "x", 1);
    (void)!::read(toChild[0], &go, 1);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(toParent[0], &state, 1), 1);
  EXPECT_EQ(state, 'r');  // the other process is in the middle of a read
  EXPECT_EQ(ErrorOf([&] { master->Execute(kRestore); }), S_OK) << ToUtf8(FirstError(*master));
  (void)!::write(toChild[1], "g", 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(Dump(), backedUp);
}

TEST_F(AdminStatementsTest, ABackupThatFailsAtItsLastStepsKeepsThePreviousFile) {
  master->Execute(kBackup);
  const std::string previous = Bytes(BackupFile());
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Not in the previous backup')");
  for (std::atomic<bool>* fault : {&g_failChmod, &g_failRename}) {
    *fault = true;
    EXPECT_NE(ErrorOf([&] { master->Execute(kBackup); }), S_OK);
    *fault = false;
    EXPECT_NE(FirstError(*master).find(u"could not be completed"), std::u16string::npos);
    EXPECT_EQ(Bytes(BackupFile()), previous);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(BackupFile().parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
  }
  master->Execute(kBackup);
  EXPECT_NE(Bytes(BackupFile()), previous);
}

// The copy goes into the live database through its log: a disk without room for it refuses the
// restore before the database or its log is written, and says so.
TEST_F(AdminStatementsTest, ADiskWithoutRoomForTheCopyChangesNothing) {
  master->Execute(kBackup);
  client->Execute(u"INSERT INTO Policy VALUES ('P3', 'Written after the backup')");
  const fs::path file = DatabaseFile(u"(local)", u"PelmarClient");
  const std::string before = Dump();
  const std::string bytes[] = {Bytes(file), Bytes(file.string() + "-wal"), Bytes(file.string() + "-shm")};
  g_noRoom = true;
  EXPECT_NE(ErrorOf([&] { master->Execute(kRestore); }), S_OK);
  g_noRoom = false;
  EXPECT_EQ(FirstError(*master), u"The restore of database 'PelmarClient' from 'C:\\Backup\\Pelmar.bak' could not be "
                                 u"completed.\nThere is not enough room on the disk for the restore.\nRESTORE DATABASE is "
                                 u"terminating abnormally.");
  EXPECT_EQ(Bytes(file), bytes[0]);
  EXPECT_EQ(Bytes(file.string() + "-wal"), bytes[1]);
  EXPECT_EQ(Bytes(file.string() + "-shm"), bytes[2]);
  EXPECT_EQ(Dump(), before);
}

// Before it starts, a backup takes away beside its file, and a restore beside the catalog, what a
// killed run left: ".<name>.<token>.part" with its journal, also a journal whose file is gone. A
// file a run still holds (under its lock) stays, and so does a file of another naming.
TEST_F(AdminStatementsTest, LeftoversOfKilledRunsGoAndARunningRunsFileStays) {
  master->Execute(kBackup);
  const fs::path databases = DatabaseFile(u"(local)", u"PelmarClient").parent_path();
  const fs::path backups = BackupFile().parent_path();
  const auto make = [](const fs::path& file) { std::ofstream(file) << "left"; };
  const fs::path held[] = {databases / ".pelmarclient.db.HELD0000.part", backups / ".Pelmar.bak.HELD0001.part"};
  std::vector<int> locks;
  for (const fs::path& file : held) {
    make(file);
    locks.push_back(::open(file.c_str(), O_RDONLY));
    ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
  }
  const fs::path left[] = {databases / ".pelmarclient.db.FREE0000.part", databases / ".pelmarclient.db.FREE0000.part-journal",
                           databases / ".pelmarclient.db.GONE0000.part-wal", backups / ".Pelmar.bak.FREE0001.part",
                           backups / ".Pelmar.bak.FREE0001.part-journal"};
  const fs::path others[] = {databases / ".pelmarclient.db.notatoken.part", databases / ".master.db.FREE0002.part",
                             backups / "Pelmar.bak.FREE0001.part"};
  for (const fs::path& file : left) make(file);
  for (const fs::path& file : others) make(file);
  master->Execute(kBackup);
  master->Execute(kRestore);
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  for (const fs::path& file : held) EXPECT_TRUE(fs::exists(file)) << file;
  for (const fs::path& file : others) EXPECT_TRUE(fs::exists(file)) << file;
  for (int fd : locks) ::close(fd);
}

}  // namespace
}  // namespace pelmar::db

namespace pelmar::db {
namespace {

TEST(SQLServerTest, OnlyTheLocalServerWithItsFolderStarts) {
  SQLServer server;
  EXPECT_EQ(server.Start(false, u"(local)", u"sa", u""), E_FAIL);  // no folder yet
  CreateDatabase(u"(local)", u"Master");
  struct Case {
    const char16_t* name;
    HRESULT expected;
  } cases[] = {{u"(local)", S_OK}, {u"(LOCAL)", S_OK}, {u".", S_OK},          {u"localhost", S_OK},
               {u"PC07", E_FAIL},  {u"", E_FAIL},      {u"..\\x", E_FAIL},     {u"local/..", E_FAIL}};
  for (const Case& c : cases) {
    EXPECT_EQ(server.Start(false, c.name, u"sa", u"secret"), c.expected) << ToUtf8(c.name);
    EXPECT_EQ(server.Connect(c.name, u"sa", u"secret"), c.expected) << ToUtf8(c.name);
    EXPECT_EQ(server.DisConnect(), S_OK);
  }
  EXPECT_NE(server.LastError().find(u"Service Control Error"), std::u16string::npos);
  EXPECT_TRUE(std::dynamic_pointer_cast<ISQLServer>(SQLServer::Class().create()));
}

}  // namespace
}  // namespace pelmar::db
