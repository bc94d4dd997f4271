/*
 * Tests a hierarchical key and value store with registry rules, running the parameterized cases
 * once on an in-memory store and once on the machine's file-backed store. Those cases cover
 * case-insensitive names that keep their first spelling, typed values, status codes, enumeration
 * order, recursive deletion, the classes-root alias, ANSI byte forms and path limits. Separate
 * suites check three more things: stores on one file, in one process or across a fork, see each
 * other's writes; the file and its folder are owner-only; the process-wide current store can be
 * swapped. A last suite checks that a database of an earlier table layout is migrated when opened.
 */
#include "platform/registry/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/machine.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::registry {
namespace {

constexpr auto HKLM = Root::LocalMachine;
// SetUp creates this key, so every parameterized case can rely on it and on its parent levels
// existing.
constexpr std::u16string_view kPelmar = u"Software\\Torvane\\Ulvo\\Pelmar";

// Every case runs on both kinds of store.
class StoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // A true parameter opens the machine's file store and false a new in-memory one, matching the
    // File and Memory names given at instantiation.
    store_ = GetParam() ? Store::OpenMachine() : Store::InMemory();
    // CreateKey also makes the missing levels above the last one, so Software, Torvane and Ulvo
    // exist afterwards too.
    ASSERT_EQ(store_->CreateKey(HKLM, kPelmar), Status::Ok);
  }
  Store& s() { return *store_; }
  std::shared_ptr<Store> store_;
};

// The name generator makes the test names end in File or Memory rather than in the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(Kinds, StoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(StoreTest, KeysAreCaseInsensitiveAndKeepTheirSpelling) {
  EXPECT_TRUE(s().KeyExists(HKLM, u"SOFTWARE\\torvane\\ULVO\\pelmar"));
  // A leading and a trailing backslash are ignored, so this names the intermediate level that
  // SetUp's CreateKey made.
  EXPECT_TRUE(s().KeyExists(HKLM, u"\\Software\\Torvane\\"));
  EXPECT_FALSE(s().KeyExists(HKLM, u"Software\\Torvane\\Other"));
  // Only the new last level UI takes this call's spelling; the levels that already exist keep
  // theirs, as the SubKeys results below show with Pelmar.
  EXPECT_EQ(s().CreateKey(HKLM, u"software\\torvane\\ulvo\\PELMAR\\UI"), Status::Ok);
  EXPECT_EQ(s().SubKeys(HKLM, u"Software\\Torvane\\Ulvo"), std::vector<std::u16string>{u"Pelmar"});
  EXPECT_EQ(s().SubKeys(HKLM, kPelmar), std::vector<std::u16string>{u"UI"});
  // Roots are separate trees: the same path under CurrentUser was never created.
  EXPECT_FALSE(s().KeyExists(Root::CurrentUser, kPelmar));
}

TEST_P(StoreTest, TypedValuesRoundTrip) {
  // A 21-byte buffer checks that binary data keeps its exact length.
  const Bytes key21(21, 0xA5);
  EXPECT_EQ(s().SetString(HKLM, kPelmar, u"Installation Path", u"C:\\Program Files\\Torvane\\Pelmar\\"), Status::Ok);
  EXPECT_EQ(s().SetDWord(HKLM, kPelmar, u"Full Online", 0xFFFFFFFF), Status::Ok);
  EXPECT_EQ(s().SetBinary(HKLM, kPelmar, u"Server Public Key", key21), Status::Ok);
  // The empty name is the key's default value; it is written and read like any other name.
  EXPECT_EQ(s().SetString(HKLM, kPelmar, u"", u"{machine}"), Status::Ok);
  // An empty binary value is valid and reads back as zero bytes, not as NotFound.
  EXPECT_EQ(s().SetBinary(HKLM, kPelmar, u"Empty", {}), Status::Ok);

  std::u16string text;
  std::uint32_t number = 0;
  Bytes bytes;
  // Value names are looked up ignoring case as well.
  EXPECT_EQ(s().GetString(HKLM, kPelmar, u"installation path", &text), Status::Ok);
  EXPECT_EQ(text, u"C:\\Program Files\\Torvane\\Pelmar\\");
  EXPECT_EQ(s().GetDWord(HKLM, kPelmar, u"FULL ONLINE", &number), Status::Ok);
  EXPECT_EQ(number, 0xFFFFFFFFu);
  EXPECT_EQ(s().GetBinary(HKLM, kPelmar, u"Server Public Key", &bytes), Status::Ok);
  EXPECT_EQ(bytes, key21);
  EXPECT_EQ(s().GetString(HKLM, kPelmar, u"", &text), Status::Ok);
  EXPECT_EQ(text, u"{machine}");
  EXPECT_EQ(s().GetBinary(HKLM, kPelmar, u"Empty", &bytes), Status::Ok);
  EXPECT_TRUE(bytes.empty());

  Value raw;
  // The raw form shows how a string is stored rather than how GetString returns it.
  EXPECT_EQ(s().GetValue(HKLM, kPelmar, u"", &raw), Status::Ok);
  EXPECT_EQ(raw.type, ValueType::String);
  EXPECT_EQ(raw.data.size(), 20u);  // nine characters and the zero, two bytes each
}

