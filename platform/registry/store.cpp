/*
 * Keeps a registry in SQLite: each key is a row linked to its parent, and each value is a row
 * keyed by its key's id and its lower-cased name. A path is first made canonical, with
 * HKEY_CLASSES_ROOT turned into LocalMachine\Software\Classes, and FindKey then walks it one level
 * at a time. The key and value operations run their body through Impl::Guarded, which holds one
 * mutex, opens a transaction and reuses cached prepared statements through Query; a StoreError
 * thrown inside comes back as Status::StoreFailure. Opening a store migrates the first layout
 * before the schema is applied. A process-wide current store is opened on first use.
 */
#include "platform/registry/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::registry {
namespace fs = std::filesystem;

// The cast to unsigned lets the hex constants match a negative int32; any other handle gives
// nullopt.
std::optional<Root> RootOfHandle(std::int32_t handle) {
  switch (static_cast<std::uint32_t>(handle)) {
    case 0x80000000u: return Root::ClassesRoot;
    case 0x80000001u: return Root::CurrentUser;
    case 0x80000002u: return Root::LocalMachine;
    case 0x80000003u: return Root::Users;
  }
  return std::nullopt;
}

// UTF-16LE with the low byte first, plus a closing zero char; u"A" gives 41 00 00 00.
Bytes StringBytes(std::u16string_view text) {
  Bytes b;
  b.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    b.push_back(static_cast<std::uint8_t>(c & 0xFF));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

// Little-endian: 0x12345678 gives 78 56 34 12.
Bytes DWordBytes(std::uint32_t n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
          static_cast<std::uint8_t>(n >> 24)};
}

// Reads UTF-16LE pairs up to the first zero char, and a trailing odd byte is ignored; 41 00 00 00
// 42 00 gives u"A".
std::u16string TextOfBytes(const Bytes& data) {
  std::u16string text;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

namespace {

bool IsText(ValueType t) {
  return t == ValueType::String || t == ValueType::ExpandString || t == ValueType::MultiString;
}

// A key path made canonical: its root (HKEY_CLASSES_ROOT folded into HKEY_LOCAL_MACHINE) and its
// names without empty parts.
struct KeyPath {
  // A Root value as a number; after Canonical it is never ClassesRoot.
  std::uint32_t root = 0;
  std::vector<std::u16string> names;

  // The folded (lower-case) name of level i.
  std::string Fold(size_t i) const { return ToUtf8(ToLower(names[i])); }
};

// Empty parts are dropped, so leading, trailing or doubled backslashes are harmless: ClassesRoot
// with u"\\.txt\\\\x" gives LocalMachine with Software, Classes, .txt, x. Any root other than the
// four gives nullopt.
std::optional<KeyPath> Canonical(Root root, std::u16string_view path) {
  KeyPath k;
  switch (root) {
    case Root::ClassesRoot:
      k.root = static_cast<std::uint32_t>(Root::LocalMachine);
      k.names = {u"Software", u"Classes"};
      break;
    case Root::CurrentUser:
    case Root::LocalMachine:
    case Root::Users:
      k.root = static_cast<std::uint32_t>(root);
      break;
    default:
      return std::nullopt;
  }
  for (auto& part : SplitText(path, u"\\"))
    if (!part.empty()) k.names.push_back(std::move(part));
  return k;
}

// Each key row holds its own name (as written and folded) under its parent, so a key costs its
// name, not its whole path. The three roots have fixed ids.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  root INTEGER NOT NULL,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  fold TEXT NOT NULL,
  name TEXT NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS vals(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  fold TEXT NOT NULL,
  name TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  seq INTEGER NOT NULL,
  PRIMARY KEY(key, fold));
INSERT OR IGNORE INTO keys(id, root, parent, fold, name) VALUES
  (1, 2147483649, NULL, '', ''), (2, 2147483650, NULL, '', ''), (3, 2147483651, NULL, '', '');
PRAGMA user_version = 2;
)sql";

int UserVersion(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    version = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return version;
}

// SQLITE_STATIC is enough because name outlives the single step below.
bool HasTable(sqlite3* db, const char* name) {
  sqlite3_stmt* stmt = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &stmt, nullptr) ==
      SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    found = sqlite3_step(stmt) == SQLITE_ROW;
  }
  sqlite3_finalize(stmt);
  return found;
}

