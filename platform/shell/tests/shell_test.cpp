#include "platform/shell/shell.h"
#include "platform/shell/web_browser.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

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

// A wait with a limit: the exit code of a program that ends within it; nothing for one that runs
// past it, which runs on and is reaped once it ends (no zombie is left behind).
TEST(ShellTest, AWaitWithALimitLetsALongProgramRunOnAndReapsIt) {
  EXPECT_EQ(Start(u"sh", {u"-c", u"exit 5"}).WaitAtMost(std::chrono::seconds(30)), 5);
  const fs::path ended = test::TestMachineRoot() / "ended";
  Process slow = Start(u"sh", {u"-c", u"sleep 1; touch \"$0\"", FromUtf8(ended.string())});
  const pid_t pid = slow.Id();
  EXPECT_EQ(slow.WaitAtMost(std::chrono::milliseconds(50)), std::nullopt);
  EXPECT_EQ(slow.Id(), 0);
  EXPECT_FALSE(fs::exists(ended));
  WaitForStartedProcesses();
  EXPECT_TRUE(fs::exists(ended));
  EXPECT_NE(::kill(pid, 0), 0);  // reaped: not even a zombie answers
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

// copy as Windows' copy treats a folder that is missing: a destination with a final backslash
// names a folder, and without it nothing is copied (error level 1), as when the folder a
// destination file would go in is missing; a destination without one is the file to write. The
// installed Print.bat names the spool folder so, and its error level is the copy's.
TEST(ShellTest, CopyIntoAFolderThatIsMissingCopiesNothing) {
  test::InstallFreshMachine();
  const fs::path spool = files::ToLocalPath(u"C:\\Spool");
  WriteBytes(files::ToLocalPath(u"C:\\Data\\CN7.txt"), "X\r\n");
  struct Case {
    std::u16string destination;
    int level;
    bool fileMade;  // a file of the folder's name
  } cases[] = {
      {u"C:\\Spool\\", 1, false},
      {u"C:\\Spool/", 1, false},
      {u"C:\\Spool\\CN7.txt", 1, false},
      {u"C:\\Spool", 0, true},  // Windows' own reading: the file to write
  };
  for (const Case& c : cases) {
    fs::remove_all(spool);
    EXPECT_EQ(shell::Run(u"pelmar_cmd", {u"/c", u"copy", u"/b", u"C:\\Data\\CN7.txt", c.destination}), c.level)
        << ToUtf8(c.destination);
    EXPECT_EQ(fs::is_regular_file(spool), c.fileMade) << ToUtf8(c.destination);
    EXPECT_FALSE(fs::is_directory(spool)) << ToUtf8(c.destination);
  }
  fs::remove_all(spool);
  const std::u16string printBat = u"C:\\Program Files\\Torvane\\Pelmar\\Print.bat";
  EXPECT_EQ(OpenDocument(printBat, {u"C:\\Data\\CN7.txt"}).Wait(), 1);
  EXPECT_FALSE(fs::exists(spool));
  // The folder there: the file goes into it, with or without the final backslash.
  fs::create_directories(spool);
  EXPECT_EQ(OpenDocument(printBat, {u"C:\\Data\\CN7.txt"}).Wait(), 0);
  EXPECT_EQ(Bytes(spool / "CN7.txt"), "X\r\n");
  fs::remove(spool / "CN7.txt");
  EXPECT_EQ(shell::Run(u"pelmar_cmd", {u"/c", u"copy", u"C:\\Data\\CN7.txt", u"C:\\Spool"}), 0);
  EXPECT_EQ(Bytes(spool / "CN7.txt"), "X\r\n");
  // A source that is missing copies nothing either.
  EXPECT_EQ(shell::Run(u"pelmar_cmd", {u"/c", u"copy", u"C:\\Data\\none.txt", u"C:\\Spool\\"}), 1);
}

// The scheme's association of a test: a small program that records its arguments, its standard
// streams and its session, then stays until the test lets it go.
void AssociateScheme(const std::u16string& scheme, const fs::path& program) {
  auto& store = registry::Current();
  store.CreateKey(Root::ClassesRoot, scheme + u"\\shell\\open\\command");
  store.SetString(Root::ClassesRoot, scheme + u"\\shell\\open\\command", u"",
                  u"\"" + FromUtf8(program.string()) + u"\" \"%1\"");
}

fs::path WriteRecordingOpener(const fs::path& folder) {
  const fs::path program = folder / "Test Opener" / "opener.sh";
  WriteBytes(program,
             "#!/bin/sh\n"
             "dir=$(dirname \"$0\")\n"
             "read -r pid comm state ppid pgrp sid rest < /proc/$$/stat\n"
             "streams=\"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2)\"\n"
             "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
             "  echo \"$streams\"\n"
             "  [ \"$sid\" = \"$$\" ] && echo own-session; } > \"$dir/record.tmp\"\n"
             "while [ ! -e \"$dir/release\" ]; do sleep 0.02; done\n"
             "mv \"$dir/record.tmp\" \"$dir/record\"\n");
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

TEST(ShellTest, AddressesOpenThroughTheirSchemesAssociationHiddenAndNotWaitedFor) {
  test::UseInMemoryRegistry();
  const fs::path program = WriteRecordingOpener(test::TestMachineRoot());
  const fs::path folder = program.parent_path();
  for (const char16_t* address : {u"http://h/p", u"mailto:x@y", u"C:\\Data\\x.txt", u"www.x.com", u"1http://h"})
    EXPECT_EQ(test::ErrorOf([&] { CommandForAddress(address); }), static_cast<HRESULT>(0x80070483))
        << ToUtf8(address);
  AssociateScheme(u"http", program);

  // Quotes, blanks, tabs, "%1", shell characters and a trailing backslash stay in the one argument.
  const std::u16string address = u"HTTP://127.0.0.1:1/Send.ASP?a=\"x y\"&b=%1 %*;$(touch z)|`id` \t'q'\\";
  EXPECT_EQ(CommandForAddress(address), (std::vector<std::u16string>{FromUtf8(program.string()), address}));
  Process opened = OpenAddress(address, WindowStyle::Hidden);
  const pid_t pid = opened.Id();
  opened.Detach();
  // Started, and not waited for: the program still runs when the call has returned.
  for (int i = 0; i < 500 && !fs::exists(folder / "record.tmp"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(::kill(pid, 0), 0);
  EXPECT_FALSE(fs::exists(folder / "record"));
  WriteBytes(folder / "release", "");
  WaitForStartedProcesses();
  EXPECT_EQ(Bytes(folder / "record"), "1\n[" + ToUtf8(address) + "]\n/dev/null /dev/null /dev/null\nown-session\n");
  EXPECT_FALSE(fs::exists(test::TestMachineRoot() / "z"));
}

TEST(ShellTest, AFreshMachineOpensWebAddressesWithTheOpener) {
  test::InstallFreshMachine();
  for (const char16_t* address : {u"http://127.0.0.1:18082/ReportListing.asp?Param01=1", u"https://h/x y"})
    EXPECT_EQ(CommandForAddress(address), (std::vector<std::u16string>{u"pelmar_open_url", address}));
  EXPECT_TRUE(FindProgram(u"pelmar_open_url"));
}

}  // namespace
}  // namespace pelmar::shell

namespace pelmar::shell {
namespace {

TEST(WebBrowserTest, AWindowShowsItsAddressOnceVisibleAndKeepsItsLaterSettings) {
  std::vector<std::shared_ptr<BrowserWindow>> shown;
  ClassInfo info = InternetExplorerClass([&](std::shared_ptr<BrowserWindow> w) { shown.push_back(std::move(w)); });
  auto browser = std::dynamic_pointer_cast<IWebBrowserApp>(info.create());
  ASSERT_TRUE(browser);
  browser->SetVisible(true);  // nothing to show yet
  EXPECT_TRUE(shown.empty());
  browser->Navigate(u"https://reports.example/a?x=1");
  ASSERT_EQ(shown.size(), 1u);
  browser->SetAddressBar(false);
  EXPECT_EQ(shown[0]->address, u"https://reports.example/a?x=1");
  EXPECT_FALSE(shown[0]->addressBar);
  // Hidden, navigated, then shown: one more window, the first keeps its own address.
  auto second = std::dynamic_pointer_cast<IWebBrowserApp>(info.create());
  second->Navigate(u"https://reports.example/b");
  EXPECT_EQ(shown.size(), 1u);
  second->SetVisible(true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1]->address, u"https://reports.example/b");
  EXPECT_TRUE(shown[1]->addressBar);
  EXPECT_EQ(shown[0]->address, u"https://reports.example/a?x=1");
}

}  // namespace
}  // namespace pelmar::shell