TEST_P(StoreTest, WindowsErrorOutcomes) {
  std::u16string text;
  std::uint32_t number = 0;
  Value v;
  // Missing key, missing value.
  EXPECT_EQ(s().GetString(HKLM, u"Software\\Nowhere", u"X", &text), Status::NotFound);
  EXPECT_EQ(s().GetString(HKLM, kPelmar, u"Missing", &text), Status::NotFound);
  EXPECT_EQ(s().SetString(HKLM, u"Software\\Nowhere", u"X", u"y"), Status::NotFound);  // writes never create keys
  EXPECT_FALSE(s().KeyExists(HKLM, u"Software\\Nowhere"));
  // Wrong type.
  s().SetString(HKLM, kPelmar, u"Text", u"1");
  s().SetDWord(HKLM, kPelmar, u"Number", 1);
  // Typed getters refuse a value of another type with UnsupportedType instead of converting it,
  // even when the string holds a number.
  EXPECT_EQ(s().GetDWord(HKLM, kPelmar, u"Text", &number), Status::UnsupportedType);
  EXPECT_EQ(s().GetString(HKLM, kPelmar, u"Number", &text), Status::UnsupportedType);
  // Data larger than the caller's buffer: the size needed comes back.
  std::size_t required = 0;
  // Text holds "1" and its terminating zero, 2 × 2 = 4 bytes; a buffer of 3 is one byte short, so
  // the call gives MoreData, sets required to 4 and the type, and leaves the data empty.
  EXPECT_EQ(s().QueryValue(HKLM, kPelmar, u"Text", 3, &v, &required), Status::MoreData);
  EXPECT_EQ(required, 4u);
  EXPECT_EQ(v.type, ValueType::String);
  EXPECT_TRUE(v.data.empty());
  // A buffer of exactly the required size is enough.
  EXPECT_EQ(s().QueryValue(HKLM, kPelmar, u"Text", 4, &v, &required), Status::Ok);
  EXPECT_EQ(v.data, StringBytes(u"1"));
  // Deleting what is not there.
  EXPECT_EQ(s().DeleteValue(HKLM, kPelmar, u"Missing"), Status::NotFound);
  EXPECT_EQ(s().DeleteKey(HKLM, u"Software\\Nowhere"), Status::NotFound);
  // An empty path gives InvalidParameter rather than NotFound.
  EXPECT_EQ(s().DeleteKey(HKLM, u""), Status::InvalidParameter);
  // A Root made by casting an arbitrary integer is rejected with InvalidParameter.
  EXPECT_EQ(s().CreateKey(static_cast<Root>(7), u"X"), Status::InvalidParameter);
}

TEST_P(StoreTest, ValuesEnumerateInWriteOrderAndOverwriteKeepsThePlace) {
  // The names go in out of alphabetical order, so enumeration in write order can be told apart
  // from sorted order.
  for (auto name : {u"Zeta", u"Alpha", u"Mid"}) s().SetString(HKLM, kPelmar, name, name);
  // An overwrite through another spelling and another type keeps both the slot and the first
  // spelling Alpha, as values[1] shows.
  s().SetDWord(HKLM, kPelmar, u"ALPHA", 7);  // overwrite: same place, new type
  std::vector<NamedValue> values;
  ASSERT_EQ(s().EnumValues(HKLM, kPelmar, &values), Status::Ok);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].name, u"Zeta");
  EXPECT_EQ(values[1].name, u"Alpha");
  EXPECT_EQ(values[1].value, (Value{ValueType::DWord, DWordBytes(7)}));
  EXPECT_EQ(values[2].name, u"Mid");
  // Deleting and then writing a value again puts it last; its old place is not kept.
  EXPECT_EQ(s().DeleteValue(HKLM, kPelmar, u"zeta"), Status::Ok);
  s().SetString(HKLM, kPelmar, u"Zeta", u"again");
  s().EnumValues(HKLM, kPelmar, &values);
  EXPECT_EQ(values.back().name, u"Zeta");
  EXPECT_EQ(s().EnumValues(HKLM, u"Software\\Nowhere", &values), Status::NotFound);
}

