#pragma once
// ADO-shaped access to the local database over SQLite: Connection, Recordset, Fields, Field and
// Command with bound parameters.
//
// Connection texts:
//   "Provider=SQLOLEDB.1;...;Data Source=S;Initial Catalog=C;..."  -> the database file of
//       catalog C on server S under the machine root (see DatabaseFile); it must exist.
//   "DSN=Name"  -> the ODBC data source: its server and database come from the registry's ODBC
//       data-source keys (see SetDataSourceResolver).
//   "Provider=MSDASQL.1;...;Data Source=Name" and "PROVIDER=MSDataShape;DATA PROVIDER=MSDASQL.1;
//       ...;Data Source=Name"  -> the same ODBC data source.
// Every failure raises pelmar::ComError with the HRESULT ADO would give, and provider failures are
// also listed in the connection's Errors collection.
//
// A recordset opened with a keyset cursor keeps its membership from the open; AddNew then Update
// inserts a row, setting fields then Update changes the current row, CancelUpdate drops the edit.
// Values of the outside world go into SQL as "?" parameters, never pasted into the text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/db/ado.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pelmar::db {

class Recordset;

// What a statement's columns are, read once per prepared statement: name, declared type and size,
// whether NULL is allowed, and the table column it comes from (empty for an expression).
struct ColumnInfo {
  std::u16string name;
  int declaredType = 0;  // 0 when the column has no declared type
  std::int32_t definedSize = 0;
  std::int32_t attributes = 0;
  std::string originTable;
  std::string originColumn;
};
using ColumnLayout = std::vector<ColumnInfo>;

// One entry of a connection's Errors collection.
struct Error {
  std::int32_t Number = 0;
  std::u16string Description;
  std::u16string Source;
  std::u16string SQLState;
  std::int32_t NativeError = 0;
};

// Server and database of a data source.
struct DataSource {
  std::u16string server;
  std::u16string catalog;
};

// Resolves a data-source name ("PelmarClient") to its server and database; nothing when unknown.
using DataSourceResolver = std::function<std::optional<DataSource>(std::u16string_view dsn)>;
// Installs the resolver for "DSN=" texts (nullptr restores the registry-backed default).
void SetDataSourceResolver(DataSourceResolver resolver);

// The file that holds catalog C of server S: <machine root>/databases/<s>/<c>.db, names folded to
// lower case ("(local)", "." and "localhost" all name the local server "local"). Raises
// E_INVALIDARG for names that could leave that folder.
std::filesystem::path DatabaseFile(std::u16string_view server, std::u16string_view catalog);
// Creates an empty database file for the catalog when missing (installation and tests).
std::filesystem::path CreateDatabase(std::u16string_view server, std::u16string_view catalog);
// How many Connection objects of this process have the database file open (a connection holds no
// lock on a file that does not read, so this is how a restore knows it is still in use).
int OpenConnectionCount(const std::filesystem::path& file);

