// BACKUP DATABASE and RESTORE DATABASE on the administration catalog of the local server: the
// statement shapes, a backup then a restore, and the failures that leave the catalog and the
// previous backup file as they were.
#include "platform/db/admin_statements.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/error.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/db/sql_server.h"
#include "platform/files/machine.h"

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
    client->Execute(u"CREATE TABLE Agent (AgentCode TEXT)");
    client->Execute(u"INSERT INTO Policy VALUES ('P1', 'Tan'), ('P2', 'Lim')");
    fs::create_directories(files::ToLocalPath(u"C:\\Backup"));
    master = Connection::Create();
    master->Open(kMaster);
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