// A store written by the first layout (each key held its whole folded path) is moved to the
// layout above once, keeping every key's id, so values stay with their keys.
bool MoveToLayout2(sqlite3* db, char** err) {
  if (UserVersion(db) != 0 || !HasTable(db, "keys")) return true;
  if (sqlite3_exec(db, "PRAGMA foreign_keys=OFF; BEGIN IMMEDIATE;", nullptr, nullptr, err) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db,
                         "CREATE TABLE keys_v2(id INTEGER PRIMARY KEY, root INTEGER NOT NULL, "
                         "parent INTEGER REFERENCES keys_v2(id) ON DELETE CASCADE, fold TEXT NOT NULL, "
                         "name TEXT NOT NULL, UNIQUE(parent, fold));",
                         nullptr, nullptr, err) == SQLITE_OK;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "SELECT id, root, parent, name FROM keys ORDER BY id", -1, &read, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db, "INSERT INTO keys_v2(id, root, parent, fold, name) VALUES(?, ?, ?, ?, ?)", -1, &write,
                          nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(read) == SQLITE_ROW) {
    const auto text = reinterpret_cast<const char*>(sqlite3_column_text(read, 3));
    const std::string name = text ? std::string(text, sqlite3_column_bytes(read, 3)) : std::string();
    // The fold is made from the key's own name, in the same way KeyPath::Fold makes it.
    const std::string fold = ToUtf8(ToLower(FromUtf8(name)));
    sqlite3_bind_int64(write, 1, sqlite3_column_int64(read, 0));
    sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 1));
    if (sqlite3_column_type(read, 2) == SQLITE_NULL) sqlite3_bind_null(write, 3);
    else sqlite3_bind_int64(write, 3, sqlite3_column_int64(read, 2));
    sqlite3_bind_text(write, 4, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(write, 5, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(write) == SQLITE_DONE;
    sqlite3_reset(write);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  // vals refers to its table by the name keys, so after the rename its rows point at the new
  // table, where every id is unchanged.
  ok = ok && sqlite3_exec(db,
                          "DROP TABLE keys; ALTER TABLE keys_v2 RENAME TO keys; PRAGMA user_version = 2; COMMIT;",
                          nullptr, nullptr, err) == SQLITE_OK;
  // On any failure the old layout stays as it was.
  if (!ok) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  // Foreign keys are switched back on in every case; err is passed only on success, so an earlier
  // migration message is not overwritten.
  return sqlite3_exec(db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, ok ? err : nullptr) == SQLITE_OK && ok;
}

}  // namespace

class Store::Impl {
 public:
  Impl(fs::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}
  // Statements are finalized before the close, since SQLite will not close a connection that still
  // has unfinalized statements.
  ~Impl() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  // One prepared statement, reset and bound for one use.
  class Query {
   public:
    // Works on a cached statement; its destructor resets the statement and clears its bindings so
    // the next Prepare of the same SQL starts clean. Only one Query per statement may be live at a
    // time.
    Query(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Query() {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
    // n_ counts the parameters bound so far, so Binds fill ?1, ?2, ... in the order they are
    // called.
    Query& Bind(std::int64_t v) { sqlite3_bind_int64(stmt_, ++n_, v); return *this; }
    Query& Bind(const std::string& v) { sqlite3_bind_text(stmt_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); return *this; }
    Query& Bind(std::span<const std::uint8_t> v) {
      // An empty blob, not NULL: a value may hold no bytes.
      if (v.empty()) sqlite3_bind_zeroblob(stmt_, ++n_, 0);
      else sqlite3_bind_blob(stmt_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      return *this;
    }
    // True while a row is there; false at the end. Throws on a failure.
    bool Step() {
      // Anything other than a row or the end, such as a lock still busy after the timeout or a
      // constraint failure, throws.
      int rc = sqlite3_step(stmt_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      throw StoreError();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    // The length is taken from column_bytes, so embedded zeros survive; a NULL column gives empty
    // text.
    std::string Text(int col) const {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
      return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
    }
    // SQLite gives a null pointer for a zero-length blob, which here becomes an empty Bytes.
    Bytes Blob(int col) const {
      auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
      return p ? Bytes(p, p + sqlite3_column_bytes(stmt_, col)) : Bytes();
    }

   private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    int n_ = 0;
  };

  // Thrown by Prepare, Exec and Query::Step and caught only in Guarded.
  struct StoreError {};

  // The cache is keyed by the address of the SQL text, so callers pass literals that live as long
  // as the program.
  Query Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) throw StoreError();
      it = statements_.emplace(sql, stmt).first;
    }
    return Query(db_, it->second);
  }

  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw StoreError();
  }

