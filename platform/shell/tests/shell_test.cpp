#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::shell {
namespace {
namespace fs = std::filesystem;
using registry::Root;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(ShellTest, CommandLinesSplitByTheWindowsRules) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> args;
  } cases[] = {
      {u"a b  c", {u"a", u"b", u"c"}},
      {u"\"C:\\Program Files\\x.bat\" \"%1\" %*", {u"C:\\Program Files\\x.bat", u"%1", u"%*"}},
      {u"a\\\\\"b c\" d", {u"a\\b c", u"d"}},    // 2n backslashes + quote: n backslashes, quoting
      {u"a\\\"b", {u"a\"b"}},                    // 2n+1: a literal quote
      {u"\"a\"\"b\"", {u"a\"b"}},                // "" inside quotes
      {u"C:\\dir\\ x", {u"C:\\dir\\", u"x"}},    // backslashes without a quote stay
      {u"  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << ToUtf8(c.line);
}

TEST(ShellTest, TemplatesFillTheFileAndParametersAsWholeArguments) {
  EXPECT_EQ(ExpandCommandTemplate(u"pelmar_cmd \"%1\" %*", u"C:\\A B\\Print.bat", {u"\"x y\";rm", u"z"}),
            (std::vector<std::u16string>{u"pelmar_cmd", u"C:\\A B\\Print.bat", u"\"x y\";rm", u"z"}));
  EXPECT_EQ(ExpandCommandTemplate(u"tool /c copy \"%1\" \"C:\\Spool\"", u"C:\\t.pdf", {}),
            (std::vector<std::u16string>{u"tool", u"/c", u"copy", u"C:\\t.pdf", u"C:\\Spool"}));
}

TEST(ShellTest, ProgramsRunWithTheirArgumentsAndGiveTheirExitCode) {
  EXPECT_EQ(shell::Run(u"sh", {u"-c", u"exit 3"}), 3);
  // An argument with shell characters reaches the program as one argument, never read by a shell.
  const fs::path out = test::TestMachineRoot() / "out.txt";
  EXPECT_EQ(shell::Run(u"sh", {u"-c", u"printf '%s|' \"$@\" > \"$0\"", FromUtf8(out.string()), u"a b", u"$(x);y"}), 0);
  EXPECT_EQ(Bytes(out), "a b|$(x);y|");
  EXPECT_EQ(test::ErrorOf([] { Start(u"no_such_program_here", {}); }), E_FAIL);
  EXPECT_FALSE(FindProgram(u"no_such_program_here"));
  EXPECT_TRUE(FindProgram(u"pelmar_cmd"));  // beside the running program
}

TEST(ShellTest, DocumentsOpenThroughTheirAssociation) {
  test::UseInMemoryRegistry();
  auto& store = registry::Current();
  EXPECT_EQ(test::ErrorOf([] { CommandForDocument(u"C:\\Print.bat", {}); }), static_cast<HRESULT>(0x80070483));
  store.CreateKey(Root::ClassesRoot, u".bat");
  store.SetString(Root::ClassesRoot, u".bat", u"", u"batfile");
  store.CreateKey(Root::ClassesRoot, u"batfile\\shell\\open\\command");
  store.SetString(Root::ClassesRoot, u"batfile\\shell\\open\\command", u"", u"pelmar_cmd \"%1\" %*");
  EXPECT_EQ(CommandForDocument(u"C:\\Pel Mar\\Print.BAT", {u"C:\\x.txt"}),
            (std::vector<std::u16string>{u"pelmar_cmd", u"C:\\Pel Mar\\Print.BAT", u"C:\\x.txt"}));

  // The interpreter: arguments filled into words after the split, copy into a folder, md, exit code.
  const fs::path root = files::MachineRoot();
  WriteBytes(root / "drive_c" / "Pel Mar" / "Print.bat",
             "@echo off\r\nrem keeps the file\r\nmd \"C:\\Spool\"\r\ncopy /b %1 \"C:\\Spool\"\r\ncopy /b \"%~1\" "
             "\"C:\\Spool\\second %~nx1\"\r\n");
  WriteBytes(root / "drive_c" / "Data" / "CN 7.txt", std::string("A\r\n\x1B@\0B", 7));
  Process p = OpenDocument(u"C:\\Pel Mar\\Print.bat", {u"C:\\Data\\CN 7.txt"});
  EXPECT_EQ(p.Wait(), 0);
  EXPECT_EQ(Bytes(root / "drive_c" / "Spool" / "CN 7.txt"), std::string("A\r\n\x1B@\0B", 7));
  EXPECT_EQ(Bytes(root / "drive_c" / "Spool" / "second CN 7.txt"), std::string("A\r\n\x1B@\0B", 7));

  WriteBytes(root / "drive_c" / "bad.bat", "copy /b C:\\missing.txt C:\\Spool\r\n");
  EXPECT_EQ(OpenDocument(u"C:\\bad.bat", {}).Wait(), 1);
  WriteBytes(root / "drive_c" / "exit.bat", "exit /b 4\r\nnosuchcommand\r\n");
  EXPECT_EQ(OpenDocument(u"C:\\exit.bat", {}).Wait(), 4);

  // Not waited for: reaped in the background; the test can wait for every such process.
  OpenDocument(u"C:\\Pel Mar\\Print.bat", {u"C:\\Data\\CN 7.txt"}).Detach();
  WaitForStartedProcesses();
  EXPECT_EQ(shell::Run(u"pelmar_cmd", {u"/c", u"nosuchcommand"}), 1);
}

TEST(ShellTest, AFreshMachineRunsItsPrinterBatchFileThroughTheAssociation) {
  test::InstallFreshMachine();
  const fs::path root = files::MachineRoot();
  WriteBytes(files::ToLocalPath(u"C:\\Program Files\\Torvane\\Pelmar\\CN12.txt"), "X\r\n");
  EXPECT_EQ(OpenDocument(u"C:\\Program Files\\Torvane\\Pelmar\\Print.bat",
                         {u"C:\\Program Files\\Torvane\\Pelmar\\CN12.txt"})
                .Wait(),
            0);
  EXPECT_EQ(Bytes(files::ToLocalPath(u"C:\\Spool\\CN12.txt")), "X\r\n");
}

}  // namespace
}  // namespace pelmar::shell