TEST_P(StoreTest, DeleteKeyTakesEverythingBelowButNotItsNeighbours) {
  s().CreateKey(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List");
  // PelmarX begins with the same letters as Pelmar, so it shows that deletion matches whole levels
  // and not string prefixes.
  s().CreateKey(HKLM, u"Software\\Torvane\\Ulvo\\PelmarX");
  s().SetString(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List", u"A", u"b");
  // Deleting UI through a lower-case path takes UI, its child and the child's value.
  EXPECT_EQ(s().DeleteKey(HKLM, u"software\\torvane\\ulvo\\pelmar\\ui"), Status::Ok);
  EXPECT_FALSE(s().KeyExists(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List"));
  EXPECT_TRUE(s().KeyExists(HKLM, kPelmar));
  EXPECT_TRUE(s().KeyExists(HKLM, u"Software\\Torvane\\Ulvo\\PelmarX"));
  // A new key of the same name starts empty.
  s().CreateKey(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List");
  std::vector<NamedValue> values;
  s().EnumValues(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI\\Cache Method List", &values);
  EXPECT_TRUE(values.empty());
}

TEST_P(StoreTest, ClassesRootIsTheMachineClassesKey) {
  // Keys created under ClassesRoot end up under Software\Classes of the machine root, where the
  // read below finds them with another spelling.
  ASSERT_EQ(s().CreateKey(Root::ClassesRoot, u"REGTool5.Registry\\CLSID"), Status::Ok);
  s().SetString(Root::ClassesRoot, u"REGTool5.Registry\\CLSID", u"", u"{1BCD446C-7095-11D0-9C4E-00AA00BDD685}");
  std::u16string text;
  EXPECT_EQ(s().GetString(HKLM, u"Software\\Classes\\regtool5.registry\\clsid", u"", &text), Status::Ok);
  EXPECT_EQ(text, u"{1BCD446C-7095-11D0-9C4E-00AA00BDD685}");
}

TEST_P(StoreTest, AnsiFormsCountBytesOfTheCodePage) {
  // What an ANSI writer stores: the text's bytes and a terminating zero.
  const std::string written = std::string("Caf\xE9") + '\0';
  // SetValueAnsi converts the code-page bytes to the stored form, so the typed getter sees byte E9
  // as the single character U+00E9.
  ASSERT_EQ(s().SetValueAnsi(HKLM, kPelmar, u"Name", ValueType::String,
                             std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size())),
            Status::Ok);
  std::u16string text;
  s().GetString(HKLM, kPelmar, u"Name", &text);
  EXPECT_EQ(text, u"Caf\u00E9");
  Value v;
  std::size_t required = 0;
  // ANSI sizes count code-page bytes: four characters and the zero make 5, so a buffer of 4 is one
  // byte short.
  EXPECT_EQ(s().QueryValueAnsi(HKLM, kPelmar, u"Name", 4, &v, &required), Status::MoreData);
  EXPECT_EQ(required, 5u);
  // Read back in ANSI form, the bytes equal what was written, the terminating zero included.
  EXPECT_EQ(s().QueryValueAnsi(HKLM, kPelmar, u"Name", 255, &v), Status::Ok);
  EXPECT_EQ(std::string(v.data.begin(), v.data.end()), written);
  // Scrambled bytes (every byte value) survive the code page both ways.
  Bytes all;
  // Bytes 1 to 255 and then a zero give each non-zero byte value once, so any byte lost or changed
  // by the conversion shows up.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  all.push_back(0);
  s().SetValueAnsi(HKLM, kPelmar, u"User ID", ValueType::String, all);
  // 256 is exactly the 255 values and the terminating zero.
  EXPECT_EQ(s().QueryValueAnsi(HKLM, kPelmar, u"User ID", 256, &v), Status::Ok);
  EXPECT_EQ(v.data, all);
}

// Two stores on one file stand for two processes; a real second process follows.
TEST(StoreSharing, TwoStoresOnOneFileSeeEachOthersWrites) {
  // Two separate OpenMachine calls give two stores on the same file; each write through one must
  // be visible to the other's next read without reopening.
  auto a = Store::OpenMachine();
  auto b = Store::OpenMachine();
  ASSERT_EQ(a->CreateKey(HKLM, kPelmar), Status::Ok);
  ASSERT_EQ(b->SetString(HKLM, kPelmar, u"_CurrentMode", u"OFF"), Status::Ok);
  std::u16string text;
  EXPECT_EQ(a->GetString(HKLM, kPelmar, u"_CurrentMode", &text), Status::Ok);
  EXPECT_EQ(text, u"OFF");
  ASSERT_EQ(a->SetString(HKLM, kPelmar, u"_CurrentMode", u"ON"), Status::Ok);
  EXPECT_EQ(b->GetString(HKLM, kPelmar, u"_CurrentMode", &text), Status::Ok);
  EXPECT_EQ(text, u"ON");
  // Deleting the key through a also removes its values as seen from b.
  ASSERT_EQ(a->DeleteKey(HKLM, kPelmar), Status::Ok);
  EXPECT_EQ(b->GetString(HKLM, kPelmar, u"_CurrentMode", &text), Status::NotFound);
}

TEST(StoreSharing, AnotherProcessSeesTheLastWriteAndTheFileIsOwnerOnly) {
  auto store = Store::OpenMachine();
  store->CreateKey(HKLM, kPelmar);

  // Both processes write at the same time, each through its own connection; every write succeeds,
  // and each sees the other's last write.
  constexpr int kRounds = 200;
  // After fork the child works only through a store it opens itself, never through the parent's.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto own = Store::OpenMachine();
    bool ok = true;
    // ok stays true only when all 200 writes returned Ok while the parent was writing at the same
    // time.
    for (int i = 1; i <= kRounds; ++i) ok &= own->SetDWord(HKLM, kPelmar, u"Child", static_cast<std::uint32_t>(i)) == Status::Ok;
    // Wait for the parent's last write.
    std::uint32_t seen = 0;
    // At most 2000 tries 5 ms apart, about 10 seconds, wait for the parent's last value, 200.
    for (int tries = 0; tries < 2000 && seen != kRounds; ++tries) {
      own->GetDWord(HKLM, kPelmar, u"Parent", &seen);
      if (seen != kRounds) usleep(5000);
    }
    // _exit skips the test framework and static destructors the child inherited, so only the exit
    // code reports the child's result.
    _exit(ok && seen == kRounds ? 0 : 1);
  }
  for (int i = 1; i <= kRounds; ++i)
    ASSERT_EQ(store->SetDWord(HKLM, kPelmar, u"Parent", static_cast<std::uint32_t>(i)), Status::Ok);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit code 0 means every child write succeeded and the child saw the parent's final 200.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::uint32_t childLast = 0;
  EXPECT_EQ(store->GetDWord(HKLM, kPelmar, u"Child", &childLast), Status::Ok);
  EXPECT_EQ(childLast, static_cast<std::uint32_t>(kRounds));

  struct stat st {};
  ASSERT_EQ(::stat(files::RegistryFile().c_str(), &st), 0);
  // The registry file must be readable and writable by its owner only, mode 0600 exactly.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(files::MachineRoot().c_str(), &st), 0);
  // The machine folder must grant nothing to group and others; its owner bits are not checked.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(StoreSharing, CurrentStoreFollowsTheTest) {
  // Before any SetCurrent call, Current() is the machine's file store.
  EXPECT_EQ(Current().File(), files::RegistryFile());
  auto memory = Store::InMemory();
  SetCurrent(memory);
  EXPECT_EQ(&Current(), memory.get());
  // SetCurrent(nullptr) makes Current() the machine store again.
  SetCurrent(nullptr);
  EXPECT_EQ(Current().File(), files::RegistryFile());
}

// Keys at the registry's limits: 512 levels, 255 characters a name. Each level is made once and
// holds its own name only; beyond the limits the store refuses the path.
TEST_P(StoreTest, KeysAtTheLimitsAndBeyond) {
  std::u16string deepest;
  // Each level's letter cycles a to z by depth, so adjacent levels never share a name; the leading
  // backslash is ignored like any other.
  for (std::size_t i = 0; i < kMaxKeyDepth; ++i) deepest += u"\\" + std::u16string(kMaxKeyNameLength, u'a' + i % 26);
  ASSERT_EQ(s().CreateKey(HKLM, deepest), Status::Ok);
  EXPECT_EQ(s().SetString(HKLM, deepest, u"v", u"at the bottom"), Status::Ok);
  std::u16string text;
  EXPECT_EQ(s().GetString(HKLM, deepest, u"v", &text), Status::Ok);
  EXPECT_EQ(text, u"at the bottom");
  // One level more than the limit is refused.
  EXPECT_EQ(s().CreateKey(HKLM, deepest + u"\\x"), Status::InvalidParameter);
  // A single name one character too long is refused, even just below Software.
  EXPECT_EQ(s().CreateKey(HKLM, u"Software\\" + std::u16string(kMaxKeyNameLength + 1, u'n')), Status::InvalidParameter);
  // The substring keeps the backslash and the first level's name, the top key; deleting it removes
  // every level below it, while the separate base key stays.
  EXPECT_EQ(s().DeleteKey(HKLM, deepest.substr(0, 1 + kMaxKeyNameLength)), Status::Ok);
  EXPECT_FALSE(s().KeyExists(HKLM, deepest));
  EXPECT_TRUE(s().KeyExists(HKLM, kPelmar));
}

// A store file written when every key row held its whole path is moved to the present layout
// when opened: keys, their spelling, their order and their values stay.
TEST(StoreLayout, AStoreOfTheFirstLayoutKeepsItsKeysAndValues) {
  // The old-layout file is built directly with SQLite next to the machine registry, so Store meets
  // it only through Open.
  const auto file = files::EnsureMachineRoot() / "old-registry.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // In this layout each key row carries its whole folded path in fold, values refer to key ids,
  // and seq orders the values within a key.
  const char* old = R"sql(
    CREATE TABLE keys(id INTEGER PRIMARY KEY, root INTEGER NOT NULL, fold TEXT NOT NULL, name TEXT NOT NULL,
      parent INTEGER REFERENCES keys(id) ON DELETE CASCADE, UNIQUE(root, fold));
    CREATE INDEX keys_parent ON keys(parent);
    CREATE TABLE vals(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE, fold TEXT NOT NULL,
      name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(key, fold));
    INSERT INTO keys(root, fold, name, parent) VALUES
      (2147483649, '', '', NULL), (2147483650, '', '', NULL), (2147483651, '', '', NULL),
      (2147483650, 'software', 'Software', 2), (2147483650, 'software\torvane', 'Torvane', 4),
      (2147483650, 'software\other', 'Other', 4), (2147483649, 'software', 'SOFTWARE', 1);
    INSERT INTO vals VALUES (5, 'name', 'Name', 1, X'41004200', 1), (5, 'n', 'N', 4, X'07000000', 2),
      (7, 'u', 'u', 1, X'7500', 1);
  )sql";
  ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  // Open on this file migrates it to the present layout; the checks below read through that
  // layout.
  auto store = Store::Open(file);
  // Subkeys come back in their row order, Torvane before Other, not sorted.
  EXPECT_EQ(store->SubKeys(HKLM, u"software"), (std::vector<std::u16string>{u"Torvane", u"Other"}));
  std::vector<NamedValue> values;
  ASSERT_EQ(store->EnumValues(HKLM, u"SOFTWARE\\TORVANE", &values), Status::Ok);
  ASSERT_EQ(values.size(), 2u);
  // Values keep their seq order and their spelling.
  EXPECT_EQ(values[0].name, u"Name");
  EXPECT_EQ(values[1].name, u"N");
  std::uint32_t n = 0;
  EXPECT_EQ(store->GetDWord(HKLM, u"Software\\Torvane", u"n", &n), Status::Ok);
  EXPECT_EQ(n, 7u);
  std::u16string text;
  // The value of key 7 is read back through CurrentUser, so each key stays under its own root
  // after migration.
  EXPECT_EQ(store->GetString(Root::CurrentUser, u"Software", u"u", &text), Status::Ok);
  EXPECT_EQ(text, u"u");
  // And it goes on as a store of the present layout.
  EXPECT_EQ(store->CreateKey(HKLM, u"Software\\Torvane\\Ulvo"), Status::Ok);
  // Recursive deletion covers migrated and newly created keys alike.
  EXPECT_EQ(store->DeleteKey(HKLM, u"Software\\Torvane"), Status::Ok);
  EXPECT_FALSE(store->KeyExists(HKLM, u"Software\\Torvane\\Ulvo"));
  EXPECT_TRUE(store->KeyExists(HKLM, u"Software\\Other"));
  // Dropping the store and opening the file again shows that the migration was written to the file
  // and that a second Open accepts the result.
  store.reset();
  EXPECT_TRUE(Store::Open(file)->KeyExists(HKLM, u"Software\\Other"));
}

}  // namespace
}  // namespace pelmar::registry
