/*
 * Emulates the ADO Connection, Command and Recordset objects on SQLite files kept under the
 * machine root, one file per server and catalog. Open reads the connection string, resolves a DSN
 * through the installed resolver or the registry, opens the file in WAL mode and registers the
 * date functions that translated SQL calls. Execute sends BACKUP and RESTORE to
 * RunAdministrationStatement; other text is translated once, and a text of one statement runs from
 * a per-connection cache of compiled statements. A Recordset copies every row into memory when it
 * opens. It can be written back only when it reads a single table, in which case it is read again
 * with that table's rowid first, and its edits are written by Update as an INSERT or an UPDATE by
 * rowid. A process-wide table counts the connections open on each file.
 */
#include "platform/db/connection.h"
#include "platform/db/admin_statements.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/db/dates.h"
#include "platform/db/sql_translate.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"
#include "platform/registry/store.h"

namespace pelmar::db {
namespace {

// The source name that provider errors carry, so callers see SQL Server's provider wherever the
// failure arose.
constexpr char16_t kProviderSource[] = u"Microsoft OLE DB Provider for SQL Server";

// Always throws. Callers such as Open's fail lambda depend on this: code after a failed check runs
// only when the check passed.
[[noreturn]] void RaiseAdo(HRESULT hr, std::u16string description, std::u16string source) {
  throw ComError(hr, std::move(description), std::move(source));
}

// Strips only spaces and tabs, so a CR or LF inside a connection-string part stays in the value.
// Example: "  Server=x\t" becomes "Server=x".
std::u16string Trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return std::u16string(s.substr(a, b - a));
}

// ---- data-source resolution

std::mutex g_resolverMutex;
// An empty resolver means the registry lookup is used. Read and written only under
// g_resolverMutex.
DataSourceResolver g_resolver;

// An empty name, or a key that does not exist, gives nullopt. Otherwise the Server and Database
// values are read into a DataSource, which Open and Execute then use as the defaults.
std::optional<DataSource> RegistryResolver(std::u16string_view dsn) {
  // The ODBC data sources of the machine, as the ODBC administrator writes them.
  const std::u16string key = u"SOFTWARE\\ODBC\\ODBC.INI\\" + std::u16string(dsn);
  auto& store = registry::Current();
  if (dsn.empty() || !store.KeyExists(registry::Root::LocalMachine, key)) return std::nullopt;
  DataSource source;
  store.GetString(registry::Root::LocalMachine, key, u"Server", &source.server);
  store.GetString(registry::Root::LocalMachine, key, u"Database", &source.catalog);
  return source;
}

// The resolver is copied under the lock and called after the lock is released. A slow resolver
// therefore holds no one up, and a resolver may call SetDataSourceResolver without deadlocking on
// the non-recursive mutex.
std::optional<DataSource> ResolveDsn(std::u16string_view dsn) {
  DataSourceResolver resolver;
  {
    std::lock_guard lock(g_resolverMutex);
    resolver = g_resolver;
  }
  return resolver ? resolver(dsn) : RegistryResolver(dsn);
}

std::string SafeName(std::u16string_view name) {
  std::u16string lower = ToLower(Trim(name));
  if (lower == u"(local)" || lower == u"." || lower == u"localhost" || lower == u"127.0.0.1") return "local";
  std::string out;
  for (char16_t c : lower) {
    if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
      out += static_cast<char>(c);
    } else {
      out += '_';
    }
  }
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) {
    throw ComError(E_INVALIDARG, u"Invalid database name.", kProviderSource);
  }
  return out;
}

// ---- SQL functions of the translated forms

void SqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
  const std::string text = CanonicalDateText(CurrentClock().Now());
  sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Integers and reals are taken as OLE date serials. Text is first tried in the canonical form,
// then through Variant's date conversion. Text that parses neither way, NULL and blobs give
// nullopt, and the caller turns that into a NULL result.
std::optional<double> DateOfValue(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return sqlite3_value_double(v);
    case SQLITE_TEXT: {
      std::string_view text(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
      if (auto d = ParseCanonicalDate(text)) return d;
      try {
        return Variant(FromUtf8(text)).ToDate();
      } catch (const ComError&) {
        return std::nullopt;
      }
    }
    default:
      return std::nullopt;
  }
}

