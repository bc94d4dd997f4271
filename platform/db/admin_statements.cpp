#include "platform/db/admin_statements.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <vector>
#include <string>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/db/ado.h"
#include "platform/db/connection.h"
#include "platform/db/schema_layout.h"
#include "platform/db/sql_translate.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::db {
namespace fs = std::filesystem;

namespace {

constexpr char16_t kSource[] = u"Microsoft OLE DB Provider for SQL Server";

[[noreturn]] void Refuse() {
  throw ComError(DB_E_ERRORSINCOMMAND, u"Incorrect syntax near the statement.", kSource);
}

[[noreturn]] void Fail(const std::u16string& description) { throw ComError(E_FAIL, description, kSource); }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The statement's words, names, "=", "," and quoted literals, read one at a time.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : t_(text) {}
  void Blanks() {
    while (at_ < t_.size() && (t_[at_] == u' ' || t_[at_] == u'\t' || t_[at_] == u'\r' || t_[at_] == u'\n')) ++at_;
  }
  bool TryWord(std::u16string_view word) {
    Blanks();
    if (t_.size() - at_ < word.size() || !SameText(t_.substr(at_, word.size()), word)) return false;
    if (at_ + word.size() < t_.size() && IsNameChar(t_[at_ + word.size()])) return false;
    at_ += word.size();
    return true;
  }
  void Word(std::u16string_view word) {
    if (!TryWord(word)) Refuse();
  }
  void Symbol(char16_t c) {
    Blanks();
    if (at_ >= t_.size() || t_[at_] != c) Refuse();
    ++at_;
  }
  std::u16string Name() {
    Blanks();
    const std::size_t start = at_;
    while (at_ < t_.size() && IsNameChar(t_[at_])) ++at_;
    if (at_ == start || (t_[start] >= u'0' && t_[start] <= u'9')) Refuse();
    return std::u16string(t_.substr(start, at_ - start));
  }
  std::u16string Literal() {
    Blanks();
    if (at_ >= t_.size() || t_[at_] != u'\'') Refuse();
    std::u16string value;
    for (++at_;; ++at_) {
      if (at_ >= t_.size()) Refuse();
      if (t_[at_] == u'\'') {
        if (at_ + 1 < t_.size() && t_[at_ + 1] == u'\'') {
          value += u'\'';
          ++at_;
          continue;
        }
        ++at_;
        return value;
      }
      value += t_[at_];
    }
  }
  void End() {
    Blanks();
    if (at_ < t_.size() && t_[at_] == u';') ++at_;
    Blanks();
    if (at_ != t_.size()) Refuse();
  }

 private:
  std::u16string_view t_;
  std::size_t at_ = 0;
};

struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close_v2(db); }
};

bool Open(Db& d, const fs::path& file, int flags) {
  return sqlite3_open_v2(file.c_str(), &d.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
}

// The names of the database's tables (SQLite's own left out); the result code of the read.
int Tables(sqlite3* db, std::vector<std::string>& names) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                  "ESCAPE '\\' ORDER BY name", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Folded(const unsigned char* text) {
  std::string s = text ? reinterpret_cast<const char*>(text) : "";
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// A table's columns in order, each as its name (folded to lower case) and type affinity.
using Columns = std::vector<std::pair<std::string, char>>;

// A column of a table as a database file declares it: its name and declared type.
struct DeclaredColumn {
  std::string name;
  std::string type;
};

bool DeclaredColumnsOf(sqlite3* db, const std::string& table, std::vector<DeclaredColumn>& columns) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto text = [&](int i) {
      const unsigned char* t = sqlite3_column_text(stmt, i);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    columns.push_back({text(0), text(1)});
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

Columns Compared(const std::vector<DeclaredColumn>& declared) {
  Columns columns;
  for (const DeclaredColumn& column : declared)
    columns.emplace_back(Folded(reinterpret_cast<const unsigned char*>(column.name.c_str())),
                         TypeAffinity(column.type));
  return columns;
}

// A table of the expected layout: its columns as Compared gives them, the statements that make it
// and whether it is one of the agency's own record tables.
struct LayoutTable {
  std::string name;
  Columns columns;
  std::vector<std::string> statements;
  bool agencyRecord = false;
};

// Every table the schema text makes; empty when the text makes none or fails.
std::vector<LayoutTable> LayoutOf(std::string_view schema) {
  std::vector<LayoutTable> layout;
  for (SchemaTable& table : SchemaTables(schema)) {
    LayoutTable t{table.name, {}, std::move(table.statements), IsAgencyRecordTable(table.name)};
    for (const SchemaColumn& column : table.columns)
      t.columns.emplace_back(Folded(reinterpret_cast<const unsigned char*>(column.name.c_str())),
                             TypeAffinity(column.type));
    layout.push_back(std::move(t));
  }
  return layout;
}

std::int32_t ApplicationId(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) != SQLITE_OK) return 0;
  const std::int32_t id = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return id;
}

int PageSize(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) != SQLITE_OK) return 0;
  const int size = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return size;
}

