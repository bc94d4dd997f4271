#include "platform/registry/regfile.h"

#include <gtest/gtest.h>


#include "platform/automation/ustring.h"
#include "platform/files/machine.h"
#include "platform/files/textfile.h"

namespace pelmar::registry {
namespace {

constexpr auto HKLM = Root::LocalMachine;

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
  ASSERT_EQ(bytes.size(), 21u);
  EXPECT_EQ(bytes.front(), 0x02);
  EXPECT_EQ(bytes.back(), 0x04);
  Value v;
  store->GetValue(HKLM, pelmar, u"Paths", &v);
  EXPECT_EQ(v.type, ValueType::MultiString);
  EXPECT_EQ(v.data.size(), 10u);
  EXPECT_EQ(store->GetDWord(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"Use Local Table", &number), Status::Ok);
  EXPECT_EQ(number, 10u);
  EXPECT_EQ(store->GetString(HKLM, pelmar, u"CommandTimeout", &text), Status::NotFound);
  EXPECT_FALSE(store->KeyExists(HKLM, u"Software\\Torvane\\Ulvo\\Pelmar\\Old"));
  store->GetString(Root::ClassesRoot, u"REGTool5.Registry\\CLSID", u"", &text);
  EXPECT_EQ(text, u"{1BCD446C-7095-11D0-9C4E-00AA00BDD685}");
}

TEST(RegFile, ExportAndImportAgainGiveTheSameStore) {
  auto first = Store::InMemory();
  ASSERT_TRUE(ImportRegText(*first, kFile).ok);
  std::u16string exported = ExportRegText(*first, HKLM, u"Software");
  EXPECT_NE(exported.find(u"\"Quote\"=\"say \\\"hi\\\"\""), std::u16string::npos);
  EXPECT_NE(exported.find(u"\"Full Online\"=dword:00000001"), std::u16string::npos);

  // Through a file on disk, as the installer reads it.
  const auto file = files::EnsureMachineRoot() / "export.reg";
  files::WriteUnicodeText(file, exported, files::ByteOrderMark::With);
  auto second = Store::InMemory();
  ImportResult r = ImportRegFile(*second, file);
  ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
  EXPECT_EQ(ExportRegText(*second, HKLM, u"Software"), exported);
}

TEST(RegFile, AnErrorAnywhereChangesNothing) {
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
  ASSERT_TRUE(ImportRegText(*store, u"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"P\"=hex(2):25,54,45,4d,50,25,00\r\n").ok);
  std::u16string text;
  EXPECT_EQ(store->GetString(HKLM, u"Software\\A", u"P", &text), Status::Ok);
  EXPECT_EQ(text, u"%TEMP%");
}

}  // namespace
}  // namespace pelmar::registry