// Backs pelmar_dateadd(part, n, date). An unreadable date or a NULL n gives NULL.
// sqlite3_value_int64 truncates a real n, so 1.9 adds 1. Parts that count months, quarters or
// years go through addMonths so the calendar month changes; every day-like part (day, dayofyear,
// weekday) adds whole days of 86400 seconds.
void SqlDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto date = DateOfValue(argv[2]);
  if (!date || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  std::string part(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
  std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::int64_t n = sqlite3_value_int64(argv[1]);
  std::int64_t seconds = OleToSeconds(*date);
  auto addMonths = [&](std::int64_t months) {
    DateParts p = SplitOleDate(*date);
    // Counts months from year 0 so that carries work in both directions. Example: March 2024 minus
    // 3 months gives 2024*12 + 2 - 3 = 24287, which is year 2023, remainder 11, so month 12.
    std::int64_t total = static_cast<std::int64_t>(p.year) * 12 + (p.month - 1) + months;
    const int year = static_cast<int>(total / 12);
    const int month = static_cast<int>(total % 12) + 1;
    // Clamps the day to the target month's length: 31 January plus one month gives 28 or 29
    // February, not a date in March.
    const int day = std::min(p.day, DaysInMonth(year, month));
    return OleToSeconds(MakeOleDate(year, month, day, p.hour, p.minute, p.second));
  };
  if (part == "year" || part == "yy" || part == "yyyy") {
    seconds = addMonths(n * 12);
  } else if (part == "quarter" || part == "qq" || part == "q") {
    seconds = addMonths(n * 3);
  } else if (part == "month" || part == "mm" || part == "m") {
    seconds = addMonths(n);
  } else if (part == "day" || part == "dd" || part == "d" || part == "dayofyear" || part == "dy" || part == "y" ||
             part == "weekday" || part == "dw" || part == "w") {
    seconds += n * 86400;
  } else if (part == "week" || part == "wk" || part == "ww") {
    seconds += n * 7 * 86400;
  } else if (part == "hour" || part == "hh") {
    seconds += n * 3600;
  } else if (part == "minute" || part == "mi" || part == "n") {
    seconds += n * 60;
  } else if (part == "second" || part == "ss" || part == "s") {
    seconds += n;
  } else {
    // An unknown part fails the whole statement with this message, which reaches the caller
    // through RaiseProvider.
    sqlite3_result_error(ctx, "Invalid parameter 1 specified for dateadd.", -1);
    return;
  }
  const std::string text = CanonicalDateText(SecondsToOle(seconds));
  sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Maps a SQLite result code to the HRESULT ADO callers expect. The mask keeps the primary code, so
// SQLITE_CONSTRAINT_UNIQUE (2067, which is 8 << 8 | 19) is treated as SQLITE_CONSTRAINT (19) and
// gives DB_E_INTEGRITYVIOLATION. A busy or locked database reads as a timeout. Only the text "no
// such table" separates DB_E_NOTABLE from other SQL errors.
HRESULT HrOfSqlite(int code, const char* message) {
  const std::string_view msg = message ? message : "";
  switch (code & 0xFF) {
    case SQLITE_CONSTRAINT:
      return DB_E_INTEGRITYVIOLATION;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DB_E_TIMEOUT;
    case SQLITE_ERROR:
      if (msg.find("no such table") != std::string_view::npos) return DB_E_NOTABLE;
      return DB_E_ERRORSINCOMMAND;
    default:
      return E_FAIL;
  }
}

// Finds word as a whole word in text that is already uppercase. A neighbour that is a letter,
// digit or "_" rejects the match, and the search goes on past it. Example: "GROUPS" and "X_GROUP"
// do not contain GROUP, but "T GROUP BY" does.
bool ContainsWord(const std::string& upper, std::string_view word) {
  size_t pos = 0;
  while ((pos = upper.find(word, pos)) != std::string::npos) {
    const bool before = pos == 0 || !(std::isalnum(static_cast<unsigned char>(upper[pos - 1])) || upper[pos - 1] == '_');
    const size_t end = pos + word.size();
    const bool after = end >= upper.size() || !(std::isalnum(static_cast<unsigned char>(upper[end])) || upper[end] == '_');
    if (before && after) return true;
    pos = end;
  }
  return false;
}

// Wraps a name in double quotes and doubles any quote inside it: a"b becomes "a""b". Update builds
// its INSERT and UPDATE text with it.
std::string QuoteIdent(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

// ---- ado.h

int AdoTypeOfDeclared(const char* declared) {
  // The type name is read up to "(", with spaces dropped and letters uppercased, so "double
  // precision" matches DOUBLEPRECISION and "NVARCHAR(20)" matches as NVARCHAR. The exact CHAR,
  // NCHAR, VARCHAR and long-text names are tested before the substring rule; everything else
  // containing CHAR or TEXT, such as NVARCHAR or TEXT, becomes adVarWChar. A 0 result makes Load
  // infer the type from the values.
  if (!declared || !*declared) return 0;
  std::string t;
  for (const char* p = declared; *p && *p != '('; ++p) {
    if (!std::isspace(static_cast<unsigned char>(*p))) t += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  if (t == "BIT" || t == "BOOLEAN" || t == "BOOL" || t == "YESNO") return adBoolean;
  if (t == "DATETIME" || t == "SMALLDATETIME" || t == "DATE" || t == "DATETIME2" || t == "TIMESTAMP") return adDBTimeStamp;
  if (t == "INT" || t == "INTEGER" || t == "LONG") return adInteger;
  if (t == "SMALLINT" || t == "SHORT") return adSmallInt;
  if (t == "TINYINT" || t == "BYTE") return adUnsignedTinyInt;
  if (t == "BIGINT") return adBigInt;
  if (t == "MONEY" || t == "SMALLMONEY" || t == "CURRENCY") return adCurrency;
  if (t == "FLOAT" || t == "DOUBLE" || t == "DOUBLEPRECISION") return adDouble;
  if (t == "REAL" || t == "SINGLE") return adSingle;
  if (t == "NUMERIC" || t == "DECIMAL") return adNumeric;
  if (t == "CHAR") return adChar;
  if (t == "NCHAR") return adWChar;
  if (t == "VARCHAR") return adVarChar;
  if (t == "NTEXT" || t == "MEMO" || t == "LONGTEXT") return adLongVarWChar;
  if (t.find("CHAR") != std::string::npos || t.find("TEXT") != std::string::npos) return adVarWChar;
  if (t == "IMAGE" || t == "BLOB" || t == "LONGBINARY") return adLongVarBinary;
  if (t == "VARBINARY") return adVarBinary;
  if (t == "BINARY") return adBinary;
  return 0;
}

// ---- data sources

void SetDataSourceResolver(DataSourceResolver resolver) {
  // Passing an empty resolver restores the registry lookup.
  std::lock_guard lock(g_resolverMutex);
  g_resolver = std::move(resolver);
}

std::filesystem::path DatabaseFile(std::u16string_view server, std::u16string_view catalog) {
  // The file lives at <machine root>/databases/<server>/<catalog>.db. A server or catalog name
  // that SafeName refuses makes this throw E_INVALIDARG.
  return files::MachineRoot() / "databases" / SafeName(server) / (SafeName(catalog) + ".db");
}

namespace {
// The database files open in this process and how many connections have each; kept for the
// process's whole life, as a connection may close during its exit.
struct OpenFiles {
  std::mutex mutex;
  // Keyed by the lexically normalized path string that Open stores in file_.
  std::map<std::string, int> count;
};
OpenFiles& TheOpenFiles() {
  // The object is never deleted, so no static destructor runs on it before a late Close calls
  // CountOpen.
  static OpenFiles* files = new OpenFiles;
  return *files;
}

void CountOpen(const std::string& file, int change) {
  OpenFiles& files = TheOpenFiles();
  std::lock_guard lock(files.mutex);
  // An entry whose count reaches zero is removed, so the map holds only files that are open and
  // OpenConnectionCount reports 0 for the rest.
  if ((files.count[file] += change) <= 0) files.count.erase(file);
}
}  // namespace

// The path is normalized lexically only, the same way Open stores it. Callers should pass the form
// DatabaseFile returns, because a different spelling of the same file is a different key.
int OpenConnectionCount(const std::filesystem::path& file) {
  OpenFiles& files = TheOpenFiles();
  std::lock_guard lock(files.mutex);
  const auto it = files.count.find(file.lexically_normal().string());
  return it == files.count.end() ? 0 : it->second;
}

std::filesystem::path CreateDatabase(std::u16string_view server, std::u16string_view catalog) {
  const auto file = DatabaseFile(server, catalog);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Owner-only before SQLite sees it: its write-ahead log, index and journal take the same mode.
  sqlite3* db = nullptr;
  const int rc = files::PrepareOwnerOnlyFile(file)
                     ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                     : SQLITE_CANTOPEN;
  if (rc == SQLITE_OK) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // Runs on every path. sqlite3_open_v2 can return a handle even when it fails, and closing a null
  // handle does nothing.
  sqlite3_close(db);
  if (rc != SQLITE_OK) {
    RaiseAdo(E_FAIL, u"Cannot create database \"" + std::u16string(catalog) + u"\".", kProviderSource);
  }
  return file;
}

// ---- Connection

// A prepared statement of the cache and what was learnt about it. Layout and the row-id form are
// read again once SQLite has compiled the statement anew (after a schema change).
struct Connection::CachedEntry {
  sqlite3_stmt* stmt = nullptr;
  // Entry sets this from what follows the compiled text. Execute reuses an entry only when it is
  // whole; otherwise the text runs through the statement-by-statement path.
  bool whole = false;  // the text is this one statement (nothing but blanks follows it)
  std::shared_ptr<const ColumnLayout> layout;
  // The REPREPARE counter at which layout was read; -1 means it has never been read. Load compares
  // the two to notice a recompile.
  int layoutPrepares = -1;
  // 1 when the layout was read from the rowid form, whose first column is the row id, and 0
  // otherwise.
  int layoutOffset = 0;
  bool rowidChecked = false;
  // Same role as layoutPrepares, for the outcome of the rowid check.
  int rowidPrepares = -1;
  std::string rowidTable;  // the one table of an updatable SELECT
  std::string rowidSql;    // its form with the row id in front; empty when there is none
};

namespace {

// Lookup by text without building a key string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
struct TextEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};

// Above this many entries the whole statement cache is released, not just its oldest entry.
constexpr std::size_t kMaxCachedStatements = 64;
// When translations reaches this size it is emptied before the new text is added.
constexpr std::size_t kMaxCachedTranslations = 256;

// Only space, tab, CR and LF count as blank. A trailing comment, as in "SELECT 1; -- x", makes a
// text not whole, so it is not cached as one statement.
bool OnlyBlanks(const char* text, const char* end) {
  for (; text < end; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

}  // namespace

struct Connection::StatementCache {
  // map is keyed by translated UTF-8 text and holds compiled statements. translations is keyed by
  // the caller's UTF-16 text and holds that text's translation.
  std::unordered_map<std::string, CachedEntry> map;
  std::unordered_map<std::u16string, std::string, TextHash, TextEqual> translations;
};

// The constructor is private, so every Connection is owned by a shared_ptr. Execute relies on
// this: it hands Recordsets shared_from_this().
std::shared_ptr<Connection> Connection::Create() { return std::shared_ptr<Connection>(new Connection()); }

Connection::~Connection() { Close(); }

// generation_ goes up even when no cache exists. UpdateText entries compare against it, so any
// statement pointer they kept from before is treated as stale rather than used after being
// finalized.
void Connection::ReleaseStatements() {
  ++generation_;
  if (!cache_) return;
  for (auto& [sql, entry] : cache_->map) sqlite3_finalize(entry.stmt);
  cache_->map.clear();
}

// Only the connection string is read; the user, password and option arguments are ignored. Keys
// are matched trimmed and without case, parts without "=" are skipped, and a later duplicate key
// wins.
void Connection::Open(std::u16string_view connectionString, std::u16string_view, std::u16string_view, int) {
  if (db_) RaiseAdo(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Connection");
  errors_.clear();
  std::u16string provider, dataProvider, dsn, server, catalog;
  bool hasDsn = false;
  for (const auto& part : SplitText(connectionString, u";")) {
    const auto eq = part.find(u'=');
    if (eq == std::u16string::npos) continue;
    const std::u16string key = ToLower(Trim(std::u16string_view(part).substr(0, eq)));
    const std::u16string value = Trim(std::u16string_view(part).substr(eq + 1));
    if (key == u"provider") provider = value;
    else if (key == u"data provider") dataProvider = value;
    else if (key == u"dsn") { dsn = value; hasDsn = true; }
    else if (key == u"data source" || key == u"server" || key == u"address") server = value;
    else if (key == u"initial catalog" || key == u"database") catalog = value;
  }
  // The data-shape provider reads through its data provider.
  if (ToLower(provider).rfind(u"msdatashape", 0) == 0) provider = dataProvider;
  const std::u16string lowerProvider = ToLower(provider);
  // Through the ODBC provider the data source is an ODBC data-source name, as "DSN=" names one.
  if (lowerProvider.rfind(u"msdasql", 0) == 0 && !hasDsn && !server.empty()) {
    dsn = server;
    server.clear();
    hasDsn = true;
  }
  // The accepted providers are none at all, SQLOLEDB and MSDASQL, each matched as a prefix, so a
  // versioned name like "SQLOLEDB.1" passes.
  if (!provider.empty() && lowerProvider.rfind(u"sqloledb", 0) != 0 && lowerProvider.rfind(u"msdasql", 0) != 0) {
    RaiseAdo(adErrProviderNotFound, u"Provider cannot be found. It may not be properly installed.",
             u"ADODB.Connection");
  }
  // Records the failure in errors_ before throwing, so the Errors collection shows why Open
  // failed, with the ODBC-style SQL state.
  auto fail = [&](std::u16string description, std::u16string source, std::u16string state) {
    errors_.push_back({static_cast<std::int32_t>(E_FAIL), description, source, std::move(state), 0});
    RaiseAdo(E_FAIL, std::move(description), std::move(source));
  };
  // A DSN is looked up only when there is no provider or the provider is ODBC; with SQLOLEDB a
  // "DSN=" part is ignored.
  if (hasDsn && (provider.empty() || lowerProvider.rfind(u"msdasql", 0) == 0)) {
    const auto source = ResolveDsn(dsn);
    if (!source) {
      fail(u"[Microsoft][ODBC Driver Manager] Data source name not found and no default driver specified",
           u"Microsoft OLE DB Provider for ODBC Drivers", u"IM002");
    }
    // fail throws, so source is set here. A catalog given in the connection string takes
    // precedence over the DSN's.
    server = source->server;
    if (catalog.empty()) catalog = source->catalog;
  }
  if (server.empty()) {
    fail(u"[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied.", kProviderSource,
         u"08001");
  }
  if (catalog.empty()) catalog = u"master";
  std::filesystem::path file;
  // SafeName's refusal of an unusable name is reported as the same login failure as a missing
  // file.
  try {
    file = DatabaseFile(server, catalog);
  } catch (const ComError&) {
    fail(u"Cannot open database \"" + catalog + u"\" requested by the login. The login failed.", kProviderSource,
         u"42000");
  }
  sqlite3* db = nullptr;
  // SQLITE_OPEN_CREATE is left out, so a catalog that CreateDatabase never made fails as a login
  // failure instead of appearing empty. NOMUTEX leaves serialization to the caller: one thread at
  // a time per connection.
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    fail(u"Cannot open database \"" + catalog + u"\" requested by the login. The login failed.", kProviderSource,
         u"42000");
  }
  // The log is cut back to 4 MB whenever a checkpoint empties it, so a large write (a restore) does
  // not leave it at its size.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY; "
                   "PRAGMA journal_size_limit=4194304;", nullptr, nullptr, nullptr);
  // The translated SQL calls these two names; each connection must register them before any
  // translated statement compiles.
  sqlite3_create_function(db, "pelmar_getdate", 0, SQLITE_UTF8, nullptr, SqlGetDate, nullptr, nullptr);
  sqlite3_create_function(db, "pelmar_dateadd", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, SqlDateAdd, nullptr,
                          nullptr);
  // The connection becomes open only here, after every step that can fail, so a failed Open leaves
  // db_ null and the open-file count unchanged.
  db_ = db;
  cache_ = std::make_unique<StatementCache>();
  connectionString_ = std::u16string(connectionString);
  file_ = file.lexically_normal().string();
  CountOpen(file_, 1);
  // Applies a timeout set while the connection was closed to the new handle.
  SetCommandTimeout(commandTimeout_);
}

// Does nothing when already closed. The cached statements are finalized before the handle is
// closed, and the open count is lowered with the same key Open raised it with.
void Connection::Close() {
  if (!db_) return;
  ReleaseStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  CountOpen(file_, -1);
  file_.clear();
}

// Negative values are refused. The value is stored even while closed, and Open applies it later.
// It becomes SQLite's busy timeout, the wait for a lock, not a limit on how long a statement may
// run. Zero waits the longest the int allows, INT_MAX ms; 30 becomes 30000 ms; very large values
// are clamped to INT_MAX.
void Connection::SetCommandTimeout(std::int32_t seconds) {
  if (seconds < 0) RaiseAdo(Hr(0x800A0BB9), u"Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.", u"ADODB.Connection");
  commandTimeout_ = seconds;
  if (db_) {
    const long long ms = seconds == 0 ? INT_MAX : std::min<long long>(static_cast<long long>(seconds) * 1000, INT_MAX);
    sqlite3_busy_timeout(db_, static_cast<int>(ms));
  }
}

// Every cached-statement path calls this first, so using a closed connection raises
// adErrObjectClosed before the null cache_ is touched.
sqlite3* Connection::Handle() {
  if (!db_) RaiseAdo(adErrObjectClosed, u"Operation is not allowed when the object is closed.", u"ADODB.Connection");
  return db_;
}

// Returns the cached entry for sql, compiling it on a miss. A hit is reset and its bindings
// cleared, so it starts from its first row with no old values. A miss compiles only the first
// statement of the text. When the map already holds more than 64 entries, everything is released
// first, which leaves any CachedEntry reference or statement pointer handed out earlier dangling.
// The map can therefore reach 65 entries before the next miss clears it.
Connection::CachedEntry& Connection::Entry(const std::string& sql) {
  sqlite3* db = Handle();
  auto it = cache_->map.find(sql);
  if (it != cache_->map.end()) {
    sqlite3_reset(it->second.stmt);
    sqlite3_clear_bindings(it->second.stmt);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) RaiseProvider(rc);
  if (cache_->map.size() > kMaxCachedStatements) ReleaseStatements();
  CachedEntry entry;
  entry.stmt = stmt;
  entry.whole = stmt && tail && OnlyBlanks(tail, sql.c_str() + sql.size());
  return cache_->map.emplace(sql, std::move(entry)).first->second;
}

sqlite3_stmt* Connection::CachedStatement(const std::string& sql) { return Entry(sql).stmt; }

// Like Entry, but only for texts that are exactly one statement. A cached entry that Entry stored
// as not whole, or a fresh text with more than one statement or with blanks only, returns nullptr,
// so Execute runs it statement by statement. Multi-statement texts are finalized and never stored.
Connection::CachedEntry* Connection::WholeStatement(const std::string& sql) {
  sqlite3* db = Handle();
  auto it = cache_->map.find(sql);
  if (it != cache_->map.end()) {
    if (!it->second.whole) return nullptr;
    sqlite3_reset(it->second.stmt);
    sqlite3_clear_bindings(it->second.stmt);
    return &it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) RaiseProvider(rc);
  if (!stmt || !tail || !OnlyBlanks(tail, sql.c_str() + sql.size())) {
    // Blanks only, or more than one statement: run as it comes.
    sqlite3_finalize(stmt);
    return nullptr;
  }
  if (cache_->map.size() > kMaxCachedStatements) ReleaseStatements();
  CachedEntry entry;
  entry.stmt = stmt;
  entry.whole = true;
  return &cache_->map.emplace(sql, std::move(entry)).first->second;
}

const std::string& Connection::Translated(std::u16string_view sql) {
  // Called only so that a closed connection raises before cache_ is used.
  Handle();
  auto it = cache_->translations.find(sql);
  if (it != cache_->translations.end()) return it->second;
  std::string translated = TranslateSql(ToUtf8(sql));
  // The returned reference stays valid until a later call here finds the map full and clears it.
  if (cache_->translations.size() >= kMaxCachedTranslations) cache_->translations.clear();
  return cache_->translations.emplace(std::u16string(sql), std::move(translated)).first->second;
}

// Takes the message from the open handle, because sqlite3_errmsg carries the detail (the table or
// column); it falls back to the code's generic text when closed. Any context is added in
// parentheses. errors_ is replaced with this one error, carrying SQL state 42000 and the SQLite
// code as the native error.
void Connection::RaiseProvider(int code, const std::string& context) {
  const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  std::u16string description = FromUtf8(message ? message : "");
  if (!context.empty()) description += u" (" + FromUtf8(context) + u")";
  const HRESULT hr = HrOfSqlite(code, message);
  errors_.clear();
  errors_.push_back({hr, description, kProviderSource, u"42000", code});
  RaiseAdo(hr, std::move(description), kProviderSource);
}

std::shared_ptr<Recordset> Connection::Execute(std::u16string_view sql, std::int64_t* recordsAffected, int options) {
  return Execute(sql, {}, recordsAffected, options);
}

// errors_ is cleared first, so after each call it holds only that call's errors.
std::shared_ptr<Recordset> Connection::Execute(std::u16string_view sql, const std::vector<Variant>& parameters,
                                               std::int64_t* recordsAffected, int options) {
  sqlite3* db = Handle();
  errors_.clear();
  // Open keeps only the connection string, so the server and catalog are read from it again.
  // Unlike Open, a DSN here is resolved whatever the provider. A server or catalog written in the
  // text is preferred over the DSN's values, whichever order they appear in.
  if (IsAdministrationStatement(sql)) {
    // The server and catalog the connection was opened on, read from its text as Open read them.
    std::u16string server, catalog;
    for (const auto& part : SplitText(connectionString_, u";")) {
      const auto eq = part.find(u'=');
      if (eq == std::u16string::npos) continue;
      const std::u16string key = ToLower(Trim(std::u16string_view(part).substr(0, eq)));
      const std::u16string value = Trim(std::u16string_view(part).substr(eq + 1));
      if (key == u"data source" || key == u"server" || key == u"address") server = value;
      else if (key == u"initial catalog" || key == u"database") catalog = value;
      else if (key == u"dsn") {
        if (const auto source = ResolveDsn(value)) {
          if (server.empty()) server = source->server;
          if (catalog.empty()) catalog = source->catalog;
        }
      }
    }
    if (catalog.empty()) catalog = u"master";
    try {
      RunAdministrationStatement(server, catalog, sql, restoreSchema_);
    } catch (const ComError& e) {
      // The failure is added to errors_ as well as rethrown, matching how Open's failures appear.
      errors_.push_back({static_cast<std::int32_t>(e.Error()), e.Description(), e.Source(), u"42000", 0});
      throw;
    }
    // Administration statements return no rows and report -1 rows affected.
    if (recordsAffected) *recordsAffected = -1;
    return nullptr;
  }
  const std::string& translated = Translated(sql);
  // adCmdUnspecified is -1, whose bits include adExecuteNoRecords (0x80), so it is tested on its
  // own. Without that test, -1 would suppress records. Example: adCmdText | adExecuteNoRecords
  // (0x81) returns none.
  const bool wantRecords = options == adCmdUnspecified || !(options & adExecuteNoRecords);
  std::shared_ptr<Recordset> result;
  std::int64_t affected = 0;

  // A text of one statement is compiled once and kept: savepoints, deletions by key and the like
  // run many times with other parameters.
  if (CachedEntry* whole = WholeStatement(translated)) {
    CachedEntry& entry = *whole;
    {
      sqlite3_stmt* stmt = entry.stmt;
      // Resets the cached statement on every way out, exceptions included, so it drops its
      // bindings and does not keep a read transaction open on the file while it waits in the
      // cache.
      struct Resetter {
        sqlite3_stmt* s;
        ~Resetter() {
          sqlite3_reset(s);
          sqlite3_clear_bindings(s);
        }
      } resetter{stmt};
      const int count = sqlite3_bind_parameter_count(stmt);
      if (count > 0) {
        // Too few values raise; extra values are ignored.
        if (static_cast<std::size_t>(count) > parameters.size()) {
          RaiseAdo(DB_E_ERRORSINCOMMAND, u"No value given for one or more required parameters.", kProviderSource);
        }
        BindParameters(*this, stmt, parameters);
      }
      // Load steps to the end and copies every row, so the statement is free again when the
      // Resetter runs. Passing the entry lets later opens reuse the column layout it read.
      if (sqlite3_column_count(stmt) > 0 && wantRecords) {
        auto rs = Recordset::Create();
        rs->connection_ = shared_from_this();
        rs->Load(stmt, false, &entry);
        rs->open_ = true;
        if (recordsAffected) *recordsAffected = 0;
        return rs;
      }
      // The rows affected are the change in the connection's total changes across this statement.
      const int before = sqlite3_total_changes(db);
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      }
      if (rc != SQLITE_DONE) RaiseProvider(rc);
      affected = sqlite3_total_changes(db) - before;
      if (recordsAffected) *recordsAffected = affected;
      return result;
    }
  }

  // Each statement of the text is compiled from where the last one ended, and takes the next
  // parameters in order. Example: statements with 2 and 1 markers take values 0–1 and 2.
  // Statements run one after another with no transaction around them, so a failure leaves the
  // changes of the earlier ones in place.
  const char* tail = translated.c_str();
  const char* end = tail + translated.size();
  std::size_t bound = 0;
  while (tail < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* next = nullptr;
    int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &stmt, &next);
    if (rc != SQLITE_OK) RaiseProvider(rc);
    tail = next;
    if (!stmt) continue;  // blanks or comments only
    struct Finalizer {
      sqlite3_stmt* s;
      ~Finalizer() { sqlite3_finalize(s); }
    } finalizer{stmt};
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count > 0) {
      if (bound + count > parameters.size()) {
        RaiseAdo(DB_E_ERRORSINCOMMAND, u"No value given for one or more required parameters.", kProviderSource);
      }
      std::vector<Variant> mine(parameters.begin() + bound, parameters.begin() + bound + count);
      BindParameters(*this, stmt, mine);
      bound += count;
    }
    // Only the first row-returning statement becomes the result. Load has copied its rows, so the
    // Finalizer may free it at once. Later row-returning statements are stepped and their rows
    // thrown away.
    if (sqlite3_column_count(stmt) > 0 && wantRecords && !result) {
      auto rs = Recordset::Create();
      rs->connection_ = shared_from_this();
      rs->Load(stmt, false, nullptr);
      rs->open_ = true;
      result = rs;
      continue;
    }
    const int before = sqlite3_total_changes(db);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) RaiseProvider(rc);
    affected += sqlite3_total_changes(db) - before;
  }
  if (recordsAffected) *recordsAffected = affected;
  return result;
}