  // A transaction that rolls back unless committed. Writers take the write lock at once, so two
  // processes never dead-lock on an upgrade.
  class Transaction {
   public:
    // A reader uses a deferred BEGIN; both wait up to the busy timeout for a lock.
    Transaction(Impl& impl, bool write) : impl_(impl) { impl_.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    ~Transaction() {
      // Reached without Commit when the body returns early, such as with NotFound, or when a
      // StoreError leaves it; all its writes are then undone.
      if (!done_) sqlite3_exec(impl_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      impl_.Exec("COMMIT");
      // Set only after COMMIT succeeds, so a failed COMMIT is still rolled back.
      done_ = true;
    }

   private:
    Impl& impl_;
    bool done_ = false;
  };

  // The id of the key of the first count levels of k, level by level from its root.
  std::optional<std::int64_t> FindKey(const KeyPath& k, size_t count) {
    // Starts at the store's parentless row for k.root, which the schema inserts, then makes one
    // lookup per level by folded name. count 0 gives the root row, and any missing level gives
    // nullopt.
    std::int64_t id = 0;
    {
      auto q = Prepare("SELECT id FROM keys WHERE root = ? AND parent IS NULL");
      q.Bind(static_cast<std::int64_t>(k.root));
      if (!q.Step()) return std::nullopt;
      id = q.Int(0);
    }
    for (size_t i = 0; i < count; ++i) {
      auto q = Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
      q.Bind(id).Bind(k.Fold(i));
      if (!q.Step()) return std::nullopt;
      id = q.Int(0);
    }
    return id;
  }
  std::optional<std::int64_t> FindKey(const KeyPath& k) { return FindKey(k, k.names.size()); }

  // Runs body under the store's lock, turning store failures into StoreFailure.
  template <class F>
  Status Guarded(F&& body) {
    // The connection is opened with SQLITE_OPEN_NOMUTEX, so this lock is what keeps it to one
    // thread at a time. Exceptions other than StoreError pass through.
    std::lock_guard lock(mutex_);
    try {
      return body();
    } catch (const StoreError&) {
      return Status::StoreFailure;
    }
  }

  fs::path file_;
  sqlite3* db_;
  std::mutex mutex_;
  std::map<const char*, sqlite3_stmt*> statements_;
};

namespace {

std::shared_ptr<Store> OpenDatabase(const fs::path& file, bool inMemory) {
  if (!inMemory) {
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    // Create the file owner-only before SQLite sees it; its journal files take the same mode.
    if (!files::PrepareOwnerOnlyFile(file))
      ThrowHr(E_FAIL, u"The registry store cannot be created: " + FromUtf8(file.string()));
  }
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // db can be null when SQLite could not allocate it, and closing a null handle does nothing.
    std::u16string why = FromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    ThrowHr(E_FAIL, u"The registry store cannot be opened: " + why);
  }
  // Waits up to 30000 ms on another connection's lock before SQLITE_BUSY.
  sqlite3_busy_timeout(db, 30000);
  const char* setup = inMemory ? "PRAGMA foreign_keys=ON;"
                               : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;";
  char* err = nullptr;
  bool ok = sqlite3_exec(db, setup, nullptr, nullptr, &err) == SQLITE_OK;
  // The migration must come first: CREATE TABLE IF NOT EXISTS would keep an old keys table and
  // then set user_version to 2, so the old layout would never be moved.
  if (ok) ok = MoveToLayout2(db, &err);
  if (ok) {
    // One immediate transaction keeps two processes opening at once from interleaving; INSERT OR
    // IGNORE keeps the root rows from doubling.
    std::string schema = std::string("BEGIN IMMEDIATE;") + kSchema + "COMMIT;";
    ok = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
  }
  if (!ok) {
    std::u16string why = FromUtf8(err ? err : "unknown failure");
    sqlite3_free(err);
    sqlite3_close(db);
    ThrowHr(E_FAIL, u"The registry store cannot be prepared: " + why);
  }
  // File() then reports ":memory:" for an in-memory store.
  return std::shared_ptr<Store>(new Store(std::make_unique<Store::Impl>(inMemory ? fs::path(":memory:") : file, db)));
}

}  // namespace

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;

std::shared_ptr<Store> Store::Open(const fs::path& file) { return OpenDatabase(file, false); }
std::shared_ptr<Store> Store::OpenMachine() {
  files::EnsureMachineRoot();
  return Open(files::RegistryFile());
}
std::shared_ptr<Store> Store::InMemory() { return OpenDatabase({}, true); }

const fs::path& Store::File() const { return impl_->file_; }

// A bad root or a store failure also gives false.
bool Store::KeyExists(Root root, std::u16string_view path) const {
  auto k = Canonical(root, path);
  if (!k) return false;
  bool found = false;
  impl_->Guarded([&] {
    found = impl_->FindKey(*k).has_value();
    return Status::Ok;
  });
  return found;
}

// Empty parts are length-checked but do not add to the depth: u"a\\\\b" has depth 2. Only the
// given path is counted, not the Software\Classes that Canonical adds for ClassesRoot.
KeyPathCheck CheckKeyPath(std::u16string_view path) {
  std::size_t depth = 0;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find(u'\\'), path.size());
    if (end > kMaxKeyNameLength) return KeyPathCheck::NameTooLong;
    if (end > 0 && ++depth > kMaxKeyDepth) return KeyPathCheck::TooDeep;
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return KeyPathCheck::Ok;
}

// Creating a key that already exists gives Ok and changes nothing, and a key keeps the spelling of
// its first creation. With u"A\\B\\C" where only A exists, A is found, then B and C are inserted
// without further lookups.
Status Store::CreateKey(Root root, std::u16string_view path) {
  if (CheckKeyPath(path) != KeyPathCheck::Ok) return Status::InvalidParameter;
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, true);
    // Down the path level by level: each level found or made once.
    std::int64_t parent = *impl_->FindKey(*k, 0);
    bool missing = false;
    for (size_t i = 0; i < k->names.size(); ++i) {
      const std::string fold = k->Fold(i);
      if (!missing) {
        auto q = impl_->Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
        q.Bind(parent).Bind(fold);
        if (q.Step()) {
          parent = q.Int(0);
          continue;
        }
        missing = true;
      }
      auto q = impl_->Prepare("INSERT INTO keys(root, parent, fold, name) VALUES(?, ?, ?, ?)");
      q.Bind(static_cast<std::int64_t>(k->root)).Bind(parent).Bind(fold).Bind(ToUtf8(k->names[i]));
      q.Step();
      // The new row's id becomes the parent of the next level.
      parent = sqlite3_last_insert_rowid(impl_->db_);
    }
    tx.Commit();
    return Status::Ok;
  });
}

