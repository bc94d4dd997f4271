/*
 * Tests the .reg reader and writer against in-memory stores. ImportRegText and ImportRegFile read
 * the REGEDIT form with one key and value per line, REGEDIT4 with ANSI hex text, and version 5.00,
 * and apply keys, values and deletions in file order. A bad header, unreadable line, unknown root
 * or key beyond the path limits refuses the whole file and reports its line with a message.
 * ExportRegText writes a key's tree back out, and importing that again must keep every value kind.
 */
#include "platform/registry/regfile.h"

#include <gtest/gtest.h>

#include <optional>


#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::registry {
namespace {

// Shorthand for the root most cases use; the files themselves spell it HKLM or HKEY_LOCAL_MACHINE.
constexpr auto HKLM = Root::LocalMachine;

// kFile depends on order: the Old key is created and then deleted, and the first section's key is
// opened again later to delete CommandTimeout.
constexpr std::u16string_view kFile = uR"(Windows Registry Editor Version 5.00

; the installation's own settings
[HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar]
"Installation Path"="C:\\Program Files\\Torvane\\Pelmar\\"
"Quote"="say \"hi\""
@="{00000000-0000-0000-0000-000000000000}"
"Server Public Key"=hex:02,11,22,33,44,55,66,77,88,99,aa,bb,cc,dd,ee,ff,\
  00,01,02,03,04
"Paths"=hex(7):41,00,00,00,42,00,00,00,00,00
"CommandTimeout"="30"

[HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar\UI]
"Full Online"=dword:00000001
"Use Local Table"=dword:0000000a

[HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar\Old]
"Gone"="x"

[-HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar\Old]

[HKEY_LOCAL_MACHINE\Software\Torvane\Ulvo\Pelmar]
"CommandTimeout"=-

[HKEY_CLASSES_ROOT\REGTool5.Registry\CLSID]
@="{1BCD446C-7095-11D0-9C4E-00AA00BDD685}"
)";