// Binds by position: marker i+1 takes parameters[i], and extra values are ignored. Empty and Null
// bind NULL, Bool binds 0 or 1, the integer types bind int64, real and currency values bind a
// double, and a date binds the canonical text pelmar_getdate produces, so the two compare as text.
// Byte arrays bind as blobs; anything else binds as its UTF-8 text, converted through ToBStr when
// it is not already a string. SQLITE_TRANSIENT makes SQLite copy the text and blobs, since the
// temporaries die after each case.
void BindParameters(Connection& connection, sqlite3_stmt* stmt, const std::vector<Variant>& parameters) {
  const int count = sqlite3_bind_parameter_count(stmt);
  if (static_cast<std::size_t>(count) > parameters.size()) {
    throw ComError(DB_E_ERRORSINCOMMAND, u"No value given for one or more required parameters.", kProviderSource);
  }
  for (int i = 0; i < count; ++i) {
    const Variant& v = parameters[i];
    int rc = SQLITE_OK;
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null:
        rc = sqlite3_bind_null(stmt, i + 1);
        break;
      case VarType::Bool:
        rc = sqlite3_bind_int(stmt, i + 1, v.ToBool() ? 1 : 0);
        break;
      case VarType::I2:
      case VarType::I4:
      case VarType::UI1:
        rc = sqlite3_bind_int64(stmt, i + 1, v.ToLong());
        break;
      case VarType::R4:
      case VarType::R8:
      case VarType::Currency:
        rc = sqlite3_bind_double(stmt, i + 1, v.ToDouble());
        break;
      case VarType::Date: {
        const std::string text = CanonicalDateText(v.ToDate());
        rc = sqlite3_bind_text(stmt, i + 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case VarType::ByteArray: {
        const auto& bytes = v.Bytes();
        rc = sqlite3_bind_blob(stmt, i + 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const std::string text = v.IsString() ? ToUtf8(v.Str()) : ToUtf8(v.ToBStr());
        rc = sqlite3_bind_text(stmt, i + 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) connection.RaiseProvider(rc);
  }
}

// ---- Command

std::shared_ptr<Recordset> Command::Execute(std::int64_t* recordsAffected, int options) {
  if (!connection_) {
    RaiseAdo(adErrInvalidConnection, u"The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
             u"ADODB.Command");
  }
  const std::int32_t saved = connection_->CommandTimeout();
  connection_->SetCommandTimeout(timeout_);
  struct Restore {
    Connection& c;
    std::int32_t t;
    ~Restore() { c.SetCommandTimeout(t); }
  } restore{*connection_, saved};
  return connection_->Execute(text_, parameters_, recordsAffected, options);
}

// ---- Recordset

std::shared_ptr<Recordset> Recordset::Create() { return std::shared_ptr<Recordset>(new Recordset()); }

Recordset::~Recordset() = default;

// Refused while open. The kept INSERT and UPDATE statements belong to the previous connection's
// cache, so they are dropped.
void Recordset::SetActiveConnection(std::shared_ptr<Connection> connection) {
  if (open_) RaiseAdo(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Recordset");
  updateTexts_.clear();
  connection_ = std::move(connection);
}

void Recordset::Open(std::u16string_view source, int cursorType, int lockType, int options) {
  Open(source, {}, cursorType, lockType, options);
}

// The options argument is ignored. An unspecified cursor becomes forward-only and an unspecified
// lock becomes read-only, and only a lock type other than read-only tries for an updatable form.
void Recordset::Open(std::u16string_view source, const std::vector<Variant>& parameters, int cursorType, int lockType,
                     int) {
  if (open_) RaiseAdo(adErrObjectOpen, u"Operation is not allowed when the object is open.", u"ADODB.Recordset");
  if (!connection_ || connection_->State() != adStateOpen) {
    RaiseAdo(adErrInvalidConnection,
             u"The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
             u"ADODB.Recordset");
  }
  connection_->ClearErrors();
  if (cursorType == adOpenUnspecified) cursorType = adOpenForwardOnly;
  if (lockType == adLockUnspecified) lockType = adLockReadOnly;
  OpenStatement(connection_->Translated(source), parameters, cursorType, lockType, lockType != adLockReadOnly);
}

// Only the first statement of the text is compiled and read, because Entry stops at its end.
void Recordset::OpenStatement(const std::string& translated, const std::vector<Variant>& parameters, int cursorType,
                              int lockType, bool tryUpdatable) {
  Connection::CachedEntry* entry = &connection_->Entry(translated);
  sqlite3_stmt* stmt = entry->stmt;
  // A statement over one table can be written back: it is read again with the table's row id in
  // front, which identifies each row for Update.
  bool withRowid = false;
  std::string table;
  if (tryUpdatable && sqlite3_column_count(stmt) > 0) {
    // What the text allows is worked out once per compiled statement.
    const int prepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!entry->rowidChecked || entry->rowidPrepares != prepares) {
      entry->rowidTable.clear();
      entry->rowidSql.clear();
      // Every column must come from the same table. A column without an origin table, such as an
      // expression, or a second table, leaves table empty, and the recordset stays read-only.
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const char* t = sqlite3_column_table_name(stmt, i);
        if (!t || (!table.empty() && table != t)) {
          table.clear();
          break;
        }
        table = t;
      }
      std::string upper = translated;
      std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
      const size_t first = upper.find_first_not_of(" \t\r\n");
      // Only a plain SELECT of one table qualifies. The words are matched anywhere in the text.
      // Example: "SELECT a, b FROM t" becomes "SELECT rowid, a, b FROM t".
      if (!table.empty() && first != std::string::npos && upper.compare(first, 6, "SELECT") == 0 &&
          !ContainsWord(upper, "DISTINCT") && !ContainsWord(upper, "GROUP") && !ContainsWord(upper, "UNION")) {
        entry->rowidTable = table;
        entry->rowidSql = translated;
        entry->rowidSql.insert(first + 6, " rowid,");
      }
      entry->rowidChecked = true;
      entry->rowidPrepares = prepares;
    }
    if (!entry->rowidSql.empty()) {
      table = entry->rowidTable;
      const std::string withId = entry->rowidSql;
      // The form with the row id is kept in the statement cache: a statement opened again (the
      // same text with other parameters) is not compiled again.
      try {
        entry = &connection_->Entry(withId);
        stmt = entry->stmt;
        withRowid = true;
      } catch (const ComError&) {
        connection_->ClearErrors();
      }
    }
  }
  // Raises when there are fewer values than markers. Binding comes after the statement choice,
  // because the rowid form is a different statement.
  BindParameters(*connection_, stmt, parameters);
  Load(stmt, withRowid, entry);
  // Releases the cached statement's read on the file now that Load has copied every row.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  cursorType_ = cursorType;
  lockType_ = lockType;
  // Writing back depends only on having read the rowid form: Update identifies rows by it.
  updatable_ = withRowid;
  baseTable_ = withRowid ? table : std::string();
  open_ = true;
}

namespace {

// The defined size is the number after "(": "NVARCHAR(20)" gives 20 and "DECIMAL(10,2)" gives 10,
// since atoi stops at the comma. NOT NULL is read from the table's metadata only for columns that
// come from a table column; expressions, and columns whose metadata cannot be read, count as
// nullable. attributes is either IsNullable | MayBeNull or 0.
std::shared_ptr<const ColumnLayout> ReadLayout(sqlite3* db, sqlite3_stmt* stmt, int offset, int columns) {
  auto layout = std::make_shared<ColumnLayout>(columns);
  for (int c = 0; c < columns; ++c) {
    ColumnInfo& f = (*layout)[c];
    const char* name = sqlite3_column_name(stmt, c + offset);
    f.name = FromUtf8(name ? name : "");
    const char* decl = sqlite3_column_decltype(stmt, c + offset);
    f.declaredType = AdoTypeOfDeclared(decl);
    if (decl) {
      const char* paren = std::strchr(decl, '(');
      if (paren) f.definedSize = std::atoi(paren + 1);
    }
    const char* table = sqlite3_column_table_name(stmt, c + offset);
    const char* origin = sqlite3_column_origin_name(stmt, c + offset);
    bool nullable = true;
    if (table && origin) {
      f.originTable = table;
      f.originColumn = origin;
      int notNull = 0, primaryKey = 0, autoinc = 0;
      if (sqlite3_table_column_metadata(db, sqlite3_column_database_name(stmt, c + offset), table, origin, nullptr,
                                        nullptr, &notNull, &primaryKey, &autoinc) == SQLITE_OK) {
        nullable = !notNull;
      }
    }
    f.attributes = nullable ? (adFldIsNullable | adFldMayBeNull) : 0;
  }
  return layout;
}

}  // namespace

// withRowid says column 0 is the row id. It is kept in each Row but is not a Field, so field c
// reads statement column c + offset.
void Recordset::Load(sqlite3_stmt* stmt, bool withRowid, Connection::CachedEntry* entry) {
  sqlite3* db = connection_->Handle();
  const int offset = withRowid ? 1 : 0;
  // The first step compiles the statement anew when the schema changed since it was prepared;
  // its columns are known for certain only after it.
  int rc = sqlite3_step(stmt);
  // When the first step fails, the column count of the statement as compiled is still used here;
  // the rc check below raises afterwards.
  const int columns = sqlite3_column_count(stmt) - offset;
  // The column layout is read once per compiled statement.
  if (entry) {
    const int prepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    // The layout is read again after a recompile, a change between the plain and rowid forms, or a
    // changed column count. Otherwise recordsets of the same statement share one layout.
    if (!entry->layout || entry->layoutPrepares != prepares || entry->layoutOffset != offset ||
        entry->layout->size() != static_cast<std::size_t>(columns)) {
      entry->layout = ReadLayout(db, stmt, offset, columns);
      entry->layoutPrepares = prepares;
      entry->layoutOffset = offset;
    }
    layout_ = entry->layout;
  } else {
    layout_ = ReadLayout(db, stmt, offset, columns);
  }
  // Each Field keeps a raw pointer into layout_. The recordset's shared_ptr keeps that layout
  // alive even after the cache entry moves on to a new one.
  fields_.items_.resize(columns);
  for (int c = 0; c < columns; ++c) {
    const ColumnInfo& info = (*layout_)[c];
    Field& f = fields_.items_[c];
    f.owner_ = this;
    f.index_ = c;
    f.info_ = &info;
    f.type_ = info.declaredType;
    f.definedSize_ = info.definedSize;
    f.attributes_ = info.attributes;
  }
  rows_.clear();
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
    Row row;
    if (withRowid) row.rowid = sqlite3_column_int64(stmt, 0);
    row.cells.resize(columns);
    for (int c = 0; c < columns; ++c) {
      Cell& cell = row.cells[c];
      cell.kind = sqlite3_column_type(stmt, c + offset);
      switch (cell.kind) {
        case SQLITE_INTEGER:
          cell.i = sqlite3_column_int64(stmt, c + offset);
          break;
        case SQLITE_FLOAT:
          cell.d = sqlite3_column_double(stmt, c + offset);
          break;
        case SQLITE_TEXT:
          cell.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c + offset)),
                        sqlite3_column_bytes(stmt, c + offset));
          break;
        case SQLITE_BLOB: {
          const void* blob = sqlite3_column_blob(stmt, c + offset);
          // SQLite returns a null pointer for a zero-length blob, so the length is taken only when
          // there is data; an empty blob becomes an empty string.
          cell.s.assign(static_cast<const char*>(blob), blob ? sqlite3_column_bytes(stmt, c + offset) : 0);
          break;
        }
        default:
          break;
      }
    }
    rows_.push_back(std::move(row));
  }
  // On an error the statement is reset, and the partly read rows and the fields are dropped before
  // the error is raised, so none of them remain.
  if (rc != SQLITE_DONE) {
    sqlite3_reset(stmt);
    rows_.clear();
    fields_.items_.clear();
    connection_->RaiseProvider(rc);
  }
  // Columns without a declared type take their type from the first value they hold.
  for (int c = 0; c < columns; ++c) {
    Field& f = fields_.items_[c];
    // A declared type is kept. Every type except the variable-length text and binary types is
    // marked fixed-length.
    if (f.type_ != 0) {
      const int t = f.type_;
      if (t != adVarWChar && t != adVarChar && t != adChar && t != adWChar && t != adLongVarWChar &&
          t != adLongVarChar && t != adLongVarBinary && t != adVarBinary) {
        f.attributes_ |= adFldFixed;
      }
      continue;
    }
    // Example: a column with no declared type holding NULL, then 5, becomes adInteger; one holding
    // only NULL, or no rows at all, stays adVarWChar.
    f.type_ = adVarWChar;
    for (const Row& row : rows_) {
      const int kind = row.cells[c].kind;
      if (kind == SQLITE_NULL) continue;
      f.type_ = kind == SQLITE_INTEGER ? adInteger : kind == SQLITE_FLOAT ? adDouble : kind == SQLITE_BLOB ? adLongVarBinary : adVarWChar;
      break;
    }
  }
  for (auto& f : fields_.items_) {
    // Only columns that come from a table column, in a recordset read with the rowid, are marked
    // updatable. SetCell checks the same condition.
    if (withRowid && !f.info_->originColumn.empty()) f.attributes_ |= adFldUpdatable;
  }
  // An open or reopen starts at the first row with no pending edit. An empty result is at EOF at
  // once.
  pos_ = 0;
  editMode_ = adEditNone;
  edit_.clear();
}