// A value as SQLite keeps it in a column: its storage class (SQLITE_INTEGER … SQLITE_NULL, 5) and
// its content (text and byte strings in s).
struct StoredValue {
  int kind = 5;
  std::int64_t i = 0;
  double d = 0;
  std::string s;
};
// What Field::Value gives for a stored value of a column of that ADO type.
Variant ReadStoredValue(int adoType, const StoredValue& cell);
// What Field::SetValue stores for the value in a column of that ADO type; false where it raises
// DB_E_MULTIPLESTEP (a text that is no date for a DATETIME column, …).
bool ToStoredValue(int adoType, const Variant& value, StoredValue& cell);

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  static std::shared_ptr<Connection> Create();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the connection text; user and password are accepted as ADO takes them and not checked.
  void Open(std::u16string_view connectionString, std::u16string_view user = {}, std::u16string_view password = {},
            int options = -1);
  void Close();
  int State() const { return db_ ? adStateOpen : adStateClosed; }
  const std::u16string& ConnectionString() const { return connectionString_; }

  // Seconds a statement waits for a locked database before it fails with "Timeout expired";
  // 0 waits without limit. 30 by default, as in ADO.
  std::int32_t CommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(std::int32_t seconds);

  // Runs SQL. With adExecuteNoRecords in options nothing is returned; otherwise a statement that
  // yields rows gives a forward-only, read-only recordset.
  std::shared_ptr<Recordset> Execute(std::u16string_view sql, std::int64_t* recordsAffected = nullptr,
                                     int options = adCmdUnspecified);
  std::shared_ptr<Recordset> Execute(std::u16string_view sql, const std::vector<Variant>& parameters,
                                     std::int64_t* recordsAffected = nullptr, int options = adCmdUnspecified);

  const std::vector<Error>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // The layout a RESTORE DATABASE run on this connection requires of the backup: the local
  // database's schema as CREATE TABLE text (see admin_statements.h). Empty by default: a restore
  // then fails, as there is nothing to check the backup against.
  void SetRestoreSchema(std::string_view schema) { restoreSchema_ = std::string(schema); }

  // Internal: the open handle (raises adErrObjectClosed when closed), a cached prepared statement
  // for SQL already translated, the translation of a statement text (kept per connection), and
  // the record of a provider failure.
  sqlite3* Handle();
  sqlite3_stmt* CachedStatement(const std::string& sql);
  const std::string& Translated(std::u16string_view sql);
  [[noreturn]] void RaiseProvider(int sqliteCode, const std::string& context = {});

 private:
  friend class Recordset;
  struct CachedEntry;
  Connection() = default;
  void ReleaseStatements();
  // The cache entry of SQL already translated, prepared when missing (raises what the provider
  // reports). The entry stays valid until the next call that may prepare another statement.
  CachedEntry& Entry(const std::string& sql);
  // The same for a text that is exactly one statement; nullptr for any other text (blanks only,
  // several statements), which is then not kept.
  CachedEntry* WholeStatement(const std::string& sql);

  sqlite3* db_ = nullptr;
  std::u16string connectionString_;
  std::string file_;  // the database file while open, as counted by OpenConnectionCount
  std::string restoreSchema_;
  std::int32_t commandTimeout_ = 30;
  std::vector<Error> errors_;
  struct StatementCache;
  std::unique_ptr<StatementCache> cache_;
  // Counts the times the cache let its statements go; a statement kept elsewhere is valid only
  // while this is unchanged.
  std::uint64_t generation_ = 0;
};

class Field {
 public:
  const std::u16string& Name() const { return info_->name; }
  // ADO data type code from the declared column type.
  int Type() const { return type_; }
  std::int32_t Attributes() const { return attributes_; }
  std::int32_t DefinedSize() const { return definedSize_; }
  // The value in the current row (or in the pending edit).
  Variant Value() const;
  void SetValue(const Variant& value);
  // SetValue of the text as a string variant; a text column takes it without the variant.
  void SetText(std::u16string_view text);

 private:
  friend class Recordset;
  friend class Fields;
  Recordset* owner_ = nullptr;
  int index_ = 0;
  const ColumnInfo* info_ = nullptr;  // in the recordset's layout
  int type_ = adVarWChar;
  std::int32_t attributes_ = 0;
  std::int32_t definedSize_ = 0;
};

class Fields {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // By position (0-based) or by name, without regard to case; adErrItemNotFound when absent.
  Field& Item(std::int32_t index);
  Field& Item(std::u16string_view name);
  Field& operator[](std::int32_t index) { return Item(index); }
  Field& operator[](std::u16string_view name) { return Item(name); }

 private:
  friend class Recordset;
  std::vector<Field> items_;
};

class Recordset : public std::enable_shared_from_this<Recordset> {
 public:
  static std::shared_ptr<Recordset> Create();
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  void SetActiveConnection(std::shared_ptr<Connection> connection);
  const std::shared_ptr<Connection>& ActiveConnection() const { return connection_; }