TEST(RegFile, ImportWritesKeysValuesAndDeletions) {
  auto store = Store::InMemory();
  ImportResult r = ImportRegText(*store, kFile);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;

  std::u16string text;
  std::uint32_t number = 0;
  Bytes bytes;
  const std::u16string_view pelmar = u"Software\\Torvane\\Ulvo\\Pelmar";
  EXPECT_EQ(store->GetString(HKLM, pelmar, u"Installation Path", &text), Status::Ok);
  EXPECT_EQ(text, u"C:\\Program Files\\Torvane\\Pelmar\\");
  store->GetString(HKLM, pelmar, u"Quote", &text);
  EXPECT_EQ(text, u"say \"hi\"");
  store->GetString(HKLM, pelmar, u"", &text);
  EXPECT_EQ(text, u"{00000000-0000-0000-0000-000000000000}");
  store->GetBinary(HKLM, pelmar, u"Server Public Key", &bytes);
  // The hex data goes on to a second line through the trailing backslash: 16 bytes on the first
  // line and 5 on the second give 21.
  ASSERT_EQ(bytes.size(), 21u);
  EXPECT_EQ(bytes.front(), 0x02);
  EXPECT_EQ(bytes.back(), 0x04);
  Value v;
  store->GetValue(HKLM, pelmar, u"Paths", &v);
  EXPECT_EQ(v.type, ValueType::MultiString);
  // hex(7) keeps its type, and its ten listed bytes already end in zeros, so they are stored as
  // given.
  EXPECT_EQ(v.data.size(), 10u);
  EXPECT_EQ(store->GetDWord(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", &number), Status::Ok);
  EXPECT_EQ(number, 10u);
  // The later section for the same key removed this value; the key's other values remain.
  EXPECT_EQ(store->GetString(HKLM, pelmar, u"CommandTimeout", &text), Status::NotFound);
  EXPECT_FALSE(store->KeyExists(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\Old"));
  store->GetString(Root::ClassesRoot, u"REGTool5.Registry\\CLSID", u"", &text);
  EXPECT_EQ(text, u"{1BCD446C-7095-11D0-9C4E-00AA00BDD685}");
}

TEST(RegFile, ExportAndImportAgainGiveTheSameStore) {
  auto first = Store::InMemory();
  ASSERT_TRUE(ImportRegText(*first, kFile).ok);
  // HKEY_CLASSES_ROOT data lies under LocalMachine "Software\Classes", so exporting LocalMachine
  // "Software" covers every key kFile leaves. The finds show quotes escaped again and the dword in
  // its eight-digit form.
  std::u16string exported = ExportRegText(*first, HKLM, u"Software");
  EXPECT_NE(exported.find(u"\"Quote\"=\"say \\\"hi\\\"\""), std::u16string::npos);
  EXPECT_NE(exported.find(u"\"Full Online\"=dword:00000001"), std::u16string::npos);

  // Through a file on disk, as the installer reads it.
  const auto file = files::EnsureMachineRoot() / "export.reg";
  files::WriteUnicodeText(file, exported, files::ByteOrderMark::With);
  auto second = Store::InMemory();
  ImportResult r = ImportRegFile(*second, file);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  // An equal second export shows the second store holds the same keys and values in the same
  // order.
  EXPECT_EQ(ExportRegText(*second, HKLM, u"Software"), exported);
}

TEST(RegFile, AnErrorAnywhereChangesNothing) {
  // Each text fails at a different step: no header, a nine-digit dword beyond 32 bits, a byte that
  // is not hex, an unknown root, a value before any key, an unclosed quote. In the first three and
  // the last, a valid Software\A key line comes before the error, so its absence shows nothing is
  // applied from a failing file.
  const std::u16string_view bad[] = {
      u"[HKEY_LOCAL_MACHINE\\Software\\A]\n\"X\"=\"y\"\n",  // no header
      u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"X\"=dword:123456789\n",
      u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"X\"=hex:0g\n",
      u"REGEDIT4\n[HKEY_NOWHERE\\Software\\A]\n",
      u"REGEDIT4\n\"X\"=\"outside a key\"\n",
      u"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"X\"=\"unclosed\n",
  };
  for (auto text : bad) {
    auto store = Store::InMemory();
    ImportResult r = ImportRegText(*store, text);
    EXPECT_FALSE(r.ok) << ToUtf8(text);
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(store->KeyExists(HKLM, u"Software\\A")) << ToUtf8(text);
  }
  auto store = Store::InMemory();
  ImportResult r = ImportRegText(*store, u"REGEDIT4\n[HKLM\\Software\\A]\n\"X\"=\"1\"\n\"Y\"=dword:zz\n");
  EXPECT_EQ(r.line, 4);
}

TEST(RegFile, Regedit4HexTextIsAnsi) {
  auto store = Store::InMemory();
  // REGEDIT4 hex(2) bytes are ANSI text: the seven bytes, zero included, are widened to UTF-16 on
  // import, so GetString reads the text below; CR LF line ends are read too.
  ASSERT_TRUE(ImportRegText(*store, u"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"P\"=hex(2):25,54,45,4d,50,25,00\r\n").ok);
  std::u16string text;
  EXPECT_EQ(store->GetString(HKLM, u"Software\\A", u"P", &text), Status::Ok);
  EXPECT_EQ(text, u"%TEMP%");
}

// Files a patch package could bring that are malformed or beyond the registry's limits: refused
// whole, with a message that says why, and at the line that says it.
TEST(RegFile, MalformedAndOversizedFilesAreRefusedWhole) {
  const std::u16string deep = [] {
    std::u16string path;
    // kMaxKeyDepth + 1 segments "\k" make a path 513 levels deep, one beyond the limit.
    for (std::size_t i = 0; i < kMaxKeyDepth + 1; ++i) path += u"\\k";
    return path;
  }();
  const std::u16string deepest = deep.substr(2);  // kMaxKeyDepth levels: allowed
  // 256 characters, one beyond kMaxKeyNameLength; substr(1) below gives 255, the limit itself.
  const std::u16string longName(kMaxKeyNameLength + 1, u'n');
  struct Case {
    const char* name;
    std::u16string text;
    int line;
    const char* message;  // part of the message
  } cases[] = {
      {"lone continuation after a key", u"REGEDIT4\n[HKLM\\x]\n\\\n", 3, "continuation"},
      {"lone continuation, CR LF and a blank line", u"REGEDIT4\r\n[HKLM\\x]\r\n\\\r\n\r\n", 3, "continuation"},
      {"continuation into nothing", u"REGEDIT4\n[HKLM\\x]\n\\\\\n\n", 3, "continuation"},
      {"key deeper than the registry allows", u"REGEDIT4\n[HKLM\\Software\\A]\n[HKLM" + deep + u"]\n", 3, "deeper than 512"},
      {"key name too long", u"REGEDIT4\n[HKLM\\Software\\A]\n[HKLM\\" + longName + u"]\n", 3, "longer than 255"},
      {"deletion of a key too deep", u"REGEDIT4\n[HKLM\\Software\\A]\n[-HKLM" + deep + u"]\n", 3, "deeper than 512"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = Store::InMemory();
    ImportResult r = ImportRegText(*store, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    // Neither the continuation cases' key nor Software\A, written before the failing line, may
    // exist afterwards.
    EXPECT_FALSE(store->KeyExists(HKLM, u"x"));
    EXPECT_FALSE(store->KeyExists(HKLM, u"Software\\A"));
  }
  // At the limits themselves the file goes in, and the store refuses what lies beyond them.
  auto store = Store::InMemory();
  // A key exactly 512 levels deep and a name of exactly 255 characters import. The store's own
  // CreateKey then refuses one level or one character more with InvalidParameter, so import and
  // store keep the same limits.
  ImportResult r = ImportRegText(*store, u"REGEDIT4\n[HKLM" + deep.substr(2) + u"]\n[HKLM\\" + longName.substr(1) + u"]\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(store->KeyExists(HKLM, deepest));
  EXPECT_EQ(store->CreateKey(HKLM, deep), Status::InvalidParameter);
  EXPECT_EQ(store->CreateKey(HKLM, longName), Status::InvalidParameter);
  EXPECT_FALSE(store->KeyExists(HKLM, deep));
}

// Whatever a store holds, its export imports back to the same values: every value kind, texts
// with line breaks, quotes, backslashes and zeros, the default value and empty values. Only a
// text without its closing zero comes back with one, as the registry editor stores it.
TEST(RegFile, ExportImportsBackToTheSameValuesOfEveryKind) {
  auto first = Store::InMemory();
  const std::u16string key = u"Software\\Round Trip";
  struct Case {
    std::u16string name;
    ValueType type;
    Bytes data;
    // Set only where the stored bytes change on import; every other case must come back byte for
    // byte.
    std::optional<Bytes> imported = std::nullopt;  // what the import stores, when not data
  } cases[] = {
      {u"text", ValueType::String, StringBytes(u"plain")},
      {u"line feed", ValueType::String, StringBytes(u"one\ntwo")},
      {u"carriage return and line feed", ValueType::String, StringBytes(u"one\r\ntwo\r\n")},
      {u"quotes and backslashes", ValueType::String, StringBytes(u"say \"hi\" C:\\dir\\")},
      {u"zero inside", ValueType::String, Bytes{0x41, 0, 0, 0, 0x42, 0, 0, 0}},
      {u"no closing zero", ValueType::String, Bytes{0x41, 0}, Bytes{0x41, 0, 0, 0}},
      {u"empty text", ValueType::String, StringBytes(u"")},
      {u"", ValueType::String, StringBytes(u"the default value")},
      {u"number", ValueType::DWord, DWordBytes(0xFFFFFFFFu)},
      {u"short number", ValueType::DWord, Bytes{1, 2}},
      {u"binary", ValueType::Binary, Bytes{0, 0xFF, 0x10}},
      {u"empty binary", ValueType::Binary, Bytes{}},
      {u"expandable", ValueType::ExpandString, StringBytes(u"%TEMP%\\x\n")},
      {u"multiple", ValueType::MultiString, Bytes{0x41, 0, 0, 0, 0, 0}},
      {u"other kind", static_cast<ValueType>(0x0B), Bytes{1, 2, 3, 4, 5, 6, 7, 8}},
      {u"name with \"quotes\" and \\", ValueType::String, StringBytes(u"x")},
  };
  ASSERT_EQ(first->CreateKey(HKLM, key), Status::Ok);
  for (const auto& c : cases) ASSERT_EQ(first->SetValue(HKLM, key, c.name, c.type, c.data), Status::Ok);
  // Only the test key is exported, so the import below sees just these values.
  const std::u16string exported = ExportRegText(*first, HKLM, key);
  auto second = Store::InMemory();
  const ImportResult r = ImportRegText(*second, exported);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    Value v;
    ASSERT_EQ(second->GetValue(HKLM, key, c.name, &v), Status::Ok);
    EXPECT_EQ(v.type, c.type);
    // The "no closing zero" text comes back with a zero appended: {0x41, 0} becomes {0x41, 0, 0,
    // 0}. "short number" keeps its two bytes and its DWord type through the trip.
    EXPECT_EQ(v.data, c.imported.value_or(c.data));
  }
  // Exported once more, the stored values read back unchanged.
  const std::u16string again = ExportRegText(*second, HKLM, key);
  auto third = Store::InMemory();
  ASSERT_TRUE(ImportRegText(*third, again).ok);
  EXPECT_EQ(ExportRegText(*third, HKLM, key), again);
}

}  // namespace
}  // namespace pelmar::registry

namespace pelmar::registry {
namespace {

// UTF-16LE bytes of every unit given, low byte first, with no zero added. Cases build their text
// with std::u16string(pointer, count) so that the final zero is included: u"txtfile\0" with count
// 8 gives 16 bytes, the last two zero.
Bytes Utf16(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

// Files the registry editor reads, one form a row, and what it stores from each.
TEST(RegFile, ReadsEveryFormTheRegistryEditorReadsAndStoresWhatItStores) {
  constexpr auto HKCR = Root::ClassesRoot;
  struct Case {
    const char* name;
    std::u16string text;
    Root root;
    std::u16string key;
    std::u16string value;
    ValueType type;
    // The exact bytes the store must hold: text with its zero, a dword as four little-endian
    // bytes.
    Bytes data;
  } cases[] = {
      {"Windows 3.1 header and line", u"REGEDIT\r\nHKEY_CLASSES_ROOT\\.txt = txtfile\r\n", HKCR, u".txt", u"",
       ValueType::String, Utf16(std::u16string(u"txtfile\0", 8))},
      {"Windows 3.1 line with blanks in the value",
       u"REGEDIT\nHKEY_CLASSES_ROOT\\txtfile\\shell\\open\\command = notepad.exe %1\n", HKCR,
       u"txtfile\\shell\\open\\command", u"", ValueType::String, Utf16(std::u16string(u"notepad.exe %1\0", 15))},
      {"CR-only line ends", u"REGEDIT4\r[HKLM\\A]\r\"v\"=\"x\"\r", HKLM, u"A", u"v", ValueType::String,
       Utf16(std::u16string(u"x\0", 2))},
      {"# comment lines", u"REGEDIT4\n# about this file\n[HKLM\\A]\n  # more\n\"v\"=dword:00000002\n", HKLM, u"A", u"v",
       ValueType::DWord, Bytes{2, 0, 0, 0}},
      {"comment after a closing quote", u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"x;y\" ; the path\n", HKLM, u"A", u"v",
       ValueType::String, Utf16(std::u16string(u"x;y\0", 4))},
      {"comment right after a closing quote", u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"x\";c\n", HKLM, u"A", u"v",
       ValueType::String, Utf16(std::u16string(u"x\0", 2))},
      {"comment after a dword", u"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:0000000a ; ten\n", HKLM, u"A", u"v",
       ValueType::DWord, Bytes{10, 0, 0, 0}},
      {"comment right after a dword", u"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:0000000a;ten\n", HKLM, u"A", u"v",
       ValueType::DWord, Bytes{10, 0, 0, 0}},
      {"comment after hex data", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,02 ; two bytes\n", HKLM, u"A", u"v",
       ValueType::Binary, Bytes{1, 2}},
      {"comment after the continuation", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,02,\\ ; more below\n  03\n", HKLM,
       u"A", u"v", ValueType::Binary, Bytes{1, 2, 3}},
      {"blank, blank-only and comment lines inside a continuation",
       u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,\\\n\n   \n; note\n# note\n  02,\\\n  03\n", HKLM, u"A", u"v",
       ValueType::Binary, Bytes{1, 2, 3}},
      {"trailing comma ends the data", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,02,\n\"w\"=dword:1\n", HKLM, u"A", u"v",
       ValueType::Binary, Bytes{1, 2}},
      {"final backslash at the end of the file", u"Windows Registry Editor Version 5.00\n[HKLM\\A]\n\"v\"=hex:01,02,\\",
       HKLM, u"A", u"v", ValueType::Binary, Bytes{1, 2}},
      {"hex(1) without its zero", u"Windows Registry Editor Version 5.00\n[HKLM\\A]\n\"v\"=hex(1):41,00,42,00\n", HKLM,
       u"A", u"v", ValueType::String, Bytes{0x41, 0, 0x42, 0, 0, 0}},
      {"hex(2) without its zero", u"Windows Registry Editor Version 5.00\n[HKLM\\A]\n\"v\"=hex(2):25,00,41,00,25,00\n",
       HKLM, u"A", u"v", ValueType::ExpandString, Bytes{0x25, 0, 0x41, 0, 0x25, 0, 0, 0}},
      {"hex(7) without its zero", u"Windows Registry Editor Version 5.00\n[HKLM\\A]\n\"v\"=hex(7):41,00,00,00,42,00\n",
       HKLM, u"A", u"v", ValueType::MultiString, Bytes{0x41, 0, 0, 0, 0x42, 0, 0, 0}},
      {"hex(1) with its zero unchanged", u"Windows Registry Editor Version 5.00\n[HKLM\\A]\n\"v\"=hex(1):41,00,00,00\n",
       HKLM, u"A", u"v", ValueType::String, Bytes{0x41, 0, 0, 0}},
      {"REGEDIT4 hex(2) without its zero", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex(2):25,41,25\n", HKLM, u"A", u"v",
       ValueType::ExpandString, Bytes{0x25, 0, 0x41, 0, 0x25, 0, 0, 0}},
      {"REGEDIT4 hex(7) without its zero", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex(7):41,00,42\n", HKLM, u"A", u"v",
       ValueType::MultiString, Bytes{0x41, 0, 0, 0, 0x42, 0, 0, 0}},
      {"REGEDIT4 hex(1) without its zero", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex(1):41,00\n", HKLM, u"A", u"v",
       ValueType::String, Bytes{0x41, 0, 0, 0}},
      {"escaped quote and backslash", u"REGEDIT4\n[HKLM\\A]\n\"v\\\\\\\"\"=\"C:\\\\a \\\"b\\\"\"\n", HKLM, u"A",
       u"v\\\"", ValueType::String, Utf16(std::u16string(u"C:\\a \"b\"\0", 9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = Store::InMemory();
    const ImportResult r = ImportRegText(*store, c.text);
    // ";" outside quotes starts a comment even with no blank before it, and "#" starts a comment
    // line. Inside a hex continuation, blank and comment lines are skipped, and a final comma with
    // no backslash simply ends the data.
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    Value v;
    ASSERT_EQ(store->GetValue(c.root, c.key, c.value, &v), Status::Ok);
    EXPECT_EQ(v.type, c.type);
    // In version 5.00 files hex(1), hex(2) and hex(7) data without a final zero character gets
    // one, while data with it stays unchanged. REGEDIT4 hex(2) and hex(7) bytes are widened, so
    // three bytes become eight with the zero.
    EXPECT_EQ(v.data, c.data);
  }
  // A deletion followed by a comment deletes.
  auto store = Store::InMemory();
  ASSERT_TRUE(ImportRegText(*store, u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"x\"\n\"v\"=- ; gone\n").ok);
  Value v;
  EXPECT_EQ(store->GetValue(HKLM, u"A", u"v", &v), Status::NotFound);
  // The Windows 3.1 form creates a key without a value too.
  ASSERT_TRUE(ImportRegText(*store, u"REGEDIT\nHKEY_CLASSES_ROOT\\Empty.Key\n").ok);
  EXPECT_TRUE(store->KeyExists(Root::ClassesRoot, u"Empty.Key"));
}

// Lines the registry editor does not read refuse the file whole, at their line.
TEST(RegFile, LinesTheRegistryEditorCannotReadRefuseTheFile) {
  struct Case {
    const char* name;
    std::u16string text;
    int line;
  } cases[] = {
      {"unknown escape in a text", u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"C:\\dir\"\n", 3},
      {"escaped line feed in a text", u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"a\\nb\"\n", 3},
      {"unknown escape in a name", u"REGEDIT4\n[HKLM\\A]\n\"\\v\"=\"x\"\n", 3},
      {"text line ending in a backslash is not continued", u"REGEDIT4\n[HKLM\\A]\n\"v\"=\"ab\\\n\"\n", 3},
      {"dword line ending in a backslash", u"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:00000001\\\n00\n", 3},
      {"continuation without a comma", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,02\\\n03\n", 3},
      {"empty byte between commas", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,,02\n", 3},
      {"bad byte on a continued line", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,\\\n\n  0x\n", 5},
      {"key line where the data goes on", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,\\\n[HKLM\\B]\n", 4},
      {"text after the continuation", u"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:01,\\ 02\n", 3},
      {"text after a dword", u"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:00000001 x\n", 3},
      {"Windows 3.1 line of another root", u"REGEDIT\nHKEY_CLASSES_ROOT\\a = b\nHKEY_LOCAL_MACHINE\\x = y\n", 3},
      {"Windows 3.1 line that is no key", u"REGEDIT\n\"v\"=\"x\"\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = Store::InMemory();
    // Refused forms include unknown escapes such as \d, \n and \v, a backslash continuation
    // outside hex data or with no comma before it, and an empty byte between commas. So are a key
    // line where continued data is expected and text after a continuation or dword. Under the
    // REGEDIT header, a line of another root or one that is no key is refused too.
    const ImportResult r = ImportRegText(*store, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, c.line) << r.message;
    EXPECT_FALSE(r.message.empty());
    EXPECT_FALSE(store->KeyExists(HKLM, u"A"));
    EXPECT_FALSE(store->KeyExists(Root::ClassesRoot, u"a"));
  }
}

}  // namespace
}  // namespace pelmar::registry