void Recordset::Close() {
  // Closing twice raises. The connection and the kept update statements stay, so the recordset can
  // be opened again on the same connection.
  if (!open_) RaiseAdo(adErrObjectClosed, u"Operation is not allowed when the object is closed.", u"ADODB.Recordset");
  open_ = false;
  rows_.clear();
  fields_.items_.clear();
  edit_.clear();
  editMode_ = adEditNone;
  pos_ = 0;
}

void Recordset::RequireOpen() const {
  if (!open_) RaiseAdo(adErrObjectClosed, u"Operation is not allowed when the object is closed.", u"ADODB.Recordset");
}

// Used by the Field accessors, hence the ADODB.Field source. Any position at or past the end
// raises.
void Recordset::RequireCurrent() const {
  RequireOpen();
  if (pos_ >= rows_.size()) {
    RaiseAdo(adErrNoCurrentRecord,
             u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.",
             u"ADODB.Field");
  }
}

bool Recordset::Eof() const {
  RequireOpen();
  return pos_ >= rows_.size();
}

// True only for an empty recordset. Nothing here moves before the first row, so BOF never arises
// otherwise.
bool Recordset::Bof() const {
  RequireOpen();
  return rows_.empty();
}

std::int32_t Recordset::RecordCount() const {
  RequireOpen();
  // A forward-only cursor reports -1, as ADO does, even though every row is already in memory.
  if (cursorType_ == adOpenForwardOnly) return -1;
  return static_cast<std::int32_t>(rows_.size());
}