  void Open(std::u16string_view source, int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly,
            int options = adCmdUnspecified);
  void Open(std::u16string_view source, const std::vector<Variant>& parameters, int cursorType = adOpenForwardOnly,
            int lockType = adLockReadOnly, int options = adCmdUnspecified);
  // Closes; a pending edit is dropped.
  void Close();
  int State() const { return open_ ? adStateOpen : adStateClosed; }
  int CursorType() const { return cursorType_; }
  int LockType() const { return lockType_; }

  bool Eof() const;
  bool Bof() const;
  // Rows of a keyset cursor; -1 for a forward-only one, as ADO reports it.
  std::int32_t RecordCount() const;
  void MoveFirst();
  void MoveNext();

  void AddNew();
  void Update();
  void CancelUpdate();
  int EditMode() const;

  Fields& GetFields();

 private:
  friend class Field;
  friend class Connection;
  using Cell = StoredValue;
  struct Row {
    std::int64_t rowid = 0;
    std::vector<Cell> cells;
  };

  Recordset() = default;
  void OpenStatement(const std::string& translated, const std::vector<Variant>& parameters, int cursorType,
                     int lockType, bool tryUpdatable);
  // Reads the rows of a statement; entry (when the statement is a cached one) keeps its column
  // layout for the next open.
  void Load(sqlite3_stmt* stmt, bool withRowid, Connection::CachedEntry* entry);
  void RequireOpen() const;
  void RequireCurrent() const;
  const Cell& CurrentCell(int column) const;
  Cell ToCell(const Field& field, const Variant& value) const;
  void SetCell(int column, const Variant& value);
  void SetCellText(int column, std::u16string_view text);
  void StoreEdit(int column, Cell cell);
  [[noreturn]] void RaiseNotUpdatable() const;

  std::shared_ptr<Connection> connection_;
  bool open_ = false;
  int cursorType_ = adOpenForwardOnly;
  int lockType_ = adLockReadOnly;
  bool updatable_ = false;
  std::string baseTable_;
  std::shared_ptr<const ColumnLayout> layout_;
  Fields fields_;
  std::vector<Row> rows_;
  std::size_t pos_ = 0;
  int editMode_ = adEditNone;
  std::vector<std::optional<Cell>> edit_;
  // The statements of recent Updates, for the next one with the same columns (rows added or
  // changed one after another, possibly in turn over two or three tables).
  struct UpdateText {
    std::shared_ptr<const ColumnLayout> layout;
    std::string table;
    int editMode = adEditNone;
    std::vector<int> columns;
    std::string sql;
    sqlite3_stmt* stmt = nullptr;   // as the connection's cache held it
    std::uint64_t generation = 0;  // of the connection's cache then
  };
  std::vector<UpdateText> updateTexts_;
  std::vector<int> editedColumns_;
};

// A statement with bound parameters: CommandText with "?" placeholders and the values in order.
class Command {
 public:
  void SetActiveConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }
  void SetCommandText(std::u16string text) { text_ = std::move(text); }
  const std::u16string& CommandText() const { return text_; }
  std::int32_t CommandTimeout() const { return timeout_; }
  void SetCommandTimeout(std::int32_t seconds) { timeout_ = seconds; }
  std::vector<Variant>& Parameters() { return parameters_; }
  // As Connection::Execute, under the command's time-out.
  std::shared_ptr<Recordset> Execute(std::int64_t* recordsAffected = nullptr, int options = adCmdUnspecified);

 private:
  std::shared_ptr<Connection> connection_;
  std::u16string text_;
  std::int32_t timeout_ = 30;
  std::vector<Variant> parameters_;
};

// Binds the parameters of a statement (1-based "?" positions) in the local database's forms:
// dates as canonical text, booleans as 1 and 0, Currency as a number.
void BindParameters(Connection& connection, sqlite3_stmt* stmt, const std::vector<Variant>& parameters);

}  // namespace pelmar::db
