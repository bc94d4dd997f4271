// Every program and script a user runs, asked for its usage or given what it cannot work with:
// the exit code, the message, and nothing left on disk (no machine root or registry store made,
// nothing in a machine or the current folder changed).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/registry/regfile.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "tools/tests/tool_runner.h"

namespace pelmar {
namespace {

namespace fs = std::filesystem;
using test::BuildDir;
using test::RunOptions;
using test::RunProgram;

enum class Machine { None, Installed, Unwritable };

struct Row {
  std::string program;  // a program of the build ("pelmar_regedit") or a script ("scripts/demo")
  std::vector<std::string> args;  // "{root}" is the machine root, "{source}" the source folder
  Machine machine;
  int exitCode;
  std::string message;  // found in standard output or error
};

// Files every row finds in its current folder.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"good.reg", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Torvane\\Ulvo\\Pelmar\\UI]\n\"Full Online\"=dword:00000000\n"},
    {"bad.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\X]\n\"Y\"=oops\n"},
    {"plain", "a file, not a folder\n"},
    {"mine/notes.txt", "the user's own notes\n"},
};

// Path → content of everything under a folder (empty for a folder); a registry store by what it
// holds, since opening it may rewrite its file's header.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string& content = files[fs::relative(entry.path(), folder).string()];
    if (!entry.is_regular_file()) continue;
    if (entry.path().filename() == "registry.db") {
      auto store = registry::Store::Open(entry.path());
      for (auto root : {registry::Root::LocalMachine, registry::Root::CurrentUser, registry::Root::Users})
        content += ToUtf8(registry::ExportRegText(*store, root, u""));
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

TEST(Programs, HelpAndRefusalsLeaveNothingBehind) {
  const std::string source = PELMAR_TEST_SOURCE_DIR;
  const std::vector<Row> rows = {
      {"pelmar_regedit", {"--help"}, Machine::None, 0, "usage: pelmar_regedit"},
      {"pelmar_regedit", {}, Machine::None, 1, "usage: pelmar_regedit"},
      {"pelmar_regedit", {"/x", "good.reg"}, Machine::None, 1, "usage: pelmar_regedit"},
      {"pelmar_regedit", {"missing.reg"}, Machine::None, 2, "Cannot import missing.reg: No such file or directory"},
      {"pelmar_regedit", {"bad.reg"}, Machine::None, 2, "Cannot import bad.reg: line 3"},
      {"pelmar_regedit", {"good.reg", "bad.reg"}, Machine::Installed, 2, "Cannot import bad.reg: line 3"},
      {"pelmar_regedit", {"/e", "out.reg"}, Machine::None, 2, "there is no machine at {root}"},
      {"pelmar_regedit", {"/e", "plain/out.reg"}, Machine::Installed, 2, "Cannot export to plain/out.reg: Not a directory"},
      {"pelmar_regedit", {"/e", "out.reg", "HKEY_NOWHERE\\X"}, Machine::Installed, 1, "Unknown root key"},
      // A key that is not there: said, and no file with a header alone.
      {"pelmar_regedit", {"/e", "out.reg", "HKEY_LOCAL_MACHINE\\Software\\Nowhere"}, Machine::Installed, 2,
       "Cannot export HKEY_LOCAL_MACHINE\\Software\\Nowhere: the key does not exist.\n"},
      {"pelmar_new_machine", {"--help"}, Machine::None, 0, "usage: pelmar_new_machine"},
      {"pelmar_new_machine", {}, Machine::None, 1, "usage: pelmar_new_machine"},
      {"pelmar_new_machine", {"missing.reg"}, Machine::None, 2, "Cannot import missing.reg: No such file or directory"},
      {"pelmar_new_machine", {"bad.reg"}, Machine::None, 2, "Cannot import bad.reg: line 3"},
      {"pelmar_new_machine", {"{source}/install/pelmar.reg"}, Machine::Unwritable, 2,
       "Cannot set up the machine at {root}: Permission denied"},
      {"pelmar_explorer", {"--help"}, Machine::None, 0, "usage: pelmar_explorer"},
      {"pelmar_explorer", {}, Machine::None, 1, "usage: pelmar_explorer"},
      {"pelmar_regsvr32", {"--help"}, Machine::None, 0, "usage: pelmar_regsvr32"},
      {"pelmar_regsvr32", {}, Machine::None, 1, "usage: pelmar_regsvr32"},
      {"pelmar_regsvr32", {"missing.so"}, Machine::None, 3, "The module \"./missing.so\" failed to load."},
      {"pelmar_cmd", {"--help"}, Machine::None, 0, "usage: pelmar_cmd"},
      {"pelmar_cmd", {}, Machine::None, 1, "usage: pelmar_cmd"},
      {"pelmar_cmd", {"missing.bat"}, Machine::None, 1,
       "The system cannot find the batch file \"missing.bat\" ({root}/drive_c/missing.bat).\n"},
      {"pelmar_cmd", {"/c"}, Machine::None, 2,
       "pelmar_cmd: /c takes the command to run; none was given\nusage: pelmar_cmd"},
      {"pelmar_open_url", {"notaurl"}, Machine::None, 1,
       "pelmar_open_url: \"notaurl\" is not a web address (one that starts with http:// or https://)\n"
       "usage: pelmar_open_url"},
      {"pelmar_setup", {"--help"}, Machine::None, 0, "usage: pelmar_setup"},
      {"pelmar_setup", {"package"}, Machine::None, 1, "usage: pelmar_setup"},
      {"pelmar_setup", {}, Machine::None, 1, "there is no Pelmar installation on this machine (no machine at {root})"},
      {"pelmar_patch_files", {"--help"}, Machine::None, 0, "usage: pelmar_patch_files"},
      {"pelmar_patch_files", {"x"}, Machine::None, 1, "usage: pelmar_patch_files"},
      {"pelmar_reportserver", {"--help"}, Machine::None, 0, "usage: pelmar_reportserver"},
      {"pelmar_reportserver", {}, Machine::None, 2, "usage: pelmar_reportserver"},
      {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1:25", "--port", "80x"}, Machine::None, 2,
       "--port takes a number from 1 to 65535"},
      {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1:25", "--port", "abc"}, Machine::None, 2,
       "pelmar_reportserver: --port takes a number from 1 to 65535, not \"abc\"\n"},
      // A mail server's address it could never send to is refused at the start, not at the first mail.
      {"pelmar_reportserver", {"--smtp", "bogus"}, Machine::None, 2,
       "pelmar_reportserver: --smtp takes the mail server's address as smtp://HOST:PORT (for example "
       "smtp://127.0.0.1:2525), not \"bogus\""},
      {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1"}, Machine::None, 2, "not \"smtp://127.0.0.1\""},
      {"pelmar_reportserver", {"--smtp", "smtp://:2525"}, Machine::None, 2, "not \"smtp://:2525\""},
      {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1:70000"}, Machine::None, 2,
       "not \"smtp://127.0.0.1:70000\""},
      {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1:25x"}, Machine::None, 2, "not \"smtp://127.0.0.1:25x\""},
      {"pelmar_reportserver", {"--smtp", "http://127.0.0.1:2525"}, Machine::None, 2,
       "not \"http://127.0.0.1:2525\""},
      {"pelmar_reportserver", {"--smtp", "smtp://mail host:25"}, Machine::None, 2, "not \"smtp://mail host:25\""},
      {"pelmar_insurer_server", {"--help"}, Machine::None, 0, "usage: pelmar_insurer_server"},
      {"pelmar_insurer_server", {"--bogus"}, Machine::Installed, 2, "usage: pelmar_insurer_server"},
      {"pelmar_insurer_server", {}, Machine::None, 2, "there is no machine at {root}"},
      {"pelmar_insurer_server", {"--port", "99999"}, Machine::Installed, 2, "--port takes a number from 1 to 65535"},
      {"pelmar_insurer_server", {"--port", "abc"}, Machine::Installed, 2, "--port takes a number from 1 to 65535"},
      {"pelmar_insurer_server", {"--port", "-1"}, Machine::Installed, 2, "--port takes a number from 1 to 65535"},
      {"pelmar_insurer_server", {"--port", "80x"}, Machine::Installed, 2, "--port takes a number from 1 to 65535"},
      {"pelmar_insurer_server", {"--user", "nocolon"}, Machine::Installed, 2,
       "pelmar_insurer_server: --user takes ID:PASSWORD, not \"nocolon\"\n"},
      {"pelmar_demo", {"--help"}, Machine::None, 0, "usage: pelmar_demo"},
      {"pelmar_demo", {"a", "b"}, Machine::None, 2, "usage: pelmar_demo"},
      {"pelmar_demo", {"mine"}, Machine::None, 2, "was not made by the demo"},
      {"pelmar_demo", {"plain"}, Machine::None, 2, "is not a folder"},
      {"scripts/demo", {"--help"}, Machine::None, 0, "usage: scripts/demo"},
      {"scripts/demo", {"a", "b"}, Machine::None, 2, "usage: scripts/demo"},
      {"scripts/new-machine", {"--help"}, Machine::None, 0, "usage: scripts/new-machine"},
      {"scripts/new-machine", {"{root}"}, Machine::Installed, 1, "A machine already exists at {root}"},
      {"scripts/make-patch-package", {"--help"}, Machine::None, 0, "usage: scripts/make-patch-package"},
      {"scripts/make-patch-package", {}, Machine::None, 1, "usage: scripts/make-patch-package"},
  };
  for (const Row& row : rows) {
    std::string scratch = (fs::temp_directory_path() / "pelmar-programs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    const fs::path work = fs::path(scratch) / "work";
    fs::path root = fs::path(scratch) / "machine";
    for (const auto& [name, text] : kFiles) {
      fs::create_directories((work / name).parent_path());
      std::ofstream(work / name) << text;
    }
    RunOptions options;
    options.workingDir = work.string();
    options.environment = {{"PELMAR_BUILD", BuildDir()}};
    // Every row ends by itself; a server that starts where it should refuse is stopped, not waited for.
    options.timeLimitSeconds = 60;
    if (row.machine == Machine::Installed) {
      options.environment.push_back({"PELMAR_ROOT", root.string()});
      auto made = RunProgram(BuildDir() + "/bin/pelmar_new_machine", {source + "/install/pelmar.reg"}, {}, options);
      ASSERT_EQ(made.exitCode, 0) << made.output;
      EXPECT_TRUE(fs::exists(root / "databases" / "local" / "master.db"));
    } else if (row.machine == Machine::Unwritable) {
      // A folder the program may not write in (as root, the program obeys file permissions).
      ::chmod(scratch.c_str(), 0755);
      fs::create_directories(fs::path(scratch) / "locked");
      ::chmod((fs::path(scratch) / "locked").c_str(), 0555);
      root = fs::path(scratch) / "locked" / "machine";
      options.unprivileged = true;
    }
    options.environment.push_back({"PELMAR_ROOT", root.string()});

    std::vector<std::string> args;
    for (const auto& a : row.args) args.push_back(Replace(Replace(a, "{root}", root.string()), "{source}", source));
    const bool script = row.program.rfind("scripts/", 0) == 0;
    const std::string program = script ? "/bin/bash" : BuildDir() + "/bin/" + row.program;
    if (script) args.insert(args.begin(), source + "/" + row.program);

    const auto before = Snapshot(scratch);
    const auto run = RunProgram(program, args, {}, options);
    const std::string what = row.program + (row.args.empty() ? "" : " " + row.args.front());
    EXPECT_EQ(run.exitCode, row.exitCode) << what << "\n" << run.output;
    EXPECT_NE(run.output.find(Replace(row.message, "{root}", root.string())), std::string::npos)
        << what << "\n" << run.output;
    EXPECT_EQ(Snapshot(scratch), before) << what << "\n" << run.output;
    if (row.machine != Machine::Installed) {
      EXPECT_FALSE(fs::exists(root)) << what;
    }

    ::chmod((fs::path(scratch) / "locked").c_str(), 0755);
    fs::remove_all(scratch);
  }
}

// A stand-in started on a port another program holds ends with 1 and says so in words: which port,
// that it is taken, and what to do; never a bare error code.
TEST(Programs, APortInUseIsSaidInWords) {
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(held, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(held, 1), 0);
  ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));

  test::InstallFreshMachine();  // the insurer's stand-in needs a machine
  RunOptions options;
  options.separateError = true;
  options.environment = {{"PELMAR_ROOT", test::TestMachineRoot().string()}};
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string said;  // all of standard error
  };
  for (const Case& c : std::vector<Case>{
           {"pelmar_reportserver", {"--smtp", "smtp://127.0.0.1:2525", "--port", port},
            "pelmar_reportserver: the report server could not listen on 127.0.0.1: port " + port +
                " is in use by another program (stop it, or choose another port with --port)\n"},
           {"pelmar_insurer_server", {"--port", port},
            "pelmar_insurer_server: The stand-in server could not listen on 127.0.0.1: port " + port +
                " is in use by another program (stop it, or choose another port with --port).\n"},
       }) {
    const auto run = RunProgram(BuildDir() + "/bin/" + c.program, c.args, {}, options);
    EXPECT_EQ(run.exitCode, 1) << c.program << "\n" << run.output << run.error;
    EXPECT_EQ(run.output, "") << c.program;
    EXPECT_EQ(run.error, c.said) << c.program;
  }
  ::close(held);
}