void Recordset::MoveFirst() {
  RequireOpen();
  // A pending edit is written before moving. If Update raises, the position stays where it was.
  if (editMode_ != adEditNone) Update();
  pos_ = 0;
}

void Recordset::MoveNext() {
  RequireOpen();
  // Like MoveFirst, a pending edit is saved first. Moving from the last row reaches EOF; moving
  // from EOF raises.
  if (editMode_ != adEditNone) Update();
  if (pos_ >= rows_.size()) {
    RaiseAdo(adErrNoCurrentRecord,
             u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.",
             u"ADODB.Recordset");
  }
  ++pos_;
}

void Recordset::RaiseNotUpdatable() const {
  RaiseAdo(adErrFeatureNotAvailable,
           u"Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.",
           u"ADODB.Recordset");
}

// The new row goes at the end and becomes current. A column left unset is left out of the INSERT,
// so the table's default fills it in the file; the in-memory cell is not read back.
void Recordset::AddNew() {
  RequireOpen();
  if (!updatable_ || lockType_ == adLockReadOnly) RaiseNotUpdatable();
  if (editMode_ != adEditNone) Update();
  Row row;
  row.cells.resize(fields_.items_.size());
  rows_.push_back(std::move(row));
  pos_ = rows_.size() - 1;
  edit_.assign(fields_.items_.size(), std::nullopt);
  editMode_ = adEditAdd;
}