Status Store::DeleteKey(Root root, std::u16string_view path) {
  auto k = Canonical(root, path);
  // A root itself cannot be deleted, but ClassesRoot with an empty path still has two names and
  // deletes LocalMachine\Software\Classes.
  if (!k || k->names.empty()) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, true);
    const auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    // The keys below and the values of all of them go with it (ON DELETE CASCADE).
    auto q = impl_->Prepare("DELETE FROM keys WHERE id = ?");
    q.Bind(*id);
    q.Step();
    tx.Commit();
    return Status::Ok;
  });
}

// Subkey names in creation order, as first written; a missing key or a store failure gives an
// empty list.
std::vector<std::u16string> Store::SubKeys(Root root, std::u16string_view path) const {
  std::vector<std::u16string> names;
  auto k = Canonical(root, path);
  if (!k) return names;
  impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, false);
    auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    auto q = impl_->Prepare("SELECT name FROM keys WHERE parent = ? ORDER BY id");
    q.Bind(*id);
    while (q.Step()) names.push_back(FromUtf8(q.Text(0)));
    return Status::Ok;
  });
  return names;
}

Status Store::SetValue(Root root, std::u16string_view path, std::u16string_view name, ValueType type,
                       std::span<const std::uint8_t> data) {
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, true);
    auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    // Names match case-insensitively. On a conflict only the type and data change, so the name as
    // first written and its seq stay, and an overwritten value keeps its place in enumeration. A
    // new value gets one more than the key's highest seq: with seqs 1 and 2, deleting 2 and adding
    // a value gives 2 again.
    auto q = impl_->Prepare(
        "INSERT INTO vals(key, fold, name, type, data, seq) "
        "VALUES(?1, ?2, ?3, ?4, ?5, (SELECT COALESCE(MAX(seq), 0) + 1 FROM vals WHERE key = ?1)) "
        "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    // Binds ?1 to ?5 in order; ?1 is used twice in the SQL.
    q.Bind(*id).Bind(ToUtf8(ToLower(name))).Bind(ToUtf8(name)).Bind(static_cast<std::int64_t>(type)).Bind(data);
    q.Step();
    tx.Commit();
    return Status::Ok;
  });
}