bool PassesIntegrityCheck(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(stmt) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok" &&
            sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  return ok;
}

fs::path CatalogFile(std::u16string_view server, const std::u16string& name, std::u16string_view statement) {
  const fs::path file = DatabaseFile(server, name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Fail(u"Could not locate entry in sysdatabases for database '" + name +
         u"'. No entry found with that name. Make sure that the name is entered correctly.\n" +
         std::u16string(statement) + u" is terminating abnormally.");
  }
  return file;
}

[[noreturn]] void DeviceError(const std::u16string& file, std::u16string_view statement) {
  Fail(u"Cannot open backup device '" + file +
       u"'. Device error or device off-line. See the SQL Server error log for more details.\n" +
       std::u16string(statement) + u" is terminating abnormally.");
}

void Backup(std::u16string_view server, const std::u16string& name, const std::u16string& file) {
  constexpr std::u16string_view kStatement = u"BACKUP DATABASE";
  const fs::path source = CatalogFile(server, name, kStatement);
  if (file.empty()) DeviceError(file, kStatement);
  const fs::path target = files::ToLocalPath(file);
  std::error_code ec;
  if (!fs::is_directory(target.parent_path(), ec) || fs::is_directory(target, ec)) DeviceError(file, kStatement);
  fs::path temp;
  try {
    temp = files::CreateUniqueFile(target.parent_path(), "." + target.filename().string() + ".", ".part");
  } catch (const ComError&) {
    DeviceError(file, kStatement);
  }
  bool done = false;
  {
    Db from, to;
    if (Open(from, source, SQLITE_OPEN_READONLY) && Open(to, temp, SQLITE_OPEN_READWRITE)) {
      if (sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main")) {
        const int rc = sqlite3_backup_step(b, -1);
        done = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
      }
      // One file: the copy leaves the write-ahead log for a plain journal. It carries the mark of
      // this version's backups.
      const std::string finish =
          "PRAGMA journal_mode=DELETE; PRAGMA application_id=" + std::to_string(kBackupApplicationId) + ";";
      if (done) done = sqlite3_exec(to.db, finish.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  if (done) done = ::chmod(temp.c_str(), 0600) == 0;
  // A backup is one file: a log, index or journal an earlier file of that name left behind would
  // be read with the new one.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    if (!done) break;
    fs::remove(target.string() + companion, ec);
    done = !ec;
  }
  if (done) {
    fs::rename(temp, target, ec);
    done = !ec;
  }
  if (!done) {
    fs::remove(temp, ec);
    Fail(u"BACKUP DATABASE is terminating abnormally. The backup of database '" + name + u"' to '" + file +
         u"' could not be completed.");
  }
}

[[noreturn]] void InUse() {
  Fail(u"Exclusive access could not be obtained because the database is in use.\nRESTORE DATABASE is terminating "
       u"abnormally.");
}

[[noreturn]] void RestoreFailed() { Fail(u"RESTORE DATABASE is terminating abnormally."); }

// A catalog whose file no longer reads: the checked backup is copied beside the file and renamed
// over it. Only while nobody else has the file open: no connection of this process (they hold no
// lock on a file that does not read) and no lock of any other (SQLite's own locks, taken through its
// file so that its record of this process's locks stays right). The old file's write-ahead log,
// index and journal would be played into the new file: they are removed, under the exclusive lock,
// before the copy is renamed over the file.
void ReplaceDamagedCatalog(sqlite3* backup, sqlite3* damaged, const fs::path& catalog) {
  // The connection that found the file damaged may have opened its write-ahead log: closed as the
  // last one, it would play the log into the file and delete it, also when the restore fails.
  sqlite3_db_config(damaged, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::error_code ec;
  fs::path temp;
  try {
    temp = files::CreateUniqueFile(catalog.parent_path(), "." + catalog.filename().string() + ".", ".part");
  } catch (const ComError&) {
    RestoreFailed();
  }
  const auto dropTemp = [&] { fs::remove(temp, ec); };
  bool done = false;
  {
    Db to;
    if (Open(to, temp, SQLITE_OPEN_READWRITE)) {
      if (sqlite3_backup* b = sqlite3_backup_init(to.db, "main", backup, "main")) {
        const int rc = sqlite3_backup_step(b, -1);
        done = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
      }
      if (done) done = sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
  }
  struct stat st {};
  if (done) done = ::stat(catalog.c_str(), &st) == 0 && ::chmod(temp.c_str(), st.st_mode & 07777) == 0;
  if (!done) {
    dropTemp();
    RestoreFailed();
  }
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(damaged, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods) {
    dropTemp();
    RestoreFailed();
  }
  int held = SQLITE_LOCK_NONE;
  for (int lock : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
    if (file->pMethods->xLock(file, lock) != SQLITE_OK) break;
    held = lock;
  }
  if (held != SQLITE_LOCK_EXCLUSIVE || OpenConnectionCount(catalog) > 0) {
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    dropTemp();
    InUse();
  }
  // SQLite plays a write-ahead log that is there into whatever file it finds, so the old file's
  // log, index and journal are moved aside before the checked copy takes the file's name (a stop
  // between the two steps leaves the copy without them), removed once it has it, and put back when
  // the rename fails, so that a failed restore changes nothing.
  std::vector<std::pair<fs::path, fs::path>> aside;  // companion, where it was moved
  const auto putBack = [&] {
    for (auto it = aside.rbegin(); it != aside.rend(); ++it) {
      std::error_code ignored;
      fs::rename(it->second, it->first, ignored);
    }
  };
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const fs::path from(catalog.string() + companion);
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(from, missing))) continue;
    const fs::path to(temp.string() + companion);
    fs::rename(from, to, ec);
    if (ec) {
      putBack();
      file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
      dropTemp();
      RestoreFailed();
    }
    aside.emplace_back(from, to);
  }
  fs::rename(temp, catalog, ec);
  if (ec) putBack();
  file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
  if (ec) {
    dropTemp();
    RestoreFailed();
  }
  for (const auto& moved : aside) {
    std::error_code ignored;
    fs::remove(moved.second, ignored);
  }
}

// The file as a URI SQLite opens by itself, without any journal, write-ahead log or index beside
// it ("immutable"): a backup is read alone, and nothing is written beside it.
std::string ReadAloneUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '-' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// What a backup file defines: tables and views by name (folded to lower case), and the tables that
// have a trigger.
struct FileSchema {
  std::map<std::string, std::string> types;  // folded name -> "table" or "view"
  std::map<std::string, std::string> names;  // folded name -> the name as the file writes it
  std::vector<std::string> triggered;        // the tables a trigger is on
};

bool ReadFileSchema(sqlite3* db, FileSchema& schema) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_master ORDER BY rowid", -1, &stmt, nullptr) !=
      SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = Folded(sqlite3_column_text(stmt, 0));
    const unsigned char* name = sqlite3_column_text(stmt, 1);
    if (type == "table" || type == "view") {
      schema.types[Folded(name)] = type;
      schema.names[Folded(name)] = name ? reinterpret_cast<const char*>(name) : "";
    } else if (type == "trigger") {
      const unsigned char* table = sqlite3_column_text(stmt, 2);
      schema.triggered.emplace_back(table ? reinterpret_cast<const char*>(table) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// A column the restore may declare as the file does: a plain name, and a type of words with at
// most a size ("NVARCHAR(10)", "NUMERIC(10, 2)", "DATETIME", none).
bool IsDeclarable(const DeclaredColumn& column) {
  const std::string& n = column.name;
  if (n.empty() || n.size() > 128 || (n[0] >= '0' && n[0] <= '9')) return false;
  for (char c : n)
    if (!IsNameChar(static_cast<char16_t>(static_cast<unsigned char>(c)))) return false;
  const std::string& t = column.type;
  if (t.size() > 64) return false;
  std::size_t i = 0;
  while (i < t.size() && ((t[i] >= 'a' && t[i] <= 'z') || (t[i] >= 'A' && t[i] <= 'Z') || t[i] == ' ')) ++i;
  if (i == t.size()) return true;
  if (i == 0 || t[i] != '(' || t.back() != ')') return false;
  for (++i; i + 1 < t.size(); ++i)
    if (!((t[i] >= '0' && t[i] <= '9') || t[i] == ',' || t[i] == ' ')) return false;
  return true;
}

std::string Quoted(const std::string& name) { return "[" + name + "]"; }

// How one table of the layout comes into the restored database.
struct Planned {
  const LayoutTable* table;
  enum { Layout, Empty, AsTheFile } how;
  std::vector<DeclaredColumn> fileColumns;  // AsTheFile: the file's columns, in its order
};

// Builds the restored database in the file at `to` from the checked plan: each table made by the
// layout's statements (or, for a code table the server gave other columns, as the file declares
// it), then the file's rows copied in by column name. Throws the refusal naming the table when its
// rows break a key of the layout.
void BuildRestored(sqlite3* to, const std::string& sourceUri, int pageSize, const std::vector<Planned>& plan,
                   const std::function<void(const std::string&)>& refuse) {
  const auto run = [&](const std::string& sql) { return sqlite3_exec(to, sql.c_str(), nullptr, nullptr, nullptr); };
  const std::string setup = (pageSize > 0 ? "PRAGMA page_size=" + std::to_string(pageSize) + ";" : std::string()) +
                            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;";
  if (run(setup) != SQLITE_OK) RestoreFailed();
  {
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(to, "ATTACH ?1 AS src", -1, &attach, nullptr) != SQLITE_OK) RestoreFailed();
    sqlite3_bind_text(attach, 1, sourceUri.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (rc != SQLITE_DONE) refuse("The file cannot be read.");
  }
  if (run("BEGIN") != SQLITE_OK) RestoreFailed();
  for (const Planned& p : plan) {
    const LayoutTable& table = *p.table;
    std::string columns;
    if (p.how == Planned::AsTheFile) {
      std::string declared;
      for (const DeclaredColumn& column : p.fileColumns) {
        declared += (declared.empty() ? "" : ", ") + Quoted(column.name) + (column.type.empty() ? "" : " " + column.type);
        columns += (columns.empty() ? "" : ", ") + Quoted(column.name);
      }
      // Made as the code-table refresh makes a table: its text columns compare without regard to case.
      if (run(TranslateSql("CREATE TABLE " + Quoted(table.name) + " (" + declared + ")")) != SQLITE_OK) RestoreFailed();
    } else {
      for (const std::string& statement : table.statements)
        if (run(statement) != SQLITE_OK) RestoreFailed();
    }
    if (p.how == Planned::Empty) continue;
    if (p.how == Planned::Layout) {
      std::vector<DeclaredColumn> own;
      if (!DeclaredColumnsOf(to, table.name, own)) RestoreFailed();
      for (const DeclaredColumn& column : own) columns += (columns.empty() ? "" : ", ") + Quoted(column.name);
    }
    const int rc = run("INSERT INTO main." + Quoted(table.name) + " (" + columns + ") SELECT " + columns + " FROM src." +
                       Quoted(table.name));
    if (rc == SQLITE_CONSTRAINT) refuse("Table " + table.name + " has rows that break its key.");
    if (rc != SQLITE_OK) refuse("Table " + table.name + " cannot be read.");
  }
  if (run("COMMIT") != SQLITE_OK || run("DETACH src") != SQLITE_OK || !PassesIntegrityCheck(to)) RestoreFailed();
}

// The restored database is built in a file beside the catalog; the file goes whichever way the
// restore ends.
struct BuiltBeside {
  fs::path file;
  Db db;
  ~BuiltBeside() {
    sqlite3_close_v2(db.db);
    db.db = nullptr;
    std::error_code ec;
    if (!file.empty())
      for (const char* companion : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + companion, ec);
  }
};

void Restore(std::u16string_view server, const std::u16string& name, const std::u16string& file,
             std::string_view schema) {
  constexpr std::u16string_view kStatement = u"RESTORE DATABASE";
  const fs::path catalog = CatalogFile(server, name, kStatement);
  const fs::path source = files::ToLocalPath(file);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(source, ec)) DeviceError(file, kStatement);
  // What the backup is checked against and built from: the local database's own layout.
  const auto layout = LayoutOf(schema);
  if (layout.empty()) RestoreFailed();
  // A refusal: SQL Server's text, then what is wrong with the file.
  const auto notABackup = [&](const std::string& reason) {
    Fail(u"The media family on device '" + file +
         u"' is incorrectly formed. SQL Server cannot process this media family.\n" + FromUtf8(reason) +
         u"\nRESTORE DATABASE is terminating abnormally.");
  };
  const std::string uri = ReadAloneUri(source);
  Db from;
  if (!Open(from, fs::path(uri), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) || !PassesIntegrityCheck(from.db))
    notABackup("The file is no database, or it is damaged.");
  FileSchema held;
  if (!ReadFileSchema(from.db, held)) notABackup("The file is no database, or it is damaged.");
  // Nothing but tables and their rows comes in: a file that defines more is no backup of this
  // version.
  for (const std::string& table : held.triggered) notABackup("Table " + table + " has a trigger.");
  const bool marked = ApplicationId(from.db) == kBackupApplicationId;
  bool any = false;
  for (const LayoutTable& table : layout)
    any = any || held.types.count(Folded(reinterpret_cast<const unsigned char*>(table.name.c_str()))) > 0;
  if (!any) notABackup("The file holds none of the agency's tables.");
  std::vector<Planned> plan;
  for (const LayoutTable& table : layout) {
    const auto type = held.types.find(Folded(reinterpret_cast<const unsigned char*>(table.name.c_str())));
    if (type != held.types.end() && type->second == "view") notABackup("Table " + table.name + " is a view.");
    std::vector<DeclaredColumn> declared;
    if (type != held.types.end() && !DeclaredColumnsOf(from.db, table.name, declared))
      notABackup("Table " + table.name + " cannot be read.");
    const bool present = type != held.types.end();
    const bool same = present && Compared(declared) == table.columns;
    // The agency's record tables always, and every table of a file without the mark (an earlier
    // version's backup), with the layout's columns.
    if (table.agencyRecord || !marked) {
      if (!present) notABackup("Table " + table.name + " is missing.");
      if (!same) notABackup("Table " + table.name + " has other columns.");
    }
    if (!present) {
      plan.push_back({&table, Planned::Empty, {}});
    } else if (same) {
      plan.push_back({&table, Planned::Layout, {}});
    } else {
      // A code table the server gave other columns: made as the file declares it.
      for (const DeclaredColumn& column : declared)
        if (!IsDeclarable(column)) notABackup("Table " + table.name + " has a column of an unknown form.");
      plan.push_back({&table, Planned::AsTheFile, std::move(declared)});
    }
  }

  BuiltBeside built;
  try {
    built.file = files::CreateUniqueFile(catalog.parent_path(), "." + catalog.filename().string() + ".", ".part");
  } catch (const ComError&) {
    RestoreFailed();
  }
  if (!Open(built.db, built.file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI)) RestoreFailed();
  BuildRestored(built.db.db, uri, PageSize(from.db), plan, notABackup);
  sqlite3* copy = built.db.db;

  Db to;
  if (!Open(to, catalog, SQLITE_OPEN_READWRITE)) RestoreFailed();
  const auto unreadable = [](int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; };
  std::vector<std::string> present;
  const int read = Tables(to.db, present);
  if (unreadable(read)) {
    ReplaceDamagedCatalog(copy, to.db, catalog);
    return;
  }
  if (read != SQLITE_OK) RestoreFailed();
  sqlite3_busy_timeout(to.db, 0);
  sqlite3_backup* b = sqlite3_backup_init(to.db, "main", copy, "main");
  if (!b) RestoreFailed();
  const int rc = sqlite3_backup_step(b, -1);
  const int finish = sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE || finish != SQLITE_OK) {
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) InUse();
    // The file's pages do not read although its table list did: nothing was written, it is replaced.
    if (unreadable(rc) || unreadable(finish)) {
      ReplaceDamagedCatalog(copy, to.db, catalog);
      return;
    }
    RestoreFailed();
  }
}

}  // namespace