void Recordset::CancelUpdate() {
  RequireOpen();
  // An unsaved new row is removed, and the position is left at EOF. Canceling an edit of an
  // existing row only drops the pending values.
  if (editMode_ == adEditAdd) {
    rows_.pop_back();
    pos_ = rows_.size();
  }
  edit_.clear();
  editMode_ = adEditNone;
}

int Recordset::EditMode() const {
  RequireOpen();
  return editMode_;
}

// With nothing pending, Update only checks that there is a current row, raising at EOF. An edit of
// an existing row with no changed columns writes nothing.
void Recordset::Update() {
  RequireOpen();
  if (editMode_ == adEditNone) {
    if (pos_ >= rows_.size()) RequireCurrent();
    return;
  }
  std::vector<int>& columns = editedColumns_;
  columns.clear();
  for (std::size_t c = 0; c < edit_.size(); ++c) {
    if (edit_[c]) columns.push_back(static_cast<int>(c));
  }
  Row& row = rows_[pos_];
  sqlite3* db = connection_->Handle();
  connection_->ClearErrors();
  if (editMode_ != adEditAdd && columns.empty()) {
    edit_.clear();
    editMode_ = adEditNone;
    return;
  }
  // The statement follows from the table, the kind of edit and the columns written.
  UpdateText* text = nullptr;
  // A statement text is reused when the layout object, edit kind, changed columns and table all
  // match. Up to 8 texts are kept, and the oldest is dropped first.
  for (UpdateText& known : updateTexts_) {
    if (known.layout == layout_ && known.editMode == editMode_ && known.columns == columns &&
        known.table == baseTable_) {
      text = &known;
      break;
    }
  }
  if (!text) {
    std::string sql;
    if (editMode_ == adEditAdd) {
      sql = "INSERT INTO " + QuoteIdent(baseTable_);
      // An AddNew with no values set inserts a row made entirely of defaults.
      if (columns.empty()) {
        sql += " DEFAULT VALUES";
      } else {
        std::string names, marks;
        for (int c : columns) {
          if (!names.empty()) {
            names += ',';
            marks += ',';
          }
          names += QuoteIdent(fields_.items_[c].info_->originColumn);
          marks += '?';
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
      }
    } else {
      sql = "UPDATE " + QuoteIdent(baseTable_) + " SET ";
      for (std::size_t k = 0; k < columns.size(); ++k) {
        if (k) sql += ',';
        sql += QuoteIdent(fields_.items_[columns[k]].info_->originColumn) + "=?";
      }
      sql += " WHERE rowid=?";
    }
    constexpr std::size_t kKeptUpdateTexts = 8;
    if (updateTexts_.size() >= kKeptUpdateTexts) updateTexts_.erase(updateTexts_.begin());
    updateTexts_.push_back(UpdateText{layout_, baseTable_, editMode_, columns, std::move(sql)});
    text = &updateTexts_.back();
  }
  sqlite3_stmt* stmt;
  // A statement pointer kept from an earlier Update is used only when the connection has not
  // released its statements since. Otherwise it is fetched again through the connection's cache.
  if (text->stmt && text->generation == connection_->generation_) {
    stmt = text->stmt;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  } else {
    stmt = connection_->CachedStatement(text->sql);
    text->stmt = stmt;
    text->generation = connection_->generation_;
  }
  int p = 1;
  for (int c : columns) {
    const Cell& cell = *edit_[c];
    switch (cell.kind) {
      case SQLITE_INTEGER:
        sqlite3_bind_int64(stmt, p, cell.i);
        break;
      case SQLITE_FLOAT:
        sqlite3_bind_double(stmt, p, cell.d);
        break;
      case SQLITE_TEXT:
        sqlite3_bind_text(stmt, p, cell.s.data(), static_cast<int>(cell.s.size()), SQLITE_STATIC);
        break;
      case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, p, cell.s.data(), static_cast<int>(cell.s.size()), SQLITE_STATIC);
        break;
      default:
        sqlite3_bind_null(stmt, p);
        break;
    }
    ++p;
  }
  if (editMode_ != adEditAdd) sqlite3_bind_int64(stmt, p, row.rowid);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // The edit stays pending when the provider refuses it, as in ADO.
  if (rc != SQLITE_DONE) connection_->RaiseProvider(rc);
  // A new row learns its rowid here, so a later edit of the same row updates it by that rowid.
  if (editMode_ == adEditAdd) row.rowid = sqlite3_last_insert_rowid(db);
  // The in-memory row takes the written values; the file's values are not read back.
  for (int c : columns) row.cells[c] = std::move(*edit_[c]);
  edit_.clear();
  editMode_ = adEditNone;
}

