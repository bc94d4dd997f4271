#include "platform/db/admin_statements.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
#include "platform/db/dates.h"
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

// SQLite's integrity check: SQLITE_OK when it passes, SQLITE_CORRUPT when it finds the file
// damaged, else the error that kept it from reading (the file no database, the disk, memory).
int IntegrityCheck(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const bool ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
  }
  sqlite3_finalize(stmt);
  return rc;
}

bool PassesIntegrityCheck(sqlite3* db) { return IntegrityCheck(db) == SQLITE_OK; }

// An error of the machine rather than of what a file holds.
bool OfTheMachine(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_IOERR || primary == SQLITE_NOMEM || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_PERM;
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

std::u16string DeviceLine(const std::u16string& file) {
  return u"Cannot open backup device '" + file +
         u"'. Device error or device off-line. See the SQL Server error log for more details.";
}

// A failure told in three lines: SQL Server's, what happened in an administrator's words, and the
// statement's end.
[[noreturn]] void Failed(const std::u16string& first, std::u16string_view reason, std::u16string_view statement) {
  Fail(first + u"\n" + std::u16string(reason) + u"\n" + std::u16string(statement) + u" is terminating abnormally.");
}

[[noreturn]] void DeviceError(const std::u16string& file, std::u16string_view statement) {
  Fail(DeviceLine(file) + u"\n" + std::u16string(statement) + u" is terminating abnormally.");
}

// What went wrong on this machine, in an administrator's words, from SQLite's result code and the
// system's error number (either may be 0). The task is "backup" or "restore".
std::u16string Trouble(int rc, int error, std::u16string_view task) {
  const std::u16string t(task);
  const int primary = rc & 0xff;
  if (primary == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT)
    return u"There is not enough room on the disk for the " + t + u".";
  if (primary == SQLITE_NOMEM || error == ENOMEM) return u"There is not enough memory for the " + t + u".";
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH || error == EACCES ||
      error == EPERM || error == EROFS)
    return u"The " + t + u" may not write the files it needs: the folder or the disk is read-only for it.";
  if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
    return u"The disk could not be read (an input/output error of the machine).";
  if (primary == SQLITE_IOERR || error == EIO) return u"The disk could not be written (an input/output error of the machine).";
  if (error != 0) return u"The " + t + u" failed: " + FromUtf8(std::strerror(error)) + u".";
  return u"The " + t + u" failed: " + FromUtf8(sqlite3_errstr(rc)) + u".";
}

// A result of SQLite on the connection, as Trouble reads it: with the extended code of the
// connection's last error and the system's error number, which the connection's main file keeps
// when the error came from a write or read of it.
std::u16string Trouble(sqlite3* db, int rc, std::u16string_view task) {
  if (!db) return Trouble(rc, 0, task);
  if ((rc & 0xff) == (sqlite3_extended_errcode(db) & 0xff)) rc = sqlite3_extended_errcode(db);
  int error = sqlite3_system_errno(db);
  if (error == 0) sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
  return Trouble(rc, error, task);
}