// out may be null to test only whether the value exists.
Status Store::GetValue(Root root, std::u16string_view path, std::u16string_view name, Value* out) const {
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, false);
    const auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    auto q = impl_->Prepare("SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    q.Bind(*id).Bind(ToUtf8(ToLower(name)));
    if (!q.Step()) return Status::NotFound;
    if (out) {
      out->type = static_cast<ValueType>(q.Int(0));
      out->data = q.Blob(1);
    }
    return Status::Ok;
  });
}

namespace {
// required always gets the full size. When it does not fit, out keeps only the type: a 4-byte
// DWORD with capacity 0 gives MoreData and required 4.
Status FitInto(Value& v, std::size_t capacity, Value* out, std::size_t* required) {
  if (required) *required = v.data.size();
  if (v.data.size() > capacity) {
    if (out) *out = Value{v.type, {}};
    return Status::MoreData;
  }
  if (out) *out = std::move(v);
  return Status::Ok;
}
}  // namespace

Status Store::QueryValue(Root root, std::u16string_view path, std::u16string_view name, std::size_t capacity,
                         Value* out, std::size_t* required) const {
  Value v;
  Status s = GetValue(root, path, name, &v);
  if (s != Status::Ok) return s;
  return FitInto(v, capacity, out, required);
}

Status Store::DeleteValue(Root root, std::u16string_view path, std::u16string_view name) {
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, true);
    auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    auto q = impl_->Prepare("DELETE FROM vals WHERE key = ? AND fold = ?");
    q.Bind(*id).Bind(ToUtf8(ToLower(name)));
    q.Step();
    // sqlite3_changes tells whether a row matched; a missing value gives NotFound.
    bool deleted = sqlite3_changes(impl_->db_) > 0;
    tx.Commit();
    return deleted ? Status::Ok : Status::NotFound;
  });
}

Status Store::EnumValues(Root root, std::u16string_view path, std::vector<NamedValue>* out) const {
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  // Cleared before the lookup, so on NotFound out is empty.
  out->clear();
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, false);
    auto id = impl_->FindKey(*k);
    if (!id) return Status::NotFound;
    auto q = impl_->Prepare("SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq");
    q.Bind(*id);
    while (q.Step()) out->push_back({FromUtf8(q.Text(0)), {static_cast<ValueType>(q.Int(1)), q.Blob(2)}});
    return Status::Ok;
  });
}

// Visits depth-first with an explicit stack, each key before its subkeys and subkeys in creation
// order, all inside one read transaction. If top A has subkeys B and C and B has D, the order is
// A, A\B, A\B\D, A\C. visit runs while the store's mutex is held, so it must not call back into
// this store.
Status Store::VisitTree(Root root, std::u16string_view path, const TreeVisitor& visit) const {
  auto k = Canonical(root, path);
  if (!k) return Status::InvalidParameter;
  return impl_->Guarded([&] {
    Impl::Transaction tx(*impl_, false);
    const auto top = impl_->FindKey(*k);
    if (!top) return Status::NotFound;
    struct Pending {
      std::int64_t id;
      std::u16string path;
    };
    std::vector<Pending> pending{{*top, std::u16string(path)}};
    std::vector<NamedValue> values;
    std::vector<Pending> children;
    while (!pending.empty()) {
      Pending key = std::move(pending.back());
      pending.pop_back();
      values.clear();
      {
        auto q = impl_->Prepare("SELECT name, type, data FROM vals WHERE key = ? ORDER BY seq");
        q.Bind(key.id);
        while (q.Step()) values.push_back({FromUtf8(q.Text(0)), {static_cast<ValueType>(q.Int(1)), q.Blob(2)}});
      }
      visit(key.path, values);
      children.clear();
      {
        auto q = impl_->Prepare("SELECT id, name FROM keys WHERE parent = ? ORDER BY id");
        q.Bind(key.id);
        while (q.Step())
          children.push_back({q.Int(0), key.path.empty() ? FromUtf8(q.Text(1)) : key.path + u"\\" + FromUtf8(q.Text(1))});
      }
      // Taken from the back: the first subkey comes next.
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(std::move(*it));
    }
    return Status::Ok;
  });
}

