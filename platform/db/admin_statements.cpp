#include "platform/db/admin_statements.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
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

// A table's columns in order, each as its name (folded to lower case) and type affinity; empty
// when the database has no such table.
using Columns = std::vector<std::pair<std::string, char>>;
bool ColumnsOf(sqlite3* db, const std::string& table, Columns& columns) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    columns.emplace_back(Folded(sqlite3_column_text(stmt, 0)), TypeAffinity(Folded(sqlite3_column_text(stmt, 1))));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// A table of the expected layout: its columns as ColumnsOf gives them, and the statements that
// make it.
struct LayoutTable {
  std::string name;
  Columns columns;
  std::vector<std::string> statements;
};

// Every table the schema text makes; empty when the text makes none or fails.
std::vector<LayoutTable> LayoutOf(std::string_view schema) {
  std::vector<LayoutTable> layout;
  for (SchemaTable& table : SchemaTables(schema)) {
    LayoutTable t{table.name, {}, std::move(table.statements)};
    for (const SchemaColumn& column : table.columns)
      t.columns.emplace_back(Folded(reinterpret_cast<const unsigned char*>(column.name.c_str())),
                             TypeAffinity(column.type));
    layout.push_back(std::move(t));
  }
  return layout;
}

// True when every table of the layout the database holds has exactly the layout's columns, in
// order and of the same affinity; missing gets the tables of the layout it lacks.
bool FitsLayout(sqlite3* db, const std::vector<LayoutTable>& layout, std::vector<const LayoutTable*>& missing) {
  for (const LayoutTable& table : layout) {
    Columns held;
    if (!ColumnsOf(db, table.name, held)) return false;
    if (held.empty()) missing.push_back(&table);
    else if (held != table.columns) return false;
  }
  return true;
}

std::int32_t ApplicationId(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr) != SQLITE_OK) return 0;
  const std::int32_t id = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  return id;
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

// A backup of this version, which a refresh may have left without some tables of the layout: a
// copy in memory with those tables made empty, as the installation makes them.
void FillInMissingTables(sqlite3* backup, const std::vector<const LayoutTable*>& missing, Db& filled) {
  if (!Open(filled, ":memory:", SQLITE_OPEN_READWRITE)) RestoreFailed();
  bool done = false;
  if (sqlite3_backup* b = sqlite3_backup_init(filled.db, "main", backup, "main")) {
    const int rc = sqlite3_backup_step(b, -1);
    done = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
  }
  if (!done) RestoreFailed();
  for (const LayoutTable* table : missing)
    for (const std::string& statement : table->statements)
      if (sqlite3_exec(filled.db, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) RestoreFailed();
}

void Restore(std::u16string_view server, const std::u16string& name, const std::u16string& file,
             std::string_view schema) {
  constexpr std::u16string_view kStatement = u"RESTORE DATABASE";
  const fs::path catalog = CatalogFile(server, name, kStatement);
  const fs::path source = files::ToLocalPath(file);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(source, ec)) DeviceError(file, kStatement);
  // What the backup must hold: every table and column of the local database's own layout.
  const auto layout = LayoutOf(schema);
  if (layout.empty()) RestoreFailed();
  Db from, to;
  const auto notABackup = [&] {
    Fail(u"The media family on device '" + file +
         u"' is incorrectly formed. SQL Server cannot process this media family.\nRESTORE DATABASE is terminating "
         u"abnormally.");
  };
  // A backup this version took holds every table of the layout it holds with the layout's
  // columns; the tables it lacks (a code-table refresh removed them) are made empty. Any other
  // file must hold the whole layout.
  std::vector<const LayoutTable*> missing;
  if (!Open(from, source, SQLITE_OPEN_READONLY) || !PassesIntegrityCheck(from.db) ||
      !FitsLayout(from.db, layout, missing) ||
      (!missing.empty() && ApplicationId(from.db) != kBackupApplicationId))
    notABackup();
  Db filled;
  sqlite3* copy = from.db;
  if (!missing.empty()) {
    FillInMissingTables(from.db, missing, filled);
    copy = filled.db;
  }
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