// True when the file is the live database or one of its companions as the file system sees them
// (folder and file links followed).
bool IsTheDatabase(const fs::path& file, const fs::path& catalog) {
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    if (fs::equivalent(file, catalog.string() + companion, ec) && !ec) return true;
  }
  return false;
}

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// A file a backup or restore writes beside another (".<name>.<token>.part"), held under an
// exclusive lock (flock, apart from SQLite's own locks) for as long as the run has it, so that a
// later run takes it for a killed run's leftover only when no run holds it. It goes, with its
// journal, log and index, whichever way the run ends.
class RunFile {
 public:
  RunFile() = default;
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;
  ~RunFile() { Drop(); }
  // Made beside `beside`; the system's error number when the folder takes no file, else 0.
  int Create(const fs::path& beside) {
    try {
      path_ = files::CreateUniqueFile(beside.parent_path(), "." + beside.filename().string() + ".", ".part");
    } catch (const ComError&) {
      return errno ? errno : EIO;
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    return 0;
  }
  const fs::path& Path() const { return path_; }
  // The file has another name now (it was renamed into its place): only the lock goes.
  void Release() {
    path_.clear();
    Drop();
  }
  // Removes the file and its companions (after every connection to it is closed) and the lock.
  void Drop() {
    if (!path_.empty()) {
      std::error_code ec;
      fs::remove(path_, ec);
      for (const char* companion : kCompanions) fs::remove(path_.string() + companion, ec);
      path_.clear();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  fs::path path_;
  int fd_ = -1;
};

// Removes what runs that were killed left beside `beside`: ".<name>.<token>.part" with its
// -journal, -wal and -shm. A file a running backup or restore holds stays.
void RemoveLeftovers(const fs::path& beside) {
  const std::string prefix = "." + beside.filename().string() + ".";
  std::set<std::string> parts;
  std::error_code ec;
  for (fs::directory_iterator it(beside.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = name.substr(prefix.size());
    if (rest.size() < 13 || rest.compare(8, 5, ".part") != 0) continue;
    bool token = true;
    for (std::size_t i = 0; i < 8; ++i) token = token && ((rest[i] >= '0' && rest[i] <= '9') || (rest[i] >= 'A' && rest[i] <= 'Z'));
    const std::string tail = rest.substr(13);
    if (!token || !(tail.empty() || tail == "-journal" || tail == "-wal" || tail == "-shm")) continue;
    parts.insert(name.substr(0, prefix.size() + 13));
  }
  for (const std::string& part : parts) {
    const fs::path base = beside.parent_path() / part;
    const int fd = ::open(base.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);  // a run holds it
      continue;
    }
    std::error_code ignored;
    fs::remove(base, ignored);
    for (const char* companion : kCompanions) fs::remove(base.string() + companion, ignored);
    if (fd >= 0) ::close(fd);
  }
}

void Backup(std::u16string_view server, const std::u16string& name, const std::u16string& file) {
  constexpr std::u16string_view kStatement = u"BACKUP DATABASE";
  const fs::path source = CatalogFile(server, name, kStatement);
  if (file.empty()) DeviceError(file, kStatement);
  const fs::path target = files::ToLocalPath(file);
  std::error_code ec;
  if (!fs::is_directory(target.parent_path(), ec) || fs::is_directory(target, ec)) DeviceError(file, kStatement);
  // The copy is renamed over its file: onto the live database it would replace it under the
  // running client.
  if (IsTheDatabase(target, source)) Failed(DeviceLine(file), u"The backup file is the database itself.", kStatement);
  const auto failed = [&](const std::u16string& reason) {
    Failed(u"The backup of database '" + name + u"' to '" + file + u"' could not be completed.", reason, kStatement);
  };
  RemoveLeftovers(target);
  RunFile temp;
  if (const int error = temp.Create(target)) failed(Trouble(0, error, u"backup"));
  {
    Db from, to;
    int rc = SQLITE_OK;
    if (!Open(from, source, SQLITE_OPEN_READONLY)) failed(Trouble(from.db, sqlite3_errcode(from.db), u"backup"));
    if (!Open(to, temp.Path(), SQLITE_OPEN_READWRITE)) failed(Trouble(to.db, sqlite3_errcode(to.db), u"backup"));
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!b) failed(Trouble(to.db, sqlite3_errcode(to.db), u"backup"));
    rc = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) failed(Trouble(to.db, rc, u"backup"));
    if (finish != SQLITE_OK) failed(Trouble(to.db, finish, u"backup"));
    // One file: the copy leaves the write-ahead log for a plain journal. It carries the mark of
    // this version's backups.
    const std::string finishing =
        "PRAGMA journal_mode=DELETE; PRAGMA application_id=" + std::to_string(kBackupApplicationId) + ";";
    rc = sqlite3_exec(to.db, finishing.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failed(Trouble(to.db, rc, u"backup"));
  }
  if (::chmod(temp.Path().c_str(), 0600) != 0) failed(Trouble(0, errno, u"backup"));
  // A backup is one file: a log, index or journal an earlier file of that name left behind would
  // be read with the new one.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    fs::remove(target.string() + companion, ec);
    if (ec) failed(Trouble(0, ec.value(), u"backup"));
  }
  fs::rename(temp.Path(), target, ec);
  if (ec) failed(Trouble(0, ec.value(), u"backup"));
  temp.Release();
}

[[noreturn]] void InUse() {
  Failed(u"Exclusive access could not be obtained because the database is in use.",
         u"Another window or program is using the database: close it, then restore again.", u"RESTORE DATABASE");
}

[[noreturn]] void RestoreFailed() { Fail(u"RESTORE DATABASE is terminating abnormally."); }

// A catalog whose file no longer reads: the checked backup is copied beside the file and renamed
// over it. Only while nobody else has the file open: no connection of this process (they hold no
// lock on a file that does not read) and no lock of any other (SQLite's own locks, taken through its
// file so that its record of this process's locks stays right). The old file's write-ahead log,
// index and journal would be played into the new file: they are removed, under the exclusive lock,
// before the copy is renamed over the file.
void ReplaceDamagedCatalog(sqlite3* backup, sqlite3* damaged, const fs::path& catalog,
                           const std::function<void(const std::u16string&)>& failed) {
  // The connection that found the file damaged may have opened its write-ahead log: closed as the
  // last one, it would play the log into the file and delete it, also when the restore fails.
  sqlite3_db_config(damaged, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::error_code ec;
  RunFile temp;
  if (const int error = temp.Create(catalog)) failed(Trouble(0, error, u"restore"));
  {
    Db to;
    if (!Open(to, temp.Path(), SQLITE_OPEN_READWRITE)) failed(Trouble(to.db, sqlite3_errcode(to.db), u"restore"));
    sqlite3_backup* b = sqlite3_backup_init(to.db, "main", backup, "main");
    if (!b) failed(Trouble(to.db, sqlite3_errcode(to.db), u"restore"));
    const int rc = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) failed(Trouble(to.db, rc, u"restore"));
    if (finish != SQLITE_OK) failed(Trouble(to.db, finish, u"restore"));
    const int journal = sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (journal != SQLITE_OK) failed(Trouble(to.db, journal, u"restore"));
  }
  struct stat st {};
  if (::stat(catalog.c_str(), &st) != 0 || ::chmod(temp.Path().c_str(), st.st_mode & 07777) != 0)
    failed(Trouble(0, errno, u"restore"));
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(damaged, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    RestoreFailed();
  int held = SQLITE_LOCK_NONE;
  for (int lock : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE}) {
    if (file->pMethods->xLock(file, lock) != SQLITE_OK) break;
    held = lock;
  }
  if (held != SQLITE_LOCK_EXCLUSIVE || OpenConnectionCount(catalog) > 0) {
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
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
    const fs::path to(temp.Path().string() + companion);
    fs::rename(from, to, ec);
    if (ec) {
      putBack();
      file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
      failed(Trouble(0, ec.value(), u"restore"));
    }
    aside.emplace_back(from, to);
  }
  fs::rename(temp.Path(), catalog, ec);
  if (ec) putBack();
  file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
  if (ec) failed(Trouble(0, ec.value(), u"restore"));
  temp.Release();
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

// ---- Values as the layout holds them

// What a column holds, by its ADO type (Any: a type the client reads as it finds it).
enum class Holds { Text, Date, Whole, Amount, Number, YesNo, Bytes, Any };

Holds HoldsOf(int adoType) {
  switch (adoType) {
    case adChar: case adWChar: case adVarChar: case adVarWChar: case adLongVarWChar: return Holds::Text;
    case adDBTimeStamp: return Holds::Date;
    case adSmallInt: case adInteger: case adUnsignedTinyInt: case adBigInt: return Holds::Whole;
    case adCurrency: return Holds::Amount;
    case adSingle: case adDouble: case adNumeric: return Holds::Number;
    case adBoolean: return Holds::YesNo;
    case adBinary: case adVarBinary: case adLongVarBinary: return Holds::Bytes;
    default: return Holds::Any;
  }
}

const char* Noun(Holds holds) {
  switch (holds) {
    case Holds::Text: return "text";
    case Holds::Date: return "date";
    case Holds::Whole: return "whole number";
    case Holds::Amount: return "amount";
    case Holds::Number: return "number";
    case Holds::YesNo: return "yes-or-no value";
    default: return "byte string";
  }
}

// Text as the database keeps every text: UTF-8 without a NUL character.
bool IsUtf8Text(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return false;
    const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || s.size() - i <= static_cast<std::size_t>(more)) return false;
    std::uint32_t code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      code = (code << 6) | (n & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += 1 + more;
  }
  return true;
}

// The columns the copy of a table names, for the column a refused value was in.
struct ValueCheck {
  std::vector<std::pair<std::string, std::string>> columns;  // table, column
  int refused = -1;                                            // index into columns
  Holds holds = Holds::Any;
};

// pelmar_restored(adoType, column, value): the value as the client stores it in a column of that
// type, read as the client reads it and written as it writes it (Field::Value, Field::SetValue); a
// byte string in a text column is taken as its UTF-8 text. A value the column cannot hold fails the
// statement and is named in the check.
void RestoredValue(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* value = argv[2];
  const int adoType = sqlite3_value_int(argv[0]);
  const Holds holds = HoldsOf(adoType);
  StoredValue cell;
  cell.kind = sqlite3_value_type(value);
  // A date as the client stores it, the common case, is taken as it is without a copy.
  if (holds == Holds::Date && cell.kind == SQLITE_TEXT &&
      ParseCanonicalDate(std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                          static_cast<std::size_t>(sqlite3_value_bytes(value))))) {
    sqlite3_result_value(context, value);
    return;
  }
  switch (cell.kind) {
    case SQLITE_NULL:
      sqlite3_result_null(context);
      return;
    case SQLITE_INTEGER: cell.i = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: cell.d = sqlite3_value_double(value); break;
    case SQLITE_TEXT:
      cell.s.assign(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
      break;
    default: {
      const void* bytes = sqlite3_value_blob(value);
      cell.s.assign(static_cast<const char*>(bytes), bytes ? sqlite3_value_bytes(value) : 0);
    }
  }
  StoredValue stored;
  bool held = false;
  if (holds == Holds::Text && cell.kind == SQLITE_BLOB) {
    held = IsUtf8Text(cell.s);
    stored = cell;
    stored.kind = SQLITE_TEXT;
  } else if (holds == Holds::Bytes) {
    // The client reads a text's bytes as the byte string; a number's it cannot.
    held = cell.kind == SQLITE_TEXT || cell.kind == SQLITE_BLOB;
    stored = cell;
    stored.kind = SQLITE_BLOB;
  } else {
    try {
      const Variant read = ReadStoredValue(adoType, cell);
      held = !read.IsByteArray() && ToStoredValue(adoType, read, stored);
      // What is stored reads back as the column's kind: a text the client does not read as a
      // number, date or yes-or-no value is not held.
      if (held && holds != Holds::Text) {
        const Variant back = ReadStoredValue(adoType, stored);
        held = !back.IsString() && !back.IsByteArray() &&
               !(holds == Holds::Whole && adoType != adBigInt && back.Type() == VarType::R8);
      }
    } catch (const ComError&) {
      held = false;
    }
  }
  if (!held) {
    auto* check = static_cast<ValueCheck*>(sqlite3_user_data(context));
    check->refused = sqlite3_value_int(argv[1]);
    check->holds = holds;
    sqlite3_result_error(context, "a value the column cannot hold", -1);
    return;
  }
  switch (stored.kind) {
    case SQLITE_INTEGER: sqlite3_result_int64(context, stored.i); break;
    case SQLITE_FLOAT: sqlite3_result_double(context, stored.d); break;
    case SQLITE_TEXT:
      sqlite3_result_text(context, stored.s.data(), static_cast<int>(stored.s.size()), SQLITE_TRANSIENT);
      break;
    case SQLITE_BLOB:
      sqlite3_result_blob(context, stored.s.data(), static_cast<int>(stored.s.size()), SQLITE_TRANSIENT);
      break;
    default: sqlite3_result_null(context);
  }
}

// The column as the copy selects it: as it is when it is of the storage class the client keeps
// for the column's type, else through pelmar_restored.
std::string SelectedAs(const DeclaredColumn& column, int index) {
  const int adoType = AdoTypeOfDeclared(column.type.c_str());
  const std::string c = Quoted(column.name);
  const std::string converted = "pelmar_restored(" + std::to_string(adoType) + ", " + std::to_string(index) + ", " + c + ")";
  // As it is when of these storage classes and, for a number, within the range the client reads
  // as the column's kind.
  const auto unless = [&](const char* classes, const char* range = nullptr) {
    const std::string held = "typeof(" + c + ") IN (" + classes + ")";
    return "CASE WHEN " + c + " IS NULL OR (" + held + (range ? std::string(" AND ") + c + " BETWEEN " + range : "") +
           ") THEN " + c + " ELSE " + converted + " END";
  };
  switch (HoldsOf(adoType)) {
    case Holds::Text: return unless("'text'");
    case Holds::Date: return converted;
    case Holds::Whole:
      if (adoType == adSmallInt) return unless("'integer'", "-32768 AND 32767");
      if (adoType == adUnsignedTinyInt) return unless("'integer'", "0 AND 255");
      if (adoType == adInteger) return unless("'integer'", "-2147483648 AND 2147483647");
      return unless("'integer'");
    case Holds::YesNo: return unless("'integer'");
    case Holds::Amount: return unless("'integer', 'real'", "-922337203685477 AND 922337203685477");
    case Holds::Number: return unless("'integer', 'real'");
    case Holds::Bytes: return unless("'blob'");
    default: return c;
  }
}

// Builds the restored database in the file at `to` from the checked plan: each table made by the
// layout's statements (or, for a code table the server gave other columns, as the file declares
// it), then the file's rows copied in by column name, each value as its column holds it. Throws the
// refusal naming the table when its rows break a key of the layout, or the table and column of a
// value its column cannot hold; a failure of the machine through `failed`.
void BuildRestored(sqlite3* to, const std::string& sourceUri, int pageSize, const std::vector<Planned>& plan,
                   const std::function<void(const std::string&)>& refuse,
                   const std::function<void(const std::u16string&)>& failed) {
  const auto run = [&](const std::string& sql) { return sqlite3_exec(to, sql.c_str(), nullptr, nullptr, nullptr); };
  const auto check = [&](int rc) {
    if (rc != SQLITE_OK) failed(Trouble(to, rc, u"restore"));
  };
  ValueCheck values;
  check(sqlite3_create_function(to, "pelmar_restored", 3, SQLITE_UTF8, &values, RestoredValue, nullptr, nullptr));
  // The live database's page size: the copy goes into it page by page.
  check(run((pageSize > 0 ? "PRAGMA page_size=" + std::to_string(pageSize) + ";" : std::string()) +
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"));
  {
    sqlite3_stmt* attach = nullptr;
    check(sqlite3_prepare_v2(to, "ATTACH ?1 AS src", -1, &attach, nullptr));
    sqlite3_bind_text(attach, 1, sourceUri.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (OfTheMachine(rc)) failed(Trouble(to, rc, u"restore"));
    if (rc != SQLITE_DONE) refuse("The file cannot be read.");
  }
  check(run("BEGIN"));
  for (const Planned& p : plan) {
    const LayoutTable& table = *p.table;
    std::vector<DeclaredColumn> columns;
    if (p.how == Planned::AsTheFile) {
      std::string declared;
      for (const DeclaredColumn& column : p.fileColumns)
        declared += (declared.empty() ? "" : ", ") + Quoted(column.name) + (column.type.empty() ? "" : " " + column.type);
      // Made as the code-table refresh makes a table: its text columns compare without regard to case.
      check(run(TranslateSql("CREATE TABLE " + Quoted(table.name) + " (" + declared + ")")));
      columns = p.fileColumns;
    } else {
      for (const std::string& statement : table.statements) check(run(statement));
    }
    if (p.how == Planned::Empty) continue;
    if (p.how == Planned::Layout && !DeclaredColumnsOf(to, table.name, columns)) failed(Trouble(to, sqlite3_errcode(to), u"restore"));
    std::string names, selected;
    for (const DeclaredColumn& column : columns) {
      names += (names.empty() ? "" : ", ") + Quoted(column.name);
      selected += (selected.empty() ? "" : ", ") + SelectedAs(column, static_cast<int>(values.columns.size()));
      values.columns.emplace_back(table.name, column.name);
    }
    const int rc = run("INSERT INTO main." + Quoted(table.name) + " (" + names + ") SELECT " + selected + " FROM src." +
                       Quoted(table.name));
    if (rc == SQLITE_OK) continue;
    if (values.refused >= 0) {
      const auto& [refusedTable, refusedColumn] = values.columns[static_cast<std::size_t>(values.refused)];
      refuse("Column " + refusedColumn + " of table " + refusedTable + " holds a value that is no " + Noun(values.holds) + ".");
    }
    if (rc == SQLITE_CONSTRAINT) refuse("Table " + table.name + " has rows that break its key.");
    if (OfTheMachine(rc)) failed(Trouble(to, rc, u"restore"));
    refuse("Table " + table.name + " cannot be read.");
  }
  check(run("COMMIT"));
  check(run("DETACH src"));
  if (!PassesIntegrityCheck(to)) failed(u"The restored database did not pass its check; the disk may be failing.");
}

// The restored database is built in a file beside the catalog; the file goes whichever way the
// restore ends.
struct BuiltBeside {
  RunFile file;
  Db db;
  ~BuiltBeside() { Drop(); }
  void Drop() {
    sqlite3_close_v2(db.db);
    db.db = nullptr;
    file.Drop();
  }
};

// The page size a database file's header gives; 0 when the file is no database.
int HeaderPageSize(const fs::path& file) {
  unsigned char header[18] = {};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t read = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (read != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  const int size = header[16] << 8 | header[17];
  return size == 1 ? 65536 : size;
}

void Restore(std::u16string_view server, const std::u16string& name, const std::u16string& file,
             std::string_view schema) {
  constexpr std::u16string_view kStatement = u"RESTORE DATABASE";
  const fs::path catalog = CatalogFile(server, name, kStatement);
  const fs::path source = files::ToLocalPath(file);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(source, ec)) DeviceError(file, kStatement);
  // The live database read alone would lose what its log holds, and a restore of it is none.
  if (IsTheDatabase(source, catalog)) Failed(DeviceLine(file), u"The backup file is the database itself.", kStatement);
  RemoveLeftovers(catalog);
  // What the backup is checked against and built from: the local database's own layout.
  const auto layout = LayoutOf(schema);
  if (layout.empty()) RestoreFailed();
  // A refusal: SQL Server's text, then what is wrong with the file.
  const auto notABackup = [&](const std::string& reason) {
    Fail(u"The media family on device '" + file +
         u"' is incorrectly formed. SQL Server cannot process this media family.\n" + FromUtf8(reason) +
         u"\nRESTORE DATABASE is terminating abnormally.");
  };
  const auto failed = [&](const std::u16string& reason) {
    Failed(u"The restore of database '" + name + u"' from '" + file + u"' could not be completed.", reason, kStatement);
  };
  const std::string uri = ReadAloneUri(source);
  Db from;
  const int opened = Open(from, fs::path(uri), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) ? SQLITE_OK : sqlite3_errcode(from.db);
  const int checked = opened == SQLITE_OK ? IntegrityCheck(from.db) : opened;
  if (OfTheMachine(checked)) failed(Trouble(from.db, checked, u"restore"));
  if (checked != SQLITE_OK) notABackup("The file is no database, or it is damaged.");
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
  if (const int error = built.file.Create(catalog)) failed(Trouble(0, error, u"restore"));
  if (!Open(built.db, built.file.Path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI))
    failed(Trouble(built.db.db, sqlite3_errcode(built.db.db), u"restore"));
  BuildRestored(built.db.db, uri, HeaderPageSize(catalog), plan, notABackup, failed);
  sqlite3* copy = built.db.db;

  Db to;
  if (!Open(to, catalog, SQLITE_OPEN_READWRITE)) failed(Trouble(to.db, sqlite3_errcode(to.db), u"restore"));
  const auto unreadable = [](int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; };
  std::vector<std::string> present;
  const int read = Tables(to.db, present);
  if (unreadable(read)) {
    ReplaceDamagedCatalog(copy, to.db, catalog, failed);
    return;
  }
  if (read == SQLITE_BUSY || read == SQLITE_LOCKED) InUse();
  if (read != SQLITE_OK) failed(Trouble(to.db, read, u"restore"));
  // The database takes the copy in one transaction, through its log: room for the whole copy
  // there, or nothing is written.
  struct statvfs disk {};
  std::error_code sized;
  const std::uintmax_t needed = fs::file_size(built.file.Path(), sized) + (1u << 20);
  if (::statvfs(catalog.parent_path().c_str(), &disk) == 0 && !sized &&
      static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize < needed)
    failed(Trouble(SQLITE_FULL, 0, u"restore"));
  sqlite3_busy_timeout(to.db, 0);
  sqlite3_backup* b = sqlite3_backup_init(to.db, "main", copy, "main");
  if (!b) failed(Trouble(to.db, sqlite3_errcode(to.db), u"restore"));
  const int rc = sqlite3_backup_step(b, -1);
  const int finish = sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE || finish != SQLITE_OK) {
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) InUse();
    // The file's pages do not read although its table list did: nothing was written, it is replaced.
    if (unreadable(rc) || unreadable(finish)) {
      ReplaceDamagedCatalog(copy, to.db, catalog, failed);
      return;
    }
    failed(Trouble(to.db, rc != SQLITE_DONE ? rc : finish, u"restore"));
  }
  // The copy went into the log: once the database holds it, the log is emptied, so that it does
  // not keep the database's size for as long as a connection stays open. A reader in the middle
  // of a read keeps it; the log is then cut at the next checkpoint (journal_size_limit).
  built.Drop();
  sqlite3_exec(to.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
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
