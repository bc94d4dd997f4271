// Fuzz target: a value of a backup as the restore takes it in. Byte 0 chooses how the backup keeps
// the rest of the input (bits 0-1: 0 text, 1 byte string, 2 a whole number of its first 8 bytes, 3
// a real number of them) and the column it stands in (bits 2-4, modulo 7: text, date, amount, whole
// number, yes-or-no, real number, picture); the row's other columns are NULL. The restore either
// refuses the file as incorrectly formed, or restores it, and then every value reads as its
// column's kind; a text in a text column comes back as it was. Anything else aborts.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/automation/error.h"
#include "platform/db/admin_statements.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/files/machine.h"

namespace {

using namespace pelmar;

constexpr char kSchema[] =
    "CREATE TABLE V (K NVARCHAR(10) NOT NULL PRIMARY KEY, T NVARCHAR(20), D DATETIME, M MONEY, I INT, B BIT, "
    "F FLOAT, P IMAGE);\n";
constexpr char16_t kRestore[] =
    u"RESTORE DATABASE PelmarClient FROM DISK = 'C:\\Backup\\Fuzz.bak' WITH MOVE 'Pelmar_dat' TO "
    u"'C:\\MSSQL\\DATA\\PelmarClient_Data.mdf', MOVE 'Pelmar_log' TO 'C:\\MSSQL\\DATA\\PelmarClient_Log.ldf'";

VarType KindOf(int adoType) {
  switch (adoType) {
    case db::adVarWChar: return VarType::String;
    case db::adDBTimeStamp: return VarType::Date;
    case db::adCurrency: return VarType::Currency;
    case db::adInteger: return VarType::I4;
    case db::adBoolean: return VarType::Bool;
    case db::adDouble: return VarType::R8;
    default: return VarType::ByteArray;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  db::CreateDatabase(u"(local)", u"Master");
  const auto client = db::CreateDatabase(u"(local)", u"PelmarClient");
  std::filesystem::create_directories(files::ToLocalPath(u"C:\\Backup"));
  sqlite3* db = nullptr;
  sqlite3_open(client.c_str(), &db);
  sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int how = data[0] & 3;
  const char* value = reinterpret_cast<const char*>(data + 1);
  const int length = static_cast<int>(size - 1);
  const auto backup = files::ToLocalPath(u"C:\\Backup\\Fuzz.bak");
  std::filesystem::remove(backup);
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_open(backup.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT INTO V VALUES ('k', ?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert, nullptr) != SQLITE_OK)
    std::abort();
  const int column = 1 + (data[0] >> 2) % 7;
  std::int64_t whole = 0;
  double real = 0;
  std::memcpy(&whole, value, std::min<std::size_t>(size - 1, sizeof whole));
  std::memcpy(&real, value, std::min<std::size_t>(size - 1, sizeof real));
  if (how == 0) sqlite3_bind_text(insert, column, value, length, SQLITE_TRANSIENT);
  if (how == 1) sqlite3_bind_blob(insert, column, value, length, SQLITE_TRANSIENT);
  if (how == 2) sqlite3_bind_int64(insert, column, whole);
  if (how == 3) sqlite3_bind_double(insert, column, real);
  if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
  sqlite3_finalize(insert);
  sqlite3_close(db);

  auto master = db::Connection::Create();
  master->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=Master");
  master->SetRestoreSchema(kSchema);
  try {
    master->Execute(kRestore);
  } catch (const ComError& e) {
    if (e.Description().find(u"is incorrectly formed") == std::u16string::npos) std::abort();
    return 0;
  }
  auto client = db::Connection::Create();
  client->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
  auto rs = client->Execute(u"SELECT * FROM V");
  if (rs->Eof()) std::abort();
  for (std::int32_t i = 0; i < rs->GetFields().Count(); ++i) {
    db::Field& field = rs->GetFields().Item(i);
    const Variant read = field.Value();  // a value that does not read raises and ends the run
    if (!read.IsNull() && read.Type() != KindOf(field.Type())) std::abort();
  }
  if (how == 0 && column == 1 && rs->GetFields().Item(1).Value().ToBStr() != FromUtf8(std::string(value, length)))
    std::abort();
  return 0;
}
