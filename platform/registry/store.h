#pragma once
// The registry store: the typed, hierarchical key/value store that stands in for the Windows
// registry.
//
// - Keys are paths of names separated by "\" under a root; names compare ignoring case and keep
//   the spelling they were created with. Leading and trailing "\" are ignored; "" is the root.
// - HKEY_CLASSES_ROOT is, as on Windows, the view of HKEY_LOCAL_MACHINE "Software\Classes".
// - Values are typed raw bytes, as Windows keeps them: text (REG_SZ) is UTF-16LE with its
//   terminating zero, a 32-bit number (REG_DWORD) is 4 little-endian bytes. The unnamed default
//   value has the name "". Value names compare ignoring case.
// - Values enumerate in the order they were first written; overwriting keeps the position.
// - Outcomes are the Windows error codes a caller of the registry functions sees.
//
// One store is one SQLite database: the machine's store is the file registry.db under the machine
// root, readable and writable by its owner only. Several processes may use it at once: every write
// is committed before the call returns and every read sees the last committed write; nothing is
// cached. An in-memory store serves unit tests.
//
// Client code reaches the machine's store through Current(); tests replace it with SetCurrent().
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::registry {

enum class Root : std::uint32_t {
  ClassesRoot = 0x80000000,   // HKEY_CLASSES_ROOT (= LocalMachine "Software\Classes")
  CurrentUser = 0x80000001,   // HKEY_CURRENT_USER
  LocalMachine = 0x80000002,  // HKEY_LOCAL_MACHINE
  Users = 0x80000003,         // HKEY_USERS
};

enum class ValueType : std::uint32_t {
  None = 0,          // REG_NONE
  String = 1,        // REG_SZ
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,        // REG_BINARY
  DWord = 4,         // REG_DWORD
  MultiString = 7,   // REG_MULTI_SZ
  QWord = 11,        // REG_QWORD
};

// The root of a predefined key handle value (0x80000002 is HKEY_LOCAL_MACHINE); nothing for
// another value.
std::optional<Root> RootOfHandle(std::int32_t handle);

// The limits of key paths, as the Windows registry has them: a key lies at most 512 levels below
// its root, and a key name holds at most 255 characters.
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyNameLength = 255;
enum class KeyPathCheck { Ok, TooDeep, NameTooLong };
// Checks a path below a root (names between backslashes; empty names are skipped).
KeyPathCheck CheckKeyPath(std::u16string_view path);

// Windows error codes (the LSTATUS of the registry functions).
enum class Status : std::int32_t {
  Ok = 0,                  // ERROR_SUCCESS
  NotFound = 2,            // ERROR_FILE_NOT_FOUND: no such key, or no such value
  AccessDenied = 5,        // ERROR_ACCESS_DENIED
  InvalidParameter = 87,   // ERROR_INVALID_PARAMETER: empty key name, bad root
  MoreData = 234,          // ERROR_MORE_DATA: the data is larger than the caller's buffer
  UnsupportedType = 1630,  // ERROR_UNSUPPORTED_TYPE: the value is not of the type asked for
  StoreFailure = 1009,     // ERROR_BADDB: the store file could not be read or written
};

using Bytes = std::vector<std::uint8_t>;

struct Value {
  ValueType type = ValueType::None;
  Bytes data;
  bool operator==(const Value&) const = default;
};

struct NamedValue {
  std::u16string name;
  Value value;
  bool operator==(const NamedValue&) const = default;
};

// Raw bytes of a text value: UTF-16LE and the terminating zero.
Bytes StringBytes(std::u16string_view text);
// Raw bytes of a 32-bit number.
Bytes DWordBytes(std::uint32_t number);
// The text of text-value bytes, up to the first zero character.
std::u16string TextOfBytes(const Bytes& data);

class Store {
 public:
  // Opens (and creates, owner-only, when missing) a store file.
  static std::shared_ptr<Store> Open(const std::filesystem::path& file);
  // Opens the machine's store: registry.db under the machine root (created when missing).
  static std::shared_ptr<Store> OpenMachine();
  // A private empty store in memory.
  static std::shared_ptr<Store> InMemory();

  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // ---- keys
  bool KeyExists(Root root, std::u16string_view path) const;
  // Creates the key and every missing key above it (RegCreateKeyEx); Ok when it already exists.
  // InvalidParameter for a path beyond the limits above.
  Status CreateKey(Root root, std::u16string_view path);
  // Deletes the key with its values and every key below it (RegDeleteTree + RegDeleteKey).
  // NotFound for a missing key; InvalidParameter for the root itself.
  Status DeleteKey(Root root, std::u16string_view path);
  // Names of the direct subkeys, in creation order; empty for a missing key.
  std::vector<std::u16string> SubKeys(Root root, std::u16string_view path) const;

  // ---- values (the key must exist: NotFound otherwise; writes never create keys)
  Status SetValue(Root root, std::u16string_view path, std::u16string_view name, ValueType type,
                  std::span<const std::uint8_t> data);
  Status GetValue(Root root, std::u16string_view path, std::u16string_view name, Value* out) const;
  // RegQueryValueExW: capacity is the caller's buffer in bytes. When the data is larger the
  // outcome is MoreData, out->type is set and out->data left empty; *required (when given) is
  // always the size of the data.
  Status QueryValue(Root root, std::u16string_view path, std::u16string_view name, std::size_t capacity,
                    Value* out, std::size_t* required = nullptr) const;
  Status DeleteValue(Root root, std::u16string_view path, std::u16string_view name);
  // Every value of the key, in the order first written.
  Status EnumValues(Root root, std::u16string_view path, std::vector<NamedValue>* out) const;
  // The key and every key below it, each before its subkeys and subkeys in creation order:
  // visit(path, values) with the path from the root as given (path, "\", names) and the values
  // in write order. One pass over the tree, whatever its depth. NotFound for a missing key. visit
  // must not call the store.
  using TreeVisitor = std::function<void(const std::u16string& path, const std::vector<NamedValue>& values)>;
  Status VisitTree(Root root, std::u16string_view path, const TreeVisitor& visit) const;

  // ---- typed helpers
  Status SetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string_view text);
  Status SetDWord(Root root, std::u16string_view path, std::u16string_view name, std::uint32_t number);
  Status SetBinary(Root root, std::u16string_view path, std::u16string_view name,
                   std::span<const std::uint8_t> data);
  // Text of a REG_SZ or REG_EXPAND_SZ value (up to its first zero); UnsupportedType for others.
  Status GetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string* out) const;
  // A REG_DWORD value; UnsupportedType for others.
  Status GetDWord(Root root, std::u16string_view path, std::u16string_view name, std::uint32_t* out) const;
  // The bytes of a value of any type.
  Status GetBinary(Root root, std::u16string_view path, std::u16string_view name, Bytes* out) const;

  // ---- the ANSI forms (RegSetValueExA / RegQueryValueExA): text values travel as bytes of the
  // system code page. Bytes are stored as given, widened (include the terminating zero when the
  // caller would); on reading a text value is narrowed before the capacity check, so a text of
  // n characters with its zero needs n + 1 bytes. Other types pass unchanged.
  Status SetValueAnsi(Root root, std::u16string_view path, std::u16string_view name, ValueType type,
                      std::span<const std::uint8_t> data);
  Status QueryValueAnsi(Root root, std::u16string_view path, std::u16string_view name, std::size_t capacity,
                        Value* out, std::size_t* required = nullptr) const;

  // Where the store lives (":memory:" for an in-memory store).
  const std::filesystem::path& File() const;

  class Impl;
  explicit Store(std::unique_ptr<Impl> impl);  // use Open, OpenMachine or InMemory

 private:
  std::unique_ptr<Impl> impl_;
};

// The process's current store. Until SetCurrent is called it is the machine's store, opened at
// first use from the machine root of that moment.
Store& Current();
std::shared_ptr<Store> CurrentShared();
// Replaces the current store (nullptr: back to the machine's store, opened anew at next use).
void SetCurrent(std::shared_ptr<Store> store);

}  // namespace pelmar::registry