Fields& Recordset::GetFields() {
  RequireOpen();
  return fields_;
}

const Recordset::Cell& Recordset::CurrentCell(int column) const {
  RequireCurrent();
  // A value set but not yet saved is what Field::Value reads.
  if (editMode_ != adEditNone && edit_[column]) return *edit_[column];
  return rows_[pos_].cells[column];
}

// Converts a stored value to the Variant the column's ADO type calls for. Small integers narrow
// when they fit: SmallInt to I2, TinyInt 0–255 to UI1, otherwise I4; a value beyond int32, such as
// 3000000000, becomes a double. An integer in a currency column counts whole units: 5 becomes
// 5.0000. Date text that parses neither way is returned as the text itself. A storage class the
// type does not cover falls through to the generic switch at the end: an adInteger column holding
// "abc" gives the string "abc".
Variant ReadStoredValue(int adoType, const StoredValue& cell) {
  if (cell.kind == SQLITE_NULL) return Variant::Null();
  switch (adoType) {
    case adBoolean:
      if (cell.kind == SQLITE_TEXT) return Variant(Variant(FromUtf8(cell.s)).ToBool());
      return Variant(cell.kind == SQLITE_FLOAT ? cell.d != 0 : cell.i != 0);
    case adDBTimeStamp:
      if (cell.kind == SQLITE_TEXT) {
        if (auto d = ParseCanonicalDate(cell.s)) return Variant::Date(*d);
        try {
          return Variant::Date(Variant(FromUtf8(cell.s)).ToDate());
        } catch (const ComError&) {
          return Variant(FromUtf8(cell.s));
        }
      }
      return Variant::Date(cell.kind == SQLITE_FLOAT ? cell.d : static_cast<double>(cell.i));
    case adSmallInt:
    case adInteger:
    case adUnsignedTinyInt:
    case adBigInt: {
      if (cell.kind == SQLITE_INTEGER) {
        if (adoType == adSmallInt && cell.i >= INT16_MIN && cell.i <= INT16_MAX) return Variant(static_cast<std::int16_t>(cell.i));
        if (adoType == adUnsignedTinyInt && cell.i >= 0 && cell.i <= 255) return Variant(static_cast<std::uint8_t>(cell.i));
        if (cell.i >= INT32_MIN && cell.i <= INT32_MAX) return Variant(static_cast<std::int32_t>(cell.i));
        return Variant(static_cast<double>(cell.i));
      }
      if (cell.kind == SQLITE_FLOAT) return Variant(cell.d);
      break;
    }
    case adCurrency:
      if (cell.kind == SQLITE_INTEGER) return Variant(Currency::FromScaled(cell.i * Currency::kScale));
      if (cell.kind == SQLITE_FLOAT) return Variant(Currency::FromDouble(cell.d));
      break;
    case adSingle:
      if (cell.kind != SQLITE_TEXT && cell.kind != SQLITE_BLOB) {
        return Variant(static_cast<float>(cell.kind == SQLITE_FLOAT ? cell.d : static_cast<double>(cell.i)));
      }
      break;
    case adDouble:
    case adNumeric:
      if (cell.kind == SQLITE_FLOAT) return Variant(cell.d);
      if (cell.kind == SQLITE_INTEGER) return Variant(static_cast<double>(cell.i));
      break;
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      // A binary column returns its bytes whatever the storage class; a text value gives its UTF-8
      // bytes.
      return Variant(ByteArray(cell.s.begin(), cell.s.end()));
    default:
      break;
  }
  switch (cell.kind) {
    case SQLITE_INTEGER:
      return Variant(ToText(cell.i));
    case SQLITE_FLOAT:
      return Variant(Variant(cell.d).ToBStr());
    case SQLITE_BLOB:
      return Variant(ByteArray(cell.s.begin(), cell.s.end()));
    default:
      return Variant(FromUtf8(cell.s));
  }
}