Status Store::SetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string_view text) {
  // Stored with its closing zero, via StringBytes.
  return SetValue(root, path, name, ValueType::String, StringBytes(text));
}

Status Store::SetDWord(Root root, std::u16string_view path, std::u16string_view name, std::uint32_t number) {
  return SetValue(root, path, name, ValueType::DWord, DWordBytes(number));
}

Status Store::SetBinary(Root root, std::u16string_view path, std::u16string_view name,
                        std::span<const std::uint8_t> data) {
  return SetValue(root, path, name, ValueType::Binary, data);
}

Status Store::GetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string* out) const {
  Value v;
  Status s = GetValue(root, path, name, &v);
  if (s != Status::Ok) return s;
  // MultiString is refused; the text stops at the first zero char.
  if (v.type != ValueType::String && v.type != ValueType::ExpandString) return Status::UnsupportedType;
  *out = TextOfBytes(v.data);
  return Status::Ok;
}

Status Store::GetDWord(Root root, std::u16string_view path, std::u16string_view name, std::uint32_t* out) const {
  Value v;
  Status s = GetValue(root, path, name, &v);
  if (s != Status::Ok) return s;
  // Exactly four bytes are required, whatever the type claims.
  if (v.type != ValueType::DWord || v.data.size() != 4) return Status::UnsupportedType;
  *out = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<std::uint32_t>(v.data[3]) << 24);
  return Status::Ok;
}

Status Store::GetBinary(Root root, std::u16string_view path, std::u16string_view name, Bytes* out) const {
  Value v;
  Status s = GetValue(root, path, name, &v);
  // Accepts any value type.
  if (s == Status::Ok) *out = std::move(v.data);
  return s;
}

Status Store::SetValueAnsi(Root root, std::u16string_view path, std::u16string_view name, ValueType type,
                           std::span<const std::uint8_t> data) {
  // Only text types are converted from ANSI to UTF-16LE; other types are stored as given.
  if (!IsText(type)) return SetValue(root, path, name, type, data);
  std::u16string wide = FromAnsi(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  Bytes b = StringBytes(wide);
  b.resize(b.size() - 2);  // exactly the bytes given, no zero added
  return SetValue(root, path, name, type, b);
}

Status Store::QueryValueAnsi(Root root, std::u16string_view path, std::u16string_view name, std::size_t capacity,
                             Value* out, std::size_t* required) const {
  Value v;
  Status s = GetValue(root, path, name, &v);
  if (s != Status::Ok) return s;
  if (IsText(v.type)) {
    std::u16string wide;
    // Unlike TextOfBytes, this does not stop at a zero char, so closing and inner zeros are
    // narrowed too; required is then the ANSI size.
    for (size_t i = 0; i + 1 < v.data.size(); i += 2) wide.push_back(static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8)));
    std::string narrow = ToAnsi(wide);
    v.data.assign(narrow.begin(), narrow.end());
  }
  return FitInto(v, capacity, out, required);
}

namespace {
std::mutex g_currentMutex;
// Guarded by g_currentMutex.
std::shared_ptr<Store> g_current;
}  // namespace

std::shared_ptr<Store> CurrentShared() {
  std::lock_guard lock(g_currentMutex);
  // If OpenMachine throws, g_current stays empty and the next call tries again.
  if (!g_current) g_current = Store::OpenMachine();
  return g_current;
}

// The reference stays valid only while some owner, such as g_current, keeps the store; SetCurrent
// can release it.
Store& Current() { return *CurrentShared(); }

// Passing null makes the next CurrentShared open the machine store again.
void SetCurrent(std::shared_ptr<Store> store) {
  std::lock_guard lock(g_currentMutex);
  g_current = std::move(store);
}

}  // namespace pelmar::registry