// The names in the first two levels of a folder (a build folder's inside is not looked into).
std::set<std::string> TopNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
    if (entry.is_directory() && !entry.is_symlink())
      for (const auto& inner : fs::directory_iterator(entry.path()))
        names.insert(entry.path().filename().string() + "/" + inner.path().filename().string());
  }
  return names;
}

// Stand-ins for the commands the scripts install, configure, build and test with: each notes its
// name and arguments, one line a call, in the file `called`, and does nothing else.
void MakeStubs(const fs::path& stubs, const fs::path& called) {
  fs::create_directories(stubs);
  for (const char* command : {"cmake", "ctest", "ninja", "dpkg-query", "apt-get", "sudo", "clang-14", "clang++-14"}) {
    std::ofstream(stubs / command) << "#!/bin/sh\necho \"${0##*/} $*\" >>'" << called.string() << "'\n";
    fs::permissions(stubs / command, fs::perms::owner_all);
  }
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One convention for every program the project installs or names and every script of scripts/:
// --help prints the usage on standard output and ends with 0 doing nothing else; an option it does
// not know prints the usage on standard error and ends with 2, leaving nothing behind. The scripts
// run with stand-ins for the commands that install, configure, build or test, each of which notes
// that it was called; and no name may appear in the source tree's first two levels (a build folder
// such as build/fuzz, an out/ folder).
TEST(Programs, HelpAndUnknownOptionsFollowOneConvention) {
  const fs::path source = PELMAR_TEST_SOURCE_DIR;
  std::vector<std::string> programs = {"pelmar_open_url",  "pelmar_explorer",    "pelmar_new_machine",
                                       "pelmar_regedit",   "pelmar_regsvr32",    "pelmar_cmd",
                                       "pelmar_setup",     "pelmar_patch_files", "pelmar_insurer_server",
                                       "pelmar_reportserver", "pelmar_demo"};
  std::vector<std::string> scripts;
  for (const auto& entry : fs::directory_iterator(source / "scripts")) {
    std::string first;
    std::getline(std::ifstream(entry.path()) >> std::ws, first);
    if (first.rfind("#!", 0) == 0) scripts.push_back("scripts/" + entry.path().filename().string());
  }
  std::sort(scripts.begin(), scripts.end());
  ASSERT_GE(scripts.size(), 6u);

  std::string scratch = (fs::temp_directory_path() / "pelmar-usage-XXXXXX").string();
  ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
  const fs::path stubs = fs::path(scratch) / "stubs", called = fs::path(scratch) / "called";
  MakeStubs(stubs, called);
  const char* path = std::getenv("PATH");
  const fs::path work = fs::path(scratch) / "work", root = fs::path(scratch) / "machine";

  struct Case {
    std::string option;
    int exitCode;
    bool usageOnError;
  };
  for (const bool script : {false, true}) {
    for (const std::string& name : script ? scripts : programs) {
      for (const Case& c : {Case{"--help", 0, false}, Case{"--bogus", 2, true}}) {
        const std::string what = name + " " + c.option;
        fs::create_directories(work);
        std::ofstream(work / "notes.txt") << "the user's\n";
        RunOptions options;
        options.workingDir = work.string();
        options.separateError = true;
        options.environment = {{"PELMAR_ROOT", root.string()},
                               {"PELMAR_BUILD", BuildDir()},
                               {"PATH", stubs.string() + ":" + (path ? path : "/usr/bin:/bin")}};
        const auto tree = script ? TopNames(source) : std::set<std::string>{};
        const auto before = Snapshot(scratch);
        const auto run = script ? RunProgram("/bin/bash", {(source / name).string(), c.option}, {}, options)
                                : RunProgram(BuildDir() + "/bin/" + name, {c.option}, {}, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.output << run.error;
        const std::string usage = "usage: " + name;
        const std::string& shown = c.usageOnError ? run.error : run.output;
        const std::string& quiet = c.usageOnError ? run.output : run.error;
        EXPECT_EQ(shown.rfind(usage, 0), 0u) << what << " shows its usage first:\n" << shown;
        EXPECT_EQ(quiet, "") << what;
        EXPECT_EQ(Snapshot(scratch), before) << what;
        EXPECT_FALSE(fs::exists(root)) << what;
        EXPECT_FALSE(fs::exists(called)) << what << " ran: " << [&] {
          std::ifstream in(called);
          return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }();
        if (script) {
          EXPECT_EQ(TopNames(source), tree) << what << " left something in the source tree";
        }
        fs::remove(called);
      }
    }
  }
  fs::remove_all(scratch);
}

// The scripts that build run $PELMAR_JOBS jobs at a time (one per core when it is empty or not
// set), for the build and for the tests; a value that is no number of jobs ends with 2 before
// anything is installed, configured or built. Run with the stand-ins of MakeStubs, in a scratch
// build folder.
TEST(Programs, ScriptsBuildWithTheJobsOfPelmarJobs) {
  const fs::path source = PELMAR_TEST_SOURCE_DIR;
  const auto cores = RunProgram("/usr/bin/nproc", {});
  ASSERT_EQ(cores.exitCode, 0);
  const std::string perCore = "-j" + cores.output.substr(0, cores.output.find('\n'));
  struct Called {
    std::string command;  // the first words of its line
    std::string jobs;     // the word it must hold
  };
  struct Case {
    std::string script;
    std::string jobs;  // PELMAR_JOBS
    int exitCode;      // -1: whatever the script ends with after the build
    std::vector<Called> called;
    std::string said;  // found in standard error
  };
  const std::string refused = ": PELMAR_JOBS takes a number of jobs from 1 up, not ";
  const std::vector<Case> cases = {
      {"scripts/demo", "3", -1, {{"cmake --build", "-j3"}}, ""},
      {"scripts/demo", "", -1, {{"cmake --build", perCore}}, ""},
      {"scripts/test", "2", 0, {{"cmake --build", "-j2"}, {"ctest", "-j2"}}, ""},
      {"scripts/new-machine", "1", -1, {{"cmake --build", "-j1"}}, ""},
      {"scripts/make-patch-package", "5", -1, {{"cmake --build", "-j5"}}, ""},
      {"scripts/demo", "0", 2, {}, "scripts/demo" + refused + "\"0\""},
      {"scripts/test", "abc", 2, {}, "scripts/test" + refused + "\"abc\""},
      {"scripts/new-machine", "-2", 2, {}, "scripts/new-machine" + refused + "\"-2\""},
      {"scripts/make-patch-package", "4x", 2, {}, "scripts/make-patch-package" + refused + "\"4x\""},
  };
  const char* path = std::getenv("PATH");
  for (const Case& c : cases) {
    const std::string what = c.script + " PELMAR_JOBS=\"" + c.jobs + "\"";
    std::string scratch = (fs::temp_directory_path() / "pelmar-jobs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    const fs::path stubs = fs::path(scratch) / "stubs", called = fs::path(scratch) / "called";
    const std::string build = (fs::path(scratch) / "build").string();
    MakeStubs(stubs, called);
    RunOptions options;
    options.separateError = true;
    options.timeLimitSeconds = 60;
    options.environment = {{"PATH", stubs.string() + ":" + (path ? path : "/usr/bin:/bin")},
                           {"PELMAR_JOBS", c.jobs},
                           {"PELMAR_BUILD", build},
                           {"PELMAR_DEMO_BUILD", build},
                           {"PELMAR_TEST_BUILD", build},
                           {"PELMAR_ROOT", (fs::path(scratch) / "machine").string()}};
    std::vector<std::string> args = {(source / c.script).string()};
    if (c.script == "scripts/demo" || c.script == "scripts/make-patch-package")
      args.push_back((fs::path(scratch) / "made").string());
    const auto run = RunProgram("/bin/bash", args, {}, options);
    if (c.exitCode >= 0) {
      EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.output << run.error;
    }
    EXPECT_NE(run.error.find(c.said), std::string::npos) << what << "\n" << run.error;
    const auto lines = Lines(called);
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    for (const Called& expected : c.called) {
      const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(expected.command + " ", 0) == 0 &&
               (line + " ").find(" " + expected.jobs + " ") != std::string::npos;
      });
      EXPECT_TRUE(found) << what << ": no \"" << expected.command << " ... " << expected.jobs << "\" among\n" << all;
    }
    if (c.called.empty()) {
      EXPECT_EQ(all, "") << what;
    }
    fs::remove_all(scratch);
  }
}

// A second run into the demo's own folder replaces its machine and its printouts, and keeps a file
// the user put there.
TEST(Programs, TheDemoReplacesOnlyWhatItMade) {
  const fs::path out = test::TestMachineRoot() / "demo";
  const std::string demo = BuildDir() + "/bin/pelmar_demo";
  auto first = RunProgram(demo, {out.string()});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::vector<fs::path> printed;
  for (const auto& entry : fs::directory_iterator(out / "printouts")) printed.push_back(entry.path());
  ASSERT_FALSE(printed.empty());
  // Printouts are named by what they are, so the second run makes most of the same names again:
  // each of the first run's files is marked, and no mark may be left.
  const std::string mark = "left from the first run\n";
  for (const auto& file : printed) std::ofstream(file, std::ios::binary | std::ios::trunc) << mark;
  std::ofstream(out / "printouts" / "mine.txt") << "the user's\n";
  std::ofstream(out / "notes.txt") << "the user's\n";

  auto second = RunProgram(demo, {out.string()});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  for (const auto& file : printed) {
    if (!fs::exists(file)) continue;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text, mark) << file;
  }
  EXPECT_TRUE(fs::exists(out / "printouts" / "mine.txt"));
  EXPECT_TRUE(fs::exists(out / "notes.txt"));
  EXPECT_TRUE(fs::exists(out / "machine" / "registry.db"));
}

}  // namespace
}  // namespace pelmar