bool IsAdministrationStatement(std::u16string_view sql) {
  Reader r(sql);
  return (r.TryWord(u"BACKUP") || r.TryWord(u"RESTORE")) && r.TryWord(u"DATABASE");
}

void RunAdministrationStatement(std::u16string_view server, std::u16string_view catalog, std::u16string_view sql,
                                std::string_view restoreSchema) {
  if (!SameText(catalog, u"master")) Refuse();
  Reader r(sql);
  if (r.TryWord(u"BACKUP")) {
    r.Word(u"DATABASE");
    const std::u16string name = r.Name();
    r.Word(u"TO");
    r.Word(u"DISK");
    r.Symbol(u'=');
    const std::u16string file = r.Literal();
    r.Word(u"WITH");
    r.Word(u"INIT");
    r.End();
    Backup(server, name, file);
    return;
  }
  r.Word(u"RESTORE");
  r.Word(u"DATABASE");
  const std::u16string name = r.Name();
  r.Word(u"FROM");
  r.Word(u"DISK");
  r.Symbol(u'=');
  const std::u16string file = r.Literal();
  r.Word(u"WITH");
  std::set<std::u16string> logical;
  for (int i = 0; i < 2; ++i) {
    if (i) r.Symbol(u',');
    r.Word(u"MOVE");
    std::u16string logicalName = r.Literal();
    for (auto& c : logicalName) c = Lower(c);
    r.Word(u"TO");
    if (r.Literal().empty()) Refuse();
    logical.insert(logicalName);
  }
  r.End();
  if (logical != std::set<std::u16string>{u"pelmar_dat", u"pelmar_log"}) Refuse();
  Restore(server, name, file, restoreSchema);
}

}  // namespace pelmar::db