// Converts a Variant to the value stored for the column's ADO type. Null and Empty store NULL.
// Booleans store 0 or 1, dates the canonical text, currency a double. Returns false, with cell
// reset, when a conversion raises ComError or when a binary column is given something other than a
// byte array. In other columns a byte array stays a blob, and anything else becomes UTF-8 text.
bool ToStoredValue(int adoType, const Variant& value, StoredValue& cell) {
  cell = StoredValue();
  if (value.IsNull() || value.IsEmpty()) return true;
  try {
    switch (adoType) {
      case adBoolean:
        cell.kind = SQLITE_INTEGER;
        cell.i = value.ToBool() ? 1 : 0;
        return true;
      case adDBTimeStamp:
        cell.kind = SQLITE_TEXT;
        cell.s = CanonicalDateText(value.ToDate());
        return true;
      case adSmallInt:
      case adInteger:
      case adUnsignedTinyInt:
      case adBigInt:
        cell.kind = SQLITE_INTEGER;
        cell.i = value.ToLong();
        return true;
      case adCurrency:
        cell.kind = SQLITE_FLOAT;
        cell.d = value.ToCurrency().ToDouble();
        return true;
      case adSingle:
      case adDouble:
      case adNumeric:
        cell.kind = SQLITE_FLOAT;
        cell.d = value.ToDouble();
        return true;
      case adBinary:
      case adVarBinary:
      case adLongVarBinary:
        if (!value.IsByteArray()) break;
        cell.kind = SQLITE_BLOB;
        cell.s.assign(value.Bytes().begin(), value.Bytes().end());
        return true;
      default:
        if (value.IsByteArray()) {
          cell.kind = SQLITE_BLOB;
          cell.s.assign(value.Bytes().begin(), value.Bytes().end());
        } else {
          cell.kind = SQLITE_TEXT;
          cell.s = value.IsString() ? ToUtf8(value.Str()) : ToUtf8(value.ToBStr());
        }
        return true;
    }
  } catch (const ComError&) {
  }
  cell = StoredValue();
  return false;
}

// A value that ToStoredValue refuses raises DB_E_MULTIPLESTEP with the cursor engine as its
// source; nothing is stored.
Recordset::Cell Recordset::ToCell(const Field& field, const Variant& value) const {
  Cell cell;
  if (ToStoredValue(field.type_, value, cell)) return cell;
  RaiseAdo(DB_E_MULTIPLESTEP,
           u"Multiple-step operation generated errors. Check each status value.", u"Microsoft Cursor Engine");
}

// Needs a current row, a recordset that is both updatable and not read-only, and a column that
// comes from a table column. The first value set on a row starts an edit.
void Recordset::SetCell(int column, const Variant& value) {
  RequireCurrent();
  if (!updatable_ || lockType_ == adLockReadOnly) RaiseNotUpdatable();
  const Field& field = fields_.items_[column];
  if (field.info_->originColumn.empty()) RaiseNotUpdatable();
  StoreEdit(column, ToCell(field, value));
}

// The first edit of a row sizes edit_ to one empty slot per field. Setting a column again replaces
// its pending value.
void Recordset::StoreEdit(int column, Cell cell) {
  if (editMode_ == adEditNone) {
    edit_.assign(fields_.items_.size(), std::nullopt);
    editMode_ = adEditInProgress;
  }
  edit_[column] = std::move(cell);
}

// Same checks as SetCell. Typed columns go through ToCell so the text is converted to the column's
// type; other columns take the text without building a Variant.
void Recordset::SetCellText(int column, std::u16string_view text) {
  RequireCurrent();
  if (!updatable_ || lockType_ == adLockReadOnly) RaiseNotUpdatable();
  const Field& field = fields_.items_[column];
  if (field.info_->originColumn.empty()) RaiseNotUpdatable();
  switch (field.type_) {
    case adBoolean:
    case adDBTimeStamp:
    case adSmallInt:
    case adInteger:
    case adUnsignedTinyInt:
    case adBigInt:
    case adCurrency:
    case adSingle:
    case adDouble:
    case adNumeric:
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      // Converted as ToCell converts a string variant.
      StoreEdit(column, ToCell(field, Variant(std::u16string(text))));
      return;
    default: {
      // What ToCell makes of a string variant for any other column: its UTF-8 text.
      Cell cell;
      cell.kind = SQLITE_TEXT;
      cell.s = ToUtf8(text);
      StoreEdit(column, std::move(cell));
    }
  }
}

// ---- Fields and Field

Field& Fields::Item(std::int32_t index) {
  // Valid ordinals run from 0 to Count() - 1; anything else raises adErrItemNotFound.
  if (index < 0 || index >= Count()) {
    RaiseAdo(adErrItemNotFound, u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
             u"ADODB.Fields");
  }
  return items_[index];
}

// Names compare without case. With duplicate names, the first column wins.
Field& Fields::Item(std::u16string_view name) {
  for (auto& f : items_) {
    if (EqualsNoCase(f.info_->name, name)) return f;
  }
  RaiseAdo(adErrItemNotFound, u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
           u"ADODB.Fields");
}

// Converts with the field's type, which may have been inferred from the data, and reads through
// CurrentCell, so a value set but not yet saved is returned.
Variant Field::Value() const { return ReadStoredValue(type_, owner_->CurrentCell(index_)); }

void Field::SetValue(const Variant& value) { owner_->SetCell(index_, value); }

void Field::SetText(std::u16string_view text) { owner_->SetCellText(index_, text); }

}  // namespace pelmar::db
